/*
 * Tests a menu register together with the Qt menus it drives, usually by changing a menu through
 * the register and then comparing what the register reports with what Qt shows. The two can
 * differ: Qt doubles ampersands, may withhold a clashing key, and shows application items such as
 * "Quitter" that the register does not count. A menu has an id chosen by the caller and a
 * reference handed out when it is made, while items go by a position counted from 1. The Qt side
 * sits in one shared manager, so the fixture resets it around every test. The last tests walk
 * whole sets of menu definitions for clashing mnemonics and keys.
 */
#include "framework/views/CPMenuBar.h"

#include "framework/foundation/text/CPPString.h"
#include "framework/views/CPMenuDefinitions.h"
#include "platform/time/Timer.h"

#include "tests/framework/views/WindowRecorders.h"
#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using testing_pstring::Bytes;
using testing_pstring::P;
using testing_windows::BarTitles;
using testing_windows::MenuOfRef;
using testing_windows::Shown;

using Strings = std::vector<std::string>;

// Gives each test a fresh register over a freshly reset shared manager, with helpers that read the
// register back as plain values.
class MenuBarTest : public ::testing::Test {
protected:
    // The application must exist before any Qt menu does, and the reset comes before the new bar,
    // which would otherwise start on menus left by an earlier test.
    MenuBarTest() {
        platform::EnsureApplication();
        platform::CocoaMenuBar::SharedManager().Reset();
        bar = std::make_unique<CPMenuBar>();
    }
    // The bar goes first, while the manager still has its menus; the reset then leaves nothing for
    // the next test.
    ~MenuBarTest() override {
        bar.reset();
        platform::CocoaMenuBar::SharedManager().Reset();
    }

    // Lists the ids in bar order. Indexes run from 1 up to and including CountMenus().
    std::vector<std::int32_t> IDs() {
        std::vector<std::int32_t> ids;
        for (std::int32_t index = 1; index <= bar->CountMenus(); ++index) {
            std::int32_t ref = 0;
            bar->GetMenuAtIndex(index, ref);
            ids.push_back(bar->GetMenuIDOf(ref));
        }
        return ids;
    }
    // A missing id is reported but does not stop the test; the caller then gets reference 0.
    std::int32_t Ref(std::int32_t menuID) {
        std::int32_t ref = 0;
        EXPECT_TRUE(bar->GetMenuRef(menuID, ref)) << menuID;
        return ref;
    }
    // Returns the register's own bytes, so accents are in Mac Roman (\xC9 is the ellipsis) and not
    // in UTF-8 as in Shown. A position outside the menu gives an empty string.
    std::string Name(std::int32_t ref, std::int16_t position) {
        Str255 name;
        bar->GetMenuItemName(ref, position, name);
        return Bytes(name);
    }

    std::unique_ptr<CPMenuBar> bar;
};

// The permanent menus are the one case where index, reference and id agree, 1 to 4.
TEST_F(MenuBarTest, AfterStartTheRegisterHoldsTheFourPermanentMenus) {
    EXPECT_EQ(bar->CountMenus(), 4);
    for (std::int32_t index = 1; index <= 4; ++index) {
        std::int32_t ref = 0;
        EXPECT_TRUE(bar->GetMenuAtIndex(index, ref));
        EXPECT_EQ(ref, index);
        EXPECT_EQ(bar->GetMenuIDOf(ref), index);
    }
    // Starting from -5 shows that 0 is really written. An index past the end still returns true,
    // so callers have to look at the reference; an unknown id returns false.
    std::int32_t ref = -5;
    EXPECT_TRUE(bar->GetMenuAtIndex(9, ref));
    EXPECT_EQ(ref, 0);
    EXPECT_FALSE(bar->GetMenuRef(2000, ref));
    EXPECT_EQ(ref, 0);
    EXPECT_EQ(bar->GetMenuIDOf(77), 0);
    // Menu 3 shows the windows' definition; menu 4 has the about item, outside the register.
    EXPECT_EQ(Shown(MenuOfRef(3)), (Strings{"Environnement graphique", "Convertisseur Euro", "-", "Groupe de comptes"}));
    EXPECT_EQ(bar->CountMenuItems(4), 0);
    EXPECT_EQ(Shown(MenuOfRef(4)), Strings{"À propos de Quillora…\tF1"});
    // "Quitter" is shown in menu 1 but not counted: the register knows nothing of the
    // application's own items.
    EXPECT_EQ(bar->CountMenuItems(1), 0);
    EXPECT_EQ(Shown(MenuOfRef(1)), Strings{"Quitter\tCtrl+Q"});
}

