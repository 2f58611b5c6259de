/*
 * Checks the record set over in-memory storages: conversion between records and stored bytes,
 * naming, change messages, removal, the stream form, copying and merging, and the array, handle
 * and data object forms. Most tests build a storage, put a set on it, act, and then compare the
 * stored bytes or the messages a listener took. Messages read as "number:argument", and taking
 * them empties the list, so each check sees what happened since the one before. A storage that
 * refuses writes once armed brings out the failure paths. Errors come in two kinds, a CPException
 * or a bare 16-bit code, and the tests tell them apart.
 */
#include "framework/storage/sets/CPResourceSet.h"

#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/storage/sets/CPResourceIndex.h"
#include "tests/framework/storage/sets/SetsTesting.h"
#include "tests/testing/StreamTesting.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace testing_sets;
using testing_stream::Content;
using testing_stream::Over;

constexpr OSType kType = FourCC("CATE");
constexpr std::uint32_t kVariable = CPResourceSet::kVariableSize;

// The name goes through a local copy, so if the set numbers it to keep it unique the caller does
// not see that here and must ask NameOf. Data is passed with its length and may hold NULs.
std::int16_t AddNamed(CPResourceSet& set, const std::string& name, const std::string& data = "") {
    const std::int16_t id = set.GetUniqueID();
    CPPString text = P(name);
    set.Add(id, text, data.data(), static_cast<std::uint32_t>(data.size()));
    return id;
}

// Takes the size ReadRecord returns as the length of the record instead of relying on the length
// of the buffer.
std::string DataOf(CPResourceSet& set, std::int16_t id) {
    std::vector<std::uint8_t> record;
    const std::uint32_t size = set.ReadRecord(id, record);
    return std::string(record.begin(), record.begin() + size);
}

// Compares padding as well as fields, so it also notices stray bytes that a field by field
// comparison would pass over.
bool SameLoyer(const Loyer& a, const Loyer& b) {
    return std::memcmp(&a, &b, sizeof(Loyer)) == 0;
}

// A set that accepts repeated names, as the order and preference sets do.
class RepeatingSet : public CPResourceSet {
public:
    using CPResourceSet::CPResourceSet;
    // Add asks this before numbering a name; with false a second "Vue" stays "Vue".
    bool WantsUniqueNames() override { return false; }
};

// Conversion.

struct ConversionCase {
    const char* what;
    CPDataEncoding encoding;
    std::string stored;
};

TEST(TypedResourceSet, ConvertsACopyToTheStorageEncodingAndBackOnReading) {
    Loyer record = MakeLoyer(2, 0x01020304, "\x8E" "t\x8E");  // "été" in Mac Roman
    // Above 2147483647, so a conversion that treated the field as signed would go wrong.
    record.due = 3000000000u;
    const std::string label = std::string("\x03\x8Et\x8E", 4) + std::string(8, '\0');
    const std::string windowsLabel = std::string("\x03\xE9t\xE9", 4) + std::string(8, '\0');
    // The Windows form differs in three ways. Integers are little-endian. The label changes from
    // Mac Roman to Windows text, é going from 8E to E9 while the length byte stays 3. And due is
    // stored as 0x36AAAD80, or 917155200, which is 3000000000 less 2082844800, the seconds between
    // the 1904 and 1970 epochs.
    const ConversionCase cases[] = {
        {"big-endian", CPDataEncoding::BigEndian(),
         BE16(2) + BE16(0) + BE32(0x01020304) + BE32(3000000000u) + label},
        {"Windows", CPDataEncoding::Windows(),
         std::string("\x02\x00\x00\x00\x04\x03\x02\x01", 8) + std::string("\x80\xAD\xAA\x36", 4) + windowsLabel},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.what);
        EncodedStorage storage(c.encoding);
        CPResourceSet_T<Loyer> set(&storage, kType, LoyerConverter());
        const Loyer before = record;
        CPPString name = P("Loyer");
        set.Add(128, name, record);
        EXPECT_TRUE(SameLoyer(record, before)) << "the caller's record is never changed";
        EXPECT_EQ(StoredBytes(storage, kType, 128), c.stored);

        Loyer read;
        set.Get(128, read);
        EXPECT_TRUE(SameLoyer(read, before));

        // Set must convert as Add does: the value comes back as 5 and the stored record keeps its
        // full size.
        record.amount = 5;
        set.Set(128, record);
        set.Get(128, read);
        EXPECT_EQ(read.amount, 5u);
        EXPECT_EQ(StoredBytes(storage, kType, 128).size(), sizeof(Loyer));
        // The record is shared by the cases, so the amount is put back; otherwise the next case
        // would store 5 and miss its expected bytes.
        record.amount = 0x01020304;
    }
}

TEST(TypedResourceSet, NativeStorageStoresTheCallersBytesWithoutConverting) {
    // Both directions bump the same counter, so 0 at the end shows that neither Add, Set nor Get
    // called the converter when the storage already uses the native order.
    int conversions = 0;
    CPRecordConverter_T<Loyer> counting{[&](Loyer&, const CPDataEncoding&) { ++conversions; },
                                        [&](Loyer&, const CPDataEncoding&) { ++conversions; }};
    CocoaResourceStorage storage(false);
    CPResourceSet_T<Loyer> set(&storage, kType, counting);
    const Loyer record = MakeLoyer(4, 99, "Eau");
    CPPString name = P("Eau");
    set.Add(7, name, record);
    set.Set(7, record);
    Loyer read;
    set.Get(7, read);
    EXPECT_EQ(conversions, 0);
    EXPECT_TRUE(SameLoyer(read, record));
    EXPECT_EQ(StoredBytes(storage, kType, 7), std::string(reinterpret_cast<const char*>(&record), sizeof record));
}

// A 64-bit id and a 16-bit flag, 6 bytes of padding after them, made where memory held other
// bytes: the padding holds those.
struct Kept {
    std::int64_t id;
    std::int16_t flag;
};

// The memset comes before the two assignments, so bytes 10 to 15 keep A5. If the set stored the
// record as it lies in memory, those bytes would show up in the storage.
Kept KeptOverOldBytes(std::int64_t id, std::int16_t flag) {
    Kept record;
    std::memset(static_cast<void*>(&record), 0xA5, sizeof record);
    record.id = id;
    record.flag = flag;
    return record;
}

