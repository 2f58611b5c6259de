/*
 * Exercises the listener and the two ends of a link over real loopback sockets, with a local
 * service discovery in place of a daemon. A server connection listens and advertises, a client
 * resolves the service by name and connects, and bytes then travel both ways until one end goes.
 * Recording delegates count the callbacks and the captured system log supplies the sizes of single
 * reads and writes. Nearly all of it is asynchronous: a test starts something, runs the event loop
 * until a condition holds, and often runs it a little longer to catch a callback that comes twice.
 */
#include "platform/network/CocoaBonjourConnection.h"
#include "platform/network/CocoaTCPServer.h"
#include "platform/system/SystemInfo.h"
#include "platform/time/Timer.h"
#include "tests/testing/LocalServiceDiscovery.h"
#include "tests/testing/SystemLogCapture.h"

#include <QHostAddress>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <functional>
#include <regex>

namespace {

using platform::CocoaBonjourConnection;
using platform::CocoaTCPServer;
using platform::NetService;
using testing_network::LocalServiceDiscovery;
using testing_network::RunEventsUntil;

// Whether a plain socket can connect to that port of this machine.
bool PortAccepts(std::uint16_t port) {
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, port);
    bool ended = false;
    bool connected = false;
    QObject::connect(&probe, &QTcpSocket::connected, [&] { connected = ended = true; });
    // A refused connection ends the wait with connected still false; a wait that gives up gives
    // the same answer.
    QObject::connect(&probe, &QTcpSocket::errorOccurred, [&] { ended = true; });
    RunEventsUntil([&] { return ended; });
    return connected;
}

// The byte counts of the log lines that begin so, in order.
std::vector<int> LoggedByteCounts(const testing_log::SystemLogCapture& log, const std::string& head) {
    std::vector<int> counts;
    // The count is anchored to the end of the line, so other digits in it, such as a port, are
    // passed over: a line ending in "18928 bytes" yields 18928. Lines with the right head but no
    // such ending are skipped.
    const std::regex count(R"((\d+) bytes$)");
    for (const std::string& line : log.Lines()) {
        std::smatch match;
        if (line.rfind(head, 0) == 0 && std::regex_search(line, match, count))
            counts.push_back(std::stoi(match[1]));
    }
    return counts;
}

// Keeps counts rather than flags, so that tests can tell a callback that came once from one that
// was repeated.
struct RecordingConnectionDelegate : platform::CocoaBonjourConnectionDelegate {
    void connectionOpenCompleted(CocoaBonjourConnection&) override { ++opened; }
    void streamHasDataAvailable(CocoaBonjourConnection&) override { ++dataEvents; }
    void connectionClosed(CocoaBonjourConnection&) override { ++closed; }
    int opened = 0;
    int dataEvents = 0;
    int closed = 0;
};

struct RecordingServerDelegate : platform::CocoaBonjourServerDelegate {
    void didEnableBonjour(CocoaBonjourConnection&, const std::string& name) override { names.push_back(name); }
    void didNotEnableBonjour(CocoaBonjourConnection&, const platform::PlistValue& error) override {
        errors.push_back(error);
    }
    std::vector<std::string> names;
    std::vector<platform::PlistValue> errors;
};

// Each override records the event and then calls the base class, so the default handling still
// takes place. The link tests depend on this: they wait for a connection that the test code itself
// does not ask for after resolving.
struct RecordingResolveDelegate : platform::CocoaBonjourResolveDelegate {
    void netServiceDidResolve(CocoaBonjourConnection& connection) override {
        ++resolved;
        CocoaBonjourResolveDelegate::netServiceDidResolve(connection);
    }
    void netServiceDidNotResolve(CocoaBonjourConnection& connection, const platform::PlistValue& error) override {
        failures.push_back(error);
        CocoaBonjourResolveDelegate::netServiceDidNotResolve(connection, error);
    }
    int resolved = 0;
    std::vector<platform::PlistValue> failures;
};

