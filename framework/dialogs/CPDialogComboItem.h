#pragma once
// The item objects of a dialog's combo boxes: entries from a menu definition and after them, the
// chosen entry as a 1-based number, the arrow keys moving through the entries and Tab handing the
// focus on. The resource-set combo lists a set's records and opens the record chooser on a key.

#include "framework/dialogs/CPDialogItem.h"
#include "framework/dialogs/CPResourceSetEntries.h"
#include "framework/foundation/core/CPBroadcaster.h"

#include <cstdint>

struct CPMenuDefinition;
class CPResourceSet;

class CPDialogComboItem : public CPDialogChoiceItem {
public:
    // The second index is not used. The position store is where the record chooser keeps its
    // window's place.
    CPDialogComboItem(CPDialog* dialog, std::int16_t index, std::int16_t secondIndex, std::int16_t menuID,
                      std::int16_t initialValue, std::uint32_t* positionStore);

    // Always false: the key is consumed.
    bool KeyPressed(std::uint16_t modifiers, unsigned char key) override;
    bool HandleMouseDown() override;
    void SetDirty(bool dirty) override;

    virtual std::int16_t GetFirstValueEntry() const { return 1; }
    virtual std::int16_t GetLastValueEntry() const { return CountItems(); }
    virtual std::int16_t GetDefaultValueEntry() const { return GetFirstValueEntry(); }
    virtual std::int16_t CountItems() const;
    virtual void ClearItems();
    virtual void AppendItem(ConstStringPtr title);
    // No title: an empty entry.
    virtual void InsertItem(std::int16_t entry, ConstStringPtr title);
    virtual void RemoveItem(std::int16_t entry);
    // The selection stays and no change is reported.
    virtual void SetItemText(std::int16_t entry, ConstStringPtr title);
    virtual void GetItemText(std::int16_t entry, StringPtr title) const;
    virtual void EnableItem(std::int16_t, bool) {}
    // Turns a typed key into a choice (value, the key and its modifiers in and out); none here.
    virtual bool ChooseByKey(std::int16_t& value, std::uint16_t& modifiers, unsigned char& key);
    // Tab (shift: backward) ends the wait with the next item that takes the focus.
    virtual bool HandleTab(std::uint16_t modifiers, unsigned char key);
    virtual void SelectText();
    virtual void SetValue(std::int16_t entry);
    virtual std::int16_t GetValue() const { return mValue; }
    virtual bool IsNone() const { return GetValue() == 0; }
    virtual void SetNone(bool none);

    std::int16_t GetFixedCount() const { return mFixedCount; }

protected:
    // Selects the entry (the first for a number below 1), makes it value and pending value and
    // clears the changed flag.
    void SelectEntry(std::int16_t entry);
    // Blanks the shown text, which stays until the next entry is selected.
    void ShowNoEntry();
    std::uint32_t* GetPositionStore() const { return mPositionStore; }
    std::int16_t GetEntryValue() const { return mValue; }

private:
    // While code changes the entries, the platform reports nothing.
    template <typename Change>
    void Quietly(Change change);

    std::int16_t mMenuID;
    std::uint32_t* mPositionStore;
    std::int16_t mFixedCount = 0;
    const CPMenuDefinition* mDefinition;
};

// The twelve months: "2" to "9" choose a month directly.
class CPMonthsComboItem : public CPDialogComboItem {
public:
    using CPDialogComboItem::CPDialogComboItem;
    bool KeyPressed(std::uint16_t modifiers, unsigned char key) override;
};

class CPResourceSetComboItem : public CPDialogComboItem, public CPListener {
public:
    // The set must outlive the item.
    CPResourceSetComboItem(CPDialog* dialog, std::int16_t index, std::int16_t secondIndex, std::int16_t menuID,
                           CPResourceSet* set, std::int16_t initialID, bool newWanted, bool modifyWanted,
                           bool chooseWanted, bool sortWanted, std::uint32_t* positionStore);

    virtual void Fill();
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;
    bool HandleMouseDown() override;
    std::int16_t GetFirstValueEntry() const override { return mEntries.nonePosition; }
    std::int16_t GetLastValueEntry() const override;
    std::int16_t GetDefaultValueEntry() const override { return mEntries.nonePosition; }
    void ClearItems() override;
    void InsertItem(std::int16_t entry, ConstStringPtr title) override;
    // The record chooser (a none row, no edit buttons) opened with the key typed into it.
    bool ChooseByKey(std::int16_t& value, std::uint16_t& modifiers, unsigned char& key) override;
    // By record id: an id the set lacks selects the none position.
    void SetValue(std::int16_t id) override;
    // The chosen record's id; 0 outside the records.
    std::int16_t GetValue() const override;
    void SetNone(bool none) override;

    const CPResourceSetEntries& GetEntries() const { return mEntries; }

private:
    CPResourceSet* mSet;
    CPResourceSetEntries mEntries;
};
