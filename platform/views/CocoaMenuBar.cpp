/*
 * Holds the register of menus as a tree of entries, each naming one Qt menu, and shows the same
 * menus in every attached menu bar. A change edits an entry or its items, then runs a refresh that
 * settles the desktop's own items, the mnemonics and the keys, in that order, because visibility
 * decides which items may claim a key. A change to the top-level list also refills the bars. A
 * chosen item sends its tag to DispatchCommand, which tries the focused view, then the front
 * window, then the application's handler. Indexes from callers count the register's items without
 * the desktop's own.
 */
#include "platform/views/CocoaMenuBar.h"

#include "platform/input/KeyModifiers.h"
#include "platform/text/MacRoman.h"
#include "platform/text/StringBridge.h"
#include "platform/views/CocoaMenuController.h"
#include "platform/views/CocoaWindowController.h"
#include "platform/views/qt/HandlerGuard.h"
#include "platform/views/qt/MenuItems.h"
#include "platform/views/qt/MenuResponder.h"

#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QVariant>

#include <algorithm>
#include <vector>

namespace platform {

namespace {

// The key an item was given is kept in these two properties, apart from its Qt shortcut, because
// GiveKeys may blank the shortcut while another item holds the same key.
constexpr char kShortcutProperty[] = "qlrShortcut";
constexpr char kModifierProperty[] = "qlrModifier";

constexpr int kFileMenuID = 1;
constexpr int kEditMenuID = 2;
constexpr int kHelpMenuID = 4;
// Init gives these menus the ids 1 to 4 in order, so until the register changes the menu with id n
// stands at entries[n - 1].
constexpr int kInitialMenus = 4;
constexpr std::int32_t kQuitCommand = 10;

// Only A to Z change; accented Mac Roman letters pass through as they are.
unsigned char Lowercase(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// The key of an item: the character with the modifiers; an upper-case letter also needs Shift.
QKeySequence KeyOf(unsigned char shortcut, std::uint16_t modifiers) {
    // No character means no key, whatever the modifiers. The empty sequence is what GiveKeys takes
    // as claiming nothing.
    if (shortcut == 0)
        return {};
    const QChar character(MacRomanToUnicode(shortcut));
    Qt::KeyboardModifiers keys;
    if (modifiers & key_modifier::kCommand)
        keys |= Qt::ControlModifier;
    if (modifiers & key_modifier::kShift)
        keys |= Qt::ShiftModifier;
    if (modifiers & key_modifier::kOption)
        keys |= Qt::AltModifier;
    if (modifiers & key_modifier::kControl)
        keys |= Qt::MetaModifier;
    // So 'S' with kCommand gives Ctrl+Shift+S, while 's' with kCommand gives Ctrl+S.
    if (character.isUpper())
        keys |= Qt::ShiftModifier;
    // Qt names letter keys by their upper-case code: 'q' (0x71) becomes 0x51, which is Qt::Key_Q.
    return QKeySequence(QKeyCombination(keys, static_cast<Qt::Key>(character.toUpper().unicode())));
}

// Records the key and sets it at once, without looking for another item that holds it. The caller
// must run Arrange or Refresh afterwards, so that GiveKeys settles duplicates.
void SetKey(QAction* item, unsigned char shortcut, std::uint16_t modifiers) {
    item->setProperty(kShortcutProperty, static_cast<int>(shortcut));
    item->setProperty(kModifierProperty, static_cast<int>(modifiers));
    item->setShortcut(KeyOf(shortcut, modifiers));
    // The menu bar is the application's: its keys work in every window that is not blocked.
    item->setShortcutContext(Qt::ApplicationShortcut);
}

// The key an item was given, whether it holds it or not.
QKeySequence GivenKey(const QAction* item) {
    // An item whose key was set directly, like the about item with F1, has no such property and
    // answers with its present shortcut.
    const QVariant shortcut = item->property(kShortcutProperty);
    if (!shortcut.isValid())
        return item->shortcut();
    return KeyOf(static_cast<unsigned char>(shortcut.toInt()),
                 static_cast<std::uint16_t>(item->property(kModifierProperty).toInt()));
}

// Two items holding one key would cancel each other: the first in the bar's order holds it, as
// the menus are searched from the left, and the others show none until it goes.
void GiveKeys(QMenu* menu, QList<QKeySequence>& taken, QList<const QMenu*>& walked) {
    // The list of walked menus makes sure that a menu reached by two ways, or one that contains
    // itself, is searched once and the recursion ends.
    if (menu == nullptr || walked.contains(menu))
        return;
    walked.append(menu);
    for (QAction* item : menu->actions()) {
        // A hidden item claims no key. That is how Ctrl+Q passes from the hidden "Quitter" to a
        // register item given the same key.
        if (item->isSeparator() || !item->isVisible())
            continue;
        // A sub-menu is searched where it stands, so its items come before those that follow it in
        // the parent menu.
        if (item->menu() != nullptr) {
            GiveKeys(item->menu(), taken, walked);
            continue;
        }
        const QKeySequence key = GivenKey(item);
        const bool holds = !key.isEmpty() && !taken.contains(key);
        if (holds)
            taken.append(key);
        // With two items given Ctrl+S, the first keeps it and the second gets an empty shortcut.
        // The second's properties still say Ctrl+S, so the next walk after the first is gone gives
        // it back.
        const QKeySequence held = holds ? key : QKeySequence();
        if (item->shortcut() != held)
            item->setShortcut(held);
    }
}

// One menu of the register. It owns the entries of its sub-menus but not the Qt menu, which goes
// through DeleteMenus; dropping an entry without that call would leave its menu alive.
struct Entry {
    // Chosen by the caller for a top-level menu and not checked for duplicates; a search by id
    // takes the first in bar order.
    int id = 0;
    // Handed out here: from the counter for a top-level menu, from the parent's reference for a
    // sub-menu.
    int ref = 0;
    QPointer<QMenu> menu;
    // Kept in order of creation, as AddSubMenu numbers the next one from the last.
    std::vector<std::unique_ptr<Entry>> subs;
    // The desktop's own items at the end of the menu, which the register does not count.
    std::vector<QPointer<QAction>> trailing;
};

// A menu goes once the event being handled is done: the command of one of its own items may be
// what takes it away (a display left for another removes its menus), and Qt still uses the menu
// after the item's handler returns.
void DeleteMenus(Entry& entry) {
    // Each menu is made without a Qt parent, so the sub-menus have to be deleted one by one.
    for (auto& sub : entry.subs)
        DeleteMenus(*sub);
    if (entry.menu)
        entry.menu->deleteLater();
}

}  // namespace

struct CocoaMenuBar::Impl {
    CocoaMenuBar* bar = nullptr;
    std::vector<std::unique_ptr<Entry>> entries;
    // The last top-level reference handed out. It only grows until Reset, so the reference of a
    // removed menu is not given to a later one by this counter.
    int menuRef = 0;
    // The windows' bars, not owned. A destroyed bar turns null here and is dropped by SyncBars.
    std::vector<QPointer<QMenuBar>> bars;
    CommandClient* application = nullptr;
    std::int32_t preferencesCommand = 0;
    std::int32_t aboutCommand = 0;
    // This and the four items below are also listed in the trailing items of their menus. They
    // turn null when deleted, which is why RefreshOwn tests them before use.
    QPointer<QAction> quitSeparator;
    QPointer<QAction> quit;
    QPointer<QAction> preferencesSeparator;
    QPointer<QAction> preferences;
    QPointer<QAction> about;

