// The invoice snapshot taken before an edit, byte for byte from the header, the contact record of
// the contact chooser, its list of contacts in three columns and the chosen contact under it.

#include "tests/app/group/RecordDialogTesting.h"

#include "app/group/dialogs/QLRContactChooser.h"
#include "app/group/dialogs/QLRFactureSummary.h"
#include "app/group/dialogs/QLRRecordDialog.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "tests/testing/RecordingContext.h"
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
    // The filler makes untouched bytes visible: a zero found below was written by the function and
    // not left over from the stack.
    std::memset(&summary, 0xEE, sizeof summary);
    FillFactureSummary(facture, summary);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&summary);
    for (const std::size_t at : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 15u})
        EXPECT_EQ(bytes[at], 0) << at;
    EXPECT_EQ(bytes[16], 3);
    // The three numbers are Pascal strings starting at 17, 30 and 43, thus 13 bytes apart: one
    // length byte and up to 12 characters. "F-2024-001" uses 11 of them.
    EXPECT_EQ(Bytes(bytes + 17), "F-2024-001");
    EXPECT_EQ(Bytes(bytes + 30), "D-7");
    EXPECT_EQ(Bytes(bytes + 43), "B-3");
    EXPECT_EQ(bytes[56], 1) << "the planned flag as 0 or 1";
    double total = 0.0;
    // Copied out rather than read through a cast pointer, which would break the aliasing rules.
    std::memcpy(&total, bytes + 64, sizeof total);
    EXPECT_EQ(total, 1234.5);
    EXPECT_EQ(bytes[72], 1);
    std::uint16_t words[4] = {};
    // Four 16-bit words fill bytes 74 to 81. Their order is mode, mois, affaire, affectation, so
    // 0x0506 comes before 0x0304. As every byte value differs, two swapped fields would show.
    std::memcpy(words, bytes + 74, sizeof words);
    EXPECT_EQ((std::vector<int>{words[0], words[1], words[2], words[3]}),
              (std::vector<int>{0x0102, 0x0506, 0x0304, 0x0708}));
    EXPECT_EQ(bytes[82], 1);
}

TEST(QLRContactInfosTest, AFreshContactIsEmpty) {
    QLRContactInfos contact;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&contact);
    // Looks at the raw bytes, padding included, so a new member with a nonzero default would fail
    // here.
    EXPECT_TRUE(std::all_of(bytes, bytes + sizeof contact, [](unsigned char b) { return b == 0; }));
    EXPECT_TRUE(contact.address.IsEmpty());
}

// The chooser's definition with the list of the contacts found and the chosen contact.
class ContactChooserDialog : public QLRRecordDialog {
public:
    // The base opens definition 1509 before the two items attach to it as numbers 6 and 7. The
    // display item is handed the addresses of the contact and the flag, so both must outlive the
    // dialog.
    ContactChooserDialog(const std::vector<QLRContactInfos>& contacts, const QLRContactInfos* shown, const bool* chosen)
        : QLRRecordDialog(1509), mList(this, 6, contacts), mShown(this, 7, shown, chosen) {}
    QLRFindAddressListItem& List() { return mList; }
    QLRFindAddressDisplayItem& Shown() { return mShown; }

private:
    bool Accept() override { return true; }
    QLRFindAddressListItem mList;
    QLRFindAddressDisplayItem mShown;
};

// The arguments run company, first name, last name, postcode, town. Fields not named here keep the
// zeros of a fresh contact.
QLRContactInfos Contact(const char* societe, const char* prenom, const char* nom, const char* cp, const char* ville) {
    QLRContactInfos contact;
    P(societe).CopyTo(contact.address.societe);
    P(prenom).CopyTo(contact.address.prenom);
    P(nom).CopyTo(contact.address.nom);
    P(cp).CopyTo(contact.address.cp);
    P(ville).CopyTo(contact.address.ville);
    return contact;
}

// The texts drawn, a "*" after each bold one.
std::vector<std::string> Drawn(const testing_views::RecordingContext& context) {
    // The texts keep the order in which they were drawn, and the expected lists below rely on
    // that. Bit 0 of the face is bold, as in QuickDraw; other style bits are ignored.
    std::vector<std::string> texts;
    for (const auto& call : context.Named("ShowText"))
        texts.push_back(call.text + ((call.face & 1) != 0 ? "*" : ""));
    return texts;
}

class ContactChooserTest : public RecordDialogTest {
protected:
    // Rows count from 0 here. The criterion is set before drawing because it decides the order of
    // the columns and which one is bold. A new context for each call keeps the texts of earlier
    // rows out of the result.
    std::vector<std::string> DrawRow(ContactChooserDialog& dialog, int criterion, int row) {
        dialog.List().SetCriterion(static_cast<std::int16_t>(criterion));
        testing_views::RecordingContext context;
        CPQuartzGraphicEnv env(&context, Rect{0, 0, 14, 505}, true);
        dialog.List().DrawRow(env, row, Rect{0, 0, 14, 505}, false);
        return Drawn(context);
    }
    std::vector<std::string> DrawShown(ContactChooserDialog& dialog, int criterion) {
        dialog.Shown().SetCriterion(static_cast<std::int16_t>(criterion));
        testing_views::RecordingContext context;
        CPQuartzGraphicEnv env(&context, Rect{0, 0, 50, 505}, true);
        dialog.Shown().Draw(&env, Rect{0, 0, 50, 505});
        return Drawn(context);
    }
};

