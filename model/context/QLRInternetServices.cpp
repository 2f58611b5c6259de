#include "model/context/QLRInternetServices.h"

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
