/*
 * Wraps one Qt menu, either its own or one lent through a handle, and lets a client fill it,
 * validate it and hear of choices by item position. Positions count from 1, and 0 in an insertion
 * means the end. SetMenu ties the controller to a menu by two connections, one for choices and one
 * for opening; Release must cut them before the controller goes or takes another menu. DisplayMenu
 * runs the menu as a pop-up and reports where the chosen item stands.
 */
#include "platform/views/CocoaMenuController.h"

#include "platform/text/StringBridge.h"
#include "platform/views/PlatformView.h"
#include "platform/views/qt/HandlerGuard.h"
#include "platform/views/qt/MenuItems.h"

#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <QVariant>

namespace platform {

namespace {

// Holds the address of the menu's MenuHandle, so that the handle can be found again from the menu
// alone.
constexpr char kHandleProperty[] = "qlrMenuHandle";

// Keeps a menu's handle for as long as the menu lives.
class MenuHandle final : public QObject {
public:
    // The menu is the Qt parent and deletes this object with itself.
    explicit MenuHandle(QMenu* menu) : QObject(menu), handle(menu) {}
    PlatformMenu handle;
};

// The last item chosen in a framework menu; cleared before each pop-up.
QPointer<QAction>& LastChosenItem() {
    static QPointer<QAction> item;
    return item;
}

}  // namespace

PlatformMenu* PlatformMenu::For(QMenu* menu) {
    if (menu == nullptr)
        return nullptr;
    const QVariant stored = menu->property(kHandleProperty);
    // A second call for the same menu returns the same handle. The pointer is good only while the
    // menu lives.
    if (stored.isValid())
        return &static_cast<MenuHandle*>(stored.value<void*>())->handle;
    auto* holder = new MenuHandle(menu);
    menu->setProperty(kHandleProperty, QVariant::fromValue(static_cast<void*>(holder)));
    return &holder->handle;
}

struct CocoaMenuController::Impl {
    // Turns null if someone else deletes the menu, so the methods test it before use.
    QPointer<QMenu> menu;
    // True only for the menu made by the first constructor; Release deletes the menu just in that
    // case.
    bool owned = false;
    bool autoEnables = false;
    QMetaObject::Connection triggered;
    QMetaObject::Connection aboutToShow;

