// The invoice store of the company group: the slots an invoice takes in the data part, byte by
// byte, freed slots taken again, changes in place, ids, deletions, and the 'USER' messages.

#include "tests/documents/group/GroupFileTesting.h"

#include <gtest/gtest.h>

namespace {

using namespace testing_group_file;
using testing_pstring::Bytes;

// A 'USER' invoice message as it came: its number, position, and the labels it showed.
struct FactureMessage {
    std::int32_t number;
    std::uint32_t position;
    std::string label;
    // Empty except for a stored change, the one message that carries two invoices.
    std::string former;
    std::uint32_t lines;
};

// Copies labels and line counts while the message is being handled, because the invoices it points
// to belong to the sender.
class FactureRecorder : public CPListener {
public:
    explicit FactureRecorder(CPBroadcaster& group) { group.AddListener(this); }

    void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void* parameter) override {
        if (kind != qlr_user_message::kKind)
            return;
        // The number decides what the untyped parameter points to: an addition or deletion carries
        // one invoice, a stored change carries the former and the current one. Other numbers are
        // ignored, so their parameter is never cast.
        if (number == qlr_user_message::kDocumentAdded || number == qlr_user_message::kDocumentDeleting) {
            const auto* message = static_cast<const QLRFactureMessage*>(parameter);
            messages.push_back({number, message->position, Bytes(message->facture->header.libelle), "",
                                message->facture->CountLignes()});
        } else if (number == qlr_user_message::kDocumentStored) {
            const auto* message = static_cast<const QLRFactureChangeMessage*>(parameter);
            messages.push_back({number, message->position, Bytes(message->current->header.libelle),
                                Bytes(message->former->header.libelle), message->current->CountLignes()});
        }
    }

    std::vector<FactureMessage> messages;
};

class FactureStoreTest : public GroupFileTest {
protected:
    FactureStoreTest() : group(Open("Pro.soc", true)) {}

    // AddFacture takes a non-const invoice, so a copy is passed; tests can then give temporaries
    // and keep their own invoice unchanged.
    std::uint32_t Add(const Facture& facture, bool keepId = false) {
        Facture stored = facture;
        std::uint32_t position = 0;
        group->AddFacture(stored, position, keepId);
        return position;
    }
    // Measured on the disk, not asked of the group, so it shows what has really been written.
    std::size_t FileSize() { return ReadBytes(Path("Pro.soc")).size(); }
    // The slot at that position of the file.
    ByteVector SlotAt(std::uint32_t position) {
        // The position must leave a whole slot of 352 bytes before the end of the file; nothing
        // checks it here.
        const ByteVector bytes = ReadBytes(Path("Pro.soc"));
        return ByteVector(bytes.begin() + position, bytes.begin() + position + kSlot);
    }
    // Here the offset counts from the start of the file, as the header block comes first.
    ByteVector HeaderField(std::size_t offset, std::size_t length) {
        const ByteVector bytes = ReadBytes(Path("Pro.soc"));
        return ByteVector(bytes.begin() + static_cast<long>(offset), bytes.begin() + static_cast<long>(offset + length));
    }

    std::unique_ptr<QLR3UserPreferences> group;
};

