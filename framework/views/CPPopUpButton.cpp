/*
 * Builds buttons that are both a control and a menu: the controller's platform menu is handed to
 * the CPMenu side, which then adds the items. CPPopUpButton works with item positions, while
 * CPResourceSetPopUpButton turns positions into record ids and back. The latter keeps its option
 * items, a separator, other header items and the set's records in one menu, and rebuilds it when
 * the set reports a change. Its mCurrentID holds the chosen record across rebuilds and option
 * commands, with mHeaderCount and mFirstRecord marking where the records begin.
 * CPMenuControlController applies the same position rules to an existing button.
 */
#include "framework/views/CPPopUpButton.h"

#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/StringLists.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "platform/views/CocoaMenuController.h"
#include "platform/views/CocoaPopUpButtonController.h"

#include <cstring>
#include <utility>

namespace {

// String list 273: the option items' titles and the sort question.
constexpr std::int16_t kOptionTexts = 273;
// Positions in that list. Texts 1, 3 and 4 take a name through TextWithName, 2 and 5 are shown as
// they stand, and 6 is the question asked before sorting.
constexpr std::int16_t kNewRecordText = 1;
constexpr std::int16_t kEditText = 2;
constexpr std::int16_t kEditRecordText = 3;
constexpr std::int16_t kListText = 4;
constexpr std::int16_t kSortText = 5;
constexpr std::int16_t kSortQuestion = 6;

// A static inside the function is created on first use, so the source can be set even while other
// static objects are being initialised.
MenuListStringSource& Source() {
    static MenuListStringSource source;
    return source;
}

platform::ViewRect Frame(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
    return platform::ViewRect{double(left), double(top), double(width), double(height)};
}

// The list text with its "^1" replaced by the name, within 255 characters.
void TextWithName(std::int16_t index, ConstStringPtr name, StringPtr text) {
    GetListString(kOptionTexts, index, text);
    ReplaceParam(text, 1, name);
}

}  // namespace

// Buttons read their texts once, in the constructor, so a source set later does not change the
// buttons that already exist.
void SetMenuListStringSource(MenuListStringSource source) {
    Source() = std::move(source);
}

// False ends the item loop of the button's constructor; without a source, a button therefore
// starts with no listed items.
bool GetMenuListString(std::int16_t menuID, std::int16_t index, StringPtr text) {
    if (!Source())
        return false;
    return Source()(menuID, index, text);
}

// Pop-up and pull-down buttons.

CPPopUpButton::CPPopUpButton(CPCommandHandler* owner, CPBroadcaster* broadcaster, std::int32_t command,
                             CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                             std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t resizeFlags)
    : CPPopUpButton(false, 0, owner, broadcaster, command, window, parent, id, left, top, width, height, resizeFlags) {}

CPPopUpButton::CPPopUpButton(std::int16_t menuID, CPCommandHandler* owner, CPBroadcaster* broadcaster,
                             std::int32_t command, CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id,
                             std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                             std::uint32_t resizeFlags)
    : CPPopUpButton(false, menuID, owner, broadcaster, command, window, parent, id, left, top, width, height,
                    resizeFlags) {}

