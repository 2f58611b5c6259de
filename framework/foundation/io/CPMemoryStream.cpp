/*
 * Keeps three kinds of byte stream in memory: a fixed block, a handle and a string buffer. They
 * share one position rule: Target turns an offset and mode into a 64-bit place, and each
 * SetPosition clamps it. The block and the buffer clamp to their size, while the handle stream
 * grows to reach the place. Read and Write start at mPosition, put the count really moved into the
 * length argument and advance by it, so a caller learns of a partial transfer by comparing the
 * length before and after.
 */
#include "framework/foundation/io/CPMemoryStream.h"

#include "framework/foundation/core/CPMemory.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// From this size on a growing handle stream doubles its room: one large page.
constexpr std::uint64_t kLargeStream = std::uint64_t{2} << 20;

// The position a SetPosition asks for, in 64 bits so that nothing wraps.
std::int64_t Target(std::int32_t offset, std::int16_t mode, std::uint32_t position, std::uint32_t size) {
    switch (mode) {
    case CPStream::kFromEnd:
        // The offset counts back from the end: with 100 bytes, 30 gives 70 and -20 gives 120, past
        // the end.
        return static_cast<std::int64_t>(size) - offset;
    case CPStream::kFromMark:
        return static_cast<std::int64_t>(position) + offset;
    default:
        // Serves kFromStart and any unknown mode. The result may be negative, so callers must
        // clamp it.
        return offset;
    }
}

}  // namespace

// A null block gets size 0, so reads and writes move nothing and never use the pointer.
CPPtrStream::CPPtrStream(void* block, std::uint32_t size)
    : mBlock(static_cast<std::uint8_t*>(block)), mReadOnly(false), mSize(block ? size : 0) {}

// The const is cast away only to share the member; mReadOnly makes Write move 0 bytes.
CPPtrStream::CPPtrStream(const void* block, std::uint32_t size)
    : mBlock(static_cast<std::uint8_t*>(const_cast<void*>(block))), mReadOnly(true), mSize(block ? size : 0) {}

void CPPtrStream::SetPosition(std::int32_t offset, std::int16_t mode) {
    // Never outside the block: a position read from outside bytes must not lead anywhere else.
    mPosition = static_cast<std::uint32_t>(std::clamp<std::int64_t>(Target(offset, mode, mPosition, mSize), 0, mSize));
}

void CPPtrStream::Write(const void* buffer, std::uint32_t& length) {
    // mPosition never exceeds mSize, so the subtraction cannot wrap. At position 8 of 10, a write
    // of 5 is cut to 2.
    length = mReadOnly ? 0 : std::min(length, mSize - mPosition);
    if (length > 0)
        std::memmove(mBlock + mPosition, buffer, length);
    mPosition += length;
}

void CPPtrStream::Read(void* buffer, std::uint32_t& length) {
    length = std::min(length, mSize - mPosition);
    if (length > 0)
        std::memmove(buffer, mBlock + mPosition, length);
    mPosition += length;
}

CPHandleStream::CPHandleStream(bool create, bool owns) : mHandle(create ? NewEmptyHandle() : nullptr), mOwns(owns) {}

CPHandleStream CPHandleStream::FromHandle(Handle handle, bool owns) {
    // Made without a handle, so that no new one is allocated only to be replaced on the next line.
    CPHandleStream stream(false, owns);
    stream.mHandle = handle;
    return stream;
}

// The source is left with a null handle, so its destructor disposes of nothing even if it was the
// owner.
CPHandleStream::CPHandleStream(CPHandleStream&& other) noexcept
    : mHandle(std::exchange(other.mHandle, nullptr)), mOwns(other.mOwns), mPosition(other.mPosition) {}

CPHandleStream::~CPHandleStream() {
    if (mOwns && mHandle != nullptr)
        DisposeHandleAndClear(mHandle);
}

void CPHandleStream::SetPosition(std::int32_t offset, std::int16_t mode) {
    const std::uint32_t size = GetSize();
    std::int64_t target = Target(offset, mode, mPosition, size);
    if (mode == kFromEnd)
        target = std::max<std::int64_t>(target, 0);
    target = std::clamp<std::int64_t>(target, 0, UINT32_MAX);
    // Positioning beyond the end grows the handle to the position.
    if (target > size)
        SetSize(static_cast<std::uint32_t>(target));
    mPosition = static_cast<std::uint32_t>(target);
}

void CPHandleStream::SetSize(std::uint32_t size) {
    if (mHandle == nullptr)
        mHandle = NewHandleChecked(size);
    else
        SetHandleSizeChecked(mHandle, size);
    mPosition = std::min(mPosition, size);
}