// Starts from 16 zero bytes and copies the two fields over them, 8 bytes at offset 0 and 2 at
// offset 8. The last 6 stay zero, which is the form the storage must hold.
std::string KeptBytes(std::int64_t id, std::int16_t flag) {
    std::string bytes(16, '\0');
    std::memcpy(bytes.data(), &id, 8);
    std::memcpy(bytes.data() + 8, &flag, 2);
    return bytes;
}

// Whichever way a record reaches the storage, its padding is stored as zeros, the rest as it is.
TEST(TypedResourceSet, PaddingIsStoredAsZerosWhicheverWayTheRecordIsWritten) {
    const Kept record = KeptOverOldBytes(0x0102030405060708, 0x0A0B);
    const std::string expected = KeptBytes(0x0102030405060708, 0x0A0B);
    CPPString name = P("Etat");
    // Each way runs on a fresh set and must leave record 7 with the same bytes. Those that
    // overwrite add a blank record first, because they are about replacing data and not about
    // creating it.
    const struct {
        const char* way;
        std::function<void(CPResourceSet_T<Kept>&)> write;
    } cases[] = {
        {"added", [&](CPResourceSet_T<Kept>& set) { set.Add(7, name, record); }},
        {"added at", [&](CPResourceSet_T<Kept>& set) { set.AddAt(0, 7, name, record); }},
        {"put anew", [&](CPResourceSet_T<Kept>& set) { set.Put(7, name, record); }},
        {"rewritten",
         [&](CPResourceSet_T<Kept>& set) {
             set.Add(7, name, Kept{});
             set.Set(7, record);
         }},
        {"put over", [&](CPResourceSet_T<Kept>& set) {
             set.Add(7, name, Kept{});
             set.Put(7, name, record);
         }},
        {"written in the storage's encoding",
         [&](CPResourceSet_T<Kept>& set) {
             // Asks the set for its encoding and writes in that one, so the direct write has
             // nothing to convert and still has to clear the padding.
             set.Add(7, name, Kept{});
             CPDataEncoding encoding;
             set.GetEncoding(encoding);
             set.WriteResource(7, encoding, record);
         }},
        {"put through the untyped form",
         [&](CPResourceSet_T<Kept>& set) {
             // Through the base class the call carries a bare pointer and a size. The typed set
             // behind it must still know where the padding lies.
             CPResourceSet& untyped = set;
             untyped.Put(7, name, &record, sizeof record);
         }},
    };
    for (const auto& c : cases) {
        // This set has no converter, so the fields keep the native order under both encodings and
        // a single expected value serves for the two.
        for (const CPDataEncoding encoding : {CPDataEncoding::Native(), CPDataEncoding::BigEndian()}) {
            EncodedStorage storage(encoding);
            CPResourceSet_T<Kept> set(&storage, kType);
            c.write(set);
            EXPECT_EQ(StoredBytes(storage, kType, 7), expected) << c.way;
        }
    }
}

// A whole block aligned for its record is read and converted in place, any other through a copy:
// both give and store what the typed forms do, and leave the caller's block as it was.
TEST(TypedResourceSet, UntypedBlocksAtEveryAlignmentStoreConvertAndReadAlike) {
    Loyer record = MakeLoyer(2, 0x01020304, "\x8E" "t\x8E");
    record.due = 3000000000u;
    // Big-endian storage makes the conversion visible on a little-endian host; with native storage
    // the stored bytes would equal the caller's and prove little.
    EncodedStorage storage(CPDataEncoding::BigEndian());
    CPResourceSet_T<Loyer> set(&storage, kType, LoyerConverter());
    CPResourceSet& untyped = set;
    CPPString name = P("Loyer");
    set.Add(1, name, record);
    // The typed form's result is the reference that the untyped forms are compared with at each
    // offset.
    const std::string stored = StoredBytes(storage, kType, 1);
    constexpr std::size_t kAlign = alignof(std::max_align_t);
    // Offset 0 is fully aligned and the others shift the block one byte at a time, so blocks fit
    // and unfit for direct use both occur.
    for (std::size_t offset = 0; offset < kAlign; ++offset) {
        SCOPED_TRACE(offset);
        // The spare kAlign bytes leave room for a whole record at the largest offset, and alignas
        // makes the offsets mean real alignments.
        alignas(kAlign) std::uint8_t block[sizeof(Loyer) + kAlign] = {};
        std::uint8_t* at = block + offset;
        std::memcpy(at, &record, sizeof record);
        // Ids start at 10 to keep clear of record 1, and each name carries its offset, so no name
        // is taken and Add has nothing to number.
        const auto id = static_cast<std::int16_t>(10 + offset);
        CPPString numbered = P("Loyer " + std::to_string(offset));
        untyped.Add(id, numbered, at, sizeof(Loyer), nullptr);
        EXPECT_EQ(StoredBytes(storage, kType, id), stored);
        EXPECT_EQ(std::memcmp(at, &record, sizeof record), 0) << "the caller's block is never changed";

        // Clears the block so that the comparison after Get can succeed only if Get wrote the
        // bytes.
        std::memset(block, 0, sizeof block);
        untyped.Get(id, at, sizeof(Loyer));
        EXPECT_EQ(std::memcmp(at, &record, sizeof record), 0);

        untyped.Set(id, at, sizeof(Loyer));
        EXPECT_EQ(StoredBytes(storage, kType, id), stored);
        EXPECT_EQ(std::memcmp(at, &record, sizeof record), 0) << "the caller's bytes stay as they were";

        // These two work directly on the caller's block, unlike Add and Set, which leave it alone.
        // Converting there and back must restore the original bytes.
        untyped.ConvertToStorage(id, at, sizeof(Loyer), CPDataEncoding::BigEndian());
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(at), sizeof(Loyer)), stored);
        untyped.ConvertFromStorage(id, at, sizeof(Loyer), CPDataEncoding::BigEndian());
        EXPECT_EQ(std::memcmp(at, &record, sizeof record), 0);
    }
}

// Forty bytes whose defaults show where a short stored record ends.
struct Wide {
    std::uint32_t words[10] = {0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9};
};

