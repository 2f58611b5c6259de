/*
 * Keeps a combo box's platform entries and its chosen value in step for the dialog. Callers count
 * entries from 1 and the platform from 0, so the conversion is made where the platform is called.
 * Selections made by code or by keys run through SelectEntry, while a mouse choice arrives as a
 * pending value that HandleMouseDown takes in. The resource-set combo puts menu entries and
 * commands first and the records after them, and translates between record ids and entry numbers
 * through mEntries. Its commands act on the set and then select an entry again, so that a command
 * does not stay the chosen value.
 */
#include "framework/dialogs/CPDialogComboItem.h"

#include "framework/dialogs/CPChooseItemDialog.h"
#include "framework/dialogs/CPDialog.h"
#include "framework/dialogs/DialogTrace.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/views/CPMenuDefinitions.h"

#include "platform/views/DialogPort.h"

#include <cstring>

namespace {

constexpr unsigned char kComboTab = 9;
constexpr unsigned char kComboBackspace = 8;
constexpr unsigned char kComboUp = 30;
constexpr unsigned char kComboDown = 31;
constexpr std::uint16_t kComboCommandKey = 0x100;
constexpr std::uint16_t kShiftKey = 0x200;

// String list 273, item 6: the sort question.
constexpr std::int16_t kComboCommandList = 273;
constexpr std::int16_t kSortQuestion = 6;

}  // namespace

CPDialogComboItem::CPDialogComboItem(CPDialog* dialog, std::int16_t index, std::int16_t, std::int16_t menuID,
                                     std::int16_t initialValue, std::uint32_t* positionStore)
    : CPDialogChoiceItem(dialog, index), mMenuID(menuID), mPositionStore(positionStore),
      mDefinition(GetMenuDefinition(menuID)) {
    // Entries the platform item already holds go first. Without a platform item Quietly skips the
    // loop, so the null pointer is not used.
    Quietly([this] {
        while (GetPlatformItem()->CountEntries() > 0) GetPlatformItem()->RemoveEntry(0);
    });
    if (mDefinition != nullptr) {
        for (std::int32_t i = 0; i < mDefinition->count; ++i) {
            const char* title = mDefinition->items[i].title;
            // Entry numbers count just the titled entries: a menu of Red, separator, Blue gives
            // Red 1 and Blue 2.
            if (mDefinition->items[i].type == CPMenuItemType::kSep || title == nullptr) continue;
            Str255 text;
            // The length has to fit in one byte, so a title of 300 bytes is cut to 255.
            text[0] = static_cast<unsigned char>(std::min<std::size_t>(std::strlen(title), 255));
            std::memcpy(text + 1, title, text[0]);
            AppendItem(text);
        }
    }
    // Taken after the menu's entries and before others are added, because ClearItems cuts the list
    // back to this count.
    mFixedCount = CountItems();
    DialogTrace("CPDialogComboItem::CPDialogComboItem() : %d", 0);
    // Qualified because a derived part is not built yet, and its SetValue can read the number
    // differently: the resource-set combo takes a record id there.
    CPDialogComboItem::SetValue(initialValue);
    CPDialogComboItem::SetDirty(false);
}

template <typename Change>
void CPDialogComboItem::Quietly(Change change) {
    platform::CocoaDialogItem* item = GetPlatformItem();
    if (item == nullptr) return;
    // The earlier flag is put back instead of false, so a quiet change made inside another one
    // does not turn reports on again for the outer one.
    const bool setting = item->GetSettingValue();
    item->SetSettingValue(true);
    change();
    item->SetSettingValue(setting);
}

bool CPDialogComboItem::KeyPressed(std::uint16_t modifiers, unsigned char key) {
    // Command keys are the menus'.
    if ((modifiers & kComboCommandKey) != 0) return false;
    // Platform index 2 gives entry 3; no platform item gives 0.
    const std::int16_t current =
        GetPlatformItem() ? static_cast<std::int16_t>(GetPlatformItem()->GetValue() + 1) : std::int16_t{0};
    if (key == kComboDown) {
        if (current < GetLastValueEntry()) SelectEntry(static_cast<std::int16_t>(current + 1));
    } else if (key == kComboUp) {
        if (current > GetFirstValueEntry()) SelectEntry(static_cast<std::int16_t>(current - 1));
    } else if (key == kComboBackspace) {
        if (current != GetDefaultValueEntry()) SelectEntry(GetDefaultValueEntry());
    } else {
        // ChooseByKey gets copies because it may replace all three. HandleTab then looks at the
        // key it leaves behind, so a Tab left there moves the focus on; when the focus does not
        // move, the text is selected.
        std::int16_t value = mValue;
        std::uint16_t keyModifiers = modifiers;
        unsigned char typed = key;
        if (ChooseByKey(value, keyModifiers, typed)) SelectEntry(value);
        if (!HandleTab(keyModifiers, typed)) SelectText();
    }
    return false;
}

bool CPDialogComboItem::HandleMouseDown() {
    DialogTrace("CPDialogComboItem::HandleMouseDown() : %d", mPending);
    TakePending();
    return false;
}

