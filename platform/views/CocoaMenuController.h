#pragma once
// The platform side of a framework menu, free of Qt: a controller that owns (or serves) one
// platform menu and turns the framework's calls into its items. Positions are 1-based as the
// framework gives them; a position outside the menu changes nothing and reads as none.

#include "platform/views/MenuClient.h"

#include <cstdint>
#include <memory>

class QMenu;

namespace platform {

class PlatformView;

// The platform's menu as the framework sees it; it lives as long as its QMenu.
class PlatformMenu {
public:
    explicit PlatformMenu(QMenu* menu) : mMenu(menu) {}
    PlatformMenu(const PlatformMenu&) = delete;
    PlatformMenu& operator=(const PlatformMenu&) = delete;

    QMenu* GetMenu() const { return mMenu; }
    // The handle of a menu, made on first need; null for none.
    static PlatformMenu* For(QMenu* menu);

private:
    QMenu* mMenu;
};

// What a pop-up gave: the chosen item's 1-based index in its own menu and, for an item of a
// sub-menu, the tag and the 1-based index of the item that opens that sub-menu.
struct MenuChoice {
    std::int16_t index = 0;
    bool inSubMenu = false;
    std::int32_t parentTag = 0;
    std::int16_t parentIndex = 0;
};

class CocoaMenuController {
public:
    // A new menu of its own whose items are enabled as they are told.
    explicit CocoaMenuController(MenuClient* menu);
    // Serves an existing menu (not owned), whose items the client enables before it shows.
    CocoaMenuController(PlatformMenu* menu, MenuClient* client);
    ~CocoaMenuController();
    CocoaMenuController(const CocoaMenuController&) = delete;
    CocoaMenuController& operator=(const CocoaMenuController&) = delete;

    PlatformMenu* GetMenu() const;
    // Serves another menu from now on (not owned); the one of its own, if any, goes.
    void SetMenu(PlatformMenu* menu);
    // Whether the client is asked for its items' states before the menu shows (a menu served for
    // another's use is, until told otherwise).
    void SetAutoenablesItems(bool autoenables);
    // None detaches: choosing an item calls nothing any more.
    void SetCPMenu(MenuClient* menu) { mClient = menu; }

    // Every item, separators and sub-menu items included.
    int NumberOfItems() const;
    // Bold, italic and underline are accepted and not shown. Each returns the new item count.
    int AddItem(const unsigned char* title, bool enabled, bool checked, std::int32_t tag, bool bold, bool italic,
                bool underline);
    int AddSubMenu(PlatformMenu* subMenu, const unsigned char* name, bool enabled, std::int32_t tag);
    int AddSeparator();
    int InsertItem(const unsigned char* title, int position, bool enabled, bool checked, std::int32_t tag, bool bold,
                   bool italic, bool underline);
    int InsertSubMenu(PlatformMenu* subMenu, int position, const unsigned char* name, bool enabled, std::int32_t tag);
    int InsertSeparator(int position);
    // 0 outside the menu.
    std::int32_t TagForItemAtPosition(int position) const;
    void RemoveItemAtPosition(int position);
    // Removes items from the end until at most `keep` remain.
    void RemoveItems(int keep);
    void RemoveAllItems();
    void EnableItem(int position, bool enabled);
    void CheckItem(int position, bool checked);
    void UncheckAllItems();
    void SetItemText(int position, const unsigned char* text);
    // Fills a 256-byte Pascal string; false (and an empty text) outside the menu.
    bool ItemText(int position, unsigned char* text) const;
    // Pops the menu up where the pointer is, over the view, and waits for a choice: false when
    // it was dismissed. The chosen item's own action runs as well.
    bool DisplayMenu(PlatformView* view, MenuChoice& choice);

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
    MenuClient* mClient;
};

}  // namespace platform
