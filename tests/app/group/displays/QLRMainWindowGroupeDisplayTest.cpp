// The group display base in the main window: its title, the "Groupe" menu it brings, the go-to
// commands it answers, and the family tab strips that the main window keeps in step with the
// sidebar.

#include "tests/app/group/displays/GroupDisplayTesting.h"

#include "app/account/displays/QLRMainWindowCompteListDisplay.h"
#include "app/shell/QLRWindow.h"
#include "platform/views/PlatformWindow.h"
#include "platform/views/qt/MenuItems.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>

namespace {

using namespace testing_mainwindow;
using namespace testing_group_displays;

// A group display that shows nothing of its own.
class PlainGroupeDisplay : public QLRMainWindowGroupeDisplay {
public:
    // Has the parameters that Builder passes on, and gives the base a null last argument, having
    // nothing to supply of its own.
    PlainGroupeDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId, CPContainerView* container,
                       QLRUserPreferences& group)
        : QLRMainWindowGroupeDisplay(owner, itemId, displayId, container, group, nullptr) {}
};

// Plain displays stand in for the real ones, so these tests exercise the base class and the window
// without depending on what a particular display lists.
class GroupeDisplayTest : public MainWindowFixture {
protected:
    GroupeDisplayTest() {
        RegisterGroupDisplays(GetDisplayRegistry());
        // Comes after the group's own registration so that the plain display is the one built for
        // these ids; the account list test below checks this for 1001.
        for (std::int16_t id : {1001, 1002, 1600, 3033, 3043, 3111})
            RegisterGroupDisplay(GetDisplayRegistry(), id, id, Builder<PlainGroupeDisplay>());
        // One registration covers the whole range from 3080 to 3086, including 3083, which has no
        // tab, and 3080, the family's own id.
        RegisterGroupDisplay(GetDisplayRegistry(), 3080, 3086, Builder<PlainGroupeDisplay>());
    }

    // The qualified name is needed because this member hides the free function of the same name.
    std::vector<std::string> BarTitles() { return testing_group_displays::BarTitles(Window()); }
    // Asks the display itself rather than the window, so "not handled" means the display does not
    // know the command, as opposed to "off", where it knows it but disables it.
    std::string Status(std::int32_t command) {
        bool enabled = false;
        bool marked = false;
        if (!Window().GetCurrentDisplay()->ValidateCommand(command, enabled, marked))
            return "not handled";
        return std::string(enabled ? "on" : "off") + (marked ? " marked" : "");
    }
    // 0 stands for no selection, so a test can compare one number for both outcomes.
    std::int64_t SelectedEntry() {
        std::int64_t id = 0;
        return Window().GetDisplayView()->GetSelectedID(id) ? id : 0;
    }
    QLRMainWindowSegmentTopView& Strip() {
        EXPECT_NE(Window().GetSegmentTopView(), nullptr);
        return *Window().GetSegmentTopView();
    }
};

TEST_F(GroupeDisplayTest, ActivationBringsOneGroupeMenuBeforeTheThird) {
    OpenGroup({{"Courant"}});
    ASSERT_NE(Window().GetCurrentDisplay(), nullptr);
    Window().ShowDisplay(1002, false);
    const std::vector<std::string> titles = BarTitles();
    ASSERT_GE(titles.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(titles.begin(), titles.begin() + 3),
              (std::vector<std::string>{"Fichier", "Édition", "Groupe"}));
    // The comparison above fixes the menu's place; counting over the whole bar also catches a
    // second copy further along.
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "Groupe"), 1);
    // Activated again in place: still one.
    Window().GetCurrentDisplay()->Activate();
    // The titles are read anew, as the first vector is a copy made before the second activation.
    const std::vector<std::string> again = BarTitles();
    EXPECT_EQ(std::count(again.begin(), again.end(), "Groupe"), 1);
    Str255 title{};
    Window().GetCurrentDisplay()->GetTitle(title);
    EXPECT_EQ(Utf8(title), "Famille.soc");
    // A display other than the group's takes the menu away.
    Window().ShowDisplay(1201, false);
    const std::vector<std::string> none = BarTitles();
    EXPECT_EQ(std::count(none.begin(), none.end(), "Groupe"), 0) << "nothing shown, no group menu";
}

