// What the group does around its invoices: finding one, its fields as texts, its small note, its
// attached document and the events it leaves in the client's address book.

#include "framework/foundation/text/CPText.h"
#include "framework/foundation/text/DateText.h"
#include "platform/system/SystemInfo.h"
#include "platform/time/Timer.h"
#include "tests/documents/group/GroupComptesTesting.h"
#include "tests/documents/group/InvoicingTesting.h"
#include "tests/testing/FieldExportTesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_export::NamedColumns;
using testing_export::Written;
using testing_group_comptes::AddNamed;
using testing_pstring::Bytes;
using testing_pstring::P;
using preference_testing::SetText;

// The kind under which an invoice's note is stored, next to its position.
constexpr OSType kFactureNote = FourCC("fact");

// Adds invoices to a fresh group and reads them back by position. What a test checks comes from
// the group's stored records and from the messages the recorder receives, not from the invoice it
// built.
class FacturesTest : public testing_group_comptes::GroupComptesTest<> {
protected:
    FacturesTest() : group(NewGroup()) {}

    // Takes a copy, so whatever the group writes into the invoice while adding it does not reach
    // the caller's. The position returned is the key for all later calls.
    std::uint32_t Add(Facture facture) {
        std::uint32_t position = 0;
        group.AddFacture(facture, position, false);
        return position;
    }
    // Reads the record afresh each time, so a test sees what was saved and not a header held from
    // before.
    FactureHeader Header(std::uint32_t position) {
        FactureHeader header;
        group.ReadFactureHeader(position, header);
        return header;
    }
    // Counts since the list was last cleared; a test clears it after its preparations, or adding
    // the invoice could be counted too.
    std::int32_t Stored() const {
        std::int32_t count = 0;
        for (const testing_group::UserMessage& message : recorder.messages)
            count += message.number == qlr_user_message::kDocumentStored ? 1 : 0;
        return count;
    }

    QLRUserPreferences& group;
    // Built from the group, so it must stay declared after it: members are initialised in the
    // order of their declaration.
    testing_group::UserRecorder recorder{group};
};

TEST_F(FacturesTest, AnInvoiceIsFoundByItsDataId) {
    Add(testing_group_file::MakeFacture("Cuisine", 0));
    // The second of two is looked for, so a search that stopped at the first invoice would fail.
    const std::uint32_t second = Add(testing_group_file::MakeFacture("Salon", 0));
    FactureHeader header;
    std::uint32_t position = 0;
    ASSERT_TRUE(group.FindFactureById(Header(second).header.dataID, header, position));
    EXPECT_EQ(position, second);
    EXPECT_EQ(Bytes(header.libelle), "Salon");
    // Far enough from the identifiers of the two invoices to belong to neither.
    EXPECT_FALSE(group.FindFactureById(Header(second).header.dataID + 100, header, position));
}

TEST_F(FacturesTest, FieldsAreWrittenByNameAndTheLineCountIsTold) {
    Facture facture = testing_group_file::MakeFacture("Cuisine", 2);
    // Lines are numbered from 1. The line is a copy, so the change has to be put back with
    // SetLigne to count.
    LigneFacture ligne = facture.GetLigne(1);
    ligne.quantity = 3.0;
    facture.SetLigne(1, ligne);

    // The four columns give four cells with three tabs between them. "Bidule" names no field and
    // the third has no name, but both keep their empty cells, so the row stays aligned: Cuisine,
    // nothing, nothing, 2, then the return.
    NamedColumns withCount({"Libell\x8E", "Bidule", "", "Nombre lignes"});
    NamedColumns withoutCount({"Libell\x8E"});
    bool lines = false;
    EXPECT_EQ(Written([&](CPFormattedStream& text) { lines = group.ExportFactureFields(facture, withCount, text); }),
              "Cuisine\t\t\t2\r") << "a name without a field gives nothing";
    // True tells the caller that the line count was among the columns asked; the second export,
    // without that column, gives false.
    EXPECT_TRUE(lines);
    EXPECT_EQ(Written([&](CPFormattedStream& text) { lines = group.ExportFactureFields(facture, withoutCount, text); }),
              "Cuisine\r");
    EXPECT_FALSE(lines);

    // The names of line fields carry the prefix "Ligne - ". The bare label belongs to the
    // document, so for a line it gives an empty cell.
    NamedColumns lineColumns({"Ligne - Libell\x8E", "Ligne - Quantit\x8E", "Libell\x8E"});
    EXPECT_EQ(Written([&](CPFormattedStream& text) {
                  group.ExportLigneFactureFields(facture.GetLigne(1), lineColumns, text);
              }),
              "Cuisine ligne 1\t3\t\r") << "a line has no label of the document";
}

