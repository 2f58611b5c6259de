/*
 * Runs dialogs in which the user picks one or more rows of a list, and turns the picks into item
 * numbers. RunLoop is the shared core: the Run variants and ChooseMonths prepare the list, let
 * RunLoop wait for the hit that ends the dialog, then read the selection. Subclasses supply the
 * list and, where rows and items differ, the mapping between them; with edit buttons,
 * WaitForAction also adds and changes items while the dialog stays open. The free functions wrap
 * whole runs, and the button items put the chosen text into another item of their dialog.
 */
#include "framework/dialogs/CPChooseItemDialog.h"

#include "framework/dialogs/CPDialogGroupItem.h"
#include "framework/dialogs/CPDialogTextItem.h"
#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/describe/CPFormulaProviders.h"
#include "framework/storage/describe/CPVariablesProvider.h"
#include "framework/storage/sets/CPResourceSet.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::int16_t kChooseEnumeration = 907;
constexpr std::int16_t kChooseEnumerationEdit = 908;
constexpr std::int16_t kOk = 1;
constexpr std::int16_t kCancel = 2;
constexpr std::int16_t kList = 3;
// The four edit buttons must keep consecutive numbers: WaitForAction tests for the range kAdd to
// kDelete, and UpdateEditButtons loops from kModify to kDelete.
constexpr std::int16_t kAdd = 4;
constexpr std::int16_t kModify = 5;
constexpr std::int16_t kDuplicate = 6;
constexpr std::int16_t kDelete = 7;
constexpr std::int16_t kSeparator = 8;
constexpr unsigned char kTab = 9;

// String list 262: the joints of the variable and function rows.
constexpr std::int16_t kJointList = 262;
constexpr std::int16_t kCommentJoint = 7;
constexpr std::int16_t kFunctionRowOpen = 8;
constexpr std::int16_t kFunctionRowClose = 9;
constexpr std::int16_t kFunctionTextOpen = 10;
constexpr std::int16_t kFunctionTextClose = 11;

// String list 270: the choosers' prompts.
constexpr std::int16_t kPromptList = 270;
constexpr std::int16_t kChooseFunction = 12;
constexpr std::int16_t kChooseVariable = 13;

constexpr unsigned char kOpeningGuillemet = 0xC7;
constexpr unsigned char kClosingGuillemet = 0xC8;

// The position the list editor of the sets keeps between its runs.
std::uint32_t gListEditorPosition = 0xFFFFFFFFu;

// The variable's text: its name, between guillemets when flagged (the closing one only while
// the text stays within 255 characters).
CPPString VariableText(const CPVariableInfo& info) {
    CPPString text;
    if (info.defined != 0) {
        text.Append(CPPString::FromChar(kOpeningGuillemet));
        text.Append(info.name);
        // A flagged name of 253 characters becomes 254 with the opening mark and 255 with the
        // closing one; a name of 254 already fills the 255 and stays without the closing mark.
        if (text.Length() < 255)
            text.Append(CPPString::FromChar(kClosingGuillemet));
    } else {
        text.Append(info.name);
    }
    return text;
}

// open and close are indexes into the joint list, so the same function builds both the row shown
// in the list and the text handed back to the caller.
CPPString FunctionText(const CPFunctionInfo& info, std::int16_t open, std::int16_t close) {
    CPPString text = CPPString::FromPString(info.name);
    text.Append(CPPString::FromStringList(kJointList, open));
    text.Append(info.parameters);
    text.Append(CPPString::FromStringList(kJointList, close));
    return text;
}

// Replaces the text of the dialog's item `target` and selects characters start up to end
// (none: the whole text).
void ReplaceTargetText(CPDialog* dialog, std::int16_t target, ConstStringPtr text, std::int32_t start,
                       std::int32_t end) {
    auto place = [&](CPDialogTextItem& field) {
        field.SetText(text);
        if (start < 0)
            field.SelectText();
        else
            field.SetSelection(start, end);
    };
    // If the dialog already has a text object for the item, that one is used. Otherwise a
    // temporary object is attached to the item for the length of this call.
    if (auto* field = dynamic_cast<CPDialogTextItem*>(dialog->GetItemObject(target)))
        return place(*field);
    CPDialogTextItem temporary(dialog, target);
    place(temporary);
}

}  // namespace

// The chooser.

