// The group's currency, payment-mode and colour lists over a real group with two closed
// accounts: their columns, the payment modes' rename carried into the accounts, the colour
// swatches, their displays, and pictures of the three.

#include "app/group/QLRUserColorsListe.h"
#include "app/group/QLRUserDevisesListe.h"
#include "app/group/QLRRecordListDisplays.h"
#include "app/group/QLRUserListViews.h"
#include "app/group/QLRUserModesListe.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"

#include "tests/app/group/GroupListTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace testing_group_comptes;
using testing_group_lists::ListWindow;
using testing_pstring::Bytes;
using testing_pstring::P;

// Opens the group's currency, payment-mode and colour lists in windows over a new group and checks
// what they show and what their commands change. The rename tests queue the expected prompts and
// their answers first, then call the list, then look into the group's set of modes. To see what
// reached an account they open it through the fixture, read its own set of modes and close it
// again. The swatch test works on plain rectangles, and the last test only grabs pictures.
constexpr char kRenamePrompt[] = "Nouveau nom pour le mode de paiement ?";
// Answer 1 joins the two modes and answer 2 leaves both as they were.
constexpr char kJoinQuestion[] =
    "Attention, ce mode de paiement existe d\xC3\xA9j\xC3\xA0, regrouper les deux modes de paiement ensemble ?";
// Asked once the rename itself is accepted. Answer 1 carries the new name into the accounts,
// answer 2 keeps the change to the group, and the rename counts as done in both cases.
constexpr char kComptesQuestion[] = "Voulez-vous mettre \xC3\xA0 jour tous les comptes du groupe ?";

class GroupListsTest : public GroupComptesTest<> {
protected:
    QLRUserPreferences& group = NewGroup();

    // Runs `change` on the account at that position, opened for it and closed again.
    template <typename Change>
    void InCompte(std::int32_t position, Change change) {
        // A failed open ends only this helper, before `change` can touch a null account; the
        // calling test records the failure and goes on.
        QLRCompte* compte = group.OpenCompte(position, false);
        ASSERT_NE(compte, nullptr);
        change(*compte);
        Close(compte);
    }
};

// What a list must report for one column. A width of 0 means the width is not checked, and for a
// column that is not shown the title, width and style are ignored.
struct Column {
    std::int16_t column;
    bool shown;
    std::uint16_t width;
    std::uint16_t style;
    std::string title;
};

void ExpectColumns(CPDataViewer& list, const std::vector<Column>& expected) {
    for (const Column& c : expected) {
        const auto description = testing_group_lists::DescribeColumn(list, c.column);
        // A column the list cannot describe ends the check, so the columns after it are not
        // compared.
        ASSERT_TRUE(description.described);
        EXPECT_EQ(description.shown, c.shown) << "column " << c.column;
        if (!c.shown)
            continue;
        EXPECT_EQ(description.title, c.title) << "column " << c.column;
        if (c.width != 0) {
            EXPECT_EQ(description.width, c.width) << "column " << c.column;
        }
        EXPECT_EQ(description.style, c.style) << "column " << c.column;
    }
}

TEST_F(GroupListsTest, EachListShowsItsOwnColumns) {
    ListWindow<QLRUserDevisesListe> devises(group);
    ExpectColumns(*devises.list, {{1, true, 0, 0, "Nom"},
                                  {2, true, 0, 1, "Taux"},
                                  {3, true, 0, 1, "Base"},
                                  {4, true, 200, 0, "Monnaie"},
                                  {5, true, 40, 0, "Symbol"}});
    ListWindow<QLRUserModesListe, QLRUserModesListView> modes(group);
    // A set that can sort by index adds one column to the provider's count, so that one is taken
    // off before comparing: 2 columns with the sort, or 1 without it, both leave 1.
    EXPECT_EQ(modes.list->GetDataProvider()->CountColumns() - (group.GetModesSet()->CanSortIndex() ? 1 : 0), 1)
        << "the payment modes show their name alone";
    ExpectColumns(*modes.list, {{1, true, 0, 0, "Nom"}});
    ListWindow<QLRUserColorsListe, QLRUserColorsListView> colors(group);
    EXPECT_EQ(colors.list->GetDataProvider()->CountColumns(), 2);
    ExpectColumns(*colors.list, {{1, true, 0, 0, "Nom"}, {2, true, 40, 2, "Couleur"}});
}

