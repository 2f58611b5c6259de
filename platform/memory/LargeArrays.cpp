#include "platform/memory/LargeArrays.h"

#include "platform/memory/Handles.h"

#include <cstdint>
#include <cstdlib>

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
    // Aligned, so that every whole large page within the array can be one.
    void* data = std::aligned_alloc(kArrayPage, (size + 4095) & ~std::size_t{4095});
    if (data == nullptr)
        throw std::bad_alloc();
    AskLargePages(data, size);
    return data;
}

void GiveArrayBytes(void* data, std::size_t size) {
    if (!InLargePages(size))
        ::operator delete(data);
    else
        std::free(data);
}

}  // namespace platform