CPChooseItemDialog::CPChooseItemDialog(ConstStringPtr title, ConstStringPtr secondButtonTitle, bool editButtons)
    : CPDialog(editButtons ? kChooseEnumerationEdit : kChooseEnumeration, title, kOk, kCancel), mEditButtons(editButtons) {
    if (secondButtonTitle != nullptr) {
        // The object is needed only to set the title and goes away at the end of the block; a null
        // title leaves the button as the dialog resource has it.
        CPDialogControlItem second(this, kCancel);
        second.SetControlTitle(secondButtonTitle);
    }
    if (editButtons)
        mSeparator = std::make_unique<CPDialogLineItem>(this, kSeparator, true);
}

CPChooseItemDialog::~CPChooseItemDialog() = default;

// By default an item number is the row number itself. A subclass that overrides this has to
// override RowToItem to match, since Run goes in through one and out through the other.
std::int32_t CPChooseItemDialog::ItemToRow(std::int16_t item) {
    return item;
}

std::int16_t CPChooseItemDialog::RowToItem(std::int32_t row) {
    return static_cast<std::int16_t>(row);
}

bool CPChooseItemDialog::HandleListKey(unsigned char key, std::uint16_t modifiers, std::int32_t& item) {
    if (key != kTab)
        return false;
    // Tab acts as OK. The caller hears of the Tab only if a row is selected; without one the hit
    // is still OK, but Run then finds no row and returns false.
    item = kOk;
    std::int32_t row = -1;
    if (GetListItem()->GetSelectedRow(row)) {
        mEndedByTab = true;
        mTabModifiers = modifiers;
    }
    return true;
}

// Runs before each wait, so the buttons follow both a new selection and the result of the last
// edit. Everything but Add needs a selected row.
void CPChooseItemDialog::UpdateEditButtons() {
    EnableItem(kAdd, CanAdd());
    std::int32_t row = -1;
    if (GetListItem()->GetSelectedRow(row)) {
        const std::int16_t item = RowToItem(row);
        EnableItem(kModify, CanModify(item));
        EnableItem(kDuplicate, CanDuplicate(item));
        EnableItem(kDelete, CanDelete(item));
    } else {
        for (std::int16_t index = kModify; index <= kDelete; ++index)
            EnableItem(index, false);
    }
}

std::int16_t CPChooseItemDialog::WaitForAction() {
    if (!mEditButtons)
        return CPDialog::WaitForAction();
    // Hits on the edit buttons are dealt with here and never returned, so RunLoop sees only the
    // others. The selected row is read again after the wait, because the user may have moved it
    // since the buttons were updated.
    for (;;) {
        UpdateEditButtons();
        const std::int16_t hit = CPDialog::WaitForAction();
        if (hit < kAdd || hit > kDelete)
            return hit;
        if (hit == kAdd) {
            Add();
            continue;
        }
        std::int32_t row = -1;
        if (!GetListItem()->GetSelectedRow(row))
            continue;
        const std::int16_t item = RowToItem(row);
        if (hit == kModify)
            Modify(item);
        else if (hit == kDuplicate)
            Duplicate(item);
        else
            Delete(item);
    }
}

std::int16_t CPChooseItemDialog::RunLoop(unsigned char& key, std::uint16_t& modifiers, std::uint32_t* position) {
    CPDialogListItem* list = GetListItem();
    // A key that opened the dialog is passed on to the list before the dialog shows, so the typing
    // isn't lost. Key 0 means there was none.
    if (key >= 1) {
        if (auto* textList = dynamic_cast<CPDialogTextListItem*>(list))
            textList->TypeKey(key, modifiers);
        else
            list->KeyDown(key, modifiers);
    }
    if (position != nullptr)
        SetPosition(*position);
    Show();
    std::int16_t hit;
    do {
        std::int32_t row = -1;
        // OK is available only while a row is selected. The state is set again on each pass, after
        // any hit that HandleAction didn't accept as an ending.
        EnableItem(kOk, list->GetSelectedRow(row));
        hit = WaitForAction();
    } while (!HandleAction(hit));
    // The position is handed back however the dialog ended, after a cancel too.
    if (position != nullptr)
        *position = GetPosition();
    // key and modifiers work both ways: after a Tab they tell the caller to carry on with it,
    // otherwise they still hold what was passed in.
    if (mEndedByTab) {
        key = kTab;
        modifiers = mTabModifiers;
    }
    return hit;
}

