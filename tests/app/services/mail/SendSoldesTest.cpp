// The balances sent by each method from a group whose accounts are closed (their balances read from
// the group's entries): the e-mail's text as the local SMTP server receives it, the calendar's
// to-do found again by its id, the phone companion's upload through a double of the maker's
// service, and the automatic sending.

#include "app/services/mail/QLRSmtpMail.h"
#include "framework/foundation/io/Base64.h"
#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/foundation/text/NumberText.h"
#include "tests/app/services/mail/MailReading.h"
#include "tests/app/services/mail/SendSoldesTesting.h"
#include "tests/testing/LocalHttpServer.h"
#include "tests/testing/LocalSmtpServer.h"

namespace {

using testing_pstring::Bytes;
using testing_pstring::P;
using testing_soldes::SendSoldesTest;

// The engine always dials port 25: the libcurl transport is turned to the local server's port,
// what was asked of it kept.
class PortTurningTransport : public platform::SmtpTransport {
public:
    explicit PortTurningTransport(int port) : mPort(static_cast<std::uint32_t>(port)) {}
    bool Send(const platform::SmtpServer& server, const std::string& from, const std::string& to,
              const std::string& message, int timeoutSeconds) override {
        // Keeps the request before the port is changed, so the test can still see the port the
        // engine asked for.
        asked = server;
        askedTimeout = timeoutSeconds;
        // The server is received as const, so the port is changed in a copy; everything else goes
        // on unaltered.
        platform::SmtpServer local = server;
        local.port = mPort;
        return mTransport->Send(local, from, to, message, timeoutSeconds);
    }
    platform::SmtpServer asked;
    int askedTimeout = 0;

private:
    std::uint32_t mPort;
    // The real transport: success or failure comes from the local server's answers.
    std::unique_ptr<platform::SmtpTransport> mTransport = platform::MakeSmtpTransport();
};

TEST_F(SendSoldesTest, TheServerReceivesTheHeadingAndOneLinePerAccountFromTheStoredEntries) {
    testing_smtp::LocalSmtpServer server;
    const testing_http::ScopedNetworkPolicy scope(server.Policy());
    auto turning = std::make_unique<PortTurningTransport>(server.Port());
    // Taken before the move. Moving the unique_ptr does not move the object, so the reference
    // stays valid as long as smtp lives.
    PortTurningTransport& transport = *turning;
    QLRSmtpMail smtp(std::move(turning));
    // Takes the place of the fixture's mail double. smtp is local to this test, so the double is
    // put back at the end, before smtp is destroyed.
    SetMailServices(&smtp);
    QLRUserSendSoldesPrefs prefs = Prefs(send_method::kEmail);
    P(server.Host()).CopyTo(prefs.emailSMTP);
    EXPECT_TRUE(SendSoldes(group, prefs));

    EXPECT_EQ(transport.asked.port, 25u);
    EXPECT_FALSE(transport.asked.authentication);
    EXPECT_EQ(transport.askedTimeout, 30);
    const std::vector<testing_smtp::SmtpTransaction> received = server.Transactions();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].mailFrom, "moi@exemple.test");
    EXPECT_EQ(received[0].recipients, std::vector<std::string>{"moi@exemple.test"});
    const testing_mail::MailPart message = testing_mail::SplitMessage(received[0].data);
    EXPECT_EQ(testing_mail::DecodeWords(testing_mail::Field(message, "Subject")), "Societe.soc");
    // The mail shows whole units: 1234.56 gives 1235, 1200.4 gives 1200, -15.6 gives -16 and -2.6
    // gives -3. The empty line after the heading comes from the two returns in a row.
    std::string text = Heading() + "\r" + EntryName(1) + ":\rB=1235, R=1200, F=-16, E=0" + "\r" + EntryName(2) +
                       ":\rB=-3, R=-3, F=-3, E=12";
    // Turns each return into the CR LF pair used in mail. The step of 2 passes the CR and the LF
    // just added: "a\rb" becomes "a\r\nb".
    for (std::size_t at = 0; (at = text.find('\r', at)) != std::string::npos; at += 2)
        text.insert(at + 1, "\n");
    EXPECT_EQ(testing_mail::DecodeQuotedPrintable(message.body), text + "\r\n");

    // A refusal by the server at the MAIL command must come back as a failed sending.
    server.React("MAIL", testing_smtp::SmtpReaction::kRefuse, 550);
    EXPECT_FALSE(SendSoldes(group, prefs));
    SetMailServices(&mail);
}