// Swapping the bytes of a word twice gives the word back, so this one function serves as converter
// in both directions.
void SwapWide(Wide& record, const CPDataEncoding& encoding) {
    if (CPDataEncoding::SwapsIntegers(encoding))
        for (std::uint32_t& word : record.words)
            word = SwapInt32(word);
}

TEST(TypedResourceSet, ShortStoredRecordKeepsTheTypesDefaultsInItsTail) {
    EncodedStorage storage;
    std::string stored;
    for (std::uint32_t i = 0; i < 7; ++i)
        stored += BE32(100 + i);
    // Seven words make 28 bytes and these two end the record in the middle of words[7], so the
    // short record does not stop at a field boundary.
    stored += BE16(0x7777);  // 30 bytes
    StoreBytes(storage, kType, 128, "Ancien", stored);

    CPResourceSet_T<Wide> set(&storage, kType, {SwapWide, SwapWide});
    Wide record;
    set.Get(128, record);
    for (std::uint32_t i = 0; i < 7; ++i)
        EXPECT_EQ(record.words[i], 100 + i);
    const Wide defaults;
    // Byte 30 is halfway through words[7]. Where the host swaps, converting that word whole would
    // move the stored 77 77 into bytes 30 and 31, so the defaults must hold there after the
    // conversion and not just before it.
    EXPECT_EQ(std::memcmp(reinterpret_cast<const char*>(&record) + 30, reinterpret_cast<const char*>(&defaults) + 30,
                          10),
              0)
        << "the last 10 bytes keep the defaults";

    // Through the untyped form on the same set: the size given is ignored.
    Wide other;
    CPResourceSet& untyped = set;
    untyped.Get(128, &other, 1);
    EXPECT_EQ(std::memcmp(&other, &record, sizeof(Wide)), 0);
}

// Names.

struct UniqueCase {
    // The names in taken are added first, in order; proposed is then made unique and must come out
    // as result.
    const char* what;
    std::vector<std::string> taken;
    std::string proposed;
    std::string result;
};

TEST(ResourceSetNames, MakeUniqueNameAppendsTheFirstFreeNumber) {
    std::vector<std::string> oneToNine{"Loyer"};
    for (int i = 1; i <= 9; ++i)
        oneToNine.push_back("Loyer " + std::to_string(i));
    std::vector<std::string> oneToNinetyNine{"Loyer"};
    for (int i = 1; i <= 99; ++i)
        oneToNinetyNine.push_back("Loyer " + std::to_string(i));
    const std::string longName(255, 'x');
    // Numbers are tried from 1 up and the first free one wins, so a gap is filled. An existing
    // number is not parsed: "Loyer 1" becomes "Loyer 1 1". A name that differs in case counts as
    // free. A name of 255 characters is cut to 250 before the suffix, which keeps the result
    // within what a length byte can express.
    const UniqueCase cases[] = {
        {"free", {"Eau"}, "Loyer", "Loyer"},
        {"taken", {"Loyer"}, "Loyer", "Loyer 1"},
        {"one taken", {"Loyer", "Loyer 1"}, "Loyer", "Loyer 2"},
        {"a gap", {"Loyer", "Loyer 2"}, "Loyer", "Loyer 1"},
        {"one to nine taken", oneToNine, "Loyer", "Loyer 10"},
        {"one to ninety-nine taken", oneToNinetyNine, "Loyer", "Loyer 100"},
        {"numbered name taken", {"Loyer 1"}, "Loyer 1", "Loyer 1 1"},
        {"case differs", {"loyer"}, "Loyer", "Loyer"},
        {"255 characters", {longName}, longName, std::string(250, 'x') + " 1"},
    };
    for (const UniqueCase& c : cases) {
        SCOPED_TRACE(c.what);
        CocoaResourceStorage storage(false);
        CPResourceSet set(&storage, kType, kVariable);
        for (const std::string& name : c.taken)
            AddNamed(set, name);
        CPPString name = P(c.proposed);
        set.MakeUniqueName(name);
        EXPECT_EQ(Bytes(name), c.result);
    }
}

TEST(ResourceSetNames, AddMakesTheCallersNameUniqueUnlessTheSetAcceptsRepeats) {
    CocoaResourceStorage storage(false);
    CPResourceSet set(&storage, kType, kVariable);
    AddNamed(set, "Loyer");
    CPPString name = P("Loyer");
    // The null pointer goes with size 0: a record may be a name without data. The name is not a
    // copy here because the test checks that Add writes the numbered name back into the caller's
    // string.
    set.Add(50, name, nullptr, 0);
    EXPECT_EQ(Bytes(name), "Loyer 1");
    EXPECT_EQ(NameOf(set, 50), "Loyer 1");

    // Uses another resource type, so that the two sets on this storage do not see each other's
    // records.
    RepeatingSet repeating(&storage, FourCC("PREF"), kVariable);
    AddNamed(repeating, "Vue");
    EXPECT_EQ(NameOf(repeating, AddNamed(repeating, "Vue")), "Vue");
}

TEST(ResourceSetNames, RenamingMakesOnlyAChangedNameUniqueAndAlwaysBroadcasts) {
    CocoaResourceStorage storage(false);
    CPResourceSet set(&storage, kType, kVariable);
    const std::int16_t loyer = AddNamed(set, "Loyer");
    const std::int16_t eau = AddNamed(set, "Eau");
    RecordingListener listener(set);
    set.SetChanged(false);

    // Giving a record the name it already has must not turn it into "Loyer 1" by matching itself.
    // The set is still marked changed and the message still goes out, as a listener may count on
    // one for each call.
    CPPString same = P("Loyer");
    set.SetName(loyer, same);
    EXPECT_EQ(NameOf(set, loyer), "Loyer");
    EXPECT_TRUE(set.IsChanged());

    CPPString taken = P("Loyer");
    set.SetName(eau, taken);
    EXPECT_EQ(Bytes(taken), "Loyer 1");
    EXPECT_EQ(NameOf(set, eau), "Loyer 1");

    // Only the case changes. Names that differ in case are distinct to the set, so the new
    // spelling is stored without a number.
    CPPString lower = P("loyer");
    set.SetName(loyer, lower);
    EXPECT_EQ(NameOf(set, loyer), "loyer");
    const std::string renamedLoyer = "6:" + std::to_string(loyer);
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{renamedLoyer, "6:" + std::to_string(eau), renamedLoyer}));
}

