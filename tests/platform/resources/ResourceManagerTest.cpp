/*
 * Exercises a resource manager whose open files are known by reference number, with one of them
 * current, and whose failures are read from ResError after a call. Resources go in through a
 * handle or as plain bytes, and reach the disk by an update, by the release of the last hold, or
 * by a close. To tell memory from disk, tests close the file and open it again, or read its bytes
 * directly. The last group covers closings that go on writing after the call returns: a later
 * opening, copy or move, a disk that refuses the write, and the end of the program.
 */
#include "platform/resources/ResourceManager.h"

#include "platform/files/FileSystem.h"
#include "tests/platform/resources/ClassicResourceReader.h"
#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sys/resource.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace platform;
using testing_files::TempFolder;

namespace {

constexpr ResType kManagerCATE = 0x43415445;
constexpr ResType kMODE = 0x4D4F4445;

// Makes a handle of exactly the text's bytes, with no terminator, so "abc" gives a size of 3. Once
// AddResource succeeds the handle belongs to the file, which is why callers never dispose of it
// unless they remove the resource first.
Handle NewBytes(const std::string& bytes) {
    std::int16_t error = 0;
    Handle h = NewHandleClear(static_cast<std::uint32_t>(bytes.size()), error);
    std::memcpy(HandleData(h), bytes.data(), bytes.size());
    return h;
}

// Takes the length from the handle and not from a terminator, so a resource that shrank or grew
// compares at its exact size.
std::string Text(Handle h) {
    return std::string(reinterpret_cast<const char*>(HandleData(h)), GetHandleSize(h));
}

// A resource name is a length byte followed by that many characters, here 5 and then five letters,
// with no zero at the end.
const unsigned char kLoyer[] = {5, 'L', 'o', 'y', 'e', 'r'};

// Each test gets a fixture of its own and so a folder of its own, which lets two tests both use
// the name b.rsrc.
class ResourceManagerTest : public ::testing::Test {
protected:
    // Creates the file, then opens it for writing and leaves it the current one, so the calls that
    // follow act on it. Here 3 is the permission passed when the file is to be changed; tests that
    // only read pass 1. The caller checks the returned number.
    std::int16_t OpenNew(const std::string& name) {
        const std::string path = folder / name;
        CreateResFile(path);
        EXPECT_EQ(ResError(), res_error::kNone);
        return OpenResFile(path, 3);
    }
    TempFolder folder;
};

// Follows one handle through add, write and update, twice: first with new bytes, then with longer
// ones. The second round must replace the first, so the reopened file holds "hello" and not "abc".
TEST_F(ResourceManagerTest, AddWriteUpdateReachesTheDisk) {
    const std::int16_t ref = OpenNew("a.rsrc");
    ASSERT_GT(ref, 0);
    Handle h = NewBytes("abc");
    AddResource(h, kManagerCATE, 128, kLoyer);
    ASSERT_EQ(ResError(), res_error::kNone);
    WriteResource(h);
    UpdateResFile(ref);
    ASSERT_EQ(ResError(), res_error::kNone);
    EXPECT_EQ(Get1Resource(kManagerCATE, 128), h);  // the same handle while the file is open

    // Rewrite through the handle.
    SetHandleSize(h, 5);
    // The data pointer is asked for again after the resize, since growing from 3 to 5 bytes could
    // move the block.
    std::memcpy(HandleData(h), "hello", 5);
    ChangedResource(h);
    WriteResource(h);
    UpdateResFile(ref);
    CloseResFile(ref);
    EXPECT_FALSE(IsResFileOpen(ref));

    // Only after the close can a reading prove anything about the disk; while the file was open
    // the manager handed back the caller's own handle.
    const std::int16_t again = OpenResFile(folder / "a.rsrc", 1);
    ASSERT_GT(again, 0);
    // Looking it up by name also shows that the name was written along with the bytes.
    Handle read = Get1NamedResource(kManagerCATE, kLoyer);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Text(read), "hello");
    CloseResFile(again);
}

