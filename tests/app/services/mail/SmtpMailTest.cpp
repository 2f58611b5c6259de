// The one send routine against the local SMTP server: what arrives, and every way it does not.

#include "app/services/mail/QLRSmtpMail.h"
#include "framework/foundation/core/CPMemory.h"
#include "platform/locale/Calendar.h"
#include "platform/time/Clock.h"
#include "platform/time/Timer.h"
#include "tests/app/services/mail/MailReading.h"
#include "tests/testing/FileSpecTesting.h"
#include "tests/testing/LocalHttpServer.h"
#include "tests/testing/LocalSmtpServer.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

namespace {

using testing_http::ScopedNetworkPolicy;
using testing_pstring::P;
using testing_smtp::LocalSmtpServer;
using testing_smtp::SmtpReaction;

// 15 June 2024, 10:00 in Paris.
constexpr std::int64_t kJune15 = 1718438400;
// An array rather than a pointer, so that sizeof below counts past the inner NUL. FF and FE are
// not valid UTF-8, so a text conversion of the attachment would show when the bytes are compared.
constexpr char kPdfBytes[] = "%PDF-1.4\n\x00\xFF\xFE relev\xC3\xA9\n%%EOF";
// Its NUL within, and nothing past the literal's end.
const std::string kPdf(kPdfBytes, sizeof kPdfBytes - 1);

// Fixes what a message depends on besides the server: the clock, the zone and a folder holding one
// file. Each test starts a server, hands it to Send with a Call, then compares the returned value
// with what the server recorded.
class SmtpMailTest : public testing::Test {
protected:
    SmtpMailTest() {
        platform::EnsureApplication();
        // The zone decides the offset written in the Date field: 08:00 UTC becomes 10:00 +0200 in
        // June.
        platform::SetTimeZoneOverride("Europe/Paris");
        platform::SetClockOverride(kJune15);
        testing_files::WriteFileText(folder / "relevé.pdf", kPdf);
    }
    ~SmtpMailTest() override {
        // Both overrides were set through platform functions, not by a member that ends with the
        // fixture, so they have to be undone here.
        platform::ResetClockOverride();
        platform::SetTimeZoneOverride("");
    }

    // The defaults describe a plain send that should succeed, so a test states only what it
    // varies.
    struct Call {
        const char* to = "Jean Dupont <jean@exemple.fr>";
        bool authentication = false;
        bool withAttachment = false;
        std::uint16_t timeout = 30;
    };

    static Call WithAttachment() {
        Call call;
        call.withAttachment = true;
        return call;
    }
    static Call WithLogin() {
        Call call;
        call.authentication = true;
        return call;
    }

    // Gives back SendMail's result, 0 when nothing was sent. The strings made by P are temporaries
    // that live until the whole call expression ends, so their pointers hold throughout SendMail.
    std::int32_t Send(const LocalSmtpServer& server, const Call& call) {
        const ScopedNetworkPolicy scope(server.Policy());
        // Built from the path at each call, so it can also name a file that a test has removed.
        // Without an attachment SendMail gets null, not an empty list.
        const std::vector<CPFileSpec> attachments = {testing_files::Spec(folder / "relevé.pdf")};
        return mail.SendMail(P("compta@durand.fr").GetPtr(), P(call.to).GetPtr(), P("Relev\x8E de juin").GetPtr(),
                             body.GetHandle(), P(server.Host()).GetPtr(), call.authentication,
                             call.authentication ? P("compta").GetPtr() : nullptr,
                             call.authentication ? P("s3cret").GetPtr() : nullptr,
                             static_cast<std::uint32_t>(server.Port()),
                             call.withAttachment ? &attachments : nullptr, call.timeout);
    }