// Member order matters here. Destruction runs in reverse, so the client and the server go before
// the delegates whose addresses they hold, and before the log and the discovery.
class BonjourLinkTest : public testing::Test {
protected:
    void SetUp() override { platform::EnsureApplication(); }

    // A server connection advertising "pqr" as "Poste A", and a client resolving it, connected.
    void Connect() {
        server = std::make_unique<CocoaBonjourConnection>(&serverEvents);
        server->SetDelegate(&serverStreams);
        ASSERT_TRUE(server->StartAdvertising("", "pqr", "Poste A"));
        // The client resolves by name, so the service has to be published before it starts
        // looking.
        ASSERT_TRUE(RunEventsUntil([&] { return !serverEvents.names.empty(); }));
        const NetService* published = discovery.PublishedOfType("_pqr._tcp.");
        ASSERT_NE(published, nullptr);
        // Read now: the service is withdrawn once a client is connected.
        listeningPort = published->port;
        client = std::make_unique<CocoaBonjourConnection>(NetService{"", "_pqr._tcp.", "Poste A", {}, 0});
        client->SetDelegate(&clientStreams);
        client->StartResolveWithDelegate(&resolver, std::chrono::seconds(5));
        // The two ends report their opening separately and in no fixed order, so both are awaited
        // before a test uses the link.
        ASSERT_TRUE(RunEventsUntil([&] { return serverStreams.opened > 0 && clientStreams.opened > 0; }));
    }

    LocalServiceDiscovery discovery;
    testing_log::SystemLogCapture log;
    RecordingServerDelegate serverEvents;
    RecordingConnectionDelegate serverStreams;
    RecordingConnectionDelegate clientStreams;
    RecordingResolveDelegate resolver;
    std::unique_ptr<CocoaBonjourConnection> server;
    std::unique_ptr<CocoaBonjourConnection> client;
    std::uint16_t listeningPort = 0;
};

TEST(CocoaTCPServer, TypeFromIdentifier) {
    EXPECT_EQ(CocoaTCPServer::BonjourTypeFromIdentifier("pqr"), "_pqr._tcp.");
    // An empty identifier yields no type at all, rather than the malformed "_._tcp.".
    EXPECT_EQ(CocoaTCPServer::BonjourTypeFromIdentifier(""), std::nullopt);
}

// Both refusals are given at once by the return value: an empty identifier makes no service type,
// and a listener that was not started has no port to publish. The delegate must then hear neither
// success nor error, which the short run of the loop checks.
TEST_F(BonjourLinkTest, PublishingWithoutTypeOrListenerIsRefused) {
    CocoaBonjourConnection connection(&serverEvents);
    EXPECT_FALSE(connection.StartAdvertising("", "", "Poste A"));
    EXPECT_FALSE(connection.advertising());
    CocoaTCPServer idle;
    EXPECT_FALSE(idle.EnableBonjour("", "_pqr._tcp.", "Poste A")) << "not listening";
    platform::RunEventLoopFor(std::chrono::milliseconds(20));
    EXPECT_TRUE(serverEvents.names.empty());
    EXPECT_TRUE(serverEvents.errors.empty());
    EXPECT_EQ(discovery.PublishedCount(), 0u);
}

