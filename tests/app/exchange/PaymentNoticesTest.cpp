// Payment notices by e-mail, through a mail double whose dialog sends as the user would.

#include "tests/app/exchange/PaymentFilesTesting.h"

#include "app/account/QLRCompteList.h"
#include "app/exchange/payment/PaymentNotices.h"
#include "app/exchange/payment/QLRPaymentFiles.h"
#include "app/services/mail/QLRSendMailDialog.h"
#include "app/services/mail/QLRSmtpMail.h"
#include "app/shell/QLRGlobalPreferences.h"
#include "framework/views/CPWindow.h"
#include "model/context/QLRMailServices.h"
#include "platform/settings/PreferenceStore.h"
#include "tests/app/services/mail/MailReading.h"
#include "tests/testing/LocalHttpServer.h"
#include "tests/testing/LocalSmtpServer.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using testing_payment::PaymentFileTest;
using testing_payment::SetText;
using testing_pstring::Bytes;
using testing_pstring::P;

// Opens no window: the dialog records what it was given and, unless told to close, lets the
// user's edit run and sends. The sender answers from a script, 1 once it runs out.
class RecordingMail final : public QLRMailServices {
public:
    // The optionals keep a null pointer apart from an empty value: no login handed over is not the
    // same as a login of zero characters, nor is a missing attachment list the same as an empty
    // one.
    struct Sent {
        std::string from, to, subject, body, server;
        bool authentication = false;
        std::optional<std::string> login, password;
        std::uint32_t port = 0;
        std::optional<std::vector<std::string>> attachments;
        std::uint16_t timeout = 0;
    };

    // The callback runs inside this call, so the mails are already in sent when SendPaymentNotices
    // returns. With userSends off it is not called at all.
    void RunSendMailDialog(ConstStringPtr title, const QLRSendMailContents& contents, CPVariablesProvider* variables,
                           std::uint32_t, const CPFileSpec&, void* context, QLRSendMailCallback send) override {
        ++dialogs;
        shownTitle = Bytes(title);
        // Taken before the edit, so tests see what the dialog was opened with and not what was
        // sent.
        shown = contents;
        variableNames.clear();
        // Variables are numbered from 1 up to and including the count. A null provider leaves the
        // list of names empty.
        for (std::int16_t n = 1; variables != nullptr && n <= variables->CountVariables(); ++n) {
            CPVariableInfo info;
            variables->GetVariableName(n, info);
            variableNames.push_back(Bytes(info.name));
        }
        if (!userSends)
            return;
        QLRSendMailContents edited = contents;
        if (userEdits)
            userEdits(edited);
        send(context, edited);
    }

    std::int32_t SendMail(ConstStringPtr from, ConstStringPtr to, ConstStringPtr subject, Handle body,
                          ConstStringPtr server, bool useAuthentication, ConstStringPtr login, ConstStringPtr password,
                          std::uint32_t port, const std::vector<CPFileSpec>* attachments,
                          std::uint16_t timeout) override {
        Sent mail;
        mail.from = Bytes(from);
        mail.to = Bytes(to);
        mail.subject = Bytes(subject);
        // A handle carries its own size, so the length comes from GetHandleSize and not from a
        // terminator.
        mail.body =
            std::string(reinterpret_cast<const char*>(platform::HandleData(body)), platform::GetHandleSize(body));
        mail.server = Bytes(server);
        mail.authentication = useAuthentication;
        if (login != nullptr)
            mail.login = Bytes(login);
        if (password != nullptr)
            mail.password = Bytes(password);
        mail.port = port;
        if (attachments != nullptr) {
            mail.attachments.emplace();
            for (const CPFileSpec& file : *attachments)
                mail.attachments->push_back(Bytes(file.path));
        }
        mail.timeout = timeout;
        sent.push_back(mail);
        // This mail is already in sent, so the size is its number, counted from 1. With answers
        // {1, 0, 1} the second mail reads answers[1] and gets 0, while a fourth would get 1.
        // Clearing sent restarts the script.
        return sent.size() <= answers.size() ? answers[sent.size() - 1] : 1;
    }

    int dialogs = 0;
    std::string shownTitle;
    std::optional<QLRSendMailContents> shown;
    std::vector<std::string> variableNames;
    bool userSends = true;
    std::function<void(QLRSendMailContents&)> userEdits;
    std::vector<std::int32_t> answers;
    std::vector<Sent> sent;
};

