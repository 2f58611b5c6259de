/*
 * Runs the pop-up items of a dialog: a base menu built from a definition, plus variants for fonts,
 * sizes and the records of a resource set. Entries count from 1 here and from 0 in the platform
 * item, so calls crossing that border add or subtract 1. Choices pass through Select, which
 * updates the platform button and then calls Chosen. The resource-set variant speaks in record ids
 * to its callers but keeps an entry number in mValue, with mEntries translating between them; it
 * refills itself on messages from the set.
 */
#include "framework/dialogs/CPDialogPopUpItem.h"

#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/graphics/GraphicFunctions.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/views/CPMenuDefinitions.h"

#include "platform/views/DialogPort.h"

#include <cstring>

namespace {

// A C string becomes a length byte and its text, cut at 255 because the length must fit one byte:
// 300 characters give length 255. Null gives an empty title.
void CopyCString(const char* text, StringPtr title) {
    const std::size_t length = text != nullptr ? std::min<std::size_t>(std::strlen(text), 255) : 0;
    title[0] = static_cast<unsigned char>(length);
    if (length != 0) std::memcpy(title + 1, text, length);
}

}  // namespace

// An initial value below 1 selects nothing, which lets derived classes pass 0 and choose their own
// value once they are built.
CPDialogPopUpItem::CPDialogPopUpItem(CPDialog* dialog, std::int16_t index, std::int16_t menuID,
                                     std::int16_t initialValue)
    : CPDialogChoiceItem(dialog, index), mMenuID(menuID), mDefinition(GetMenuDefinition(menuID)) {
    if (mDefinition != nullptr) {
        for (std::int32_t i = 0; i < mDefinition->count; ++i) {
            const CPMenuItemDefinition& entry = mDefinition->items[i];
            if (entry.type == CPMenuItemType::kSep) {
                // A separator goes in as a null title and takes up an entry number: in a menu of
                // A, separator, B, the entry B is 3.
                AppendItem(nullptr);
            } else {
                Str255 title;
                CopyCString(entry.title, title);
                AppendItem(title);
            }
        }
    }
    // Everything present now counts as fixed; ClearItems removes only what comes after it.
    mFixedCount = CountItems();
    if (initialValue >= 1) CPDialogPopUpItem::SetValue(initialValue);
}

CPDialogPopUpItem::~CPDialogPopUpItem() { CPDialogPopUpItem::ClearItems(); }

void CPDialogPopUpItem::Enable(bool enable) {
    if (GetPlatformItem()) GetPlatformItem()->SetEnabled(enable);
}

bool CPDialogPopUpItem::IsEnabled() const { return GetPlatformItem() && GetPlatformItem()->IsEnabled(); }

bool CPDialogPopUpItem::HandleMouseDown() {
    TakePending();
    return false;
}

void CPDialogPopUpItem::SetDirty(bool dirty) {
    mChanged = dirty;
    CPDialogItem::SetDirty(dirty);
}

// Removes from the end, so the numbers of the remaining entries don't move during the loop.
void CPDialogPopUpItem::ClearItems() {
    while (CountItems() > mFixedCount) RemoveItem(CountItems());
}

std::int16_t CPDialogPopUpItem::CountItems() const {
    return GetPlatformItem() ? static_cast<std::int16_t>(GetPlatformItem()->CountEntries()) : 0;
}

void CPDialogPopUpItem::AppendItem(ConstStringPtr title) {
    if (GetPlatformItem()) GetPlatformItem()->AddEntry(title);
}

void CPDialogPopUpItem::InsertItem(std::int16_t entry, ConstStringPtr title) {
    if (GetPlatformItem()) GetPlatformItem()->InsertEntry(title, entry - 1);
}

void CPDialogPopUpItem::RemoveItem(std::int16_t entry) {
    // HasEntry is the only guard here and in the next methods before the platform item is
    // dereferenced.
    if (HasEntry(entry)) GetPlatformItem()->RemoveEntry(entry - 1);
}

void CPDialogPopUpItem::SetItemText(std::int16_t entry, ConstStringPtr title) {
    if (HasEntry(entry)) GetPlatformItem()->SetEntryTitle(entry - 1, title);
}

