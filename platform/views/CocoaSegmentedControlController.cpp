/*
 * Builds a segmented control out of a row of Qt tool buttons in one button group and reports
 * clicks to the control's client. Labels, images, tags and checked states live on the buttons
 * themselves; beside them the controller remembers which segment was selected last. A change of
 * label, image or segment count ends in LayOutSegments, which places the buttons side by side. In
 * the top-of-view look the buttons paint nothing and the control widget calls back into
 * DrawSegments, which reads the same buttons. A click changes the button's checked state in Qt
 * first and then reaches Clicked, which works out the segment to report.
 */
#include "platform/views/CocoaSegmentedControlController.h"

#include "platform/graphics/Fonts.h"
#include "platform/graphics/qt/PainterContext.h"
#include "platform/graphics/qt/QtFonts.h"
#include "platform/text/StringBridge.h"
#include "platform/views/qt/ControlWidgets.h"
#include "platform/views/qt/HandlerGuard.h"
#include "platform/views/qt/MenuItems.h"
#include "platform/views/qt/ViewState.h"

#include <QButtonGroup>
#include <QFontMetricsF>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QVariant>

#include <algorithm>
#include <vector>

namespace platform {

namespace {

// The tag is kept as a dynamic property of the button; a button that never got one yields an
// invalid QVariant, which GetTag turns into 0.
constexpr char kTagProperty[] = "qlrSegmentTag";
constexpr double kLabelSize = 13;
constexpr std::uint16_t kBold = 1;
constexpr double kArrowWidth = 14;
constexpr double kEdgeWidth = 2;
// The label's frame lies this far inside the segment on each side.
constexpr double kLabelInset = 8;

// A segment; in the top-of-view look the control paints it and the button only takes the clicks.
class SegmentButton final : public QToolButton {
public:
    explicit SegmentButton(bool transparent) : mTransparent(transparent) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        // Skipping the base class leaves what the parent has painted visible, while the button
        // still receives the mouse.
        if (!mTransparent)
            QToolButton::paintEvent(event);
    }

private:
    bool mTransparent;
};

class CocoaSegmentedControl final : public QWidget {
public:
    explicit CocoaSegmentedControl(const CocoaSegmentedControlController* controller) : mController(controller) {}
    void Detach() { mController = nullptr; }

protected:
    void paintEvent(QPaintEvent*) override {
        // In the plain look the buttons paint themselves, and after Detach there is no controller
        // left to ask.
        if (mController == nullptr || !mController->IsTopOfView())
            return;
        QPainter painter(this);
        std::unique_ptr<GraphicsContext> context = MakeWidgetPaintContext(painter, this);
        const QSizeF scale = TotalScale(this);
        context->ScaleCTM(scale.width(), scale.height());
        Guarded("dessin des segments", [&] { mController->DrawSegments(*context); });
    }

private:
    const CocoaSegmentedControlController* mController;
};

}  // namespace

// The control and the segments are held weakly because Qt may delete them through their parent. A
// segment deleted that way leaves a null entry, so the indexes after it stay right.
struct CocoaSegmentedControlController::Impl {
    QPointer<CocoaSegmentedControl> control;
    QButtonGroup* group = nullptr;
    std::vector<QPointer<SegmentButton>> segments;
    int lastSelected = -1;

    // Null both for an index out of range and for a button already deleted, so callers need a
    // single test.
    QToolButton* Segment(int segment) const {
        if (segment < 0 || segment >= static_cast<int>(segments.size()))
            return nullptr;
        return segments[static_cast<std::size_t>(segment)];
    }
};

CocoaSegmentedControlController::CocoaSegmentedControlController(PaneClient* pane, ControlClient* control, int mode,
                                                                 int style, const ViewRect& frame)
    : CocoaControlController(pane, control), mImpl(std::make_unique<Impl>()) {
    mTopOfView = style == 1;
    // The mode must be settled before setExclusive below, since only mode 1 makes the group
    // exclusive.
    if (mode == 0 || mode == 1 || mode == 2)
        mMode = mode;
    auto* widget = new CocoaSegmentedControl(this);
    mImpl->control = widget;
    mImpl->group = new QButtonGroup(widget);
    mImpl->group->setExclusive(mMode == 1);
    SetControl(widget, frame);
}

CocoaSegmentedControlController::~CocoaSegmentedControlController() {
    // The widget may still exist after the controller, and a later paint must then find a null
    // pointer.
    if (mImpl->control)
        mImpl->control->Detach();
}

int CocoaSegmentedControlController::GetSegmentCount() const {
    return static_cast<int>(mImpl->segments.size());
}

