// The selected documents e-mailed to their clients: the checks that stop the whole send, the
// recipients, files and variables each message gets, and the count of messages that left.

#include "app/business/invoices/QLRInvoiceMailing.h"
#include "app/services/mail/QLRSmtpMail.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/DateText.h"
#include "model/context/QLRMailServices.h"
#include "platform/memory/Handles.h"
#include "tests/app/business/invoices/UserFacturesTesting.h"
#include "tests/testing/LocalHttpServer.h"
#include "tests/testing/LocalSmtpServer.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <string>
#include <vector>

namespace {

using testing_pstring::Bytes;
using testing_pstring::P;

// The send-mail dialog as a user fills it in, and a mail sender that accepts or refuses each
// message as scripted (accepting once the script is spent).
class DocumentMail final : public QLRMailServices {
public:
    // Registers the object as the program's mail services for as long as it lives; the destructor
    // withdraws it so that no pointer to a destroyed object remains.
    DocumentMail() { SetMailServices(this); }
    ~DocumentMail() override { SetMailServices(nullptr); }

    // Records what the dialog was offered, fills in the user's part and calls send before
    // returning. The whole send is therefore over when SendDocumentsByEmail comes back, and the
    // tests can check the results at once.
    void RunSendMailDialog(ConstStringPtr title, const QLRSendMailContents& contents, CPVariablesProvider* variables,
                           std::uint32_t options, const CPFileSpec&, void* context, QLRSendMailCallback send) override {
        ++dialogs;
        shownTitle = Bytes(title);
        shown = contents;
        shownOptions = options;
        offered = variables != nullptr ? variables->CountVariables() : 0;
        // The edits go into a copy, so shown keeps the contents exactly as the program prepared
        // them.
        QLRSendMailContents edited = contents;
        edited.subject = P(subject);
        edited.body = body;
        edited.sendCopy = copy;
        edited.sender = P("vente@atelier.fr");
        // Removes the last recipient but leaves its enclosure, which makes the two lists differ in
        // length.
        if (dropRecipient)
            edited.recipients.pop_back();
        send(context, edited);
    }
    // Keeps each message as it would leave, with its variables already replaced, then answers 1
    // for accepted or 0 for refused. Refused messages are recorded too, so sent counts attempts,
    // not successes.
    std::int32_t SendMail(ConstStringPtr, ConstStringPtr to, ConstStringPtr subjectText, Handle message,
                          ConstStringPtr, bool, ConstStringPtr, ConstStringPtr, std::uint32_t,
                          const std::vector<CPFileSpec>* attachments, std::uint16_t) override {
        Sent mail{Bytes(to), Bytes(subjectText),
                  std::string(reinterpret_cast<const char*>(platform::HandleData(message)),
                              platform::GetHandleSize(message)),
                  {}};
        if (attachments != nullptr)
            for (const CPFileSpec& file : *attachments)
                mail.files.push_back(Bytes(GetFileSpecName(file, true)));
        sent.push_back(mail);
        // An exhausted script accepts. With {true, false, true} the second message is refused, and
        // a fourth would pass.
        if (accepts.empty())
            return 1;
        const bool accepted = accepts.front();
        accepts.pop_front();
        return accepted ? 1 : 0;
    }

    struct Sent {
        std::string to, subject, body;
        std::vector<std::string> files;
    };
    int dialogs = 0;
    std::string shownTitle;
    QLRSendMailContents shown;
    std::uint32_t shownOptions = 0;
    std::int16_t offered = 0;
    std::string subject = "Votre document <NO DOCUMENT>";
    // Mixes the case of the variable names on purpose and ends with an unknown one, which has to
    // stay in the text as it is written.
    std::string body = "Bonjour <NOM COMPLET>,\rtotal <total ttc> <INCONNU>";
    bool copy = false;
    bool dropRecipient = false;
    std::deque<bool> accepts;
    std::vector<Sent> sent;
};

class InvoiceMailingTest : public testing_user_factures::UserFacturesTest {
protected:
    // Turns on the thousands separator in amounts, which is why the tests expect "1 200,00" and "1
    // 234,50".
    InvoiceMailingTest() { group.SetMilliers(true); }

