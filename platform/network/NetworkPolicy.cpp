/*
 * Decides which https hosts and ports may be requested and keeps the extra certificates to trust.
 * Hosts are brought to one ASCII form both when listed and when asked about, so comparing them is
 * plain string equality. The policy in use sits behind a mutex and is handed out as a copy, so
 * later changes do not reach a request that already has its own.
 */
#include "platform/network/NetworkPolicy.h"

#include "platform/network/Reachability.h"

#include <QByteArray>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <mutex>
#include <string_view>

namespace platform {

namespace {

std::mutex gPolicyMutex;
NetworkPolicy gPolicy;

// The host as DNS carries it: an internationalised name in its ASCII form, in lower case.
std::string AsciiHost(const QString& host) {
    // "Bücher.example" becomes "xn--bcher-kva.example". Qt gives an empty result for a name it
    // cannot convert; its UTF-8 bytes are then used instead.
    const QByteArray ace = QUrl::toAce(host);
    return (ace.isEmpty() ? host.toUtf8() : ace).toLower().toStdString();
}

}  // namespace

void NetworkPolicy::AllowHost(const std::string& host, int port) {
    mHosts.push_back({AsciiHost(QString::fromStdString(host)), port});
}

void NetworkPolicy::ForgetHost(const std::string& host, int port) {
    const std::string asciiHost = AsciiHost(QString::fromStdString(host));
    // The port must match exactly: forgetting port 443 leaves an entry for any port (-1) in place.
    std::erase_if(mHosts, [&](const AllowedHost& allowed) { return allowed.asciiHost == asciiHost && allowed.port == port; });
}

bool NetworkPolicy::TrustCertificate(const std::string& pem) {
    if (QSslCertificate::fromData(QByteArray::fromStdString(pem), QSsl::Pem).isEmpty())
        return false;
    mCertificates.push_back(pem);
    return true;
}

bool NetworkPolicy::Allows(const std::string& address) const {
    // Read strictly, as a URL is written: no blank, no control character, no other alphabet.
    for (unsigned char c : address)
        if (c <= ' ' || c >= 0x7F)
            return false;
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return false;
    // An address without a port counts as 443, so it matches an entry listed for 443.
    return AllowsHost(url.host().toStdString(), url.port(443));
}

bool NetworkPolicy::AllowsHost(const std::string& host, int port) const {
    const std::string asciiHost = AsciiHost(QString::fromStdString(host));
    for (const AllowedHost& allowed : mHosts)
        if (allowed.asciiHost == asciiHost && (allowed.port == -1 || allowed.port == port))
            return true;
    return false;
}

NetworkPolicy GetNetworkPolicy() {
    std::lock_guard lock(gPolicyMutex);
    return gPolicy;
}

void SetNetworkPolicy(const NetworkPolicy& policy) {
    std::lock_guard lock(gPolicyMutex);
    gPolicy = policy;
}

bool AllowHostOfUserAddress(const std::string& address) {
    constexpr std::string_view kScheme = "https://";
    constexpr int kHttpsPort = 443;
    if (!address.starts_with(kScheme))
        return false;
    const std::size_t end = address.find_first_of("/?#", kScheme.size());
    const std::string authority = address.substr(kScheme.size(), end - kScheme.size());
    const std::string path = end == std::string::npos ? std::string() : address.substr(end);
    std::string host;
    int port = -1;
    if (authority.find_first_of("@\\ ") != std::string::npos || path.find_first_of("?#\\ ") != std::string::npos ||
        !SplitHostAndPort(authority, host, port))
        return false;
    // Left at -1, the port would open every port of the host.
    if (port == -1)
        port = kHttpsPort;
    // Held over both the check and the addition, so that two callers cannot list the same host
    // twice.
    std::lock_guard lock(gPolicyMutex);
    if (!gPolicy.AllowsHost(host, port))
        gPolicy.AllowHost(host, port);
    return true;
}

}  // namespace platform
