/*
 * Tests reading a pack, a single file holding a tree of folders and files, through lookups by name
 * or position and through a cache of item data limited by a budget. Each test builds the pack's
 * bytes in memory, often with one header or record field forced to an odd value, writes them to a
 * temporary folder and opens the result. Items are addressed by their 1-based place in the table,
 * and 0 stands for the top level. Reading an item marks it as in use until it is released, and
 * only idle items give way when the budget is short. A subclass exposes the cached records so that
 * use counts and evictions can be checked. The last tests cover files lying beside the pack and
 * the creation of a new pack from scripted prompts.
 */
#include "framework/foundation/io/CPFilesPack.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/text/CPPString.h"
#include "tests/framework/foundation/io/FilesPackFixture.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/ScriptedPrompts.h"
#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using files_pack_fixture::BuildPack;
using files_pack_fixture::Item;
using files_pack_fixture::Layout;
using files_pack_fixture::TreeItems;
using testing_files::ReadFileText;
using testing_files::TempFolder;
using testing_files::WriteFileText;
using testing_pstring::Bytes;
using testing_pstring::P;

namespace {

// Places in the tree's table, counted from 1: folder A, then x inside it, then B back at the top
// level. A child follows its folder, so B comes after x.
constexpr std::int16_t kA = 1;
constexpr std::int16_t kX = 2;
constexpr std::int16_t kB = 3;

// Uses EXPECT because the ASSERT macros cannot be used in a function that returns a value. The
// streamed path tells which conversion failed.
CPFileSpec PackSpecOf(const std::string& path) {
    CPFileSpec spec;
    EXPECT_TRUE(PathToFileSpec(path, spec)) << path;
    return spec;
}

// Takes the length from the handle rather than looking for a terminating zero, so zero bytes in
// the data and empty items compare correctly.
std::string Data(Handle data) {
    return std::string(reinterpret_cast<const char*>(platform::HandleData(data)), platform::GetHandleSize(data));
}

// Shows what the cache holds.
class InspectedPack : public CPFilesPack {
public:
    using CPFilesPack::CPFilesPack;

    // Returns a copy of the record, so a test can keep one and compare it with the state after a
    // later call. The index must belong to an existing item: the cast turns a negative one into a
    // huge unsigned number.
    CPFilesPackItem Record(std::int16_t index) const {
        CPFilesPackItem item;
        mItems.GetItem(static_cast<std::uint32_t>(index), item);
        return item;
    }
    // A record has a handle only while its bytes are in memory, whether the item is in use or
    // idle.
    bool IsLoaded(std::int16_t index) const { return Record(index).handle != nullptr; }
    // Counted in bytes, although the budget given to the constructor is in kilobytes.
    std::uint32_t Loaded() const { return mLoaded; }
};

// A pack whose texts are in the Windows character set.
class WindowsPack : public CPFilesPack {
public:
    // The base constructor has already opened the pack when the encoding is set, so the setting
    // can only act on what is done afterwards, such as comparing names in a lookup.
    WindowsPack(const CPFileSpec& pack, std::uint32_t budgetKilobytes) : CPFilesPack(pack, budgetKilobytes) {
        mEncoding = CPDataEncoding::Windows();
    }
};

// Gives each test its own temporary folder, since the framework builds a new fixture object per
// test.
class CPFilesPackTest : public ::testing::Test {
protected:
    // Calls that keep the default name write to the same path, so a loop over cases replaces the
    // previous pack instead of piling up files.
    CPFileSpec WritePack(const std::string& bytes, const std::string& name = "res.pack") {
        WriteFileText(temp / name, bytes);
        return PackSpecOf(temp / name);
    }

