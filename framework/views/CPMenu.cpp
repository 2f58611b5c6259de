/*
 * Wraps a platform menu controller as a menu whose entries are numbered from 1 after an optional
 * run of leading entries. Entries come from a static definition, single calls or the names in a
 * resource set, and those counted as fixed are kept apart from the variable ones, which can be
 * cleared and refilled. User actions arrive from the controller through the client methods and are
 * passed to the virtual ValidateItem and ItemSelected. The font and size submenus find their
 * entries by comparing titles, so the text of an entry is its value.
 */
#include "framework/views/CPMenu.h"

#include "framework/foundation/text/CPPString.h"
#include "framework/graphics/GraphicFunctions.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/views/CPMenuDefinitions.h"
#include "framework/views/CPPane.h"
#include "platform/graphics/Fonts.h"
#include "platform/text/TextServices.h"
#include "platform/views/CocoaMenuController.h"

#include <cstring>

namespace {

constexpr std::int16_t kFontsMenuID = 250;
constexpr std::int16_t kSizesMenuID = 251;
constexpr std::int16_t kStylesMenuID = 252;
constexpr std::int16_t kDefaultTextSize = 12;

std::int16_t MenuShort(int value) {
    return static_cast<std::int16_t>(value);
}

}  // namespace

CPMenu::CPMenu(std::uint8_t leadingCount) : mSubMenus(5), mLeadingCount(leadingCount) {
    mController = std::make_unique<platform::CocoaMenuController>(static_cast<platform::MenuClient*>(this));
}

CPMenu::CPMenu(std::int16_t menuID, std::uint8_t leadingCount)
    : mMenuID(menuID), mSubMenus(5), mLeadingCount(leadingCount), mDefinition(GetMenuDefinition(menuID)) {
    mController = std::make_unique<platform::CocoaMenuController>(static_cast<platform::MenuClient*>(this));
    // The controller must exist by now, since adding entries without one only raises the fixed
    // count. The definition's entries are added as fixed.
    if (mDefinition != nullptr)
        AddDescription(*mDefinition);
}

CPMenu::CPMenu(platform::PlatformMenu* menu, std::uint8_t leadingCount)
    : mSubMenus(5), mFixedCount(leadingCount), mLeadingCount(leadingCount) {
    mController = std::make_unique<platform::CocoaMenuController>(menu, static_cast<platform::MenuClient*>(this));
}

// Starts without a controller; SetNSMenu creates it once there is a platform menu to wrap.
CPMenu::CPMenu(Unbound, std::uint8_t leadingCount)
    : mSubMenus(5), mFixedCount(leadingCount), mLeadingCount(leadingCount) {}

CPMenu::~CPMenu() {
    // The controller was given this object as its client, so that link is cut before the object
    // goes away.
    if (mController)
        mController->SetCPMenu(nullptr);
}

void CPMenu::AddDescription(const CPMenuDefinition& definition) {
    for (std::int32_t i = 0; i < definition.count; ++i) {
        const CPMenuItemDefinition& item = definition.items[i];
        // A title of "-" makes a separator whatever the type, while the separator type counts only
        // when there is no title. Other entries without a title get an empty one.
        const bool separator = (item.title != nullptr && std::strcmp(item.title, "-") == 0) ||
                               (item.title == nullptr && item.type == CPMenuItemType::kSep);
        if (separator)
            AddSeparator(true);
        else
            AddItem(CPPString::FromCString(item.title != nullptr ? item.title : ""), true, false, false, false, false,
                    true);
    }
}

std::int16_t CPMenu::GetMenuID() {
    return mMenuID;
}

std::int16_t CPMenu::CountItems() {
    if (!mController)
        return 0;
    // Leading entries are left out: 6 platform entries with 1 leading give 5. Indexes 1 to 5 then
    // reach platform entries 2 to 6 by adding the leading count back.
    return MenuShort(mController->NumberOfItems() - mLeadingCount);
}

std::int16_t CPMenu::AppendItem(ConstStringPtr title, bool enabled, bool marked, bool fixed) {
    return AddItem(title, enabled, marked, false, false, false, fixed);
}

std::int16_t CPMenu::AddItem(ConstStringPtr title, bool enabled, bool marked, bool bold, bool italic, bool underline,
                             bool fixed) {
    if (fixed)
        ++mFixedCount;
    if (!mController)
        return 0;
    return MenuShort(mController->AddItem(title, enabled, marked, 0, bold, italic, underline));
}

std::int16_t CPMenu::AddSeparator(bool fixed) {
    if (fixed)
        ++mFixedCount;
    if (!mController)
        return 0;
    return MenuShort(mController->AddSeparator());
}

