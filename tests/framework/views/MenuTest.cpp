/*
 * Drives CPMenu, its sizes and fonts variants and the command menu helpers, and compares the
 * result with the real QMenu behind them. Most tests build a menu, change it, then read it back
 * through Shown, which looks at the Qt actions, or Text, which asks the CPMenu itself. The
 * difference between leading, fixed and variable items runs through the counts and indexes. The
 * pop-up tests set up a PopupChooser first, which plays the user while the call that shows the
 * menu is still running.
 */
#include "framework/views/CPMenu.h"

#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/graphics/GraphicFunctions.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/storage/store/CocoaResourceStorage.h"
#include "framework/views/CPCommandMenu.h"
#include "platform/time/Timer.h"
#include "platform/views/CocoaMenuController.h"

#include "tests/testing/PStringTesting.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTest>

#include <string>
#include <vector>

namespace {

using testing_pstring::Bytes;
using testing_pstring::P;

// Needs a menu that is bound to a QMenu: GetNSMenu gives null for an unbound one, as a test below
// shows.
QMenu* MenuOf(CPMenu& menu) {
    return menu.GetNSMenu()->GetMenu();
}

// What the menu shows, item by item: titles, "-" for separators, "*" before a marked title and
// "(…)" around a disabled one.
std::vector<std::string> Shown(CPMenu& menu) {
    std::vector<std::string> shown;
    for (const QAction* item : MenuOf(menu)->actions()) {
        // A plain item titled "-" comes out the same as a separator, so this list can't tell which
        // of the two a menu holds.
        if (item->isSeparator()) {
            shown.push_back("-");
            continue;
        }
        // The mark goes on before the brackets, so a marked and disabled item reads "(*Un)". Qt's
        // text comes out as UTF-8, so expectations on Shown are written in UTF-8, while those on
        // Text hold Mac Roman bytes.
        std::string title = (item->isChecked() ? "*" : "") + item->text().toStdString();
        shown.push_back(item->isEnabled() ? title : "(" + title + ")");
    }
    return shown;
}

// Takes an index as CPMenu counts them, from 1 and after any leading items, unlike the positions
// in Shown, which start at 0 and include them.
std::string Text(CPMenu& menu, std::int16_t index) {
    Str255 text;
    return Bytes(menu.GetItemText(index, text));
}

// Notes what is chosen, and answers the validation of wrapped menus: item 2 disabled.
template <typename Base>
class Recording : public Base {
public:
    using Base::Base;
    bool ValidateItem(std::int16_t index, bool& enabled, bool& marked) override {
        enabled = index != 2;
        marked = false;
        // Item 3 is reported as enabled and yet refused by the return value. Either answer must be
        // enough to show an item disabled.
        return index != 3;
    }
    std::int16_t ItemSelected(std::int16_t index) override {
        // A list and not just the last index, so a test also sees a choice that was reported
        // twice.
        selected.push_back(index);
        return 0;
    }
    std::vector<std::int16_t> selected;
};

class MenuTest : public ::testing::Test {
protected:
    // A QMenu is a widget and needs the application to exist first. Members of the fixture are
    // built before this body runs, so menus belong in the test bodies, not among the members.
    MenuTest() { platform::EnsureApplication(); }

    // The record gets an id and a name but no data; the names are all that the menus under test
    // show.
    void AddRecord(std::int16_t id, const std::string& name) {
        CPPString text = P(name);
        set.Add(id, text, nullptr, 0);
    }