TEST_F(GroupeDisplayTest, TheGotoCommandsAnswerInAGroupDisplay) {
    OpenGroupWithComptesOpen({{"Courant"}});
    Window().ShowDisplay(1600, false);
    // The mark follows the display shown: 2015 has it on 1600, and on 1002 it passes to 2028 while
    // 2015 stays enabled without it.
    EXPECT_EQ(Status(2015), "on marked");
    EXPECT_EQ(Status(2106), "off") << "no VAT in a new group";
    Window().ShowDisplay(1002, false);
    EXPECT_EQ(Status(2028), "on marked");
    EXPECT_EQ(Status(2015), "on");
    // 3140 has no display to build in this fixture. The command still counts as obeyed and the
    // window takes the new id, with no display behind it.
    EXPECT_TRUE(Window().ObeyCommand(2111));
    EXPECT_EQ(Window().GetCurrentDisplayId(), 3140);
    EXPECT_EQ(Window().GetCurrentDisplay(), nullptr) << "the area emptied";
    // A category's detail is the group's: it asks which category, and the area stays.
    Window().ShowDisplay(1002, false);
    // The expected prompt has to be set before the command runs. No value means the choice is
    // cancelled, so the window must keep both its id and its display.
    prompts.ExpectRecordChoice("Sélectionnez une catégorie :", std::nullopt);
    EXPECT_TRUE(Window().ObeyCommand(2151));
    EXPECT_EQ(Window().GetCurrentDisplayId(), 1002);
    EXPECT_NE(Window().GetCurrentDisplay(), nullptr);
}

TEST_F(GroupeDisplayTest, TheAccountListsGroupeMenuLeadsToTheGroup) {
    // Needed for selecting an account to build its list; the fixture registers the group's
    // displays alone.
    RegisterCompteDisplays(GetDisplayRegistry());
    OpenGroup({{"Courant", 1, false, 2}});
    Window().SelectItem(CompteItem(1), false, true);
    ASSERT_NE(dynamic_cast<QLRMainWindowCompteListDisplay*>(Window().GetCurrentDisplay()), nullptr);
    bool enabled = false;
    bool marked = false;
    // Asked of the window this time, since the display shown belongs to the account and the
    // command must be found from there.
    ASSERT_TRUE(Window().FindCommandStatus(2028, enabled, marked));
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(Window().ObeyCommand(2028));
    // One command changes both the sidebar item, from the account to the group, and the display,
    // which becomes 1001.
    EXPECT_EQ(Window().GetCurrentItemId(), qlr_item::kGroupe);
    EXPECT_EQ(Window().GetCurrentDisplayId(), 1001);
    EXPECT_NE(dynamic_cast<PlainGroupeDisplay*>(Window().GetCurrentDisplay()), nullptr);
}

TEST_F(GroupeDisplayTest, TheStripFollowsTheFamilyAndTheSidebar) {
    OpenGroupWithComptesOpen({{"Courant"}});
    Window().ShowDisplay(3080, false);
    EXPECT_EQ(Strip().GetFamilyId(), 3080);
    // 3080 names the family and is not among its tabs, so showing it selects the first one, 3082.
    // Segments count from 1.
    EXPECT_EQ(Strip().GetTabIds(), (std::vector<std::int16_t>{3082, 3085, 3086, 3081}));
    EXPECT_EQ(Strip().GetControl()->GetSelectedSegment(), 1) << "the family's id opens its first tab";
    EXPECT_EQ(SelectedEntry(), 3080);
    EXPECT_NE(TreeIds(*Window().GetDisplayView()).find("1200+["), std::string::npos) << "its section opened";
    // Kept to compare addresses: moving within a family must reselect a segment in the same strip,
    // not build another.
    QLRMainWindowSegmentTopView* strip = Window().GetSegmentTopView();

    // The second segment is 3085. The sidebar stays on 3080, as its entry stands for the family
    // rather than for a single tab.
    Strip().SegmentClicked(2);
    EXPECT_EQ(Window().GetCurrentDisplayId(), 3085);
    EXPECT_EQ(Window().GetSegmentTopView(), strip) << "the same strip";
    EXPECT_EQ(Strip().GetControl()->GetSelectedSegment(), 2);
    EXPECT_EQ(SelectedEntry(), 3080);

    Window().ShowDisplay(3083, false);
    EXPECT_EQ(Window().GetSegmentTopView(), strip);
    // 3083 belongs to the family but has no segment, so the strip keeps the one chosen last, the
    // second.
    EXPECT_EQ(Strip().GetControl()->GetSelectedSegment(), 2) << "a display without a tab keeps the tab";

    // Another family replaces the strip's tabs, and 3111 is the first of them. The sidebar has no
    // entry for 3110, so the selection is cleared rather than left on 3080.
    Window().ShowDisplay(3111, false);
    EXPECT_EQ(Strip().GetFamilyId(), 3110);
    EXPECT_EQ(Strip().GetControl()->GetSelectedSegment(), 1);
    EXPECT_EQ(SelectedEntry(), 0) << "no budget entry in the sidebar";

    Window().ShowDisplay(3033, false);
    EXPECT_EQ(Strip().GetFamilyId(), 3030);
    EXPECT_EQ(SelectedEntry(), 3030);
    // 3043 is third in 3041, 3042, 3043, 3044, which gives segment 3.
    Window().ShowDisplay(3043, false);
    EXPECT_EQ(Strip().GetFamilyId(), 3040);
    EXPECT_EQ(Strip().GetControl()->GetSelectedSegment(), 3);

    // 1600 is in no family: the strip goes away, and the sidebar selects the display's own entry.
    Window().ShowDisplay(1600, false);
    EXPECT_EQ(Window().GetSegmentTopView(), nullptr);
    EXPECT_EQ(SelectedEntry(), 1600);
}

