/*
 * Lays out the children of a split view along one axis with a thin divider between them, and lets
 * the divider be dragged and either of two panes collapse. The view widget stores the first pane's
 * wanted size and the collapsed flags; RepositionSubviews turns them into frames, using size
 * limits asked of the client. It runs from the view's frame observer, after a drag and after a
 * collapse without animation. An animated collapse moves the panes itself, and the normal layout
 * stands aside until it ends. The divider's grab area is a child widget too, placed from the
 * frames the panes have just received.
 */
#include "platform/views/CocoaSplitViewController.h"

#include "platform/views/ViewAnimation.h"
#include "platform/views/qt/HandlerGuard.h"
#include "platform/views/qt/ViewState.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

namespace {

constexpr double kThickness = 1.0;
// The strip is centred on the first pane's edge, so it reaches 2 points to each side.
constexpr double kGrabStrip = 4.0;
// Tells the grab widget from the panes in Children; without it the grab area would count as a
// pane.
constexpr char kDividerName[] = "qlrSplitDivider";

// The split view: remembers the wanted size of its first child and which child is collapsed, and
// draws the divider between its children.
class CocoaSplitView final : public QWidget {
public:
    explicit CocoaSplitView(bool vertical) : vertical(vertical) {}

    // Its children, the divider's grab area apart.
    std::vector<QWidget*> Children() const {
        // The order of Qt's child list decides which pane is the first, so raising a pane can swap
        // the two. Child windows, such as dialogs, are no panes.
        std::vector<QWidget*> found;
        for (QObject* child : children())
            if (child->isWidgetType() && child->objectName() != QLatin1String(kDividerName) &&
                !static_cast<QWidget*>(child)->isWindow())
                found.push_back(static_cast<QWidget*>(child));
        return found;
    }

    // At most one pane is collapsed: collapsing one clears the other's flag, while opening one
    // leaves the other's flag alone. Indexes other than 0 and 1 are ignored.
    void SetCollapsed(int index, bool collapsed) {
        if (index == 0) {
            firstCollapsed = collapsed;
            if (collapsed)
                secondCollapsed = false;
        } else if (index == 1) {
            secondCollapsed = collapsed;
            if (collapsed)
                firstCollapsed = false;
        }
    }
    bool IsCollapsed(int index) const {
        return index == 0 ? firstCollapsed : index == 1 ? secondCollapsed : false;
    }

    bool vertical;
    // The first pane's size along the split, kept while a pane is collapsed. -1 means not set yet:
    // the next layout with two panes then takes the first pane's current size.
    double wanted = -1;
    bool firstCollapsed = false;
    bool secondCollapsed = false;
    // While an animation runs the divider keeps its thickness.
    bool collapsing = false;

protected:
    void paintEvent(QPaintEvent*) override {
        const std::vector<QWidget*> kids = Children();
        if (kids.size() < 2)
            return;
        QPainter painter(this);
        const QSizeF scale = TotalScale(this);
        painter.scale(scale.width(), scale.height());
        const QRectF first = LogicalFrame(kids[0]);
        const QRectF second = LogicalFrame(kids[1]);
        const QSizeF size = BoundsSize(this);
        QRectF divider;
        if (vertical) {
            // Outside an animation the divider is simply the gap the layout left, so a collapsed
            // pane with no divider displayed gives 0 and nothing is painted.
            const double width = collapsing ? kThickness : std::max(0.0, second.x() - first.right());
            divider = QRectF(first.right(), 0, width, size.height());
        } else {
            const double height = collapsing ? kThickness : std::max(0.0, second.y() - first.bottom());
            divider = QRectF(0, first.bottom(), size.width(), height);
        }
        painter.fillRect(divider, QColor(85, 85, 85));
    }
};

// Takes the presses on the divider and on the strip beside it, and drags.
class DividerGrab final : public QWidget {
public:
    DividerGrab(QWidget* split, CocoaSplitViewController* controller, bool vertical)
        : QWidget(split), mController(controller), mVertical(vertical) {
        setObjectName(QLatin1String(kDividerName));
        setCursor(vertical ? Qt::SplitHCursor : Qt::SplitVCursor);
    }
    void Detach() { mController = nullptr; }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton || mController == nullptr)
            return;
        // The point is converted to the split view's coordinates because the grab widget itself
        // moves during the drag.
        const QPointF point = WidgetToBounds(parentWidget(), mapToParent(event->position()));
        // A size not yet set comes back as -1 and counts as 0 here.
        const double position = std::max(0, mController->DividerPositionAtIndex(0));
        // Keeping the pointer's distance from the stored position stops the divider from jumping
        // at the first move: a press at 201.5 with 200 stored gives 1.5, and a move to 250 then
        // asks for 248.5.
        mOffset = (mVertical ? point.x() : point.y()) - position;
        mDragging = true;
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!mDragging || mController == nullptr)
            return;
        const QPointF point = WidgetToBounds(parentWidget(), mapToParent(event->position()));
        CocoaSplitViewController* controller = mController;
        Guarded("déplacement du séparateur",
                [&] { controller->DragDivider((mVertical ? point.x() : point.y()) - mOffset); });
    }
    void mouseReleaseEvent(QMouseEvent*) override { mDragging = false; }

