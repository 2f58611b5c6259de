/*
 * Drives a web pane controller with a real web engine on local pages, and records every call it
 * makes to its client as a line of text. The fixture writes the site into a temporary folder and
 * opens the first page; a test then runs scripts, clicks links or moves the mouse, waits for the
 * engine, and compares the recorded lines. The engine works asynchronously, so a check that
 * something did not happen first waits for a sign that the load has ended. Flags on the client
 * make it detach, close the pane or run an event loop in the middle of a call.
 */
#include "platform/text/StringBridge.h"
#include "platform/time/Timer.h"
#include "platform/views/CocoaWebViewController.h"

#include "tests/testing/ScriptedPrompts.h"
#include "tests/testing/TempFolder.h"
#include "tests/testing/TraceCapture.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QTest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using testing_files::ReadFileText;
using testing_files::TempFolder;
using testing_files::WriteFileText;
using testing_prompts::ScriptedPrompts;

// The client is handed Pascal strings; turned into UTF-8, they can be compared with ordinary
// literals, accents included.
std::string Utf8(const unsigned char* pstring) {
    return platform::StringWithPString(pstring).toUtf8().toStdString();
}

bool EndsWith(const std::string& text, const std::string& end) {
    // The sizes are compared first, as the subtraction would wrap round for a text shorter than
    // the end.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The links are relative, so they resolve inside the site folder. The functions confirme and
// demande put their answer in the title, which brings it back to the test through TitleReceived.
// The function centre gives a point 5 pixels inside the element's left edge at half its height, as
// "x,y".
const char kPage[] = R"(<html><head><title>Banque test</title></head><body>
<p><a id="csv" href="releve.csv">Relevé</a></p>
<p><a id="callback" href="callback?cmd=1113">Commande</a></p>
<form id="form" action="releve.csv" method="get"><input name="compte" value="1"></form>
<p id="text">Du texte sans lien, assez long pour être survolé.</p>
<script>
function alerte() { alert('Votre session expire'); }
function confirme() { document.title = 'confirm ' + confirm('Continuer ?'); }
function demande() { document.title = 'prompt ' + prompt('Votre code', 'abc'); }
function ouvre() { window.open('page2.html'); }
function centre(id) { var r = document.getElementById(id).getBoundingClientRect();
  return Math.round(r.left + 5) + ',' + Math.round(r.top + r.height / 2); }
</script></body></html>)";

