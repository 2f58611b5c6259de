#include "platform/memory/LargeArrays.h"

#include "platform/memory/Handles.h"

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>

namespace platform {

namespace {

constexpr std::size_t kArrayPage = std::size_t{2} << 20;

bool InLargePages(std::size_t size) {
    return size >= kArrayPage;
}

}  // namespace

void* TakeArrayBytes(std::size_t size) {
    if (!InLargePages(size))
        return ::operator new(size);
    // Aligned, so that every whole large page within the array can be one. The size need not be a
    // multiple of the alignment here, as aligned_alloc would ask.
    void* data = nullptr;
    if (::posix_memalign(&data, kArrayPage, (size + 4095) & ~std::size_t{4095}) != 0)
        throw std::bad_alloc();
    AskLargePages(data, size);
    // Its pages made at once, in one call: an array this large is filled right away (a copy's
    // invoice slots, a group's data read whole), and page by page each first touch is a fault of
    // its own, slow on a virtual machine. A system without the call faults them as before.
    ::madvise(data, (size + 4095) & ~std::size_t{4095}, MADV_POPULATE_WRITE);
    return data;
}

void GiveArrayBytes(void* data, std::size_t size) {
    if (!InLargePages(size))
        ::operator delete(data);
    else
        std::free(data);
}

}  // namespace platform