// Lines of an article the group has count, each rounded; a free line or a gone article does not.
TEST_F(FacturesTest, TheTotalEcoParticipationIsTheArticleLinesOnes) {
    Article article{};
    const std::int16_t lampe = group.GetArticlesSet()->GetUniqueID();
    group.GetArticlesSet()->Add(lampe, P("Lampe"), &article, sizeof article);
    Facture facture = testing_group_file::MakeFacture("Cuisine", 3);
    // The first line has an article of the group: 3 x 0.505 is 1.515, rounded to 1.52. The second
    // has article 0, a free line, and the third an identifier the set does not hold. Counting them
    // would add 2.00 and 4.00.
    const struct {
        std::uint16_t article;
        double quantity;
        double ecoParticipation;
    } lines[] = {{static_cast<std::uint16_t>(lampe), 3.0, 0.505}, {0, 2.0, 1.0}, {static_cast<std::uint16_t>(lampe + 7), 1.0, 4.0}};
    for (std::uint32_t n = 1; n <= 3; ++n) {
        LigneFacture ligne = facture.GetLigne(n);
        ligne.article = lines[n - 1].article;
        ligne.quantity = lines[n - 1].quantity;
        ligne.ecoParticipation = lines[n - 1].ecoParticipation;
        facture.SetLigne(n, ligne);
    }
    EXPECT_DOUBLE_EQ(group.GetFactureTotalEcoParticipation(facture), 1.52) << "3 x 0.505 rounded";
}

TEST_F(FacturesTest, AnInvoicesNoteIsShownTitledByItsLabelAndDeleted) {
    // Showing a note opens a window, for which the platform's application object has to exist.
    platform::EnsureApplication();
    const std::uint32_t position = Add(testing_group_file::MakeFacture("Cuisine", 0));
    EXPECT_FALSE(group.HasFactureNote(position));
    group.SetNote(kFactureNote, position, 0, CPText::FromPString(P("Relancer")), QLRSmallNoteInfos());
    EXPECT_TRUE(group.HasFactureNote(position));
    Facture facture;
    group.ReadFacture(position, facture);
    // The static form answers from the invoice just read, so the mark of the note is in the record
    // and not in the window.
    EXPECT_TRUE(QLRUserPreferences::HasNote(facture));

    group.ShowFactureNote(position);
    ASSERT_EQ(app.CountOpenSmallNotes(), 1);
    // The note already has its window, so asking again must not open a second one on the same
    // text.
    group.ShowFactureNote(position);
    EXPECT_EQ(app.CountOpenSmallNotes(), 1) << "brought to the front";

    // Deleting takes the window, the invoice's mark and the stored text together. A window left
    // open could still show a note that is gone, and a text left in the set would belong to no
    // invoice.
    group.DeleteFactureNote(position);
    EXPECT_EQ(app.CountOpenSmallNotes(), 0);
    EXPECT_FALSE(group.HasFactureNote(position));
    EXPECT_EQ(group.GetSmallNotesTextSet()->CountResources(), 0);
}

