#include "framework/views/CPViewToolbarView.h"

#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "framework/views/CPButton.h"
#include "framework/views/CPPopUpButton.h"
#include "framework/views/CPSegmentedControl.h"
#include "framework/views/CPTextControls.h"
#include "platform/views/CocoaControlController.h"
#include "platform/views/CocoaPopUpButtonController.h"
#include "platform/views/CocoaSegmentedControlController.h"
#include "platform/views/CocoaTextControllers.h"
#include "platform/views/PlatformView.h"

#include "tests/framework/views/ControlRecorders.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/RecordingContext.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include <vector>

namespace {

using testing_controls::Owned;
using testing_pstring::P;
using testing_views::PaneHost;

class DarkToolbar : public CPViewToolbarView {
public:
    using CPViewToolbarView::CPViewToolbarView;
    bool IsDarkMode() override { return dark; }
    bool dark = false;
};

std::vector<double> ToolbarFrameOf(CPPane& pane) {
    const platform::ViewRect frame = pane.GetNSView()->GetFrame();
    return {frame.x, frame.y, frame.width, frame.height};
}

class ViewToolbarViewTest : public ::testing::Test {
protected:
    // A button made in the bar, not yet one of its items.
    CPButton* Button(std::int32_t width, std::int32_t top = 4) {
        return new CPButton(nullptr, nullptr, 0, nullptr, &bar, 1, 0, top, width, 22, 0, 0, P("B"));
    }