TEST_F(FactureStoreTest, AnInvoiceTakesAHeaderSlotThenItsPartsInOrder) {
    FactureRecorder recorder(*group);
    Facture cuisine = MakeFacture("Cuisine", 1);
    cuisine.header.client = 9;
    const std::uint32_t position = Add(cuisine);
    EXPECT_EQ(position, kHeader);
    ASSERT_EQ(FileSize(), kHeader + 3 * kSlot) << "2 + 1 line";

    // The header slot: its 18-byte head, then the rest of the invoice header; zeros to 352.
    const ByteVector header = SlotAt(kHeader);
    EXPECT_EQ(ByteVector(header.begin(), header.begin() + 18),
              Stored(18, DataHeader(0, 2, 1)));
    // Eight bytes: the length byte and the seven letters.
    EXPECT_EQ(ByteVector(header.begin() + 36, header.begin() + 44), Text("Cuisine"));
    EXPECT_EQ(ByteVector(header.begin() + 272, header.end()), ByteVector(kSlot - 272, 0));
    // The billing address: its own id, no creation date needed to tell, the invoice's id at 18,
    // the address from 22 (its `nom` 32 bytes in).
    const ByteVector address = SlotAt(kHeader + kSlot);
    EXPECT_EQ(ByteVector(address.begin(), address.begin() + 22), Stored(22, DataHeader(0, 3, 2) + Runs{{18, BE32(1)}}));
    // The address starts at 22 and its name 32 bytes later, at 54; a length byte and 16 characters
    // end at 71.
    EXPECT_EQ(ByteVector(address.begin() + 54, address.begin() + 71), Text("Cuisine (client)"));
    const ByteVector line = SlotAt(kHeader + 2 * kSlot);
    EXPECT_EQ(ByteVector(line.begin(), line.begin() + 22), Stored(22, DataHeader(0, 6, 3) + Runs{{18, BE32(1)}}));
    // Two big-endian 32-bit values side by side: the id counter at 22 and the number of invoices
    // at 26.
    EXPECT_EQ(HeaderField(22, 8), Join({BE32(3), BE32(1)})) << "autoIncrement 3, one invoice";

    // With a delivery address and extra texts: 4 + its lines.
    Add(MakeFacture("Salon", 2, true, true));
    // Six more slots: header, billing address, delivery address, extra texts and two lines. With
    // the first three, the file is 2048 + 9 * 352 = 5216 bytes.
    EXPECT_EQ(FileSize(), kHeader + 9 * kSlot);
    EXPECT_EQ(group->CountFactures(), 2u);

    Facture read;
    group->ReadFacture(position, read);
    EXPECT_EQ(Bytes(read.header.libelle), "Cuisine");
    EXPECT_EQ(read.header.client, 9);
    EXPECT_EQ(read.header.hasLivraison, 0);
    ASSERT_EQ(read.CountLignes(), 1u);
    EXPECT_EQ(Bytes(read.GetLigne(1).libelle), "Cuisine ligne 1");
    // Read into the same object as before: a count of two lines, not three, shows that the former
    // content is replaced.
    group->ReadFacture(kHeader + 3 * kSlot, read);
    EXPECT_EQ(read.header.hasLivraison, 1);
    EXPECT_EQ(Bytes(read.livraison.nom), "Salon (livraison)");
    EXPECT_EQ(Bytes(read.extra.commentaire1), "Merci");
    EXPECT_EQ(read.CountLignes(), 2u);

    ASSERT_EQ(recorder.messages.size(), 2u);
    EXPECT_EQ(recorder.messages[0].number, qlr_user_message::kDocumentAdded);
    EXPECT_EQ(recorder.messages[0].position, kHeader);
    EXPECT_EQ(recorder.messages[0].label, "Cuisine");
    EXPECT_EQ(recorder.messages[1].position, kHeader + 3 * kSlot);
}

// Invoice A fills the five slots from 2048 and B the three from 3808, so the file ends at 4864 and
// must stay there while freed slots suffice.
TEST_F(FactureStoreTest, FreedSlotsAreTakenAgainLowestFirstWithoutGrowth) {
    const std::uint32_t first = Add(MakeFacture("A", 3));  // 5 slots
    Add(MakeFacture("B", 1));                               // 3 slots
    const std::size_t size = FileSize();
    FactureRecorder recorder(*group);
    group->DeleteFacture(first);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].number, qlr_user_message::kDocumentDeleting);
    EXPECT_EQ(recorder.messages[0].label, "A");
    EXPECT_EQ(recorder.messages[0].lines, 3u) << "the whole invoice, read before it goes";
    // Byte 5 of a slot is its deleted flag; the slot stays in the file.
    EXPECT_EQ(SlotAt(first)[5], 1) << "freed";
    EXPECT_EQ(group->CountFactures(), 1u);

    // C needs four slots, header, address and two lines, so one of A's five remains free.
    EXPECT_EQ(Add(MakeFacture("C", 2)), first) << "the lowest freed slot";
    EXPECT_EQ(FileSize(), size);
    FactureHeader header;
    std::uint32_t position = 0;
    std::vector<std::string> order;
    // The position is both input and output: each step goes on from where the last one stopped,
    // passing over part slots and freed ones.
    for (bool found = group->FirstFacture(header, position); found; found = group->NextFacture(header, position))
        order.push_back(Bytes(header.libelle));
    EXPECT_EQ(order, (std::vector<std::string>{"C", "B"})) << "file order";

    // A second deletion of the same invoice is silent.
    const std::uint32_t b = kHeader + 5 * kSlot;
    group->DeleteFacture(b);
    // Drops the message of the first deletion, so that only the second one is judged.
    recorder.messages.clear();
    group->DeleteFacture(b);
    EXPECT_TRUE(recorder.messages.empty());
    // Still one: the repeated deletion must not lower the count again.
    EXPECT_EQ(group->CountFactures(), 1u);
}