// Blanks in the address are stored as given; removing them is left to the code under test.
UserTiers Person(const std::string& prenom, const std::string& nom, const std::string& email) {
    UserTiers tiers = testing_payment::BankedTiers();
    SetText(tiers.prenom, prenom);
    SetText(tiers.nom, nom);
    SetText(tiers.email, email);
    return tiers;
}

CPFileSpec File(const std::string& path) {
    CPFileSpec file;
    SetText(file.path, path);
    return file;
}

class PaymentNoticesTest : public PaymentFileTest {
public:
    PaymentNoticesTest() {
        list = new QLRCompteList(*compte);
        list->Attach(nullptr);
        InstallPaymentFileServices();
        SetMailServices(&mail);
        QLRUserAddress identity;
        SetText(identity.email, "compta@durand.fr");
        group.SetUserAddress(identity);
        // With two decimals and separated thousands, 1234.5 reads "1 234,50" in a notice.
        group.SetDecimales(2);
        group.SetMilliers(true);
    }
    ~PaymentNoticesTest() override {
        // The double is destroyed right after this body, so its address must be withdrawn here.
        // The base destructor then closes the account, and the list with it.
        SetMailServices(nullptr);
        SetPaymentFileServices(nullptr);
    }

    // Three rent receipts of three tenants, the second without a first name.
    CPArray_T<ListDataItem> ThreeNotices() {
        // A braced list is evaluated from left to right, so the operations enter the account in
        // the order of the rows. Each call adds three more third parties under the same names.
        return Rows({Put("Loyer mars", 1234.5, AddTiers("Dupont", Person("Jean", "Dupont", "  jean@exemple.fr "))),
                     Put("Loyer avril", -12.5, AddTiers("Durand", Person("", "Durand", "durand@exemple.fr")), "F-0042"),
                     Put("Loyer mai", 30.0, AddTiers("Martin", Person("Lucie", "Martin", "lucie@exemple.fr")))});
    }

    void SendNotices(const CPArray_T<ListDataItem>& rows, const std::string& alert) {
        // Queued first, because the double sends within SendPaymentNotices and the result is
        // announced before that call returns.
        prompts.ExpectAlert(alert);
        GetPaymentFileServices().SendPaymentNotices(*list, rows);
    }

    // The account closes it.
    QLRCompteList* list = nullptr;
    RecordingMail mail;
};

