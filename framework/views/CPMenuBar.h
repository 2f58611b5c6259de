#pragma once
// The application's menu bar as the framework reaches it: a stateless façade over the platform's
// one menu bar, whose menus are registered under a menu id and a reference. Displays swap their
// menus in from the definition table; the command handlers find the item of a command through it.
//
// Positions are 1-based here. The one object the application makes is also the menu bar the
// command handlers' menu texts go through, for as long as it lives.

#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

class CPMenuBar : public CPMenuCommandTexts {
public:
    // Gives menu 3 the items of definition 131 when it has none, and menu 4 the about item of 128.
    CPMenuBar();
    ~CPMenuBar() override;
    CPMenuBar(const CPMenuBar&) = delete;
    CPMenuBar& operator=(const CPMenuBar&) = delete;

    std::int32_t CountMenus();
    // The reference at that place of the register; past its end the reference is 0 (and true).
    bool GetMenuAtIndex(std::int32_t index, std::int32_t& ref);
    // 0 when the reference names no top-level menu.
    std::int32_t GetMenuIDOf(std::int32_t ref);
    // False and `ref` untouched when no top-level menu has the id.
    bool GetMenuRef(std::int32_t menuID, std::int32_t& ref);
    std::int32_t AddMenu(ConstStringPtr title, std::int32_t menuID);
    // 0 when no menu has the id to insert before.
    std::int32_t InsertMenu(ConstStringPtr title, std::int32_t menuID, std::int32_t beforeID);
    // Titled and filled from the definition.
    std::int32_t InsertMenuFromDefinition(std::int32_t definitionID, std::int32_t menuID, std::int32_t beforeID);
    void RemoveMenu(std::int32_t ref);
    // Every menu a display inserted (ids from 128 on); menus 1 to 4 stay.
    void RemoveMenusFrom128();
    // Empty when the id has no definition.
    StringPtr GetDefinitionTitle(std::int32_t definitionID, StringPtr text);
    // Appends the definition's items; a sub-menu whose definition is already being filled stays empty.
    void FillMenuFromDefinition(std::int32_t definitionID, std::int32_t ref);
    void FillMenu(std::int32_t ref, std::int32_t definitionID);
    // Empties the menu, then fills it.
    void ReloadMenuFromDefinition(std::int32_t ref, std::int32_t definitionID);
    void ClearMenu(std::int32_t ref);
    void EnableMenu(std::int32_t ref, bool enabled);
    void SetMenuTitle(std::int32_t ref, ConstStringPtr title);
    // The sub-menu's reference.
    std::int32_t AddSubMenu(std::int32_t ref, ConstStringPtr name);
    std::int32_t AddSubMenuFromDefinition(std::int32_t ref, ConstStringPtr name, std::int32_t definitionID);
    // An empty title adds a separator. The shortcut is a character (0 for none); modifiers are
    // classic bits (0x0100 command, 0x0200 shift, 0x0800 option, 0x1000 control).
    void AddMenuItem(std::int32_t ref, ConstStringPtr title, std::int32_t command, unsigned char shortcut,
                     std::uint16_t modifiers);
    void SetMenuItem(std::int32_t ref, std::int16_t position, std::int32_t command, unsigned char shortcut,
                     std::uint16_t modifiers);
    void RemoveMenuItem(std::int32_t ref, std::int16_t position);
    std::int32_t CountMenuItems(std::int32_t ref);
    // The first top-level menu in register order whose own items carry the command (sub-menus
    // are not searched).
    bool FindCommand(std::int32_t command, std::int32_t& ref, std::int16_t& position);
    bool FindCommandInMenu(std::int32_t ref, std::int32_t command, std::int16_t& position);
    // Each output may be null.
    void GetMenuItemCommand(std::int32_t ref, std::int16_t position, std::int32_t* command,
                            unsigned char* shortcut, std::uint16_t* modifiers);
    // False when there is no such item.
    bool GetMenuItemName(std::int32_t ref, std::int16_t position, StringPtr text);
    void SetMenuItemName(std::int32_t ref, std::int16_t position, ConstStringPtr text);
    void SetMenuItemEnabledAndState(std::int32_t ref, std::int16_t position, bool enabled, bool marked);
    // Every item of every top-level menu takes its state from the handler, where it answers; a
    // menu with an item answered enabled is enabled.
    void UpdateMenus(CPCommandHandler* handler);

    bool GetCommandTitle(std::int32_t command, StringPtr title) override;
    void SetCommandTitle(std::int32_t command, ConstStringPtr title) override;
};