bool CPChooseItemDialog::Run(std::int16_t& item, unsigned char& key, std::uint16_t& modifiers,
                             std::uint32_t* position) {
    CPDialogListItem* list = GetListItem();
    // item gives the row selected at the start and is overwritten only on success. The Tab state
    // is reset because the same dialog object can be run again.
    const std::int32_t row = ItemToRow(item);
    mEndedByTab = false;
    mTabModifiers = 0;
    list->SetSingleSelection(true);
    list->SetDoubleClickEnds(true);
    list->SelectRow(row);
    list->ScrollToSelection();
    const std::int16_t hit = RunLoop(key, modifiers, position);
    std::int32_t chosen = -1;
    // A hit on the list counts as OK, since a double click is set to end the dialog. The selection
    // is checked once more because Tab can report OK without one.
    if ((hit == kOk || hit == kList) && list->GetSelectedRow(chosen)) {
        item = RowToItem(chosen);
        return true;
    }
    return false;
}

bool CPChooseItemDialog::RunDefault(std::int16_t& item, std::uint32_t* position) {
    unsigned char key = 0;
    std::uint16_t modifiers = 0;
    return Run(item, key, modifiers, position);
}

// Unlike Run, this leaves the selection as the caller prepared it and doesn't read it afterwards.
// True says only that the dialog was confirmed; the caller takes the rows from the list.
bool CPChooseItemDialog::RunSelection(bool singleSelection, unsigned char& key, std::uint16_t& modifiers,
                                      std::uint32_t* position) {
    CPDialogListItem* list = GetListItem();
    mEndedByTab = false;
    mTabModifiers = 0;
    list->SetSingleSelection(singleSelection);
    list->SetDoubleClickEnds(true);
    const std::int16_t hit = RunLoop(key, modifiers, position);
    return hit == kOk || hit == kList;
}

bool CPChooseItemDialog::RunSelectionDefault(bool singleSelection, std::uint32_t* position) {
    unsigned char key = 0;
    std::uint16_t modifiers = 0;
    return RunSelection(singleSelection, key, modifiers, position);
}

bool CPChooseItemDialog::RunMultiple(CPArray_T<std::int16_t>& items, bool singleSelection, bool selectAll,
                                     unsigned char& key, std::uint16_t& modifiers, std::uint32_t* position) {
    CPDialogListItem* list = GetListItem();
    // Several rows can only be selected in a list that allows them.
    list->SetSingleSelection(singleSelection);
    list->ClearSelection();
    const std::uint32_t count = items.GetCount();
    // Only the counts are compared: with selectAll, five items for a list of five rows select
    // everything without looking at the item numbers. In any other case each item is mapped to its
    // row.
    if (selectAll && count == static_cast<std::uint32_t>(list->CountRows())) {
        list->SelectAll();
    } else {
        for (std::uint32_t i = 1; i <= count; ++i) {
            std::int16_t item = 0;
            items.GetItem(i, item);
            list->SetRowSelected(ItemToRow(item), true);
        }
    }
    if (!RunSelection(singleSelection, key, modifiers, position))
        return false;
    // The array is emptied only after a confirmation, so a cancel leaves the caller's items as
    // they were. The new ones follow in the order the list reports its rows.
    items.RemoveAll();
    std::int32_t row = -1;
    for (bool found = list->GetSelectedRow(row); found; found = list->GetNextSelectedRow(row))
        items.AddItem(RowToItem(row));
    return true;
}

bool CPChooseItemDialog::RunMultipleDefault(CPArray_T<std::int16_t>& items, bool singleSelection, bool selectAll,
                                            std::uint32_t* position) {
    unsigned char key = 0;
    std::uint16_t modifiers = 0;
    return RunMultiple(items, singleSelection, selectAll, key, modifiers, position);
}