    testing_files::TempFolder folder;
    // Eleven bytes without the literal's NUL: five for "Réglé" in Mac Roman, where 8E is é, one
    // for the CR and five for "Merci".
    CPStackHandle body = CPStackHandle::FromBlock("R\x8Egl\x8E\rMerci", 11);
    QLRSmtpMail mail;
};

TEST_F(SmtpMailTest, TheServerReceivesOneMessageAsPassedWithItsTextAndFile) {
    LocalSmtpServer server;
    EXPECT_NE(Send(server, WithAttachment()), 0);

    const std::vector<testing_smtp::SmtpTransaction> received = server.Transactions();
    // Stops here if nothing arrived, as the lines below index the first transaction.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].mailFrom, "compta@durand.fr");
    EXPECT_EQ(received[0].recipients, std::vector<std::string>{"jean@exemple.fr"});
    EXPECT_TRUE(received[0].encrypted) << "the server offered STARTTLS";
    const testing_mail::MailPart message = testing_mail::SplitMessage(received[0].data);
    EXPECT_EQ(testing_mail::DecodeWords(testing_mail::Field(message, "Subject")), "Relevé de juin");
    EXPECT_EQ(testing_mail::Field(message, "To"), "Jean Dupont <jean@exemple.fr>");
    EXPECT_EQ(testing_mail::Field(message, "Date"), "Sat, 15 Jun 2024 10:00:00 +0200");
    const std::vector<testing_mail::MailPart> parts = testing_mail::Parts(message);
    ASSERT_EQ(parts.size(), 2u);
    // Each 8E has become the two UTF-8 bytes of é, and the lone CR the CR LF that ends a line in
    // mail.
    EXPECT_EQ(testing_mail::DecodeQuotedPrintable(parts[0].body), "Réglé\r\nMerci");
    EXPECT_EQ(testing_mail::DecodeBase64Text(parts[1].body), kPdf);
    // The accented name travels as percent-encoded UTF-8: é is C3 A9, hence %C3%A9.
    EXPECT_EQ(testing_mail::Field(parts[1], "Content-Type"), "application/pdf; name*=UTF-8''relev%C3%A9.pdf");

    // The caller's block, as it was.
    EXPECT_EQ(platform::GetHandleSize(body.GetHandle()), 11u);
    EXPECT_EQ(std::memcmp(platform::HandleData(body.GetHandle()), "R\x8Egl\x8E\rMerci", 11), 0);
    EXPECT_FALSE(platform::IsHandleLocked(body.GetHandle()));
}

TEST_F(SmtpMailTest, NothingCountsAsSentUnlessTheServerAcceptedTheMessage) {
    struct Case {
        const char* what;
        std::function<void(LocalSmtpServer&)> script;
        const char* to;
        std::uint16_t timeout;
    };
    // Points to a string literal, so it outlives the temporary Call it is read from.
    const char* const to = Call{}.to;
    // The two silent cases have a timeout of 1 so that the test need not wait out 30. In the last
    // case, the text placed as it stands between the brackets of RCPT TO would read as two
    // commands.
    const Case cases[] = {
        {"RCPT refused", [](LocalSmtpServer& s) { s.React("RCPT", SmtpReaction::kRefuse, 550); }, to, 30},
        {"DATA refused", [](LocalSmtpServer& s) { s.React("DATA", SmtpReaction::kRefuse, 554); }, to, 30},
        {"the message refused", [](LocalSmtpServer& s) { s.React(".", SmtpReaction::kRefuse, 552); }, to, 30},
        {"the connection closed", [](LocalSmtpServer& s) { s.React("DATA", SmtpReaction::kClose); }, to, 30},
        {"no answer", [](LocalSmtpServer& s) { s.React("MAIL", SmtpReaction::kSilent); }, to, 1},
        {"no welcome", [](LocalSmtpServer& s) { s.React("GREETING", SmtpReaction::kSilent); }, to, 1},
        {"a recipient without address", [](LocalSmtpServer&) {}, "Jean Dupont", 30},
        {"a recipient text that would add one", [](LocalSmtpServer&) {},
         "jean@exemple.fr>\r\nRCPT TO:<autre@exemple.fr", 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new server for each case, so that neither a scripted reaction nor a recorded
        // transaction carries over.
        LocalSmtpServer server;
        c.script(server);
        Call call;
        call.to = c.to;
        call.timeout = c.timeout;
        EXPECT_EQ(Send(server, call), 0);
        EXPECT_TRUE(server.Transactions().empty());
    }

    // A file that cannot be read: the message does not leave without it.
    LocalSmtpServer server;
    std::filesystem::remove(folder / "relevé.pdf");
    EXPECT_EQ(Send(server, WithAttachment()), 0);
    // Stricter than having no transaction: the file has to be found missing before the first
    // command goes out.
    EXPECT_TRUE(server.Commands().empty());
}

TEST_F(SmtpMailTest, ALoginWaitsForTheEncryptionAndNeverGoesWithoutIt) {
    {
        // Inner scope: this server, which offers no STARTTLS, is gone before the second one
        // starts.
        LocalSmtpServer::Options options;
        options.offerStartTls = false;
        LocalSmtpServer server(options);
        EXPECT_EQ(Send(server, WithLogin()), 0);
        for (const testing_smtp::SmtpCommand& command : server.Commands())
            EXPECT_TRUE(command.verb == "EHLO" || command.verb == "QUIT") << command.verb << " sent in the clear";
    }
    LocalSmtpServer server;
    EXPECT_NE(Send(server, WithLogin()), 0);
    std::vector<std::string> verbs;
    for (const testing_smtp::SmtpCommand& command : server.Commands()) {
        verbs.push_back(command.verb);
        if (command.verb == "AUTH" || command.verb == "MAIL") {
            EXPECT_TRUE(command.encrypted) << command.verb;
        }
    }
    // The second EHLO is needed because what the server announced before the encryption no longer
    // counts after it.
    EXPECT_EQ(std::vector<std::string>(verbs.begin(), verbs.begin() + 4),
              (std::vector<std::string>{"EHLO", "STARTTLS", "EHLO", "AUTH"}));
    ASSERT_EQ(server.Transactions().size(), 1u);
    EXPECT_EQ(server.Transactions()[0].login, "compta");
}

TEST_F(SmtpMailTest, NoLoginPasswordOrFilesIsAValidCall) {
    LocalSmtpServer::Options options;
    options.offerStartTls = false;
    LocalSmtpServer server(options);
    // The same server makes a send with a login fail in the test above; here there is no password
    // to protect.
    EXPECT_NE(Send(server, Call{}), 0) << "without a login, a server without encryption takes the message";
    ASSERT_EQ(server.Transactions().size(), 1u);
    EXPECT_EQ(server.Transactions()[0].login, "");
    // With no file the message is the text itself, not a multipart holding it.
    EXPECT_EQ(testing_mail::Field(testing_mail::SplitMessage(server.Transactions()[0].data), "Content-Type"),
              "text/plain; charset=UTF-8");
}

}  // namespace
