#pragma once
// The application's windows: a framework window known by the id under which its place is kept.

#include "framework/views/CPWindow.h"

#include <cstdint>

class QLRWindow : public CPWindow {
public:
    QLRWindow(std::int16_t positionId, std::int16_t kind, CPWindowOwner* owner, ConstStringPtr title,
              std::uint32_t attributes, const PaneRect* rect);

    // The window of a module or a preview that has no host: position id 1015, 1000 x 500, owned
    // by the owner and closed with it.
    static QLRWindow* MakeOwnWindow(CPWindowOwner* owner, ConstStringPtr title);

    void SetCurrentId(std::int16_t id) { mCurrentId = id; }
    std::int16_t GetCurrentId() const { return mCurrentId; }

private:
    std::int16_t mCurrentId;
};