// Adds and removes segments at the end only, so the remaining buttons keep the index that their
// click handlers have captured. A negative count empties the control.
void CocoaSegmentedControlController::SetSegmentCount(int count) {
    if (!mImpl->control)
        return;
    count = std::max(count, 0);
    while (GetSegmentCount() > count) {
        if (QToolButton* last = mImpl->segments.back())
            delete last;
        mImpl->segments.pop_back();
    }
    while (GetSegmentCount() < count) {
        const int index = GetSegmentCount();
        auto* segment = new SegmentButton(mTopOfView);
        segment->setParent(mImpl->control);
        // A momentary segment cannot be checked, so in mode 0 SetSelected does nothing and
        // IsSelected stays false.
        segment->setCheckable(mMode != 0);
        segment->setToolButtonStyle(Qt::ToolButtonTextOnly);
        segment->setAutoRaise(false);
        if (mTopOfView) {
            // Room for the label's own margins, as the painted look has them.
            QFont font = FontWithIDSizeAndFace(FontIDWithName("Helvetica"), kLabelSize, kBold);
            segment->setFont(font);
        }
        mImpl->group->addButton(segment);
        // With the segment as context, the connection ends when the button is deleted.
        QObject::connect(segment, &QAbstractButton::clicked, segment, [this, index] { Clicked(index); });
        mImpl->segments.emplace_back(segment);
        // A child added to a parent already on screen stays hidden until it is shown.
        segment->show();
    }
    // The remembered index must name an existing segment: with 2 segments left, a remembered 2 is
    // forgotten and a remembered 1 is kept.
    if (mImpl->lastSelected >= count)
        mImpl->lastSelected = -1;
    LayOutSegments();
}

// Goes back to showing text, so an image set earlier disappears from view although its icon stays
// on the button. The text changes the button's size hint, hence the new layout.
void CocoaSegmentedControlController::SetLabel(const unsigned char* label, int segment, std::int32_t command) {
    QToolButton* button = mImpl->Segment(segment);
    if (button == nullptr)
        return;
    button->setText(MenuText(Text(label)));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    SetTag(command, segment);
    LayOutSegments();
}

void CocoaSegmentedControlController::SetImage(const unsigned char* name, int segment, std::int32_t command) {
    QToolButton* button = mImpl->Segment(segment);
    if (button == nullptr)
        return;
    const QIcon icon = NamedIcon(Text(name));
    button->setIcon(icon);
    // When the name gives no icon, the segment goes on showing its text.
    button->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    SetTag(command, segment);
    LayOutSegments();
}

void CocoaSegmentedControlController::SetTag(std::int32_t command, int segment) {
    if (QToolButton* button = mImpl->Segment(segment))
        button->setProperty(kTagProperty, command);
}

std::int32_t CocoaSegmentedControlController::GetTag(int segment) const {
    const QToolButton* button = mImpl->Segment(segment);
    return button != nullptr ? button->property(kTagProperty).toInt() : 0;
}

void CocoaSegmentedControlController::SetSelected(bool selected, int segment) {
    QToolButton* button = mImpl->Segment(segment);
    if (button == nullptr || !button->isCheckable())
        return;
    // An exclusive group keeps its checked button: let it go while the segment is cleared, so that
    // a control may show no segment selected.
    const bool exclusive = !selected && mImpl->group != nullptr && mImpl->group->exclusive();
    if (exclusive)
        mImpl->group->setExclusive(false);
    // setChecked does not emit clicked, so a selection made from here is not reported to the
    // client.
    button->setChecked(selected);
    if (exclusive)
        mImpl->group->setExclusive(true);
    if (selected)
        mImpl->lastSelected = segment;
    if (mImpl->control)
        mImpl->control->update();
}

bool CocoaSegmentedControlController::IsSelected(int segment) const {
    const QToolButton* button = mImpl->Segment(segment);
    return button != nullptr && button->isChecked();
}

// With segments 0 and 2 on and 2 selected last, the answer is 2; once 2 is cleared, lastSelected
// still says 2 but fails the test, and the search from the left gives 0.
int CocoaSegmentedControlController::GetSelectedSegment() const {
    if (IsSelected(mImpl->lastSelected))
        return mImpl->lastSelected;
    for (int segment = 0; segment < GetSegmentCount(); ++segment)
        if (IsSelected(segment))
            return segment;
    return -1;
}

ViewRect CocoaSegmentedControlController::GetSegmentFrame(int segment) const {
    const QToolButton* button = mImpl->Segment(segment);
    if (button == nullptr)
        return ViewRect{};
    const QRectF frame = LogicalFrame(button);
    return ViewRect{frame.x(), frame.y(), frame.width(), frame.height()};
}

