/*
 * Pins down how negative placement codes turn into positions and sizes on a form 500 wide. Tests
 * either build items on a RecordingForm or ask the resolver methods directly, after SetLastItem
 * has planted a chosen kind and rectangle as the reference. Both ways work on the form's current
 * line and last item, so the order of calls within a test is part of what it checks. Rectangles
 * are written top, left, bottom, right, while frames are compared as left, top, width, height.
 */
#include "framework/dialogs/CPFormView.h"

#include "tests/framework/dialogs/FormTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/PaneHost.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using testing_forms::FrameOf;
using testing_forms::RectText;
using testing_forms::RecordingForm;
using testing_forms::WidgetFrame;
using testing_pstring::P;
using testing_views::PaneHost;

class FormItemsArrangerTest : public ::testing::Test {
protected:
    // The item attaches itself to form, which counts it until it is deleted. The defaults of -10
    // ask for the standard size, here 80 by 17.
    CPFormViewStaticText* Label(std::int16_t left, std::int16_t top, std::int16_t width = -10,
                                std::int16_t height = -10) {
        return new CPFormViewStaticText(&form, &form, P("Libellé"), 1, left, top, width, height, 0);
    }

    // host comes before form because members are destroyed in reverse order, so the parent pane
    // outlives the form built on it.
    PaneHost host{600, 400};
    RecordingForm form{&host};
};

TEST_F(FormItemsArrangerTest, TheFirstItemSitsOnTheFirstLineAtTheMarginWithItsDefaultSize) {
    EXPECT_EQ(FrameOf(*Label(-10, -10)), (WidgetFrame{15, 20, 80, 17}));
    EXPECT_EQ(form.GetCurrentLine(), 20);
    // A text field on that line stands 3 higher, a button 4, a check box 1.
    struct Case {
        std::int16_t placementClass;
        std::int16_t top;
        std::int16_t height;
        std::int16_t width;
    } cases[] = {{7, 17, 22, 80}, {1, 16, 24, 100}, {3, 19, 20, 80}, {4, 16, 26, 80}, {6, 20, 17, 80}, {11, 20, 22, 80}};
    // The cases share one form: class 7 gives 20 - 3 = 17 and class 1 then gives 20 - 4 = 16, so
    // resolving a top of -15 leaves the current line at 20.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placementClass);
        EXPECT_EQ(form.ResolveTop(c.placementClass, -15, -10), c.top);
        EXPECT_EQ(form.ResolveHeight(c.placementClass, -10, -15), c.height);
        // A height of -11 gives two default heights, 44 for class 7.
        EXPECT_EQ(form.ResolveHeight(c.placementClass, -11, -15), 2 * c.height);
        EXPECT_EQ(form.ResolveWidth(c.placementClass, -10, -10), c.width);
    }
}

TEST_F(FormItemsArrangerTest, NextLinesAreALineHeightApartFromTheCurrentLine) {
    // With no item placed yet, -14 counts from 0, so the first label lands at 32. On the other
    // form below, a first item at -10 sets the line to 20, and the next two land at 52 and 84.
    EXPECT_EQ(Label(-10, -14)->GetTop(), 32);
    EXPECT_EQ(Label(-10, -14)->GetTop(), 64);
    EXPECT_EQ(Label(-10, -14)->GetTop(), 96);

    RecordingForm other{&host};
    new CPFormViewStaticText(&other, &other, P("A"), 1, -10, -10, -10, -10, 0);
    auto* second = new CPFormViewStaticText(&other, &other, P("B"), 2, -10, -14, -10, -10, 0);
    auto* third = new CPFormViewStaticText(&other, &other, P("C"), 3, -10, -14, -10, -10, 0);
    EXPECT_EQ(second->GetTop(), 52);
    EXPECT_EQ(third->GetTop(), 84);
    // AdvanceLines counts in line heights, 84 + 0.5 * 32 = 100, while MoveCurrentLine takes plain
    // units, 100 - 7 = 93.
    other.AdvanceLines(0.5);
    EXPECT_EQ(other.GetCurrentLine(), 100);
    other.MoveCurrentLine(-7);
    EXPECT_EQ(other.GetCurrentLine(), 93);
}