    // Lives in the base fixture so that it exists before the members of derived fixtures and
    // outlives them.
    TempFolder temp;
};

// Asks for child 1, 2, 3 and so on until the pack says there is no such child. The result keeps
// table order, and folders get a trailing slash, so one comparison checks names, order and kind.
std::vector<std::string> ChildNames(const CPFilesPack& pack, std::int16_t parent) {
    std::vector<std::string> names;
    Str255 name;
    bool isFolder = false;
    for (std::int16_t n = 1; pack.GetNthChildName(parent, n, name, isFolder); ++n)
        names.push_back(Bytes(name) + (isFolder ? "/" : ""));
    return names;
}

TEST_F(CPFilesPackTest, EachByteOrderReadsTheSameTree) {
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        const std::string bytes = BuildPack(TreeItems(), {.bigEndian = bigEndian});
        // The version number 1 comes first and shows the byte order: 1,0,0,0 is little-endian and
        // 0,0,0,1 big-endian. The explicit length 4 is needed because the literals contain zeros,
        // at which a plain C string would end.
        EXPECT_EQ(bytes.substr(0, 4), bigEndian ? std::string("\0\0\0\1", 4) : std::string("\1\0\0\0", 4));
        InspectedPack pack(WritePack(bytes), 64);

        EXPECT_EQ(ChildNames(pack, 0), (std::vector<std::string>{"A/", "B"}));
        EXPECT_EQ(ChildNames(pack, kA), std::vector<std::string>{"x"});
        EXPECT_TRUE(ChildNames(pack, kX).empty());  // a file has no children

        // Starts at -1 because 0 is a real answer, the top level, which B must give below.
        std::int16_t parent = -1;
        EXPECT_TRUE(pack.GetParentIndex(kX, parent));
        EXPECT_EQ(parent, kA);
        EXPECT_TRUE(pack.GetParentIndex(kB, parent));
        EXPECT_EQ(parent, 0);

        std::int16_t index = 0;
        bool isFolder = true;
        // A lookup sees only the direct children of the given parent: x lies in A, so it is not
        // found from the top level.
        EXPECT_FALSE(pack.FindItem(0, P("x"), index, isFolder));
        EXPECT_TRUE(pack.FindItem(kA, P("X"), index, isFolder));
        EXPECT_EQ(index, kX);
        EXPECT_FALSE(isFolder);
        EXPECT_TRUE(pack.FindItem(0, P("a"), index, isFolder));
        EXPECT_EQ(index, kA);
        EXPECT_TRUE(isFolder);

        // Levels, offsets and lengths come back in the machine's order; the handle left in the
        // file is cleared.
        const CPFilesPackItem x = pack.Record(kX);
        EXPECT_EQ(x.level, 2);
        // The data starts right after two 4-byte fields, the version and the table offset, hence
        // 8. The 9 is the length of "x's bytes".
        EXPECT_EQ(x.offset, 8u);
        EXPECT_EQ(x.length, 9u);
        EXPECT_EQ(x.handle, nullptr);
        EXPECT_EQ(x.lockCount, 0);
        EXPECT_EQ(Data(pack.ReadItemData(kX)), "x's bytes");
        // The type code is kept as the writer's memory held it.
        EXPECT_EQ(pack.GetItemType(kX), bigEndian ? SwapInt32(FourCC("TEXT")) : FourCC("TEXT"));
    }
}

TEST_F(CPFilesPackTest, NamesMatchIgnoringCaseAndAccents) {
    // Byte 0x8E is an e with an acute accent in Mac Roman, so matching CAFE takes both rules at
    // once: ignoring case and ignoring accents.
    InspectedPack pack(WritePack(BuildPack({{.name = "Caf\x8E", .type = FourCC(".txt"), .data = "c"}})), 64);
    std::int16_t index = 0;
    bool isFolder = true;
    EXPECT_TRUE(pack.FindItem(0, P("CAFE"), index, isFolder));
    EXPECT_EQ(index, 1);
    // Only the Windows rule adds the type code to a file's name.
    EXPECT_FALSE(pack.FindItem(0, P("Caf\x8E.txt"), index, isFolder));
}

