// The web view pane's own answers: call-back links carry commands, its status is told, links and
// replies of statement files are downloaded, windows opened by pages get a pane of their own, and
// program code reads and calls the page's scripts. Pages are local files: nothing reaches the
// network.

#include "framework/internet/web/CPWebView.h"
#include "framework/internet/web/CPWebLinks.h"

#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "platform/network/NetworkPolicy.h"
#include "platform/text/StringBridge.h"
#include "platform/time/Timer.h"
#include "platform/views/CocoaWebViewController.h"
#include "platform/views/PlatformView.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/RecordingContext.h"
#include "tests/testing/TempFolder.h"
#include "tests/testing/TraceCapture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using testing_files::ReadFileText;
using testing_files::TempFolder;
using testing_files::WriteFileText;
using testing_pstring::P;

// Milliseconds, as QTest::qWaitFor counts them. It is an upper bound: a wait ends as soon as its
// condition holds.
constexpr int kWait = 20000;

// Pane texts are Pascal strings in the program's own encoding. Tests that compare with accented
// literals go through here, while those that compare the raw bytes use Bytes.
std::string Utf8(ConstStringPtr text) {
    return platform::StringWithPString(text).toStdString();
}

// Stands at the end of the command chain: every command is known, every one but the disabled
// number is enabled, and those processed are kept in order. With disabled left at 0, command 0 is
// the one refused.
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

// The pane with a destination for its downloads, noting them, and counting its deletions.
class TestWebView : public CPWebView {
public:
    using CPWebView::CPWebView;
    using CPWebView::SetTitleWindow;
    ~TestWebView() override { ++deleted; }

    void DownloadDidBegin(const unsigned char* url) override { calls.push_back("DownloadDidBegin " + Utf8(url)); }
    // Without a destination the download is declined. The last parameter is left as it came, so
    // the file keeps the name it was offered with.
    bool GetDownloadDestination(const unsigned char*, std::string& folder, unsigned char*) override {
        if (destination.empty())
            return false;
        folder = destination;
        return true;
    }
    void DownloadDidFinish(const unsigned char* url, const std::string& path) override {
        calls.push_back("DownloadDidFinish " + Utf8(url));
        finished.push_back(path);
    }

    // The cast is unchecked: it holds as long as the controller's widget is a QWebEngineView.
    QWebEnginePage* Page() const {
        return static_cast<QWebEngineView*>(GetWebController()->GetView()->GetWidget())->page();
    }
    // Both conditions are needed, since a pane that has not begun to load is not loading either.
    // The final text also follows a failed load, so this tells that the load ended, not that it
    // succeeded.
    bool WaitForLoad() {
        return QTest::qWaitFor([&] { return !IsLoading() && Utf8(GetStatusText()) == "Chargement terminé"; }, kWait);
    }

    // Shared by all panes and kept from one test to the next, so a test that counts must first set
    // it back to 0.
    static inline int deleted = 0;
    std::string destination;
    std::vector<std::string> calls;
    std::vector<std::string> finished;
};

// Every 'CMDN' 1 of the pane, with the status it came with.
class StatusRecorder : public CPListener {
public:
    // The pane is used here and while a message is handled, not on destruction, so a recorder may
    // be left standing after its pane is deleted.
    explicit StatusRecorder(CPWebView& view) : mView(view) { view.AddListener(this); }
    // The text is read at the moment of the message, which keeps the passing states that a look at
    // the end would miss. A change told while the status is blank is recorded as an empty string.
    void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void*) override {
        if (kind == cp_command_message::kKind && number == cp_command_message::kStatusChanged)
            statuses.push_back(Utf8(mView.GetStatusText()));
    }
    std::vector<std::string> statuses;

private:
    CPWebView& mView;
};

