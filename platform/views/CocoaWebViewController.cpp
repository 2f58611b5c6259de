/*
 * Shows web pages in a pane through Qt WebEngine and tells a WebViewClient of loads, titles,
 * hovered links, downloads and new windows. The engine's signals reach Impl, which sets apart
 * loads that were refused or became downloads, so that they are not told as page loads. The panes
 * share one profile, hence one cookie store and one download handler, which finds the pane again
 * through the Pages map. Work that may run late holds a weak token that the destructor blanks; the
 * other handlers rely on the page being deleted or disconnected before Impl goes.
 */
#include "platform/views/CocoaWebViewController.h"

#include "platform/dialogs/PromptService.h"
#include "platform/files/StandardFolders.h"
#include "platform/system/Trace.h"
#include "platform/text/StringBridge.h"
#include "platform/views/qt/HandlerGuard.h"
#include "platform/views/qt/ViewState.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QSet>
#include <QTimer>
#include <QWebEngineCookieStore>
#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string_view>
#include <unistd.h>

namespace platform {

namespace {

// The engine shares its graphics contexts with the application's: set before the application
// exists, which is why it is done as the program loads.
const bool kSharedContexts = [] {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

// The limits are tested on the factor a step would give, so the zoom stops at the last step that
// fits and not at the limit itself.
constexpr double kLargestZoom = 5.0;
constexpr double kSmallestZoom = 0.25;
constexpr double kZoomStep = 1.2;

void Trace(const char* what, const QUrl& url) {
    WriteTraceFormat("%s %s", what, TracedAddress(url.toString().toStdString()).c_str());
}

// A Pascal string of the text (Mac Roman, cut at 255 characters).
struct PText {
    // Passed as a temporary, the string lasts until the call it is given to returns, so a client
    // has to copy what it wants to keep.
    explicit PText(const QString& text) { StringToPString(text, bytes); }
    operator const unsigned char*() const { return bytes; }
    unsigned char bytes[256] = {0};
};

// The text as a Pascal string keeps it.
QString ThroughPString(const QString& text) {
    // Script panel texts pass through here on their way to a dialog, and a prompt's answer on its
    // way back: 300 characters come out as 255.
    return StringWithPString(PText(text));
}

// The last path component of a name a site gave: nothing of it can lead out of the folder.
QString SafeFileName(const QString& name) {
    // Both separators are cut in turn: "../../a\b.txt" becomes "a\b.txt", then "b.txt". Null
    // characters go before the test below, so that a dot followed by one is still caught as ".".
    QString last = name.section(QLatin1Char('/'), -1);
    last = last.section(QLatin1Char('\\'), -1);
    last.remove(QChar(0));
    if (last.isEmpty() || last == QLatin1String(".") || last == QLatin1String(".."))
        return QStringLiteral("telechargement");
    return last;
}

// A value of a script as JSON text, for a script we write.
QString Quoted(const QString& text) {
    // QJsonDocument holds an array or an object, not a bare string, so the text is wrapped in an
    // array of one and the two brackets are cut off again: ["a\"b"] gives "a\"b", quotes and
    // escapes included.
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

// Walks the document and its nested frames. A frame of another origin gives no contentDocument,
// which ends the walk there, and the try keeps one failing frame from stopping the rest.
const char kInputBorderScript[] =
    "(function () {"
    "  function applyToInput(i) { i.style.borderWidth = 'thin'; }"
    "  function walk(d) {"
    "    if (!d) return;"
    "    var inputs = d.getElementsByTagName('input');"
    "    for (var k = 0; k < inputs.length; k++) applyToInput(inputs[k]);"
    "    var frames = d.querySelectorAll('iframe, frame');"
    "    for (var k = 0; k < frames.length; k++) { try { walk(frames[k].contentDocument); } catch (e) {} }"
    "  }"
    "  walk(document);"
    "})();";

// The engine's own report at its start (its sandbox off as asked, the graphics it found), which
// Qt's messages would print on the terminal a person started the program from.
bool IsWebEngineStartReport(QtMsgType type, const char* category, const QString& message) {
    // The category is tested for null first because a string_view cannot be built from a null
    // pointer.
    if (type != QtInfoMsg || category == nullptr)
        return false;
    const std::string_view name(category);
    return name == "qt.webenginecontext" ||
           (name == "default" && message == QLatin1String("Sandboxing disabled by user."));
}

// The handler that was in place before ours; it gets every message that is not left out. Null
// until PrepareWebEngine has stored it, and a message arriving before that is dropped.
QtMessageHandler gMessagesBeforeEngine = nullptr;

void LeaveOutWebEngineStartReport(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (IsWebEngineStartReport(type, context.category, message))
        return;
    if (gMessagesBeforeEngine != nullptr)
        gMessagesBeforeEngine(type, context, message);
}

}  // namespace

// Chromium refuses to run as root with its sandbox on, so user id 0 is the one case that goes
// without it.
bool WebEngineSandboxed(unsigned effectiveUserId) {
    return effectiveUserId != 0;
}

// Has to run before the first profile is made, since the engine reads these environment variables
// when it starts; SharedProfile sees to that order.
void PrepareWebEngine() {
    static bool prepared = false;
    // A second pass would store our own message handler as the one before it, and each message
    // passed on would then call itself without end.
    if (prepared)
        return;
    prepared = true;
    gMessagesBeforeEngine = qInstallMessageHandler(LeaveOutWebEngineStartReport);
    // The engine's own log (a graphics process slow to answer, say) keeps to its fatal errors
    // unless the flags given choose its level.
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--log-level")) {
        // Flags already given are kept: "--foo" becomes "--foo --log-level=3", and an empty value
        // gets no leading space.
        flags.append(flags.isEmpty() ? "" : " ").append("--log-level=3");
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    }
    if (WebEngineSandboxed(static_cast<unsigned>(geteuid())))
        return;
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    WriteTrace("Moteur web sans bac à sable : le programme tourne en administrateur");
}

// Carries a resource report to the next turn of the event loop, so that the pane is never
// called from inside the engine; it does nothing once its controller has gone.
class CocoaWebViewDelegatePerformObject {
public:
    // The target is a weak pointer to a cell holding the Impl's address. The call is dropped both
    // when the cell has been freed and when the destructor has blanked it, whichever the timer
    // finds.
    static void Perform(std::weak_ptr<CocoaWebViewController::Impl*> target,
                        std::function<void(CocoaWebViewController::Impl&)> call) {
        QTimer::singleShot(0, qApp, [target = std::move(target), call = std::move(call)] {
            if (const auto impl = target.lock(); impl && *impl != nullptr)
                Guarded("rapport du moteur web", [&] { call(**impl); });
        });
    }
};

// The page: navigation decisions and script panels.
class CocoaWebPage final : public QWebEnginePage {
public:
    CocoaWebPage(QWebEngineProfile* profile, CocoaWebViewController::Impl* impl, QObject* parent)
        : QWebEnginePage(profile, parent), mImpl(impl) {}
    // From here on a link click finds no client and is refused.
    void Detach() { mImpl = nullptr; }
    // A link's command may close the pane whose page asks (opening a group from the welcome page
    // replaces it): the page then outlives its controller until the decision has returned.
    bool Deciding() const { return mDeciding > 0; }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptAlert(const QUrl&, const QString& message) override {
        // The page's script waits until the dialog has returned.
        GetPromptService().ShowAlert(AlertStyle::Warning, Utf8(ThroughPString(message)), {"OK"});
    }
    // The buttons are numbered from 1 in the order given, so only "OK" confirms.
    bool javaScriptConfirm(const QUrl&, const QString& message) override {
        return GetPromptService().ShowAlert(AlertStyle::Informational, Utf8(ThroughPString(message)),
                                            {"OK", "Annuler"}) == 1;
    }
    bool javaScriptPrompt(const QUrl&, const QString& message, const QString& text, QString* result) override {
        const std::optional<std::string> answer = GetPromptService().AskText(
            Utf8(ThroughPString(message)), Utf8(ThroughPString(text)), TextEcho::Plain, "OK", "Annuler");
        // Without an answer the result stays as it was, and the page's script sees a cancelled
        // prompt.
        if (!answer)
            return false;
        if (result != nullptr)
            *result = ThroughPString(Text(*answer));
        return true;
    }

private:
    CocoaWebViewController::Impl* mImpl;
    // A count and not a flag: the client may run a dialog while it answers, and another link can
    // be decided inside that dialog's event loop.
    int mDeciding = 0;
};

// Every request the page sends.
class CocoaWebRequestInterceptor final : public QWebEngineUrlRequestInterceptor {
public:
    explicit CocoaWebRequestInterceptor(std::function<void(const QUrl&)> sent, QObject* parent)
        : QWebEngineUrlRequestInterceptor(parent), mSent(std::move(sent)) {}
    // It only reports the address; the request itself goes on unchanged.
    void interceptRequest(QWebEngineUrlRequestInfo& info) override { mSent(info.requestUrl()); }

private:
    std::function<void(const QUrl&)> mSent;
};

// The web view: a white background under the page.
class CocoaWebView final : public QWebEngineView {
public:
    CocoaWebView() {
        // Without this the widget would not paint the palette's window colour behind the page.
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, Qt::white);
        setPalette(palette);
    }
};

// The state the engine's signals and the controller share. The controller owns it, but the page
// can outlive it, which is why the page is detached and the token blanked on the way out.
struct CocoaWebViewController::Impl {
    CocoaWebViewController* controller = nullptr;
    // View and page are QPointers because Qt's parents may delete them first; they then read as
    // null, and the methods below test them before use.
    QPointer<CocoaWebView> view;
    QPointer<CocoaWebPage> page;
    // Holds this Impl's own address; late calls keep weak copies of it.
    std::shared_ptr<Impl*> token;
    // Per page.
    QUrl url;
    std::int32_t resourceCount = 0;
    std::int32_t resourceFailedCount = 0;
    std::int32_t resourceCompletedCount = 0;
    // Set at the first page load and not reset by later ones, so requests are held back only
    // before that first start.
    bool everStarted = false;
    // Tells a load that fails after its title came from one that fails before it.
    bool titleSinceStart = false;
    std::vector<QUrl> waitingBeforeStart;
    // Downloads this controller asked for itself (link clicks, shown replies).
    QSet<QUrl> requestedDownloads;
    // Navigations refused or turned into downloads: the engine still reports their load, which
    // is no page load for the pane.
    QSet<QUrl> refusedNavigations;
    // The address of the load being kept from the client; empty when there is none. Started,
    // progress and end reports are checked against it.
    QUrl ignoredLoad;
    // The link being decided: its command may ask the person first, and the engine meanwhile
    // starts its load, held until the answer says whether it is a page load at all.
    QUrl decidedLink;
    // True when the engine reported the start of decidedLink before the client had answered.
    bool heldStart = false;
    QString userAgent;

