/*
 * Bridges a chart view to Qt: a private widget receives paint and mouse events and passes them to
 * the view that made it, with coordinates turned so that y grows upward. The view owns the widget,
 * but Qt may destroy it first, so the link back is a QPointer that code here checks before using
 * the widget itself. Drawing and clicks go through a guard that keeps exceptions out of Qt's event
 * loop.
 */
#include "platform/charts/ChartViewBase.h"

#include "platform/graphics/qt/PainterContext.h"
#include "platform/system/Trace.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <exception>

namespace platform {

namespace {

// Nothing thrown by a view crosses into Qt: it is traced and dropped.
template <typename F>
void Guarded(const char* what, F&& call) {
    try {
        call();
    } catch (const std::exception& error) {
        WriteTraceFormat("chart view %s: %s", what, error.what());
    } catch (...) {
        WriteTraceFormat("chart view %s: unknown exception", what);
    }
}

class ChartWidget final : public QWidget {
public:
    // Not opaque: the image view leaves what it does not cover to its superview.
    // Named for the tools that look through the window's widgets (the end-to-end test's driver).
    explicit ChartWidget(ChartViewBase* view) : mView(view) { setObjectName(QStringLiteral("ChartView")); }

    // Cuts the link back to the view; from then on painting and clicks do nothing, so no event can
    // reach a view that is being destroyed.
    void Detach() { mView = nullptr; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (mView == nullptr)
            return;
        // The context draws through this painter, so it is declared after it and is destroyed
        // first.
        QPainter painter(this);
        std::unique_ptr<GraphicsContext> context = MakeWidgetPaintContext(painter, this);
        // The charts run up from the lower left.
        context->TranslateCTM(0, height());
        // Together with the shift by the height this maps chart y to height - y: in a widget 200
        // high, chart y 30 lands on Qt row 170.
        context->ScaleCTM(1, -1);
        Guarded("drawing", [&] { mView->DrawRect(*context, mView->Bounds()); });
    }

    void mousePressEvent(QMouseEvent* event) override { Press(event, 1); }
    // Qt sends a plain press for the first click of a pair and this event in place of the second
    // press, so the view sees a count of 1, then 2.
    void mouseDoubleClickEvent(QMouseEvent* event) override { Press(event, 2); }

private:
    void Press(QMouseEvent* event, int clicks) {
        if (mView == nullptr || event->button() != Qt::LeftButton)
            return;
        const QPointF at = event->position();
        // The same flip as in painting, so a click has the coordinates the chart was drawn in.
        const ChartMouseEvent press{ViewPoint{at.x(), height() - at.y()}, clicks};
        Guarded("click", [&] { mView->MouseDown(press); });
    }

    ChartViewBase* mView;
};

}  // namespace

struct ChartViewBase::Impl {
    QPointer<ChartWidget> widget;
};

ChartViewBase::ChartViewBase(const ViewRect& frame) : mImpl(std::make_unique<Impl>()) {
    mImpl->widget = new ChartWidget(this);
    PlatformView::For(mImpl->widget)->SetFrame(frame);
}

ChartViewBase::~ChartViewBase() {
    // Null when Qt has already deleted the widget, for instance along with its parent; deleting it
    // again would be a double free.
    if (mImpl->widget) {
        mImpl->widget->Detach();
        delete mImpl->widget.data();
    }
}

void ChartViewBase::MouseDown(const ChartMouseEvent&) {}

ViewRect ChartViewBase::Bounds() const {
    if (!mImpl->widget)
        return {};
    return ViewRect{0, 0, double(mImpl->widget->width()), double(mImpl->widget->height())};
}

PlatformView* ChartViewBase::GetView() const {
    return PlatformView::For(mImpl->widget);
}

void ChartViewBase::RemoveFromSuperview() {
    if (PlatformView* view = GetView())
        view->RemoveFromSuperview();
}

void ChartViewBase::SetNeedsDisplay() {
    // Counted even when the widget is gone. Qt may merge several updates into one paint, so this
    // counts requests, not drawings.
    ++mDisplayRequests;
    if (mImpl->widget)
        mImpl->widget->update();
}

}  // namespace platform