TEST_F(FactureStoreTest, AChangeKeepsThePositionAndTheDataId) {
    const std::uint32_t position = Add(MakeFacture("Devis", 2));
    Facture former;
    group->ReadFacture(position, former);
    const std::uint32_t id = former.header.header.dataID;

    FactureRecorder recorder(*group);
    Facture changed = MakeFacture("Facture", 3);
    // An id brought by the new content must be ignored; the stored invoice keeps its own.
    changed.header.header.dataID = 99;
    group->ChangeFacture(position, former, changed);
    Facture read;
    group->ReadFacture(position, read);
    EXPECT_EQ(Bytes(read.header.libelle), "Facture");
    EXPECT_EQ(read.header.header.dataID, id);
    ASSERT_EQ(read.CountLignes(), 3u);
    EXPECT_EQ(Bytes(read.GetLigne(3).libelle), "Facture ligne 3");
    EXPECT_EQ(group->CountFactures(), 1u);
    // Devis held four slots. The header stays in place, its three freed parts are reused, and the
    // five that Facture needs bring the file to 2048 + 5 * 352 = 3808 bytes.
    EXPECT_EQ(FileSize(), kHeader + 5 * kSlot) << "the freed parts taken again, one more at the end";
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].number, qlr_user_message::kDocumentStored);
    EXPECT_EQ(recorder.messages[0].former, "Devis");
    EXPECT_EQ(recorder.messages[0].label, "Facture");

    // The data model's change reads the former invoice itself.
    Facture again = MakeFacture("Avoir", 1);
    // Called through the base type to reach the overload that takes no former invoice.
    static_cast<QLRUserServices&>(*group).ChangeFacture(position, again);
    group->GetFacture(position, read);
    EXPECT_EQ(Bytes(read.header.libelle), "Avoir");
    EXPECT_EQ(recorder.messages.back().former, "Facture");
}

TEST_F(FactureStoreTest, KeepingIdsRaisesTheCounterToThem) {
    // With no lines, an invoice here takes two ids: one for its header and one for its billing
    // address.
    Facture copy = MakeFacture("Copie", 0);
    copy.header.header.dataID = 40;
    const std::uint32_t position = Add(copy, true);
    FactureHeader header;
    group->ReadFactureHeader(position, header);
    EXPECT_EQ(header.header.dataID, 40u);
    EXPECT_EQ(group->GetHeader().autoIncrement, 41u) << "raised to 40, then the address took 41";

    copy.header.header.dataID = 12;
    Add(copy, true);
    // 12 is below the counter at 41, so the header keeps 12 and only the address draws a new id,
    // 42.
    EXPECT_EQ(group->GetHeader().autoIncrement, 42u) << "never lowered";
    const std::uint32_t next = Add(MakeFacture("Neuve", 0));
    group->ReadFactureHeader(next, header);
    // Without keepId the header draws the next id after 42, and its address then takes 44.
    EXPECT_EQ(header.header.dataID, 43u);
}

