// The declaration page: the home page of the group's social body through the settings' hosts and
// the network policy, the membership number typed into the page, the commands' states, and the
// address field fed at the start of a load without a status text.

#include "app/business/artist/QLRUserDeclarationWeb.h"

#include "framework/foundation/text/CharacterSets.h"
#include "platform/network/NetworkPolicy.h"
#include "tests/app/business/artist/ArtistTesting.h"
#include "tests/testing/LocalHttpServer.h"
#include "tests/testing/PaneHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace testing_artist;
namespace decl = qlr_declaration;

// Turns a Pascal string into a std::string: byte 0 is the length, the characters follow.
std::string Text(ConstStringPtr text) {
    return {reinterpret_cast<const char*>(text) + 1, text[0]};
}

// A web view that loads nothing: it records what it is asked.
class RecordingDeclarationView : public QLRUserDeclarationWebView {
public:
    using QLRUserDeclarationWebView::QLRUserDeclarationWebView;
    // The base method is not called, so nothing goes out to the network and the tests compare
    // addresses alone.
    void LoadURL(ConstStringPtr address) override { loaded.push_back(Text(address)); }
    void InsertText(ConstStringPtr text) override { inserted.push_back(Text(text)); }
    // Back and forward answer differently on purpose of the state test: a page that asked the
    // wrong one would show there.
    bool CanGoBack() override { return false; }
    bool CanGoForward() override { return true; }
    void Reload() override { ++reloads; }

    std::vector<std::string> loaded;
    std::vector<std::string> inserted;
    int reloads = 0;
};

// Keeps the address in a string in place of a field on screen, so the page can be tested without
// its toolbar.
class TestDeclaration : public QLRUserDeclarationWeb {
public:
    using QLRUserDeclarationWeb::QLRUserDeclarationWeb;
    // The limit of 255 is what a Str255 can hold after its length byte.
    void GetAddressText(StringPtr address) override { CopyPString(address, mAddress.GetPtr(), 255); }
    void SetAddressText(ConstStringPtr address) override { mAddress = CPPString::FromPString(address); }

private:
    CPPString mAddress;
};

class DeclarationWebTest : public ArtistTest {
protected:
    // The policy is saved in the initialiser list, before the site hosts are set in the body. Both
    // hosts reach the same local server under two spellings, so an address tells which body was
    // chosen.
    DeclarationWebTest() : formerPolicy(platform::GetNetworkPolicy()) {
        EXPECT_TRUE(decl::SetSiteHost(1, "127.0.0.1:" + std::to_string(server.Port())));
        EXPECT_TRUE(decl::SetSiteHost(2, "localhost:" + std::to_string(server.Port())));
        // The page comes first because the view is built on a reference to it; only then can the
        // page be given its view.
        page = std::make_unique<TestDeclaration>(*group);
        view = std::make_unique<RecordingDeclarationView>(*page, nullptr, &host, 1, 0, 0, 600, 400, 0);
        page->SetWebView(view.get());
    }
    ~DeclarationWebTest() override {
        // The page lets go of the view before the view is destroyed, and the view leaves its host
        // before that too, so neither is left with a dangling pointer.
        page->SetWebView(nullptr);
        view->RemoveFromParent();
        view.reset();
        platform::SetNetworkPolicy(formerPolicy);
    }
    // Returns the enabled state, and through `handled` whether the page answered the command
    // itself; the two can differ, as for the home command.
    bool Enabled(std::int32_t command, bool* handled = nullptr) {
        bool enabled = false;
        bool checked = false;
        const bool answered = page->FindCommandStatus(command, enabled, checked);
        if (handled != nullptr)
            *handled = answered;
        return enabled;
    }

    platform::NetworkPolicy formerPolicy;
    testing_http::LocalHttpServer server;
    testing_views::PaneHost host{600, 400};
    std::unique_ptr<TestDeclaration> page;
    std::unique_ptr<RecordingDeclarationView> view;
};

TEST(DeclarationSites, TheBodiesPublicSitesOverHttpsByDefault) {
    testing_files::TempFolder temp;
    // Points the preferences at a file in a fresh temporary folder, so hosts saved by other tests
    // cannot hide the defaults.
    platform::SetPreferencesFileOverride(temp / "prefs.ini");
    EXPECT_EQ(decl::HomePageAddress(1), "https://www.artistes-auteurs.urssaf.fr/aa/accueil");
    EXPECT_EQ(decl::HomePageAddress(2), "https://www.secu-artistes-auteurs.fr/");
    // A body without a site gives an empty address.
    EXPECT_EQ(decl::HomePageAddress(3), "");
    platform::SetPreferencesFileOverride("");
}

