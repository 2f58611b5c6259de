// Where the group's analysis lists and details are reached: the group item's displays of its
// allocations and families in the main window, and the detail windows of the group's
// category and allocation commands.

#include "app/group/QLRRecordListDisplays.h"
#include "app/group/analyses/QLRUserAnalysisDetailFilters.h"
#include "app/group/analyses/QLRUserAnalysisDisplays.h"
#include "platform/views/PlatformWindow.h"
#include "tests/app/group/analyses/UserAnalysisTesting.h"
#include "tests/app/shell/mainwindow/MainWindowTesting.h"

#include <QWidget>

namespace {

using namespace testing_user_analyses;

class AnalysisListDisplaysTest : public testing_mainwindow::MainWindowFixture {
protected:
    // The displays are registered while the fixture is being built, so the registry knows them by
    // the time a test body opens a group and asks the window for one of them.
    AnalysisListDisplaysTest() { RegisterGroupAnalysisListDisplays(GetDisplayRegistry()); }
};

TEST_F(AnalysisListDisplaysTest, TheGroupsAllocationsShowInTheMainWindow) {
    OpenGroup({{"Compte courant", 1, false, 2}});
    struct Case {
        std::int16_t display;
        const char* picture;
    } cases[] = {{qlr_group_display::kAffectations, "mainwindow-group-affectations"}};
    for (const Case& c : cases) {
        Window().ShowDisplay(c.display, true);
        // The id is asserted before the cast, so that a switch that did not happen stops the test
        // here and the display that was showing before is not examined in its place.
        ASSERT_EQ(Window().GetCurrentDisplayId(), c.display);
        auto* display = dynamic_cast<QLRRecordListDisplay*>(Window().GetCurrentDisplay());
        ASSERT_NE(display, nullptr) << c.display;
        ASSERT_NE(dynamic_cast<QLRUserRecordListe*>(display->GetList()), nullptr) << c.display;
        // A fixed frame keeps the picture the same size from run to run, and the pending events
        // are processed before the grab so that the window has taken the new size.
        Window().GetWindow()->SetFrameRect(PaneRect{20, 20, 660, 1020});
        testing_views::ProcessEvents();
        EXPECT_FALSE(testing_views::GrabToPng(Window().GetWindow()->GetNSWindow()->GetWidget(), c.picture).empty());
    }
}

class AnalysisDetailsTest : public UserAnalysisTest {};

TEST_F(AnalysisDetailsTest, TheGroupsCategoryAndAllocationCommandsOpenTheirDetails) {
    // The opener has to stand before the first request: the details opened by
    // ShowUserAnalysisDetail are read back from its list of filters.
    RecordingGroupOpener opener;
    struct Case {
        QLRGroupDetailKind kind;
        std::int16_t id;
        std::int16_t detailKind;
        bool balance;
    };
    // The three outstanding details pass 0 as their id because they select by type and not by one
    // record, and they share one detail kind. The balance flag is true for the allocation and the
    // category and false for the others, which shows that it travels from the request to the
    // filter.
    const Case cases[] = {
        {QLRGroupDetailKind::kAffectation, GroupAffectation("Bureau"), qlr_user_detail_kind::kAffectations, true},
        {QLRGroupDetailKind::kEncoursRecettes, 0, qlr_user_detail_kind::kEncours, false},
        {QLRGroupDetailKind::kEncoursDepenses, 0, qlr_user_detail_kind::kEncours, false},
        {QLRGroupDetailKind::kEncoursEpargne, 0, qlr_user_detail_kind::kEncours, false},
        {QLRGroupDetailKind::kCategorie, GroupCategorie("Loyer"), qlr_user_detail_kind::kCategorie, true},
    };
    for (const Case& c : cases) {
        QLRGroupDetailRequest request;
        request.kind = c.kind;
        request.id = c.id;
        request.option = 12;
        request.showBalance = c.balance;
        ASSERT_TRUE(ShowUserAnalysisDetail(*group, request));
        ASSERT_FALSE(opener.filters.empty());
        // Filters stay in the list from case to case, so the one at the back belongs to this
        // request.
        EXPECT_EQ(opener.filters.back()->GetKind(), c.detailKind);
        EXPECT_EQ(opener.filters.back()->GetShowBalance(), c.balance);
    }
    QLRGroupDetailRequest other;
    other.kind = QLRGroupDetailKind::kAffaire;
    EXPECT_FALSE(ShowUserAnalysisDetail(*group, other)) << "another kind is not theirs";
}

}  // namespace
