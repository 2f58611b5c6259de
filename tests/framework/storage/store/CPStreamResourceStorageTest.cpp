/*
 * Checks a storage that keeps typed, numbered and named records in one stream: a 20-byte header, a
 * sorted index of 132-byte entries, then the data blocks. The helpers read header and entries
 * straight from the stream's bytes, so the tests can compare what the storage answers with what it
 * wrote. Many tests change records, look at the bytes, then open a second storage on the same
 * stream to show that nothing lived in memory alone. Missing and duplicate records are expected as
 * bare 16-bit codes, damage and lack of room as CPException; BareCode and ErrorEntry turn these
 * into numbers.
 */
#include "framework/storage/store/CPStreamResourceStorage.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/DateText.h"
#include "platform/time/Clock.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/StreamTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

// Apart from the names of the tests compiled with it in one batch.
namespace cp_stream_resource_storage_test {

using testing_pstring::Bytes;
using testing_pstring::P;
using testing_stream::Content;
using testing_stream::Over;

namespace {

constexpr OSType kCATE = FourCC("CATE");
constexpr OSType kAAAA = FourCC("AAAA");
constexpr OSType kBBBB = FourCC("BBBB");
// The header is five 32-bit values: the version at 0, a second value at 4, the data offset at 8,
// the number of entries at 12 and the size of an entry at 16. The index follows at once, so entry
// i starts at 20 + (i - 1) * 132; entry 2 is at 152.
constexpr std::size_t kIndexStart = 20;
constexpr std::size_t kEntry = 132;

// Copies the value as it lies in memory, as U32At and PutU32 do, so the tests expect the header in
// the machine's own byte order.
std::string U32(std::uint32_t v) {
    return std::string(reinterpret_cast<const char*>(&v), 4);
}

std::uint32_t U32At(const std::string& bytes, std::size_t offset) {
    std::uint32_t v = 0;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

void PutU32(std::string& bytes, std::size_t offset, std::uint32_t v) {
    std::memcpy(bytes.data() + offset, &v, 4);
}

// Entry i (1-based) of the index as stored.
CPStreamResIndex EntryAt(const std::string& bytes, std::uint32_t i) {
    // The typed zero picks the constructor that takes an id rather than the one that takes a name.
    // The values it sets do not matter, as the copy replaces them all.
    CPStreamResIndex entry(0, std::int16_t{0});
    std::memcpy(&entry, bytes.data() + kIndexStart + (i - 1) * kEntry, kEntry);
    return entry;
}

// Searches by type and id, so free entries, which have type 0, are passed over. If nothing
// matches, the test is marked as failed but goes on with a blank entry, and checks after it may
// fail as a result.
CPStreamResIndex StoredEntry(const std::string& bytes, OSType type, std::int16_t id) {
    for (std::uint32_t i = 1; i <= U32At(bytes, 12); ++i) {
        const CPStreamResIndex entry = EntryAt(bytes, i);
        if (entry.type == type && entry.id == id)
            return entry;
    }
    ADD_FAILURE() << "no entry " << id;
    return CPStreamResIndex(0, std::int16_t{0});
}

void Add(CPResourceStorage& storage, OSType type, std::int16_t id, const std::string& data,
         const std::string& name = "r") {
    storage.AddResource(type, id, CPDataEncoding::Native(), P(name), data.data(),
                        static_cast<std::uint32_t>(data.size()), nullptr);
}

void Write(CPResourceStorage& storage, OSType type, std::int16_t id, const std::string& data) {
    storage.WriteResource(type, id, CPDataEncoding::Native(), data.data(), static_cast<std::uint32_t>(data.size()));
}

std::string Read(CPResourceStorage& storage, OSType type, std::int16_t id) {
    // The read below sets no limit, so the buffer must first be sized from the storage's own
    // answer. The extra byte keeps the buffer from being empty for a record of no bytes.
    std::vector<char> buffer(storage.GetResourceSize(type, id) + 1);
    CPDataEncoding encoding;
    const std::uint32_t n = storage.ReadResource(type, id, encoding, buffer.data(), CPResourceStorage::kNoLimit);
    return std::string(buffer.data(), n);
}

// The bare code thrown, or -1.
int BareCode(const std::function<void()>& operation) {
    // Only a thrown 16-bit integer is caught; a CPException passes through and fails the test, so
    // the two kinds of error cannot be mixed up. The codes expected here are 1 and 2, so -1 is
    // free to mean that nothing was thrown.
    try {
        operation();
    } catch (std::int16_t code) {
        return code;
    }
    return -1;
}

// The string-list 258 entry of the CPException thrown, or 0.
int ErrorEntry(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const CPException& e) {
        EXPECT_EQ(e.GetCode(), 1);
        // The entry is found by comparing the message with the text of each candidate. A message
        // that matches neither is reported as a failure and ends in 0, the same result as no
        // exception.
        for (std::int16_t entry : {cp_error_text::kGeneral, cp_error_text::kResource})
            if (Bytes(e.GetMessage()) == Bytes(CPPString::FromStringList(cp_error_text::kList, entry)))
                return entry;
        ADD_FAILURE() << Bytes(e.GetMessage());
    }
    return 0;
}

TEST(CPStreamResourceStorage, ShortStreamBecomesTheHeaderAndAnEmptyIndex) {
    // Version 1, data offset 20 (right behind the header), no entries, entry size 132. The short
    // contents, up to 12 bytes, are overwritten; a stream of 16 bytes is refused instead, as
    // DamagedStreamsAreRefusedUnchanged shows.
    const std::string expected = U32(1) + U32(0) + U32(20) + U32(0) + U32(132);
    for (const std::string& before : {std::string(), std::string("abc"), std::string(12, 'x')}) {
        CPHandleStream stream = Over(before);
        CPStreamResourceStorage storage(stream);
        EXPECT_EQ(Content(stream), expected) << before;
        EXPECT_EQ(storage.CountResources(kCATE), 0);
    }
}

TEST(CPStreamResourceStorage, EntriesTakeOneDateAndNamesCutTo99) {
    // Fixes the clock so that dates can be compared exactly. The override is shared by the
    // program, so the test has to reset it before it ends.
    platform::SetClockOverride(1715508000);
    const CPDate now = GetCurrentCPDate();
    // 4 + 116 = 120 characters, 21 more than an entry's name can hold.
    const std::string longName = "Caf\x8E" + std::string(116, 'x');
    const CPStreamResIndex entries[] = {
        CPStreamResIndex(kCATE, std::int16_t{12}),
        CPStreamResIndex(kCATE, P(longName)),
        CPStreamResIndex(kCATE, 12, P(longName)),
    };
    for (const CPStreamResIndex& e : entries) {
        EXPECT_EQ(e.marker, 0xFDB97531u);
        EXPECT_EQ(e.creationDate, now);
        EXPECT_EQ(e.modificationDate, now);
        EXPECT_EQ(e.type, kCATE);
        // One sum stands for four checks: a new entry has no place, no size, no block and no
        // change mark until a storage puts it in a stream.
        EXPECT_EQ(e.begin + e.size + e.blocSize + e.changed, 0u);
    }
    EXPECT_EQ(entries[0].id, 12);
    EXPECT_EQ(entries[0].name[0], 0);
    EXPECT_EQ(entries[1].id, 0);
    EXPECT_EQ(Bytes(entries[1].name), longName.substr(0, 99));
    EXPECT_EQ(Bytes(entries[2].name), longName.substr(0, 99));

    // The storage cuts and compares the same way, ignoring case and accents.
    CPHandleStream stream(true, true);
    CPStreamResourceStorage storage(stream);
    Add(storage, kCATE, 5, "d", longName);
    // Also 120 characters, so the lookups succeed only if the name asked for is cut to 99 like the
    // stored one. The short name further down is a mere beginning of the stored one and must not
    // match.
    const std::string otherCase = "CAFE" + std::string(116, 'X');
    EXPECT_TRUE(storage.ExistsNamed(kCATE, P(longName)));
    EXPECT_TRUE(storage.ExistsNamed(kCATE, P(otherCase)));
    EXPECT_EQ(storage.GetIDByName(kCATE, P(otherCase)), 5);
    EXPECT_FALSE(storage.ExistsNamed(kCATE, P("Caf\x8E")));
    Str255 name;
    EXPECT_EQ(Bytes(storage.GetName(kCATE, 5, name)), longName.substr(0, 99));
    platform::ResetClockOverride();
}

TEST(CPStreamResourceStorage, IndexIsSortedByTypeThenIdAndSurvivesReopening) {
    platform::SetClockOverride(1715508000);
    CPHandleStream stream(true, true);
    {
        CPStreamResourceStorage storage(stream);
        // Added out of order on purpose, with a negative id and an empty record among them. Ids
        // sort as signed numbers, so -3 comes before 2.
        Add(storage, kBBBB, 5, "five", "Cinq");
        Add(storage, kBBBB, -3, "minus three", "Moins");
        Add(storage, kAAAA, 1, "one", "Un");
        Add(storage, kBBBB, 2, "", "Deux");
    }
    const std::string bytes = Content(stream);
    ASSERT_EQ(U32At(bytes, 12), 4u);
    ASSERT_EQ(U32At(bytes, 16), 132u);
    const std::pair<OSType, std::int16_t> order[] = {{kAAAA, 1}, {kBBBB, -3}, {kBBBB, 2}, {kBBBB, 5}};
    for (std::uint32_t i = 1; i <= 4; ++i) {
        const CPStreamResIndex e = EntryAt(bytes, i);
        EXPECT_EQ(e.type, order[i - 1].first);
        EXPECT_EQ(e.id, order[i - 1].second);
        EXPECT_EQ(e.marker, 0xFDB97531u);
        EXPECT_EQ(e.changed, 1);
        EXPECT_EQ(e.modificationDate, GetCurrentCPDate());
        // Four entries end at 20 + 4 * 132 = 548, and no block may start before that, even one
        // placed when the index was shorter.
        EXPECT_GE(e.begin, kIndexStart + 4 * kEntry);
    }
    EXPECT_EQ(bytes.substr(StoredEntry(bytes, kBBBB, -3).begin, 11), "minus three");

    CPStreamResourceStorage reopened(stream);
    EXPECT_EQ(reopened.CountResources(kBBBB), 3);
    EXPECT_EQ(reopened.CountResources(kAAAA), 1);
    EXPECT_EQ(reopened.CountResources(kCATE), 0);
    // Positions count from 1 within one type: -3 is first among the kBBBB records although a kAAAA
    // entry stands before it in the index.
    EXPECT_EQ(reopened.GetIDAt(kBBBB, 1), -3);
    EXPECT_EQ(reopened.GetIDAt(kBBBB, 3), 5);
    EXPECT_EQ(reopened.GetIDAt(kAAAA, 1), 1);
    EXPECT_EQ(Read(reopened, kBBBB, 5), "five");
    EXPECT_EQ(Read(reopened, kBBBB, 2), "");
    EXPECT_EQ(Read(reopened, kAAAA, 1), "one");
    Str255 name;
    EXPECT_EQ(Bytes(reopened.GetName(kBBBB, -3, name)), "Moins");
    // The dashes show that a limit of 3 leaves the fourth byte alone, and the odd encoding values
    // show that the read replaces them with the native encoding.
    char buffer[4] = {'-', '-', '-', '-'};
    CPDataEncoding encoding{2, 2, 2};
    EXPECT_EQ(reopened.ReadResource(kBBBB, -3, encoding, buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 4), "min-");
    EXPECT_FALSE(CPDataEncoding::Differs(encoding, CPDataEncoding::Native()));
    platform::ResetClockOverride();
}

TEST(CPStreamResourceStorage, MissingEntriesThrowBareOneAndDuplicatesBareTwo) {
    CPHandleStream stream(true, true);
    CPStreamResourceStorage storage(stream);
    Add(storage, kCATE, 1, "abc", "A");
    // The name Z exists, but under another type, so looking it up as kCATE must fail: names count
    // within their type.
    Add(storage, kAAAA, 9, "x", "Z");
    Str255 name;
    char buffer[4];
    CPDataEncoding encoding;
    const std::function<void()> missing[] = {
        [&] { storage.RemoveResource(kCATE, 2); },
        [&] { storage.GetResourceSize(kCATE, 2); },
        [&] { storage.ReadResource(kCATE, 2, encoding, buffer, 4); },
        [&] { storage.GetName(kCATE, 2, name); },
        [&] { storage.GetIDByName(kCATE, P("Z")); },
        [&] { storage.GetIDAt(kCATE, 0); },
        [&] { storage.GetIDAt(kCATE, 2); },
        [&] { storage.WriteResource(kCATE, 2, CPDataEncoding::Native(), "z", 1); },
        [&] { storage.SetName(kCATE, 2, P("B")); },
    };
    // Taken before the failing calls, to prove that neither the missing records nor the duplicate
    // add writes a single byte.
    const std::string before = Content(stream);
    for (const auto& operation : missing)
        EXPECT_EQ(BareCode(operation), 1);
    EXPECT_EQ(BareCode([&] { Add(storage, kCATE, 1, "other"); }), 2);
    EXPECT_EQ(Content(stream), before);
    EXPECT_EQ(Read(storage, kCATE, 1), "abc");
    EXPECT_EQ(storage.CountResources(kCATE), 1);

    // Id 0 is a special case here: it gives an empty name where another missing id throws 1.
    EXPECT_EQ(Bytes(storage.GetName(kCATE, 0, name)), "");
    EXPECT_FALSE(storage.Exists(kCATE, 2));
    EXPECT_FALSE(storage.ExistsNamed(kCATE, P("Z")));
}

TEST(CPStreamResourceStorage, FreedBlocksTakeRecordsOfEqualOrSmallerSize) {
    struct Case {
        std::size_t size;
        bool reused;
    };
    for (const Case c : {Case{10, true}, Case{4, true}, Case{11, false}}) {
        CPHandleStream stream(true, true);
        CPStreamResourceStorage storage(stream);
        Add(storage, kCATE, 1, std::string(10, 'a'));
        Add(storage, kCATE, 2, std::string(10, 'b'));
        // Read after both adds, since the second one makes the index grow and may move the first
        // block.
        const CPStreamResIndex freed = StoredEntry(Content(stream), kCATE, 1);
        storage.RemoveResource(kCATE, 1);

        std::string bytes = Content(stream);
        const CPStreamResIndex free = EntryAt(bytes, 1);  // free entries sort first
        EXPECT_EQ(free.type, 0u);
        EXPECT_EQ(free.id, 0);
        EXPECT_EQ(free.size, 0u);
        EXPECT_EQ(free.changed, 1);
        EXPECT_EQ(free.begin, freed.begin);
        EXPECT_EQ(free.blocSize, 10u);
        EXPECT_FALSE(storage.Exists(kCATE, 1));
        EXPECT_EQ(storage.CountResources(kCATE), 1);

        const std::size_t end = bytes.size();
        Add(storage, kCATE, 3, std::string(c.size, 'c'));
        bytes = Content(stream);
        const CPStreamResIndex placed = StoredEntry(bytes, kCATE, 3);
        EXPECT_EQ(placed.size, c.size);
        if (c.reused) {
            // The free entry itself becomes the new record's entry, so the count stays at 2. The
            // block keeps its full 10 bytes even for a record of 4, which leaves room for a later
            // rewrite.
            EXPECT_EQ(U32At(bytes, 12), 2u) << c.size;
            EXPECT_EQ(placed.begin, freed.begin);
            EXPECT_EQ(placed.blocSize, 10u);
        } else {
            // At the end (the grown index may push it further), the free entry kept.
            EXPECT_EQ(U32At(bytes, 12), 3u);
            EXPECT_GE(placed.begin, end);
            EXPECT_EQ(placed.blocSize, c.size);
            EXPECT_EQ(EntryAt(bytes, 1).type, 0u);
        }
        CPStreamResourceStorage reopened(stream);
        EXPECT_EQ(Read(reopened, kCATE, 3), std::string(c.size, 'c'));
        EXPECT_EQ(Read(reopened, kCATE, 2), std::string(10, 'b'));
    }
}

TEST(CPStreamResourceStorage, RewritingStaysInItsBlockOrMovesAndFreesIt) {
    CPHandleStream stream(true, true);
    CPStreamResourceStorage storage(stream);
    Add(storage, kCATE, 1, std::string(10, 'a'));
    Add(storage, kCATE, 2, std::string(30, 'b'));
    // Both positions are taken once the two records are in, because adding an entry can move
    // blocks.
    const std::uint32_t first = StoredEntry(Content(stream), kCATE, 1).begin;
    const std::uint32_t second = StoredEntry(Content(stream), kCATE, 2).begin;

    // Smaller: in place.
    Write(storage, kCATE, 1, "shorter");
    CPStreamResIndex e = StoredEntry(Content(stream), kCATE, 1);
    EXPECT_EQ(e.begin, first);
    // Only the size shrinks, to the 7 bytes of the new text; the block stays at 10, so the record
    // can grow back to 10 without moving.
    EXPECT_EQ(e.size, 7u);
    EXPECT_EQ(e.blocSize, 10u);

    // Larger, with free room elsewhere: the record and the free entry trade blocks.
    storage.RemoveResource(kCATE, 2);
    // 20 bytes do not fit the record's own block of 10 but do fit the free one of 30. No entry is
    // added, as each of the two takes over the other's block.
    Write(storage, kCATE, 1, std::string(20, 'c'));
    std::string bytes = Content(stream);
    e = StoredEntry(bytes, kCATE, 1);
    EXPECT_EQ(e.begin, second);
    EXPECT_EQ(e.blocSize, 30u);
    EXPECT_EQ(e.size, 20u);
    EXPECT_EQ(U32At(bytes, 12), 2u);
    EXPECT_EQ(EntryAt(bytes, 1).type, 0u);
    EXPECT_EQ(EntryAt(bytes, 1).begin, first);
    EXPECT_EQ(EntryAt(bytes, 1).blocSize, 10u);

    // Larger than any room: to the end, leaving its block free.
    const std::size_t end = bytes.size();
    // 40 bytes fit neither 10 nor 30. The record takes a new block and its old one needs a free
    // entry of its own, so the index grows from two entries to three, two of them free.
    Write(storage, kCATE, 1, std::string(40, 'd'));
    bytes = Content(stream);
    e = StoredEntry(bytes, kCATE, 1);
    EXPECT_GE(e.begin, end);
    EXPECT_EQ(e.blocSize, 40u);
    EXPECT_EQ(U32At(bytes, 12), 3u);
    EXPECT_EQ(EntryAt(bytes, 1).type, 0u);
    EXPECT_EQ(EntryAt(bytes, 2).type, 0u);

    CPStreamResourceStorage reopened(stream);
    EXPECT_EQ(Read(reopened, kCATE, 1), std::string(40, 'd'));
}

TEST(CPStreamResourceStorage, GrowingIndexMovesTheFirstBlockToTheEnd) {
    CPHandleStream stream(true, true);
    CPStreamResourceStorage storage(stream);
    Add(storage, kCATE, 1, std::string(200, 'a'));
    const std::string before = Content(stream);
    const CPStreamResIndex a = StoredEntry(before, kCATE, 1);
    // With one entry the index ends at 152, where the block starts; with two it ends at 284, in
    // the middle of the 200 bytes.
    ASSERT_LT(a.begin, kIndexStart + 2 * kEntry);  // the second entry will cover it

    Add(storage, kCATE, 2, std::string(200, 'b'));
    const std::string bytes = Content(stream);
    const CPStreamResIndex b = StoredEntry(bytes, kCATE, 2);
    const CPStreamResIndex moved = StoredEntry(bytes, kCATE, 1);
    // The new data goes to the old end of the stream, 352, and only then is the covered block
    // copied behind it, to 552, which makes 752 bytes in all. The move must come before the second
    // entry is written, or that entry would overwrite the first record.
    EXPECT_EQ(b.begin, before.size());
    EXPECT_EQ(moved.begin, before.size() + 200);
    EXPECT_EQ(moved.blocSize, 200u);
    EXPECT_EQ(bytes.size(), before.size() + 400);
    EXPECT_EQ(U32At(bytes, 8), b.begin);  // the data offset: the lowest block now
    EXPECT_EQ(bytes.substr(moved.begin, 200), std::string(200, 'a'));

    CPStreamResourceStorage reopened(stream);
    EXPECT_EQ(Read(reopened, kCATE, 1), std::string(200, 'a'));
    EXPECT_EQ(Read(reopened, kCATE, 2), std::string(200, 'b'));
}

TEST(CPStreamResourceStorage, BlocksMovedOutOfTheIndexLandBehindIt) {
    // The stream ends before the grown index does: the block goes right behind the index.
    CPHandleStream stream(true, true);
    CPStreamResourceStorage storage(stream);
    Add(storage, kCATE, 1, "0123456789");
    std::string bytes = Content(stream);
    // The empty storage is 20 bytes long, but the first entry needs space up to 152, so the data
    // starts there and not at the old end.
    EXPECT_EQ(StoredEntry(bytes, kCATE, 1).begin, kIndexStart + kEntry);
    EXPECT_EQ(bytes.size(), kIndexStart + kEntry + 10);

    // Empty records too, mixed with others, without end.
    Add(storage, kCATE, 2, "");
    Add(storage, kCATE, 3, "xy");
    Add(storage, kCATE, 4, "");
    storage.RemoveResource(kCATE, 2);
    Add(storage, kCATE, 5, "");
    bytes = Content(stream);
    const std::size_t indexEnd = kIndexStart + U32At(bytes, 12) * kEntry;
    // Free entries and empty records are held to the same rule as the others, although an empty
    // block has no bytes that the index could overwrite.
    for (std::uint32_t i = 1; i <= U32At(bytes, 12); ++i)
        EXPECT_GE(EntryAt(bytes, i).begin, indexEnd);

    CPStreamResourceStorage reopened(stream);
    EXPECT_EQ(Read(reopened, kCATE, 1), "0123456789");
    EXPECT_EQ(Read(reopened, kCATE, 3), "xy");
    EXPECT_EQ(Read(reopened, kCATE, 4), "");
    EXPECT_EQ(reopened.CountResources(kCATE), 4);
}

// A valid stream with one record to damage.
std::string OneRecordStream() {
    CPHandleStream stream(true, true);
    CPStreamResourceStorage storage(stream);
    Add(storage, kCATE, 1, "abc", "A");
    return Content(stream);
}

TEST(CPStreamResourceStorage, DamagedStreamsAreRefusedUnchanged) {
    const std::string valid = OneRecordStream();
    // 20 + 132 + 3 = 155 bytes; the damaged positions and counts below are chosen against this
    // size.
    ASSERT_EQ(valid.size(), kIndexStart + kEntry + 3);
    const std::size_t entry = kIndexStart;
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::vector<Case> cases = {
        {"header only", valid.substr(0, 16)},
        {"index cut short", valid.substr(0, kIndexStart + 50)},
    };
    // Each case changes one value in a fresh copy of the valid stream, so a refusal can be traced
    // to that value alone.
    const auto patched = [&](const char* what, std::size_t offset, std::uint32_t value) {
        std::string bytes = valid;
        PutU32(bytes, offset, value);
        cases.push_back({what, bytes});
    };
    patched("element size", 16, 100);
    patched("huge count", 12, 0xFFFFFFFFu);
    // Two entries would need 284 bytes, and the stream has 155.
    patched("one entry too many", 12, 2);
    // Offset 118 in an entry is the block's position. 153 plus a block of 3 bytes ends at 156, one
    // past the end.
    patched("block past the end", entry + 118, static_cast<std::uint32_t>(valid.size() - 2));
    patched("position that wraps", entry + 118, 0xFFFFFFF0u);
    // Offset 122 is the record's size: 4 bytes in a block of 3. The next case puts the block at
    // 30, before the end of the index at 152.
    patched("size beyond the block", entry + 122, 4);
    patched("block inside the index", entry + 118, 30);
    std::string longName = valid;
    // Offset 18 is the length byte of the name. From there to the position at 118 are 100 bytes,
    // which is one for the length and 99 for the text.
    longName[entry + 18] = static_cast<char>(200);
    cases.push_back({"name of 200", longName});

    for (const Case& c : cases) {
        CPHandleStream stream = Over(c.bytes);
        EXPECT_EQ(ErrorEntry([&] { CPStreamResourceStorage storage(stream); }), cp_error_text::kGeneral) << c.what;
        EXPECT_EQ(Content(stream), c.bytes) << c.what;
    }
}

TEST(CPStreamResourceStorage, HeadersOfOtherVersionsOpenEmpty) {
    const std::string valid = OneRecordStream();
    struct Case {
        std::size_t offset;
        std::uint32_t value;
        std::int32_t count;
    };
    // Version 2, or a 1 in the second header value, opens without an error but shows no records.
    // Version 0 is still read like version 1, so its record is found.
    for (const Case c : {Case{0, 2, 0}, Case{4, 1, 0}, Case{0, 0, 1}}) {
        std::string bytes = valid;
        PutU32(bytes, c.offset, c.value);
        CPHandleStream stream = Over(bytes);
        CPStreamResourceStorage storage(stream);
        EXPECT_EQ(storage.CountResources(kCATE), c.count) << c.offset << " " << c.value;
    }
}

TEST(CPStreamResourceStorage, StreamThatCannotTakeTheBytesThrowsAndKeepsTheIndex) {
    // Too small for a new storage's header.
    std::vector<char> tiny(12, 0);
    CPPtrStream tinyStream(tiny.data(), 12);
    EXPECT_EQ(ErrorEntry([&] { CPStreamResourceStorage storage(tinyStream); }), cp_error_text::kResource);
    EXPECT_EQ(std::string(tiny.data(), 12), std::string(12, '\0'));

    // A fixed block holding an empty storage: no room for the data, then none for the index.
    const std::string empty = U32(1) + U32(0) + U32(20) + U32(0) + U32(132);
    // In 200 bytes the entry would fit, but new data goes to the stream's end and 200 + 10 is too
    // long, although the bytes from 152 on are unused. In 20 bytes the empty record needs no data
    // room, so it is the entry that fails.
    for (std::size_t size : {std::size_t{200}, std::size_t{20}}) {
        std::vector<char> block(empty.begin(), empty.end());
        block.resize(size);
        const std::vector<char> before = block;
        CPPtrStream fixed(block.data(), static_cast<std::uint32_t>(size));
        CPStreamResourceStorage storage(fixed);
        const std::string data = size == 20 ? "" : "0123456789";
        EXPECT_EQ(ErrorEntry([&] { Add(storage, kCATE, 1, data); }), cp_error_text::kResource) << size;
        EXPECT_EQ(block, before);
        // The failed add must leave no trace in the open storage's own index either, or it would
        // list a record the stream lacks.
        EXPECT_FALSE(storage.Exists(kCATE, 1));
        EXPECT_EQ(storage.CountResources(kCATE), 0);
    }

    // Rewriting beyond a full block fails the same way and keeps the record as it was.
    CPHandleStream grown(true, true);
    {
        CPStreamResourceStorage storage(grown);
        Add(storage, kCATE, 1, std::string(10, 'a'));
        Add(storage, kCATE, 2, std::string(10, 'b'));
        storage.RemoveResource(kCATE, 2);
    }
    std::string full = Content(grown);
    // The fixed stream is exactly as long as its contents, so nothing can be put at the end and
    // only the freed 10 bytes are left. The rewrite with 20 bytes therefore has nowhere to go.
    CPPtrStream fixed(full.data(), static_cast<std::uint32_t>(full.size()));
    CPStreamResourceStorage storage(fixed);
    const std::string before = full;
    EXPECT_EQ(ErrorEntry([&] { Write(storage, kCATE, 1, std::string(20, 'c')); }), cp_error_text::kResource);
    EXPECT_EQ(full, before);
    EXPECT_EQ(Read(storage, kCATE, 1), std::string(10, 'a'));

    // What fits in freed room succeeds.
    Add(storage, kCATE, 3, std::string(8, 'd'));
    CPPtrStream again(full.data(), static_cast<std::uint32_t>(full.size()));
    CPStreamResourceStorage reopened(again);
    EXPECT_EQ(Read(reopened, kCATE, 3), std::string(8, 'd'));
    EXPECT_EQ(Read(reopened, kCATE, 1), std::string(10, 'a'));
}

TEST(CPStreamResourceStorage, UniqueIDsAreNeverZeroNorHeld) {
    CPHandleStream stream(true, true);
    CPStreamResourceStorage storage(stream);
    std::set<std::int16_t> given;
    for (int i = 0; i < 40; ++i) {
        const std::int16_t id = storage.GetUniqueID(kCATE);
        EXPECT_NE(id, 0);
        EXPECT_FALSE(storage.Exists(kCATE, id));
        given.insert(id);
        // Each id is put to use before the next is asked for; otherwise the storage would be free
        // to offer the same one again.
        Add(storage, kCATE, id, "x");
    }
    EXPECT_EQ(given.size(), 40u);
}

TEST(CPStreamResourceStorage, DumpListsTheHeaderAndEveryEntry) {
    CPHandleStream stream(true, true);
    CPStreamResourceStorage storage(stream);
    // The length is given because the text holds a zero byte, which would otherwise end it after
    // one character.
    Add(storage, kCATE, 7, std::string("\x2A\x00zz", 4), "Loyer");
    Add(storage, kCATE, 8, std::string("\x01\x01zz", 4), "Bail");
    // The removed record stays in the listing as an Empty line with id 0 and size 0, while its old
    // name and the bytes of its block are still there to be shown.
    storage.RemoveResource(kCATE, 8);
    const std::string bytes = Content(stream);
    const CPStreamResIndex free = EntryAt(bytes, 1);
    const CPStreamResIndex kept = EntryAt(bytes, 2);

    CPHandleStream text(true, true);
    CPTabCrStream out(text, true);
    storage.DumpIndex(out);
    const auto n = [](std::uint64_t v) { return std::to_string(v); };
    // End is the position plus the block size, not the record size, so the free entry still spans
    // 4 bytes. Val1 is the block's first two bytes as a native 16-bit number: 01 01 gives 257, and
    // 2A 00 gives 42 with the low byte first.
    const std::string expected =
        "Version :\t1\r"
        "Data Offset :\t" + n(U32At(bytes, 8)) + "\r"
        "Index Size :\t2\r"
        "No\tMarker\tType\tID\tBegin\tSize\tBlocSize\tEnd\tChanged\tVal1\tName\r"
        "1\t?\tEmpty\t0\t" + n(free.begin) + "\t0\t4\t" + n(free.begin + 4) + "\tY\t257\tBail\r"
        "2\t?\tCATE\t7\t" + n(kept.begin) + "\t4\t4\t" + n(kept.begin + 4) + "\tY\t42\tLoyer\r";
    EXPECT_EQ(Content(text), expected);
}

}  // namespace
}  // namespace cp_stream_resource_storage_test