// The other constructors all end up here. The order matters: the controller supplies the platform
// menu, the menu must be attached before items are added, and the finished button joins its
// container last.
CPPopUpButton::CPPopUpButton(bool pullsDown, std::int16_t menuID, CPCommandHandler* owner, CPBroadcaster* broadcaster,
                             std::int32_t command, CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id,
                             std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                             std::uint32_t resizeFlags)
    : CPMenuControl(owner, broadcaster), CPMenu(CPMenu::Unbound{}, pullsDown ? 1 : 0) {
    std::unique_ptr<platform::CocoaPopUpButtonController> controller;
    if (pullsDown)
        controller = std::make_unique<platform::CocoaPullDownButtonController>(&AsPaneClient(), &AsControlClient(),
                                                                               Frame(left, top, width, height));
    else
        controller = std::make_unique<platform::CocoaPopUpButtonController>(&AsPaneClient(), &AsControlClient(),
                                                                            Frame(left, top, width, height));
    // The plain pointer is taken before the move, which leaves the local owner empty. It stays
    // usable as long as the pane holds the controller.
    mPopUp = controller.get();
    TakeControlController(std::move(controller), command);
    SetMenuID(menuID);
    // The fixed items are exactly those appended below.
    SetFixedCount(0);
    SetNSMenu(mPopUp->GetMenu());
    // With automatic enabling, the platform would decide for itself which items are enabled and
    // override the states set through EnableItem.
    if (platform::CocoaMenuController* menu = CPMenu::GetController())
        menu->SetAutoenablesItems(false);
    Str255 text;
    // Texts are numbered from 1 and read until the source answers false. The first byte is the
    // length, so an empty text makes a separator in a pull-down, but an ordinary empty item in a
    // pop-up.
    for (std::int16_t n = 1; GetMenuListString(menuID, n, text); ++n) {
        if (pullsDown && text[0] == 0)
            AddSeparator(true);
        else
            AddItem(text, true, false, false, false, false, true);
    }
    JoinContainer(window, parent, id, left, top, width, height, resizeFlags);
}

CPPopUpButton::~CPPopUpButton() {
    DetachControl();
}

// Values outside the menu are ignored and the selection stays. With 4 items a pull-down accepts 0
// to 3, a pop-up 1 to 4.
void CPPopUpButton::SetValue(std::int32_t value) {
    const int count = mPopUp->NumberOfItems();
    if (mPopUp->PullsDown()) {
        // 0 is the title item: no choice, where the owners put a pull-down back after reading it.
        if (value >= 0 && value < count)
            mPopUp->SelectItemAtIndex(value);
    } else if (value >= 1 && value <= count) {
        // Pop-up values count from 1 and platform indexes from 0, so value 3 selects index 2. A
        // pull-down needs no shift, because its title takes index 0.
        mPopUp->SelectItemAtIndex(value - 1);
    }
}

// The reverse of SetValue: index 2 reads as 3 in a pop-up and as 2 in a pull-down. A result of 0
// means no selection, or the title item of a pull-down.
std::int32_t CPPopUpButton::GetValue() {
    const int index = mPopUp->IndexOfSelectedItem();
    if (index < 0)
        return 0;
    return mPopUp->PullsDown() ? index : index + 1;
}

StringPtr CPPopUpButton::GetSelectedText(StringPtr text) {
    // The position chosen: a kind's own value (a record's id, a month) is no item number.
    return GetItemText(static_cast<std::int16_t>(CPPopUpButton::GetValue()), text);
}

void CPPopUpButton::Clicked() {
    ObeyCommand(GetCommand());
}

// All items share the button's one command, so the item number plays no part. Without a command
// there is no handler to ask, and the item is simply enabled and unmarked.
bool CPPopUpButton::ValidateItem(std::int16_t, bool& enabled, bool& marked) {
    const std::int32_t command = GetCommand();
    if (command == 0) {
        enabled = true;
        marked = false;
        return true;
    }
    return FindCommandStatus(command, enabled, marked);
}

// The platform selection tells which item was chosen, so the number passed in is not needed;
// whoever handles the command reads GetValue.
std::int16_t CPPopUpButton::ItemSelected(std::int16_t) {
    Clicked();
    return 1;
}

// Menu id 0 is no special case: the string source is still asked for texts of menu 0.
CPPullDownButton::CPPullDownButton(CPCommandHandler* owner, CPBroadcaster* broadcaster, std::int32_t command,
                                   CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id,
                                   std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                                   std::uint32_t resizeFlags)
    : CPPopUpButton(true, 0, owner, broadcaster, command, window, parent, id, left, top, width, height, resizeFlags) {}

CPPullDownButton::CPPullDownButton(std::int16_t menuID, CPCommandHandler* owner, CPBroadcaster* broadcaster,
                                   std::int32_t command, CPPaneContainer* window, CPPaneContainer* parent,
                                   std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width,
                                   std::int32_t height, std::uint32_t resizeFlags)
    : CPPopUpButton(true, menuID, owner, broadcaster, command, window, parent, id, left, top, width, height,
                    resizeFlags) {}