    WebViewClient* Client() const { return controller != nullptr ? controller->GetCPWebView() : nullptr; }
    std::weak_ptr<Impl*> Weak() const { return token; }

    // Reached by way of Perform, so the client may call back into the controller without being
    // inside the engine.
    void RequestSent(const QUrl& requested) {
        if (!everStarted) {
            waitingBeforeStart.push_back(requested);
            return;
        }
        if (WebViewClient* client = Client())
            client->WaitingFor(PText(requested.toString()));
    }
    // Progress of an ignored load is not passed on, and neither is progress before the first
    // start. The client gets the page's address, as the engine's progress signal names no
    // resource.
    void Progressed() {
        WebViewClient* client = Client();
        if (client == nullptr || !everStarted || !ignoredLoad.isEmpty())
            return;
        ++resourceCompletedCount;
        client->Loading(PText(url.toString()));
    }
    void LoadingChanged(const QWebEngineLoadingInfo& info);
    void Started(const QUrl& started);
    // The answer for the link being decided: a start held meanwhile is told now when the link is
    // followed, and its load ignored to its end when not.
    void Decided(bool followed);
    void ReplyShown(const QUrl& shown, const QString& type);
    void NewWindow(QWebEngineNewWindowRequest& request);
};

namespace {

// A download request knows its page but not its pane, so this map leads back to it. The
// constructor adds the page and the destructor takes it out before the Impl goes.
std::map<const QWebEnginePage*, CocoaWebViewController::Impl*>& Pages() {
    static std::map<const QWebEnginePage*, CocoaWebViewController::Impl*> pages;
    return pages;
}

// The destination a download's file ends at, and the engine's own name for it meanwhile.
struct DownloadPlace {
    QString destination;
    QString partial;
};

// The client may choose folder and name; if it declines or gives no folder, the file goes to the
// Desktop under the site's name.
DownloadPlace ChooseDownloadPlace(CocoaWebViewController::Impl& impl, const QWebEngineDownloadRequest& download) {
    static int counter = 0;
    QString name = SafeFileName(download.suggestedFileName());
    QString folder;
    if (WebViewClient* client = impl.Client()) {
        std::string chosenFolder;
        // Starts as the suggested name and is handed over as a writable buffer, so a client that
        // sets only the folder keeps that name.
        PText chosenName(name);
        if (client->GetDownloadDestination(PText(download.url().toString()), chosenFolder, chosenName.bytes) &&
            !chosenFolder.empty()) {
            folder = Text(chosenFolder);
            // The name is cut to its last component again, because the client's answer may hold
            // separators.
            name = SafeFileName(StringWithPString(chosenName));
        }
    }
    if (folder.isEmpty()) {
        folder = Text(StandardFolderPath(StandardFolder::Desktop));
        if (folder.isEmpty())
            folder = QDir::homePath() + QStringLiteral("/Desktop");
    }
    // Process id and counter keep downloads that run at once apart: the first one of process 4242
    // is written to ".4242-1.part".
    const QString partial = QStringLiteral(".%1-%2.part").arg(QCoreApplication::applicationPid()).arg(++counter);
    // Both paths lie in the same folder, so the final move is a plain rename and not a copy
    // between disks.
    return {QDir(folder).filePath(name), QDir(folder).filePath(partial)};
}

void Finished(std::weak_ptr<CocoaWebViewController::Impl*> weak, QWebEngineDownloadRequest* download,
              const DownloadPlace& place) {
    // A cancelled or interrupted download leaves no partial file behind, and DownloadDidFinish is
    // not called for it.
    if (download->state() != QWebEngineDownloadRequest::DownloadCompleted) {
        QFile::remove(place.partial);
        return;
    }
    // The site's file replaces one of the same name; a failed move leaves it where it was made.
    QFile::remove(place.destination);
    // QFile::rename does not overwrite, hence the removal just before it.
    const bool moved = QFile::rename(place.partial, place.destination);
    const QString at = moved ? place.destination : place.partial;
    WriteTraceFormat("download from path:%s to path :%s", Utf8(place.partial).c_str(),
                     Utf8(place.destination).c_str());
    // The file is put in place even when its pane has closed meanwhile; only the report needs the
    // controller.
    const auto impl = weak.lock();
    if (!impl || *impl == nullptr)
        return;
    if (WebViewClient* client = (*impl)->Client())
        Guarded("fin d'un téléchargement",
                [&] { client->DownloadDidFinish(PText(download->url().toString()), Utf8(at)); });
}

// Serves the pages of every pane. A download whose page is unknown, or whose pane has no client,
// is cancelled.
void DownloadRequested(QWebEngineDownloadRequest* download) {
    const auto found = Pages().find(download->page());
    CocoaWebViewController::Impl* impl = found != Pages().end() ? found->second : nullptr;
    WebViewClient* client = impl != nullptr ? impl->Client() : nullptr;
    if (client == nullptr) {
        download->cancel();
        return;
    }
    const QUrl url = download->url();
    // The entry serves once: remove says whether the address was there and takes it out, so a
    // later download of the same address is judged by its type again.
    const bool asked = impl->requestedDownloads.remove(url);
    if (!asked) {
        const bool wanted = GuardedResult("type d'une réponse", false, [&] {
            return client->IsDownloadMimeType(PText(url.toString()), PText(download->mimeType()));
        });
        if (!wanted) {
            download->cancel();
            return;
        }
    }
    const DownloadPlace place = ChooseDownloadPlace(*impl, *download);
    WriteTraceFormat("decideDestinationWithSuggestedFilename %s : %s",
                     Utf8(SafeFileName(download->suggestedFileName())).c_str(), Utf8(place.destination).c_str());
    // Folder and name have to be set before accept, after which the engine no longer takes changes
    // to them.
    download->setDownloadDirectory(QFileInfo(place.partial).absolutePath());
    download->setDownloadFileName(QFileInfo(place.partial).fileName());
    std::weak_ptr<CocoaWebViewController::Impl*> weak = impl->Weak();
    // The place is copied into the handler, as the download ends long after this function has
    // returned. With the download as context, the connection goes when it does.
    QObject::connect(download, &QWebEngineDownloadRequest::isFinishedChanged, download,
                     [weak, download, place] { Finished(weak, download, place); });
    download->accept();
    Guarded("début d'un téléchargement", [&] { client->DownloadDidBegin(PText(url.toString())); });
}

// One persistent profile for every web view: its cookies, all accepted, and its storage in the
// program's data folder.
QWebEngineProfile* SharedProfile() {
    // The profile belongs to the application object and goes with it; the QPointer then reads null
    // instead of dangling.
    static QPointer<QWebEngineProfile> profile;
    if (profile)
        return profile.data();
    PrepareWebEngine();
    // A profile made with a name keeps its data on disk, whereas one made without would hold it in
    // memory only.
    profile = new QWebEngineProfile(QStringLiteral("CPWebView"), qApp);
    const QString data = Text(StandardFolderPath(StandardFolder::ApplicationData));
    if (!data.isEmpty())
        profile->setPersistentStoragePath(QDir(data).filePath(QStringLiteral("CPWebView")));
    profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    profile->cookieStore()->setCookieFilter([](const QWebEngineCookieStore::FilterRequest&) { return true; });
    // Connected once, with the profile, and not once per pane; otherwise each download would be
    // handled several times.
    QObject::connect(profile.data(), &QWebEngineProfile::downloadRequested, profile.data(), &DownloadRequested);
    return profile.data();
}

}  // namespace

// Only clicked links are put to the client; loads asked by SetURL, reloads and history moves pass.
// The client is asked first whether the link is a download, then whether to follow it. A refused
// link still makes the engine report a load, so its address is noted for LoadingChanged to drop.
bool CocoaWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    if (type != NavigationTypeLinkClicked)
        return true;
    WebViewClient* client = mImpl != nullptr ? mImpl->Client() : nullptr;
    if (client == nullptr)
        return false;
    const PText scheme(url.scheme());
    const PText host(url.host());
    const PText path(url.path());
    const PText query(url.query(QUrl::FullyEncoded));
    if (isMainFrame) {
        // Set before the client is asked, because a dialog it opens runs an event loop in which
        // the engine can already report this link's start.
        mImpl->decidedLink = url;
        mImpl->heldStart = false;
    }
    ++mDeciding;
    const bool download =
        GuardedResult("lien de téléchargement", false, [&] { return client->IsDownloadFile(host, path, query); });
    // A download is not followed, so the second question is not asked for it.
    const bool follow = download ? false : GuardedResult("lien de rappel", true, [&] {
        return client->IsCallbackURL(scheme, host, path, query);
    });
    // The page is still there even if the client closed the pane: the destructor sees the count
    // above zero and puts off the deletion.
    --mDeciding;
    // The controller went while the client answered: nothing of it is left to tell.
    if (mImpl == nullptr)
        return false;
    // A load started meanwhile is held already: its refusal needs no remembering.
    const bool held = isMainFrame && mImpl->heldStart;
    // Decided clears heldStart, so it has to come after the line that reads it.
    if (isMainFrame)
        mImpl->Decided(follow);
    if (download) {
        // Lets DownloadRequested accept the address without asking the client about its type.
        mImpl->requestedDownloads.insert(url);
        if (isMainFrame && !held)
            mImpl->refusedNavigations.insert(url);
        // The local variable hides the method of the same name, hence the explicit this.
        this->download(url);
        return false;
    }
    if (!follow && isMainFrame && !held)
        mImpl->refusedNavigations.insert(url);
    return follow;
}

