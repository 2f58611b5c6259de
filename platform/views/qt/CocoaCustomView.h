#pragma once
// The widget of a pane the framework draws itself, and of a container pane (inside platform/
// only). Drawing, presses, keys, pointer movements and tool tips become the pane's calls.

#include "platform/views/PaneClient.h"
#include "platform/views/qt/MouseMoveRouting.h"

#include <QElapsedTimer>
#include <QPointF>
#include <QWidget>

#include <vector>

namespace platform {

class CocoaViewController;
class GraphicsContext;

// Counts presses: 2 on Qt's double-click event, one more for each further press soon after.
class ClickCounter {
public:
    std::int16_t Press(Qt::MouseButton button, QPointF at, bool doubleClick);

private:
    QElapsedTimer mLast;
    Qt::MouseButton mButton = Qt::NoButton;
    QPointF mAt;
    std::int16_t mCount = 0;
};

class CocoaCustomView : public QWidget, public MouseMoveHandler {
public:
    // A bare custom view (a window's main view) has no pane.
    CocoaCustomView(CocoaViewController* controller, PaneClient* pane);

    void SetController(CocoaViewController* controller) { mController = controller; }
    CocoaViewController* GetController() const { return mController; }
    // The pane the events go to; none once it is gone.
    virtual void SetPane(PaneClient* pane) { mPane = pane; }
    PaneClient* GetPane() const { return mPane; }
    void SetHandleMouseDown(bool handle) { mHandleMouseDown = handle; }
    void SetHandleMouseMoved(bool handle) { mHandleMouseMoved = handle; }
    const ShortRect& GetValidToolTipRect() const { return mValidToolTipRect; }

    void HandleMouseMoved(QPointF point) override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    // The view's own drawing, the painter set up for its bounds.
    virtual void DrawContent(QPainter& painter, GraphicsContext& context);
    virtual bool AcceptsFirstResponder();

private:
    void Press(QMouseEvent* event, bool doubleClick);
    void ShowToolTip(QEvent* event);

    CocoaViewController* mController;
    PaneClient* mPane;
    bool mHandleMouseDown = false;
    bool mHandleMouseMoved = false;
    ShortRect mValidToolTipRect{-1, -1, -1, -1};
    ClickCounter mClicks;
    // The parts of the bounds the paint event under way asks for.
    std::vector<ShortRect> mPaintUpdates;
};

// Holds panes; draws only the snapshot its pane keeps. Presses are dropped, keys go up.
class CocoaContainerView : public CocoaCustomView {
public:
    CocoaContainerView(CocoaViewController* controller, PaneClient* container);

    void SetPane(PaneClient* container) override { mContainer = container; }
    void HandleMouseMoved(QPointF) override {}

protected:
    void DrawContent(QPainter& painter, GraphicsContext& context) override;
    bool AcceptsFirstResponder() override { return false; }

private:
    PaneClient* mContainer;
};

// A press's environment frame for a view of that frame size: {0, 0, height, width}, top-down.
EnvironmentFrame PressFrame(const QWidget* view);

}  // namespace platform
