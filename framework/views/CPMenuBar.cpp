/*
 * Passes every menu bar request on to the platform's one shared manager, translating 1-based
 * positions into the manager's 0-based ones; the object holds no menu data itself. Menus are
 * filled from the definition table: FillMenuFromDefinition walks the entries of a definition, adds
 * them through AddMenuItem and AddSubMenu, and calls itself for nested definitions. Commands are
 * then found again by number through FindCommand, and UpdateMenus writes a handler's answers onto
 * the items. The shared state is the list of definitions being filled and the registered command
 * texts object. The constructor looks menu 3 up once, so that menu must be registered before then.
 */
#include "framework/views/CPMenuBar.h"

#include "framework/foundation/text/CPPString.h"
#include "framework/views/CPMenuDefinitions.h"
#include "platform/views/CocoaMenuBar.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::int32_t kAboutDefinition = 128;
constexpr std::int32_t kWindowsDefinition = 131;
constexpr std::int32_t kWindowsMenuID = 3;
constexpr std::int32_t kFirstDisplayMenuID = 128;

platform::CocoaMenuBar& Manager() {
    return platform::CocoaMenuBar::SharedManager();
}

// The definitions being filled, so that one naming itself (or an ancestor) stops there.
std::vector<std::int32_t>& DefinitionsBeingFilled() {
    // One list serves every nested call and every CPMenuBar object. It works as a stack: the last
    // element is the definition being filled innermost, and it is empty between top-level fills.
    static std::vector<std::int32_t> filling;
    return filling;
}

}  // namespace

CPMenuBar::CPMenuBar() {
    std::int32_t windows = 0;
    // The lookup comes first because `windows` is set only when it succeeds. A menu 3 that already
    // has items is left as it is, so a second construction doesn't append the definition twice.
    if (GetMenuRef(kWindowsMenuID, windows) && CountMenuItems(windows) == 0)
        FillMenuFromDefinition(kWindowsDefinition, windows);
    // The count is tested before items[0] is read, since a definition may have no entries and a
    // null item pointer.
    if (const CPMenuDefinition* about = GetMenuDefinition(kAboutDefinition); about != nullptr && about->count > 0)
        Manager().SetAboutItem(CPPString::FromCString(about->items[0].title), about->items[0].command);
    SetMenuCommandTexts(this);
}

CPMenuBar::~CPMenuBar() {
    // Unregisters only itself: if another object has been registered since, that one must stay in
    // place.
    if (GetMenuCommandTexts() == this)
        SetMenuCommandTexts(nullptr);
}

std::int32_t CPMenuBar::CountMenus() {
    return Manager().NumberOfMenus();
}

bool CPMenuBar::GetMenuAtIndex(std::int32_t index, std::int32_t& ref) {
    // Index 1 asks for place 0. A reference of -1 is the manager's answer for no menu, and is
    // still written to `ref`.
    ref = Manager().MenuAtIndex(index - 1);
    return ref != -1;
}

std::int32_t CPMenuBar::GetMenuIDOf(std::int32_t ref) {
    return Manager().GetMenuID(ref);
}

bool CPMenuBar::GetMenuRef(std::int32_t menuID, std::int32_t& ref) {
    const int found = Manager().GetMenuRef(menuID);
    if (found == 0)
        return false;
    ref = found;
    return true;
}

std::int32_t CPMenuBar::AddMenu(ConstStringPtr title, std::int32_t menuID) {
    return Manager().AddMenu(title, menuID);
}

std::int32_t CPMenuBar::InsertMenu(ConstStringPtr title, std::int32_t menuID, std::int32_t beforeID) {
    return Manager().InsertMenu(title, menuID, beforeID);
}

std::int32_t CPMenuBar::InsertMenuFromDefinition(std::int32_t definitionID, std::int32_t menuID,
                                                 std::int32_t beforeID) {
    Str255 title;
    GetDefinitionTitle(definitionID, title);
    // A zero reference means nothing was inserted, so there is no menu to fill and the caller gets
    // the 0.
    const std::int32_t ref = InsertMenu(title, menuID, beforeID);
    if (ref != 0)
        FillMenuFromDefinition(definitionID, ref);
    return ref;
}

void CPMenuBar::RemoveMenu(std::int32_t ref) {
    Manager().RemoveMenu(ref);
}