// The tests find the links by their ids, and the relative addresses resolve to the folder the page
// is loaded from. The function f leaves its argument count and arguments in window.compte:
// f('a','b') gives "2:a,b".
const char kPage[] = R"(<html><head><meta charset="utf-8"><title>Ma banque</title></head><body>
<h3>Bienvenue sur votre espace</h3>
<p><a id="callback" href="callback?cmd=3100">Ouvrir le compte</a></p>
<p><a id="qif" href="RELEVE.QIF">Relevé au format QIF</a></p>
<p id="texte">Solde au 15 juin : 1 234,56 €</p>
<script>
function f() { window.compte = String(arguments.length) + ':' + Array.prototype.join.call(arguments, ','); return 1; }
function ouvre() { window.open('fenetre.html'); }
</script></body></html>)";

class CPWebViewTest : public ::testing::Test {
protected:
    CPWebViewTest() {
        // Set for each test, because the list outlives a pane and one test replaces it with its
        // own site folder.
        SetOwnPageFolders({"/usr/share/org.quillora.Quillora"});
        // The environment is the whole process's, and is set before EnsureApplication so that an
        // application started there finds the temporary folders instead of the user's.
        setenv("XDG_DATA_HOME", (temp / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (temp / "config").c_str(), 1);
        for (const char* folder : {"config", "Bureau", "site", "Releves"})
            std::filesystem::create_directories(temp / folder);
        // The desktop folder is named in the XDG user directories file, so a lookup of the desktop
        // ends in the temporary folder too.
        WriteFileText(temp / "config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"" + (temp / "Bureau") + "\"\n");
        WriteFileText(temp / "site/index.html", kPage);
        WriteFileText(temp / "site/fenetre.html",
                      "<html><head><meta charset=\"utf-8\"><title>Fenêtre</title></head><body>Détail</body></html>");
        WriteFileText(temp / "site/RELEVE.QIF", "!Type:Bank\nD15/06/2024\nT-12.50\n^\n");
        WriteFileText(temp / "site/releve.csv", "date;montant\n15/06/2024;12,50\n");
        platform::EnsureApplication();
    }

    // The address is written by QUrl, as are those the tests read from the engine, so both sides
    // of a comparison are escaped alike.
    std::string PageUrl(const std::string& name) const {
        return QUrl::fromLocalFile(QString::fromStdString(temp / ("site/" + name))).toString().toStdString();
    }
    // The index page loaded in a new pane of the host.
    TestWebView& OpenIndex(CPCommandHandler* handler) {
        // emplace destroys the pane of an earlier call first, so a reference returned before is
        // then dead.
        view.emplace(nullptr, &host, nullptr, 1, 0, 0, 600, 400, 0, handler);
        view->LoadFile(temp / "site/index.html");
        EXPECT_TRUE(view->WaitForLoad());
        return *view;
    }
    // runJavaScript returns before the script has run. A test must wait for the effect, not look
    // for it on the next line.
    void RunScript(const std::string& script) { view->Page()->runJavaScript(QString::fromStdString(script)); }

    // The order matters on destruction: the pane is declared last and goes first, while its host,
    // its handler and the folder of its pages still exist.
    TempFolder temp;
    testing_views::PaneHost host{600, 400};
    RecordingHandler handler;
    std::optional<TestWebView> view;
};

TEST_F(CPWebViewTest, ACallbackLinkGivesItsCommandToTheHandlerInsteadOfBeingFollowed) {
    TestWebView view(nullptr, &host, nullptr, 1, 0, 0, 600, 400, 0, &handler);
    // Besides disabling 9 this enables 0, the disabled number by default, which the case with
    // cmd=xyz needs.
    handler.disabled = 9;
    // IsCallbackURL returns true when the link is to be followed as usual and false when it was
    // taken as a command. So cmd=9 is taken but runs nothing, cmd=xyz is taken as command 0, and a
    // query without cmd is an ordinary link.
    const struct {
        const char* path;
        const char* query;
        bool followed;
        std::optional<std::int32_t> command;
    } cases[] = {
        {"/Accueil/callback", "cmd=1025", false, 1025},
        {"/callback", "cmd=3100", false, 3100},
        {"/CallBack", "CMD=3100", false, 3100},
        {"/callback", "cmd=9", false, std::nullopt},
        {"/callback", "cmd=xyz", false, 0},
        {"/callback", "page=2", true, std::nullopt},
        {"/callbackx", "cmd=1", true, std::nullopt},
        {"/index.html", "cmd=1025", true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + "?" + c.query);
        handler.commands.clear();
        // A page of the installed data.
        const std::string path = "/usr/share/org.quillora.Quillora" + std::string(c.path);
        EXPECT_EQ(view.IsCallbackURL(P("file").GetPtr(), P("").GetPtr(), P(path).GetPtr(), P(c.query).GetPtr()),
                  c.followed);
        EXPECT_EQ(handler.commands, c.command ? std::vector<std::int32_t>{*c.command} : std::vector<std::int32_t>{});
    }
    TestWebView alone(nullptr, &host, nullptr, 2, 0, 0, 600, 400, 0, nullptr);
    EXPECT_TRUE(alone.IsCallbackURL(P("file").GetPtr(), P("").GetPtr(), P("/callback").GetPtr(), P("cmd=1025").GetPtr()))
        << "without a handler a link is followed";
}

TEST_F(CPWebViewTest, OnlyPagesOfOurOwnRunCommandsThroughTheirCallbackLinks) {
    TestWebView view(nullptr, &host, nullptr, 1, 0, 0, 600, 400, 0, &handler);
    // The policy belongs to the process, so it is kept and put back at the end. The copy in
    // between allows one more host.
    const platform::NetworkPolicy before = platform::GetNetworkPolicy();
    platform::NetworkPolicy gate = before;
    gate.AllowHost("banque.exemple.fr");
    platform::SetNetworkPolicy(gate);
    const std::string data = "/usr/share/org.quillora.Quillora";
    // The climbing path starts three folders deep and goes up three, so it really names
    // /tmp/callback, although its text begins with the installed folder. The path with an x added
    // shows that the comparison must stop at a folder's end.
    const struct {
        const char* scheme;
        const char* host;
        std::string path;
        bool runs;
    } cases[] = {
        {"file", "", data + "/Accueil/callback", true},
        {"FILE", "", data + "/callback", true},
        {"https", "banque.exemple.fr", "/callback", true},
        {"file", "", "/tmp/callback", false},                              // a file of anybody's
        {"file", "", data + "/../../../tmp/callback", false},              // climbing out
        {"file", "", data + "x/callback", false},                          // a folder that only begins alike
        {"file", "autre.fr", data + "/callback", false},                   // a file of another machine
        {"data", "", "text/html,callback", false},                         // a link of an iframe's srcdoc
        {"about", "", "srcdoc/callback", false},
        {"javascript", "", "callback", false},
        {"http", "banque.exemple.fr", "/callback", false},                 // the scheme with the host
        {"https", "", "/callback", false},
        {"https", "autre.exemple.fr", "/callback", false},
        {"https", "banque.exemple.fr.autre.fr", "/callback", false},
        {"https", "banque.exemple.fr:1@autre.fr", "/callback", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scheme) + "://" + c.host + c.path);
        handler.commands.clear();
        // A refused link is not swallowed: it is handed back to be followed like any other, and
        // the handler hears nothing.
        EXPECT_EQ(view.IsCallbackURL(P(c.scheme).GetPtr(), P(c.host).GetPtr(), P(c.path).GetPtr(), P("cmd=3100").GetPtr()),
                  !c.runs);
        EXPECT_EQ(handler.commands.size(), c.runs ? 1u : 0u);
    }
    platform::SetNetworkPolicy(before);
}

