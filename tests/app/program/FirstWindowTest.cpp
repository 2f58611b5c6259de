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

// The cells of those columns whose text is wider than the room the list leaves it, as
// "<column> <line>: <text>".
std::vector<std::string> CutCells(QLRCompteListView& list, const std::vector<std::int16_t>& columns) {
    std::vector<std::string> cut;
    CPListHeader& header = *list.GetHeader();
    const std::unique_ptr<platform::GraphicsContext> context = platform::MakeMeasuringContext();
    CPQuartzGraphicEnv env(context.get(), Rect{0, 0, 1, 1}, true);
    for (std::int16_t index = 1; index <= header.CountColumns(); ++index) {
        std::int16_t id = 0;
        bool visible = false;
        std::uint16_t width = 0;
        std::uint16_t style = 0;
        if (!header.GetColumnWidthInfo(index, id, visible, width, style) || !visible ||
            std::find(columns.begin(), columns.end(), id) == columns.end())
            continue;
        // The cell the table gives the column, less the list's margins either side of a text.
        const int room = width - list.GetColumnSpacing() - 8;
        for (std::int32_t line = 1; line <= list.GetLineCount(); ++line) {
            Str255 text{};
            list.GetCellText(line, id, text);
            list.PrepareLineDrawing(&env, line);
            if (env.TextWidth(text) > room)
                cut.push_back(std::to_string(id) + " " + std::to_string(line) + ": " + Utf8(text));
        }
    }
    return cut;
}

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