CPPullDownButton::~CPPullDownButton() = default;

CPImagePullDownButton::CPImagePullDownButton(ConstStringPtr imageName, ConstStringPtr toolTip, CPCommandHandler* owner,
                                             CPBroadcaster* broadcaster, std::int32_t command,
                                             CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id,
                                             std::int32_t left, std::int32_t top, std::int32_t width,
                                             std::int32_t height, std::uint32_t resizeFlags)
    : CPPullDownButton(owner, broadcaster, command, window, parent, id, left, top, width, height, resizeFlags) {
    // The base constructor has already set mPopUp and joined the container, so the image and the
    // tool tip go onto a button that is in place.
    mPopUp->SetImageName(imageName);
    mPopUp->SetToolTip(toolTip);
}

CPImagePullDownButton::CPImagePullDownButton(ConstStringPtr imageName, ConstStringPtr toolTip, std::int16_t menuID,
                                             CPCommandHandler* owner, CPBroadcaster* broadcaster,
                                             std::int32_t command, CPPaneContainer* window, CPPaneContainer* parent,
                                             std::uint32_t id, std::int32_t left, std::int32_t top,
                                             std::int32_t width, std::int32_t height, std::uint32_t resizeFlags)
    : CPPullDownButton(menuID, owner, broadcaster, command, window, parent, id, left, top, width, height,
                       resizeFlags) {
    mPopUp->SetImageName(imageName);
    mPopUp->SetToolTip(toolTip);
}

CPImagePullDownButton::~CPImagePullDownButton() = default;

// The resource-set pop-up.

CPResourceSetPopUpButton::CPResourceSetPopUpButton(CPResourceSet* set, std::int16_t menuID, std::uint16_t options,
                                                   CPCommandHandler* owner, CPBroadcaster* broadcaster,
                                                   std::int32_t command, CPPaneContainer* window,
                                                   CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                                                   std::int32_t top, std::int32_t width, std::int32_t height,
                                                   std::uint32_t resizeFlags, std::int16_t initialID)
    : CPPopUpButton(menuID, owner, broadcaster, command, window, parent, id, left, top, width, height, resizeFlags),
      mSet(set) {
    // Only the wish is recorded here. Rebuild decides what is really shown, since the set may not
    // allow an operation, or may stop allowing it later.
    mOptions[kNewOption].wanted = (options & resource_popup_option::kNew) != 0;
    mOptions[kEditOption].wanted = (options & resource_popup_option::kEdit) != 0;
    mOptions[kListOption].wanted = (options & resource_popup_option::kList) != 0;
    mOptions[kSortOption].wanted = (options & resource_popup_option::kSort) != 0;
    // The base constructor has already added the listed items of menuID; the options and the
    // records are put around them here.
    Rebuild();
    if (mSet != nullptr)
        mSet->AddListener(this, false);
    // Comes after Rebuild, because finding a record's position needs the records in the menu and
    // mFirstRecord up to date.
    SetValue(initialID);
}

CPResourceSetPopUpButton::~CPResourceSetPopUpButton() = default;

// Takes a record id, not a position. An id of 0, a missing set or a record that no longer exists
// selects the last item above the records, or nothing if there is none, and makes 0 the current
// id.
void CPResourceSetPopUpButton::SetValue(std::int32_t value) {
    const auto id = static_cast<std::int16_t>(value);
    if (id == 0 || mSet == nullptr || !mSet->Exists(id)) {
        if (mHeaderCount >= 1)
            CPPopUpButton::SetValue(mHeaderCount);
        else
            mPopUp->SelectNoItem();
        TakeCurrent(0);
        return;
    }
    // IndexOf counts from 1: with the first record at position 8, the third one is at 8 + 3 - 1 =
    // 10. The qualified call selects by position; the override would take 10 for an id.
    CPPopUpButton::SetValue(mFirstRecord + mSet->IndexOf(id) - 1);
    TakeCurrent(id);
}

