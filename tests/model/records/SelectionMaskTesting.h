#pragma once
// The list blocks of a selection mask, made from and read back to ids, and masks that free their
// lists, for the tests.

#include "framework/foundation/core/CPArray.h"
#include "model/records/SelectionMask.h"
#include "platform/memory/Handles.h"

#include <cstdint>
#include <vector>

namespace testing_masks {

// A mask that frees its lists when it goes.
struct OwnedMask {
    OwnedMask() = default;
    OwnedMask(const OwnedMask&) = delete;
    OwnedMask& operator=(const OwnedMask&) = delete;
    ~OwnedMask() { QLRSelectionMask::Dispose(mask); }

    QLRSelectionMask mask;
};

// A list block of these ids; null for none.
inline Handle MakeList(const std::vector<std::int16_t>& ids) {
    if (ids.empty())
        return nullptr;
    CPArray_T<std::int16_t> array(5);
    for (std::int16_t id : ids)
        array.AddItem(id);
    Handle list = nullptr;
    array.ToHandle(list, CPArray::kTwoByteCount);
    return list;
}

inline std::vector<std::int16_t> IDsOf(Handle list) {
    std::vector<std::int16_t> ids;
    if (list == nullptr)
        return ids;
    CPArray_T<std::int16_t> array(5);
    array.SetFromHandle(list);
    for (std::uint32_t i = 1; i <= array.GetCount(); ++i) {
        std::int16_t id = 0;
        array.GetItem(i, id);
        ids.push_back(id);
    }
    return ids;
}

}  // namespace testing_masks