TEST_F(CPFilesPackTest, AWindowsPackNamesFilesWithTheirTypeCode) {
    // The second item follows the folder one level deeper, which makes it a child of item 1.
    const CPFileSpec spec = WritePack(BuildPack({
        {.name = "images", .folder = true, .level = 1, .type = FourCC(".dir")},
        {.name = "logo", .level = 2, .type = FourCC(".gif"), .data = "GIF89a"},
    }));
    WindowsPack pack(spec, 64);
    std::int16_t index = 0;
    bool isFolder = true;
    EXPECT_TRUE(pack.FindItem(0, P("IMAGES"), index, isFolder));  // folders keep their names
    // The name compared is "logo" plus the type code ".gif", still without regard to case. The
    // bare name therefore no longer matches below.
    EXPECT_TRUE(pack.FindItem(1, P("LOGO.GIF"), index, isFolder));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(isFolder);
    EXPECT_FALSE(pack.FindItem(1, P("logo"), index, isFolder));

    // The same file read with the default encoding behaves the other way round: the bare name
    // matches and the one with the type code does not. The rule depends on the reader's encoding,
    // not on anything stored in the pack.
    CPFilesPack macPack(spec, 64);
    EXPECT_TRUE(macPack.FindItem(1, P("logo"), index, isFolder));
    EXPECT_FALSE(macPack.FindItem(1, P("logo.gif"), index, isFolder));
}

// An unknown version is not an error: the pack opens, but lookups fail and reads return null.
// Contrast this with a version 1 pack whose contents are damaged, which throws.
TEST_F(CPFilesPackTest, AnotherVersionGivesAnEmptyPack) {
    const std::string good = BuildPack(TreeItems());
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"version 2", BuildPack(TreeItems(), {.version = 2})},
        {"big-endian version 2", BuildPack(TreeItems(), {.bigEndian = true, .version = 2})},
        // Too short to hold a version: no version 1 either.
        {"empty file", ""},
        {"one byte", good.substr(0, 1)},
        {"three bytes", good.substr(0, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The optional lets the pack be constructed inside the macro and still be used after it.
        std::optional<CPFilesPack> opened;
        // Must be an ASSERT: if the constructor threw, the optional would be empty and the
        // dereference below undefined.
        ASSERT_NO_THROW(opened.emplace(WritePack(c.bytes), 64));
        CPFilesPack& pack = *opened;
        std::int16_t index = 0;
        bool isFolder = false;
        EXPECT_FALSE(pack.FindItem(0, P("A"), index, isFolder));
        EXPECT_FALSE(pack.GetNthChild(0, 1, index, isFolder));
        EXPECT_EQ(pack.ReadItemData(1), nullptr);
    }
}

TEST_F(CPFilesPackTest, ADamagedPackThrowsTheGeneralError) {
    const std::string good = BuildPack(TreeItems());
    // Each case keeps version 1 and breaks one thing behind it. Six bytes hold the version but
    // only half of the table offset. A count of 40000 exceeds 32767, the largest 16-bit index, and
    // a count of 4 claims one record more than the three written. In the wrapping case 0xFFFFFFF0
    // + 0x20 gives 0x10 in 32 bits, which looks like a place inside the file, so a bounds check
    // must not rely on that sum.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"no table offset", good.substr(0, 6)},
        {"table cut short", good.substr(0, good.size() - 100)},
        {"table offset past the end", BuildPack(TreeItems(), {.tableOffset = 0xFFFFFFF0u})},
        {"huge count", BuildPack(TreeItems(), {.count = 0xFFFFFFFFu})},
        {"count past 16-bit indexes", BuildPack(TreeItems(), {.count = 40000})},
        {"count past the file", BuildPack(TreeItems(), {.count = 4})},
        {"record size", BuildPack(TreeItems(), {.recordSize = 295})},
        {"data past the end", BuildPack({{.name = "f", .data = "abc", .length = 4000}})},
        {"data offset past the end", BuildPack({{.name = "f", .data = "abc", .offset = 0x7FFFFFFFu}})},
        {"offset and length wrapping", BuildPack({{.name = "f", .data = "abc", .offset = 0xFFFFFFF0u, .length = 0x20}})},
        {"big-endian huge count", BuildPack(TreeItems(), {.bigEndian = true, .count = 0x10000000u})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CPFileSpec spec = WritePack(c.bytes);
        // Caught by hand rather than with EXPECT_THROW, because the code and the message are
        // checked too. A failure to throw is recorded without stopping, so the remaining cases
        // still run.
        try {
            CPFilesPack pack(spec, 64);
            ADD_FAILURE() << "opened";
        } catch (const CPException& e) {
            EXPECT_EQ(e.GetCode(), 1);
            EXPECT_EQ(Bytes(e.GetMessage()), Bytes(CPPString::FromStringList(258, 1)));
        }
    }
    // A folder's place is never read: it may point anywhere.
    const CPFileSpec folderOnly = WritePack(BuildPack({{.name = "d", .folder = true, .offset = 0xFFFFFFFFu}}));
    EXPECT_NO_THROW({ CPFilesPack pack(folderOnly, 64); });
}