std::int16_t CPMenu::AppendItems(CPResourceSet* set, bool fixed) {
    const std::int32_t count = set != nullptr ? set->CountResources() : 0;
    for (std::int32_t position = 1; position <= count; ++position) {
        Str255 name;
        set->GetNameAt(position, name);
        // Added as not fixed even when the set is fixed, because the whole count is added once
        // below; passing the flag here as well would count each name twice.
        AppendItem(name, true, false, false);
    }
    if (fixed)
        mFixedCount = MenuShort(mFixedCount + count);
    return MenuShort(count);
}

std::int16_t CPMenu::InsertItem(std::int16_t position, ConstStringPtr title, bool enabled, bool marked, bool bold,
                                bool italic, bool underline) {
    if (!mController)
        return position;
    return MenuShort(mController->InsertItem(title, position, enabled, marked, 0, bold, italic, underline));
}

std::int16_t CPMenu::InsertItems(std::int16_t position, CPResourceSet* set) {
    const std::int32_t count = set != nullptr ? set->CountResources() : 0;
    for (std::int32_t i = 1; i <= count; ++i) {
        Str255 name;
        set->GetNameAt(i, name);
        InsertItem(position, name, true, false, false, false, false);
        // Moving on after each name keeps the set's order. Three names inserted at 2 take places
        // 2, 3 and 4, and the result is 5, the place after the last one.
        ++position;
    }
    return position;
}

std::int16_t CPMenu::InsertSeparator(std::int16_t position) {
    if (!mController)
        return position;
    return MenuShort(mController->InsertSeparator(position));
}

void CPMenu::RemoveVariableItems() {
    if (mController)
        mController->RemoveItems(mLeadingCount + mFixedCount);
}

void CPMenu::RemoveItem(std::int16_t position) {
    if (mController)
        mController->RemoveItemAtPosition(position);
}

std::int16_t CPMenu::CheckItem(std::int16_t index) {
    return SetItemMark(index, true);
}

std::int16_t CPMenu::SetItemMark(std::int16_t index, bool marked) {
    if (mController)
        mController->CheckItem(index + mLeadingCount, marked);
    return index;
}

void CPMenu::UncheckAllItems() {
    if (mController)
        mController->UncheckAllItems();
}

std::int16_t CPMenu::EnableItem(std::int16_t index, bool enabled) {
    if (mController)
        mController->EnableItem(index + mLeadingCount, enabled);
    return index;
}

StringPtr CPMenu::GetItemText(std::int16_t index, StringPtr text) {
    // Emptied first, so that without a controller the caller reads an empty string; the font and
    // size lookups test for that. The buffer must hold a full Pascal string.
    text[0] = 0;
    if (mController)
        mController->ItemText(index + mLeadingCount, text);
    return text;
}

void CPMenu::SetItemText(std::int16_t index, ConstStringPtr text) {
    if (mController)
        mController->SetItemText(index + mLeadingCount, text);
}

std::int16_t CPMenu::AddSubMenu(ConstStringPtr title, bool enabled, CPMenu* subMenu) {
    if (!mController) {
        mSubMenus.AddObject(subMenu);
        return MenuShort(CountItems() + 1);
    }
    // The submenu's ID goes along as the tag, which is how a later choice can be traced to its
    // submenu. A null submenu gives no platform menu and tag 0.
    return MenuShort(mController->AddSubMenu(subMenu != nullptr ? subMenu->GetNSMenu() : nullptr, title, enabled,
                                         subMenu != nullptr ? subMenu->GetMenuID() : 0));
}

std::int16_t CPMenu::InsertSubMenu(std::int16_t position, ConstStringPtr title, bool enabled, CPMenu* subMenu) {
    if (!mController) {
        mSubMenus.AddObject(subMenu);
        return position;
    }
    return MenuShort(mController->InsertSubMenu(subMenu != nullptr ? subMenu->GetNSMenu() : nullptr, position, title,
                                            enabled, subMenu != nullptr ? subMenu->GetMenuID() : 0));
}

// Returns 0 when nothing was chosen. A choice in this menu returns its index with both outputs 0;
// entry 3 of submenu 251, hung under entry 5, returns 5 with parentTag 251 and subIndex 3.
std::int16_t CPMenu::DisplayPopUp(PanePoint, CPPane* pane, void*, std::int32_t& parentTag, std::int16_t& subIndex) {
    parentTag = 0;
    subIndex = 0;
    if (!mController)
        return 0;
    platform::MenuChoice choice;
    if (!mController->DisplayMenu(pane != nullptr ? pane->GetNSView() : nullptr, choice))
        return 0;
    if (choice.inSubMenu) {
        parentTag = choice.parentTag;
        subIndex = choice.index;
        return choice.parentIndex;
    }
    return choice.index;
}