TEST_F(CPWebViewTest, StatementFilesAndTextRepliesAreDownloads) {
    TestWebView view(nullptr, &host, nullptr, 1, 0, 0, 600, 400, 0, nullptr);
    // The last extension decides, whatever its case: releve.qif.html is a page, and a file called
    // qif has no extension at all.
    const struct {
        const char* path;
        bool download;
    } paths[] = {
        {"/x/RELEVE.QIF", true}, {"/x/releve.ofx", true}, {"/x/Releve.Csv", true}, {"/x/notes.txt", true},
        {"/x/releve.pdf", false}, {"/x/releve.qif.html", false}, {"/x/qif", false}, {"", false},
    };
    for (const auto& c : paths)
        EXPECT_EQ(view.IsDownloadFile(P("banque.fr").GetPtr(), P(c.path).GetPtr(), P("").GetPtr()), c.download)
            << c.path;
    // The type is compared whole and without regard to case, so text/csvx does not pass for
    // text/csv.
    const struct {
        const char* type;
        bool download;
    } types[] = {
        {"TEXT/CSV", true}, {"text/plain", true}, {"text/tab-separated-value", true}, {"text/xml", true},
        {"Application/X-CSV", true}, {"text/html", false}, {"application/pdf", false}, {"text/csvx", false},
    };
    for (const auto& c : types)
        EXPECT_EQ(view.IsDownloadMimeType(P("file:///x").GetPtr(), P(c.type).GetPtr()), c.download) << c.type;
}

