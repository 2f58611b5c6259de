/*
 * Builds a scrolling table from a scroll area, its clip (the viewport) and a large background that
 * holds the client's four panes: corner, column header, row header and cells. Scrolling passes
 * through ScrollTo, which constrains the point and moves the clip's bounds origin. The clip's
 * bounds observer then calls ViewBoundsChanged, which moves the panes back into view and shifts
 * what they show. The background takes the mouse and keys, hands clicks to the pane under the
 * mouse and turns header drags into new sizes. Layout waits until the four panes exist, and
 * snapping to whole columns and rows is off during a header press.
 */
#include "platform/views/CocoaTableViewController.h"

#include "platform/graphics/qt/PainterContext.h"
#include "platform/input/EventBridge.h"
#include "platform/text/StringBridge.h"
#include "platform/views/qt/HandlerGuard.h"
#include "platform/views/qt/ScrollBarStyle.h"
#include "platform/views/qt/TableGridViews.h"
#include "platform/views/qt/ViewState.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The document's size until the first layout.
constexpr double kInitialTableDocumentSize = 3000;
const QColor kLightGrey(170, 170, 170);

// The remainder of a division truncated toward zero; 0 for a divisor of 0.
std::int64_t Remainder(std::int64_t value, std::int64_t divisor) {
    return divisor == 0 ? 0 : value % divisor;
}

// The size a border drag changes, with its limits: a column's width (column header) or a row's
// height (row header), or for a header's own border the other header's size.
struct Border {
    std::int32_t size = 0;
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
};

// Index 1 and up means a column or row, whose size is shared by its whole kind. Index 0 is the
// header's own border: the column header starts where the row header ends, so moving that border
// changes the row header's width, and likewise the other way round.
Border BorderOf(TableViewClient& table, std::int32_t headerKind, std::int32_t index) {
    if (index >= 1) {
        std::int16_t minWidth = 0, maxWidth = 0, minHeight = 0, maxHeight = 0;
        table.TableCellSizeLimits(minWidth, maxWidth, minHeight, maxHeight);
        if (headerKind == 1)
            return Border{table.TableColumnWidth(), minWidth, maxWidth};
        return Border{table.TableRowHeight(), minHeight, maxHeight};
    }
    const std::int16_t other = headerKind == 1 ? table_pane::kRowHeader : table_pane::kColumnHeader;
    std::int16_t low = 0, high = 0;
    table.TableHeaderSizeLimits(other, low, high);
    return Border{table.TableHeaderSize(other), low, high};
}

// Goes down to a whole number of units: 250 with a unit of 80 gives 240. A unit of 0 or less
// leaves the position alone, which also avoids dividing by 0.
double Snapped(double position, double unit) {
    return unit > 0 ? std::trunc(position / unit) * unit : position;
}

}  // namespace

// The clip.

QPointF CocoaTableViewClipView::ConstrainScrollPoint(QPointF proposed) const {
    // Snaps first and limits afterwards, so the far limit itself is not snapped. SetAllViews picks
    // the document's size to make that limit fall on a whole column and row.
    if (mBackground == nullptr)
        return proposed;
    const QSizeF document = LogicalFrame(mBackground).size();
    const double maxX = document.width() - width();
    const double maxY = document.height() - height();
    double x = proposed.x();
    double y = proposed.y();
    // A clip without a controller still snaps. During a header drag the controller turns this off,
    // so that the position can follow the mouse by single points.
    if ((mController == nullptr || mController->IsMagnetized()) && mTable != nullptr) {
        x = Snapped(x, mTable->TableColumnWidth());
        y = Snapped(y, mTable->TableRowHeight());
    }
    if (x < 0)
        x = 0;
    else if (x >= maxX)
        x = maxX;
    if (y < 0)
        y = 0;
    else if (y >= maxY)
        y = maxY;
    return QPointF(x, y);
}

// The scroll area.

CocoaTableViewScrollView::CocoaTableViewScrollView(CocoaTableViewController* controller) : mController(controller) {
    setFrameShape(QFrame::NoFrame);
    // The clip is the viewport itself, so the area owns it and the viewport's resize events reach
    // viewportEvent.
    setViewport(new CocoaTableViewClipView);
    UseFrameworkScrollBars(this);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kLightGrey);
    setPalette(colours);
    setAutoFillBackground(true);
}