// A container whose note windows never open.
class NoNoteWindows : public testing_group::TestApplication {
public:
    // A null window stands for a failed opening, which the group must survive.
    QLRSmallNoteWindow* MakeSmallNote(ConstStringPtr, const CPText&, const QLRSmallNoteInfos&) override {
        return nullptr;
    }
};

using NoNoteWindowsTest = testing_group_comptes::GroupComptesTest<NoNoteWindows>;

TEST_F(NoNoteWindowsTest, ANoteWindowThatCannotOpenSoundsTheAlert) {
    QLRUserPreferences& group = NewGroup();
    Facture facture = testing_group_file::MakeFacture("Cuisine", 0);
    std::uint32_t position = 0;
    group.AddFacture(facture, position, false);
    int beeps = 0;
    // The sink refers to a local counter, so it is removed before the test ends.
    platform::SetAlertSoundSink([&] { ++beeps; });
    group.ShowFactureNote(position);
    platform::SetAlertSoundSink(nullptr);
    // Exactly one sound: the failure is told once, and nothing else in the call raises the alert.
    EXPECT_EQ(beeps, 1);
}

TEST_F(FacturesTest, AnAttachedDocumentFollowsItsFileAndGoesWithoutAReference) {
    testing_files::WriteFileText(temp / "devis.pdf", "%PDF");
    testing_files::WriteFileText(temp / "devis-2.pdf", "%PDF");
    const std::uint32_t position = Add(testing_group_file::MakeFacture("Cuisine", 0));
    CPFileSpec file;
    EXPECT_FALSE(group.HasFactureAttachment(position));
    EXPECT_FALSE(group.GetFactureAttachment(position, file));

    // Leaves out what adding the invoice sent, so the counts below are those of the attachment
    // alone.
    recorder.messages.clear();
    ASSERT_TRUE(group.SetFactureAttachment(position, Spec("devis.pdf")));
    // The invoice holds the number of a file reference, with 0 for none; the path itself is kept
    // by the reference.
    const std::uint16_t link = Header(position).pj;
    ASSERT_NE(link, 0);
    EXPECT_EQ(Stored(), 1) << "saved with its reference";
    EXPECT_TRUE(group.HasFactureAttachment(position));
    ASSERT_TRUE(group.GetFactureAttachment(position, file));
    EXPECT_EQ(FileSpecToPath(file), temp / "devis.pdf");

    ASSERT_TRUE(group.SetFactureAttachment(position, Spec("devis-2.pdf")));
    EXPECT_EQ(Header(position).pj, link) << "the same reference follows the new file";
    // Just the reference changed. The invoice still holds the same number, so it was not saved
    // again.
    EXPECT_EQ(Stored(), 1);
    ASSERT_TRUE(group.GetFactureAttachment(position, file));
    EXPECT_EQ(FileSpecToPath(file), temp / "devis-2.pdf");

    group.RemoveFactureAttachment(position);
    EXPECT_EQ(Header(position).pj, 0);
    // The reference goes along with the link, or it would stay in the group with no invoice using
    // it.
    EXPECT_FALSE(group.FileReferenceExists(static_cast<std::int16_t>(link)));
    EXPECT_EQ(Stored(), 2);
    // Removing when there is nothing to remove is allowed and leaves the link at 0.
    group.RemoveFactureAttachment(position);
    EXPECT_EQ(Stored(), 3) << "saved even without a document";
    EXPECT_EQ(Header(position).pj, 0);
}

// ---- The client's history ----------------------------------------------------------------------

class HistoryTest : public FacturesTest {
protected:
    // Dupont has both parts a history needs: the link to the address book and the identifier of
    // the person in it. Durand has neither.
    HistoryTest() {
        UserTiers client;
        client.externLinkID = kLink;
        EXPECT_TRUE(client.SetPersonExternID(*group.GetExternIDSet(), P("p-17")));
        clientID = AddNamed(group.GetTiersSet(), "Dupont", client);
        UserTiers unlinked;
        unlinkedID = AddNamed(group.GetTiersSet(), "Durand", unlinked);
    }

