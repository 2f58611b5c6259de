/*
 * Scrolls a large document view inside a clip whose bounds origin is the scroll position. Scroll
 * bar moves and ScrollPoint set that origin; the clip's bounds observer then has the controller
 * reposition its main and side views and tell the ScrollerClient. A resize of the clip renews the
 * ranges first, then has the controller lay out its views from the sizes the client reports.
 * Widgets and controller can each go first, so the controller holds its widgets through QPointer
 * and its destructor clears their ways back to it.
 */
#include "platform/views/CocoaScrollerViewController.h"

#include "platform/graphics/qt/PainterContext.h"
#include "platform/input/EventBridge.h"
#include "platform/views/qt/CocoaCustomView.h"
#include "platform/views/qt/HandlerGuard.h"
#include "platform/views/qt/ScrollBarStyle.h"
#include "platform/views/qt/ViewState.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>

namespace platform {

namespace {

// The initial size of the document, until the first layout.
constexpr double kInitialDocumentSize = 3000;

// The clip: its bounds origin is the scroll position.
class CocoaScrollerClipView final : public QWidget {};

// The document view: paints the background colour and hands presses to the main scrolling view.
class CocoaScrollerBackground final : public QWidget {
public:
    explicit CocoaScrollerBackground(CocoaScrollerViewController* controller) : mController(controller) {}

    void SetController(CocoaScrollerViewController* controller) { mController = controller; }
    ScrollerClient* scroller = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override {
        if (mController == nullptr || !mController->GetBackgroundColor())
            return;
        QPainter painter(this);
        std::unique_ptr<GraphicsContext> context = MakeWidgetPaintContext(painter, this);
        const ViewColor& color = *mController->GetBackgroundColor();
        const QRect area = event->rect();
        context->SetFillColor(color.red, color.green, color.blue, color.alpha);
        context->FillRect(area.x(), area.y(), area.width(), area.height());
    }

    void mousePressEvent(QMouseEvent* event) override { Press(event, false); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { Press(event, true); }

private:
    void Press(QMouseEvent* event, bool doubleClick) {
        const std::int16_t count = mClicks.Press(event->button(), event->globalPosition(), doubleClick);
        // Whatever happens here, the press goes on up, as the scroll area would have it.
        event->ignore();
        if (event->button() != Qt::LeftButton || mController == nullptr || scroller == nullptr)
            return;
        const QRectF frame = LogicalFrame(this);
        // The values go top, left, bottom, right: a frame at x 10, y 20, 300 wide and 200 high
        // gives 20, 10, 220, 310.
        const EnvironmentFrame environment{static_cast<std::int64_t>(frame.y()), static_cast<std::int64_t>(frame.x()),
                                           static_cast<std::int64_t>(frame.y() + frame.height()),
                                           static_cast<std::int64_t>(frame.x() + frame.width()), false};
        const std::uint16_t modifiers = KeyModifier(*event);
        PlatformView* background = PlatformView::For(this);
        if (!background->LockFocusIfCanDraw())
            return;
        // The click handler can destroy this widget. Without this check, unlocking the focus below
        // would reach a view that is gone.
        QPointer<CocoaScrollerBackground> alive(this);
        Guarded("clic dans le fond du défilement", [&] {
            PlatformView* main = scroller->ScrollerMainScrollingView();
            auto* mainView = main != nullptr ? dynamic_cast<CocoaCustomView*>(main->GetWidget()) : nullptr;
            if (mainView == nullptr || mainView->GetPane() == nullptr)
                return;
            const QPointF inBackground = WidgetToBounds(this, event->position());
            const ViewPoint point = main->ConvertPointFromView(ViewPoint{inBackground.x(), inBackground.y()}, background);
            mainView->GetPane()->PaneClick(background->GetFocusedContext(), environment, Truncated(point.x),
                                           Truncated(point.y), 1, count, modifiers);
        });
        if (!alive)
            return;
        background->UnlockFocus();
        background->SetNeedsDisplay();
    }

    CocoaScrollerViewController* mController;
    ClickCounter mClicks;
};

// The scroll area: scroll bars shown when needed, the clip as its viewport.
class CocoaScrollerView final : public QAbstractScrollArea {
public:
    explicit CocoaScrollerView(CocoaScrollerViewController* controller) : mController(controller) {
        setFrameShape(QFrame::NoFrame);
        setViewport(new CocoaScrollerClipView);
        UseFrameworkScrollBars(this);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        horizontalScrollBar()->setSingleStep(10);
        verticalScrollBar()->setSingleStep(10);
    }

    void SetController(CocoaScrollerViewController* controller) { mController = controller; }
    CocoaScrollerBackground* background = nullptr;

    // The scroll bars' ranges for the document's size and the clip's.
    void UpdateRanges() {
        if (background == nullptr)
            return;
        SetScrollRanges(this, LogicalFrame(background).size());
    }

