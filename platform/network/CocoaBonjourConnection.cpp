/*
 * Runs one end of a byte link over a single TCP socket, with the peer found through service
 * discovery. The server end listens and advertises until one peer is accepted; the client end
 * resolves the service and connects to the host and port found. Both then share one path:
 * OpenStreams hooks up the socket's signals, and the delegate hears of opening, arriving bytes and
 * closing. Outgoing bytes wait in mOutData and arriving ones in mInData, so Send may come before
 * the link is up. Since a delegate may destroy the connection, code that goes on after telling it
 * checks mAlive first.
 */
#include "platform/network/CocoaBonjourConnection.h"

#include "platform/network/qt/SocketStreams.h"
#include "platform/system/SystemInfo.h"

#include <QHostAddress>
#include <QTimer>

#include <algorithm>

namespace platform {

namespace {

// The output has space while fewer bytes than this wait in the socket.
constexpr qint64 kBonjourSendWindow = 65536;
// The most one read takes before the delegate is told.
constexpr qint64 kBonjourReadChunk = 1024;

// What the log says of a transfer: its size only, since the bytes are the caller's.
std::string ByteCountText(std::size_t count) {
    return std::to_string(count) + " bytes";
}

}  // namespace

void CocoaBonjourConnectionDelegate::connectionOpenCompleted(CocoaBonjourConnection&) {}
void CocoaBonjourConnectionDelegate::streamHasDataAvailable(CocoaBonjourConnection&) {}
void CocoaBonjourConnectionDelegate::connectionClosed(CocoaBonjourConnection&) {}
void CocoaBonjourServerDelegate::didEnableBonjour(CocoaBonjourConnection&, const std::string&) {}
void CocoaBonjourServerDelegate::didNotEnableBonjour(CocoaBonjourConnection&, const PlistValue&) {}

// This default is what makes the client connect. An override that still wants the streams opened
// has to call didResolve itself.
void CocoaBonjourResolveDelegate::netServiceDidResolve(CocoaBonjourConnection& connection) {
    connection.didResolve();
}

void CocoaBonjourResolveDelegate::netServiceDidNotResolve(CocoaBonjourConnection& connection, const PlistValue&) {
    connection.didNotResolve();
}

CocoaBonjourConnection::CocoaBonjourConnection(NetService service) : mService(std::move(service)) {}

// A failed start does not throw: it leaves server() null, and StartAdvertising then returns false.
// mIsServer stays true after the server is released, so the log keeps naming this end rightly.
CocoaBonjourConnection::CocoaBonjourConnection(CocoaBonjourServerDelegate* serverDelegate) : mIsServer(true) {
    StartServerWithDelegate(serverDelegate);
}

CocoaBonjourConnection::~CocoaBonjourConnection() {
    if (mResolving)
        StopResolve();
    if (mAdvertising)
        StopAdvertising();
    mUserData.reset();
}

bool CocoaBonjourConnection::StartServerWithDelegate(CocoaBonjourServerDelegate* serverDelegate) {
    mServer = std::make_unique<CocoaTCPServer>();
    mServer->SetDelegate(this);
    mServerDelegate = serverDelegate;
    PlistValue error;
    if (!mServer->Start(&error)) {
        WriteSystemLog("Failed creating server: " + DescribeNetworkError(error));
        mServer.reset();
        return false;
    }
    WriteSystemLog("Server " + mServerName + " Started");
    return true;
}

void CocoaBonjourConnection::StopServer() {
    mServer.reset();
    mAdvertising = false;
}

bool CocoaBonjourConnection::StartAdvertising(const std::string& domain, const std::string& protocol,
                                              const std::string& name) {
    if (mServer == nullptr)
        return false;
    if (!mServer->EnableBonjour(domain, CocoaTCPServer::BonjourTypeFromIdentifier(protocol), name))
        return false;
    mAdvertising = true;
    return true;
}

void CocoaBonjourConnection::StopAdvertising() {
    if (mServer != nullptr)
        mServer->Stop();
    mAdvertising = false;
}

void CocoaBonjourConnection::StartResolveWithDelegate(CocoaBonjourResolveDelegate* delegate,
                                                      std::chrono::milliseconds timeout) {
    WriteSystemLog("Service Start Resolve " + ServiceText());
    // One resolve at a time: an earlier one is cancelled before its ticket is overwritten, or its
    // answer would still arrive.
    if (mResolveTicket != 0)
        CurrentServiceDiscovery().StopResolve(mResolveTicket);
    mResolveTicket = 0;
    mResolving = true;
    mResolveDelegate = delegate;
    if (!mService.has_value())
        return;
    // The handler may be called after this connection is gone. The weak pointer expires with
    // mAlive and is tested before any member is touched.
    const std::weak_ptr<int> alive = mAlive;
    mResolveTicket = CurrentServiceDiscovery().Resolve(
        *mService, timeout, [this, alive](bool resolved, const NetService& service, const PlistValue& error) {
            if (alive.expired())
                return;
            // The discovery has dropped this ticket already, so StopResolve must not pass it on.
            // This relies on the handler running after Resolve has returned; otherwise the
            // assignment of its result would put the finished ticket back.
            mResolveTicket = 0;
            if (resolved)
                mService = service;
            if (mResolveDelegate == nullptr)
                return;
            if (resolved)
                mResolveDelegate->netServiceDidResolve(*this);
            else
                mResolveDelegate->netServiceDidNotResolve(*this, error);
        });
}

void CocoaBonjourConnection::StopResolve() {
    WriteSystemLog("Service Stop Resolve " + ServiceText());
    mResolving = false;
    if (mResolveTicket != 0)
        CurrentServiceDiscovery().StopResolve(mResolveTicket);
    mResolveTicket = 0;
}

// Replaces any earlier streams with a fresh socket, provided the resolved service has a host and a
// port. Without them mStreams stays null and OpenStreams does nothing, but StopResolve still ends
// the resolving state.
void CocoaBonjourConnection::didResolve() {
    CloseStreams();
    if (mService.has_value() && !mService->host.empty() && mService->port != 0)
        mStreams = std::make_unique<SocketStreamPair>(std::make_unique<SocketStreamPair::Impl>(new QTcpSocket));
    else
        WriteSystemLog("Failed connecting to server");
    OpenStreams();
    StopResolve();
}

void CocoaBonjourConnection::didNotResolve() {
    StopResolve();
}

void CocoaBonjourConnection::OpenStreams() {
    if (mStreams == nullptr)
        return;
    WatchStreams();
    QTcpSocket* socket = mStreams->GetImpl().socket;
    // The connect goes on in the background, and its outcome arrives through the signals hooked up
    // just before, so WatchStreams has to come first.
    if (socket->state() == QAbstractSocket::UnconnectedState && mService.has_value()) {
        socket->connectToHost(QString::fromStdString(mService->host), mService->port);
    } else if (socket->state() == QAbstractSocket::ConnectedState) {
        // An accepted socket is open already: both streams report it from the event loop.
        QTimer::singleShot(0, socket, [this] {
            const std::weak_ptr<int> alive = mAlive;
            StreamOpenCompleted(true);
            if (!alive.expired())
                StreamOpenCompleted(false);
        });
    }
}

// Run once per socket, since a second run would double every connection. The socket is also the
// context of each lambda, so the connections end with it.
void CocoaBonjourConnection::WatchStreams() {
    QTcpSocket* socket = mStreams->GetImpl().socket;
    QObject::connect(socket, &QTcpSocket::connected, socket, [this] {
        const std::weak_ptr<int> alive = mAlive;
        StreamOpenCompleted(true);
        if (!alive.expired())
            StreamOpenCompleted(false);
    });
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this] { StreamHasBytesAvailable(); });
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this] { SendData(); });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, [this] { StreamEndEncountered(); });
}

