// The synthesis in the lower pane of the group's accounts display, as the program's start-up
// installs it, and the declaration page its link leads to.

#include "app/business/artist/QLRMainWindowSyntheseDisplay.h"

#include "app/business/artist/QLRMainWindowDeclarationDisplay.h"
#include "app/business/artist/displays/QLRMainWindowEditionDisplays.h"
#include "app/business/artist/QLRUserSyntheseView.h"
#include "framework/views/CPMenuBar.h"
#include "framework/views/CPTextControls.h"
#include "framework/views/CPViewToolbarView.h"
#include "platform/network/NetworkPolicy.h"
#include "tests/testing/LocalHttpServer.h"
#include "app/group/displays/QLRGroupDisplays.h"
#include "app/group/displays/QLRMainWindowGroupeComptesDisplay.h"
#include "platform/views/PlatformView.h"
#include "platform/views/PlatformWindow.h"
#include "tests/app/shell/mainwindow/MainWindowTesting.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

namespace {

using namespace testing_mainwindow;

class SyntheseDisplayTest : public MainWindowFixture {
protected:
    // The accounts display gets its lower pane from the maker, so the registrations alone would
    // not bring the synthesis up.
    SyntheseDisplayTest() {
        RegisterGroupDisplays(GetDisplayRegistry());
        RegisterArtistDisplays(GetDisplayRegistry());
        SetSyntheseDisplayMaker(MakeSyntheseDisplay);
    }
    // The maker and the network policy are global to the process; both are put back so that later
    // tests start without the synthesis and with the policy found here.
    ~SyntheseDisplayTest() override {
        SetSyntheseDisplayMaker(nullptr);
        platform::SetNetworkPolicy(formerPolicy);
    }

    // A group of one account that declares writing, shown on another display first: the accounts
    // display shown next is made for that group.
    void OpenArtistGroup() {
        OpenGroup({{"Courant"}});
        // The stored settings are read first, so only the writing flag changes and the other
        // fields keep their values.
        QLRUserAuteurActivitePrefs activite{};
        Window().GetUserPreferences()->GetAuteurActivitePrefs(activite);
        activite.ecrivain = 1;
        Window().GetUserPreferences()->SetAuteurActivitePrefs(activite, false);
        Window().ShowDisplay(1004, false);
    }

