// The window a person sees first, on the least screen it is made for (the tests' offscreen screen
// is 1280 by 800): the sample household group's current account, every text of the window whole
// and the operation list's dates, labels and amounts whole in their columns.

#include "app/account/displays/QLRMainWindowCompteListDisplay.h"
#include "app/account/views/QLRCompteListHeader.h"
#include "app/account/views/QLRCompteListView.h"
#include "app/program/MainController.h"
#include "app/program/QLRApplicationStartup.h"
#include "app/shell/QLRGlobalPreferences.h"
#include "app/shell/QLRWindow.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "platform/graphics/MeasuringContext.h"
#include "platform/views/TextFit.h"
#include "tests/app/shell/mainwindow/MainWindowTesting.h"
#include "tests/testing/CutCells.h"
#include "tests/testing/ViewTesting.h"

#include <QWidget>

#include <regex>

namespace {

using namespace testing_mainwindow;
namespace fs = std::filesystem;
namespace col = compte_list_column;

class FirstWindowTest : public MainWindowFixture {
protected:
    FirstWindowTest() {
        RegisterApplicationDisplays(GetDisplayRegistry());
        const fs::path installed = temp.Path() / "installed" / "org.quillora.Quillora";
        fs::create_directories(installed);
        fs::copy(fs::path(QLR_BUILD_DATA) / "Exemples", installed / "Exemples", fs::copy_options::recursive);
    }
};

using testing_lists::CutCells;

TEST_F(FirstWindowTest, TheOperationListReadsWholeAtTheFirstSize) {
    MainController controller;
    controller.ApplicationDidLoad({});
    ASSERT_EQ(controller.GrabMainWindow((fs::path(QLR_SCREENS_DIR) / "first-window.png").string()), 0);
    QLRMainWindow& window = *controller.GetApplication()->GetMainWindow(1);
    PaneRect frame;
    window.GetWindow()->GetFrameRect(frame);
    const Rect first = QLRGlobalPreferences::kDefaultMainWindowPosition;
    EXPECT_EQ((std::vector<int>{frame.top, frame.left, frame.bottom, frame.right}),
              (std::vector<int>{first.top, first.left, first.bottom, first.right}));

    // Every title, entry and label of the window, the list's column titles and the sidebar among them.
    QWidget* widget = window.GetMainWindow()->GetNSWindow()->GetWidget();
    EXPECT_EQ(platform::CutTexts(widget), std::vector<std::string>{});

    auto* pane = dynamic_cast<QLRMainWindowCompteListDisplay*>(window.GetCurrentDisplay());
    ASSERT_NE(pane, nullptr);
    QLRCompteListView& list = *pane->GetListView();
    ASSERT_GT(list.GetLineCount(), 200);
    EXPECT_EQ(CutCells(list, {col::kDate, col::kLibelle, col::kMontant, col::kDepense, col::kRecette, col::kSolde}),
              std::vector<std::string>{});
    // Dates with their year.
    Str255 date{};
    list.GetCellText(list.GetLineCount(), col::kDate, date);
    EXPECT_TRUE(std::regex_match(Utf8(date), std::regex(R"(\d\d/\d\d/\d\d)"))) << Utf8(date);
}

}  // namespace