void CocoaBonjourConnection::CloseStreams() {
    mStreams.reset();
    mInReady = false;
    mOutReady = false;
}

// True as soon as streams exist, which on the client end is before the socket has finished
// connecting.
bool CocoaBonjourConnection::isConnected() const {
    return mStreams != nullptr;
}

void CocoaBonjourConnection::StreamOpenCompleted(bool input) {
    mServer.reset();
    (input ? mInReady : mOutReady) = true;
    // One socket stands for two streams, so this is called twice, for input and then output. The
    // first call only sets its flag; the second finds both set and tells the delegate once.
    if (!mInReady || !mOutReady)
        return;
    WriteSystemLog(std::string(Side()) + " Connected " + ServiceText());
    const std::weak_ptr<int> alive = mAlive;
    if (mDelegate != nullptr)
        mDelegate->connectionOpenCompleted(*this);
    // An output stream that opens has space: what waits goes now.
    if (!alive.expired())
        SendData();
}

void CocoaBonjourConnection::StreamHasBytesAvailable() {
    const std::weak_ptr<int> alive = mAlive;
    // The streams are fetched anew on each round, because the delegate may close them. If 2500
    // bytes wait, the rounds read 1024, 1024 and 452 bytes and the delegate is told three times;
    // what it does not take gathers in mInData.
    while (mStreams != nullptr) {
        QTcpSocket* socket = mStreams->GetImpl().socket;
        if (socket->bytesAvailable() <= 0)
            return;
        char chunk[kBonjourReadChunk];
        const qint64 count = socket->read(chunk, sizeof chunk);
        if (count <= 0) {
            if (socket->state() == QAbstractSocket::ConnectedState)
                WriteSystemLog(std::string(Side()) + " failed reading data from peer " + ServiceText());
            return;
        }
        if (!mInData.has_value())
            mInData.emplace();
        mInData->insert(mInData->end(), chunk, chunk + count);
        WriteSystemLog(std::string(Side()) + " received Data " + ByteCountText(std::size_t(count)));
        if (mDelegate != nullptr)
            mDelegate->streamHasDataAvailable(*this);
        if (alive.expired())
            return;
    }
}