    // Searches depth first, the sub-menus of an entry before the entry itself, and returns the
    // first match.
    static Entry* FindIn(std::vector<std::unique_ptr<Entry>>& list, int ref) {
        for (auto& entry : list) {
            if (!entry->subs.empty())
                if (Entry* found = FindIn(entry->subs, ref))
                    return found;
            if (entry->ref == ref)
                return entry.get();
        }
        return nullptr;
    }
    // Zero is the answer for "no menu" in AddSubMenu and InsertMenu, so it finds nothing here.
    Entry* Find(int ref) { return ref != 0 ? FindIn(entries, ref) : nullptr; }
    Entry* FindTop(int ref) {
        for (auto& entry : entries)
            if (entry->ref == ref)
                return entry.get();
        return nullptr;
    }
    Entry* FindTopByID(int id) {
        for (auto& entry : entries)
            if (entry->id == id)
                return entry.get();
        return nullptr;
    }

    // The register's items of the menu: every item but the desktop's own.
    QList<QAction*> Items(const Entry& entry) const {
        // A copy of the action list, so a caller may remove items from the menu while going
        // through it.
        QList<QAction*> items = entry.menu ? entry.menu->actions() : QList<QAction*>();
        for (const QPointer<QAction>& own : entry.trailing)
            items.removeAll(own.data());
        return items;
    }
    QAction* Item(int ref, int index) {
        Entry* entry = Find(ref);
        if (entry == nullptr)
            return nullptr;
        const QList<QAction*> items = Items(*entry);
        // Position 0 in a menu 1 that holds just its separator and "Quitter" is therefore no item
        // at all.
        return index >= 0 && index < items.size() ? items.at(index) : nullptr;
    }
    // Before the desktop's own items.
    void Put(Entry& entry, QAction* item) {
        // Stays null when the menu has none of the desktop's items, and insertAction then appends.
        // In a fresh menu 1 the new item lands before the separator, at index 0.
        QAction* before = nullptr;
        for (const QPointer<QAction>& own : entry.trailing)
            if (own && entry.menu->actions().contains(own.data())) {
                before = own;
                break;
            }
        entry.menu->insertAction(before, item);
    }
    void RemoveItem(Entry& entry, QAction* item) {
        // Taken out at once, so that counts and positions are right even though the deletion comes
        // later.
        entry.menu->removeAction(item);
        // A sub-menu's item is the sub-menu's, which stays registered. Like a menu, an item goes
        // once the event being handled is done: it may be the one chosen.
        if (item->parent() == entry.menu)
            item->deleteLater();
    }