// Bytes added without a handle: found, numbered and read like any resource, while held in memory
// and once the update put them on the disk, and a later change of the caller's buffer is not theirs.
TEST_F(ResourceManagerTest, BytesAddedWithoutAHandleReadBackBeforeAndAfterTheUpdate) {
    const std::int16_t ref = OpenNew("b.rsrc");
    ASSERT_GT(ref, 0);
    // The hold keeps the additions off the disk, so that the first check below reads them from
    // memory.
    HoldResFileUpdates(ref);
    char bytes[] = "loyer";
    // The length of 5 leaves out the array's terminating zero, so the resource is the five letters
    // alone.
    AddResourceBytes(kManagerCATE, 200, kLoyer, bytes, 5);
    ASSERT_EQ(ResError(), res_error::kNone);
    AddResourceBytes(kManagerCATE, 130, nullptr, "ab", 2);
    ASSERT_EQ(ResError(), res_error::kNone);
    // The caller's buffer is overwritten while the update is still held. If the manager had kept
    // the pointer and not a copy, the checks would read "XXXXX".
    std::memcpy(bytes, "XXXXX", 5);
    // The refused duplicate must also leave the first record alone: the check still expects
    // "loyer" under 200.
    AddResourceBytes(kManagerCATE, 200, nullptr, "again", 5);
    EXPECT_EQ(ResError(), res_error::kAddFailed) << "an id already there";

    // Run once before and once after the disk, with the same expectations, so both sources must
    // agree. Its ASSERTs leave only the lambda, not the test.
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_TRUE(Has1Resource(kManagerCATE, 200));
        EXPECT_FALSE(Has1Resource(kManagerCATE, 201));
        EXPECT_FALSE(Has1Resource(kMODE, 200));
        // Indices start at 1 and follow the order of adding, not the ids: 200 was added first and
        // so comes before 130. An index of 0 or past the end gives 0.
        EXPECT_EQ(Get1IndResourceID(kManagerCATE, 1), 200);
        EXPECT_EQ(Get1IndResourceID(kManagerCATE, 2), 130);
        EXPECT_EQ(Get1IndResourceID(kManagerCATE, 3), 0);
        EXPECT_EQ(Get1IndResourceID(kManagerCATE, 0), 0);
        Handle named = Get1NamedResource(kManagerCATE, kLoyer);
        ASSERT_NE(named, nullptr);
        EXPECT_EQ(Text(named), "loyer");
        ASSERT_NE(Get1Resource(kManagerCATE, 130), nullptr);
        EXPECT_EQ(Text(Get1Resource(kManagerCATE, 130)), "ab");
    };
    check("held in memory");
    ReleaseResFileUpdates(ref);
    ASSERT_EQ(ResError(), res_error::kNone);
    CloseResFile(ref);
    const std::int16_t again = OpenResFile(folder / "b.rsrc", 1);
    ASSERT_GT(again, 0);
    check("read from the disk");
    CloseResFile(again);
}

