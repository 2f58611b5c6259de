/*
 * Builds a titled box, which is a QGroupBox with one child widget for its contents, and a plain
 * page area painted white. The child is not kept as a pointer but found again by its object name.
 * Its frame is whatever room the title and font leave, so the constructor and the setters for
 * title and font size end by calling PlaceContent.
 */
#include "platform/views/CocoaBoxViewController.h"

#include "platform/graphics/qt/QtFonts.h"
#include "platform/text/StringBridge.h"
#include "platform/views/qt/CocoaCustomView.h"
#include "platform/views/qt/MenuItems.h"
#include "platform/views/qt/ViewState.h"

#include <QGroupBox>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr char kContentName[] = "qlrBoxContent";

class CocoaBoxView final : public QGroupBox {
public:
    using QGroupBox::QGroupBox;
};

class CocoaPageTabsView final : public QWidget {
protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        QWidget::paintEvent(event);
    }
};

QWidget* ContentOf(const QWidget* box) {
    // Only direct children are searched, so the content of a box nested deeper is never returned
    // for this one.
    return box != nullptr ? box->findChild<QWidget*>(QLatin1String(kContentName), Qt::FindDirectChildrenOnly)
                          : nullptr;
}

}  // namespace

CocoaBoxViewController::CocoaBoxViewController(PaneClient* box, const ViewRect& frame, int type)
    : CocoaViewController(box) {
    auto* widget = new CocoaBoxView;
    if (type == 2)
        widget->setFlat(true);
    SetView(widget);
    SetLogicalFrame(widget, QRectF(frame.x, frame.y, frame.width, frame.height));
    auto* content = new CocoaCustomView(nullptr, nullptr);
    // Name and parent must both be set before PlaceContent runs, because it finds the content
    // through them and otherwise returns without placing it. The parent also deletes the content
    // along with the box.
    content->setObjectName(QLatin1String(kContentName));
    content->setParent(widget);
    StateOf(content).mask = autoresizing::kWidthSizable | autoresizing::kHeightSizable;
    PlaceContent();
}

PlatformView* CocoaBoxViewController::GetContentView() const {
    return PlatformView::For(ContentOf(GetWidget()));
}

ViewRect CocoaBoxViewController::GetContentFrame() const {
    const QWidget* content = ContentOf(GetWidget());
    if (content == nullptr)
        return ViewRect{};
    const QRectF frame = LogicalFrame(content);
    return ViewRect{frame.x(), frame.y(), frame.width(), frame.height()};
}

void CocoaBoxViewController::SetTitle(const unsigned char* title) {
    auto* box = static_cast<QGroupBox*>(GetWidget());
    if (box == nullptr)
        return;
    box->setTitle(MenuText(title != nullptr ? StringWithPString(title) : QString()));
    // A title that appears or goes away changes the box's contentsRect, so the content's frame has
    // to be worked out again.
    PlaceContent();
}

bool CocoaBoxViewController::ShowsTitle() const {
    const auto* box = static_cast<const QGroupBox*>(GetWidget());
    return box != nullptr && !box->title().isEmpty();
}

bool CocoaBoxViewController::IsFlat() const {
    const auto* box = static_cast<const QGroupBox*>(GetWidget());
    return box != nullptr && box->isFlat();
}

void CocoaBoxViewController::SetFontSize(double size) {
    QWidget* box = GetWidget();
    if (box == nullptr)
        return;
    box->setFont(InViewPoints(box->font(), size));
    PlaceContent();
}

void CocoaBoxViewController::PlaceContent() {
    QWidget* box = GetWidget();
    QWidget* content = ContentOf(box);
    if (content == nullptr)
        return;
    // contentsRect depends on the style and font, which may not be applied yet on a box that was
    // never shown.
    box->ensurePolished();
    const QRect inside = box->contentsRect();
    const QPointF topLeft = WidgetToBounds(box, QPointF(inside.topLeft()));
    // QRect's own bottomRight() lies one pixel short of the edge: from left 0 with width 100 it
    // gives 99. Adding width and height gives the true edge, 100.
    const QPointF bottomRight = WidgetToBounds(box, QPointF(inside.topLeft() + QPoint(inside.width(), inside.height())));
    SetLogicalFrame(content, QRectF(topLeft, bottomRight));
}

CocoaPageTabsViewController::CocoaPageTabsViewController(PaneClient* pane, const ViewRect& frame)
    : CocoaViewController(pane) {
    auto* widget = new CocoaPageTabsView;
    SetView(widget);
    SetLogicalFrame(widget, QRectF(frame.x, frame.y, frame.width, frame.height));
}

}  // namespace platform