    // Makes a menu without a parent and ties both handlers to its life. Items are validated on
    // opening, so their state may be out of date while the menu is closed.
    QMenu* NewMenu(const QString& title) {
        auto* menu = new QMenu(MenuText(title));
        QObject::connect(menu, &QMenu::aboutToShow, menu, [this, menu] {
            // Items may have come through the menu's own controller since.
            AssignMnemonics(menu->actions());
            Validate(menu);
        });
        // Closed menus leave every item enabled, so that a key reaches the command's own check.
        QObject::connect(menu, &QMenu::aboutToHide, menu, [menu] {
            for (QAction* item : menu->actions())
                if (!item->isSeparator() && item->isVisible())
                    item->setEnabled(true);
        });
        return menu;
    }
    QAction* NewItem(QMenu* menu, const QString& title, std::int32_t command) {
        QAction* item = NewMenuItem(menu, title, command);
        // The tag is read when the item is chosen, not when it is made, so a command changed later
        // by SetItemTag is the one sent.
        QObject::connect(item, &QAction::triggered, menu, [this, item] { bar->DispatchCommand(ItemTag(item)); });
        return item;
    }

    // The command's state from the window in front, else from the application; false when
    // nobody knows it.
    bool ValidateInFront(std::int32_t command, bool& enabled, bool& marked) {
        // A focused view counts as an answer in any case. What it leaves untouched keeps the value
        // the caller passed in, so callers must set both flags first.
        if (MenuResponder* responder = FocusedMenuResponder()) {
            responder->ValidateMenuItem(command, enabled, marked);
            return true;
        }
        if (CocoaWindowController_* front = CocoaWindowController_::FrontController())
            return front->ValidateMenuItem(command, enabled, marked);
        CommandClient* handler = application;
        if (handler == nullptr)
            return false;
        return GuardedResult("validation d'une commande", false,
                             [&] { return handler->CommandValidate(command, enabled, marked); });
    }

    void Validate(QMenu* menu) {
        for (QAction* item : menu->actions()) {
            if (item->isSeparator() || item->menu() != nullptr || !item->isVisible())
                continue;
            // The starting values matter: a responder that says nothing leaves the item enabled
            // and its mark as it was.
            bool enabled = true;
            bool marked = ItemMark(item);
            if (ValidateInFront(ItemTag(item), enabled, marked)) {
                item->setEnabled(enabled);
                SetItemMark(item, marked);
            } else {
                item->setEnabled(true);
            }
        }
    }