void CocoaTableViewScrollView::UpdateRanges() {
    // The area gets its frame before the controller has made the background, so a resize can
    // arrive while there is no document to measure.
    if (background == nullptr)
        return;
    // A position past the new end comes back within it (and snaps) as the scroll bars move.
    SetScrollRanges(this, LogicalFrame(background).size());
}

// Moves the scroll bars and the clip to the same constrained point. The bars hold integers, while
// the bounds origin keeps a fraction if there is one.
void CocoaTableViewScrollView::ScrollTo(QPointF point) {
    const QPointF constrained = Clip()->ConstrainScrollPoint(point);
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    // A bar's value change would come back through scrollContentsBy into this method. With signals
    // blocked, the clip moves once, after both bars are set. The earlier blocking state is put
    // back instead of simply unblocking.
    const bool hBlocked = h->blockSignals(true);
    const bool vBlocked = v->blockSignals(true);
    h->setValue(static_cast<int>(constrained.x()));
    v->setValue(static_cast<int>(constrained.y()));
    h->blockSignals(hBlocked);
    v->blockSignals(vBlocked);
    SetBoundsOrigin(viewport(), constrained);
}

// The deltas are ignored in favour of the bars' absolute values, since snapping can make the real
// move differ from the one asked for.
void CocoaTableViewScrollView::scrollContentsBy(int, int) {
    // Wherever the scroll bars were taken, the position snaps.
    ScrollTo(QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value()));
}

bool CocoaTableViewScrollView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Resize) {
        // The ranges come first because the controller's handler ends by scrolling, and a scroll
        // bar keeps its value within its range.
        UpdateRanges();
        if (mController != nullptr)
            Guarded("taille du tableau", [&] { mController->ViewFrameChanged(); });
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// The background.

CocoaTableViewBackground::CocoaTableViewBackground(CocoaTableViewController* controller) : mController(controller) {
    // Lets the background take the focus by click or Tab; keyPressEvent depends on it.
    setFocusPolicy(Qt::StrongFocus);
}

// Arms mouseMoveEvent for the border with that index, 0 being the header's own border. It has to
// come after Press has reset mIndex, as it does when called from within the pane's click.
void CocoaTableViewBackground::InitDragging(std::int32_t index) {
    mIndex = index;
    mDragging = true;
}

bool CocoaTableViewBackground::InFrame(const PlatformView* view, QPointF windowPoint) const {
    if (view == nullptr)
        return false;
    // The null view stands for the window, so the point is taken from window coordinates into the
    // background's, where the panes' frames lie.
    const ViewPoint point = PlatformView::For(const_cast<CocoaTableViewBackground*>(this))
                                ->ConvertPointFromView(ViewPoint{windowPoint.x(), windowPoint.y()}, nullptr);
    const ViewRect frame = view->GetFrame();
    // The edges count on both sides, so neighbouring panes share their border points. The order of
    // the tests in WhichHeader decides who gets them.
    return point.x >= frame.x && point.x <= frame.x + frame.width && point.y >= frame.y &&
           point.y <= frame.y + frame.height;
}

// Answers 1 for the column header, 0 for the row header and -1 for neither. The answer is kept as
// mHeaderKind and later handed to the client as a pane number, so these values must go on matching
// the table_pane constants. A point on the corner where both headers meet counts as the column
// header's.
int CocoaTableViewBackground::WhichHeader(QPointF windowPoint) const {
    if (mTable == nullptr)
        return -1;
    if (InFrame(mTable->TableHeaderView(table_pane::kColumnHeader), windowPoint))
        return 1;
    if (InFrame(mTable->TableHeaderView(table_pane::kRowHeader), windowPoint))
        return 0;
    return -1;
}

bool CocoaTableViewBackground::IsTopLeftView(QPointF windowPoint) const {
    return mTable != nullptr && InFrame(mTable->TableTopLeftView(), windowPoint);
}

// Goes through global coordinates because the background itself moves when the table scrolls. A
// window point stays comparable from one move to the next during a drag.
QPointF CocoaTableViewBackground::WindowPoint(const QMouseEvent& event) const {
    return window()->mapFromGlobal(event.globalPosition());
}

// The truncated edges go in the order top, left, bottom, right: a background at (0, 0) sized 500
// by 300 gives 0, 0, 300, 500.
EnvironmentFrame CocoaTableViewBackground::Environment() const {
    const QRectF frame = LogicalFrame(this);
    return EnvironmentFrame{Truncated(frame.y()), Truncated(frame.x()), Truncated(frame.y() + frame.height()),
                            Truncated(frame.x() + frame.width()), false};
}

void CocoaTableViewBackground::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), kLightGrey);
}