void CocoaBonjourConnection::StreamEndEncountered() {
    WriteSystemLog(std::string(Side()) + " Disconnected " + ServiceText());
    // Closed before the delegate is told, so isConnected is already false there. mInData is left
    // alone, and Receive can still hand out the last bytes.
    CloseStreams();
    if (mDelegate != nullptr)
        mDelegate->connectionClosed(*this);
}

// Accepts bytes at any time: without an open socket they stay in mOutData until
// StreamOpenCompleted calls SendData.
void CocoaBonjourConnection::Send(const std::vector<std::uint8_t>& bytes) {
    if (!mOutData.has_value())
        mOutData.emplace();
    // What went already leaves the buffer here, once, rather than at every write.
    mOutData->erase(mOutData->begin(), mOutData->begin() + static_cast<std::ptrdiff_t>(mOutSent));
    mOutSent = 0;
    mOutData->insert(mOutData->end(), bytes.begin(), bytes.end());
    SendData();
}

// Hands the socket at most what fits in the send window and leaves the rest for the next
// bytesWritten signal, which calls this again. Bytes from mOutSent onwards are still to go, and
// mOutSent does not pass the buffer's size.
void CocoaBonjourConnection::SendData() {
    if (!mOutData.has_value() || mOutSent >= mOutData->size())
        return;
    const std::size_t waiting = mOutData->size() - mOutSent;
    QTcpSocket* socket = mStreams != nullptr ? mStreams->GetImpl().socket : nullptr;
    if (socket == nullptr || socket->state() != QAbstractSocket::ConnectedState ||
        socket->bytesToWrite() >= kBonjourSendWindow) {
        WriteSystemLog(std::string(Side()) + " cant send Data " + ServiceText() + " " + ByteCountText(waiting));
        return;
    }
    // The check above leaves at least one byte of room. With 100000 bytes waiting and an idle
    // socket, 65536 go now and mOutSent becomes 65536; once the socket has drained, the remaining
    // 34464 follow and the buffer is cleared.
    const qint64 room = std::min<qint64>(kBonjourSendWindow - socket->bytesToWrite(), qint64(waiting));
    const qint64 written = socket->write(reinterpret_cast<const char*>(mOutData->data() + mOutSent), room);
    // Neither mOutData nor mOutSent changes on failure, so the same bytes are offered at the next
    // call.
    if (written < 0) {
        WriteSystemLog(std::string(Side()) + " failed sending data to peer " + ServiceText() + " " +
                       ByteCountText(waiting));
        return;
    }
    mOutSent += static_cast<std::size_t>(written);
    if (mOutSent == mOutData->size()) {
        mOutData->clear();
        mOutSent = 0;
    }
    WriteSystemLog(std::string(mIsServer ? "Server sent Data " : "Client send Data ") + ServiceText() + " " +
                   ByteCountText(std::size_t(written)));
}

std::optional<std::vector<std::uint8_t>> CocoaBonjourConnection::Receive() {
    if (!mInData.has_value() || mInData->empty())
        return std::nullopt;
    std::optional<std::vector<std::uint8_t>> bytes = std::move(mInData);
    // A moved-from optional still holds a value, an emptied vector, so it is reset to say that
    // nothing has been received.
    mInData.reset();
    return bytes;
}

std::string CocoaBonjourConnection::ServiceText() const {
    return mService.has_value() ? mService->Description() : std::string("(null)");
}

void CocoaBonjourConnection::didAcceptConnectionForServer(CocoaTCPServer& server,
                                                          std::unique_ptr<SocketStreamPair>& streams) {
    // Takes one peer only. When refused, streams is left untouched and the caller still owns the
    // pair.
    if (mStreams != nullptr || &server != mServer.get())
        return;
    mStreams = std::move(streams);
    // Releasing the server ends listening and advertising: the link is point to point.
    mServer.reset();
    // The server argument referred to the object just released, so nothing from here on may use
    // it.
    mAdvertising = false;
    OpenStreams();
}

void CocoaBonjourConnection::serverDidEnableBonjour(CocoaTCPServer&, const std::string& name) {
    mServerName = name;
    WriteSystemLog("Server Published " + name);
    if (mServerDelegate != nullptr)
        mServerDelegate->didEnableBonjour(*this, name);
}

void CocoaBonjourConnection::didNotEnableBonjour(CocoaTCPServer&, const PlistValue& error) {
    if (mServerDelegate != nullptr)
        mServerDelegate->didNotEnableBonjour(*this, error);
}

}  // namespace platform