TEST_F(BonjourLinkTest, ServerPicksPortsStopClosesAndDescribes) {
    CocoaTCPServer first;
    CocoaTCPServer second;
    ASSERT_TRUE(first.Start());
    ASSERT_TRUE(second.Start());
    EXPECT_NE(first.port(), 0);
    EXPECT_NE(first.port(), second.port());
    // The description shows the object's address as exactly eight upper-case hexadecimal digits,
    // and "(null)" while no service is published.
    EXPECT_TRUE(std::regex_match(first.Description(),
                                 std::regex("<CocoaTCPServer = 0x[0-9A-F]{8} \\| port " + std::to_string(first.port()) +
                                            " \\| netService = \\(null\\)>")))
        << first.Description();
    ASSERT_TRUE(first.EnableBonjour("", "_pqr._tcp.", "Poste A"));
    EXPECT_NE(first.Description().find("netService = <NetService Poste A._pqr._tcp.local.>"), std::string::npos)
        << first.Description();
    EXPECT_TRUE(PortAccepts(first.port()));
    // The port is copied while the server still listens, because it is needed to probe the same
    // port after Stop.
    const std::uint16_t port = first.port();
    first.Stop();
    EXPECT_FALSE(PortAccepts(port));
    EXPECT_EQ(discovery.PublishedCount(), 0u) << "stopping unpublishes";
}

// The delegate receives the accepted pair as a reference to a unique_ptr: moving from it takes the
// connection. This one leaves it in place, so the listener still owns the pair and closes it,
// which the peer sees as a disconnection.
TEST_F(BonjourLinkTest, ConnectionsTheDelegateLeavesAreClosed) {
    struct Leaving : platform::CocoaTCPServerDelegate {
        void didAcceptConnectionForServer(CocoaTCPServer&, std::unique_ptr<platform::SocketStreamPair>&) override {
            ++accepted;
        }
        int accepted = 0;
    } leaving;
    CocoaTCPServer listener;
    listener.SetDelegate(&leaving);
    ASSERT_TRUE(listener.Start());
    QTcpSocket peer;
    bool ended = false;
    QObject::connect(&peer, &QTcpSocket::disconnected, [&] { ended = true; });
    peer.connectToHost(QHostAddress::LocalHost, listener.port());
    ASSERT_TRUE(RunEventsUntil([&] { return ended; }));
    EXPECT_EQ(leaving.accepted, 1);
}

TEST_F(BonjourLinkTest, ClientResolvesConnectsAndTheServerStopsListening) {
    Connect();
    EXPECT_EQ(serverEvents.names, std::vector<std::string>{"Poste A"});
    EXPECT_EQ(log.CountStarting("Server Published Poste A"), 1);
    EXPECT_EQ(resolver.resolved, 1);
    EXPECT_FALSE(client->resolving());
    EXPECT_TRUE(server->isConnected());
    EXPECT_TRUE(client->isConnected());
    // Taking a client ends the listener itself, not just the advertising: the server object is
    // gone, while the connection to the peer stays open.
    EXPECT_EQ(server->server(), nullptr);
    EXPECT_FALSE(server->advertising());
    EXPECT_EQ(discovery.PublishedCount(), 0u);
    // Time for a second opening callback to arrive, if there were one; the counts must still be 1.
    platform::RunEventLoopFor(std::chrono::milliseconds(20));
    EXPECT_EQ(serverStreams.opened, 1);
    EXPECT_EQ(clientStreams.opened, 1);
    EXPECT_EQ(log.CountStarting("Server Connected "), 1);
    EXPECT_EQ(log.CountStarting("Client Connected <NetService Poste A._pqr._tcp.local. 127.0.0.1:"), 1);

    // A second peer finds nothing: neither the service nor the port.
    EXPECT_FALSE(PortAccepts(listeningPort));
    CocoaBonjourConnection second(NetService{"", "_pqr._tcp.", "Poste A", {}, 0});
    RecordingResolveDelegate secondResolver;
    second.StartResolveWithDelegate(&secondResolver, std::chrono::seconds(5));
    ASSERT_TRUE(RunEventsUntil([&] { return !secondResolver.failures.empty(); }));
    EXPECT_FALSE(second.isConnected());
    EXPECT_FALSE(second.resolving());
    EXPECT_EQ(serverStreams.opened, 1);
}

