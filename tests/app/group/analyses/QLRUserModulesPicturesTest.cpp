// Pictures in build/screens for a person to look at: the accounts list of the sample group
// "Famille Martin" in its own window sorted by type, with its column menu, and the schedule's
// month calendar with items, an alert and a day holding more than fit.

#include "app/group/analyses/QLRUserComptes.h"
#include "app/group/analyses/QLRUserEcheancier.h"
#include "app/group/analyses/views/QLRUserComptesViews.h"
#include "app/group/analyses/views/QLRUserEcheancierView.h"
#include "framework/foundation/text/DateText.h"
#include "framework/views/CPWindow.h"
#include "platform/time/Timer.h"
#include "platform/views/PlatformWindow.h"
#include "tests/app/group/analyses/EcheancierTesting.h"
#include "tests/documents/group/ThreeComptesTesting.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTest>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class ModulePicturesTest : public testing_group_comptes::GroupComptesTest<> {
protected:
    ModulePicturesTest() { platform::EnsureApplication(); }
};

// The sorted list is read back through its view and saved as a picture, then the column menu is
// opened by a click, saved and closed.
TEST_F(ModulePicturesTest, TheSampleHouseholdsAccountsByTypeWithTheColumnMenu) {
    const fs::path sample = fs::path(QLR_BUILD_DATA) / "Exemples" / "Famille Martin";
    ASSERT_TRUE(fs::exists(sample));
    // The sample is copied to the temporary folder and opened there, so the test leaves the one in
    // the build data as it was.
    fs::copy(sample, fs::path(temp / "Famille Martin"), fs::copy_options::recursive);
    ASSERT_TRUE(app.OpenGroup(Spec("Famille Martin/Famille Martin.soc"), false));
    QLRUserPreferences& group = *app.GetUserPreferences()->GetGroupDocument();
    auto* module = new QLRUserComptes(group);
    module->OpenModule(nullptr);
    CPWindow* window = module->GetWindow();
    ASSERT_NE(window, nullptr);
    PaneRect bounds;
    window->GetContentBounds(bounds);
    BuildUserComptesViews(*module, window, bounds);
    module->SetSortOrder(QLRUserComptes::kSortType);
    testing_views::ProcessEvents();
    std::vector<std::string> names;
    // Lines count from 1. The names are read from the list view's cells rather than the items, so
    // they are the texts a person sees, in the sorted order.
    for (std::int32_t line = 1; line <= static_cast<std::int32_t>(module->GetItems().GetCount()); ++line) {
        Str255 text;
        module->GetListView()->GetCellText(line, qlr_comptes_column::kCompte, text);
        names.push_back(testing_pstring::Bytes(text));
    }
    // Sorted by type, the list opens on the heading of a type and not on an account. The è is the
    // Mac Roman byte 0x8F.
    EXPECT_EQ(names.front(), "Comptes ch\x8Fque");
    EXPECT_EQ(names.back(), "Solde global");
    EXPECT_FALSE(testing_views::GrabToPng(window->GetNSWindow()->GetWidget(), "group-comptes-by-type").empty());

    std::vector<std::string> items;
    // The chooser is set up before the click because it has to act while the menu is open. Escape
    // then closes the menu with nothing chosen.
    testing_views::PopupChooser chooser([&](QWidget* popup) {
        auto* menu = qobject_cast<QMenu*>(popup);
        // A failed ASSERT inside the lambda leaves just the lambda, so the test goes on; the
        // checks after the click catch a menu that was not read.
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            items.push_back(action->isSeparator() ? "-" : action->text().toStdString());
        testing_views::GrabToPng(menu, "group-comptes-column-menu");
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    module->GetDisplayView()->Click(nullptr, PanePoint{2, 2}, 1, 1, 0);
    EXPECT_TRUE(chooser.Acted());
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front(), "Devise");
    EXPECT_EQ(items[items.size() - 2], "Police");
    EXPECT_EQ(items.back(), "Taille");
    // The views were made by hand for this test, so they are deleted by hand, while the module
    // stays with the group.
    delete module->GetDisplayView();
    delete module->GetListView();
    delete module->GetBottomView();
}

TEST_F(ModulePicturesTest, TheScheduleCalendarWithAnAlertAndAFullDay) {
    QLRUserPreferences& group = NewGroup();
    QLRCompte* compte = group.OpenCompte(1, false);
    ASSERT_NE(compte, nullptr);
    // The alerts are set on the account before the operations are added and before the schedule is
    // opened.
    compte->SetEcheancierPrefs(testing_echeancier::OperationAlerts());
    // The account is put into module number 9 before the schedule is made, so that the schedule
    // finds it when it opens.
    group.SetCompteInModule(1, 9, true);
    // All are dated May 2024. Five of the eight fall on the 22nd, to overfill that day; the other
    // three have a day each.
    const struct {
        const char* label;
        double montant;
        int day;
        std::uint8_t status;
    } operations[] = {
        {"Loyer", -650.0, 6, 0}, {"Salaire", 2100.0, 28, 0}, {"EDF", -84.5, 20, 1},
        {"Assurance", -42.0, 22, 0}, {"Internet", -29.99, 22, 0}, {"Cantine", -61.0, 22, 0},
        {"Club de sport", -35.0, 22, 0}, {"Vente", 120.0, 22, 1},
    };
    for (const auto& entry : operations) {
        Operation operation = testing_account::MakeOperation(entry.label, entry.montant, entry.status,
                                                             MakeCPDate(static_cast<std::uint32_t>(entry.day), 5, 2024));
        std::uint32_t position = 0;
        compte->AddOperation(operation, position, false);
    }
    auto* module = new QLRUserEcheancier(group, true);
    module->OpenModule(nullptr);
    CPWindow* window = module->GetWindow();
    ASSERT_NE(window, nullptr);
    PaneRect bounds;
    window->GetContentBounds(bounds);
    // The view takes the full content size of the window, so the room in a day's cell, and with it
    // the number of items hidden, depends on that window.
    auto* view = new QLRUserEcheancierView(*module, nullptr, window, 1, 0, 0, bounds.right - bounds.left,
                                           bounds.bottom - bounds.top, pane_resize::kWidth | pane_resize::kHeight);
    module->UpdateTitle();
    testing_views::ProcessEvents();
    EXPECT_FALSE(testing_views::GrabToPng(window->GetNSWindow()->GetWidget(), "group-echeancier-calendar").empty());
    // Items that do not fit keep their place in the list and are marked by their position, so they
    // are counted there and not from the picture.
    int hidden = 0;
    for (std::uint32_t i = 1; i <= module->GetItems().GetCount(); ++i) {
        QLRUserEcheancierItem item;
        module->GetItems().GetItem(i, item);
        hidden += item.position == qlr_echeancier::kHidden ? 1 : 0;
    }
    EXPECT_GT(hidden, 0) << "the 22nd holds more than its cell";
    Str255 title;
    window->GetTitle(title);
    // The literal is cut after \x8E because a hexadecimal escape takes in all the hex digits that
    // follow, and the "a" of "ancier" is one.
    EXPECT_EQ(testing_pstring::Bytes(title), "Societe (Ech\x8E" "ancier) - Mai 2024");
    delete view;
}

}  // namespace
