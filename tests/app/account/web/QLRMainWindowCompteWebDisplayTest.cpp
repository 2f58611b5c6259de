// The bank site's pane in the main window: the bank's address loaded first, the page address
// kept through the history, the balance button's state, the reconciliation that replaces the
// pane; with a picture of a local page.

#include "tests/app/shell/mainwindow/MainWindowTesting.h"

#include "app/account/displays/QLRMainWindowCompteListDisplay.h"
#include "app/account/web/QLRCompteWebTexts.h"
#include "app/account/web/QLRMainWindowCompteWebDisplay.h"
#include "app/shell/QLRWindow.h"
#include "app/shell/mainwindow/QLRDisplayState.h"
#include "app/shell/mainwindow/QLRMainWindowIds.h"
#include "framework/views/CPMenuBar.h"
#include "framework/views/CPTextControls.h"
#include "framework/views/CPViewToolbarView.h"
#include "model/records/BusinessPreferenceRecords.h"
#include "platform/views/PlatformWindow.h"
#include "tests/testing/FileSpecTesting.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/ViewTesting.h"

#include <QTest>

#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace testing_mainwindow;
namespace site = qlr_compte_web;

// The literal is split after some \xA9 escapes because a hexadecimal escape takes in every hex
// digit that follows: the c of "charg" and the d of "der" would otherwise become part of it.
const std::string kReconcileQuestion = "Relev\xC3\xA9 t\xC3\xA9l\xC3\xA9" "charg\xC3\xA9, souhaitez-vous proc\xC3\xA9" "der au "
                              "rapprochement maintenant ?";

// A web view that loads nothing: it records the addresses and says whether a selection can be
// copied as the test tells it.
class RecordingWebView : public QLRCompteWebView {
public:
    using QLRCompteWebView::QLRCompteWebView;
    // The base class is not called, so nothing is fetched. The address goes both to the shared
    // list, for the test to read, and to this view's location, so that the pane reads back the
    // page it last asked for.
    void LoadURL(ConstStringPtr address) override {
        loaded.push_back(Utf8(address));
        CopyPString(location, address, 255);
    }
    // Gives the last address loaded through this view, or an empty string before the first load,
    // since location starts zeroed.
    void GetLocation(StringPtr address) override { CopyPString(address, location, 255); }
    bool CanCopy() override { return canCopy; }

    // Static because the pane creates its view itself, and because the record must outlast a view
    // destroyed with its pane. It therefore carries over from one test to the next unless cleared.
    static inline std::vector<std::string> loaded;
    static inline bool canCopy = false;
    // Kept per view, unlike the list: a new pane's view starts with no address, so a page that
    // comes back can only come from the saved state.
    Str255 location{};
};

// A free function with the signature SetWebViewMaker takes. It passes on the module, container and
// geometry it is given, so the recording view takes the place of the real one in the pane's
// layout.
QLRCompteWebView* MakeRecordingView(QLRCompteWeb& module, CPContainerView& container, std::int32_t top,
                                    std::int32_t width, std::int32_t height) {
    return new RecordingWebView(&module, nullptr, nullptr, nullptr, &container, 2, 0, top, width, height, 0x30);
}

// The pane, counting its destructions.
class CountedWebPane : public QLRMainWindowCompteWebDisplay {
public:
    // The counter belongs to the fixture and is held by reference, so the count can still be read
    // once the pane is gone.
    CountedWebPane(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId, CPContainerView* container,
                   QLRCompte& compte, int& destroyed)
        : QLRMainWindowCompteWebDisplay(owner, itemId, displayId, container, compte), mDestroyed(destroyed) {}
    ~CountedWebPane() override { ++mDestroyed; }

private:
    int& mDestroyed;
};

class CompteWebDisplayTest : public MainWindowFixture {
protected:
    // The order matters. The shared statics are cleared before a pane can load anything, the view
    // maker and the displays are in place before a command can ask for them, and the bank's
    // address is stored in the account before a test opens the pane, which loads it on opening.
    CompteWebDisplayTest() {
        RecordingWebView::loaded.clear();
        RecordingWebView::canCopy = false;
        QLRMainWindowCompteWebDisplay::SetWebViewMaker(MakeRecordingView);
        RegisterCompteDisplays(GetDisplayRegistry());
        // The pane is registered under its usual identifier, so the window creates the counting
        // version by its normal route, with the account taken from the document it passes.
        GetDisplayRegistry().Register(QLRMainWindowCompteWebDisplay::kDisplayID,
                                      [this](QLRMainWindow& window, std::int16_t item, std::int16_t display,
                                             CPContainerView& container, const QLRDisplayDocument& document) {
                                          return new CountedWebPane(&window, item, display, &container,
                                                                    *document.compte, destroyed);
                                      });
        GetDisplayRegistry().Register(2004, [this](QLRMainWindow& window, std::int16_t item, std::int16_t display,
                                                   CPContainerView& container, const QLRDisplayDocument&) {
            ++reconciliations;
            return new RecordingDisplay(window, item, display, container, log, "rapprochement", "Rapprochement");
        });
        OpenGroup({{"Courant", 1, false, 1}});
        Window().SelectItem(CompteItem(1), false, true);
        // The preferences are read, changed and written back whole, so that only the address
        // differs from what the account held.
        QLRComptePointagePrefs prefs{};
        CurrentCompte()->GetInternetPrefs(prefs);
        CopyPString(prefs.url, Mac("https://banque.example/").GetPtr(), 255);
        CurrentCompte()->SetInternetPrefs(prefs);
    }
    // The maker is a static setting that outlives the fixture; null brings back the ordinary web
    // view for whatever runs next.
    ~CompteWebDisplayTest() override { QLRMainWindowCompteWebDisplay::SetWebViewMaker(nullptr); }

