#pragma once
// A TCP listener on a port the system picks, any IPv4 address, published on the local network
// on request. Accepted connections are handed on as stream pairs. Everything runs on the
// application's thread, from its event loop.

#include "platform/data/PlistValue.h"
#include "platform/network/ServiceDiscovery.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// One connected socket, standing for both the input and the output stream of a connection.
// Destroying it closes the socket.
class SocketStreamPair {
public:
    struct Impl;
    explicit SocketStreamPair(std::unique_ptr<Impl> impl);
    ~SocketStreamPair();
    SocketStreamPair(const SocketStreamPair&) = delete;
    SocketStreamPair& operator=(const SocketStreamPair&) = delete;

    Impl& GetImpl() { return *mImpl; }

private:
    std::unique_ptr<Impl> mImpl;
};

class CocoaTCPServer;

// What a server tells; every method does nothing unless overridden.
class CocoaTCPServerDelegate {
public:
    // Move the streams out to keep the connection; left there, it is closed.
    virtual void didAcceptConnectionForServer(CocoaTCPServer& server, std::unique_ptr<SocketStreamPair>& streams);
    virtual void serverDidEnableBonjour(CocoaTCPServer& server, const std::string& name);
    virtual void didNotEnableBonjour(CocoaTCPServer& server, const PlistValue& error);

protected:
    ~CocoaTCPServerDelegate() = default;
};

constexpr const char* kTCPServerErrorDomain = "TCPServerErrorDomain";
constexpr std::int64_t kTCPServerBindFailed = 1;
constexpr std::int64_t kTCPServerNoSocket = 3;

class CocoaTCPServer {
public:
    CocoaTCPServer();
    // Stops.
    ~CocoaTCPServer();
    CocoaTCPServer(const CocoaTCPServer&) = delete;
    CocoaTCPServer& operator=(const CocoaTCPServer&) = delete;

    // Listens; on failure false and, when asked, an error dictionary of kTCPServerErrorDomain.
    bool Start(PlistValue* error = nullptr);
    // Unpublishes, then stops listening.
    bool Stop();
    bool IsListening() const;

    // Publishes the port under the type; refused without a type or while not listening. True
    // when publishing started: the delegate is told how it ended.
    bool EnableBonjour(const std::string& domain, const std::optional<std::string>& type, const std::string& name);
    void DisableBonjour();

    // Passes an accepted connection on to the delegate; closed when the delegate leaves it.
    void HandleNewConnectionFromAddress(const std::optional<std::string>& address,
                                        std::unique_ptr<SocketStreamPair> streams);

    // "<CocoaTCPServer = 0x%08X | port %d | netService = %@>".
    std::string Description() const;
    // "_identifier._tcp."; none for an empty identifier.
    static std::optional<std::string> BonjourTypeFromIdentifier(const std::string& identifier);

    CocoaTCPServerDelegate* delegate() const { return mDelegate; }
    void SetDelegate(CocoaTCPServerDelegate* delegate) { mDelegate = delegate; }  // not owned
    const std::optional<NetService>& netService() const { return mNetService; }
    void SetNetService(std::optional<NetService> service) { mNetService = std::move(service); }
    std::uint16_t port() const { return mPort; }
    void SetPort(std::uint16_t port) { mPort = port; }

private:
    struct Listener;
    void AcceptPending();

    CocoaTCPServerDelegate* mDelegate = nullptr;
    std::uint16_t mPort = 0;
    std::unique_ptr<Listener> mListener;
    std::optional<NetService> mNetService;
    ServiceDiscovery::Ticket mPublishTicket = 0;
    // Expires with the object, so that callbacks see when a delegate destroyed it.
    std::shared_ptr<int> mAlive = std::make_shared<int>(0);
};

}  // namespace platform
