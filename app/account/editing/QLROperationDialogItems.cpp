/*
 * Turns keys, menu entries and dictionary records into the values the operation dialogs work with,
 * and back. The combos share one numbering rule: menu entries count from 1, while stored types and
 * statuses count from 0. The variable chooser never touches its list when it changes the
 * dictionary; it changes the set, and the set's messages come back through the listener to update
 * the rows. The button runs that chooser and inserts the chosen name into its target field. The
 * remaining functions assign and check items tab by tab, and convert a dialog position between a
 * point and a packed integer for the length of a run.
 */
#include "app/account/editing/QLROperationDialogItems.h"

#include "framework/dialogs/CPDialogTextItem.h"
#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/describe/CPVariablesProvider.h"
#include "framework/storage/sets/CPResourceSet.h"

#include <algorithm>
#include <cstring>

namespace {

// The Mac Roman codes of « and », which mark a variable's name inside a text.
constexpr unsigned char kOpeningGuillemet = 0xC7;
constexpr unsigned char kClosingGuillemet = 0xC8;
// String list 270: "Sélectionnez une variable".
constexpr std::int16_t kPromptList = 270;
constexpr std::int16_t kChooseVariable = 13;
// "TVA multiples…" in Mac Roman.
constexpr unsigned char kMultipleTVA[] = "\x0ETVA multiples\xC9";

// The entry a key chooses in a table of (keys, entry), or 0.
struct KeyEntry {
    const char* keys;
    std::int16_t entry;
};

// A linear search where the first row holding the key wins. The test for key 0 is needed because
// strchr also finds a string's terminating zero, so a null key would otherwise match the first
// row. Returning 0 can mean "no match" because menu entries start at 1.
template <std::size_t N>
std::int16_t EntryForKey(const KeyEntry (&table)[N], unsigned char key) {
    for (const KeyEntry& row : table)
        if (key != 0 && std::strchr(row.keys, key) != nullptr)
            return row.entry;
    return 0;
}

// Both cases are spelled out since strchr tells them apart. The numbers are menu entries, not
// types: "r" gives entry 2, which GetDepRec returns as type 1.
constexpr KeyEntry kDepRecKeys[] = {{"-DdVv", 1}, {"+RrAa", 2}};
// Entries again, one above the status: "t" gives entry 3, status 2.
constexpr KeyEntry kStatusKeys[] = {{"Pp", 1}, {"Ee", 2}, {"Tt", 3}};

}  // namespace

// ---- Expense or income --------------------------------------------------------------------------

QLRDepRecComboItem::QLRDepRecComboItem(CPDialog* dialog, std::int16_t index, std::int16_t arrowIndex,
                                       std::uint8_t type)
    : CPDialogComboItem(dialog, index, arrowIndex, kMenu, static_cast<std::int16_t>(type + 1), nullptr) {}

bool QLRDepRecComboItem::KeyPressed(std::uint16_t modifiers, unsigned char key) {
    if (const std::int16_t entry = EntryForKey(kDepRecKeys, key); entry != 0) {
        SetValue(entry);
        SelectText();
        return false;
    }
    return CPDialogComboItem::KeyPressed(modifiers, key);
}

// Types 0 and 1 become entries 1 and 2; with any other value the current choice stays.
void QLRDepRecComboItem::SetDepRec(std::uint8_t type) {
    if (type <= 1)
        SetValue(static_cast<std::int16_t>(type + 1));
}

std::uint8_t QLRDepRecComboItem::GetDepRec() const {
    return static_cast<std::uint8_t>(GetValue() - 1);
}

// ---- Status ---------------------------------------------------------------------------------------

QLROpStatusComboItem::QLROpStatusComboItem(CPDialog* dialog, std::int16_t index, std::int16_t arrowIndex,
                                           std::uint8_t status)
    : CPDialogComboItem(dialog, index, arrowIndex, kMenu, static_cast<std::int16_t>(status + 1), nullptr) {}

bool QLROpStatusComboItem::KeyPressed(std::uint16_t modifiers, unsigned char key) {
    if (const std::int16_t entry = EntryForKey(kStatusKeys, key); entry != 0) {
        SetValue(entry);
        SelectText();
        return false;
    }
    return CPDialogComboItem::KeyPressed(modifiers, key);
}

// ---- VAT rate -----------------------------------------------------------------------------------

QLROpTVASetComboItem::QLROpTVASetComboItem(CPDialog* dialog, std::int16_t index, std::int16_t arrowIndex,
                                           CPResourceSet* set, std::int16_t initialID, std::uint32_t* positionStore)
    : CPResourceSetComboItem(dialog, index, arrowIndex, kMenu, set, initialID, false, false, false, false,
                             positionStore) {
    // The base filled the entries before this class was there to add its own.
    AppendItem(nullptr);
    // Must stay the last entry: IsMultiple and SetMultiple know it only by its position at the end
    // of the menu.
    AppendItem(kMultipleTVA);
}

