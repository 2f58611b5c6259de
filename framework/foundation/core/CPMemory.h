#pragma once
// Checked operations on relocatable memory blocks, and the scoped owners that release blocks and
// restore their states when a scope ends, also when an exception passes.

#include "platform/memory/Handles.h"

#include <cstdint>
#include <cstring>

// Each throws CPException: memory errors with string list 258 entry 2, others with entry 1.
Handle NewEmptyHandle();
Handle NewHandleChecked(std::uint32_t size);  // every byte 0
Handle NewHandleFromData(const void* block, std::uint32_t size);
// A null handle is returned unchanged and nothing is done.
Handle SetHandleSizeChecked(Handle handle, std::uint32_t size);
std::uint32_t CPGetHandleSize(Handle handle);  // 0 for null
Handle DuplicateHandle(Handle handle);
Handle AppendToHandle(Handle handle, const void* block, std::uint32_t size);
// Appends the source's bytes; the source is locked for the copy and its state restored.
Handle AppendHandleToHandle(Handle source, Handle destination);
void DisposeHandleAndClear(Handle& handle);

// Owns one block, locked for the owner's lifetime.
class CPStackPtr {
public:
    explicit CPStackPtr(std::uint32_t size);
    static CPStackPtr FromBlock(const void* block, std::uint32_t size);
    CPStackPtr(CPStackPtr&& other) noexcept;
    CPStackPtr(const CPStackPtr&) = delete;
    CPStackPtr& operator=(const CPStackPtr&) = delete;
    virtual ~CPStackPtr();

    std::uint8_t* GetPtr() const { return platform::HandleData(mHandle); }
    Handle GetHandle() const { return mHandle; }

private:
    explicit CPStackPtr(Handle handle);
    Handle mHandle;
};

// Owns one handle (null allowed).
class CPStackHandle {
public:
    CPStackHandle();  // a new empty handle
    static CPStackHandle FromSize(std::uint32_t size);
    static CPStackHandle FromBlock(const void* block, std::uint32_t size);
    static CPStackHandle FromHandle(Handle handle);
    CPStackHandle(CPStackHandle&& other) noexcept;
    CPStackHandle(const CPStackHandle&) = delete;
    CPStackHandle& operator=(const CPStackHandle&) = delete;
    virtual ~CPStackHandle();

    Handle GetHandle() const { return mHandle; }
    // Gives up ownership.
    Handle Release();

private:
    struct Adopt {};
    CPStackHandle(Adopt, Handle handle) : mHandle(handle) {}
    Handle mHandle;
};

// Locks a handle for a scope and restores its previous state afterwards.
class CPStackHandleLock {
public:
    explicit CPStackHandleLock(Handle handle);
    CPStackHandleLock(const CPStackHandleLock&) = delete;
    CPStackHandleLock& operator=(const CPStackHandleLock&) = delete;
    ~CPStackHandleLock();

    std::uint8_t* GetPtr() const { return platform::HandleData(mHandle); }

private:
    Handle mHandle;
    std::uint8_t mSavedState;
};

namespace platform {
class SharedObject;
}

// Holds one reference to a platform object, released when the scope ends.
class CPStackCFObject {
public:
    // With `retain`, takes a reference of its own; otherwise adopts the caller's.
    CPStackCFObject(platform::SharedObject* object, bool retain);
    CPStackCFObject(const CPStackCFObject&) = delete;
    CPStackCFObject& operator=(const CPStackCFObject&) = delete;
    ~CPStackCFObject();

    platform::SharedObject* GetObject() const { return mObject; }

private:
    platform::SharedObject* mObject;
};

// A value of T read from or written to bytes that need not be aligned for it.
template <typename T>
T LoadUnaligned(const void* from) {
    T value;
    std::memcpy(&value, from, sizeof value);
    return value;
}

template <typename T>
void StoreUnaligned(void* to, T value) {
    std::memcpy(to, &value, sizeof value);
}
