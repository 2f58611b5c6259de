// What is still outstanding in the group's business accounts, on a copy of the sample joinery:
// which lines each of the four displays lists, their toolbar and menus, an operation shown in its
// account's list, and the columns, lines and search that come back with the display.

#include "tests/app/group/displays/GroupSettingsTesting.h"

#include "app/account/QLRCompteList.h"
#include "app/account/detail/QLRDetailViews.h"
#include "app/account/displays/QLRMainWindowCompteListDisplay.h"
#include "app/group/displays/QLRMainWindowGroupeEncoursDisplays.h"
#include "app/shell/mainwindow/QLRMainWindowIds.h"
#include "framework/views/CPControl.h"
#include "framework/views/CPPopUpButton.h"
#include "model/context/QLREditorServices.h"
#include "tests/documents/group/GroupComptesTesting.h"

#include <cstdio>
#include <set>
#include <string>

namespace {

using namespace testing_group_settings;
using testing_group_comptes::IdOf;

// The criteria dialog: a label word.
class EncoursSearchEditor : public QLREditorServices {
public:
    // Accepts every time with the current word, so a test must set word before it starts a search.
    bool EditUserSelectionMask(QLRUserPreferences*, StringPtr, QLRSelectionMask& mask, std::uint8_t, bool, bool,
                               bool) override {
        CopyPString(mask.libelle, Mac(word).GetPtr(), 255);
        return true;
    }
    std::string word;
};

// Adds to the sample's first account a small set of operations that differ by status, category,
// third party and split lines, so that each of the four displays has lines to list and lines to
// leave out.
class GroupeEncoursDisplaysTest : public GroupSettingsFixture {
protected:
    // The day of the test's operations, which none of the sample's falls on.
    static constexpr CPDate kTestDate = 0xE26A3820;

    GroupeEncoursDisplaysTest() {
        RegisterCompteDisplays(GetDisplayRegistry());
        SetEditorServices(&editor);
        QLRUserPreferences& group = OpenJoinery();
        // Passes if the call succeeds or if the account is in the module already; what counts is
        // that it is professional before the displays are shown.
        EXPECT_TRUE(group.SetCompteInModule(1, qlr_groupe_encours::kProComptes, true) ||
                    group.IsCompteInModule(1, qlr_groupe_encours::kProComptes));
        compte = group.TakeCompte(1);
        using namespace operation_status;
        // Planned, with a sales category and a client, so it is listed both by the receipts (3086)
        // and by the clients (3033).
        sale = Add("Facture Mairie", 1000.0, "Ventes de travaux", "Mairie de Saint-Aubin", kPlanned);
        // This one and the next share the category of the sale above but are committed and
        // reconciled, so they must appear in none of the four displays: outstanding means planned.
        Add("Facture encaissée", 500.0, "Ventes de travaux", "Mairie de Saint-Aubin", kCommitted);
        Add("Facture pointée", 700.0, "Ventes de travaux", "SCI du Parc", kReconciled);
        // Listed by the expenses (3096) and by the suppliers (3043), where it is the single line
        // expected.
        Add("Bois commandé", -300.0, "Achats de bois", "Scierie du Morvan", kPlanned);
        // A positive amount in a purchase category still belongs to the expenses, so the category
        // decides and not the sign. Without a third party it stays out of the clients and
        // suppliers.
        Add("Avoir fournitures", 40.0, "Fournitures", "", kPlanned);
        // A client's operation in two lines: a sale and a purchase.
        const std::uint32_t split = Add("Chantier du parc", -100.0, "", "SCI du Parc", kPlanned);
        // 250.00 and -350.00 add up to the operation's -100.00. The receipts list the first line,
        // the expenses the second, and the clients the whole operation.
        AddSplit(split, 250.0, "Ventes de travaux");
        AddSplit(split, -350.0, "Achats de bois");
    }
    ~GroupeEncoursDisplaysTest() override { SetEditorServices(nullptr); }

    // Returns the operation's number in the account, which AddSplit and the tests use to refer to
    // it.
    std::uint32_t Add(const std::string& label, double montant, const std::string& categorie,
                      const std::string& tiers, std::uint8_t status) {
        Operation operation;
        CopyPString(operation.libelle, Mac(label).GetPtr(), 99);
        operation.montant = montant;
        operation.status = status;
        operation.date = kTestDate;
        // An empty name gives id 0, no category; the third party below works the same way. The
        // split operation relies on this, its categories being on its lines.
        operation.categorie = categorie.empty() ? 0 : IdOf(compte->GetCategoriesSet(), categorie);
        operation.tiers = tiers.empty() ? 0 : IdOf(compte->GetTiersSet(), tiers);
        std::uint32_t position = 0;
        compte->AddOperation(operation, position, false);
        return position;
    }
    // The operation must have been added already, as the split is attached by its number. The
    // category has to exist in the sample.
    void AddSplit(std::uint32_t operation, double montant, const std::string& categorie) {
        SousOperation split;
        split.montant = montant;
        split.categorie = IdOf(compte->GetCategoriesSet(), categorie);
        std::uint32_t position = 0;
        compte->AddSousOperation(operation, split, position);
    }

