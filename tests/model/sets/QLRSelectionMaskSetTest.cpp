/*
 * Checks a set whose selection masks are stored in a form of varying length, while callers
 * exchange a fixed record of 564 bytes. Each test builds a Document, in which three sets of named
 * records and the mask set share one storage; the mask set reaches the named sets through
 * GetMaskListSets. Masks go in through Add, Put, Set, New or Duplicate, and the tests then compare
 * the raw bytes from StoredMask, or the record that Get rebuilds. A listener and a hook in the
 * editor show what is announced and what happens when a record vanishes during an edit.
 */
#include "model/sets/QLRSelectionMaskSet.h"

#include "framework/foundation/io/CPMemoryStream.h"
#include "tests/framework/storage/sets/SetsTesting.h"
#include "tests/model/records/PreferenceRecordTesting.h"
#include "tests/model/records/SelectionMaskTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using preference_testing::SetText;
using testing_masks::IDsOf;
using testing_masks::MakeList;
using testing_sets::EncodedStorage;
using testing_sets::P;
using testing_sets::RecordingListener;

// Records that are only a name; a name asked may fail as a damaged set would.
class NameSet : public CPResourceSet {
public:
    // The reference to an array of five characters accepts just a four-letter literal with its
    // terminator, so a type code of another length does not compile.
    NameSet(CPResourceStorage* storage, const char (&type)[5]) : CPResourceSet(storage, FourCC(type), 1) {}
    void AddNamed(std::int16_t id, const std::string& name) {
        CPPString text = P(name);
        const std::uint8_t none = 0;
        Add(id, text, &none, 1);
    }
    StringPtr GetName(std::int16_t id, StringPtr name) override {
        if (failing)
            throw CPException::FromStringList(cp_error_text::kList, cp_error_text::kResource);
        return CPResourceSet::GetName(id, name);
    }
    bool failing = false;
};

// A document's masks and lists over one storage.
struct Document {
    // Categories 1 and 2 exist before any mask is stored, so the lists {1, 2} and {2} used by the
    // tests refer to real records; tiers stays empty.
    explicit Document(CPDataEncoding encoding) : storage(encoding) {
        categories.AddNamed(1, "Loyer");
        categories.AddNamed(2, "Gaz");
        modes.AddNamed(1, "Carte");
    }

    class Masks : public QLRSortedMaskSet {
    public:
        Masks(Document& document, OSType type) : QLRSortedMaskSet(&document.storage, type), mDocument(document) {}
        QLRMaskListSets GetMaskListSets() override {
            return {&mDocument.categories, &mDocument.modes, &mDocument.tiers, nullptr};
        }
        using QLRSortedMaskSet::Edit;
        // Plays the editor: it renames the record to "Edité" (0x8E is é in Mac Roman), replaces
        // the category list by {2}, runs the hook and answers with confirm. The changes are made
        // even when the answer is false, so a cancelled edit shows whether the caller drops them.
        bool Edit(StringPtr name, QLRSelectionMask& mask) override {
            ++edits;
            CopyPString(name, P("Edit\x8E"), 255);
            platform::DisposeHandle(mask.categories);  // the list read, replaced
            mask.categories = MakeList({2});
            if (whileEditing)
                whileEditing();
            return confirm;
        }
        int edits = 0;
        bool confirm = true;
        // What the person does in the editor before confirming it.
        std::function<void()> whileEditing;

    private:
        Document& mDocument;
    };

    // Must stay above the sets, which are given its address: members are built in order of
    // declaration and destroyed in reverse, so the storage outlives its users.
    EncodedStorage storage;
    NameSet categories{&storage, "CATE"};
    NameSet modes{&storage, "MODE"};
    NameSet tiers{&storage, "CLFO"};
    Masks masks{*this, FourCC("FLTR")};
};

using testing_masks::OwnedMask;

// The stored selection's bytes.
std::vector<std::uint8_t> StoredMask(CPResourceSet& set, std::int16_t id) {
    CPDataEncoding encoding;
    CPStackHandle stored = qlr_mask_set::ReadStored(set, id, encoding);
    const std::uint8_t* bytes = platform::HandleData(stored.GetHandle());
    return std::vector<std::uint8_t>(bytes, bytes + platform::GetHandleSize(stored.GetHandle()));
}

// Passes the fixed record as it lies in memory; turning it into the stored form is left to the
// set.
void Add(CPResourceSet& set, std::int16_t id, const std::string& name, const QLRSelectionMask& mask) {
    CPPString text = P(name);
    set.Add(id, text, &mask, sizeof mask);
}