TEST_F(DeclarationWebTest, TheHomePageFollowsTheSocialBodyOnlyWhenAskedAgain) {
    page->LoadHomePage();
    const std::string urssaf = server.Url("/aa/accueil");
    ASSERT_EQ(view->loaded, (std::vector<std::string>{urssaf}));
    EXPECT_TRUE(platform::GetNetworkPolicy().Allows(urssaf)) << "the site is let through";
    // Only the stored setting changes; the page reads it when the home command is next obeyed.
    SetActivite([](QLRUserAuteurActivitePrefs& p) { p.organisme = 2; });
    EXPECT_EQ(view->loaded.size(), 1u) << "changing the body does not reload";
    // Starts as true so that the false expected below must come from the call.
    bool handled = true;
    EXPECT_TRUE(Enabled(decl::kHome, &handled));
    EXPECT_FALSE(handled) << "offered further, and nobody else answers it";
    page->ObeyCommand(decl::kHome);
    ASSERT_EQ(view->loaded.size(), 2u);
    // The second body's home page is the root of its host, while the first one's is /aa/accueil.
    EXPECT_EQ(view->loaded[1], "https://localhost:" + std::to_string(server.Port()) + "/");
    SetActivite([](QLRUserAuteurActivitePrefs& p) { p.organisme = 0; });
    page->ObeyCommand(decl::kHome);
    EXPECT_EQ(view->loaded.size(), 2u) << "no body, no page";
}

TEST_F(DeclarationWebTest, TheMembershipNumberIsTypedIntoThePage) {
    // No number has been set yet; the view is still asked once, with an empty text.
    page->ObeyCommand(decl::kInsertNumero);
    EXPECT_EQ(view->inserted, (std::vector<std::string>{""})) << "an empty number types nothing visible";
    SetActivite([](QLRUserAuteurActivitePrefs& p) { SetRecordText(p.numero, CPPString::FromCString("AA-1234")); });
    page->ObeyCommand(decl::kInsertNumero);
    EXPECT_EQ(view->inserted.back(), "AA-1234");
}

TEST_F(DeclarationWebTest, TheCommandsStates) {
    struct Case {
        std::int32_t command;
        bool enabled;
    };
    // Back and forward mirror the recording view's fixed answers. Opening in the browser is off
    // because the address is still empty, and turns on below once one is set.
    const Case cases[] = {{decl::kPageSetup, true}, {decl::kPrint, true},   {decl::kNever, false},
                          {decl::kBack, false},     {decl::kForward, true}, {decl::kReload, true},
                          {decl::kStop, true},      {decl::kOpenInBrowser, false}};
    for (const Case& c : cases) {
        bool handled = false;
        EXPECT_EQ(Enabled(c.command, &handled), c.enabled) << c.command;
        EXPECT_TRUE(handled) << c.command;
    }
    page->SetAddressText(CPPString::FromCString("https://example.org/"));
    EXPECT_TRUE(Enabled(decl::kOpenInBrowser)) << "an address to open";
    EXPECT_TRUE(page->ObeyCommand(decl::kReload));
    EXPECT_EQ(view->reloads, 1);
}

TEST_F(DeclarationWebTest, ALoadStartingFillsTheAddressFieldWithoutAStatusText) {
    const CPPString address = CPPString::FromCString("https://127.0.0.1/aa/espace");
    // The notice is given by hand, as the recording view loads nothing; it must fill the page's
    // address while the status text stays empty.
    view->LoadStarted(address.GetPtr());
    Str255 shown;
    page->GetAddressText(shown);
    EXPECT_EQ(Text(shown), "https://127.0.0.1/aa/espace");
    EXPECT_EQ(view->GetStatusText().Length(), 0);
    EXPECT_TRUE(view->IsLoading()) << "the later notices still know a load runs";
    view->LoadFinished();
    EXPECT_EQ(view->GetStatusText().Length(), 0);
    EXPECT_FALSE(view->IsLoading());
}

}  // namespace
