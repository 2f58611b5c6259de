#pragma once
// The framework's tree pane: a one-column outline of entries grouped under groups that open
// and close, with optional icons, spaces between entries, a selection, tool tips, and clicks
// told to the subclass; the groups' expansion can be saved to an array and restored from it.
// Entries are named by references the view hands out when they are inserted (never given twice
// in the view's life); a group reference of 0 names the root. Lines are the visible rows,
// counted from 1. An entry's id is kept by its low 32 bits, sign-extended.

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/foundation/core/CPNullObject.h"
#include "framework/foundation/text/CPTypes.h"
#include "framework/views/CPPane.h"
#include "platform/views/CocoaHierarchicViewController.h"
#include "platform/views/HierarchicViewClient.h"

#include <cstdint>

struct CPDataEncoding;

struct CPHierarchicViewItem {
    // Id 0, an empty title, no icon, selectable.
    CPHierarchicViewItem();
    // Fills the four fields the view reads and clears the rest.
    void FromData(std::int64_t itemId, ConstStringPtr itemTitle, std::uint32_t itemIcon, bool itemSelectable);

    std::int64_t id;
    unsigned char title[256];
    // 1-based place in the icon list; 0 for none.
    std::uint32_t icon;
    std::uint8_t selectable;
    // Kept for the owner; the view reads none of them.
    std::uint8_t extra1;
    std::uint8_t extra2;
    std::uint8_t extra3;
    std::int32_t extraValue;
    unsigned char extraText[256];
};

// The saved expansion of one group.
struct CPHierViewItemState {
    std::int64_t id = 0;
    std::int16_t expanded = 0;

    // Between byte orders the id's low 32 bits are swapped and sign-extended; `expanded` stays.
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);
};

using CPHierViewItemStates = CPEncodableArray_T<CPHierViewItemState>;

// An icon list's record: its 1-based number and an image name.
using CPHierarchicIconRecord = platform::HierarchicIcon;

class CPHierarchicView : public CPNullObject, public CPPane, private platform::HierarchicViewClient {
public:
    CPHierarchicView(CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                     std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t resizeFlags);
    ~CPHierarchicView() override;

    // Components on a scale of 65536, opaque.
    virtual void SetBackgroundColor(const RGBColor& color);
    virtual void SetTransparentBackground();
    virtual void SetLineHeight(std::int16_t height);
    // 0: the row's height.
    virtual void SetIconHeight(std::int16_t height);
    // The column header's text; alignment 0 natural, 1 left, 2 centre, 3 right, 4 justified,
    // other values keep the alignment.
    virtual void SetTitle(ConstStringPtr text, std::int16_t alignment);
    // The list is the caller's, kept by pointer.
    virtual void SetIconList(const CPHierarchicIconRecord* list, std::uint32_t count);

    // Appended to the group, or before the 1-based position (0 appends). False, inserting
    // nothing, when the reference names no group or the position lies past the group's end.
    virtual bool InsertGroup(std::int64_t groupRef, const CPHierarchicViewItem& item, std::int64_t& ref);
    virtual bool InsertGroupAt(std::int64_t groupRef, std::int32_t position, const CPHierarchicViewItem& item,
                               std::int64_t& ref);
    virtual bool InsertItem(std::int64_t groupRef, const CPHierarchicViewItem& item, std::int64_t& ref);
    virtual bool InsertItemAt(std::int64_t groupRef, std::int32_t position, const CPHierarchicViewItem& item,
                              std::int64_t& ref);
    // A space: no title, id 0, no icon, not selectable.
    virtual bool InsertSpace(std::int64_t groupRef, std::int16_t height, std::int64_t& ref);
    virtual bool InsertSpaceAt(std::int64_t groupRef, std::int32_t position, std::int16_t height, std::int64_t& ref);
    // The entry, with everything below it, wherever it lies.
    virtual bool RemoveItem(std::int64_t ref);

    // The visible lines.
    virtual std::int32_t CountItems();
    // The entry on the line, its depth (0 at the root), whether it is expanded, its reference.
    virtual bool GetNthItem(std::int32_t line, CPHierarchicViewItem& item, std::int32_t& level, bool& expanded,
                            std::int64_t& ref);
    // 0 when the reference names no group.
    virtual std::int32_t CountChildItems(std::int64_t groupRef);
    virtual bool GetNthChildItem(std::int64_t groupRef, std::int32_t position, CPHierarchicViewItem& item,
                                 bool& expanded, std::int64_t& ref);
    // The group's child of that reference (or id): its 1-based position, and the entry and its
    // state when asked for.
    virtual bool GetChildByRef(std::int64_t groupRef, std::int64_t ref, std::int32_t& position,
                               CPHierarchicViewItem* item, bool* expanded);
    virtual bool GetChildByID(std::int64_t groupRef, std::int64_t id, std::int32_t& position,
                              CPHierarchicViewItem* item, bool* expanded, std::int64_t* ref);
    virtual bool SetItemName(std::int64_t ref, ConstStringPtr name);
    // The entry's id and title.
    virtual bool GetItem(std::int64_t ref, CPHierarchicViewItem& item);
    virtual void SetItemExpanded(std::int64_t ref, bool expanded);
    // The group and every group below it; for 0, every entry.
    virtual void SetAllExpanded(std::int64_t groupRef, bool expanded);
    virtual bool IsItemExpanded(std::int64_t ref);

    // Depth first through the whole tree; the line is 0 for an entry inside a collapsed group.
    virtual bool FindByRef(std::int64_t ref, std::int32_t& line);
    virtual bool FindByID(std::int64_t id, std::int64_t& ref, std::int32_t& line);
    virtual bool FindByName(ConstStringPtr name, std::int64_t& ref, std::int32_t& line);
    virtual bool SelectByRef(std::int64_t ref);
    virtual bool SelectByID(std::int64_t id);
    // The line alone.
    virtual bool SelectLine(std::int32_t line);
    virtual bool GetSelectedRef(std::int64_t& ref, std::int32_t* line = nullptr);
    virtual bool GetSelectedID(std::int64_t& id, std::int32_t* line = nullptr);
    virtual void ClearSelection();
    // Scrolls the selected line into view.
    virtual void ShowSelection();

    // What the user did, for subclasses; nothing here. The location is a classic point.
    virtual void ItemClicked(std::int64_t ref, bool doubleClick, std::uint16_t modifiers);
    virtual void ItemContextClicked(std::int64_t ref, std::int32_t location, std::uint16_t modifiers);
    // Fills the text; false (no tool tip) here.
    virtual bool GetItemToolTip(std::int64_t ref, CPPString& text);
    // The outline's font keeps its name.
    virtual void SetFontSize(std::int16_t size);

    // Empties the array, then saves from the root.
    virtual void SaveExpansionStates(CPHierViewItemStates& states);
    // Collapses everything, then expands or collapses each saved entry that still exists.
    virtual void RestoreExpansionStates(const CPHierViewItemStates& states);
    // Each expanded child with an id other than 0, then its own children (collapsed groups and
    // groups of id 0 are not visited).
    virtual void SaveGroupExpansionStates(std::int64_t groupRef, CPHierViewItemStates& states);

    platform::CocoaHierarchicViewController* GetHierarchicController() const;

private:
    void HierarchicItemClicked(std::int64_t ref, bool doubleClick, std::uint16_t modifiers) override;
    void HierarchicItemContextClicked(std::int64_t ref, std::int32_t location, std::uint16_t modifiers) override;
    bool HierarchicItemToolTip(std::int64_t ref, unsigned char* text) override;
    bool HierarchicHandleKey(unsigned char key, std::uint16_t modifiers) override;
};