// Each insert goes directly before the menu with id 3, so 2100 lands after 2000. AddMenu appends
// at the end. References follow the order of creation and not the place: 5, 6, 7.
TEST_F(MenuBarTest, InsertedMenusGoBeforeTheirPlaceAndGoAwayFrom128) {
    EXPECT_EQ(bar->InsertMenuFromDefinition(2000, 2000, 3), 5);
    EXPECT_EQ(bar->InsertMenuFromDefinition(2100, 2100, 3), 6);
    EXPECT_EQ(bar->AddMenu(P("Extras"), 1102), 7);
    EXPECT_EQ(IDs(), (std::vector<std::int32_t>{1, 2, 2000, 2100, 3, 4, 1102}));
    // Before an id nobody has: nothing.
    EXPECT_EQ(bar->InsertMenu(P("Perdu"), 3000, 42), 0);
    EXPECT_EQ(bar->CountMenus(), 7);
    // The limit applies to ids and not to references: 2000, 2100 and 1102 go, 1 to 4 stay.
    bar->RemoveMenusFrom128();
    EXPECT_EQ(IDs(), (std::vector<std::int32_t>{1, 2, 3, 4}));
    // References are never given twice.
    EXPECT_EQ(bar->AddMenu(P("Suivi"), 2500), 8);
}

TEST_F(MenuBarTest, ItemsTakeTheShortcutInLowerCaseWithTheirModifiers) {
    const std::int32_t ref = bar->AddMenu(P("Essai"), 200);
    struct Case {
        const char* title;
        unsigned char shortcut;
        std::uint16_t modifiers;
        QKeySequence key;
        unsigned char keptShortcut;
        std::uint16_t keptModifiers;
    };
    // The modifier bits can be read off the rows: 256 (0x100) gives Ctrl, 768 adds 0x200 for
    // Shift, 2304 is 0x800 + 0x100 for Alt with Ctrl, and 0x1800 is 0x1000 + 0x800 for Meta with
    // Alt and no Ctrl. The last row has no shortcut, so its modifiers are dropped too and read
    // back as 0.
    const Case cases[] = {
        {"Ouvrir", 'O', 256, QKeySequence(Qt::CTRL | Qt::Key_O), 'o', 256},
        {"Nouvelles", 'N', 2304, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N), 'n', 2304},
        {"Masquer", '-', 768, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Minus), '-', 768},
        {"Cotes", '=', 0x1800, QKeySequence(Qt::META | Qt::ALT | Qt::Key_Equal), '=', 0x1800},
        {"Sans", 0, 256, QKeySequence(), 0, 0},
    };
    std::int16_t position = 0;
    for (const Case& c : cases) {
        ++position;
        bar->AddMenuItem(ref, P(c.title), 100 + position, c.shortcut, c.modifiers);
        const QAction* item = MenuOfRef(ref)->actions().at(position - 1);
        EXPECT_EQ(item->shortcut(), c.key) << c.title;
        std::int32_t command = 0;
        // Both start at 9, a value no case expects, so a call that writes nothing would be
        // noticed.
        unsigned char shortcut = 9;
        std::uint16_t modifiers = 9;
        bar->GetMenuItemCommand(ref, position, &command, &shortcut, &modifiers);
        EXPECT_EQ(command, 100 + position);
        EXPECT_EQ(shortcut, c.keptShortcut) << c.title;
        EXPECT_EQ(modifiers, c.keptModifiers) << c.title;
    }
    // Set as given, an upper-case letter also needs Shift.
    bar->SetMenuItem(ref, 1, 300, 'O', 256);
    EXPECT_EQ(MenuOfRef(ref)->actions().at(0)->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    // An empty title is a separator.
    bar->AddMenuItem(ref, P(""), 55, 'X', 256);
    EXPECT_TRUE(MenuOfRef(ref)->actions().back()->isSeparator());
    // Five cases and the separator: separators added to the register take a position and are
    // counted.
    EXPECT_EQ(bar->CountMenuItems(ref), 6);
}

