#pragma once
// The dialogs that pick one or several rows of a list (dialog 907, or 908 with the edit buttons
// "Ajouter", "Modifier", "Dupliquer" and "Supprimer"), and the functions that run them for the
// common cases. An "item" is what the caller deals in (an index, a month, a record id), a "row"
// the 0-based row of the list; ItemToRow and RowToItem translate.
//
// A window position is a packed point (horizontal in the high half, vertical in the low one;
// 0xFFFFFFFF centres the window): read before the window shows, written when it closes. A null
// position leaves the window where the dialog put it.

#include "framework/dialogs/CPDialog.h"
#include "framework/dialogs/CPDialogItem.h"
#include "framework/dialogs/CPDialogListItem.h"

#include "platform/memory/Handles.h"

#include <array>
#include <cstdint>
#include <memory>

class CPDialogLineItem;
class CPResourceSet;
class CPVariablesProvider;
class CPFunctionsProvider;
template <typename T>
class CPArray_T;

class CPChooseItemDialog : public CPDialog {
public:
    // Dialog 908 with `editButtons`, else 907; OK is item 1, "Annuler" item 2, the list item 3.
    // A null title or second-button title keeps the definition's.
    CPChooseItemDialog(ConstStringPtr title, ConstStringPtr secondButtonTitle, bool editButtons);
    ~CPChooseItemDialog() override;

    // With the edit buttons, their hits are handled here and the wait goes on.
    std::int16_t WaitForAction() override;
    // Tab ends the dialog as OK does; with a row selected the run then answers key 9 and the Tab's
    // modifiers.
    bool HandleListKey(unsigned char key, std::uint16_t modifiers, std::int32_t& item) override;

    // The list on item 3, supplied by the kind.
    virtual CPDialogListItem* GetListItem() = 0;
    // The identity here.
    virtual std::int32_t ItemToRow(std::int16_t item);
    virtual std::int16_t RowToItem(std::int32_t row);

    // One row. On entry `item` preselects its row (none when negative) and `key` (1 or more), with
    // its modifiers, is typed into the list as the dialog opens; on a choice (OK or a double
    // click with a row selected) `item` receives the chosen item. A run ended by Tab leaves key 9
    // and the Tab's modifiers.
    virtual bool Run(std::int16_t& item, unsigned char& key, std::uint16_t& modifiers, std::uint32_t* position);
    virtual bool RunDefault(std::int16_t& item, std::uint32_t* position);
    // A block of a 16-bit count and that many 16-bit items, in and out (made when null).
    virtual bool RunMultipleHandle(Handle& block, bool singleSelection, bool selectAll, unsigned char& key,
                                   std::uint16_t& modifiers, std::uint32_t* position);
    virtual bool RunMultipleHandleDefault(Handle& block, bool singleSelection, bool selectAll,
                                          std::uint32_t* position);
    // The items' rows are selected first (every row when `selectAll` and there are as many items
    // as rows); on a choice the array holds the chosen items in row order.
    virtual bool RunMultiple(CPArray_T<std::int16_t>& items, bool singleSelection, bool selectAll,
                             unsigned char& key, std::uint16_t& modifiers, std::uint32_t* position);
    virtual bool RunMultipleDefault(CPArray_T<std::int16_t>& items, bool singleSelection, bool selectAll,
                                    std::uint32_t* position);
    // On what the list already has selected; the caller reads the selection afterwards.
    virtual bool RunSelection(bool singleSelection, unsigned char& key, std::uint16_t& modifiers,
                              std::uint32_t* position);
    virtual bool RunSelectionDefault(bool singleSelection, std::uint32_t* position);

    // The edit buttons' hooks: none allowed here.
    virtual bool CanAdd() { return false; }
    virtual void Add() {}
    virtual bool CanModify(std::int16_t) { return false; }
    virtual void Modify(std::int16_t) {}
    virtual bool CanDuplicate(std::int16_t) { return false; }
    virtual void Duplicate(std::int16_t) {}
    virtual bool CanDelete(std::int16_t) { return false; }
    virtual void Delete(std::int16_t) {}

    bool HasEditButtons() const { return mEditButtons; }
    bool EndedByTab() const { return mEndedByTab; }

private:
    // Shows the dialog and waits until it ends; the last item hit.
    std::int16_t RunLoop(unsigned char& key, std::uint16_t& modifiers, std::uint32_t* position);
    void UpdateEditButtons();

    bool mEndedByTab = false;
    std::uint16_t mTabModifiers = 0;
    bool mEditButtons;
    std::unique_ptr<CPDialogLineItem> mSeparator;
};

// A chooser over text rows it owns.
class CPChooseItemListDialog : public CPChooseItemDialog {
public:
    explicit CPChooseItemListDialog(ConstStringPtr title, ConstStringPtr secondButtonTitle = nullptr,
                                    bool editButtons = false);

    CPDialogTextListItem* GetListItem() override { return &mList; }

private:
    CPDialogTextListItem mList;
};

// The twelve months, January first: month m is row m - 1.
class CPChooseMonthDialog : public CPChooseItemListDialog {
public:
    CPChooseMonthDialog(ConstStringPtr title, ConstStringPtr secondButtonTitle);