// The web pane as the controller sees it: every call noted in order.
class WebDouble final : public platform::WebViewClient {
public:
    // The call is noted before a flag acts, so the record holds it even when the controller is
    // destroyed here, in the middle of its own call. After the reset only the double's own members
    // are used. The result is false for a path that ends in "callback", which refuses the link,
    // and true for others, so ordinary pages load.
    bool IsCallbackURL(const unsigned char* scheme, const unsigned char* host, const unsigned char* path,
                       const unsigned char* query) override {
        Note("IsCallbackURL " + Utf8(scheme) + ":" + Utf8(host) + "|" + Utf8(path) + "|" + Utf8(query));
        // A command that replaces the pane, as opening a group from the welcome page does.
        if (closeOnCallback)
            controller.reset();
        // A command that asks the person first (the file chooser of "Ouvrir un groupe de
        // comptes…"): the events go on meanwhile.
        if (askOnCallback) {
            // The inner loop handles events for a second and a half before the answer is given, so
            // the engine can move on while the controller still waits for the decision.
            QEventLoop asking;
            QTimer::singleShot(1500, &asking, &QEventLoop::quit);
            asking.exec();
        }
        return !EndsWith(Utf8(path), "callback");
    }
    bool IsDownloadFile(const unsigned char* host, const unsigned char* path, const unsigned char* query) override {
        Note("IsDownloadFile " + Utf8(host) + "|" + Utf8(path) + "|" + Utf8(query));
        // Only the path decides, so a query after the file name makes no difference.
        return EndsWith(Utf8(path), ".csv");
    }
    bool IsDownloadMimeType(const unsigned char* url, const unsigned char* type) override {
        Note("IsDownloadMimeType " + Utf8(type));
        (void)url;
        return Utf8(type) == "text/csv";
    }
    void LoadStarted(const unsigned char* url) override {
        Note("LoadStarted " + Utf8(url));
        // Detaches from within the call itself, so whatever the same load brings next finds no
        // client.
        if (detachOnStart)
            controller->SetCPWebView(nullptr);
    }
    void TitleReceived(const unsigned char* title) override { Note("TitleReceived " + Utf8(title)); }
    void LoadFinished() override { Note("LoadFinished"); }
    void LoadFailedEarly(const unsigned char* error) override { Note("LoadFailedEarly " + Utf8(error)); }
    void WaitingFor(const unsigned char* url) override { Note("WaitingFor " + Utf8(url)); }
    void Loading(const unsigned char* url) override { Note("Loading " + Utf8(url)); }
    void LoadFailed(const unsigned char* error) override { Note("LoadFailed " + Utf8(error)); }
    void ShowLinkStatus(const unsigned char* url) override { Note("ShowLinkStatus " + Utf8(url)); }
    // The new pane gets a double of its own, so its calls are recorded apart from those of the
    // opener. This double owns the new one, which owns its controller; the caller receives a plain
    // pointer. A second new window would replace the first and destroy its controller.
    platform::CocoaWebViewController* CreateSubWebView(const unsigned char* url) override {
        Note("CreateSubWebView " + Utf8(url));
        sub = std::make_unique<WebDouble>();
        sub->controller =
            std::make_unique<platform::CocoaWebViewController>(nullptr, sub.get(), platform::ViewRect{0, 0, 400, 300});
        return sub->controller.get();
    }
    void WindowShown() override { Note("WindowShown"); }
    void DownloadDidBegin(const unsigned char* url) override { Note("DownloadDidBegin " + Utf8(url)); }
    // The name is noted as it was proposed, then overwritten with the test's own. With no folder
    // set the answer is false and the name stays as it was; the tests then find the file in the
    // desktop folder.
    bool GetDownloadDestination(const unsigned char*, std::string& folder, unsigned char* name) override {
        Note("GetDownloadDestination " + Utf8(name));
        if (!destinationFolder)
            return false;
        folder = *destinationFolder;
        platform::StringToPString(QString::fromStdString(destinationName), name);
        return true;
    }
    void DownloadDidFinish(const unsigned char* url, const std::string& destination) override {
        Note("DownloadDidFinish " + destination);
        (void)url;
        // Counts over the whole test: clearing the calls does not reset it, so a second download
        // is awaited as 2.
        ++downloads;
    }

    void Note(const std::string& call) { calls.push_back(call); }
    // The calls that begin so, in order.
    std::vector<std::string> Calls(const std::string& prefix) const {
        // A call matches when the prefix stands at its very start. "LoadFailed" therefore also
        // finds "LoadFailedEarly ...", and a full line finds itself along with longer lines that
        // begin with it.
        std::vector<std::string> found;
        std::copy_if(calls.begin(), calls.end(), std::back_inserter(found),
                     [&](const std::string& call) { return call.rfind(prefix, 0) == 0; });
        return found;
    }
    // Gives the index of the first call equal to the whole text, or the number of calls when there
    // is none. A missing call thus sorts after those found, so a test that needs the call compares
    // the place with the size.
    std::ptrdiff_t Place(const std::string& call) const {
        return std::find(calls.begin(), calls.end(), call) - calls.begin();
    }

    std::vector<std::string> calls;
    bool detachOnStart = false;
    bool closeOnCallback = false;
    bool askOnCallback = false;
    std::optional<std::string> destinationFolder;
    std::string destinationName;
    int downloads = 0;
    // Declared after the recorded calls and so destroyed before them: a call made while the
    // controller goes away still has a list to be added to.
    std::unique_ptr<platform::CocoaWebViewController> controller;
    std::unique_ptr<WebDouble> sub;
};

