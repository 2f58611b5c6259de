/*
 * Listens on an IPv4 port the system chooses, offers accepted sockets to a delegate and can
 * publish the port through service discovery. Qt's newConnection signal leads to AcceptPending,
 * which wraps each waiting socket in a stream pair and passes it to
 * HandleNewConnectionFromAddress. Start has to succeed before EnableBonjour, and Stop withdraws
 * the publication before it drops the listener. A delegate may destroy the server during a call,
 * so the accept loop and the publishing callback hold a weak reference to mAlive and test it
 * before they touch members.
 */
#include "platform/network/CocoaTCPServer.h"

#include "platform/network/qt/SocketStreams.h"
#include "platform/system/SystemInfo.h"

#include <QHostAddress>
#include <QTcpServer>

#include <cstdio>

namespace platform {

SocketStreamPair::SocketStreamPair(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {}
// Defined here and not in the header, because unique_ptr needs Impl complete to delete it.
SocketStreamPair::~SocketStreamPair() = default;

void CocoaTCPServerDelegate::didAcceptConnectionForServer(CocoaTCPServer&, std::unique_ptr<SocketStreamPair>&) {}
void CocoaTCPServerDelegate::serverDidEnableBonjour(CocoaTCPServer&, const std::string&) {}
void CocoaTCPServerDelegate::didNotEnableBonjour(CocoaTCPServer&, const PlistValue&) {}

struct CocoaTCPServer::Listener {
    Listener() : server(new QTcpServer) {}
    // Released from inside its own accept signal too: it stops listening now and goes later.
    ~Listener() {
        // Cut first, so that no further signal reaches the lambda that holds the server's raw
        // pointer.
        server->disconnect();
        server->close();
        server->deleteLater();
    }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    QTcpServer* server;
};

CocoaTCPServer::CocoaTCPServer() = default;

CocoaTCPServer::~CocoaTCPServer() {
    Stop();
}

bool CocoaTCPServer::Start(PlistValue* error) {
    if (mListener != nullptr)
        return true;
    // Kept local until listen succeeds: a failure leaves mListener null, and Start can be tried
    // again.
    auto listener = std::make_unique<Listener>();
    // Listening binds with address reuse on, so a port just closed can be taken again at once.
    if (!listener->server->listen(QHostAddress::AnyIPv4, 0)) {
        const bool noSocket = listener->server->serverError() == QAbstractSocket::SocketResourceError ||
                              listener->server->serverError() == QAbstractSocket::UnsupportedSocketOperationError;
        if (error != nullptr)
            *error = MakeNetworkError(kTCPServerErrorDomain, noSocket ? kTCPServerNoSocket : kTCPServerBindFailed,
                                      listener->server->errorString().toStdString());
        return false;
    }
    // Port 0 asked for any free port, so the real number is known only once listening has begun.
    mPort = listener->server->serverPort();
    QObject::connect(listener->server, &QTcpServer::newConnection, [this] { AcceptPending(); });
    mListener = std::move(listener);
    return true;
}

bool CocoaTCPServer::Stop() {
    // Both steps do nothing when there is nothing to undo, so Stop may be repeated. mPort keeps
    // its last value.
    DisableBonjour();
    mListener.reset();
    return true;
}

bool CocoaTCPServer::IsListening() const {
    return mListener != nullptr && mListener->server->isListening();
}

void CocoaTCPServer::AcceptPending() {
    const std::weak_ptr<int> alive = mAlive;
    // One signal may stand for several waiting connections, so the queue is drained. The listener
    // is tested on each pass because the delegate may have called Stop.
    while (mListener != nullptr && mListener->server->hasPendingConnections()) {
        QTcpSocket* socket = mListener->server->nextPendingConnection();
        if (socket == nullptr)
            return;
        // The pair owns the socket from here, not the listener.
        socket->setParent(nullptr);
        std::optional<std::string> address;
        if (!socket->peerAddress().isNull())
            address = socket->peerAddress().toString().toStdString();
        HandleNewConnectionFromAddress(address, std::make_unique<SocketStreamPair>(
                                                    std::make_unique<SocketStreamPair::Impl>(socket)));
        // Without this the loop condition would read mListener of a destroyed server.
        if (alive.expired())
            return;
    }
}

void CocoaTCPServer::HandleNewConnectionFromAddress(const std::optional<std::string>&,
                                                    std::unique_ptr<SocketStreamPair> streams) {
    if (mDelegate != nullptr)
        mDelegate->didAcceptConnectionForServer(*this, streams);
}

bool CocoaTCPServer::EnableBonjour(const std::string& domain, const std::optional<std::string>& type,
                                   const std::string& name) {
    if (!type.has_value() || type->empty() || !IsListening())
        return false;
    // Withdraws an earlier publication, since only one ticket is remembered.
    DisableBonjour();
    NetService service{domain, *type, name, {}, mPort};
    mNetService = service;
    const std::weak_ptr<int> alive = mAlive;
    mPublishTicket = CurrentServiceDiscovery().Publish(
        service, [this, alive](bool published, const std::string& publishedName, const PlistValue& error) {
            if (alive.expired())
                return;
            if (published) {
                // The service may have been cleared in the meantime; otherwise it takes the name
                // that was really published.
                if (mNetService.has_value())
                    mNetService->name = publishedName;
                if (mDelegate != nullptr)
                    mDelegate->serverDidEnableBonjour(*this, publishedName);
                return;
            }
            mPublishTicket = 0;
            WriteSystemLog("Failed publishing server: " + DescribeNetworkError(error));
            if (mDelegate != nullptr)
                mDelegate->didNotEnableBonjour(*this, error);
        });
    return true;
}

void CocoaTCPServer::DisableBonjour() {
    if (mPublishTicket != 0)
        CurrentServiceDiscovery().Unpublish(mPublishTicket);
    mPublishTicket = 0;
    mNetService.reset();
}

std::string CocoaTCPServer::Description() const {
    char head[64];
    // Only the low 32 bits of the object's address are shown: 0x7F0012345678 prints as 0x12345678.
    // With a five-digit port the text takes 57 characters, which fits the buffer.
    std::snprintf(head, sizeof head, "<CocoaTCPServer = 0x%08X | port %d | netService = ",
                  static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(this) & 0xFFFFFFFFu), int(mPort));
    return head + (mNetService.has_value() ? mNetService->Description() : std::string("(null)")) + ">";
}

std::optional<std::string> CocoaTCPServer::BonjourTypeFromIdentifier(const std::string& identifier) {
    if (identifier.empty())
        return std::nullopt;
    return "_" + identifier + "._tcp.";
}

}  // namespace platform
