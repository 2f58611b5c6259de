#include "app/shell/addressbook/QLRAddressBookMaker.h"

#include "framework/addressbook/CPSOAPAddressBook.h"
#include "framework/addressbook/MacAppleAddressBook.h"
#include "platform/network/NetworkPolicy.h"
#include "platform/network/Reachability.h"
#include "platform/text/TextServices.h"

#include <string>

namespace {

constexpr int kHttpsPort = 443;

// The user set this host: the policy lets the book reach it. An address whose host is not a plain
// name or address (and port), or that carries a query, is let nowhere: the book then reports
// itself unreachable.
void AllowServiceHost(ConstStringPtr serviceAddress) {
    const std::string address = platform::PStringToUtf8(serviceAddress);
    constexpr std::string_view kScheme = "https://";
    if (!address.starts_with(kScheme))
        return;
    const std::size_t end = address.find_first_of("/?#", kScheme.size());
    const std::string authority = address.substr(kScheme.size(), end - kScheme.size());
    const std::string path = end == std::string::npos ? std::string() : address.substr(end);
    std::string host;
    int port = -1;
    if (authority.find_first_of("@\\ ") != std::string::npos || path.find_first_of("?#\\ ") != std::string::npos ||
        !platform::SplitHostAndPort(authority, host, port))
        return;
    platform::NetworkPolicy policy = platform::GetNetworkPolicy();
    policy.AllowHost(host, port == -1 ? kHttpsPort : port);
    platform::SetNetworkPolicy(policy);
}

}  // namespace

std::unique_ptr<CPAddressBook> QLRAddressBookMaker::MakeSystemAddressBook() {
    return std::make_unique<MacAppleAddressBook>();
}

std::unique_ptr<CPAddressBook> QLRAddressBookMaker::MakeSOAPAddressBook(ConstStringPtr serviceURL,
                                                                        ConstStringPtr descriptionURL,
                                                                        ConstStringPtr serviceName,
                                                                        ConstStringPtr user, ConstStringPtr password) {
    auto book = std::make_unique<CPSOAPAddressBook>(serviceURL, descriptionURL, serviceName, user, password);
    AllowServiceHost(book->GetSOAPAddress());
    return book;
}

void InstallAddressBookMaker() {
    static QLRAddressBookMaker maker;
    SetAddressBookMaker(&maker);
}
