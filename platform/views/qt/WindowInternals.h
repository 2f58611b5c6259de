#pragma once
// What the window controller and the platform window share (inside platform/ only).

#include <vector>

class QEventLoop;

namespace platform {

// Whether the user may resize a window: a property of its widget (resizable when absent).
constexpr char kResizableProperty[] = "qlrResizable";

// The nested event loops of the running modal sessions, the innermost last.
std::vector<QEventLoop*>& RunningModalLoops();

}  // namespace platform
