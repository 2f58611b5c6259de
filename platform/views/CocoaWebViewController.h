#pragma once
// The platform side of a web pane, free of Qt: a Qt WebEngine view whose navigations, loads,
// script panels, new windows and downloads become the pane's calls (WebViewClient), and what the
// pane asks of its page: loading, history, text size, copy, printing and scripts. Only the
// programs that show web pages link it (qlr_platform_web).

#include "platform/views/CocoaViewController.h"
#include "platform/views/WebViewClient.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The engine's sandbox, a function of the effective user id: off for root, where it cannot run.
bool WebEngineSandboxed(unsigned effectiveUserId);
// Before the engine first starts: turns the sandbox off when the program runs as root, writing
// one trace line saying so, and leaves the engine's start report out of Qt's messages. Later
// calls do nothing. The controller calls it.
void PrepareWebEngine();

class CocoaWebViewController : public CocoaViewController {
public:
    CocoaWebViewController(PaneClient* pane, WebViewClient* webView, const ViewRect& frame);
    ~CocoaWebViewController() override;

    // None detaches: loading stops and nothing is called any more.
    void SetCPWebView(WebViewClient* webView);
    WebViewClient* GetCPWebView() const { return mWebView; }
    void SetCPPane(PaneClient* pane) override;

    // UTF-8 texts. An address is loaded as it is written.
    void SetURL(const std::string& url);
    void SetFilePath(const std::string& path);
    void SetUserAgent(const std::string& agent);
    std::string GetUserAgent() const;

    bool CanGoBack() const;
    void GoBack();
    bool CanGoForward() const;
    void GoForward();
    void Reload();
    void StopLoading();
    bool CanMakeTextLarger() const;
    void MakeTextLarger();
    bool CanMakeTextSmaller() const;
    void MakeTextSmaller();
    bool CanCopy() const { return true; }
    void Copy();
    // The page's selection put on the clipboard as plain text at once (the engine's own copy
    // reaches the clipboard later).
    void CopySelection();
    // At the page's insertion point.
    void InsertText(const std::string& text);
    void PageSetup();
    void Print();

    // Calls the page's script function with the texts as its arguments (none left out) and
    // waits for its answer: true when it returned a value.
    bool CallJavaScript(const std::string& function, const std::vector<std::optional<std::string>>& arguments);
    // A key of the page's window object, as a text: false when it is missing.
    bool SetScriptValue(const std::string& key, const std::string& value);
    bool GetScriptValue(const std::string& key, std::string& value);

    // Thin input borders in the page and its frames, after each load.
    void Bug();

    struct Impl;

private:
    std::unique_ptr<Impl> mImpl;
    WebViewClient* mWebView;
};

}  // namespace platform