    // Registers a menu at a place from 0 to the number of entries. It does not touch the bars: the
    // caller runs SyncBars afterwards, or the menu is not shown.
    Entry& AddEntry(const QString& title, int id, std::size_t place) {
        auto entry = std::make_unique<Entry>();
        entry->id = id;
        entry->ref = ++menuRef;
        entry->menu = NewMenu(title);
        // The entry lives on the heap, so this reference stays good after the pointer moves into
        // the list and when the list grows.
        Entry& added = *entry;
        entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(place), std::move(entry));
        return added;
    }

    // Items go to the end in the order of the calls, so a separator has to be added before the
    // item it precedes.
    QAction* AddOwn(Entry& entry, QAction* item) {
        entry.menu->addAction(item);
        entry.trailing.emplace_back(item);
        return item;
    }

    // Needs an empty list and a counter at 0, as at construction and in Reset; otherwise the
    // references would not be 1 to 4 and the indexes below would hit other menus.
    void Init() {
        const QString titles[kInitialMenus] = {QStringLiteral("Fichier"), QStringLiteral("Édition"),
                                               QStringLiteral("Fenêtres"), QStringLiteral("Aide")};
        for (int i = 0; i < kInitialMenus; ++i)
            AddEntry(titles[i], i + 1, entries.size());
        Entry& file = *entries[kFileMenuID - 1];
        quitSeparator = AddOwn(file, NewSeparatorItem(file.menu));
        quit = AddOwn(file, NewItem(file.menu, QStringLiteral("Quitter"), kQuitCommand));
        SetKey(quit, 'q', key_modifier::kCommand);
        // Keeps the item in this menu; on macOS Qt may otherwise move an item to the application
        // menu because of its text.
        quit->setMenuRole(QAction::NoRole);
        Entry& edit = *entries[kEditMenuID - 1];
        preferencesSeparator = AddOwn(edit, NewSeparatorItem(edit.menu));
        // Command 0 stands for "not given yet", and RefreshOwn hides the item as long as that is
        // so.
        preferences = AddOwn(edit, NewItem(edit.menu, QStringLiteral("Préférences…"), 0));
        Entry& help = *entries[kHelpMenuID - 1];
        // Without a title it stays hidden until SetAboutItem gives it one.
        about = AddOwn(help, NewItem(help.menu, QString(), 0));
        // The help key opens what "Aide" holds.
        about->setShortcut(QKeySequence(Qt::Key_F1));
        about->setShortcutContext(Qt::ApplicationShortcut);
        Refresh();
    }

    // Mnemonics within each menu and across the bar, and each key held by one item only.
    void Arrange() {
        QList<QAction*> titles;
        for (const auto& entry : entries) {
            if (!entry->menu)
                continue;
            titles.append(entry->menu->menuAction());
            ArrangeItems(*entry);
        }
        AssignMnemonics(titles);
        ArrangeKeys();
    }
    void ArrangeKeys() {
        // One list for the whole walk: a key held in the first menu is taken for every later menu
        // too.
        QList<QKeySequence> taken;
        QList<const QMenu*> walked;
        for (const auto& entry : entries)
            if (entry->menu)
                GiveKeys(entry->menu, taken, walked);
    }
    static void ArrangeItems(Entry& entry) {
        AssignMnemonics(entry.menu->actions());
        for (auto& sub : entry.subs)
            if (sub->menu)
                ArrangeItems(*sub);
    }

