#pragma once
// The widgets of a framework list (inside platform/ only): the table, its column header, the
// column header cells and the cell that draws through the list. The model holds only the row
// count and the columns; every cell's value is empty.

#include "platform/views/ListViewClient.h"
#include "platform/views/qt/CocoaCustomView.h"
#include "platform/views/qt/MenuResponder.h"
#include "platform/views/qt/MouseMoveRouting.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class QHelpEvent;
class QMimeData;

namespace platform {

class CocoaListViewController;

// What a column's header shows.
struct CocoaNSTableHeaderCell {
    QString title;
    // The title names one of the application's images, shown instead of the text.
    bool image = false;
    std::optional<Qt::Alignment> alignment;
};

struct ListTableColumn {
    std::int16_t id = 0;
    QString identifier;
    CocoaNSTableHeaderCell headerCell;
    // A click on the header sorts by the column; the order it sorts in first.
    bool sortable = false;
    bool ascending = true;
    int width = 0;
    int minWidth = 0;
    int maxWidth = 0;
};

class CocoaListModel final : public QAbstractTableModel {
public:
    explicit CocoaListModel(QObject* parent) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override;

    void SetRows(int count);
    // Rows taken in or out at a place (clamped to the rows), so that the table keeps its
    // selection and scrolling on the rows that stay.
    void InsertRowsAt(int position, int count);
    void RemoveRowsAt(int position, int count);
    // True when the columns were replaced whole (the view forgot its selection then).
    bool SetColumns(std::vector<ListTableColumn> columns);
    const std::vector<ListTableColumn>& Columns() const { return mColumns; }

private:
    int mRows = 0;
    std::vector<ListTableColumn> mColumns;
};

// Draws every cell through the list: the row's background once per row, then the cell.
class CocoaListViewCell final : public QStyledItemDelegate {
public:
    explicit CocoaListViewCell(CocoaListViewController* controller, QObject* parent);

    void SetController(CocoaListViewController* controller) { mController = controller; }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override { return nullptr; }

private:
    CocoaListViewController* mController;
};

class CocoaNSTableHeaderView final : public QHeaderView {
public:
    explicit CocoaNSTableHeaderView(QWidget* parent);
    void SetTableViewController(CocoaListViewController* controller) { mController = controller; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void ColumnMenu(QMouseEvent* event);
    // The help text of the column under the pointer, from the list's header.
    void ShowToolTip(QHelpEvent* event);

    CocoaListViewController* mController = nullptr;
};

// The table's visible area: pointer movements the window walks to it go to the table.
class CocoaListClipView final : public QWidget, public MouseMoveHandler {
public:
    void HandleMouseMoved(QPointF point) override;
};

class CocoaNSTableView final : public QTableView, public MenuResponder {
public:
    explicit CocoaNSTableView(CocoaListViewController* controller);
    ~CocoaNSTableView() override;

    void SetController(CocoaListViewController* controller) { mController = controller; }
    // Fits the last column to the visible width; the column widths it sets are not written back.
    void SizeLastColumnToFit();
    int ResizingLastColumnCount() const { return mResizingLastColumnCount; }
    const ShortRect& ToolTipRect() const { return mToolTipRect; }
    // The table's own size: at least the visible area, the columns' width and the rows' height.
    QSizeF TableSize() const;
    // The width its rows have, known before the table was first shown.
    int RowsWidth() const;
    // Lays rows and columns out now, so that the scroll ranges are right.
    void LayOutNow();
    // Only a layout the rows are still waiting for (rows just added or removed): the rows' places
    // are then right, and nothing is measured again when none is waiting.
    void LayOutIfPending() { executeDelayedItemsLayout(); }

    // The drag data of those rows, as a drag from this table carries it; none when the list
    // does not let them be dragged.
    QMimeData* MimeDataForRows(std::vector<int> rows);
    // Drag data dropped at a point of the visible area: true when the list took the rows.
    bool DropData(const QMimeData* data, QPoint at);
    // Local files dropped from outside go to the list; true when it took any.
    bool DropFiles(const QMimeData* data);
    // Text dropped from another program goes to the list as Mac Roman; true when it took it.
    bool DropText(const QMimeData* data);

    void ValidateMenuItem(std::int32_t command, bool& enabled, bool& marked) override;
    void HandleMenuAction(std::int32_t command) override;
    // Cursor and tool tip for a point of the table's visible area (the viewport).
    void HandleMouseMoved(QPointF point);

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void startDrag(Qt::DropActions actions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void Press(QMouseEvent* event, bool doubleClick);
    void RightPress(QMouseEvent* event);
    // The point of a press on a row as the list takes it: (vertical, horizontal), the vertical
    // bottom-up within the row as its cells are drawn, the horizontal across the table.
    std::pair<std::int16_t, std::int16_t> ListPoint(QPointF inViewport, int row) const;
    bool KeyEquivalent(QKeyEvent* event);
    void ShowToolTip(QEvent* event);

    CocoaListViewController* mController;
    ShortRect mToolTipRect{-1, -1, -1, -1};
    int mResizingLastColumnCount = 0;
    ClickCounter mClicks;
    std::int16_t mClickCount = 0;
    bool mBasePressed = false;
    std::optional<std::pair<int, Qt::KeyboardModifiers>> mSwallowKey;
};

// The drag formats of rows moved within a list.
inline constexpr char kDragDropOneLine[] = "DragDropOneLine";
inline constexpr char kDragDropFrom[] = "DragDropFrom";

}  // namespace platform
