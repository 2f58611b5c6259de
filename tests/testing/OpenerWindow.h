#pragma once
// The window a modal one opens from, and the check that one opened centred over it (where a
// window with no place of its own goes).

#include <gtest/gtest.h>

#include <QRect>
#include <QTest>
#include <QWidget>

#include <cstdlib>

namespace testing_views {

// Shows the window at that frame and makes it the active one; false when it never became active.
inline bool ShowActive(QWidget& window, const QRect& geometry) {
    window.setGeometry(geometry);
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// Whether the frame's centre is the other's, to the halving's rounding.
inline ::testing::AssertionResult CentredOver(const QRect& frame, const QRect& over) {
    if (std::abs(frame.center().x() - over.center().x()) <= 2 && std::abs(frame.center().y() - over.center().y()) <= 2)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                         << frame.height() << ", not centred over " << over.x() << "," << over.y()
                                         << " " << over.width() << "x" << over.height();
}

}  // namespace testing_views