    QLRMainWindowGroupeSearchDisplay& ShowEncours(std::int16_t id) {
        return Show<QLRMainWindowGroupeSearchDisplay>(id);
    }
    // The listed amounts of the test's operations (the sample plans some of its own), from the
    // smallest.
    std::string Listed(QLRDetail& detail) {
        // A multiset sorts the amounts, so the result does not depend on the list's order, and it
        // keeps equal amounts apart, so a line listed twice would show.
        std::multiset<double> amounts;
        for (std::uint32_t i = 1; i <= detail.CountItems(); ++i) {
            DetailItem item = detail.GetItem(i);
            // The sample's own planned lines are skipped, so the expected text depends on the
            // fixture's operations alone.
            if (item.date != kTestDate)
                continue;
            double stored = 0;
            bool income = false;
            bool vat = false;
            amounts.insert(detail.GetItemAmount(item, stored, income, vat));
        }
        std::string text;
        // Two decimals each, with a space between amounts and none in front: 250 and 1000 give
        // "250.00 1000.00".
        for (const double amount : amounts) {
            char figure[32];
            std::snprintf(figure, sizeof figure, "%.2f", amount);
            text += (text.empty() ? "" : " ") + std::string(figure);
        }
        return text;
    }
    // The row (from 0) of an operation's own line.
    static std::int32_t RowOf(QLRDetail& detail, std::uint32_t operation) {
        for (std::uint32_t i = 1; i <= detail.CountItems(); ++i)
            if (detail.GetItem(i).operation == operation && detail.GetItem(i).splitLine == 0)
                return static_cast<std::int32_t>(i - 1);
        return -1;
    }

