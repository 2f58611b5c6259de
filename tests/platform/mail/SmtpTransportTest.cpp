// The SMTP transport against the local test server: the network policy, the certificate check and
// the encryption a login requires. What the messages hold is the sender's concern, tested above.

#include "platform/mail/SmtpTransport.h"
#include "platform/time/Timer.h"
#include "tests/testing/LocalHttpServer.h"
#include "tests/testing/LocalSmtpServer.h"
#include "tests/testing/TraceCapture.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using testing_http::ScopedNetworkPolicy;
using testing_smtp::LocalSmtpServer;

// The line that starts with a dot is there on purpose: SMTP ends the data at a line with a dot
// alone, so a leading dot is doubled on the way and taken off by the receiver. The text must
// arrive with its one dot.
const std::string kMessage = "Subject: essai\r\n\r\nBonjour\r\n.fin\r\n";

class SmtpTransportTest : public testing::Test {
protected:
    SmtpTransportTest() { platform::EnsureApplication(); }

    // Sends the fixed message to the test server as the user "compta", with a time-out of 5
    // seconds. The tests vary just the server, whether a login is made and the password.
    bool Send(const LocalSmtpServer& server, bool authentication, const std::string& password = "s3cret") {
        platform::SmtpServer account{server.Host(), static_cast<std::uint32_t>(server.Port()), authentication,
                                     "compta", password};
        return transport->Send(account, "compta@durand.fr", "jean@exemple.fr", kMessage, 5);
    }

    std::unique_ptr<platform::SmtpTransport> transport = platform::MakeSmtpTransport();
};