bool CPChooseItemDialog::RunMultipleHandle(Handle& block, bool singleSelection, bool selectAll, unsigned char& key,
                                           std::uint16_t& modifiers, std::uint32_t* position) {
    std::int16_t error = 0;
    // The block holds a 16-bit count followed by that many 16-bit items. A null block is replaced
    // by a cleared one with a count of 0, which stays with the caller even if the dialog is
    // cancelled.
    if (block == nullptr)
        block = platform::NewHandleClear(sizeof(std::int16_t), error);
    if (block == nullptr)
        return false;
    CPArray_T<std::int16_t> items;
    const std::uint32_t size = platform::GetHandleSize(block);
    std::int16_t count = 0;
    if (size >= sizeof(count))
        std::memcpy(&count, platform::HandleData(block), sizeof(count));
    // The size limits the count: item i ends at byte (i + 2) * 2, so a block of 6 bytes that
    // claims 5 items yields two. A negative count yields none.
    for (std::int32_t i = 0; i < count && (i + 2) * sizeof(std::int16_t) <= size; ++i) {
        std::int16_t item = 0;
        std::memcpy(&item, platform::HandleData(block) + (i + 1) * sizeof(std::int16_t), sizeof(item));
        items.AddItem(item);
    }
    if (!RunMultiple(items, singleSelection, selectAll, key, modifiers, position))
        return false;
    // Room is made for every row, not just the chosen ones, so the block may be longer than its
    // count needs. A failed resize returns false although the user confirmed. The data pointer is
    // fetched again for each access, as resizing a handle may move its data.
    const auto rows = static_cast<std::uint32_t>(GetListItem()->CountRows());
    if (platform::SetHandleSize(block, (rows + 1) * sizeof(std::int16_t)) != 0)
        return false;
    const auto chosen = static_cast<std::int16_t>(items.GetCount());
    std::memcpy(platform::HandleData(block), &chosen, sizeof(chosen));
    for (std::uint32_t i = 1; i <= items.GetCount(); ++i) {
        std::int16_t item = 0;
        items.GetItem(i, item);
        std::memcpy(platform::HandleData(block) + i * sizeof(std::int16_t), &item, sizeof(item));
    }
    return true;
}

bool CPChooseItemDialog::RunMultipleHandleDefault(Handle& block, bool singleSelection, bool selectAll,
                                                  std::uint32_t* position) {
    unsigned char key = 0;
    std::uint16_t modifiers = 0;
    return RunMultipleHandle(block, singleSelection, selectAll, key, modifiers, position);
}

// The kinds.

CPChooseItemListDialog::CPChooseItemListDialog(ConstStringPtr title, ConstStringPtr secondButtonTitle,
                                               bool editButtons)
    : CPChooseItemDialog(title, secondButtonTitle, editButtons), mList(this, kList) {}

CPChooseMonthDialog::CPChooseMonthDialog(ConstStringPtr title, ConstStringPtr secondButtonTitle)
    : CPChooseItemListDialog(title, secondButtonTitle, false) {
    for (std::uint16_t month = 1; month <= 12; ++month) {
        Str255 name;
        GetMonthName(month, name);
        GetListItem()->AddRowText(name, false);
    }
}

bool CPChooseMonthDialog::ChooseMonths(std::array<bool, 12>& months, bool singleSelection, bool keepAll,
                                       unsigned char& key, std::uint16_t& modifiers, std::uint32_t* position) {
    CPDialogTextListItem* list = GetListItem();
    list->SetSingleSelection(singleSelection);
    for (std::int16_t month = 1; month <= 12; ++month)
        list->SetRowSelected(ItemToRow(month), months[static_cast<std::size_t>(month - 1)]);
    // Unless keepAll is set, twelve true flags open the list with nothing selected instead of
    // everything. The flags are rewritten only after a confirmation.
    const bool all = std::all_of(months.begin(), months.end(), [](bool flag) { return flag; });
    if (all && !keepAll)
        list->ClearSelection();
    if (!RunSelection(singleSelection, key, modifiers, position))
        return false;
    for (std::int16_t month = 1; month <= 12; ++month)
        months[static_cast<std::size_t>(month - 1)] = list->IsRowSelected(ItemToRow(month));
    return true;
}

CPChooseVariableDlg::CPChooseVariableDlg(ConstStringPtr title, CPVariablesProvider* provider)
    : CPChooseItemListDialog(title, nullptr, true), mProvider(provider) {
    // A null provider gives an empty list. Variables are added in order, number 1 as row 0, and
    // ChooseVariable relies on this when it adds 1 to the row.
    const std::int16_t count = provider != nullptr ? provider->CountVariables() : 0;
    for (std::int16_t n = 1; n <= count; ++n) {
        CPVariableInfo info;
        provider->GetVariableName(n, info);
        CPPString row = VariableText(info);
        if (info.description[0] != 0) {
            row.Append(CPPString::FromStringList(kJointList, kCommentJoint));
            row.Append(info.description);
        }
        GetListItem()->AddRowText(row, false);
    }
}