TEST_F(MenuBarTest, PlacesOutsideAMenuChangeNothingAndReadAsNone) {
    const std::int32_t ref = bar->AddMenu(P("Essai"), 200);
    bar->AddMenuItem(ref, P("Un"), 7, 0, 0);
    // The menu has one item, so 1 is the only valid position. These are the one before it, the one
    // just after, one far beyond and a negative one.
    for (std::int16_t outside : {0, 2, 50, -3}) {
        Str255 name;
        EXPECT_FALSE(bar->GetMenuItemName(ref, outside, name)) << outside;
        EXPECT_EQ(name[0], 0);
        std::int32_t command = 9;
        // An output the caller does not want may be passed as null.
        bar->GetMenuItemCommand(ref, outside, &command, nullptr, nullptr);
        EXPECT_EQ(command, -1) << outside;
        bar->SetMenuItemName(ref, outside, P("X"));
        bar->SetMenuItem(ref, outside, 1, 'A', 256);
        bar->SetMenuItemEnabledAndState(ref, outside, false, true);
        bar->RemoveMenuItem(ref, outside);
    }
    EXPECT_EQ(Shown(MenuOfRef(ref)), Strings{"Un"});
    // A reference that names nothing.
    EXPECT_EQ(bar->CountMenuItems(999), -1);
    bar->AddMenuItem(999, P("Perdu"), 1, 0, 0);
    std::int16_t position = 0;
    // Command 7 does exist, in the menu made above, so the false answer comes from the reference
    // alone.
    EXPECT_FALSE(bar->FindCommandInMenu(999, 7, position));
}

// A sub-menu's reference is its parent's times 100 plus its number within the parent: 5 gives 501,
// then 502. An unknown parent gives 0.
TEST_F(MenuBarTest, SubMenusTakeReferencesFromTheirParents) {
    EXPECT_EQ(bar->AddMenu(P("Groupe"), 1000), 5);
    EXPECT_EQ(bar->AddSubMenu(5, P("Articles")), 501);
    EXPECT_EQ(bar->AddSubMenu(5, P("Clients")), 502);
    EXPECT_EQ(bar->AddSubMenu(42, P("Perdu")), 0);
    bar->AddMenuItem(502, P("Liste des clients"), 2117, 0, 0);
    // The parent counts one item per sub-menu, named by the sub-menu's title. What is added inside
    // 502 does not raise the parent's count.
    EXPECT_EQ(bar->CountMenuItems(5), 2);
    EXPECT_EQ(bar->CountMenuItems(502), 1);
    EXPECT_EQ(Name(5, 2), "Clients");
}

TEST_F(MenuBarTest, CommandsAreFoundInTheTopLevelMenusOnly) {
    // The first menu made after the four permanent ones has reference 5, so its sub-menus are 501
    // to 513 and ref * 100 + 8 is 508.
    const std::int32_t ref = bar->InsertMenuFromDefinition(1000, 1000, 3);
    // Thirteen sub-menus, each filled from its definition.
    EXPECT_EQ(bar->CountMenuItems(ref), 30);
    EXPECT_EQ(bar->CountMenuItems(ref * 100 + 1), 4);
    EXPECT_EQ(Shown(MenuOfRef(ref * 100 + 8)), (Strings{"Suivi de l'épargne", "-", "Encours de l'épargne"}));
    EXPECT_EQ(Shown(MenuOfRef(ref * 100 + 12)), (Strings{"Trésorerie globale", "Portefeuille global", "-", "Echéancier"}));
    std::int32_t found = 0;
    std::int16_t position = 0;
    EXPECT_TRUE(bar->FindCommand(2028, found, position));
    EXPECT_EQ(found, ref);
    EXPECT_EQ(position, 1);
    EXPECT_TRUE(bar->FindCommand(2303, found, position));
    EXPECT_EQ(position, 23);
    // Only "Clients > Liste des clients" carries it.
    EXPECT_FALSE(bar->FindCommand(2117, found, position));
}

// Definition 139 has an entry that opens 139 again. The inner menu is made, so its reference is
// valid, but it stays empty; filling it as well would never end.
TEST_F(MenuBarTest, AMenuNamingItselfIsFilledOnce) {
    const std::int32_t ref = bar->InsertMenuFromDefinition(139, 139, 3);
    EXPECT_EQ(Shown(MenuOfRef(ref)), (Strings{"Import texte…", "-", "Import compte…", "Import QIF"}));
    EXPECT_EQ(bar->CountMenuItems(ref * 100 + 1), 0);
    // The result is -1 although the sub-menu is made and filled, so it is reached through its
    // computed reference, ref * 100 + 2.
    EXPECT_EQ(bar->AddSubMenuFromDefinition(ref, P("Exporter"), 140), -1);
    EXPECT_EQ(bar->CountMenuItems(ref * 100 + 2), 3);
    EXPECT_EQ(bar->CountMenuItems(ref), 5);
}