TEST_F(GroupListsTest, TheColourListShowsItsThirtyTwoColoursWithTheirNames) {
    ListWindow<QLRUserColorsListe, QLRUserColorsListView> window(group);
    ASSERT_EQ(window.view->GetLineCount(), 32);
    Str255 expected;
    RGBColor color{};
    group.GetColor(0, color, expected);
    Str255 text;
    window.view->GetCellText(1, QLRUserColorsListView::kSwatchColumn, text);
    EXPECT_EQ(Bytes(text), Bytes(expected));
}

TEST_F(GroupListsTest, TheSwatchIsCentredWithItsQuotientTowardZero) {
    // The swatch is 25 wide and stays 2 inside the cell at top and bottom. Its left edge is (left
    // + right - 25) / 2: 100 to 140 gives 215 / 2 = 107. The cell from -40 to 0 gives -65 / 2 =
    // -32, where rounding down would give -33; only this negative case tells the two roundings
    // apart.
    struct Case {
        Rect cell;
        Rect swatch;
    } cases[] = {
        {{10, 100, 30, 140}, {12, 107, 28, 132}},
        {{0, 101, 18, 140}, {2, 108, 16, 133}},
        {{0, -40, 18, 0}, {2, -32, 16, -7}},
    };
    for (const Case& c : cases) {
        const Rect swatch = QLRUserColorsListView::SwatchRect(c.cell);
        EXPECT_EQ(swatch.top, c.swatch.top);
        EXPECT_EQ(swatch.left, c.swatch.left) << "cell from " << c.cell.left << " to " << c.cell.right;
        EXPECT_EQ(swatch.bottom, c.swatch.bottom);
        EXPECT_EQ(swatch.right, c.swatch.right);
    }
}

TEST_F(GroupListsTest, RenamingAModeToItsOwnNameAsksNothingMore) {
    const std::int16_t carte = AddNamed<Mode>(group.GetModesSet(), "Carte");
    ListWindow<QLRUserModesListe, QLRUserModesListView> window(group);
    // The same name is typed again and no alert is queued: the rename ends there and reports
    // false, as it does for the cancelled prompt below.
    prompts.ExpectText(kRenamePrompt, "Carte");
    EXPECT_FALSE(window.list->RenameRecord(carte));
    prompts.ExpectText(kRenamePrompt, std::nullopt);
    EXPECT_FALSE(window.list->RenameRecord(carte));
}

TEST_F(GroupListsTest, RenamingOntoAnotherModeAsksToJoinThem) {
    CPResourceSet* modes = group.GetModesSet();
    const std::int16_t carte = AddNamed<Mode>(modes, "Carte");
    const std::int16_t cb = AddNamed<Mode>(modes, "CB");
    ListWindow<QLRUserModesListe, QLRUserModesListView> window(group);

    // "CB" belongs to the other record, so the join question follows. Refusing it makes the rename
    // report false, and the question about the accounts is never reached.
    prompts.ExpectText(kRenamePrompt, "CB").ExpectAlert(kJoinQuestion, 2);
    EXPECT_FALSE(window.list->RenameRecord(carte));
    EXPECT_TRUE(modes->Exists(carte));
    EXPECT_TRUE(modes->Exists(cb));

    // Once joined, the renamed record disappears and the one that already had the name keeps its
    // id. The result is true even though the accounts are refused.
    prompts.ExpectText(kRenamePrompt, "CB").ExpectAlert(kJoinQuestion, 1).ExpectAlert(kComptesQuestion, 2);
    EXPECT_TRUE(window.list->RenameRecord(carte));
    EXPECT_FALSE(modes->Exists(carte));
    EXPECT_TRUE(modes->Exists(cb));
}

