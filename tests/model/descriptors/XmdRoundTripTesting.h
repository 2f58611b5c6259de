// What the round trips through a tagged-text file share: the sets with what their records held
// before, every field changed before the import, the differences a text cannot avoid, and the
// comparison afterwards.
#pragma once

#include "framework/foundation/text/CPPString.h"
#include "framework/storage/describe/CPDataStructure.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "tests/framework/storage/sets/SetsTesting.h"
#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// Gives every field the file carries another value, through the structure itself, so that a
// field the reader drops or sends to another field shows after the trip. Left as they are: the
// name, by which the other records and the group find a record; the fields whose key is in
// `kept`; the kinds a text never carries; an empty text or link, whose only other values would
// add a linked record or leave a tail past the text read back. A text becomes empty (a link so
// unlinks, and the old tail stays under the text read back); a word that has no empty form
// becomes another by its number (a month).
inline void ChangeEveryField(CPDataStructure& structure, void* record, std::span<const OSType> kept = {}) {
    using testing_pstring::Bytes;
    for (std::int16_t n = 1; n <= structure.GetFieldCount(); ++n) {
        OSType key, type;
        std::int32_t offset, size;
        structure.GetFieldInfo(n, key, type, offset, size);
        if (key == FourCC("name") || std::find(kept.begin(), kept.end(), key) != kept.end())
            continue;
        Str255 before;
        structure.GetFieldText(record, n, before, false);
        std::vector<std::string> texts;
        switch (type) {
        case cp_field_type::kPString:
            if (before[0] == 0)
                continue;
            texts = {"", "1", "2"};
            break;
        case cp_field_type::kLink:
            if (before[0] == 0)
                continue;
            texts = {""};
            break;
        case cp_field_type::kBoolean:
            texts = {Bytes(before) == "Oui" ? "Non" : "Oui"};
            break;
        case cp_field_type::kChar:
            texts = {"A", "B"};
            break;
        case cp_field_type::kDate:
            texts = {"1/1/2001", "2/1/2001"};
            break;
        case cp_field_type::kShort:
        case cp_field_type::kLong:
        case cp_field_type::kEnum:
        case cp_field_type::kNumber:
        case cp_field_type::kResourceID:
            texts = {"7", "8"};
            break;
        default:
            continue;
        }
        bool changed = false;
        for (const std::string& text : texts) {
            CPPString value = testing_pstring::P(text);
            structure.SetFieldText(record, n, value);
            Str255 after;
            structure.GetFieldText(record, n, after, false);
            if (Bytes(after) != Bytes(before)) {
                changed = true;
                break;
            }
        }
        EXPECT_TRUE(changed) << "field " << n << " '" << Bytes(CPPString::FromFourCharCode(key)) << "' keeps "
                             << Bytes(before);
    }
}

// Every record of the structure's set changed so.
inline void ChangeEveryRecord(CPResourceStructure& structure, std::span<const OSType> kept = {}) {
    CPResourceSet& set = *structure.GetResourceSet();
    for (std::int32_t position = 1; position <= set.CountResources(); ++position) {
        std::int16_t id = set.GetIDAt(position, true);
        SCOPED_TRACE(testing::Message() << "record " << id);
        ChangeEveryField(structure, &id, kept);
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