// Checks no results: the test passes if each damaged pack either opens and survives the calls or
// throws CPException. Another exception type would escape the handler and fail the test.
TEST_F(CPFilesPackTest, DamageAnywhereNeverCrashes) {
    const std::string good = BuildPack(TreeItems(), {.bigEndian = true});
    // A step of 3 keeps the test short yet does not favour one byte of the 4-byte fields: offsets
    // 0, 3, 6 and 9 fall on bytes 0, 3, 2 and 1 of their groups of four.
    for (std::size_t at = 0; at < good.size(); at += 3) {
        // In the leading byte of a big-endian number, 0x7F gives a huge positive value and 0xFF
        // one that is negative when read as signed.
        for (const char value : {'\x00', '\x7F', '\xFF'}) {
            std::string bytes = good;
            bytes[at] = value;
            try {
                InspectedPack pack(WritePack(bytes), 1);
                // Covers an index below the range, the top level, the three items of the undamaged
                // tree and one past them.
                for (std::int16_t i = -1; i <= 4; ++i) {
                    std::int16_t index = 0;
                    bool isFolder = false;
                    Str255 name;
                    pack.GetNthChildName(i, 1, name, isFolder);
                    pack.FindItem(i, P("x"), index, isFolder);
                    pack.GetParentIndex(i, index);
                    // The read may return null, which the release has to accept without effect.
                    pack.ReleaseItemData(i, pack.ReadItemData(i));
                }
            } catch (const CPException&) {
                // A clear error is a fine answer to damage.
            }
        }
    }
}

// Three files of 400 bytes under a budget of 1 KB: two fit, a third needs room.
class CPFilesPackCache : public CPFilesPackTest {
protected:
    // WritePack can be called in the initializer because the base fixture, and with it the
    // temporary folder, is already constructed.
    CPFilesPackCache()
        : pack(WritePack(BuildPack({
                   {.name = "a", .data = std::string(400, 'a')},
                   {.name = "b", .data = std::string(400, 'b')},
                   {.name = "c", .data = std::string(400, 'c')},
               })),
               1) {}

    // Leaves the item loaded but idle, with a fresh last-use mark: exactly the state in which it
    // may be evicted.
    void Use(std::int16_t index) { pack.ReleaseItemData(index, pack.ReadItemData(index)); }

    static constexpr std::int16_t kFirst = 1, kSecond = 2, kThird = 3;
    InspectedPack pack;
};

