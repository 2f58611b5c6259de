#pragma once
// The window the person works in (inside platform/ only). Qt has no active window between a
// dialog closing and the window manager giving the focus back to the window under it; menu
// commands chosen then still belong to that window.

class QWidget;

namespace platform {

// The active window; while there is none, the last one active that is still shown.
QWidget* KeyWindow();
// The widget with the keyboard in that window: the application's focus widget, or the key
// window's own while no window is active.
QWidget* KeyFocusWidget();
// Installed once with the application: windows are followed as they become active.
void FollowKeyWindow();

}  // namespace platform
