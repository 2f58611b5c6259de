// The group's address-book links opened through the program's maker: the remote book at the
// user's host against the local test server, the system book in a data home of the test's own,
// and the refusals the user sees. The password never reaches a trace or the log.

#include "app/shell/addressbook/QLRAddressBookMaker.h"

#include "framework/foundation/io/Scrambler.h"
#include "model/records/CompanyRecords.h"
#include "platform/system/SystemInfo.h"
#include "platform/system/Trace.h"
#include "platform/time/Clock.h"
#include "platform/time/Timer.h"
#include "tests/testing/LocalHttpServer.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/ScriptedPrompts.h"
#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using testing_http::LocalHttpServer;
using testing_http::ScriptedAnswer;
using testing_pstring::Bytes;
using testing_pstring::P;

// Drives QLRExternLink::OpenAddressBook with the program's maker installed and checks which kind
// of book comes back, or which alert the user meets. The remote tests take their link from
// RemoteLink and script the prompts before opening it. The fixture gathers trace and system log
// lines in one list, which ExpectNoSecretWritten searches once the link has been used. The literal
// here is split after \xA9 because the next letter, d, is a hexadecimal digit and would be read as
// part of the escape.
constexpr char kCannotReach[] = "Impossible d'acc\xC3\xA9" "der \xC3\xA0 Carnet !";

ScriptedAnswer PingAnswer(int ticks) {
    ScriptedAnswer reply;
    // The inner answer is escaped because it travels as text inside the envelope: for 77 ticks the
    // element's text reads <AB_Answer><ping>77</ping></AB_Answer> once the envelope is parsed.
    reply.body = "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
                 "<r><answer>&lt;AB_Answer&gt;&lt;ping&gt;" +
                 std::to_string(ticks) +
                 "&lt;/ping&gt;&lt;/AB_Answer&gt;</answer></r></SOAP-ENV:Body></SOAP-ENV:Envelope>";
    return reply;
}

class AddressBookMakerTest : public ::testing::Test {
protected:
    AddressBookMakerTest() {
        platform::EnsureApplication();
        // The same number that the tests pass to PingAnswer, so the ping in the reply agrees with
        // the clock in force.
        platform::SetTickOverride(77);
        // Trusts the test server's certificate, lists no host: the maker lets the link's host in.
        platform::NetworkPolicy trusting;
        trusting.TrustCertificate(LocalHttpServer::TrustedCertificate());
        platform::SetNetworkPolicy(trusting);
        platform::SetTraceSink([this](const std::string& line) { written.push_back(line); });
        platform::SetSystemLogSink([this](const std::string& line) { written.push_back(line); });
        InstallAddressBookMaker();
    }
    // These settings are global to the process and would leak into the next test. Both sinks hold
    // this fixture's pointer, so they are taken off here, before the list they write to is
    // destroyed.
    ~AddressBookMakerTest() override {
        SetAddressBookMaker(nullptr);
        platform::SetSystemLogSink(nullptr);
        platform::SetTraceSink(nullptr);
        platform::SetNetworkPolicy(platform::NetworkPolicy{});
        platform::ResetTickOverride();
    }

    static QLRExternLink RemoteLink(const std::string& host) {
        QLRExternLink link;
        link.type = 2;
        P(host).CopyTo(link.param1);
        P("dupont").CopyTo(link.param2);
        // The number kept in crypt is the one given to ScrambleString below; the two must change
        // together for the password to be read back, as the first test sees it in a query.
        link.crypt = 1;
        ScrambleString(P("s3cret"), 1, link.password);
        return link;
    }

    void ExpectNoSecretWritten() const {
        for (const std::string& line : written)
            EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
    }

    std::vector<std::string> written;
};