// Gives each test its own site, settings and storage folders, a host window and a recording
// client. The pane itself is created only by Open, so a test can set the client's flags before or
// after the first load.
class WebViewControllerTest : public ::testing::Test {
protected:
    WebViewControllerTest() {
        // The profile's storage and the desktop folder in the test's own folder.
        setenv("XDG_DATA_HOME", (temp / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (temp / "config").c_str(), 1);
        std::filesystem::create_directories(temp / "config");
        std::filesystem::create_directories(temp / "Bureau");
        std::filesystem::create_directories(temp / "site");
        // By the XDG convention this file names the desktop folder, so a download without a folder
        // of its own lands in the test's Bureau and not on the desktop of the person running it.
        WriteFileText(temp / "config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"" + (temp / "Bureau") + "\"\n");
        WriteFileText(temp / "site/index.html", kPage);
        WriteFileText(temp / "site/page2.html", "<html><head><title>Fenêtre</title></head><body>2</body></html>");
        // The download tests compare the saved files with this text byte for byte.
        WriteFileText(temp / "site/releve.csv", "date;montant\n01/02/2026;12,50\n");
        platform::EnsureApplication();
    }

    // Creates the pane, puts its view in the host and loads the first page. It returns once the
    // page's type has been asked about and the pending events are handled, so that a test which
    // then clears the calls does not find leftovers of this load among its own.
    void Open() {
        web.controller = std::make_unique<platform::CocoaWebViewController>(nullptr, &web,
                                                                            platform::ViewRect{0, 0, 640, 480});
        host.View()->AddSubview(web.controller->GetView());
        web.controller->SetFilePath(temp / "site/index.html");
        // Its type asked last.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !web.Calls("IsDownloadMimeType text/html").empty(); }, 20000));
        testing_views::ProcessEvents();
    }

    QWebEnginePage* Page() const {
        // The cast is unchecked and relies on the controller's view wrapping a QWebEngineView. It
        // needs a live controller, so it cannot be used after the pane has closed.
        return static_cast<QWebEngineView*>(web.controller->GetView()->GetWidget())->page();
    }
    // Returns before the script has run; the caller has to wait for an effect of the script.
    void RunScript(const std::string& script) {
        Page()->runJavaScript(QString::fromStdString(script));
    }
    // Builds the address in the form in which the calls record it. An empty name gives the site
    // folder with its final slash, which serves as a prefix for the pages in it.
    std::string PageUrl(const std::string& name) const {
        return QUrl::fromLocalFile(QString::fromStdString(temp / ("site/" + name))).toString().toStdString();
    }
    bool WaitForDownloads(int count) {
        return QTest::qWaitFor([&] { return web.downloads >= count; }, 20000);
    }
    // Notes the pages whose load the engine ends, whatever the outcome, as the page itself tells
    // it: once a load has ended, nothing more can come of it to the pane.
    class LoadEnds {
    public:
        // Has to exist before the action whose end is awaited, as earlier ends are not seen. The
        // connection hangs on mScope, so it is dropped with this object and the lambda cannot run
        // on a destroyed one.
        explicit LoadEnds(QWebEnginePage* page) {
            QObject::connect(page, &QWebEnginePage::loadingChanged, &mScope, [this](const QWebEngineLoadingInfo& info) {
                // Success, failure and stop all count as an end. That matters for a refused link,
                // whose load does not succeed.
                if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus)
                    mEnded.push_back(info.url().toString().toStdString());
            });
        }
        // Ends are kept, not used up: an address that has already ended satisfies the wait at
        // once.
        bool WaitFor(const std::string& url) {
            return QTest::qWaitFor([&] { return std::find(mEnded.begin(), mEnded.end(), url) != mEnded.end(); }, 20000);
        }

    private:
        QObject mScope;
        std::vector<std::string> mEnded;
    };

    // Members are destroyed in reverse order: the client with its controller first, then the
    // window that held the view, and the folder last.
    TempFolder temp;
    testing_views::HostWindow host{640, 480};
    WebDouble web;
};