CPChooseResourceSetDialog::CPChooseResourceSetDialog(ConstStringPtr title, ConstStringPtr secondButtonTitle,
                                                     CPResourceSet* set, bool noneRow, ConstStringPtr noneText,
                                                     bool editButtons)
    : CPChooseItemDialog(title, secondButtonTitle, editButtons), mSet(set), mNoneRow(noneRow),
      mList(this, set, noneRow, noneText, kList) {}

std::int32_t CPChooseResourceSetDialog::ItemToRow(std::int16_t item) {
    // Item 0 and an id the set doesn't have both map to row 0, which is the none row if there is
    // one and otherwise the first record. The set's index counts from 1: index 3 is row 3 below a
    // none row and row 2 without it.
    if (item == 0 || !mSet->Exists(item))
        return 0;
    return mSet->IndexOf(item) - (mNoneRow ? 0 : 1);
}

std::int16_t CPChooseResourceSetDialog::RowToItem(std::int32_t row) {
    return mList.RecordOfRow(row);
}

bool CPChooseResourceSetDialog::CanAdd() {
    return mSet->CanEdit();
}

void CPChooseResourceSetDialog::Add() {
    Str255 name;
    mSet->GetDefaultName(name);
    std::int16_t id = 0;
    mSet->New(&id, name, nullptr);
}

// Item 0 stands for the none row, which has no record to edit, copy or remove; the edit methods
// below test for it again themselves.
bool CPChooseResourceSetDialog::CanModify(std::int16_t item) {
    return item != 0 && mSet->CanEdit();
}

void CPChooseResourceSetDialog::Modify(std::int16_t item) {
    if (item == 0)
        return;
    Str255 name;
    mSet->GetName(item, name);
    mSet->EditRecord(item, name, nullptr);
}

bool CPChooseResourceSetDialog::CanDuplicate(std::int16_t item) {
    return item != 0 && mSet->CanEdit();
}

void CPChooseResourceSetDialog::Duplicate(std::int16_t item) {
    if (item == 0)
        return;
    Str255 name;
    mSet->GetName(item, name);
    std::int16_t copy = 0;
    mSet->Duplicate(item, name, true, &copy, nullptr);
}

bool CPChooseResourceSetDialog::CanDelete(std::int16_t item) {
    return item != 0 && mSet->CanRemoveRecord(item);
}

// RemoveResource wants the index as well as the id, and the index is looked up only once the
// record is known to exist.
void CPChooseResourceSetDialog::Delete(std::int16_t item) {
    if (item == 0 || !mSet->Exists(item))
        return;
    mSet->RemoveResource(item, mSet->IndexOf(item));
}

// The functions.

bool ChooseResourceSetRecordWithEdit(ConstStringPtr title, CPResourceSet& set, std::int16_t& id, bool noneRow,
                                     std::uint32_t* position) {
    CPChooseResourceSetDialog dialog(title, nullptr, &set, noneRow, nullptr, true);
    return dialog.RunDefault(id, position);
}

void BrowseResourceSet(ConstStringPtr title, CPResourceSet& set, std::uint32_t* position) {
    CPChooseResourceSetDialog dialog(title, nullptr, &set, false, nullptr, false);
    // The id only serves as the starting row; both it and the result are dropped, so the caller
    // gets back nothing but the position.
    std::int16_t id = 0;
    dialog.RunDefault(id, position);
}

void InstallResourceSetListEditor() {
    // The lambda captures nothing and uses the file's single position, so all sets edited this way
    // share it from run to run.
    SetResourceSetListEditor([](CPResourceSet& set, ConstStringPtr title, std::int16_t& id, bool noneRow) {
        return ChooseResourceSetRecordWithEdit(title, set, id, noneRow, &gListEditorPosition);
    });
}

bool ChooseVariable(ConstStringPtr prompt, CPVariablesProvider* provider, std::int16_t& number, StringPtr text,
                    std::uint32_t* position, unsigned char key, std::uint16_t modifiers) {
    CPChooseVariableDlg dialog(prompt, provider);
    // -1 belongs to no row, so no variable is proposed at the start. key and modifiers are this
    // function's own copies, so a Tab that ended the dialog isn't reported to the caller.
    std::int16_t row = -1;
    if (!dialog.Run(row, key, modifiers, position))
        return false;
    // Rows count from 0 and variables from 1. The name is fetched again because the row text may
    // also contain the description, which doesn't belong in the result.
    number = static_cast<std::int16_t>(row + 1);
    CPVariableInfo info;
    provider->GetVariableName(number, info);
    VariableText(info).CopyTo(text);
    return true;
}

