#pragma once
// Where the program may go on the network: https only, to the hosts on a list. The list starts
// empty, so nothing is reached until a caller fills it. Certificates are checked as the system
// checks them; a caller may add certificates of its own to the trusted ones (tests do so for their
// local server), never turn the check off.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class NetworkPolicy {
public:
    // A host name (an internationalised one in any form) and a port; -1 stands for any port.
    void AllowHost(const std::string& host, int port = -1);
    // Takes back what AllowHost gave with the same host and port.
    void ForgetHost(const std::string& host, int port = -1);
    // PEM text of a certificate to trust beside the system's; false when it holds none.
    bool TrustCertificate(const std::string& pem);

    // Whether an address may be requested: https, a host on the list, its port allowed, written in
    // the characters a URL may hold (an internationalised host in its ASCII form).
    bool Allows(const std::string& address) const;
    // Whether a host (in any form AllowHost takes) and port are on the list, whatever the protocol
    // spoken to them.
    bool AllowsHost(const std::string& host, int port) const;

    const std::vector<std::string>& GetTrustedCertificates() const { return mCertificates; }

private:
    struct AllowedHost {
        std::string asciiHost;
        int port;
    };
    std::vector<AllowedHost> mHosts;
    std::vector<std::string> mCertificates;
};

// The policy the requests follow; the one in use is copied for each request.
NetworkPolicy GetNetworkPolicy();
void SetNetworkPolicy(const NetworkPolicy& policy);

// Lets the policy in use through to the host of an https address a person set (a service's or a
// site's), on its port or else 443. An address of another scheme, whose host is not a plain name
// or address (and port), or that carries a query, lets nothing through: false.
bool AllowHostOfUserAddress(const std::string& address);

}  // namespace platform
