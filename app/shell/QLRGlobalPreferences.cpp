/*
 * Reads and writes the program-wide settings through the CPPreferences base class, and builds the
 * titles for the recent groups. Getters read their key at each call and fall back to a default,
 * except for the last group, which the constructor loads and SetLastGroup keeps current in memory.
 * Setters of several keys try every write, even after one has failed, and return true only if all
 * succeeded. The recent groups lie under keys numbered from 1 without gaps, a rule that
 * StoreRecentGroups keeps and GetRecentGroups depends on.
 */
#include "app/shell/QLRGlobalPreferences.h"

#include "framework/foundation/text/CPPString.h"
#include "platform/mail/MailClientSettings.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace {

CPPString Key(const char* text) {
    return CPPString::FromCString(text);
}

// The identification texts of the browsers, in the order of their numbers.
constexpr const char* kBrowserAgents[] = {
    "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) "
    "Version/17.0 Safari/605.1.15",
    "Mozilla/5.0 (X11; Linux x86_64; rv:115.0) Gecko/20100101 Firefox/115.0",
    "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 Safari/537.36 "
    "OPR/106.0.0.0",
    "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 Safari/537.36",
};

// Top, left, bottom, right: the arrays in the two window position methods follow this order and
// are matched to it by index.
constexpr const char* kWindowKeys[] = {
    "QLRMainWindow:Position:Top",
    "QLRMainWindow:Position:Left",
    "QLRMainWindow:Position:Bottom",
    "QLRMainWindow:Position:Right",
};

}  // namespace

QLRGlobalPreferences::QLRGlobalPreferences() : CPPreferences(CPPString()) {
    CPFileSpec file;
    if (GetFileSpec(Key("QLRLastGroup:Path"), file)) {
        mLastGroup = file;
        mHasLastGroup = true;
    }
}

// Leaves `file` untouched when there is no last group.
bool QLRGlobalPreferences::GetLastGroup(CPFileSpec& file) const {
    if (!mHasLastGroup)
        return false;
    file = mLastGroup;
    return true;
}

namespace {

CPPString RecentKey(int index) {
    return Key(("QLRRecentGroups:" + std::to_string(index)).c_str());
}

}  // namespace

std::vector<CPFileSpec> QLRGlobalPreferences::GetRecentGroups() const {
    std::vector<CPFileSpec> groups;
    for (int i = 1; i <= kMaxRecentGroups; ++i) {
        const CPPString key = RecentKey(i);
        // The first missing number ends the list, so keys after a gap would not be seen.
        if (!HasKey(key))
            break;
        CPFileSpec file;
        GetFileSpec(key, file);
        // An entry with an empty path is skipped, but those after it are still read.
        if (file.path[0] != 0)
            groups.push_back(file);
    }
    return groups;
}

// Writes the list from key 1 and removes the keys beyond its end: with three stored and two given,
// 1 and 2 are rewritten and 3 is removed. Groups past kMaxRecentGroups are not written.
bool QLRGlobalPreferences::StoreRecentGroups(const std::vector<CPFileSpec>& groups) {
    bool stored = true;
    for (int i = 1; i <= kMaxRecentGroups; ++i) {
        const CPPString key = RecentKey(i);
        if (static_cast<std::size_t>(i) <= groups.size())
            stored = SetFileSpec(key, groups[static_cast<std::size_t>(i - 1)]) && stored;
        else if (HasKey(key))
            stored = RemoveKey(key) && stored;
    }
    return stored;
}

bool QLRGlobalPreferences::AddRecentGroup(const CPFileSpec& file) {
    std::vector<CPFileSpec> groups = GetRecentGroups();
    // Erasing before inserting moves a known group to the front instead of listing it twice: A, B,
    // C with C added becomes C, A, B. The resize below then drops the oldest.
    std::erase_if(groups, [&file](const CPFileSpec& group) { return EqualFileSpecs(group, file); });
    groups.insert(groups.begin(), file);
    if (groups.size() > static_cast<std::size_t>(kMaxRecentGroups))
        groups.resize(kMaxRecentGroups);
    return StoreRecentGroups(groups);
}