    // The desktop's own items, after every change.
    void Refresh() {
        // Must come before Arrange, since an item shown or hidden here changes which keys are
        // claimed.
        RefreshOwn();
        Arrange();
    }
    // After an item of one menu came or went: that menu's mnemonics, and the bar's keys when the
    // item has one. A menu filled item by item would otherwise arrange the whole bar at each.
    void Refresh(Entry& entry, bool keyed) {
        // The first item put in an empty menu 1 brings out the separator before "Quitter", for
        // instance, and then the whole bar is arranged.
        if (RefreshOwn()) {
            Arrange();
            return;
        }
        ArrangeItems(entry);
        if (keyed)
            ArrangeKeys();
    }
    // Whether one of the desktop's own items was shown or hidden.
    bool RefreshOwn() {
        bool changed = false;
        const auto show = [&changed](QAction* item, bool shown) {
            if (item->isVisible() != shown) {
                item->setVisible(shown);
                changed = true;
            }
        };
        // After menu 1 is removed no entry is found, or the item has gone, and this part is passed
        // over.
        if (Entry* file = FindTopByID(kFileMenuID); file != nullptr && quit) {
            // Without the desktop's own items, or "Quitter" would find its own command 10 here and
            // hide itself.
            const QList<QAction*> items = Items(*file);
            const bool carried =
                std::any_of(items.begin(), items.end(), [](const QAction* item) { return ItemTag(item) == kQuitCommand; });
            show(quit, !carried);
            // An empty menu 1 shows "Quitter" alone; with one other item the separator shows too;
            // with an item carrying command 10 both are hidden.
            show(quitSeparator, !carried && !items.isEmpty());
        }
        if (Entry* edit = FindTopByID(kEditMenuID); edit != nullptr && preferences) {
            const bool shown = preferencesCommand != 0;
            SetItemTag(preferences, preferencesCommand);
            show(preferences, shown);
            show(preferencesSeparator, shown && !Items(*edit).isEmpty());
        }
        if (about) {
            SetItemTag(about, aboutCommand);
            show(about, !about->text().isEmpty());
        }
        return changed;
    }

    // Empties the bar and fills it again in register order. The title actions are shared by all
    // the bars, so a title or enabled state set once shows in every window.
    void SyncBar(QMenuBar* menuBar) {
        for (QAction* shown : menuBar->actions())
            menuBar->removeAction(shown);
        for (const auto& entry : entries)
            if (entry->menu)
                menuBar->addAction(entry->menu->menuAction());
    }
    void SyncBars() {
        // Has to come first: the loop below hands each remaining pointer to SyncBar, which uses it
        // unchecked.
        bars.erase(std::remove_if(bars.begin(), bars.end(), [](const QPointer<QMenuBar>& b) { return b.isNull(); }),
                   bars.end());
        for (const QPointer<QMenuBar>& menuBar : bars)
            SyncBar(menuBar);
        // The order of the menus decides who holds a key, so a menu added, moved in or removed
        // calls for a new round.
        Arrange();
    }
};

CocoaMenuBar& CocoaMenuBar::SharedManager() {
    // Made on the first call and not deleted, so its menus are not torn down by static destruction
    // after Qt's application object has gone.
    static CocoaMenuBar* manager = new CocoaMenuBar;
    return *manager;
}

CocoaMenuBar::CocoaMenuBar() : mImpl(std::make_unique<Impl>()) {
    // The items made by NewItem reach DispatchCommand through this pointer.
    mImpl->bar = this;
    mImpl->Init();
}

// Defined here because the unique_ptr needs the complete Impl to delete it.
CocoaMenuBar::~CocoaMenuBar() = default;

void CocoaMenuBar::Reset() {
    // The menus are only marked for deletion here; SyncBars takes them off the bars before this
    // method returns. The attached bars themselves are kept and refilled.
    for (auto& entry : mImpl->entries)
        DeleteMenus(*entry);
    mImpl->entries.clear();
    mImpl->menuRef = 0;
    mImpl->application = nullptr;
    mImpl->preferencesCommand = 0;
    mImpl->aboutCommand = 0;
    mImpl->Init();
    mImpl->SyncBars();
}

int CocoaMenuBar::AddMenu(const unsigned char* title, int menuID) {
    const int ref = mImpl->AddEntry(Text(title), menuID, mImpl->entries.size()).ref;
    mImpl->SyncBars();
    return ref;
}

int CocoaMenuBar::InsertMenu(const unsigned char* title, int menuID, int beforeID) {
    // On the starting register, inserting before id 3 gives place 2 and reference 5, and the bar
    // then reads 1, 2, 5, 3, 4 by reference.
    const int place = GetMenuIndex(beforeID);
    if (place < 0)
        return 0;
    const int ref = mImpl->AddEntry(Text(title), menuID, static_cast<std::size_t>(place)).ref;
    mImpl->SyncBars();
    return ref;
}

bool CocoaMenuBar::RemoveMenu(int ref) {
    auto& entries = mImpl->entries;
    const auto found =
        std::find_if(entries.begin(), entries.end(), [ref](const std::unique_ptr<Entry>& e) { return e->ref == ref; });
    if (found == entries.end())
        return false;
    // Moved out before the erase, so that the entry and its sub-menus still exist when DeleteMenus
    // walks them.
    std::unique_ptr<Entry> removed = std::move(*found);
    entries.erase(found);
    DeleteMenus(*removed);
    mImpl->SyncBars();
    return true;
}

int CocoaMenuBar::GetMenuID(int ref) const {
    const Entry* entry = mImpl->FindTop(ref);
    return entry != nullptr ? entry->id : 0;
}

int CocoaMenuBar::GetMenuRef(int menuID) const {
    const Entry* entry = mImpl->FindTopByID(menuID);
    return entry != nullptr ? entry->ref : 0;
}

int CocoaMenuBar::GetMenuIndex(int menuID) const {
    const auto& entries = mImpl->entries;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i]->id == menuID)
            return static_cast<int>(i);
    return -1;
}