void CPDialogComboItem::SetDirty(bool dirty) {
    // Clearing the flag also takes in the pending value; setting it leaves that value waiting.
    mChanged = dirty;
    if (!dirty) {
        DialogTrace("CPDialogComboItem::SetDirty() : %d", mPending);
        TakePending();
    }
}

std::int16_t CPDialogComboItem::CountItems() const {
    return GetPlatformItem() ? static_cast<std::int16_t>(GetPlatformItem()->CountEntries()) : 0;
}

// Removes from the end, so the entries in front keep their numbers: with 3 fixed entries out of 8,
// entries 8 down to 4 go. Without a platform item the count is 0 and nothing is removed.
void CPDialogComboItem::ClearItems() {
    while (CountItems() > mFixedCount) RemoveItem(CountItems());
}

void CPDialogComboItem::AppendItem(ConstStringPtr title) {
    static const unsigned char kEmpty[1] = {0};
    Quietly([&] { GetPlatformItem()->AddEntry(title != nullptr ? title : kEmpty); });
}

void CPDialogComboItem::InsertItem(std::int16_t entry, ConstStringPtr title) {
    static const unsigned char kEmpty[1] = {0};
    Quietly([&] { GetPlatformItem()->InsertEntry(title != nullptr ? title : kEmpty, entry - 1); });
}

void CPDialogComboItem::RemoveItem(std::int16_t entry) {
    Quietly([&] { GetPlatformItem()->RemoveEntry(entry - 1); });
}

void CPDialogComboItem::SetItemText(std::int16_t entry, ConstStringPtr title) {
    Quietly([&] { GetPlatformItem()->SetEntryTitle(entry - 1, title); });
}

void CPDialogComboItem::GetItemText(std::int16_t entry, StringPtr title) const {
    // Emptied first, so the caller reads an empty string when there is no platform item.
    title[0] = 0;
    if (GetPlatformItem()) GetPlatformItem()->GetEntryTitle(entry - 1, title);
}

bool CPDialogComboItem::ChooseByKey(std::int16_t&, std::uint16_t&, unsigned char&) { return false; }

bool CPDialogComboItem::HandleTab(std::uint16_t modifiers, unsigned char key) {
    if (key != kComboTab) return false;
    // The search starts at this item and overwrites `next` when it succeeds. If no other item
    // takes the focus, the wait goes on and KeyPressed selects the text instead.
    std::int16_t next = GetIndex();
    if (!GetDialog()->FindNextFocusItem(next, (modifiers & kShiftKey) != 0)) return false;
    GetDialog()->StopModal(next);
    return true;
}

void CPDialogComboItem::SelectText() {
    if (GetPlatformItem()) GetPlatformItem()->SelectText();
}

void CPDialogComboItem::SelectEntry(std::int16_t entry) {
    if (GetPlatformItem()) GetPlatformItem()->SetValue(entry - 1);
    DialogTrace("CPDialogComboItem::SetValue() : %d", entry);
    Chosen(entry);
    // Cleared last, so a selection made by code or an arrow key does not count as a change.
    mChanged = false;
}

void CPDialogComboItem::SetValue(std::int16_t entry) { SelectEntry(entry); }

void CPDialogComboItem::SetNone(bool none) {
    // Selects only when the state differs, so SetNone(false) keeps a value that is already there.
    // The blanking has to follow, since selecting an entry brings text back.
    if (IsNone() != none) SetValue(none ? 0 : 1);
    if (none) ShowNoEntry();
}

void CPDialogComboItem::ShowNoEntry() {
    // The platform keeps showing its first entry for no value; the text must go.
    static const unsigned char kNoText[1] = {0};
    Quietly([&] { GetPlatformItem()->SetTitle(kNoText); });
}

bool CPMonthsComboItem::KeyPressed(std::uint16_t modifiers, unsigned char key) {
    // '5' minus '0' is 5, so May is chosen. '0' and '1' go to the base class like other keys.
    if (key >= '2' && key <= '9') {
        SetValue(static_cast<std::int16_t>(key - '0'));
        return false;
    }
    return CPDialogComboItem::KeyPressed(modifiers, key);
}

CPResourceSetComboItem::CPResourceSetComboItem(CPDialog* dialog, std::int16_t index, std::int16_t secondIndex,
                                               std::int16_t menuID, CPResourceSet* set, std::int16_t initialID,
                                               bool newWanted, bool modifyWanted, bool chooseWanted,
                                               bool sortWanted, std::uint32_t* positionStore)
    : CPDialogComboItem(dialog, index, secondIndex, menuID, 1, positionStore), mSet(set),
      mEntries(newWanted, modifyWanted, chooseWanted, sortWanted) {
    // The entries must exist before an id can be matched to one, so Fill comes before SetValue.
    // The 1 given to the base is just a starting value that SetValue replaces.
    Fill();
    mSet->AddListener(this);
    SetValue(initialID);
}