    // The quote, the delivery note and the invoice each have their own date and number, so a text
    // or date taken from the wrong stage shows up. The balance of 70 is the total of 120 less the
    // payment of 50 used below.
    Facture Document(std::uint8_t etat) {
        Facture facture;
        facture.header.client = static_cast<std::uint16_t>(clientID);
        facture.header.etat = etat;
        facture.header.date = MakeCPDate(10, 4, 2024);
        facture.header.date_devis = MakeCPDate(1, 4, 2024);
        facture.header.date_bl = MakeCPDate(5, 4, 2024);
        facture.header.echeance = MakeCPDate(10, 5, 2024);
        SetText(facture.header.numero, "F-12");
        SetText(facture.header.no_devis, "D-3");
        SetText(facture.header.no_bl, "BL-7");
        facture.header.total_ttc = 120.0;
        facture.header.solde = 70.0;
        return facture;
    }
    // Button 1 agrees and 2 refuses. It must be called before the recording, which asks the
    // question.
    void ExpectQuestion(int button = 1) {
        prompts.ExpectAlert("Voulez-vous mettre \xC3\xA0 jour l'historique de Dupont dans Carnet d'adresses ?", button);
    }

    // The address book's link, which the first test checks is present in a new group.
    static constexpr std::uint16_t kLink = 128;
    std::int16_t clientID = 0;
    std::int16_t unlinkedID = 0;
    // Collects the events sent to the services; a test can make it refuse them.
    testing_invoicing::Invoicing invoicing;
};

TEST_F(HistoryTest, EachDocumentAndPaymentLeavesItsEvent) {
    // Without this link the client would count as having no address book, and the cases below
    // would fail for that reason.
    ASSERT_TRUE(group.GetExternLinksSet()->Exists(kLink));
    const std::string title = "Quillora : ";
    // The document's event comes first and the payment's second. With 50 paid of 120, the
    // unsettled invoice tells of a deposit of 50,00 and a balance of 70,00. The settled case has
    // the same 70 in its header, yet no text mentions it: the settled flag chooses the wording.
    // The last case leaves out the document's event.
    const struct {
        std::uint8_t etat;
        bool addDocument;
        bool payment;
        bool settled;
        std::vector<std::string> texts;
    } cases[] = {
        {FactureHeader::kDevis, true, false, false, {"Devis no D-3 d'un montant de 120,00\xDB."}},
        {FactureHeader::kBonLivraison, true, false, false, {"Bon de livraison no BL-7."}},
        {FactureHeader::kFacture, true, false, false,
         {"Facture no F-12 d'un montant de 120,00\xDB, \x8E" "ch\x8E" "ance au 10/05/24."}},
        {FactureHeader::kFacture, true, true, true,
         {"Facture no F-12 d'un montant de 120,00\xDB, \x8E" "ch\x8E" "ance au 10/05/24, r\x8Egl\x8E" "e.",
          "R\x8Eglement du solde de la facture no F-12 de 50,00\xDB."}},
        {FactureHeader::kFacture, true, true, false,
         {"Facture no F-12 d'un montant de 120,00\xDB, \x8E" "ch\x8E" "ance au 10/05/24, acompte de 50,00\xDB, "
          "solde de 70,00\xDB.",
          "R\x8Eglement de 50,00\xDB de la facture no F-12, solde : 70,00\xDB."}},
        {FactureHeader::kFacture, false, true, false,
         {"R\x8Eglement de 50,00\xDB de la facture no F-12, solde : 70,00\xDB."}},
    };
    for (const auto& c : cases) {
        // All cases share one fixture, so the events of the case before must go.
        invoicing.events.clear();
        ExpectQuestion();
        // The amount of 50 is given even where there is no payment, and must then leave no trace
        // in the text.
        EXPECT_TRUE(group.RecordFactureInClientHistory(Document(c.etat), c.addDocument, c.payment, c.settled, 50.0));
        ASSERT_EQ(invoicing.events.size(), c.texts.size()) << c.texts.front();
        for (std::size_t n = 0; n < c.texts.size(); ++n) {
            const testing_invoicing::Event& event = invoicing.events[n];
            EXPECT_EQ(event.text, c.texts[n]);
            EXPECT_EQ(event.person, "p-17");
            EXPECT_EQ(event.company, "");
            // The services tell the user of the outcome by these names.
            EXPECT_EQ(event.linkName, "Carnet d'adresses");
            EXPECT_EQ(event.tiersName, "Dupont");
        }
        const testing_invoicing::Event& first = invoicing.events.front();
        // The title follows the stage of the document, so a payment recorded alone is titled
        // "Facture" too.
        EXPECT_EQ(first.title, title + (c.etat == FactureHeader::kDevis           ? "Devis"
                                        : c.etat == FactureHeader::kBonLivraison ? "Bon de livraison"
                                                                                  : "Facture"));
        // A payment recorded without its document also takes the document's date.
        EXPECT_EQ(first.date, Document(c.etat).header.GetDocumentDate());
        if (c.addDocument) {
            // An invoice alone carries an amount. The quote's 120,00 is in its text but not in the
            // amount, as nothing is owed yet.
            EXPECT_EQ(first.hasAmount, c.etat == FactureHeader::kFacture);
            if (c.etat == FactureHeader::kFacture) {
                EXPECT_DOUBLE_EQ(first.amount, 120.0);
            }
        }
        if (c.payment) {
            EXPECT_TRUE(invoicing.events.back().hasAmount);
            // The sign is opposite to the invoice's: 120 for the document, then -50 for the
            // payment, which leaves 70.
            EXPECT_DOUBLE_EQ(invoicing.events.back().amount, -50.0) << "a payment comes off the client's balance";
        }
    }
}

