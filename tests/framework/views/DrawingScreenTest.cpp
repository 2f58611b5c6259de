// A scroller with a row header beside a main view that draws a bevelled header, a balance, rows
// with one highlighted and a pie of wedges; grabbed to screens/views-1-drawing.png for a person
// to look at.

#include "framework/graphics/CPGraphicEnv.h"
#include "framework/graphics/GraphicFunctions.h"
#include "framework/views/CPScrollerView.h"
#include "framework/views/CPView.h"
#include "platform/views/CocoaScrollerViewController.h"

#include "tests/framework/views/ViewRecorders.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using testing_pstring::P;

// Both views use these three numbers, which is what keeps each month beside its row. Together they
// make each view 28 + 12 * 22 = 292 high.
constexpr std::int16_t kHeaderHeight = 28;
constexpr std::int16_t kRowHeight = 22;
constexpr int kRows = 12;
// Mac Roman bytes, converted by P when drawn. The array is sized by kRows, so raising that without
// adding names leaves null entries.
const char* const kMonths[kRows] = {"Janvier", "F\x8Evrier", "Mars",      "Avril",   "Mai",      "Juin",
                                    "Juillet", "Ao\x9Et",    "Septembre", "Octobre", "Novembre", "D\x8E" "cembre"};

// Sits at the top of its scroller and hands that scroller back when asked. The pointer is not
// owned, so the scroller must be declared before the view and outlive it.
class InScroller : public CPScrollingView {
public:
    InScroller(CPScrollerView* scroller, std::uint32_t id, std::int32_t left, std::int32_t width, std::int32_t height)
        : CPScrollingView(nullptr, scroller, id, left, 0, width, height, 0), mScroller(scroller) {}
    CPScrollerView* GetScrollerView() override { return mScroller; }

private:
    CPScrollerView* mScroller;
};

class Statement : public InScroller {
public:
    using InScroller::InScroller;

    // Rectangles are given as top, left, bottom, right. The last parameter is not used: the whole
    // view is drawn on each call.
    void Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect&) override {
        env->DrawWindowHeader(PaneRect{0, 0, kHeaderHeight, area.right}, true);
        env->SetTextAttributes(0, 12, 0, 1);
        env->SetRGBColor(RGBColor{0, 0, 0});
        env->DrawTextInRect(0, 10, area.right, 3, 0, kHeaderHeight, P("Solde au 31 d\x8E" "cembre : 1 234,56 \xDB"));
        for (int row = 0; row < kRows; ++row) {
            // Row 0 starts at 28, just under the header, and row 3 at 28 + 66 = 94.
            const auto top = static_cast<std::int16_t>(kHeaderHeight + row * kRowHeight);
            const PaneRect line{top, 0, static_cast<std::int16_t>(top + kRowHeight), 330};
            env->EraseListRow(line, 0, false, true, row);
            // Set again in each pass, so the text does not depend on the colour left behind by
            // erasing the row.
            env->SetRGBColor(RGBColor{0, 0, 0});
            env->DrawTextRight(320, static_cast<std::int16_t>(top + 16), P("1 234,56 \xDB"));
        }
        // Row 3, from 94 to 116, the row that RowHeader also singles out. It is filled after the
        // loop, so the tint lies over a row already drawn.
        const PaneRect highlighted{kHeaderHeight + 3 * kRowHeight, 0, kHeaderHeight + 4 * kRowHeight, 330};
        env->FillRectAlpha(highlighted);
        // A square of 170 by 170, so the pie is round. It starts at 345, clear of the rows that
        // end at 330.
        const PaneRect pie{60, 345, 230, 515};
        // Degrees that add up to 360, so the wedges close the circle. Each starts where the one
        // before ended: 0, 120, 200, 260.
        const std::int16_t shares[] = {120, 80, 60, 100};
        std::int16_t start = 0;
        for (int i = 0; i < 4; ++i) {
            RGBColor color;
            env->SetSeriesColor(static_cast<std::int16_t>(i), color);
            env->FillArc(pie, start, shares[i]);
            start = static_cast<std::int16_t>(start + shares[i]);
        }
        env->SetRGBColor(RGBColor{0, 0, 0});
        // Drawn last, so that the outline lies over the edges of the wedges.
        env->FrameOval(pie);
    }
};

class RowHeader : public InScroller {
public:
    using InScroller::InScroller;

    // Uses the same tops as Statement::Draw, with the first cell as high as the statement's
    // header, so that the two views line up.
    void Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect&) override {
        env->DrawTableHeaderCell(PaneRect{0, 0, kHeaderHeight, area.right}, 0, 0, 0, false, false);
        for (int row = 0; row < kRows; ++row) {
            const auto top = static_cast<std::int16_t>(kHeaderHeight + row * kRowHeight);
            const PaneRect cell{top, 0, static_cast<std::int16_t>(top + kRowHeight), area.right};
            env->DrawTableHeaderCell(cell, 2, 0, 0, row == 3, false);
            env->SetRGBColor(RGBColor{0, 0, 0});
            env->SetTextAttributes(0, 12, 0, 1);
            env->DrawTextInRect(0, 8, area.right, 3, top, cell.bottom, P(kMonths[row]));
        }
    }
};

TEST(DrawingScreen, ScrollerWithRowHeaderAndDrawnView) {
    testing_views::PaneHost host(640, 400);
    CPScrollerView scroller(nullptr, &host, 1, 0, 0, 640, 400, pane_resize::kWidth | pane_resize::kHeight);
    scroller.SetBackgroundColor(RGBColor{60000, 61000, 63000});
    // Placed 110 from the left, exactly the width of the row header, so the two meet without a
    // gap.
    Statement statement(&scroller, 1, 110, 525, kHeaderHeight + kRows * kRowHeight);
    RowHeader header(&scroller, 2, 0, 110, kHeaderHeight + kRows * kRowHeight);
    scroller.SetMainScrollingView(&statement);
    testing_views::ProcessEvents();
    // Records what the statement's widget paints. repaint() draws at once, without waiting for the
    // event loop, so the calls are there on the next line.
    testing_views::PaintRecorder paint(statement.GetNSView()->GetWidget());
    statement.GetNSView()->GetWidget()->repaint();
    // Counted before the grab, which may paint the view again and add arcs. Four means one per
    // wedge, with the oval's outline adding none.
    const std::size_t wedges = paint.context.Named("AddArc").size();

    const std::string path = testing_views::GrabToPng(host.Widget(), "views-1-drawing");
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_NE(path.find("/screens/"), std::string::npos);

    bool balanceShown = false;
    // Recorded text is UTF-8, whereas the view passed Mac Roman: \x8E became é and \xDB the euro
    // sign. The 12 is the size set before the header's text was drawn.
    for (const testing_views::RecordedCall& call : paint.context.Named("ShowText"))
        if (call.text == "Solde au 31 d\xC3\xA9" "cembre : 1 234,56 \xE2\x82\xAC")
            balanceShown = call.numbers[2] == 0 && call.numbers[3] == 12;
    EXPECT_TRUE(balanceShown);
    EXPECT_EQ(wedges, 4u);
    EXPECT_EQ(header.GetNSView()->GetFrame().x, 0);
    EXPECT_EQ(statement.GetNSView()->GetFrame().x, 110);
}

}  // namespace