bool ChooseFunction(ConstStringPtr prompt, CPFunctionsProvider* provider, std::int16_t& number, StringPtr text,
                    std::uint32_t* position, unsigned char key, std::uint16_t modifiers) {
    CPChooseItemListDialog dialog(prompt);
    const std::int16_t count = provider != nullptr ? provider->GetFunctionCount() : 0;
    for (std::int16_t n = 1; n <= count; ++n) {
        CPFunctionInfo info;
        provider->GetFunctionName(n, info);
        CPPString row = FunctionText(info, kFunctionRowOpen, kFunctionRowClose);
        row.Append(info.description);
        dialog.GetListItem()->AddRowText(row, false);
    }
    std::int16_t row = -1;
    if (!dialog.Run(row, key, modifiers, position))
        return false;
    // Row 0 is function 1, as in the loop above. The returned text uses the other pair of joints
    // and leaves out the description.
    number = static_cast<std::int16_t>(row + 1);
    CPFunctionInfo info;
    provider->GetFunctionName(number, info);
    FunctionText(info, kFunctionTextOpen, kFunctionTextClose).CopyTo(text);
    return true;
}

// The buttons.

CPChooserButtonItem::CPChooserButtonItem(CPDialog* dialog, std::int16_t index, std::int16_t target,
                                         std::uint32_t* position)
    : CPDialogControlItem(dialog, index), mTarget(target), mPosition(position) {}

// Choose, supplied by the subclass, runs the chooser and fills the text; the target changes only
// when it returns true. A start below 0 makes ReplaceTargetText select the whole text. mPosition
// is the caller's variable and has to outlive the button.
bool CPChooserButtonItem::HandleMouseDown() {
    Str255 text;
    std::int32_t start = -1;
    std::int32_t end = -1;
    if (Choose(text, start, end, mPosition))
        ReplaceTargetText(GetDialog(), mTarget, text, start, end);
    return false;
}

CPVariablesButtonItem::CPVariablesButtonItem(CPDialog* dialog, std::int16_t index, std::int16_t target,
                                             CPVariablesProvider* provider, std::uint32_t* position)
    : CPChooserButtonItem(dialog, index, target, position), mProvider(provider) {}

bool CPVariablesButtonItem::Choose(StringPtr text, std::int32_t& start, std::int32_t& end, std::uint32_t* position) {
    std::int16_t number = 0;
    // Leaves the range unset, so the whole variable name is selected in the target and the next
    // typing replaces it.
    start = -1;
    end = -1;
    return ChooseVariable(CPPString::FromStringList(kPromptList, kChooseVariable), mProvider, number, text, position,
                          0, 0);
}

CPFunctionButtonItem::CPFunctionButtonItem(CPDialog* dialog, std::int16_t index, std::int16_t target,
                                           CPFunctionsProvider* provider, std::uint32_t* position)
    : CPChooserButtonItem(dialog, index, target, position), mProvider(provider) {}

bool CPFunctionButtonItem::Choose(StringPtr text, std::int32_t& start, std::int32_t& end, std::uint32_t* position) {
    std::int16_t number = 0;
    if (!ChooseFunction(CPPString::FromStringList(kPromptList, kChooseFunction), mProvider, number, text, position,
                        0, 0))
        return false;
    // 1-based positions of the first parentheses: the characters between them are selected.
    unsigned char* past = text + 1 + text[0];
    // In SUM(a;b) the parentheses are characters 4 and 8, so start is 4 and end is 7, which
    // selects a;b ready to be overwritten. With nothing between them, as in PI(), both are 3 and
    // mark an insertion point. A missing opening parenthesis gives start 0, a missing closing one
    // gives end 254.
    const unsigned char* open = std::find(text + 1, past, static_cast<unsigned char>('('));
    const unsigned char* close = std::find(text + 1, past, static_cast<unsigned char>(')'));
    start = open == past ? 0 : static_cast<std::int32_t>(open - text);
    end = (close == past ? 255 : static_cast<std::int32_t>(close - text)) - 1;
    return true;
}
