#pragma once
// The store under every document: records keyed by a four-character type and a 16-bit id, each
// with a name and a block of bytes in the storage's encoding. A pure interface with no state, so
// that a record set can also sit on data that is computed rather than stored.

#include "framework/foundation/io/CPDataEncoding.h"
#include "framework/foundation/text/CPTypes.h"

#include <cstdint>
#include <utility>
#include <vector>

// What a storage gives back for a registered type; callers never interpret it.
using TypeRef = std::uint64_t;

class CPResourceStorage {
public:
    static constexpr std::uint32_t kNoLimit = 0xFFFFFFFFu;

    virtual ~CPResourceStorage() = default;

    virtual TypeRef RegisterType(OSType type);
    virtual void UnregisterType(TypeRef type);
    virtual void GetEncoding(CPDataEncoding& encoding);
    // Never 0.
    virtual std::int16_t GetUniqueID(TypeRef type) = 0;
    virtual bool Exists(TypeRef type, std::int16_t id) = 0;
    virtual bool ExistsNamed(TypeRef type, ConstStringPtr name) = 0;
    // The bytes are already in the storage's encoding. `count`, when given, receives the number
    // of records of the type afterwards.
    virtual void AddResource(TypeRef type, std::int16_t id, const CPDataEncoding& encoding, ConstStringPtr name,
                             const void* data, std::uint32_t size, std::int32_t* count) = 0;
    // About to hold `count` records of the type: a storage that lists them may make room at once.
    virtual void ExpectResources(TypeRef, std::int32_t) {}
    virtual void RemoveResource(TypeRef type, std::int16_t id) = 0;
    virtual std::int32_t CountResources(TypeRef type) = 0;
    virtual std::uint32_t GetResourceSize(TypeRef type, std::int16_t id) = 0;
    // Copies at most `maximum` bytes (kNoLimit: all) and says in which encoding they are.
    virtual std::uint32_t ReadResource(TypeRef type, std::int16_t id, CPDataEncoding& encoding, void* buffer,
                                       std::uint32_t maximum) = 0;
    virtual StringPtr GetName(TypeRef type, std::int16_t id, StringPtr name) = 0;
    // All the record's bytes, their encoding and its name: GetResourceSize, ReadResource and GetName
    // in turn here; a storage that finds the record once for all three may say so.
    virtual std::uint32_t ReadWithName(TypeRef type, std::int16_t id, CPDataEncoding& encoding,
                                       std::vector<std::uint8_t>& bytes, StringPtr name);
    // ReadResource of at most `maximum` bytes and GetName, in turn here: the bytes copied, and the
    // name as GetName gives it.
    virtual std::uint32_t ReadResourceWithName(TypeRef type, std::int16_t id, CPDataEncoding& encoding, void* buffer,
                                               std::uint32_t maximum, StringPtr name);
    // The same for a record that may be missing: false, nothing read, when it is; else `count`
    // receives the bytes copied. Exists first here; a storage that finds the record once for all may
    // say so.
    virtual bool ReadExistingWithName(TypeRef type, std::int16_t id, CPDataEncoding& encoding, void* buffer,
                                      std::uint32_t maximum, std::uint32_t& count, StringPtr name);
    virtual std::int16_t GetIDByName(TypeRef type, ConstStringPtr name) = 0;
    // The id at a 1-based position in the storage's own order.
    virtual std::int16_t GetIDAt(TypeRef type, std::int32_t position) = 0;
    // The position of the first record of that id, 0 when there is none: the base walks them.
    virtual std::int32_t PositionOf(TypeRef type, std::int16_t id);
    virtual void WriteResource(TypeRef type, std::int16_t id, const CPDataEncoding& encoding, const void* data,
                               std::uint32_t size) = 0;
    virtual void SetName(TypeRef type, std::int16_t id, ConstStringPtr name) = 0;
    // Until the matching release, changes may stay in memory (where they read back as usual) and
    // reach the file together at the last release, which throws when the file refuses them.
    // Holds nest. Nothing to hold for a storage that writes nothing through.
    virtual void HoldUpdates() {}
    virtual void ReleaseUpdates() {}
};

// A storage's updates held for a step of many changes: Release ends the hold and throws what the
// file refuses; a hold not released ends with its holder, unheard.
class CPHeldUpdates {
public:
    explicit CPHeldUpdates(CPResourceStorage* storage) : mStorage(storage) {
        if (mStorage != nullptr)
            mStorage->HoldUpdates();
    }
    ~CPHeldUpdates() {
        try {
            Release();
        } catch (...) {
        }
    }
    CPHeldUpdates(const CPHeldUpdates&) = delete;
    CPHeldUpdates& operator=(const CPHeldUpdates&) = delete;
    void Release() {
        if (CPResourceStorage* storage = std::exchange(mStorage, nullptr))
            storage->ReleaseUpdates();
    }

private:
    CPResourceStorage* mStorage;
};

// A storage that passes every operation to another one, for subclasses that change a few.
class CPResourceStoragePatcher : public CPResourceStorage {
public:
    explicit CPResourceStoragePatcher(CPResourceStorage* inner) : mInner(inner) {}

    TypeRef RegisterType(OSType type) override { return mInner->RegisterType(type); }
    void UnregisterType(TypeRef type) override { mInner->UnregisterType(type); }
    void GetEncoding(CPDataEncoding& encoding) override { mInner->GetEncoding(encoding); }
    std::int16_t GetUniqueID(TypeRef type) override { return mInner->GetUniqueID(type); }
    bool Exists(TypeRef type, std::int16_t id) override { return mInner->Exists(type, id); }
    bool ExistsNamed(TypeRef type, ConstStringPtr name) override { return mInner->ExistsNamed(type, name); }
    void AddResource(TypeRef type, std::int16_t id, const CPDataEncoding& encoding, ConstStringPtr name,
                     const void* data, std::uint32_t size, std::int32_t* count) override {
        mInner->AddResource(type, id, encoding, name, data, size, count);
    }
    void ExpectResources(TypeRef type, std::int32_t count) override { mInner->ExpectResources(type, count); }
    void RemoveResource(TypeRef type, std::int16_t id) override { mInner->RemoveResource(type, id); }
    std::int32_t CountResources(TypeRef type) override { return mInner->CountResources(type); }
    std::uint32_t GetResourceSize(TypeRef type, std::int16_t id) override { return mInner->GetResourceSize(type, id); }
    std::uint32_t ReadResource(TypeRef type, std::int16_t id, CPDataEncoding& encoding, void* buffer,
                               std::uint32_t maximum) override {
        return mInner->ReadResource(type, id, encoding, buffer, maximum);
    }
    StringPtr GetName(TypeRef type, std::int16_t id, StringPtr name) override { return mInner->GetName(type, id, name); }
    std::int16_t GetIDByName(TypeRef type, ConstStringPtr name) override { return mInner->GetIDByName(type, name); }
    std::int16_t GetIDAt(TypeRef type, std::int32_t position) override { return mInner->GetIDAt(type, position); }
    void WriteResource(TypeRef type, std::int16_t id, const CPDataEncoding& encoding, const void* data,
                       std::uint32_t size) override {
        mInner->WriteResource(type, id, encoding, data, size);
    }
    void SetName(TypeRef type, std::int16_t id, ConstStringPtr name) override { mInner->SetName(type, id, name); }
    void HoldUpdates() override { mInner->HoldUpdates(); }
    void ReleaseUpdates() override { mInner->ReleaseUpdates(); }

private:
    CPResourceStorage* mInner;
};
