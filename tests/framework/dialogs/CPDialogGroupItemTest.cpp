/*
 * Checks the dialog items that give a window its structure: lines, frames, groups, panels, box
 * pop-ups, disabled texts and gauges. The fixture opens one dialog from a shared item table, and
 * each test wraps some of its indexes in item objects, then looks at the platform views,
 * rectangles or recorded drawing calls. Drawing is started through the platform client, as a
 * repaint would do it, and lands in a recording context. The item objects live inside the tests
 * and so are destroyed before the fixture's dialog.
 */
#include "framework/dialogs/CPDialogGroupItem.h"

#include "framework/dialogs/CPProgressBarDialogItem.h"
#include "tests/framework/dialogs/DialogTesting.h"
#include "tests/testing/RecordingContext.h"
#include "tests/testing/ScriptedPrompts.h"

#include "platform/views/PlatformView.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace dialog_testing;
using testing_prompts::ScriptedPrompts;

namespace {

// The numbers are index, type, left, top, width and height, unlike the top, left, bottom, right of
// a classic list. Item 2 is 200 wide and 10 high, item 3 the reverse, and item 4 is square for the
// line test's tie.
std::vector<DialogItemDefinition> StructureItems() {
    return {{1, kItemTypeDefaultButton, 300, 240, 80, 20, "OK"},
            {2, kItemTypeUserItem, 10, 10, 200, 10},
            {3, kItemTypeUserItem, 10, 30, 10, 200},
            {4, kItemTypeUserItem, 30, 30, 20, 20},
            {5, kItemTypeBoxItem, 60, 30, 200, 100, "Cadre"},
            {6, kItemTypeBoxItem, 80, 60, 100, 50, "Panneau"},
            {7, kItemTypeEditText, 60, 150, 120, 16, "texte"},
            {8, kItemTypeUserItem, 0, 0, 10, 10},
            {9, kItemTypePopUpItem, 60, 180, 150, 20},
            {10, kItemTypeProgressBar, 60, 210, 200, 14}};
}

Rect ItemRect(const CPDialogItem& item) {
    Rect r;
    item.GetRect(r);
    return r;
}

class StructureTest : public ::testing::Test {
protected:
    StructureTest() {
        prompts.ExpectDialog(kTestDialog);
        // Built in the constructor body, once the script expects the dialog and the definition is
        // in place. As the last member it is also destroyed first, while both still exist.
        dialog = std::make_unique<CPDialog>(kTestDialog, nullptr, 1, -1);
    }
    bool Hidden(std::int16_t index) const { return dialog->GetItemView(index)->IsHidden(); }

