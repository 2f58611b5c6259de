// The group's filters and saved selections: masks kept in the group file by the group's records'
// names, edited by the group's mask editor.

#include "documents/group/QLRUserMasks.h"

#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/io/CMacFileStream.h"
#include "framework/storage/store/MacResourceStorage.h"
#include "tests/documents/group/GroupTesting.h"
#include "tests/model/records/PreferenceRecordTesting.h"
#include "tests/model/records/SelectionMaskTesting.h"
#include "tests/testing/FileSpecTesting.h"
#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

using preference_testing::SetText;
using testing_masks::IDsOf;
using testing_masks::MakeList;
using testing_masks::OwnedMask;
using testing_pstring::Bytes;
using testing_pstring::P;

// The group file's resource part with the group's two mask sets over it.
class GroupFile {
public:
    // The steps depend on each other: the file must exist before it is opened, its resource part
    // must be open before it has a reference number, and the storage needs that number before the
    // mask sets are built over it.
    GroupFile(testing_group::TestGroup& group, const std::string& path, bool create)
        : stream(testing_files::Spec(path)) {
        if (create)
            stream.Create(FourCC("QlrG"), FourCC("SOC3"), false, true);
        stream.Open(CPFileStream::kReadWrite);
        stream.OpenResourcePart(CPFileStream::kReadWrite);
        storage.SetRefNum(stream.GetResourceRefNum());
        // The two sets are optional so that they can be built here, once the storage has its file;
        // as plain members they would be built before this body runs.
        filters.emplace(&group, &storage, FourCC("FLTR"));
        selections.emplace(&group, &storage, FourCC("SEL "), &order, std::int16_t{1012});
    }
    // The sets hold pointers to the storage, and the selections also to `order`, so they go while
    // those still exist.
    ~GroupFile() {
        selections.reset();
        filters.reset();
    }

    // Keep the members in this order. They are built from top to bottom and destroyed from bottom
    // to top, so the storage exists before `order` takes its address, and the stream goes last.
    CMacFileStream stream;
    MacResourceStorage storage;
    CPResourceSet order{&storage, FourCC("HIER"), CPResourceSet::kVariableSize};
    std::optional<QLRUserFilterMaskSet> filters;
    std::optional<QLRUserSelectionMaskSet> selections;
};

class UserMasksTest : public ::testing::Test {
protected:
    // The masks below refer to these records by id, and the group file keeps them by name. An id
    // without a record here would have no name to be stored under.
    void SetUp() override {
        const Categorie categorie{};
        group.categories.Add(3, P("Loyer"), categorie);
        group.categories.Add(4, P("Gaz"), categorie);
        group.modes.Add(2, P("Carte"), Mode{});
    }

    // Declared before the group, so it is in place when the group is built and is still there when
    // the group goes.
    testing_group::ParisPin pin;
    testing_group::TestGroup group;
    testing_files::TempFolder folder;
};

// The mask with its lists left out, byte for byte.
std::vector<std::uint8_t> Fields(const QLRSelectionMask& mask) {
    // The copy is made byte by byte over a default mask, padding included, so that two masks can
    // be compared as plain memory.
    QLRSelectionMask plain;
    std::memcpy(static_cast<void*>(&plain), &mask, sizeof plain);
    // The lists are separate blocks, and two equal masks hold them at different addresses. With
    // the pointers cleared, the bytes no longer depend on where the lists lie; the callers compare
    // the lists by their ids.
    plain.categories = plain.modes = plain.affectations = plain.tauxTVA = plain.tiers = plain.affaires = nullptr;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&plain);
    return {bytes, bytes + sizeof plain};
}