// Bytes read without a handle are what a handle would hold: the handle's own while one is out
// (changed or not), the file's latest otherwise, before and after each update, whether the update
// kept them in memory (a megabyte of records) or not.
TEST_F(ResourceManagerTest, BytesReadWithoutAHandleAreWhatAHandleWouldHold) {
    const std::int16_t ref = OpenNew("read.rsrc");
    ASSERT_GT(ref, 0);
    // Gives the reported size and the bytes received as one text, so a single comparison covers
    // both. With a maximum of 2, "loyer" gives "5:lo": the size is the whole record's, and the
    // smaller of size and maximum bounds what is taken from the buffer. The maximum must not
    // exceed the buffer's 64 bytes.
    const auto read = [](std::int16_t id, std::uint32_t maximum = 64) {
        char buffer[64] = {};
        std::uint32_t size = 0;
        if (!Read1ResourceBytes(kManagerCATE, id, buffer, maximum, size))
            return std::string("none");
        return std::to_string(size) + ":" + std::string(buffer, std::min(size, maximum));
    };
    HoldResFileUpdates(ref);
    AddResourceBytes(kManagerCATE, 128, kLoyer, "loyer", 5);
    const std::string megabyte(1 << 20, 'x');
    // A record of 1048576 bytes goes into the same update, under another type so that it does not
    // disturb the readings of 128.
    AddResourceBytes(kMODE, 128, nullptr, megabyte.data(), static_cast<std::uint32_t>(megabyte.size()));
    EXPECT_EQ(read(128), "5:loyer") << "held for the update";
    EXPECT_EQ(read(128, 2), "5:lo") << "the size whole, the bytes cut";
    ReleaseResFileUpdates(ref);
    ASSERT_EQ(ResError(), res_error::kNone);
    EXPECT_EQ(read(128), "5:loyer") << "once on the disk";

    // A handle out is the record: its change shows before it is written.
    Handle h = Get1Resource(kManagerCATE, 128);
    // From here until the release the handle stands for the record, so reading without a handle
    // must follow its new size of 4 as well as its new bytes.
    ASSERT_NE(h, nullptr);
    SetHandleSize(h, 4);
    std::memcpy(HandleData(h), "bail", 4);
    ChangedResource(h);
    EXPECT_EQ(read(128), "4:bail");
    WriteResource(h);
    UpdateResFile(ref);
    ASSERT_EQ(ResError(), res_error::kNone);
    // Let go, the handle leaves the file's latest bytes, not those first kept.
    ReleaseResource(h);
    ASSERT_EQ(ResError(), res_error::kNone);
    EXPECT_EQ(read(128), "4:bail");
    // A length byte can be at most 255, so 256 bytes hold the longest name. The text starts at
    // name + 1 and has name[0] characters.
    unsigned char name[256] = {0};
    ASSERT_TRUE(Get1ResourceName(kManagerCATE, 128, name));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(name + 1), name[0]), "Loyer");

    // The reading without a handle reports a missing id twice over: by its false result, shown as
    // "none", and by ResError.
    EXPECT_EQ(read(129), "none");
    EXPECT_EQ(ResError(), res_error::kResNotFound);
    CloseResFile(ref);
    const std::int16_t again = OpenResFile(folder / "read.rsrc", 1);
    ASSERT_GT(again, 0);
    EXPECT_EQ(read(128), "4:bail") << "read from the disk";
    CloseResFile(again);
}

// The new id and name are set after the last UpdateResFile, so only the close can have written
// them. The record must then be found under 129.
TEST_F(ResourceManagerTest, RenameReachesTheDiskWithTheClose) {
    const std::int16_t ref = OpenNew("b.rsrc");
    Handle h = NewBytes("x");
    AddResource(h, kManagerCATE, 128, kLoyer);
    UpdateResFile(ref);
    const unsigned char rent[] = {4, 'R', 'e', 'n', 't'};
    SetResInfo(h, 129, rent);
    ASSERT_EQ(ResError(), res_error::kNone);
    CloseResFile(ref);

    const std::int16_t again = OpenResFile(folder / "b.rsrc", 1);
    Handle read = Get1Resource(kManagerCATE, 129);
    ASSERT_NE(read, nullptr);
    std::int16_t id = 0;
    ResType type = 0;
    unsigned char name[256];
    GetResInfo(read, &id, &type, name);
    EXPECT_EQ(id, 129);
    EXPECT_EQ(type, kManagerCATE);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "Rent");
    CloseResFile(again);
}

// While held, updates leave the disk alone and every change reads back from memory; the last
// release writes them all in one update: the file's bytes grow once, by one map.
TEST_F(ResourceManagerTest, HeldUpdatesReachTheDiskAtTheLastReleaseInOneUpdate) {
    const std::string path = folder / "held.rsrc";
    const std::int16_t ref = OpenNew("held.rsrc");
    EXPECT_TRUE(IsResFileOpenAt(path));
    EXPECT_FALSE(IsResFileOpenAt(folder / "other.rsrc"));
    HoldResFileUpdates(ref);
    // Holds are counted: two are taken here, so the first release below must not write.
    HoldResFileUpdates(ref);
    // Adds ten records, 128 to 137, each followed by an update that reports success although the
    // hold keeps it from writing.
    for (std::int16_t id = 128; id < 138; ++id) {
        AddResource(NewBytes("abc"), kManagerCATE, id, nullptr);
        UpdateResFile(ref);
        ASSERT_EQ(ResError(), res_error::kNone);
    }
    // The size must still be that of a header and an empty map, as the creation left it. The text
    // is kept so that the reading after the first release can be compared byte for byte.
    const std::string empty = testing_files::ReadFileText(path);
    EXPECT_EQ(empty.size(), kHeaderSize + kEmptyMapSize) << "nothing written yet";
    EXPECT_EQ(Count1Resources(kManagerCATE), 10);
    ReleaseResFileUpdates(ref);
    EXPECT_EQ(testing_files::ReadFileText(path), empty) << "one hold is left";
    ReleaseResFileUpdates(ref);
    ASSERT_EQ(ResError(), res_error::kNone);
    std::int16_t error = 0;
    // Opens the file apart from the manager, which still has it open, so the count comes from the
    // disk and not from the manager's memory. An update leaves the former map behind as dead
    // bytes; ten separate updates would have left more than the one empty map.
    auto file = ResourceFile::Open(path, 1, error);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->CountResources(kManagerCATE), 10);
    EXPECT_EQ(file->DeadBytes(), kEmptyMapSize) << "only the first map is left behind";
    ReleaseResFileUpdates(ref);
    EXPECT_EQ(ResError(), res_error::kResFileNotFound) << "no hold left to release";
    CloseResFile(ref);
}