TEST_F(CPFilesPackCache, TheLeastRecentlyUsedIdleItemGoesFirst) {
    Use(kFirst);
    Use(kSecond);
    Use(kFirst);  // now the second is the least recently used
    EXPECT_EQ(pack.Loaded(), 800u);
    // Loading the third would make 1200 bytes, over the budget. Dropping the second alone brings
    // the total back to 800, so the first must stay.
    Use(kThird);
    EXPECT_TRUE(pack.IsLoaded(kFirst));
    EXPECT_FALSE(pack.IsLoaded(kSecond));
    EXPECT_TRUE(pack.IsLoaded(kThird));
    EXPECT_EQ(pack.Loaded(), 800u);
    // Loading it again brings the same bytes back.
    const Handle second = pack.ReadItemData(kSecond);
    EXPECT_EQ(Data(second), std::string(400, 'b'));
}

// Being in use outranks age. The first item is the oldest here, but it has not been released, so
// the younger idle second one goes instead.
TEST_F(CPFilesPackCache, ItemsInUseAreNeverEvicted) {
    const Handle first = pack.ReadItemData(kFirst);
    Use(kSecond);
    // The handle is deliberately not released, which keeps the third item in use for the next
    // step.
    pack.ReadItemData(kThird);
    EXPECT_TRUE(pack.IsLoaded(kFirst));
    EXPECT_FALSE(pack.IsLoaded(kSecond));

    // All in use: the budget is exceeded rather than data taken from a user.
    pack.ReadItemData(kSecond);
    EXPECT_TRUE(pack.IsLoaded(kFirst));
    EXPECT_TRUE(pack.IsLoaded(kSecond));
    EXPECT_TRUE(pack.IsLoaded(kThird));
    EXPECT_EQ(pack.Loaded(), 1200u);
    EXPECT_EQ(Data(first), std::string(400, 'a'));
}

TEST_F(CPFilesPackCache, ReleasingCountsOnlyTheItemsOwnData) {
    const Handle first = pack.ReadItemData(kFirst);
    // A second read of loaded data returns the same handle and adds one use, so each read needs
    // its own release.
    EXPECT_EQ(pack.ReadItemData(kFirst), first);
    EXPECT_EQ(pack.Record(kFirst).lockCount, 2);

    const Handle second = pack.ReadItemData(kSecond);
    // A release counts only when the handle is the one the item itself holds. Another item's
    // handle, or null, leaves the count at 2.
    pack.ReleaseItemData(kFirst, second);
    pack.ReleaseItemData(kFirst, nullptr);
    EXPECT_EQ(pack.Record(kFirst).lockCount, 2);

    // Four releases against two uses: the count stops at 0 instead of reaching -2, which would let
    // later reads go uncounted.
    for (int i = 0; i < 4; ++i)
        pack.ReleaseItemData(kFirst, first);
    EXPECT_EQ(pack.Record(kFirst).lockCount, 0);
    EXPECT_TRUE(pack.IsLoaded(kFirst));  // released data stays loaded

    // The record is a copy, so its last-use value stays put while the next read, served from
    // memory, raises the one in the pack.
    const CPFilesPackItem before = pack.Record(kFirst);
    pack.ReadItemData(kFirst);
    EXPECT_GT(pack.Record(kFirst).lastUse, before.lastUse);
}

TEST_F(CPFilesPackTest, UseCountsLeftInTheFileAreNotTakenOver) {
    // A stored count would keep the item loaded for ever, or overflow on its next use.
    for (const std::int64_t stored : {std::int64_t{5}, std::numeric_limits<std::int64_t>::max(), std::int64_t{-3}}) {
        SCOPED_TRACE(stored);
        // Two items of 600 bytes cannot share 1 KB, so reading the second has to evict the first,
        // provided the first counts as idle.
        InspectedPack pack(WritePack(BuildPack({
                               {.name = "a", .data = std::string(600, 'a'), .lockCount = stored},
                               {.name = "b", .data = std::string(600, 'b')},
                           })),
                           1);
        // The count is already reset on opening, before any read.
        EXPECT_EQ(pack.Record(1).lockCount, 0);
        pack.ReleaseItemData(1, pack.ReadItemData(1));
        EXPECT_EQ(pack.Record(1).lockCount, 0);
        pack.ReadItemData(2);
        EXPECT_FALSE(pack.IsLoaded(1));  // released, so the budget takes it back
    }
}