    // Null when the current display is of another kind, which is why the tests assert on it before
    // using it. Ask again after a command that changes the display, as the old pointer may then be
    // dead.
    QLRMainWindowCompteWebDisplay* Pane() {
        return dynamic_cast<QLRMainWindowCompteWebDisplay*>(Window().GetCurrentDisplay());
    }
    // Asks the window, not the pane, so the answer goes through the same search as a real menu or
    // button. It stays false if nothing sets it.
    bool Enabled(std::int32_t command) {
        bool enabled = false;
        bool marked = false;
        Window().FindCommandStatus(command, enabled, marked);
        return enabled;
    }

    int destroyed = 0;
    int reconciliations = 0;
};

TEST_F(CompteWebDisplayTest, TheAddressLoadedLastComesBackThroughTheHistory) {
    ASSERT_TRUE(Window().ObeyCommand(1121));
    ASSERT_NE(Pane(), nullptr);
    EXPECT_EQ(RecordingWebView::loaded, std::vector<std::string>{"https://banque.example/"}) << "the bank's site";
    EXPECT_EQ(Pane()->GetToolbar()->CountItems(), 11u) << "navigation, six buttons, the address and three buttons";

    // Typing alone loads nothing as far as the test goes; the command reads the field and loads
    // what it holds.
    Pane()->GetAddressField()->SetText(Mac("https://banque.example/comptes").GetPtr(), 255, false);
    ASSERT_TRUE(Window().ObeyCommand(site::kGoToAddress));
    EXPECT_EQ(RecordingWebView::loaded.back(), "https://banque.example/comptes");

    // Leaving destroys the pane, so going back has to build a new one from the state saved in the
    // history.
    ASSERT_TRUE(Window().ObeyCommand(1100));
    EXPECT_EQ(destroyed, 1);
    // Without this, the loads of the first pane would stand before those of the second and the
    // comparison below would fail.
    RecordingWebView::loaded.clear();
    ASSERT_TRUE(Window().ObeyCommand(qlr_main_window_command::kBack));
    ASSERT_NE(Pane(), nullptr);
    EXPECT_EQ(RecordingWebView::loaded,
              (std::vector<std::string>{"https://banque.example/", "https://banque.example/comptes"}))
        << "the bank's site first, then the page kept";
}

TEST_F(CompteWebDisplayTest, TheBalanceButtonFollowsTheCopyableSelectionAndTheMenuSitsAfterCompte) {
    ASSERT_TRUE(Window().ObeyCommand(1121));
    ASSERT_NE(Pane(), nullptr);
    ASSERT_NE(Pane()->GetBalanceButton(), nullptr);
    EXPECT_FALSE(Enabled(site::kReadBalance));
    // Only the view's answer changes here, with no message to the pane, so the status has to be
    // worked out at each request and not remembered.
    RecordingWebView::canCopy = true;
    EXPECT_TRUE(Enabled(site::kReadBalance));

    CPMenuBar& bar = *Window().GetMenuBar();
    std::int32_t ref = 0;
    ASSERT_TRUE(bar.GetMenuRef(QLRMainWindowCompteWebDisplay::kSiteWebMenu, ref));
    EXPECT_EQ(ref, Pane()->GetSiteWebMenuRef());
    std::int32_t compteRef = 0;
    ASSERT_TRUE(bar.GetMenuRef(QLRMainWindowCompteDisplay::kCompteMenu, compteRef));
    std::int32_t after = 0;
    // Menu positions count from 1, and the loop ends when no menu is left. On a match, the same
    // variable takes the next menu: with the account's menu at 3, it ends up holding the menu at
    // 4, which must be the site's.
    for (std::int32_t index = 1; bar.GetMenuAtIndex(index, after); ++index)
        if (after == compteRef) {
            ASSERT_TRUE(bar.GetMenuAtIndex(index + 1, after));
            break;
        }
    EXPECT_EQ(after, ref);
    // The menu goes with the pane; another display must not find it in the bar.
    ASSERT_TRUE(Window().ObeyCommand(1100));
    EXPECT_FALSE(bar.GetMenuRef(QLRMainWindowCompteWebDisplay::kSiteWebMenu, ref));
}

