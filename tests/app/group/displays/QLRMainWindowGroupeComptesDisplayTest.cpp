// The group's accounts list and schedule in the main window: the display a group opens on, its
// toolbar and menus, the sort and currency controls, Return opening an account's item, the split
// kept in the group's 'MODD' record; the schedule's month label, navigation, synchronisation
// setting and kept month.

#include "tests/app/group/displays/GroupDisplayTesting.h"

#include "app/account/displays/QLRMainWindowCompteDisplay.h"
#include "app/account/displays/QLRMainWindowCompteListDisplay.h"
#include "app/group/analyses/views/QLRUserEcheancierView.h"
#include "app/group/displays/QLRMainWindowGroupeComptesDisplay.h"
#include "app/group/displays/QLRMainWindowGroupeEcheancierDisplay.h"
#include "app/shell/QLRWindow.h"
#include "app/shell/mainwindow/QLRMainWindowSubDisplays.h"
#include "framework/foundation/io/CPDataEncoding.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/views/CPControl.h"
#include "framework/views/CPMenuBar.h"
#include "framework/views/CPPopUpButton.h"
#include "framework/views/CPTextControls.h"
#include "model/records/BusinessPreferenceRecords.h"
#include "app/displays/QLRSplitPrefs.h"
#include "model/records/GroupPreferenceRecords.h"
#include "platform/time/Clock.h"
#include "platform/views/CocoaMenuController.h"
#include "tests/testing/ViewTesting.h"

#include <QAction>
#include <QMenu>

namespace {

using namespace testing_mainwindow;
using namespace testing_group_displays;

// 2024-06-15 12:00 in Paris.
constexpr std::int64_t kJune15Noon = 1718445600;

// A synthesis that only says it was made, and for what.
class SyntheseDouble : public QLRMainWindowDisplay {
public:
    // Takes the window, item and container as the maker receives them, with 0 as its sub id, so it
    // can stand in the lower pane like a real display.
    SyntheseDouble(QLRMainWindow& window, std::int16_t itemId, CPContainerView& container, QLRUserPreferences& group)
        : QLRMainWindowDisplay(&window, itemId, 0, &container), group(&group) {}
    QLRUserPreferences* group;
};

// Registers the accounts' displays beside the group's, because Return on a line leads to an
// account's own display.
class GroupeComptesDisplayTest : public MainWindowFixture {
protected:
    GroupeComptesDisplayTest() {
        // The time is fixed before a test opens anything. The middle of the month keeps "Juin
        // 2024" true in whatever time zone the tests run.
        platform::SetClockOverride(kJune15Noon);
        RegisterGroupDisplays(GetDisplayRegistry());
        RegisterCompteDisplays(GetDisplayRegistry());
    }
    // The maker outlives the fixture, and one test's maker holds a reference to a local variable.
    // The destructor clears it even when an assertion ends the test early.
    ~GroupeComptesDisplayTest() override { SetSyntheseDisplayMaker(nullptr); }

