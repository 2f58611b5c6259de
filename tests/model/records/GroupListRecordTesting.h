#pragma once
// Golden vectors of the group's lists and the account's records: the bytes a record must have
// in a resource file, written out by hand from its layout as zeros and patches, and the checks
// that the converters give them and read them back. The vectors spell out a little-endian
// host's bytes where a field is stored in the host's order.

#include "model/records/RecordRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <initializer_list>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace group_list_golden {

static_assert(std::endian::native == std::endian::little, "the vectors spell out little-endian host bytes");

using ByteVector = std::vector<std::uint8_t>;

constexpr CPDataEncoding kBigEndian{2, 1, 1};
constexpr CPDataEncoding kWindows{1, 2, 2};

// A day of 2014 in seconds since 1904 (D0 00 00 00 big-endian); since 1970 it reads 0x53DA4F80.
constexpr CPDate kDate = 0xD0000000;
constexpr std::int64_t kDateSince1970 = 0x53DA4F80;

// Big-endian amounts.
const ByteVector kOne = {0x3F, 0xF0, 0, 0, 0, 0, 0, 0};
const ByteVector kTwenty = {0x40, 0x34, 0, 0, 0, 0, 0, 0};
const ByteVector kHundred = {0x40, 0x59, 0, 0, 0, 0, 0, 0};
const ByteVector kMinusTwoAndAHalf = {0xC0, 0x04, 0, 0, 0, 0, 0, 0};

struct Patch {
    std::size_t offset;
    ByteVector bytes;
};

// `size` zero bytes with the patches written over them, in order.
inline ByteVector Stored(std::size_t size, std::initializer_list<Patch> patches) {
    ByteVector bytes(size, 0);
    for (const Patch& p : patches) {
        EXPECT_LE(p.offset + p.bytes.size(), size) << "patch at " << p.offset;
        if (p.offset + p.bytes.size() <= size)
            std::copy(p.bytes.begin(), p.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(p.offset));
    }
    return bytes;
}

// A Pascal string as stored: its length byte, then its characters.
inline ByteVector Text(std::string_view chars) {
    ByteVector bytes(chars.size() + 1);
    bytes[0] = static_cast<std::uint8_t>(chars.size());
    std::copy(chars.begin(), chars.end(), bytes.begin() + 1);
    return bytes;
}

// Writes a text into a record's string field.
template <std::size_t N>
void SetText(unsigned char (&field)[N], std::string_view chars) {
    ASSERT_LT(chars.size(), N);
    field[0] = static_cast<unsigned char>(chars.size());
    std::memcpy(field + 1, chars.data(), chars.size());
}

template <class T>
ByteVector BytesOf(const T& record) {
    ByteVector bytes(sizeof record);
    std::memcpy(bytes.data(), static_cast<const void*>(&record), sizeof record);
    return bytes;
}

template <class T>
T RecordFrom(const ByteVector& bytes) {
    T record;
    EXPECT_EQ(bytes.size(), sizeof record);
    std::memcpy(static_cast<void*>(&record), bytes.data(), std::min(bytes.size(), sizeof record));
    return record;
}

// A record built over memory full of 0xEE, so that any byte its constructor leaves alone shows.
template <class T, class... Args>
T BuiltOverGarbage(Args... args) {
    alignas(T) std::array<std::uint8_t, sizeof(T)> memory;
    memory.fill(0xEE);
    new (memory.data()) T(args...);
    T record;
    std::memcpy(static_cast<void*>(&record), memory.data(), sizeof record);
    return record;
}

// The resource type's or fixed id's converters in the registry.
inline const RecordKind* KindOf(const char (&resourceType)[5]) {
    const RecordTypeEntry* entry = FindRecordType(FourCC(resourceType));
    EXPECT_NE(entry, nullptr) << resourceType;
    return entry == nullptr ? nullptr : &entry->kind;
}

inline const RecordKind* AccountPrefsKind(std::int16_t id) {
    const FixedRecordEntry* entry = FindFixedRecord(PrefsOwner::kAccount, id);
    EXPECT_NE(entry, nullptr) << id;
    return entry == nullptr ? nullptr : &entry->kind;
}

// The stored form under {2,1,1} is `stored`; `stored` read back gives the record; under {1,2,2}
// the record comes back from storage as it was. With `kind`, the registry's converters do the
// same as the record's own.
template <class T>
void ExpectStoredForm(const std::string& what, const T& record, const ByteVector& stored,
                      const RecordKind* kind = nullptr) {
    SCOPED_TRACE(what);
    T written = record;
    T::ConvertToStorage(written, kBigEndian);
    EXPECT_EQ(BytesOf(written), stored) << "written for a resource file";

    T read = RecordFrom<T>(stored);
    T::ConvertFromStorage(read, kBigEndian);
    EXPECT_EQ(BytesOf(read), BytesOf(record)) << "read from a resource file";

    T windows = record;
    T::ConvertToStorage(windows, kWindows);
    T::ConvertFromStorage(windows, kWindows);
    EXPECT_EQ(BytesOf(windows), BytesOf(record)) << "round trip under {1,2,2}";

    if (kind != nullptr) {
        ASSERT_EQ(kind->size, sizeof(T));
        ByteVector bytes = BytesOf(record);
        kind->toStorage(bytes.data(), kind->size, kBigEndian);
        EXPECT_EQ(bytes, stored) << "written through the registry";
        kind->fromStorage(bytes.data(), kind->size, kBigEndian);
        EXPECT_EQ(bytes, BytesOf(record)) << "read through the registry";
    }
}

// The stored form under another descriptor, and the record read back from it.
template <class T>
void ExpectStoredFormUnder(const CPDataEncoding& encoding, const std::string& what, const T& record,
                           const ByteVector& stored) {
    SCOPED_TRACE(what);
    T written = record;
    T::ConvertToStorage(written, encoding);
    EXPECT_EQ(BytesOf(written), stored);
    T::ConvertFromStorage(written, encoding);
    EXPECT_EQ(BytesOf(written), BytesOf(record));
}

}  // namespace group_list_golden
