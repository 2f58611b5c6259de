#pragma once
// Golden vectors of the preference and version-3 records: stored bytes written out by hand as
// runs over zeroed bytes, checked against the record's converters and its registry kind, with
// the clock pinned (15 May 2024, noon in Paris) so that defaults taken from "now" are known.

#include "model/records/RecordConventions.h"
#include "model/records/RecordRegistry.h"

#include "tests/testing/LocaleTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace preference_testing {

using ByteVector = std::vector<std::uint8_t>;

constexpr CPDataEncoding kBigEndian{2, 1, 1};
constexpr CPDataEncoding kWindows{1, 2, 2};

// Days of 2014 in seconds since 1904; since 1970 they are 0x53DA4F80 and 0x54DC5284.
constexpr CPDate kDate = 0xD0000000;
constexpr CPDate kDate2 = 0xD1020304;

// The pinned clock, and the noons of the first and last days of its year and of the year
// before, in Paris, since 1904, big-endian.
const ByteVector kNow = {0xE2, 0x6A, 0x38, 0x20};
const ByteVector kJanuary1st = {0xE1, 0xB8, 0x4B, 0xB0};
const ByteVector kDecember31st = {0xE3, 0x99, 0x7F, 0x30};
const ByteVector kLastJanuary1st = {0xDF, 0xD7, 0x18, 0x30};
const ByteVector kLastDecember31st = {0xE1, 0xB6, 0xFA, 0x30};

// 'EUR ' and 'FRF ' as this (little-endian) host holds them: never swapped.
const ByteVector kEuroCode = {0x20, 0x52, 0x55, 0x45};
const ByteVector kFrancCode = {0x20, 0x46, 0x52, 0x46};

// Amounts, big-endian.
const ByteVector kOne = {0x3F, 0xF0, 0, 0, 0, 0, 0, 0};
const ByteVector kTwenty = {0x40, 0x34, 0, 0, 0, 0, 0, 0};
const ByteVector kMinusTwoAndAHalf = {0xC0, 0x04, 0, 0, 0, 0, 0, 0};
const ByteVector kTwelveThirtyFourFifty = {0x40, 0x93, 0x4A, 0, 0, 0, 0, 0};

constexpr PrefsOwner kAccount = PrefsOwner::kAccount;
constexpr PrefsOwner kGroup = PrefsOwner::kGroup;

class PreferenceRecordTest : public testing_locale::ParisTest {};

template <class T>
ByteVector BytesOf(const T& record) {
    ByteVector bytes(sizeof record);
    std::memcpy(bytes.data(), static_cast<const void*>(&record), sizeof record);
    return bytes;
}

// A record built over memory that held other bytes: whatever the constructor leaves shows.
template <class T>
T BuiltOverGarbage() {
    alignas(T) std::array<std::uint8_t, sizeof(T)> memory;
    memory.fill(0xEE);
    T* built = new (memory.data()) T;
    T record = *built;
    built->~T();
    return record;
}

struct Run {
    std::size_t offset;
    ByteVector bytes;
};
using Runs = std::vector<Run>;

// `base` with each run written in at its offset.
inline ByteVector Patched(ByteVector base, const Runs& runs) {
    for (const Run& run : runs) {
        EXPECT_LE(run.offset + run.bytes.size(), base.size()) << "run at " << run.offset;
        for (std::size_t i = 0; i < run.bytes.size() && run.offset + i < base.size(); ++i)
            base[run.offset + i] = run.bytes[i];
    }
    return base;
}

// `size` zero bytes with the runs written in.
inline ByteVector Stored(std::size_t size, const Runs& runs) {
    return Patched(ByteVector(size, 0), runs);
}