TEST_F(SendSoldesTest, TheNoteStopsAt255WhileTheBodyCarriesEveryLine) {
    // Adds 20 accounts to the 2 already in the group, enough for the text to pass 255 characters.
    for (int i = 0; i < 20; ++i) {
        const std::string name = "Compte" + std::to_string(i) + ".cpt";
        QLRContainerCompte* made = nullptr;
        ASSERT_TRUE(app.NewCompte(Spec(name), made, 0));
        // The caller owns the account object made; the group needs only its file, so the object
        // can go before AddCompte.
        delete made;
        ASSERT_NE(group.AddCompte(Spec(name), 0), 0);
    }
    QLRSoldesTexts texts;
    BuildSoldesTexts(group, false, texts);
    // The note is a Pascal string whose length byte cannot exceed 255, so it holds just the
    // beginning of the body.
    EXPECT_EQ(texts.note[0], 255);
    EXPECT_EQ(Bytes(texts.note), texts.body.substr(0, 255));
    // Position 22 is the last account added. Its presence shows that the body was not cut, and its
    // zeros that nothing has been entered in it.
    EXPECT_NE(texts.body.find(EntryName(22) + ":\rB=0, R=0, F=0, E=0"), std::string::npos);
}

TEST_F(SendSoldesTest, ALongNameLeavesTheLineWithItsNameOnly) {
    std::int16_t id = 0;
    ASSERT_TRUE(group.GetCompteIdAt(1, id));
    // 255 characters is the longest name a Pascal string can hold.
    group.GetComptesSet()->SetName(id, P(std::string(255, 'x')).GetPtr());
    QLRSoldesTexts texts;
    BuildSoldesTexts(group, false, texts);
    // The line is limited to 255 characters, its leading return included. That leaves room for 254
    // of the name's 255 characters and none for the amounts; the next return already belongs to
    // the second account.
    const std::string line = "\r" + std::string(254, 'x');
    EXPECT_EQ(texts.body.substr(Heading().size(), line.size() + 1), line + "\r");
}

TEST_F(SendSoldesTest, TheCalendarToDoIsAddedOnceThenFoundByItsId) {
    QLRUserSendSoldesPrefs prefs = Prefs(send_method::kCalendar);
    EXPECT_TRUE(SendSoldes(group, prefs));
    EXPECT_EQ(Bytes(prefs.taskID), "todo-1");
    EXPECT_EQ(calendars.title, "Societe.soc");
    EXPECT_EQ(calendars.tag, "X-QLRID");
    EXPECT_EQ(calendars.store.notes["todo-1"].substr(0, Heading().size()), Heading());
    EXPECT_TRUE(SendSoldes(group, prefs));
    EXPECT_EQ(calendars.store.added, 1);
    EXPECT_EQ(Bytes(prefs.taskID), "todo-1");

    // A calendar that does not open must not cost the record its id, or the next sending would add
    // a second to-do.
    calendars.opens = false;
    EXPECT_FALSE(SendSoldes(group, prefs));
    EXPECT_EQ(Bytes(prefs.taskID), "todo-1");
}

TEST_F(SendSoldesTest, TheContactBearingTheGroupsNameIsMadeOnceThenUpdated) {
    QLRUserSendSoldesPrefs prefs = Prefs(send_method::kAddressBook);
    EXPECT_TRUE(SendSoldes(group, prefs));
    EXPECT_EQ(Bytes(prefs.addressID), "1");
    ASSERT_EQ(books.store.contacts.size(), 1u);
    EXPECT_EQ(books.store.contacts["1"].first, "Societe.soc");
    EXPECT_EQ(books.store.contacts["1"].second.substr(0, Heading().size()), Heading());
    // The note is emptied by hand, so that finding text in it again proves the second sending
    // wrote it.
    books.store.contacts["1"].second.clear();
    EXPECT_TRUE(SendSoldes(group, prefs));
    EXPECT_EQ(books.store.contacts.size(), 1u);
    EXPECT_FALSE(books.store.contacts["1"].second.empty());

    // As with the calendar, a failure to open leaves the contact's id in the record.
    books.store.opens = false;
    EXPECT_FALSE(SendSoldes(group, prefs));
    EXPECT_EQ(Bytes(prefs.addressID), "1");
}