private:
    CocoaSplitViewController* mController;
    bool mVertical;
    bool mDragging = false;
    double mOffset = 0;
};

}  // namespace

struct CocoaSplitViewController::Impl {
    QPointer<CocoaSplitView> split;
    QPointer<DividerGrab> grab;
    // Held weakly across an animation: the controller may go while it runs.
    std::shared_ptr<int> token = std::make_shared<int>(0);
};

CocoaSplitViewController::CocoaSplitViewController(PaneClient* pane, SplitViewClient* split, const ViewRect& frame,
                                                   int direction)
    : CocoaViewController(pane), mImpl(std::make_unique<Impl>()), mSplit(split), mVertical(direction == 0) {
    auto* view = new CocoaSplitView(mVertical);
    mImpl->split = view;
    mImpl->grab = new DividerGrab(view, this, mVertical);
    SetView(view);
    // The children follow the split view's size by its own rules.
    ViewState& state = StateOf(view);
    // The view has a single observer slot, so the function already in it is kept and called first.
    std::function<void()> told = state.frameObserver;
    state.frameObserver = [this, told] {
        if (told)
            told();
        RepositionSubviews();
    };
    // Set after the observer is installed, so that a notification of this frame already leads to a
    // layout.
    SetLogicalFrame(view, QRectF(frame.x, frame.y, frame.width, frame.height));
}

CocoaSplitViewController::~CocoaSplitViewController() {
    mSplit = nullptr;
    // The view may outlive the controller. The grab widget and the frame observer both hold a
    // pointer to the controller, so both have to let go of it here.
    if (mImpl->grab)
        mImpl->grab->Detach();
    if (mImpl->split)
        if (ViewState* state = FindState(mImpl->split))
            state->frameObserver = nullptr;
}

void CocoaSplitViewController::SetCPPane(PaneClient* pane) {
    CocoaViewController::SetCPPane(pane);
    // From here on the client is not asked for limits any more, and the minimum and maximum fall
    // back to 0 and 1e9.
    if (pane == nullptr)
        mSplit = nullptr;
}

double CocoaSplitViewController::DividerThickness() const {
    return kThickness;
}

double CocoaSplitViewController::Extent() const {
    if (!mImpl->split)
        return 0;
    const QSizeF size = BoundsSize(mImpl->split);
    return mVertical ? size.width() : size.height();
}

// Panes are numbered from 1 for the client, whereas the collapse methods count them from 0. While
// mCollapsing is set the minimum is 0, so that a pane can shrink away entirely.
double CocoaSplitViewController::MinimumSize(int pane) const {
    if (mCollapsing || mSplit == nullptr)
        return 0;
    SplitViewClient* split = mSplit;
    return GuardedResult("taille minimale", 0.0,
                         [&] { return double(split->SplitViewMinimumSize(static_cast<std::int16_t>(pane))); });
}

// 1e9 stands for no limit. Unlike the minimum, the maximum still applies while mCollapsing is set.
double CocoaSplitViewController::MaximumSize(int pane) const {
    if (mSplit == nullptr)
        return 1e9;
    SplitViewClient* split = mSplit;
    return GuardedResult("taille maximale", 1e9,
                         [&] { return double(split->SplitViewMaximumSize(static_cast<std::int16_t>(pane))); });
}