TEST(QLRSelectionMaskSet, MasksAreStoredAsSelectionsAndReadBackWhole) {
    Document document(CPDataEncoding::BigEndian());
    RecordingListener listener(document.masks);
    OwnedMask mask;
    mask.mask.categories = MakeList({1, 2});
    // More words than 564 bytes hold.
    std::string words = "w0";
    // Builds w0 to w59 with 0xC2 between them: ten words of 2 bytes, fifty of 3 and 59 separators
    // make 20 + 150 + 59 = 229 bytes, still within the 255 of a Pascal string.
    for (int n = 1; n < 60; ++n)
        words += "\xC2w" + std::to_string(n);
    SetText(mask.mask.libelle, words);
    Add(document.masks, 5, "Courant", mask.mask);
    ASSERT_GT(document.masks.GetStoredSize(5), sizeof(QLRSelectionMask));
    EXPECT_EQ(StoredMask(document.masks, 5).size(), document.masks.GetStoredSize(5));
    EXPECT_EQ(StoredMask(document.masks, 5)[3], 3) << "the categories, the label and the split lines";
    EXPECT_EQ(document.masks.GetResourceSize(5), 564u);
    // No record 99 exists, yet the size is the same, so this size says nothing about whether an id
    // is present.
    EXPECT_EQ(document.masks.GetResourceSize(99), 564u);

    // The filling of 0xEE makes a byte that Get leaves alone visible, which is why mois[11] is
    // checked for 1 further down.
    std::vector<std::uint8_t> buffer(sizeof(QLRSelectionMask), 0xEE);
    document.masks.Get(5, buffer.data(), static_cast<std::uint32_t>(buffer.size()));
    QLRSelectionMask read;
    std::memcpy(static_cast<void*>(&read), buffer.data(), sizeof read);
    EXPECT_EQ(testing_pstring::Bytes(read.libelle), testing_pstring::Bytes(mask.mask.libelle));
    EXPECT_EQ(IDsOf(read.categories), (std::vector<std::int16_t>{1, 2}));
    EXPECT_EQ(read.mois[11], 1) << "every byte filled";
    // This mask has no OwnedMask around it, so the lists it received from Get have to be disposed
    // of by hand.
    QLRSelectionMask::Dispose(read);

    mask.mask.prevu = 0;
    document.masks.Set(5, mask.mask);
    // The listener was attached before the record was added, so these two messages cover both
    // writes, the Add and the Set.
    EXPECT_EQ(listener.messages, (std::vector<std::string>{"4:5", "5:5"}));
}

TEST(QLRSelectionMaskSet, AMaskThatCannotBeStoredLeavesTheSetAsItWas) {
    Document document(CPDataEncoding::BigEndian());
    OwnedMask mask;
    mask.mask.categories = MakeList({1});
    Add(document.masks, 5, "Courant", mask.mask);
    const std::vector<std::uint8_t> before = StoredMask(document.masks, 5);
    RecordingListener listener(document.masks);
    // From here on the lookup of a category's name throws. The mask lists category 1, so it can no
    // longer be turned into its stored form.
    document.categories.failing = true;
    mask.mask.prevu = 0;
    // Put reports the failure as false, for the existing id 5 as for the new id 6, while Add lets
    // the exception through.
    EXPECT_FALSE(document.masks.Put(5, P("Courant"), mask.mask));
    EXPECT_FALSE(document.masks.Put(6, P("Autre"), mask.mask));
    EXPECT_THROW(Add(document.masks, 7, "Autre", mask.mask), CPException);
    EXPECT_EQ(StoredMask(document.masks, 5), before);
    EXPECT_EQ(document.masks.CountResources(), 1);
    EXPECT_TRUE(listener.messages.empty());
}

TEST(QLRSelectionMaskSet, ADamagedStoredSelectionIsAnErrorNotAMask) {
    Document document(CPDataEncoding::BigEndian());
    const std::uint8_t damaged[] = {0, 0, 0, 1, 1, 0, 0, 0};
    CPPString name = P("Ab\xEEm\x8E");
    // The qualified call goes straight to the base class, which keeps the eight bytes as given
    // instead of taking them for a mask.
    document.masks.CPResourceSet::AddResource(3, CPDataEncoding::BigEndian(), name, damaged, sizeof damaged);
    OwnedMask mask;
    EXPECT_THROW(document.masks.Get(3, mask.mask), CPException);
    EXPECT_FALSE(document.masks.SafeGet(3, mask.mask));
    EXPECT_EQ(StoredMask(document.masks, 3), std::vector<std::uint8_t>(std::begin(damaged), std::end(damaged)));
}

