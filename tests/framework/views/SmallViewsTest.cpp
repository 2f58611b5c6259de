/*
 * Checks small views by what they draw and by the native widgets behind them. Message, strip,
 * image and placard views are drawn into a recording context, whose calls are then compared by
 * name, text and numbers. Box and tab views are checked through their controllers and Qt widgets,
 * above all for where a child lands and how big it becomes. Strings passed to the views are Mac
 * Roman, while the widgets and the recorded text give Unicode.
 */
#include "framework/views/CPBoxView.h"
#include "framework/views/CPDrawnViews.h"

#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "platform/views/CocoaBoxViewController.h"
#include "platform/views/CocoaTabViewController.h"
#include "platform/views/PlatformView.h"

#include "tests/framework/views/ControlRecorders.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/RecordingContext.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QTabWidget>

#include <string>
#include <vector>

namespace {

using testing_controls::Owned;
using testing_pstring::P;
using testing_views::PaneHost;
using testing_views::RecordingContext;

// What the view draws over its whole bounds, recorded.
RecordingContext Drawn(CPView& view, std::int16_t width, std::int16_t height) {
    RecordingContext context;
    // A PaneRect lists top, left, bottom, right, so the height comes before the width. The same
    // area serves as the bounds and as the part to draw.
    CPQuartzGraphicEnv env(&context, PaneRect{0, 0, height, width}, true);
    const PaneRect area{0, 0, height, width};
    view.Draw(&env, area, area);
    return context;
}

// The second number of a recorded ShowText call is the baseline's height, so this gives one value
// for each line drawn, in drawing order.
std::vector<double> Baselines(const RecordingContext& context) {
    std::vector<double> found;
    for (const auto& call : context.Named("ShowText"))
        found.push_back(call.numbers[1]);
    return found;
}

class SmallViewsTest : public ::testing::Test {
protected:
    PaneHost host{500, 400};
};

TEST_F(SmallViewsTest, AMessageOfUpToThreeLinesIsCentredOnGrey) {
    CPMessageView view(&host, nullptr, 1, 0, 0, 400, 100, 0, 18, 300, P("Aucune op\x8Eration"));
    RecordingContext one = Drawn(view, 400, 100);
    // The fill recorded first is the background. For an area of 400 × 100 it starts at 1 from the
    // top and measures 399 × 99.
    const auto fills = one.Named("FillRect");
    ASSERT_FALSE(fills.empty());
    // The whole bounds, as the environment fills a rectangle.
    EXPECT_EQ(fills[0].numbers, (std::vector<double>{0, 1, 399, 99}));
    EXPECT_EQ(one.Named("SetFillColor")[0].numbers[0], 56797 / 65536.0);
    const auto text = one.Named("ShowText");
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].text, "Aucune opération");
    // Centred on the middle: the baseline half a size below it.
    EXPECT_EQ(text[0].numbers[1], 50 + 9);
    EXPECT_EQ(text[0].numbers[3], 18);
    struct Case {
        std::string message;
        std::vector<double> baselines;
    };
    const Case cases[] = {
        {"Aucune\rop\x8Eration\rce mois", {23 + 9, 50 + 9, 77 + 9}},
        {"Aucune\r", {36 + 9}},
        {"Un\rdeux", {36 + 9, 63 + 9}},
        {"", {}},
    };
    // Lines stand 27 apart, one and a half times the size of 18, around the middle at 50. Three
    // lines fall on 23, 50 and 77; two on 36 and 63, the half point being dropped. A trailing
    // return counts as a second, empty line: "Aucune" moves up to 36 although nothing is drawn
    // below it. An empty message draws no text.
    for (const Case& c : cases) {
        view.SetMessage(P(c.message));
        EXPECT_EQ(Baselines(Drawn(view, 400, 100)), c.baselines) << c.message;
    }
}

TEST_F(SmallViewsTest, ANarrowMessageViewScalesItsSizeButNotBelow14) {
    struct Case {
        std::int16_t width;
        double size;
    };
    // The size shrinks with the width measured against 300: 250 gives 18 × 250 / 300 = 15. A width
    // of 100 would give 6 and is raised to 14, and 600 does not grow past 18.
    for (const Case& c : {Case{100, 14}, Case{250, 15}, Case{300, 18}, Case{600, 18}}) {
        CPMessageView view(nullptr, nullptr, 1, 0, 0, c.width, 80, 0, 18, 300, P("Vide"));
        const auto text = Drawn(view, c.width, 80).Named("ShowText");
        ASSERT_EQ(text.size(), 1u);
        EXPECT_EQ(text[0].numbers[3], c.size) << c.width;
    }
}

TEST_F(SmallViewsTest, TheBottomStripAndTheImageViewDrawTheirImageOverTheirBounds) {
    CPWindowBottomView bottom(&host, nullptr, 1, 0, 378, 500, 22, 0);
    const auto strip = Drawn(bottom, 500, 22).Named("DrawImage");
    ASSERT_EQ(strip.size(), 1u);
    EXPECT_EQ(strip[0].text, "window_bottom.tiff");
    // The image is stretched over the view's own bounds, so it starts at 0, 0 although the view
    // lies 378 down in its host.
    EXPECT_EQ(strip[0].numbers, (std::vector<double>{0, 0, 500, 22}));
    CPImageView image(P("list_disclosure_open.png"), &host, nullptr, 2, 10, 10, 24, 24, 0);
    const auto shown = Drawn(image, 24, 24).Named("DrawImage");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "list_disclosure_open.png");
    CPPlacardView placard(&host, nullptr, 3, 0, 0, 200, 16, 0);
    EXPECT_FALSE(Drawn(placard, 200, 16).Calls().empty());
}