void CocoaTableViewBackground::mousePressEvent(QMouseEvent* event) {
    Press(event, false);
}

// Qt sends the second press of a double click as this event instead of a press, so both must lead
// to Press for the click to reach the pane.
void CocoaTableViewBackground::mouseDoubleClickEvent(QMouseEvent* event) {
    Press(event, true);
}

// Finds the pane under the mouse, records where a header drag would start and passes the click on
// in that pane's coordinates. The pane's client may call InitDragging during its click; the moves
// that follow then resize.
void CocoaTableViewBackground::Press(QMouseEvent* event, bool doubleClick) {
    // Counted before the button test, so presses of other buttons enter the count too.
    const std::int16_t count = mClicks.Press(event->button(), event->globalPosition(), doubleClick);
    if (event->button() != Qt::LeftButton || mTable == nullptr) {
        event->ignore();
        return;
    }
    PlatformView* background = PlatformView::For(this);
    // Once this succeeds, the focus must be given back with UnlockFocus, unless the background is
    // gone by then.
    if (!background->LockFocusIfCanDraw())
        return;
    const EnvironmentFrame environment = Environment();
    const std::uint16_t modifiers = KeyModifier(*event);
    const QPointF location = WindowPoint(*event);
    // Cleared before the click goes out, because the client sets the border's index during it.
    mIndex = 0;
    mHeaderKind = WhichHeader(location);
    PlatformView* pane = nullptr;
    if (mHeaderKind == 1) {
        pane = mTable->TableHeaderView(table_pane::kColumnHeader);
        // The header's bounds origin is the horizontal scroll position, as RepositionViews set it.
        // The drag starts from there and from the mouse's place in the window.
        mOffsetBoundsX = static_cast<std::int32_t>(pane->GetBounds().x);
        mLastMouseX = static_cast<std::int32_t>(location.x());
    } else if (mHeaderKind == 0) {
        pane = mTable->TableHeaderView(table_pane::kRowHeader);
        mOffsetBoundsY = static_cast<std::int32_t>(pane->GetBounds().y);
        mLastMouseY = static_cast<std::int32_t>(location.y());
    } else if (IsTopLeftView(location)) {
        pane = mTable->TableTopLeftView();
    } else {
        pane = mTable->TableCellsView();
    }
    // The click runs client code that may destroy the table. After it, no member may be touched
    // before this pointer is tested.
    QPointer<CocoaTableViewBackground> alive(this);
    auto* view = pane != nullptr ? dynamic_cast<CocoaCustomView*>(pane->GetWidget()) : nullptr;
    // Only a CocoaCustomView that has a pane can take the click; otherwise it is dropped, and the
    // steps after it still run.
    if (view != nullptr && view->GetPane() != nullptr) {
        const ViewPoint point = pane->ConvertPointFromView(ViewPoint{location.x(), location.y()}, nullptr);
        PaneClient* client = view->GetPane();
        Guarded("clic dans le tableau", [&] {
            client->PaneClick(background->GetFocusedContext(), environment, Truncated(point.x), Truncated(point.y), 1,
                              count, modifiers);
        });
    }
    if (!alive)
        return;
    // A header press may have begun a border drag, which needs free scrolling. mouseReleaseEvent
    // turns snapping on again.
    if (mHeaderKind != -1 && mController != nullptr)
        mController->SetMagnetized(false);
    background->UnlockFocus();
}

