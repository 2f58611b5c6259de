/*
 * Checks that a link object keeps one record id for as long as its reference lives. A link starts
 * at id zero with no reference, takes an id from its first successful StoreFile, and works under
 * that id for later stores, updates and the removal. The fixture puts a base document and two
 * account files in a temporary folder, and links are resolved against that base without asking the
 * user.
 */
#include "framework/storage/sets/CPAliasRef.h"

#include "framework/storage/sets/CPFileReferenceSet.h"
#include "tests/framework/storage/sets/SetsTesting.h"
#include "tests/testing/ScriptedPrompts.h"
#include "tests/testing/TempFolder.h"
#include "tests/testing/FileSpecTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using testing_files::Spec;

namespace {

using namespace testing_sets;
using testing_files::TempFolder;
using testing_files::WriteFileText;
namespace ref = file_reference;

std::int32_t Count(CPResourceStorage& storage, OSType type) {
    return CPResourceSet(&storage, type, CPResourceSet::kVariableSize).CountResources();
}

class AliasRef : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"Groupe.grp", "Banque.cpt", "Epargne.cpt"})
            WriteFileText(temp / name, name);
    }

    // A failed resolve becomes "(none)", which equals no path in the folder, so a lost link shows
    // up as a plain string mismatch.
    std::string Resolved(const CPAliasRef& link) {
        CPFileSpec file;
        return link.ResolveFile(false, nullptr, nullptr, 0, &base, file) ? FileSpecToPath(file) : "(none)";
    }

    TempFolder temp;
    CPFileSpec base = Spec(temp / "Groupe.grp");
    EncodedStorage storage;
    testing_prompts::ScriptedPrompts prompts;
};

TEST_F(AliasRef, FirstStoreKeepsTheNewIdAndLaterOnesRewriteUnderIt) {
    // Both kinds can share one storage because their records stand under separate resource types.
    // Each kind stores twice, yet each count at the end is 1.
    for (const std::uint32_t mode : {ref::kAliasKind, ref::kURLKind}) {
        SCOPED_TRACE(mode);
        CPAliasRef link = CPAliasRef::FromStorage(&storage, mode);
        EXPECT_EQ(link.GetRecordId(), 0);
        EXPECT_FALSE(link.HasReference());

        ASSERT_TRUE(link.StoreFile(Spec(temp / "Banque.cpt"), &base));
        const std::int16_t id = link.GetRecordId();
        EXPECT_NE(id, 0);
        EXPECT_TRUE(link.HasReference());
        ASSERT_TRUE(link.StoreFile(Spec(temp / "Epargne.cpt"), &base));
        EXPECT_EQ(link.GetRecordId(), id);
        EXPECT_EQ(Resolved(link), temp / "Epargne.cpt");

        // A second link built from the stored id alone finds the file of the latest store, so the
        // reference lives in the storage and not in the first link object.
        const CPAliasRef same = CPAliasRef::FromStorageRecord(&storage, id, mode);
        EXPECT_TRUE(same.HasReference());
        EXPECT_EQ(Resolved(same), temp / "Epargne.cpt");
    }
    EXPECT_EQ(Count(storage, ref::kAliasResourceType), 1);
    EXPECT_EQ(Count(storage, ref::kURLType), 1);
}

TEST_F(AliasRef, UpdateAndRemoveWorkOnTheRecordOfItsId) {
    CPAliasRef link = CPAliasRef::FromStorage(&storage, ref::kAliasKind);
    // The id is still zero at this point, so there is no record to update and the call answers
    // false.
    EXPECT_FALSE(link.UpdateLocation(Spec(temp / "Banque.cpt"), &base));
    ASSERT_TRUE(link.StoreFile(Spec(temp / "Banque.cpt"), &base));
    ASSERT_TRUE(link.UpdateLocation(Spec(temp / "Epargne.cpt"), &base));
    EXPECT_EQ(Resolved(link), temp / "Epargne.cpt");

    EXPECT_TRUE(link.RemoveReference());
    EXPECT_FALSE(link.HasReference());
    EXPECT_FALSE(link.RemoveReference());
    // Removal has to take both the record and the alias it points at, hence two counts.
    EXPECT_EQ(Count(storage, ref::kAliasResourceType), 0);
    EXPECT_EQ(Count(storage, ref::kAliasType), 0);
}

TEST_F(AliasRef, RefusedStoreLeavesTheIdAtZero) {
    RefusingStorage refusing(&storage);
    refusing.armed = true;
    CPAliasRef link = CPAliasRef::FromStorage(&refusing, ref::kAliasKind);
    EXPECT_FALSE(link.StoreFile(Spec(temp / "Banque.cpt"), &base));
    EXPECT_EQ(link.GetRecordId(), 0);
}

}  // namespace
