// The small notes the group keeps for its invoices and its budget cells.

#include "framework/foundation/text/CPText.h"
#include "platform/memory/Handles.h"
#include "platform/time/Timer.h"
#include "tests/documents/group/GroupFileTesting.h"

#include <gtest/gtest.h>

namespace {

using namespace testing_group_file;
using testing_pstring::Bytes;
using testing_pstring::P;

constexpr OSType kFacture = FourCC("fact");
constexpr OSType kBudget = FourCC("budg");

// Counts how often the group says it has been stored. Both the kind and the number of the message
// must match, since other messages reach the same listener.
class Stores : public CPListener {
public:
    explicit Stores(CPBroadcaster& group) { group.AddListener(this); }
    void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void*) override {
        if (kind == qlr_user_message::kKind && number == qlr_user_message::kDocumentStored)
            ++count;
    }
    int count = 0;
};

std::int32_t Count(CPResourceSet* set) {
    return set->CountResources();
}

// The text passes through a Pascal string of at most 255 bytes, which is enough for the short
// notes used here.
std::string NoteText(const CPText& text) {
    Str255 s;
    text.GetPString(s);
    return Bytes(s);
}

class GroupNotesTest : public GroupFileTest {
protected:
    GroupNotesTest() : group(Open("Pro.soc", true)) { platform::EnsureApplication(); }

    // The position given back is the invoice's key in the note calls below.
    std::uint32_t AddInvoice(const std::string& label) {
        Facture facture = MakeFacture(label, 1);
        std::uint32_t position = 0;
        group->AddFacture(facture, position, false);
        return position;
    }
    // The header is read from the document at each call, so the id returned is the stored one; 0
    // means that the invoice has no note.
    std::uint16_t NoteOf(std::uint32_t position) {
        FactureHeader header;
        group->ReadFactureHeader(position, header);
        return header.note;
    }

    std::unique_ptr<QLR3UserPreferences> group;
};

TEST_F(GroupNotesTest, AnInvoicesNoteIsStoredReadAndRemovedByAnEmptyText) {
    const std::uint32_t position = AddInvoice("Cuisine");
    QLRSmallNoteInfos window;
    window.position = {10, 20, 110, 220};
    // The listener is attached after the invoice is added, so the saving of the invoice itself is
    // not counted.
    Stores stores(*group);
    // The third argument is 0 for an invoice; a budget cell passes its month and year there.
    group->SetNote(kFacture, position, 0, CPText::FromPString(P("Relancer")), window);
    const std::uint16_t id = NoteOf(position);
    ASSERT_NE(id, 0);
    EXPECT_EQ(stores.count, 1) << "saved once, with its note id";
    EXPECT_TRUE(group->GetSmallNotesTextSet()->Exists(static_cast<std::int16_t>(id)));

    CPText read;
    QLRSmallNoteInfos readWindow;
    ASSERT_TRUE(group->GetNote(kFacture, position, 0, read, readWindow));
    EXPECT_EQ(NoteText(read), "Relancer");
    EXPECT_EQ(readWindow.position.right, 220);

    // The second text goes into the records already there. The invoice keeps its note id, so its
    // header need not be saved again and the count stays at 1.
    group->SetNote(kFacture, position, 0, CPText::FromPString(P("Relancer lundi")), window);
    EXPECT_EQ(NoteOf(position), id) << "the same records rewritten";
    EXPECT_EQ(stores.count, 1);

    // An empty text removes the note: the text and window records both go, and the header is saved
    // once more with the id 0, which brings the count to 2.
    group->SetNote(kFacture, position, 0, CPText(), window);
    EXPECT_EQ(NoteOf(position), 0);
    EXPECT_EQ(stores.count, 2);
    EXPECT_EQ(Count(group->GetSmallNotesTextSet()), 0);
    EXPECT_EQ(Count(group->GetSmallNotesInfosSet()), 0);
    EXPECT_FALSE(group->GetNote(kFacture, position, 0, read, readWindow));

    // An empty text on an invoice without a note changes nothing.
    group->SetNote(kFacture, position, 0, CPText(), window);
    EXPECT_EQ(stores.count, 2);
}

TEST_F(GroupNotesTest, ABudgetCellsNoteIsKeptInItsMonthsExtraItem) {
    group->GetPostesSet()->Add(140, P("Charges"), nullptr, 0);
    // The month lies in the low seven bits and the year above them: 3 + 128 * 2024 = 259075, and
    // April 2024 is the next number, 259076.
    const std::uint32_t march2024 = 3 + 128 * 2024;
    // The test makes no extra item for March itself, so the one found below was made by storing
    // the note.
    group->SetNote(kBudget, 140, march2024, CPText::FromPString(P("Hausse")), QLRSmallNoteInfos());
    PosteExtraItem item;
    ASSERT_TRUE(group->GetPosteExtraItem(140, 3, 2024, item));
    ASSERT_NE(item.note, 0);
    Str255 name;
    group->GetSmallNotesTextSet()->GetName(static_cast<std::int16_t>(item.note), name);
    // The note's name is put together from the name of record 140, the month and the year.
    EXPECT_EQ(Bytes(name), "Charges-3/2024");
    CPText read;
    QLRSmallNoteInfos window;
    EXPECT_TRUE(group->GetNote(kBudget, 140, march2024, read, window));
    EXPECT_FALSE(group->GetNote(kBudget, 140, 4 + 128 * 2024, read, window)) << "April has none";
    // The two numbers are those of a note that exists, so only the kind can make this call fail.
    EXPECT_FALSE(group->GetNote(FourCC("repo"), 140, march2024, read, window)) << "an unknown kind";
}

TEST_F(GroupNotesTest, DeletingANoteRemovesItsRecordsClosesItsWindowAndClearsTheOwner) {
    const std::uint32_t position = AddInvoice("Cuisine");
    group->SetNote(kFacture, position, 0, CPText::FromPString(P("Relancer")), QLRSmallNoteInfos());
    const std::uint16_t id = NoteOf(position);
    // The window is opened under the same kind, position and zero that the deletion gives below,
    // and it is by these that the deletion has to find it.
    ASSERT_TRUE(app.OpenSmallNote(group.get(), kFacture, position, 0, static_cast<std::int16_t>(id), P("Cuisine"),
                                  CPText::FromPString(P("Relancer")), QLRSmallNoteInfos()));
    ASSERT_EQ(app.CountOpenSmallNotes(), 1);

    group->DeleteNote(kFacture, position, 0);
    EXPECT_EQ(app.CountOpenSmallNotes(), 0);
    EXPECT_EQ(NoteOf(position), 0);
    EXPECT_EQ(Count(group->GetSmallNotesTextSet()), 0);
}

TEST_F(GroupNotesTest, DeletingAnInvoiceTakesItsNote) {
    const std::uint32_t position = AddInvoice("Cuisine");
    group->SetNote(kFacture, position, 0, CPText::FromPString(P("Relancer")), QLRSmallNoteInfos());
    // The note's id stood only in the deleted header, so a text record left behind could no longer
    // be reached from any invoice.
    group->DeleteFacture(position);
    EXPECT_EQ(Count(group->GetSmallNotesTextSet()), 0);
}

}  // namespace
