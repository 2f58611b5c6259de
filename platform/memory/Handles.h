#pragma once
// Relocatable memory blocks reached through handles: our stand-in for the platform's memory
// services. A handle keeps its block, the block's size and a state byte; errors are codes.

#include <cstddef>
#include <cstdint>

namespace platform {

struct HandleBlock {
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    // Bytes held at `data`: a locked block that shrank keeps its storage and may grow back into it.
    std::uint32_t allocated = 0;
    std::uint8_t state = 0;
    // What the resource services know of a block that is one of their resources; null otherwise.
    // Kept on the block so that they find it without a search among every resource handed out.
    void* resource = nullptr;
};

// Error codes of the memory services.
constexpr std::int16_t kNoErr = 0;
constexpr std::int16_t kMemFullErr = -108;
constexpr std::int16_t kNilHandleErr = -109;

// The state byte's lock bit.
constexpr std::uint8_t kHandleLocked = 0x80;

}  // namespace platform

using Handle = platform::HandleBlock*;

namespace platform {

// A new block of `size` bytes, all 0; null with kMemFullErr in `error` when memory is short.
Handle NewHandleClear(std::uint32_t size, std::int16_t& error);
// Resizes the block, keeping its first bytes; new bytes are 0. An unlocked block may move; a
// locked one keeps its address, so growing it past its storage fails with kMemFullErr and
// changes nothing.
std::int16_t SetHandleSize(Handle handle, std::uint32_t size);
// A block reserved to grow large is filled bit by bit: on large pages its first touches fault
// once per 2 MB instead of once per 4 KB. Only a hint: the system may refuse it.
void AskLargePages(void* data, std::size_t size);
// Makes room for the block to grow to `room` bytes without moving again; its size and bytes stay.
// A locked block keeps its storage and is left as it is.
std::int16_t ReserveHandleRoom(Handle handle, std::uint32_t room);
void DisposeHandle(Handle handle);

inline std::uint8_t* HandleData(Handle handle) { return handle ? handle->data : nullptr; }
inline std::uint32_t GetHandleSize(Handle handle) { return handle ? handle->size : 0; }
inline std::uint8_t HGetState(Handle handle) { return handle ? handle->state : 0; }
inline void HSetState(Handle handle, std::uint8_t state) {
    if (handle)
        handle->state = state;
}
inline void HLock(Handle handle) {
    if (handle)
        handle->state |= kHandleLocked;
}
inline void HUnlock(Handle handle) {
    if (handle)
        handle->state &= static_cast<std::uint8_t>(~kHandleLocked);
}
inline bool IsHandleLocked(Handle handle) { return (HGetState(handle) & kHandleLocked) != 0; }

}  // namespace platform