    std::int32_t ItemToRow(std::int16_t item) override { return item - 1; }
    std::int16_t RowToItem(std::int32_t row) override { return static_cast<std::int16_t>(row + 1); }
    // A flag per month, in and out. All twelve set without `keepAll`: the list opens with nothing
    // selected.
    virtual bool ChooseMonths(std::array<bool, 12>& months, bool singleSelection, bool keepAll, unsigned char& key,
                              std::uint16_t& modifiers, std::uint32_t* position);
};

// The provider's variables on dialog 908, whose edit buttons allow nothing here: the name
// (between « and » when flagged), then " : " and the comment when there is one.
class CPChooseVariableDlg : public CPChooseItemListDialog {
public:
    CPChooseVariableDlg(ConstStringPtr title, CPVariablesProvider* provider);

protected:
    CPVariablesProvider* GetProvider() const { return mProvider; }

private:
    CPVariablesProvider* mProvider;
};

// The records of a set in its index order, optionally under a none row (id 0). The item of a
// row is a record id: id 0, or one the set does not hold, preselects row 0. With the edit
// buttons, records are added, modified and duplicated when the set lets them be edited, and
// removed when the set lets that record go.
class CPChooseResourceSetDialog : public CPChooseItemDialog {
public:
    // Without a none-row text the set's own name for no record shows.
    CPChooseResourceSetDialog(ConstStringPtr title, ConstStringPtr secondButtonTitle, CPResourceSet* set,
                              bool noneRow, ConstStringPtr noneText, bool editButtons);

    CPResourceSetListItem* GetListItem() override { return &mList; }
    std::int32_t ItemToRow(std::int16_t item) override;
    std::int16_t RowToItem(std::int32_t row) override;

    bool CanAdd() override;
    // A new record under the set's default name, through the set's editor.
    void Add() override;
    bool CanModify(std::int16_t item) override;
    void Modify(std::int16_t item) override;
    bool CanDuplicate(std::int16_t item) override;
    void Duplicate(std::int16_t item) override;
    bool CanDelete(std::int16_t item) override;
    void Delete(std::int16_t item) override;

    CPResourceSet* GetResourceSet() const { return mSet; }
    bool HasNoneRow() const { return mNoneRow; }

private:
    CPResourceSet* mSet;
    bool mNoneRow;
    CPResourceSetListItem mList;
};

// A button whose chooser's text replaces the text of a text item of the same dialog. Never ends
// the dialog.
class CPChooserButtonItem : public CPDialogControlItem {
public:
    bool HandleMouseDown() override;

protected:
    CPChooserButtonItem(CPDialog* dialog, std::int16_t index, std::int16_t target, std::uint32_t* position);
    // False when nothing was chosen; else the text and the characters to select, start up to end
    // (start negative: the whole text).
    virtual bool Choose(StringPtr text, std::int32_t& start, std::int32_t& end, std::uint32_t* position) = 0;

private:
    std::int16_t mTarget;
    std::uint32_t* mPosition;
};

// A variable's text, selected whole.
class CPVariablesButtonItem : public CPChooserButtonItem {
public:
    CPVariablesButtonItem(CPDialog* dialog, std::int16_t index, std::int16_t target, CPVariablesProvider* provider,
                          std::uint32_t* position);

protected:
    bool Choose(StringPtr text, std::int32_t& start, std::int32_t& end, std::uint32_t* position) override;

private:
    CPVariablesProvider* mProvider;
};

// A formula function's call, the parameters between its parentheses selected.
class CPFunctionButtonItem : public CPChooserButtonItem {
public:
    CPFunctionButtonItem(CPDialog* dialog, std::int16_t index, std::int16_t target, CPFunctionsProvider* provider,
                         std::uint32_t* position);

protected:
    bool Choose(StringPtr text, std::int32_t& start, std::int32_t& end, std::uint32_t* position) override;

private:
    CPFunctionsProvider* mProvider;
};

// One record, with the edit buttons of dialog 908: true and the id (0 for the none row) on a
// choice.
bool ChooseResourceSetRecordWithEdit(ConstStringPtr title, CPResourceSet& set, std::int16_t& id, bool noneRow,
                                     std::uint32_t* position);
// The records for a look: the choice is not given back.
void BrowseResourceSet(ConstStringPtr title, CPResourceSet& set, std::uint32_t* position);
// Makes CPResourceSet::EditList run ChooseResourceSetRecordWithEdit.
void InstallResourceSetListEditor();

// True with the 1-based variable number and its text (the name, between « and » when flagged).
bool ChooseVariable(ConstStringPtr prompt, CPVariablesProvider* provider, std::int16_t& number, StringPtr text,
                    std::uint32_t* position, unsigned char key, std::uint16_t modifiers);
// True with the 1-based function number and its text: name, "(", parameters, ")".
bool ChooseFunction(ConstStringPtr prompt, CPFunctionsProvider* provider, std::int16_t& number, StringPtr text,
                    std::uint32_t* position, unsigned char key, std::uint16_t modifiers);
