// The group's portfolio in the main window, over a group with a securities account holding two
// securities: what each figure, a line and a column show below the table, a swapped table read as
// the normal one, the page shown again after leaving, the split with and without a stored one,
// and the menus.

#include "tests/app/group/displays/GroupSettingsTesting.h"

#include "app/account/modules/QLRCompteTitresTable.h"
#include "app/account/modules/QLRMainWindowComptePortefeuilleDisplay.h"
#include "app/displays/QLRSplitPrefs.h"
#include "app/group/displays/QLRMainWindowGroupePortefeuilleDisplay.h"
#include "app/shell/web/QLRMainWindowWebDisplay.h"
#include "framework/foundation/text/DateText.h"
#include "framework/internet/web/CPWebView.h"
#include "framework/lists/CPTableSelection.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/context/QLRInternetServices.h"
#include "tests/model/records/PreferenceRecordTesting.h"

#include <fstream>

namespace {

using namespace testing_group_settings;
using Portefeuille = QLRMainWindowGroupePortefeuilleDisplay;
namespace tcol = qlr_titres_column;

// The quotation pages: a page of the test's folder for each security; nothing goes to the network.
class GroupePriceDouble : public QLRInternetServices {
public:
    // Installs itself as the internet services for as long as it lives; the destructor puts null
    // back, so no lookup can reach this object once it is gone.
    GroupePriceDouble() { SetInternetServices(this); }
    ~GroupePriceDouble() override { SetInternetServices(nullptr); }

    // Succeeds for every name, always with a price of 77, and leaves the last output string
    // untouched. A failed quotation is therefore never exercised by these tests.
    bool LookupSharePrice(ConstStringPtr name, ConstStringPtr, double& price, StringPtr, std::string& page,
                          std::string&) override {
        price = 77.0;
        // Must give the same address as PageOf in the fixture: with the folder set, "Action B"
        // becomes the folder followed by "/Action B.html".
        page = folder + "/" + Utf8(name) + ".html";
        return true;
    }

    std::string folder;
};

// Builds the group and its page files, and reads back what the pane below the table holds. Tests
// call OpenWithSecurities first, since it also fills the folder that the quotation addresses start
// with.
class GroupePortefeuilleDisplayTest : public GroupSettingsFixture {
protected:
    // "Courant" and "Bourse" (securities), "Action A" and "Action B" in "Bourse".
    QLRUserPreferences& OpenWithSecurities() {
        OpenGroupWithComptesOpen({{"Courant", 1, false, 0}, {"Bourse", 1, true, 0}});
        QLRUserPreferences& group = *Window().GetUserPreferences();
        QLRCompte& bourse = *group.TakeCompte(2);
        for (const char* name : {"Action A", "Action B"}) {
            // The eighth character is the letter, so "Action A" gives 1 and "Action B" gives 2.
            // From it come stored prices of 10 and 20, codes ending in 1 and 2, and purchases of
            // 800 and 1600 for 100 units each.
            const int n = name[7] - 'A' + 1;
            Titre titre;
            titre.coursAchat = titre.coursVente = 10.0 * n;
            preference_testing::SetText(titre.codeISIN, "FR000000000" + std::to_string(n));
            CPResourceSet* set = bourse.GetTitresSet();
            // The id is reserved before the security is added because the purchase below refers to
            // the security by this same id.
            const std::int16_t id = set->GetUniqueID();
            set->Add(id, Mac(name).GetPtr(), &titre, sizeof titre);
            // A purchase in March.
            Operation operation;
            CopyPString(operation.libelle, Mac(std::string("Achat ") + name).GetPtr(), 99);
            operation.montant = 800.0 * n;
            operation.status = 1;
            operation.date = MakeCPDate(10, 3, 2024);
            operation.isATitre = 1;
            operation.titre = static_cast<std::uint16_t>(id);
            operation.quantity = 100.0;
            std::uint32_t position = 0;
            bourse.AddOperation(operation, position, false);
            // The temporary stream closes at the end of the statement, so the page is complete on
            // disk before any display can load it.
            std::ofstream(temp.Path() / (std::string(name) + ".html"))
                << "<html><body><h1>" << name << "</h1><p>Cours : 77,00 EUR</p></body></html>";
        }
        prices.folder = "file://" + temp.Path().string();
        return group;
    }
    // Null when the lower pane holds something other than a web page, such as the help or the
    // detail.
    static QLRMainWindowWebDisplay* Page(Portefeuille& display) {
        return dynamic_cast<QLRMainWindowWebDisplay*>(display.GetSubDisplay());
    }
    static std::string PageAddress(Portefeuille& display) {
        QLRMainWindowWebDisplay* page = Page(display);
        // A readable text instead of a null access, so that a comparison with an expected address
        // fails with a clear message.
        if (page == nullptr)
            return "(no page)";
        Str255 location{};
        page->GetWebView()->GetLocation(location);
        return Utf8(location);
    }
    std::string PageOf(const std::string& name) { return prices.folder + "/" + name + ".html"; }

