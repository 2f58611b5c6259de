/*
 * Points the Avahi backend at a bus address with nothing behind it and checks that publishing and
 * resolving then fail through the delegates. The address is set while statics are initialised, so
 * it is in place before a fixture builds the backend. The fixture installs that backend as the
 * current service discovery, and the tests pump the event loop until a delegate has heard an
 * error. The second test also calls the backend directly, to show that handlers of withdrawn
 * requests stay uncalled.
 */
#include "platform/network/CocoaBonjourConnection.h"
#include "platform/network/ServiceDiscovery.h"
#include "platform/system/SystemInfo.h"
#include "platform/time/Timer.h"
#include "tests/testing/LocalServiceDiscovery.h"
#include "tests/testing/SystemLogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using platform::CocoaBonjourConnection;
using platform::NetService;
using platform::PlistValue;

// Before anything opens the system bus: the client then finds no daemon, whatever the machine
// runs, and nothing goes out on the network.
const bool kAvahiTestHasNoSystemBus =
    setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/quillora-test-bus", 1) == 0;

// The backend is a member, so it exists before SetUp hands out its raw pointer and is destroyed
// after TearDown has replaced that pointer with null.
class AvahiWithoutDaemon : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against the
        // machine's real bus.
        ASSERT_TRUE(kAvahiTestHasNoSystemBus);
        platform::EnsureApplication();
        platform::SetServiceDiscovery(avahi.get());
    }
    void TearDown() override { platform::SetServiceDiscovery(nullptr); }

    std::unique_ptr<platform::ServiceDiscovery> avahi = platform::MakeAvahiServiceDiscovery();
    testing_log::SystemLogCapture log;
};

TEST_F(AvahiWithoutDaemon, PublishingFailsThroughTheDelegate) {
    struct Events : platform::CocoaBonjourServerDelegate {
        void didEnableBonjour(CocoaBonjourConnection&, const std::string&) override { ++published; }
        void didNotEnableBonjour(CocoaBonjourConnection&, const PlistValue& error) override { errors.push_back(error); }
        int published = 0;
        std::vector<PlistValue> errors;
    } events;
    CocoaBonjourConnection server(&events);
    // Success here means only that publishing was begun; the missing daemon is reported later,
    // from the event loop.
    ASSERT_TRUE(server.StartAdvertising("", "pqr", ""));
    ASSERT_TRUE(testing_network::RunEventsUntil([&] { return !events.errors.empty(); }));
    // Runs on after the first error, so that a repeated report or a late success would show in the
    // counts below.
    platform::RunEventLoopFor(std::chrono::milliseconds(20));
    ASSERT_EQ(events.errors.size(), 1u);
    EXPECT_EQ(events.published, 0);
    const PlistValue& error = events.errors.front();
    ASSERT_NE(error.Find("domain"), nullptr);
    EXPECT_EQ(*error.Find("domain")->AsText(), "AvahiErrorDomain");
    ASSERT_NE(error.Find("code"), nullptr);
    EXPECT_LT(*error.Find("code")->AsInteger(), 0);
    ASSERT_NE(error.Find("text"), nullptr);
    EXPECT_EQ(log.CountStarting("Failed publishing server: {"), 1);
    EXPECT_NE(server.server(), nullptr) << "the listener stays; only publishing failed";
}

TEST_F(AvahiWithoutDaemon, ResolvingFailsAndWithdrawnRequestsStaySilent) {
    struct Resolver : platform::CocoaBonjourResolveDelegate {
        void netServiceDidNotResolve(CocoaBonjourConnection& connection, const PlistValue& error) override {
            ++failures;
            CocoaBonjourResolveDelegate::netServiceDidNotResolve(connection, error);
        }
        int failures = 0;
    } resolver;
    CocoaBonjourConnection client(NetService{"", "_pqr._tcp.", "Inventé", {}, 0});
    client.StartResolveWithDelegate(&resolver, std::chrono::milliseconds(500));
    ASSERT_TRUE(testing_network::RunEventsUntil([&] { return resolver.failures > 0; }));
    EXPECT_FALSE(client.resolving());

    int answers = 0;
    const auto ticket = avahi->Publish(NetService{"", "_pqr._tcp.", "x", {}, 1},
                                       [&](bool, const std::string&, const PlistValue&) { ++answers; });
    avahi->Unpublish(ticket);
    const auto resolving = avahi->Resolve(NetService{"", "_pqr._tcp.", "x", {}, 0}, std::chrono::milliseconds(10),
                                          [&](bool, const NetService&, const PlistValue&) { ++answers; });
    avahi->StopResolve(resolving);
    // Both requests were withdrawn before the loop ran again, and 50 ms outlasts the 10 ms allowed
    // for resolving, so a time-out still pending would have been counted.
    platform::RunEventLoopFor(std::chrono::milliseconds(50));
    EXPECT_EQ(answers, 0);
}

}  // namespace