bool QLRGlobalPreferences::RemoveRecentGroup(const CPFileSpec& file) {
    std::vector<CPFileSpec> groups = GetRecentGroups();
    std::erase_if(groups, [&file](const CPFileSpec& group) { return EqualFileSpecs(group, file); });
    // Storing the whole list again closes the gap: without B, A, B, C becomes A under 1 and C
    // under 2.
    return StoreRecentGroups(groups);
}

namespace {

// The folders of a file's path, outermost first (Mac Roman).
std::vector<std::string> FolderComponents(const CPFileSpec& file) {
    const std::string path(reinterpret_cast<const char*>(file.path + 1), file.path[0]);
    std::vector<std::string> folders;
    std::size_t start = 0;
    for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', start)) {
        // Skips the empty parts made by a leading or doubled slash. "/home/ann/Budget.soc" gives
        // "home" and "ann"; the file name has no slash after it and is left out.
        if (slash > start)
            folders.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return folders;
}

// The last `count` folders, or the whole path from the root when that is all of them.
std::string LastFolders(const std::vector<std::string>& folders, std::size_t count) {
    // For "home" and "ann", a count of 1 gives "ann" and 2 gives "/home/ann". The min below keeps
    // the unsigned subtraction from wrapping when count is larger than the list.
    std::string text = count >= folders.size() ? "/" : "";
    for (std::size_t n = folders.size() - std::min(count, folders.size()); n < folders.size(); ++n)
        text += folders[n] + (n + 1 < folders.size() ? "/" : "");
    return text;
}

}  // namespace

// Returns one title for each group, in the same order, so an index in one list fits the other. A
// name that occurs once stands alone; namesakes get as many of their last folders as it takes to
// tell them apart.
std::vector<CPPString> RecentGroupTitles(const std::vector<CPFileSpec>& groups) {
    std::vector<CPPString> names;
    std::vector<std::vector<std::string>> folders;
    for (const CPFileSpec& group : groups) {
        names.push_back(GetFileSpecName(group, false));
        folders.push_back(FolderComponents(group));
    }
    std::vector<CPPString> titles;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        std::vector<std::size_t> namesakes;
        for (std::size_t j = 0; j < groups.size(); ++j)
            if (j != i && EqualPStrings(names[i].GetPtr(), names[j].GetPtr(), true))
                namesakes.push_back(j);
        if (namesakes.empty()) {
            titles.push_back(names[i]);
            continue;
        }
        // For /home/ann/2023/Budget.soc and /home/bob/2023/Budget.soc, one folder gives "2023"
        // twice, while two give "ann/2023" and "bob/2023". The size test ends the search at the
        // whole path when namesakes share all their folders.
        std::size_t count = 1;
        while (count < folders[i].size() && std::any_of(namesakes.begin(), namesakes.end(), [&](std::size_t j) {
                   return LastFolders(folders[j], count) == LastFolders(folders[i], count);
               }))
            ++count;
        // 0xD1 is the em dash in Mac Roman, the encoding of the path bytes it is joined to.
        const std::string place = " \xD1 " + LastFolders(folders[i], count);
        titles.push_back(CPPString::ConcatTruncated(names[i].GetPtr(), CPPString::FromCStringTruncated(place.c_str(), 255).GetPtr(), 255));
    }
    return titles;
}

bool QLRGlobalPreferences::HasWebUserAgent() const {
    bool has = false;
    GetBoolean(Key("QLRWebViewHasUserAgent"), false, has);
    return has;
}

void QLRGlobalPreferences::GetWebUserAgent(StringPtr text) const {
    std::int32_t browser = qlr_web_browser::kSafari;
    GetLong(Key("QLRWebViewUserAgentBrowser"), qlr_web_browser::kSafari, browser);
    // The stored number is checked before it serves as an index; browsers count from 1, the table
    // from 0.
    if (browser < qlr_web_browser::kSafari || browser > qlr_web_browser::kChrome)
        browser = qlr_web_browser::kSafari;
    const CPPString agent = CPPString::FromCString(kBrowserAgents[browser - 1]);
    // A stored text takes precedence, and the chosen browser's text is only the fallback.
    GetString(Key("QLRWebViewUserAgent"), agent, text);
}