// Port 465 means TLS from the first byte and so the smtps scheme; the other ports get smtp. Host
// names are put in lower case and in their ASCII form, and an IPv6 address in brackets. An empty
// address is the refusal: for a port outside 1 to 65535, an empty host, or a host with a slash, an
// at sign, a port or a line break, which would change the meaning of the address built from it.
TEST(SmtpServerAddress, PlainNamesAndAddressesOnlyWithTheirScheme) {
    const struct {
        const char* host;
        std::uint32_t port;
        const char* address;
    } cases[] = {
        {"smtp.exemple.fr", 587, "smtp://smtp.exemple.fr:587"},
        {"SMTP.Exemple.FR", 25, "smtp://smtp.exemple.fr:25"},
        {"smtp.exemple.fr", 465, "smtps://smtp.exemple.fr:465"},
        {"courriel.bücher.example", 25, "smtp://courriel.xn--bcher-kva.example:25"},
        {"127.0.0.1", 2525, "smtp://127.0.0.1:2525"},
        {"::1", 25, "smtp://[::1]:25"},
        {"smtp.exemple.fr", 0, ""},
        {"smtp.exemple.fr", 70000, ""},
        {"", 25, ""},
        {"smtp.exemple.fr/autre", 25, ""},
        {"moi@smtp.exemple.fr", 25, ""},
        {"smtp.exemple.fr:26", 25, ""},
        {"smtp.exemple.fr\r\nRCPT", 25, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::SmtpServerAddress(c.host, c.port), c.address) << c.host;
}

TEST_F(SmtpTransportTest, AServerThePolicyDoesNotAllowIsNeverReached) {
    LocalSmtpServer server;
    platform::NetworkPolicy policy = server.Policy();
    // The policy is otherwise the one made for this server, so the missing permission for host and
    // port is the one reason for the refusal.
    policy.ForgetHost(server.Host(), server.Port());
    ScopedNetworkPolicy scope(policy);
    EXPECT_FALSE(Send(server, false));
    EXPECT_TRUE(server.Commands().empty());
}

TEST_F(SmtpTransportTest, ACertificateThePolicyDoesNotTrustStopsTheMessage) {
    LocalSmtpServer server;
    // Starts from a default policy and allows the host alone, so the server may be reached but its
    // certificate isn't accepted.
    platform::NetworkPolicy policy;
    policy.AllowHost(server.Host(), server.Port());
    ScopedNetworkPolicy scope(policy);
    EXPECT_FALSE(Send(server, false)) << "offered encryption that fails is no reason to go on in the clear";
    // Transactions are looked at and not commands, since some commands may pass before the
    // encryption fails; what matters is that no message was taken.
    EXPECT_TRUE(server.Transactions().empty());
}

TEST_F(SmtpTransportTest, ALoginTravelsOnlyOverTlsAndNeverReachesTheTraces) {
    // Without STARTTLS a login is refused even with the right password, whereas a message without
    // a login may go in the clear. Each case has a server of its own, so commands and transactions
    // don't add up from one case to the next.
    struct Case {
        const char* what;
        bool offerStartTls;
        bool authentication;
        const char* password;
        bool accepted;
    };
    const Case cases[] = {
        {"STARTTLS, login", true, true, "s3cret", true},
        {"STARTTLS, wrong password", true, true, "faux-m0t", false},
        {"no STARTTLS, login", false, true, "s3cret", false},
        {"no STARTTLS, no login", false, false, "", true},
        {"STARTTLS, no login", true, false, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LocalSmtpServer::Options options;
        options.offerStartTls = c.offerStartTls;
        LocalSmtpServer server(options);
        ScopedNetworkPolicy scope(server.Policy());
        // Capturing starts before the message is sent, so that the traces of the whole exchange
        // are searched below.
        testing_trace::TraceCapture traces;
        EXPECT_EQ(Send(server, c.authentication, c.password), c.accepted);
        bool encrypted = false;
        for (const testing_smtp::SmtpCommand& command : server.Commands()) {
            encrypted = encrypted || command.encrypted;
            // Each AUTH command is checked by itself: one sent in the clear fails the test even if
            // others in the exchange were encrypted.
            if (command.verb == "AUTH") {
                EXPECT_TRUE(command.encrypted);
            }
        }
        EXPECT_EQ(encrypted, c.offerStartTls) << "encryption whenever the server offers it";
        EXPECT_EQ(server.Transactions().size(), c.accepted ? 1u : 0u);
        if (c.accepted) {
            EXPECT_EQ(server.Transactions()[0].data, kMessage) << "the message as composed";
        }
        // A search for an empty text always succeeds at position 0, so the cases without a
        // password look for a character not expected in the traces instead.
        EXPECT_EQ(traces.Text().find(c.password[0] != 0 ? c.password : "\x01"), std::string::npos);
        EXPECT_EQ(traces.Text().find("Bonjour"), std::string::npos);
        if (!c.accepted) {
            EXPECT_NE(traces.Text().find("127.0.0.1"), std::string::npos) << "the failure names its server";
        }
    }
}

// A server that stops answering after the message's data: one time-out covers the whole exchange,
// and the farewell to a server that failed is not waited for.
TEST_F(SmtpTransportTest, AServerSilentAfterTheDataFailsWithinOneTimeOut) {
    LocalSmtpServer server;
    ScopedNetworkPolicy scope(server.Policy());
    // The dot is the end of the data, so the server takes the whole message and then gives no
    // answer. QUIT is silenced too, which would cost a second wait if the farewell were waited
    // for.
    server.React(".", testing_smtp::SmtpReaction::kSilent);
    server.React("QUIT", testing_smtp::SmtpReaction::kSilent);
    constexpr int kTimeout = 2;
    platform::SmtpServer account{server.Host(), static_cast<std::uint32_t>(server.Port()), false, "", ""};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(transport->Send(account, "compta@durand.fr", "jean@exemple.fr", kMessage, kTimeout));
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // With a time-out of 2 seconds the call must end between 1.5 and 3 seconds. Two waits in a row
    // would take about 4 and fail; an end before 1.5 would mean that something other than the
    // silence stopped it.
    EXPECT_LT(elapsed, kTimeout + 1.0) << "not one time-out for the data and another for QUIT";
    EXPECT_GE(elapsed, kTimeout - 0.5);
    EXPECT_TRUE(server.Transactions().empty());
}

}  // namespace
