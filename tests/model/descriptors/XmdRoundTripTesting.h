// What the round trips of lists through a tagged-text file share: the sets with what their
// records held before, the differences a text cannot avoid, and the comparison afterwards.
#pragma once

#include "framework/storage/describe/CPDataStructure.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "tests/framework/storage/sets/SetsTesting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace testing_xmd_round_trip {

// One set of the file with its structure, and what its records held before the trip.
struct ListEntry {
    OSType type;
    std::unique_ptr<CPResourceStructure> structure;
    std::vector<std::vector<std::uint8_t>> records;
    std::vector<std::string> names;  // when kept, checked as well
};

// What a text cannot carry, as the record should hold it after the trip.
struct ExpectedDifference {
    char list[5];
    std::int16_t id;
    const char* why;
    std::function<void(std::vector<std::uint8_t>&)> apply;
};

inline std::vector<std::uint8_t> StoredRecord(CPResourceSet& set, std::int16_t id) {
    std::vector<std::uint8_t> bytes;
    set.ReadRecord(id, bytes);
    return bytes;
}

template <typename T>
T& As(std::vector<std::uint8_t>& bytes) {
    return *reinterpret_cast<T*>(bytes.data());
}

// None of the lists has a field of the kinds a text never carries.
inline void ExpectOnlyFieldsATextCarries(std::span<const ListEntry> entries) {
    for (const ListEntry& entry : entries) {
        for (std::int16_t n = 1; n <= entry.structure->GetFieldCount(); ++n) {
            OSType key, type;
            std::int32_t offset, size;
            entry.structure->GetFieldInfo(n, key, type, offset, size);
            EXPECT_TRUE(type != cp_field_type::kCode && type != cp_field_type::kColor &&
                        type != cp_field_type::kFileSpec)
                << n;
        }
    }
}

// Every set holds its records as before, in the same order, but for the listed differences,
// each of which must have shown.
inline void ExpectRecordsAsBefore(std::span<const ListEntry> entries, std::span<const ExpectedDifference> differences) {
    for (const ListEntry& entry : entries) {
        CPResourceSet& set = *entry.structure->GetResourceSet();
        ASSERT_EQ(set.CountResources(), static_cast<std::int32_t>(entry.records.size()));
        for (std::size_t i = 0; i < entry.records.size(); ++i) {
            const std::int16_t id = set.GetIDAt(static_cast<std::int32_t>(i + 1), true);
            SCOPED_TRACE(testing::Message() << "record " << id);
            std::vector<std::uint8_t> expected = entry.records[i];
            for (const ExpectedDifference& d : differences) {
                if (FourCC(d.list) == entry.type && d.id == id) {
                    SCOPED_TRACE(d.why);
                    EXPECT_NE(StoredRecord(set, id), expected);
                    d.apply(expected);
                }
            }
            EXPECT_EQ(StoredRecord(set, id), expected);
            if (i < entry.names.size()) {
                EXPECT_EQ(testing_sets::NameOf(set, id), entry.names[i]);
            }
        }
    }
}

}  // namespace testing_xmd_round_trip