TEST_F(UserMasksTest, AFilterSavedInTheBigEndianGroupFileReadsBackEqual) {
    OwnedMask saved;
    QLRSelectionMask& m = saved.mask;
    SetText(m.libelle, "pain\xC2lait");
    m.montantMode = 4;
    m.montantMin = 10;
    m.montantMax = 250.5;
    m.dateMode = 6;
    SetText(m.dateMin, "DebM()");
    m.chequeMode = 2;
    SetText(m.chequeMin, "99");
    m.pointe = 0;
    m.mois[0] = 0;
    // The ids are given in falling order on purpose: the list must come back as 4, 3 and not
    // sorted.
    m.categories = MakeList({4, 3});
    m.modes = MakeList({2});
    {
        GroupFile file(group, folder / "Groupe.soc", true);
        CPDataEncoding encoding;
        file.storage.GetEncoding(encoding);
        // If the file's integers were in the machine's own order, the round trip would pass
        // without proving any byte swapping.
        ASSERT_TRUE(CPDataEncoding::SwapsIntegers(encoding));
        file.filters->Add(130, P("Courses"), m);
        // A name taken is made unique.
        file.filters->Add(131, P("Courses"), QLRSelectionMask());
        Str255 name;
        EXPECT_EQ(Bytes(file.filters->GetName(131, name)), "Courses 1");
        EXPECT_EQ(file.filters->GetResourceSize(130), 564u);
        // No record 999 was added, yet the size is the same 564: it is the size of a mask in
        // memory and not a length read from the file. The stored length is asked for separately.
        EXPECT_EQ(file.filters->GetResourceSize(999), 564u);
        EXPECT_GT(file.filters->GetStoredSize(130), 0u);
    }
    // The first file object went at the closing brace above, so this one reads what was really
    // written and not what the first still held.
    GroupFile file(group, folder / "Groupe.soc", false);
    OwnedMask read;
    file.filters->Get(130, read.mask);
    EXPECT_EQ(Fields(read.mask), Fields(m));
    EXPECT_EQ(IDsOf(read.mask.categories), (std::vector<std::int16_t>{4, 3}));
    EXPECT_EQ(IDsOf(read.mask.modes), (std::vector<std::int16_t>{2}));
    EXPECT_EQ(file.filters->CountResources(), 2);
}

// Notes the mode and the group each opening of the editor is given.
class GroupMaskEditors : public QLREditorServices {
public:
    // The object is the application's editor for as long as it lives. It must therefore exist
    // before a set opens an editor, and it takes itself out at the end so that no pointer to it
    // remains.
    GroupMaskEditors() { SetEditorServices(this); }
    ~GroupMaskEditors() override { SetEditorServices(nullptr); }
    bool EditUserSelectionMask(QLRUserPreferences* groupe, StringPtr name, QLRSelectionMask& mask,
                               std::uint8_t renameMode, bool listModes, bool splitLines, bool force) override {
        // The flags are written as four digits: rename mode, list modes, split lines, force.
        // "0010" thus reads as rename mode 0, no list modes, split lines, not forced.
        seen.push_back({groupe, Bytes(name),
                        std::to_string(renameMode) + (listModes ? "1" : "0") + (splitLines ? "1" : "0") +
                            (force ? "1" : "0")});
        // The list read from the stored selection goes, as an editor's change of it would.
        DisposeHandleAndClear(mask.categories);
        mask.categories = MakeList({3});
        // True stands for an accepted edit, after which the set stores the mask as the editor left
        // it.
        return true;
    }
    struct Opening {
        QLRUserPreferences* groupe;
        std::string name;
        std::string flags;
        bool operator==(const Opening&) const = default;
    };
    std::vector<Opening> seen;
};

TEST_F(UserMasksTest, TheGroupsEditorOpensWithoutListModesAndRenamesOnlyExistingRecords) {
    GroupMaskEditors editors;
    GroupFile file(group, folder / "Groupe.soc", true);
    Str255 name;
    CopyPString(name, P("Nouveau filtre"), 255);
    std::int16_t filter = 0;
    // Making a record opens the editor by itself, so the two calls of New account for the first
    // two openings noted.
    ASSERT_TRUE(file.filters->New(&filter, name, nullptr));
    CopyPString(name, P("Nouvelle s\x8Election"), 255);
    std::int16_t selection = 0;
    ASSERT_TRUE(file.selections->New(&selection, name, nullptr));
    using Opening = GroupMaskEditors::Opening;
    // This is the only opening on a record that already exists, and the only one whose first digit
    // is 1.
    EXPECT_TRUE(file.selections->EditRecord(selection, name, nullptr));
    EXPECT_EQ(editors.seen, (std::vector<Opening>{{&group, "Nouveau filtre", "0010"},
                                                  {&group, "Nouvelle s\x8Election", "0010"},
                                                  {&group, "Nouvelle s\x8Election", "1010"}}));
    OwnedMask stored;
    file.selections->Get(selection, stored.mask);
    // The category 3 put in by the editor is stored by its name "Loyer" and found again as 3 in
    // the group's list.
    EXPECT_EQ(IDsOf(stored.mask.categories), (std::vector<std::int16_t>{3}));
}

}  // namespace