bool QLRGlobalPreferences::GetSmtpSettings(StringPtr server, std::int32_t& port, bool& authentication,
                                           StringPtr login, StringPtr password) const {
    // The server key alone decides whose settings apply. SetSmtpSettings writes it, so after a
    // successful save the mail client is no longer asked, whatever the saved server is.
    if (!HasKey(Key("QLRSMTP:Server"))) {
        // The desktop mail client's account until the program has its own.
        std::uint32_t clientPort = static_cast<std::uint32_t>(port);
        std::uint8_t clientAuthentication = authentication ? 1 : 0;
        // Port and authentication go through copies of the types this call takes, and come back
        // only on success; otherwise the caller's values stand. The method returns true either
        // way.
        if (platform::ReadMailClientSmtpAccounts(server, clientPort, clientAuthentication, login, password)) {
            port = static_cast<std::int32_t>(clientPort);
            authentication = clientAuthentication != 0;
        }
        return true;
    }
    const CPPString empty;
    GetString(Key("QLRSMTP:Server"), empty, server);
    // 25 is the standard SMTP port.
    GetLong(Key("QLRSMTP:Port"), 25, port);
    GetBoolean(Key("QLRSMTP:HasAuthentification"), false, authentication);
    // Without authentication the caller gets empty texts, not what its buffers held or what is
    // still stored.
    login[0] = 0;
    password[0] = 0;
    if (authentication) {
        GetString(Key("QLRSMTP:Login"), empty, login);
        GetString(Key("QLRSMTP:Password"), empty, password);
    }
    return true;
}

// Login and password are stored even with authentication off, so turning it on again brings them
// back.
bool QLRGlobalPreferences::SetSmtpSettings(ConstStringPtr server, std::int32_t port, bool authentication,
                                           ConstStringPtr login, ConstStringPtr password) {
    bool stored = SetString(Key("QLRSMTP:Server"), server);
    stored = SetLong(Key("QLRSMTP:Port"), port) && stored;
    stored = SetBoolean(Key("QLRSMTP:HasAuthentification"), authentication) && stored;
    stored = SetString(Key("QLRSMTP:Login"), login) && stored;
    return SetString(Key("QLRSMTP:Password"), password) && stored;
}

void QLRGlobalPreferences::GetMainWindowPosition(Rect& position) const {
    std::int16_t* sides[] = {&position.top, &position.left, &position.bottom, &position.right};
    const Rect& defaults = kDefaultMainWindowPosition;
    const std::int16_t fallbacks[] = {defaults.top, defaults.left, defaults.bottom, defaults.right};
    // Each side has its own fallback, so one missing key does not discard the other three.
    for (int i = 0; i < 4; ++i)
        GetShort(Key(kWindowKeys[i]), fallbacks[i], *sides[i]);
}

bool QLRGlobalPreferences::SetMainWindowPosition(const Rect& position) {
    const std::int16_t sides[] = {position.top, position.left, position.bottom, position.right};
    bool stored = true;
    for (int i = 0; i < 4; ++i)
        stored = SetShort(Key(kWindowKeys[i]), sides[i]) && stored;
    return stored;
}

bool QLRGlobalPreferences::IsLeftViewVisible() const {
    bool visible = true;
    GetBoolean(Key("QLRLeftView:Visible"), true, visible);
    return visible;
}

bool QLRGlobalPreferences::SetLeftViewVisible(bool visible) {
    return SetBoolean(Key("QLRLeftView:Visible"), visible);
}

void QLRGlobalPreferences::GetLeftSplitterPosition(std::int32_t& horizontal, std::int32_t& vertical) const {
    // 220 and 200 serve until a position has been stored.
    GetLong(Key("QLRLeftSplitter:Position:H"), 220, horizontal);
    GetLong(Key("QLRLeftSplitter:Position:V"), 200, vertical);
}

bool QLRGlobalPreferences::SetLeftSplitterPosition(std::int32_t horizontal, std::int32_t vertical) {
    const bool stored = SetLong(Key("QLRLeftSplitter:Position:H"), horizontal);
    return SetLong(Key("QLRLeftSplitter:Position:V"), vertical) && stored;
}

// Memory is updated first, so GetLastGroup gives this file even if storing fails. The recent list
// is updated in its own statement, so that a failed write of the path cannot skip it.
bool QLR5GlobalPreferences::SetLastGroup(const CPFileSpec& file) {
    mLastGroup = file;
    mHasLastGroup = true;
    const bool recent = AddRecentGroup(file);
    return SetFileSpec(Key("QLRLastGroup:Path"), file) && recent;
}
