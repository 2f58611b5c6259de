// The portfolio's pane in the main window: a security's "Cours" cell shows its quotation page
// below, its "PAMP" cell the help; the period control and label follow the module's months; its
// preferences.

#include "tests/app/shell/mainwindow/MainWindowTesting.h"

#include "app/account/displays/QLRMainWindowCompteListDisplay.h"
#include "app/account/modules/QLRCompteTitresTable.h"
#include "app/account/modules/QLRMainWindowComptePortefeuilleDisplay.h"
#include "app/shell/mainwindow/QLRMainWindowSubDisplays.h"
#include "app/shell/mainwindow/QLRToolbarControls.h"
#include "app/shell/web/QLRMainWindowWebDisplay.h"
#include "framework/internet/web/CPWebView.h"
#include "framework/lists/CPTableSelection.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/views/CPDrawnViews.h"
#include "framework/views/CPMenuBar.h"
#include "model/context/QLRInternetServices.h"
#include "platform/views/PlatformWindow.h"
#include "tests/model/records/PreferenceRecordTesting.h"
#include "tests/testing/ViewTesting.h"

#include <QMainWindow>

namespace {

using namespace testing_mainwindow;

// The quotation pages, by the security's name; nothing goes to the network.
class PortefeuillePriceDouble : public QLRInternetServices {
public:
    // The double installs itself for as long as it lives and its destructor takes it out again, so
    // the pointer held by the services never outlasts the object.
    PortefeuillePriceDouble() { SetInternetServices(this); }
    ~PortefeuillePriceDouble() override { SetInternetServices(nullptr); }

    // Answers with success for whatever name it gets. The page ends with the security's name, so
    // the location found in the web view tells which row was looked up.
    bool LookupSharePrice(ConstStringPtr name, ConstStringPtr, double& price, StringPtr, std::string& page,
                          std::string&) override {
        price = 77.0;
        page = "https://cours.example/" + Utf8(name);
        return true;
    }
};

// The fixture opens an account with securities, shows its portfolio and selects cells in the main
// table; the tests then look at what the pane put in its lower part. Quotations come from the
// double, so the results do not depend on a live price.
class PortefeuilleDisplayTest : public MainWindowFixture {
protected:
    PortefeuilleDisplayTest() {
        RegisterCompteDisplays(GetDisplayRegistry());
        RegisterComptePortefeuilleDisplay(GetDisplayRegistry());
    }

    // Three securities, two with an ISIN code.
    QLRCompte& OpenAccount() {
        // The third value is true here. The last test opens its account with false there and gets
        // no portfolio pane.
        OpenGroup({{"Bourse", 1, true, 0}});
        Widget()->resize(1300, 760);
        testing_views::ProcessEvents();
        Window().SelectItem(CompteItem(1), false, true);
        QLRCompte& compte = *CurrentCompte();
        // The order gives the rows the tests select: "Action A" is row 1 and "Sans code", without
        // an ISIN, is row 3.
        AddTitre(compte, "Action A", "FR0000000001");
        AddTitre(compte, "Action B", "FR0000000002");
        AddTitre(compte, "Sans code", "");
        return compte;
    }
    static void AddTitre(QLRCompte& compte, const std::string& name, const std::string& isin) {
        Titre titre;
        titre.coursAchat = titre.coursVente = 10.0;
        preference_testing::SetText(titre.codeISIN, isin);
        CPResourceSet* set = compte.GetTitresSet();
        // The record is handed over as bytes with its size, under an id the set supplies, so the
        // three securities do not overwrite one another.
        set->Add(set->GetUniqueID(), Mac(name).GetPtr(), &titre, sizeof titre);
    }
    // Needs the account selected beforehand. The tests call it again after leaving for another
    // display, to get the pane now current.
    QLRMainWindowComptePortefeuilleDisplay& Show() {
        Window().ShowDisplay(QLRMainWindowComptePortefeuilleDisplay::kDisplayID, false);
        auto* pane = dynamic_cast<QLRMainWindowComptePortefeuilleDisplay*>(Window().GetCurrentDisplay());
        EXPECT_NE(pane, nullptr);
        return *pane;
    }
    // When the lower part holds something other than a message, such as a web page, the cast gives
    // null and the fixed text makes the comparison fail readably.
    static std::string LowerText(QLRMainWindowComptePortefeuilleDisplay& pane) {
        auto* message = dynamic_cast<QLRMainWindowMessageSubDisplay*>(pane.GetSubDisplay());
        return message != nullptr ? Utf8(message->GetMessageView()->GetMessage().GetPtr()) : "(no message)";
    }
    QMainWindow* Widget() { return static_cast<QMainWindow*>(Window().GetMainWindow()->GetNSWindow()->GetWidget()); }