TEST_F(CompteWebDisplayTest, AcceptingTheReconciliationReplacesThePaneOnce) {
    ASSERT_TRUE(Window().ObeyCommand(1121));
    QLRMainWindowCompteWebDisplay* pane = Pane();
    ASSERT_NE(pane, nullptr);
    const std::string path = (temp.Path() / "releve.ofx").string();
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the pane is told of it.
    std::ofstream(path) << "OFXHEADER:100\n";
    const CPFileSpec file = testing_files::Spec(path);
    // The view is told which file is the statement before the download is reported finished; the
    // question is expected on that basis.
    pane->GetWebView()->SetStatementFile(true, &file);

    // Refused, the pane stays.
    prompts.ExpectAlert(kReconcileQuestion, 2);
    pane->DownloadFinished(file);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(reconciliations, 0);

    prompts.ExpectAlert(kReconcileQuestion, 1);
    // Accepting destroys the pane inside this very call, so the pointer must not be used
    // afterwards. The checks below read only the fixture and the window.
    pane->DownloadFinished(file);
    EXPECT_EQ(destroyed, 1) << "the pane went, once";
    EXPECT_EQ(reconciliations, 1);
    EXPECT_EQ(Window().GetCurrentDisplayId(), 2004);
}

TEST_F(CompteWebDisplayTest, TheSubDisplayGivesItsToolbarToTheHostAndKeepsItsAddressSecond) {
    testing_views::PaneHost window(700, 400);
    // The 34 points of the toolbar's host and the 366 of the container fill the window's 400. They
    // are separate so that the test can tell whose child the toolbar becomes.
    auto* host = new CPContainerView(nullptr, &window, 1, 0, 0, 700, 34, 0);
    auto* container = new CPContainerView(nullptr, &window, 2, 0, 34, 700, 366, 0);
    // Built directly, without the window or the registry, so the test owns it and must release it.
    auto sub = std::make_unique<QLRMainWindowCompteWebSubDisplay>(nullptr, CompteItem(1), 2003, container,
                                                                  *CurrentCompte(), host);
    ASSERT_NE(sub->GetToolbar(), nullptr);
    EXPECT_EQ(sub->GetToolbar()->GetParent(), host);
    // The full pane has 11 items; taking away the two buttons leaves 9.
    EXPECT_EQ(sub->GetToolbar()->CountItems(), 9u) << "no login nor balance button";
    EXPECT_EQ(sub->GetBalanceButton(), nullptr);
    EXPECT_EQ(sub->GetStatusView(), nullptr);
    EXPECT_EQ(RecordingWebView::loaded, std::vector<std::string>{"https://banque.example/"});
    std::unique_ptr<QLRDisplayState> state = sub->SaveDisplayState();
    EXPECT_EQ(Utf8(state->text2.GetPtr()), "https://banque.example/");
    // The address sits in the second text, and the first is left empty by this display. Saving and
    // restoring must agree on that place.
    EXPECT_EQ(state->text1.Length(), 0);
    state->text2 = CPPString::FromPString(Mac("https://banque.example/virements").GetPtr());
    sub->RestoreDisplayState(*state);
    EXPECT_EQ(RecordingWebView::loaded.back(), "https://banque.example/virements");
    // The display goes first because its toolbar and web view sit in the two containers deleted
    // next.
    sub.reset();
    DeletePane(container);
    DeletePane(host);
}

TEST_F(CompteWebDisplayTest, ALocalPageShowsInThePane) {
    // Undoes the fixture's choice before the pane opens, so that a real web view is created this
    // time.
    QLRMainWindowCompteWebDisplay::SetWebViewMaker(nullptr);
    const std::string page = (temp.Path() / "banque.html").string();
    std::ofstream(page) << "<html><body style='font-family:sans-serif'><h2>Banque Exemple</h2>"
                           "<p>Solde du compte courant : <b>1 234,56 \xE2\x82\xAC</b></p></body></html>";
    ASSERT_TRUE(Window().ObeyCommand(1121));
    ASSERT_NE(Pane(), nullptr);
    CPWebView* view = Pane()->GetWebView();
    // Opening the pane has already started a load of the bank's address. It is stopped so that its
    // outcome cannot be mixed up with that of the local page.
    view->StopLoading();
    view->LoadFile(page);
    // Not loading is not enough, as a view just stopped is not loading either; the status text
    // shows that a page really came to its end. The wait gives up after 20 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !view->IsLoading() && Utf8(view->GetStatusText()) == "Chargement terminé"; },
                                20000));
    // Lets pending paint events run before the picture is taken.
    testing_views::ProcessEvents();
    EXPECT_FALSE(testing_views::GrabToPng(Window().GetMainWindow()->GetNSWindow()->GetWidget(), "site-banque-volet")
                     .empty());
}

}  // namespace