TEST_F(CPWebViewTest, TheStatusFollowsTheMainLoadAndEveryChangeIsToldOnce) {
    TestWebView view(nullptr, &host, nullptr, 1, 0, 0, 600, 400, 0, nullptr);
    CPWindow window(nullptr, cp_window::kDocument, nullptr, 14, nullptr);
    view.SetTitleWindow(&window);
    StatusRecorder recorder(view);
    // The engine's reports are called by hand here, so their order is exact. LoadStarted opens the
    // main load and LoadFinished closes it; the three reports after that must change nothing and
    // tell nobody.
    view.LoadStarted(P("https://u.fr/").GetPtr());
    view.WaitingFor(P("https://v.fr/a.css").GetPtr());
    view.Loading(P("https://v.fr/b.png").GetPtr());
    view.LoadFailed(P("refus").GetPtr());
    view.LoadFinished();
    view.WaitingFor(P("https://w.fr/").GetPtr());
    view.Loading(P("https://w.fr/").GetPtr());
    view.LoadFailed(P("trop tard").GetPtr());
    view.ShowLinkStatus(P("https://l.fr/releve").GetPtr());
    view.ShowLinkStatus(P("").GetPtr());
    // Ten calls give seven statuses: the three late ones are missing, and the link's address
    // appears and is cleared although no load is running.
    EXPECT_EQ(recorder.statuses, (std::vector<std::string>{"Chargement de https://u.fr/", "Attente de https://v.fr/a.css",
                                                           "Chargement de https://v.fr/b.png",
                                                           "Erreur lors du chargement de refus", "Chargement terminé",
                                                           "https://l.fr/releve", ""}));

    // The title and an early failure tell the listeners and leave the status.
    recorder.statuses.clear();
    view.TitleReceived(P("Ma banque").GetPtr());
    view.LoadFailedEarly(P("hôte inconnu").GetPtr());
    // One message for each call, each read with the status still blank from the last
    // ShowLinkStatus.
    EXPECT_EQ(recorder.statuses, (std::vector<std::string>{"", ""}));
    Str255 title;
    EXPECT_EQ(Utf8(window.GetTitle(title)), "Ma banque");

    // A long address is cut with its lead at 255 characters.
    const std::string address = "https://banque.fr/" + std::string(237, 'a');
    // The address alone is 18 + 237 = 255 characters. With the 14 of "Chargement de " before it
    // the text would be 269, so the last 14 are lost.
    view.LoadStarted(P(address).GetPtr());
    EXPECT_EQ(view.GetStatusText().Length(), 255);
    EXPECT_EQ(recorder.statuses.back(), ("Chargement de " + address).substr(0, 255));
}