// For a refused link the start finds its address in refusedNavigations and moves it to
// ignoredLoad; the end then matches ignoredLoad and clears it. Neither reaches the switch, so the
// client hears nothing of that load.
void CocoaWebViewController::Impl::LoadingChanged(const QWebEngineLoadingInfo& info) {
    WebViewClient* client = Client();
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus && refusedNavigations.remove(info.url())) {
        ignoredLoad = info.url();
        return;
    }
    if (!ignoredLoad.isEmpty() && info.url() == ignoredLoad) {
        ignoredLoad.clear();
        return;
    }
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        // The start is held, not told. Marking the load as ignored also covers an end that comes
        // before the answer.
        if (!decidedLink.isEmpty() && info.url() == decidedLink) {
            heldStart = true;
            ignoredLoad = decidedLink;
            break;
        }
        Started(info.url());
        break;
    case QWebEngineLoadingInfo::LoadSucceededStatus: {
        if (client == nullptr)
            break;
        Guarded("fin d'un chargement", [&] { client->LoadFinished(); });
        controller->Bug();
        // A reply the engine shows may still be one to download: its type decides.
        const QUrl shown = info.url();
        std::weak_ptr<Impl*> weak = Weak();
        // The answer comes later, when the controller may have gone, so the callback goes through
        // the weak token.
        if (page)
            page->runJavaScript(QStringLiteral("document.contentType"), [weak, shown](const QVariant& type) {
                if (const auto impl = weak.lock(); impl && *impl != nullptr)
                    (*impl)->ReplyShown(shown, type.toString());
            });
        break;
    }
    case QWebEngineLoadingInfo::LoadFailedStatus: {
        if (client == nullptr)
            break;
        ++resourceFailedCount;
        const PText error(info.errorString());
        if (titleSinceStart)
            Guarded("échec d'un chargement", [&] { client->LoadFailed(error); });
        else
            Guarded("échec d'un chargement", [&] { client->LoadFailedEarly(error); });
        break;
    }
    // A load that was stopped ends here, with no report to the client.
    default: break;
    }
}

