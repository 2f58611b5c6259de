#pragma once
// An https server on a loopback address, in a thread of its own (the client under test blocks the
// test's thread), with a certificate made for the tests alone. It gives scripted answers by path
// and records every request. Tests reach it through a policy that allows its address and trusts
// its certificate: they never reach the internet.

#include "platform/network/HttpRequest.h"
#include "platform/network/NetworkPolicy.h"

#include <memory>
#include <string>
#include <vector>

namespace testing_http {

struct ScriptedAnswer {
    int status = 200;
    std::vector<platform::HttpField> fields;
    std::string body;
    // The answer waits this long on the server's clock (time-out tests).
    int delayMilliseconds = 0;
    // Answered 302 with this Location.
    std::string redirect;
    std::vector<std::string> setCookies;
};

struct RecordedRequest {
    std::string method;
    std::string target;  // path and query, as sent
    std::vector<platform::HttpField> fields;
    std::string body;

    // The value of the first field of that name (case ignored); empty when absent.
    std::string Field(const std::string& name) const;
    bool HasField(const std::string& name) const;
};

class LocalHttpServer {
public:
    // On 127.0.0.1 (or another loopback address, or "localhost", a host of its own on 127.0.0.1),
    // port 0; with `trusted` false, the server shows a certificate no test trusts.
    explicit LocalHttpServer(const std::string& host = "127.0.0.1", bool trusted = true);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int Port() const;
    // "https://<host>:<port><target>"; the target begins with '/'.
    std::string Url(const std::string& target) const;
    // The answer for a path (without its query); others get a 404.
    void Answer(const std::string& path, const ScriptedAnswer& answer);

    std::vector<RecordedRequest> Requests() const;
    // Connections accepted, handshakes failed included.
    int Connections() const;

    // A policy that allows this server's host and port and trusts the tests' certificate.
    platform::NetworkPolicy Policy() const;
    // The tests' certificate, PEM.
    static std::string TrustedCertificate();

    struct Impl;

private:
    std::unique_ptr<Impl> mImpl;
};

// The certificate and private key (PEM) the local test servers present: the pair the tests trust,
// or with `trusted` false one they never trust.
struct TestServerIdentity {
    std::string certificate;
    std::string key;
};
TestServerIdentity ReadTestServerIdentity(bool trusted = true);

// Installs a policy for a scope; the empty policy comes back after.
class ScopedNetworkPolicy {
public:
    explicit ScopedNetworkPolicy(const platform::NetworkPolicy& policy) { platform::SetNetworkPolicy(policy); }
    ~ScopedNetworkPolicy() { platform::SetNetworkPolicy(platform::NetworkPolicy{}); }
    ScopedNetworkPolicy(const ScopedNetworkPolicy&) = delete;
    ScopedNetworkPolicy& operator=(const ScopedNetworkPolicy&) = delete;
};

}  // namespace testing_http