TEST_F(GroupListsTest, ARenameRefusedForTheAccountsLeavesTheClosedOnesOnTheOldName) {
    AddNamed<Mode>(group.GetModesSet(), "Carte");
    const std::int16_t carte = IdOf(group.GetModesSet(), "Carte");
    ListWindow<QLRUserModesListe, QLRUserModesListView> window(group);
    testing_lists::Select(*window.list, {1});
    // Puts the selected mode into the accounts before the rename, so that the closed account has a
    // "Carte" to keep.
    window.list->ObeyCommand(9051);

    prompts.ExpectText(kRenamePrompt, "Carte bleue").ExpectAlert(kComptesQuestion, 2);
    EXPECT_TRUE(window.list->RenameRecord(carte));
    InCompte(2, [](QLRCompte& compte) {
        EXPECT_NE(IdOf(compte.GetModesSet(), "Carte"), 0);
        EXPECT_EQ(IdOf(compte.GetModesSet(), "Carte bleue"), 0);
    });

    // Sent again without a new selection, the command now carries the mode under its new name.
    window.list->ObeyCommand(9051);
    InCompte(2, [](QLRCompte& compte) {
        EXPECT_NE(IdOf(compte.GetModesSet(), "Carte"), 0) << "the former copy stays beside the new one";
        EXPECT_NE(IdOf(compte.GetModesSet(), "Carte bleue"), 0);
    });
}

TEST_F(GroupListsTest, AnAccountHoldingTheNewNameMovesItsOperationsAndKeepsTheOldMode) {
    const std::int16_t carte = AddNamed<Mode>(group.GetModesSet(), "Carte");
    std::uint32_t position = 0;
    InCompte(2, [&](QLRCompte& compte) {
        CPResourceSet* modes = compte.GetModesSet();
        // The account may already hold "Carte", so it is looked up before one is added.
        const std::int16_t own = IdOf(modes, "Carte") != 0 ? IdOf(modes, "Carte") : AddNamed<Mode>(modes, "Carte");
        AddNamed<Mode>(compte.GetModesSet(), "CB");
        position = AddOperation(compte, &Operation::mode, own);
    });
    // The account's new mode joined the group: there it goes again, the account closed.
    if (const std::int16_t joined = IdOf(group.GetModesSet(), "CB"))
        group.GetModesSet()->Remove(joined);
    ListWindow<QLRUserModesListe, QLRUserModesListView> window(group);

    // With "CB" gone from the group the join question does not come; the clash of names exists
    // only inside the account.
    prompts.ExpectText(kRenamePrompt, "CB").ExpectAlert(kComptesQuestion, 1);
    EXPECT_TRUE(window.list->RenameRecord(carte));
    InCompte(2, [&](QLRCompte& compte) {
        EXPECT_NE(IdOf(compte.GetModesSet(), "Carte"), 0) << "the old record stays";
        Operation operation;
        compte.GetOperation(position, operation);
        // An operation stores the id from its account's own set, so the expected id is looked up
        // there and not in the group.
        EXPECT_EQ(operation.mode, static_cast<std::uint16_t>(IdOf(compte.GetModesSet(), "CB")));
    });
}

TEST_F(GroupListsTest, PicturesOfTheThreeLists) {
    // Record names are in Mac Roman, where 8F is è, while the prompts above are UTF-8. "Esp\x8F"
    // is cut off from "ces" because c and e are hex digits and would be read as part of the
    // escape.
    for (const char* name : {"Carte bancaire", "Ch\x8Fque", "Esp\x8F" "ces", "Pr\x8El\x8Fvement", "Virement"})
        AddNamed<Mode>(group.GetModesSet(), name);
    {
        ListWindow<QLRUserDevisesListe> window(group, 640, 300);
        // Pending events are handled before the grab, so that the window is laid out and drawn
        // when the picture is taken.
        testing_views::ProcessEvents();
        EXPECT_FALSE(testing_views::GrabToPng(window.host.Widget(), "group-devises-list").empty());
    }
    {
        ListWindow<QLRUserModesListe, QLRUserModesListView> window(group, 420, 260);
        testing_views::ProcessEvents();
        EXPECT_FALSE(testing_views::GrabToPng(window.host.Widget(), "group-modes-list").empty());
    }
    {
        ListWindow<QLRUserColorsListe, QLRUserColorsListView> window(group, 360, 620);
        testing_views::ProcessEvents();
        EXPECT_FALSE(testing_views::GrabToPng(window.host.Widget(), "group-colors-list").empty());
    }
}

}  // namespace