void CocoaWebViewController::Impl::Started(const QUrl& started) {
    // Counts, address and title flag are reset before the client is told, so what it asks or
    // triggers from LoadStarted meets the state of the new page.
    resourceCount = resourceFailedCount = resourceCompletedCount = 0;
    url = started;
    titleSinceStart = false;
    if (WebViewClient* client = Client())
        Guarded("début d'un chargement", [&] { client->LoadStarted(PText(url.toString())); });
    if (!everStarted) {
        everStarted = true;
        // Requests sent before the start are told after it, on a turn of their own.
        std::vector<QUrl> waiting = std::move(waitingBeforeStart);
        // A moved-from vector has no promised content, so it is emptied outright.
        waitingBeforeStart.clear();
        // everStarted is already true at this point; otherwise RequestSent would put each address
        // back in the queue.
        CocoaWebViewDelegatePerformObject::Perform(Weak(), [waiting](Impl& impl) {
            for (const QUrl& requested : waiting)
                impl.RequestSent(requested);
        });
    }
}

void CocoaWebViewController::Impl::Decided(bool followed) {
    // The state is copied and cleared before Started calls the client, which may set off another
    // decision.
    const QUrl link = decidedLink;
    const bool held = heldStart;
    decidedLink.clear();
    heldStart = false;
    // ignoredLoad still equals the link only while the held load is under way. When the link is
    // refused it is left set, so that the end of the load is dropped too.
    if (followed && held && ignoredLoad == link) {
        ignoredLoad.clear();
        Started(link);
    }
}