bool CPMenu::ValidateItem(std::int16_t, bool&, bool&) {
    return false;
}

std::int16_t CPMenu::ItemSelected(std::int16_t) {
    return 0;
}

// The first match wins, and index is left untouched when there is none.
bool CPMenu::FindItemByText(ConstStringPtr text, std::int16_t& index) {
    const std::int16_t count = CountItems();
    for (std::int16_t i = 1; i <= count; ++i) {
        Str255 title;
        GetItemText(i, title);
        if (EqualPStrings(title, text, true)) {
            index = i;
            return true;
        }
    }
    return false;
}

platform::PlatformMenu* CPMenu::GetNSMenu() {
    return mController ? mController->GetMenu() : nullptr;
}

void CPMenu::SetNSMenu(platform::PlatformMenu* menu) {
    if (!mController)
        mController = std::make_unique<platform::CocoaMenuController>(menu, static_cast<platform::MenuClient*>(this));
    else
        mController->SetMenu(menu);
}

bool CPMenu::MenuValidateItem(std::int16_t index, bool& enabled, bool& marked) {
    return ValidateItem(index, enabled, marked);
}

std::int16_t CPMenu::MenuItemSelected(std::int16_t index) {
    return ItemSelected(index);
}

// The typed zero exactly matches the constructor that takes just a leading count, without a
// conversion to a menu ID or a null menu pointer.
CPSubMenu::CPSubMenu() : CPMenu(std::uint8_t{0}) {}

CPSubMenu::CPSubMenu(std::int16_t menuID) : CPMenu(menuID, 0) {}

CPSubMenu::~CPSubMenu() = default;

CPTextFontsMenu::CPTextFontsMenu() : CPSubMenu(kFontsMenuID) {
    // Families follow any entries from the definition and are added as variable, not fixed.
    for (const std::string& family : platform::FontFamilies()) {
        Str255 name;
        platform::Utf8ToPString(family.data(), family.size(), name);
        AppendItem(name, true, false, false);
    }
}

CPTextFontsMenu::~CPTextFontsMenu() = default;

void CPTextFontsMenu::CheckFont(std::int16_t font) {
    // Cleared first, so at most one font is marked; a font whose name is not in the menu leaves
    // none marked.
    UncheckAllItems();
    Str255 name;
    GetFontName(font, name);
    std::int16_t index = 0;
    if (FindItemByText(name, index))
        CheckItem(index);
}

std::int16_t CPTextFontsMenu::GetItemFont(std::int16_t index) {
    Str255 name;
    GetItemText(index, name);
    // An empty title, as read without a controller, gives font 0 instead of a lookup by an empty
    // name.
    return name[0] == 0 ? 0 : GetFontNumber(name);
}

StringPtr CPTextFontsMenu::GetItemFontName(std::int16_t index, StringPtr name) {
    return GetItemText(index, name);
}

CPTextSizesMenu::CPTextSizesMenu() : CPSubMenu(kSizesMenuID) {}

CPTextSizesMenu::~CPTextSizesMenu() = default;

// Takes the submenu tag and index that DisplayPopUp hands out. Only one of name and size is
// written, so the caller should preset both: tag 251 sets size, tag 250 sets name, and another tag
// or an index below 1 changes neither.
bool ChooseTextFontOrSize(CPTextFontsMenu& fonts, CPTextSizesMenu& sizes, std::int32_t subMenu, std::int16_t subItem,
                          StringPtr name, std::int16_t& size) {
    if (subItem <= 0)
        return false;
    if (subMenu == sizes.GetMenuID())
        size = sizes.GetItemSize(subItem);
    else if (subMenu == fonts.GetMenuID())
        fonts.GetItemFontName(subItem, name);
    else
        return false;
    return true;
}

void CPTextSizesMenu::CheckSize(std::int16_t size) {
    UncheckAllItems();
    Str255 text;
    // The size is matched as decimal text, so 12 marks the entry titled "12"; a size that is not
    // listed leaves no mark.
    NumToPString(size, text);
    std::int16_t index = 0;
    if (FindItemByText(text, index))
        CheckItem(index);
}

std::int16_t CPTextSizesMenu::GetItemSize(std::int16_t index) {
    Str255 text;
    GetItemText(index, text);
    // An entry without text falls back to 12 points rather than being parsed as a number.
    if (text[0] == 0)
        return kDefaultTextSize;
    return static_cast<std::int16_t>(PStringToNum(text));
}

// Has no entries of its own beyond those that the definition for ID 252 supplies.
CPTextStylesMenu::CPTextStylesMenu() : CPSubMenu(kStylesMenuID) {}

CPTextStylesMenu::~CPTextStylesMenu() = default;
