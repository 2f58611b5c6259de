// Pictures in build/screens for a person to look at, over the sample groups written under the
// test's clock (mid-June 2024): the joinery's accounts with the sort pull-down open, the
// household's schedule of the month and its detail after a search on "Alimentation".

#include "tests/app/group/displays/GroupDisplayTesting.h"

#include "app/account/displays/QLRMainWindowCompteDisplay.h"
#include "app/account/modules/QLRMainWindowCompteTresorDisplay.h"
#include "app/group/displays/QLRMainWindowGroupeComptesDisplay.h"
#include "app/group/displays/QLRMainWindowGroupeDetailDisplay.h"
#include "app/group/displays/QLRMainWindowGroupeEcheancierDisplay.h"
#include "app/group/displays/QLRMainWindowUserTresoDisplay.h"
#include "app/group/analyses/views/QLRUserTresorViews.h"
#include "framework/foundation/text/DateText.h"
#include "app/shell/QLRWindow.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/views/CPPopUpButton.h"
#include "model/context/QLREditorServices.h"
#include "platform/time/Clock.h"
#include "platform/views/PlatformView.h"
#include "platform/views/PlatformWindow.h"
#include "tests/model/records/SelectionMaskTesting.h"
#include "tests/testing/TempFolder.h"
#include "tests/testing/ViewTesting.h"
#include "tools/samples/SampleGroups.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <filesystem>
#include <memory>

namespace {

using namespace testing_mainwindow;
using namespace testing_group_displays;

constexpr std::int64_t kPicturesJune15Noon = 1718445600;
constexpr std::int16_t kSearchModule = 10;

// The criteria dialog choosing one category of the group.
class CategoryEditor : public QLREditorServices {
public:
    bool EditUserSelectionMask(QLRUserPreferences* group, StringPtr, QLRSelectionMask& mask, std::uint8_t, bool, bool,
                               bool) override {
        const std::int16_t id = group->GetCategoriesSet()->GetIDByName(Mac(category).GetPtr());
        if (id == 0)
            return false;
        mask.categories = testing_masks::MakeList({id});
        return true;
    }
    std::string category;
};

class GroupeDisplaysPicturesTest : public MainWindowFixture {
protected:
    GroupeDisplaysPicturesTest() {
        platform::SetClockOverride(kPicturesJune15Noon);
        RegisterGroupDisplays(GetDisplayRegistry());
        RegisterCompteDisplays(GetDisplayRegistry());
        SetEditorServices(&editor);
    }
    ~GroupeDisplaysPicturesTest() override { SetEditorServices(nullptr); }

    // The sample groups are written once for the suite, by its first case, and each case opens a
    // copy of its own: writing them makes thousands of flushes.
    static void SetUpTestSuite() { written = std::make_unique<testing_files::TempFolder>(); }
    static void TearDownTestSuite() { written.reset(); }

    // The main window open on that sample group, written for the test's clock.
    void OpenSample(const std::string& name) {
        namespace fs = std::filesystem;
        // The samples take the application's default lists from the installed data.
        const fs::path installed = temp.Path() / "installed" / "org.quillora.Quillora";
        fs::create_directories(installed);
        fs::copy(fs::path(QLR_APP_DATA) / "Mod\xC3\xA8les", installed / "Mod\xC3\xA8les", fs::copy_options::recursive);
        const fs::path samples = written->Path() / "Exemples";
        if (!fs::exists(samples / name)) {
            fs::create_directories(samples);
            std::string error;
            ASSERT_TRUE(WriteSampleGroups(samples.string(), error)) << error;
        }
        const fs::path folder = temp.Path() / "Exemples";
        fs::copy(samples, folder, fs::copy_options::recursive);
        Start();
        ASSERT_TRUE(app->OpenGroup(testing_files::Spec((folder / name / (name + ".soc")).string()), false));
        Window().GetWindow()->SetFrameRect(PaneRect{20, 20, 780, 1260});
        testing_views::ProcessEvents();
    }
    void Grab(const std::string& name) {
        testing_views::ProcessEvents();
        EXPECT_FALSE(testing_views::GrabToPng(Window().GetWindow()->GetNSWindow()->GetWidget(), name).empty());
    }

