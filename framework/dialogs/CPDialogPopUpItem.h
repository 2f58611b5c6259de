#pragma once
// The item objects of a dialog's pop-up menus: fixed entries from a menu definition, entries that
// code adds after them, and the chosen entry as a 1-based number. The resource-set pop-up lists
// a set's records after its command entries and follows the set's changes.

#include "framework/dialogs/CPDialogItem.h"
#include "framework/dialogs/CPResourceSetEntries.h"
#include "framework/foundation/core/CPBroadcaster.h"

#include <cstdint>

struct CPMenuDefinition;
class CPResourceSet;

class CPDialogPopUpItem : public CPDialogChoiceItem {
public:
    // Menu 0, or one without definition, gives no fixed entries. An initial value below 1
    // selects nothing.
    CPDialogPopUpItem(CPDialog* dialog, std::int16_t index, std::int16_t menuID, std::int16_t initialValue);
    // The entries added after the fixed ones go.
    ~CPDialogPopUpItem() override;

    void Enable(bool enable) override;
    bool IsEnabled() const override;
    bool KeyPressed(std::uint16_t, unsigned char) override { return true; }
    bool HandleMouseDown() override;
    void SetDirty(bool dirty) override;

    virtual void ClearItems();
    virtual std::int16_t CountItems() const;
    // No title: a separator.
    virtual void AppendItem(ConstStringPtr title);
    virtual void InsertItem(std::int16_t entry, ConstStringPtr title);
    // Entries above the count are left alone.
    virtual void RemoveItem(std::int16_t entry);
    virtual void SetItemText(std::int16_t entry, ConstStringPtr title);
    virtual void GetItemText(std::int16_t entry, StringPtr title) const;
    virtual void EnableItem(std::int16_t entry, bool enable);
    // Selects the entry; value and pending value, both dirty flags cleared.
    virtual void SetValue(std::int16_t entry);
    virtual std::int16_t GetValue() const { return mValue; }
    // Empty when nothing is selected.
    virtual void GetSelectedText(StringPtr title) const;
    // The entries that stand for values.
    virtual std::int16_t GetFirstValueEntry() const { return 1; }
    virtual std::int16_t GetLastValueEntry() const { return CountItems(); }
    virtual std::int16_t GetDefaultValueEntry() const { return GetFirstValueEntry(); }

    std::int16_t GetMenuID() const { return mMenuID; }
    std::int16_t GetFixedCount() const { return mFixedCount; }

protected:
    // The entry selected, made value and pending value, dirty flags left alone.
    void Select(std::int16_t entry);

private:
    bool HasEntry(std::int16_t entry) const { return entry >= 1 && entry <= CountItems(); }

    std::int16_t mMenuID;
    std::int16_t mFixedCount = 0;
    const CPMenuDefinition* mDefinition = nullptr;
};

// The fonts of menu 250.
class CPDialogFontsPopUpItem : public CPDialogPopUpItem {
public:
    CPDialogFontsPopUpItem(CPDialog* dialog, std::int16_t index, std::int16_t menuID, std::int16_t font);

    // The font's name is looked up; the selection stays.
    virtual std::int16_t SetFont(std::int16_t font);
    // The font number of the chosen entry's title.
    virtual std::int16_t GetFont() const;
};

// The sizes of menu 251, "9" to "18".
class CPDialogSizesPopUpItem : public CPDialogPopUpItem {
public:
    CPDialogSizesPopUpItem(CPDialog* dialog, std::int16_t index, std::int16_t menuID, std::int16_t size);

    // The size's text is made; the selection stays.
    virtual std::int16_t SetSize(std::int16_t size);
    // The chosen entry's title as a number.
    virtual std::int16_t GetSize() const;
};

// The records of a set after the wanted command entries (new record, modify, choose, sort) and a
// separator; the last entry of the menu definition may stand for no record.
class CPResourceSetPopUpItem : public CPDialogPopUpItem, public CPListener {
public:
    // The set must outlive the item.
    CPResourceSetPopUpItem(CPDialog* dialog, std::int16_t index, CPResourceSet* set, std::int16_t menuID,
                           std::int16_t initialID, bool newWanted, bool modifyWanted, bool chooseWanted,
                           bool sortWanted, bool none);

    virtual void Fill();
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;
    bool HandleMouseDown() override;
    void ClearItems() override;
    void InsertItem(std::int16_t entry, ConstStringPtr title) override;
    // By record id: an id the set lacks selects the none entry, or entry 1 without one.
    void SetValue(std::int16_t id) override;
    // The chosen record's id; 0 outside the records.
    std::int16_t GetValue() const override;
    std::int16_t GetFirstValueEntry() const override;
    std::int16_t GetLastValueEntry() const override;
    std::int16_t GetDefaultValueEntry() const override { return GetFirstValueEntry(); }

    const CPResourceSetEntries& GetEntries() const { return mEntries; }

private:
    CPResourceSet* mSet;
    CPResourceSetEntries mEntries;
    bool mNone;
};