TEST_F(CPFilesPackTest, TypeThreeItemsAndNamedReadsLoadTheirBytes) {
    const OSType plain = 3;
    CPFilesPack pack(WritePack(BuildPack({
                         {.name = "d", .folder = true},
                         {.name = "plain", .level = 2, .type = plain, .data = "raw"},
                         {.name = "empty", .level = 2, .data = ""},
                     })),
                     64);
    std::int16_t index = 0;
    EXPECT_EQ(Data(pack.ReadNamedItemData(1, P("PLAIN"), index)), "raw");
    EXPECT_EQ(index, 2);
    // An empty file gives a real handle of size 0, which sets it apart from a missing item, for
    // which the read returns null.
    const Handle empty = pack.ReadNamedItemData(1, P("empty"), index);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(platform::GetHandleSize(empty), 0u);
    // A value no lookup could return, to show that a failed search leaves the caller's index
    // alone.
    index = -5;
    EXPECT_EQ(pack.ReadNamedItemData(1, P("none"), index), nullptr);
    EXPECT_EQ(index, -5);
    EXPECT_EQ(pack.ReadItemData(1), nullptr);  // a folder
    EXPECT_EQ(pack.ReadItemData(0), nullptr);
    EXPECT_EQ(pack.ReadItemData(9), nullptr);
    // An unknown index is handled differently here: reading its data returns null, but asking for
    // its type throws.
    EXPECT_THROW(pack.GetItemType(9), CPException);
}

TEST_F(CPFilesPackTest, LookupsRefuseBadParents) {
    CPFilesPack pack(WritePack(BuildPack(TreeItems())), 64);
    // The outputs start with values that no successful call would leave, and are checked once at
    // the end, so the refusals together must not have written to them.
    std::int16_t index = -7;
    bool isFolder = true;
    std::int16_t parent = -7;
    EXPECT_FALSE(pack.FindItem(-1, P("A"), index, isFolder));
    EXPECT_FALSE(pack.FindItem(kX, P("x"), index, isFolder));  // a file is no parent
    EXPECT_FALSE(pack.FindItem(4, P("x"), index, isFolder));
    // The top level has two children, A and B, so 3 is one past the last and 0 is before the
    // first.
    EXPECT_FALSE(pack.GetNthChild(0, 3, index, isFolder));
    EXPECT_FALSE(pack.GetNthChild(0, 0, index, isFolder));
    // The top level itself has no parent, and the tree has only three items, so 4 does not exist.
    EXPECT_FALSE(pack.GetParentIndex(0, parent));
    EXPECT_FALSE(pack.GetParentIndex(4, parent));
    EXPECT_EQ(index, -7);
    EXPECT_TRUE(isFolder);
    EXPECT_EQ(parent, -7);
}

TEST_F(CPFilesPackTest, ItemFileSpecsNameExistingFilesBesideThePack) {
    // The tree takes places 1 to 3, so the two added items are 4 and 5.
    std::vector<Item> items = TreeItems();
    items.push_back({.name = "..", .level = 1, .data = "up"});
    items.push_back({.name = "missing", .level = 1, .data = "m"});
    CPFilesPack pack(WritePack(BuildPack(items)), 64);
    WriteFileText(temp / "B", "beside");
    // The folder and the file in it exist on disk as well, so the refusals for A and x below do
    // not come from missing files.
    std::filesystem::create_directory(temp.Path() / "A");
    WriteFileText(temp / "A/x", "beside");

    CPFileSpec spec;
    // Item 0 stands for the folder that holds the pack.
    EXPECT_TRUE(pack.GetItemFileSpec(0, spec));
    EXPECT_EQ(FileSpecToPath(spec), temp.Path().string());
    EXPECT_TRUE(pack.GetItemFileSpec(kB, spec));
    EXPECT_EQ(FileSpecToPath(spec), temp / "B");

    CPFileSpec untouched;
    // A recognisable path, compared after the five refusals to show that a failure leaves the
    // caller's spec unchanged.
    P("/kept").CopyTo(untouched.path);
    // Every step must be an existing file, so items inside folders have none.
    EXPECT_FALSE(pack.GetItemFileSpec(kX, untouched));
    EXPECT_FALSE(pack.GetItemFileSpec(kA, untouched));
    // A name from the pack never leads out of the pack's folder.
    EXPECT_FALSE(pack.GetItemFileSpec(4, untouched));
    EXPECT_FALSE(pack.GetItemFileSpec(5, untouched));
    EXPECT_FALSE(pack.GetItemFileSpec(-1, untouched));
    EXPECT_EQ(Bytes(untouched.path), "/kept");
}