TEST_F(GroupeDisplayTest, EveryFamilyHasItsTabsInOrder) {
    // For each family, its tabs in the order shown, and one more id that must lead to the same
    // family: a display without a tab, such as 3084, or else the family's own id.
    const struct {
        std::int16_t family;
        std::vector<std::int16_t> tabs;
        std::int16_t other;
    } cases[] = {
        {3011, {3012, 3013}, 3011},
        {3020, {3021, 3022}, 3020},
        {3080, {3082, 3085, 3086, 3081}, 3084},
        {3090, {3092, 3095, 3096, 3091}, 3093},
        {3100, {3102, 3101}, 3107},
        {3110, {3111, 3112, 3113}, 3110},
        {3070, {3072, 3073, 3074, 3071}, 3075},
        {3030, {3031, 3032, 3033, 3034}, 3030},
        {3040, {3041, 3042, 3043, 3044}, 3040},
        {3057, {3058, 3059}, 3057},
        {3060, {3062, 3063, 3064, 3061}, 3065},
        {3130, {3131, 3137, 3135, 3134, 3132, 3133, 3138, 3136}, 3130},
        {3121, {3122, 3123, 3124}, 3121},
    };
    QLRDisplayRegistry& registry = GetDisplayRegistry();
    for (const auto& c : cases) {
        std::vector<std::int16_t> ids;
        for (const QLRDisplayTab& tab : registry.GetFamilyTabs(c.family)) {
            ids.push_back(tab.displayId);
            // Checks the way back as well: each tab listed for a family must itself name that
            // family, or the strip would change when the tab is clicked.
            EXPECT_EQ(GetGroupDisplayFamily(tab.displayId), c.family);
        }
        EXPECT_EQ(ids, c.tabs) << c.family;
        EXPECT_EQ(GetGroupDisplayFamily(c.other), c.family);
    }
    // The vector counts from 0, so index 3 is the fourth tab, 3081.
    EXPECT_EQ(Utf8(registry.GetFamilyTabs(3080)[3].label.GetPtr()), "Catégories de recettes");
    // 0 means no family, the case in which no strip is shown.
    EXPECT_EQ(GetGroupDisplayFamily(1001), 0);
}

}  // namespace

namespace testing_group_displays {

// Reads the titles from the Qt menu bar itself, so the tests see what the window shows rather than
// what the framework's menu objects hold. It stands outside the unnamed namespace because the
// detail display's tests call it too.
std::vector<std::string> BarTitles(QLRMainWindow& window) {
    auto* widget = static_cast<QMainWindow*>(window.GetMainWindow()->GetNSWindow()->GetWidget());
    std::vector<std::string> titles;
    for (const QAction* menu : widget->menuBar()->actions())
        titles.push_back(platform::TitleOfMenuText(menu->text()).toStdString());
    return titles;
}

}  // namespace testing_group_displays