// The calls with a 1 in their name look in the current file alone, while GetResource goes on to
// files opened before it. A miss in the first kind is therefore not proof that the resource is
// absent.
TEST_F(ResourceManagerTest, OneSearchesTheCurrentFileOnlyTheChainSearchesEarlierOnes) {
    const std::int16_t first = OpenNew("first.rsrc");
    AddResource(NewBytes("1"), kMODE, 200, nullptr);
    UpdateResFile(first);
    const std::int16_t second = OpenNew("second.rsrc");
    EXPECT_EQ(CurResFile(), second);
    EXPECT_EQ(Get1Resource(kMODE, 200), nullptr);
    EXPECT_EQ(ResError(), res_error::kResNotFound);
    Handle found = GetResource(kMODE, 200);
    ASSERT_NE(found, nullptr);
    // The resource found through the chain still belongs to the file that holds it, not to the
    // current one.
    EXPECT_EQ(HomeResFile(found), first);
    UseResFile(first);
    EXPECT_NE(Get1Resource(kMODE, 200), nullptr);
    // The chain runs back from the current file: the second is not searched from the first.
    UseResFile(second);
    // AddResource puts the record into the current file, so the second must be made current before
    // it. The record is only in memory then, which is enough for the search from the first file to
    // be a fair trial.
    AddResource(NewBytes("2"), kMODE, 300, nullptr);
    UseResFile(first);
    EXPECT_EQ(GetResource(kMODE, 300), nullptr);
    CloseResFile(second);
    CloseResFile(first);
    EXPECT_EQ(CurResFile(), 0);
}

// A second opening of the same path gives the same number and counts as one more opener, so each
// opening needs its own close. The first close here leaves the file open, and the second ends it.
TEST_F(ResourceManagerTest, OneFileOneMapForEveryOpener) {
    const std::int16_t a = OpenNew("shared.rsrc");
    const std::int16_t b = OpenResFile(folder / "shared.rsrc", 3);
    EXPECT_EQ(a, b);
    AddResource(NewBytes("z"), kManagerCATE, 128, nullptr);
    UpdateResFile(a);
    CloseResFile(b);
    ASSERT_TRUE(IsResFileOpen(a));  // still open for the first opener
    UseResFile(a);
    EXPECT_EQ(Count1Resources(kManagerCATE), 1);
    CloseResFile(a);
    EXPECT_FALSE(IsResFileOpen(a));
}

TEST_F(ResourceManagerTest, RemoveGivesTheHandleBackAndMissingThingsReportErrors) {
    const std::int16_t ref = OpenNew("c.rsrc");
    Handle h = NewBytes("gone");
    AddResource(h, kManagerCATE, 130, nullptr);
    UpdateResFile(ref);
    // With only 130 in use, the free id offered is 128.
    EXPECT_EQ(Unique1ID(kManagerCATE), 128);
    RemoveResource(h);
    ASSERT_EQ(ResError(), res_error::kNone);
    UpdateResFile(ref);
    EXPECT_EQ(Count1Resources(kManagerCATE), 0);
    // Removal ended the file's ownership, so without this call the handle would leak. Disposing of
    // it before the removal would leave the file with a dead handle.
    DisposeHandle(h);  // ours again

    RemoveResource(nullptr);
    EXPECT_EQ(ResError(), res_error::kRemoveFailed);
    EXPECT_EQ(Get1IndResource(kManagerCATE, 1), nullptr);
    // An unknown number is refused and leaves the current file as it was, so a failed switch does
    // not redirect later calls.
    UseResFile(9999);
    EXPECT_EQ(ResError(), res_error::kResFileNotFound);
    EXPECT_EQ(CurResFile(), ref);
    CloseResFile(ref);
    EXPECT_EQ(OpenResFile(folder / "missing.rsrc", 1), -1);
    EXPECT_EQ(ResError(), res_error::kResFileNotFound);
}