// Write-or-add.

TEST(ResourceSetPut, RewritesRenamesOrAddsAndReportsWhetherItStored) {
    // The refusing storage wraps a working one and lets calls through until it is armed, so the
    // first cases store normally and the last one fails.
    CocoaResourceStorage memory(false);
    RefusingStorage storage(&memory);
    CPResourceSet set(&storage, kType, kVariable);
    const std::int16_t id = AddNamed(set, "\x83lectricit\x8E", "old");
    RecordingListener listener(set);
    const std::string written = "5:" + std::to_string(id);

    // Put compares names without regard to accents or case. A match rewrites the data alone, keeps
    // the stored spelling and sends message 5 but not 6.
    EXPECT_TRUE(set.Put(id, P("Electricite"), "new", 3));  // differs in accents only
    EXPECT_EQ(NameOf(set, id), "\x83lectricit\x8E");
    EXPECT_EQ(DataOf(set, id), "new");
    EXPECT_EQ(listener.Take(), std::vector<std::string>{written});

    EXPECT_TRUE(set.Put(id, P("ELECTRICITE"), "new", 3));  // case and accents only
    EXPECT_EQ(NameOf(set, id), "\x83lectricit\x8E");
    listener.Take();

    // A different name means two steps, the data first and then the name, so listeners get 5
    // followed by 6. An unknown id, as with 300 below, is added and sends 4 alone.
    EXPECT_TRUE(set.Put(id, P("Gaz"), "gaz", 3));
    EXPECT_EQ(NameOf(set, id), "Gaz");
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{written, "6:" + std::to_string(id)}));

    EXPECT_TRUE(set.Put(300, P("Eau"), "e", 1));
    EXPECT_EQ(listener.Take(), std::vector<std::string>{"4:300"});

    storage.armed = true;
    // Starts as true so that the false checked below must come from Put. The refusal is turned
    // into that result instead of an exception, and it leaves neither a record nor a message.
    bool stored = true;
    EXPECT_NO_THROW(stored = set.Put(301, P("Refus"), "r", 1));
    EXPECT_FALSE(stored);
    EXPECT_FALSE(set.Exists(301));
    EXPECT_TRUE(listener.Take().empty());
}

// Removal.

TEST(ResourceSetRemove, SendsSevenWithTheIdThenEightWithTheFormerPosition) {
    CocoaResourceStorage storage(false);
    CPResourceSet set(&storage, kType, kVariable);
    AddNamed(set, "A");
    const std::int16_t b = AddNamed(set, "B");
    AddNamed(set, "C");
    RecordingListener listener(set);
    // Records during each message whether the record is still there. On 7 it must be, so that a
    // listener can still look at it; on 8 it is gone, and the argument is the position it held,
    // counted from 1: B was second, hence "8:2".
    std::vector<bool> existedDuring;
    listener.onMessage = [&](std::int32_t, void*) { existedDuring.push_back(set.Exists(b)); };

    set.Remove(b);
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{"7:" + std::to_string(b), "8:2"}));
    EXPECT_EQ(existedDuring, (std::vector<bool>{true, false}));
    EXPECT_EQ(set.CountResources(), 2);

    // An id the set does not know throws the bare code 1, and a failed removal sends no message.
    EXPECT_EQ(BareCodeOf([&] { set.IndexOf(b); }), 1);
    EXPECT_EQ(BareCodeOf([&] { set.Remove(b); }), 1);
    EXPECT_TRUE(listener.Take().empty());
}

TEST(ResourceSetMessages, EveryChangeBroadcastsItsNumberAndSetsTheChangedFlag) {
    CocoaResourceStorage storage(false);
    CPResourceSet set(&storage, kType, kVariable);
    RecordingListener listener(set);
    // Numbers 2 and 3 bracket a series of changes and 9 and 10 a series of index changes, without
    // an argument. Between them 4 reports an added record and 5 a rewritten one, with the id.
    set.BeginChanges();
    CPPString name = P("Eau");
    set.Add(9, name, "a", 1);
    set.Set(9, "b", 1);
    set.EndChanges();
    set.BeginIndexChanges();
    set.EndIndexChanges();
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{"2", "4:9", "5:9", "3", "9", "10"}));
    EXPECT_TRUE(set.IsChanged());

    // With broadcasting off the write still takes place; it is the message that is held back.
    set.SetBroadcasting(false);
    set.Set(9, "c", 1);
    EXPECT_TRUE(listener.Take().empty());
}

TEST(ResourceSetRemove, StorageThatRefusesAnAddLeavesTheIndexAsItWas) {
    CocoaResourceStorage memory(false);
    RefusingStorage storage(&memory);
    CPResourceSet set(&storage, kType, kVariable);
    CPSortedResourceIndex index(&set);
    AddNamed(set, "B");
    AddNamed(set, "D");
    RecordingListener listener(set);
    storage.armed = true;

    // The index keeps its own list of records. If the set told it about id 77 before the storage
    // had accepted the record, the index would count three where the set has two.
    CPPString name = P("C");
    EXPECT_THROW(set.Add(77, name, nullptr, 0), CPException);
    EXPECT_EQ(index.Count(), set.CountResources());
    EXPECT_EQ(BareCodeOf([&] { index.IndexOf(77); }), 1);
    EXPECT_TRUE(listener.Take().empty());
}

// Stream form.

