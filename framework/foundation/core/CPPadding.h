#pragma once
// The padding of a record copied byte for byte into a file or a storage: it holds whatever the
// memory held before (a stack address, another record's bytes), so it is zeroed before the bytes
// leave, and the files change only when their data does. The members' bytes stay as they are;
// a union's bytes that some member uses are never padding.

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>

namespace cp_padding {

template <typename T>
void Clear(T& object) {
    static_assert(std::is_trivially_copyable_v<T>, "only a plain record has its bytes copied");
    if constexpr (!std::has_unique_object_representations_v<T>)
        __builtin_clear_padding(&object);
}

// Whether the type has padding at all, found once: a record without any costs nothing more.
template <typename T>
bool Has() {
    if constexpr (std::has_unique_object_representations_v<T>) {
        return false;
    } else {
        static const bool padded = [] {
            alignas(T) unsigned char bytes[sizeof(T)];
            std::memset(bytes, 0xFF, sizeof bytes);
            Clear(*std::launder(reinterpret_cast<T*>(bytes)));
            return std::any_of(bytes, bytes + sizeof bytes, [](unsigned char byte) { return byte != 0xFF; });
        }();
        return padded;
    }
}

// A copy of the record with its padding zeroed.
template <typename T>
T Cleared(const T& record) {
    T copy = record;
    Clear(copy);
    return copy;
}

// The same in place, for records that may lie at any offset of a buffer.
template <typename T>
void ClearAt(void* record) {
    alignas(T) unsigned char copy[sizeof(T)];
    std::memcpy(copy, record, sizeof(T));
    Clear(*std::launder(reinterpret_cast<T*>(copy)));
    std::memcpy(record, copy, sizeof(T));
}

}  // namespace cp_padding
