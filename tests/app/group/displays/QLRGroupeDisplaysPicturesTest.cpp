// Pictures in build/screens for a person to look at, over the sample groups written under the
// test's clock (mid-June 2024): the joinery's accounts with the sort pull-down open, the
// household's schedule of the month and its detail after a search on "Alimentation", and the
// household's most used lists, each text of them whole or shortened with an ellipsis.

#include "tests/app/group/displays/GroupDisplayTesting.h"

#include "app/account/displays/QLRMainWindowCompteDisplay.h"
#include "app/account/detail/QLRDetail.h"
#include "app/account/detail/QLRDetailViews.h"
#include "app/account/displays/QLRMainWindowCompteInternetDisplay.h"
#include "app/account/modules/QLRMainWindowCompteTresorDisplay.h"
#include "app/displays/QLRMainWindowCellViewer.h"
#include "app/group/displays/QLRMainWindowGroupeComptesDisplay.h"
#include "app/group/displays/QLRMainWindowGroupeDetailDisplay.h"
#include "app/group/displays/QLRMainWindowGroupeEcheancierDisplay.h"
#include "app/group/displays/QLRMainWindowGroupeListeDisplay.h"
#include "app/group/displays/QLRMainWindowUserTresoDisplay.h"
#include "app/group/analyses/views/QLRUserTresorViews.h"
#include "framework/foundation/text/DateText.h"
#include "framework/lists/CPDataViewer.h"
#include "framework/lists/CPListView.h"
#include "app/shell/QLRWindow.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/views/CPPopUpButton.h"
#include "model/context/QLREditorServices.h"
#include "platform/graphics/qt/PainterContext.h"
#include "platform/time/Clock.h"
#include "platform/views/PlatformView.h"
#include "platform/views/PlatformWindow.h"
#include "tests/model/records/SelectionMaskTesting.h"
#include "tests/testing/CutCells.h"
#include "tests/testing/TempFolder.h"
#include "tests/testing/ViewTesting.h"
#include "tools/samples/SampleGroups.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
    // The search of the detail display over every account of the group, on the editor's category.
    void TickEveryAccountForTheSearch() {
        QLRUserPreferences& group = *Window().GetUserPreferences();
        for (std::int32_t position = 1; position <= group.CountComptes(); ++position) {
            group.SetCompteInModule(position, kSearchModule, true);
            ASSERT_NE(group.TakeCompte(position), nullptr);
        }
    }
    // The list display shown, with the row of that name chosen: its operations below.
    void ChooseListRow(std::int16_t displayId, CPResourceSet* set, const std::string& name, CPListWithHeaderView*& below) {
        Window().ShowDisplay(displayId, false);
        auto* display = dynamic_cast<QLRMainWindowGroupeListeDisplay*>(Window().GetCurrentDisplay());
        auto* viewer = dynamic_cast<CPDataViewer*>(Window().GetCurrentDisplay());
        ASSERT_NE(display, nullptr);
        ASSERT_NE(viewer, nullptr);
        ASSERT_NE(set, nullptr);
        const std::int16_t id = set->GetIDByName(Mac(name).GetPtr());
        ASSERT_NE(id, 0) << name;
        std::uint32_t row = 0;
        ASSERT_TRUE(viewer->FindRow(static_cast<unsigned>(viewer->GetRecordIndex(id)), row)) << name << " is not listed";
        // Lines count from 0.
        CPListView& list = *display->GetListPane();
        list.SelectOneLine(static_cast<std::int32_t>(row - 1));
        list.ScrollTo(static_cast<std::int32_t>(row - 1));
        list.CommandStatusChanged();
        auto* lower = dynamic_cast<QLRMainWindowDetailSubDisplay*>(display->GetSubDisplay());
        ASSERT_NE(lower, nullptr);
        ASSERT_NE(lower->GetUserDetail(), nullptr);
        below = lower->GetUserDetail()->GetListView();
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

// At the main window's first size, a list's cells and column titles read whole, or end in "…"
// where their column is too narrow: never cut short without a word. The month column has the room
// of "Septembre". Each list's picture is checked (the picture itself fails on a text shortened
// without its mark); the texts the lists shortened are heard as they are drawn.
TEST_F(GroupeDisplaysPicturesTest, TheMostUsedListsReadWholeOrEndInAnEllipsis) {
    editor.category = "Alimentation";
    RegisterCompteInternetDisplay(GetDisplayRegistry());
    OpenSample("Famille Martin");
    QLRUserPreferences& group = *Window().GetUserPreferences();
    TickEveryAccountForTheSearch();
    // Each shows its display, and gives the list of operations it shows, if any.
    const struct {
        const char* picture;
        std::function<void(CPListWithHeaderView*&)> show;
    } cases[] = {
        {"listes-recherche",
         [&](CPListWithHeaderView*& operations) {
             Window().ShowDisplay(QLRMainWindowGroupeDetailDisplay::kKind.displayId, false);
             auto* display = dynamic_cast<QLRMainWindowGroupeSearchDisplay*>(Window().GetCurrentDisplay());
             ASSERT_NE(display, nullptr);
             ASSERT_TRUE(display->HasSearch());
             operations = display->GetListView();
         }},
        {"listes-tiers",
         [&](CPListWithHeaderView*& operations) {
             ChooseListRow(3051, group.GetTiersSet(), "Caisse d'allocations familiales", operations);
         }},
        {"listes-categories",
         [&](CPListWithHeaderView*& operations) {
             ChooseListRow(1903, group.GetCategoriesSet(), "Prestations sociales", operations);
         }},
        {"listes-rapprochement",
         [&](CPListWithHeaderView*&) {
             Window().SelectItem(CompteItem(1), false, true);
             Window().ShowDisplay(QLRMainWindowCompteInternetDisplay::kDisplayID, false);
             ASSERT_NE(dynamic_cast<QLRMainWindowCompteInternetDisplay*>(Window().GetCurrentDisplay()), nullptr);
         }},
        {"listes-suivi-croise", [&](CPListWithHeaderView*&) { Window().ShowDisplay(3095, false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        CPListWithHeaderView* operations = nullptr;
        c.show(operations);
        testing_views::ProcessEvents();
        // Every month's name whole in its column, "Septembre" the widest.
        if (operations != nullptr) {
            EXPECT_GT(operations->GetLineCount(), 10);
            EXPECT_EQ(testing_lists::CutCells(*operations, {detail_column::kMois}), std::vector<std::string>{});
        }
        std::vector<std::string> shortened;
        const platform::ShortenedTextListener before =
            platform::ListenToShortenedTexts([&](QWidget*, const std::string& shown, bool) { shortened.push_back(shown); });
        Grab(c.picture);
        platform::ListenToShortenedTexts(before);
        const std::string ellipsis = "\xE2\x80\xA6";
        for (const std::string& text : shortened)
            EXPECT_TRUE(text.starts_with(ellipsis) || text.ends_with(ellipsis)) << "'" << text << "' shortened without \"…\"";
    }
}

}  // namespace