// Handles a page that has loaded but whose type the client wants as a file. The address is fetched
// again as a download: the first entry spares it a second question, the second keeps a start
// reported for it from counting as a page load.
void CocoaWebViewController::Impl::ReplyShown(const QUrl& shown, const QString& type) {
    WebViewClient* client = Client();
    if (client == nullptr || !page || type.isEmpty())
        return;
    if (GuardedResult("type d'une réponse", false,
                      [&] { return client->IsDownloadMimeType(PText(shown.toString()), PText(type)); })) {
        requestedDownloads.insert(shown);
        refusedNavigations.insert(shown);
        page->download(shown);
    }
}

// If no pane is supplied the request is left unanswered and no window opens.
void CocoaWebViewController::Impl::NewWindow(QWebEngineNewWindowRequest& request) {
    WebViewClient* client = Client();
    if (client == nullptr)
        return;
    CocoaWebViewController* sub = GuardedResult<CocoaWebViewController*>(
        "nouvelle fenêtre", nullptr, [&] { return client->CreateSubWebView(PText(request.requestedUrl().toString())); });
    if (sub == nullptr || !sub->mImpl->page)
        return;
    // Hands the engine's new page content to the sub view's page, so the address need not be
    // loaded with SetURL.
    request.openIn(sub->mImpl->page.data());
    if (QWidget* window = sub->mImpl->view ? sub->mImpl->view->window() : nullptr)
        window->show();
    // The report goes to the new pane's client, not to the one that created it.
    if (WebViewClient* shown = sub->GetCPWebView())
        Guarded("nouvelle fenêtre", [&] { shown->WindowShown(); });
}