// The peers connect straight to the port, since a connection made with a server delegate listens
// from construction, before StartAdvertising is called.
TEST_F(BonjourLinkTest, OnlyTheFirstPeerOfAListeningConnectionIsTaken) {
    CocoaBonjourConnection listening(&serverEvents);
    listening.SetDelegate(&serverStreams);
    ASSERT_NE(listening.server(), nullptr);
    const std::uint16_t port = listening.server()->port();
    QTcpSocket peers[2];
    bool ended[2] = {false, false};
    // Both attempts start before the event loop runs again, so the second peer can already be
    // waiting when the first is taken. Either signal counts as the end, since a peer that is
    // turned away may see an error or a plain disconnection.
    for (int i = 0; i < 2; ++i) {
        QObject::connect(&peers[i], &QTcpSocket::disconnected, [&ended, i] { ended[i] = true; });
        QObject::connect(&peers[i], &QTcpSocket::errorOccurred, [&ended, i] { ended[i] = true; });
        peers[i].connectToHost(QHostAddress::LocalHost, port);
    }
    ASSERT_TRUE(RunEventsUntil([&] { return serverStreams.opened > 0 && (ended[0] || ended[1]); }));
    // Which peer wins is not fixed, so the test asks only that exactly one has ended and then
    // works with the other.
    ASSERT_NE(ended[0], ended[1]) << "one peer is taken, the other closed";
    EXPECT_EQ(listening.server(), nullptr);
    QTcpSocket& taken = ended[0] ? peers[1] : peers[0];
    EXPECT_EQ(taken.state(), QAbstractSocket::ConnectedState);
    // Three bytes reaching the remaining peer show that it is the one the connection holds, not
    // one that is merely still open.
    listening.Send({'a', 'b', 'c'});
    ASSERT_TRUE(RunEventsUntil([&] { return taken.bytesAvailable() == 3; }));
    EXPECT_EQ(taken.readAll(), QByteArray("abc"));
    EXPECT_EQ(serverStreams.opened, 1);
    EXPECT_FALSE(PortAccepts(port));
}

TEST_F(BonjourLinkTest, LargeSendGoesInWindowedWritesAndArrivesWhole) {
    Connect();
    // Two windows of 64 KiB and the rest, the second part given while the first one waits.
    std::vector<std::uint8_t> bytes(150000);
    // Within 256 bytes the values step by 7, and i / 256 shifts each following block by one: index
    // 0 gives 0, index 256 gives 1. Neighbouring blocks therefore differ, and a lost or swapped
    // one fails the comparison.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    // The two sends must follow each other without running the loop. The first window takes 65536
    // of the 100000 bytes and leaves 34464; the second fills up with 31072 from the next send, and
    // 18928 remain for the third. With the sends kept apart, the sizes checked below would be
    // different.
    client->Send(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 100000));
    client->Send(std::vector<std::uint8_t>(bytes.begin() + 100000, bytes.end()));
    std::vector<std::uint8_t> arrived;
    // Progress is read from the log because calling Receive would take the bytes away before the
    // whole had arrived.
    ASSERT_TRUE(RunEventsUntil([&] {
        int total = 0;
        for (int count : LoggedByteCounts(log, "Server received Data "))
            total += count;
        return total >= 150000;
    }));
    EXPECT_EQ(LoggedByteCounts(log, "Client send Data "), (std::vector<int>{65536, 65536, 18928}));
    for (int count : LoggedByteCounts(log, "Server received Data "))
        EXPECT_LE(count, 1024);
    // Reads bring at most 1024 bytes, so 150000 bytes need at least 147 of them (146 would carry
    // only 149504).
    EXPECT_GE(serverStreams.dataEvents, 147);
    const auto received = server->Receive();
    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(*received, bytes);
    EXPECT_EQ(server->Receive(), std::nullopt) << "taken already";
    // The payload contains the byte 7 at index 1, so a log line that copied the data would
    // probably show it.
    for (const std::string& line : log.Lines())
        EXPECT_EQ(line.find('\x07'), std::string::npos) << "the log keeps no bytes of the link";

    server->Send({'o', 'k'});
    ASSERT_TRUE(RunEventsUntil([&] { return clientStreams.dataEvents > 0; }));
    EXPECT_EQ(client->Receive(), (std::vector<std::uint8_t>{'o', 'k'}));
    EXPECT_EQ(LoggedByteCounts(log, "Server sent Data "), std::vector<int>{2});
}

