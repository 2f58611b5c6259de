// The editor's client and default label: the label by kind, credit-note lines and client, the
// label that follows only its own last proposal, the client's addresses (a generic client's from a
// contact of its directory), the refresh from the client's address book, and the questions after
// validation that copy addresses and a common discount back to the record and the book.

#include "app/business/sales/QLRAddressBookExchange.h"

#include "documents/group/QLRUserSets.h"
#include "model/context/AddressBookServices.h"
#include "model/context/QLREditorServices.h"
#include "tests/app/business/sales/SalesTesting.h"
#include "tests/testing/MemoryAddressBook.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using testing_addressbook::MemoryAddress;
using testing_addressbook::MemoryBookMaker;
using testing_addressbook::MemoryBookStore;
using testing_invoices::AddNamed;
using testing_pstring::Bytes;
using testing_pstring::P;
using testing_sales::Field;
using testing_sales::Text;

// The expected questions are written in UTF-8, where "à" is \xC3\xA0, while text typed into the
// fields below uses the one-byte form, where "é" is \x8E.
const std::string kDiscountQuestion = "Voulez-vous mettre \xC3\xA0 jour la remise de la fiche client ?";
const std::string kDeliveryQuestion = "Voulez-vous mettre \xC3\xA0 jour l'adresse de livraison de la fiche client ?";
const std::string kBillingQuestion = "Voulez-vous mettre \xC3\xA0 jour l'adresse de facturation de la fiche client ?";

// Puts an address book in memory and a scripted contact choice behind the editor. The cities tell
// the sources apart: the client's record says Lyon, the contact in the book says Roubaix, so a
// test can see from the city alone where an address came from.
class FactureClientTest : public testing_sales::SalesTest {
protected:
    // Takes the place of the contact dialog: it notes the prompt and answers with the fixture's
    // contact. The lambda reads picked when it is called, not when it is built, so the value set
    // later in the constructor is the one given. A zero would count as a cancelled choice.
    FactureClientTest() : services([this](ConstStringPtr prompt, CPAddressBook&, std::uint64_t& entry) {
        prompted.push_back(Bytes(prompt));
        entry = static_cast<std::uint64_t>(picked);
        return picked != 0;
    }) {
        // Both calls register the address of a member of this fixture, so the destructor has to
        // unregister them before the members are gone.
        SetAddressBookMaker(&maker);
        SetInvoicingServices(&services);
        QLRExternLink link;
        link.type = 1;
        // The link's name turns up in the questions and the chooser's title ("à partir de Carnet",
        // "un client dans Carnet"); its number is what client records store as their link or
        // directory.
        carnet = AddNamed(group.GetExternLinksSet(), "Carnet", link);
        picked = maker.system
                     .Add(ab_code::kPerson,
                          {{ab_code::kCompanyName, "Atelier Nord"}, {ab_code::kLastName, "Durand"}},
                          {MemoryAddress{ab_code::kWork, {{ab_code::kAddressCity, "Roubaix"}}}})
                     .ref;
    }
    ~FactureClientTest() override {
        SetInvoicingServices(nullptr);
        SetAddressBookMaker(nullptr);
    }

    // Gives a local record: a change to it reaches the group's set only through SetClient, so
    // tests read, modify and write back.
    UserTiers Client(std::int16_t id) {
        UserTiers tiers;
        group.GetTiersSet()->Get(id, &tiers, sizeof tiers);
        return tiers;
    }
    void SetClient(std::int16_t id, const UserTiers& tiers) { group.GetTiersSet()->Set(id, &tiers, sizeof tiers); }
    // A document of the client with its lines (quantity, unit price, discount).
    Facture Document(std::uint8_t kind, std::vector<std::vector<double>> lines, std::int16_t tiers) {
        // The balance is the sum of quantity times unit price, before discount and tax: lines {-2,
        // 10} and {1, 5} give -20 + 5 = -15. A line's third number is its discount and counts as 0
        // when left out.
        Facture facture = NewDocument(kind);
        facture.header.client = static_cast<std::uint16_t>(tiers);
        double total = 0.0;
        for (const auto& line : lines) {
            facture.AddLigne(Ligne(articleLivre, line[0], line[1], taux20, line.size() > 2 ? line[2] : 0.0));
            total += line[0] * line[1];
        }
        facture.header.solde = total;
        return facture;
    }
    // Asks for the proposal without writing it to the label field, unlike RefreshDefaultLabel,
    // which fills item 12.
    std::string Label(QLRFactureDialogClass& editor) {
        Str255 label{};
        editor.BuildDefaultLabel(label);
        return Text(label);
    }