void CocoaTableViewBackground::mouseMoveEvent(QMouseEvent* event) {
    // A press alone does not drag: InitDragging must have been called, and the left button must
    // still be down.
    if (!mDragging || mTable == nullptr || !(event->buttons() & Qt::LeftButton))
        return;
    PlatformView* background = PlatformView::For(this);
    if (!background->LockFocusIfCanDraw())
        return;
    const EnvironmentFrame environment = Environment();
    const QPointF location = WindowPoint(*event);
    const auto x = static_cast<std::int32_t>(location.x());
    const auto y = static_cast<std::int32_t>(location.y());
    TableViewClient* table = mTable;
    QPointer<CocoaTableViewBackground> alive(this);
    Guarded("bord d'en-tête déplacé", [&] {
        const bool columns = mHeaderKind == 1;
        // The returns in this block leave only the lambda, so the focus is still unlocked after
        // it.
        if (!columns && mHeaderKind != 0)
            return;
        // Window coordinates run top-down here: moving down lengthens a row.
        const std::int32_t d = columns ? x - mLastMouseX : y - mLastMouseY;
        (columns ? mLastMouseX : mLastMouseY) = columns ? x : y;
        // Read again at each move, since the previous move may have changed the size.
        const Border border = BorderOf(*table, mHeaderKind, mIndex);
        const std::int32_t wanted = border.size + d;
        // A step past a limit is refused whole, not cut to the limit: with a width of 100 and a
        // maximum of 120, a move of 25 leaves 100.
        if (wanted < border.minimum || wanted > border.maximum)
            return;
        if (columns) {
            // The columns share one width, so the ones before the dragged column grow too, and the
            // scroll position makes up for them. Dragging the border of column 4 by 5 moves it 20
            // to the right in the content; scrolling by 3 times 5 leaves it 5 further on screen,
            // where the mouse is.
            mOffsetBoundsX = std::max(0, mOffsetBoundsX + (mIndex - 1) * d);
        } else {
            mOffsetBoundsY -= (mIndex - 1) * d;
            if (mOffsetBoundsY >= 1)
                mOffsetBoundsY = 0;
        }
        // A header's own border is the other header's size.
        const std::int16_t pane = mIndex >= 1 ? static_cast<std::int16_t>(mHeaderKind)
                                              : static_cast<std::int16_t>(columns ? table_pane::kRowHeader
                                                                                  : table_pane::kColumnHeader);
        // The size is changed before the scroll below, so that the scroll is constrained against
        // the new layout. This call runs client code, which is why the background is tested again
        // after it.
        table->TableSetBorderSize(background->GetFocusedContext(), environment, pane,
                                  static_cast<std::int16_t>(std::max(0, mIndex)), static_cast<std::int16_t>(wanted));
        // The dragged column border stays under the mouse.
        if (columns && mIndex >= 1 && alive && mController != nullptr)
            mController->ScrollTo(ViewPoint{static_cast<double>(mOffsetBoundsX), mController->GetScrollPosition().y});
    });
    if (alive)
        background->UnlockFocus();
}

// Ends the drag and restores snapping, whether or not a drag was under way. The position is not
// moved here; it snaps at the next constrained scroll.
void CocoaTableViewBackground::mouseReleaseEvent(QMouseEvent*) {
    mDragging = false;
    if (mController != nullptr)
        mController->SetMagnetized(true);
}