    // Reads the record, sets one activity and writes it back, so the rest is kept. This one
    // activity is enough for the synthesis to show.
    void DeclareWriting() {
        QLRUserAuteurActivitePrefs activite{};
        Window().GetUserPreferences()->GetAuteurActivitePrefs(activite);
        activite.ecrivain = 1;
        Window().GetUserPreferences()->SetAuteurActivitePrefs(activite, false);
    }
    // Null when the current display is of another class. Fetch it again after each ShowDisplay, as
    // the window may have put another object in place.
    QLRMainWindowGroupeComptesDisplay* Comptes() {
        return dynamic_cast<QLRMainWindowGroupeComptesDisplay*>(Window().GetCurrentDisplay());
    }
    QLRMainWindowGroupeEcheancierDisplay* Echeancier() {
        return dynamic_cast<QLRMainWindowGroupeEcheancierDisplay*>(Window().GetCurrentDisplay());
    }
    // Sums up a command in one string, "on", "off", "on marked" or "off marked", so that a failed
    // check shows the state and the mark at once. "not handled" means that the window found no
    // status for it.
    std::string Status(std::int32_t command) {
        bool enabled = false;
        bool marked = false;
        if (!Window().FindCommandStatus(command, enabled, marked))
            return "not handled";
        return std::string(enabled ? "on" : "off") + (marked ? " marked" : "");
    }
    std::vector<std::string> Bar() { return BarTitles(Window()); }
    // Whether the menu of that id holds the command.
    bool MenuHas(std::int32_t menuId, std::int32_t command) {
        CPMenuBar* bar = Window().GetMenuBar();
        std::int32_t ref = 0;
        std::int16_t position = 0;
        // The reference is used only if the menu was found; a missing menu therefore gives false
        // just as a missing command does.
        return bar->GetMenuRef(menuId, ref) && bar->FindCommandInMenu(ref, command, position);
    }
    // The toolbar's items as "<pane id>:<command>", left to right as added.
    static std::vector<std::string> Items(CPViewToolbarView& toolbar) {
        std::vector<std::string> items;
        for (std::uint32_t i = 1; i <= toolbar.CountPanes(); ++i) {
            std::uint32_t id = 0;
            CPPane* pane = nullptr;
            toolbar.GetIDAt(i, id);
            toolbar.GetPaneAt(i, pane);
            auto* control = dynamic_cast<CPControl*>(pane);
            // A pane that is not a control is written with command 0, as in "4:0".
            items.push_back(std::to_string(id) + ":" + std::to_string(control != nullptr ? control->GetCommand() : 0));
        }
        return items;
    }
    // A pull-down's items after its title, "*" before a marked one and "(…)" around a disabled one.
    static std::vector<std::string> Shown(CPPopUpButton& pullDown) {
        std::vector<std::string> shown;
        const QList<QAction*> actions = pullDown.GetNSMenu()->GetMenu()->actions();
        // Skipping the title shifts the index: the pull-down's value 5 is entry 4 of the result.
        // An item both marked and disabled would read "(*text)".
        for (qsizetype i = 1; i < actions.size(); ++i) {
            std::string text = actions[i]->text().toStdString();
            if (actions[i]->isChecked())
                text = "*" + text;
            if (!actions[i]->isEnabled())
                text = "(" + text + ")";
            shown.push_back(text);
        }
        return shown;
    }
    // The list's line (from 0) of the account at that place among the list's accounts; -1 for none.
    static std::int32_t LineOf(QLRMainWindowGroupeComptesDisplay& display, int position) {
        for (std::uint32_t i = 1; i <= display.GetItems().GetCount(); ++i)
            if (display.GetItem(i).IsCompte() && --position == 0)
                return static_cast<std::int32_t>(i - 1);
        return -1;
    }
    // Tells the list that the commands' state has changed, so that the actions pull-down can
    // follow the new selection.
    static void Select(QLRMainWindowGroupeComptesDisplay& display, std::int32_t line) {
        display.GetComptesList()->SelectOneLine(line);
        display.GetComptesList()->CommandStatusChanged();
    }
    // The raw bytes of the stored record, so that a test checks their layout and not only what the
    // reading code makes of them.
    std::vector<std::uint8_t> StoredSplit() {
        CPResourceSet* set = Window().GetUserPreferences()->GetModuleDisplayPrefsSet();
        // The buffer takes the resource's own size, so an unexpected length shows in the
        // comparison.
        std::vector<std::uint8_t> bytes(set->GetResourceSize(QLRUserComptes::kModuleID));
        CPDataEncoding encoding;
        set->ReadResource(QLRUserComptes::kModuleID, encoding, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        return bytes;
    }
    std::string Label(QLRMainWindowGroupeEcheancierDisplay& display) {
        Str255 text{};
        display.GetMonthLabel()->GetTitle(text);
        return Utf8(text);
    }
};

TEST_F(GroupeComptesDisplayTest, AGroupOpensOnItsAccountsWithTheirMenus) {
    OpenGroup({{"Courant", 1, false, 2}, {"Livret", 2}});
    ASSERT_NE(Comptes(), nullptr);
    EXPECT_EQ(Window().GetCurrentDisplayId(), 1001);
    EXPECT_NE(LineOf(*Comptes(), 2), -1) << "both accounts listed";
    // A third account is looked for in vain: the list holds the two accounts and no more.
    EXPECT_EQ(LineOf(*Comptes(), 3), -1);
    const std::vector<std::string> bar = Bar();
    // Makes sure the five titles copied below exist, and that at least one more menu follows them.
    ASSERT_GE(bar.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(bar.begin(), bar.begin() + 5),
              (std::vector<std::string>{"Fichier", "Édition", "Groupe", "Comptes", "Extras"}));
    EXPECT_TRUE(MenuHas(2, 2001)) << "\"Informations…\" in \"Édition\"";
    // Command 15 belongs to the "Édition" menu of the schedule. It must be absent here, and 2001
    // absent there, which shows that the menu is exchanged and not added to.
    EXPECT_FALSE(MenuHas(2, 15));

    // Three ids share this class, and the display must remember which one it was asked for.
    for (std::int16_t id : {1001, 1002, 1003}) {
        SCOPED_TRACE(id);
        Window().ShowDisplay(id, false);
        ASSERT_NE(Comptes(), nullptr);
        EXPECT_EQ(Comptes()->GetSubId(), id) << "the id it was built with";
        EXPECT_EQ(Status(2028), "on marked");
    }
    Window().ShowDisplay(QLRMainWindowGroupeEcheancierDisplay::kDisplayID, false);
    const std::vector<std::string> after = Bar();
    // Counted over the whole bar, so a menu left behind is caught wherever it stands.
    EXPECT_EQ(std::count(after.begin(), after.end(), "Comptes"), 0);
    EXPECT_EQ(std::count(after.begin(), after.end(), "Extras"), 0);
    EXPECT_TRUE(MenuHas(2, 15)) << "\"Édition\" of 130";
    EXPECT_FALSE(MenuHas(2, 2001));
}

TEST_F(GroupeComptesDisplayTest, TheShopButtonStandsOnlyForAShopWithoutInvoices) {
    const std::vector<std::string> without = {"1:2", "2:2000", "3:3022", "4:3023", "5:2021", "7:9200", "8:600"};
    std::vector<std::string> with = without;
    // Place 5, counted from 0, lies between "5:2021" and "7:9200": the button has pane id 6, which
    // the other toolbars leave out, while the panes after it keep their ids.
    with.insert(with.begin() + 5, "6:2031");
    const struct {
        const char* name;
        std::uint8_t quobi;
        std::uint8_t factures;
        std::vector<std::string> items;
    } cases[] = {
        {"no shop", 0, 0, without},
        {"invoices kept", 1, 1, without},
        {"orders", 1, 0, with},
    };
    OpenGroup({{"Courant"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QLRUserSiteMarchandPrefs shop{};
        Window().GetUserPreferences()->GetSiteMarchandPrefs(shop);
        shop.quobi = c.quobi;
        shop.quobiFactures = c.factures;
        // Stored before the display is shown, as the toolbar is expected to reflect the settings
        // found at that time.
        Window().GetUserPreferences()->SetSiteMarchandPrefs(shop);
        Window().ShowDisplay(1002, false);
        ASSERT_NE(Comptes(), nullptr);
        EXPECT_EQ(Items(*Comptes()->GetToolbar()), c.items);
        // Goes elsewhere between two cases, so that 1002 is shown anew with the next settings.
        Window().ShowDisplay(QLRMainWindowGroupeEcheancierDisplay::kDisplayID, false);
    }
}

TEST_F(GroupeComptesDisplayTest, TheControlsChooseTheOrderAndTheCurrencyAndFollowTheSelection) {
    OpenGroup({{"Courant"}, {"Livret", 2}});
    QLRMainWindowGroupeComptesDisplay& display = *Comptes();
    CPPopUpButton& sort = *display.GetSortMenuControl();
    // The sort order counts from 0, like the entries of Shown, so it serves directly as the index
    // of the marked one.
    EXPECT_EQ(Shown(sort)[display.GetSortOrder()].substr(0, 1), "*") << "the group's order";
    // Setting the value only moves the control; the command that follows makes the display take it
    // up. Values count from 1, so 5 is the order by bank.
    sort.SetValue(5);
    ASSERT_TRUE(Window().ObeyCommand(qlr_comptes_command::kSortPopup));
    EXPECT_EQ(display.GetSortOrder(), QLRUserComptes::kSortBank);
    EXPECT_EQ(Shown(sort), (std::vector<std::string>{"Classement personnel", "Classement par type de compte",
                                                     "Classement par devise", "Classement par titulaire",
                                                     "*Classement par banque"}));
    // The menu's commands run in the pull-down's order from 2200: the fifth line, by bank, is
    // 2204.
    EXPECT_EQ(Status(2204), "on marked");
    EXPECT_EQ(Status(2200), "on");
    // The menu's line marks the pull-down too.
    ASSERT_TRUE(Window().ObeyCommand(2201));
    EXPECT_EQ(Shown(sort)[1], "*Classement par type de compte");

    // The actions serve accounts only.
    CPPopUpButton& actions = *display.GetActionsMenuControl();
    // Nothing is selected yet, so both actions are disabled.
    EXPECT_EQ(Shown(actions), (std::vector<std::string>{"(Informations...)", "(Voir où se trouve le fichier)"}));
    Select(display, LineOf(display, 2));
    EXPECT_EQ(Shown(actions), (std::vector<std::string>{"Informations...", "Voir où se trouve le fichier"}));
    ASSERT_TRUE(display.GetItem(1).IsHeading());
    Select(display, 0);
    EXPECT_EQ(Shown(actions)[0], "(Informations...)") << "a heading";

    // The pop-up's currency becomes the list's.
    QLRUserPreferences& group = *Window().GetUserPreferences();
    CPPopUpButton& devises = *display.GetDevisesMenuControl();
    ASSERT_GE(devises.CountItems(), 1);
    // A code outside the choice is set first, so that the check below sees a change whichever
    // currency the list had.
    display.SetDevise(FourCC("XXX "));
    // The pop-up's values and the group's currencies both count from 1, so value 1 must give the
    // group's first code.
    devises.SetValue(1);
    ASSERT_TRUE(Window().ObeyCommand(qlr_comptes_command::kDevisePopup));
    EXPECT_EQ(display.GetDevise(), group.GetDeviseCodeAt(1));
}

TEST_F(GroupeComptesDisplayTest, ReturnOpensTheFirstSelectedAccountsItem) {
    const struct {
        const char* name;
        std::vector<int> selected;
        std::int16_t item;
    } cases[] = {
        {"one", {2}, CompteItem(2)},
        {"two, the first", {1, 2}, CompteItem(1)},
        {"none", {}, qlr_item::kGroupe},
    };
    OpenGroup({{"Courant", 1, false, 1}, {"Livret", 2}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have ended on an account's item, so each one starts again from the
        // group's.
        Window().SelectItem(qlr_item::kGroupe, false, true);
        Window().ShowDisplay(1001, false);
        QLRMainWindowGroupeComptesDisplay& display = *Comptes();
        // The cases name accounts by their place; the list wants lines, which count the headings
        // too.
        CPLineArray lines;
        for (int position : c.selected)
            lines.AddItem(LineOf(display, position));
        display.GetComptesList()->SetSelectedLines(lines);
        // 13 is the Return key. The list takes it even with nothing selected, and the window then
        // stays where it was.
        EXPECT_TRUE(display.GetComptesList()->HandleKey(13, 0));
        EXPECT_EQ(Window().GetCurrentItemId(), c.item);
        std::int64_t selected = 0;
        // The documents view on the side must select the same item as the window shows.
        Window().GetDocumentsView()->GetSelectedID(selected);
        EXPECT_EQ(selected, c.item);
        // An account opens on its display 2001; without a selection the group's 1001 remains.
        EXPECT_EQ(Window().GetCurrentDisplayId(), c.item == qlr_item::kGroupe ? 1001 : 2001);
    }
}

TEST_F(GroupeComptesDisplayTest, TheSplitIsKeptInTheGroupAndTheLowerPaneShowsTheSynthesis) {
    OpenGroup({{"Courant"}});
    QLRMainWindowGroupeComptesDisplay* display = Comptes();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->GetSubDisplay(), nullptr) << "no synthesis installed: an empty pane";
    // With no split stored yet, the divider stands at a third of the height, in whole units: a
    // content of 500 would give 166.
    PaneRect whole;
    display->GetContainer()->GetContentBounds(whole);
    EXPECT_EQ(display->GetSplitView()->GetDividerPosition(1), (whole.bottom - whole.top) / 3);
    EXPECT_FALSE(display->GetSplitView()->IsCollapsed(2));

    // The divider is moved before the pane is hidden, so the record must keep a position although
    // nothing shows below it.
    display->GetSplitView()->SetDividerPosition(1, 260);
    display->ShowSubView(false);
    // Leaving the display is what stores the split.
    Window().ShowDisplay(1004, false);
    // The last two bytes are the position, high byte first: 1 * 256 + 4 = 260.
    EXPECT_EQ(StoredSplit(), (std::vector<std::uint8_t>{0, 0, 0, 0, 1, 4})) << "hidden, at 260";

    QLRModuleDisplayPrefs prefs;
    // Written straight into the group's record: a lower pane shown, with the divider at 30.
    prefs.flag = 1;
    prefs.position = 30;
    analysis_pane::WriteDisplayPrefs(Window().GetUserPreferences()->GetModuleDisplayPrefsSet(),
                                     QLRUserComptes::kModuleID, prefs);
    QLRUserPreferences* made = nullptr;
    // Notes the group it is called with, to compare it with the window's below.
    SetSyntheseDisplayMaker([&made](QLRMainWindow& window, std::int16_t itemId, CPContainerView& container,
                                    QLRUserPreferences& group) {
        made = &group;
        return new SyntheseDouble(window, itemId, container, group);
    });
    // Without a declared activity the maker would not be called and the pane would stay empty.
    DeclareWriting();
    Window().ShowDisplay(1001, false);
    // The display was shown anew, so the pointer from the start of the test is replaced.
    display = Comptes();
    ASSERT_NE(display, nullptr);
    // The stored 30 is too small and is brought up to 50 when the split is restored.
    EXPECT_EQ(display->GetSplitView()->GetDividerPosition(1), 50);
    EXPECT_FALSE(display->GetSplitView()->IsCollapsed(2));
    EXPECT_NE(dynamic_cast<SyntheseDouble*>(display->GetSubDisplay()), nullptr);
    // Compares addresses: the maker gets the window's own group and not a copy of it.
    EXPECT_EQ(made, Window().GetUserPreferences());
}

// A household declares no artist-author activity: its expenses would show there as "Autres dépenses".
TEST_F(GroupeComptesDisplayTest, OnlyAGroupDeclaringAnArtistAuthorActivityShowsTheSynthesis) {
    OpenGroup({{"Courant"}});
    // Installed for both cases, so that the declaration alone decides whether the synthesis shows.
    SetSyntheseDisplayMaker([](QLRMainWindow& window, std::int16_t itemId, CPContainerView& container,
                               QLRUserPreferences& group) {
        return new SyntheseDouble(window, itemId, container, group);
    });
    // The order matters: nothing takes the declaration back, so the case without it has to come
    // first.
    const struct {
        const char* name;
        bool declared;
    } cases[] = {{"no activity", false}, {"writing declared", true}};
    for (const auto& c : cases) {
        if (c.declared)
            DeclareWriting();
        // Passes through another display, so that 1001 is shown anew and decides again on its
        // lower pane.
        Window().ShowDisplay(1004, false);
        Window().ShowDisplay(1001, false);
        ASSERT_NE(Comptes(), nullptr) << c.name;
        EXPECT_EQ(dynamic_cast<SyntheseDouble*>(Comptes()->GetSubDisplay()) != nullptr, c.declared) << c.name;
    }
}

TEST_F(GroupeComptesDisplayTest, TheListsLinesComeBackWithTheDisplay) {
    OpenGroup({{"Courant"}, {"Livret", 2}});
    const std::int32_t line = LineOf(*Comptes(), 2);
    Select(*Comptes(), line);
    Window().ShowDisplay(1004, false);
    Window().ShowDisplay(1001, false);
    ASSERT_NE(Comptes(), nullptr);
    EXPECT_TRUE(Comptes()->GetComptesList()->IsLineSelected(line));
}

// ---- Schedule ----

TEST_F(GroupeComptesDisplayTest, TheScheduleNamesTheMonthItShowsAndComesBackToToday) {
    OpenGroup({{"Courant"}});
    Window().ShowDisplay(QLRMainWindowGroupeEcheancierDisplay::kDisplayID, false);
    QLRMainWindowGroupeEcheancierDisplay* display = Echeancier();
    ASSERT_NE(display, nullptr);
    // The month comes from the fixed clock, 15 June 2024.
    EXPECT_EQ(Label(*display), "Juin 2024");
    const std::vector<std::string> bar = Bar();
    EXPECT_EQ(std::vector<std::string>(bar.begin(), bar.begin() + 4),
              (std::vector<std::string>{"Fichier", "Édition", "Groupe", "Echéancier"}));
    EXPECT_EQ(Items(*display->GetToolbar()), (std::vector<std::string>{"1:0", "2:4310", "4:0"}));

    // From June, 4300 goes back a month twice, to April; 4302 goes forward to May; 4301 returns to
    // today's month.
    const struct {
        std::int32_t command;
        const char* label;
    } steps[] = {{4300, "Mai 2024"}, {4300, "Avril 2024"}, {4302, "Mai 2024"}, {4301, "Juin 2024"}};
    for (const auto& step : steps) {
        ASSERT_TRUE(Window().ObeyCommand(step.command));
        EXPECT_EQ(Label(*display), step.label);
        // The label and the view must agree: the view is in June exactly when the label says so.
        EXPECT_EQ(GetCPDateMonth(display->GetView()->GetDate()) == 6, std::string(step.label) == "Juin 2024");
    }
    // The label stays the right-hand item.
    PaneRect bar_frame;
    PaneRect label;
    display->GetToolbar()->GetFrame(bar_frame);
    display->GetMonthLabel()->GetFrame(label);
    // The label's frame is measured from the toolbar's left edge, so its right side is the
    // toolbar's width less a margin of 5.
    EXPECT_EQ(label.right, bar_frame.right - bar_frame.left - 5);
}

TEST_F(GroupeComptesDisplayTest, AutomaticSynchronisationIsTheGroupsSetting) {
    OpenGroup({{"Courant"}});
    Window().ShowDisplay(QLRMainWindowGroupeEcheancierDisplay::kDisplayID, false);
    ASSERT_NE(Echeancier(), nullptr);
    // The setting starts off; each 4311 then turns it over, and the group's record is checked
    // along with the menu's mark.
    EXPECT_EQ(Status(4311), "on");
    ASSERT_TRUE(Window().ObeyCommand(4311));
    QLRUserEcheancierPrefs prefs;
    Window().GetUserPreferences()->GetEcheancierPrefs(prefs);
    EXPECT_NE(prefs.synchronize, 0);
    EXPECT_EQ(Status(4311), "on marked");
    ASSERT_TRUE(Window().ObeyCommand(4311));
    // Read again from the group, since the record in hand dates from before the second command.
    Window().GetUserPreferences()->GetEcheancierPrefs(prefs);
    EXPECT_EQ(prefs.synchronize, 0);
    EXPECT_EQ(Status(4311), "on");
}

TEST_F(GroupeComptesDisplayTest, TheScheduleKeepsItsMonthAndDayAndTheLabelFollows) {
    OpenGroup({{"Courant"}});
    Window().ShowDisplay(QLRMainWindowGroupeEcheancierDisplay::kDisplayID, false);
    // Moves to July, away from the clock's month: a schedule that simply opened on today would
    // show June.
    ASSERT_TRUE(Window().ObeyCommand(4302));
    // Day, month, year: 9 July 2024.
    const CPDate day = MakeCPDate(9, 7, 2024);
    Echeancier()->GetView()->SetSelectedDate(day);
    // Leaving for the accounts and coming back is what puts the kept month and day to the test.
    Window().ShowDisplay(1001, false);
    Window().ShowDisplay(QLRMainWindowGroupeEcheancierDisplay::kDisplayID, false);
    QLRMainWindowGroupeEcheancierDisplay* display = Echeancier();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(GetCPDateMonth(display->GetView()->GetDate()), 7);
    EXPECT_EQ(display->GetView()->GetSelectedDate(), day);
    EXPECT_EQ(Label(*display), "Juillet 2024");
}

}  // namespace

namespace {

using namespace testing_mainwindow;

// Registers the group's displays alone, as nothing here opens an account's own display.
class GroupeDisplaysClosingTest : public MainWindowFixture {
protected:
    GroupeDisplaysClosingTest() { RegisterGroupDisplays(GetDisplayRegistry()); }
};

TEST_F(GroupeDisplaysClosingTest, ClosingTheGroupWhileADisplayShowsLeavesNothingBehind) {
    // The group is made once and opened again on each turn, so each id also starts from what the
    // earlier ones stored.
    const CPFileSpec file = MakeGroup("Famille", {{"Courant", 1, false, 1}});
    Start();
    for (std::int16_t id : {1001, 1003, 1004, 1005, 1500, 1501}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(app->OpenGroup(file, false));
        // The cash flow's accounts open, as after "Oui" to its question.
        EXPECT_NE(Window().GetUserPreferences()->TakeCompte(1), nullptr);
        Window().ShowDisplay(id, false);
        // A display must really be up, or closing the group would prove nothing.
        ASSERT_NE(Window().GetCurrentDisplay(), nullptr);
        // Closes without leaving the display first: the window has to drop both the display and
        // the group by itself.
        app->CloseGroup();
        EXPECT_EQ(Window().GetCurrentDisplay(), nullptr);
        EXPECT_EQ(Window().GetUserPreferences(), nullptr);
    }
}

}  // namespace