TEST(ResourceSetStream, WritesTheStreamFormInTheStreamsByteOrder) {
    CocoaResourceStorage storage(false);
    CPResourceSet set(&storage, kType, kVariable);
    CPPString eau = P("Eau");
    set.Add(128, eau, "AB", 2);
    CPPString gaz = P("Gaz");
    set.Add(129, gaz, nullptr, 0);
    set.SetChanged(false);

    // The form opens with a 4-byte version, a 2-byte count and a 4-byte record size, 0 for sets of
    // variable size. Each record follows as a 4-byte data size, a 2-byte id, the name with its
    // length byte, and the data.
    CPHandleStream stream(true, true);
    set.WriteToStream(stream, CPDataEncoding::BigEndian());
    // The literals are split after \x03 because the E of "Eau" is a hexadecimal digit and would
    // otherwise join the escape.
    EXPECT_EQ(Content(stream), BE32(1) + BE16(2) + BE32(0) + BE32(2) + BE16(128) + "\x03" "EauAB" + BE32(0) +
                                   BE16(129) + "\x03" "Gaz");
    // The flag was lowered before writing, so writing the stream is what raised it.
    EXPECT_TRUE(set.IsChanged());

    // A typed set converts each record to the stream's encoding.
    CPResourceSet_T<Loyer> typed(&storage, FourCC("LOYR"), LoyerConverter());
    CPPString loyer = P("Loyer");
    const Loyer record = MakeLoyer(1, 2);
    typed.Add(5, loyer, record);
    CPHandleStream typedStream(true, true);
    typed.WriteToStream(typedStream, CPDataEncoding::BigEndian());
    // The expected data is made with the same converter on a copy. The header now gives the fixed
    // size, and each record repeats its own size all the same.
    Loyer converted = record;
    LoyerToStorage(converted, CPDataEncoding::BigEndian());
    EXPECT_EQ(Content(typedStream), BE32(1) + BE16(1) + BE32(sizeof(Loyer)) + BE32(sizeof(Loyer)) + BE16(5) +
                                        "\x05Loyer" +
                                        std::string(reinterpret_cast<const char*>(&converted), sizeof converted));
}

// The big-endian stream form of two typed records: 128 "Loyer" and 129 "Eau".
std::string TwoRecordStream() {
    // The records come from a real set and not from handwritten bytes, so the reading tests follow
    // the form that WriteToStream produces.
    CocoaResourceStorage source(false);
    CPResourceSet_T<Loyer> from(&source, kType, LoyerConverter());
    CPPString a = P("Loyer"), b = P("Eau");
    from.Add(128, a, MakeLoyer(1, 100, "un"));
    from.Add(129, b, MakeLoyer(2, 200, "deux"));
    CPHandleStream stream(true, true);
    from.WriteToStream(stream, CPDataEncoding::BigEndian());
    return Content(stream);
}

TEST(ResourceSetStream, ReadingAddsNewRecordsAndRenamesAndRewritesKnownOnes) {
    CPHandleStream stream = Over(TwoRecordStream());

    EncodedStorage target;
    CPResourceSet_T<Loyer> to(&target, kType, LoyerConverter());
    CPPString old = P("Ancien");
    to.Add(129, old, MakeLoyer(9, 9));
    RecordingListener listener(to);
    to.ReadFromStream(stream, CPDataEncoding::BigEndian());

    // The record unknown to the target is added with a single message 4. The known one keeps its
    // id, is renamed and then rewritten, so 6 comes before 5. The whole reading stands between 2
    // and 3.
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{"2", "4:128", "6:129", "5:129", "3"}));
    Loyer read;
    to.Get(129, read);
    EXPECT_TRUE(SameLoyer(read, MakeLoyer(2, 200, "deux")));
    EXPECT_EQ(NameOf(to, 129), "Eau");
    to.Get(128, read);
    EXPECT_TRUE(SameLoyer(read, MakeLoyer(1, 100, "un")));
}

TEST(ResourceSetStream, NewerVersionThrowsSixAndSendsNothing) {
    CocoaResourceStorage storage(false);
    CPResourceSet set(&storage, kType, kVariable);
    RecordingListener listener(set);
    // The set writes version 1, so 2 is newer than it can read. The version is checked before the
    // series opens, which is why not even message 2 is sent, and the error is a bare code instead
    // of a CPException.
    CPHandleStream stream = Over(BE32(2) + BE16(1) + BE32(0) + BE32(0) + BE16(5) + "\x01x");
    EXPECT_EQ(BareCodeOf([&] { set.ReadFromStream(stream, CPDataEncoding::BigEndian()); }), 6);
    EXPECT_TRUE(listener.Take().empty());
    EXPECT_EQ(set.CountResources(), 0);
}

struct DamagedStream {
    const char* what;
    std::string bytes;
    int recordsKept;
    // Whether the reading got past the version. If so, the opening message 2 must be matched by a
    // closing 3 even though the reading fails, or listeners would stay inside the series.
    bool sendsSeries;
};

TEST(ResourceSetStream, CountsTheBytesCannotHoldThrowTheGeneralErrorAndReadNothingPastThem) {
    const std::string head = BE32(1);
    const std::string good = BE32(2) + BE16(128) + "\x03" "Eau" + "AB";
    // FFFF is -1 as a signed count. A count of 5 needs at least 35 bytes but 12 follow, so it is
    // refused before the first record, which is whole, gets read. In the last case the count of 2
    // is plausible: the first record is stored and kept, and the second claims 9 bytes where 2
    // remain.
    const DamagedStream cases[] = {
        {"shorter than the version", std::string(2, '\0'), 0, false},
        {"header cut", head + std::string(1, '\0'), 0, true},
        {"negative count", head + BE16(0xFFFF) + BE32(0) + good, 0, true},
        {"count beyond the bytes", head + BE16(5) + BE32(0) + good, 0, true},
        {"record size beyond the bytes", head + BE16(1) + BE32(0) + BE32(1000) + BE16(128) + "\x03" "EauAB", 0, true},
        {"name beyond the bytes", head + BE16(1) + BE32(0) + BE32(0) + BE16(128) + "\x32" "Eau", 0, true},
        {"second record cut", head + BE16(2) + BE32(0) + good + BE32(9) + BE16(129) + "\x01" "G" + "xy", 1, true},
    };
    for (const DamagedStream& c : cases) {
        SCOPED_TRACE(c.what);
        CocoaResourceStorage storage(false);
        CPResourceSet set(&storage, kType, kVariable);
        RecordingListener listener(set);
        CPHandleStream stream = Over(c.bytes);
        EXPECT_TRUE(ThrowsGeneralError([&] { set.ReadFromStream(stream, CPDataEncoding::BigEndian()); }));
        EXPECT_EQ(set.CountResources(), c.recordsKept);
        const std::vector<std::string> messages = listener.Take();
        if (c.sendsSeries) {
            ASSERT_FALSE(messages.empty());
            EXPECT_EQ(messages.front(), "2");
            EXPECT_EQ(messages.back(), "3");
        } else {
            EXPECT_TRUE(messages.empty());
        }
    }
}