// Reference numbers are positive 16-bit values that come round again, so a new opening must skip
// those still in use. If two files shared a number, closing one would close the other, which is
// what the loop looks for after every close.
TEST_F(ResourceManagerTest, AReferenceNumberNamesOneOpenFileUntilItCloses) {
    const std::int16_t kept = OpenNew("kept.rsrc");
    ASSERT_GT(kept, 0);
    AddResource(NewBytes("k"), kManagerCATE, 128, nullptr);
    UpdateResFile(kept);
    const std::string other = folder / "other.rsrc";
    CreateResFile(other);
    // Opens enough for the counter to come round past the kept file's number, whatever it was.
    for (int opens = 1; opens <= 0x7FFF; ++opens) {
        const std::int16_t ref = OpenResFile(other, 1);
        ASSERT_GT(ref, 0) << opens;
        ASSERT_NE(ref, kept) << "open " << opens << " got the number of a file still open";
        CloseResFile(ref);
        ASSERT_TRUE(IsResFileOpen(kept)) << "open " << opens << "'s close closed the kept file";
    }
    // Count1Resources looks in the current file only, and the loop made other files current, so
    // the kept one is chosen first.
    UseResFile(kept);
    EXPECT_EQ(Count1Resources(kManagerCATE), 1);
    CloseResFile(kept);
    EXPECT_EQ(ResError(), res_error::kNone);
}

}  // namespace

// Two rules are checked: reading a name needs no handle and sees a rename before any update, and a
// handle stands for at most one resource at a time.
TEST_F(ResourceManagerTest, ANameIsReadAsItStandsAndAHandleIsOneResourceAtATime) {
    const std::int16_t ref = OpenNew("names.rsrc");
    ASSERT_GT(ref, 0);
    Handle h = NewBytes("rent");
    AddResource(h, kManagerCATE, 128, kLoyer);
    ASSERT_EQ(ResError(), res_error::kNone);
    EXPECT_EQ(HomeResFile(h), ref);

    unsigned char name[256] = {0};
    ASSERT_TRUE(Get1ResourceName(kManagerCATE, 128, name));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(name + 1), name[0]), "Loyer");
    const unsigned char bail[] = {4, 'B', 'a', 'i', 'l'};
    SetResInfo(h, 128, bail);
    ASSERT_TRUE(Get1ResourceName(kManagerCATE, 128, name));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(name + 1), name[0]), "Bail");
    // A missing record leaves the name as it was.
    EXPECT_FALSE(Get1ResourceName(kManagerCATE, 129, name));
    EXPECT_EQ(ResError(), res_error::kResNotFound);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(name + 1), name[0]), "Bail");

    // A handle that is a resource cannot become a second one; once removed, it can.
    AddResource(h, kManagerCATE, 129, nullptr);
    // The refusal must also add nothing, so the count stays at 1 and the handle remains resource
    // 128.
    EXPECT_EQ(ResError(), res_error::kAddFailed);
    EXPECT_EQ(Count1Resources(kManagerCATE), 1);
    RemoveResource(h);
    ASSERT_EQ(ResError(), res_error::kNone);
    // After the removal the handle is still valid memory but no resource: it has no home file, and
    // marking it changed is an error. That same state is what allows it to be added again under
    // 129.
    EXPECT_EQ(HomeResFile(h), -1);
    ChangedResource(h);
    EXPECT_EQ(ResError(), res_error::kResNotFound);
    AddResource(h, kManagerCATE, 129, nullptr);
    ASSERT_EQ(ResError(), res_error::kNone);
    UpdateResFile(ref);
    EXPECT_EQ(Get1Resource(kManagerCATE, 129), h);
    CloseResFile(ref);
}

