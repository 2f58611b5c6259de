#pragma once
// Which record each resource type of a document holds, and which record each fixed
// preferences record ('PREF', by id) holds, with its size and converters: for the code that
// meets records by resource type or id rather than by C++ type.
//
// Adding a record type: append its row to the matching table of RecordTables.cpp, the kind
// made with QLR_RECORD_KIND(Type) from the type's size and its two static converters.

#include "framework/foundation/text/CPTypes.h"
#include "model/records/RecordConventions.h"

#include <cstdint>
#include <cstring>
#include <span>

// Converts `size` stored bytes in place. A record shorter than its type is read over the type's
// defaults and only its own bytes are written back; bytes past the type's size stay as they are.
using StoredRecordConverter = void (*)(void* data, std::uint32_t size, const CPDataEncoding& encoding);

struct RecordKind {
    // The record type's name; nullptr for bytes kept unconverted.
    const char* name = nullptr;
    std::uint32_t size = 0;
    StoredRecordConverter toStorage = nullptr;
    StoredRecordConverter fromStorage = nullptr;
};

template <class T, void (*Convert)(T&, const CPDataEncoding&)>
void ConvertStoredRecord(void* data, std::uint32_t size, const CPDataEncoding& encoding) {
    const std::size_t length = size < sizeof(T) ? size : sizeof(T);
    // An empty record has nothing to convert (and may have no bytes at all).
    if (length == 0)
        return;
    T record;
    std::memcpy(static_cast<void*>(&record), data, length);
    Convert(record, encoding);
    std::memcpy(data, static_cast<const void*>(&record), length);
}

template <class T, void (*ToStorage)(T&, const CPDataEncoding&) = &T::ConvertToStorage,
          void (*FromStorage)(T&, const CPDataEncoding&) = &T::ConvertFromStorage>
constexpr RecordKind MakeRecordKind(const char* name) {
    return {name, static_cast<std::uint32_t>(sizeof(T)), &ConvertStoredRecord<T, ToStorage>,
            &ConvertStoredRecord<T, FromStorage>};
}

#define QLR_RECORD_KIND(Type) MakeRecordKind<Type>(#Type)

// Kept unconverted: no sound, no change.
constexpr RecordKind kKeptUnconverted{};

// Which documents keep a resource type.
namespace record_documents {
constexpr std::uint8_t kAccount = 1;
constexpr std::uint8_t kGroup = 2;
constexpr std::uint8_t kBoth = kAccount | kGroup;
}  // namespace record_documents

struct RecordTypeEntry {
    OSType resourceType;
    RecordKind kind;
    std::uint8_t documents;
};

enum class PrefsOwner : std::uint8_t { kAccount, kGroup };

// One id or a range of ids of 'PREF' records.
struct FixedRecordEntry {
    std::int16_t firstId;
    std::int16_t lastId;
    // Mac Roman; nullptr where other parts of the document name the record.
    const char* resourceName;
    RecordKind kind;
};

// The tables, in RecordTables.cpp.
std::span<const RecordTypeEntry> RecordTypeTable();
std::span<const FixedRecordEntry> FixedRecordTable(PrefsOwner owner);

// nullptr when the type or id is in no table.
const RecordTypeEntry* FindRecordType(OSType resourceType);
const FixedRecordEntry* FindFixedRecord(PrefsOwner owner, std::int16_t id);

enum class FixedRecordConversion : std::uint8_t {
    kConverted,
    kKeptUnconverted,
    // In no table: the bytes stay as they are, and the preferences set sounds the alert.
    kUnknown,
};

FixedRecordConversion ConvertFixedRecord(PrefsOwner owner, std::int16_t id, void* data, std::uint32_t size,
                                         const CPDataEncoding& encoding, RecordDirection direction);