TEST_F(MenuBarTest, ReloadingEmptiesThenRebuildsInDefinitionOrder) {
    // Mind the argument order: filling takes the definition and then the reference, reloading
    // takes the reference and then the definition.
    bar->FillMenuFromDefinition(131, 1);
    bar->AddMenuItem(1, P("En plus"), 77, 0, 0);
    bar->ReloadMenuFromDefinition(1, 130);
    // Seven are counted but nine shown. The separator after "Annuler" belongs to the definition
    // and counts; the one before "Quitter", and "Quitter" itself, belong to the application and do
    // not.
    EXPECT_EQ(bar->CountMenuItems(1), 7);
    EXPECT_EQ(Shown(MenuOfRef(1)), (Strings{"Annuler\tCtrl+Z", "-", "Couper\tCtrl+X", "Copier\tCtrl+C", "Coller\tCtrl+V",
                                            "Effacer", "Tout sélectionner\tCtrl+A", "-", "Quitter\tCtrl+Q"}));
    // With nothing left above it, "Quitter" stands without its separator.
    bar->ClearMenu(1);
    EXPECT_EQ(bar->CountMenuItems(1), 0);
    EXPECT_EQ(Shown(MenuOfRef(1)), Strings{"Quitter\tCtrl+Q"});
}

TEST_F(MenuBarTest, AnAmpersandInATitleIsShownAsItIs) {
    bar->ReloadMenuFromDefinition(1, 129);
    std::int32_t ref = 0;
    std::int16_t position = 0;
    ASSERT_TRUE(bar->FindCommand(1026, ref, position));
    // The register keeps the single ampersand; doubling happens only in the text handed to Qt.
    EXPECT_EQ(Name(ref, position), "Placements & emprunts\xC9");
    // Qt would take "&" for a mnemonic mark.
    EXPECT_TRUE(MenuOfRef(ref)->actions().at(position - 1)->text().contains(QStringLiteral("&& emprunts…")));
    const std::int32_t loans = bar->AddMenu(P("Pr\x90ts & Placements"), 52);
    EXPECT_TRUE(MenuOfRef(loans)->title().contains(QStringLiteral("&& ")));
    // TitleOfMenuText undoes the doubling, so titles can be compared as they were given.
    EXPECT_EQ(platform::TitleOfMenuText(MenuOfRef(loans)->title()), QStringLiteral("Prêts & Placements"));
    bar->SetMenuItemName(ref, position, P("A & B"));
    EXPECT_EQ(Name(ref, position), "A & B");
}

// A handler that renames command items through the menu bar.
class Renaming : public CPCommandHandler {
public:
    // Both overrides only satisfy the interface; the test uses the text methods inherited from the
    // base class.
    bool ValidateCommand(std::int32_t, bool&, bool&) override { return false; }
    bool ProcessCommand(std::int32_t) override { return false; }
};

TEST_F(MenuBarTest, CommandTextsReachTheFirstMenuHoldingTheCommand) {
    const std::int32_t list = bar->InsertMenuFromDefinition(2100, 2100, 3);
    const std::int32_t portfolio = bar->InsertMenuFromDefinition(2110, 2110, 3);
    // The handler is given no menu bar; it finds the current one by itself, which is why the texts
    // vanish once the bar is reset below.
    Renaming handler;
    handler.SetCommandText(3100, P("Nouvelle op\x8Eration\xC9"));
    EXPECT_EQ(Name(list, 1), "Nouvelle op\x8Eration\xC9");
    // The second menu's item keeps its title: the search ends at the first menu that carries the
    // command.
    EXPECT_EQ(Name(portfolio, 3), "Op\x8Erations sur liquidit\x8Es\xC9");
    Str255 text;
    EXPECT_EQ(Bytes(handler.GetCommandText(3100, text)), "Nouvelle op\x8Eration\xC9");
    EXPECT_EQ(Bytes(handler.GetCommandText(4242, text)), "");
    // Once the menu bar goes, nothing carries any command.
    bar.reset();
    EXPECT_EQ(Bytes(handler.GetCommandText(3100, text)), "");
}

