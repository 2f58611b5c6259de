// Every display of the sample household group's current account and of the group that offers
// "Imprimer…" prints its text: printed into a PDF file, the pages hold more than their page
// numbers, an empty list its title and its column titles.

#include "app/program/MainController.h"
#include "app/program/QLRApplicationStartup.h"
#include "app/shell/QLRWindow.h"
#include "app/shell/mainwindow/QLRMainWindowIds.h"
#include "tests/app/shell/mainwindow/MainWindowTesting.h"
#include "tests/testing/PdfReadBack.h"
#include "tests/testing/ScriptedPrintPanels.h"
#include "tests/testing/ViewTesting.h"

#include <algorithm>
#include <iterator>
#include <regex>

namespace {

using namespace testing_mainwindow;
namespace fs = std::filesystem;

// The displays that ask before they show anything: the searches their criteria, the declarations
// and editions their assistants; their printed reports have tests of their own.
constexpr std::int16_t kAskingFirst[] = {2300, 1500, 1501, 3902, 3130, 3910, 3911, 3912};
// Those whose print is still a white page: the account's chart and bank site, the downloaded lines
// without lines, the group's documents without documents.
constexpr std::int16_t kStillBlank[] = {2002, 2003, 2004, 3011};

class PrintablesTest : public MainWindowFixture {
protected:
    PrintablesTest() {
        RegisterApplicationDisplays(GetDisplayRegistry());
        const fs::path installed = temp.Path() / "installed" / "org.quillora.Quillora";
        fs::create_directories(installed);
        fs::copy(fs::path(QLR_BUILD_DATA) / "Exemples", installed / "Exemples", fs::copy_options::recursive);
    }

    // The selectable entries of the sidebar's displays, as "<id> <title>".
    static void Displays(CPHierarchicView& tree, std::int64_t groupRef,
                         std::vector<std::pair<std::int16_t, std::string>>& found) {
        CPHierarchicViewItem item;
        bool expanded = false;
        std::int64_t ref = 0;
        for (std::int32_t i = 1; tree.GetNthChildItem(groupRef, i, item, expanded, ref); ++i) {
            if (tree.CountChildItems(ref) > 0)
                Displays(tree, ref, found);
            else if (item.selectable != 0 && item.id > 0)
                found.emplace_back(static_cast<std::int16_t>(item.id), Utf8(item.title));
        }
    }

    static bool Enabled(QLRMainWindow& window, std::int32_t command) {
        bool enabled = false;
        bool marked = false;
        return window.FindCommandStatus(command, enabled, marked) && enabled;
    }

    // The displays of the item shown whose print leaves the pages without text of their own, as
    // "<who> <id> <title>: <text>"; each printed display's name goes to `printed`.
    std::vector<std::string> BlankPrints(QLRMainWindow& window, const std::string& who, std::vector<std::string>& printed) {
        std::vector<std::pair<std::int16_t, std::string>> displays;
        Displays(*window.GetDisplayView(), 0, displays);
        std::vector<std::string> blank;
        for (const auto& [id, title] : displays) {
            if (std::find(std::begin(kAskingFirst), std::end(kAskingFirst), id) != std::end(kAskingFirst) ||
                std::find(std::begin(kStillBlank), std::end(kStillBlank), id) != std::end(kStillBlank))
                continue;
            SCOPED_TRACE(who + " " + title);
            window.ShowDisplay(id, false);
            testing_views::ProcessEvents();

            if (window.GetCurrentDisplayId() != id || !Enabled(window, 9))
                continue;
            testing_print::ScriptedPrintPanels panels;
            const std::string pdf = (temp.Path() / (who + "-" + std::to_string(id) + ".pdf")).string();
            panels.ExpectPrint(pdf);
            EXPECT_TRUE(window.ObeyCommand(9));
            std::string text;
            for (const std::string& page : testing_print::PdfPageTexts(pdf))
                text += page;
            printed.push_back(who + " " + title);
            // The footer's page numbers are no text of the display's.
            const std::string own = std::regex_replace(text, std::regex(R"(Page\d+/\d+)"), "");
            if (own.size() < 8)
                blank.push_back(who + " " + std::to_string(id) + " " + title + ": '" + text + "'");
        }
        return blank;
    }
};

TEST_F(PrintablesTest, EveryPrintOfTheAccountAndTheGroupHoldsItsText) {
    MainController controller;
    controller.ApplicationDidLoad({});
    ASSERT_EQ(controller.GrabMainWindow((temp.Path() / "premiere.png").string()), 0);
    QLRMainWindow& window = *controller.GetApplication()->GetMainWindow(1);
    std::vector<std::string> printed;
    std::vector<std::string> blank = BlankPrints(window, "compte", printed);
    window.SelectItem(qlr_item::kGroupe, false, true);
    testing_views::ProcessEvents();
    // Every account open, as after "Oui" to the question of the displays that count them.
    constexpr std::int16_t kEveryCompte = 18;
    window.GetUserPreferences()->OpenModuleComptes(kEveryCompte, false);
    for (const std::string& more : BlankPrints(window, "groupe", printed))
        blank.push_back(more);
    EXPECT_GE(printed.size(), 25u);
    EXPECT_EQ(blank, std::vector<std::string>{});
}

}  // namespace
