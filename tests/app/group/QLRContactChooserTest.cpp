// The invoice snapshot taken before an edit, byte for byte from the header, the contact record of
// the contact chooser, and its list of contacts, one row each.

#include "tests/app/group/RecordDialogTesting.h"

#include "app/group/dialogs/QLRContactChooser.h"
#include "app/group/dialogs/QLRFactureSummary.h"
#include "app/group/dialogs/QLRRecordDialog.h"
#include "model/records/Facture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using namespace testing_record_dialogs;

TEST(FactureSummaryTest, TheSnapshotTakesTheHeaderAndClearsTheActionsFields) {
    Facture facture;
    FactureHeader& header = facture.header;
    header.etat = FactureHeader::kFacture;
    P("F-2024-001").CopyTo(header.numero);
    P("D-7").CopyTo(header.no_devis);
    P("B-3").CopyTo(header.no_bl);
    header.prevu = 5;
    header.total_ttc = 1234.5;
    header.soldee = 1;
    header.mode = 0x0102;
    header.affaire = 0x0304;
    header.mois = 0x0506;
    header.affectation = 0x0708;
    header.precompte = 1;
    FactureSummary summary;
    std::memset(&summary, 0xEE, sizeof summary);
    FillFactureSummary(facture, summary);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&summary);
    for (const std::size_t at : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 15u})
        EXPECT_EQ(bytes[at], 0) << at;
    EXPECT_EQ(bytes[16], 3);
    EXPECT_EQ(Bytes(bytes + 17), "F-2024-001");
    EXPECT_EQ(Bytes(bytes + 30), "D-7");
    EXPECT_EQ(Bytes(bytes + 43), "B-3");
    EXPECT_EQ(bytes[56], 1) << "the planned flag as 0 or 1";
    double total = 0.0;
    std::memcpy(&total, bytes + 64, sizeof total);
    EXPECT_EQ(total, 1234.5);
    EXPECT_EQ(bytes[72], 1);
    std::uint16_t words[4] = {};
    std::memcpy(words, bytes + 74, sizeof words);
    EXPECT_EQ((std::vector<int>{words[0], words[1], words[2], words[3]}),
              (std::vector<int>{0x0102, 0x0506, 0x0304, 0x0708}));
    EXPECT_EQ(bytes[82], 1);
}

TEST(QLRContactInfosTest, AFreshContactIsEmpty) {
    QLRContactInfos contact;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&contact);
    EXPECT_TRUE(std::all_of(bytes, bytes + sizeof contact, [](unsigned char b) { return b == 0; }));
    EXPECT_TRUE(contact.address.IsEmpty());
}

// The chooser's definition with a list of the contacts found.
class ContactChooserDialog : public QLRRecordDialog {
public:
    explicit ContactChooserDialog(const std::vector<QLRContactInfos>& contacts)
        : QLRRecordDialog(1509), mList(this, 6, contacts) {}
    QLRFindAddressListItem& List() { return mList; }

private:
    bool Accept() override { return true; }
    QLRFindAddressListItem mList;
};

std::vector<QLRContactInfos> ThreeContacts() {
    std::vector<QLRContactInfos> contacts(3);
    P("Dupont SA").CopyTo(contacts[0].address.societe);
    P("Paris").CopyTo(contacts[0].address.ville);
    P("Jean").CopyTo(contacts[1].address.prenom);
    P("Martin").CopyTo(contacts[1].address.nom);
    P("Rennes").CopyTo(contacts[1].address.ville);
    P("Atelier Nord").CopyTo(contacts[2].address.societe);
    P("Claire").CopyTo(contacts[2].address.prenom);
    P("Durand").CopyTo(contacts[2].address.nom);
    return contacts;
}

TEST_F(RecordDialogTest, TheContactListShowsOneRowPerContact) {
    const std::vector<QLRContactInfos> contacts = ThreeContacts();
    prompts.ExpectDialog(1509).Look(Picture("record-1509-contacts", 6)).PressEscape();
    ContactChooserDialog dialog(contacts);
    EXPECT_EQ(dialog.List().GetDisplayMode(), 1);
    EXPECT_FALSE(dialog.Run());
    std::vector<std::string> rows;
    for (std::int32_t row = 0; row < dialog.List().CountRows(); ++row) {
        char text[256] = {};
        const std::uint32_t length = dialog.List().GetRow(row, text, sizeof text - 1);
        rows.emplace_back(text, length);
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"Dupont SA - Paris", "Jean Martin - Rennes",
                                              "Atelier Nord - Claire Durand"}));
}

}  // namespace