TEST(WebEngineSandbox, OffForRootOnlyAndTracedOnce) {
    // The two direct checks take the user id as an argument, so they run even when the rest of the
    // test is skipped.
    EXPECT_FALSE(platform::WebEngineSandboxed(0));
    EXPECT_TRUE(platform::WebEngineSandboxed(1000));
    if (qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        GTEST_SKIP() << "the engine already started in this process";
    platform::EnsureApplication();
    WebDouble first;
    WebDouble second;
    // Capture starts before the first controller, since the line may be traced as early as that.
    testing_trace::TraceCapture traces;
    first.controller = std::make_unique<platform::CocoaWebViewController>(nullptr, &first, platform::ViewRect{});
    second.controller = std::make_unique<platform::CocoaWebViewController>(nullptr, &second, platform::ViewRect{});
    const std::string traced = traces.Text();
    const char line[] = "Moteur web sans bac à sable : le programme tourne en administrateur\n";
    std::size_t count = 0;
    // Each search starts one character after the last match, so a repeated line would be counted
    // again.
    for (std::size_t at = traced.find(line); at != std::string::npos; at = traced.find(line, at + 1))
        ++count;
    // Two controllers were created, yet as root the line may appear only once; as any other user
    // it must not appear, and the variable must stay unset.
    EXPECT_EQ(count, geteuid() == 0 ? 1u : 0u);
    EXPECT_EQ(qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"), geteuid() == 0);
}

TEST_F(WebViewControllerTest, APageLoadsItsScriptsAskThroughThePromptsAndLinksShowTheirAddress) {
    Open();
    const std::string page = PageUrl("index.html");
    const std::ptrdiff_t started = web.Place("LoadStarted " + page);
    const std::ptrdiff_t titled = web.Place("TitleReceived Banque test");
    const std::ptrdiff_t finished = web.Place("LoadFinished");
    // A call that was not made is placed at the size of the list, so this proves that the load was
    // announced before its place is compared with others.
    ASSERT_LT(started, static_cast<std::ptrdiff_t>(web.calls.size()));
    EXPECT_LT(started, titled);
    EXPECT_LT(titled, finished);
    EXPECT_EQ(web.Place("WaitingFor " + page) > started, true);
    const std::vector<std::string> loading = web.Calls("Loading ");
    ASSERT_FALSE(loading.empty());
    EXPECT_EQ(loading.front(), "Loading " + page);
    EXPECT_GT(web.Place(loading.front()), started);
    // The prefix covers early failures as well.
    EXPECT_TRUE(web.Calls("LoadFailed").empty());
    // The finished page's inputs have thin borders.
    QString border;
    // The dot added to the answer tells an empty border width from an answer that has not come
    // yet, so the wait ends either way and the comparison shows the value.
    Page()->runJavaScript(QStringLiteral("document.querySelector('input').style.borderWidth"),
                          [&](const QVariant& width) { border = width.toString() + "."; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !border.isEmpty(); }, 10000));
    EXPECT_EQ(border, "thin.");

    ScriptedPrompts prompts;
    // The answers are laid down before the scripts run. The 1 given to the second comes back to
    // the page as true, and the missing text of the third comes back as null; both then show in
    // the title.
    prompts.ExpectAlert("Votre session expire").ExpectAlert("Continuer ?", 1).ExpectText("Votre code", std::nullopt);
    web.controller->CallJavaScript("alerte", {});
    web.controller->CallJavaScript("confirme", {});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !web.Calls("TitleReceived confirm true").empty(); }, 10000));
    web.controller->CallJavaScript("demande", {});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !web.Calls("TitleReceived prompt null").empty(); }, 10000));
    ASSERT_EQ(prompts.Shown().size(), 3u);
    EXPECT_EQ(prompts.Shown()[0].buttons, (std::vector<std::string>{"OK"}));
    EXPECT_EQ(prompts.Shown()[1].buttons, (std::vector<std::string>{"OK", "Annuler"}));
    // The second argument of the page's prompt call is offered as the text to edit.
    EXPECT_EQ(prompts.Shown()[2].text, "abc");

    // Script values of the page's window object.
    std::string value;
    // The results tell whether the page knows the name: false for a value that was never set, as
    // for the function called last, which the page does not define.
    EXPECT_FALSE(web.controller->GetScriptValue("jamais", value));
    EXPECT_TRUE(web.controller->SetScriptValue("solde", "12,50 €"));
    EXPECT_TRUE(web.controller->GetScriptValue("solde", value));
    EXPECT_EQ(value, "12,50 €");
    // The function has one parameter; the call succeeds all the same with an argument that has no
    // value after it.
    EXPECT_TRUE(web.controller->CallJavaScript("centre", {"csv", std::nullopt}));
    EXPECT_FALSE(web.controller->CallJavaScript("absente", {}));

    // Hovering: the link's address, then "" off it.
    QWidget* input = web.controller->GetView()->GetWidget()->focusProxy();
    ASSERT_NE(input, nullptr);
    QPoint link;
    QPoint text;
    // Both points come back in one string. For example "13,30;13,60" gives the link point (13, 30)
    // and the text point (53, 60), moved 40 pixels right to lie well within the words. A missing
    // part reads as 0.
    Page()->runJavaScript(QStringLiteral("centre('csv') + ';' + centre('text')"), [&](const QVariant& points) {
        const QStringList both = points.toString().split(QLatin1Char(';'));
        const QStringList linkAt = both.value(0).split(QLatin1Char(','));
        const QStringList textAt = both.value(1).split(QLatin1Char(','));
        link = QPoint(linkAt.value(0).toInt(), linkAt.value(1).toInt());
        text = QPoint(textAt.value(0).toInt() + 40, textAt.value(1).toInt());
    });
    // A point is null only at (0, 0), so any other value shows that the script's answer has
    // arrived.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !link.isNull(); }, 10000));
    const std::string onLink = "ShowLinkStatus " + PageUrl("releve.csv");
    QTest::mouseMove(input, link);
    // The test looks at the last call, so the address has to be the latest thing told to the pane,
    // not merely something told before.
    EXPECT_TRUE(QTest::qWaitFor([&] { return web.calls.back() == onLink; }, 10000));
    QTest::mouseMove(input, text);
    EXPECT_TRUE(QTest::qWaitFor([&] { return web.calls.back() == "ShowLinkStatus "; }, 10000));
    // The folder's address is the prefix of every link on the page, so this shows that one link
    // address was told in all, without repeats while the mouse stood on it.
    EXPECT_EQ(web.Calls("ShowLinkStatus " + PageUrl("")).size(), 1u);

    EXPECT_FALSE(testing_views::GrabToPng(host.Widget(), "views-5-web").empty());
}