std::uint32_t CPHandleStream::GetSize() {
    return CPGetHandleSize(mHandle);
}

void CPHandleStream::Write(const void* buffer, std::uint32_t& length) {
    if (length == 0)
        return;
    // Write does not create the handle; SetSize or SetHandle must have supplied one.
    if (mHandle == nullptr) {
        length = 0;
        return;
    }
    // Added in 64 bits: position 4294967290 plus 10 would wrap to 4. Such a write is refused
    // whole, not cut.
    const std::uint64_t end = static_cast<std::uint64_t>(mPosition) + length;
    if (end > UINT32_MAX) {
        length = 0;
        return;
    }
    const std::uint32_t size = GetSize();
    if (end > size) {
        // Grown to megabytes, the handle takes room ahead by doubling: the room is asked on large
        // pages, so that writing it faults once per 2 MB instead of once per 4 KB.
        const std::uint32_t room = mHandle->allocated;
        // With 3 MB of room and an end one byte beyond it, 6 MB is asked for; an end further than
        // double the room is asked for as it is.
        if (end > room && end >= kLargeStream)
            platform::ReserveHandleRoom(mHandle, static_cast<std::uint32_t>(std::min<std::uint64_t>(
                                                     std::max<std::uint64_t>(end, std::uint64_t{room} * 2), UINT32_MAX)));
        // Every byte gained is written just below, so within the room it is not cleared first.
        if (mPosition <= size && end <= mHandle->allocated)
            mHandle->size = static_cast<std::uint32_t>(end);
        else
            SetHandleSizeChecked(mHandle, static_cast<std::uint32_t>(end));
    }
    // The data pointer is taken after the growth, because resizing can move the bytes.
    std::memmove(platform::HandleData(mHandle) + mPosition, buffer, length);
    mPosition += length;
}

void CPHandleStream::Read(void* buffer, std::uint32_t& length) {
    const std::uint32_t size = GetSize();
    // The handle can be shortened through GetHandle, leaving the position beyond the end, where
    // the subtraction would wrap to a huge count.
    length = mPosition < size ? std::min(length, size - mPosition) : 0;
    if (length > 0)
        std::memmove(buffer, platform::HandleData(mHandle) + mPosition, length);
    mPosition += length;
}

void CPHandleStream::SetHandle(Handle handle, bool owns) {
    // Giving back the handle already held must not dispose of it; only ownership and position
    // change then.
    if (handle != mHandle) {
        if (mOwns && mHandle != nullptr)
            DisposeHandleAndClear(mHandle);
        mHandle = handle;
    }
    mOwns = owns;
    mPosition = 0;
}

Handle CPHandleStream::DuplicateHandle() {
    return mHandle == nullptr ? nullptr : ::DuplicateHandle(mHandle);
}

void CPBufferStream::SetPosition(std::int32_t offset, std::int16_t mode) {
    const auto size = static_cast<std::uint32_t>(mBytes.size());
    mPosition = static_cast<std::uint32_t>(std::clamp<std::int64_t>(Target(offset, mode, mPosition, size), 0, size));
}

void CPBufferStream::SetSize(std::uint32_t size) {
    mBytes.resize(size);
    mPosition = std::min(mPosition, size);
}

void CPBufferStream::Write(const void* buffer, std::uint32_t& length) {
    if (length == 0)
        return;
    const std::uint64_t end = static_cast<std::uint64_t>(mPosition) + length;
    if (end > UINT32_MAX) {
        length = 0;
        return;
    }
    const auto* bytes = static_cast<const char*>(buffer);
    // Appending avoids the zero fill that resize would do before the copy.
    if (mPosition == mBytes.size())
        mBytes.append(bytes, length);
    else {
        // Overwriting may run past the end: 5 bytes at position 8 of 10 resize to 13.
        if (end > mBytes.size())
            mBytes.resize(end);
        std::memmove(mBytes.data() + mPosition, bytes, length);
    }
    mPosition = static_cast<std::uint32_t>(end);
}

void CPBufferStream::Read(void* buffer, std::uint32_t& length) {
    const auto size = static_cast<std::uint32_t>(mBytes.size());
    length = mPosition < size ? std::min(length, size - mPosition) : 0;
    if (length > 0)
        std::memmove(buffer, mBytes.data() + mPosition, length);
    mPosition += length;
}

void CPBufferStream::MoveTo(CPStream& stream) {
    if (!mBytes.empty())
        stream.WriteData(mBytes.data(), static_cast<std::uint32_t>(mBytes.size()));
    // Reached only once WriteData has returned, so an exception from it leaves the bytes here. The
    // position is reset with them to stay within the size.
    mBytes.clear();
    mPosition = 0;
}