// Answers commands 2 (enabled, marked) and 3 (disabled).
class Updating : public CPCommandHandler {
public:
    // Returning false means the handler has no answer, and both outputs are left untouched.
    // Command 2 sets both to true, command 3 both to false.
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override {
        if (command != 2 && command != 3)
            return false;
        enabled = command == 2;
        marked = command == 2;
        return true;
    }
    bool ProcessCommand(std::int32_t) override { return false; }
};

TEST_F(MenuBarTest, UpdatingTakesEachItemsStateFromTheHandler) {
    bar->ReloadMenuFromDefinition(1, 129);
    // The menu and its item 8 are switched off beforehand. After the update the menu must be
    // enabled again, while item 8 must still be disabled. Shown counts from 0, so that item is
    // shown[7]; it writes a marked item with "*" and a disabled one in brackets.
    bar->EnableMenu(1, false);
    bar->SetMenuItemEnabledAndState(1, 8, false, false);
    Updating handler;
    bar->UpdateMenus(&handler);
    const Strings shown = Shown(MenuOfRef(1));
    EXPECT_EQ(shown[3], "*Nouveau compte…");
    EXPECT_EQ(shown[4], "(Ouvrir un compte…\tCtrl+O)");
    EXPECT_EQ(shown[7], "(Fermer\tCtrl+W)");
    EXPECT_TRUE(platform::CocoaMenuBar::SharedManager().IsMenuEnabled(1));
}

TEST_F(MenuBarTest, ADisplaySwapShowsInEveryDocumentWindow) {
    testing_windows::Log log;
    testing_windows::RecordingWindow first(&log, nullptr, cp_window::kDocument, 6);
    testing_windows::RecordingWindow second(&log, nullptr, cp_window::kDocument, 6);
    testing_windows::RecordingWindow panel(&log, nullptr, cp_window::kFloatingPanel, 6);
    bar->ReloadMenuFromDefinition(1, 129);
    bar->ReloadMenuFromDefinition(2, 130);
    // Installed only to be taken away: "Groupe" must be missing from the titles after the swap.
    bar->InsertMenuFromDefinition(1000, 1000, 3);

    // The display swap.
    bar->RemoveMenusFrom128();
    bar->ReloadMenuFromDefinition(1, 129);
    bar->ReloadMenuFromDefinition(2, 2150);
    bar->InsertMenuFromDefinition(2000, 2000, 3);
    bar->InsertMenuFromDefinition(2100, 2100, 3);
    const Strings titles{"Fichier", "Édition", "Compte", "Liste", "Fenêtres", "Aide"};
    EXPECT_EQ(BarTitles(first.Widget()), titles);
    EXPECT_EQ(BarTitles(second.Widget()), titles);
    // menuWidget() only looks, whereas QMainWindow::menuBar() would create an empty bar and hide
    // the difference between a panel and a document window.
    EXPECT_EQ(panel.Widget()->menuWidget(), nullptr);

    EXPECT_EQ(bar->CountMenuItems(1), 25);
    const Strings file = Shown(MenuOfRef(1));
    // 25 counted items, a separator and "Quitter" make 27. The assertion also guards the two index
    // reads that follow.
    ASSERT_EQ(file.size(), 27u);
    EXPECT_EQ(file[25], "-");
    EXPECT_EQ(file[26], "Quitter\tCtrl+Q");
    bar->ReloadMenuFromDefinition(1, 129);
    EXPECT_EQ(Shown(MenuOfRef(1)).back(), "Quitter\tCtrl+Q");
    // The definitions' own "Quitter" leaves no second one.
    bar->ReloadMenuFromDefinition(1, 9101);
    const Strings ending = Shown(MenuOfRef(1));
    EXPECT_EQ(std::count(ending.begin(), ending.end(), "Quitter\tCtrl+Q"), 1);
    EXPECT_EQ(ending.back(), "Quitter\tCtrl+Q");
    EXPECT_EQ(bar->CountMenuItems(1), 14);

    EXPECT_EQ(Shown(MenuOfRef(4)), Strings{"À propos de Quillora…\tF1"});
    EXPECT_EQ(Shown(MenuOfRef(2)).back(), "Suivant\tCtrl+G");
    // This call brings "Préférences…" to the end of menu 2 behind its own separator; just before
    // it, the last item was still "Suivant".
    platform::CocoaMenuBar::SharedManager().SetApplicationCommands(nullptr, 9999);
    const Strings edit = Shown(MenuOfRef(2));
    EXPECT_EQ(edit[edit.size() - 2], "-");
    EXPECT_EQ(edit.back(), "Préférences…");
    EXPECT_EQ(bar->CountMenuItems(2), 37);
    std::int32_t ref = 0;
    std::int16_t position = 0;
    // Items the application adds stay out of the register, so a search there does not find their
    // commands.
    EXPECT_FALSE(bar->FindCommand(9999, ref, position));
    EXPECT_FALSE(bar->FindCommand(1, ref, position));
}

