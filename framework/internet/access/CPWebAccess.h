#pragma once
// The script runner with the web commands: pages fetched in named sessions that share one cookie
// jar, kept under names and walked with their marker, form inputs filled and read, an address
// shown to the user. What a script fetched goes when the script gives up.

#include "framework/internet/access/CPBrowserTarget.h"
#include "framework/internet/html/CPHtmlWebPage.h"
#include "framework/internet/html/CPHtmlWebSession.h"
#include "framework/internet/script/CPSimpleScriptRunner.h"

#include <cstdint>
#include <memory>
#include <vector>

// Two records may name one object (a script registering what another registered): each holds
// its share, so none is ever left with a deleted object.
struct WebAccessSession {
    std::uint64_t scriptId = 0;
    Str255 name = {0};
    std::shared_ptr<CPHtmlWebSession> session;
};

struct WebAccessPage {
    std::uint64_t scriptId = 0;
    Str255 name = {0};
    std::shared_ptr<CPHtmlWebPage> page;
};

class CPWebAccess : public CPSimpleScriptRunner {
public:
    CPWebAccess(void* owner, const CPFolderRef& basePlace);
    ~CPWebAccess() override;

    bool HandleCommand(std::uint64_t scriptId, CPSimpleScriptReader& reader, ConstStringPtr command,
                       bool hasParameters, bool& stop) override;
    // CALLBACK goes on.
    bool Callback(const std::vector<CPSimpleScriptCallBackParam>& parameters) override;
    // The pages, then the sessions of that id (0: all), then the labels and variables.
    bool ForgetScript(std::uint64_t scriptId) override;

    // "_DATE", "_JOUR", "_MOIS" and "_ANNEE" of today, under id 0.
    virtual void SetDateVariables();
    // Not owned (the web view pane); null: the desktop's browser.
    virtual void SetBrowserTarget(CPBrowserTarget* view) { mBrowser = view; }
    // Web addresses only: a script's "file:" or "javascript:" address is shown nowhere.
    virtual void OpenInBrowser(ConstStringPtr url);

    // Names compare in any case and accent; the last record of a name wins.
    std::shared_ptr<CPHtmlWebSession> FindSession(ConstStringPtr name) const;
    void AddSession(std::uint64_t scriptId, ConstStringPtr name, std::shared_ptr<CPHtmlWebSession> session);
    std::shared_ptr<CPHtmlWebPage> FindPage(ConstStringPtr name) const;
    void AddPage(std::uint64_t scriptId, ConstStringPtr name, std::shared_ptr<CPHtmlWebPage> page);
    void DeletePages(std::uint64_t scriptId);
    void DeleteSessions(std::uint64_t scriptId);

    CPHtmlCookieJar& GetCookieJar() { return mCookies; }
    CPBrowserTarget* GetBrowserTarget() const { return mBrowser; }

private:
    bool DoDownload(std::uint64_t scriptId, CPSimpleScriptReader& reader, bool hasParameters);
    bool DoSetMarker(std::uint64_t scriptId, CPSimpleScriptReader& reader, bool hasParameters);
    bool DoGetMarker(std::uint64_t scriptId, CPSimpleScriptReader& reader, bool hasParameters);
    bool DoNewSession(std::uint64_t scriptId, CPSimpleScriptReader& reader, bool hasParameters);
    bool DoSetInput(std::uint64_t scriptId, CPSimpleScriptReader& reader, bool hasParameters);
    bool DoGetInput(std::uint64_t scriptId, CPSimpleScriptReader& reader, bool hasParameters);
    bool DoBrowser(std::uint64_t scriptId, CPSimpleScriptReader& reader, bool hasParameters);
    // A failed command's ONERROR: "RETURN" forgets the script and stops, a label is jumped to.
    bool OnError(std::uint64_t scriptId, CPSimpleScriptReader& reader, ConstStringPtr onError, bool& stop);

    std::vector<WebAccessSession> mSessions;
    std::vector<WebAccessPage> mPages;
    CPHtmlCookieJar mCookies;
    CPBrowserTarget* mBrowser = nullptr;
};
