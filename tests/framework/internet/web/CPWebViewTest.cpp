// The web view pane's own answers: call-back links carry commands, its status is told, and a
// page given by its file or its address loads.

#include "framework/internet/web/CPWebView.h"

#include "framework/foundation/core/CPCommandHandler.h"
#include "platform/text/StringBridge.h"
#include "platform/time/Timer.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <QTest>

#include <optional>
#include <string>
#include <vector>

namespace {

using testing_pstring::P;

class RecordingHandler : public CPCommandHandler {
public:
    bool ValidateCommand(std::int32_t command, bool& enabled, bool&) override {
        enabled = command != disabled;
        return true;
    }
    bool ProcessCommand(std::int32_t command) override {
        commands.push_back(command);
        return true;
    }
    std::vector<std::int32_t> commands;
    std::int32_t disabled = 0;
};

// The pane with its platform calls at hand.
class TestWebView : public CPWebView {
public:
    using CPWebView::CPWebView;
    using CPWebView::IsCallbackURL;
    using CPWebView::LoadStarted;
    using CPWebView::LoadFinished;
};

class StatusRecorder : public CPListener {
public:
    explicit StatusRecorder(TestWebView& view) : mView(view) { view.AddListener(this); }
    void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t, void*) override {
        if (kind == cp_command_message::kKind)
            statuses.push_back(platform::StringWithPString(mView.GetStatusText().GetPtr()).toStdString());
    }
    std::vector<std::string> statuses;

private:
    TestWebView& mView;
};

class CPWebViewTest : public ::testing::Test {
protected:
    CPWebViewTest() { platform::EnsureApplication(); }

    testing_views::PaneHost host{600, 400};
    RecordingHandler handler;
};

TEST_F(CPWebViewTest, ACallbackLinkGivesItsCommandToTheHandlerInsteadOfBeingFollowed) {
    TestWebView view(&host, nullptr, 1, 0, 0, 600, 400, 0, &handler);
    handler.disabled = 9;
    const struct {
        const char* path;
        const char* query;
        bool followed;
        std::optional<std::int32_t> command;
    } cases[] = {
        {"/usr/share/org.quillora.Quillora/Accueil/callback", "cmd=1025", false, 1025},
        {"/callback", "cmd=9", false, std::nullopt},
        {"/callback", "cmd=xyz", false, 0},
        {"/callback", "page=2", true, std::nullopt},
        {"/index.html", "cmd=1025", true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + "?" + c.query);
        handler.commands.clear();
        EXPECT_EQ(view.IsCallbackURL(P("").GetPtr(), P(c.path).GetPtr(), P(c.query).GetPtr()), c.followed);
        EXPECT_EQ(handler.commands, c.command ? std::vector<std::int32_t>{*c.command} : std::vector<std::int32_t>{});
    }
    TestWebView alone(&host, nullptr, 2, 0, 0, 600, 400, 0, nullptr);
    EXPECT_TRUE(alone.IsCallbackURL(P("").GetPtr(), P("/callback").GetPtr(), P("cmd=1025").GetPtr()))
        << "without a handler a link is followed";
}

TEST_F(CPWebViewTest, TheStatusTellsTheLoadAndALocalPageLoads) {
    testing_files::TempFolder temp;
    testing_files::WriteFileText(temp / "page.html", "<html><head><title>Essai</title></head><body>Bonjour</body></html>");
    TestWebView view(&host, nullptr, 1, 0, 0, 600, 400, 0, &handler);
    StatusRecorder recorder(view);
    view.LoadFile(temp / "page.html");
    EXPECT_TRUE(view.IsFile());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.IsLoading() && !recorder.statuses.empty() &&
                                             recorder.statuses.back() == "Chargement terminé"; },
                                20000));
    EXPECT_EQ(recorder.statuses.front().rfind("Chargement de file://", 0), 0u) << recorder.statuses.front();
    Str255 url;
    EXPECT_EQ(testing_pstring::Bytes(view.GetURL(url)), temp / "page.html");

    view.LoadURL(P("about:blank").GetPtr());
    EXPECT_FALSE(view.IsFile());
    EXPECT_EQ(testing_pstring::Bytes(view.GetURL(url)), "about:blank");
}

}  // namespace