// A record of the stream form as its bytes give it.
struct StreamRecord {
    std::int16_t id;
    std::string name;
    std::string data;
};

// The records a big-endian stream of the set's form holds whole, in order, read on their own terms:
// reading stops at the first record the bytes do not hold, and a count the bytes cannot hold at
// seven bytes a record at least gives none.
std::vector<StreamRecord> WholeRecords(const std::string& bytes) {
    std::size_t at = 0;
    // Either takes all n bytes and moves on, or takes nothing and leaves the position and out as
    // they were. Since at never passes the end, the subtraction cannot wrap.
    const auto take = [&](std::size_t n, std::string& out) {
        if (bytes.size() - at < n)
            return false;
        out = bytes.substr(at, n);
        at += n;
        return true;
    };
    // Folds the bytes from the highest down: 01 02 gives 0x0102. Reading them as unsigned char
    // matters, since a signed byte of 80 or more would fill the upper bits.
    const auto number = [](const std::string& field) {
        std::uint32_t value = 0;
        for (const unsigned char c : field)
            value = value << 8 | c;
        return value;
    };
    std::vector<StreamRecord> records;
    std::string version, count, fixedSize;
    // The fixed size is read only to step over it. Version 0 is accepted like 1, and a higher one
    // gives no records.
    if (!take(4, version) || number(version) > 1 || !take(2, count) || !take(4, fixedSize))
        return records;
    const auto n = static_cast<std::int16_t>(number(count));
    // Seven bytes are the least a record takes: 4 for the size, 2 for the id and 1 for the length
    // of an empty name. With 70 bytes left a count of 10 passes and 11 does not.
    if (n < 0 || 7u * static_cast<std::size_t>(n) > bytes.size() - at)
        return records;
    for (std::int16_t i = 0; i < n; ++i) {
        std::string size, id, length, name, data;
        // The parts are taken in stream order and the first that is missing ends the reading, so a
        // half-read record is never added to the list.
        if (!take(4, size) || !take(2, id) || !take(1, length) ||
            !take(static_cast<unsigned char>(length[0]), name) || !take(number(size), data))
            break;
        // The in-memory storage keeps a name up to its first NUL, as texts are.
        records.push_back({static_cast<std::int16_t>(number(id)), name.substr(0, name.find('\0')), data});
    }
    return records;
}

// A loyer's stream bytes as the set keeps them: an empty record takes the type's defaults.
std::string FromBigEndianLoyer(const std::string& data) {
    // Left with its defaults when the data is empty, as a record without bytes carries no field to
    // overwrite them.
    Loyer record;
    if (data.empty())
        return std::string(reinterpret_cast<const char*>(&record), sizeof record);
    if (data.size() != sizeof(Loyer))
        return data;  // no damage of one byte gives another size that the bytes can hold
    std::memcpy(static_cast<void*>(&record), data.data(), sizeof record);
    LoyerFromStorage(record, CPDataEncoding::BigEndian());
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

TEST(ResourceSetStream, EveryCutOrDamagedByteOfAStreamGivesAnErrorOrRecordsNeverAnythingElse) {
    const std::string bytes = TwoRecordStream();

    std::vector<std::string> variants;
    // The two records make a stream of 80 bytes: 10 of header, then 36 and 34. That gives 80 cuts,
    // from the empty stream up to one byte short, and three damaged copies for each byte, 320
    // variants in all.
    for (std::size_t length = 0; length < bytes.size(); ++length)
        variants.push_back(bytes.substr(0, length));
    for (std::size_t i = 0; i < bytes.size(); ++i)
        for (const char value : {'\0', '\x7F', '\xFF'}) {
            std::string damaged = bytes;
            // The three values reach different edges: 0 empties a count or a length, 7F makes it
            // large but positive, and FF turns the high byte of a 16-bit count negative.
            damaged[i] = value;
            variants.push_back(damaged);
        }
    for (const std::string& variant : variants) {
        CocoaResourceStorage storage(false);
        CPResourceSet_T<Loyer> to(&storage, kType, LoyerConverter());
        CPHandleStream stream = Over(variant);
        // Both kinds of error are accepted, and so is no error at all. Another exception type
        // would escape and fail the test, and what the set holds afterwards is checked in each
        // case.
        try {
            to.ReadFromStream(stream, CPDataEncoding::BigEndian());
        } catch (const CPException&) {
        } catch (std::int16_t) {
        }
        EXPECT_LE(to.CountResources(), 2);

        // What survives is each whole record of the bytes, the last of an id winning: its name and
        // all its bytes, converted; never a part of one.
        std::map<std::int16_t, StreamRecord> expected;
        // Records with id 0 are left out because the set does not keep them. One damaged byte is
        // enough to make one: 128 is 00 80, and its low byte set to 0 gives id 0.
        for (const StreamRecord& record : WholeRecords(variant))
            if (record.id != 0)
                expected[record.id] = record;
        SCOPED_TRACE(testing::PrintToString(variant));
        ASSERT_EQ(to.CountResources(), static_cast<std::int32_t>(expected.size()));
        for (const auto& [id, record] : expected) {
            ASSERT_TRUE(to.Exists(id)) << id;
            EXPECT_EQ(NameOf(to, id), record.name) << id;
            // The size comes from the set, so a record stored short or long shows up in the
            // comparison. Reading in the native encoding gives the bytes as the program would use
            // them.
            std::string stored(to.GetResourceSize(id), '\0');
            CPDataEncoding native = CPDataEncoding::Native();
            to.ReadResource(id, native, stored.data(), static_cast<std::uint32_t>(stored.size()));
            EXPECT_EQ(stored, FromBigEndianLoyer(record.data)) << id;
        }
    }
}

// Copies.

TEST(ResourceSetCopy, CopyAllReportsAPartialCopyAndRestoresTheTargetsBroadcasting) {
    CocoaResourceStorage source(false);
    CPResourceSet from(&source, kType, kVariable);
    AddNamed(from, "A", "1");
    AddNamed(from, "B", "2");
    AddNamed(from, "C", "3");

    CocoaResourceStorage whole(false);
    CPResourceSet to(&whole, kType, kVariable);
    RecordingListener listener(to);
    // The listener hears nothing during the copy, yet the target broadcasts again afterwards: the
    // setting is switched off for the copy and then put back.
    EXPECT_TRUE(from.CopyAllTo(to, false));
    EXPECT_EQ(to.CountResources(), 3);
    EXPECT_TRUE(listener.Take().empty());
    EXPECT_TRUE(to.IsBroadcasting());

    CocoaResourceStorage memory(false);
    RefusingStorage refusing(&memory);
    refusing.armed = true;
    // One write passes and the second is refused. CopyAllTo answers false without throwing, and
    // the record already copied stays in the target.
    refusing.allowed = 1;
    CPResourceSet partial(&refusing, kType, kVariable);
    EXPECT_FALSE(from.CopyAllTo(partial, true));
    EXPECT_EQ(partial.CountResources(), 1);
}

struct MergeCase {
    const char* what;
    bool addDuplicates;
    bool replaceDuplicates;
    std::vector<std::string> names;
    // The data of the target's own "Eau" after the merge: E0 if it was left alone, E1 if the
    // source replaced it.
    std::string eauData;
};

TEST(ResourceSetCopy, MergeAddsNewNamesAndTreatsDuplicatesAsAsked) {
    // "Gaz" is new to the target and arrives in all three cases. "Eau" is on both sides: it is
    // skipped, added under a numbered name, or written over the existing record, which then keeps
    // its id.
    const MergeCase cases[] = {
        {"skip duplicates", false, false, {"Eau", "Gaz"}, "E0"},
        {"add duplicates", true, false, {"Eau", "Eau 1", "Gaz"}, "E0"},
        {"replace duplicates", false, true, {"Eau", "Gaz"}, "E1"},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.what);
        CocoaResourceStorage source(false);
        CPResourceSet from(&source, kType, kVariable);
        AddNamed(from, "Eau", "E1");
        AddNamed(from, "Gaz", "G1");
        CocoaResourceStorage target(false);
        CPResourceSet to(&target, kType, kVariable);
        const std::int16_t eau = AddNamed(to, "Eau", "E0");

        from.MergeInto(to, c.addDuplicates, c.replaceDuplicates);
        std::vector<std::string> names;
        for (std::int16_t id : IDsInOrder(to))
            names.push_back(NameOf(to, id));
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(DataOf(to, eau), c.eauData);
    }
}