void CPDialogPopUpItem::GetItemText(std::int16_t entry, StringPtr title) const {
    title[0] = 0;
    if (HasEntry(entry)) GetPlatformItem()->GetEntryTitle(entry - 1, title);
}

void CPDialogPopUpItem::EnableItem(std::int16_t entry, bool enable) {
    if (HasEntry(entry)) GetPlatformItem()->EnableEntry(entry - 1, enable);
}

void CPDialogPopUpItem::Select(std::int16_t entry) {
    if (GetPlatformItem()) GetPlatformItem()->SetValue(entry - 1);
    Chosen(entry);
}

// A value set by code is not a user's change, so the dirty flag is cleared last, after Select has
// run.
void CPDialogPopUpItem::SetValue(std::int16_t entry) {
    Select(entry);
    SetDirty(false);
}

void CPDialogPopUpItem::GetSelectedText(StringPtr title) const {
    title[0] = 0;
    // Asks the platform item rather than mValue: platform value 2 reads the title of entry 3.
    if (GetPlatformItem()) GetItemText(static_cast<std::int16_t>(GetPlatformItem()->GetValue() + 1), title);
}

CPDialogFontsPopUpItem::CPDialogFontsPopUpItem(CPDialog* dialog, std::int16_t index, std::int16_t menuID,
                                               std::int16_t)
    : CPDialogPopUpItem(dialog, index, menuID, 0) {
    SetValue(1);
}

std::int16_t CPDialogFontsPopUpItem::SetFont(std::int16_t font) {
    Str255 name;
    GetFontName(font, name);
    return 0;
}

// The menu holds only titles, so the number is looked up from the chosen entry's name.
std::int16_t CPDialogFontsPopUpItem::GetFont() const {
    Str255 title;
    GetItemText(GetValue(), title);
    return GetFontNumber(title);
}

CPDialogSizesPopUpItem::CPDialogSizesPopUpItem(CPDialog* dialog, std::int16_t index, std::int16_t menuID,
                                               std::int16_t)
    : CPDialogPopUpItem(dialog, index, menuID, 0) {
    SetSize(9);
}

std::int16_t CPDialogSizesPopUpItem::SetSize(std::int16_t size) {
    Str255 text;
    NumToPString(size, text);
    return 0;
}

// The size is parsed from the digits in the chosen entry's title.
std::int16_t CPDialogSizesPopUpItem::GetSize() const {
    Str255 title;
    GetItemText(GetValue(), title);
    return static_cast<std::int16_t>(PStringToNum(title));
}

// Fill must run before the first SetValue, which needs the positions it records.
CPResourceSetPopUpItem::CPResourceSetPopUpItem(CPDialog* dialog, std::int16_t index, CPResourceSet* set,
                                               std::int16_t menuID, std::int16_t initialID, bool newWanted,
                                               bool modifyWanted, bool chooseWanted, bool sortWanted, bool none)
    : CPDialogPopUpItem(dialog, index, menuID, 0), mSet(set),
      mEntries(newWanted, modifyWanted, chooseWanted, sortWanted), mNone(none) {
    Fill();
    mSet->AddListener(this);
    SetValue(0);
    SetDirty(false);
    if (initialID != 0) SetValue(initialID);
}

// The order matters, as both positions come from the entry count after the commands are in and
// before the records follow. With 4 entries by then, a none entry is 4 and the first record 5.
void CPResourceSetPopUpItem::Fill() {
    ClearItems();
    mEntries.InsertCommands(*mSet, [this](std::int16_t entry, ConstStringPtr title) { InsertItem(entry, title); });
    mEntries.nonePosition = mNone ? CountItems() : 0;
    mEntries.firstRecord = static_cast<std::int16_t>(CountItems() + 1);
    CPResourceSetEntries::AppendRecords(*mSet, [this](std::int16_t, ConstStringPtr title) { AppendItem(title); });
    // The value stays; the button shows what stands at it now.
    if (GetPlatformItem() && mValue >= 1 && mValue <= CountItems()) GetPlatformItem()->SetValue(mValue - 1);
}

void CPResourceSetPopUpItem::ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void*) {
    if (CPResourceSetEntries::RefillsOn(kind, number)) Fill();
}

