/*
 * Keeps resizable blocks on the C heap, each behind a small record whose address stays the same
 * while its data may move. `size` is what callers see and `allocated` what the heap gave, and size
 * never exceeds allocated. Bytes between the two may hold old contents, so growth clears them
 * before they become visible.
 */
#include "platform/memory/Handles.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>

namespace platform {

namespace {

constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;

}  // namespace

// madvise wants aligned addresses, so the range shrinks to the whole 2 MB pages inside the block:
// 6 MB starting at 3 MB gives 4 to 8 MB. A block holding no whole page is left alone.
void AskLargePages(void* data, std::size_t size) {
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kLargePage - 1) & ~(kLargePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(kLargePage - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

Handle NewHandleClear(std::uint32_t size, std::int16_t& error) {
    auto* block = new (std::nothrow) HandleBlock;
    if (block == nullptr) {
        error = kMemFullErr;
        return nullptr;
    }
    // An empty block has null data, which realloc and free both accept later.
    if (size > 0) {
        block->data = static_cast<std::uint8_t*>(std::calloc(size, 1));
        if (block->data == nullptr) {
            delete block;
            error = kMemFullErr;
            return nullptr;
        }
    }
    block->size = size;
    block->allocated = size;
    error = kNoErr;
    return block;
}

std::int16_t SetHandleSize(Handle handle, std::uint32_t size) {
    if (handle == nullptr)
        return kNilHandleErr;
    if (size == handle->size)
        return kNoErr;
    if (IsHandleLocked(handle)) {
        // Pointers into a locked block stay valid: it changes size only within its storage.
        if (size > handle->allocated)
            return kMemFullErr;
        if (size > handle->size)
            std::memset(handle->data + handle->size, 0, size - handle->size);
        handle->size = size;
        return kNoErr;
    }
    // Handled apart because realloc with size 0 does not behave alike everywhere. Any reserved
    // room is given up too.
    if (size == 0) {
        std::free(handle->data);
        handle->data = nullptr;
        handle->size = 0;
        handle->allocated = 0;
        return kNoErr;
    }
    if (size > handle->size && size <= handle->allocated) {
        std::memset(handle->data + handle->size, 0, size - handle->size);
        handle->size = size;
        return kNoErr;
    }
    // A handle that grows by steps (records appended one by one) gets room ahead, so that the
    // steps do not copy it again and again.
    const std::uint64_t grown = std::uint64_t{handle->allocated} * 3u / 2u;
    std::uint32_t room = size;
    // Room grows by half: a full 1,000-byte block asked for 1,100 gets 1,500, but asked for 1,600
    // gets just that. A first fill gets its exact size.
    if (size > handle->size && handle->size > 0 && grown > size && grown <= UINT32_MAX)
        room = static_cast<std::uint32_t>(grown);
    auto* data = static_cast<std::uint8_t*>(std::realloc(handle->data, room));
    // The extra room is optional, so a refusal is followed by a try at the exact size. A failed
    // realloc leaves the old block valid.
    if (data == nullptr && room != size) {
        room = size;
        data = static_cast<std::uint8_t*>(std::realloc(handle->data, room));
    }
    if (data == nullptr)
        return kMemFullErr;
    if (size > handle->size)
        std::memset(data + handle->size, 0, size - handle->size);
    handle->data = data;
    handle->size = size;
    handle->allocated = room;
    return kNoErr;
}

// The added bytes stay uninitialised; SetHandleSize clears them as the block grows into them.
std::int16_t ReserveHandleRoom(Handle handle, std::uint32_t room) {
    if (handle == nullptr)
        return kNilHandleErr;
    if (room <= handle->allocated || IsHandleLocked(handle))
        return kNoErr;
    auto* data = static_cast<std::uint8_t*>(std::realloc(handle->data, room));
    if (data == nullptr)
        return kMemFullErr;
    handle->data = data;
    handle->allocated = room;
    AskLargePages(data, room);
    return kNoErr;
}

void DisposeHandle(Handle handle) {
    if (handle == nullptr)
        return;
    std::free(handle->data);
    delete handle;
}

}  // namespace platform
