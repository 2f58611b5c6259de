/*
 * Checks that moving, resizing, fading and swapping form items end in the expected frames and
 * visibility, whether the changes are animated or applied directly. A collector that animates
 * holds its changes until Run; one that does not applies them as they are added. The fixture puts
 * three containers on a form and shortens the animations through a platform setting that outlasts
 * the test, so its destructor restores it.
 */
#include "framework/dialogs/CPFormViewAnimation.h"
#include "framework/dialogs/CPFormViewContainers.h"

#include "tests/framework/dialogs/FormTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/PaneHost.h"

#include <gtest/gtest.h>

namespace {

using testing_forms::FrameOf;
using testing_forms::RecordingForm;
using testing_forms::WidgetFrame;
using testing_pstring::P;
using testing_views::PaneHost;

class FormAnimationTest : public ::testing::Test {
protected:
    FormAnimationTest() { platform::SetViewAnimationDurationScale(0.05); }
    ~FormAnimationTest() override {
        platform::SetViewAnimationAvailable(true);
        platform::SetViewAnimationDurationScale(1.0);
    }

    CPFormViewContainerItem* Item(RecordingForm& in, std::int32_t id, std::int16_t left, std::int16_t top) {
        return new CPFormViewContainerItem(&in, &in, id, left, top, 100, 40, 0);
    }

    PaneHost host{500, 400};
    RecordingForm form{&host};
    // These initialisers call Item on form, so the three have to stay declared after host and
    // form.
    CPFormViewContainerItem* a = Item(form, 1, 10, 10);
    CPFormViewContainerItem* b = Item(form, 2, 10, 60);
    CPFormViewContainerItem* c = Item(form, 3, 10, 110);
};

TEST_F(FormAnimationTest, WithoutAnimationChangesAreAppliedAsCollected) {
    CPFormViewAnimation animation(nullptr, false);
    animation.ResizeTo(a, 200, 30, form_animation_effect::kNone);
    EXPECT_EQ(FrameOf(*a), (WidgetFrame{10, 10, 200, 30}));
    animation.MoveBy(b, 5, 7, form_animation_effect::kDisappear);
    EXPECT_EQ(FrameOf(*b), (WidgetFrame{15, 67, 100, 40}));
    EXPECT_FALSE(b->IsVisible());
    animation.MoveTo(b, 0, 0, form_animation_effect::kAppear);
    EXPECT_EQ(FrameOf(*b), (WidgetFrame{0, 0, 100, 40}));
    EXPECT_TRUE(b->IsVisible());
    // Rect lists top, left, bottom, right, but WidgetFrame left, top, width, height: 50 to 150
    // across and 200 to 230 down gives {50, 200, 100, 30}.
    animation.SetFrame(c, Rect{200, 50, 230, 150}, form_animation_effect::kNone);
    EXPECT_EQ(FrameOf(*c), (WidgetFrame{50, 200, 100, 30}));
    animation.ResizeBy(c, -10, 10, form_animation_effect::kNone);
    EXPECT_EQ(FrameOf(*c), (WidgetFrame{50, 200, 90, 40}));
    animation.Swap(a, b);
    EXPECT_FALSE(a->IsVisible());
    EXPECT_TRUE(b->IsVisible());
    EXPECT_EQ(animation.CountPending(), 0u);
    animation.Run();
}

TEST_F(FormAnimationTest, APlatformWithoutAnimationsMakesACollectorAnimateNothing) {
    // The platform's answer overrides the true passed below, and the move is then made at the
    // call.
    platform::SetViewAnimationAvailable(false);
    CPFormViewAnimation animation(nullptr, true);
    EXPECT_FALSE(animation.Animates());
    animation.MoveBy(a, 10, 0, form_animation_effect::kNone);
    EXPECT_EQ(FrameOf(*a), (WidgetFrame{20, 10, 100, 40}));
    EXPECT_EQ(animation.CountPending(), 0u);
}

TEST_F(FormAnimationTest, ItemListsStopAtTheFirstNullItem) {
    // The null ends the list, so c stays at 110 although it is passed too.
    form.MoveItemsBy(5, 5, false, a, nullptr, c);
    EXPECT_EQ(FrameOf(*a), (WidgetFrame{15, 15, 100, 40}));
    EXPECT_EQ(FrameOf(*c), (WidgetFrame{10, 110, 100, 40}));
    CPFormViewItem* const hidden[] = {a, nullptr, b};
    CPFormViewItem* const shown[] = {nullptr};
    // shown holds only the null and so names no item; b, which follows the null in hidden, stays
    // visible.
    form.SwapItems(hidden, shown, false);
    EXPECT_FALSE(a->IsVisible());
    EXPECT_TRUE(b->IsVisible());
}

TEST_F(FormAnimationTest, AnimatedChangesEndWhereTheDirectOnesDo) {
    PaneHost otherHost{500, 400};
    RecordingForm direct{&otherHost};
    CPFormViewContainerItem* items[] = {Item(direct, 1, 10, 10), Item(direct, 2, 10, 60), Item(direct, 3, 10, 110)};
    direct.GrowItemAndMoveItems(items[0], 0, 25, false, items[1], items[2]);
    direct.SwapItem(items[1], items[2], false);

    // The frames are read straight after these calls, so both have to finish their animation
    // before they return.
    form.GrowItemAndMoveItems(a, 0, 25, true, b, c);
    form.SwapItem(b, c, true);
    EXPECT_EQ(FrameOf(*a), FrameOf(*items[0]));
    EXPECT_EQ(FrameOf(*a), (WidgetFrame{10, 10, 100, 65}));
    EXPECT_EQ(FrameOf(*b), FrameOf(*items[1]));
    EXPECT_EQ(FrameOf(*c), FrameOf(*items[2]));
    EXPECT_FALSE(b->IsVisible());
    EXPECT_TRUE(c->IsVisible());

    // A collector keeps its changes: a second run plays them again from their start frames.
    CPFormViewAnimation animation(nullptr, true);
    ASSERT_TRUE(animation.Animates());
    animation.MoveBy(a, 40, 0, form_animation_effect::kNone);
    animation.Fade(c, form_animation_effect::kDisappear);
    EXPECT_EQ(FrameOf(*a), (WidgetFrame{10, 10, 100, 65})) << "nothing moves before the run";
    animation.Run();
    EXPECT_EQ(FrameOf(*a), (WidgetFrame{50, 10, 100, 65}));
    EXPECT_FALSE(c->IsVisible());
    // The move is kept as an end frame, not as a distance: starting from 0, the second run ends at
    // 50 again and not at 40.
    a->MoveTo(0, 0, true);
    animation.Run();
    EXPECT_EQ(FrameOf(*a), (WidgetFrame{50, 10, 100, 65}));
    EXPECT_EQ(animation.CountPending(), 2u);
}

}  // namespace