    // Declared before the set, which is given its address: it is built first and destroyed last.
    CocoaResourceStorage storage{false};
    CPResourceSet set{&storage, FourCC("CATE"), CPResourceSet::kVariableSize};
};

TEST_F(MenuTest, AMenuFromADefinitionCountsItsItemsAsFixed) {
    struct Case {
        std::int16_t id;
        std::int16_t count;
        std::vector<std::string> shown;
    };
    // 250 and 999 have no definition and 20 has one without items, yet all three give an empty
    // menu that keeps its id. Separators count as items: 61 has five titles and two separators,
    // which makes 7.
    const Case cases[] = {
        {250, 0, {}},
        {999, 0, {}},
        {20, 0, {}},
        {17, 2, {"Dépense", "Recette"}},
        {42, 4, {"Tout", "Personnalisée", "Supprimer…", "-"}},
        {61, 7, {"Devis en cours", "Devis accepté", "Devis refusé", "-", "BL", "-", "Facture"}},
        {252, 10, {"Normal", "-", "Gras", "Italique", "Souligné", "Relief", "Ombré", "-", "Condensé", "Étendu"}},
    };
    for (const Case& c : cases) {
        CPMenu menu(c.id, 0);
        EXPECT_EQ(menu.GetMenuID(), c.id);
        EXPECT_EQ(menu.CountItems(), c.count) << c.id;
        EXPECT_EQ(menu.GetFixedCount(), c.count) << c.id;
        EXPECT_EQ(Shown(menu), c.shown) << c.id;
        // Items of a definition stay when the variable ones go.
        menu.AppendItem(P("Autre"), true, false, false);
        menu.RemoveVariableItems();
        EXPECT_EQ(menu.CountItems(), c.count) << c.id;
    }
}

TEST_F(MenuTest, RemovingVariableItemsKeepsTheLeadingAndFixedOnes) {
    // Built with one leading item, so "Titre" takes that place and stays outside the counts and
    // indexes.
    CPMenu menu(std::uint8_t{1});
    EXPECT_EQ(menu.AppendItem(P("Titre"), true, false, false), 1);
    menu.AppendItem(P("Un"), true, false, true);
    menu.AddSeparator(true);
    for (const char* variable : {"Loyer", "EDF", "Courses"})
        menu.AppendItem(P(variable), true, false, false);
    // Six items were added and the leading one isn't counted, which leaves 5. Of these, "Un" and
    // the separator were added as fixed, hence 2 below.
    EXPECT_EQ(menu.CountItems(), 5);
    EXPECT_EQ(menu.GetFixedCount(), 2);
    menu.RemoveVariableItems();
    EXPECT_EQ(Shown(menu), (std::vector<std::string>{"Titre", "Un", "-"}));
    // Indexes count after the leading item.
    EXPECT_EQ(Text(menu, 1), "Un");
    menu.CheckItem(1);
    menu.EnableItem(1, false);
    EXPECT_EQ(Shown(menu), (std::vector<std::string>{"Titre", "(*Un)", "-"}));
    // Takes away marks and nothing else: "Un" stays disabled.
    menu.UncheckAllItems();
    EXPECT_EQ(Shown(menu)[1], "(Un)");
}

TEST_F(MenuTest, TheSizesMenuMarksTheFirstItemOfASize) {
    CPTextSizesMenu sizes;
    EXPECT_EQ(sizes.GetMenuID(), 251);
    EXPECT_EQ(sizes.CountItems(), 8);
    // A second "12" and an item without text, as items 9 and 10, to show that the first match wins
    // and what a title without a number gives.
    sizes.AppendItem(P("12"), true, false, false);
    sizes.AppendItem(P(""), true, false, false);
    // Marks "9" beforehand, so the next check also proves that CheckSize clears an earlier mark.
    sizes.CheckItem(2);
    sizes.CheckSize(12);
    EXPECT_EQ(Shown(sizes), (std::vector<std::string>{"6", "9", "10", "11", "*12", "14", "18", "24", "12", ""}));
    // No item has size 13, so the mark on "12" goes and nothing takes its place.
    sizes.CheckSize(13);
    EXPECT_EQ(Shown(sizes)[4], "12");
    EXPECT_EQ(sizes.GetItemSize(7), 18);
    // The empty title of item 10 and the place 99 outside the menu both give the fallback of 12,
    // while item 7 above gives its own 18.
    EXPECT_EQ(sizes.GetItemSize(10), 12);
    EXPECT_EQ(sizes.GetItemSize(99), 12);
}

TEST_F(MenuTest, TheFontsMenuListsTheFamiliesAndMarksOne) {
    CPTextFontsMenu fonts;
    EXPECT_EQ(fonts.GetMenuID(), 250);
    // Id 250 has no definition in the table, so the families don't come from there, and none of
    // them counts as fixed.
    EXPECT_EQ(fonts.GetFixedCount(), 0);
    ASSERT_GT(fonts.CountItems(), 0);
    Str255 family;
    fonts.GetItemFontName(1, family);
    const std::int16_t number = fonts.GetItemFont(1);
    EXPECT_EQ(number, GetFontNumber(family));
    fonts.CheckFont(number);
    // The name is a Pascal string: family[0] is its length and the characters start at family + 1,
    // with no closing zero to rely on.
    EXPECT_EQ(Shown(fonts)[0], "*" + std::string(reinterpret_cast<const char*>(family + 1), family[0]));
}

TEST_F(MenuTest, FindingATextIsExact) {
    CPMenu menu;
    // A value that no search gives, so that the last check of this test can show that failed
    // searches leave the index alone.
    std::int16_t index = -1;
    EXPECT_FALSE(menu.FindItemByText(P("Loyer"), index));
    // "Loyer" stands at places 2 and 4, and the search must give 2, the first. "loyer" between
    // them shows that case counts.
    for (const char* title : {"Courses", "Loyer", "loyer", "Loyer"})
        menu.AppendItem(P(title), true, false, false);
    EXPECT_TRUE(menu.FindItemByText(P("Loyer"), index));
    EXPECT_EQ(index, 2);
    EXPECT_TRUE(menu.FindItemByText(P("loyer"), index));
    EXPECT_EQ(index, 3);
    index = -1;
    EXPECT_FALSE(menu.FindItemByText(P("LOYER"), index));
    EXPECT_FALSE(menu.FindItemByText(P("Loy\x8Er"), index));
    EXPECT_EQ(index, -1);
}

TEST_F(MenuTest, RecordNamesAreAppendedAndInsertedInTheSetsOrder) {
    CPMenu menu;
    // With an empty set InsertItems hands back the place it was given, and AppendItems gives 0.
    EXPECT_EQ(menu.InsertItems(3, &set), 3);
    EXPECT_EQ(menu.AppendItems(&set, true), 0);
    AddRecord(128, "Loyer");
    AddRecord(129, "EDF");
    menu.AppendItem(P("Premier"), true, false, false);
    menu.AppendItem(P("Dernier"), true, false, false);
    // InsertItems returns the place after the last inserted item: two names put in at 2 give 4.
    // AppendItems returns how many it added instead, so 2 and not 6.
    EXPECT_EQ(menu.InsertItems(2, &set), 4);
    EXPECT_EQ(menu.AppendItems(&set, true), 2);
    // Only the two appended names count as fixed, from the true passed to AppendItems; the
    // inserted ones are variable.
    EXPECT_EQ(menu.GetFixedCount(), 2);
    EXPECT_EQ(Shown(menu), (std::vector<std::string>{"Premier", "Loyer", "EDF", "Dernier", "Loyer", "EDF"}));
}

TEST_F(MenuTest, PlacesOutsideTheMenuChangeNothing) {
    CPMenu menu;
    menu.AppendItem(P("Un"), true, false, false);
    menu.AppendItem(P("Deux"), true, false, false);
    // With two items, 3 is the first place past the end and 0 the last one before the start.
    for (std::int16_t outside : {0, 3, 99, -1}) {
        menu.SetItemText(outside, P("X"));
        menu.RemoveItem(outside);
        menu.EnableItem(outside, false);
        menu.CheckItem(outside);
        EXPECT_EQ(Text(menu, outside), "") << outside;
    }
    EXPECT_EQ(Shown(menu), (std::vector<std::string>{"Un", "Deux"}));
    EXPECT_EQ(menu.GetController()->TagForItemAtPosition(9), 0);
    menu.RemoveItem(1);
    EXPECT_EQ(Shown(menu), (std::vector<std::string>{"Deux"}));
    // Like InsertItems, gives the next free place, so the result can be handed straight to the
    // next insertion, as the separator at 2 shows.
    EXPECT_EQ(menu.InsertItem(1, P("Z\x8E" "ro"), true, false, false, false, false), 2);
    EXPECT_EQ(menu.InsertSeparator(2), 3);
    EXPECT_EQ(Shown(menu), (std::vector<std::string>{"Zéro", "-", "Deux"}));
    menu.SetItemText(3, P("Pr\x90ts & Placements"));
    // Qt takes a single & as the mark of a shortcut letter, so the action's text has it doubled.
    // Reading through the menu must give the single one back.
    EXPECT_EQ(Text(menu, 3), "Pr\x90ts & Placements");
    EXPECT_EQ(Shown(menu).back(), "Prêts && Placements");
}

TEST_F(MenuTest, AMenuWithoutControllerCountsItsFixedItemsAndKeepsItsSubMenus) {
    // Starts with one fixed item and no QMenu behind it.
    CPMenu menu(CPMenu::Unbound{}, 1);
    CPSubMenu sub;
    EXPECT_EQ(menu.GetFixedCount(), 1);
    // Nothing can be added yet, hence the 0, but the last argument marks the item as fixed and
    // still raises the fixed count from 1 to 2.
    EXPECT_EQ(menu.AddItem(P("Un"), true, false, false, false, false, true), 0);
    EXPECT_EQ(menu.GetFixedCount(), 2);
    EXPECT_EQ(menu.CountItems(), 0);
    EXPECT_EQ(menu.AddSubMenu(P("Sous"), true, &sub), 1);
    // Without a controller the insertions return the place they were given, 4 here and 7 below.
    // The two sub-menus are kept as pending; the plain item is not.
    EXPECT_EQ(menu.InsertSubMenu(4, P("Sous"), true, &sub), 4);
    EXPECT_EQ(menu.InsertItem(7, P("X"), true, false, false, false, false), 7);
    EXPECT_EQ(menu.CountPendingSubMenus(), 2u);
    EXPECT_EQ(menu.GetNSMenu(), nullptr);

    QMenu shown;
    shown.addAction(QStringLiteral("Titre"));
    menu.SetNSMenu(platform::PlatformMenu::For(&shown));
    // The QMenu already holds "Titre", which takes the one leading place, so the count is 1 - 1 =
    // 0 and "Deux" becomes item 1.
    EXPECT_EQ(menu.CountItems(), 0);
    menu.AppendItem(P("Deux"), true, false, false);
    EXPECT_EQ(menu.CountItems(), 1);
    EXPECT_EQ(Text(menu, 1), "Deux");
}

TEST_F(MenuTest, AWrappedMenuAsksItsItemsStateBeforeShowing) {
    QMenu shown;
    Recording<CPMenu> menu(platform::PlatformMenu::For(&shown), 0);
    for (const char* title : {"Un", "Deux", "Trois"})
        menu.AppendItem(P(title), true, false, false);
    // Qt sends this signal just before a menu opens. Sending it by hand runs the validation
    // without a window on screen.
    emit shown.aboutToShow();
    EXPECT_EQ(Shown(menu), (std::vector<std::string>{"Un", "(Deux)", "(Trois)"}));
    // A menu of its own keeps the states it is told.
    Recording<CPMenu> own;
    // The states are the reverse of what ValidateItem would answer, so the result below would be
    // "Un" and "(Deux)" if this menu were asked.
    own.AppendItem(P("Un"), false, false, false);
    own.AppendItem(P("Deux"), true, false, false);
    emit MenuOf(own)->aboutToShow();
    EXPECT_EQ(Shown(own), (std::vector<std::string>{"(Un)", "Deux"}));
}

TEST_F(MenuTest, APopUpGivesTheChoiceAndItsSubMenu) {
    testing_views::PaneHost host(300, 200);
    Recording<CPMenu> menu;
    Recording<CPSubMenu> sizes(std::int16_t{251});
    menu.AppendItem(P("Couper"), true, false, false);
    menu.AddSeparator(false);
    menu.AddSubMenu(P("Taille"), true, &sizes);
    menu.AppendItem(P("Coller"), true, false, false);
    struct Step {
        std::string what;
        std::function<void(QMenu*)> act;
        std::int16_t result;
        // The id of the sub-menu the choice was made in, or 0 when it was made at the top level or
        // not at all.
        std::int32_t parentTag;
        std::int16_t subIndex;
    };
    // The actions count from 0 and the results from 1: at(3) is "Coller", item 4. In the last step
    // at(2) is "Taille", item 3, and at(4) in it is "12", item 5 of menu 251.
    const std::vector<Step> steps = {
        {"dismissed", [](QMenu* popup) { QTest::keyClick(popup, Qt::Key_Escape); }, 0, 0, 0},
        {"top-level item",
         [](QMenu* popup) {
             popup->setActiveAction(popup->actions().at(3));
             QTest::keyClick(popup, Qt::Key_Return);
         },
         4, 0, 0},
        {"a size",
         [](QMenu* popup) {
             popup->setActiveAction(popup->actions().at(2));
             // Opens the sub-menu, so that its own item can then be made active and chosen.
             QTest::keyClick(popup, Qt::Key_Right);
             QMenu* sub = popup->actions().at(2)->menu();
             sub->setActiveAction(sub->actions().at(4));
             QTest::keyClick(sub, Qt::Key_Return);
         },
         3, 251, 5},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        testing_views::PopupChooser chooser([&](QWidget* popup) {
            auto* shown = qobject_cast<QMenu*>(popup);
            // An ASSERT leaves just this lambda, not the test, so Acted is checked once the pop-up
            // has closed.
            ASSERT_NE(shown, nullptr);
            step.act(shown);
        });
        // Start at -1, so the zeros expected from the first two steps prove that DisplayPopUp
        // writes both values even when they have nothing to tell.
        std::int32_t parentTag = -1;
        std::int16_t subIndex = -1;
        EXPECT_EQ(menu.DisplayPopUp(PanePoint{10, 10}, nullptr, nullptr, parentTag, subIndex), step.result);
        EXPECT_EQ(parentTag, step.parentTag);
        EXPECT_EQ(subIndex, step.subIndex);
        EXPECT_TRUE(chooser.Acted());
    }
    // The chosen items' own actions ran too, each in its own menu.
    EXPECT_EQ(menu.selected, std::vector<std::int16_t>{4});
    EXPECT_EQ(sizes.selected, std::vector<std::int16_t>{5});
}

}  // namespace