TEST_F(HistoryTest, NothingIsRecordedWithoutAClientLinkOrConsent) {
    Facture facture = Document(FactureHeader::kFacture);
    // With neither a document nor a payment to record, the answer comes without a question.
    EXPECT_FALSE(group.RecordFactureInClientHistory(facture, false, false, false, 0.0)) << "nothing to record";

    // No client, an unknown one and one without a link are tried in turn. No question is expected
    // for them, so the checks must come before the user is asked.
    facture.header.client = 0;
    EXPECT_FALSE(group.RecordFactureInClientHistory(facture, true, false, false, 0.0));
    facture.header.client = 999;
    EXPECT_FALSE(group.RecordFactureInClientHistory(facture, true, false, false, 0.0)) << "an unknown client";
    facture.header.client = static_cast<std::uint16_t>(unlinkedID);
    EXPECT_FALSE(group.RecordFactureInClientHistory(facture, true, false, false, 0.0)) << "no address book";

    facture.header.client = static_cast<std::uint16_t>(clientID);
    // The refusal covers the document and the payment together, so no event is sent for either.
    ExpectQuestion(2);
    EXPECT_FALSE(group.RecordFactureInClientHistory(facture, true, true, false, 50.0));
    EXPECT_TRUE(invoicing.events.empty());

    // The services still note the event they refuse, so one entry means one attempt; the payment
    // would have made two.
    invoicing.eventsAccepted = false;
    ExpectQuestion();
    EXPECT_FALSE(group.RecordFactureInClientHistory(facture, true, true, false, 50.0));
    EXPECT_EQ(invoicing.events.size(), 1u) << "the payment is not tried once the document failed";
}

TEST_F(HistoryTest, WithoutInvoicingServicesNoEventIsAdded) {
    // The question is still asked, and the missing services then make the recording fail without a
    // crash.
    SetInvoicingServices(nullptr);
    ExpectQuestion();
    EXPECT_FALSE(group.RecordFactureInClientHistory(Document(FactureHeader::kFacture), true, false, false, 0.0));
}

}  // namespace
