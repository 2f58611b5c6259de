#pragma once
// The walk that takes a mouse movement to the deepest view under the pointer (inside platform/ only).

#include <QPointF>

class QWidget;

namespace platform {

// A view that takes mouse movements.
class MouseMoveHandler {
public:
    // The point in the view's bounds.
    virtual void HandleMouseMoved(QPointF point) = 0;

protected:
    ~MouseMoveHandler() = default;
};

// Walks the subviews first to last, into the first whose frame holds the point (edges included),
// down to the deepest; that view is given in `found` and, when it takes mouse movements, handles
// the point. The point is in the view's bounds. Answers true.
bool FindMouseMoveHandler(QWidget* view, QPointF point, QWidget** found);

// One movement of the pointer over the view (a point of its bounds): the walk from it, and the
// arrow again when the walk found no view while a pane held the cursor.
void RouteMouseMove(QWidget* view, QPointF point);

}  // namespace platform
