#pragma once
// The framework's menu: an ordered list of items (titles, separators, sub-menus) that a pane pops
// up, a pop-up button holds, or a list fills from a record set, over one platform controller.
//
// Item indexes (mark, enable, titles) count after the leading platform items (a pull-down
// button's title item); positions (inserting, removing) count every item. Both are 1-based. A
// menu built from a menu id takes its items from the definition table.

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/core/CPNullObject.h"
#include "framework/foundation/text/CPTypes.h"
#include "framework/views/CPPaneContainer.h"
#include "platform/views/MenuClient.h"

#include <cstdint>
#include <memory>

class CPPane;
class CPResourceSet;
struct CPMenuDefinition;

namespace platform {
class CocoaMenuController;
class PlatformMenu;
}  // namespace platform

class CPMenu : public CPNullObject, private platform::MenuClient {
public:
    // Marks the constructor of a menu without a controller yet (SetNSMenu binds it later).
    struct Unbound {};

    // An empty menu of its own.
    explicit CPMenu(std::uint8_t leadingCount = 0);
    // Filled from the definition of the id; an id without one gives an empty menu.
    CPMenu(std::int16_t menuID, std::uint8_t leadingCount);
    // Serves an existing platform menu; that many of its items are leading and fixed.
    CPMenu(platform::PlatformMenu* menu, std::uint8_t leadingCount);
    CPMenu(Unbound, std::uint8_t leadingCount);
    virtual ~CPMenu();
    CPMenu(const CPMenu&) = delete;
    CPMenu& operator=(const CPMenu&) = delete;

    virtual std::int16_t GetMenuID();
    // The items after the leading ones.
    virtual std::int16_t CountItems();
    virtual std::int16_t AppendItem(ConstStringPtr title, bool enabled, bool marked, bool fixed);
    // Bold, italic and underline are not shown. Returns the item count.
    virtual std::int16_t AddItem(ConstStringPtr title, bool enabled, bool marked, bool bold, bool italic,
                                 bool underline, bool fixed);
    virtual std::int16_t AddSeparator(bool fixed);
    // The set's record names in its order; returns how many.
    virtual std::int16_t AppendItems(CPResourceSet* set, bool fixed);
    virtual std::int16_t InsertItem(std::int16_t position, ConstStringPtr title, bool enabled, bool marked, bool bold,
                                    bool italic, bool underline);
    // Returns the position after the last one inserted.
    virtual std::int16_t InsertItems(std::int16_t position, CPResourceSet* set);
    virtual std::int16_t InsertSeparator(std::int16_t position);
    // Keeps the leading and the fixed items.
    virtual void RemoveVariableItems();
    virtual void RemoveItem(std::int16_t position);
    virtual std::int16_t CheckItem(std::int16_t index);
    virtual std::int16_t SetItemMark(std::int16_t index, bool marked);
    virtual void UncheckAllItems();
    virtual std::int16_t EnableItem(std::int16_t index, bool enabled);
    virtual StringPtr GetItemText(std::int16_t index, StringPtr text);
    virtual void SetItemText(std::int16_t index, ConstStringPtr text);
    // The item that opens the sub-menu carries the sub-menu's id as its tag.
    virtual std::int16_t AddSubMenu(ConstStringPtr title, bool enabled, CPMenu* subMenu);
    virtual std::int16_t InsertSubMenu(std::int16_t position, ConstStringPtr title, bool enabled, CPMenu* subMenu);
    // Pops the menu up over the pane where the pointer is and waits: the chosen item's index
    // (counting every item); for an item of a sub-menu, the index of the item opening it, with
    // the sub-menu's id and the item's index in it. 0 and both outputs 0 when dismissed.
    virtual std::int16_t DisplayPopUp(PanePoint point, CPPane* pane, void* unused, std::int32_t& parentTag,
                                      std::int16_t& subIndex);
    // Indexes count every item. The base answers for nothing and does nothing.
    virtual bool ValidateItem(std::int16_t index, bool& enabled, bool& marked);
    virtual std::int16_t ItemSelected(std::int16_t index);

    // The first item whose title equals the text exactly (case and accents count).
    bool FindItemByText(ConstStringPtr text, std::int16_t& index);
    platform::PlatformMenu* GetNSMenu();
    void SetNSMenu(platform::PlatformMenu* menu);

    std::int16_t GetFixedCount() const { return mFixedCount; }
    std::uint8_t GetLeadingCount() const { return mLeadingCount; }
    platform::CocoaMenuController* GetController() const { return mController.get(); }
    // Sub-menus added while the menu had no controller.
    std::uint32_t CountPendingSubMenus() const { return mSubMenus.GetCount(); }

protected:
    // For the menu buttons, whose menu part counts as fixed exactly the items they append.
    void SetMenuID(std::int16_t menuID) { mMenuID = menuID; }
    void SetFixedCount(std::int16_t count) { mFixedCount = count; }

private:
    bool MenuValidateItem(std::int16_t index, bool& enabled, bool& marked) override;
    std::int16_t MenuItemSelected(std::int16_t index) override;
    // Every entry of the definition: "-" and title-less separators become separators; each
    // counts as fixed.
    void AddDescription(const CPMenuDefinition& definition);

    std::int16_t mMenuID = 0;
    CPObjectArray_T<CPMenu> mSubMenus;
    std::int16_t mFixedCount = 0;
    std::unique_ptr<platform::CocoaMenuController> mController;
    std::uint8_t mLeadingCount = 0;
    const CPMenuDefinition* mDefinition = nullptr;
};

// A menu meant to hang under an item of another menu.
class CPSubMenu : public CPMenu {
public:
    CPSubMenu();
    explicit CPSubMenu(std::int16_t menuID);
    ~CPSubMenu() override;
};

// The font families the system offers, under id 250.
class CPTextFontsMenu : public CPSubMenu {
public:
    CPTextFontsMenu();
    ~CPTextFontsMenu() override;

    // Marks the family of the font number alone.
    void CheckFont(std::int16_t font);
    // The font number of the item's family; 0 for an empty title.
    std::int16_t GetItemFont(std::int16_t index);
    StringPtr GetItemFontName(std::int16_t index, StringPtr name);
};

// The text sizes of definition 251, once each.
class CPTextSizesMenu : public CPSubMenu {
public:
    CPTextSizesMenu();
    ~CPTextSizesMenu() override;

    // Marks the first item showing the size, alone.
    void CheckSize(std::int16_t size);
    // The item's title as a number; 12 for an empty title.
    std::int16_t GetItemSize(std::int16_t index);
};

// A choice in the fonts or the sizes sub-menu (its id and item) over the font name and size shown
// before; false, both kept, for another choice.
bool ChooseTextFontOrSize(CPTextFontsMenu& fonts, CPTextSizesMenu& sizes, std::int32_t subMenu, std::int16_t subItem,
                          StringPtr name, std::int16_t& size);

// The text styles of definition 252.
class CPTextStylesMenu : public CPSubMenu {
public:
    CPTextStylesMenu();
    ~CPTextStylesMenu() override;
};