    QAction* ItemAt(int position) const {
        // Positions 1 to the number of items are valid; 0, negative and larger ones give null.
        if (!menu || position < 1 || position > menu->actions().size())
            return nullptr;
        return menu->actions().at(position - 1);
    }
    // Appends at the end, or inserts at a 1-based position (past the end appends).
    void Put(QAction* item, int position) {
        // In a menu of three items, position 1 inserts before the first, while 0 and 4 both find
        // nothing to stand before and append.
        QAction* before = position >= 1 ? ItemAt(position) : nullptr;
        menu->insertAction(before, item);
    }
    void Release() {
        // Both handlers hold this controller's address. A lent menu can outlive the controller,
        // and would call into a dead object if they stayed connected.
        QObject::disconnect(triggered);
        QObject::disconnect(aboutToShow);
        if (owned && menu)
            delete menu.data();
        menu = nullptr;
        owned = false;
    }
};

CocoaMenuController::CocoaMenuController(MenuClient* menu) : mImpl(std::make_unique<Impl>()), mClient(nullptr) {
    // Has to come before the two lines below: SetMenu clears the ownership through Release and
    // turns automatic validation on.
    SetMenu(PlatformMenu::For(new QMenu));
    mImpl->owned = true;
    mImpl->autoEnables = false;
    mClient = menu;
}

CocoaMenuController::CocoaMenuController(PlatformMenu* menu, MenuClient* client)
    : mImpl(std::make_unique<Impl>()), mClient(client) {
    // The menu stays its lender's. Items of a menu given here are validated by the client on each
    // opening, until SetAutoenablesItems says otherwise.
    SetMenu(menu);
}

CocoaMenuController::~CocoaMenuController() {
    // Cleared first, so nothing that happens while the menu is released reaches the client.
    mClient = nullptr;
    mImpl->Release();
}

PlatformMenu* CocoaMenuController::GetMenu() const {
    return PlatformMenu::For(mImpl->menu);
}

void CocoaMenuController::SetMenu(PlatformMenu* handle) {
    QMenu* menu = handle != nullptr ? handle->GetMenu() : nullptr;
    // Setting the same menu again keeps the ownership, the validation setting and the connections
    // as they are.
    if (menu == mImpl->menu)
        return;
    // May delete the previous menu, if it was owned, along with its handle.
    mImpl->Release();
    mImpl->menu = menu;
    mImpl->autoEnables = true;
    if (menu == nullptr)
        return;
    mImpl->triggered = QObject::connect(menu, &QMenu::triggered, menu, [this, menu](QAction* item) {
        // Items of sub-menus reach every menu above them: each answers only for its own.
        const qsizetype index = menu->actions().indexOf(item);
        if (index < 0)
            return;
        LastChosenItem() = item;
        if (mClient != nullptr)
            Guarded("choix dans un menu",
                    [&] { mClient->MenuItemSelected(static_cast<std::int16_t>(index + 1)); });
    });
    mImpl->aboutToShow = QObject::connect(menu, &QMenu::aboutToShow, menu, [this, menu] {
        if (!mImpl->autoEnables)
            return;
        const QList<QAction*> items = menu->actions();
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (items[i]->isSeparator())
                continue;
            // An item starts as disabled: it is enabled only if the client answers and says so.
            // Without a client every item but the separators is disabled on opening.
            bool enabled = false;
            bool marked = false;
            const bool answered =
                mClient != nullptr && GuardedResult("validation d'un menu", false, [&] {
                    return mClient->MenuValidateItem(static_cast<std::int16_t>(i + 1), enabled, marked);
                });
            items[i]->setEnabled(answered && enabled);
        }
    });
}

void CocoaMenuController::SetAutoenablesItems(bool autoenables) {
    mImpl->autoEnables = autoenables;
}

int CocoaMenuController::NumberOfItems() const {
    return mImpl->menu ? static_cast<int>(mImpl->menu->actions().size()) : 0;
}

int CocoaMenuController::AddItem(const unsigned char* title, bool enabled, bool checked, std::int32_t tag, bool bold,
                                 bool italic, bool underline) {
    return InsertItem(title, 0, enabled, checked, tag, bold, italic, underline);
}

int CocoaMenuController::AddSubMenu(PlatformMenu* subMenu, const unsigned char* name, bool enabled,
                                    std::int32_t tag) {
    return InsertSubMenu(subMenu, 0, name, enabled, tag);
}

int CocoaMenuController::AddSeparator() {
    return InsertSeparator(0);
}

// Returns the new number of items. After an append that is also the item's position; after
// inserting at 1 in a menu of three it is 4, though the item stands at 1.
int CocoaMenuController::InsertItem(const unsigned char* title, int position, bool enabled, bool checked,
                                    std::int32_t tag, bool, bool, bool) {
    if (!mImpl->menu)
        return 0;
    QAction* item = NewMenuItem(mImpl->menu, StringWithPString(title), tag);
    item->setEnabled(enabled);
    SetItemMark(item, checked);
    mImpl->Put(item, position);
    return NumberOfItems();
}

int CocoaMenuController::InsertSubMenu(PlatformMenu* subMenu, int position, const unsigned char* name, bool enabled,
                                       std::int32_t tag) {
    // Without a usable sub-menu nothing is inserted and the count comes back unchanged.
    if (!mImpl->menu || subMenu == nullptr || subMenu->GetMenu() == nullptr)
        return NumberOfItems();
    QMenu* sub = subMenu->GetMenu();
    // The title is set on the sub-menu itself, whose own action serves as the item, so it changes
    // wherever that action is shown.
    sub->setTitle(MenuText(StringWithPString(name)));
    QAction* item = sub->menuAction();
    SetItemTag(item, tag);
    item->setEnabled(enabled);
    mImpl->Put(item, position);
    return NumberOfItems();
}

