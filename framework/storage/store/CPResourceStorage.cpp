#include "framework/storage/store/CPResourceStorage.h"

TypeRef CPResourceStorage::RegisterType(OSType) {
    return 0;
}

void CPResourceStorage::UnregisterType(TypeRef) {}

void CPResourceStorage::GetEncoding(CPDataEncoding& encoding) {
    encoding = CPDataEncoding::Native();
}

std::int32_t CPResourceStorage::PositionOf(TypeRef type, std::int16_t id) {
    const std::int32_t count = CountResources(type);
    for (std::int32_t position = 1; position <= count; ++position)
        if (GetIDAt(type, position) == id)
            return position;
    return 0;
}
