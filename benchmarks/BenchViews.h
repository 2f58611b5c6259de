#pragma once
// Qt lists in benchmarks: pending events handled, and the list scrolled through a screenful at a
// time, each screen painted at once.

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>
#include <QWidget>

#include "platform/time/Timer.h"
#include "platform/views/ViewAnimation.h"

#include <algorithm>
#include <memory>

namespace bench {

inline void SettleEvents() {
    QApplication::processEvents();
}

inline void ScrollThrough(QAbstractScrollArea* area) {
    QScrollBar* bar = area->verticalScrollBar();
    const int step = std::max(1, area->viewport()->height());
    for (int value = 0; value <= bar->maximum(); value += step) {
        bar->setValue(value);
        area->viewport()->repaint();
    }
    bar->setValue(0);
}

// A benchmark's side (the list measured, or its plain floor) built once with the application,
// without animations, its first events handled: a side of 30,000 rows takes a while to make.
template <typename Side>
std::unique_ptr<Side> BuildSide() {
    platform::EnsureApplication();
    platform::SetViewAnimationAvailable(false);
    auto side = std::make_unique<Side>();
    SettleEvents();
    return side;
}

}  // namespace bench
