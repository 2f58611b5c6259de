#pragma once
// What the window controller and the platform window share (inside platform/ only).

#include <vector>

class QEventLoop;
class QWidget;

namespace platform {

// Whether the user may resize a window: a property of its widget (resizable when absent).
constexpr char kResizableProperty[] = "qlrResizable";

// The nested event loops of the running modal sessions, the innermost last.
std::vector<QEventLoop*>& RunningModalLoops();

// A modal window shown while it still stands at the screen's corner (no place given, or none saved
// yet) opens centred over the window it opens from.
void CentreModalShownAtCorner(QWidget* window);

}  // namespace platform