TEST_F(SendSoldesTest, ThePhoneUploadPostsTheEncodedMessageAndKeepsTheAnsweredKey) {
    QLRUserSendSoldesPrefs prefs = Prefs(send_method::kPhoneCompanion);
    // Without an address to send to, the sending fails before anything is posted.
    phone.target = false;
    EXPECT_FALSE(SendSoldes(group, prefs));
    EXPECT_TRUE(phone.posted.empty());

    phone.target = true;
    EXPECT_TRUE(SendSoldes(group, prefs));
    ASSERT_EQ(phone.posted.size(), 1u);
    // The double's format is "key=^1&data=^2": the stored key 1234 takes the place of ^1 and the
    // encoded message that of ^2.
    const std::string prefix = "https://maker.test/upload?x=1 key=1234&data=";
    ASSERT_EQ(phone.posted[0].substr(0, prefix.size()), prefix);
    const ByteVector decoded = DataWithBase64EncodedString(phone.posted[0].substr(prefix.size()).c_str());
    const std::string text(decoded.begin(), decoded.end());
    Str255 today;
    DateToShortPString(GetCurrentCPDate(), today);
    std::string colours;
    // Colours 3, 4 and 5 of the group go out under the names prevu, engage and pointe, in that
    // order. A colour the group does not give is expected as a default RGBColor.
    for (std::int16_t index : {3, 4, 5}) {
        RGBColor colour;
        if (!group.GetColor(index, colour, nullptr))
            colour = RGBColor();
        const std::string name = index == 3 ? "prevu" : index == 4 ? "engage" : "pointe";
        colours += "\"" + name + ".red\" = " + std::to_string(colour.red) + "; \"" + name +
                   ".green\" = " + std::to_string(colour.green) + "; \"" + name + ".blue\" = " +
                   std::to_string(colour.blue) + "; ";
    }
    // Amounts here follow the group's own decimals and thousands settings, unlike the whole units
    // of the mail.
    auto amount = [this](double value) {
        Str255 written;
        DoubleToPString(written, group.GetDecimales(), group.GetMilliers(), value);
        return Bytes(written);
    };
    // Arguments come in the order bank, real, final, encours. These accounts have a currency of
    // four spaces and an empty symbol.
    auto compte = [&](std::int32_t position, double banque, double reel, double final, double encours) {
        return "{\"label\" = \"" + EntryName(position) + "\"; \"devise\" = \"    \"; \"symbol\" = \"\"; " +
               "\"solde_banque\" = \"" + amount(banque) + "\"; \"solde_reel\" = \"" + amount(reel) +
               "\"; \"solde_final\" = \"" + amount(final) + "\"; \"encours\" = \"" + amount(encours) + "\"; }";
    };
    EXPECT_EQ(text, "{\"version\" = \"1.0\"; \"date\" = \"" + Bytes(today) + "\"; " + colours +
                        "\"comptes\" = (" + compte(1, 1234.56, 1200.4, -15.6, 0.0) + ", " +
                        compte(2, -2.6, -2.6, -2.6, 12.0) + "); }");
    // The key confirmed by the service replaces the 1234 the upload was made with.
    EXPECT_EQ(Bytes(prefs.iPhoneKey), "ACK-99");
    EXPECT_TRUE(logged.empty());
}

TEST_F(SendSoldesTest, AFailedUploadLogsItsAddressWithoutQueryUnlessItsCodeIsZero) {
    QLRUserSendSoldesPrefs prefs = Prefs(send_method::kPhoneCompanion);
    // The domain is filled, so the upload fails, but its code 0 keeps it out of the log.
    phone.failure = {"NSURLErrorDomain", 0, "annulé"};
    EXPECT_FALSE(SendSoldes(group, prefs));
    EXPECT_TRUE(logged.empty());
    phone.failure = {"NSURLErrorDomain", -1004, "refused"};
    EXPECT_FALSE(SendSoldes(group, prefs));
    ASSERT_EQ(logged.size(), 1u);
    // The address is logged up to its "?", without "x=1", which keeps the query out of the system
    // log.
    EXPECT_EQ(logged[0], "NSURLErrorDomain -1004 refused https://maker.test/upload");
    // The key is replaced only after a successful upload, so both failures leave it as it was.
    EXPECT_EQ(Bytes(prefs.iPhoneKey), "1234");
}

TEST_F(SendSoldesTest, TheAutomaticMailMovesItsDateOnlyWhenSent) {
    struct Case {
        std::uint8_t method;
        bool accept;
        int calls;
        bool moved;
    };
    // Methods 0 and 5 send no mail even with the automatic mail turned on and its date reached,
    // and their date stays put.
    for (const Case& c : {Case{send_method::kEmail, false, 1, false}, Case{send_method::kEmail, true, 1, true},
                          Case{0, true, 0, false}, Case{5, true, 0, false}}) {
        QLRUserSendSoldesPrefs prefs = Prefs(c.method);
        prefs.emailAuto = 1;
        // A date long past, so the sending is due.
        prefs.emailNextDate = 1000000;
        group.SetSendSoldesPrefs(prefs);
        mail.accept = c.accept;
        mail.calls = 0;
        SendSoldesIfDue(group);
        QLRUserSendSoldesPrefs stored;
        group.GetSendSoldesPrefs(stored);
        EXPECT_EQ(mail.calls, c.calls);
        // The new date counts from the old one, not from today: 1000000 plus 8 days of 86400
        // seconds gives 1691200. A refused mail keeps its date and so stays due.
        EXPECT_EQ(stored.emailNextDate, c.moved ? 1000000u + 8u * 86400u : 1000000u);
    }
}

}  // namespace