// Rebuilds the menu and restores the choice. Both parts of the choice are read before the base
// refills the entries, and the flag is kept apart from the id because GetValue gives 0 for the
// multiple entry. That entry is found again by position, not by its old number: if a rate is added
// to a menu of 5 entries, it moves from 5 to 6.
void QLROpTVASetComboItem::Fill() {
    const bool multiple = IsMultiple();
    const std::int16_t id = GetValue();
    CPResourceSetComboItem::Fill();
    AppendItem(nullptr);
    AppendItem(kMultipleTVA);
    if (multiple)
        SetMultiple();
    else
        SetValue(id);
}

std::int16_t QLROpTVASetComboItem::GetValue() const {
    return IsMultiple() ? std::int16_t{0} : CPResourceSetComboItem::GetValue();
}

bool QLROpTVASetComboItem::IsMultiple() const {
    // The count is tested first so that an empty menu with entry value 0 is not taken for the
    // multiple entry.
    return CountItems() > 0 && GetEntryValue() == CountItems();
}

void QLROpTVASetComboItem::SetMultiple() {
    SelectEntry(CountItems());
}

// ---- The variable chooser -----------------------------------------------------------------------

QLRChooseVariableDialog::QLRChooseVariableDialog(ConstStringPtr title, CPVariablesProvider* provider,
                                                 CPResourceSet* dico, ConstStringPtr proposedName)
    : CPChooseVariableDlg(title, provider), mDico(dico) {
    if (proposedName != nullptr)
        CopyPString(mProposedName, proposedName, 255);
    // Registered only with a dictionary, so UpdateRow, reached through the messages, does not test
    // mDico. The set must outlive this dialog, whose destructor calls it again.
    if (mDico != nullptr)
        mDico->AddListener(this);
}

QLRChooseVariableDialog::~QLRChooseVariableDialog() {
    if (mDico != nullptr)
        mDico->RemoveListener(this);
}

// Rows count from 0 and the dictionary's come first: with 3 records, rows 0 to 2 can be edited and
// row 3 onwards are the provider's other names.
bool QLRChooseVariableDialog::IsDicoRow(std::int16_t row) const {
    return mDico != nullptr && row >= 0 && row < mDico->CountResources();
}

// The set counts positions from 1, hence the shift. Callers check IsDicoRow first, which also
// rules out a null dictionary.
std::int16_t QLRChooseVariableDialog::IdOfRow(std::int16_t row) const {
    return mDico->GetIDAt(row + 1, true);
}

void QLRChooseVariableDialog::Add() {
    if (mDico == nullptr)
        return;
    // Works on a copy because MakeUniqueName changes the name in place; the proposed name stays as
    // given for the next addition.
    Str255 name;
    CopyPString(name, mProposedName, 255);
    mDico->MakeUniqueName(name);
    std::int16_t id = 0;
    // No row is inserted here: ListenToMessage does it on kAdded, and a second insertion would put
    // the rows out of step with the set.
    mDico->New(&id, name, nullptr);
}

void QLRChooseVariableDialog::Modify(std::int16_t row) {
    if (!IsDicoRow(row))
        return;
    Str255 name;
    mDico->EditRecord(IdOfRow(row), name, nullptr);
}

void QLRChooseVariableDialog::Duplicate(std::int16_t row) {
    if (!IsDicoRow(row))
        return;
    const std::int16_t id = IdOfRow(row);
    Str255 name;
    mDico->GetName(id, name);
    mDico->MakeUniqueName(name);
    mDico->Duplicate(id, name, true, nullptr, nullptr);
}

void QLRChooseVariableDialog::Delete(std::int16_t row) {
    if (IsDicoRow(row))
        mDico->Remove(IdOfRow(row));
}

// The row of a dictionary record shows its name as the provider gives it: cut to 31 characters.
void QLRChooseVariableDialog::UpdateRow(std::int16_t id, bool inserted) {
    // Positions start at 1, so a lower result means the set does not hold the record and there is
    // no row to update. The record at position 3 is shown on row 2; IdOfRow relies on this
    // correspondence.
    const std::int32_t position = mDico->IndexOf(id);
    if (position < 1)
        return;
    Str255 name;
    mDico->GetName(id, name);
    Str255 shown;
    CopyPString(shown, name, 31);
    CPDialogTextListItem* list = GetListItem();
    if (inserted) {
        list->InsertRowText(shown, position - 1);
        list->SelectRow(position - 1);
    } else {
        list->SetRowText(position - 1, shown);
    }
}