// A link under the pointer shows its address, save a command link, which loads nothing: it shows
// nothing. Without a handler it is followed, and shows its address.
TEST_F(CPWebViewTest, ACommandLinkUnderThePointerShowsNoAddress) {
    TestWebView view(nullptr, &host, nullptr, 1, 0, 0, 600, 400, 0, &handler);
    TestWebView alone(nullptr, &host, nullptr, 2, 0, 0, 600, 400, 0, nullptr);
    const std::string page = "file:///usr/share/org.quillora.Quillora/Accueil/";
    // To count as a command, a link needs both the callback name and a cmd in its query, each in
    // any case; a fragment after the query does not matter. The same links go to the pane without
    // handler, which must show every one of them.
    const struct {
        std::string link;
        bool command;
    } cases[] = {
        {page + "callback?cmd=1025", true},
        {page + "CallBack?CMD=3100#haut", true},
        {page + "callback?page=2", false},
        {page + "index.html?cmd=1025", false},
        {page + "callback", false},
        {"https://l.fr/releve", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        view.ShowLinkStatus(P(c.link).GetPtr());
        EXPECT_EQ(Utf8(view.GetStatusText().GetPtr()), c.command ? "" : c.link);
        alone.ShowLinkStatus(P(c.link).GetPtr());
        EXPECT_EQ(Utf8(alone.GetStatusText().GetPtr()), c.link);
    }
}

TEST_F(CPWebViewTest, LoadURLCompletesOnlyAnAddressWithoutScheme) {
    TestWebView view(nullptr, &host, nullptr, 1, 0, 0, 600, 400, 0, nullptr);
    // Nothing asked of the engine leaves the machine.
    class Blocker : public QWebEngineUrlRequestInterceptor {
    public:
        // A blocked request ends inside the engine, so the addresses below can be loaded without
        // being fetched.
        void interceptRequest(QWebEngineUrlRequestInfo& info) override { info.block(true); }
    } blocker;
    view.Page()->setUrlRequestInterceptor(&blocker);
    // A colon alone does not make a scheme: localhost:8080 is a host with its port and is
    // completed. The malformed http:/x has a scheme and is left as it is.
    const struct {
        const char* given;
        const char* loaded;
    } cases[] = {
        {"", "http://"},
        {"www.exemple.fr", "https://www.exemple.fr"},
        {"localhost:8080/releves", "https://localhost:8080/releves"},
        {"http:/x", "http:/x"},
        {"https://www.exemple.fr/compte", "https://www.exemple.fr/compte"},
        {"about:blank", "about:blank"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        // A new capture for each case, so that its lines hold this load's trace and no earlier
        // one.
        testing_trace::TraceCapture traces;
        view.LoadURL(P(c.given).GetPtr());
        view.StopLoading();
        const std::string asked = QUrl(QString::fromUtf8(c.loaded)).toString().toStdString();
        EXPECT_EQ(traces.Lines(), (std::vector<std::string>{"WebView loadURL " + asked}));
        Str255 url;
        Str255 location;
        view.GetLocation(location);
        // The pane goes on reporting the address as it was given, not the completed one that was
        // asked of the engine.
        EXPECT_EQ(testing_pstring::Bytes(view.GetURL(url)), c.given);
        EXPECT_EQ(testing_pstring::Bytes(location), c.given);
        EXPECT_FALSE(view.IsFile());
    }
    // The blocker is declared after the pane and so destroyed before it. The page does not own it
    // and must let go of it first.
    view.Page()->setUrlRequestInterceptor(nullptr);
}

TEST_F(CPWebViewTest, TheStatusTellsTheLoadAndALocalPageLoads) {
    testing_files::WriteFileText(temp / "page.html", "<html><head><title>Essai</title></head><body>Bonjour</body></html>");
    TestWebView view(nullptr, &host, nullptr, 1, 0, 0, 600, 400, 0, &handler);
    StatusRecorder recorder(view);
    view.LoadFile(temp / "page.html");
    EXPECT_TRUE(view.IsFile());
    // The test for an empty list has to come before back(), which is undefined on an empty vector.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.IsLoading() && !recorder.statuses.empty() &&
                                             recorder.statuses.back() == "Chargement terminé"; },
                                kWait));
    EXPECT_EQ(recorder.statuses.front().rfind("Chargement de file://", 0), 0u) << recorder.statuses.front();
    Str255 url;
    EXPECT_EQ(testing_pstring::Bytes(view.GetURL(url)), temp / "page.html");

    view.LoadURL(P("about:blank").GetPtr());
    // The kind of address changes with the call itself; there is no wait for the blank page here.
    EXPECT_FALSE(view.IsFile());
    EXPECT_EQ(testing_pstring::Bytes(view.GetURL(url)), "about:blank");
}

