#pragma once
// The widgets of a framework table grid (inside platform/ only): the scroll area, its clip and
// the background that holds the four panes' views.

#include "platform/views/TableViewClient.h"
#include "platform/views/qt/CocoaCustomView.h"

#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QWidget>

#include <cstdint>

namespace platform {

class CocoaTableViewController;

class CocoaTableViewClipView final : public QWidget {
public:
    void SetCPTableView(TableViewClient* table) { mTable = table; }
    void SetCocoaTableViewController(CocoaTableViewController* controller) { mController = controller; }
    void SetCocoaTableView(QWidget* background) { mBackground = background; }

    // The proposed scroll position snapped to whole columns and rows (while magnetized) and
    // kept within the document.
    QPointF ConstrainScrollPoint(QPointF proposed) const;

private:
    TableViewClient* mTable = nullptr;
    CocoaTableViewController* mController = nullptr;
    QWidget* mBackground = nullptr;
};

class CocoaTableViewScrollView final : public QAbstractScrollArea {
public:
    explicit CocoaTableViewScrollView(CocoaTableViewController* controller);

    void SetController(CocoaTableViewController* controller) { mController = controller; }
    CocoaTableViewClipView* Clip() const { return static_cast<CocoaTableViewClipView*>(viewport()); }
    QWidget* background = nullptr;

    // The scroll bars' ranges for the document's size and the clip's.
    void UpdateRanges();
    // The clip's origin, snapped, and the scroll bars showing it.
    void ScrollTo(QPointF point);

protected:
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;

private:
    CocoaTableViewController* mController;
};

class CocoaTableViewBackground final : public QWidget {
public:
    explicit CocoaTableViewBackground(CocoaTableViewController* controller);

    void SetCPTableView(TableViewClient* table) { mTable = table; }
    void SetCocoaTableViewController(CocoaTableViewController* controller) { mController = controller; }

    std::int32_t OffsetBoundsX() const { return mOffsetBoundsX; }
    void SetOffsetBoundsX(std::int32_t offset) { mOffsetBoundsX = offset; }
    std::int32_t OffsetBoundsY() const { return mOffsetBoundsY; }
    bool IsDragging() const { return mDragging; }
    void InitDragging(std::int32_t index);
    // 1 in the column header's frame, 0 in the row header's, -1 elsewhere (edges belong to
    // the frames); the point in the window.
    int WhichHeader(QPointF windowPoint) const;
    bool IsTopLeftView(QPointF windowPoint) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Press(QMouseEvent* event, bool doubleClick);
    bool InFrame(const PlatformView* view, QPointF windowPoint) const;
    EnvironmentFrame Environment() const;
    // The event's place in the window.
    QPointF WindowPoint(const QMouseEvent& event) const;

    TableViewClient* mTable = nullptr;
    CocoaTableViewController* mController;
    bool mDragging = false;
    std::int32_t mIndex = 0;
    std::int32_t mHeaderKind = -1;
    std::int32_t mOffsetBoundsX = 0;
    std::int32_t mOffsetBoundsY = 0;
    std::int32_t mLastMouseX = 0;
    std::int32_t mLastMouseY = 0;
    ClickCounter mClicks;
};

}  // namespace platform