void CocoaTableViewBackground::keyPressEvent(QKeyEvent* event) {
    const std::uint16_t modifiers = KeyModifier(*event);
    QPointer<CocoaTableViewBackground> alive(this);
    // Delete keeps its own character, 0x7F.
    const bool handled = OfferKey(*event, false, [&](unsigned char key) {
        // Read when the key is offered, so a background that has gone or a table that was detached
        // counts as not handling it.
        TableViewClient* table = alive ? mTable : nullptr;
        return table != nullptr &&
               GuardedResult("touche dans le tableau", false, [&] { return table->TableHandleKey(key, modifiers); });
    });
    if (!alive)
        return;
    if (handled)
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

// The controller.

struct CocoaTableViewController::Widgets {
    // These widgets belong to Qt's parent chain and can be destroyed before the controller. The
    // pointers then turn null, so they are tested before use.
    QPointer<CocoaTableViewScrollView> area;
    QPointer<CocoaTableViewClipView> clip;
    QPointer<CocoaTableViewBackground> background;
};

// Builds the chain from the outside in: area, clip, background. The client's panes are not touched
// here; they join the background when SetAllViews is called with addSubviews set.
CocoaTableViewController::CocoaTableViewController(PaneClient* pane, TableViewClient* table, const ViewRect& frame)
    : CocoaViewController(pane), mWidgets(std::make_unique<Widgets>()), mTable(table) {
    auto* area = new CocoaTableViewScrollView(this);
    mWidgets->area = area;
    SetView(area);
    SetLogicalFrame(area, QRectF(frame.x, frame.y, frame.width, frame.height));
    CocoaTableViewClipView* clip = area->Clip();
    mWidgets->clip = clip;
    clip->SetCPTableView(table);
    clip->SetCocoaTableViewController(this);
    if (table != nullptr) {
        // One step of a scroll bar is one column or row, which agrees with the snapping; a smaller
        // step forward would snap back to where it began.
        SetHorizontalLine(table->TableColumnWidth());
        SetVerticalLine(table->TableRowHeight());
    }

    auto* background = new CocoaTableViewBackground(this);
    background->setParent(clip);
    background->SetCPTableView(table);
    mWidgets->background = background;
    area->background = background;
    clip->SetCocoaTableView(background);
    // In place before the first frame is set, so that changes to the document's size can reach the
    // scroll ranges.
    StateOf(background).frameObserver = [area] { area->UpdateRanges(); };
    SetLogicalFrame(background, QRectF(0, 0, kInitialTableDocumentSize, kInitialTableDocumentSize));
    // A widget given a new parent is hidden until it is shown.
    background->show();
    // Installed last, so that moves of the clip during construction do not reach a half-built
    // controller.
    StateOf(clip).boundsObserver = [this] { Guarded("défilement du tableau", [&] { ViewBoundsChanged(); }); };
}

// The widgets may outlive the controller, so each back pointer to it or to the table is cleared.
// The bounds observer must go as well, since it captures this.
CocoaTableViewController::~CocoaTableViewController() {
    if (mWidgets->area)
        mWidgets->area->SetController(nullptr);
    if (mWidgets->clip) {
        mWidgets->clip->SetCocoaTableViewController(nullptr);
        mWidgets->clip->SetCPTableView(nullptr);
        if (ViewState* state = FindState(mWidgets->clip))
            state->boundsObserver = nullptr;
    }
    if (mWidgets->background) {
        mWidgets->background->SetCocoaTableViewController(nullptr);
        mWidgets->background->SetCPTableView(nullptr);
    }
}

// A null pane detaches the table from the controller, the clip and the background together, after
// which PanesExist is false and layout stops. Another pane leaves the table as it was.
void CocoaTableViewController::SetCPPane(PaneClient* pane) {
    CocoaViewController::SetCPPane(pane);
    if (pane != nullptr)
        return;
    mTable = nullptr;
    if (mWidgets->clip)
        mWidgets->clip->SetCPTableView(nullptr);
    if (mWidgets->background)
        mWidgets->background->SetCPTableView(nullptr);
}

PlatformView* CocoaTableViewController::GetClipView() const {
    return PlatformView::For(mWidgets->clip);
}

PlatformView* CocoaTableViewController::GetBackgroundView() const {
    return PlatformView::For(mWidgets->background);
}

CocoaTableViewBackground* CocoaTableViewController::GetBackground() const {
    return mWidgets->background;
}

void CocoaTableViewController::Refresh() {
    if (mWidgets->background)
        mWidgets->background->update();
}

void CocoaTableViewController::SetHorizontalLine(double step) {
    // The scroll bar holds whole steps of at least 1, so 12.7 becomes 12 and 0.5 becomes 1.
    // GetHorizontalLine reads back that value, not the one given.
    if (mWidgets->area)
        mWidgets->area->horizontalScrollBar()->setSingleStep(std::max(1, static_cast<int>(step)));
}

void CocoaTableViewController::SetVerticalLine(double step) {
    if (mWidgets->area)
        mWidgets->area->verticalScrollBar()->setSingleStep(std::max(1, static_cast<int>(step)));
}

double CocoaTableViewController::GetHorizontalLine() const {
    return mWidgets->area ? mWidgets->area->horizontalScrollBar()->singleStep() : 0;
}

double CocoaTableViewController::GetVerticalLine() const {
    return mWidgets->area ? mWidgets->area->verticalScrollBar()->singleStep() : 0;
}

// The condition for laying out. Resizes and scrolls that arrive before the client has made its
// four panes, or after it is detached, do nothing.
bool CocoaTableViewController::PanesExist() const {
    return mTable != nullptr && mTable->TableTopLeftView() != nullptr &&
           mTable->TableHeaderView(table_pane::kColumnHeader) != nullptr &&
           mTable->TableHeaderView(table_pane::kRowHeader) != nullptr && mTable->TableCellsView() != nullptr;
}

// The full layout: sizes the document and the four panes from the client's current measures, tells
// the client its image sizes, then places the panes. Call it again after a change to the content,
// column, row or header sizes.
void CocoaTableViewController::SetAllViews(bool addSubviews) {
    if (!mWidgets->area || !mWidgets->background || !PanesExist())
        return;
    ++mLayoutCount;
    TableViewClient* table = mTable;
    PlatformView* corner = table->TableTopLeftView();
    PlatformView* rowHeader = table->TableHeaderView(table_pane::kRowHeader);
    PlatformView* columnHeader = table->TableHeaderView(table_pane::kColumnHeader);
    PlatformView* cells = table->TableCellsView();
    const std::int64_t contentWidth = table->TableContentWidth();
    const std::int64_t contentHeight = table->TableContentHeight();
    const std::int64_t columnWidth = table->TableColumnWidth();
    const std::int64_t rowHeight = table->TableRowHeight();
    const std::int64_t rowHeaderWidth = table->TableHeaderSize(table_pane::kRowHeader);
    const std::int64_t columnHeaderHeight = table->TableHeaderSize(table_pane::kColumnHeader);

    CocoaTableViewBackground* background = mWidgets->background;
    const QSize clip = mWidgets->clip->size();
    const std::int64_t visibleWidth = clip.width();
    const std::int64_t visibleHeight = clip.height();
    background->setFocus();

    // Resizing the document can move the scroll bars and so the clip. The lock keeps
    // ViewBoundsChanged from starting another layout in the middle of this one.
    mBoundsLock = true;
    const std::int64_t offsetX = background->OffsetBoundsX();
    const std::int64_t offsetY = background->OffsetBoundsY();
    // The remainders make the farthest scroll position a whole number of columns (rows), so
    // that snapped scrolling reaches the last column (row).
    const std::int64_t width = rowHeaderWidth + contentWidth - offsetX >= visibleWidth
                                   ? rowHeaderWidth + contentWidth + Remainder(visibleWidth - rowHeaderWidth, columnWidth)
                                   : visibleWidth + offsetX;
    const std::int64_t height =
        columnHeaderHeight + contentHeight + offsetY >= visibleHeight
            ? columnHeaderHeight + contentHeight + Remainder(visibleHeight - columnHeaderHeight, rowHeight)
            : visibleHeight - offsetY;
    SetLogicalFrame(background, QRectF(0, 0, static_cast<double>(width), static_cast<double>(height)));

    const auto resize = [](PlatformView* view, std::int64_t w, std::int64_t h) {
        view->SetFrameSize(static_cast<double>(w), static_cast<double>(h));
    };
    // The panes get the size of their whole content, not of the visible part; the clip cuts off
    // the rest.
    resize(corner, rowHeaderWidth, columnHeaderHeight);
    resize(columnHeader, contentWidth, columnHeaderHeight);
    table->TableSetImageSize(table_pane::kColumnHeader, static_cast<std::int32_t>(contentWidth),
                             static_cast<std::int32_t>(columnHeaderHeight));
    resize(rowHeader, rowHeaderWidth, contentHeight);
    table->TableSetImageSize(table_pane::kRowHeader, static_cast<std::int32_t>(rowHeaderWidth),
                             static_cast<std::int32_t>(contentHeight));
    resize(cells, contentWidth, contentHeight);
    table->TableSetImageSize(table_pane::kCells, static_cast<std::int32_t>(contentWidth),
                             static_cast<std::int32_t>(contentHeight));
    // Needed when the panes are not yet in the background. The layouts after a scroll or a resize
    // pass false, as the panes are already there.
    if (addSubviews) {
        PlatformView* document = GetBackgroundView();
        document->AddSubview(corner);
        document->AddSubview(rowHeader);
        document->AddSubview(columnHeader);
        document->AddSubview(cells);
    }
    mBoundsLock = false;
    // The lock held back the bounds changes, so the panes are placed here for wherever the clip
    // ended up.
    RepositionViews();
}

// Keeps the headers still while the document moves under the clip: each frame follows the scroll
// position, and the bounds origin picks the content shown. With a 60 by 20 corner and a scroll to
// (160, 40), the corner lies at (160, 40) and the cells at (220, 60) with bounds from (160, 40).
// The column header takes just the 160 and the row header just the 40.
void CocoaTableViewController::RepositionViews() {
    if (!mWidgets->area || !PanesExist())
        return;
    ++mRepositionCount;
    const ViewPoint origin = GetScrollPosition();
    const double x = origin.x;
    const double y = origin.y;
    PlatformView* corner = mTable->TableTopLeftView();
    const ViewRect cornerFrame = corner->GetFrame();
    const double rw = cornerFrame.width;
    const double ch = cornerFrame.height;
    corner->SetFrameOrigin(x, y);
    PlatformView* columnHeader = mTable->TableHeaderView(table_pane::kColumnHeader);
    columnHeader->SetFrameOrigin(x + rw, y);
    columnHeader->SetBoundsOrigin(x, 0);
    PlatformView* rowHeader = mTable->TableHeaderView(table_pane::kRowHeader);
    rowHeader->SetFrameOrigin(x, y + ch);
    rowHeader->SetBoundsOrigin(0, y);
    PlatformView* cells = mTable->TableCellsView();
    cells->SetFrameOrigin(x + rw, y + ch);
    cells->SetBoundsOrigin(x, y);
    mWidgets->area->viewport()->update();
}

// The clip's bounds origin is the true position, not the scroll bars, which hold whole numbers. It
// is (0, 0) when the clip or its state is absent.
ViewPoint CocoaTableViewController::GetScrollPosition() const {
    const ViewState* state = mWidgets->clip ? FindState(mWidgets->clip) : nullptr;
    return state ? ViewPoint{state->boundsOrigin.x(), state->boundsOrigin.y()} : ViewPoint{};
}

ViewPoint CocoaTableViewController::ConstrainScrollPoint(ViewPoint point) const {
    if (!mWidgets->clip)
        return point;
    const QPointF constrained = mWidgets->clip->ConstrainScrollPoint(QPointF(point.x, point.y));
    return ViewPoint{constrained.x(), constrained.y()};
}

void CocoaTableViewController::ScrollTo(ViewPoint point) {
    if (mWidgets->area)
        mWidgets->area->ScrollTo(QPointF(point.x, point.y));
}

// Moves relative to the current position, and ScrollTo then snaps the result down. From 160 with
// columns of 80, a dx of 30 gives 190 and stays at 160, while -30 gives 130 and goes to 80.
void CocoaTableViewController::ScrollToOffset(double dx, double dy) {
    if (!mWidgets->area || !mWidgets->background)
        return;
    const ViewPoint origin = GetScrollPosition();
    const QSizeF document = LogicalFrame(mWidgets->background).size();
    const QSize visible = mWidgets->clip->size();
    // The inner maximum keeps the upper bound from falling below 0 when the document is smaller
    // than the view, as std::clamp requires ordered bounds.
    const double x = std::clamp(origin.x + dx, 0.0, std::max(0.0, document.width() - visible.width()));
    const double y = std::clamp(origin.y + dy, 0.0, std::max(0.0, document.height() - visible.height()));
    ScrollTo(ViewPoint{x, y});
}

void CocoaTableViewController::InitDragging(std::int32_t index, std::int32_t) {
    if (mWidgets->background)
        mWidgets->background->InitDragging(index);
}

void CocoaTableViewController::ViewBoundsChanged() {
    if (mBoundsLock || !mWidgets->background || !PanesExist())
        return;
    const auto x = static_cast<std::int32_t>(GetScrollPosition().x);
    // The offset feeds the width computed in SetAllViews, so it is stored before the layout below.
    mWidgets->background->SetOffsetBoundsX(x);
    // Back at the left edge, the width that was kept for the old offset is no longer needed, so
    // the document is sized afresh. Elsewhere it is enough to move the panes.
    if (x == 0)
        SetAllViews(false);
    else
        RepositionViews();
}

void CocoaTableViewController::ViewFrameChanged() {
    if (!PanesExist())
        return;
    // After a resize the view starts on a whole column and row again.
    const ViewPoint origin = GetScrollPosition();
    // The position was read before this call, since the new document size may move the clip. It is
    // then constrained against the new size.
    SetAllViews(false);
    ScrollTo(ConstrainScrollPoint(origin));
}

}  // namespace platform