// Every change of the current record passes through here, so that the edit item names that record,
// or shows its plain title and is disabled when there is none.
void CPResourceSetPopUpButton::TakeCurrent(std::int16_t id) {
    mCurrentID = id;
    const Option& edit = mOptions[kEditOption];
    if (!edit.shown)
        return;
    if (id == 0) {
        SetItemText(edit.position, CPPString::FromStringList(kOptionTexts, kEditText).GetPtr());
        EnableItem(edit.position, false);
        return;
    }
    Str255 name;
    Str255 title;
    mSet->GetName(id, name);
    TextWithName(kEditRecordText, name, title);
    SetItemText(edit.position, title);
    EnableItem(edit.position, true);
}

// Undoes the sum in SetValue: position 10 with the first record at 8 is record 3, whose id is
// returned. Header items give 0, and so does a position past the set's present count, which can
// occur when the set has shrunk before the menu is rebuilt.
std::int32_t CPResourceSetPopUpButton::GetValue() {
    const std::int32_t position = CPPopUpButton::GetValue();
    if (position < mFirstRecord || mSet == nullptr)
        return 0;
    const std::int32_t record = position - mFirstRecord + 1;
    if (record > mSet->CountResources())
        return 0;
    return mSet->GetIDAt(record, true);
}

void CPResourceSetPopUpButton::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number,
                                               void* parameter) {
    // Messages of this kind from another set are dropped here and not passed to the base class.
    if (kind == cp_rsrc_message::kKind) {
        if (&broadcaster != static_cast<CPBroadcaster*>(mSet))
            return;
        switch (number) {
        // Each of these can change which records there are, their names or their order, so the
        // whole menu is rebuilt and no single item is patched.
        case cp_rsrc_message::kEndChanges:
        case cp_rsrc_message::kAdded:
        case cp_rsrc_message::kRenamed:
        case cp_rsrc_message::kRemoved:
        case cp_rsrc_message::kEndIndexChanges:
        case cp_rsrc_message::kSorted:
            Rebuild();
            break;
        default:
            break;
        }
        return;
    }
    CPPopUpButton::ListenToMessage(broadcaster, kind, number, parameter);
}

// Must accompany each insertion, or the remembered positions point at the wrong items. Inserting
// one item at 2 leaves an option at 1 alone and moves one at 3 to 4. A position of 0 means not
// shown and has to stay 0.
void CPResourceSetPopUpButton::ShiftPositions(std::int16_t position, std::int16_t by) {
    auto shift = [&](std::int16_t& value) {
        if (value >= 1 && value >= position)
            value = static_cast<std::int16_t>(value + by);
    };
    for (Option& option : mOptions)
        shift(option.position);
    shift(mHeaderCount);
    shift(mFirstRecord);
}

void CPResourceSetPopUpButton::InsertItemAt(std::int16_t position, ConstStringPtr title, bool enabled, bool marked) {
    ShiftPositions(position, 1);
    CPMenu::InsertItem(position, title, enabled, marked, false, false, false);
}

// The positions move by the number of records, as each takes one item; a null set moves nothing.
void CPResourceSetPopUpButton::InsertRecordsAt(std::int16_t position, CPResourceSet* set) {
    ShiftPositions(position, static_cast<std::int16_t>(set != nullptr ? set->CountResources() : 0));
    CPMenu::InsertItems(position, set);
}

void CPResourceSetPopUpButton::InsertSeparatorAt(std::int16_t position) {
    ShiftPositions(position, 1);
    CPMenu::InsertSeparator(position);
}

// Returns the position just after the new records: three records inserted at 5 give 8.
std::int16_t CPResourceSetPopUpButton::InsertItems(std::int16_t position, CPResourceSet* set) {
    InsertRecordsAt(position, set);
    return static_cast<std::int16_t>(position + (set != nullptr ? set->CountResources() : 0));
}

std::int16_t CPResourceSetPopUpButton::InsertSeparator(std::int16_t position) {
    InsertSeparatorAt(position);
    return CountItems();
}

// Replaces the base version so that the option items go too and their positions are reset.
// RemoveAllItems calls the CPMenu version by name, which keeps the two from calling each other for
// ever.
void CPResourceSetPopUpButton::RemoveVariableItems() {
    RemoveAllItems();
}

std::int16_t CPResourceSetPopUpButton::CountHeaderItems() {
    return mHeaderCount;
}