namespace {

// Records of a few megabytes in all: their update takes long enough to be caught half done.
constexpr int kBehindRecords = 400;
// 400 records of 10000 bytes make 4000000 bytes in one update.
constexpr std::size_t kBehindRecordBytes = 10000;

// Fills the whole record with its number modulo 256, so record 300 is full of 44. Neighbours
// always differ, which shows up a record lost or out of place.
std::vector<std::uint8_t> BehindRecord(int n) {
    return std::vector<std::uint8_t>(kBehindRecordBytes, static_cast<std::uint8_t>(n));
}

// The file opened, given the records from `first` on, and closed behind.
void AddRecordsAndCloseBehind(const std::string& path, int first) {
    // The ASSERTs here leave only this helper; a caller that must stop as well wraps the call in
    // ASSERT_NO_FATAL_FAILURE.
    const std::int16_t ref = OpenResFile(path, 3);
    ASSERT_GT(ref, 0);
    for (int n = first; n < kBehindRecords; ++n) {
        // The vector dies at the end of each round, which is sound because AddResourceBytes keeps
        // a copy of what it is given.
        const std::vector<std::uint8_t> bytes = BehindRecord(n);
        AddResourceBytes(kMODE, static_cast<std::int16_t>(128 + n), nullptr, bytes.data(),
                         static_cast<std::uint32_t>(bytes.size()));
        ASSERT_EQ(ResError(), res_error::kNone);
    }
    // The error read after this call tells of the handing over, not of the writing: it is expected
    // to be none even when the disk later refuses the records.
    CloseResFileBehind(ref);
    ASSERT_EQ(ResError(), res_error::kNone);
}

std::vector<std::uint8_t> FileBytes(const std::string& path) {
    const std::string text = testing_files::ReadFileText(path);
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// The file's records hold those from 0 up to `count`, and nothing else.
void ExpectRecords(const std::vector<std::uint8_t>& file, int count) {
    // Parses the raw bytes with the tests' own reader, so a mistake shared by the manager's
    // writing and reading cannot hide. Records must come in the order they were added; their ids
    // are not compared.
    const auto read = testing_resources::ReadResources(file);
    ASSERT_EQ(read.size(), static_cast<std::size_t>(count));
    for (int n = 0; n < count; ++n)
        ASSERT_EQ(read[static_cast<std::size_t>(n)].data, BehindRecord(n)) << n;
}

}  // namespace

// Each reader's first act on the file is the call under test, made while the closing may still be
// writing. The raw bytes are read only after that call has done its waiting.
TEST_F(ResourceManagerTest, AFileClosedBehindIsFoundWholeByItsNextOpeningAndByAnyCopyOrMove) {
    const std::string path = folder / "behind.rsrc";
    CreateResFile(path);
    ASSERT_EQ(ResError(), res_error::kNone);
    const std::string copy = folder / "copy.rsrc";
    const std::string moved = folder / "moved.rsrc";
    // Each way in waits for the closing still writing the file.
    const std::vector<std::pair<const char*, std::function<std::vector<std::uint8_t>()>>> readers = {
        {"opened", [&] {
             const std::int16_t ref = OpenResFile(path, 1);
             EXPECT_GT(ref, 0);
             EXPECT_EQ(Count1Resources(kMODE), kBehindRecords);
             std::uint32_t size = 0;
             std::vector<std::uint8_t> last(kBehindRecordBytes);
             // The last record, id 527, is the one a reading that came too early would be
             // likeliest to miss.
             EXPECT_TRUE(Read1ResourceBytes(kMODE, 128 + kBehindRecords - 1, last.data(),
                                            static_cast<std::uint32_t>(last.size()), size));
             EXPECT_EQ(last, BehindRecord(kBehindRecords - 1));
             CloseResFile(ref);
             return FileBytes(path);
         }},
        {"copied", [&] {
             EXPECT_EQ(CopyItem(path, copy), file_error::kNone);
             const std::vector<std::uint8_t> bytes = FileBytes(copy);
             DeleteItem(copy);
             return bytes;
         }},
        {"moved", [&] {
             // The move must come before any reading, and the file is moved back afterwards
             // because the loop goes on using the first path.
             EXPECT_EQ(MoveItem(path, moved), file_error::kNone);
             const std::vector<std::uint8_t> bytes = FileBytes(moved);
             EXPECT_EQ(MoveItem(moved, path), file_error::kNone);
             return bytes;
         }},
    };
    for (const auto& [way, read] : readers) {
        SCOPED_TRACE(way);
        // Emptied, then filled and closed behind again, so that each reader comes right after a closing.
        DeleteItem(path);
        CreateResFile(path);
        // Stops the test if the filling failed, since the reader would otherwise be judged on a
        // file that was never complete.
        ASSERT_NO_FATAL_FAILURE(AddRecordsAndCloseBehind(path, 0));
        ExpectRecords(read(), kBehindRecords);
    }
}

// The file is first given one record and closed normally, then 399 more are added under a size
// limit that cannot hold them. The failed closing may leave extra bytes at the end, but the
// earlier bytes must be unchanged and the file must still open with its one record.
TEST_F(ResourceManagerTest, AClosingBehindThatTheDiskRefusesLeavesTheFileAsItWas) {
    const std::string path = folder / "refused.rsrc";
    CreateResFile(path);
    ASSERT_EQ(ResError(), res_error::kNone);
    // A first record, written.
    {
        const std::int16_t ref = OpenResFile(path, 3);
        ASSERT_GT(ref, 0);
        const std::vector<std::uint8_t> bytes = BehindRecord(0);
        AddResourceBytes(kMODE, 128, nullptr, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        CloseResFile(ref);
        ASSERT_EQ(ResError(), res_error::kNone);
    }
    const std::vector<std::uint8_t> before = FileBytes(path);
    // The disk takes a megabyte more: not the rest's megabytes.
    const auto former = std::signal(SIGXFSZ, SIG_IGN);
    // Going over the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored the write fails with an error instead, and the manager gets to handle it.
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    // The limit is the present size plus 1048576 bytes, while the rest needs 3990000. Only the
    // soft limit is lowered; the hard one stays, so the process can raise the soft one again.
    const rlimit small{before.size() + (1u << 20), limit.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    AddRecordsAndCloseBehind(path, 1);
    // The limit must stay in force until the writing has ended. Restored sooner, it could let the
    // closing succeed and the test would prove nothing.
    WaitForClosingOf(path);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, former);

    const std::vector<std::uint8_t> after = FileBytes(path);
    // Checked before the comparison, which reads before.size() bytes from the second range and
    // would run past a shorter file.
    ASSERT_GE(after.size(), before.size());
    EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));
    ExpectRecords(after, 1);
    const std::int16_t ref = OpenResFile(path, 3);
    ASSERT_GT(ref, 0);
    EXPECT_EQ(Count1Resources(kMODE), 1);
    CloseResFile(ref);
}

