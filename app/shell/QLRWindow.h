#pragma once
// The application's windows: a framework window known by the id under which its place is kept.
//
// Given a window-position set, the window takes the frame stored under its current id when it is
// first shown and stores its frame there when it closes. A stored frame is a 16-byte record: top,
// left, bottom and right as four big-endian 32-bit integers.

#include "framework/views/CPWindow.h"

#include <array>
#include <cstdint>

class CPResourceSet;
class QLRModule;

namespace qlr_window_position {
constexpr std::uint32_t kRecordSize = 16;
using Record = std::array<std::uint8_t, kRecordSize>;

Record Encode(const PaneRect& frame);
// False, with the frame unchanged, for a record of another size, or an empty or inverted frame.
bool Decode(const std::uint8_t* record, std::uint32_t size, PaneRect& frame);
}  // namespace qlr_window_position

class QLRWindow : public CPWindow {
public:
    QLRWindow(std::int16_t positionId, std::int16_t kind, CPWindowOwner* owner, ConstStringPtr title,
              std::uint32_t attributes, const PaneRect* rect);

    // The window of a module or a preview that has no host: position id 1015, 1000 x 500, owned
    // by the owner and closed with it, centred at its first showing unless its place is kept.
    static QLRWindow* MakeOwnWindow(CPWindowOwner* owner, ConstStringPtr title);
    // A module's window of its own, untitled, owned by the module and closed with it, its frame
    // kept in the module's window positions under the id (0: the module id).
    static QLRWindow* MakeModuleWindow(QLRModule& module, std::int16_t positionId = 0);

    void SetCurrentId(std::int16_t id) { mCurrentId = id; }
    std::int16_t GetCurrentId() const { return mCurrentId; }
    // Where the frame is kept; none: nowhere.
    void SetPositionSet(CPResourceSet* positions) { mPositions = positions; }

    // The first showing restores the stored frame.
    void Show() override;
    void CloseWindow() override;
    // The frame, under the current id; nothing without a set or an id, or before the first showing.
    void SavePosition() override;
    // The stored frame, kept on the screen; false when none is stored or it is damaged.
    bool RestorePosition() override;

private:
    std::int16_t mCurrentId;
    CPResourceSet* mPositions = nullptr;
    bool mShown = false;
    bool mCentredFirst = false;
};