// Counts the records from the set and not from the menu, so it follows the set even before a
// rebuild.
std::int16_t CPResourceSetPopUpButton::CountAllItems() {
    return static_cast<std::int16_t>(mHeaderCount + (mSet != nullptr ? mSet->CountResources() : 0));
}

// Record n stands at this offset plus n.
std::int16_t CPResourceSetPopUpButton::GetRecordOffset() {
    return mHeaderCount;
}

void CPResourceSetPopUpButton::RemoveAllItems() {
    bool removed = false;
    for (Option& option : mOptions) {
        if (!option.shown)
            continue;
        // The shown options are the topmost items, so taking item 1 once for each removes them
        // all, whichever option the loop is at.
        CPMenu::RemoveItem(1);
        option.shown = false;
        option.position = 0;
        removed = true;
    }
    // The separator below the options has moved up to position 1 by now. It exists only if an
    // option was shown; without this test an ordinary item would be removed.
    if (removed)
        CPMenu::RemoveItem(1);
    CPMenu::RemoveVariableItems();
}

// Each option goes in at the top, pushing the earlier ones down, so the caller adds them in
// reverse of the order wanted. The separator is inserted once, before the first option, and ends
// up below them all.
void CPResourceSetPopUpButton::ShowOption(OptionIndex option, ConstStringPtr title, bool& separated) {
    if (!separated) {
        InsertSeparatorAt(1);
        separated = true;
    }
    InsertItemAt(1, title, true, false);
    mOptions[option].shown = true;
    mOptions[option].position = 1;
}

// Empties the menu, adds the options the set allows, then the records, and restores the choice.
// With all four options and two other header items the result is new 1, edit 2, list 3, sort 4,
// separator 5, the two items at 6 and 7, and the first record at 8.
void CPResourceSetPopUpButton::Rebuild() {
    // The chosen item: a record, or one of the items above them.
    const std::int32_t chosen = CPPopUpButton::GetValue();
    // Worked out before anything is removed, while the selection and mFirstRecord still describe
    // the old menu.
    const bool chosenAbove = chosen >= 1 && chosen < mFirstRecord;
    RemoveAllItems();
    bool separated = false;
    if (mSet != nullptr) {
        if (mOptions[kSortOption].wanted && mSet->CanSortIndex())
            ShowOption(kSortOption, CPPString::FromStringList(kOptionTexts, kSortText).GetPtr(), separated);
        if (mOptions[kListOption].wanted) {
            Str255 name;
            Str255 title;
            mSet->GetTypeName(name);
            TextWithName(kListText, name, title);
            ShowOption(kListOption, title, separated);
        }
        if (mOptions[kEditOption].wanted && mSet->CanEdit())
            ShowOption(kEditOption, CPPString::FromStringList(kOptionTexts, kEditText).GetPtr(), separated);
        if (mOptions[kNewOption].wanted && mSet->CanAdd()) {
            Str255 name;
            Str255 title;
            mSet->GetDefaultName(name);
            TextWithName(kNewRecordText, name, title);
            ShowOption(kNewOption, title, separated);
        }
    }
    // Counted before the records are appended, so it covers just the items above them, the
    // separator included.
    mHeaderCount = CountItems();
    mFirstRecord = static_cast<std::int16_t>(mHeaderCount + 1);
    AppendItems(mSet, false);
    // The choice survives: a form reading the button after the set changed gets what the user chose.
    if (mCurrentID != 0) {
        SetValue(mCurrentID);
        return;
    }
    // No record was chosen, so an item above the records is selected again by its position, if the
    // new header still reaches that far.
    if (chosenAbove && chosen <= mHeaderCount)
        CPPopUpButton::SetValue(chosen);
    // ShowOption adds the edit item enabled; this disables it again, as there is no record to
    // edit.
    TakeCurrent(0);
}