    // As a member it is built before the constructor's body runs, and is thus in place before an
    // account is opened.
    PortefeuillePriceDouble prices;
};

// The lines are separated by "\r", and the comparison is exact.
const std::string kPortefeuilleHelp = "Cliquez sur une ligne de titre\rpour afficher le cours sur Internet.";

TEST_F(PortefeuilleDisplayTest, TheCoursCellShowsTheQuotationPageAndPampTheHelp) {
    OpenAccount();
    QLRMainWindowComptePortefeuilleDisplay& pane = Show();
    std::int32_t ref = 0;
    // Only the menu's presence matters; the reference it returns is not used further.
    EXPECT_TRUE(Window().GetMenuBar()->GetMenuRef(QLRMainWindowComptePortefeuilleDisplay::kPortefeuilleMenu, ref));
    EXPECT_EQ(LowerText(pane), kPortefeuilleHelp);
    CPTableSelection& selection = *pane.GetMainTableView()->GetSelection();

    // The column comes first, then the row. Selecting is enough: the test sends no command before
    // looking at the lower part.
    selection.SelectCell(qlr_titres_column::kCours, 1, 0);
    auto* page = dynamic_cast<QLRMainWindowWebDisplay*>(pane.GetSubDisplay());
    ASSERT_NE(page, nullptr);
    Str255 location;
    page->GetWebView()->GetLocation(location);
    EXPECT_EQ(Utf8(location), "https://cours.example/Action A");

    // Going back to the help shows that the page is replaced when the selection moves to a cell
    // without one.
    selection.SelectCell(qlr_titres_column::kPampFinal, 1, 0);
    EXPECT_EQ(LowerText(pane), kPortefeuilleHelp);
    testing_views::ProcessEvents();
    testing_views::GrabToPng(Widget(), "portefeuille-volet");

    // Without a code the page stays empty and nothing is told.
    selection.SelectCell(qlr_titres_column::kCours, 3, 0);
    // The page is fetched again because the help took its place in between, so the earlier pointer
    // no longer stands for the lower part.
    page = dynamic_cast<QLRMainWindowWebDisplay*>(pane.GetSubDisplay());
    ASSERT_NE(page, nullptr);
    page->GetWebView()->GetLocation(location);
    EXPECT_EQ(Utf8(location), "");
}

TEST_F(PortefeuilleDisplayTest, ASixMonthPeriodSelectsItsSegment) {
    OpenAccount();
    QLRMainWindowComptePortefeuilleDisplay& pane = Show();
    pane.SetMonthCount(6);
    ASSERT_NE(pane.GetPeriodControl(), nullptr);
    // Segments count from 1: 1 is the previous period, 2 is three months, 3 is six months.
    EXPECT_EQ(pane.GetPeriodControl()->GetSelectedSegment(), 3) << "previous, 3, then 6";
    EXPECT_EQ(pane.GetPeriod().CountMonths(), 6);
}

TEST_F(PortefeuilleDisplayTest, StoredPreferencesRestoreTheDividerAndTheLowerPart) {
    QLRCompte& compte = OpenAccount();
    struct Case {
        std::uint16_t flag;
        std::int32_t position;
        std::int16_t divider;
        bool shown;
    };
    // A stored position of 30 comes back as 50, so a divider placed too high is moved down to 50.
    // With flag 0 the lower part stays hidden, and its divider is not compared.
    for (const Case& c : {Case{1, 30, 50, true}, Case{0, 200, 200, false}}) {
        // The pane is left before the record is written, so that showing it again has to read the
        // new preferences. Written while the pane was shown, they would not be tested as a
        // restored state.
        Window().ShowDisplay(2001, false);
        QLRModuleDisplayPrefs prefs;
        prefs.flag = c.flag;
        prefs.position = c.position;
        analysis_pane::WriteDisplayPrefs(compte.GetModuleDisplayPrefsSet(), QLRCompteTitres::kModuleID, prefs);
        QLRMainWindowComptePortefeuilleDisplay& pane = Show();
        EXPECT_EQ(pane.IsSubViewShown(), c.shown) << c.position;
        if (c.shown) {
            EXPECT_EQ(pane.GetSplitView()->GetDividerPosition(1), c.divider) << c.position;
        }
    }
}

TEST_F(PortefeuilleDisplayTest, AnAccountWithoutSecuritiesHasNoPortfolio) {
    OpenGroup({{"Courant", 1, false, 0}});
    Window().SelectItem(CompteItem(1), false, true);
    Window().ShowDisplay(QLRMainWindowComptePortefeuilleDisplay::kDisplayID, false);
    // The cast gives null both for another pane and for no display, so the test does not depend on
    // what the window shows instead.
    EXPECT_EQ(dynamic_cast<QLRMainWindowComptePortefeuilleDisplay*>(Window().GetCurrentDisplay()), nullptr);
}

}  // namespace
