// The sliding panels: cells in equal bands 10 points apart, a slide that ends on the panel asked
// (within the panels there are), presses reaching the panel under them in its own coordinates,
// and each panel drawn in its place along the strip.

#include "app/account/views/QLRSlidingPanels.h"
#include "platform/views/ViewAnimation.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/ViewTesting.h"

#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Three panels; remembers the presses and the panels drawn.
class ThreePanels : public QLRSlidingPanels {
public:
    using QLRSlidingPanels::QLRSlidingPanels;

    std::int16_t GetPanelCount() override { return 3; }
    std::int16_t GetCurrentPanel() override { return current; }
    void SetCurrentPanel(std::int16_t panel) override { current = panel; }
    void DrawPanel(CPGraphicEnv*, std::int16_t panel, const Rect& rect) override {
        drawn.push_back({panel, rect.left});
    }
    bool ClickPanel(CPGraphicEnv*, std::int16_t panel, PanePoint point, std::int16_t, std::int16_t,
                    std::uint16_t) override {
        clicks.push_back({panel, point.h});
        return true;
    }

    std::int16_t current = 1;
    std::vector<std::pair<std::int16_t, int>> drawn;
    std::vector<std::pair<std::int16_t, int>> clicks;
};

class SlidingPanelsTest : public ::testing::Test {
protected:
    SlidingPanelsTest() { platform::SetViewAnimationAvailable(false); }
    ~SlidingPanelsTest() override {
        host.RemovePane(&panels);
        platform::SetViewAnimationAvailable(true);
    }

    // A press at a point of the host window, on the widget under it.
    void Press(QPoint at) {
        QWidget* target = host.Widget()->childAt(at);
        ASSERT_NE(target, nullptr);
        testing_views::Click(target, target->mapFrom(host.Widget(), at));
    }

    testing_views::PaneHost host{330, 50};
    ThreePanels panels{nullptr, &host, 1, 0, 0, 330, 50, 0};
};

TEST_F(SlidingPanelsTest, ThreeCellsAreEqualBandsTenPointsApart) {
    const Rect panel{0, 330, 50, 660};
    Rect cells[3];
    for (std::int16_t cell = 1; cell <= 3; ++cell)
        cells[cell - 1] = panels.GetPanelRow(panel, cell);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cells[i].right - cells[i].left, cells[0].right - cells[0].left) << i;
        EXPECT_EQ(cells[i].top, cells[0].top);
        EXPECT_EQ(cells[i].bottom, cells[0].bottom);
        EXPECT_GE(cells[i].left, panel.left);
        EXPECT_LE(cells[i].right, panel.right);
    }
    EXPECT_EQ(cells[1].left - cells[0].right, 10);
    EXPECT_EQ(cells[2].left - cells[1].right, 10);
    // Between two cells, none.
    EXPECT_EQ(panels.FindPanelRow(panel, PanePoint{25, static_cast<std::int16_t>(cells[0].right + 5)}), 0);
    EXPECT_EQ(panels.FindPanelRow(panel, PanePoint{25, static_cast<std::int16_t>(cells[2].left + 1)}), 3);
}

TEST_F(SlidingPanelsTest, ASlideEndsOnItsPanelAndPressesReachThatPanel) {
    struct Case {
        std::int16_t asked;
        std::int16_t speed;
        std::int16_t shown;
    } const cases[] = {
        {2, 30, 2},
        // Speeds and panels outside their bounds are brought within them.
        {3, 500, 3},
        {9, 1, 3},
        {0, 30, 1},
    };
    for (const Case& c : cases) {
        panels.SlideToPanel(c.asked, c.speed);
        EXPECT_EQ(panels.current, c.shown) << c.asked;
        panels.clicks.clear();
        Press(QPoint(40, 25));
        ASSERT_EQ(panels.clicks.size(), 1u) << c.asked;
        EXPECT_EQ(panels.clicks[0].first, c.shown) << c.asked;
        EXPECT_EQ(panels.clicks[0].second, 40) << "in the panel's own coordinates";
    }

    // Animated, the strip ends in the same place.
    platform::SetViewAnimationAvailable(true);
    platform::SetViewAnimationDurationScale(0.02);
    panels.SlideToPanel(3, 10);
    platform::SetViewAnimationDurationScale(1.0);
    panels.clicks.clear();
    Press(QPoint(40, 25));
    ASSERT_EQ(panels.clicks.size(), 1u);
    EXPECT_EQ(panels.clicks[0].first, 3);

    panels.SlideToPanel(2, 30);
    panels.drawn.clear();
    host.Widget()->grab();
    ASSERT_FALSE(panels.drawn.empty());
    // Every panel is drawn in its place along the strip.
    for (const auto& [panel, left] : panels.drawn)
        EXPECT_EQ(left, (panel - 1) * 330) << panel;
}

}  // namespace