// An option item is a command, not a choice: its handler finishes by selecting a record again, so
// the option does not stay selected. The position is read with the qualified call, because the
// override gives 0 for all header items.
std::int16_t CPResourceSetPopUpButton::ItemSelected(std::int16_t) {
    const std::int32_t position = CPPopUpButton::GetValue();
    auto is = [&](OptionIndex option) {
        return mOptions[option].shown && mOptions[option].position == position;
    };
    if (is(kNewOption))
        CreateRecord();
    else if (is(kEditOption))
        EditRecord();
    else if (is(kListOption))
        EditList();
    else if (is(kSortOption))
        SortRecords();
    else
        TakeCurrent(static_cast<std::int16_t>(GetValue()));  // a record, or an item above them
    // Runs after the option's work as well, so the command's handler already sees the resulting
    // record in GetValue.
    Clicked();
    return 1;
}

void CPResourceSetPopUpButton::CreateRecord() {
    try {
        // Asked before the record is added, since the new one may break the order. Only a set that
        // was sorted is sorted again; one arranged otherwise keeps its arrangement.
        const bool inOrder = mSet->IsInOrder();
        std::int16_t id = 0;
        Str255 name;
        mSet->GetDefaultName(name);
        if (mSet->New(&id, name, nullptr)) {
            if (inOrder)
                mSet->SortIndex();
            // Selecting after the sort uses the record's final place.
            SetValue(id);
        } else {
            SetValue(mCurrentID);
        }
    } catch (...) {
        // Restoring the old choice can throw too; that second failure is swallowed so that no
        // exception leaves this method and the beep still sounds.
        try {
            SetValue(mCurrentID);
        } catch (...) {
        }
        Beep();
    }
}

// The final SetValue moves the selection from the edit item back to the record, and picks up a new
// name or a removal made while editing.
void CPResourceSetPopUpButton::EditRecord() {
    if (mCurrentID == 0) {
        Beep();
    } else {
        Str255 name;
        mSet->GetName(mCurrentID, name);
        mSet->EditRecord(mCurrentID, name, nullptr);
    }
    SetValue(mCurrentID);
}

void CPResourceSetPopUpButton::EditList() {
    Str255 title;
    mSet->GetTypeName(title);
    // A copy goes to the list, so mCurrentID survives if the answer is false; only a true answer
    // makes the id it left there the choice.
    std::int16_t id = mCurrentID;
    if (mSet->EditList(title, id, mHeaderCount > 0))
        SetValue(id);
    else
        SetValue(mCurrentID);
}

// Selects the current record again whether or not the sort was confirmed: the button stands on the
// sort item now, and the record may have a new position.
void CPResourceSetPopUpButton::SortRecords() {
    if (AskOkCancelRes(kOptionTexts, kSortQuestion))
        mSet->SortIndex();
    SetValue(mCurrentID);
}

// The wrapper of a pop-up button made elsewhere.

CPMenuControlController::CPMenuControlController(platform::PlatformView* popUpButton)
    : CPControlController(popUpButton),
      mMenu(std::make_unique<CPMenu>(platform::PopUpButtonMenu(popUpButton),
                                     platform::PopUpButtonPullsDown(popUpButton) ? 1 : 0)) {}

// The menu wrapper is released first, while the control controller base is still whole.
CPMenuControlController::~CPMenuControlController() {
    mMenu.reset();
}

// Items count from 1, so item 3 is index 2 in a pop-up, but index 3 in a pull-down, whose title
// holds index 0. Items below 1 are ignored, which means the title cannot be selected here.
void CPMenuControlController::SelectItem(std::int16_t item) {
    platform::PlatformView* button = GetNSControl();
    if (item < 1 || button == nullptr)
        return;
    platform::PopUpButtonSelectIndex(button, platform::PopUpButtonPullsDown(button) ? item : item - 1);
}

// Gives 0 for a missing button and for no selection; a pull-down resting on its title also reads
// as 0.
std::int16_t CPMenuControlController::GetSelectedItem() {
    platform::PlatformView* button = GetNSControl();
    if (button == nullptr)
        return 0;
    const int index = platform::PopUpButtonSelectedIndex(button);
    if (index < 0)
        return 0;
    return static_cast<std::int16_t>(platform::PopUpButtonPullsDown(button) ? index : index + 1);
}

CPMenu* CPMenuControlController::GetMenu() {
    return mMenu.get();
}