// Choosing an item may take its own menu away (the command shows another display, which brings
// its own menus): the menu and the item stay until the item's handling is over, then go.
TEST_F(MenuBarTest, AMenuTakenAwayByItsOwnItemGoesOnceTheItemIsDone) {
    bar->InsertMenuFromDefinition(1000, 1000, 3);
    QMenu* groupe = MenuOfRef(Ref(1000));
    ASSERT_NE(groupe, nullptr);
    // An item of a sub-menu, as "Groupe" › "Activité" › "Budget" is.
    QMenu* sub = nullptr;
    // No break, so the last sub-menu of the group menu is the one used.
    for (QAction* item : groupe->actions())
        if (item->menu() != nullptr)
            sub = item->menu();
    ASSERT_NE(sub, nullptr);
    QAction* chosen = sub->actions().front();
    // A QPointer turns null when its object is destroyed, so the objects' fate can be read without
    // touching freed memory.
    QPointer<QMenu> menu(groupe);
    QPointer<QMenu> subMenu(sub);
    QPointer<QAction> item(chosen);
    bool alive = false;
    // Runs inside trigger(), while Qt is still handling the item. Whether the objects are alive
    // has to be recorded here, since a check after trigger() could not tell when they went.
    QObject::connect(chosen, &QAction::triggered, [&] {
        bar->RemoveMenusFrom128();
        alive = !menu.isNull() && !subMenu.isNull() && !item.isNull();
    });
    chosen->trigger();
    EXPECT_TRUE(alive) << "the menu went under its own item";
    // The register forgets the menu at once, even though the Qt objects are still waiting to be
    // deleted.
    const std::vector<std::int32_t> ids = IDs();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 1000), 0);
    // No event loop runs in this test, so the postponed deletions are delivered by hand, for all
    // receivers.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(menu.isNull() && subMenu.isNull() && item.isNull()) << "the menu stays once the item is done";
}

// The letter after "&" in a title as Qt shows it, lower case; 0 without a mnemonic.
QChar Mnemonic(const QString& text) {
    // Stopping one short of the end keeps text[i + 1] valid; a lone "&" as the last character is
    // no mnemonic, and an empty text skips the loop.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] != QLatin1Char('&'))
            return text[i + 1].toLower();
        // Steps over the second half of "&&", which would otherwise be read as a mark. In "A &&
        // &B" the pair at 2 and 3 is skipped and the mark at 5 gives "b".
        ++i;
    }
    return QChar();
}

// Every visible titled item of the menu, and of its sub-menus in turn.
void CheckMnemonics(const QMenu* menu) {
    SCOPED_TRACE(menu->title().toStdString());
    // Kept per call, so a sub-menu may use the same letters as its parent.
    std::vector<QChar> letters;
    for (const QAction* item : menu->actions()) {
        if (item->isSeparator() || !item->isVisible())
            continue;
        const QChar letter = Mnemonic(item->text());
        if (letter.isNull()) {
            // Only when the others took every letter of its title.
            for (const QChar c : platform::TitleOfMenuText(item->text()).toLower()) {
                // Only plain a to z can be asked for. An item whose title has nothing else but
                // accented letters may go without a mnemonic.
                if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) {
                    // The list holds the letters of the items above this one only, so the check
                    // also requires that letters are given out from top to bottom.
                    EXPECT_NE(std::count(letters.begin(), letters.end(), c), 0) << item->text().toStdString();
                }
            }
        } else {
            EXPECT_EQ(std::count(letters.begin(), letters.end(), letter), 0) << item->text().toStdString();
            letters.push_back(letter);
        }
        if (item->menu() != nullptr)
            CheckMnemonics(item->menu());
    }
}