    ScriptedPrompts prompts;
    TestDefinition definition{StructureItems(), false};
    std::unique_ptr<CPDialog> dialog;
};

TEST_F(StructureTest, LinesAreThreePointsThickAndDrawAlongTheirLength) {
    struct Case {
        std::int16_t index;
        bool horizontal;
    };
    // Direction follows the longer side, and equal sides count as vertical: the square item 4
    // becomes 3 wide and keeps its height.
    for (const Case c : {Case{2, true}, Case{3, false}, Case{4, false}}) {
        // The temporary item is gone at the end of this statement, so the original rectangle is
        // read before the line changes it.
        const Rect before = ItemRect(CPDialogItem(dialog.get(), c.index));
        CPDialogLineItem line(dialog.get(), c.index, true);
        const Rect after = ItemRect(line);
        EXPECT_EQ(after.right - after.left, c.horizontal ? before.right - before.left : 3) << c.index;
        EXPECT_EQ(after.bottom - after.top, c.horizontal ? 3 : before.bottom - before.top) << c.index;

        testing_views::RecordingContext context;
        const auto height = static_cast<std::int16_t>(after.bottom - after.top);
        const auto width = static_cast<std::int16_t>(after.right - after.left);
        dialog->GetController()->GetCPDialog()->DrawUserItem(c.index, context,
                                                             platform::EnvironmentFrame{0, 0, height, width, true},
                                                             platform::ShortRect{0, 0, height, width});
        const std::vector<testing_views::RecordedCall> lines = context.Named("AddLineToPoint");
        ASSERT_EQ(lines.size(), 1u) << c.index;
        const std::vector<double> end = lines[0].numbers;
        // The end point lies on one axis: (width, 0) for a horizontal line and (0, height) for a
        // vertical one.
        EXPECT_EQ(end[0], c.horizontal ? width : 0) << c.index;
        EXPECT_EQ(end[1], c.horizontal ? 0 : height) << c.index;
    }
}

TEST_F(StructureTest, ARectangleFramesItsAreaInsetByOnePoint) {
    CPDialogRectItem frame(dialog.get(), 8, false);
    testing_views::RecordingContext context;
    dialog->GetController()->GetCPDialog()->DrawUserItem(8, context, platform::EnvironmentFrame{0, 0, 12, 11, true},
                                                         platform::ShortRect{0, 0, 12, 11});
    // The area (0, 0, 12, 11) inset by one point, drawn as the environment frames a rectangle.
    const std::vector<testing_views::RecordedCall> frames = context.Named("StrokeRect");
    ASSERT_EQ(frames.size(), 1u);
    // Left, top, width and height. The inset leaves an area 9 wide and 10 high, and the stroked
    // frame is one point less each way, 8 by 9.
    EXPECT_EQ(frames[0].numbers, (std::vector<double>{1, 2, 8, 9}));
    const std::vector<testing_views::RecordedCall> colours = context.Named("SetStrokeColor");
    ASSERT_FALSE(colours.empty());
    // The last colour set is the one in force for the frame. 0x8888 of 65535 is about 0.533, a
    // middle grey.
    EXPECT_NEAR(colours.back().numbers[0], 0x8888 / 65535.0, 0.001);
}

TEST_F(StructureTest, AGroupMadeNotVisibleStaysHidden) {
    CPDialogGroupItem group(dialog.get(), 5, 6, 7, false);
    EXPECT_TRUE(Hidden(5));
    // A group built as not visible ignores both calls, whereas the box below, built without that
    // flag, comes back after Hide.
    group.Show();
    group.SetVisible(true);
    EXPECT_TRUE(Hidden(5));
    CPDialogGroupBoxItem box(dialog.get(), 6);
    box.Hide();
    EXPECT_TRUE(Hidden(6));
    box.SetVisible(true);
    EXPECT_FALSE(Hidden(6));
    // Members are left as they are.
    EXPECT_FALSE(Hidden(7));
}

TEST_F(StructureTest, APanelJoinsItsContainersRangesAndMovesOntoIt) {
    CPDialogGroupBoxItem container(dialog.get(), 5, 1, 4);
    // Given a container, the panel adds its own range 10 to 14 after the container's 1 to 4. The
    // numbers are recorded as passed, even though the dialog has only ten items.
    CPDialogPanelItem panel(dialog.get(), 6, 10, 14, &container, true);
    const CPArray_T<CPDialogGroupItems>& ranges = container.GetRanges();
    ASSERT_EQ(ranges.GetCount(), 2u);
    CPDialogGroupItems range;
    ranges.GetItem(1, range);
    EXPECT_EQ(range.first, 1);
    EXPECT_EQ(range.last, 4);
    ranges.GetItem(2, range);
    EXPECT_EQ(range.first, 10);
    EXPECT_EQ(range.last, 14);
    EXPECT_EQ(ItemRect(panel).left, ItemRect(container).left);
    EXPECT_EQ(ItemRect(panel).top, ItemRect(container).top);
    // A panel's own item never shows.
    EXPECT_TRUE(Hidden(6));
}

TEST_F(StructureTest, ABoxPopUpTakesRangesOnlyFromItsConstructor) {
    auto boxPopUp = std::make_unique<CPDialogGroupBoxPopUpItem>(dialog.get(), 9, 5, 6, 7, 12, 2);
    // Has no effect: the count stays at the one range set up by the constructor.
    boxPopUp->AddItems(1, 2);
    EXPECT_EQ(boxPopUp->GetRanges().GetCount(), 1u);
    EXPECT_EQ(boxPopUp->GetPopUp()->GetValue(), 2);
    EXPECT_EQ(dialog->GetItemObject(9), boxPopUp->GetPopUp());
    EXPECT_TRUE(Hidden(5));
    // Destroyed by hand while the dialog is still alive, to show that the pop-up's index and the
    // box's index are both given back.
    boxPopUp.reset();
    EXPECT_EQ(dialog->GetItemObject(9), nullptr);
    EXPECT_EQ(dialog->GetItemObject(5), nullptr);
}

TEST_F(StructureTest, ADisabledTextSwapsWithItsFieldAndShowsBothWhenItGoes) {
    {
        // Item 8 takes over the rectangle of field 7, so whichever of the two is shown appears in
        // the same place.
        CPDialogDisabledTextItem disabled(dialog.get(), 8, 7);
        EXPECT_EQ(ItemRect(disabled).left, ItemRect(CPDialogItem(dialog.get(), 7)).left);
        EXPECT_EQ(ItemRect(disabled).bottom, ItemRect(CPDialogItem(dialog.get(), 7)).bottom);
        EXPECT_FALSE(Hidden(7));
        EXPECT_TRUE(Hidden(8));
        disabled.SetEnabled(false);
        EXPECT_TRUE(Hidden(7));
        EXPECT_FALSE(Hidden(8));
        disabled.SetEnabled(true);
        EXPECT_FALSE(Hidden(7));
        EXPECT_TRUE(Hidden(8));
        // Left disabled on purpose: field 7 is hidden when the object goes, so finding it shown
        // afterwards is the destructor's work.
        disabled.SetEnabled(false);
    }
    EXPECT_FALSE(Hidden(7));
    EXPECT_FALSE(Hidden(8));
}

TEST_F(StructureTest, AProgressItemHoldsItsGaugesValue) {
    // The third argument is the starting value, readable before any SetValue.
    CPProgressBarDialogItem gauge(dialog.get(), 10, 25);
    EXPECT_EQ(gauge.GetValue(), 25);
    gauge.SetValue(80);
    EXPECT_EQ(gauge.GetValue(), 80);
}

}  // namespace