TEST_F(CPWebViewTest, OnAPageTheCallbackLinkRunsItsCommandAndAStatementLinkIsDownloaded) {
    // The page stands for the installed data.
    SetOwnPageFolders({std::string(temp / "site")});
    TestWebView& page = OpenIndex(&handler);
    // Attached once the page is loaded, so any "Chargement de" it records can only come from a
    // later load.
    StatusRecorder recorder(page);

    RunScript("document.getElementById('callback').click();");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !handler.commands.empty(); }, kWait));
    EXPECT_EQ(handler.commands, std::vector<std::int32_t>{3100});

    // Set before the click, because an empty destination makes the pane decline the download.
    page.destination = temp / "Releves";
    RunScript("document.getElementById('qif').click();");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page.finished.empty(); }, kWait));
    EXPECT_EQ(page.calls, (std::vector<std::string>{"DownloadDidBegin " + PageUrl("RELEVE.QIF"),
                                                     "DownloadDidFinish " + PageUrl("RELEVE.QIF")}));
    EXPECT_EQ(page.finished, std::vector<std::string>{temp / "Releves/RELEVE.QIF"});
    EXPECT_EQ(ReadFileText(temp / "Releves/RELEVE.QIF"), "!Type:Bank\nD15/06/2024\nT-12.50\n^\n");

    // The page stayed: no load started since.
    testing_views::ProcessEvents();
    // The events handled just before give a second command or an unwanted load the chance to show
    // itself.
    EXPECT_EQ(handler.commands.size(), 1u);
    EXPECT_TRUE(std::none_of(recorder.statuses.begin(), recorder.statuses.end(),
                             [](const std::string& s) { return s.rfind("Chargement de", 0) == 0; }));
    EXPECT_EQ(page.Page()->url().toString().toStdString(), PageUrl("index.html"));
}

TEST_F(CPWebViewTest, ACsvFileShownIsDownloadedByItsType) {
    TestWebView shown(nullptr, &host, nullptr, 1, 0, 0, 600, 400, 0, nullptr);
    // No link is clicked in this test: the load itself must turn into a download, so the
    // destination has to be ready before it.
    shown.destination = temp / "Releves";
    shown.LoadFile(temp / "site/releve.csv");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.finished.empty(); }, kWait));
    EXPECT_EQ(shown.calls.front(), "DownloadDidBegin " + PageUrl("releve.csv"));
    EXPECT_EQ(ReadFileText(temp / "Releves/releve.csv"), "date;montant\n15/06/2024;12,50\n");
}