TEST_F(MenuBarTest, TitlesAndItemsTakeMnemonicsWithoutClashes) {
    testing_windows::Log log;
    testing_windows::RecordingWindow window(&log, nullptr, cp_window::kDocument, 6);
    bar->ReloadMenuFromDefinition(1, 129);
    bar->ReloadMenuFromDefinition(2, 2150);
    bar->InsertMenuFromDefinition(1000, 1000, 3);
    bar->InsertMenuFromDefinition(2000, 2000, 3);
    bar->InsertMenuFromDefinition(2100, 2100, 3);
    std::vector<QString> titles;
    for (const QAction* menu : window.Widget()->menuBar()->actions())
        titles.push_back(menu->text());
    // Letters go from left to right. "Fichier" takes F, so "Fenêtres" moves on to e; "Édition"
    // starts with an accented letter and takes d.
    EXPECT_EQ(titles, (std::vector<QString>{"&Fichier", "É&dition", "&Groupe", "&Compte", "&Liste", "F&enêtres",
                                            "&Aide"}));
    // Titles read back without their marks.
    EXPECT_EQ(BarTitles(window.Widget()),
              (Strings{"Fichier", "Édition", "Groupe", "Compte", "Liste", "Fenêtres", "Aide"}));
    for (const QAction* menu : window.Widget()->menuBar()->actions())
        CheckMnemonics(menu->menu());
    // The marks exist only in Qt's text; the register's name has none.
    EXPECT_EQ(Name(1, 8), "Fermer");

    // Alt and the letter open the menu, as on the desktop.
    window.Show();
    // The key press is meant for an active window, so without one the rest of the test would prove
    // nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.Widget()));
    QTest::keyClick(window.Widget(), Qt::Key_F, Qt::AltModifier);
    QWidget* open = QApplication::activePopupWidget();
    EXPECT_EQ(open, MenuOfRef(1));
    // An open popup would keep the keyboard to itself and disturb whatever runs next.
    if (open != nullptr)
        open->close();
}

// Two items holding one key would cancel each other: the first in the bar's order holds it,
// whichever came first, and the other gets it back when the first goes, with its menu or alone.
TEST_F(MenuBarTest, AKeyIsHeldByTheFirstItemInTheBarsOrder) {
    const QKeySequence one(Qt::CTRL | Qt::Key_1);
    // The two flags give four rounds: when the first menu's item is added, and whether it goes
    // alone or with its menu.
    for (const bool firstAddedLast : {false, true}) {
        for (const bool itemRemovedAlone : {false, true}) {
            SCOPED_TRACE(std::string(firstAddedLast ? "added last" : "added first") +
                         (itemRemovedAlone ? ", item removed" : ", menu removed"));
            // Each round starts over as the fixture does. The assignment destroys the previous bar
            // only after the new one has been built.
            platform::CocoaMenuBar::SharedManager().Reset();
            bar = std::make_unique<CPMenuBar>();
            // Both go before menu 3, so "Suivi" stands left of "Graphique" in every round,
            // whenever its item is added.
            const std::int32_t first = bar->InsertMenu(P("Suivi"), 2500, 3);
            const std::int32_t second = bar->InsertMenu(P("Graphique"), 133, 3);
            if (!firstAddedLast)
                bar->AddMenuItem(first, P("Pr\x8Evu"), 4001, '1', 256);
            bar->AddMenuItem(second, P("Courbes"), 910, '1', 256);
            bar->AddMenuItem(second, P("Aires"), 911, '2', 256);
            if (firstAddedLast)
                bar->AddMenuItem(first, P("Pr\x8Evu"), 4001, '1', 256);
            EXPECT_EQ(MenuOfRef(first)->actions().at(0)->shortcut(), one);
            EXPECT_TRUE(MenuOfRef(second)->actions().at(0)->shortcut().isEmpty());
            EXPECT_EQ(MenuOfRef(second)->actions().at(1)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_2));
            // Qt's item has lost the key, but the register still reports it. The expected return
            // of the key below rests on that memory.
            unsigned char shortcut = 0;
            bar->GetMenuItemCommand(second, 1, nullptr, &shortcut, nullptr);
            EXPECT_EQ(shortcut, '1') << "the key given stays the item's";
            if (itemRemovedAlone)
                bar->RemoveMenuItem(first, 1);
            else
                bar->RemoveMenu(first);
            EXPECT_EQ(MenuOfRef(second)->actions().at(0)->shortcut(), one);
        }
    }
}

// The shortcuts of a set of installed menus, each one listed once per item holding it.
void CollectKeys(const QMenu* menu, std::vector<std::pair<QKeySequence, std::string>>& keys) {
    // An item that opens a sub-menu adds that menu's keys and none of its own, and a hidden one is
    // skipped with everything under it. The title goes along for the failure message.
    for (const QAction* item : menu->actions()) {
        if (item->isSeparator() || !item->isVisible())
            continue;
        if (item->menu() != nullptr)
            CollectKeys(item->menu(), keys);
        else if (!item->shortcut().isEmpty())
            keys.emplace_back(item->shortcut(), platform::TitleOfMenuText(item->text()).toStdString());
    }
}