TEST_F(AddressBookMakerTest, TheRemoteBookIsMadePingedAndOpened) {
    LocalHttpServer server;
    server.Answer("/4DSOAP/", PingAnswer(77));
    std::unique_ptr<CPAddressBook> book;
    testing_prompts::ScriptedPrompts prompts;
    ASSERT_TRUE(QLRExternLink::OpenAddressBook(RemoteLink("127.0.0.1:" + std::to_string(server.Port())), P("Carnet"),
                                               book));
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->GetKind(), ab_code::kSOAPBook);
    // A copy taken before the next query, so the count covers the opening alone.
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u) << "the ping alone: opening contacts nothing";
    EXPECT_EQ(requests[0].target, "/4DSOAP/") << "the link's address, over https";
    EXPECT_NE(requests[0].body.find("type=&quot;ping&quot;"), std::string::npos) << requests[0].body;

    // The account the link holds travels with the next query.
    book->RemoveEntry(5);
    // The list is read again here because RemoveEntry has added a request to it. The password is
    // expected in the body sent to the server; only the written lines must not hold it.
    EXPECT_NE(server.Requests().back().body.find("&lt;user&gt;dupont&lt;/user&gt;"), std::string::npos);
    EXPECT_NE(server.Requests().back().body.find("&lt;password&gt;s3cret&lt;/password&gt;"), std::string::npos);
    ExpectNoSecretWritten();
}

TEST_F(AddressBookMakerTest, AServerThatDoesNotAnswerIsReportedUnreachable) {
    // The port outlives the server that held it: the inner block ends the server, so the link
    // names an address where it no longer listens.
    int port = 0;
    {
        LocalHttpServer stopped;
        port = stopped.Port();
    }
    testing_prompts::ScriptedPrompts prompts;
    prompts.ExpectAlert(kCannotReach);
    std::unique_ptr<CPAddressBook> book;
    EXPECT_FALSE(QLRExternLink::OpenAddressBook(RemoteLink("127.0.0.1:" + std::to_string(port)), P("Carnet"), book));
    EXPECT_EQ(book, nullptr);
    ExpectNoSecretWritten();
}

TEST_F(AddressBookMakerTest, AHostThatIsNoPlainHostIsLetNowhere) {
    LocalHttpServer server;
    server.Answer("/4DSOAP/", PingAnswer(77));
    const std::string port = std::to_string(server.Port());
    // A user name before the host, a path and query after the port, and a port above 65535. The
    // first two carry the running server's real port, so a maker that let them through would leave
    // a request to be counted below.
    for (const std::string& host : {"autre@127.0.0.1:" + port, "127.0.0.1:" + port + "/x?", std::string("127.0.0.1:99999")}) {
        testing_prompts::ScriptedPrompts prompts;
        prompts.ExpectAlert(kCannotReach);
        std::unique_ptr<CPAddressBook> book;
        EXPECT_FALSE(QLRExternLink::OpenAddressBook(RemoteLink(host), P("Carnet"), book)) << host;
    }
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(AddressBookMakerTest, TheSystemBookIsTheUsersVCardFolder) {
    testing_files::TempFolder temp;
    const char* old = std::getenv("XDG_DATA_HOME");
    // The value is copied because setenv may invalidate the pointer from getenv; the pointer
    // itself is then only compared with null, to tell an unset variable from an empty one.
    const std::string saved = old != nullptr ? old : "";
    ::setenv("XDG_DATA_HOME", (temp / "data").c_str(), 1);
    QLRExternLink link;
    link.type = 1;
    std::unique_ptr<CPAddressBook> book;
    testing_prompts::ScriptedPrompts prompts;
    const bool opened = QLRExternLink::OpenAddressBook(link, P("Carnet"), book);
    // The environment is put back before the first assertion, since a failing ASSERT leaves the
    // test at once.
    old != nullptr ? ::setenv("XDG_DATA_HOME", saved.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    ASSERT_TRUE(opened);
    EXPECT_EQ(book->GetKind(), ab_code::kSystemBook);
    EXPECT_EQ(book->CountEntries(ab_code::kAll), 0);
    EXPECT_TRUE(std::filesystem::is_directory(temp.Path() / "data/contacts"));
}

}  // namespace