void CPMenuBar::RemoveMenusFrom128() {
    std::int32_t index = 1;
    // The count is read again on each pass because removals change it. After a removal the index
    // stays, so that the menu moving into the freed place is examined too; it advances only past a
    // menu that is kept.
    while (index <= CountMenus()) {
        std::int32_t ref = 0;
        GetMenuAtIndex(index, ref);
        if (ref == -1 || GetMenuIDOf(ref) >= kFirstDisplayMenuID)
            RemoveMenu(ref);
        else
            ++index;
    }
}

StringPtr CPMenuBar::GetDefinitionTitle(std::int32_t definitionID, StringPtr text) {
    const CPMenuDefinition* definition = GetMenuDefinition(definitionID);
    CPPString::FromCString(definition != nullptr ? definition->title : "").CopyTo(text);
    return text;
}

void CPMenuBar::FillMenuFromDefinition(std::int32_t definitionID, std::int32_t ref) {
    const CPMenuDefinition* definition = GetMenuDefinition(definitionID);
    if (definition == nullptr)
        return;
    auto& filling = DefinitionsBeingFilled();
    // Only definitions still open are refused, not those already finished: two sibling entries may
    // name the same definition and both get filled. Definition 139, whose first entry names 139,
    // stops here on the nested call.
    if (std::find(filling.begin(), filling.end(), definitionID) != filling.end())
        return;
    filling.push_back(definitionID);
    try {
        for (std::int32_t i = 0; i < definition->count; ++i) {
            const CPMenuItemDefinition& item = definition->items[i];
            switch (item.type) {
            case CPMenuItemType::kLine:
                AddMenuItem(ref, CPPString::FromCString(item.title), item.command,
                            static_cast<unsigned char>(item.shortcut), static_cast<std::uint16_t>(item.modifier));
                break;
            case CPMenuItemType::kSub: {
                // The sub-menu is attached before it is filled, so an id that is unknown or
                // already open leaves an empty sub-menu rather than no item.
                const std::int32_t sub = AddSubMenu(ref, CPPString::FromCString(item.title));
                FillMenuFromDefinition(item.menu, sub);
                break;
            }
            case CPMenuItemType::kSep:
                // The empty title is what makes AddMenuItem add a separator.
                AddMenuItem(ref, CPPString(), 0, 0, 0);
                break;
            case CPMenuItemType::kNone:
                break;
            }
        }
    } catch (...) {
        // Without this the id would stay in the static list after an exception, and every later
        // fill of that definition would return without adding anything.
        filling.pop_back();
        throw;
    }
    filling.pop_back();
}

void CPMenuBar::FillMenu(std::int32_t ref, std::int32_t definitionID) {
    FillMenuFromDefinition(definitionID, ref);
}

void CPMenuBar::ReloadMenuFromDefinition(std::int32_t ref, std::int32_t definitionID) {
    ClearMenu(ref);
    FillMenuFromDefinition(definitionID, ref);
}

void CPMenuBar::ClearMenu(std::int32_t ref) {
    Manager().ClearMenu(ref);
}

void CPMenuBar::EnableMenu(std::int32_t ref, bool enabled) {
    Manager().SetMenuEnabled(enabled, ref);
}

void CPMenuBar::SetMenuTitle(std::int32_t ref, ConstStringPtr title) {
    Manager().SetMenuTitle(title, ref);
}

std::int32_t CPMenuBar::AddSubMenu(std::int32_t ref, ConstStringPtr name) {
    return Manager().AddSubMenu(ref, name);
}

std::int32_t CPMenuBar::AddSubMenuFromDefinition(std::int32_t ref, ConstStringPtr name, std::int32_t definitionID) {
    // The new reference goes straight into the fill and is not handed back; the result is the
    // constant -1.
    FillMenuFromDefinition(definitionID, AddSubMenu(ref, name));
    return -1;
}

void CPMenuBar::AddMenuItem(std::int32_t ref, ConstStringPtr title, std::int32_t command, unsigned char shortcut,
                            std::uint16_t modifiers) {
    // Titles are Pascal strings, so the first byte is the length and 0 means empty. The null test
    // has to come first.
    if (title == nullptr || title[0] == 0) {
        Manager().AddMenuItem(nullptr, ref, 0, 0, 0);
        return;
    }
    Manager().AddMenuItem(title, ref, command, shortcut, modifiers);
}

