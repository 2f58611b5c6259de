// Reachability over a replaced system answer and name lookup, and the addresses the browser is
// handed.

#include "framework/internet/net/CPReachability.h"

#include "platform/files/DesktopServices.h"
#include "platform/network/Reachability.h"
#include "platform/time/Timer.h"
#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_pstring::P;

// Makes localhost the one name that resolves and notes each name asked for. The replacements are
// held outside the fixture, so the destructor drops both; otherwise they would still answer in
// later tests.
class ReachabilityTest : public testing::Test {
protected:
    ReachabilityTest() {
        // The lambda holds this, so it must be taken out before looked is destroyed; the
        // destructor's body runs ahead of that.
        platform::SetHostLookup([this](const std::string& host) {
            looked.push_back(host);
            return host == "localhost";
        });
    }
    ~ReachabilityTest() override {
        platform::SetReachabilitySource(nullptr);
        platform::SetHostLookup(nullptr);
    }
    void Answer(platform::Reachability answer) {
        platform::SetReachabilitySource([answer] { return answer; });
    }

    std::vector<std::string> looked;
};

TEST_F(ReachabilityTest, EachSystemAnswer) {
    // A value that is none of the statuses 1 to 3, so the kNoAnswer row can show that a failed
    // call leaves the caller's byte alone.
    constexpr std::uint8_t kUntouched = 77;
    const struct {
        platform::Reachability source;
        bool answered;
        std::uint8_t status;
        bool internet;
        bool host;
    } cases[] = {
        {platform::Reachability::kOnline, true, 3, true, true},
        {platform::Reachability::kConnectionRequired, true, 2, false, true},
        {platform::Reachability::kDisconnected, true, 1, false, false},
        {platform::Reachability::kNoAnswer, false, kUntouched, false, false},
    };
    // A connection still to be made splits the two questions: kConnectionRequired gives status 2,
    // for which the internet is not reachable but localhost is.
    for (const auto& c : cases) {
        Answer(c.source);
        std::uint8_t status = kUntouched;
        EXPECT_EQ(GetInternetStatus(&status), c.answered) << static_cast<int>(c.source);
        EXPECT_EQ(status, c.status) << static_cast<int>(c.source);
        EXPECT_EQ(IsInternetReachable(), c.internet) << static_cast<int>(c.source);
        EXPECT_EQ(IsHostReachable(P("localhost")), c.host) << static_cast<int>(c.source);
    }
}

TEST_F(ReachabilityTest, AHostThatDoesNotResolveIsNotReachable) {
    Answer(platform::Reachability::kOnline);
    // The system answer is online here, so the refusal comes from the name alone.
    EXPECT_FALSE(IsHostReachable(P("inconnu.invalid")));
    EXPECT_FALSE(IsHostReachable(P("")));
    EXPECT_EQ(looked, std::vector<std::string>{"inconnu.invalid"}) << "an empty name is not looked up";
}

TEST(HostResolution, AnAddressLiteralNeedsNoLookup) {
    platform::SetHostLookup(nullptr);
    // No application object: a lookup could not run, so these answers come without one.
    EXPECT_TRUE(platform::HostResolves("127.0.0.1"));
    EXPECT_TRUE(platform::HostResolves("::1"));
    EXPECT_FALSE(platform::HostResolves(""));
}

TEST(HostResolution, TheSystemLookupAndAnswerRunUnreplaced) {
    // The real lookup needs an application object, so this comes before the first HostResolves.
    platform::EnsureApplication();
    platform::SetHostLookup(nullptr);
    platform::SetReachabilitySource(nullptr);
    EXPECT_TRUE(platform::HostResolves("localhost")) << "looked up on the network thread";
    // Starts at 0, outside the statuses, so the else branch can check that no answer means nothing
    // written.
    std::uint8_t status = 0;
    if (GetInternetStatus(&status)) {
        EXPECT_TRUE(status == 1 || status == 3) << int(status) << ": no Linux source gives 2";
    } else {
        EXPECT_EQ(status, 0);
    }
}

// A port of -1 means none was given. Several colons without brackets are taken whole as an
// address, so ::1 has no port while [::1]:443 has one. Ports 0 and 65536 fall just outside the
// range 1 to 65535 and refuse the whole text.
TEST(HostResolution, HostAndPortAreSplit) {
    const struct {
        const char* text;
        bool split;
        const char* host;
        int port;
    } cases[] = {
        {"exemple.fr", true, "exemple.fr", -1},
        {"127.0.0.1:8443", true, "127.0.0.1", 8443},
        {"[::1]:443", true, "::1", 443},
        {"[::1]", true, "::1", -1},
        {"::1", true, "::1", -1},
        {"exemple.fr:", false, "", 0},
        {"exemple.fr:0", false, "", 0},
        {"exemple.fr:65536", false, "", 0},
        {"exemple.fr:8a", false, "", 0},
        {":443", false, "", 0},
        {"", false, "", 0},
        {"[::1", false, "", 0},
    };
    for (const auto& c : cases) {
        std::string host = "avant";
        int port = 0;
        EXPECT_EQ(platform::SplitHostAndPort(c.text, host, port), c.split) << c.text;
        if (c.split) {
            EXPECT_EQ(host, c.host) << c.text;
            EXPECT_EQ(port, c.port) << c.text;
        } else {
            // A refused text must leave the caller's host as it was; the port is not checked in
            // that case.
            EXPECT_EQ(host, "avant") << c.text;
        }
    }
}

TEST(OpenURLInBrowser, OnlyWebAndMailAddressesAreOpened) {
    std::vector<std::string> opened;
    // The opener refers to the local vector, so it must be replaced before the test returns.
    platform::SetAddressOpener([&opened](const std::string& address) {
        opened.push_back(address);
        return true;
    });
    const struct {
        const char* address;
        bool opens;
    } cases[] = {
        {"https://exemple.fr/x", true},
        {"http://exemple.fr/", true},
        {"HTTPS://exemple.fr/", true},
        {"mailto:a@b.fr", true},
        {"callto:0102030405", true},
        {"callto:", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"exemple.fr", false},
        {"https:exemple.fr", false},
        {"", false},
    };
    for (const auto& c : cases) {
        opened.clear();
        // The result is 0 for opened and refused addresses alike, so the number of noted addresses
        // is what tells them apart.
        EXPECT_EQ(OpenURLInBrowser(P(c.address)), 0) << c.address;
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.address;
        // A failed EXPECT goes on, so front() needs its own guard against an empty vector.
        if (c.opens && !opened.empty()) {
            EXPECT_EQ(opened.front(), c.address);
        }
    }
    platform::SetAddressOpener([](const std::string&) { return false; });
    EXPECT_EQ(OpenURLInBrowser(P("https://exemple.fr/")), 0) << "a failure is not reported";
    platform::SetAddressOpener(nullptr);
}

}  // namespace
