#pragma once
// The controllers that bind a framework pane to its widget, free of Qt. A controller owns its
// pane's view (a widget given a parent stays there when the controller goes), runs the pane's
// idle timer and tells it when its frame changed.

#include "platform/time/Timer.h"
#include "platform/views/PaneClient.h"
#include "platform/views/PlatformView.h"

#include <cstdint>
#include <memory>
#include <optional>

class QWidget;

namespace platform {

class CocoaCustomView;

// The mouse press being handled, kept for the pane's use.
struct ViewEvent {
    std::int16_t button = 1;
    double x = 0;
    double y = 0;
    std::int16_t clickCount = 1;
    std::uint16_t modifiers = 0;
};

class CocoaViewController : private TimerTarget {
public:
    // No view, no pane, no timer.
    CocoaViewController();
    explicit CocoaViewController(PaneClient* pane);
    virtual ~CocoaViewController();
    CocoaViewController(const CocoaViewController&) = delete;
    CocoaViewController& operator=(const CocoaViewController&) = delete;

    PlatformView* GetView() const;
    PaneClient* GetCPPane() const { return mPane; }
    const std::optional<ViewEvent>& GetLastEvent() const { return mLastEvent; }
    void SetLastEvent(std::optional<ViewEvent> event) { mLastEvent = event; }

    // None detaches: the timer stops and nothing is called any more.
    virtual void SetCPPane(PaneClient* pane);

    // A repeating 0.1 s timer calling the pane's idle time; starting again replaces it.
    void StartTimer();
    void StopTimer();
    bool IsTimerRunning() const { return mTimer != nullptr; }
    void SpendIdleTime() override;
    // The controller's own view's frame changed.
    void FrameChanged();

protected:
    // Takes the widget as the controller's view, owned by the controller while it has no parent.
    void SetView(QWidget* widget);
    QWidget* GetWidget() const;

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
    PaneClient* mPane = nullptr;
    std::optional<ViewEvent> mLastEvent;
    std::unique_ptr<RunLoopTimer> mTimer;
};

// A pane the framework draws itself: its view is a CocoaCustomView.
class CocoaCustomViewController : public CocoaViewController {
public:
    // The frame is (left, top, width, height) in the superview to come.
    CocoaCustomViewController(PaneClient* view, const ViewRect& frame);
    ~CocoaCustomViewController() override;

    void SetCPPane(PaneClient* pane) override;
    // Left presses go up to the superview instead of the pane.
    void SetHandleMouseDown(bool handle);
    void SetHandleMouseMoved(bool handle);

protected:
    // For the container's controller, which makes its own view.
    explicit CocoaCustomViewController(PaneClient* pane);
    CocoaCustomView* mCustomView = nullptr;
};

// A pane that only holds panes: its view is a CocoaContainerView.
class CocoaContainerViewController : public CocoaCustomViewController {
public:
    CocoaContainerViewController(PaneClient* container, const ViewRect& frame);
};

}  // namespace platform
