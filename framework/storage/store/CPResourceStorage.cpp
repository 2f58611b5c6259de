/*
 * Supplies the default operations of a storage, building the combined reads and the position
 * search from the virtual primitives of the subclass, so overriding a primitive changes these as
 * well.
 */
#include "framework/storage/store/CPResourceStorage.h"

#include <algorithm>

TypeRef CPResourceStorage::RegisterType(OSType) {
    return 0;
}

void CPResourceStorage::UnregisterType(TypeRef) {}

void CPResourceStorage::GetEncoding(CPDataEncoding& encoding) {
    encoding = CPDataEncoding::Native();
}

std::uint32_t CPResourceStorage::ReadWithName(TypeRef type, std::int16_t id, CPDataEncoding& encoding,
                                              std::vector<std::uint8_t>& bytes, StringPtr name) {
    // Sized twice: first to the full record, then to the count ReadResource reports, so `bytes`
    // ends where the data read does.
    bytes.resize(GetResourceSize(type, id));
    bytes.resize(ReadResource(type, id, encoding, bytes.data(), static_cast<std::uint32_t>(bytes.size())));
    GetName(type, id, name);
    return static_cast<std::uint32_t>(bytes.size());
}

std::uint32_t CPResourceStorage::ReadResourceWithName(TypeRef type, std::int16_t id, CPDataEncoding& encoding,
                                                      void* buffer, std::uint32_t maximum, StringPtr name) {
    // With kNoLimit this is the record's whole size; a 100-byte record and a maximum of 40 give
    // 40.
    const std::uint32_t count = std::min(GetResourceSize(type, id), maximum);
    ReadResource(type, id, encoding, buffer, count);
    GetName(type, id, name);
    return count;
}

bool CPResourceStorage::ReadExistingWithName(TypeRef type, std::int16_t id, CPDataEncoding& encoding, void* buffer,
                                             std::uint32_t maximum, std::uint32_t& count, StringPtr name) {
    if (!Exists(type, id))
        return false;
    count = ReadResourceWithName(type, id, encoding, buffer, maximum, name);
    return true;
}

// Positions start at 1, which leaves 0 free to mean not found.
std::int32_t CPResourceStorage::PositionOf(TypeRef type, std::int16_t id) {
    const std::int32_t count = CountResources(type);
    for (std::int32_t position = 1; position <= count; ++position)
        if (GetIDAt(type, position) == id)
            return position;
    return 0;
}