    // As a member of the derived fixture, it is in place before the test body runs and is removed
    // before the base fixture's destructor.
    GroupePriceDouble prices;
};

const std::string kHelp = "Cliquez sur une ligne de titre\rpour afficher le cours sur Internet.";

TEST_F(GroupePortefeuilleDisplayTest, EachFigureShowsThePageItsDetailOrTheHelp) {
    OpenWithSecurities();
    Portefeuille& display = Show<Portefeuille>(1600);
    EXPECT_EQ(LowerText(display), kHelp);
    // Counted while only the help is shown. The swapped pass reaches its page cases after the
    // detail has been shown, so an equal count there also proves that the "Détail" menu was taken
    // out again.
    const std::size_t menus = Bar().size();
    CPTableSelection& selection = *display.GetTableView()->GetSelection();
    struct Case {
        std::int16_t figure;
        const char* shows;
    };
    // The expected pane depends on the figure alone, so the same list serves both orientations.
    const Case cases[] = {
        {tcol::kCours, "page"}, {14, "page"},       {tcol::kQteAchetee, "detail"}, {9, "detail"},
        {2, "help"},            {tcol::kPampFinal, "help"}, {7, "help"},
    };
    // The normal pass has to come first, as the swap is not undone and the second pass goes on
    // with the same display.
    for (const bool swapped : {false, true}) {
        if (swapped) {
            // The swap as the flag the module's selected security follows says it.
            display.GetTableView()->SwapRowsAndColumns();
            display.GetTableView()->SetSwapped(true);
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.figure) + (swapped ? " swapped" : ""));
            if (swapped)
                selection.SelectCell(2, c.figure, 0);
            else
                selection.SelectCell(c.figure, 2, 0);
            // Made a std::string so that the comparisons below look at the characters and not at
            // the pointers.
            const std::string shows = std::string(c.shows);
            if (shows == "page") {
                EXPECT_EQ(PageAddress(display), PageOf("Action B"));
                EXPECT_EQ(Bar().size(), menus) << "no menu for the page";
            } else if (shows == "detail") {
                EXPECT_NE(LowerDetail(display), nullptr);
                EXPECT_TRUE(InBar("Détail"));
            } else {
                EXPECT_EQ(LowerText(display), kHelp);
            }
        }
    }
}

TEST_F(GroupePortefeuilleDisplayTest, ALineShowsItsPageAColumnTheHelpAndThePageComesBack) {
    OpenWithSecurities();
    Portefeuille& display = Show<Portefeuille>(1600);
    // No stored split: the table takes the upper third.
    PaneRect whole;
    display.GetContainer()->GetContentBounds(whole);
    EXPECT_EQ(display.GetSplitView()->GetDividerPosition(1), (whole.bottom - whole.top) / 3);
    // The same id under which the next test stores the split.
    EXPECT_EQ(display.GetTableView()->GetModuleId(), 1017);
    EXPECT_TRUE(InBar("Portefeuille global"));
    EXPECT_TRUE(Has(MenuItems(2), "Cotation sur Internet"));

    CPTableSelection& selection = *display.GetTableView()->GetSelection();
    // A whole column names no security, so even the quotation figure, which opens a page from a
    // single cell, leaves the help in place.
    selection.SelectTopEntry(tcol::kCours, 0);
    EXPECT_EQ(LowerText(display), kHelp);
    selection.SelectLeftEntry(1, 0);
    EXPECT_EQ(PageAddress(display), PageOf("Action A"));
    ASSERT_NE(Page(display)->GetToolbar(), nullptr) << "with its navigation bar";
    Grab("mainwindow-group-portefeuille-page");

    Leave();
    Portefeuille& again = Show<Portefeuille>(1600);
    // Nothing is selected by the test after the return, so this address can only come from the
    // selection being restored.
    EXPECT_EQ(PageAddress(again), PageOf("Action A")) << "the line selected again";
}

TEST_F(GroupePortefeuilleDisplayTest, AStoredSplitIsAppliedAtFiftyAtLeast) {
    QLRUserPreferences& group = OpenWithSecurities();
    // One value on each side of the minimum: 10 is raised to 50, while 240 is applied as stored.
    for (const std::int32_t stored : {10, 240}) {
        SCOPED_TRACE(stored);
        QLRModuleDisplayPrefs prefs;
        prefs.flag = 1;
        prefs.position = stored;
        // Written before the page is shown, and overwritten on the next pass, so each display
        // starts from its own stored value.
        analysis_pane::WriteDisplayPrefs(group.GetModuleDisplayPrefsSet(), 1017, prefs);
        Portefeuille& display = Show<Portefeuille>(1600);
        EXPECT_EQ(display.GetSplitView()->GetDividerPosition(1), std::max(stored, 50));
        Leave();
    }
    Leave();
    // The previous test finds this menu while the page is shown; here it must have left the bar
    // with the page.
    EXPECT_FALSE(InBar("Portefeuille global"));
}

}  // namespace