int CocoaMenuBar::IndexOfMenu(int ref) const {
    const auto& entries = mImpl->entries;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i]->ref == ref)
            return static_cast<int>(i);
    return -1;
}

int CocoaMenuBar::NumberOfMenus() const {
    return static_cast<int>(mImpl->entries.size());
}

int CocoaMenuBar::MenuAtIndex(int index) const {
    const auto& entries = mImpl->entries;
    return index >= 0 && index < static_cast<int>(entries.size()) ? entries[static_cast<std::size_t>(index)]->ref : 0;
}

void CocoaMenuBar::ClearMenu(int ref) {
    Entry* entry = mImpl->FindTop(ref);
    if (entry == nullptr || !entry->menu)
        return;
    // Sub-menus lose their place in the menu but keep their entries, so their references still
    // resolve and the numbering of new ones goes on from them.
    for (QAction* item : mImpl->Items(*entry))
        mImpl->RemoveItem(*entry, item);
    mImpl->Refresh();
}

void CocoaMenuBar::SetMenuTitle(const unsigned char* title, int ref) {
    if (Entry* entry = mImpl->FindTop(ref); entry != nullptr && entry->menu) {
        entry->menu->setTitle(MenuText(Text(title)));
        mImpl->Arrange();
    }
}

void CocoaMenuBar::SetMenuEnabled(bool enabled, int ref) {
    if (Entry* entry = mImpl->Find(ref); entry != nullptr && entry->menu)
        entry->menu->menuAction()->setEnabled(enabled);
}

bool CocoaMenuBar::IsMenuEnabled(int ref) const {
    const Entry* entry = mImpl->Find(ref);
    return entry != nullptr && entry->menu && entry->menu->menuAction()->isEnabled();
}

int CocoaMenuBar::AddSubMenu(int parentRef, const unsigned char* name) {
    Entry* parent = mImpl->Find(parentRef);
    if (parent == nullptr || !parent->menu)
        return 0;
    auto sub = std::make_unique<Entry>();
    // Under reference 2 the first sub-menu is 201 and the next 202; the first one under 201 is
    // 20101.
    if (parent->subs.empty()) {
        sub->id = parent->ref * 100 + 1;
        sub->ref = sub->id;
    } else {
        sub->id = parent->subs.back()->id + 1;
        sub->ref = parent->subs.back()->ref + 1;
    }
    sub->menu = mImpl->NewMenu(Text(name));
    SetItemTag(sub->menu->menuAction(), 0);
    mImpl->Put(*parent, sub->menu->menuAction());
    // Read before the move below, which leaves sub empty.
    const int ref = sub->ref;
    parent->subs.push_back(std::move(sub));
    mImpl->Refresh();
    return ref;
}

int CocoaMenuBar::AddMenuItem(const unsigned char* title, int ref, std::int32_t command, unsigned char shortcut,
                              std::uint16_t modifiers) {
    Entry* entry = mImpl->Find(ref);
    if (entry == nullptr || !entry->menu)
        return -1;
    QAction* item = nullptr;
    // A separator takes neither the command nor the key passed with it.
    if (title == nullptr || title[0] == 0) {
        item = NewSeparatorItem(entry->menu);
    } else {
        // The lower-casing below makes 'S' with kCommand plain Ctrl+S here, while SetMenuItem with
        // the same arguments gives Ctrl+Shift+S.
        item = mImpl->NewItem(entry->menu, Text(title), command);
        // Modifiers without a key are not applied.
        if (shortcut != 0)
            SetKey(item, Lowercase(shortcut), modifiers);
        else
            SetKey(item, 0, 0);
    }
    mImpl->Put(*entry, item);
    mImpl->Refresh(*entry, shortcut != 0);
    // Put places the item last among the register's own, so the count less one is its index: 0 for
    // the first item of menu 1, though "Quitter" stands below it.
    return static_cast<int>(mImpl->Items(*entry).size()) - 1;
}

