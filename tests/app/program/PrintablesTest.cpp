// Every display of the sample household group's current account and of the group, the tabs of its
// families included, that offers "Imprimer…" prints its text: printed into a PDF file, the pages
// hold more than their page numbers, an empty list its title and its column titles. A display with
// nothing to put on a page has its print commands off.

#include "app/program/MainController.h"
#include "app/program/QLRApplicationStartup.h"
#include "app/shell/QLRWindow.h"
#include "app/shell/mainwindow/QLRMainWindowIds.h"
#include "app/shell/mainwindow/QLRMainWindowViews.h"
#include "tests/app/shell/mainwindow/MainWindowTesting.h"
#include "tests/testing/PdfReadBack.h"
#include "tests/testing/ScriptedPrintPanels.h"
#include "tests/testing/ViewTesting.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <regex>

namespace {

using namespace testing_mainwindow;
namespace fs = std::filesystem;

// The displays that ask before they show anything: the searches their criteria, the account
// extracts their third party, the declarations and editions their assistants; their printed reports
// have tests of their own.
constexpr std::int16_t kAskingFirst[] = {2300, 1500, 1501, 3034, 3044, 3902, 3130, 3910, 3911, 3912};

// Texts a print must hold beyond its title: the curve's month axis and its rule's currency, the
// downloaded lines' balances and column titles without a line, the lines of a detail.
struct Holds {
    std::int16_t id;
    const char* text;
};
constexpr Holds kHolds[] = {
    {2002, "Janvier2025"}, {2002, "Décembre"},  {2002, "€"},       {2004, "Soldeenbanque"},
    {2004, "Libellé"},     {2004, "Recette"},   {3086, "Salaires"}, {3086, "Montant"},
};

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

    // The displays of the item shown, with the tabs of each family shown, whose print leaves the
    // pages without text of their own, as "<who> <id> <title>: <text>"; each printed display's name
    // goes to `printed`, each one shown whose print commands are off to `unprintable`.
    std::vector<std::string> BlankPrints(QLRMainWindow& window, const std::string& who, std::vector<std::string>& printed,
                                         std::vector<std::string>& unprintable) {
        std::vector<std::pair<std::int16_t, std::string>> displays;
        Displays(*window.GetDisplayView(), 0, displays);
        std::vector<std::string> blank;
        for (std::size_t n = 0; n < displays.size(); ++n) {
            const auto [id, title] = displays[n];
            if (std::find(std::begin(kAskingFirst), std::end(kAskingFirst), id) != std::end(kAskingFirst))
                continue;
            SCOPED_TRACE(who + " " + title);
            window.ShowDisplay(id, false);
            testing_views::ProcessEvents();
            if (QLRMainWindowSegmentTopView* strip = window.GetSegmentTopView())
                for (const std::int16_t tab : strip->GetTabIds())
                    if (std::none_of(displays.begin(), displays.end(), [tab](const auto& d) { return d.first == tab; }))
                        displays.emplace_back(tab, title + " (" + std::to_string(tab) + ")");

            if (window.GetCurrentDisplayId() != id)
                continue;
            const std::string name = who + " " + std::to_string(id) + " " + title;
            if (!Enabled(window, 9)) {
                unprintable.push_back(name);
                continue;
            }
            testing_print::ScriptedPrintPanels panels;
            const std::string pdf = (temp.Path() / (who + "-" + std::to_string(id) + ".pdf")).string();
            panels.ExpectPrint(pdf);
            EXPECT_TRUE(window.ObeyCommand(9));
            std::string text;
            for (const std::string& page : testing_print::PdfPageTexts(pdf))
                text += page;
            printed.push_back(name);
            texts[id] = text;
            // The footer's page numbers are no text of the display's.
            const std::string own = std::regex_replace(text, std::regex(R"(Page\d+/\d+)"), "");
            if (own.size() < 8)
                blank.push_back(name + ": '" + text + "'");
        }
        return blank;
    }

    // What each printed display's PDF holds, by display id.
    std::map<std::int16_t, std::string> texts;
};

TEST_F(PrintablesTest, EveryPrintOfTheAccountAndTheGroupHoldsItsText) {
    MainController controller;
    controller.ApplicationDidLoad({});
    ASSERT_EQ(controller.GrabMainWindow((temp.Path() / "premiere.png").string()), 0);
    QLRMainWindow& window = *controller.GetApplication()->GetMainWindow(1);
    std::vector<std::string> printed;
    std::vector<std::string> unprintable;
    std::vector<std::string> blank = BlankPrints(window, "compte", printed, unprintable);
    window.SelectItem(qlr_item::kGroupe, false, true);
    testing_views::ProcessEvents();
    // Every account open, as after "Oui" to the question of the displays that count them.
    constexpr std::int16_t kEveryCompte = 18;
    window.GetUserPreferences()->OpenModuleComptes(kEveryCompte, false);
    for (const std::string& more : BlankPrints(window, "groupe", printed, unprintable))
        blank.push_back(more);
    EXPECT_GE(printed.size(), 50u);
    EXPECT_EQ(blank, std::vector<std::string>{});
    for (const Holds& holds : kHolds)
        EXPECT_NE(texts[holds.id].find(holds.text), std::string::npos) << holds.id << " " << holds.text;
    // The bank's site is drawn by the web engine, out of reach of a printed page; an empty
    // documents list has no page; the preferences are dialogs.
    EXPECT_EQ(unprintable, (std::vector<std::string>{"compte 2003 Site web de la banque", "compte 2901 Préférences",
                                                      "groupe 3011 Devis / BL / Factures", "groupe 1901 Préférences",
                                                      "groupe 3012 Devis / BL / Factures (3012)"}));
}

}  // namespace