TEST_F(SmallViewsTest, ABoxHoldsItsChildrenInItsContentAndAnEmptyTitleShowsNone) {
    CPBoxView box(&host, nullptr, 1, 10, 10, 300, 200, 0, 1, P("Compte"));
    auto* frame = static_cast<QGroupBox*>(box.GetNSView()->GetWidget());
    EXPECT_TRUE(box.GetBoxController()->ShowsTitle());
    EXPECT_EQ(frame->title(), QStringLiteral("Compte"));
    EXPECT_FALSE(frame->isFlat());
    PaneRect content;
    box.GetContentBounds(content);
    EXPECT_GT(content.top, 0);
    EXPECT_LE(content.bottom, 200);
    // A width of −1 makes the child take the content's width. Its id, 5, is what the content view
    // is asked for with.
    Owned<CPContainerView> child(new CPContainerView(nullptr, &box, 5, 0, 0, -1, -1, pane_resize::kWidth));
    EXPECT_EQ(child->GetNSView()->GetSuperview(), box.GetContentView(5));
    EXPECT_EQ(child->GetWidth(), content.right - content.left);
    box.SetTitle(P(""));
    EXPECT_FALSE(box.GetBoxController()->ShowsTitle());
    // The content follows the box.
    box.ResizeTo(400, 200, false);
    // The box went from 300 to 400 wide and the content gained the same 100, since its margins do
    // not scale. The child follows because it was made to resize in width.
    EXPECT_EQ(child->GetWidth(), content.right - content.left + 100);
    // The argument before the title picks the kind of box: 2 gives a flat frame, where the 1 used
    // above did not.
    CPBoxView secondary(&host, nullptr, 2, 10, 220, 300, 100, 0, 2, nullptr);
    EXPECT_TRUE(secondary.GetBoxController()->IsFlat());
}

// A tab view that notes each selection.
class NotedTabView : public CPTabView {
public:
    using CPTabView::CPTabView;
    void TabSelected() override { ++selections; }
    int selections = 0;
};

TEST_F(SmallViewsTest, TabsAreKnownByIdAndEachChildGetsOneOfItsOwn) {
    NotedTabView tabs(&host, nullptr, 1, 10, 10, 400, 300, 0);
    // Putting a child into the tab view is enough to create a tab, with the child's id and no
    // title.
    Owned<CPContainerView> child(new CPContainerView(nullptr, &tabs, 3, 0, 0, -1, -1, 0));
    EXPECT_EQ(tabs.CountTabs(), 1);
    // Positions here count from 1, while the Qt widget counts its tabs from 0.
    EXPECT_EQ(tabs.GetNthTabID(1), 3);
    auto* widget = static_cast<QTabWidget*>(tabs.GetNSView()->GetWidget());
    EXPECT_EQ(widget->tabText(0), QString());
    EXPECT_EQ(child->GetNSView()->GetSuperview(), tabs.GetContentView(3));
    PaneRect content;
    tabs.GetContentBounds(content);
    EXPECT_EQ(child->GetWidth(), content.right - content.left);
    EXPECT_EQ(child->GetHeight(), content.bottom - content.top);
    tabs.AddTab(7, P("Banque"));
    tabs.AddTab(9, P("Adresse"));
    // An unknown id answers 0, which no tab can have as its position, and a null content view.
    EXPECT_EQ(tabs.GetTabIndex(42), 0);
    EXPECT_EQ(tabs.GetContentView(42), nullptr);
    tabs.SelectTab(7);
    EXPECT_EQ(tabs.GetSelectedTabID(), 7);
    EXPECT_EQ(tabs.GetTabController()->SelectedTabItemIndex(), 2);
    // SelectTab(7) accounts for one notice; at least one more has come by this point.
    EXPECT_GE(tabs.selections, 2);
    // Positions outside the tabs answer 0.
    for (std::int16_t outside : {0, 4, -1})
        EXPECT_EQ(tabs.GetNthTabID(outside), 0) << outside;
    // The second argument is the id of the tab to insert before. With 42 unknown nothing is added;
    // with 9, the new tab takes position 3 and pushes 9 to position 4.
    EXPECT_FALSE(tabs.InsertTab(8, 42, P("Perdu")));
    EXPECT_EQ(tabs.CountTabs(), 3);
    EXPECT_TRUE(tabs.InsertTab(8, 9, P("Contacts")));
    EXPECT_EQ(tabs.GetTabIndex(8), 3);
    EXPECT_EQ(widget->tabText(2), QStringLiteral("Contacts"));
    tabs.SetTabTitle(3, P("G\x8En\x8Eral"));
    EXPECT_EQ(widget->tabText(0), QStringLiteral("Général"));
    // Removal tells whether the tab was there, so a repeat answers false and leaves the count at
    // 3.
    EXPECT_TRUE(tabs.RemoveTab(8));
    EXPECT_FALSE(tabs.RemoveTab(8));
    EXPECT_EQ(tabs.CountTabs(), 3);
}

}  // namespace