    // The client's names and address in the group's third parties.
    void SetClient(const char* prenom, const char* nom, const char* email) {
        UserTiers tiers;
        // Reads the whole record first and writes it back after the changes, so the client's other
        // fields, such as the record name, are kept.
        group.GetTiersSet()->Get(client, &tiers, sizeof tiers);
        SetText(tiers.prenom, prenom);
        SetText(tiers.nom, nom);
        SetText(tiers.email, email);
        group.GetTiersSet()->Set(client, &tiers, sizeof tiers);
    }
    // The printed file of a document's number in its kind's folder.
    void AddFile(std::uint8_t etat, const std::string& name) {
        // Each kind has its own folder: 1 for quotes, 2 for delivery notes, and the invoices'
        // folder for any other value.
        CPFileSpec folder;
        const bool found = etat == 1 ? group.GetDevisFolder(folder)
                           : etat == 2 ? group.GetBonsLivraisonFolder(folder)
                                       : group.GetFacturesFolder(folder);
        ASSERT_TRUE(found);
        // The temporary stream closes at the end of the statement, so the file is on disk before
        // the send looks for it.
        std::ofstream(FileSpecToPath(folder) + "/" + name) << "%PDF-1.4";
    }
    void Send(const std::vector<std::uint32_t>& positions) {
        auto module = OpenList();
        view.selected.clear();
        for (std::uint32_t position : positions) {
            // The list selects by row, while the tests know documents by their position in the
            // group, so each position is translated through the opened list.
            std::uint32_t row = 0;
            ASSERT_TRUE(module->FindDocumentRow(position, row));
            view.selected.push_back(row);
        }
        SendDocumentsByEmail(*module);
    }
    std::string Variable(const FactureHeader& header, const std::string& name, bool& known) {
        QLRUserFactureMailVarProvider variables(group, &header);
        // A Pascal string of length 3 holding "xyz", put there so that a test can see whether
        // GetValue wrote a result or left the value alone.
        Str255 value = {3, 'x', 'y', 'z'};
        known = variables.GetValue(P(name), value);
        return Bytes(value);
    }

    DocumentMail mail;
};

// Each case sends a document that has all it needs together with one that lacks something. One
// failed check must keep both from leaving, before the dialog even opens. The alert about a
// missing address names the client by its record name, "Librairie Martin", not by first and last
// name.
TEST_F(InvoiceMailingTest, EachCheckStopsTheWholeSendWithItsMessage) {
    const struct {
        const char* name;
        std::uint8_t etat;
        const char* numero;
        bool withClient;
        const char* email;
        bool withFile;
        std::string message;
    } cases[] = {
        {"a quote without client", 1, "D-07", false, "", true,
         "Le devis D-07 n'a pas de client associ\xC3\xA9 et donc pas d'email !"},
        {"a delivery note without client", 2, "BL-07", false, "", true,
         "Le bon de livraison BL-07 n'a pas de client associ\xC3\xA9 et donc pas d'email !"},
        {"an invoice without client", 3, "F-07", false, "", true,
         "La facture F-07 n'a pas de client associ\xC3\xA9 et donc pas d'email !"},
        {"a client whose address is blanks", 3, "F-08", true, "   ", true,
         "Le client Librairie Martin n'a pas d'email !"},
        {"a quote without its file", 1, "D-09", true, "luc@martin.fr", false,
         "Le devis D-09 n'a pas de document associ\xC3\xA9 !"},
        {"an invoice without its file", 3, "F-09", true, "luc@martin.fr", false,
         "La facture F-09 n'a pas de document associ\xC3\xA9 !"},
    };
    SetClient("Luc", "Martin", "luc@martin.fr");
    const std::uint32_t good = Add({"Bon", 3, Day(1, 3), "F-01", 10.0}, client);
    AddFile(3, "F-01.pdf");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The valid document belongs to the same client, so cases that give no address restore the
        // valid one; their alert must come from the document under test.
        SetClient("Luc", "Martin", c.email[0] != 0 ? c.email : "luc@martin.fr");
        const std::uint32_t position = Add({c.name, c.etat, Day(2, 3), c.numero, 10.0}, c.withClient ? client : 0);
        if (c.withFile)
            AddFile(c.etat, std::string(c.numero) + ".pdf");
        // Announced before Send because the alert comes up while Send is running.
        prompts.ExpectAlert(c.message);
        Send({good, position});
        EXPECT_EQ(mail.dialogs, 0);
        EXPECT_TRUE(mail.sent.empty());
        // Takes the faulty document out again, so the next case starts with the valid one alone.
        group.DeleteFacture(position);
    }
}