// The records are added and closed behind in a child process that exits at once, and the parent
// then looks for all of them in the file. It works because std::exit runs the program's exit
// handlers and static destructors, which gives the manager its chance to wait.
TEST(ResourceClosingBehind, TheProgramsEndWaitsForEveryClosing) {
    // The child that ends runs this test again in a program of its own: the variable gives it the
    // parent's file.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr char kVariable[] = "QLR_TEST_CLOSING_BEHIND_FILE";
    std::optional<TempFolder> folder;
    // Only the parent finds the variable unset, so it alone makes the folder and the file. The
    // child inherits the variable, skips this block and leaves the optional empty, so it has no
    // folder of its own.
    if (std::getenv(kVariable) == nullptr) {
        folder.emplace();
        const std::string made = *folder / "end.rsrc";
        CreateResFile(made);
        ASSERT_EQ(ResError(), res_error::kNone);
        ::setenv(kVariable, made.c_str(), 1);
    }
    // Copied into a string, because the pointer from getenv need not outlive the unsetenv below.
    const std::string path = std::getenv(kVariable);
    EXPECT_EXIT(
        {
            AddRecordsAndCloseBehind(path, 0);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    ::unsetenv(kVariable);
    // Reached in the parent only, after the child has ended, so nothing is still writing the file.
    ExpectRecords(FileBytes(path), kBehindRecords);
}