    CategoryEditor editor;
    static inline std::unique_ptr<testing_files::TempFolder> written;
};

TEST_F(GroupeDisplaysPicturesTest, TheJoinerysAccountsWithTheSortPullDownOpen) {
    OpenSample("Menuiserie Durand");
    auto* display = dynamic_cast<QLRMainWindowGroupeComptesDisplay*>(Window().GetCurrentDisplay());
    ASSERT_NE(display, nullptr);
    Grab("groupe-comptes");
    std::vector<std::string> items;
    testing_views::PopupChooser chooser([&](QWidget* popup) {
        auto* menu = qobject_cast<QMenu*>(popup);
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            items.push_back(action->text().toStdString());
        testing_views::GrabToPng(menu, "groupe-comptes-classement");
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    QWidget* pullDown = display->GetSortMenuControl()->GetNSPopUpButton()->GetWidget();
    QTest::mouseClick(pullDown, Qt::LeftButton);
    EXPECT_TRUE(chooser.Acted());
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.back(), "Classement par banque");
}

TEST_F(GroupeDisplaysPicturesTest, TheHouseholdsScheduleOfTheMonth) {
    OpenSample("Famille Martin");
    Window().ShowDisplay(QLRMainWindowGroupeEcheancierDisplay::kDisplayID, false);
    ASSERT_NE(dynamic_cast<QLRMainWindowGroupeEcheancierDisplay*>(Window().GetCurrentDisplay()), nullptr);
    Grab("groupe-echeancier");
}

TEST_F(GroupeDisplaysPicturesTest, TheHouseholdsCashFlowWithARangeAndItsOperations) {
    OpenSample("Famille Martin");
    QLRUserPreferences& group = *Window().GetUserPreferences();
    for (std::int32_t position = 1; position <= group.CountComptes(); ++position)
        ASSERT_NE(group.TakeCompte(position), nullptr);
    Window().ShowDisplay(QLRMainWindowUserTresoDisplay::kDisplayID, false);
    auto* display = dynamic_cast<QLRMainWindowUserTresoDisplay*>(Window().GetCurrentDisplay());
    ASSERT_NE(display, nullptr);
    display->SetSelectedDates(MakeCPDate(1, 6, 2024), MakeCPDate(14, 6, 2024));
    display->NotifyCursorMoved();
    ASSERT_NE(display->GetSubDisplay(), nullptr);
    Grab("groupe-tresorerie");
}

TEST_F(GroupeDisplaysPicturesTest, TheHouseholdsCurrentAccountsCashFlowCurve) {
    RegisterCompteTresorDisplay(GetDisplayRegistry());
    OpenSample("Famille Martin");
    Window().SelectItem(CompteItem(1), false, true);
    Window().ShowDisplay(QLRMainWindowCompteTresorDisplay::kDisplayID, false);
    auto* display = dynamic_cast<QLRMainWindowCompteTresorDisplay*>(Window().GetCurrentDisplay());
    ASSERT_NE(display, nullptr);
    Grab("compte-courbe-de-tresorerie");
}

TEST_F(GroupeDisplaysPicturesTest, TheHouseholdsDetailOfItsFood) {
    editor.category = "Alimentation";
    OpenSample("Famille Martin");
    // The search reads the open accounts ticked for it.
    QLRUserPreferences& group = *Window().GetUserPreferences();
    for (std::int32_t position = 1; position <= group.CountComptes(); ++position) {
        group.SetCompteInModule(position, kSearchModule, true);
        ASSERT_NE(group.TakeCompte(position), nullptr);
    }
    Window().ShowDisplay(QLRMainWindowGroupeDetailDisplay::kKind.displayId, false);
    auto* display = dynamic_cast<QLRMainWindowGroupeSearchDisplay*>(Window().GetCurrentDisplay());
    ASSERT_NE(display, nullptr);
    ASSERT_TRUE(display->HasSearch());

    EXPECT_GT(display->CountItems(), 12u) << "a year of groceries";
    display->SelectRows({2});
    Grab("groupe-detail");
}

}  // namespace