TEST_F(CPFilesPackTest, OpensByFolderAndName) {
    WritePack(BuildPack(TreeItems()), "named.pack");
    CPFilesPack pack = CPFilesPack::FromFolderAndName(PackSpecOf(temp.Path().string()), P("named.pack"), 64);
    EXPECT_EQ(ChildNames(pack, 0), (std::vector<std::string>{"A/", "B"}));
    // A pack file that does not exist throws, whereas an existing but empty file opens as an empty
    // pack.
    EXPECT_THROW(CPFilesPack::FromFolderAndName(PackSpecOf(temp.Path().string()), P("none.pack"), 64), CPException);
}

TEST_F(CPFilesPackTest, CreatingWritesAPackWithAnEmptyTable) {
    std::filesystem::create_directory(temp.Path() / "folder");
    WriteFileText(temp / "folder/picked", "");
    WriteFileText(temp / "out.pack", "replaced");
    {
        testing_prompts::ScriptedPrompts prompts;
        // The order matters: first a file is picked, then the place to save. The picked file lies
        // in another folder than the output, and the output already exists, so its old text must
        // be replaced.
        prompts.ExpectOpenFile(temp / "folder/picked").ExpectSaveFile(temp / "out.pack");
        CreateFilesPack(FourCC("QLRA"), FourCC("PACK"), P("Ressources"));
        // An ASSERT, because the checks below index the second prompt.
        ASSERT_EQ(prompts.Shown().size(), 2u);
        EXPECT_EQ(prompts.Shown()[1].message, "Fichier pack :");
        EXPECT_EQ(prompts.Shown()[1].text, "Ressources");
    }
    // Version 1, the table at 8: no items, records of 296 bytes.
    EXPECT_EQ(ReadFileText(temp / "out.pack"), std::string("\1\0\0\0\x08\0\0\0\0\0\0\0\x28\x01\0\0", 16));
    // Reading the new file back shows that an empty table is a valid pack and not damage.
    CPFilesPack pack(PackSpecOf(temp / "out.pack"), 64);
    EXPECT_TRUE(ChildNames(pack, 0).empty());

    // Cancelling either question writes nothing.
    const auto before = std::filesystem::last_write_time(temp / "out.pack");
    // The first pass cancels the choice of file, so no save question is expected. The second picks
    // a file and cancels the save.
    for (const bool cancelFirst : {true, false}) {
        testing_prompts::ScriptedPrompts prompts;
        if (cancelFirst)
            prompts.ExpectOpenFile(std::nullopt);
        else
            prompts.ExpectOpenFile(temp / "folder/picked").ExpectSaveFile(std::nullopt);
        CreateFilesPack(FourCC("QLRA"), FourCC("PACK"), P("Autre"));
    }
    EXPECT_EQ(std::filesystem::last_write_time(temp / "out.pack"), before);
    // Only "folder" and "out.pack" may be there: a third entry would mean that a cancelled run had
    // left a file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.Path()), std::filesystem::directory_iterator()), 2);
}

}  // namespace
