#include "framework/internet/web/CPWebLinks.h"

#include "framework/foundation/text/CPPString.h"
#include "platform/network/NetworkPolicy.h"

#include <initializer_list>
#include <string>

namespace {

bool EndsWithAny(ConstStringPtr text, std::initializer_list<const char*> ends) {
    for (const char* end : ends)
        if (PStringEndsWith(text, CPPString::FromCString(end).GetPtr(), false))
            return true;
    return false;
}

}  // namespace

bool IsDownloadFilePath(ConstStringPtr path) {
    return path != nullptr && EndsWithAny(path, {".txt", ".qif", ".ofx", ".csv"});
}

bool IsDownloadMimeTypeName(ConstStringPtr mimeType) {
    if (mimeType == nullptr)
        return false;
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
    command = PStringToNum(CPPString::FromSubstring(query, 5, query[0] - 4).GetPtr());
    return true;
}

bool IsOwnPageHost(ConstStringPtr host) {
    if (host == nullptr || host[0] == 0)
        return true;
    const std::string name(reinterpret_cast<const char*>(host + 1), host[0]);
    // A bare name only: nothing in it may make the gate read another host or a port.
    if (name.find_first_of(":/@?#[]\\%") != std::string::npos)
        return false;
    return platform::GetNetworkPolicy().Allows("https://" + name + "/");
}
