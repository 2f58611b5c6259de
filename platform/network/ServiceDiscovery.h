#pragma once
// Publishing and resolving DNS-SD services on the local network, behind a small interface so that
// tests run on an in-process double. The system body talks to the Avahi daemon. Every answer comes
// on the application's thread from its event loop, never from inside the call that asked, and
// never after the request was withdrawn.

#include "platform/data/PlistValue.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

// A network service: where it is published and, once resolved, where it listens.
struct NetService {
    std::string domain;  // empty: the default domains
    std::string type;    // "_name._tcp."
    std::string name;    // empty: the machine's default name
    std::string host;    // resolved address, numeric
    std::uint16_t port = 0;

    // One line for the log: "<NetService name.type.domain host:port>".
    std::string Description() const;
};

// An error dictionary: "domain", "code" and, when known, "text".
PlistValue MakeNetworkError(const std::string& domain, std::int64_t code, const std::string& text = {});
// The dictionary written on one line for the log.
std::string DescribeNetworkError(const PlistValue& error);

class ServiceDiscovery {
public:
    using Ticket = std::uint64_t;
    // Published: the name it got; not published: the error dictionary.
    using PublishHandler = std::function<void(bool published, const std::string& name, const PlistValue& error)>;
    // Resolved: the service with host and port; not resolved: the error dictionary.
    using ResolveHandler = std::function<void(bool resolved, const NetService& service, const PlistValue& error)>;

    virtual ~ServiceDiscovery() = default;

    // The service's type and port must be set. The handler is called once.
    virtual Ticket Publish(const NetService& service, PublishHandler handler) = 0;
    virtual void Unpublish(Ticket ticket) = 0;
    // Fails when the service is not resolved within the time-out. The handler is called once.
    virtual Ticket Resolve(const NetService& service, std::chrono::milliseconds timeout, ResolveHandler handler) = 0;
    virtual void StopResolve(Ticket ticket) = 0;
};

// The discovery in use: the one set for tests, else the system's.
ServiceDiscovery& CurrentServiceDiscovery();
// Replaces the system's discovery (tests); null restores it. Not owned.
void SetServiceDiscovery(ServiceDiscovery* discovery);
// A discovery over the Avahi daemon; each request fails cleanly when no daemon answers.
std::unique_ptr<ServiceDiscovery> MakeAvahiServiceDiscovery();

}  // namespace platform