TEST(QLRSelectionMaskSet, TheStreamFormCarriesEachStoredSelectionInTheStreamsEncoding) {
    Document big(CPDataEncoding::BigEndian());
    Document windows(CPDataEncoding::Windows());
    OwnedMask mask;
    mask.mask.categories = MakeList({2});
    mask.mask.dateMode = 2;
    SetText(mask.mask.dateMin, "03/05/2024");
    SetText(mask.mask.libelle, "caf\x8E");
    Add(big.masks, 5, "Courant", mask.mask);
    Add(big.masks, 6, "Vide", QLRSelectionMask{});
    ASSERT_TRUE(big.masks.CopyAllTo(windows.masks, false));
    ASSERT_EQ(windows.masks.CountResources(), 2);
    for (std::int16_t id : {5, 6}) {
        // The expected bytes come from converting the source's stored form directly. The
        // conversion works in place on the handle, and the copy back relies on the size staying
        // the same.
        std::vector<std::uint8_t> expected = StoredMask(big.masks, id);
        CPStackHandle converted = CPStackHandle::FromBlock(expected.data(), static_cast<std::uint32_t>(expected.size()));
        ASSERT_TRUE(ConvertSelectionEncoding(converted.GetHandle(), CPDataEncoding::BigEndian(),
                                             CPDataEncoding::Windows()));
        std::memcpy(expected.data(), platform::HandleData(converted.GetHandle()), expected.size());
        EXPECT_EQ(StoredMask(windows.masks, id), expected);
    }
    OwnedMask copy;
    windows.masks.Get(5, copy.mask);
    EXPECT_EQ(IDsOf(copy.mask.categories), (std::vector<std::int16_t>{2}));
    EXPECT_EQ(testing_pstring::Bytes(copy.mask.libelle), "caf\x8E");

    // Copied again over the records it holds, a record is rewritten under its new name.
    big.masks.SetName(5, P("Renomm\x8E"));
    ASSERT_TRUE(big.masks.CopyAllTo(windows.masks, false));
    Str255 name;
    EXPECT_EQ(testing_pstring::Bytes(windows.masks.GetName(5, name)), "Renomm\x8E");
    EXPECT_EQ(windows.masks.CountResources(), 2);
}

TEST(QLRSelectionMaskSet, EditingAddsOrRewritesThroughTheEditor) {
    Document document(CPDataEncoding::BigEndian());
    Str255 name;
    CopyPString(name, P("Nouveau filtre"), 255);
    std::int16_t id = 0;
    ASSERT_TRUE(document.masks.New(&id, name, nullptr));
    OwnedMask added;
    document.masks.Get(id, added.mask);
    EXPECT_EQ(IDsOf(added.mask.categories), (std::vector<std::int16_t>{2}));
    EXPECT_EQ(testing_pstring::Bytes(document.masks.GetName(id, name)), "Edit\x8E");

    // Edit still changes the name and the list before it answers false, so the count of one shows
    // that a cancelled New stores nothing.
    document.masks.confirm = false;
    EXPECT_FALSE(document.masks.New(&id, name, nullptr));
    EXPECT_FALSE(document.masks.EditRecord(id, name, nullptr));
    EXPECT_EQ(document.masks.CountResources(), 1);
    document.masks.confirm = true;
    std::int16_t copy = 0;
    ASSERT_TRUE(document.masks.Duplicate(id, name, false, &copy, nullptr));
    EXPECT_NE(copy, id);
    EXPECT_EQ(testing_pstring::Bytes(document.masks.GetName(copy, name)), "Edit\x8E 1");
    EXPECT_TRUE(document.masks.IsInOrder());
}

TEST(QLRSelectionMaskSet, AMaskDeletedFromItsOwnEditorIsNotStoredAgainOnConfirming) {
    Document document(CPDataEncoding::BigEndian());
    Str255 name;
    CopyPString(name, P("Courses"), 255);
    std::int16_t id = 0;
    ASSERT_TRUE(document.masks.New(&id, name, nullptr));
    std::int16_t kept = 0;
    ASSERT_TRUE(document.masks.New(&kept, name, nullptr));
    // Installed only after both New calls, because New runs the editor too and would trigger the
    // removal early.
    document.masks.whileEditing = [&] { document.masks.Remove(id); };
    // The editor confirms, but id is gone by the time it returns; storing the mask then would
    // bring back a deleted record.
    EXPECT_FALSE(document.masks.EditRecord(id, name, nullptr));
    EXPECT_FALSE(document.masks.Exists(id));
    EXPECT_EQ(document.masks.CountResources(), 1);
    EXPECT_TRUE(document.masks.Exists(kept));
}

}  // namespace