CocoaWebViewController::CocoaWebViewController(PaneClient* pane, WebViewClient* webView, const ViewRect& frame)
    : CocoaViewController(pane), mImpl(std::make_unique<Impl>()), mWebView(webView) {
    (void)kSharedContexts;
    Impl* impl = mImpl.get();
    impl->controller = this;
    // Has to exist before the handlers below are connected, since they take weak copies of it.
    impl->token = std::make_shared<Impl*>(impl);
    QWebEngineProfile* profile = SharedProfile();
    auto* view = new CocoaWebView;
    // The view is the page's parent, so the page goes with it unless the destructor has taken it
    // away first.
    auto* page = new CocoaWebPage(profile, impl, view);
    view->setPage(page);
    impl->view = view;
    impl->page = page;
    Pages()[page] = impl;
    SetView(view);
    SetLogicalFrame(view, QRectF(frame.x, frame.y, frame.width, frame.height));

    std::weak_ptr<Impl*> weak = impl->Weak();
    // The request is only noted here and told a turn later, because the engine is waiting for this
    // call to return.
    page->setUrlRequestInterceptor(new CocoaWebRequestInterceptor(
        [weak](const QUrl& requested) {
            CocoaWebViewDelegatePerformObject::Perform(weak, [requested](Impl& i) { i.RequestSent(requested); });
        },
        page));
    // These handlers hold a bare Impl pointer. That is sound only while the page, their context,
    // is deleted or disconnected before the Impl is freed, as the destructor does.
    QObject::connect(page, &QWebEnginePage::loadingChanged, page, [impl](const QWebEngineLoadingInfo& info) {
        Guarded("chargement", [&] { impl->LoadingChanged(info); });
    });
    QObject::connect(page, &QWebEnginePage::loadProgress, page, [weak](int) {
        CocoaWebViewDelegatePerformObject::Perform(weak, [](Impl& i) { i.Progressed(); });
    });
    QObject::connect(page, &QWebEnginePage::titleChanged, page, [impl](const QString& title) {
        // Noted even without a client, as it decides how a later failure is reported.
        impl->titleSinceStart = true;
        if (WebViewClient* client = impl->Client())
            Guarded("titre", [&] { client->TitleReceived(PText(title)); });
    });
    // The engine sends an empty link when the pointer leaves one, so the client also hears when
    // its status should be cleared.
    QObject::connect(page, &QWebEnginePage::linkHovered, page, [impl](const QString& link) {
        if (WebViewClient* client = impl->Client())
            Guarded("lien survolé", [&] { client->ShowLinkStatus(PText(link)); });
    });
    // Handled at once and not by way of Perform: the request is valid only during the signal.
    QObject::connect(page, &QWebEnginePage::newWindowRequested, page, [impl](QWebEngineNewWindowRequest& request) {
        Guarded("nouvelle fenêtre", [&] { impl->NewWindow(request); });
    });
}