// With minimums of 100 and 150, an extent of 200 is too small for both and is shared in their
// proportion: 200 * 100 / 250 = 80. An extent of 300 with 200 wanted gives 300 - 150 = 150, and an
// extent of 400 gives the wanted 200. Requiring a sum of at least 1 also keeps the division away
// from 0.
double CocoaSplitViewController::FirstSize(double extent, double wanted, double min1, double min2) const {
    if (min1 + min2 >= 1 && extent < min1 + min2)
        return std::trunc(extent * min1 / (min1 + min2));
    if (extent < wanted + min2)
        return std::trunc(extent - min2);
    return wanted;
}

void CocoaSplitViewController::SetWantedSize(double size) {
    if (mImpl->split)
        mImpl->split->wanted = size;
}

// Returns the stored wanted size, which can differ from where the divider is shown when the view
// is too small for it. -1 means either a wrong index or a size not yet set.
std::int32_t CocoaSplitViewController::DividerPositionAtIndex(int index) const {
    if (index != 0 || !mImpl->split)
        return -1;
    return static_cast<std::int32_t>(mImpl->split->wanted);
}

// Only stores the position, limited by the same rules as FirstSize; the panes move at the next
// RepositionSubviews. The limits are skipped while collapsing or when there are not exactly two
// panes. The fraction is dropped on storing.
void CocoaSplitViewController::SetDividerPosition(double position, int divider) {
    CocoaSplitView* split = mImpl->split;
    if (split == nullptr || divider != 0)
        return;
    if (split->Children().size() == 2 && !mCollapsing) {
        const double extent = Extent();
        const double min1 = MinimumSize(1);
        const double min2 = MinimumSize(2);
        if (min1 + min2 >= 1 && extent < min1 + min2)
            position = std::trunc(extent * min1 / (min1 + min2));
        else if (extent < position + min2)
            position = std::trunc(extent - min2);
    }
    SetWantedSize(static_cast<std::int32_t>(position));
}

bool CocoaSplitViewController::IsSubviewCollapsed(int index) const {
    return mImpl->split && mImpl->split->IsCollapsed(index);
}

void CocoaSplitViewController::CollapseSubview(int index, bool animate) {
    if (!mImpl->split)
        return;
    // The flag comes before the layout, which reads it. The wanted size is left alone, so opening
    // the pane later can bring the old size back.
    mImpl->split->SetCollapsed(index, true);
    if (animate)
        StartCollapseAnimation(index, true, 2.0);
    else
        RepositionSubviews();
}

void CocoaSplitViewController::UncollapseSubview(int index, bool animate) {
    if (!mImpl->split)
        return;
    mImpl->split->SetCollapsed(index, false);
    if (animate)
        StartCollapseAnimation(index, false, 2.0);
    else
        RepositionSubviews();
}

// Changes no frame by itself. While it is set, the minimums count as 0, and RepositionSubviews
// ignores the collapsed flags and places both panes by the wanted size. It is separate from the
// view's own collapsing flag, which only affects painting.
void CocoaSplitViewController::SetCollapsing(bool collapsing) {
    mCollapsing = collapsing;
}

void CocoaSplitViewController::SetDisplayCollapsedDivider(bool display) {
    mDisplayCollapsedDivider = display;
    RepositionSubviews();
}

