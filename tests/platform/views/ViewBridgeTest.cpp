/*
 * Checks how a mouse point is routed through nested widgets and how the dark mode state follows
 * the application's palette. For the routing, handlers inside a host window record the points they
 * receive, so a test can compare both the widget found and the point in that widget's own
 * coordinates. The palette test changes the whole application and therefore puts the first palette
 * back before its last check.
 */
#include "platform/views/ViewBridge.h"
#include "platform/views/qt/MouseMoveRouting.h"
#include "platform/views/PlatformView.h"

#include "platform/time/Timer.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <QWidget>

#include <vector>

namespace {

// A view that notes the points it is handed.
class Handler : public QWidget, public platform::MouseMoveHandler {
public:
    explicit Handler(QWidget* parent) : QWidget(parent) {}
    void HandleMouseMoved(QPointF point) override { points.push_back(point); }
    std::vector<QPointF> points;
};

TEST(ViewBridge, MouseMovementGoesToTheDeepestViewOnTheFirstHitPath) {
    testing_views::HostWindow host(300, 200);
    auto* outer = new Handler(host.Widget());
    // The frames are relative to the parent, so in host coordinates first spans x 30 to 80 and
    // second starts at 80. The point (80, 50) less outer's (10, 10) and first's (20, 20) gives
    // (50, 20); for (81, 50) in second, 81 - 10 - 70 gives 1.
    platform::PlatformView::For(outer)->SetFrame({10, 10, 200, 150});
    auto* first = new Handler(outer);
    platform::PlatformView::For(first)->SetFrame({20, 20, 50, 40});
    auto* second = new Handler(outer);
    platform::PlatformView::For(second)->SetFrame({70, 20, 50, 40});
    outer->show();
    first->show();
    second->show();
    struct Case {
        QPointF point;
        Handler* handler;
        QPointF local;
    } const cases[] = {
        // On first's right edge, which second's left edge shares: the first subview takes it.
        {QPointF(80, 50), first, QPointF(50, 20)},
        {QPointF(81, 50), second, QPointF(1, 20)},
        {QPointF(30, 30), first, QPointF(0, 0)},
        {QPointF(150, 100), outer, QPointF(140, 90)},
    };
    for (const Case& c : cases) {
        // Emptied before each case, so that the single point expected below belongs to this case.
        for (Handler* h : {outer, first, second})
            h->points.clear();
        QWidget* found = nullptr;
        EXPECT_TRUE(platform::FindMouseMoveHandler(host.Widget(), c.point, &found));
        EXPECT_EQ(found, c.handler) << c.point.x();
        ASSERT_EQ(c.handler->points.size(), 1u) << c.point.x();
        EXPECT_EQ(c.handler->points[0], c.local);
    }
    // Outside every subview the view itself is the one found.
    QWidget* found = nullptr;
    // Outer ends at x 210 and y 160 in the host, so this point misses it.
    platform::FindMouseMoveHandler(host.Widget(), QPointF(250, 190), &found);
    EXPECT_EQ(found, host.Widget());
}

TEST(ViewBridge, DarkModeFollowsThePalette) {
    platform::EnsureApplication();
    const QPalette original = QApplication::palette();
    QPalette dark = original;
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    // Called once, for the starting state; after each setPalette below the state has to change
    // without another call.
    platform::UpdateDarkMode();
    const bool before = platform::IsDarkMode();
    QApplication::setPalette(dark);
    EXPECT_TRUE(platform::IsDarkMode());
    QApplication::setPalette(original);
    EXPECT_EQ(platform::IsDarkMode(), before);
}

}  // namespace
