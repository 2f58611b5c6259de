/*
 * Builds queries to the maker's web service, sends them through the installed services object and
 * picks values out of the answer. AskMakerService takes its address from MakerServiceAddress and
 * downloads through GetInternetServices; MakerServiceValue can then search the text it returns.
 * With nothing installed, the base class's methods answer, and they report failure.
 */
#include "model/context/QLRInternetServices.h"

#include "framework/foundation/core/SystemHelpers.h"
#include "framework/internet/settings/CPWebServiceSettings.h"

namespace {
QLRInternetServices gNoInternetServices;
QLRInternetServices* gInternetServices = nullptr;
}  // namespace

bool QLRInternetServices::DownloadUrlToHandle(const std::string&, Handle& handle) {
    handle = nullptr;
    return false;
}

bool QLRInternetServices::DownloadUrlToFile(const std::string&, const CPFileSpec&, OSType, OSType) {
    return false;
}

bool QLRInternetServices::IsInternetReachable() {
    return false;
}

bool QLRInternetServices::IsHostReachable(const std::string&) {
    return false;
}

bool QLRInternetServices::LookupSharePrice(ConstStringPtr, ConstStringPtr, double&, StringPtr, std::string&,
                                           std::string& errorText) {
    // Wipes text left from an earlier call; the price, name and page address stay as the caller
    // passed them.
    errorText.clear();
    return false;
}

QLRInternetServices& GetInternetServices() {
    return gInternetServices != nullptr ? *gInternetServices : gNoInternetServices;
}

void SetInternetServices(QLRInternetServices* services) {
    gInternetServices = services;
}

std::string GetMakerHost() {
    return GetMakerHostPreference();
}

bool SetMakerHost(const std::string& host) {
    return SetMakerHostPreference(host);
}

std::string MakerServiceAddress(const std::string& query, const std::string& extra) {
    const std::string host = GetMakerHost();
    if (host.empty())
        return {};
    Str255 version;
    GetApplicationVersion(version);
    // Byte 0 of the Pascal string is its length and the text starts at byte 1: "5.2" is held as 3,
    // '5', '.', '2'.
    return "https://" + host + "/index.php?query=" + query + "&product=QLR&version=" +
           std::string(reinterpret_cast<const char*>(version + 1), version[0]) + "&platform=LINUX&loc=FR" + extra;
}

std::string MakerServiceValue(const std::string& answer, const std::string& name) {
    std::size_t start = 0;
    while (start < answer.size()) {
        std::size_t end = answer.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = answer.size();
        const std::string line = answer.substr(start, end - start);
        const std::size_t tab = line.find('\t');
        // Everything before the first tab must equal the name, so "price" does not match a line
        // named "price2"; the first match wins and later tabs stay in the value.
        if (tab != std::string::npos && line.compare(0, tab, name) == 0)
            return line.substr(tab + 1);
        // After CR LF this lands on the LF and gives an empty line, which has no tab and is
        // skipped.
        start = end + 1;
    }
    return {};
}

bool AskMakerService(const std::string& query, const std::string& extra, std::string& answer) {
    answer.clear();
    const std::string address = MakerServiceAddress(query, extra);
    Handle data = nullptr;
    if (address.empty() || !GetInternetServices().DownloadUrlToHandle(address, data) || data == nullptr)
        return false;
    answer.assign(reinterpret_cast<const char*>(platform::HandleData(data)), platform::GetHandleSize(data));
    // The bytes are already copied into the answer, and the handle is ours to release.
    platform::DisposeHandle(data);
    return true;
}