inline Runs operator+(Runs a, const Runs& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The bytes of a Pascal string: its length, then its characters.
inline ByteVector Text(const std::string& text) {
    ByteVector bytes(text.size() + 1);
    bytes[0] = static_cast<std::uint8_t>(text.size());
    // Not memcpy: g++ 12 at -O1 takes the string's copy for an overlap (-Wrestrict).
    std::copy(text.begin(), text.end(), bytes.begin() + 1);
    return bytes;
}

// A text into a field cleared first, so that no old tail stays behind.
template <std::size_t N>
void SetText(unsigned char (&field)[N], const std::string& text) {
    std::memset(field, 0, N);
    const std::size_t length = text.size() < N - 1 ? text.size() : N - 1;
    field[0] = static_cast<unsigned char>(length);
    std::memcpy(field + 1, text.data(), length);
}

// The record's stored bytes under `encoding` equal `expected` and reading them gives the record
// back; through the registry kind too, when there is one.
template <class T>
void ExpectStoredFormUnder(const CPDataEncoding& encoding, const std::string& name, const T& record,
                           const ByteVector& expected, const RecordKind* kind = nullptr) {
    T stored = record;
    T::ConvertToStorage(stored, encoding);
    EXPECT_EQ(BytesOf(stored), expected) << name << ": stored";
    T back = stored;
    T::ConvertFromStorage(back, encoding);
    EXPECT_EQ(BytesOf(back), BytesOf(record)) << name << ": read back";
    if (kind != nullptr) {
        ASSERT_EQ(kind->size, sizeof(T)) << name;
        ByteVector bytes = BytesOf(record);
        kind->toStorage(bytes.data(), static_cast<std::uint32_t>(bytes.size()), encoding);
        EXPECT_EQ(bytes, expected) << name << ": stored through the registry";
        kind->fromStorage(bytes.data(), static_cast<std::uint32_t>(bytes.size()), encoding);
        EXPECT_EQ(bytes, BytesOf(record)) << name << ": read back through the registry";
    }
}

// Under the resource files' {2,1,1}, and the round trip under Windows {1,2,2}.
template <class T>
void ExpectStoredForm(const std::string& name, const T& record, const ByteVector& expected,
                      const RecordKind* kind = nullptr) {
    ExpectStoredFormUnder(kBigEndian, name, record, expected, kind);
    T windows = record;
    T::ConvertToStorage(windows, kWindows);
    T::ConvertFromStorage(windows, kWindows);
    EXPECT_EQ(BytesOf(windows), BytesOf(record)) << name << ": round trip under {1,2,2}";
}

// The kind of a 'PREF' record, checked against its name (Mac Roman; nullptr for none).
inline const RecordKind* PrefsKind(PrefsOwner owner, std::int16_t id, const char* name) {
    const FixedRecordEntry* entry = FindFixedRecord(owner, id);
    EXPECT_NE(entry, nullptr) << id;
    if (entry == nullptr)
        return nullptr;
    if (name == nullptr)
        EXPECT_EQ(entry->resourceName, nullptr) << id;
    else
        EXPECT_STREQ(entry->resourceName, name) << id;
    return &entry->kind;
}

inline const RecordKind* TypeKind(const char (&resourceType)[5], std::uint8_t documents) {
    const RecordTypeEntry* entry = FindRecordType(FourCC(resourceType));
    EXPECT_NE(entry, nullptr) << resourceType;
    if (entry == nullptr)
        return nullptr;
    EXPECT_EQ(entry->documents, documents) << resourceType;
    return &entry->kind;
}

// The fresh review head: planned, committed, reconciled and cumulated amounts shown, display
// mode 1, the current year.
inline Runs ReviewDefaults() {
    return {{4, {1, 1, 1, 1, 0, 0, 0x00, 0x01}}, {12, kJanuary1st}, {16, kDecember31st}};
}

template <class T>
T FilledReview() {
    T prefs;
    prefs.devise = FourCC("EUR ");
    prefs.showPointe = 0;
    prefs.displayMode = 0x0203;
    prefs.period.begin = kDate;
    prefs.period.end = 0;
    return prefs;
}

inline Runs FilledReviewRuns() {
    return {{0, kEuroCode}, {4, {1, 1, 0, 1, 0, 0, 0x02, 0x03}}, {12, {0xD0, 0, 0, 0}}};
}

}  // namespace preference_testing
