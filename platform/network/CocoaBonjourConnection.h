#pragma once
// One end of a point-to-point link between two copies of the program on the local network. The
// server end listens and publishes itself; the client end resolves the published service and
// connects. Both then exchange bytes through the connection's streams (one socket). Everything
// runs on the application's thread, from its event loop.

#include "platform/data/PlistValue.h"
#include "platform/network/CocoaTCPServer.h"
#include "platform/network/ServiceDiscovery.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class CocoaBonjourConnection;

// What a connection tells; every method does nothing unless overridden.
class CocoaBonjourConnectionDelegate {
public:
    virtual void connectionOpenCompleted(CocoaBonjourConnection& connection);
    virtual void streamHasDataAvailable(CocoaBonjourConnection& connection);
    virtual void connectionClosed(CocoaBonjourConnection& connection);

protected:
    ~CocoaBonjourConnectionDelegate() = default;
};

// What a server connection tells of its publishing; every method does nothing unless overridden.
class CocoaBonjourServerDelegate {
public:
    virtual void didEnableBonjour(CocoaBonjourConnection& connection, const std::string& name);
    virtual void didNotEnableBonjour(CocoaBonjourConnection& connection, const PlistValue& error);

protected:
    ~CocoaBonjourServerDelegate() = default;
};

// Told how resolving the peer's service ended; by default it goes on as the connection expects.
class CocoaBonjourResolveDelegate {
public:
    virtual void netServiceDidResolve(CocoaBonjourConnection& connection);
    virtual void netServiceDidNotResolve(CocoaBonjourConnection& connection, const PlistValue& error);

protected:
    ~CocoaBonjourResolveDelegate() = default;
};

class CocoaBonjourConnection : private CocoaTCPServerDelegate {
public:
    // Client role: the peer's service, resolved later.
    explicit CocoaBonjourConnection(NetService service);
    // Server role: starts listening at once (see StartServerWithDelegate).
    explicit CocoaBonjourConnection(CocoaBonjourServerDelegate* serverDelegate);
    // Stops resolving and advertising.
    ~CocoaBonjourConnection();
    CocoaBonjourConnection(const CocoaBonjourConnection&) = delete;
    CocoaBonjourConnection& operator=(const CocoaBonjourConnection&) = delete;

    bool StartServerWithDelegate(CocoaBonjourServerDelegate* serverDelegate);
    void StopServer();
    bool StartAdvertising(const std::string& domain, const std::string& protocol, const std::string& name);
    void StopAdvertising();

    void StartResolveWithDelegate(CocoaBonjourResolveDelegate* delegate, std::chrono::milliseconds timeout);
    void StopResolve();
    // Sent by the resolve delegate.
    void didResolve();
    void didNotResolve();

    void OpenStreams();
    void CloseStreams();
    bool isConnected() const;

    void Send(const std::vector<std::uint8_t>& bytes);
    void SendData();
    // The bytes received and not yet taken; none when there are none.
    std::optional<std::vector<std::uint8_t>> Receive();

    bool isServer() const { return mIsServer; }
    bool online() const { return mOnline; }
    void SetOnline(bool online) { mOnline = online; }
    bool resolving() const { return mResolving; }
    bool advertising() const { return mAdvertising; }
    const std::optional<NetService>& service() const { return mService; }
    CocoaTCPServer* server() const { return mServer.get(); }
    const std::string& serverName() const { return mServerName; }
    CocoaBonjourConnectionDelegate* delegate() const { return mDelegate; }
    void SetDelegate(CocoaBonjourConnectionDelegate* delegate) { mDelegate = delegate; }  // not owned
    CocoaBonjourServerDelegate* serverDelegate() const { return mServerDelegate; }
    std::shared_ptr<void> userData() const { return mUserData; }
    void SetUserData(std::shared_ptr<void> data) { mUserData = std::move(data); }

private:
    void didAcceptConnectionForServer(CocoaTCPServer& server, std::unique_ptr<SocketStreamPair>& streams) override;
    void serverDidEnableBonjour(CocoaTCPServer& server, const std::string& name) override;
    void didNotEnableBonjour(CocoaTCPServer& server, const PlistValue& error) override;

    void WatchStreams();
    void StreamOpenCompleted(bool input);
    void StreamHasBytesAvailable();
    void StreamEndEncountered();
    const char* Side() const { return mIsServer ? "Server" : "Client"; }
    std::string ServiceText() const;

    std::optional<NetService> mService;
    bool mOnline = false;
    bool mResolving = false;
    bool mIsServer = false;
    std::unique_ptr<CocoaTCPServer> mServer;
    std::string mServerName;
    CocoaBonjourServerDelegate* mServerDelegate = nullptr;
    bool mAdvertising = false;
    bool mInReady = false;
    bool mOutReady = false;
    // The one socket both streams stand for.
    std::unique_ptr<SocketStreamPair> mStreams;
    std::optional<std::vector<std::uint8_t>> mInData;
    std::optional<std::vector<std::uint8_t>> mOutData;
    // The bytes of mOutData written already.
    std::size_t mOutSent = 0;
    std::shared_ptr<void> mUserData;
    CocoaBonjourConnectionDelegate* mDelegate = nullptr;
    CocoaBonjourResolveDelegate* mResolveDelegate = nullptr;
    ServiceDiscovery::Ticket mResolveTicket = 0;
    std::shared_ptr<int> mAlive = std::make_shared<int>(0);
};

}  // namespace platform