    MemoryBookMaker maker;
    QLRSalesServices services;
    std::int16_t carnet = 0;
    // Reference of the contact added in the constructor. MemoryBookStore::Id turns it into the
    // text identifier that a client record is linked with.
    CPAddressBookRef picked = 0;
    std::vector<std::string> prompted;
};

TEST_F(FactureClientTest, TheLabelNamesTheKindTheCreditNoteAndTheClient) {
    // The three credit notes are invoices with negative totals: -15 from a negative quantity
    // (goods), -30 from a negative price (financial), and -40 from one line of each sort, which
    // gives the plain "Avoir". Without a client the separator disappears too.
    const struct {
        const char* what;
        std::uint8_t kind;
        std::vector<std::vector<double>> lines;
        bool withClient;
        std::string label;
    } cases[] = {
        {"an invoice", FactureHeader::kFacture, {{2, 10}}, true, "Facture - Librairie Martin"},
        {"a quote", FactureHeader::kDevis, {{2, 10}}, true, "Devis - Librairie Martin"},
        {"a delivery note", FactureHeader::kBonLivraison, {}, true, "Bon de livraison - Librairie Martin"},
        {"goods returned", FactureHeader::kFacture, {{-2, 10}, {1, 5}}, true, "Avoir marchandise - Librairie Martin"},
        {"a price taken back", FactureHeader::kFacture, {{1, -30}}, true, "Avoir financier - Librairie Martin"},
        {"both", FactureHeader::kFacture, {{-1, 10}, {1, -30}}, true, "Avoir - Librairie Martin"},
        {"no client", FactureHeader::kFacture, {{2, 10}}, false, "Facture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto editor = Editor(Document(c.kind, c.lines, c.withClient ? client : 0));
        EXPECT_EQ(Label(*editor), c.label);
    }
}

TEST_F(FactureClientTest, AGenericClientIsNamedAfterItsContact) {
    UserTiers generic;
    generic.generique = 1;
    const std::int16_t id = AddNamed(group.GetTiersSet(), "Client de passage", generic);
    auto editor = Editor(Document(FactureHeader::kFacture, {{1, 10}}, id));
    EXPECT_EQ(Label(*editor), "Facture - Client de passage") << "nothing typed: the record's name";
    // Item 22 is the contact's name and item 18 its company. The label is built from what the
    // fields hold at that moment, with no save in between, and the name stays filled when the
    // company is typed so that the two compete.
    editor->GetController()->GetDialogItemAtIndex(22)->SetStringValue(P("Durand"));
    EXPECT_EQ(Label(*editor), "Facture - Durand");
    editor->GetController()->GetDialogItemAtIndex(18)->SetStringValue(P("Atelier"));
    EXPECT_EQ(Label(*editor), "Facture - Atelier") << "the company before the name";
}

TEST_F(FactureClientTest, TheLabelFollowsOnlyItsOwnLastProposal) {
    auto editor = Editor(Document(FactureHeader::kFacture, {{1, 10}}, client));
    // The result tells whether the field was changed, so a second call with nothing new must
    // return false.
    EXPECT_TRUE(editor->RefreshDefaultLabel()) << "an empty label takes the proposal";
    EXPECT_EQ(Field(*editor->GetController(), 12), "Facture - Librairie Martin");
    EXPECT_FALSE(editor->RefreshDefaultLabel()) << "the same proposal changes nothing";
    // Without a client the proposal becomes plain "Facture". It now differs from the last one, so
    // the refresh below would have something to write if it ignored the text the user typed.
    editor->SelectClient(0, true);
    editor->GetController()->GetDialogItemAtIndex(12)->SetStringValue(P("Commande sp\x8E" "ciale"));
    EXPECT_FALSE(editor->RefreshDefaultLabel());
    EXPECT_EQ(Field(*editor->GetController(), 12), "Commande spéciale") << "a label of the user's stays";

    Facture named = Document(FactureHeader::kFacture, {{1, 10}}, client);
    // The text looks like a proposal, but the one for this client would be "Facture - Librairie
    // Martin". A label that came with the document counts as the user's, whatever it says.
    preference_testing::SetText(named.header.libelle, "Facture");
    auto opened = Editor(named);
    EXPECT_FALSE(opened->RefreshDefaultLabel()) << "the label at opening is not the editor's proposal";

    // "Facture - " and 120 letters make 130 characters, of which the field keeps 99. The second
    // refresh must compare with the cut text; compared with the full one, the editor would take
    // its own label for the user's.
    const std::int16_t longName = AddNamed(group.GetTiersSet(), std::string(120, 'x'), UserTiers());
    auto cut = Editor(Document(FactureHeader::kFacture, {}, longName));
    EXPECT_TRUE(cut->RefreshDefaultLabel());
    EXPECT_EQ(Field(*cut->GetController(), 12).size(), 99u);
    EXPECT_FALSE(cut->RefreshDefaultLabel()) << "a proposal cut to the field is still the editor's";
}

TEST_F(FactureClientTest, AGenericClientTakesTheAddressesOfTheContactPicked) {
    UserTiers generic;
    generic.generique = 1;
    generic.directoryID = static_cast<std::uint16_t>(carnet);
    // An address in the record itself, different from the contact's Roubaix, shows whether the
    // pick went into the document or into the shared record.
    P("Ancienne").CopyTo(generic.facturation.ville);
    const std::int16_t id = AddNamed(group.GetTiersSet(), "Client de passage", generic);
    auto editor = Editor(Document(FactureHeader::kFacture, {{1, 10, 5}}, 0));
    // The second argument is the quiet flag; false lets the editor ask. As the record names a
    // directory, the contact is asked for at once, without a choice of directory first.
    editor->SelectClient(id, false);
    EXPECT_EQ(prompted, (std::vector<std::string>{"Veuillez choisir un client dans Carnet"}));
    EXPECT_EQ(Bytes(editor->GetFacture().facturation.ville), "Roubaix");
    EXPECT_EQ(Field(*editor->GetController(), 18), "Atelier Nord");
    EXPECT_EQ(Bytes(Client(id).facturation.ville), "Ancienne") << "the record stays as it was";
    Facture saved;
    // The document now has a billing address unlike the record's and a single discount of 5 %, two
    // things that bring questions for an ordinary client. No alert is scripted, since a generic
    // record serves many customers and must not take on one customer's details.
    editor->SaveDocument(&saved, false, true);
    editor->UpdateClientRecord();
    EXPECT_EQ(Bytes(Client(id).facturation.ville), "Ancienne") << "and nothing is offered for it";

    // Without a directory the user chooses one; a cancelled choice keeps the record's addresses.
    generic.directoryID = 0;
    SetClient(id, generic);
    auto other = Editor(Document(FactureHeader::kFacture, {}, 0));
    // std::nullopt cancels the choice of a directory, so no contact is picked and the document
    // falls back on the address kept in the record.
    prompts.ExpectRecordChoice("Veuillez choisir un r\xC3\xA9pertoire", std::nullopt);
    other->SelectClient(id, false);
    EXPECT_EQ(Bytes(other->GetFacture().facturation.ville), "Ancienne");
}

TEST_F(FactureClientTest, ALinkedClientIsRefreshedFromItsBookUnlessQuiet) {
    UserTiers tiers = Client(client);
    tiers.externLinkID = static_cast<std::uint16_t>(carnet);
    // The link takes two parts, the directory's number and the contact's identifier, which goes
    // through the group's set of external identifiers. Both are put in the local record, so
    // SetClient has to follow.
    tiers.SetPersonExternID(*group.GetExternIDSet(), P(MemoryBookStore::Id(picked)));
    SetClient(client, tiers);
    const std::string question = "Voulez-vous mettre \xC3\xA0 jour le tiers \xC3\xA0 partir de Carnet ?";

    auto editor = Editor(Document(FactureHeader::kFacture, {}, 0));
    editor->SelectClient(client, true);
    EXPECT_EQ(Bytes(editor->GetFacture().facturation.ville), "Lyon") << "quiet: the record's address, no question";

    // In these alerts answer 1 accepts and answer 2 is "Non".
    prompts.ExpectAlert(question, 2);
    editor->SelectClient(client, false);
    EXPECT_EQ(Bytes(Client(client).facturation.ville), "Lyon") << "Non changes nothing";

    // Accepting must change both places: the client's record, and the document being edited, which
    // would otherwise keep the old address.
    prompts.ExpectAlert(question, 1);
    editor->SelectClient(client, false);
    EXPECT_EQ(Bytes(Client(client).facturation.ville), "Roubaix");
    EXPECT_EQ(Bytes(editor->GetFacture().facturation.ville), "Roubaix");

    // An entry gone: the refresh fails and the user is told.
    maker.system.entries.clear();
    prompts.ExpectAlert(question, 1).ExpectAlert("Le tiers n'a pu \xC3\xAAtre mis \xC3\xA0 jour !");
    editor->SelectClient(client, false);
    EXPECT_EQ(Bytes(Client(client).facturation.ville), "Roubaix");
}

// The third-party dialog as the user fills it: a client of the fixture's book, linked to its
// contact, with an address of its own.
class LinkedClientEditor : public QLREditorServices {
public:
    LinkedClientEditor(std::int16_t link, std::string person) : mLink(link), mPerson(std::move(person)) {
        SetEditorServices(this);
    }
    ~LinkedClientEditor() override { SetEditorServices(nullptr); }
    // Fills the caller's name, record and person identifier, and returns true as if the user had
    // accepted. The identifier goes out by its own parameter, not inside the record, so linking
    // the client to its contact is left to the caller. Tourcoing differs from both Lyon and
    // Roubaix, which makes a refresh by mistake visible.
    bool EditTiersDialog(QLRUserPreferences*, StringPtr name, UserTiers& record, bool, StringPtr personID,
                         StringPtr, bool, const QLRNumberFormat&, Point*) override {
        P("Vitrerie Zola").CopyTo(name);
        record.externLinkID = static_cast<std::uint16_t>(mLink);
        P("Tourcoing").CopyTo(record.facturation.ville);
        P(mPerson).CopyTo(personID);
        return true;
    }

private:
    std::int16_t mLink;
    std::string mPerson;
};

TEST_F(FactureClientTest, AClientMadeInTheClientComboIsNotOfferedARefresh) {
    constexpr int kClientItem = 9;
    constexpr int kNewClientEntry = 1;
    // "Nouveau client…", a separator and "Non défini" come before the clients.
    constexpr int kEntriesBeforeClients = 3;
    const std::string question = "Voulez-vous mettre \xC3\xA0 jour le tiers \xC3\xA0 partir de Carnet ?";
    LinkedClientEditor editor(carnet, MemoryBookStore::Id(picked));
    const std::int32_t before = group.GetTiersSet()->CountResources();
    Facture made = Document(FactureHeader::kFacture, {}, 0);
    // No alert stands between the choice and Return: a refresh question here would offer to
    // replace the address the user has just typed with the book's.
    prompts.ExpectDialog(kFactureDialog).ChooseEntry(kClientItem, kNewClientEntry).PressReturn();
    // Run gives 1 when the document is validated and 0 when it is left with Escape, as at the end
    // of this test.
    ASSERT_EQ(Run(made, true), 1);
    ASSERT_EQ(group.GetTiersSet()->CountResources(), before + 1);
    // The document carries the number given to the new client, the one way here to find the record
    // that was made.
    const auto id = static_cast<std::int16_t>(made.header.client);
    ASSERT_TRUE(group.GetTiersSet()->Exists(id));
    Str255 name{};
    EXPECT_EQ(Bytes(group.GetTiersSet()->GetName(id, name)), "Vitrerie Zola");
    EXPECT_EQ(Bytes(made.facturation.ville), "Tourcoing") << "the new record's address, not the book's";
    EXPECT_EQ(Bytes(Client(id).facturation.ville), "Tourcoing");

    // The same client chosen in a later run is offered the refresh.
    QLRUserClientsSet clients(group.GetTiersSet());
    // Entries count from 1, as "Nouveau client…" is entry 1, so the first client is entry 4. The
    // position comes from the client set because it depends on the other clients there.
    const int entry = kEntriesBeforeClients + clients.IndexOf(id);
    Facture chosen = Document(FactureHeader::kFacture, {}, 0);
    // The alert is expected inside the dialog's script, right after the choice of the client. It
    // is declined, and Escape then abandons the document, so neither the record nor the book is
    // touched.
    prompts.ExpectDialog(kFactureDialog).ChooseEntry(kClientItem, entry).ExpectAlert(question, 2).PressEscape();
    EXPECT_EQ(Run(chosen, true), 0);
}

TEST_F(FactureClientTest, ACommonDiscountIsOfferedToTheClient) {
    // A question needs at least one line and the same discount on all of them: 10 and 10 give 10
    // %, 10 and 5 give none, and an empty document has no discount to offer.
    const struct {
        const char* what;
        std::vector<std::vector<double>> lines;
        bool asked;
    } cases[] = {
        {"all lines at 10 %", {{1, 10, 10}, {2, 5, 10}}, true},
        {"mixed discounts", {{1, 10, 10}, {2, 5, 5}}, false},
        {"no line", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UserTiers tiers = Client(client);
        // The first case leaves 10 in the record, which the loop shares; without this reset the
        // cases that expect 0 would fail.
        tiers.remise = 0;
        SetClient(client, tiers);
        auto editor = Editor(Document(FactureHeader::kFacture, c.lines, client));
        editor->SelectClient(client, true);
        // The alert is scripted just for the case that asks; in the others the record must stay at
        // 0 with no question.
        if (c.asked)
            prompts.ExpectAlert(kDiscountQuestion, 1);
        editor->UpdateClientRecord();
        EXPECT_EQ(Client(client).remise, c.asked ? 10 : 0);
    }
}

TEST_F(FactureClientTest, ChangedAddressesAreOfferedToTheRecordThenToTheBook) {
    // A delivery note whose delivery flag alone changed, for a client without one.
    auto note = Editor(Document(FactureHeader::kBonLivraison, {}, client));
    note->SelectClient(client, true);
    // Set after the client is selected, as selecting fills the document from the record and could
    // overwrite it. The address itself is unchanged: the flag alone must be enough to bring the
    // question.
    note->GetFacture().header.hasLivraison = 1;
    prompts.ExpectAlert(kDeliveryQuestion, 1);
    note->UpdateClientRecord();
    EXPECT_EQ(Client(client).hasLivraison, 1);

    // A billing address changed, for a linked client: the record, then the book when wanted.
    UserTiers tiers = Client(client);
    tiers.externLinkID = static_cast<std::uint16_t>(carnet);
    tiers.SetPersonExternID(*group.GetExternIDSet(), P(MemoryBookStore::Id(picked)));
    SetClient(client, tiers);
    auto editor = Editor(Document(FactureHeader::kFacture, {}, client));
    // Quiet, because the client is now linked: otherwise the editor would offer to refresh it from
    // the book before the change to be tested is made.
    editor->SelectClient(client, true);
    P("Arras").CopyTo(editor->GetFacture().facturation.ville);
    // The order matters: the record is offered first, and the book is offered once that is
    // accepted. Answering 1 to both carries Arras from the document to the record, then to the
    // contact, which said Roubaix.
    prompts.ExpectAlert(kBillingQuestion, 1)
        .ExpectAlert("Voulez-vous mettre \xC3\xA0 jour le tiers dans Carnet ?", 1);
    editor->UpdateClientRecord();
    EXPECT_EQ(Bytes(Client(client).facturation.ville), "Arras");
    // Stops the test before the first entry is read from an empty list.
    ASSERT_FALSE(maker.system.entries.empty());
    EXPECT_EQ(maker.system.entries[0].addresses.at(0).fields.at(ab_code::kAddressCity), "Arras");

    // "Non" copies nothing and asks nothing more.
    auto refused = Editor(Document(FactureHeader::kFacture, {}, client));
    refused->SelectClient(client, true);
    P("Douai").CopyTo(refused->GetFacture().facturation.ville);
    // One alert is scripted, not two: refusing the record must also skip the book, even though the
    // client is linked. The record keeps the Arras of the previous step.
    prompts.ExpectAlert(kBillingQuestion, 2);
    refused->UpdateClientRecord();
    EXPECT_EQ(Bytes(Client(client).facturation.ville), "Arras");
}

}  // namespace