    // Initialised before the constructor's body and the test run, so it holds the policy as it was
    // before any site host was set.
    platform::NetworkPolicy formerPolicy = platform::GetNetworkPolicy();
};

TEST_F(SyntheseDisplayTest, TheAccountsDisplayShowsTheSynthesisOfItsGroupBelowItsList) {
    OpenArtistGroup();
    Window().ShowDisplay(QLRMainWindowGroupeComptesDisplay::kFirstDisplayID, false);
    auto* comptes = dynamic_cast<QLRMainWindowGroupeComptesDisplay*>(Window().GetCurrentDisplay());
    ASSERT_NE(comptes, nullptr);
    // The sub-display is asked for only once the lower pane is shown.
    comptes->ShowSubView(true);
    auto* synthese = dynamic_cast<QLRMainWindowSyntheseDisplay*>(comptes->GetSubDisplay());
    ASSERT_NE(synthese, nullptr);
    ASSERT_NE(synthese->GetView(), nullptr);
    // Same group and same view on both sides: the synthesis shown must work on the window's group
    // and draw into the view the pane holds.
    EXPECT_EQ(synthese->GetUserPreferences(), Window().GetUserPreferences());
    EXPECT_EQ(synthese->GetSynthese().GetView(), synthese->GetView());
    // The first painting asks for the synthesis, made on the next tick; the second shows it.
    QWidget* widget = Window().GetWindow()->GetNSWindow()->GetWidget();
    // The picture itself is ignored here; grabbing it forces the painting that asks for the
    // synthesis.
    testing_views::GrabToPng(widget, "artist-synthesis-window");
    // Lets the event loop run a few rounds so that the deferred computation happens before the
    // second grab.
    for (int tick = 0; tick < 5; ++tick)
        QCoreApplication::processEvents();
    EXPECT_FALSE(testing_views::GrabToPng(widget, "artist-synthesis-window").empty());
}

TEST_F(SyntheseDisplayTest, TheWholePageShowsInTheLowerPaneAtTheDefaultWindowSize) {
    OpenArtistGroup();
    Window().ShowDisplay(QLRMainWindowGroupeComptesDisplay::kFirstDisplayID, false);
    auto* comptes = dynamic_cast<QLRMainWindowGroupeComptesDisplay*>(Window().GetCurrentDisplay());
    ASSERT_NE(comptes, nullptr);
    comptes->ShowSubView(true);
    auto* synthese = dynamic_cast<QLRMainWindowSyntheseDisplay*>(comptes->GetSubDisplay());
    ASSERT_NE(synthese, nullptr);
    // The frame is the place the view takes in the pane, the bounds what it shows in its own
    // units. When the bounds are larger than the frame, the page is drawn reduced.
    platform::PlatformView* view = synthese->GetView()->GetNSView();
    const platform::ViewRect frame = view->GetFrame();
    // A condition of the test: in a pane as high as the page, everything would fit without
    // reduction and the checks below would prove nothing.
    ASSERT_LT(frame.height, QLRUserSyntheseView::kHeight) << "the pane is lower than the page";
    // What the pane shows, in the page's own units.
    const platform::ViewRect shown = view->GetBounds();
    EXPECT_GE(shown.height, QLRUserSyntheseView::kHeight);
    EXPECT_GE(shown.width, QLRUserSyntheseView::kWidth);
}

TEST_F(SyntheseDisplayTest, TheDeclarationLinkShowsTheSocialBodysSiteWithItsToolbar) {
    // Stands in for the site, so that the page loaded comes from this machine on a port known only
    // at run time.
    testing_http::LocalHttpServer server;
    testing_http::ScriptedAnswer home;
    home.fields = {{"Content-Type", "text/html"}};
    home.body = "<html><body>Accueil</body></html>";
    // The answer is scripted before any display is shown, since the load starts with the
    // declaration page.
    server.Answer("/aa/accueil", home);
    OpenArtistGroup();
    // Must come before the declaration page opens, because that page loads its home address from
    // this host. The group's body is not set here, so the test relies on the default one leading
    // to site 1.
    ASSERT_TRUE(qlr_declaration::SetSiteHost(1, "127.0.0.1:" + std::to_string(server.Port())));
    Window().ShowDisplay(QLRMainWindowGroupeComptesDisplay::kFirstDisplayID, false);
    auto* comptes = dynamic_cast<QLRMainWindowGroupeComptesDisplay*>(Window().GetCurrentDisplay());
    ASSERT_NE(comptes, nullptr);
    comptes->ShowSubView(true);
    auto* synthese = dynamic_cast<QLRMainWindowSyntheseDisplay*>(comptes->GetSubDisplay());
    ASSERT_NE(synthese, nullptr);
    // The link does not switch displays at once: it leaves a request with the window, checked
    // next.
    synthese->GetSynthese().ShowDeclaration();
    ASSERT_TRUE(Window().HasDisplayLater()) << "asked for on the next tick";
    // Carries the request out directly rather than waiting for a tick, after which the current
    // display is the declaration.
    Window().RunDisplayLater();
    auto* declaration = dynamic_cast<QLRMainWindowDeclarationDisplay*>(Window().GetCurrentDisplay());
    ASSERT_NE(declaration, nullptr);
    // A Pascal string: the first byte is the length and the text starts at index 1, hence the + 1
    // and location[0] below.
    Str255 location;
    declaration->GetPage().GetWebView()->GetLocation(location);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(location) + 1, location[0]), server.Url("/aa/accueil"));
    bool enabled = false;
    bool marked = false;
    for (std::int32_t command : {qlr_declaration::kHome, qlr_declaration::kInsertNumero, qlr_declaration::kEditRevenus}) {
        ASSERT_TRUE(declaration->ValidateCommand(command, enabled, marked)) << command;
        EXPECT_TRUE(enabled) << command;
    }
    EXPECT_FALSE(
        testing_views::GrabToPng(Window().GetWindow()->GetNSWindow()->GetWidget(), "artist-declaration-window").empty());
}

