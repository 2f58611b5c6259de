/*
 * Checks a form data saver that keeps typed items by key in memory, in front of a preference
 * store. The fixture points the store at a file in a temporary folder, then the tests set items
 * through a saver and commit, reload or archive them. Results are read back either through a
 * second saver or straight from the store, so a value still held in memory cannot pass for a
 * stored one. One test builds the expected archive byte by byte, which fixes the stored layout.
 */
#include "framework/dialogs/CPFormViewDataSaver.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/settings/CPPreferences.h"
#include "platform/settings/PreferenceStore.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using testing_files::TempFolder;
using testing_pstring::Bytes;
using testing_pstring::P;

using Buffer = std::vector<std::uint8_t>;

// A saver whose archive can lose its snapshot, as one never filled would be.
class Saver : public CPFormViewArrayDataSaver {
public:
    using CPFormViewArrayDataSaver::CPFormViewArrayDataSaver;
    // Works on a local copy of the archive entry, so the cleared pointer must be written back with
    // SetItem. Otherwise the list would keep a pointer to the deleted snapshot.
    void DropSnapshot(std::uint32_t index) {
        CPFormViewArrayDataArchive archive = GetArchive(index);
        delete archive.snapshot;
        archive.snapshot = nullptr;
        mArchives.SetItem(index, archive);
    }
};

class FormDataSaverTest : public ::testing::Test {
protected:
    // Members are built before SetUp runs, so mPrefs already exists when the file is chosen. The
    // override still precedes the first read or write of a test.
    void SetUp() override { platform::SetPreferencesFileOverride(mFolder / "prefs.ini"); }
    // Runs before mFolder is destroyed, so the override changes while the folder's object still
    // exists.
    void TearDown() override { platform::SetPreferencesFileOverride(""); }

    // A result of "default" means that neither the saver nor the store answered for the key.
    static std::string String(CPFormViewDataSaver& saver, const char* key) {
        Str255 out;
        return Bytes(saver.GetString(P(key), out, P("default")));
    }
    // Reads the store without going through a saver. A missing key and an empty value both give an
    // empty buffer.
    static Buffer Stored(const char* key) {
        const auto data = platform::PreferenceStore().GetData(key);
        return data ? Buffer(data->begin(), data->end()) : Buffer{};
    }
    static std::string ArchiveName(CPFormViewDataSaver& saver, std::uint32_t index) {
        Str255 name;
        saver.GetArchiveName(index, name);
        return Bytes(name);
    }

    // Declared before mPrefs, so it is destroyed after it.
    TempFolder mFolder;
    CPPreferences mPrefs{P("")};
};