void CocoaSplitViewController::RepositionSubviews() {
    CocoaSplitView* split = mImpl->split;
    // During an animation a layout, for instance one from the frame observer, would overwrite the
    // frames being animated.
    if (split == nullptr || mAnimating)
        return;
    const std::vector<QWidget*> kids = split->Children();
    const QSizeF size = BoundsSize(split);
    const double width = size.width();
    const double height = size.height();
    const double t = kThickness;
    if (kids.size() != 2) {
        // The default rule: the extent less the dividers, shared in proportion to the children's
        // current sizes (evenly when they are all 0).
        const double extent = mVertical ? width : height;
        const double room = std::max(0.0, extent - t * (double(kids.size()) - 1));
        double total = 0;
        for (QWidget* kid : kids)
            total += mVertical ? LogicalFrame(kid).width() : LogicalFrame(kid).height();
        double at = 0;
        for (std::size_t i = 0; i < kids.size(); ++i) {
            const QRectF frame = LogicalFrame(kids[i]);
            const double current = mVertical ? frame.width() : frame.height();
            double length = total > 0 ? std::trunc(room * current / total) : std::trunc(room / double(kids.size()));
            // The last child takes what truncation left over: a room of 100 for three equal
            // children gives 33, 33 and 34. The dividers already passed are taken out of the
            // position first.
            if (i + 1 == kids.size())
                length = std::max(0.0, room - (at - t * double(i)));
            SetLogicalFrame(kids[i], mVertical ? QRectF(at, 0, length, height) : QRectF(0, at, width, length));
            at += length + t;
        }
    } else {
        QWidget* first = kids[0];
        QWidget* second = kids[1];
        const QRectF secondFrame = LogicalFrame(second);
        if (split->wanted == -1) {
            const QRectF firstFrame = LogicalFrame(first);
            split->wanted = std::trunc(mVertical ? firstFrame.width() : firstFrame.height());
        }
        // The room left for the divider beside a collapsed pane: in a width of 300 the open pane
        // gets 299 when the divider is displayed and 300 when it is not.
        const double d = mDisplayCollapsedDivider ? t : 0;
        if (split->firstCollapsed && !mCollapsing) {
            SetLogicalFrame(first, mVertical ? QRectF(0, 0, 0, height) : QRectF(0, 0, width, 0));
            SetLogicalFrame(second, mVertical ? QRectF(d, secondFrame.y(), width - d, height)
                                              : QRectF(secondFrame.x(), d, width, height - d));
        } else if (split->secondCollapsed && !mCollapsing) {
            SetLogicalFrame(first, mVertical ? QRectF(0, 0, width - d, height) : QRectF(0, 0, width, height - d));
            SetLogicalFrame(second, mVertical ? QRectF(width, secondFrame.y(), 0, height)
                                              : QRectF(secondFrame.x(), height, width, 0));
        } else {
            const double extent = mVertical ? width : height;
            // The wanted size is read but not changed here, so a pane squeezed by a small window
            // grows back when the window does.
            const double s = FirstSize(extent, split->wanted, MinimumSize(1), MinimumSize(2));
            const double start = double(static_cast<float>(s) + static_cast<float>(t));
            SetLogicalFrame(first, mVertical ? QRectF(0, 0, s, height) : QRectF(0, 0, width, s));
            SetLogicalFrame(second, mVertical ? QRectF(start, secondFrame.y(), width - start, height)
                                              : QRectF(secondFrame.x(), start, width, height - start));
        }
    }
    // Placed after the panes because its area is computed from their new frames, and raised so
    // that they do not cover it and take its presses.
    if (DividerGrab* grab = mImpl->grab) {
        const ViewRect area = DividerGrabRect();
        SetLogicalFrame(grab, QRectF(area.x, area.y, area.width, area.height));
        grab->setVisible(area.width > 0 && area.height > 0);
        grab->raise();
    }
    split->update();
}

// With the first pane ending at 200 and the second starting at 201, the area runs from 198 to 202.
// When the first pane is collapsed there is no strip, so only a displayed divider can be grabbed;
// without one the area is empty and RepositionSubviews hides the widget.
ViewRect CocoaSplitViewController::DividerGrabRect() const {
    CocoaSplitView* split = mImpl->split;
    if (split == nullptr)
        return ViewRect{};
    const std::vector<QWidget*> kids = split->Children();
    if (kids.size() < 2)
        return ViewRect{};
    const QRectF first = LogicalFrame(kids[0]);
    const QRectF second = LogicalFrame(kids[1]);
    const QSizeF size = BoundsSize(split);
    const double strip = split->firstCollapsed ? 0 : kGrabStrip;
    if (mVertical) {
        const double edge = first.right();
        const double from = std::min(edge - strip / 2, edge);
        const double to = std::max(edge + strip / 2, second.x());
        return ViewRect{from, 0, to - from, size.height()};
    }
    const double edge = first.bottom();
    const double from = std::min(edge - strip / 2, edge);
    const double to = std::max(edge + strip / 2, second.y());
    return ViewRect{0, from, size.width(), to - from};
}