    PaneHost host{600, 200};
    DarkToolbar bar{&host, nullptr, 1, 0, 0, 400, 30, pane_resize::kWidth, 0};
};

TEST_F(ViewToolbarViewTest, ItemsGoLeftRightAndTheFlexibleOneTakesWhatIsLeft) {
    CPButton* sixty = Button(60);
    CPButton* eighty = Button(80);
    CPButton* fifty = Button(50);
    CPButton* flexible = Button(30, 6);
    bar.AddButton(sixty, view_toolbar_kind::kLeft);
    bar.AddButton(eighty, view_toolbar_kind::kLeft);
    bar.AddButton(fifty, view_toolbar_kind::kRight);
    bar.AddButton(flexible, view_toolbar_kind::kFlexible);
    EXPECT_EQ(ToolbarFrameOf(*sixty), (std::vector<double>{5, 4, 60, 22}));
    EXPECT_EQ(ToolbarFrameOf(*eighty), (std::vector<double>{70, 4, 80, 22}));
    EXPECT_EQ(ToolbarFrameOf(*fifty), (std::vector<double>{345, 4, 50, 22}));
    EXPECT_EQ(ToolbarFrameOf(*flexible), (std::vector<double>{155, 6, 185, 22}));
    EXPECT_EQ(sixty->GetAutoResize(), 12u);
    EXPECT_EQ(fifty->GetAutoResize(), 2u);
    EXPECT_EQ(flexible->GetAutoResize(), 16u);
    EXPECT_TRUE(static_cast<QPushButton*>(sixty->GetNSView()->GetWidget())->isFlat());
    // The flags keep them placed as the bar grows.
    bar.ResizeTo(500, 30, false);
    EXPECT_EQ(ToolbarFrameOf(*fifty)[0], 445);
    EXPECT_EQ(ToolbarFrameOf(*flexible)[2], 285);
    EXPECT_EQ(ToolbarFrameOf(*sixty)[0], 5);
    // Removing one lays the rest out again.
    bar.RemoveItem(eighty, true);
    EXPECT_EQ(bar.CountItems(), 3u);
    EXPECT_EQ(ToolbarFrameOf(*flexible), (std::vector<double>{70, 6, 370, 22}));
}

TEST_F(ViewToolbarViewTest, ItemsWiderThanTheBarLeaveTheFlexibleOneWhereItWas) {
    CPButton* flexible = Button(30);
    flexible->MoveTo(100, 4, false);
    bar.AddButton(Button(250), view_toolbar_kind::kLeft);
    bar.AddButton(Button(150), view_toolbar_kind::kRight);
    bar.AddButton(flexible, view_toolbar_kind::kFlexible);
    EXPECT_EQ(ToolbarFrameOf(*flexible), (std::vector<double>{100, 4, 30, 22}));
    // A kind the bar does not know is kept and never placed.
    CPButton* stray = Button(20);
    stray->MoveTo(33, 4, false);
    bar.AddButton(stray, 7);
    EXPECT_EQ(ToolbarFrameOf(*stray)[0], 33);
    EXPECT_EQ(bar.CountItems(), 4u);
}

TEST_F(ViewToolbarViewTest, RightItemsNeverCoverLeftOnesAsTheBarNarrows) {
    CPButton* wide = Button(200);
    CPButton* edge = Button(60);
    bar.AddButton(wide, view_toolbar_kind::kLeft);
    bar.AddButton(edge, view_toolbar_kind::kRight);
    EXPECT_EQ(ToolbarFrameOf(*edge)[0], 335);
    const struct {
        std::int32_t width;
        double edgeLeft;
    } cases[] = {
        {300, 235},  // still room between the groups
        {250, 210},  // the right item against the left one, past the bar's edge
        {180, 210},
        {400, 335},  // back at the edge once there is room
    };
    for (const auto& c : cases) {
        bar.ResizeTo(c.width, 30, false);
        testing_views::ProcessEvents();
        EXPECT_EQ(ToolbarFrameOf(*edge)[0], c.edgeLeft) << c.width;
        EXPECT_EQ(ToolbarFrameOf(*wide)[0], 5) << c.width;
    }
}

TEST_F(ViewToolbarViewTest, ARaisedBarMovesEachItemUpOnceAsItIsAdded) {
    DarkToolbar raised(&host, nullptr, 2, 0, 40, 400, 30, 0, 1);
    auto* first = new CPButton(nullptr, nullptr, 0, nullptr, &raised, 1, 0, 6, 60, 22, 0, 0, P("Un"));
    auto* second = new CPButton(nullptr, nullptr, 0, nullptr, &raised, 2, 0, 6, 60, 22, 0, 0, P("Deux"));
    raised.AddButton(first, view_toolbar_kind::kLeft);
    raised.AddButton(second, view_toolbar_kind::kRight);
    EXPECT_EQ(ToolbarFrameOf(*first)[1], 4);
    EXPECT_EQ(ToolbarFrameOf(*second)[1], 4);
}

TEST_F(ViewToolbarViewTest, RemovingAllWithoutDeletingLeavesThePanesAliveOutOfTheBar) {
    Owned<CPButton> kept(Button(60));
    bar.AddButton(kept.get(), view_toolbar_kind::kLeft);
    bar.RemoveAllItems(false);
    EXPECT_EQ(bar.CountItems(), 0u);
    EXPECT_EQ(kept->GetParent(), nullptr);
    EXPECT_EQ(kept->GetNSView()->GetSuperview(), nullptr);
    EXPECT_EQ(kept->GetWidth(), 60);
}

TEST_F(ViewToolbarViewTest, EachKindOfControlIsStyledForTheBar) {
    auto* popUp = new CPPopUpButton(nullptr, nullptr, 0, nullptr, &bar, 1, 0, 4, 90, 22, 0);
    auto* caption = new CPStaticText(nullptr, nullptr, 0, nullptr, &bar, 2, 0, 6, 90, 18, 0, P("Solde"));
    auto* field = new CPTextField(nullptr, nullptr, 0, nullptr, &bar, 3, 0, 4, 90, 22, 0, nullptr, 0xFFFF0000u);
    auto* segments = new CPSegmentedControl(nullptr, nullptr, nullptr, &bar, 4, 0, 4, 300, 22, 0, 1, 0);
    segments->AddLabelSegment(P("Mois"), 1, false);
    segments->AddLabelSegment(P("Ann\x8E" "e"), 2, false);
    caption->SetSelectable(true);
    field->SetEnabled(false);
    bar.AddPopUpButton(popUp, view_toolbar_kind::kLeft);
    bar.AddStaticText(caption, view_toolbar_kind::kLeft);
    bar.AddTextField(field, view_toolbar_kind::kRight);
    bar.AddSegmentedControl(segments, view_toolbar_kind::kLeft);
    EXPECT_EQ(popUp->GetPopUpController()->GetBezelStyle(), 11);
    EXPECT_TRUE(static_cast<QPushButton*>(popUp->GetNSControl()->GetWidget())->isFlat());
    EXPECT_FALSE(caption->IsSelectable());
    EXPECT_EQ(caption->GetNSControl()->GetWidget()->font().pixelSize(), 14);
    EXPECT_TRUE(field->IsEnabled());
    auto* fieldController = static_cast<platform::CocoaTextFieldController*>(field->GetControlController());
    EXPECT_EQ(fieldController->GetBezelStyle(), 1);
    // Sized to its two segments.
    EXPECT_LT(segments->GetWidth(), 300);
    const platform::ViewRect last = segments->GetSegmentedController()->GetSegmentFrame(1);
    EXPECT_EQ(segments->GetWidth(), last.x + last.width);
}

TEST_F(ViewToolbarViewTest, TheBackgroundIsDrawnExceptInDarkMode) {
    for (bool dark : {false, true}) {
        bar.dark = dark;
        testing_views::RecordingContext context;
        CPQuartzGraphicEnv env(&context, PaneRect{0, 0, 30, 400}, true);
        const PaneRect area{0, 0, 30, 400};
        bar.Draw(&env, area, area);
        const auto images = context.Named("DrawImage");
        if (dark) {
            EXPECT_TRUE(images.empty());
        } else {
            ASSERT_EQ(images.size(), 1u);
            EXPECT_EQ(images[0].text, "viewtoolbar_background.png");
        }
    }
}

TEST(PageTabsView, IsAPlainPaneInItsParent) {
    PaneHost host(200, 100);
    CPPageTabsView tabs(&host, nullptr, 1, 10, 10, 100, 50, 0, nullptr);
    EXPECT_EQ(tabs.GetNSView()->GetSuperview(), host.GetNSView());
    EXPECT_EQ(tabs.GetWidth(), 100);
    tabs.RemoveFromParent();
}

}  // namespace