// A set that takes a namesake of the first record it is given before that record.
class NamesakeFirstSet : public CPResourceSet {
public:
    using CPResourceSet::CPResourceSet;
    void Add(std::int16_t id, StringPtr name, const void* data, std::uint32_t size, std::int32_t* position) override {
        if (!mTaken) {
            // The qualified calls below go straight to the base class and do not come back here.
            // The flag limits the namesake to the first record added to this set.
            mTaken = true;
            Str255 namesake;
            // Copies the length byte and the characters. The namesake needs its own buffer because
            // Add may write a changed name into the one it is given, and the caller's name must
            // reach the second call untouched.
            std::memcpy(namesake, name, 1u + name[0]);
            CPResourceSet::Add(GetUniqueID(), namesake, "N", 1, nullptr);
        }
        CPResourceSet::Add(id, name, data, size, position);
    }

private:
    bool mTaken = false;
};

TEST(ResourceSetCopy, AMergedRecordWhoseNameIsTakenWhileItIsAddedGetsANumberedName) {
    CocoaResourceStorage source(false);
    CPResourceSet from(&source, kType, kVariable);
    AddNamed(from, "Eau", "E1");
    CocoaResourceStorage target(false);
    NamesakeFirstSet to(&target, kType, kVariable);

    // The merge finds "Eau" free and calls Add, which takes that name before storing the record.
    // The incoming record must then be numbered, although duplicates were to be skipped, so its
    // data E1 is not lost.
    from.MergeInto(to, false, false);
    std::vector<std::string> names;
    for (std::int16_t id : IDsInOrder(to))
        names.push_back(NameOf(to, id) + "=" + DataOf(to, id));
    EXPECT_EQ(names, (std::vector<std::string>{"Eau=N", "Eau 1=E1"}));
}

// Arrays, handles and data objects.

struct Pair {
    std::int16_t a;
    std::int16_t b;
    // Called for each item when the array is written or read. Swapping is its own inverse, so
    // Decode can use the same code.
    void Encode(const CPDataEncoding& encoding) {
        if (CPDataEncoding::SwapsIntegers(encoding)) {
            a = static_cast<std::int16_t>(SwapInt16(static_cast<std::uint16_t>(a)));
            b = static_cast<std::int16_t>(SwapInt16(static_cast<std::uint16_t>(b)));
        }
    }
    void Decode(const CPDataEncoding& encoding) { Encode(encoding); }
};

TEST(ResourceSetArrays, PutArrayStoresATwoByteCountInTheStorageOrderAndGetArrayReadsBothWidths) {
    EncodedStorage storage;
    CPResourceSet set(&storage, FourCC("HIER"), kVariable);
    CPEncodableArray_T<Pair> pairs;
    pairs.AddItem(Pair{1, 2});
    pairs.AddItem(Pair{3, 4});
    EXPECT_TRUE(set.PutArray(1000, P("Ordre"), pairs));
    // The count and the items are both big-endian here, the order of this storage, so the items'
    // Encode has to be applied as well as the swap of the count.
    EXPECT_EQ(StoredBytes(storage, FourCC("HIER"), 1000), BE16(2) + BE16(1) + BE16(2) + BE16(3) + BE16(4));

    CPEncodableArray_T<Pair> read;
    // Puts an item in first to show that GetArray replaces the contents instead of appending: the
    // count is 2 afterwards, not 3.
    read.AddItem(Pair{9, 9});
    EXPECT_TRUE(set.GetArray(1000, read));
    ASSERT_EQ(read.GetCount(), 2u);
    Pair second{};
    read.GetItem(2, second);
    EXPECT_EQ(second.a, 3);
    EXPECT_EQ(second.b, 4);

    // This record has a 4-byte count: 4 bytes plus one 4-byte item make the 8 bytes stored.
    // PutArray's own form would need 2 + 4 = 6 for one item.
    StoreBytes(storage, FourCC("HIER"), 1001, "Large", BE32(1) + BE16(7) + BE16(8));
    EXPECT_TRUE(set.GetArray(1001, read));
    ASSERT_EQ(read.GetCount(), 1u);

    // Nine items would need 36 bytes after the count and 4 are there. GetArray answers false and
    // empties the array, so items from the earlier read cannot be mistaken for this record's.
    StoreBytes(storage, FourCC("HIER"), 1002, "Faux", BE16(9) + BE16(1) + BE16(2));  // 9 items claimed
    EXPECT_FALSE(set.GetArray(1002, read));
    EXPECT_EQ(read.GetCount(), 0u);
    EXPECT_FALSE(set.GetArray(1003, read));
}