// Little-endian writers for the expected bytes.
void Put32(Buffer& b, std::size_t at, std::uint32_t v) {
    // The low byte goes first: 536, or 0x218, becomes 18 02 00 00.
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Writes a length byte and then the characters. The rest of the field keeps the zeros the buffer
// was created with.
void PutText(Buffer& b, std::size_t at, const std::string& text) {
    b[at] = static_cast<std::uint8_t>(text.size());
    std::memcpy(&b[at + 1], text.data(), text.size());
}

TEST_F(FormDataSaverTest, KeysIgnoreCaseAndAccentsAndAnItemAnswersItsOwnFields) {
    // The store holds a string under the same key, so the later check can tell the item's own
    // empty string from a fall back to the store.
    ASSERT_TRUE(mPrefs.SetString(P("Largeur"), P("du store")));
    Saver saver(&mPrefs);
    saver.SetLong(P("Largeur"), 5);
    EXPECT_EQ(saver.GetLong(P("LARGEUR"), 0), 5);
    EXPECT_EQ(String(saver, "largeur"), "") << "the item's empty string, not the store's";
    // The literal is split because "b" is a hexadecimal digit and would otherwise be read as part
    // of the \x8e escape.
    saver.SetLong(P("D\x8e" "but"), 1);  // "Début"
    saver.SetLong(P("DEBUT"), 2);
    EXPECT_EQ(saver.GetCount(), 2u) << "one item per key whatever its accents";
    EXPECT_EQ(saver.GetLong(P("d\x8e" "but"), 0), 2);

    // Keys it does not hold come from the store, else the default.
    EXPECT_EQ(saver.GetLong(P("Absent"), 12), 12);
    EXPECT_EQ(String(saver, "Absent"), "default");
    EXPECT_TRUE(saver.GetBool(P("Absent"), true));
}

TEST_F(FormDataSaverTest, TheLastSetterGivesTheTypeAndCommitWritesOnlyThatValue) {
    Saver saver(&mPrefs);
    saver.SetString(P("Nom"), P("abc"));
    // Reuses the item made for "Nom": its type becomes long while the string "abc" stays in its
    // own field.
    saver.SetLong(P("nom"), 7);
    ASSERT_EQ(saver.GetCount(), 1u);
    EXPECT_EQ(String(saver, "Nom"), "abc");
    CPFormViewArrayDataItem item;
    saver.GetItem(1, item);
    EXPECT_EQ(item.type, CPFormViewArrayDataItem::kLong);
    EXPECT_EQ(Bytes(item.key), "Nom") << "the key as first given";

    saver.Commit();
    std::int64_t stored = 0;
    EXPECT_EQ(platform::PreferenceStore().GetInteger("Nom", stored), platform::NumberConversion::Exact);
    EXPECT_EQ(stored, 7);
    // The item still holds "abc", yet the store has no text for the key: Commit writes by the
    // item's type alone.
    EXPECT_FALSE(platform::PreferenceStore().GetText("Nom").has_value());
}

TEST_F(FormDataSaverTest, CommitAndReloadCarryEveryTypeThroughTheStore) {
    Saver saver(&mPrefs);
    saver.SetString(P("Texte"), P("Soci\x8e" "t\x8e"));
    saver.SetDouble(P("Montant"), 1.1);
    saver.SetLong(P("Nombre"), -4);
    saver.SetBool(P("Actif"), true);
    saver.Commit();

    // This saver holds no items yet, so its getters have to go to the store.
    Saver other(&mPrefs);
    EXPECT_EQ(other.GetDouble(P("Montant"), 0), 1.1) << "the store's getters answer, with double precision";
    // Each value differs from the stored one, so a match after Reload can only have come from the
    // store.
    other.SetString(P("Texte"), P(""));
    other.SetDouble(P("Montant"), 0);
    other.SetLong(P("Nombre"), 0);
    other.SetBool(P("Actif"), false);
    other.SetLong(P("Inconnu"), 99);
    other.Reload();
    EXPECT_EQ(String(other, "Texte"), "Soci\x8e" "t\x8e");
    EXPECT_EQ(other.GetDouble(P("Montant"), 0), 1.1);
    EXPECT_EQ(other.GetLong(P("Nombre"), 0), -4);
    EXPECT_TRUE(other.GetBool(P("Actif"), false));
    EXPECT_EQ(other.GetLong(P("Inconnu"), 0), 99) << "a key missing from the store keeps its value";
}

TEST_F(FormDataSaverTest, ArchivesAreSavedByNameRestoredAndRemoved) {
    Saver saver(&mPrefs);
    saver.SetLong(P("A"), 1);
    EXPECT_EQ(saver.SaveArchive(P("Mensuel")), 1u);
    saver.SetLong(P("A"), 2);
    EXPECT_EQ(saver.SaveArchive(P("Annuel")), 2u);
    saver.SetLong(P("A"), 3);
    // Replaces the snapshot of archive 1 with A = 3 but keeps the name as first written,
    // "Mensuel".
    EXPECT_EQ(saver.SaveArchive(P("MENSUEL")), 1u) << "an existing name in other letters is replaced";
    EXPECT_EQ(saver.CountArchives(), 2u);
    EXPECT_EQ(ArchiveName(saver, 1), "Mensuel");

    saver.RestoreArchive(2);
    EXPECT_EQ(saver.GetLong(P("A"), 0), 2);
    saver.RestoreArchive(1);
    EXPECT_EQ(saver.GetLong(P("A"), 0), 3);
    saver.SetLong(P("A"), 4);
    // Refills "Annuel" with the current A = 4. Removing archive 1 then moves it from index 2 to
    // index 1, so later calls must use the new index.
    saver.UpdateArchive(2);
    saver.RemoveArchive(1);
    ASSERT_EQ(saver.CountArchives(), 1u);
    EXPECT_EQ(ArchiveName(saver, 1), "Annuel");
    saver.SetLong(P("A"), 0);
    saver.RestoreArchive(1);
    EXPECT_EQ(saver.GetLong(P("A"), 0), 4);
    EXPECT_THROW(saver.RestoreArchive(2), CPException);
}

TEST_F(FormDataSaverTest, AStoredArchiveHasExactlyTheLayoutsBytes) {
    Saver saver(&mPrefs);
    saver.SetString(P("Nom"), P("Dupont"));
    saver.SetDouble(P("Taux"), 19.6);
    // The same key set again as a long: the item ends with type 3 but still carries 19.6 in its
    // double field, and both are expected in the stored bytes.
    saver.SetLong(P("Taux"), 3);
    saver.SaveArchive(P("Juin"));
    saver.WriteArchives(P("Modeles"));

    constexpr std::size_t kItem = 536;
    // Name (1 + 4 bytes), item count and item size (4 bytes each), then two items: 1085 bytes.
    // Starting from zeros also demands that unused fields and gaps be stored as zeros.
    Buffer expected(1 + 4 + 8 + 2 * kItem, 0);
    PutText(expected, 0, "Juin");
    Put32(expected, 5, 2);
    Put32(expected, 9, 536);
    std::size_t at = 13;
    PutText(expected, at, "Nom");
    // Within an item the key starts at 0, the type at 256, the string at 260, the double at 520
    // and the long at 528.
    Put32(expected, at + 256, 1);
    PutText(expected, at + 260, "Dupont");
    at += kItem;
    PutText(expected, at, "Taux");
    Put32(expected, at + 256, 3);
    const double rate = 19.6;
    std::memcpy(&expected[at + 520], &rate, 8);
    Put32(expected, at + 528, 3);
    // The stored key is the base name, an underscore and the archive's index from 1. The count has
    // its own key.
    EXPECT_EQ(Stored("Modeles_1"), expected);
    std::int64_t count = 0;
    platform::PreferenceStore().GetInteger("Modeles_Count", count);
    EXPECT_EQ(count, 1);
}

TEST_F(FormDataSaverTest, ArchivesWithoutSnapshotAreCountedButNotStored) {
    // An earlier run stored four archives.
    const std::uint8_t old[] = {1, 'x', 0, 0, 0, 0, 0x18, 2, 0, 0};
    // A well formed archive named "x" with no items and an item size of 0x218 = 536. Seeding K_2
    // and K_4 with it makes an unwanted write or removal visible.
    ASSERT_TRUE(mPrefs.SetData(P("K_4"), old, sizeof old));
    ASSERT_TRUE(mPrefs.SetData(P("K_2"), old, sizeof old));

    Saver saver(&mPrefs);
    saver.SetLong(P("A"), 1);
    saver.SaveArchive(P("Un"));
    saver.SaveArchive(P("Deux"));
    saver.SetLong(P("A"), 3);
    saver.SaveArchive(P("Trois"));
    saver.DropSnapshot(2);
    saver.WriteArchives(P("K"));

    std::int64_t count = 0;
    platform::PreferenceStore().GetInteger("K_Count", count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(Stored("K_2"), Buffer(old, old + sizeof old)) << "archive 2 not written";
    EXPECT_EQ(Stored("K_4"), Buffer(old, old + sizeof old)) << "beyond the count, left as it was";

    Saver reader(&mPrefs);
    // An archive already in memory, to show that ReadArchives replaces the list instead of adding
    // to it.
    reader.SaveArchive(P("en m\x8emoire"));
    // Leaves a gap in the stored series. Reading goes on past it, so K_3 comes back as archive 2.
    ASSERT_TRUE(mPrefs.RemoveKey(P("K_2")));
    reader.ReadArchives(P("K"));
    ASSERT_EQ(reader.CountArchives(), 2u);
    EXPECT_EQ(ArchiveName(reader, 1), "Un");
    EXPECT_EQ(ArchiveName(reader, 2), "Trois");
    reader.RestoreArchive(2);
    EXPECT_EQ(reader.GetLong(P("A"), 0), 3);
}

TEST_F(FormDataSaverTest, AnArchiveOfAnotherElementSizeOrDamagedComesBackEmpty) {
    Buffer otherSize(1 + 3 + 8 + 48, 0);
    PutText(otherSize, 0, "Old");
    Put32(otherSize, 4, 1);
    Put32(otherSize, 8, 48);
    // The header announces one item of 536 bytes, but only 100 bytes follow it.
    Buffer cut(1 + 4 + 8 + 100, 0);
    PutText(cut, 0, "Coup");
    Put32(cut, 5, 1);
    Put32(cut, 9, 536);
    ASSERT_TRUE(mPrefs.SetLong(P("K_Count"), 2));
    ASSERT_TRUE(mPrefs.SetData(P("K_1"), otherSize.data(), static_cast<std::uint32_t>(otherSize.size())));
    ASSERT_TRUE(mPrefs.SetData(P("K_2"), cut.data(), static_cast<std::uint32_t>(cut.size())));

    Saver saver(&mPrefs);
    saver.ReadArchives(P("K"));
    ASSERT_EQ(saver.CountArchives(), 2u);
    EXPECT_EQ(ArchiveName(saver, 1), "Old");
    EXPECT_EQ(ArchiveName(saver, 2), "Coup");
    for (std::uint32_t i = 1; i <= 2; ++i) {
        // Gives the saver an item first, so a count of 0 shows that restoring emptied it.
        saver.SetLong(P("A"), 1);
        saver.RestoreArchive(i);
        EXPECT_EQ(saver.GetCount(), 0u) << "archive " << i;
    }
}

// A damaged count is bounded by what the store can hold: the reading ends at once, the archives
// there come back.
TEST_F(FormDataSaverTest, AHugeStoredCountReadsOnlyWhatTheStoreCanHold) {
    Saver writer(&mPrefs);
    writer.SetLong(P("A"), 7);
    writer.SaveArchive(P("Un"));
    writer.WriteArchives(P("K"));
    for (const std::int32_t damaged : {2147483647, 100000000, -5}) {
        // Changes the count alone; the archive under K_1 stays intact.
        ASSERT_TRUE(mPrefs.SetLong(P("K_Count"), damaged));
        Saver reader(&mPrefs);
        reader.ReadArchives(P("K"));
        EXPECT_EQ(reader.CountArchives(), damaged > 0 ? 1u : 0u) << damaged;
        if (damaged > 0) {
            EXPECT_EQ(ArchiveName(reader, 1), "Un");
        }
    }
}

TEST_F(FormDataSaverTest, WithoutAStoreTheGettersAnswerTheDefaultAndArchivesStayInMemory) {
    // Stored through mPrefs, so the defaults returned below show that a saver built on null does
    // not find these values.
    ASSERT_TRUE(mPrefs.SetBoolean(P("Actif"), true));
    ASSERT_TRUE(mPrefs.SetLong(P("K_Count"), 1));
    Saver saver(nullptr);
    EXPECT_FALSE(saver.GetBool(P("Actif"), false));
    EXPECT_EQ(saver.GetLong(P("K_Count"), 8), 8);
    saver.SetLong(P("Largeur"), 5);
    saver.SaveArchive(P("Un"));
    saver.Commit();
    saver.WriteArchives(P("Z"));
    EXPECT_FALSE(mPrefs.HasKey(P("Largeur")));
    EXPECT_FALSE(mPrefs.HasKey(P("Z_Count")));
    // Reading drops the archive saved above even though there is no store to read from.
    saver.ReadArchives(P("K"));
    EXPECT_EQ(saver.CountArchives(), 0u);
}

}  // namespace
