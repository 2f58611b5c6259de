// 10 MiB through a connected link over 127.0.0.1, beside the same bytes through two plain sockets.

#include "benchmarks/BenchFloor.h"
#include "platform/network/CocoaBonjourConnection.h"
#include "platform/system/SystemInfo.h"
#include "platform/time/Timer.h"
#include "tests/testing/LocalServiceDiscovery.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <benchmark/benchmark.h>


namespace {

using platform::CocoaBonjourConnection;

// Compares the time to move one block of bytes through a Bonjour connection and through bare TCP
// sockets, both ends running in this process. Each iteration sets up a new pair of ends untimed,
// then times from the send until the receiving side has counted the whole block. The socket run
// records its time as "sockets" and the link reports its ratio to it. Connecting and transfer both
// advance only while RunEventsUntil runs the event loop, so each step waits on a condition before
// the next.
constexpr std::size_t kLinkBenchBytes = 10u * 1024u * 1024u;

struct QuietServerEvents : platform::CocoaBonjourServerDelegate {};
struct GoOnResolving : platform::CocoaBonjourResolveDelegate {};

// Counts what one end sees. Data may come in several pieces, so the sizes are added up, and a
// Receive that yields nothing adds nothing.
struct OpenCounter : platform::CocoaBonjourConnectionDelegate {
    void connectionOpenCompleted(CocoaBonjourConnection&) override { ++opened; }
    void streamHasDataAvailable(CocoaBonjourConnection& connection) override {
        if (auto bytes = connection.Receive())
            received += bytes->size();
    }
    int opened = 0;
    std::size_t received = 0;
};

// The plain sockets are the floor, registered first.
void BM_PlainSockets(benchmark::State& state) {
    platform::EnsureApplication();
    const QByteArray bytes(int(kLinkBenchBytes), 0x5A);
    bench::IterationClock clock;
    for (auto _ : state) {
        state.PauseTiming();
        QTcpServer listener;
        // Port 0 lets the system pick a free port, so serverPort is read only after listen.
        listener.listen(QHostAddress::LocalHost, 0);
        QTcpSocket sender;
        sender.connectToHost(QHostAddress::LocalHost, listener.serverPort());
        testing_network::RunEventsUntil([&] { return listener.hasPendingConnections(); });
        // The socket belongs to the listener, which deletes it at the end of the iteration.
        QTcpSocket* receiver = listener.nextPendingConnection();
        testing_network::RunEventsUntil([&] { return sender.state() == QAbstractSocket::ConnectedState; });
        std::size_t received = 0;
        QObject::connect(receiver, &QTcpSocket::readyRead, [&] { received += std::size_t(receiver->readAll().size()); });
        state.ResumeTiming();
        clock.Start();
        // The write only queues the bytes; they leave and arrive while the events run below.
        sender.write(bytes);
        testing_network::RunEventsUntil([&] { return received >= kLinkBenchBytes; }, 120000);
        clock.Stop();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kLinkBenchBytes));
    bench::RecordFloor("sockets", state, clock);
}
BENCHMARK(BM_PlainSockets)->Unit(benchmark::kMillisecond);

void BM_BonjourLink(benchmark::State& state) {
    platform::EnsureApplication();
    testing_network::LocalServiceDiscovery discovery;
    // An empty sink keeps logging out of the measure until it is taken away after the loop.
    platform::SetSystemLogSink([](const std::string&) {});
    const std::vector<std::uint8_t> bytes(kLinkBenchBytes, 0x5A);
    bench::IterationClock clock;
    for (auto _ : state) {
        state.PauseTiming();
        // The delegates are made anew so that the counters start at 0, and declared before the
        // connections so that they outlive them.
        QuietServerEvents quiet;
        OpenCounter serverSide;
        OpenCounter clientSide;
        CocoaBonjourConnection server(&quiet);
        server.SetDelegate(&serverSide);
        server.StartAdvertising("", "bench", "Banc");
        // The client looks for the service by name, so it waits until the server has one. The type
        // "bench" given to the server is "_bench._tcp." on the client's side.
        testing_network::RunEventsUntil([&] { return !server.serverName().empty(); });
        CocoaBonjourConnection client(platform::NetService{"", "_bench._tcp.", "Banc", {}, 0});
        client.SetDelegate(&clientSide);
        GoOnResolving resolver;
        client.StartResolveWithDelegate(&resolver, std::chrono::seconds(5));
        // Both ends must be open before the clock starts, or the handshake would count as
        // transfer.
        testing_network::RunEventsUntil([&] { return serverSide.opened > 0 && clientSide.opened > 0; });
        state.ResumeTiming();
        clock.Start();
        client.Send(bytes);
        testing_network::RunEventsUntil([&] { return serverSide.received >= kLinkBenchBytes; }, 120000);
        clock.Stop();
    }
    platform::SetSystemLogSink(nullptr);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kLinkBenchBytes));
    bench::ReportRatio("sockets", state, clock, 3);
}
BENCHMARK(BM_BonjourLink)->Unit(benchmark::kMillisecond);

}  // namespace