TEST_F(FormItemsArrangerTest, HorizontalGapsDependOnTheKindsOfBothItems) {
    CPFormViewStaticText* label = Label(-10, -10);
    auto* box = new CPFormViewCheckBox(&form, &form, P("Actif"), 0, 2, -12, -15, -10, -10, 0);
    EXPECT_EQ(box->GetLeft(), label->GetRight() + 15);
    EXPECT_EQ(box->GetTop(), 19);
    EXPECT_EQ(form.GetHorizontalOffset(label, box), 95);
    EXPECT_EQ(form.GetVerticalOffset(label, box), -1);
    // A text field after a label stands 10 from it, a button after a button 5.
    form.SetLastItem(6, PaneRect{20, 15, 37, 95});
    EXPECT_EQ(form.ResolveLeft(7, -12, -10), 105);
    form.SetLastItem(1, PaneRect{20, 15, 44, 115});
    EXPECT_EQ(form.ResolveLeft(1, -12, -10), 120);
    // -13 leaves 30 after the last item's right edge at 115, against 5 for -12.
    EXPECT_EQ(form.ResolveLeft(1, -13, -10), 145);
    EXPECT_EQ(form.ResolveLeft(1, -11, -10), 15);
    // Right edges aligned, and to the left of the last item.
    EXPECT_EQ(form.ResolveLeft(1, -15, 120), -5);
    // The new item ends 5 before the last one's left edge at 15, which gives -110. Neither this
    // nor the -5 above is held at 0 or at the margin.
    EXPECT_EQ(form.ResolveLeft(1, -16, 120), 15 - 120 - 5);
    EXPECT_EQ(form.ResolveLeft(1, -15, -11), 100);
    // -14 gives the inner edge of the right margin, and a plain left such as 42 comes back
    // unchanged.
    EXPECT_EQ(form.ResolveLeft(1, -14, -10), 500 - 15);
    EXPECT_EQ(form.ResolveLeft(1, 42, -10), 42);
}

TEST_F(FormItemsArrangerTest, VerticalGapsUnderTheLastItem) {
    struct Case {
        std::uint8_t lastKind;
        std::int16_t placementClass;
        std::int16_t top;
    } cases[] = {{11, 13, 100}, {6, 13, 100}, {11, 11, 105}, {6, 11, 115}, {11, 1, 115}, {0, 6, 115}};
    // The planted item ends at 100, so the gap is top minus 100. Class 13 sits flush under both
    // kinds tried, class 11 leaves 5 under kind 11, and the other pairs leave 15.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.lastKind) << " then " << c.placementClass);
        form.SetLastItem(c.lastKind, PaneRect{50, 15, 100, 300});
        EXPECT_EQ(form.ResolveTop(c.placementClass, -12, -10), c.top);
        // Resolving -12 also moves the current line to the result, so the call is not a mere
        // query. -11 then returns the planted top, 50.
        EXPECT_EQ(form.GetCurrentLine(), c.top);
        EXPECT_EQ(form.ResolveTop(c.placementClass, -11, -10), 50);
    }
}