// Each invoice takes two slots, 704 bytes, so a, b and c stand at 2048, 2752 and 3456.
TEST_F(FactureStoreTest, WalksIndexesAndIdsFindTheInvoices) {
    const std::uint32_t a = Add(MakeFacture("A", 0));
    const std::uint32_t b = Add(MakeFacture("B", 0));
    const std::uint32_t c = Add(MakeFacture("C", 0));
    FactureHeader header;
    std::uint32_t position = 0;
    // Indexes count from 1, so 2 is B, and 4 lies past the three invoices.
    ASSERT_TRUE(group->GetFactureAt(2, header, position));
    EXPECT_EQ(position, b);
    EXPECT_FALSE(group->GetFactureAt(4, header, position));
    // The search starts from the position passed in and replaces it with the one found.
    position = c;
    ASSERT_TRUE(group->FindPreviousFacture(header, position));
    EXPECT_EQ(position, b);
    position = a;
    EXPECT_FALSE(group->FindPreviousFacture(header, position));
    group->ReadFactureHeader(c, header);
    const std::uint32_t id = header.header.dataID;
    ASSERT_TRUE(group->FindFactureById(id, header, position));
    EXPECT_EQ(position, c);

    // The data model's walk reads whole invoices, known by their positions.
    Facture facture;
    std::int32_t at = 0;
    // The qualified name selects the walk over whole invoices with a signed position, not the walk
    // over headers used above.
    ASSERT_TRUE(group->QLRUserPreferences::FirstFacture(facture, at));
    EXPECT_EQ(static_cast<std::uint32_t>(at), a);
    ASSERT_TRUE(group->QLRUserPreferences::NextFacture(facture, at));
    EXPECT_EQ(Bytes(facture.header.libelle), "B");

    // A position that names no invoice reads as a missing record.
    EXPECT_EQ(Failure([&] { group->ReadFactureHeader(a + 1, header); }), "bare 1");
    // The slot after A's header is its billing address, kind 3 where an invoice has 2. The word
    // bare means that a plain 16-bit code was thrown, not a CPException.
    EXPECT_EQ(Failure([&] { group->ReadFacture(a + kSlot, facture); }), "bare 1") << "a part slot";
}

TEST_F(FactureStoreTest, InvoicesComeBackAfterClosing) {
    const std::uint32_t position = Add(MakeFacture("Cuisine", 2, true));
    // Closed first: assigning directly would open the file a second time while the former group
    // still held it.
    group.reset();
    group = Open("Pro.soc");
    EXPECT_EQ(group->CountFactures(), 1u);
    Facture read;
    group->ReadFacture(position, read);
    EXPECT_EQ(Bytes(read.livraison.nom), "Cuisine (livraison)");
    EXPECT_EQ(read.CountLignes(), 2u);
    // Five slots are in use, header, two addresses and two lines, so the next invoice goes at
    // 3808. A wrong end of file after reopening would show here.
    EXPECT_EQ(Add(MakeFacture("Salon", 0)), kHeader + 5 * kSlot);
}

// Holds nest: changes gather in the group until the outermost hold writes them, and the group's
// own reads already see them.
TEST_F(FactureStoreTest, HeldWritesReachTheFileOnceTheOuterHoldWrites) {
    const std::size_t before = FileSize();
    {
        QLRUserWritesHold outer(*group);
        {
            QLRUserWritesHold inner(*group);
            Add(MakeFacture("Cuisine", 1));
            inner.Write();  // the outer hold writes, not this one
        }
        // Added after the inner hold has ended, and still held back by the outer one.
        Add(MakeFacture("Salon", 2));
        EXPECT_EQ(FileSize(), before) << "nothing on the disk while held";
        EXPECT_EQ(group->CountFactures(), 2u) << "the group reads what it holds";
        outer.Write();
        // Three slots for Cuisine and four for Salon, 7 * 352 = 2464 bytes, arrive together.
        EXPECT_EQ(FileSize(), before + 7 * kSlot);
    }
    // The braces above end the outer hold first, since it was made on the group destroyed here.
    group.reset();
    group = Open("Pro.soc");
    EXPECT_EQ(group->CountFactures(), 2u);
    // Held again after the first hold ended: its writes wait once more.
    QLRUserWritesHold again(*group);
    Add(MakeFacture("Bureau", 0));
    // Bureau's two slots are not on the disk, as this hold has not written.
    EXPECT_EQ(FileSize(), before + 7 * kSlot);
}

}  // namespace