TEST_F(ContactChooserTest, EachRowShowsThreeColumnsWithTheSearchedFieldInBold) {
    const std::vector<QLRContactInfos> contacts = {Contact("Atelier Nord", "Claire", "Durand", "59000", "Lille"),
                                                   Contact("", "", "Martin", "", "")};
    const QLRContactInfos none;
    const bool chosen = false;
    // The dialog is announced before it is built, and its number must match the one the
    // constructor passes to its base.
    prompts.ExpectDialog(1509);
    ContactChooserDialog dialog(contacts, &none, &chosen);
    EXPECT_EQ(dialog.List().CountRows(), 2);
    // The searched field comes first in bold for criteria 1 to 3, while 4 and 5 leave it in the
    // third column. Criteria 1 and 5 put the postcode in brackets after the town, so a contact
    // without either still draws "()". The others have no brackets, and their empty town gives no
    // text.
    const struct {
        int criterion;
        std::vector<std::string> full;
        std::vector<std::string> bare;
    } cases[] = {
        {1, {"Atelier Nord*", "Claire Durand", "Lille (59000)"}, {"Martin", "()"}},
        {2, {"Durand Claire*", "Atelier Nord", "Lille"}, {"Martin*"}},
        {3, {"Claire Durand*", "Atelier Nord", "Lille"}, {"Martin*"}},
        {4, {"Atelier Nord", "Claire Durand", "59000 Lille*"}, {"Martin"}},
        {5, {"Atelier Nord", "Claire Durand", "Lille (59000)*"}, {"Martin", "()*"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.criterion);
        EXPECT_EQ(DrawRow(dialog, c.criterion, 0), c.full);
        EXPECT_EQ(DrawRow(dialog, c.criterion, 1), c.bare) << "no blank for a missing first name; empty texts unseen";
    }
    EXPECT_TRUE(DrawRow(dialog, 1, 2).empty()) << "past the contacts nothing is drawn";
}

TEST_F(ContactChooserTest, LongTextsAreCutToTheirColumn) {
    std::vector<QLRContactInfos> contacts = {Contact("Soci\x8Et\x8E des transports r\x8Egionaux du Nord",
                                                     "Claire", "Durand", "", "Villeneuve-d'Ascq la Belle")};
    const QLRContactInfos none;
    const bool chosen = false;
    prompts.ExpectDialog(1509);
    ContactChooserDialog dialog(contacts, &none, &chosen);
    // Criterion 2 draws the name first, then the company and the town, so the two long texts are
    // at 1 and 2.
    const std::vector<std::string> shown = DrawRow(dialog, 2, 0);
    // Must stop the test when a text is missing, as the loop indexes the list.
    ASSERT_EQ(shown.size(), 3u);
    // The three bytes are the ellipsis in UTF-8, the encoding in which the context records texts.
    for (const std::string& text : {shown[1], shown[2]})
        EXPECT_NE(text.find("\xE2\x80\xA6"), std::string::npos) << text;
}

TEST_F(ContactChooserTest, TheChosenContactIsShownInFullElseTheMessage) {
    QLRContactInfos shown = Contact("Atelier Nord", "Claire", "Durand", "59000", "Lille");
    P("12 rue Nationale").CopyTo(shown.address.adresse1);
    P("France").CopyTo(shown.address.pays);
    P("123456789").CopyTo(shown.siren);
    // The list stays empty: the item under it draws from its own contact and flag.
    const std::vector<QLRContactInfos> contacts;
    bool chosen = false;
    prompts.ExpectDialog(1509);
    ContactChooserDialog dialog(contacts, &shown, &chosen);
    dialog.Shown().SetMessage(P("Une personne trouv\x8E" "e."));
    // The contact is already filled, yet only the message is drawn while the flag is false. Its é
    // goes in as Mac Roman 8E and comes out as UTF-8 C3 A9.
    EXPECT_EQ(DrawShown(dialog, 2), (std::vector<std::string>{"Une personne trouv\xC3\xA9" "e.*"}));

    // Changed after the dialog was built. The item sees it because it reads the flag through its
    // pointer when drawing.
    chosen = true;
    const std::vector<std::string> right = {"12 rue Nationale", "59000 Lille France"};
    // Criteria 1 and 5 give the company in bold and the name, without the siren; 2 and 3 start
    // with the name and add the siren as a third line. With 5 the bold stays on the company,
    // unlike in the list, where it is on the town.
    const struct {
        int criterion;
        std::vector<std::string> left;
    } cases[] = {
        {1, {"Atelier Nord*", "Durand Claire"}},
        {2, {"Durand Claire*", "Atelier Nord", "123456789"}},
        {3, {"Claire Durand*", "Atelier Nord", "123456789"}},
        {5, {"Atelier Nord*", "Durand Claire"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.criterion);
        std::vector<std::string> expected = c.left;
        // The left block is drawn before the right one, whose two lines are the same for every
        // criterion tried.
        expected.insert(expected.end(), right.begin(), right.end());
        EXPECT_EQ(DrawShown(dialog, c.criterion), expected);
    }
    // Without address only the left block; without first name no leading blank.
    shown = Contact("", "", "Martin", "", "");
    // The whole contact was replaced, so the siren is gone too and the name is the one text left.
    EXPECT_EQ(DrawShown(dialog, 2), (std::vector<std::string>{"Martin*"}));
}

}  // namespace
