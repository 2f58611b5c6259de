/*
 * Drives a resource storage that has a property list file behind it. The tests add records, save,
 * and compare the storage's dictionary with the root parsed afresh from disk, so memory and file
 * have to agree. They cover explicit saving, saving after each change, files that cannot serve as
 * a storage, targets that cannot be written, and moving from one file to another. The changed flag
 * is checked along the way, as it tells whether records still wait to be written.
 */
#include "framework/storage/store/CocoaResourceStorage.h"

#include "framework/foundation/io/CPFileSpec.h"
#include "platform/data/PlistXml.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/TempFolder.h"
#include "tests/testing/FileSpecTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

// Apart from the names of the tests compiled with it in one batch.
namespace cocoa_resource_storage_file_test {

using platform::PlistValue;
using testing_files::ReadFileText;
using testing_files::TempFolder;
using testing_files::WriteFileText;
using testing_pstring::Bytes;
using testing_pstring::P;

using testing_files::Spec;

namespace {

constexpr OSType kCATE = FourCC("CATE");
// Not the native encoding, so a file that lost a record's encoding would show up on reading.
constexpr CPDataEncoding kWindows{1, 2, 2};

// Registers the type on each call, so a second Add relies on registering again to keep the records
// already there. The data goes by pointer and length, which lets zero bytes through.
void Add(CocoaResourceStorage& storage, std::int16_t id, const std::string& name, const std::string& data,
         const CPDataEncoding& encoding = CPDataEncoding::Native()) {
    storage.AddResource(storage.RegisterType(kCATE), id, encoding, P(name), data.data(),
                        static_cast<std::uint32_t>(data.size()), nullptr);
}

// The root as the file holds it; null when the file does not read.
PlistValue FileRoot(const std::string& path) {
    PlistValue root;
    // The result is dropped on purpose of the comparison: a failed read shows up in the caller as
    // a root unequal to the storage's dictionary.
    platform::ReadPlistFile(path, root);
    return root;
}

std::size_t ItemCount(const std::filesystem::path& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

TEST(CocoaResourceStorageFile, RecordsSavedToAFileComeBackWhole) {
    TempFolder folder;
    const std::string path = folder / "copie.plist";
    {
        CocoaResourceStorage storage = CocoaResourceStorage::FromURL(path, false);
        EXPECT_EQ(storage.GetDictionary(), PlistValue::MakeDictionary());
        // The length 4 keeps the leading zero byte; built from the bare literal, the string would
        // end at once and be empty.
        Add(storage, 12, "Caf\x8E", std::string("\x00\xFF\r\n", 4), kWindows);
        Add(storage, -5, "Loyer", "");
        EXPECT_TRUE(storage.IsChanged());
        // With saving at once off, adding touches memory alone; the file appears with Save.
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_TRUE(storage.Save());
        EXPECT_FALSE(storage.IsChanged());
        EXPECT_EQ(FileRoot(path), storage.GetDictionary());
        // One entry means that saving leaves no helper file beside the result.
        EXPECT_EQ(ItemCount(folder.Path()), 1u);
    }
    CocoaResourceStorage again = CocoaResourceStorage::FromURL(path, false);
    // Registering a type the file already holds must neither empty it nor count as a change, which
    // the last check of this test confirms.
    const TypeRef cate = again.RegisterType(kCATE);
    EXPECT_EQ(again.CountResources(cate), 2);
    Str255 name;
    EXPECT_EQ(Bytes(again.GetName(cate, 12, name)), "Caf\x8E");
    char buffer[8] = {};
    CPDataEncoding encoding;
    EXPECT_EQ(again.ReadResource(cate, 12, encoding, buffer, sizeof buffer), 4u);
    EXPECT_EQ(std::string(buffer, 4), std::string("\x00\xFF\r\n", 4));
    EXPECT_FALSE(CPDataEncoding::Differs(encoding, kWindows));
    // Positions start at 1 and keep the order of adding through the file: 12 went in first, so -5
    // is second, although it is the smaller number.
    EXPECT_EQ(again.GetIDAt(cate, 2), -5);
    EXPECT_FALSE(again.IsChanged());
}

TEST(CocoaResourceStorageFile, SavingAtOnceWritesTheFileAfterEveryChange) {
    TempFolder folder;
    const std::string path = folder / "f.plist";
    CocoaResourceStorage storage = CocoaResourceStorage::FromURL(path, true);
    const TypeRef cate = storage.RegisterType(kCATE);
    // The steps build on each other and must run in this order: record 1 is added, rewritten,
    // renamed and then removed.
    const std::function<void()> changes[] = {
        [&] { Add(storage, 1, "Un", "abc"); },
        [&] { storage.WriteResource(cate, 1, CPDataEncoding::Native(), "xy", 2); },
        [&] { storage.SetName(cate, 1, P("Uno")); },
        [&] { storage.RemoveResource(cate, 1); },
    };
    for (const auto& change : changes) {
        // Without this copy, a step that did nothing would pass, since file and storage would
        // still be equal.
        const PlistValue before = storage.GetDictionary();
        change();
        EXPECT_NE(storage.GetDictionary(), before);
        EXPECT_EQ(FileRoot(path), storage.GetDictionary());
        EXPECT_FALSE(storage.IsChanged());
    }

    // Without a file only the flag moves; switching saving on with changes pending saves.
    CocoaResourceStorage memory(true);
    Add(memory, 1, "Un", "abc");
    EXPECT_FALSE(memory.IsChanged());
    CocoaResourceStorage later = CocoaResourceStorage::FromURL(folder / "g.plist", false);
    Add(later, 1, "Un", "abc");
    EXPECT_FALSE(std::filesystem::exists(folder / "g.plist"));
    // The return value is the former setting, so false here does not mean that the save failed.
    EXPECT_FALSE(later.SetAutoSave(true));
    EXPECT_EQ(FileRoot(folder / "g.plist"), later.GetDictionary());
}

TEST(CocoaResourceStorageFile, ADamagedFileIsNeverWrittenOver) {
    TempFolder folder;
    const std::string path = folder / "abime.plist";
    // The dictionaries and the plist element are left open, so the text is not well-formed XML.
    const std::string damaged = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CATE</key><dict>";
    WriteFileText(path, damaged);
    CocoaResourceStorage storage = CocoaResourceStorage::FromURL(path, true);
    EXPECT_EQ(storage.GetDictionary(), PlistValue::MakeDictionary());
    Add(storage, 1, "Un", "abc");
    // Saving at once is on, yet the flag stays set: the write was refused and the record lives in
    // memory alone.
    EXPECT_TRUE(storage.IsChanged());
    EXPECT_FALSE(storage.Save());
    EXPECT_TRUE(storage.IsChanged());
    EXPECT_EQ(ReadFileText(path), damaged);

    // The records can still go elsewhere, and over the file when asked by name.
    EXPECT_TRUE(storage.SaveTo(Spec(folder / "sauve.plist")));
    EXPECT_FALSE(storage.IsChanged());
    EXPECT_EQ(FileRoot(folder / "sauve.plist"), storage.GetDictionary());
    EXPECT_EQ(ReadFileText(path), damaged);
    // Naming the path replaces the damaged text and also ends the refusal, so the next Add reaches
    // the file by itself.
    EXPECT_TRUE(storage.SaveTo(Spec(path)));
    Add(storage, 2, "Deux", "d");
    EXPECT_EQ(FileRoot(path), storage.GetDictionary());

    // A property list that is not a dictionary is no storage file either.
    WriteFileText(folder / "liste.plist", "<plist version=\"1.0\"><array/></plist>");
    CocoaResourceStorage list = CocoaResourceStorage::FromURL(folder / "liste.plist", false);
    Add(list, 1, "Un", "abc");
    EXPECT_FALSE(list.Save());
    EXPECT_EQ(ReadFileText(folder / "liste.plist"), "<plist version=\"1.0\"><array/></plist>");
}

TEST(CocoaResourceStorageFile, AFailedSaveLeavesTheStorageChanged) {
    TempFolder folder;
    // The folder "absent" is not there and saving does not create it, so both ways of saving fail
    // and the flag must stay set.
    CocoaResourceStorage storage = CocoaResourceStorage::FromURL(folder / "absent/f.plist", false);
    Add(storage, 1, "Un", "abc");
    EXPECT_FALSE(storage.Save());
    EXPECT_TRUE(storage.IsChanged());
    EXPECT_FALSE(storage.SaveTo(Spec(folder / "absent/g.plist")));
    EXPECT_TRUE(storage.IsChanged());
}

TEST(CocoaResourceStorageFile, ANewFileReloadsTheRootAndSaveToKeepsTheOwnFile) {
    TempFolder folder;
    CocoaResourceStorage first(false);
    Add(first, 7, "Sept", "7");
    ASSERT_TRUE(first.SaveTo(Spec(folder / "a.plist")));

    CocoaResourceStorage storage = CocoaResourceStorage::FromURL(folder / "b.plist", false);
    Add(storage, 1, "Un", "1");
    // Record 1 was never saved and is lost here: the root is replaced by what a.plist holds,
    // record 7.
    storage.SetFileSpec(Spec(folder / "a.plist"));
    EXPECT_EQ(storage.GetDictionary(), first.GetDictionary());

    // Writes a copy without adopting its file. The Save below therefore goes to a.plist, which
    // gets record 2, while c.plist stays at record 7 alone.
    ASSERT_TRUE(storage.SaveTo(Spec(folder / "c.plist")));
    Add(storage, 2, "Deux", "2");
    ASSERT_TRUE(storage.Save());
    EXPECT_EQ(FileRoot(folder / "a.plist"), storage.GetDictionary());
    EXPECT_EQ(FileRoot(folder / "c.plist"), first.GetDictionary());
    EXPECT_FALSE(std::filesystem::exists(folder / "b.plist"));

    // A missing file gives an empty root; the records of the former file are not carried over.
    storage.SetURL(folder / "absent.plist");
    EXPECT_EQ(storage.GetDictionary(), PlistValue::MakeDictionary());
}

}  // namespace
}  // namespace cocoa_resource_storage_file_test
