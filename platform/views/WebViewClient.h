#pragma once
// What a web view's controller calls back on the framework web pane it shows, free of Qt. Texts
// are 256-byte Pascal strings (Mac Roman), addresses cut at 255 characters. A controller whose
// pane is gone calls nothing.

#include <string>

namespace platform {

class CocoaWebViewController;

class WebViewClient {
public:
    // A link click: true follows it (a call-back link the pane handled answers false). The scheme
    // comes with the host: a "data" page has no host, as a file has none.
    virtual bool IsCallbackURL(const unsigned char* scheme, const unsigned char* host, const unsigned char* path,
                               const unsigned char* query) = 0;
    // A link click: true downloads the link's target instead of showing it.
    virtual bool IsDownloadFile(const unsigned char* host, const unsigned char* path, const unsigned char* query) = 0;
    // A reply of that type for the document at that address: true downloads it.
    virtual bool IsDownloadMimeType(const unsigned char* url, const unsigned char* mimeType) = 0;

    // The main frame's load.
    virtual void LoadStarted(const unsigned char* url) = 0;
    virtual void TitleReceived(const unsigned char* title) = 0;
    virtual void LoadFinished() = 0;
    // The main frame failed before anything came.
    virtual void LoadFailedEarly(const unsigned char* error) = 0;
    // A request is being sent; the page is loading; the main frame failed after it began.
    virtual void WaitingFor(const unsigned char* url) = 0;
    virtual void Loading(const unsigned char* url) = 0;
    virtual void LoadFailed(const unsigned char* error) = 0;
    // The link under the mouse; empty off a link.
    virtual void ShowLinkStatus(const unsigned char* url) = 0;

    // The page asks for a window: the controller of the pane the request opens in, or none.
    virtual CocoaWebViewController* CreateSubWebView(const unsigned char* url) = 0;
    // This pane's window, opened by a page, is shown.
    virtual void WindowShown() = 0;

    // Downloads, known by their address.
    virtual void DownloadDidBegin(const unsigned char* url) = 0;
    // True with the folder (a UTF-8 path) and the file name (in: the suggested one) to save to;
    // false for the default place.
    virtual bool GetDownloadDestination(const unsigned char* url, std::string& folder, unsigned char* name) = 0;
    // The file is complete at its destination (a UTF-8 path).
    virtual void DownloadDidFinish(const unsigned char* url, const std::string& destination) = 0;

protected:
    ~WebViewClient() = default;
};

}  // namespace platform