TEST_F(InvoiceMailingTest, EveryDocumentGoesToItsClientWithItsFileAndItsOwnVariables) {
    SetClient("Luc", "Martin", "  luc@martin.fr ");
    const std::uint32_t devis = Add({"Devis", 1, Day(1, 3), "D-01", 100.0}, client);
    const std::uint32_t bl = Add({"Livraison", 2, Day(2, 3), "BL-01", 200.0}, client);
    const std::uint32_t facture = Add({"Facture", 3, Day(3, 3), "F-01", 1000.0}, client);
    AddFile(1, "D-01.pdf");
    // Not a PDF: the file is found by the document's number, whatever its extension.
    AddFile(2, "BL-01.doc");
    AddFile(3, "F-01.pdf");
    // The refusal in the middle must not stop the third message, and only the two accepted ones
    // are counted in the alert.
    mail.accepts = {true, false, true};
    prompts.ExpectAlert("2 mails envoy\xC3\xA9s.");
    Send({devis, bl, facture});

    ASSERT_EQ(mail.dialogs, 1);
    EXPECT_EQ(mail.shownTitle, "Envoi de documents par email");
    EXPECT_EQ(mail.offered, 10) << "items 5 to 14 are offered";
    // Asks the dialog to treat enclosures per recipient; without this, one message could not carry
    // a different file from the next.
    EXPECT_NE(mail.shownOptions & QLRMailServices::kPerRecipientAttachments, 0u);
    ASSERT_EQ(mail.shown.recipients.size(), 3u);
    for (std::uint32_t n = 0; n < 3; ++n) {
        // Recipients are numbered from 1 and each enclosure names its recipient by that number.
        // This link gives every message its own file.
        EXPECT_EQ(mail.shown.recipients[n].index, n + 1);
        EXPECT_EQ(Bytes(mail.shown.recipients[n].address), "Luc Martin <luc@martin.fr>");
        EXPECT_EQ(mail.shown.enclosures[n].destinataire, n + 1);
    }
    ASSERT_EQ(mail.sent.size(), 3u);
    const char* numbers[] = {"D-01", "BL-01", "F-01"};
    const char* files[] = {"D-01.pdf", "BL-01.doc", "F-01.pdf"};
    // Totals including VAT at 20 %: 100 gives 120, 200 gives 240 and 1,000 gives 1,200.
    const char* totals[] = {"120,00", "240,00", "1 200,00"};
    for (std::size_t n = 0; n < 3; ++n) {
        SCOPED_TRACE(numbers[n]);
        EXPECT_EQ(mail.sent[n].to, "Luc Martin <luc@martin.fr>");
        EXPECT_EQ(mail.sent[n].subject, std::string("Votre document ") + numbers[n]);
        EXPECT_EQ(mail.sent[n].body, std::string("Bonjour Luc Martin,\rtotal ") + totals[n] + " <INCONNU>");
        EXPECT_EQ(mail.sent[n].files, std::vector<std::string>{files[n]}) << "each message carries its own file";
    }
}

TEST_F(InvoiceMailingTest, ACopyToTheSenderIsNotCountedAndMismatchedListsSendNothing) {
    SetClient("", "Martin", "luc@martin.fr");
    const std::uint32_t facture = Add({"Facture", 3, Day(3, 3), "F-01", 10.0}, client);
    // A file without extension, named by the number alone, is found as well.
    AddFile(3, "F-01");
    mail.copy = true;
    prompts.ExpectAlert("Mail envoy\xC3\xA9.");
    Send({facture});
    // Two messages go out, the client's and the copy to the sender, but the alert speaks of one
    // mail because the copy is not counted.
    ASSERT_EQ(mail.sent.size(), 2u);
    EXPECT_EQ(mail.sent[0].to, "Martin <luc@martin.fr>");
    EXPECT_EQ(mail.sent[1].to, "vente@atelier.fr");
    EXPECT_EQ(mail.sent[0].body, "Bonjour Martin,\rtotal 12,00 <INCONNU>") << "no blank before a lone name";

    mail.sent.clear();
    mail.copy = false;
    // With one enclosure and no recipient left, the lists no longer match. Nothing may be sent,
    // and the alert says so.
    mail.dropRecipient = true;
    prompts.ExpectAlert("Aucun mail envoy\xC3\xA9.");
    Send({facture});
    EXPECT_TRUE(mail.sent.empty());

    mail.dropRecipient = false;
    // Here the message is attempted and refused, which ends in the same alert as sending nothing.
    mail.accepts = {false};
    prompts.ExpectAlert("Aucun mail envoy\xC3\xA9.");
    Send({facture});
}

TEST_F(InvoiceMailingTest, TheRecordNameStandsForAClientWithoutName) {
    // A first name without a last name is not enough: the recipient becomes the record name
    // "Librairie Martin", and "Luc" is not used.
    SetClient("Luc", "", "luc@martin.fr");
    const std::uint32_t facture = Add({"Facture", 3, Day(3, 3), "F-01", 10.0}, client);
    AddFile(3, "F-01.pdf");
    prompts.ExpectAlert("Mail envoy\xC3\xA9.");
    Send({facture});
    ASSERT_EQ(mail.sent.size(), 1u);
    EXPECT_EQ(mail.sent[0].to, "Librairie Martin <luc@martin.fr>");
}