    // Both axes at once, the clip told once.
    void ScrollTo(double x, double y) {
        QScrollBar* h = horizontalScrollBar();
        QScrollBar* v = verticalScrollBar();
        // With signals on, going from 0, 0 to 100, 50 would pass through 100, 0 and reposition the
        // views twice. Restoring the former states keeps a block set by a caller in force.
        const bool hBlocked = h->blockSignals(true);
        const bool vBlocked = v->blockSignals(true);
        h->setValue(static_cast<int>(x));
        v->setValue(static_cast<int>(y));
        h->blockSignals(hBlocked);
        v->blockSignals(vBlocked);
        // Reads the values back from the bars, which clamp them to their ranges, so the origin can
        // differ from the request: 10.7 becomes 10, and a value past the end becomes the maximum.
        FollowScrollBars();
    }

    void FollowScrollBars() {
        SetBoundsOrigin(viewport(), QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value()));
    }

protected:
    void scrollContentsBy(int, int) override { FollowScrollBars(); }

    bool viewportEvent(QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            // Ranges come first, since a new range can clamp the bars' values; the origin then
            // follows those values, and the controller lays out last with both up to date.
            UpdateRanges();
            FollowScrollBars();
            if (mController != nullptr)
                Guarded("taille du défilement", [&] { mController->ViewFrameChanged(); });
        }
        return QAbstractScrollArea::viewportEvent(event);
    }

private:
    CocoaScrollerViewController* mController;
};

}  // namespace

// QPointers turn null when a widget is deleted, so methods test them before use. Entry i of others
// pairs with entry i of mOtherPositions; a dead entry stays in place to keep the pairs aligned.
struct CocoaScrollerViewController::Widgets {
    QPointer<CocoaScrollerView> area;
    QPointer<QWidget> clip;
    QPointer<CocoaScrollerBackground> background;
    QPointer<QWidget> main;
    std::vector<QPointer<QWidget>> others;
};

CocoaScrollerViewController::CocoaScrollerViewController(PaneClient* pane, ScrollerClient* scroller,
                                                         const ViewRect& frame)
    : CocoaViewController(pane), mWidgets(std::make_unique<Widgets>()), mScroller(scroller) {
    auto* area = new CocoaScrollerView(this);
    mWidgets->area = area;
    mWidgets->clip = area->viewport();
    SetView(area);
    SetLogicalFrame(area, QRectF(frame.x, frame.y, frame.width, frame.height));
    auto* background = new CocoaScrollerBackground(this);
    background->scroller = scroller;
    background->setParent(area->viewport());
    mWidgets->background = background;
    area->background = background;
    // Set before the document gets its first size, so the 3000 by 3000 frame below already reaches
    // the scroll bars. It captures the area, not the controller, so the destructor leaves it
    // alone.
    StateOf(background).frameObserver = [area] { area->UpdateRanges(); };
    SetLogicalFrame(background, QRectF(0, 0, kInitialDocumentSize, kInitialDocumentSize));
    background->show();
    StateOf(area->viewport()).boundsObserver = [this] { ViewBoundsChanged(); };
}

// The area, the document and the clip can outlive the controller. Each holds a way back to it, a
// pointer or an observer capturing this, which a later resize, press or scroll would otherwise
// follow.
CocoaScrollerViewController::~CocoaScrollerViewController() {
    if (mWidgets->area)
        mWidgets->area->SetController(nullptr);
    if (mWidgets->background) {
        mWidgets->background->SetController(nullptr);
        mWidgets->background->scroller = nullptr;
    }
    if (mWidgets->clip) {
        if (ViewState* state = FindState(mWidgets->clip))
            state->boundsObserver = nullptr;
    }
}

// Losing the pane also drops the client, after which scrolling and resizing no longer lay out
// views or notify. Setting another pane later does not bring the client back here.
void CocoaScrollerViewController::SetCPPane(PaneClient* pane) {
    CocoaViewController::SetCPPane(pane);
    if (pane == nullptr) {
        mScroller = nullptr;
        if (mWidgets->background)
            mWidgets->background->scroller = nullptr;
    }
}

PlatformView* CocoaScrollerViewController::GetClipView() const {
    return PlatformView::For(mWidgets->clip);
}

PlatformView* CocoaScrollerViewController::GetDocumentView() const {
    return PlatformView::For(mWidgets->background);
}

// Records the view and its place; nothing moves until the next SetAllViews or RepositionViews.
// Null forgets the main view, and then scrolls and resizes lay nothing out.
void CocoaScrollerViewController::SetMainScrollingView(PlatformView* view, ViewPoint position) {
    mWidgets->main = view != nullptr ? view->GetWidget() : nullptr;
    mMainPosition = position;
    if (auto* custom = dynamic_cast<CocoaCustomView*>(mWidgets->main.data()))
        custom->SetHandleMouseDown(true);
}

void CocoaScrollerViewController::AddOtherScrollingView(PlatformView* view, ViewPoint position) {
    if (view == nullptr)
        return;
    mWidgets->others.emplace_back(view->GetWidget());
    mOtherPositions.push_back(position);
}

void CocoaScrollerViewController::SetBackgroundColor(std::optional<ViewColor> color) {
    mBackgroundColor = color;
    if (mWidgets->background)
        mWidgets->background->update();
}