void CPResourceSetPopUpItem::ClearItems() {
    // Commands go first: one still standing among the fixed entries would push a fixed one past
    // mFixedCount, and the base would remove that.
    mEntries.RemoveCommands([this](std::int16_t entry) { RemoveItem(entry); });
    CPDialogPopUpItem::ClearItems();
}

void CPResourceSetPopUpItem::InsertItem(std::int16_t entry, ConstStringPtr title) {
    // Recorded positions are adjusted for every insertion, so insertions must come through this
    // override.
    mEntries.Shift(entry);
    CPDialogPopUpItem::InsertItem(entry, title);
}

// Takes a record id, not an entry number. An id without an entry falls back to the none entry, or
// to entry 1 if there is none.
void CPResourceSetPopUpItem::SetValue(std::int16_t id) {
    const std::optional<std::int16_t> entry = mEntries.EntryOf(*mSet, id);
    Select(entry ? *entry : mEntries.nonePosition > 0 ? mEntries.nonePosition : std::int16_t{1});
    SetDirty(false);
}

std::int16_t CPResourceSetPopUpItem::GetValue() const { return mEntries.RecordAt(*mSet, mValue); }

std::int16_t CPResourceSetPopUpItem::GetFirstValueEntry() const {
    return mNone ? mEntries.nonePosition : mEntries.firstRecord;
}

// With 3 records and 4 entries before them, the last is 7 either way: 4 + 3 with a none entry, 5 +
// 3 - 1 without.
std::int16_t CPResourceSetPopUpItem::GetLastValueEntry() const {
    const auto count = static_cast<std::int16_t>(mSet->CountResources());
    return mNone ? static_cast<std::int16_t>(mEntries.nonePosition + count)
                 : static_cast<std::int16_t>(mEntries.firstRecord + count - 1);
}

bool CPResourceSetPopUpItem::HandleMouseDown() {
    // Both are read before TakePending, since a command entry must not remain the value and the
    // old choice has to be restored.
    const std::int16_t previousID = GetValue();
    const std::int16_t previous = mValue;
    if (mEntries.Get(CPResourceSetEntries::kModify).present) {
        const std::int16_t modify = mEntries.Get(CPResourceSetEntries::kModify).position;
        Str255 title;
        CPResourceSetEntries::ModifyText(*mSet, previousID, title);
        SetItemText(modify, title);
        // Modify needs a record, so it is disabled while the id is 0.
        EnableItem(modify, previousID != 0);
    }
    TakePending();
    // Goes back by entry number, for the case where no record was added.
    auto reselect = [this, previous] {
        Select(previous);
        SetDirty(false);
    };
    // An entry that is no command yields kKindCount, the case of an ordinary choice.
    switch (mEntries.CommandAt(mValue).value_or(CPResourceSetEntries::kKindCount)) {
        case CPResourceSetEntries::kNewRecord:
            if (const std::optional<std::int16_t> added = CPResourceSetEntries::AddRecord(*mSet))
                SetValue(*added);
            else
                reselect();
            break;
        case CPResourceSetEntries::kModify:
            if (!CPResourceSetEntries::ModifyRecord(*mSet, previousID)) Beep();
            // Returns by id, so the entry is looked up afresh in the set.
            SetValue(previousID);
            break;
        case CPResourceSetEntries::kChoose:
            SetValue(CPResourceSetEntries::ChooseRecord(*mSet, previousID, mEntries.nonePosition > 0));
            break;
        case CPResourceSetEntries::kSort: {
            Str255 question;
            // The bytes 0x8E are Mac Roman e acute. The literal is split because a following c or
            // d would be read as another hex digit of the escape.
            CopyCString("Attention, le tri pr\x8E" "c\x8E" "dent sera perdu, continuer ?", question);
            if (AskOkCancel(question)) mSet->SortIndex();
            // Runs after a refusal too, to move the button off the command; after a sort, the id
            // finds the record at its new place.
            SetValue(previousID);
            break;
        }
        case CPResourceSetEntries::kKindCount:
            // Only a different entry marks the item dirty; picking the same one again changes
            // nothing.
            if (mValue != previous) {
                Select(mValue);
                SetDirty(true);
            }
            break;
    }
    return false;
}