void CPResourceSetComboItem::Fill() {
    ClearItems();
    mEntries.InsertCommands(*mSet, [this](std::int16_t entry, ConstStringPtr title) { InsertItem(entry, title); });
    // Must run after the commands and before the records: with 4 entries present at this point,
    // the none position is 4 and the first record is entry 5.
    mEntries.nonePosition = CountItems();
    mEntries.firstRecord = static_cast<std::int16_t>(CountItems() + 1);
    CPResourceSetEntries::AppendRecords(*mSet, [this](std::int16_t, ConstStringPtr title) { AppendItem(title); });
}

void CPResourceSetComboItem::ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void*) {
    // The refill selects nothing. HandleMouseDown therefore keeps the record id across its
    // commands and selects by id afterwards.
    if (CPResourceSetEntries::RefillsOn(kind, number)) Fill();
}

std::int16_t CPResourceSetComboItem::GetLastValueEntry() const {
    // The records directly follow the none position: none at 4 and 10 records give 14. An empty
    // set gives 4, so the Down key does not move from there.
    return static_cast<std::int16_t>(mEntries.nonePosition + mSet->CountResources());
}

void CPResourceSetComboItem::ClearItems() {
    // Commands go first, while their noted positions still match the list; the base then cuts the
    // rest down to the menu's entries.
    mEntries.RemoveCommands([this](std::int16_t entry) { RemoveItem(entry); });
    CPDialogComboItem::ClearItems();
    mEntries.nonePosition = 0;
}

void CPResourceSetComboItem::InsertItem(std::int16_t entry, ConstStringPtr title) {
    // mEntries keeps entry positions, so it is told of each insertion to move them along.
    mEntries.Shift(entry);
    CPDialogComboItem::InsertItem(entry, title);
}

void CPResourceSetComboItem::SetValue(std::int16_t id) {
    const std::optional<std::int16_t> entry = mEntries.EntryOf(*mSet, id);
    SelectEntry(entry ? *entry : mEntries.nonePosition);
}

std::int16_t CPResourceSetComboItem::GetValue() const { return mEntries.RecordAt(*mSet, GetEntryValue()); }

void CPResourceSetComboItem::SetNone(bool none) {
    if (IsNone() != none) SelectEntry(none ? mEntries.nonePosition : std::int16_t{1});
    // Blank even over the set's own none entry, which is a value of its own.
    if (none) ShowNoEntry();
}

bool CPResourceSetComboItem::ChooseByKey(std::int16_t& value, std::uint16_t& modifiers, unsigned char& key) {
    // `value` is an entry number on the way in and out, while the chooser works with record ids.
    // When Run answers false, `value` stays untouched.
    std::int16_t id = mEntries.RecordAt(*mSet, value);
    Str255 title;
    mSet->GetTypeName(title);
    CPChooseResourceSetDialog chooser(title, nullptr, mSet, true, nullptr, false);
    if (!chooser.Run(id, key, modifiers, GetPositionStore())) return false;
    // An id without an entry falls back in two ways: 0 gives the none position if there is one,
    // and otherwise the first record is taken.
    if (const std::optional<std::int16_t> entry = mEntries.EntryOf(*mSet, id))
        value = *entry;
    else if (id == 0 && mEntries.nonePosition > 0)
        value = mEntries.nonePosition;
    else
        value = mEntries.firstRecord;
    return true;
}

bool CPResourceSetComboItem::HandleMouseDown() {
    // Both are read before the base call, which takes in the pending choice and may make a command
    // entry the value.
    const std::int16_t previousID = GetValue();
    const std::int16_t previous = GetEntryValue();
    if (mEntries.Get(CPResourceSetEntries::kModify).present) {
        Str255 title;
        CPResourceSetEntries::ModifyText(*mSet, previousID, title);
        SetItemText(mEntries.Get(CPResourceSetEntries::kModify).position, title);
    }
    CPDialogComboItem::HandleMouseDown();
    const std::int16_t chosen = GetEntryValue();
    // An entry that is no command yields kKindCount, so the last case handles ordinary choices.
    switch (mEntries.CommandAt(chosen).value_or(CPResourceSetEntries::kKindCount)) {
        case CPResourceSetEntries::kNewRecord:
            if (const std::optional<std::int16_t> added = CPResourceSetEntries::AddRecord(*mSet))
                SetValue(*added);
            else
                SelectEntry(previous);
            break;
        case CPResourceSetEntries::kModify:
            // Without a record the none position is chosen.
            if (!CPResourceSetEntries::ModifyRecord(*mSet, previousID)) Beep();
            SetValue(previousID);
            break;
        case CPResourceSetEntries::kChoose:
            SetValue(CPResourceSetEntries::ChooseRecord(*mSet, previousID, mEntries.nonePosition > 0));
            break;
        case CPResourceSetEntries::kSort:
            if (AskOkCancelRes(kComboCommandList, kSortQuestion)) mSet->SortIndex();
            // Selecting by id finds the record at its new place: one that the sort moved from
            // entry 9 to 6 stays chosen. It also leaves the command entry when the question is
            // declined.
            SetValue(previousID);
            break;
        case CPResourceSetEntries::kKindCount:
            // Choosing the same entry again reports no change.
            if (chosen != previous) {
                mPending = chosen;
                mChanged = true;
                SelectText();
            }
            break;
    }
    return false;
}