CocoaWebViewController::~CocoaWebViewController() {
    // Comes first, so that stopping the page and all that follows find no client to call.
    SetCPWebView(nullptr);
    if (mImpl->page) {
        Pages().erase(mImpl->page.data());
        mImpl->page->Detach();
    }
    *mImpl->token = nullptr;
    // The page goes before the view that holds it, unless it is still deciding on a link whose
    // command closed this pane: it then goes once that decision has returned.
    if (mImpl->page && mImpl->page->Deciding()) {
        // Its handlers reach this controller's state: a load that ends in the dialogs the
        // command runs, before the page goes, must call none of them.
        QObject::disconnect(mImpl->page.data(), nullptr, mImpl->page.data(), nullptr);
        // Taken from the view, or the view's own deletion would take the page along in the middle
        // of its decision.
        mImpl->page->setParent(nullptr);
        mImpl->page->deleteLater();
    } else
        delete mImpl->page.data();
}

void CocoaWebViewController::SetCPWebView(WebViewClient* webView) {
    // The client is replaced before the load is stopped, so reports that the stop sets off do not
    // reach the old one.
    mWebView = webView;
    if (webView == nullptr && mImpl->page) {
        mImpl->page->triggerAction(QWebEnginePage::Stop);
        mImpl->page->Detach();
    }
}

// Removing the pane removes the web client as well; setting another pane leaves the client as it
// is.
void CocoaWebViewController::SetCPPane(PaneClient* pane) {
    CocoaViewController::SetCPPane(pane);
    if (pane == nullptr)
        SetCPWebView(nullptr);
}

void CocoaWebViewController::SetURL(const std::string& url) {
    const QUrl address(Text(url));
    Trace("WebView loadURL", address);
    if (mImpl->page)
        mImpl->page->load(address);
    if (mImpl->view)
        mImpl->view->update();
}

// Building the address from a local path escapes what has a meaning in an address: a "#" in a file
// name stays part of the path and does not start a fragment.
void CocoaWebViewController::SetFilePath(const std::string& path) {
    SetURL(Utf8(QUrl::fromLocalFile(Text(path)).toString()));
}

// The profile is shared, so the agent given last applies to every pane, while GetUserAgent returns
// what this controller was given, empty if nothing was.
void CocoaWebViewController::SetUserAgent(const std::string& agent) {
    mImpl->userAgent = Text(agent);
    // The engine keeps one agent per profile.
    SharedProfile()->setHttpUserAgent(mImpl->userAgent);
}

std::string CocoaWebViewController::GetUserAgent() const {
    return Utf8(mImpl->userAgent);
}

// The engine enables the action as its history allows, so no history is kept here.
bool CocoaWebViewController::CanGoBack() const {
    return mImpl->page && mImpl->page->action(QWebEnginePage::Back)->isEnabled();
}

void CocoaWebViewController::GoBack() {
    if (mImpl->page)
        mImpl->page->triggerAction(QWebEnginePage::Back);
}

bool CocoaWebViewController::CanGoForward() const {
    return mImpl->page && mImpl->page->action(QWebEnginePage::Forward)->isEnabled();
}

void CocoaWebViewController::GoForward() {
    if (mImpl->page)
        mImpl->page->triggerAction(QWebEnginePage::Forward);
}

void CocoaWebViewController::Reload() {
    if (mImpl->page)
        mImpl->page->triggerAction(QWebEnginePage::Reload);
}

void CocoaWebViewController::StopLoading() {
    if (mImpl->page)
        mImpl->page->triggerAction(QWebEnginePage::Stop);
}

// From a factor of 1, eight steps reach about 4.30; a ninth would give 5.16, over 5, and is
// refused.
bool CocoaWebViewController::CanMakeTextLarger() const {
    return mImpl->page && mImpl->page->zoomFactor() * kZoomStep <= kLargestZoom;
}

void CocoaWebViewController::MakeTextLarger() {
    // The test covers a missing page too, so the next line may use it directly.
    if (CanMakeTextLarger())
        mImpl->page->setZoomFactor(mImpl->page->zoomFactor() * kZoomStep);
}

// From a factor of 1, seven steps reach about 0.28; an eighth would give 0.23, under 0.25, and is
// refused.
bool CocoaWebViewController::CanMakeTextSmaller() const {
    return mImpl->page && mImpl->page->zoomFactor() / kZoomStep >= kSmallestZoom;
}

void CocoaWebViewController::MakeTextSmaller() {
    if (CanMakeTextSmaller())
        mImpl->page->setZoomFactor(mImpl->page->zoomFactor() / kZoomStep);
}

void CocoaWebViewController::Copy() {
    if (mImpl->page)
        mImpl->page->triggerAction(QWebEnginePage::Copy);
}

// Unlike Copy, which leaves the format to the engine, this puts the selection on the clipboard as
// plain text.
void CocoaWebViewController::CopySelection() {
    if (mImpl->page)
        QGuiApplication::clipboard()->setText(mImpl->page->selectedText());
}