void QLRChooseVariableDialog::ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void* parameter) {
    if (kind != cp_rsrc_message::kKind || parameter == nullptr)
        return;
    try {
        // What the value means depends on the message: a record's id when it is added, written or
        // renamed, but its position from 1 when it is removed, so kRemoved uses it directly as a
        // row.
        const std::int16_t value = *static_cast<const std::int16_t*>(parameter);
        switch (number) {
        case cp_rsrc_message::kAdded:
            UpdateRow(value, true);
            break;
        case cp_rsrc_message::kWritten:
        case cp_rsrc_message::kRenamed:
            UpdateRow(value, false);
            break;
        case cp_rsrc_message::kRemoved:
            GetListItem()->DeleteRow(value - 1);
            break;
        default:
            break;
        }
    } catch (...) {
        // The list shows what it can; the set's change stands.
    }
}

// ---- The "Dico" button ----------------------------------------------------------------------------

QLRVariablesButtonItem::QLRVariablesButtonItem(CPDialog* dialog, std::int16_t index, std::int16_t target,
                                               CPVariablesProvider* provider, CPResourceSet* dico,
                                               StringPtr proposedName, std::uint32_t* position)
    : CPVariablesButtonItem(dialog, index, target, provider, position), mTarget(target), mProvider(provider),
      mDico(dico), mProposedName(proposedName), mPosition(position) {}

bool QLRVariablesButtonItem::HandleMouseDown() {
    QLRChooseVariableDialog chooser(CPPString::FromStringList(kPromptList, kChooseVariable), mProvider, mDico, mProposedName);
    std::int16_t row = -1;
    // Leaving without a choice inserts nothing, but the dictionary edits made in the chooser have
    // already gone to the set.
    if (!chooser.RunDefault(row, mPosition) || row < 0)
        return false;
    CPVariableInfo info;
    // The provider numbers its names from 1, the list its rows from 0.
    mProvider->GetVariableName(static_cast<std::int16_t>(row + 1), info);
    CPPString text;
    if (info.defined != 0) {
        text.Append(CPPString::FromChar(kOpeningGuillemet));
        text.Append(info.name);
        if (text.Length() < 255)
            text.Append(CPPString::FromChar(kClosingGuillemet));
    } else {
        text.Append(info.name);
    }
    // When the dialog has no text item object for the target, a temporary one is made on the same
    // item number just for the insertion.
    if (auto* field = dynamic_cast<CPDialogTextItem*>(GetDialog()->GetItemObject(mTarget))) {
        field->InsertText(text);
    } else {
        CPDialogTextItem temporary(GetDialog(), mTarget);
        temporary.InsertText(text);
    }
    return false;
}

// ---- Kept positions ---------------------------------------------------------------------------------

void SetTabsItems(CPDialogTabItem& tabs, std::span<const QLRTabItems> ranges) {
    for (const QLRTabItems& range : ranges)
        tabs.SetTabItems(range.tab, range.first, range.last);
}

bool ValidateTabsItems(CPDialog& dialog, CPDialogTabItem& tabs, std::span<const QLRTabItems> ranges,
                       std::int16_t lastTab) {
    for (const QLRTabItems& range : ranges) {
        // Stops at the first tab beyond the limit, so the ranges must be listed in ascending tab
        // order.
        if (range.tab > lastTab)
            break;
        if (!dialog.ValidateItems(range.first, range.last)) {
            // Brings the tab to the front so that the refused item is visible.
            tabs.SelectTab(range.tab);
            return false;
        }
    }
    return true;
}

// Each half goes through uint16_t first; otherwise the sign bits of a negative vertical would
// overwrite the horizontal. For h = 100 and v = -5 the result is 0x0064FFFB.
std::uint32_t PackDialogPoint(const Point& point) {
    return static_cast<std::uint32_t>(static_cast<std::uint16_t>(point.h)) << 16 |
           static_cast<std::uint16_t>(point.v);
}

// The casts to int16_t restore the sign: 0xFFFB becomes -5 again.
void UnpackDialogPoint(std::uint32_t packed, Point& point) {
    point.h = static_cast<std::int16_t>(packed >> 16);
    point.v = static_cast<std::int16_t>(packed & 0xFFFF);
}

// Members are destroyed in reverse order, so mStack, which points at the packed value, is gone
// before this copies it back. Declaring mStack ahead of mKept would break that.
QLRDialogPointPosition::Kept::~Kept() {
    UnpackDialogPoint(packed, *point);
}

// The point is read now and written at destruction, so it must be non-null and outlive this
// object.
QLRDialogPointPosition::QLRDialogPointPosition(CPDialog* dialog, Point* position)
    : mKept{position, PackDialogPoint(*position)}, mStack(dialog, &mKept.packed) {}

QLRDialogPointPosition::~QLRDialogPointPosition() = default;