TEST_F(CPWebViewTest, APageOpensAWindowWithAPaneOfItsOwnThatGoesWithIt) {
    TestWebView& page = OpenIndex(&handler);
    const std::size_t windowsBefore = QApplication::topLevelWidgets().size();
    RunScript("ouvre();");
    QWebEngineView* opened = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The new view is told from the opener's by its widget, and its title is awaited
            // because a window can exist before its page is loaded.
            for (QWidget* widget : QApplication::topLevelWidgets())
                for (auto* web : widget->findChildren<QWebEngineView*>())
                    if (web != page.GetWebController()->GetView()->GetWidget() && web->title() == "Fenêtre")
                        opened = web;
            return opened != nullptr;
        },
        kWait));
    // The QPointer turns null when the view is destroyed. The plain pointers opened and window say
    // nothing of that and must not be used after the close.
    QPointer<QWebEngineView> subView(opened);
    QWidget* window = opened->window();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(opened->url().toString().toStdString(), PageUrl("fenetre.html"));
    // The pane fills its window and follows it.
    window->resize(520, 380);
    testing_views::ProcessEvents();
    EXPECT_EQ(opened->size(), opened->parentWidget()->size());
    EXPECT_FALSE(testing_views::GrabToPng(window, "internet-3-sub-window").empty());

    // Closing the window deletes its owner, which deletes the pane.
    window->close();
    testing_views::ProcessEvents();
    EXPECT_TRUE(subView.isNull());
    // One top-level widget more than before is tolerated; what the test insists on is that the
    // view itself is gone.
    EXPECT_LE(QApplication::topLevelWidgets().size(), windowsBefore + 1);
}

TEST_F(CPWebViewTest, DeletingTheOwnerOfAPageWindowDeletesItsPaneOnce) {
    TestWebView opener(nullptr, &host, nullptr, 1, 0, 0, 600, 400, 0, &handler);
    // Earlier tests have added to the count. The opener lives until the end of this test, so it
    // does not add to it before the check.
    TestWebView::deleted = 0;
    auto* owner = new CPSubWebViewWindowOwner(&opener, &handler);
    ASSERT_NE(owner->GetWindow(), nullptr);
    EXPECT_EQ(owner->GetOpener(), &opener);
    EXPECT_EQ(owner->GetNextHandler(), &handler);
    // The pane is handed to the owner and not deleted here. A count of 0 below would mean it was
    // left behind, and 2 that both the window and the owner deleted it.
    owner->SetWebView(new TestWebView(&handler, owner->GetWindow(), nullptr, 1, 0, 0, -1, -1, 48, &handler));
    delete owner;
    testing_views::ProcessEvents();
    EXPECT_EQ(TestWebView::deleted, 1);
}

TEST_F(CPWebViewTest, ScriptsOfThePageAreCalledAndTheirValuesReadAndSet) {
    TestWebView& page = OpenIndex(&handler);
    Str255 value;
    // A variable the page never defined gives false, not an empty value.
    EXPECT_FALSE(page.GetScriptValue(P("jamais").GetPtr(), value));

    // The arguments end at the first null.
    EXPECT_TRUE(page.CallJavaScript(P("f").GetPtr(), P("a").GetPtr(), P("b").GetPtr(), nullptr, P("d").GetPtr()));
    ASSERT_TRUE(page.GetScriptValue(P("compte").GetPtr(), value));
    EXPECT_EQ(testing_pstring::Bytes(value), "2:a,b");
    EXPECT_TRUE(page.CallJavaScript(P("f").GetPtr()));
    ASSERT_TRUE(page.GetScriptValue(P("compte").GetPtr(), value));
    // No arguments at all: the count is 0 and nothing follows the colon.
    EXPECT_EQ(testing_pstring::Bytes(value), "0:");
    EXPECT_FALSE(page.CallJavaScript(P("absente").GetPtr(), P("a").GetPtr()));

    // The byte 8E is é in the program's encoding. It must come back as the same byte after passing
    // through the script's Unicode text.
    EXPECT_TRUE(page.SetScriptValue(P("solde").GetPtr(), P("12,50 \x8E").GetPtr()));
    ASSERT_TRUE(page.GetScriptValue(P("solde").GetPtr(), value));
    EXPECT_EQ(testing_pstring::Bytes(value), "12,50 \x8E");

    // The whole page selected comes back as its text.
    RunScript("document.execCommand('selectAll');");
    std::string text;
    // The selection is made asynchronously, so the text is copied again at each turn until the
    // page's words are in it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            page.CopySelectionText(text);
            return text.find("Solde au 15 juin") != std::string::npos;
        },
        kWait));
    EXPECT_NE(text.find("Bienvenue sur votre espace"), std::string::npos) << text;
    EXPECT_NE(text.find("Relev\x8E au format QIF"), std::string::npos) << text;
}

