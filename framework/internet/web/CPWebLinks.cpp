/*
 * Decides from Pascal strings alone what a link or reply is: a file to download, a call-back link
 * that carries a command number, or a page of the program's own. The call-back test for a whole
 * address cuts it into path and query and passes them to the test for separate parts. The own-page
 * test relies on the folder list set by SetOwnPageFolders and on the network policy for https
 * hosts. Until the list is set, no file page counts as the program's own.
 */
#include "framework/internet/web/CPWebLinks.h"

#include "framework/foundation/text/CPPString.h"
#include "platform/network/NetworkPolicy.h"
#include "platform/text/TextServices.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

bool EndsWithAny(ConstStringPtr text, std::initializer_list<const char*> ends) {
    for (const char* end : ends)
        if (PStringEndsWith(text, CPPString::FromCString(end).GetPtr(), false))
            return true;
    return false;
}

std::vector<std::string>& OwnPageFolders() {
    static std::vector<std::string> folders;
    return folders;
}

// Inside a folder, with no "." or ".." step that could climb out of it.
bool IsInOwnPageFolder(const std::string& path) {
    // Each step that starts with a dot is cut out and compared whole. In "/data/../x" the match at
    // 5 ends at the slash at 8 and gives "..", so the path is refused, while "/data/.hidden"
    // passes.
    for (std::size_t at = path.find("/."); at != std::string::npos; at = path.find("/.", at + 1)) {
        const std::size_t end = path.find('/', at + 1);
        const std::string step = path.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
        if (step == "." || step == "..")
            return false;
    }
    for (const std::string& folder : OwnPageFolders()) {
        // The slash after the folder keeps out neighbours: with "/app/Pages", the path
        // "/app/PagesOld/a.html" has "O" where the slash must be. Folders must therefore be listed
        // without a trailing slash, and the comparison is exact to the byte. The folder itself,
        // with nothing after the slash, does not match.
        if (!folder.empty() && path.size() > folder.size() + 1 && path.compare(0, folder.size(), folder) == 0 &&
            path[folder.size()] == '/')
            return true;
    }
    return false;
}

}  // namespace

bool IsDownloadFilePath(ConstStringPtr path) {
    return path != nullptr && EndsWithAny(path, {".txt", ".qif", ".ofx", ".csv"});
}

bool IsDownloadMimeTypeName(ConstStringPtr mimeType) {
    if (mimeType == nullptr)
        return false;
    // The whole name must match, so the type is passed without any parameters after it.
    for (const char* type : {"text/tab-separated-value", "text/plain", "text/csv", "text/xml", "application/x-csv"})
        if (EqualPStrings(mimeType, CPPString::FromCString(type).GetPtr(), false))
            return true;
    return false;
}

bool GetCallbackCommand(ConstStringPtr path, ConstStringPtr query, std::int32_t& command) {
    if (path == nullptr || query == nullptr ||
        !PStringEndsWith(path, CPPString::FromCString("callback").GetPtr(), false) ||
        !PStringBeginsWith(query, CPPString::FromCString("cmd=").GetPtr(), false))
        return false;
    // Pascal positions count from one, so the number starts at 5: "cmd=42" has length 6 and gives
    // 2 characters, "42". The command is left alone when the link is not a call-back.
    command = PStringToNum(CPPString::FromSubstring(query, 5, query[0] - 4).GetPtr());
    return true;
}

bool GetAddressCallbackCommand(ConstStringPtr address, std::int32_t& command) {
    if (address == nullptr)
        return false;
    const std::string text(reinterpret_cast<const char*>(address + 1), address[0]);
    const std::size_t mark = text.find('?');
    if (mark == std::string::npos)
        return false;
    const std::size_t fragment = text.find('#', mark);
    const std::size_t end = fragment == std::string::npos ? text.size() : fragment;
    // One-based positions in the Pascal string.
    return GetCallbackCommand(CPPString::FromSubstring(address, 1, static_cast<int>(mark)).GetPtr(),
                              CPPString::FromSubstring(address, static_cast<int>(mark) + 2,
                                                       static_cast<int>(end - mark - 1))
                                  .GetPtr(),
                              command);
}

void SetOwnPageFolders(std::vector<std::string> folders) {
    OwnPageFolders() = std::move(folders);
}

bool IsOwnPage(ConstStringPtr scheme, ConstStringPtr host, ConstStringPtr path) {
    if (scheme == nullptr || host == nullptr || path == nullptr)
        return false;
    // A file address with a host is refused. The path is converted because the folders are held in
    // UTF-8.
    if (EqualPStrings(scheme, CPPString::FromCString("file").GetPtr(), false))
        return host[0] == 0 && IsInOwnPageFolder(platform::PStringToUtf8(path));
    if (!EqualPStrings(scheme, CPPString::FromCString("https").GetPtr(), false) || host[0] == 0)
        return false;
    const std::string name(reinterpret_cast<const char*>(host + 1), host[0]);
    // A bare name only: nothing in it may make the gate read another host or a port.
    if (name.find_first_of(":/@?#[]\\%") != std::string::npos)
        return false;
    // Only the host is put to the policy; the path plays no part for https.
    return platform::GetNetworkPolicy().Allows("https://" + name + "/");
}