// A display installs its own menus (those of one hundred: "Suivi" 2500 with its "Édition" 2501, say;
// one of each title) beside the group's and the account's menus, and a sub-display adds "Détail"
// or "Graphique" (both here, which holds more keys than either). Whatever the definitions give,
// no key is held twice.
TEST_F(MenuBarTest, NoTwoItemsOfMenusInstalledTogetherHoldOneKey) {
    std::int32_t count = 0;
    const CPMenuDefinition* definitions = GetMenuDefinitions(count);
    std::map<std::int32_t, std::map<std::string, std::vector<std::int32_t>>> displays;
    for (std::int32_t i = 0; i < count; ++i) {
        const CPMenuDefinition& definition = definitions[i];
        // The count is tested first, so items[0] is not read from a definition without items.
        const bool lines = definition.count > 0 && definition.items[0].type != CPMenuItemType::kNone;
        // 1000, 2000 and 9000 are installed in every round below, so their own definitions, and
        // the whole hundred from 9000 to 9099, are left out of the displays.
        if (!lines || definition.id < 1000 || definition.id == 1000 || definition.id == 2000 ||
            definition.id / 100 == 90)
            continue;
        // Whole division by 100 groups the ids: 2500 and 2501 both go to display 25. Titles that
        // occur more than once collect their ids in one list.
        displays[definition.id / 100][definition.title].push_back(definition.id);
    }
    // Without this, a filter that let nothing through would make the test pass with nothing
    // compared.
    ASSERT_GE(displays.size(), 20u);
    const std::string file = "Fichier";
    // The literal is split because a hex escape takes in every hex digit after it: unsplit, the
    // "d" would be read as part of the number. \x83 is the Mac Roman "É", as titles are stored in
    // the definitions.
    const std::string edit = "\x83" "dition";
    for (const auto& [hundred, menus] : displays) {
        // There are as many rounds as the longest list of ids sharing a title, and at least one.
        std::size_t alternatives = 1;
        for (const auto& [title, ids] : menus)
            alternatives = std::max(alternatives, ids.size());
        for (std::size_t alternative = 0; alternative < alternatives; ++alternative) {
            SCOPED_TRACE(std::to_string(hundred * 100) + " " + std::to_string(alternative));
            // Shorter lists wrap round. With three rounds, a title with two ids gives its first,
            // second and first again, so each id is used at least once, though not in every
            // combination.
            const auto pick = [&](const std::vector<std::int32_t>& ids) { return ids[alternative % ids.size()]; };
            // A display without its own "Fichier" or "Édition" falls back on the general
            // definition passed as the second argument.
            const auto found = [&](const std::string& title, std::int32_t otherwise) {
                const auto at = menus.find(title);
                return at == menus.end() ? otherwise : pick(at->second);
            };
            // Clears the previous round's menus. Menus 1 and 2 have ids below 128 and stay, so
            // they are reloaded in place.
            bar->RemoveMenusFrom128();
            bar->ReloadMenuFromDefinition(1, found(file, 129));
            bar->ReloadMenuFromDefinition(2, found(edit, 130));
            std::vector<std::int32_t> installed{1000, 2000};
            for (const auto& [title, ids] : menus)
                if (title != file && title != edit)
                    installed.push_back(pick(ids));
            installed.push_back(9000);
            installed.push_back(133);
            for (const std::int32_t id : installed)
                bar->InsertMenuFromDefinition(id, id, 3);
            // Keys are read from Qt's items and not from the register, which goes on reporting a
            // key that its item no longer holds.
            std::vector<std::pair<QKeySequence, std::string>> keys;
            for (std::int32_t index = 1; index <= bar->CountMenus(); ++index) {
                std::int32_t ref = 0;
                bar->GetMenuAtIndex(index, ref);
                CollectKeys(MenuOfRef(ref), keys);
            }
            // Starting b after a compares each pair once and no item with itself.
            for (std::size_t a = 0; a < keys.size(); ++a)
                for (std::size_t b = a + 1; b < keys.size(); ++b)
                    EXPECT_NE(keys[a].first, keys[b].first) << keys[a].second << " and " << keys[b].second
                                                            << " hold " << keys[a].first.toString().toStdString();
        }
    }
}

}  // namespace