TEST_F(BonjourLinkTest, ClosingTheClientClosesTheServerOnce) {
    Connect();
    client.reset();
    ASSERT_TRUE(RunEventsUntil([&] { return serverStreams.closed > 0; }));
    platform::RunEventLoopFor(std::chrono::milliseconds(20));
    EXPECT_EQ(serverStreams.closed, 1);
    EXPECT_EQ(log.CountStarting("Server Disconnected "), 1);
    EXPECT_FALSE(server->isConnected());
    // Sending on a closed link is allowed: it leaves a line in the log instead of writing.
    server->Send({'x'});
    EXPECT_EQ(log.CountStarting("Server cant send Data "), 1);
}

// The delegate resets the fixture's own unique_ptr from inside the callback, so the connection is
// destroyed while its read handler is still on the stack. After calling a delegate, the connection
// must therefore not touch its members unless it knows that it still exists.
TEST_F(BonjourLinkTest, ADelegateMayDestroyTheConnectionWhileItReads) {
    Connect();
    struct Dropping : platform::CocoaBonjourConnectionDelegate {
        void streamHasDataAvailable(CocoaBonjourConnection&) override {
            ++events;
            owner.reset();
        }
        std::unique_ptr<CocoaBonjourConnection>& owner;
        int events = 0;
        explicit Dropping(std::unique_ptr<CocoaBonjourConnection>& o) : owner(o) {}
    } dropping(server);
    server->SetDelegate(&dropping);
    // At 1024 bytes a read, 3000 bytes take at least three reads. The first one destroys the
    // connection, so a count of 1 shows that reading stopped there.
    client->Send(std::vector<std::uint8_t>(3000, 0x41));
    ASSERT_TRUE(RunEventsUntil([&] { return server == nullptr; }));
    ASSERT_TRUE(RunEventsUntil([&] { return clientStreams.closed > 0; }));
    EXPECT_EQ(dropping.events, 1);
}

TEST_F(BonjourLinkTest, UnknownServiceIsNotResolvedAndDestroyingStopsResolving) {
    CocoaBonjourConnection unknown(NetService{"", "_pqr._tcp.", "Personne", {}, 0});
    unknown.StartResolveWithDelegate(&resolver, std::chrono::seconds(5));
    EXPECT_TRUE(unknown.resolving());
    ASSERT_TRUE(RunEventsUntil([&] { return !resolver.failures.empty(); }));
    EXPECT_FALSE(unknown.resolving());
    EXPECT_FALSE(unknown.isConnected());
    EXPECT_EQ(log.CountStarting("Service Start Resolve <NetService Personne._pqr._tcp.local.>"), 1);
    // The failure itself ends the resolving, and the stop is logged once although the test never
    // asks for it.
    EXPECT_EQ(log.CountStarting("Service Stop Resolve "), 1);

    // Declared outside the block so that it outlives the connection: a callback arriving late
    // would then be recorded rather than reach a dead object.
    RecordingResolveDelegate late;
    {
        // The connection is destroyed before the loop runs, while its request is still unanswered,
        // so its destructor has to withdraw the request.
        CocoaBonjourConnection gone(NetService{"", "_pqr._tcp.", "Personne", {}, 0});
        gone.StartResolveWithDelegate(&late, std::chrono::seconds(5));
    }
    platform::RunEventLoopFor(std::chrono::milliseconds(20));
    EXPECT_TRUE(late.failures.empty()) << "a destroyed connection hears nothing more";
    EXPECT_EQ(late.resolved, 0);
}

}  // namespace
