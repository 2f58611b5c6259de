#pragma once
// The pane over the system's web view: it loads an address or a file, walks its history, keeps a
// status text (broadcast with 'CMDN' 1 as it changes), and hands the command of a call-back link
// ("...callback?cmd=N") to its command handler instead of following it.

#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/foundation/core/CPNullObject.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/views/CPPane.h"
#include "platform/views/WebViewClient.h"

#include <cstdint>
#include <string>

class CPCommandHandler;

namespace platform {
class CocoaWebViewController;
}  // namespace platform

class CPWebView : public CPNullObject, public CPPane, public CPBroadcaster, private platform::WebViewClient {
public:
    CPWebView(CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id, std::int32_t left, std::int32_t top,
              std::int32_t width, std::int32_t height, std::uint32_t resizeFlags, CPCommandHandler* handler);
    // The controller calls nothing more once the pane goes.
    ~CPWebView() override;

    // An address is kept as the view's location; one without a scheme gets "https://".
    virtual void LoadURL(ConstStringPtr address);
    // A file's full path (UTF-8).
    virtual void LoadFile(const std::string& path);
    StringPtr GetURL(StringPtr address);
    bool IsFile() const { return mIsFile; }

    bool CanGoBack();
    void GoBack();
    bool CanGoForward();
    void GoForward();
    void Reload();
    void StopLoading();
    bool IsLoading() const { return mLoading; }

    const CPPString& GetStatusText() const { return mStatus; }
    // 'CMDN' 1 tells the listeners.
    void SetStatusText(ConstStringPtr text);
    void SetCommandHandler(CPCommandHandler* handler) { mHandler = handler; }
    platform::CocoaWebViewController* GetWebController() const;

protected:
    bool IsCallbackURL(const unsigned char* host, const unsigned char* path, const unsigned char* query) override;
    bool IsDownloadFile(const unsigned char* host, const unsigned char* path, const unsigned char* query) override;
    bool IsDownloadMimeType(const unsigned char* url, const unsigned char* mimeType) override;
    void LoadStarted(const unsigned char* url) override;
    void TitleReceived(const unsigned char* title) override;
    void LoadFinished() override;
    void LoadFailedEarly(const unsigned char* error) override;
    void WaitingFor(const unsigned char* url) override;
    void Loading(const unsigned char* url) override;
    void LoadFailed(const unsigned char* error) override;
    void ShowLinkStatus(const unsigned char* url) override;
    platform::CocoaWebViewController* CreateSubWebView(const unsigned char* url) override;
    void WindowShown() override;
    void DownloadDidBegin(const unsigned char* url) override;
    bool GetDownloadDestination(const unsigned char* url, std::string& folder, unsigned char* name) override;
    void DownloadDidFinish(const unsigned char* url, const std::string& destination) override;

private:
    void SetStatus(const char* lead, ConstStringPtr text);

    CPCommandHandler* mHandler;
    CPPString mLocation;
    bool mIsFile = false;
    bool mLoading = false;
    CPPString mStatus;
};