// A refused selection is checked twice: without report only the result tells, with report the
// alert names the culprit. The cases share one account, each adding to what the earlier ones left
// there.
TEST_F(PaymentNoticesTest, TheCheckNamesTheFirstOperationThatCannotBeNotified) {
    struct Case {
        const char* what;
        std::function<std::vector<ListDataItem>(PaymentNoticesTest&)> rows;
        std::optional<std::string> message;  // none: accepted
    };
    const Case cases[] = {
        {"an empty selection", [](PaymentNoticesTest&) { return std::vector<ListDataItem>{}; }, {}},
        {"third parties with addresses, blanks around one",
         [](PaymentNoticesTest& t) {
             return std::vector{t.Put("Loyer", 10.0, t.AddTiers("Dupont", Person("", "Dupont", " a@b.fr "))),
                                t.Put("Charges", -5.0, t.AddTiers("Roux", Person("", "Roux", "r@b.fr")))};
         },
         {}},
        {"no third party",
         [](PaymentNoticesTest& t) {
             return std::vector{t.Put("Loyer", 10.0, t.AddTiers("Dupont", Person("", "Dupont", "a@b.fr"))),
                                t.Put("Caution", 10.0, 0)};
         },
         "L'op\xC3\xA9ration 'Caution' n'a pas de tiers !"},
        {"a third party the account does not hold",
         [](PaymentNoticesTest& t) { return std::vector{t.Put("Caution", 10.0, 999)}; },
         "Le tiers de l'op\xC3\xA9ration 'Caution' n'existe pas !"},
        {"an address of blanks",
         [](PaymentNoticesTest& t) {
             // This third party exists but its address is blank, so the message names the third
             // party and not the operation.
             return std::vector{t.Put("Loyer", 10.0, t.AddTiers("Blanc", Person("", "", "   ")))};
         },
         "Le tiers 'Blanc' n'a pas d'email !"},
        {"a split-line row is not an operation",
         [](PaymentNoticesTest& t) {
             ListDataItem row = t.Put("Caution", 10.0, 0);
             // The same entry would be refused as an operation row, since it has no third party.
             // The row type alone makes the check pass over it.
             row.type = 2;
             return std::vector{row};
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CPArray_T<ListDataItem> rows = Rows(c.rows(*this));
        // Quiet without report: an alert would fail the scripted prompts.
        EXPECT_EQ(GetPaymentFileServices().CheckPaymentNotices(*list, rows, false), !c.message.has_value());
        if (c.message.has_value()) {
            prompts.ExpectAlert(*c.message);
            EXPECT_FALSE(GetPaymentFileServices().CheckPaymentNotices(*list, rows, true));
        }
    }
}

TEST_F(PaymentNoticesTest, TheDialogOpensWithOneRecipientPerOperationAndTheListKeepsTheSelection) {
    // Nothing is sent, so there is no result alert to queue.
    mail.userSends = false;
    const CPArray_T<ListDataItem> rows =
        Rows({Put("Loyer", 10.0, AddTiers("Dupont", Person("Jean", "Dupont", "  jean@exemple.fr  "))),
              Put("Loyer", 10.0, AddTiers("Atelier Martin", Person("Lucie", "", "contact@atelier.fr"))),
              Put("Loyer", 10.0, AddTiers("Durand", Person("", "Durand", "durand@exemple.fr")))});
    GetPaymentFileServices().SendPaymentNotices(*list, rows);

    ASSERT_EQ(mail.dialogs, 1);
    EXPECT_EQ(mail.shownTitle, "Envoi d'emails d'avis de r\x8Fglements");
    const QLRSendMailContents& shown = *mail.shown;
    EXPECT_EQ(Bytes(shown.sender.GetPtr()), "compta@durand.fr");
    EXPECT_EQ(Bytes(shown.subject.GetPtr()), "");
    EXPECT_EQ(shown.body, "");
    EXPECT_TRUE(shown.enclosures.empty());
    ASSERT_EQ(shown.recipients.size(), 3u);
    // The label is normally first name and last name. The second third party has no last name, so
    // its name in the account, Atelier Martin, is used alone and Lucie is left out. The blanks
    // around the first address are gone.
    const char* const expected[] = {"Jean Dupont <jean@exemple.fr>", "Atelier Martin <contact@atelier.fr>",
                                    "Durand <durand@exemple.fr>"};
    for (std::uint32_t n = 0; n < 3; ++n) {
        // Recipients are numbered from 1, and attachments use these numbers to say whom they are
        // for.
        EXPECT_EQ(shown.recipients[n].index, n + 1);
        EXPECT_EQ(Bytes(shown.recipients[n].address.GetPtr()), expected[n]);
    }
    EXPECT_EQ(mail.variableNames, (std::vector<std::string>{"NOFACTURE", "MONTANT", "NOM", "PRENOM", "NOM_COMPLET"}));
    EXPECT_EQ(list->GetNoticeRows().GetCount(), 3u) << "the callback pairs recipients with this copy";
}

TEST_F(PaymentNoticesTest, AnOperationWithoutRecipientOpensNoDialogAndShowsNothing) {
    const std::vector<ListDataItem> good = {Put("Loyer", 10.0, AddTiers("Dupont", Person("", "Dupont", "a@b.fr")))};
    // Each bad row follows a good one, so a single operation without a recipient is enough to stop
    // the whole selection. No alert is queued, so one shown here would fail the test.
    for (const ListDataItem& bad : {Put("Caution", 10.0, 0), Put("Caution", 10.0, 999),
                                    Put("Caution", 10.0, AddTiers("Roux", Person("", "Roux", " ")))}) {
        GetPaymentFileServices().SendPaymentNotices(*list, Rows({good[0], bad}));
        EXPECT_EQ(mail.dialogs, 0);
    }
}

// The user's text is edited once, for everybody; the variables are replaced afterwards, for each
// recipient in turn.
TEST_F(PaymentNoticesTest, EachRecipientGetsTheMessageFilledInForItsOwnOperation) {
    mail.userEdits = [](QLRSendMailContents& contents) {
        contents.subject = P("Avis de r\x8Fglement");
        // Variable names match in upper, lower or mixed case, and an unknown one stays as typed.
        // The literal is split after \x8F because a hexadecimal escape takes in every hex digit
        // that follows, and would swallow the "ce".
        contents.body = "Bonjour <nom_complet>,\rPi\x8F" "ce <nofacture> : <Montant> \xDB (<PRENOM>/<NOM>) <Inconnu>";
    };
    SendNotices(ThreeNotices(), "3 mails envoy\xC3\xA9s.");

    ASSERT_EQ(mail.sent.size(), 3u);
    // An operation without a document number leaves nothing in its place. A missing first name
    // leaves no stray blank in the full name: "Durand", where the separate <PRENOM> is simply
    // empty.
    const char* const bodies[] = {
        "Bonjour Jean Dupont,\rPi\x8F" "ce  : 1 234,50 \xDB (Jean/Dupont) <Inconnu>",
        "Bonjour Durand,\rPi\x8F" "ce F-0042 : -12,50 \xDB (/Durand) <Inconnu>",
        "Bonjour Lucie Martin,\rPi\x8F" "ce  : 30,00 \xDB (Lucie/Martin) <Inconnu>",
    };
    const char* const recipients[] = {"Jean Dupont <jean@exemple.fr>", "Durand <durand@exemple.fr>",
                                      "Lucie Martin <lucie@exemple.fr>"};
    for (std::size_t n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(mail.sent[n].body, bodies[n]);
        EXPECT_EQ(mail.sent[n].to, recipients[n]);
        EXPECT_EQ(mail.sent[n].from, "compta@durand.fr");
        EXPECT_EQ(mail.sent[n].subject, "Avis de r\x8Fglement");
        EXPECT_EQ(mail.sent[n].timeout, 30);
        EXPECT_FALSE(mail.sent[n].attachments.has_value()) << "no attachments pass as none";
    }
}

// Without decimals -1234.6 is rounded to -1235, where cutting would give -1234, and the digits are
// not grouped. A single mail takes the singular alert.
TEST_F(PaymentNoticesTest, TheAmountFollowsTheGroupsDecimalsAndThousands) {
    group.SetDecimales(0);
    group.SetMilliers(false);
    mail.userEdits = [](QLRSendMailContents& contents) { contents.body = "<MONTANT>"; };
    SendNotices(Rows({Put("Loyer", -1234.6, AddTiers("Dupont", Person("", "Dupont", "a@b.fr")))}),
                "Mail envoy\xC3\xA9.");
    ASSERT_EQ(mail.sent.size(), 1u);
    EXPECT_EQ(mail.sent[0].body, "-1235");
}

// Two or four recipients against three operations send nothing at all, not even to those that
// would still match.
TEST_F(PaymentNoticesTest, RecipientsNoLongerMatchingTheSelectionSendNothing) {
    struct Case {
        const char* what;
        std::function<void(QLRSendMailContents&)> edit;
        bool withSplitLine;
    };
    const Case cases[] = {
        {"a recipient removed", [](QLRSendMailContents& c) { c.recipients.erase(c.recipients.begin() + 1); }, false},
        {"a recipient added", [](QLRSendMailContents& c) { c.recipients.push_back({4, P("x@y.fr")}); }, false},
        {"a split-line row in the selection", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mail.userEdits = c.edit;
        CPArray_T<ListDataItem> rows = ThreeNotices();
        if (c.withSplitLine) {
            // The added row repeats an existing one under another type, which makes four rows but
            // still three operations.
            ListDataItem row;
            rows.GetItem(1, row);
            row.type = 2;
            rows.AddItem(row);
        }
        SendNotices(rows, "Aucun mail envoy\xC3\xA9.");
        EXPECT_TRUE(mail.sent.empty());
    }
}

// The answer 7 counts as accepted just as 1 does, so {0, 7, 0} gives the singular alert for one
// mail and {1, 0, 1} the plural for two.
TEST_F(PaymentNoticesTest, OnlyTheMailsTheSenderAcceptedAreCounted) {
    struct Case {
        std::vector<std::int32_t> answers;
        const char* alert;
    };
    const Case cases[] = {
        {{1, 0, 1}, "2 mails envoy\xC3\xA9s."},
        {{0, 7, 0}, "Mail envoy\xC3\xA9."},
        {{0, 0, 0}, "Aucun mail envoy\xC3\xA9."},
    };
    for (const Case& c : cases) {
        // The double picks its answer by the number of mails recorded. Without this line the
        // second case would start at mail 4, past the end of its script, and get 1 each time.
        mail.sent.clear();
        mail.answers = c.answers;
        SendNotices(ThreeNotices(), c.alert);
        EXPECT_EQ(mail.sent.size(), 3u) << "a refusal does not stop the others";
    }
}

// A copy would show up as a fourth mail or as one addressed to the sender, so both are ruled out.
TEST_F(PaymentNoticesTest, NoCopyGoesToTheSenderWhateverTheDialogSays) {
    mail.userEdits = [](QLRSendMailContents& contents) { contents.sendCopy = true; };
    SendNotices(ThreeNotices(), "3 mails envoy\xC3\xA9s.");
    ASSERT_EQ(mail.sent.size(), 3u);
    for (const RecordingMail::Sent& sent : mail.sent)
        EXPECT_NE(sent.to, "compta@durand.fr");
}

TEST_F(PaymentNoticesTest, AttachmentsGoToTheRecipientTheyNameOrToAllAndTheSettingsPassThrough) {
    mail.userEdits = [](QLRSendMailContents& contents) {
        // The number before a file is the recipient it goes to, and 0 means all of them. The order
        // of this list is kept: the second recipient gets F-0042.pdf before conditions.pdf, the
        // third gets conditions.pdf before F-0043.pdf.
        contents.enclosures = {{2, File("/factures/F-0042.pdf")}, {0, File("/factures/conditions.pdf")},
                               {3, File("/factures/F-0043.pdf")}};
        contents.smtp.server = P("smtp.exemple.fr");
        contents.smtp.port = 587;
        contents.smtp.authentication = true;
        contents.smtp.login = P("durand");
        contents.smtp.password = P("m0t de passe");
    };
    SendNotices(ThreeNotices(), "3 mails envoy\xC3\xA9s.");
    ASSERT_EQ(mail.sent.size(), 3u);
    EXPECT_EQ(mail.sent[0].attachments, (std::vector<std::string>{"/factures/conditions.pdf"}))
        << "a file for every recipient";
    EXPECT_EQ(mail.sent[1].attachments,
              (std::vector<std::string>{"/factures/F-0042.pdf", "/factures/conditions.pdf"}));
    EXPECT_EQ(mail.sent[2].attachments,
              (std::vector<std::string>{"/factures/conditions.pdf", "/factures/F-0043.pdf"}));
    for (const RecordingMail::Sent& sent : mail.sent) {
        EXPECT_EQ(sent.server, "smtp.exemple.fr");
        EXPECT_EQ(sent.port, 587u);
        EXPECT_TRUE(sent.authentication);
        EXPECT_EQ(sent.login, "durand");
        EXPECT_EQ(sent.password, "m0t de passe");
    }

    mail.sent.clear();
    // The dialog is given fresh contents each time, so the authentication flag set above is gone.
    // A login typed without it must reach the sender as null pointers.
    mail.userEdits = [](QLRSendMailContents& contents) {
        contents.smtp.login = P("durand");
        contents.smtp.password = P("m0t de passe");
    };
    SendNotices(ThreeNotices(), "3 mails envoy\xC3\xA9s.");
    ASSERT_EQ(mail.sent.size(), 3u);
    EXPECT_FALSE(mail.sent[0].login.has_value() || mail.sent[0].password.has_value())
        << "without authentication no login is handed over";
}

TEST_F(PaymentNoticesTest, AnOperationWhoseThirdPartyWentBeforeSendingIsSkipped) {
    const CPArray_T<ListDataItem> rows = ThreeNotices();
    // The edit runs after the recipients were worked out and before the callback sends, so the
    // removal falls between the two. Finding Durand by name is unambiguous because ThreeNotices
    // ran only once here.
    mail.userEdits = [this](QLRSendMailContents&) {
        compte->GetTiersSet()->Remove(compte->GetTiersSet()->GetIDByName(P("Durand").GetPtr()));
    };
    SendNotices(rows, "2 mails envoy\xC3\xA9s.");
    ASSERT_EQ(mail.sent.size(), 2u);
    EXPECT_EQ(mail.sent[1].to, "Lucie Martin <lucie@exemple.fr>") << "the third recipient keeps its own operation";
}

TEST_F(PaymentNoticesTest, NoticesLeaveThroughTheSendMailDialogAndTheSmtpServer) {
    testing_smtp::LocalSmtpServer server;
    const testing_http::ScopedNetworkPolicy policy(server.Policy());
    // Set before Init and SetSmtpSettings, so that both work with a preferences file in the
    // temporary folder.
    platform::SetPreferencesFileOverride(temp / "prefs.ini");
    app.Init();
    app.GetGlobalPreferences()->SetSmtpSettings(P(server.Host()), server.Port(), true, P("compta"), P("s3cret"));
    QLRSmtpMail smtp;
    // Takes the place of the fixture's double, so this test goes through the real dialog and a
    // real SMTP exchange.
    SetMailServices(&smtp);

    GetPaymentFileServices().SendPaymentNotices(*list, ThreeNotices());
    // Unlike with the double, SendPaymentNotices returns while the dialog is still open, so the
    // test finds it as the current modal window and fills it in.
    CPWindow* window = CPWindow::GetCurrentModalWindow();
    ASSERT_NE(window, nullptr);
    auto* dialog = dynamic_cast<QLRSendMailDialog*>(window->GetOwner());
    ASSERT_NE(dialog, nullptr);
    dynamic_cast<CPFormViewTextField*>(dialog->GetItem(QLRSendMailDialog::kSubjectItem))
        ->SetText(P("Avis de r\x8Fglement"), 255, false);
    dynamic_cast<CPFormViewEditField*>(dialog->GetItem(QLRSendMailDialog::kMessageItem))
        ->SetText(P("Bonjour <NOM_COMPLET>,\rPi\x8F" "ce : <MONTANT> \xDB"), 255, false);
    // Sending runs inside ProcessCommand, so the alert is queued before it and the transactions
    // can be read straight after.
    prompts.ExpectAlert("3 mails envoy\xC3\xA9s.");
    EXPECT_TRUE(dialog->ProcessCommand(800));

    const std::vector<testing_smtp::SmtpTransaction> received = server.Transactions();
    ASSERT_EQ(received.size(), 3u) << "one message per recipient, no copy to the sender";
    const char* const addresses[] = {"jean@exemple.fr", "durand@exemple.fr", "lucie@exemple.fr"};
    // The text changes form on its way: \r becomes \r\n, the single byte \x8F becomes the UTF-8
    // pair \xC3\xA8, and \xDB becomes \xE2\x82\xAC.
    const char* const texts[] = {"Bonjour Jean Dupont,\r\nPi\xC3\xA8" "ce : 1 234,50 \xE2\x82\xAC",
                                 "Bonjour Durand,\r\nPi\xC3\xA8" "ce : -12,50 \xE2\x82\xAC",
                                 "Bonjour Lucie Martin,\r\nPi\xC3\xA8" "ce : 30,00 \xE2\x82\xAC"};
    for (std::size_t n = 0; n < 3; ++n) {
        EXPECT_EQ(received[n].mailFrom, "compta@durand.fr");
        // The SMTP envelope carries the bare address, without the display name that the double
        // sees in its recipient.
        EXPECT_EQ(received[n].recipients, std::vector<std::string>{addresses[n]});
        EXPECT_EQ(received[n].login, "compta");
        const testing_mail::MailPart message = testing_mail::SplitMessage(received[n].data);
        EXPECT_EQ(testing_mail::DecodeWords(testing_mail::Field(message, "Subject")), "Avis de r\xC3\xA8glement");
        // The received body ends with a line break that the typed text does not have.
        EXPECT_EQ(testing_mail::DecodeQuotedPrintable(message.body), std::string(texts[n]) + "\r\n");
    }
    // The override does not belong to the fixture and would otherwise stay in force for later
    // tests.
    platform::SetPreferencesFileOverride("");
}

TEST_F(PaymentNoticesTest, WithoutInstalledMailServicesNothingOpens) {
    // GetMailServices still returns an object that can be called, and its SendMail answers 0, the
    // value that counts as a refusal. No alert is queued, so announcing a result here would fail
    // the test.
    SetMailServices(nullptr);
    GetPaymentFileServices().SendPaymentNotices(*list, ThreeNotices());
    const std::vector<CPFileSpec> none;
    CPStackHandle body;
    EXPECT_EQ(GetMailServices().SendMail(P("a@b.fr").GetPtr(), P("c@d.fr").GetPtr(), P("").GetPtr(),
                                         body.GetHandle(), P("").GetPtr(), false, nullptr, nullptr, 25, nullptr, 30),
              0);
}

}  // namespace
