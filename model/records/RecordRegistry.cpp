/*
 * Finds a record's row by linear search of the registry tables, and converts a preferences record
 * through the row it found. The owner picks the table, the id picks the row and the direction
 * picks the converter, which then rewrites the caller's bytes in place.
 */
#include "model/records/RecordRegistry.h"

#include <algorithm>

const RecordTypeEntry* FindRecordType(OSType resourceType) {
    const auto table = RecordTypeTable();
    const auto found = std::find_if(table.begin(), table.end(),
                                    [&](const RecordTypeEntry& e) { return e.resourceType == resourceType; });
    return found == table.end() ? nullptr : &*found;
}

const FixedRecordEntry* FindFixedRecord(PrefsOwner owner, std::int16_t id) {
    const auto table = FixedRecordTable(owner);
    // Both ends belong to the range, and the first matching row wins.
    const auto found = std::find_if(table.begin(), table.end(),
                                    [&](const FixedRecordEntry& e) { return id >= e.firstId && id <= e.lastId; });
    return found == table.end() ? nullptr : &*found;
}

FixedRecordConversion ConvertFixedRecord(PrefsOwner owner, std::int16_t id, void* data, std::uint32_t size,
                                         const CPDataEncoding& encoding, RecordDirection direction) {
    const FixedRecordEntry* entry = FindFixedRecord(owner, id);
    if (entry == nullptr)
        return FixedRecordConversion::kUnknown;
    const StoredRecordConverter convert =
        direction == RecordDirection::kToStorage ? entry->kind.toStorage : entry->kind.fromStorage;
    // A kKeptUnconverted row has no converters: the id is known, but `data` is not touched.
    if (convert == nullptr)
        return FixedRecordConversion::kKeptUnconverted;
    convert(data, size, encoding);
    return FixedRecordConversion::kConverted;
}