// The text goes in as a quoted literal, so quotes and line breaks in it stay text and do not end
// the script's string.
void CocoaWebViewController::InsertText(const std::string& text) {
    if (mImpl->page)
        mImpl->page->runJavaScript(QStringLiteral("document.execCommand('insertText', false, %1);").arg(Quoted(Text(text))));
}

namespace {

// One printer for the whole program, so paper and orientation chosen in PageSetup still hold at
// the next Print. It is made at first use, when the application object exists.
QPrinter& SharedPrinter() {
    static QPrinter printer;
    return printer;
}

// The script's answer, awaited in a nested loop; none when the page went first.
std::optional<QVariant> RunScript(QWebEnginePage* page, const QString& script) {
    if (page == nullptr)
        return std::nullopt;
    struct Answer {
        std::optional<QVariant> value;
        QEventLoop* loop = nullptr;
    };
    // Shared with the callback, which may run after this function has returned.
    auto answer = std::make_shared<Answer>();
    // Other events run while this loop waits, and the pane may close among them. The callers
    // therefore use only the returned value afterwards, not the controller's state.
    QEventLoop loop;
    answer->loop = &loop;
    // Ends the wait if the page is deleted before it answers.
    QObject::connect(page, &QObject::destroyed, &loop, &QEventLoop::quit);
    page->runJavaScript(script, [answer](const QVariant& value) {
        answer->value = value;
        if (answer->loop != nullptr)
            answer->loop->quit();
    });
    // An answer that came at once must not be waited for: its quit is past and the loop would not
    // end.
    if (!answer->value)
        loop.exec();
    // The loop is a local about to go; a late callback finds null and leaves it alone.
    answer->loop = nullptr;
    return answer->value;
}

}  // namespace

void CocoaWebViewController::PageSetup() {
    QPageSetupDialog dialog(&SharedPrinter(), mImpl->view.data());
    dialog.exec();
}

void CocoaWebViewController::Print() {
    if (!mImpl->view)
        return;
    QPrinter& printer = SharedPrinter();
    // Set at each print, so margins chosen in PageSetup do not carry over.
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    printer.setDocName(mImpl->page ? mImpl->page->title() : QString());
    QPrintDialog dialog(&printer, mImpl->view.data());
    // In Qt 6 print returns before the pages are done, so the printer has to outlive this
    // function, as the shared one does.
    if (dialog.exec() == QDialog::Accepted)
        mImpl->view->print(&printer);
}

bool CocoaWebViewController::CallJavaScript(const std::string& function,
                                            const std::vector<std::optional<std::string>>& arguments) {
    QJsonArray values;
    // Absent arguments are skipped, not passed as null: "a", none, "b" calls the function with "a"
    // and "b".
    for (const std::optional<std::string>& argument : arguments) {
        if (argument)
            values.append(Text(*argument));
    }
    // Both places are filled by one call to arg, so a "%2" inside the function's name is not taken
    // for the second place.
    const QString script =
        QStringLiteral("(function () { var f = window[%1]; if (typeof f !== 'function') return undefined;"
                       " return f.apply(window, %2); })()")
            .arg(Quoted(Text(function)), QString::fromUtf8(QJsonDocument(values).toJson(QJsonDocument::Compact)));
    const std::optional<QVariant> answer = RunScript(mImpl->page.data(), script);
    // An undefined result comes back as an invalid variant, so a missing function and one that
    // returns nothing both give false.
    return answer && answer->isValid();
}

// The value is stored as a JavaScript string, even when it looks like a number. False also means
// that the page went before it answered.
bool CocoaWebViewController::SetScriptValue(const std::string& key, const std::string& value) {
    const QString script =
        QStringLiteral("(function () { if (typeof window !== 'object' || window === null) return false;"
                       " window[%1] = %2; return true; })()")
            .arg(Quoted(Text(key)), Quoted(Text(value)));
    const std::optional<QVariant> answer = RunScript(mImpl->page.data(), script);
    return answer && answer->toBool();
}

// The script turns the value into text, so the number 5 is read as "5". An undefined or null value
// gives false and leaves the caller's string untouched.
bool CocoaWebViewController::GetScriptValue(const std::string& key, std::string& value) {
    const QString script = QStringLiteral("(function () { if (typeof window !== 'object' || window === null) return null;"
                                          " var v = window[%1]; return v === undefined || v === null ? null : String(v); })()")
                               .arg(Quoted(Text(key)));
    const std::optional<QVariant> answer = RunScript(mImpl->page.data(), script);
    if (!answer || !answer->isValid() || answer->isNull())
        return false;
    value = Utf8(answer->toString());
    return true;
}

// Called after each successful load; input fields that the page adds later keep their own border.
void CocoaWebViewController::Bug() {
    if (mImpl->page)
        mImpl->page->runJavaScript(QString::fromLatin1(kInputBorderScript));
}

}  // namespace platform