// Separates two outcomes: a known name with nothing to show returns true with an empty value,
// while an unknown name returns false and leaves the caller's "xyz" in place.
TEST_F(InvoiceMailingTest, VariablesFollowTheDocumentsKindAndItsClient) {
    SetClient("", "Martin", "luc@martin.fr");
    FactureHeader devis;
    devis.etat = FactureHeader::kDevis;
    SetText(devis.no_devis, "D-01");
    devis.date_devis = Day(14, 3);
    SetText(devis.numero, "");
    devis.client = static_cast<std::uint16_t>(client);
    devis.total_ht = 1234.5;
    FactureHeader other = devis;
    // A kind that is none of quote, delivery note or invoice has no document number or date, even
    // though the quote's fields are still filled.
    other.etat = 5;
    FactureHeader orphan = devis;
    // Without a client the client variables stay known and give an empty value.
    orphan.client = 0;
    Str255 march14{};
    // The expected date goes through the same conversion as the program's, so the test does not
    // depend on how short dates are written.
    DateToPString(Day(14, 3), march14);
    const struct {
        const FactureHeader* header;
        const char* name;
        bool known;
        std::string value;
    } cases[] = {
        {&devis, "NO DOCUMENT", true, "D-01"},
        {&devis, "date document", true, Bytes(march14)},
        {&devis, "No Devis", true, "D-01"},
        {&devis, "NO FACTURE", true, ""},
        {&devis, "DATE FACTURE", true, ""},
        {&devis, "TOTAL HT", true, "1 234,50"},
        {&devis, "NOM COMPLET", true, "Martin"},
        {&devis, "PRENOM", true, ""},
        {&devis, "EMAIL", true, "luc@martin.fr"},
        {&other, "NO DOCUMENT", true, ""},
        {&other, "DATE DOCUMENT", true, ""},
        {&orphan, "NOM", true, ""},
        {&devis, "NOM_COMPLET", false, "xyz"},
        {&devis, "INCONNU", false, "xyz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool known = false;
        EXPECT_EQ(Variable(*c.header, c.name, known), c.value);
        EXPECT_EQ(known, c.known);
    }
}

// The program's own mail sender, to the local SMTP server, behind a dialog the user confirms.
class ConfirmedSmtpMail final : public QLRSmtpMail {
public:
    // Only a reference to the server is kept, so the server must be created before this object and
    // destroyed after it.
    explicit ConfirmedSmtpMail(const testing_smtp::LocalSmtpServer& server) : mServer(server) {
        SetMailServices(this);
    }
    ~ConfirmedSmtpMail() override { SetMailServices(nullptr); }
    void RunSendMailDialog(ConstStringPtr, const QLRSendMailContents& contents, CPVariablesProvider*, std::uint32_t,
                           const CPFileSpec&, void* context, QLRSendMailCallback send) override {
        QLRSendMailContents edited = contents;
        edited.sender = P("vente@atelier.fr");
        edited.subject = P("Facture <NO FACTURE>");
        edited.body = "Bonjour <PRENOM>,\rvoici votre facture de <TOTAL TTC> euros.";
        // The server's address and port travel in the dialog's contents, as if the user had typed
        // them; this is what directs the real sender to the local server.
        edited.smtp.server = P(mServer.Host());
        edited.smtp.port = static_cast<std::uint32_t>(mServer.Port());
        send(context, edited);
    }

private:
    const testing_smtp::LocalSmtpServer& mServer;
};

TEST_F(InvoiceMailingTest, TheDocumentLeavesThroughTheProgramsMailSender) {
    // Withdraws the fixture's scripted sender, so the real one is the only one registered in this
    // test.
    SetMailServices(nullptr);
    testing_smtp::LocalSmtpServer server;
    // Applies the server's network policy while in scope. Locals are destroyed in reverse order:
    // the sender first, then the policy, then the server.
    const testing_http::ScopedNetworkPolicy policy(server.Policy());
    ConfirmedSmtpMail smtp(server);
    SetClient("Luc", "Martin", "luc@martin.fr");
    const std::uint32_t facture = Add({"Facture", 3, Day(3, 3), "F-01", 100.0}, client);
    AddFile(3, "F-01.pdf");
    prompts.ExpectAlert("Mail envoy\xC3\xA9.");
    Send({facture});
    const std::vector<testing_smtp::SmtpTransaction> sent = server.Transactions();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].mailFrom, "vente@atelier.fr");
    // The SMTP envelope carries the bare address, without the client's name that the scripted
    // tests see in the recipient line.
    EXPECT_EQ(sent[0].recipients, std::vector<std::string>{"luc@martin.fr"});
    for (const char* part : {"Subject: Facture F-01", "filename=\"F-01.pdf\"", "Bonjour Luc,"})
        EXPECT_NE(sent[0].data.find(part), std::string::npos) << part << "\n" << sent[0].data;
}

}  // namespace