TEST_F(CPWebViewTest, APaneDeletedWhileAPageLoadsHearsNothingMore) {
    // Made with new because it has to be deleted in the middle of the test, while the recorder
    // declared after it stays.
    auto* leaving = new TestWebView(nullptr, &host, nullptr, 1, 0, 0, 600, 400, 0, &handler);
    StatusRecorder recorder(*leaving);
    leaving->LoadFile(temp / "site/index.html");
    // Waiting for a first status makes sure the load has begun, so that the engine still has
    // something to report when the pane is deleted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.statuses.empty(); }, kWait));
    const std::size_t heard = recorder.statuses.size();
    leaving->RemoveFromParent();
    delete leaving;
    // Another pane's whole load gives the engine time to report the first one's.
    TestWebView& other = OpenIndex(nullptr);
    EXPECT_FALSE(other.IsLoading());
    testing_views::ProcessEvents();
    EXPECT_EQ(recorder.statuses.size(), heard);
}

// The placard under the page: the status in black, 10 points, 6 from the left, base line at 14.
class CountingStatusView : public CPWebStatusView {
public:
    using CPWebStatusView::CPWebStatusView;
    // Counts the request and passes it on, so the placard behaves as it would without the
    // counting.
    void Invalidate() override {
        ++invalidated;
        CPWebStatusView::Invalidate();
    }
    int invalidated = 0;
};

TEST_F(CPWebViewTest, TheStatusPlacardDrawsTheStatusAndRedrawsOnItsPanesWordOnly) {
    TestWebView web(nullptr, &host, nullptr, 1, 0, 0, 600, 380, 0, nullptr);
    CountingStatusView status(&web, &host, nullptr, 2, 0, 380, 600, 20, 0, 0);
    web.SetStatusText(P("Chargement termin\x8E").GetPtr());
    EXPECT_EQ(status.invalidated, 1);

    // Three messages that must be ignored: the right one from another broadcaster, another number
    // from the pane, and the right number under another kind. The count stays at the 1 of the real
    // change.
    CPBroadcaster stranger;
    stranger.AddListener(&status);
    stranger.BroadcastMessage(cp_command_message::kKind, cp_command_message::kStatusChanged, nullptr);
    web.BroadcastMessage(cp_command_message::kKind, 2, nullptr);
    web.BroadcastMessage(FourCC("ARAY"), cp_command_message::kStatusChanged, nullptr);
    EXPECT_EQ(status.invalidated, 1);

    testing_views::RecordingContext context;
    // The rectangle gives the height before the width: 20 high and 600 wide, like the placard
    // itself.
    CPQuartzGraphicEnv env(&context, PaneRect{0, 0, 20, 600}, true);
    const PaneRect area{0, 0, 20, 600};
    status.Draw(&env, area, area);
    const auto texts = context.Named("ShowText");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Chargement terminé");
    EXPECT_EQ(texts[0].numbers[0], 6);
    EXPECT_EQ(texts[0].numbers[1], 14);
    EXPECT_EQ(texts[0].numbers[3], 10);
    EXPECT_EQ(texts[0].face, 0);
    EXPECT_EQ(texts[0].color, (std::vector<double>{0, 0, 0}));
}

TEST_F(CPWebViewTest, APageWithItsStatusPlacardUnderIt) {
    TestWebView& page = OpenIndex(&handler);
    // The page gives up 20 of the host's 400 in height, which the placard takes from 380 down.
    page.ResizeTo(600, 380, true);
    CPWebStatusView status(&page, &host, nullptr, 2, 0, 380, 600, 20, pane_resize::kWidth, 0);
    testing_views::ProcessEvents();
    EXPECT_EQ(Utf8(page.GetStatusText()), "Chargement terminé");
    EXPECT_FALSE(testing_views::GrabToPng(host.Widget(), "internet-3-web-view").empty());
}

}  // namespace
