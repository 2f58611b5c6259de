#pragma once
// Arrays that grow to megabytes in one go, such as a copy's invoice slots. From 2 MB up their
// storage starts on a large page, so that each whole 2 MB within it is asked for as one, and all
// their pages are made when the storage is taken instead of one fault per first touch; smaller
// arrays come from the heap as any other, since a large page for less would clear more memory than
// the array touches.

#include <cstddef>
#include <new>
#include <vector>

namespace platform {

void* TakeArrayBytes(std::size_t size);
void GiveArrayBytes(void* data, std::size_t size);

// The allocator of arrays whose bytes come from a pair of functions, which take and give back a
// size and keep no state of their own.
template <typename T, void* (*Take)(std::size_t), void (*Give)(void*, std::size_t)>
struct BytesAllocator {
    using value_type = T;
    template <typename U>
    struct rebind {
        using other = BytesAllocator<U, Take, Give>;
    };
    BytesAllocator() = default;
    template <typename U>
    BytesAllocator(const BytesAllocator<U, Take, Give>&) {}
    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(Take(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) { Give(p, n * sizeof(T)); }
    friend bool operator==(const BytesAllocator&, const BytesAllocator&) { return true; }
};

template <typename T>
using LargeArray = std::vector<T, BytesAllocator<T, &TakeArrayBytes, &GiveArrayBytes>>;

}  // namespace platform
