/*
 * Gives scroll areas bars of a fixed thickness through one shared proxy style, and derives their
 * steps and ranges from the document and viewport sizes.
 */
#include "platform/views/qt/ScrollBarStyle.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>

#include <algorithm>

namespace platform {

namespace {

class ScrollBarStyle final : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_ScrollBarExtent)
            return kScrollBarExtent;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

QStyle* TheScrollBarStyle() {
    // Setting a style on a widget does not pass ownership, so the application object owns it. The
    // QPointer turns null once the style is deleted, and a later call then makes a new one.
    static QPointer<QStyle> style;
    if (!style) {
        style = new ScrollBarStyle;
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

}  // namespace

void UseFrameworkScrollBars(QAbstractScrollArea* area) {
    area->horizontalScrollBar()->setStyle(TheScrollBarStyle());
    area->verticalScrollBar()->setStyle(TheScrollBarStyle());
}

void SetScrollRanges(QAbstractScrollArea* area, QSizeF document) {
    const QSize clip = area->viewport()->size();
    area->horizontalScrollBar()->setPageStep(std::max(1, clip.width()));
    area->verticalScrollBar()->setPageStep(std::max(1, clip.height()));
    // A 500-wide document in a 300-wide clip scrolls from 0 to 200; one that fits gets the range 0
    // to 0.
    area->horizontalScrollBar()->setRange(0, std::max(0, static_cast<int>(document.width()) - clip.width()));
    area->verticalScrollBar()->setRange(0, std::max(0, static_cast<int>(document.height()) - clip.height()));
}

}  // namespace platform