    EncoursSearchEditor editor;
    QLRCompte* compte = nullptr;
    std::uint32_t sale = 0;
};

TEST_F(GroupeEncoursDisplaysTest, EachListsThePlannedLinesOfItsKindInTheBusinessAccounts) {
    struct Case {
        std::int16_t id;
        const char* listed;
        const char* title;
    };
    // Receipts and expenses test each split line apart; the clients and suppliers the operation.
    const Case cases[] = {
        {3086, "250.00 1000.00", "Menuiserie Durand.soc (Encours des recettes)"},
        {3096, "-350.00 -300.00 40.00", "Menuiserie Durand.soc (Encours des dépenses)"},
        {3033, "-100.00 1000.00", ""},
        {3043, "-300.00", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        QLRMainWindowGroupeSearchDisplay& display = ShowEncours(c.id);
        // The order is numeric: for the expenses, -350.00 comes before -300.00 and then 40.00.
        EXPECT_EQ(Listed(display), c.listed);
        // These displays list their lines without criteria, unlike the group's detail, whose list
        // stays empty until a search is made.
        EXPECT_FALSE(display.HasSearch());
        ASSERT_NE(display.GetBottomView(), nullptr);
        EXPECT_EQ(display.GetBottomView()->GetParent(), Window().GetRightBottomView()) << "the totals";
        // An empty title in the table means that the title is not checked for that display.
        if (*c.title != 0) {
            Str255 title{};
            display.GetFilter()->GetTitle(title);
            EXPECT_EQ(Utf8(title), c.title);
        }
    }
    // An account that is no longer professional lists nothing.
    ASSERT_TRUE(Window().GetUserPreferences()->SetCompteInModule(1, qlr_groupe_encours::kProComptes, false));
    // Counts every line, without the date filter used above, so the sample's own planned
    // operations must be gone as well.
    for (const Case& c : cases) {
        QLRMainWindowGroupeSearchDisplay& display = ShowEncours(c.id);
        EXPECT_EQ(display.CountItems(), 0u) << c.id;
    }
}

TEST_F(GroupeEncoursDisplaysTest, ThePullDownsFollowTheSelectionAndTheMenusGoWithTheDisplay) {
    QLRMainWindowGroupeSearchDisplay& display = ShowEncours(3086);
    EXPECT_EQ(display.GetControls().searchButton, nullptr) << "nothing to search for";
    EXPECT_EQ(display.GetControls().newWindowButton, nullptr);
    Strings commands;
    CPViewToolbarView& toolbar = *display.GetToolbar();
    // Panes count from 1. Those that are not controls have no command and are passed over, so the
    // comparison below fixes the controls and their order.
    for (std::uint32_t i = 1; i <= toolbar.CountPanes(); ++i) {
        CPPane* pane = nullptr;
        toolbar.GetPaneAt(i, pane);
        if (auto* control = dynamic_cast<CPControl*>(pane))
            commands.push_back(std::to_string(control->GetCommand()));
    }
    EXPECT_EQ(commands, (Strings{"9012", "9011", "9200", "600"}));
    EXPECT_FALSE(display.GetNotesControl()->IsEnabled());
    EXPECT_FALSE(display.GetEnclosuresControl()->IsEnabled());
    // The currency applies to the whole list, so this pull-down is enabled before a line is
    // selected, unlike the two above.
    EXPECT_TRUE(display.GetDeviseControl()->IsEnabled());
    display.SelectRows({0});
    EXPECT_TRUE(display.GetNotesControl()->IsEnabled()) << "a line selected";
    EXPECT_TRUE(display.GetEnclosuresControl()->IsEnabled());

    const Strings bar = Bar();
    EXPECT_EQ(Strings(bar.begin(), bar.begin() + 4), (Strings{"Fichier", "Édition", "Groupe", "Détail"}));
    EXPECT_TRUE(Has(MenuItems(2), "Voir dans la Liste"));
    EXPECT_TRUE(Has(MenuItems(9000), "Afficher les totaux"));
    // Leaving must undo both changes: the "Détail" menu goes from the bar, and the command added
    // to menu 2 goes from that menu.
    Leave();
    EXPECT_FALSE(InBar("Détail"));
    EXPECT_FALSE(Has(MenuItems(2), "Voir dans la Liste"));
}

TEST_F(GroupeEncoursDisplaysTest, AnOperationIsShownInItsAccountsListOnlyWhileTheAccountIsInTheGroup) {
    QLRMainWindowGroupeSearchDisplay& display = ShowEncours(3033);
    // The sale is not split, so its own line is the one in the clients' display.
    const std::int32_t row = RowOf(display, sale);
    ASSERT_GE(row, 0);
    display.SelectRows({row});
    Grab("mainwindow-group-encours-clients");
    ASSERT_TRUE(Window().ObeyCommand(qlr_detail_command::kShowInList));
    EXPECT_EQ(Window().GetCurrentDisplayId(), QLRMainWindowCompteListDisplay::kDisplayID);
    auto* list = dynamic_cast<QLRCompteList*>(compte->GetCompteList());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetSelectedOperations(), std::vector<std::uint32_t>{sale});

    // The account leaves the group, open still: the window shows the group again.
    Window().GetUserPreferences()->RemoveCompte(1, false);
    ASSERT_EQ(Window().GetUserPreferences()->CountComptes(), 0);
    Window().SelectItem(qlr_item::kGroupe, true, false);
    // Called directly on the display, because with the account out of the group there is no line
    // left to select for the menu command.
    ShowEncours(3033).ShowOperation(*compte, sale);
    EXPECT_EQ(Window().GetCurrentDisplayId(), 3033) << "nothing for an account outside the group";
}

TEST_F(GroupeEncoursDisplaysTest, TheColumnsLinesAndSearchComeBackWithTheDisplay) {
    QLRMainWindowGroupeSearchDisplay& display = ShowEncours(3096);
    // Set before NewSearch, which opens the dialog at once. "Bois commandé" matches, so at least
    // one line is found.
    editor.word = "Bois";
    display.NewSearch();
    ASSERT_TRUE(display.HasSearch());
    // Remembered rather than written as a figure, since the sample's own operations may match the
    // word too.
    const std::uint32_t found = display.CountItems();
    ASSERT_GT(found, 0u);
    QLRDetailListHeader& header = display.GetHeader();
    // Moving column 2 to place 3 takes at least three columns; this asks for one more.
    ASSERT_GT(header.CountColumns(), 3);
    const std::int16_t moved = header.GetColumnID(2);
    header.MoveColumn(2, 3);
    ASSERT_EQ(header.GetColumnID(3), moved);
    display.SelectRows({0});
    Leave();

    // Shown again after Leave, so whatever is found here was kept by the window between two
    // showings: the search, the number of lines, the column order and the selected row.
    QLRMainWindowGroupeSearchDisplay& back = ShowEncours(3096);
    EXPECT_TRUE(back.HasSearch());
    EXPECT_EQ(back.CountItems(), found);
    EXPECT_EQ(back.GetHeader().GetColumnID(3), moved) << "the columns' order";
    EXPECT_EQ(back.GetSelectedRows(), std::vector<std::int32_t>{0});
}

}  // namespace