void CocoaMenuBar::SetMenuItem(int index, int ref, std::int32_t command, unsigned char shortcut,
                               std::uint16_t modifiers) {
    QAction* item = mImpl->Item(ref, index);
    if (item == nullptr || item->isSeparator())
        return;
    SetItemTag(item, command);
    SetKey(item, shortcut, modifiers);
    // The full refresh is needed: the command may have become 10, or stopped being it, and the key
    // may be new.
    mImpl->Refresh();
}

void CocoaMenuBar::RemoveMenuItem(int ref, int index) {
    Entry* entry = mImpl->Find(ref);
    QAction* item = mImpl->Item(ref, index);
    if (item == nullptr)
        return;
    // Tells Refresh whether the removal may free a key that a later item was given too.
    const bool keyed = !GivenKey(item).isEmpty();
    // A found item implies that the entry and its menu exist, so the entry needs no test of its
    // own.
    mImpl->RemoveItem(*entry, item);
    mImpl->Refresh(*entry, keyed);
}

int CocoaMenuBar::NumberOfMenuItems(int ref) const {
    const Entry* entry = mImpl->Find(ref);
    return entry != nullptr && entry->menu ? static_cast<int>(mImpl->Items(*entry).size()) : -1;
}

int CocoaMenuBar::FindMenuItem(int ref, std::int32_t command) const {
    const Entry* entry = mImpl->Find(ref);
    if (entry == nullptr || !entry->menu)
        return -1;
    const QList<QAction*> items = mImpl->Items(*entry);
    // Separators are passed over, so a search for command 0 does not stop at one.
    for (qsizetype i = 0; i < items.size(); ++i)
        if (!items[i]->isSeparator() && ItemTag(items[i]) == command)
            return static_cast<int>(i);
    return -1;
}

std::int32_t CocoaMenuBar::GetMenuCommand(int ref, int index) const {
    const QAction* item = mImpl->Item(ref, index);
    return item != nullptr ? ItemTag(item) : -1;
}

void CocoaMenuBar::SetMenuCommand(int ref, int index, std::int32_t command) {
    if (QAction* item = mImpl->Item(ref, index)) {
        SetItemTag(item, command);
        // Giving an item command 10 hides "Quitter" and its separator; taking it away brings them
        // back.
        mImpl->Refresh();
    }
}

bool CocoaMenuBar::GetMenuName(int ref, int index, unsigned char* name) const {
    // Emptied first, so the caller has a valid string even when there is no such item.
    name[0] = 0;
    const QAction* item = mImpl->Item(ref, index);
    if (item == nullptr)
        return false;
    StringToPString(TitleOfMenuText(item->menu() != nullptr ? item->menu()->title() : item->text()), name);
    return true;
}

void CocoaMenuBar::SetMenuName(int ref, int index, const unsigned char* name) {
    QAction* item = mImpl->Item(ref, index);
    if (item == nullptr)
        return;
    if (QMenu* sub = item->menu())
        sub->setTitle(MenuText(Text(name)));
    else
        item->setText(MenuText(Text(name)));
    mImpl->Arrange();
}

int CocoaMenuBar::GetMenuShortCut(int ref, int index) const {
    const QAction* item = mImpl->Item(ref, index);
    // An item without the property, such as a separator, answers 0, like an item without a key.
    return item != nullptr ? item->property(kShortcutProperty).toInt() : -1;
}

void CocoaMenuBar::SetMenuShortCut(int ref, int index, unsigned char shortcut) {
    if (QAction* item = mImpl->Item(ref, index); item != nullptr && !item->isSeparator()) {
        // Keeps the stored modifiers. An item added without a key has none stored, so giving it
        // 'p' makes the bare key P until SetMenuModifier is called.
        SetKey(item, shortcut, static_cast<std::uint16_t>(item->property(kModifierProperty).toInt()));
        mImpl->Arrange();
    }
}