// Knows commands 1 to 4 and 6, 2 disabled, 3 marked; 4 has a menu-bar title.
class CommandMenuHandler : public CPCommandHandler {
public:
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override {
        enabled = command != 2;
        marked = command == 3;
        // 6 is known here but absent from the test's list, so it must not appear in the menu. 5 is
        // listed but unknown, and is left out for that.
        return (command >= 1 && command <= 4) || command == 6;
    }
    bool ProcessCommand(std::int32_t) override { return true; }
    StringPtr GetCommandText(std::int32_t command, StringPtr text) override {
        // A length of 0 makes an empty Pascal string, which says that the handler has no title for
        // the command and lets the fallback give one.
        text[0] = 0;
        if (command == 4)
            P("Quatre").CopyTo(text);
        return text;
    }
};

TEST_F(MenuTest, ACommandMenuShowsTheKnownCommandsInGroupsAndGivesTheChosenOne) {
    testing_views::PaneHost host(300, 200);
    CommandMenuHandler handler;
    CPMenu menu;
    // The group of 5 alone shows nothing: one separator between the groups that do.
    const std::vector<std::int32_t> commands{0, 1, 2, 0, 5, 0, 3, 4, 0};
    const auto fallback = [](std::int32_t command, StringPtr title) {
        P("C" + std::to_string(command)).CopyTo(title);
    };
    // A 0 in the list closes a group. The leading and trailing ones give no separator, and the two
    // around the unknown 5 fall together into one.
    const std::vector<std::int32_t> items = AppendCommandItems(menu, handler, commands, fallback);
    // One entry for each item shown, with 0 at the separator's place, so the item at position n of
    // the menu has its command in items[n].
    EXPECT_EQ(items, (std::vector<std::int32_t>{1, 2, 0, 3, 4}));
    EXPECT_EQ(Shown(menu), (std::vector<std::string>{"C1", "(C2)", "-", "*C3", "Quatre"}));

    testing_views::PopupChooser chooser([](QWidget* popup) {
        auto* shown = qobject_cast<QMenu*>(popup);
        ASSERT_NE(shown, nullptr);
        // Position 3 is "*C3", and items[3] is 3, so the call below must return the command 3 and
        // not the item's place, which is 4.
        shown->setActiveAction(shown->actions().at(3));
        QTest::keyClick(shown, Qt::Key_Return);
    });
    EXPECT_EQ(PopUpCommandMenu(menu, items, nullptr, PanePoint{10, 10}), 3);
    ASSERT_TRUE(chooser.Acted());

    CPMenu empty;
    EXPECT_EQ(PopUpCommandMenu(empty, {}, nullptr, PanePoint{10, 10}), 0) << "nothing to offer, nothing pops up";
}