TEST_F(FormItemsArrangerTest, CentringAndWidthsToTheMarginsAndToTheItems) {
    // Centring takes both margins off first, so a width of 400 gives 35. A width of 2000 would
    // give -765 and is held at 0.
    EXPECT_EQ(form.ResolveLeft(11, -17, 2000), 0);
    EXPECT_EQ(form.ResolveLeft(11, -17, 400), (500 - 400 - 30) / 2);
    EXPECT_EQ(form.ResolveLeft(11, -17, -11), 0);
    new CPFormViewStaticText(&form, &form, P("Nom"), 1, -10, -10, 300, -10, 0);
    // -11 stretches to the right margin and -12 to the right edge of the last item, here 15 + 300
    // = 315, so the widths from 120 are 365 and 195.
    EXPECT_EQ(form.ResolveWidth(7, -11, 120), 500 - 15 - 120);
    EXPECT_EQ(form.ResolveWidth(7, -12, 120), 315 - 120);
    auto* field = new CPFormViewStaticText(&form, &form, P("Valeur"), 2, 120, -15, -11, -10, 0);
    EXPECT_EQ(FrameOf(*field), (WidgetFrame{120, 20, 365, 17}));
}

TEST_F(FormItemsArrangerTest, BoundsCoverTheVisibleItemsOnly) {
    // Starting from ones shows that GetItemsBounds writes zeros for a form without items instead
    // of leaving the caller's rectangle alone.
    PaneRect bounds{1, 1, 1, 1};
    form.GetItemsBounds(bounds);
    EXPECT_EQ(RectText(bounds), "0 0 0 0");
    CPFormViewStaticText* first = Label(-10, -10);
    first->Hide();
    form.GetItemsBounds(bounds);
    EXPECT_EQ(RectText(bounds), "0 0 0 0");
    Label(200, 100, 50, 20);
    form.GetItemsBounds(bounds);
    // The hidden first item leaves the merge starting from the zero rectangle.
    EXPECT_EQ(RectText(bounds), "0 0 120 250");
    first->Show();
    form.GetItemsBounds(bounds);
    // The union takes top 20 and left 15 from the first label, bottom 100 + 20 and right 200 + 50
    // from the second.
    EXPECT_EQ(RectText(bounds), "20 15 120 250");
}

TEST_F(FormItemsArrangerTest, AFittedContainerBecomesTheReferenceOfTheNextSibling) {
    auto* container = new CPFormViewImage(&form, &form, P("absent"), 5, -10, -10, 300, 200, 0);
    new CPFormViewStaticText(&form, container, P("Dedans"), 6, -10, -10, -10, -10, 0);
    // The child stands in the container's own coordinates, with its right edge at 95 and its
    // bottom at 37, and each gets the margin of 15. The container shrinks from 300 by 200 to 110
    // by 52, and the current line moves to its new bottom, 72.
    container->FitBoth(true);
    EXPECT_EQ(FrameOf(*container), (WidgetFrame{15, 20, 95 + 15, 37 + 15}));
    EXPECT_EQ(form.GetLastKind(), 0);
    EXPECT_EQ(form.GetCurrentLine(), 20 + 52);
    EXPECT_EQ(form.ResolveTop(6, -12, -10), 72 + 15);
    form.SetLastItem(0, container);
    EXPECT_EQ(form.ResolveTop(13, -12, -10), 72);
    // A width alone, without the margin.
    container->FitWidth(false);
    EXPECT_EQ(FrameOf(*container), (WidgetFrame{15, 20, 95, 52}));
}

TEST_F(FormItemsArrangerTest, EnablingReachesEveryControlAndRemovingEmptiesTheList) {
    auto* label = Label(-10, -10);
    auto* box = new CPFormViewCheckBox(&form, &form, P("Actif"), 0, 2, -12, -15, -10, -10, 0);
    form.SetItemsEnabled(false);
    EXPECT_FALSE(label->IsEnabled());
    EXPECT_FALSE(box->IsEnabled());
    form.SetItemsEnabled(true);
    EXPECT_TRUE(box->IsEnabled());
    EXPECT_EQ(form.GetBoxLevel(), 0);
    EXPECT_EQ(form.CountItems(), 2u);
    // Deleting an item takes it off the form's list, so RemoveAllItems finds just the box.
    delete label;
    EXPECT_EQ(form.CountItems(), 1u);
    form.RemoveAllItems(true);
    EXPECT_EQ(form.CountItems(), 0u);
}

}  // namespace