void CPMenuBar::SetMenuItem(std::int32_t ref, std::int16_t position, std::int32_t command, unsigned char shortcut,
                            std::uint16_t modifiers) {
    Manager().SetMenuItem(position - 1, ref, command, shortcut, modifiers);
}

void CPMenuBar::RemoveMenuItem(std::int32_t ref, std::int16_t position) {
    Manager().RemoveMenuItem(ref, position - 1);
}

std::int32_t CPMenuBar::CountMenuItems(std::int32_t ref) {
    return Manager().NumberOfMenuItems(ref);
}

bool CPMenuBar::FindCommand(std::int32_t command, std::int32_t& ref, std::int16_t& position) {
    const std::int32_t count = CountMenus();
    for (std::int32_t index = 1; index <= count; ++index) {
        std::int32_t menu = 0;
        GetMenuAtIndex(index, menu);
        if (menu == -1)
            continue;
        if (FindCommandInMenu(menu, command, position)) {
            ref = menu;
            return true;
        }
    }
    return false;
}

bool CPMenuBar::FindCommandInMenu(std::int32_t ref, std::int32_t command, std::int16_t& position) {
    const int index = Manager().FindMenuItem(ref, command);
    if (index < 0)
        return false;
    position = static_cast<std::int16_t>(index + 1);
    return true;
}

void CPMenuBar::GetMenuItemCommand(std::int32_t ref, std::int16_t position, std::int32_t* command,
                                   unsigned char* shortcut, std::uint16_t* modifiers) {
    const int index = position - 1;
    // The command is passed on unclamped, since definition 251 uses -1 as a command.
    if (command != nullptr)
        *command = Manager().GetMenuCommand(ref, index);
    if (shortcut != nullptr)
        *shortcut = static_cast<unsigned char>(std::max(0, Manager().GetMenuShortCut(ref, index)));
    if (modifiers != nullptr)
        *modifiers = static_cast<std::uint16_t>(std::max(0, Manager().GetMenuModifier(ref, index)));
}

bool CPMenuBar::GetMenuItemName(std::int32_t ref, std::int16_t position, StringPtr text) {
    return Manager().GetMenuName(ref, position - 1, text);
}

void CPMenuBar::SetMenuItemName(std::int32_t ref, std::int16_t position, ConstStringPtr text) {
    Manager().SetMenuName(ref, position - 1, text);
}

void CPMenuBar::SetMenuItemEnabledAndState(std::int32_t ref, std::int16_t position, bool enabled, bool marked) {
    Manager().SetMenuItemEnabled(enabled, ref, position - 1);
    Manager().SetMenuItemState(marked, ref, position - 1);
}

void CPMenuBar::UpdateMenus(CPCommandHandler* handler) {
    if (handler == nullptr)
        return;
    const std::int32_t count = CountMenus();
    for (std::int32_t index = 1; index <= count; ++index) {
        std::int32_t ref = 0;
        GetMenuAtIndex(index, ref);
        bool anyEnabled = false;
        const std::int32_t items = CountMenuItems(ref);
        for (std::int16_t position = 1; position <= items; ++position) {
            std::int32_t command = 0;
            GetMenuItemCommand(ref, position, &command, nullptr, nullptr);
            bool enabled = false;
            bool marked = false;
            // An item the handler doesn't answer for keeps the state it had, and has no say in
            // whether the menu is enabled.
            if (!handler->ValidateCommand(command, enabled, marked))
                continue;
            SetMenuItemEnabledAndState(ref, position, enabled, marked);
            anyEnabled = anyEnabled || enabled;
        }
        // The menu is only ever switched on here; when no item is enabled its state is left alone.
        if (anyEnabled)
            EnableMenu(ref, true);
    }
}

bool CPMenuBar::GetCommandTitle(std::int32_t command, StringPtr title) {
    std::int32_t ref = 0;
    std::int16_t position = 0;
    // The name is read only after a successful search, so `title` is not written when no top-level
    // menu holds the command.
    return FindCommand(command, ref, position) && GetMenuItemName(ref, position, title);
}

void CPMenuBar::SetCommandTitle(std::int32_t command, ConstStringPtr title) {
    std::int32_t ref = 0;
    std::int16_t position = 0;
    if (FindCommand(command, ref, position))
        SetMenuItemName(ref, position, title);
}
