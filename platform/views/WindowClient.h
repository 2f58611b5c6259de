#pragma once
// What a window's controller calls back on the framework window it serves, free of Qt. A
// controller whose window is gone calls nothing.

#include <cstdint>

namespace platform {

class CommandClient;

class WindowClient {
public:
    // The user asks to close the window: true lets it close.
    virtual bool WindowShouldClose() = 0;
    // The window is closing.
    virtual void WindowWillClose() = 0;
    // The document window became, or stopped being, the main window: it becomes main each time
    // it is made active, and stops being main when another document window is made active (a
    // panel, an alert or another program in front leaves it main).
    virtual void WindowBecameMain() = 0;
    virtual void WindowResignedMain() = 0;
    // The content view's new size.
    virtual void WindowFrameChanged(int width, int height) = 0;
    // The handler of the window's commands (its owner); null without one.
    virtual CommandClient* WindowCommands() = 0;

protected:
    ~WindowClient() = default;
};

}  // namespace platform