void CocoaSplitViewController::DragDivider(double position) {
    const double extent = Extent();
    const double least = std::max(0.0, MinimumSize(1));
    const double most = std::min(extent - kThickness, MaximumSize(1));
    // The minimum is applied last and so wins over the maximum. The second pane's minimum is left
    // to FirstSize: in an extent of 300, a drag to 400 can store 299, and a second minimum of 100
    // then shows the first pane at 200.
    position = std::max(std::min(position, most), least);
    // The drag is how the wanted size follows the user.
    SetWantedSize(static_cast<std::int32_t>(position));
    RepositionSubviews();
}

void CocoaSplitViewController::StartCollapseAnimation(int index, bool collapse, double seconds) {
    CocoaSplitView* split = mImpl->split;
    if (split == nullptr)
        return;
    // A collapse already running is stopped before the frames are read, as they are the starting
    // point of the new one.
    StopCollapseAnimation();
    const std::vector<QWidget*> kids = split->Children();
    if (kids.size() != 2)
        return;
    const QSizeF size = BoundsSize(split);
    const double width = size.width();
    const double height = size.height();
    const double t = kThickness;
    const double extent = mVertical ? width : height;
    const QRectF f1 = LogicalFrame(kids[0]);
    const QRectF f2 = LogicalFrame(kids[1]);
    const double d = mDisplayCollapsedDivider ? t : 0;
    split->collapsing = true;

    QRectF start1 = f1;
    QRectF start2 = f2;
    QRectF end1;
    QRectF end2;
    if (collapse && index == 0) {
        // The collapsing first pane keeps its size and slides out past the near edge, while the
        // second one grows into its place.
        end1 = mVertical ? QRectF(-f1.width(), f1.y(), f1.width(), f1.height())
                         : QRectF(f1.x(), -f1.height(), f1.width(), f1.height());
        end2 = mVertical ? QRectF(d, f2.y(), width - d, f2.height()) : QRectF(f2.x(), d, f2.width(), height - d);
    } else if (collapse) {
        end1 = mVertical ? QRectF(0, 0, width - d, f1.height()) : QRectF(0, 0, f1.width(), height - d);
        // The second pane also keeps its size and slides out past the far edge.
        end2 = mVertical ? QRectF(width - d, f2.y(), f2.width(), f2.height())
                         : QRectF(f2.x(), height - d, f2.width(), f2.height());
    } else {
        // Opening ends at the size the normal layout would choose, so the two agree.
        const double s = FirstSize(extent, split->wanted, MinimumSize(1), MinimumSize(2));
        const double rest = extent - s - t;
        end1 = mVertical ? QRectF(0, 0, s, f1.height()) : QRectF(0, 0, f1.width(), s);
        end2 = mVertical ? QRectF(s + t, f2.y(), rest, f2.height()) : QRectF(f2.x(), s + t, f2.width(), rest);
        // A collapsed pane may have been laid out with size 0. Giving it its final size at the
        // start makes it slide in instead of growing.
        if (index == 0) {
            if (mVertical)
                start1.setWidth(s);
            else
                start1.setHeight(s);
        } else if (mVertical) {
            start2.setWidth(rest);
        } else {
            start2.setHeight(rest);
        }
    }
    auto rect = [](const QRectF& r) { return ViewRect{r.x(), r.y(), r.width(), r.height()}; };
    // Each step takes the end frame before the start frame.
    std::vector<ViewAnimationStep> steps{
        {PlatformView::For(kids[0]), ViewAnimationStep::Effect::None, rect(end1), rect(start1)},
        {PlatformView::For(kids[1]), ViewAnimationStep::Effect::None, rect(end2), rect(start2)},
    };
    split->SetCollapsed(index, collapse);
    std::weak_ptr<int> alive = mImpl->token;
    mAnimating = true;
    RunViewAnimation(steps, seconds, ViewAnimationCurve::EaseInOut);
    // The token is tested first because mImpl may be read only if the controller still exists. The
    // view can also have gone while the controller stayed, and then there is nothing left to
    // update.
    if (alive.expired() || !mImpl->split)
        return;
    mAnimating = false;
    split->collapsing = false;
    split->update();
}

void CocoaSplitViewController::StopCollapseAnimation() {
    // StopViewAnimation is not told which animation is meant, so it is called only while this
    // controller has one running.
    if (mAnimating)
        StopViewAnimation();
}

}  // namespace platform
