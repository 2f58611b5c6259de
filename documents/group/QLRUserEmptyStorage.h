#pragma once
// The storage of a group set that is its own storage and shows data kept elsewhere (the colour
// table, the accounts' securities): it holds nothing, finds nothing, and its writes go nowhere.

#include "framework/storage/store/CPResourceStorage.h"

class QLRUserEmptyStorage : public CPResourceStorage {
public:
    std::int16_t GetUniqueID(TypeRef) override { return 0; }
    bool Exists(TypeRef, std::int16_t) override { return false; }
    bool ExistsNamed(TypeRef, ConstStringPtr) override { return false; }
    void AddResource(TypeRef, std::int16_t, const CPDataEncoding&, ConstStringPtr, const void*, std::uint32_t,
                     std::int32_t* count) override {
        if (count != nullptr)
            *count = 0;
    }
    void RemoveResource(TypeRef, std::int16_t) override {}
    std::int32_t CountResources(TypeRef) override { return 0; }
    std::uint32_t GetResourceSize(TypeRef, std::int16_t) override { return 0; }
    std::uint32_t ReadResource(TypeRef, std::int16_t, CPDataEncoding&, void*, std::uint32_t) override { return 0; }
    StringPtr GetName(TypeRef, std::int16_t, StringPtr name) override {
        name[0] = 0;
        return name;
    }
    std::int16_t GetIDByName(TypeRef, ConstStringPtr) override { return 0; }
    std::int16_t GetIDAt(TypeRef, std::int32_t) override { return 0; }
    void WriteResource(TypeRef, std::int16_t, const CPDataEncoding&, const void*, std::uint32_t) override {}
    void SetName(TypeRef, std::int16_t, ConstStringPtr) override {}
};
