#pragma once
// The bank's web site of one account in an embedded web view: the account's site address loaded
// and browsed, statements downloaded from it filed into the accounts the user chooses (text
// statements for the internet reconciliation, PDF statements under their number), the bank
// balance read from the selected text, the login typed into the page. Traces for diagnosing a
// site go to the desktop, only in the debug mode asked for with Alt held at construction.

#include "app/account/QLRCompteModule.h"
#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/internet/web/CPWebView.h"

#include <cstdint>
#include <string>

class QLRCompteWebBottomView;
class QLRCompteWebView;

class QLRCompteWeb : public QLRCompteModule {
public:
    static constexpr std::int16_t kModuleID = 1071;
    static constexpr OSType kModuleKind = FourCC("eWeb");

    // Asks about debug mode when Alt is held.
    explicit QLRCompteWeb(QLRCompte& compte);

    virtual void Open(CPWindow* window);
    // The end of every download, with the statement file.
    virtual void DownloadFinished(const CPFileSpec& file);
    // The pane shows the account's internet reconciliation, which deletes this module.
    virtual void ShowReconciliation() {}
    // The pane's address field: none in the module itself.
    virtual void GetAddressText(StringPtr address) { address[0] = 0; }
    virtual void SetAddressText(ConstStringPtr) {}
    virtual void GoToAddress(ConstStringPtr address);
    virtual void RememberAddress(ConstStringPtr address);
    virtual void OpenInBrowser(ConstStringPtr address);
    virtual void ReadBalance();
    virtual void InsertLogin();

    void LoadBankSite();

    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    OSType GetModuleKind() override { return kModuleKind; }

    // Made, placed and deleted by the pane.
    void SetWebView(QLRCompteWebView* webView) { mWebView = webView; }
    QLRCompteWebView* GetWebView() const { return mWebView; }
    void SetStatusView(QLRCompteWebBottomView* view) { mStatusView = view; }
    QLRCompteWebBottomView* GetStatusView() const { return mStatusView; }

    // Process-wide, never turned off once on.
    static bool IsDebugMode();
    static void SetDebugMode();
    // A trace record of TAB-separated fields into a desktop file ("QLR_WEB_LOG", "QLR_WEB_LINK",
    // "QLR_WEB_MIME"), in debug mode only.
    static void Trace(const char* file, ConstStringPtr first, ConstStringPtr second = nullptr);
    static void Trace(const char* text);

private:
    static bool IsPdfNameOf(const CPFileSpec& file);

    QLRCompteWebView* mWebView = nullptr;
    QLRCompteWebBottomView* mStatusView = nullptr;
};

class QLRCompteWebView : public CPWebView {
public:
    // The module runs the bank pages' call-back links. The pane gives no owner and no parent; a
    // window a page opened gives both, and the parent keeps the owner among its page windows.
    QLRCompteWebView(QLRCompteWeb* module, CPWindowOwner* owner, QLRCompteWebView* parentView, CPPaneContainer* window,
                     CPPaneContainer* parent, std::uint32_t id, std::int32_t left, std::int32_t top,
                     std::int32_t width, std::int32_t height, std::uint32_t resizeFlags);
    // Leaves the parent's page windows, then closes its own.
    ~QLRCompteWebView() override;

    // Kept here and in every view up to the pane's, which so holds the last download's.
    virtual void SetStatementFile(bool flag, const CPFileSpec* file);

    bool IsCallbackURL(const unsigned char* scheme, const unsigned char* host, const unsigned char* path,
                       const unsigned char* query) override;
    bool IsDownloadFile(const unsigned char* host, const unsigned char* path, const unsigned char* query) override;
    bool IsDownloadMimeType(const unsigned char* url, const unsigned char* mimeType) override;
    void LoadStarted(const unsigned char* url) override;
    platform::CocoaWebViewController* CreateSubWebView(const unsigned char* url) override;
    void DownloadDidBegin(const unsigned char* url) override;
    // Always: the temporary folder, under the download name.
    bool GetDownloadDestination(const unsigned char* url, std::string& folder, unsigned char* name) override;
    // Files the download, then tells the module as its very last step.
    void DownloadDidFinish(const unsigned char* url, const std::string& destination) override;

    bool GetStatementFlag() const { return mStatementFlag != 0; }
    const CPFileSpec& GetStatementFile() const { return mStatementFile; }
    const CPFileSpec& GetDownloadFile() const { return mDownloadFile; }
    std::uint32_t CountPageWindows() const { return mPageWindows.GetCount(); }

    // "QLRWebViewTextShownHost": the pages of that host show their plain text replies; none by default.
    static void GetTextShownHost(StringPtr host);

private:
    void FileTextDownload();
    void FilePdfDownload();

    QLRCompteWeb* mModule;
    CPWindowOwner* mOwner;
    QLRCompteWebView* mParentView;
    CPObjectArray_T<CPWindowOwner> mPageWindows{5};
    CPFileSpec mStatementFile{};
    std::uint8_t mStatementFlag = 0;
    std::uint8_t mOwnDestination = 0;
    std::uint8_t mPdfPending = 0;
    std::uint8_t mTextPending = 0;
    CPFileSpec mDownloadFile{};
};

// The pane's status line in the main window's bottom bar.
class QLRCompteWebBottomView : public CPWebStatusView {
public:
    QLRCompteWebBottomView(QLRCompteWeb* module, CPWebView* webView, CPPaneContainer* window, CPPaneContainer* parent,
                           std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width,
                           std::int32_t height, std::uint32_t resizeFlags, std::uint8_t flag);
    ~QLRCompteWebBottomView() override;

private:
    QLRCompteWeb* mModule;
};
