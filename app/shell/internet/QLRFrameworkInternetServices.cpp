/*
 * Carries out the program's internet requests by turning UTF-8 arguments into Mac Roman Pascal
 * strings and calling the framework's global functions of the same purpose. Text that cannot be
 * converted makes a request fail before any network call. Installing the services also ties the
 * network policy to the maker host preference, so that a change of host moves the permission from
 * the old one to the new.
 */
#include "app/shell/internet/QLRFrameworkInternetServices.h"

#include "framework/foundation/text/CharacterSets.h"
#include "framework/internet/html/CPHtmlWebSession.h"
#include "framework/internet/net/CPReachability.h"
#include "framework/internet/service/CPWorkSpace.h"
#include "framework/internet/settings/CPWebServiceSettings.h"
#include "platform/network/NetworkPolicy.h"
#include "platform/network/Reachability.h"
#include "platform/text/TextServices.h"

namespace {

constexpr int kHttpsPort = 443;

// The maker's host as the gate lists it: its own port, else the https one.
bool MakerHostEntry(const std::string& makerHost, std::string& host, int& port) {
    if (makerHost.empty() || !platform::SplitHostAndPort(makerHost, host, port))
        return false;
    // A port of -1 means that the text named none, so a bare host is listed with 443, while one
    // written with port 8443 keeps 8443.
    if (port == -1)
        port = kHttpsPort;
    return true;
}

void FollowMakerHost(const std::string& oldHost, const std::string& newHost) {
    // The edits are made on a copy and put in force by one call at the end.
    platform::NetworkPolicy policy = platform::GetNetworkPolicy();
    std::string host;
    int port = -1;
    // Forgetting comes before allowing: if both names give the same host and port, the entry must
    // end up allowed. An empty old name skips this step.
    if (MakerHostEntry(oldHost, host, port))
        policy.ForgetHost(host, port);
    if (MakerHostEntry(newHost, host, port))
        policy.AllowHost(host, port);
    platform::SetNetworkPolicy(policy);
}

}  // namespace

bool QLRFrameworkInternetServices::DownloadUrlToHandle(const std::string& address, Handle& handle) {
    // The caller finds a null handle even when the address cannot be converted.
    handle = nullptr;
    Str255 url;
    if (!UTF8TextToMacRomanPString(address, url))
        return false;
    return ::DownloadUrlToHandle(url, &handle);
}

bool QLRFrameworkInternetServices::DownloadUrlToFile(const std::string& address, const CPFileSpec& file,
                                                     OSType creator, OSType type) {
    Str255 url;
    if (!UTF8TextToMacRomanPString(address, url))
        return false;
    return ::DownloadUrlToFile(url, file, creator, type);
}

bool QLRFrameworkInternetServices::IsInternetReachable() {
    return ::IsInternetReachable();
}

bool QLRFrameworkInternetServices::IsHostReachable(const std::string& host) {
    std::string name;
    int port = -1;
    Str255 pascalName;
    // The port is split off and dropped, since the reachability test takes only a name.
    if (!platform::SplitHostAndPort(host, name, port) || !UTF8TextToMacRomanPString(name, pascalName))
        return false;
    return ::IsHostReachable(pascalName);
}

bool QLRFrameworkInternetServices::LookupSharePrice(ConstStringPtr name, ConstStringPtr isin, double& price,
                                                    StringPtr outName, std::string& pageAddress,
                                                    std::string& errorText) {
    // Both start as empty strings so that they can be read below even if the request writes
    // nothing to them.
    Str255 page = {0};
    Str255 error = {0};
    const bool found = RequestStockExchangeValue(platform::PStringToUtf8(name), platform::PStringToUtf8(isin), &price,
                                                 outName, page, error);
    // The caller's page address is kept when none comes back, whereas the error text is
    // overwritten on success as well.
    if (page[0] != 0)
        pageAddress = platform::PStringToUtf8(page);
    errorText = platform::PStringToUtf8(error);
    return found;
}

void InstallFrameworkInternetServices() {
    // One for the whole process: the documents keep reaching it until it ends.
    static QLRFrameworkInternetServices services;
    SetInternetServices(&services);
    // The present preference is applied by hand because the observer is set only afterwards; the
    // empty old host means there is nothing to forget.
    FollowMakerHost("", GetMakerHostPreference());
    SetMakerHostObserver(FollowMakerHost);
}