TEST(ResourceSetArrays, HandlesAndDataObjectsCarryTheRecordsBytes) {
    CocoaResourceStorage storage(false);
    CPResourceSet set(&storage, kType, kVariable);
    CPStackHandle source = CPStackHandle::FromBlock("abc", 3);
    EXPECT_TRUE(set.PutHandle(12, P("H"), source.GetHandle()));
    Handle read = nullptr;
    EXPECT_TRUE(set.GetHandle(12, read));
    CPStackHandle owner = CPStackHandle::FromHandle(read);
    EXPECT_EQ(testing_stream::Content(read), "abc");

    // A null handle is accepted and stored as a record without bytes, so the record exists and its
    // size is 0.
    EXPECT_TRUE(set.PutHandle(13, P("Vide"), nullptr));
    EXPECT_EQ(set.GetResourceSize(13), 0u);

    const platform::PlistValue data = set.GetNSData(12);
    ASSERT_NE(data.AsData(), nullptr);
    EXPECT_EQ(std::string(data.AsData()->begin(), data.AsData()->end()), "abc");
    // A missing record gives a null value instead of an error, which keeps it apart from a record
    // that holds data.
    EXPECT_TRUE(set.GetNSData(99).IsNull());
    EXPECT_TRUE(set.PutNSData(14, P("D"), platform::PlistValue::Data({'x', 'y'})));
    EXPECT_EQ(DataOf(set, 14), "xy");

    // A typed set never reads past a handle shorter than its record.
    CPResourceSet_T<Loyer> typed(&storage, FourCC("LOYR"), LoyerConverter());
    // Two bytes fill kind and no more, giving 5 in little-endian order. The other fields come from
    // the defaults of the type, which is why amount is compared with a fresh Loyer.
    CPStackHandle shortHandle = CPStackHandle::FromBlock("\x05\x00", 2);
    EXPECT_TRUE(typed.PutHandle(1, P("Court"), shortHandle.GetHandle()));
    Loyer record;
    typed.Get(1, record);
    EXPECT_EQ(record.kind, 5);
    EXPECT_EQ(record.amount, Loyer{}.amount);
}

// The forms that cannot fail.

TEST(ResourceSetSafeForms, AnswerFalseForIdZeroAndMissingRecordsWithoutThrowing) {
    CocoaResourceStorage memory(false);
    RefusingStorage storage(&memory);
    CPResourceSet_T<Loyer> set(&storage, kType, LoyerConverter());
    CPPString name = P("Loyer");
    set.Add(3, name, MakeLoyer(2, 20));
    // Adding the record already used the storage, so the counter is reset to measure SafeGet
    // alone.
    storage.calls = 0;
    Loyer record;
    EXPECT_FALSE(set.SafeGet(0, record));
    EXPECT_EQ(storage.calls, 0) << "id 0 does not reach the storage";
    EXPECT_FALSE(set.SafeGet(4, record));
    EXPECT_TRUE(set.SafeGet(3, record));
    EXPECT_EQ(record.amount, 20u);

    std::int16_t id = 0;
    // Finds the record by name and gives back both its id and its contents. An unknown name and a
    // null name each answer false.
    EXPECT_TRUE(set.GetByName(P("Loyer"), &id, record));
    EXPECT_EQ(id, 3);
    EXPECT_FALSE(set.GetByName(P("Gaz"), &id, record));
    EXPECT_FALSE(set.GetByName(nullptr, &id, record));
}

TEST(ResourceSetOrder, IsInOrderComparesConsecutiveNamesInIndexOrder) {
    CocoaResourceStorage storage(false);
    CPResourceSet set(&storage, kType, kVariable);
    AddNamed(set, "a");
    AddNamed(set, "b");
    EXPECT_TRUE(set.IsInOrder());
    // "B" after "b" breaks the order, although the two differ in case alone.
    AddNamed(set, "B");
    EXPECT_FALSE(set.IsInOrder());
    // Without an index attached both values of the flag lead to the same order, and asking for a
    // sub-item throws the bare code 1.
    EXPECT_EQ(set.GetIDAt(3, true), set.GetIDAt(3, false));
    EXPECT_EQ(BareCodeOf([&] { set.GetSubItemAt(1, 1); }), 1) << "no index: no sub-items";
    EXPECT_EQ(set.CountItems(true), 3);
}

TEST(ResourceSetNames, DefaultTextsComeFromTheStringLists) {
    CocoaResourceStorage storage(false);
    CPResourceSet set(&storage, kType, kVariable);
    Str255 text;
    EXPECT_EQ(Bytes(set.GetTypeName(text)), "Ressources");
    // The text is Mac Roman, and the literal is split because the f of "fini" would be read as
    // part of the hexadecimal escape.
    EXPECT_EQ(Bytes(set.GetUndefinedName(text)), "Non d\x8E" "fini");
    EXPECT_EQ(Bytes(set.GetDefaultName(text)), "Sans-nom");
}

TEST(ResourceSetNames, RecordsHaveNoColourOfTheirOwn) {
    CocoaResourceStorage storage(false);
    CPResourceSet set(&storage, kType, kVariable);
    const std::int16_t id = AddNamed(set, "a");
    RGBColor color{1, 2, 3};
    EXPECT_FALSE(set.GetRecordColor(id, color));
    // The components start as 1, 2 and 3, so a sum of 6 shows that a false answer did not
    // overwrite the caller's colour.
    EXPECT_EQ(color.red + color.green + color.blue, 6) << "the colour is left as it was";
}

}  // namespace
