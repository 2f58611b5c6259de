/*
 * Turns the platform's answer about the network into small status numbers, tests whether a host's
 * name resolves, and passes addresses on to the desktop. Both tests ask the platform again at each
 * call, and nothing is remembered between calls. An address reaches the desktop only after its
 * scheme has been checked, and the caller gets the same answer whether it was opened or dropped.
 */
#include "framework/internet/net/CPReachability.h"

#include "platform/files/DesktopServices.h"
#include "platform/network/Reachability.h"
#include "platform/text/TextServices.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

// Pages and scripts hand these addresses over: a file or custom scheme would have the desktop
// run whatever it names.
bool IsBrowserAddress(const std::string& address) {
    const std::size_t colon = address.find(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    std::string scheme = address.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme == "mailto" || scheme == "callto")
        return address.size() > colon + 1;
    if (scheme != "http" && scheme != "https")
        return false;
    return address.compare(colon, 3, "://") == 0 && address.size() > colon + 3;
}

}  // namespace

bool GetInternetStatus(std::uint8_t* status) {
    switch (platform::SystemReachability()) {
    case platform::Reachability::kOnline:
        *status = 3;
        return true;
    case platform::Reachability::kConnectionRequired:
        *status = 2;
        return true;
    case platform::Reachability::kDisconnected:
        *status = 1;
        return true;
    case platform::Reachability::kNoAnswer:
        break;
    }
    return false;
}

bool IsInternetReachable() {
    std::uint8_t status = 0;
    return GetInternetStatus(&status) && status == 3;
}

bool IsHostReachable(ConstStringPtr host) {
    const platform::Reachability network = platform::SystemReachability();
    // Tested before the name look-up, which is then not tried without a network.
    // kConnectionRequired does go on to the look-up.
    if (network == platform::Reachability::kNoAnswer || network == platform::Reachability::kDisconnected)
        return false;
    return platform::HostResolves(platform::PStringToUtf8(host));
}

std::int16_t OpenURLInBrowser(ConstStringPtr url) {
    const std::string address = platform::PStringToUtf8(url);
    if (IsBrowserAddress(address))
        platform::OpenAddressInDesktop(address);
    return 0;
}