void CocoaScrollerViewController::Refresh() {
    if (mWidgets->area)
        mWidgets->area->viewport()->update();
}

void CocoaScrollerViewController::SetAllViews() {
    if (!mWidgets->area || !mWidgets->background)
        return;
    // Resizing the document renews the ranges, which can clamp the bars and move the clip's
    // origin. The flag keeps ViewBoundsChanged from repositioning views halfway through; the one
    // RepositionViews at the end makes up for it, though the client is not told of that move.
    mDontChangeBounds = true;
    const QSize clip = mWidgets->clip->size();
    std::int64_t imageWidth = 0;
    std::int64_t imageHeight = 0;
    std::int64_t viewExtent = 0;
    std::int64_t unit = 0;
    if (mScroller != nullptr) {
        mScroller->ScrollerHorizontalScrollInfo(imageWidth, viewExtent, unit);
        mScroller->ScrollerVerticalScrollInfo(imageHeight, viewExtent, unit);
    }
    // The document reaches to the end of the image and never falls short of the clip. With the
    // main view at x 40 and an image 1000 wide, a clip of 600 gives 1040 and a clip of 1200 gives
    // 1200. Without a client the image counts as 0 by 0.
    std::int64_t totalWidth = static_cast<std::int64_t>(mMainPosition.x + static_cast<double>(imageWidth));
    std::int64_t totalHeight = static_cast<std::int64_t>(mMainPosition.y + static_cast<double>(imageHeight));
    totalWidth = std::max<std::int64_t>(totalWidth, clip.width());
    totalHeight = std::max<std::int64_t>(totalHeight, clip.height());
    const QSizeF total(static_cast<double>(totalWidth), static_cast<double>(totalHeight));
    QRectF document = LogicalFrame(mWidgets->background);
    document.setSize(total);
    SetLogicalFrame(mWidgets->background, document);
    if (mWidgets->main) {
        QRectF frame = LogicalFrame(mWidgets->main);
        frame.setSize(total);
        SetLogicalFrame(mWidgets->main, frame);
    }
    for (const QPointer<QWidget>& other : mWidgets->others) {
        if (!other)
            continue;
        QRectF frame = LogicalFrame(other);
        frame.setHeight(total.height());
        SetLogicalFrame(other, frame);
    }
    mDontChangeBounds = false;
    RepositionViews();
}

void CocoaScrollerViewController::RepositionViews() {
    if (!mWidgets->area)
        return;
    ++mRepositionCount;
    // The document slides under the clip, so the frames move by the scroll offset to stay put
    // horizontally. With the main view at 40 and an offset of 100, its frame goes to 140, which is
    // 40 from the clip's left edge, and its bounds origin of 100 scrolls the content instead.
    // Vertically the frames stay at 0 and travel with the document.
    const double x = static_cast<double>(static_cast<std::int64_t>(GetScrollPosition().x));
    if (mWidgets->main) {
        QRectF frame = LogicalFrame(mWidgets->main);
        frame.moveTo(mMainPosition.x + x, 0);
        SetLogicalFrame(mWidgets->main, frame);
        SetBoundsOrigin(mWidgets->main, QPointF(x, 0));
    }
    for (std::size_t i = 0; i < mWidgets->others.size(); ++i) {
        QWidget* other = mWidgets->others[i];
        if (other == nullptr)
            continue;
        QRectF frame = LogicalFrame(other);
        frame.moveTo(static_cast<double>(static_cast<std::int64_t>(mOtherPositions[i].x)) + x, 0);
        SetLogicalFrame(other, frame);
        // Side views keep a zero origin, so their content does not scroll sideways.
        SetBoundsOrigin(other, QPointF(0, 0));
    }
    mWidgets->area->viewport()->update();
}

void CocoaScrollerViewController::ScrollToOrigin() {
    ScrollPoint(0, 0);
}

void CocoaScrollerViewController::ScrollPoint(double x, double y) {
    if (mWidgets->area)
        mWidgets->area->ScrollTo(x, y);
}

ViewPoint CocoaScrollerViewController::GetScrollPosition() const {
    // Read from the clip's state, not from the bars, so it is the origin last given to the clip;
    // without a clip or a state it is 0, 0.
    const ViewState* state = mWidgets->clip ? FindState(mWidgets->clip) : nullptr;
    return state ? ViewPoint{state->boundsOrigin.x(), state->boundsOrigin.y()} : ViewPoint{};
}

void CocoaScrollerViewController::ViewBoundsChanged() {
    if (mScroller != nullptr && mWidgets->main && !mDontChangeBounds) {
        // Views move before the client is told, so its handler finds them in place.
        RepositionViews();
        // What stands beside the scroller (a rule) follows the position too.
        ScrollerClient* scroller = mScroller;
        Guarded("défilement", [&] { scroller->ScrollerScrolled(); });
    }
}

void CocoaScrollerViewController::ViewFrameChanged() {
    // Until there is a main view, a resize leaves the document's size as it is; SetAllViews itself
    // does not require one.
    if (mScroller != nullptr && mWidgets->main)
        SetAllViews();
}

}  // namespace platform
