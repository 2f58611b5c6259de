#include "framework/storage/store/CPResourceStorage.h"

TypeRef CPResourceStorage::RegisterType(OSType) {
    return 0;
}

void CPResourceStorage::UnregisterType(TypeRef) {}

void CPResourceStorage::GetEncoding(CPDataEncoding& encoding) {
    encoding = CPDataEncoding::Native();
}
