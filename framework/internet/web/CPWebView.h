#pragma once
// The pane over the system's web view: it loads an address or a file, walks its history, keeps a
// one-line status text of the load (broadcast with 'CMDN' 1 as it changes), tells which links and
// replies are files to download, hands the command of a call-back link ("...callback?cmd=N") of
// one of our own pages to its command handler instead of following it, opens the windows a page
// asks for and calls the page's scripts.
//
// The status placard that shows the text under the page, and the owner of a window a page opened.

#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/foundation/core/CPNullObject.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/internet/access/CPBrowserTarget.h"
#include "framework/views/CPDrawnViews.h"
#include "framework/views/CPPane.h"
#include "framework/views/CPWindow.h"
#include "platform/views/WebViewClient.h"

#include <cstdint>
#include <string>

class CPCommandHandler;

namespace platform {
class CocoaWebViewController;
}  // namespace platform

class CPWebView : public CPNullObject,
                  public CPPane,
                  public CPBroadcaster,
                  public CPBrowserTarget,
                  private platform::WebViewClient {
public:
    // The container is handed to the windows the pages open. Added to the parent when given, else
    // to the window when given. The handler (not owned, may be null) runs call-back links.
    CPWebView(CPCommandHandler* container, CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id,
              std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
              std::uint32_t resizeFlags, CPCommandHandler* handler);
    // The controller calls nothing more once the pane goes.
    ~CPWebView() override;

    virtual void SetUserAgent(ConstStringPtr agent);
    virtual void GetUserAgent(StringPtr agent);
    // Kept as the location; empty loads "http://", a text without a scheme gets "https://".
    void LoadURL(ConstStringPtr address) override;
    virtual void GetLocation(StringPtr location);
    // A file's full path (UTF-8).
    virtual void LoadFile(const std::string& path);
    // A link the page may follow: false when it was a call-back link whose command went to the
    // handler. Only pages read from files or from the hosts the network gate allows run commands.
    bool IsCallbackURL(const unsigned char* scheme, const unsigned char* host, const unsigned char* path,
                       const unsigned char* query) override;
    // The link's path ends with ".txt", ".qif", ".ofx" or ".csv".
    bool IsDownloadFile(const unsigned char* host, const unsigned char* path, const unsigned char* query) override;
    // Text types of statements (tab-separated, plain, CSV, XML).
    bool IsDownloadMimeType(const unsigned char* url, const unsigned char* mimeType) override;
    virtual void PageSetup();
    virtual void Print();
    virtual bool CanCopy();
    virtual void Copy();
    virtual bool CanGoBack();
    virtual void GoBack();
    virtual bool CanGoForward();
    virtual void GoForward();
    virtual bool CanReload();
    virtual void Reload();
    virtual bool CanStopLoading();
    virtual void StopLoading();
    virtual bool CanMakeTextLarger();
    virtual void MakeTextLarger();
    virtual bool CanMakeTextSmaller();
    virtual void MakeTextSmaller();
    virtual void InsertText(ConstStringPtr text);
    // The selection as plain text (Mac Roman), through the clipboard; empty when it holds none.
    virtual void CopySelectionText(std::string& text);

    // The engine's reports.
    void LoadStarted(const unsigned char* url) override;
    void LoadFinished() override;
    void TitleReceived(const unsigned char* title) override;
    void LoadFailedEarly(const unsigned char* error) override;
    // These three show only while a page loads.
    void WaitingFor(const unsigned char* url) override;
    void Loading(const unsigned char* url) override;
    void LoadFailed(const unsigned char* error) override;
    // The link under the mouse, empty off a link.
    void ShowLinkStatus(const unsigned char* url) override;
    // A window of its own with a new pane, whose controller the engine loads the page's request in.
    platform::CocoaWebViewController* CreateSubWebView(const unsigned char* url) override;
    void WindowShown() override;
    // Nothing in the base, which gives no destination: the engine's default place applies.
    void DownloadDidBegin(const unsigned char* url) override;
    void DownloadDidFinish(const unsigned char* url, const std::string& destination) override;
    bool GetDownloadDestination(const unsigned char* url, std::string& folder, unsigned char* name) override;

    // 'CMDN' 1 tells the listeners.
    virtual void SetStatusText(ConstStringPtr text);
    const CPPString& GetStatusText() const { return mStatus; }
    virtual void StatusChanged();
    // Up to five texts; the arguments end at the first null. True when the function returned a value.
    virtual bool CallJavaScript(ConstStringPtr function, ConstStringPtr a1 = nullptr, ConstStringPtr a2 = nullptr,
                                ConstStringPtr a3 = nullptr, ConstStringPtr a4 = nullptr,
                                ConstStringPtr a5 = nullptr);
    // A key of the page's window object: false without the object, or without a value.
    virtual bool SetScriptValue(ConstStringPtr key, ConstStringPtr value);
    virtual bool GetScriptValue(ConstStringPtr key, StringPtr value);

    // The location under the name the account panes use.
    StringPtr GetURL(StringPtr address);
    bool IsFile() const { return mIsFile; }
    bool IsLoading() const { return mLoading; }
    void SetCommandHandler(CPCommandHandler* handler) { mHandler = handler; }
    CPCommandHandler* GetCommandHandler() const { return mHandler; }
    CPCommandHandler* GetContainer() const { return mContainer; }
    platform::CocoaWebViewController* GetWebController() const;

protected:
    // Its title follows the page's.
    void SetTitleWindow(CPWindow* window) { mTitleWindow = window; }

private:
    void SetStatus(const char* lead, ConstStringPtr text);

    CPCommandHandler* mHandler;
    CPCommandHandler* mContainer;
    CPWindow* mTitleWindow = nullptr;
    CPPString mLocation;
    bool mIsFile = false;
    bool mLoading = false;
    CPPString mStatus;
};

// The page's status text on a placard under it, redrawn as the web view tells.
class CPWebStatusView : public CPPlacardView, public CPListener {
public:
    // Goes before its web view.
    CPWebStatusView(CPWebView* webView, CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id,
                    std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                    std::uint32_t resizeFlags, std::uint8_t flag);

    void Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect& update) override;
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    CPWebView* GetWebView() const { return mWebView; }

protected:
    CPWebView* mWebView;
    std::uint8_t mFlag;
};

// The window a page opened, with the pane that shows it.
class CPSubWebViewWindowOwner : public CPWindowOwner {
public:
    // A document window without title at the default place; deleting the owner closes it.
    CPSubWebViewWindowOwner(CPWebView* opener, CPCommandHandler* container);
    // Its web view goes first.
    ~CPSubWebViewWindowOwner() override;

    // Owned from now on.
    void SetWebView(CPWebView* webView) { mWebView = webView; }
    CPWebView* GetWebView() const { return mWebView; }
    CPWebView* GetOpener() const { return mOpener; }

private:
    CPWebView* mOpener;
    CPWebView* mWebView = nullptr;
};