void CocoaSegmentedControlController::DrawSegments(GraphicsContext& context) const {
    if (!mImpl->control)
        return;
    const double height = BoundsSize(mImpl->control).height();
    for (int segment = 0; segment < GetSegmentCount(); ++segment) {
        const QToolButton* button = mImpl->Segment(segment);
        const ViewRect frame = GetSegmentFrame(segment);
        // DrawTopOfViewSegment expects the label's frame and adds the insets back: a segment at 0
        // that is 76 wide is passed as 8 and 60.
        const ViewRect label{frame.x + kLabelInset, frame.y, frame.width - 2 * kLabelInset, frame.height};
        DrawTopOfViewSegment(context, label, height, IsSelected(segment),
                             TitleOfMenuText(button->text()).toStdString());
    }
}

void CocoaSegmentedControlController::SizeSegmentsToFit() {
    QWidget* control = mImpl->control;
    if (control == nullptr)
        return;
    LayOutSegments();
    double width = 0;
    double height = 0;
    for (const auto& segment : mImpl->segments) {
        if (!segment)
            continue;
        // This must stay the same width formula as in LayOutSegments, or the segments would not
        // fill the control exactly.
        width += segment->sizeHint().width() + (mTopOfView ? 2 * kLabelInset : 0);
        height = std::max<double>(height, segment->sizeHint().height());
    }
    const QRectF frame = LogicalFrame(control);
    // Without segments the width becomes 0 and the height is kept.
    SetLogicalFrame(control, QRectF(frame.x(), frame.y(), width, height > 0 ? height : frame.height()));
    LayOutSegments();
}

// Places the segments from the left at the width of their contents, without stretching them to the
// control. In the top-of-view look, size hints of 40 and 50 give a segment 56 wide at 0 and one 66
// wide at 56.
void CocoaSegmentedControlController::LayOutSegments() {
    QWidget* control = mImpl->control;
    if (control == nullptr)
        return;
    const double height = BoundsSize(control).height();
    double x = 0;
    for (const auto& segment : mImpl->segments) {
        if (!segment)
            continue;
        const double width = segment->sizeHint().width() + (mTopOfView ? 2 * kLabelInset : 0);
        SetLogicalFrame(segment, QRectF(x, 0, width, height));
        x += width;
    }
    control->update();
}

void CocoaSegmentedControlController::Clicked(int segment) {
    if (mMode != 0 && IsSelected(segment))
        mImpl->lastSelected = segment;
    // Outside mode 0 the segment reported is the one selected after the click, which may be
    // another: with 0 and 2 on, a click that turns 2 off reports 0.
    const int selected = mMode == 0 ? segment : GetSelectedSegment();
    if (mImpl->control)
        mImpl->control->update();
    if (GetCPControl() == nullptr)
        return;
    // The client counts segments from 1, so it receives 0 when the click has left none selected.
    ControlClient* control = GetCPControl();
    // A segment's command is the platform's to survive: traced and dropped.
    Guarded("clic sur un segment", [&] { control->ControlSegmentClicked(static_cast<std::int16_t>(selected + 1)); });
}

void DrawTopOfViewSegment(GraphicsContext& context, const ViewRect& segment, double controlHeight, bool selected,
                          const std::string& labelUtf8) {
    // Undoes the label's inset and adds 1 point of overlap with the next segment: a label at 8
    // that is 60 wide gives a background at 0 that is 77 wide.
    const ViewRect back{segment.x - kLabelInset, 0, segment.width + 2 * kLabelInset + 1, controlHeight};
    if (selected) {
        context.DrawImage("topOfViewSegmentedControl_pushed.png", back.x, back.y, back.width, back.height);
        context.DrawImage("topOfViewSegmentedControl_pushedarrow.png", back.x + back.width - kArrowWidth, back.y,
                          kArrowWidth, back.height);
    } else {
        context.DrawImage("topOfViewSegmentedControl_back.png", back.x, back.y, back.width, back.height);
        context.DrawImage("topOfViewSegmentedControl_left.png", back.x, back.y, kEdgeWidth, back.height);
        context.DrawImage("topOfViewSegmentedControl_right.png", back.x + back.width - kEdgeWidth, back.y, kEdgeWidth,
                          back.height);
    }
    if (labelUtf8.empty())
        return;
    TextStyle style;
    style.font = FontSpec{FontIDWithName("Helvetica"), kLabelSize};
    style.face = kBold;
    style.red = style.green = style.blue = 1;
    // The font measured must be the one in the style, as the baseline depends on it. At y 0, with
    // a height of 20, an ascent of 10 and a descent of 4, the baseline is 1 + 26 / 2 = 14.
    const QFontMetricsF metrics(FontWithIDSizeAndFace(style.font.number, style.font.size, style.face));
    // Left in the label's frame, centred on its height, one point lower.
    const double baseline = segment.y + 1 + (segment.height + metrics.ascent() - metrics.descent()) / 2;
    context.ShowTextAtPoint(labelUtf8, style, segment.x, baseline);
}

}  // namespace platform
