#pragma once
// Cursors, the main screen and the cursor record, free of Qt.

#include "platform/views/PaneClient.h"
#include "platform/views/PlatformView.h"

#include <cstdint>
#include <functional>

namespace platform {

// Kind 1 is the arrow; any other kind the wait cursor (the application's busy cursor).
void SetCursorKind(std::int16_t kind);
// The application's stack of cursors over every window.
void PushCursorKind(std::int16_t kind);
void PopCursor();
// The kind in force: the top of the stack, else the one last set (tests).
std::int16_t GetCursorKind();

// The main screen's frame in global coordinates (top-down); empty without a screen.
ViewRect GetMainScreenFrame();

// One record for the whole program: the pane last asked for a cursor, and the rectangle of its
// bounds (top, left, bottom, right) in which that cursor stays valid.
struct CursorRecord {
    const void* pane = nullptr;
    std::int16_t top = 0;
    std::int16_t left = 0;
    std::int16_t bottom = 0;
    std::int16_t right = 0;
};
CursorRecord& TheCursorRecord();
// Asks `adjust` to set the pane's cursor for the point and give the area where it stays valid,
// unless the record already holds this pane and an area around the point (edges included);
// the record then holds the pane and that area.
void AdjustCursorIfNeeded(const void* pane, int h, int v, const std::function<void(ShortRect& area)>& adjust);
// The next movement asks a pane again.
void ForgetCursorPane();

}  // namespace platform
