#pragma once
// The application's one menu bar, free of Qt: a register of menus, each under a menu id the
// caller chooses and a reference it hands out itself, shown in every document window's menu bar
// in register order. Items carry their command as tag and go to the window in front (its owner
// validates first), or to the application's handler when no framework window is in front.
//
// Titles are Pascal strings (Mac Roman); item indexes are 0-based. An index or a reference that
// names nothing changes nothing, and getters then answer none (nothing, -1 or false).
//
// Besides the register, three items of the desktop's own: after a separator, "Quitter" (command
// 10, Ctrl+Q) ends menu 1 unless its items already carry command 10; "Préférences…" ends menu 2
// once the application gave its command; the about item is menu 4's. Positions, counts and
// command searches never see them.

#include "platform/views/CommandClient.h"

#include <cstdint>
#include <memory>

class QMenuBar;

namespace platform {

class PlatformMenu;

class CocoaMenuBar {
public:
    // Made on first use: menus "Fichier", "Édition", "Fenêtres" and "Aide" registered with ids
    // and references 1 to 4.
    static CocoaMenuBar& SharedManager();
    CocoaMenuBar(const CocoaMenuBar&) = delete;
    CocoaMenuBar& operator=(const CocoaMenuBar&) = delete;

    // Back to the register made at start, every other menu gone and references counted from 4
    // again (tests).
    void Reset();

    // The new reference.
    int AddMenu(const unsigned char* title, int menuID);
    // Before the first menu of that id; 0 and nothing changed when there is none.
    int InsertMenu(const unsigned char* title, int menuID, int beforeID);
    bool RemoveMenu(int ref);
    // Top-level menus only: 0 (or -1 for an index) when not found.
    int GetMenuID(int ref) const;
    int GetMenuRef(int menuID) const;
    int GetMenuIndex(int menuID) const;
    int IndexOfMenu(int ref) const;
    int NumberOfMenus() const;
    int MenuAtIndex(int index) const;
    // Every item of a top-level menu; its sub-menus stay registered.
    void ClearMenu(int ref);
    void SetMenuTitle(const unsigned char* title, int ref);
    void SetMenuEnabled(bool enabled, int ref);
    bool IsMenuEnabled(int ref) const;
    // A sub-menu at the end of the menu of `parentRef`: the first under reference r gets id and
    // reference r × 100 + 1, each further one the previous one's + 1. 0 when the parent is unknown.
    int AddSubMenu(int parentRef, const unsigned char* name);

    // An empty title appends a separator. With a shortcut character (0 for none) the key is that
    // character in lower case with the modifiers (classic bits: 0x0100 Ctrl, 0x0200 Shift, 0x0800
    // Alt, 0x1000 Meta); without one there are no modifiers. The new item's index, or -1.
    int AddMenuItem(const unsigned char* title, int ref, std::int32_t command, unsigned char shortcut,
                    std::uint16_t modifiers);
    // Sets tag, modifiers and key; the character is kept as it is (an upper-case letter adds Shift).
    void SetMenuItem(int index, int ref, std::int32_t command, unsigned char shortcut, std::uint16_t modifiers);
    void RemoveMenuItem(int ref, int index);
    // -1 for a reference that names nothing.
    int NumberOfMenuItems(int ref) const;
    // The first item carrying the command; -1 when none.
    int FindMenuItem(int ref, std::int32_t command) const;
    // -1 when there is no such item.
    std::int32_t GetMenuCommand(int ref, int index) const;
    void SetMenuCommand(int ref, int index, std::int32_t command);
    // Fills a 256-byte Pascal string; false (and empty) when there is no such item.
    bool GetMenuName(int ref, int index, unsigned char* name) const;
    void SetMenuName(int ref, int index, const unsigned char* name);
    // The key's character (0 for none); -1 when there is no such item.
    int GetMenuShortCut(int ref, int index) const;
    void SetMenuShortCut(int ref, int index, unsigned char shortcut);
    // Classic bits; -1 when there is no such item.
    int GetMenuModifier(int ref, int index) const;
    void SetMenuModifier(int ref, int index, std::uint16_t modifiers);
    void SetMenuItemEnabled(bool enabled, int ref, int index);
    void SetMenuItemState(bool marked, int ref, int index);
    // What the item shows now (tests): -1 when there is no such item.
    int IsMenuItemEnabled(int ref, int index) const;
    int GetMenuItemState(int ref, int index) const;

    // The application's handler, for commands when no framework window is in front, and its
    // preferences command (0: "Préférences…" stays hidden).
    void SetApplicationCommands(CommandClient* commands, std::int32_t preferencesCommand);
    // The about item of menu 4.
    void SetAboutItem(const unsigned char* title, std::int32_t command);

    // The menu of a reference, top-level or sub-menu; null when it names nothing.
    PlatformMenu* GetMenu(int ref) const;
    // Where a chosen item's command goes: the window in front, else the application.
    void DispatchCommand(std::int32_t command);

    // A document window's menu bar: it shows the register from now on (inside platform/).
    void AttachMenuBar(QMenuBar* bar);

private:
    CocoaMenuBar();
    ~CocoaMenuBar();

    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

}  // namespace platform