TEST_F(SyntheseDisplayTest, TheDeclarationDisplayHasItsToolbarMenuAndKeepsItsAddress) {
    testing_http::LocalHttpServer server;
    testing_http::ScriptedAnswer page;
    page.fields = {{"Content-Type", "text/html"}};
    page.body = "<html><body>Page</body></html>";
    server.Answer("/aa/accueil", page);
    // A second address on the same site, needed to tell a page kept from the home page.
    server.Answer("/aa/revenus", page);
    OpenGroup({{"Courant"}});
    ASSERT_TRUE(qlr_declaration::SetSiteHost(1, "127.0.0.1:" + std::to_string(server.Port())));
    Window().ShowDisplay(QLRMainWindowDeclarationDisplay::kDisplayID, false);
    auto* declaration = dynamic_cast<QLRMainWindowDeclarationDisplay*>(Window().GetCurrentDisplay());
    ASSERT_NE(declaration, nullptr);
    // The items in order: the history, home, reload, stop, the two text buttons, the address, the
    // text sizes and the browser.
    std::vector<std::int32_t> commands;
    // Panes that are not controls are skipped, and controls without a command count as 0: the
    // history comes first with 0 and the address field gives the other 0, between 4209 and 998.
    CPViewToolbarView* toolbar = declaration->GetToolbar();
    CPPane* item = nullptr;
    // Panes are numbered from 1, and the loop ends when GetPaneAt finds none at the index.
    for (std::uint32_t index = 1; toolbar->GetPaneAt(index, item); ++index)
        if (auto* control = dynamic_cast<CPControl*>(item))
            commands.push_back(control->GetCommand());
    EXPECT_EQ(commands, (std::vector<std::int32_t>{0, 990, 993, 994, 4208, 4209, 0, 998, 999, 997}));
    EXPECT_NE(declaration->GetStatus(), nullptr);
    CPMenuBar* bar = declaration->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    std::int32_t ref = 0;
    ASSERT_TRUE(bar->GetMenuRef(QLRMainWindowDeclarationDisplay::kDeclarationMenu, ref)) << "while it is current";
    // The toolbar's web commands.
    std::vector<std::int32_t> menuCommands;
    // Menu positions start at 1 too. Items without a command are left out, so the expected list
    // holds commands only: 991 and 992 appear here where the toolbar has its history control, and
    // 4208 and 4209 do not.
    for (std::int16_t position = 1; position <= bar->CountMenuItems(ref); ++position) {
        std::int32_t command = 0;
        bar->GetMenuItemCommand(ref, position, &command, nullptr, nullptr);
        if (command != 0)
            menuCommands.push_back(command);
    }
    EXPECT_EQ(menuCommands, (std::vector<std::int32_t>{991, 992, 990, 993, 994, 998, 999, 997}));
    EXPECT_TRUE(bar->GetMenuRef(QLRMainWindowGroupeDisplay::kGroupeMenu, ref)) << "the group's menu too";

    // Moving off the home page first is what makes the return meaningful: had the display merely
    // loaded its home page again, the address would be that of /aa/accueil.
    const std::string other = server.Url("/aa/revenus");
    declaration->GetPage().GetWebView()->LoadURL(testing_pstring::P(other));
    Window().ShowDisplay(QLRMainWindowGroupeComptesDisplay::kFirstDisplayID, false);
    // The same menu bar is asked again: the menu belongs to the display's time on screen and goes
    // when another display is shown.
    EXPECT_FALSE(bar->GetMenuRef(QLRMainWindowDeclarationDisplay::kDeclarationMenu, ref)) << "gone with it";
    Window().ShowDisplay(QLRMainWindowDeclarationDisplay::kDisplayID, false);
    // The display is fetched anew after the two switches; the earlier pointer must not be used, as
    // it may no longer be the current display.
    declaration = dynamic_cast<QLRMainWindowDeclarationDisplay*>(Window().GetCurrentDisplay());
    ASSERT_NE(declaration, nullptr);
    Str255 location;
    declaration->GetPage().GetWebView()->GetLocation(location);
    EXPECT_EQ(testing_pstring::Bytes(location), other) << "the address it showed, not the home page";
    EXPECT_TRUE(bar->GetMenuRef(QLRMainWindowDeclarationDisplay::kDeclarationMenu, ref));
}

}  // namespace
