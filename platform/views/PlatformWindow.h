#pragma once
// The platform's window as the framework sees it, free of Qt: one top-level widget's title,
// frame, state and child windows. Frames are Qt's frame geometry (title bar included), global
// and top-down.

#include "platform/views/PlatformView.h"

#include <cstdint>
#include <vector>

class QWidget;

namespace platform {

class PlatformWindow {
public:
    explicit PlatformWindow(QWidget* window) : mWindow(window) {}
    PlatformWindow(const PlatformWindow&) = delete;
    PlatformWindow& operator=(const PlatformWindow&) = delete;

    QWidget* GetWidget() const { return mWindow; }

    // Pascal strings (Mac Roman); a title without a Mac Roman form reads back empty.
    void SetTitle(const unsigned char* title);
    void GetTitle(unsigned char* title) const;
    // The width a window manager's title bar needs to show the title whole beside its icon and
    // buttons.
    int GetTitleBarWidth() const;

    ViewRect GetFrame() const;
    void SetFrame(const ViewRect& frame);
    // The smallest frame the user may give it.
    void SetMinSize(double width, double height);
    // In the middle of the main screen's visible area.
    void Center();

    bool IsVisible() const;
    bool IsZoomed() const;
    // Switches between the zoomed (maximised) and the normal frame.
    void PerformZoom();
    bool IsMiniaturized() const;
    void PerformMiniaturize();
    // Shown above the others and made the active window.
    void MakeKeyAndOrderFront();

    // The window's style: what its title bar offers and whether it floats above the others.
    bool IsResizable() const;
    bool HasCloseButton() const;
    bool IsMiniaturizable() const;
    bool IsFloating() const;

    // A child window moves with its parent and stays above it.
    void AddChildWindow(PlatformWindow* child);
    void RemoveChildWindow(PlatformWindow* child);
    // The window this one is a child of; none mostly.
    QWidget* GetParentWindow() const;

    // A number the window shows to tools that look at the program from outside (the end-to-end
    // driver reads which display the main window shows); nothing on screen changes.
    void SetInspectedValue(const char* name, std::int64_t value);

private:
    QWidget* mWindow;
};

// The main screen's area left to windows (without panels and docks), global and top-down.
ViewRect GetMainScreenVisibleFrame();
// Every screen's area left to windows, the main screen first; none without screens.
std::vector<ViewRect> GetScreenVisibleFrames();

// Modal sessions: nested event loops, the innermost one ended first.
bool IsModalSessionRunning();
// Ends the innermost running session, if any.
void StopModal();

}  // namespace platform
