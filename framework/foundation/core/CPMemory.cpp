/*
 * Turns the platform's handle errors into thrown CPExceptions and ties blocks, lock states and
 * object references to scopes. The functions that create blocks return plain handles, which the
 * caller must dispose or hand to an owner; the stack classes do their disposing, unlocking or
 * releasing in their destructors. Moving an owner leaves null behind, so a block passes from one
 * owner to the next without being shared. Growing a block may move it, so pointers into it must be
 * fetched again afterwards.
 */
#include "framework/foundation/core/CPMemory.h"

#include "framework/foundation/core/CPException.h"
#include "platform/memory/SharedObject.h"

#include <cstring>
#include <utility>

namespace {

[[noreturn]] void ThrowMemoryError(std::int16_t code) {
    throw CPException::FromCodeAndStringList(code, cp_error_text::kList, cp_error_text::kMemory);
}

[[noreturn]] void ThrowPlatformError(std::int16_t code) {
    throw CPException::FromCode(code);
}

}  // namespace

Handle NewEmptyHandle() {
    return NewHandleChecked(0);
}

Handle NewHandleChecked(std::uint32_t size) {
    std::int16_t error = platform::kNoErr;
    Handle handle = platform::NewHandleClear(size, error);
    if (handle == nullptr)
        ThrowMemoryError(error);
    return handle;
}

Handle NewHandleFromData(const void* block, std::uint32_t size) {
    Handle handle = NewHandleChecked(size);
    if (size > 0)
        std::memcpy(platform::HandleData(handle), block, size);
    return handle;
}

Handle SetHandleSizeChecked(Handle handle, std::uint32_t size) {
    if (handle == nullptr)
        return handle;
    const std::int16_t error = platform::SetHandleSize(handle, size);
    if (error != platform::kNoErr)
        ThrowMemoryError(error);
    return handle;
}

std::uint32_t CPGetHandleSize(Handle handle) {
    return platform::GetHandleSize(handle);
}

Handle DuplicateHandle(Handle handle) {
    if (handle == nullptr)
        ThrowPlatformError(platform::kNilHandleErr);
    std::int16_t error = platform::kNoErr;
    Handle copy = platform::NewHandleClear(handle->size, error);
    if (copy == nullptr)
        ThrowPlatformError(error);
    if (handle->size > 0)
        std::memcpy(copy->data, handle->data, handle->size);
    return copy;
}

// The block must not point into this handle: the resize may move the bytes before they are read.
Handle AppendToHandle(Handle handle, const void* block, std::uint32_t size) {
    if (handle == nullptr)
        ThrowPlatformError(platform::kNilHandleErr);
    if (size == 0)
        return handle;
    const std::uint32_t oldSize = handle->size;
    // Compared by subtraction because the sum could wrap: with 0xFFFFFFF0 bytes present, 15 more
    // pass this test and 16 throw.
    if (size > UINT32_MAX - oldSize)
        ThrowPlatformError(platform::kMemFullErr);
    const std::int16_t error = platform::SetHandleSize(handle, oldSize + size);
    if (error != platform::kNoErr)
        ThrowPlatformError(error);
    std::memmove(handle->data + oldSize, block, size);
    return handle;
}

Handle AppendHandleToHandle(Handle source, Handle destination) {
    if (source == nullptr)
        ThrowPlatformError(platform::kNilHandleErr);
    if (source == destination) {
        // Appending a block to itself: copy it under the lock, then grow it with the lock
        // given back (a locked block could not move to grow).
        CPStackHandle copy = [&] {
            CPStackHandleLock lock(source);
            return CPStackHandle::FromHandle(DuplicateHandle(source));
        }();
        // The copy is a separate block, so the growth cannot pull the bytes away: 10 bytes become
        // 20. It is disposed on return, also when the append throws.
        return AppendToHandle(destination, platform::HandleData(copy.GetHandle()), copy.GetHandle()->size);
    }
    CPStackHandleLock lock(source);
    return AppendToHandle(destination, source->data, source->size);
}

void DisposeHandleAndClear(Handle& handle) {
    platform::DisposeHandle(handle);
    handle = nullptr;
}

CPStackPtr::CPStackPtr(std::uint32_t size) : mHandle(NewHandleChecked(size)) {
    platform::HLock(mHandle);
}

// Takes over a block that already exists; from here on the destructor disposes it.
CPStackPtr::CPStackPtr(Handle handle) : mHandle(handle) {
    platform::HLock(mHandle);
}

CPStackPtr CPStackPtr::FromBlock(const void* block, std::uint32_t size) {
    return CPStackPtr(NewHandleFromData(block, size));
}

CPStackPtr::CPStackPtr(CPStackPtr&& other) noexcept : mHandle(std::exchange(other.mHandle, nullptr)) {}

CPStackPtr::~CPStackPtr() {
    platform::HUnlock(mHandle);
    DisposeHandleAndClear(mHandle);
}

CPStackHandle::CPStackHandle() : mHandle(NewEmptyHandle()) {}

CPStackHandle CPStackHandle::FromSize(std::uint32_t size) {
    return CPStackHandle(Adopt{}, NewHandleChecked(size));
}

CPStackHandle CPStackHandle::FromBlock(const void* block, std::uint32_t size) {
    return CPStackHandle(Adopt{}, NewHandleFromData(block, size));
}

// No copy is made: the caller must not dispose the handle afterwards.
CPStackHandle CPStackHandle::FromHandle(Handle handle) {
    return CPStackHandle(Adopt{}, handle);
}

CPStackHandle::CPStackHandle(CPStackHandle&& other) noexcept : mHandle(std::exchange(other.mHandle, nullptr)) {}

CPStackHandle::~CPStackHandle() {
    if (mHandle != nullptr)
        DisposeHandleAndClear(mHandle);
}

// Leaves null, which the destructor skips, so the caller must dispose the returned handle.
Handle CPStackHandle::Release() {
    return std::exchange(mHandle, nullptr);
}

CPStackHandleLock::CPStackHandleLock(Handle handle) : mHandle(handle), mSavedState(0) {
    if (mHandle != nullptr) {
        // The state is read before locking, so locks nest: an inner one finds the handle locked
        // and puts it back locked, and the outer lock still holds.
        mSavedState = platform::HGetState(mHandle);
        platform::HLock(mHandle);
    }
}

CPStackHandleLock::~CPStackHandleLock() {
    if (mHandle != nullptr)
        platform::HSetState(mHandle, mSavedState);
}

// The destructor gives up one reference either way: without retain it is the caller's, who must
// not release it again.
CPStackCFObject::CPStackCFObject(platform::SharedObject* object, bool retain) : mObject(object) {
    if (retain && mObject != nullptr)
        mObject->Retain();
}

CPStackCFObject::~CPStackCFObject() {
    if (mObject != nullptr)
        mObject->Release();
}
