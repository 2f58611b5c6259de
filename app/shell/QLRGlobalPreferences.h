#pragma once
// The application's global preferences: the keys of the whole application in the preferences
// store (each group and account keeps its own settings in its file). The SMTP password is kept
// as the store keeps every value, in the user's own file; nothing here logs or shows it.

#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/settings/CPPreferences.h"
#include "framework/foundation/text/CPTypes.h"

#include <cstdint>
#include <vector>

// The browsers whose identification the embedded web view can send ("QLRWebViewUserAgentBrowser").
namespace qlr_web_browser {
constexpr std::int32_t kSafari = 1;
constexpr std::int32_t kFirefox = 2;
constexpr std::int32_t kOpera = 3;
constexpr std::int32_t kChrome = 4;
}  // namespace qlr_web_browser

class QLRGlobalPreferences : public CPPreferences {
public:
    // Reads the last group ("QLRLastGroup:Path").
    QLRGlobalPreferences();

    // The last group: known only when its stored place holds a file.
    bool GetLastGroup(CPFileSpec& file) const;

    // The recent groups ("QLRRecentGroups:1" to ":10"), the latest first, as they were stored:
    // a place whose file is gone stays until it is removed.
    static constexpr int kMaxRecentGroups = 10;
    std::vector<CPFileSpec> GetRecentGroups() const;
    // The group comes first, once; the oldest beyond ten go. True when it reached the disk.
    bool AddRecentGroup(const CPFileSpec& file);
    bool RemoveRecentGroup(const CPFileSpec& file);

    // "QLRWebViewHasUserAgent": whether web views send a browser's identification; off by default.
    bool HasWebUserAgent() const;
    // "QLRWebViewUserAgent", by default the identification of the browser chosen in
    // "QLRWebViewUserAgentBrowser" (1 to 4; any other value counts as 1).
    void GetWebUserAgent(StringPtr text) const;

    // Always true. With "QLRSMTP:Server" stored: the server, the port ("QLRSMTP:Port", 25 when
    // absent), the authentication flag ("QLRSMTP:HasAuthentification", false when absent) and,
    // only when the flag is on, "QLRSMTP:Login" and "QLRSMTP:Password" (else both empty).
    // Without it the desktop mail client's account fills them (ReadMailClientSmtpAccounts), and
    // what it does not fill keeps the caller's value.
    bool GetSmtpSettings(StringPtr server, std::int32_t& port, bool& authentication, StringPtr login,
                         StringPtr password) const;
    // Stores the five; true when every one reached the disk.
    bool SetSmtpSettings(ConstStringPtr server, std::int32_t port, bool authentication, ConstStringPtr login,
                         ConstStringPtr password);

    // The main window's frame at the first start: the operation list's columns read whole in it,
    // and it fits a screen of 1280 by 800 points under a desktop's panel.
    static constexpr Rect kDefaultMainWindowPosition{20, 20, 780, 1260};
    // "QLRMainWindow:Position:Top", ":Left", ":Bottom", ":Right"; by default
    // kDefaultMainWindowPosition.
    void GetMainWindowPosition(Rect& position) const;
    bool SetMainWindowPosition(const Rect& position);
    // "QLRLeftView:Visible"; true by default.
    bool IsLeftViewVisible() const;
    bool SetLeftViewVisible(bool visible);
    // "QLRLeftSplitter:Position:H" and ":V"; by default 220 and 200.
    void GetLeftSplitterPosition(std::int32_t& horizontal, std::int32_t& vertical) const;
    bool SetLeftSplitterPosition(std::int32_t horizontal, std::int32_t vertical);

protected:
    bool StoreRecentGroups(const std::vector<CPFileSpec>& groups);

    CPFileSpec mLastGroup{};
    bool mHasLastGroup = false;
};

// How the recent groups read in the menu and the sidebar, in their order: each by its name; two
// or more of one name (a group and its copy) each followed by " \xD1 " and the last components of
// its folder, as many as tell it from the others (the whole path when none do).
std::vector<CPPString> RecentGroupTitles(const std::vector<CPFileSpec>& groups);

class QLR5GlobalPreferences : public QLRGlobalPreferences {
public:
    // Keeps the group as the last group and stores its place, and puts it first among the recent
    // groups; true when it reached the disk.
    bool SetLastGroup(const CPFileSpec& file);
};