int CocoaMenuController::InsertSeparator(int position) {
    if (!mImpl->menu)
        return 0;
    mImpl->Put(NewSeparatorItem(mImpl->menu), position);
    return NumberOfItems();
}

std::int32_t CocoaMenuController::TagForItemAtPosition(int position) const {
    const QAction* item = mImpl->ItemAt(position);
    // A position without an item gives 0, the same as an item whose tag is 0.
    return item != nullptr ? ItemTag(item) : 0;
}

void CocoaMenuController::RemoveItemAtPosition(int position) {
    QAction* item = mImpl->ItemAt(position);
    if (item == nullptr)
        return;
    mImpl->menu->removeAction(item);
    // A sub-menu's item belongs to the sub-menu, which its own menu keeps.
    if (item->parent() == mImpl->menu)
        delete item;
}

void CocoaMenuController::RemoveItems(int keep) {
    // Takes the item just after the kept ones again and again: with five items and keep 2,
    // position 3 goes three times. A negative keep counts as 0, and the second test then ends the
    // loop on an empty menu.
    while (NumberOfItems() > keep && NumberOfItems() > 0)
        RemoveItemAtPosition(std::max(keep, 0) + 1);
}

void CocoaMenuController::RemoveAllItems() {
    RemoveItems(0);
}

void CocoaMenuController::EnableItem(int position, bool enabled) {
    if (QAction* item = mImpl->ItemAt(position))
        item->setEnabled(enabled);
}

void CocoaMenuController::CheckItem(int position, bool checked) {
    if (QAction* item = mImpl->ItemAt(position))
        SetItemMark(item, checked);
}

void CocoaMenuController::UncheckAllItems() {
    if (!mImpl->menu)
        return;
    for (QAction* item : mImpl->menu->actions())
        if (!item->isSeparator())
            SetItemMark(item, false);
}

void CocoaMenuController::SetItemText(int position, const unsigned char* text) {
    QAction* item = mImpl->ItemAt(position);
    if (item == nullptr)
        return;
    if (QMenu* sub = item->menu())
        sub->setTitle(MenuText(StringWithPString(text)));
    else
        item->setText(MenuText(StringWithPString(text)));
}

bool CocoaMenuController::ItemText(int position, unsigned char* text) const {
    // Emptied first, so the text is valid when the position has no item.
    text[0] = 0;
    const QAction* item = mImpl->ItemAt(position);
    if (item == nullptr)
        return false;
    StringToPString(TitleOfMenuText(item->text()), text);
    return true;
}

bool CocoaMenuController::DisplayMenu(PlatformView*, MenuChoice& choice) {
    choice = MenuChoice{};
    LastChosenItem() = nullptr;
    // The pop-up runs its own event loop, in which the menu may be deleted; the guarded pointer
    // lets the test after it notice.
    QPointer<QMenu> menu = mImpl->menu;
    if (!menu)
        return false;
    QAction* chosen = menu->exec(QCursor::pos());
    // A null action means the pop-up was closed without a choice.
    if (chosen == nullptr || !menu)
        return false;
    // The chosen item may stand in a sub-menu, so its position is counted in the menu that holds
    // it.
    QMenu* own = MenuOfItem(chosen);
    if (own == nullptr)
        return false;
    choice.index = static_cast<std::int16_t>(own->actions().indexOf(chosen) + 1);
    if (own == menu)
        return true;
    // For the second item of a sub-menu standing fourth in its parent, index is 2 and parentIndex
    // 4. With deeper nesting only the nearest parent is reported.
    QAction* parentItem = own->menuAction();
    QMenu* parentMenu = MenuOfItem(parentItem);
    if (parentMenu == nullptr)
        return true;
    choice.inSubMenu = true;
    choice.parentTag = ItemTag(parentItem);
    choice.parentIndex = static_cast<std::int16_t>(parentMenu->actions().indexOf(parentItem) + 1);
    return true;
}

}  // namespace platform