int CocoaMenuBar::GetMenuModifier(int ref, int index) const {
    const QAction* item = mImpl->Item(ref, index);
    return item != nullptr ? item->property(kModifierProperty).toInt() : -1;
}

void CocoaMenuBar::SetMenuModifier(int ref, int index, std::uint16_t modifiers) {
    if (QAction* item = mImpl->Item(ref, index); item != nullptr && !item->isSeparator()) {
        // With no character stored the modifiers are kept but make no key; a later SetMenuShortCut
        // then uses them.
        SetKey(item, static_cast<unsigned char>(item->property(kShortcutProperty).toInt()), modifiers);
        mImpl->Arrange();
    }
}

void CocoaMenuBar::SetMenuItemEnabled(bool enabled, int ref, int index) {
    // For a plain visible item this lasts at most until its menu next opens, when Validate asks
    // for the state again.
    if (QAction* item = mImpl->Item(ref, index))
        item->setEnabled(enabled);
}

void CocoaMenuBar::SetMenuItemState(bool marked, int ref, int index) {
    // The mark set here is the starting value for the next validation and stays if nobody answers.
    if (QAction* item = mImpl->Item(ref, index); item != nullptr && !item->isSeparator())
        SetItemMark(item, marked);
}

int CocoaMenuBar::IsMenuItemEnabled(int ref, int index) const {
    const QAction* item = mImpl->Item(ref, index);
    return item != nullptr ? int(item->isEnabled()) : -1;
}

int CocoaMenuBar::GetMenuItemState(int ref, int index) const {
    const QAction* item = mImpl->Item(ref, index);
    return item != nullptr ? int(ItemMark(item)) : -1;
}

void CocoaMenuBar::SetApplicationCommands(CommandClient* commands, std::int32_t preferencesCommand) {
    // Not owned, and called on later validations and commands, so it must live until it is
    // replaced here or by Reset. With null, a command that finds no window is dropped.
    mImpl->application = commands;
    mImpl->preferencesCommand = preferencesCommand;
    mImpl->Refresh();
}

void CocoaMenuBar::SetAboutItem(const unsigned char* title, std::int32_t command) {
    // The item is gone when menu 4 was removed; the command is still stored, without effect.
    if (mImpl->about)
        mImpl->about->setText(MenuText(Text(title)));
    mImpl->aboutCommand = command;
    mImpl->Refresh();
}

PlatformMenu* CocoaMenuBar::GetMenu(int ref) const {
    const Entry* entry = mImpl->Find(ref);
    // Items added through a controller on this menu have no link to DispatchCommand; a choice
    // among them goes to that controller's client.
    return entry != nullptr ? PlatformMenu::For(entry->menu) : nullptr;
}

void CocoaMenuBar::DispatchCommand(std::int32_t command) {
    bool enabled = true;
    bool marked = false;
    // The focused view first: it hands on up what it does not know.
    if (MenuResponder* responder = FocusedMenuResponder()) {
        // Asked again at the moment of choice, because a key can arrive while the menu is closed
        // and its items are all left enabled.
        responder->ValidateMenuItem(command, enabled, marked);
        if (enabled)
            responder->HandleMenuAction(command);
        return;
    }
    if (CocoaWindowController_* front = CocoaWindowController_::FrontController()) {
        // The command is stopped only when the window knows it and refuses it; one it does not
        // know still goes to its handler.
        if (front->ValidateMenuItem(command, enabled, marked) && !enabled)
            return;
        front->HandleMenuAction(command);
        return;
    }
    CommandClient* handler = mImpl->application;
    if (handler == nullptr)
        return;
    // No focused view and no front window were found above, so this asks the application's
    // handler.
    if (mImpl->ValidateInFront(command, enabled, marked) && !enabled)
        return;
    Guarded("commande de menu", [&] { handler->CommandProcess(command); });
}

void CocoaMenuBar::AttachMenuBar(QMenuBar* bar) {
    if (bar == nullptr)
        return;
    mImpl->bars.emplace_back(bar);
    // The shared title actions already have their mnemonics and keys, so filling the new bar is
    // enough.
    mImpl->SyncBar(bar);
}

}  // namespace platform