TEST_F(WebViewControllerTest, LinksAndRepliesOfFilesAreDownloadedWhereThePaneSays) {
    Open();
    const std::string desktop = temp / "Bureau/releve.csv";
    // An older copy is put there first, so the comparison below fails if the download takes
    // another name or leaves the old text.
    WriteFileText(desktop, "ancien");
    web.calls.clear();

    // A link to a file: downloaded, not shown, replacing the desktop's copy.
    RunScript("document.getElementById('csv').click();");
    ASSERT_TRUE(WaitForDownloads(1));
    const std::string folder = (temp / "site");
    // A file address has no host and this link has no query, so nothing stands before the first
    // bar or after the last.
    EXPECT_EQ(web.Calls("IsDownloadFile"), (std::vector<std::string>{"IsDownloadFile |" + folder + "/releve.csv|"}));
    // The address alone settled that this is a download, so the type of the reply is not asked
    // about.
    EXPECT_TRUE(web.Calls("IsDownloadMimeType text/csv").empty());
    EXPECT_EQ(ReadFileText(desktop), "date;montant\n01/02/2026;12,50\n");
    EXPECT_EQ(web.Calls("DownloadDidFinish"), (std::vector<std::string>{"DownloadDidFinish " + desktop}));
    EXPECT_TRUE(web.Calls("LoadStarted").empty());

    // A call-back link the pane refuses is not followed.
    web.calls.clear();
    // Created before the click, so the end of the refused load cannot slip past unseen.
    LoadEnds ends(Page());
    RunScript("document.getElementById('callback').click();");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !web.Calls("IsCallbackURL").empty(); }, 10000));
    EXPECT_EQ(web.Calls("IsCallbackURL"), (std::vector<std::string>{"IsCallbackURL file:|" + folder + "/callback|cmd=1113"}));
    // Only when the engine has ended this load does the absence of LoadStarted mean something;
    // checked earlier, it would hold merely because nothing had happened yet.
    ASSERT_TRUE(ends.WaitFor(PageUrl("callback") + "?cmd=1113"));
    testing_views::ProcessEvents();
    EXPECT_TRUE(web.Calls("LoadStarted").empty());

    // A form sent to the file loads, and its reply is downloaded by its type, into the folder
    // the pane gives, under the last component of the name it gives.
    web.calls.clear();
    web.destinationFolder = temp / "Releves";
    // The name tries to climb two folders up; the file has to end up as compte.csv directly inside
    // Releves.
    web.destinationName = "../../compte.csv";
    std::filesystem::create_directories(temp / "Releves");
    RunScript("document.getElementById('form').submit();");
    // The second download of the test, as the count was not cleared with the calls.
    ASSERT_TRUE(WaitForDownloads(2));
    // Sending the form is not put to the pane as a link to a file, so the type of the reply is
    // what makes it a download.
    EXPECT_TRUE(web.Calls("IsDownloadFile").empty());
    EXPECT_EQ(web.Calls("IsDownloadMimeType"), (std::vector<std::string>{"IsDownloadMimeType text/csv"}));
    EXPECT_EQ(ReadFileText(temp / "Releves/compte.csv"), "date;montant\n01/02/2026;12,50\n");
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "compte.csv"));
    EXPECT_EQ(web.Calls("DownloadDidFinish"), (std::vector<std::string>{"DownloadDidFinish " + (temp / "Releves/compte.csv")}));
    // Nothing but the two files is left in the folders.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp / "Releves"), {}), 1);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp / "Bureau"), {}), 1);
}

