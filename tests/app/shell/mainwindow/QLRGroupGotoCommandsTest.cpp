// The group's go-to commands as every group and account display answers them: enabled while a
// group is open, marked while their display shows, their exceptions, and the display each shows.

#include "tests/app/shell/mainwindow/MainWindowTesting.h"

#include "app/shell/QLRGroupGotoCommands.h"
#include "model/records/BusinessPreferenceRecords.h"

namespace {

using namespace testing_mainwindow;

// Fixture that registers a recording display for six ids. Only a registered id yields a display
// object here: showing another id, such as 1910, still makes it the current id but leaves the
// current display null.
class GroupGotoCommandsTest : public MainWindowFixture {
protected:
    GroupGotoCommandsTest() {
        for (std::int16_t id : {1001, 1002, 1600, 1902, 3122, 2001})
            GetDisplayRegistry().Register(id, Recording(log));
    }

    // The return value and the two flags are reported apart, because a command can be left to
    // others and still be enabled: 2123 gives "not handled, on". Both flags start false, so a
    // command that leaves them untouched reads "off".
    std::string Status(std::int32_t command) {
        bool enabled = false;
        bool marked = false;
        const bool handled = GetGroupGotoCommandStatus(Window(), command, enabled, marked);
        return std::string(handled ? "" : "not handled, ") + (enabled ? "on" : "off") + (marked ? " marked" : "");
    }
    // Reads the whole record, changes one field and writes it back, so the group's other settings
    // stay as they were. A group must be open, since the preferences are used without a null
    // check.
    void SetRegimeTva(std::uint32_t regime) {
        QLRUserAuteurActivitePrefs prefs;
        Window().GetUserPreferences()->GetAuteurActivitePrefs(prefs);
        prefs.regimeTva = regime;
        Window().GetUserPreferences()->SetAuteurActivitePrefs(prefs, false);
    }
};

TEST_F(GroupGotoCommandsTest, TheStatusFollowsTheDisplayShownAndTheExceptions) {
    OpenGroup({{"Courant"}});
    Window().ShowDisplay(1600, false);
    const struct {
        std::int32_t command;
        const char* status;
    } shownPortefeuille[] = {
        {2015, "on marked"},    {2009, "on"},         {2106, "off"},  {2115, "off"},
        {2123, "not handled, on"}, {2010, "off"},     {2002, "on"},   {2004, "on"},
        {2021, "not handled, off"}, {3025, "not handled, off"}, {2003, "not handled, off"},
        {2151, "on"},
    };
    for (const auto& c : shownPortefeuille)
        EXPECT_EQ(Status(c.command), c.status) << c.command;

    // Only the regime changes between the table and these two checks, so it alone turns 2106 and
    // 2115 from "off" to "on".
    SetRegimeTva(1);
    EXPECT_EQ(Status(2106), "on");
    EXPECT_EQ(Status(2115), "on");
    // Display 1002 marks 2028 although processing that command shows 1001, as the next test has
    // it: one command stands for both ids.
    Window().ShowDisplay(1002, false);
    EXPECT_EQ(Status(2028), "on marked") << "the accounts list under its second id";
}

TEST_F(GroupGotoCommandsTest, ProcessingShowsTheTargetOrLeavesTheCommand) {
    OpenGroup({{"Courant"}});
    // The rows depend on their order. A command that is not handled must leave the display of the
    // row before, so 2151 and 2150 expect the 1600 that 2015 showed, and 2002 expects the 1001 of
    // 3029.
    const struct {
        std::int32_t command;
        bool handled;
        std::int16_t shown;
        bool built;
    } cases[] = {
        // A category's detail and the outstanding savings are the group's choice dialogs and
        // detail windows: the display shown stays.
        {2015, true, 1600, true},   {2151, false, 1600, true}, {2150, false, 1600, true}, {2164, true, 1910, false},
        {3025, true, 1902, true},   {2021, true, 1909, false},
        {2123, true, 3051, false},  {2106, true, 3122, true},  {2028, true, 1001, true},  {2010, true, 1001, true},
        {3029, true, 1001, true},   {2002, false, 1001, true}, {2014, false, 1001, true}, {2107, false, 1001, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SelectGroupGotoTarget(Window(), c.command), c.handled) << c.command;
        EXPECT_EQ(Window().GetCurrentDisplayId(), c.shown) << c.command;
        EXPECT_EQ(Window().GetCurrentDisplay() != nullptr, c.built) << c.command;
    }
    // From an account's display the group becomes the sidebar's item.
    Window().SelectItem(CompteItem(1), false, true);
    // Stops the test if the account's display is not up, since the way back to the group would
    // then prove nothing.
    ASSERT_EQ(Window().GetCurrentDisplayId(), 2001);
    EXPECT_EQ(Status(2028), "on") << "not marked outside the group";
    EXPECT_TRUE(SelectGroupGotoTarget(Window(), 2028));
    EXPECT_EQ(Window().GetCurrentItemId(), qlr_item::kGroupe);
    EXPECT_EQ(Window().GetCurrentDisplayId(), 1001);
}

TEST_F(GroupGotoCommandsTest, WithoutAGroupNothingIsEnabled) {
    Start();
    EXPECT_EQ(Status(2028), "off");
    // The command counts as handled even though it is disabled and shows nothing; the window stays
    // on the home item.
    EXPECT_TRUE(SelectGroupGotoTarget(Window(), 2028));
    EXPECT_EQ(Window().GetCurrentItemId(), qlr_item::kHome);
}

TEST_F(GroupGotoCommandsTest, EachDisplayOpensItsSection) {
    // Several displays can share a section, as 1500, 3082 and 3074 share 1200. A section of 0
    // stands for a display that opens none, such as 1207.
    const struct {
        std::int16_t display;
        std::int64_t section;
    } cases[] = {{1001, 1000}, {1500, 1200}, {1207, 0}, {1909, 0}, {3082, 1200},
                 {3074, 1200}, {3113, 3110}, {3902, 3120}, {3912, 1700}, {3200, 1900}};
    for (const auto& c : cases)
        EXPECT_EQ(qlr_group_goto::SectionToExpand(c.display), c.section) << c.display;
}

}  // namespace
