// The group's list displays inside the main window: reached from the sidebar, showing their list,
// and pictured as a person sees them.

#include "app/group/QLRRecordListDisplays.h"

#include "platform/views/PlatformView.h"
#include "platform/views/PlatformWindow.h"
#include "tests/app/shell/mainwindow/MainWindowTesting.h"
#include "tests/testing/ViewTesting.h"

#include <QWidget>

namespace {

using namespace testing_mainwindow;

// Adds the group lists to the main window's display registry, then switches one window between
// them by identifier, checking the row count and a picture of each. Registration happens in the
// constructor, before the test opens its group. Shown and Grab work on whatever the window
// currently shows, so ShowDisplay has to come first.
class RecordListDisplaysTest : public MainWindowFixture {
protected:
    RecordListDisplaysTest() {
        RegisterGroupListDisplays(GetDisplayRegistry());
    }

    QLRRecordListDisplay* Shown() { return dynamic_cast<QLRRecordListDisplay*>(Window().GetCurrentDisplay()); }

    void Grab(const std::string& name) {
        Window().GetWindow()->SetFrameRect(PaneRect{20, 20, 660, 1020});
        // Lets the new frame take effect before the window is drawn into the picture.
        testing_views::ProcessEvents();
        EXPECT_FALSE(testing_views::GrabToPng(Window().GetWindow()->GetNSWindow()->GetWidget(), name).empty());
    }
};

TEST_F(RecordListDisplaysTest, TheGroupsSettingsShowItsCurrenciesAndColours) {
    OpenGroup({{"Compte courant", 1, false, 2}});
    struct Case {
        std::int16_t display;
        std::uint32_t rows;
        const char* picture;
    } cases[] = {{qlr_group_display::kDevises, 1, "mainwindow-group-devises"},
                 {qlr_group_display::kColors, 32, "mainwindow-group-colors"}};
    for (const Case& c : cases) {
        Window().ShowDisplay(c.display, true);
        ASSERT_EQ(Window().GetCurrentDisplayId(), c.display);
        QLRRecordListDisplay* display = Shown();
        // The cast in Shown gives null for a display of another type; stopping here keeps the
        // calls below from going through it.
        ASSERT_NE(display, nullptr) << c.display;
        ASSERT_NE(display->GetListView(), nullptr);
        EXPECT_EQ(display->GetListView()->GetLineCount(), c.rows) << c.display;
        Grab(c.picture);
    }
}

}  // namespace