// A call-back link whose command asks the person something first: the engine goes on with its
// navigation meanwhile, yet no load is told for the link refused, and the page stays as it was.
TEST_F(WebViewControllerTest, ACallBackLinkWhoseCommandAsksFirstStartsNoLoad) {
    Open();
    web.calls.clear();
    web.askOnCallback = true;
    LoadEnds ends(Page());
    RunScript("document.getElementById('callback').click();");
    // The question's inner loop runs inside this wait, so the wait returns only after the command
    // has finished asking and the link has been refused.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !web.Calls("IsCallbackURL").empty(); }, 10000));
    ASSERT_TRUE(ends.WaitFor(PageUrl("callback") + "?cmd=1113"));
    // Leaves time for a late call, which would otherwise arrive after the checks.
    QTest::qWait(500);
    EXPECT_EQ(web.Calls("IsCallbackURL"), (std::vector<std::string>{"IsCallbackURL file:|" + (temp / "site") + "/callback|cmd=1113"}));
    EXPECT_TRUE(web.Calls("LoadStarted").empty()) << web.Calls("LoadStarted").front();
    // Calls that begin with "Is" are questions and may name the link. Any other call that names it
    // would tell the pane of a load it refused.
    for (const std::string& call : web.calls)
        EXPECT_TRUE(call.rfind("Is", 0) == 0 || call.find("callback") == std::string::npos) << call;
    EXPECT_EQ(Page()->url().toString().toStdString(), PageUrl("index.html"));
}

TEST_F(WebViewControllerTest, ALinkWhoseCommandClosesThePaneLeavesNothingBehind) {
    Open();
    // Becomes null when the page is deleted, which a plain pointer would not show. It is taken now
    // because the controller that leads to the page is about to go.
    QPointer<QWebEnginePage> page = Page();
    web.calls.clear();
    web.closeOnCallback = true;
    RunScript("document.getElementById('callback').click();");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !web.Calls("IsCallbackURL").empty(); }, 10000));
    EXPECT_EQ(web.controller, nullptr);
    // The page goes once its decision has returned, and nothing reaches the closed pane.
    EXPECT_TRUE(QTest::qWaitFor([&] { return page.isNull(); }, 10000));
    testing_views::ProcessEvents();
    // Taking the last element of an empty list is undefined, so the test stops here if nothing was
    // recorded.
    ASSERT_FALSE(web.calls.empty());
    // The question closed the pane, so it has to remain the last call recorded.
    EXPECT_EQ(web.calls.back().rfind("IsCallbackURL", 0), 0u) << "a call came after the pane closed";
}

TEST_F(WebViewControllerTest, NewWindowsOpenInThePaneGivenAndADetachedPaneHearsNothing) {
    Open();
    RunScript("ouvre();");
    // The second pane exists only once the first has been asked for it, so the pointer is tested
    // before its calls are read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return web.sub && !web.sub->Calls("LoadFinished").empty(); }, 20000));
    EXPECT_EQ(web.Calls("CreateSubWebView"), (std::vector<std::string>{"CreateSubWebView " + PageUrl("page2.html")}));
    EXPECT_EQ(web.sub->Calls("WindowShown").size(), 1u);
    EXPECT_EQ(web.sub->Calls("TitleReceived Fenêtre").size(), 1u);

    // Detached as the load starts: the requests and progress of that load call nothing.
    web.calls.clear();
    // Set only after Open has loaded the page; set earlier, it would detach the pane during that
    // first load.
    web.detachOnStart = true;
    LoadEnds ends(Page());
    web.controller->Reload();
    // This listens to the page itself, so it hears the end although the client is detached.
    ASSERT_TRUE(ends.WaitFor(PageUrl("index.html")));
    testing_views::ProcessEvents();
    // The whole record is compared: one start, told before the pane let go, and nothing after it.
    EXPECT_EQ(web.calls, (std::vector<std::string>{"LoadStarted " + PageUrl("index.html")}));
}

}  // namespace
