/*
 * Checks the record registry from two sides: the rows of its two tables, and the conversions
 * reached through its lookups. One table is keyed by four-character resource type, the other by
 * owner and a range of fixed ids. The first test walks the rows for duplicate keys; the later ones
 * look records up and compare small byte arrays before and after a conversion. The expected bytes
 * assume a host whose byte order differs from the encoding below, so a converted two-byte value
 * shows up swapped.
 */
#include "model/records/RecordRegistry.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

// Apart from the names of the tests compiled with it in one batch.
namespace record_registry_test {

namespace {

constexpr CPDataEncoding kRegistryBigEndian{2, 1, 1};

TEST(RecordRegistryTest, EveryResourceTypeAndFixedIdHasOneRow) {
    std::set<OSType> types;
    // insert gives false when the type is already in the set, so a type listed twice fails at its
    // second row.
    for (const RecordTypeEntry& entry : RecordTypeTable()) {
        EXPECT_TRUE(types.insert(entry.resourceType).second) << entry.kind.name;
        EXPECT_NE(entry.kind.toStorage, nullptr) << entry.kind.name;
        EXPECT_NE(entry.documents, 0) << entry.kind.name;
    }
    for (const PrefsOwner owner : {PrefsOwner::kAccount, PrefsOwner::kGroup}) {
        // Ids need to be unique within one owner only: 1024 is a row for the group and unknown for
        // the account.
        std::set<int> ids;
        for (const FixedRecordEntry& entry : FixedRecordTable(owner)) {
            EXPECT_LE(entry.firstId, entry.lastId);
            // Both ends of a range belong to it. Going id by id catches overlaps as well as equal
            // rows: 10 to 12 and 12 to 14 would collide on 12.
            for (int id = entry.firstId; id <= entry.lastId; ++id)
                EXPECT_TRUE(ids.insert(id).second) << "id " << id << " in two rows";
        }
    }
}

TEST(RecordRegistryTest, FixedIdsAreConvertedKeptOrUnknown) {
    struct Case {
        PrefsOwner owner;
        std::int16_t id;
        FixedRecordConversion result;
    };
    const Case cases[] = {
        {PrefsOwner::kAccount, 1083, FixedRecordConversion::kKeptUnconverted},
        {PrefsOwner::kAccount, 10000, FixedRecordConversion::kKeptUnconverted},
        {PrefsOwner::kAccount, 10004, FixedRecordConversion::kKeptUnconverted},
        {PrefsOwner::kAccount, 10005, FixedRecordConversion::kUnknown},
        {PrefsOwner::kAccount, 10039, FixedRecordConversion::kKeptUnconverted},
        {PrefsOwner::kAccount, 10040, FixedRecordConversion::kUnknown},
        {PrefsOwner::kAccount, 10042, FixedRecordConversion::kKeptUnconverted},
        {PrefsOwner::kAccount, 1024, FixedRecordConversion::kUnknown},
        {PrefsOwner::kGroup, 1024, FixedRecordConversion::kConverted},
        {PrefsOwner::kGroup, 1060, FixedRecordConversion::kKeptUnconverted},
        {PrefsOwner::kGroup, 10002, FixedRecordConversion::kUnknown},
        {PrefsOwner::kGroup, 10030, FixedRecordConversion::kUnknown},
        {PrefsOwner::kGroup, 10035, FixedRecordConversion::kKeptUnconverted},
        {PrefsOwner::kGroup, 999, FixedRecordConversion::kUnknown},
    };
    for (const Case& c : cases) {
        std::array<std::uint8_t, 4> data = {1, 2, 3, 4};
        EXPECT_EQ(ConvertFixedRecord(c.owner, c.id, data.data(), data.size(), kRegistryBigEndian, RecordDirection::kToStorage),
                  c.result)
            << c.id;
        // Even group 1024, reported as kConverted, leaves these four bytes alone, so the result
        // does not by itself mean that bytes changed.
        EXPECT_EQ(data, (std::array<std::uint8_t, 4>{1, 2, 3, 4})) << c.id;
    }
    EXPECT_STREQ(FindFixedRecord(PrefsOwner::kGroup, 1024)->resourceName, "Plan comptable");
}

TEST(RecordRegistryTest, ColoursSwapEachChannelAndAShortRecordOnlyItsOwnBytes) {
    const RecordTypeEntry* colour = FindRecordType(FourCC("COLO"));
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->kind.size, 6u);
    EXPECT_EQ(colour->documents, record_documents::kGroup);

    std::array<std::uint8_t, 8> whole = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0xEE, 0xEE};
    colour->kind.toStorage(whole.data(), 6, kRegistryBigEndian);
    EXPECT_EQ(whole, (std::array<std::uint8_t, 8>{0x02, 0x01, 0x04, 0x03, 0x06, 0x05, 0xEE, 0xEE}));
    colour->kind.fromStorage(whole.data(), 6, kRegistryBigEndian);
    EXPECT_EQ(whole, (std::array<std::uint8_t, 8>{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0xEE, 0xEE}));

    // Four stored bytes of a six-byte record: two channels, nothing past the fourth byte.
    std::array<std::uint8_t, 6> shortRecord = {0x01, 0x02, 0x03, 0x04, 0xEE, 0xEE};
    // The length passed is that of the stored bytes, not the kind's size of 6, so the third
    // channel stays 0xEE 0xEE.
    colour->kind.fromStorage(shortRecord.data(), 4, kRegistryBigEndian);
    EXPECT_EQ(shortRecord, (std::array<std::uint8_t, 6>{0x02, 0x01, 0x04, 0x03, 0xEE, 0xEE}));

    const RecordTypeEntry* names = FindRecordType(FourCC("TIER"));
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->kind.size, 1u);
    EXPECT_EQ(names->documents, record_documents::kBoth);
    EXPECT_EQ(FindRecordType(FourCC("HIER")), nullptr);
}

}  // namespace
}  // namespace record_registry_test
