#include "model/context/QLRInternetServices.h"

#include "framework/foundation/settings/CPPreferences.h"
#include "framework/foundation/text/CPPString.h"

namespace {
QLRInternetServices gNoInternetServices;
QLRInternetServices* gInternetServices = nullptr;

constexpr const char* kMakerHostKey = "MakerHost";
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
    CPPreferences prefs(CPPString::FromCString("Quillora"));
    Str255 host;
    if (!prefs.GetString(CPPString::FromCString(kMakerHostKey), CPPString(), host)) return {};
    return std::string(reinterpret_cast<const char*>(host + 1), host[0]);
}

bool SetMakerHost(const std::string& host) {
    CPPreferences prefs(CPPString::FromCString("Quillora"));
    return prefs.SetString(CPPString::FromCString(kMakerHostKey), CPPString::FromCString(host.c_str()));
}
