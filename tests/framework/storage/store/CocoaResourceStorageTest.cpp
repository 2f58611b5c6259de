/*
 * Exercises the storage in memory, with no file attached: how records are laid out in the property
 * list tree, how they are found by id, name and position, and when the changed flag moves. A test
 * fills a storage through its record calls or hands it a ready root, then checks the answers or
 * compares the whole dictionary with a tree built by the helpers. Types are mostly registered
 * first and the reference passed on; some calls give the bare type code instead, to reach a type
 * that was not registered. Ids, keys and positions are kept distinct, because a root from
 * elsewhere may have keys that disagree with its records.
 */
#include "framework/storage/store/CocoaResourceStorage.h"

#include "framework/foundation/core/CPException.h"
#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using platform::PlistValue;
using testing_pstring::Bytes;
using testing_pstring::P;

namespace {

constexpr OSType kCATE = FourCC("CATE");
constexpr OSType kTIER = FourCC("TIER");
// Differs from the native encoding in its second and third parts: native is stored as 1, 1, 1,
// this one as 1, 2, 2.
constexpr CPDataEncoding kWindows{1, 2, 2};

// Passes null for the count, which is optional; the layout test below passes a real pointer to
// check it.
void Add(CocoaResourceStorage& storage, TypeRef type, std::int16_t id, const std::string& name,
         const std::string& data, const CPDataEncoding& encoding = CPDataEncoding::Native()) {
    storage.AddResource(type, id, encoding, P(name), data.data(), static_cast<std::uint32_t>(data.size()), nullptr);
}

std::string Read(CocoaResourceStorage& storage, TypeRef type, std::int16_t id) {
    // The read below has no limit, so the buffer must be sized from the stored size first. For an
    // absent record both sizes are 0 and the result is an empty string.
    std::vector<char> buffer(storage.GetResourceSize(type, id));
    CPDataEncoding encoding;
    const std::uint32_t size = storage.ReadResource(type, id, encoding, buffer.data(), CPResourceStorage::kNoLimit);
    return std::string(buffer.data(), size);
}

// Gives the name as single bytes, not as the UTF-8 text the tree holds: an e acute is 8E here and
// C3 A9 there.
std::string Name(CocoaResourceStorage& storage, TypeRef type, std::int16_t id) {
    Str255 name;
    return Bytes(storage.GetName(type, id, name));
}

// Sets the keys in the order given, which the position tests rely on. The entries come by value so
// that their values can be moved out.
PlistValue Dictionary(std::vector<std::pair<std::string, PlistValue>> entries) {
    PlistValue d = PlistValue::MakeDictionary();
    for (auto& [key, value] : entries)
        d.Set(key, std::move(value));
    return d;
}

// Builds a record as the storage is expected to write it. The size follows from the data, so a
// test that wants the two to disagree has to set "size" again afterwards.
PlistValue Record(std::int16_t id, const std::string& utf8Name, const std::string& data, int i, int s, int d) {
    return Dictionary({{"id", PlistValue::Integer(id)},
                       {"name", PlistValue::Text(utf8Name)},
                       {"data", PlistValue::Data(PlistValue::Bytes(data.begin(), data.end()))},
                       {"size", PlistValue::Integer(static_cast<std::int64_t>(data.size()))},
                       {"encoding", Dictionary({{"int", PlistValue::Integer(i)},
                                                {"str", PlistValue::Integer(s)},
                                                {"date", PlistValue::Integer(d)}})}});
}

TEST(CocoaResourceStorage, RootHoldsTypeAndRecordDictionariesByText) {
    CocoaResourceStorage storage(false);
    const TypeRef cate = storage.RegisterType(kCATE);
    // Registering alone already puts an empty dictionary under the type's four characters.
    EXPECT_EQ(storage.GetDictionary(), Dictionary({{"CATE", PlistValue::MakeDictionary()}}));

    std::int32_t count = 0;
    // The count comes back as the number of records in the type after the addition, 1 here and 2
    // after the next call.
    storage.AddResource(cate, 12, kWindows, P("Caf\x8E"), "abc", 3, &count);
    EXPECT_EQ(count, 1);
    storage.AddResource(cate, -5, CPDataEncoding::Native(), P("Loyer"), "\x01\x00", 2, &count);
    EXPECT_EQ(count, 2);

    // Keys are the ids in decimal text, sign included, and the id is repeated inside the record.
    // The name byte 8E has become C3 A9.
    const PlistValue expected = Dictionary(
        {{"CATE", Dictionary({{"12", Record(12, "Caf\xC3\xA9", "abc", 1, 2, 2)},
                              {"-5", Record(-5, "Loyer", std::string("\x01\x00", 2), 1, 1, 1)}})}});
    EXPECT_EQ(storage.GetDictionary(), expected);
}

TEST(CocoaResourceStorage, RecordsComeBackWithTheirNameBytesAndEncoding) {
    CocoaResourceStorage storage(false);
    CPDataEncoding encoding;
    // A new storage reports the native encoding for itself, before it holds a record.
    storage.GetEncoding(encoding);
    EXPECT_FALSE(CPDataEncoding::Differs(encoding, CPDataEncoding::Native()));

    const TypeRef cate = storage.RegisterType(kCATE);
    Add(storage, cate, 7, "Caf\x8E", std::string("\x00\xFF\x10", 3), kWindows);
    EXPECT_TRUE(storage.Exists(cate, 7));
    EXPECT_EQ(storage.GetResourceSize(cate, 7), 3u);
    EXPECT_EQ(Name(storage, cate, 7), "Caf\x8E");
    EXPECT_EQ(Read(storage, cate, 7), std::string("\x00\xFF\x10", 3));
    char buffer[4] = {};
    storage.ReadResource(cate, 7, encoding, buffer, CPResourceStorage::kNoLimit);
    EXPECT_FALSE(CPDataEncoding::Differs(encoding, kWindows));

    // Writing replaces bytes, size and encoding; renaming keeps them.
    storage.WriteResource(cate, 7, CPDataEncoding::BigEndian(), "longer", 6);
    storage.SetName(cate, 7, P("Th\x8E"));
    EXPECT_EQ(Read(storage, cate, 7), "longer");
    // A maximum of 0 copies nothing but still fills in the encoding. That matters here, as the
    // record now has 6 bytes and the buffer 4.
    storage.ReadResource(cate, 7, encoding, buffer, 0);
    EXPECT_FALSE(CPDataEncoding::Differs(encoding, CPDataEncoding::BigEndian()));
    EXPECT_EQ(Name(storage, cate, 7), "Th\x8E");

    // Types keep their records apart.
    const TypeRef tier = storage.RegisterType(kTIER);
    EXPECT_FALSE(storage.Exists(tier, 7));
    EXPECT_EQ(storage.CountResources(tier), 0);
    EXPECT_EQ(storage.CountResources(cate), 1);
}

TEST(CocoaResourceStorage, ReadingUpToAMaximumStillReturnsTheStoredSize) {
    CocoaResourceStorage storage(false);
    const TypeRef cate = storage.RegisterType(kCATE);
    Add(storage, cate, 1, "A", "abcdef");
    char buffer[6] = {'-', '-', '-', '-', '-', '-'};
    CPDataEncoding encoding;
    // The result is the stored size, 6, not the 4 bytes copied, so a caller can tell that the data
    // was cut. The two dashes left prove that nothing was written past the maximum.
    EXPECT_EQ(storage.ReadResource(cate, 1, encoding, buffer, 4), 6u);
    EXPECT_EQ(std::string(buffer, 6), "abcd--");
}

TEST(CocoaResourceStorage, DataShorterThanItsSizeIsReadNoFurtherThanItsBytes) {
    PlistValue record = Record(3, "A", "xy", 1, 1, 1);
    // The record now claims 50 bytes and holds 2.
    record.Set("size", PlistValue::Integer(50));
    auto storage = CocoaResourceStorage::FromDictionary(Dictionary({{"CATE", Dictionary({{"3", record}})}}), false);
    // Large enough for the claimed size. The dash at index 2 marks the first byte after the real
    // data and must survive.
    char buffer[50] = {};
    buffer[2] = '-';
    CPDataEncoding encoding;
    EXPECT_EQ(storage.ReadResource(kCATE, 3, encoding, buffer, CPResourceStorage::kNoLimit), 50u);
    EXPECT_EQ(std::string(buffer, 3), "xy-");
}

TEST(CocoaResourceStorage, UniqueIDsCountUpFromTheLastAndSkipHeldIdsAndZero) {
    CocoaResourceStorage storage(false);
    const TypeRef cate = storage.RegisterType(kCATE);
    // With no ids held, the first one given is 1, and giving it also makes it the remembered last
    // id.
    EXPECT_EQ(storage.GetUniqueID(cate), 1);
    EXPECT_EQ(storage.GetLastID(cate), 1);

    CocoaResourceStorage filled(false);
    const TypeRef type = filled.RegisterType(kCATE);
    for (std::int16_t id : {1, 2, 3, 5})
        Add(filled, type, id, "r", "x");
    // Adding records does not move the remembered id. The search passes 1, 2 and 3 and stops at
    // the gap, 4; had it started from the 5 just added, the answer would be 6.
    EXPECT_EQ(filled.GetUniqueID(type), 4);
    EXPECT_EQ(filled.GetUniqueID(type), 6);  // remembered 4, and 5 is held

    struct Case {
        std::int16_t last;
        std::vector<std::int16_t> held;
        std::int16_t expected;
    };
    // Each case starts one above the last id. For -1 with 1 and 2 held, the search steps over 0,
    // then over 1 and 2, and gives 3.
    const Case cases[] = {
        {32767, {}, -32768},   // wraps to the lowest id
        {-1, {}, 1},           // never 0
        {-1, {1, 2}, 3},
        {100, {101}, 102},
    };
    for (const Case& c : cases) {
        // A fresh storage per case, since the remembered id would otherwise carry over into the
        // next one.
        CocoaResourceStorage s(false);
        const TypeRef t = s.RegisterType(kCATE);
        for (std::int16_t id : c.held)
            Add(s, t, id, "r", "x");
        s.SetLastID(t, c.last);
        EXPECT_EQ(s.GetUniqueID(t), c.expected) << c.last;
    }
}

TEST(CocoaResourceStorage, AbsentRecordsGiveEmptyResultsAndChangeNothing) {
    CocoaResourceStorage storage(false);
    const TypeRef cate = storage.RegisterType(kCATE);
    Add(storage, cate, 1, "A", "abc");
    // There is no file, so this merely clears the flag that Add set. The check of the flag further
    // down then speaks for the calls on absent records alone.
    storage.Save();
    const PlistValue before = storage.GetDictionary();

    EXPECT_FALSE(storage.Exists(cate, 2));
    EXPECT_EQ(storage.GetResourceSize(cate, 2), 0u);
    EXPECT_EQ(Name(storage, cate, 2), "");
    // 0 stands for no match; GetUniqueID never hands it out.
    EXPECT_EQ(storage.GetIDByName(cate, P("B")), 0);
    EXPECT_FALSE(storage.ExistsNamed(cate, P("B")));
    char buffer[3] = {'-', '-', '-'};
    // Starts away from native, so the check below shows that reading an absent record resets the
    // encoding while leaving the buffer alone.
    CPDataEncoding encoding{2, 2, 2};
    EXPECT_EQ(storage.ReadResource(cate, 2, encoding, buffer, 3), 0u);
    EXPECT_EQ(std::string(buffer, 3), "---");
    EXPECT_FALSE(CPDataEncoding::Differs(encoding, CPDataEncoding::Native()));

    // Writing and renaming do not create a record; that takes AddResource.
    storage.WriteResource(cate, 2, CPDataEncoding::Native(), "zz", 2);
    storage.SetName(cate, 2, P("B"));
    storage.RemoveResource(cate, 2);
    EXPECT_EQ(storage.GetDictionary(), before);
    EXPECT_FALSE(storage.IsChanged());

    // A type the root has never seen reads as empty too.
    EXPECT_EQ(storage.CountResources(kTIER), 0);
    EXPECT_EQ(storage.GetResourceSize(kTIER, 1), 0u);
}

TEST(CocoaResourceStorage, NamesMatchExactlyAndMayRepeat) {
    CocoaResourceStorage storage(false);
    const TypeRef cate = storage.RegisterType(kCATE);
    // Added before id 2 under the same name, so the lookup shows that order in the dictionary
    // decides, not the lower id.
    Add(storage, cate, 4, "Loyer", "a");
    Add(storage, cate, 2, "Loyer", "b");
    Add(storage, cate, 9, "Caf\x8E", "c");
    EXPECT_EQ(storage.GetIDByName(cate, P("Loyer")), 4);  // the first met
    EXPECT_TRUE(storage.ExistsNamed(cate, P("Caf\x8E")));
    EXPECT_FALSE(storage.ExistsNamed(cate, P("loyer")));
    EXPECT_FALSE(storage.ExistsNamed(cate, P("Cafe")));
}

TEST(CocoaResourceStorage, PositionsFollowTheKeyOrderAndOthersThrow) {
    CocoaResourceStorage storage(false);
    const TypeRef cate = storage.RegisterType(kCATE);
    // Neither ascending nor descending, so sorted positions would be noticed.
    for (std::int16_t id : {30, -2, 7})
        Add(storage, cate, id, "r", "x");
    Add(storage, cate, -2, "again", "y");  // replaced in place
    EXPECT_EQ(storage.CountResources(cate), 3);
    EXPECT_EQ(storage.GetIDAt(cate, 1), 30);
    EXPECT_EQ(storage.GetIDAt(cate, 2), -2);
    EXPECT_EQ(storage.GetIDAt(cate, 3), 7);
    // Removing the first record closes the gap: -2 moves from position 2 to 1 and 7 from 3 to 2.
    storage.RemoveResource(cate, 30);
    EXPECT_EQ(storage.GetIDAt(cate, 1), -2);

    // Two records are left, so valid positions are 1 and 2. Position 3, good before the removal,
    // must now throw.
    for (std::int32_t position : {0, 3, -1}) {
        try {
            storage.GetIDAt(cate, position);
            ADD_FAILURE() << position;
        } catch (const CPException& e) {
            EXPECT_EQ(e.GetCode(), 1);
        }
    }
    EXPECT_THROW(storage.GetIDAt(kTIER, 1), CPException);
}

TEST(CocoaResourceStorage, RecordsAreFoundByIdThroughAdditionsRemovalsAndNewRoots) {
    CocoaResourceStorage storage(false);
    const TypeRef cate = storage.RegisterType(kCATE);
    // A model of what the storage should hold. It is changed by hand alongside the storage, so
    // each step below needs both updates before the comparison.
    std::map<std::int16_t, std::string> held;
    const auto expectHeld = [&](const char* step) {
        SCOPED_TRACE(step);
        // The range takes in the ids used here as well as unused ones around them, so a record
        // found where none should be fails just as a lost one does.
        for (std::int16_t id = -3; id <= 12; ++id) {
            const auto found = held.find(id);
            EXPECT_EQ(storage.Exists(cate, id), found != held.end()) << id;
            EXPECT_EQ(Read(storage, cate, id), found != held.end() ? found->second : "") << id;
        }
    };
    for (std::int16_t id : {5, -3, 9, 1}) {
        Add(storage, cate, id, "r", "data " + std::to_string(id));
        held[id] = "data " + std::to_string(id);
    }
    expectHeld("added");
    // Records 9 and 1 move from positions 3 and 4 to 2 and 3. A lookup that held on to old
    // positions would now return the wrong data.
    storage.RemoveResource(cate, -3);
    held.erase(-3);
    expectHeld("the second removed: the others moved up");
    Add(storage, cate, 9, "r", "again");
    held[9] = "again";
    Add(storage, cate, 12, "r", "new");
    held[12] = "new";
    expectHeld("one replaced in place, one added last");
    // The order is 5, 9, 1, 12 at this point, so this takes off both ends and leaves 9 and 1.
    storage.RemoveResource(cate, 5);
    storage.RemoveResource(cate, 12);
    held.erase(5);
    held.erase(12);
    expectHeld("the first and the last removed");

    // A new root; a key not written as an id names no record.
    storage.SetDictionary(Dictionary({{"CATE", Dictionary({{"007", Record(7, "A", "a", 1, 1, 1)},
                                                           {"2", Record(2, "B", "b", 1, 1, 1)}})}}));
    // The record under "007" says id 7, but lookup by id goes by the key "7", so id 7 counts as
    // absent and 2 is the one record found.
    held = {{2, "b"}};
    expectHeld("a new root");
}

// Found by their keys, ids stand where a walk over the positions finds them first, also in a
// root whose keys do not all name their record's id.
TEST(CocoaResourceStorage, AnIdsPositionIsWhereTheWalkFindsItFirst) {
    CocoaResourceStorage storage(false);
    const TypeRef cate = storage.RegisterType(kCATE);
    const auto expectWalk = [&](const char* step) {
        SCOPED_TRACE(step);
        for (std::int16_t id = -3; id <= 12; ++id) {
            std::int32_t walked = 0;
            // Walks down from the last position, so the final assignment is the lowest match. It
            // stays 0 when no position has the id, which is also what PositionOf gives then.
            for (std::int32_t position = storage.CountResources(cate); position >= 1; --position)
                if (storage.GetIDAt(cate, position) == id)
                    walked = position;
            EXPECT_EQ(storage.PositionOf(cate, id), walked) << id;
        }
    };
    for (std::int16_t id : {5, -3, 9, 1})
        Add(storage, cate, id, "r", "x");
    expectWalk("added");
    storage.RemoveResource(cate, -3);
    Add(storage, cate, 12, "r", "new");
    expectWalk("one removed, one added last");

    // Two records carry id 4, under the keys "3" and "4", and id 7 sits under a key that is not
    // its plain number. GetIDAt reports the id inside the record, so a position found through the
    // key alone can be wrong.
    storage.SetDictionary(Dictionary({{"CATE", Dictionary({{"007", Record(7, "A", "a", 1, 1, 1)},
                                                           {"3", Record(4, "B", "b", 1, 1, 1)},
                                                           {"4", Record(4, "C", "c", 1, 1, 1)},
                                                           {"2", Record(2, "D", "d", 1, 1, 1)}})}}));
    expectWalk("keys that do not name their ids");
    // The key "4" is third, but the record under "3" also says id 4 and comes second, so 2 is the
    // answer.
    EXPECT_EQ(storage.PositionOf(cate, 4), 2);
    EXPECT_EQ(storage.PositionOf(kTIER, 4), 0);
}

TEST(CocoaResourceStorage, ChangesSetTheFlagAndSavingClearsIt) {
    CocoaResourceStorage storage(false);
    const TypeRef cate = storage.RegisterType(kCATE);
    EXPECT_FALSE(storage.IsChanged());

    // Each change marks the storage; without a file, saving only clears the flag.
    const std::vector<void (*)(CocoaResourceStorage&, TypeRef)> changes = {
        [](CocoaResourceStorage& s, TypeRef t) { Add(s, t, 1, "A", "abc"); },
        [](CocoaResourceStorage& s, TypeRef t) { s.WriteResource(t, 1, CPDataEncoding::Native(), "z", 1); },
        [](CocoaResourceStorage& s, TypeRef t) { s.SetName(t, 1, P("B")); },
        [](CocoaResourceStorage& s, TypeRef t) { s.RemoveResource(t, 1); },
    };
    for (auto change : changes) {
        change(storage, cate);
        EXPECT_TRUE(storage.IsChanged());
        storage.Save();
        EXPECT_FALSE(storage.IsChanged());
    }

    storage.SetChangedFlag(true);
    EXPECT_FALSE(storage.SetAutoSave(true));  // pending changes are saved at once
    EXPECT_FALSE(storage.IsChanged());
    // With saving at once on, the change is saved within the call, so the flag is already clear
    // when it returns.
    Add(storage, cate, 2, "B", "b");
    EXPECT_FALSE(storage.IsChanged());
    EXPECT_TRUE(storage.SetAutoSave(false));
    storage.SetChangedFlag(true);
    // Setting the value it already has returns false and saves nothing, so the pending flag
    // survives.
    EXPECT_FALSE(storage.SetAutoSave(false));
    EXPECT_TRUE(storage.IsChanged());
}

TEST(CocoaResourceStorage, GivenRootsAreUsedAndTypeRefsOutliveANewRoot) {
    const PlistValue root = Dictionary({{"CATE", Dictionary({{"3", Record(3, "Caf\xC3\xA9", "abc", 1, 1, 1)}})}});
    auto storage = CocoaResourceStorage::FromDictionary(root, false);
    const TypeRef cate = storage.RegisterType(kCATE);
    EXPECT_EQ(storage.GetDictionary(), root);  // registering keeps what is there
    EXPECT_EQ(Name(storage, cate, 3), "Caf\x8E");
    EXPECT_EQ(storage.GetIDByName(cate, P("Caf\x8E")), 3);
    EXPECT_EQ(Read(storage, cate, 3), "abc");

    // A value that is not a dictionary is replaced by an empty root instead of being kept or
    // refused.
    storage.SetDictionary(PlistValue::Text("not a dictionary"));
    EXPECT_EQ(storage.GetDictionary(), PlistValue::MakeDictionary());
    EXPECT_EQ(storage.CountResources(cate), 0);
    // The new root has no entry for this type, and the reference was taken before it. Adding must
    // create the type's dictionary again without another RegisterType.
    Add(storage, cate, 8, "B", "b");
    EXPECT_EQ(storage.GetIDAt(cate, 1), 8);

    // A null value is treated the same way, also with saving at once on.
    EXPECT_EQ(CocoaResourceStorage::FromDictionary(PlistValue(), true).GetDictionary(), PlistValue::MakeDictionary());
}

TEST(CocoaResourceStorage, ForeignValueUnderATypeKeyIsRefusedAndKept) {
    const PlistValue root = Dictionary({{"CATE", PlistValue::Text("x")}});
    auto storage = CocoaResourceStorage::FromDictionary(root, false);
    try {
        storage.RegisterType(kCATE);
        ADD_FAILURE();
    } catch (const CPException& e) {
        // Compares with the general text from the string list, so the test does not depend on its
        // wording.
        EXPECT_EQ(Bytes(e.GetMessage()), Bytes(CPPString::FromStringList(cp_error_text::kList, cp_error_text::kGeneral)));
    }
    // Adding by the bare type code must throw as well; otherwise it could replace the foreign text
    // with a dictionary.
    EXPECT_THROW(Add(storage, kCATE, 1, "A", "a"), CPException);
    EXPECT_EQ(storage.GetDictionary(), root);
    // Counting does not throw on the foreign value; it reads as a type without records.
    EXPECT_EQ(storage.CountResources(kCATE), 0);
}

}  // namespace
