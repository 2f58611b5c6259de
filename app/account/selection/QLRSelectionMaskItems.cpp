/*
 * Implements the criterion rows of the selection dialog: a row holds part of a mask, gives the
 * text shown for it in the list, and builds its controls under the list while it is being edited.
 * Setters load the members, MakeControls copies them to the controls, ReadControls copies them
 * back, and getters hand them to the caller. Edit drives this: it shows the items, makes the
 * controls, repeats EditStep, then drops and hides them and returns the hit that ended the
 * editing. Controls exist only between MakeControls and DropControls, so methods reachable outside
 * that span test them for null.
 */
#include "app/account/selection/QLRSelectionMaskItems.h"

#include "app/account/selection/QLRSelectionMaskDialog.h"
#include "framework/dialogs/CPChooseItemDialog.h"
#include "framework/dialogs/CPDialogComboItem.h"
#include "framework/dialogs/CPDialogItem.h"
#include "framework/dialogs/CPDialogPopUpItem.h"
#include "framework/dialogs/CPDialogTextDateItem.h"
#include "framework/dialogs/CPDialogTextItem.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/describe/CPVariablesProvider.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/storage/sets/CPResourceSetChoice.h"
#include "framework/views/CPMenuDefinitions.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

namespace item = qlr_selection_dialog;

// String list 366: the rows' titles and the descriptions' forms.
constexpr std::int16_t kMaskTexts = 366;
// In both forms parameter 1 is the comparator and 2 the first value; the second form adds the
// other bound as parameter 3. QLRSelMaskLimitItem::GetDescription fills them by these numbers.
constexpr std::int16_t kOneValue = 20;
constexpr std::int16_t kTwoValues = 21;
constexpr std::int16_t kAndTitle = 17;
constexpr std::int16_t kOrTitle = 18;
constexpr std::int16_t kSplitLinesText = 22;
// ASCII backspace; the next constant is ASCII DEL. The list field treats both as a request to
// reset the row.
constexpr std::int16_t kDeleteKey = 8;
constexpr std::int16_t kForwardDeleteKey = 0x7F;
// Separates the words in a stored mask text. On screen the label row shows '&' or '|' in its
// place, and GetValues puts it back.
constexpr unsigned char kMaskSeparator = QLRSelectionMask::kWordSeparator;

// Returns the string by value, so a pointer taken from the result lives only until the end of the
// calling expression. Whoever receives such a pointer has to copy the text, as SetTitle does.
CPPString MaskText(std::int16_t list, std::int16_t index) {
    return CPPString::FromStringList(list, index);
}

// Copies a Pascal string, cut to `maximum` characters; a null source gives an empty string. The
// target needs room for the length byte plus the characters copied. With a maximum of 12, a text
// of 20 characters keeps its first 12.
void CopyP(StringPtr to, ConstStringPtr from, int maximum = 255) {
    const int length = std::min<int>(from != nullptr ? from[0] : 0, maximum);
    to[0] = static_cast<unsigned char>(length);
    if (length > 0)
        std::memcpy(to + 1, from + 1, static_cast<std::size_t>(length));
}

// Finds the title of a 1-based entry. An unknown menu, an entry of 0 or one past the end leaves
// the title empty.
void MenuEntryTitle(std::int16_t menuID, std::int16_t entry, StringPtr title) {
    title[0] = 0;
    const CPMenuDefinition* menu = GetMenuDefinition(menuID);
    if (menu == nullptr)
        return;
    std::int16_t seen = 0;
    for (std::int32_t i = 0; i < menu->count; ++i) {
        // Separators and untitled items take no number: in a menu holding A, a separator and B,
        // entry 2 is B. Callers use their stored kind or mode directly as this number.
        if (menu->items[i].type == CPMenuItemType::kSep || menu->items[i].title == nullptr)
            continue;
        if (++seen == entry) {
            CPPString::FromCString(menu->items[i].title).CopyTo(title);
            return;
        }
    }
}

// Joins in a separate string and copies back at the end, so `text` can serve as both source and
// target.
void AppendP(StringPtr text, ConstStringPtr more) {
    CPPString joined = CPPString::FromPString(text);
    joined.Append(more);
    joined.CopyTo(text);
}

// Names joined by `separator`; when wider than the width, each name is cut to one character less
// than the longest cut length, again until the text fits or every name has one character.
void JoinShortened(const std::vector<CPPString>& names, ConstStringPtr separator, std::int16_t width,
                   const QLRSelectionMaskDialog& dialog, StringPtr text) {
    // No Pascal string is longer than 255, so the first pass uses the names in full.
    int cut = 255;
    for (;;) {
        text[0] = 0;
        int longest = 0;
        for (std::size_t n = 0; n < names.size(); ++n) {
            if (n > 0)
                AppendP(text, separator);
            const int length = std::min<int>(names[n].GetPtr()[0], cut);
            longest = std::max(longest, length);
            AppendP(text, CPPString::FromPStringTruncated(names[n].GetPtr(), length).GetPtr());
        }
        // The second test ends the loop even when the text is still too wide, and also when there
        // are no names at all, where `longest` stays 0.
        if (dialog.TextWidth(text) <= width || longest <= 1)
            return;
        // The longest names shrink first while the short ones stay whole: lengths 10, 6 and 3
        // become 9, 6, 3, then 8, 6, 3, and only from a cut of 5 is the second name touched. The
        // cut drops by at least one each pass, so the loop ends.
        cut = longest - 1;
    }
}

}  // namespace

// ---- The row base --------------------------------------------------------------------------------

QLRSelectionMaskItem::QLRSelectionMaskItem(QLRSelectionMaskDialog* dialog, ConstStringPtr title, std::uint8_t style)
    : mDialog(dialog), mStyle(style) {
    SetTitle(title);
}

QLRSelectionMaskItem::~QLRSelectionMaskItem() = default;

// Keeps a copy, which lets the constructors pass a pointer into a temporary string. A null title
// becomes empty; the amount row relies on this, since it works its title out in GetTitle.
void QLRSelectionMaskItem::SetTitle(ConstStringPtr title) {
    CopyP(mTitle, title);
}

void QLRSelectionMaskItem::GetTitle(StringPtr title) const {
    CopyP(title, mTitle);
}

// Fallback for hits a row does not treat itself. True ends the editing of the row, false lets it
// go on.
bool QLRSelectionMaskItem::HandleItem(std::int16_t hit) {
    return mDialog->HandleAction(hit);
}

// Edits the row until a hit ends it and returns that hit, from which the caller learns what comes
// next. EditStep answers 0 to finish, 1 after a reset and 2 to go on.
std::int16_t QLRSelectionMaskItem::Edit() {
    // The whole range is shown before the controls are made, because a row may then hide part of
    // it: the state row hides its unused boxes in MakeControls, the limit rows their unused fields
    // in UpdateControls.
    mDialog->ShowItems(FirstItem(), LastItem(), true);
    MakeControls();
    std::int16_t hit = 0;
    for (;;) {
        const std::int16_t step = EditStep(hit);
        // After a reset the members are right and the controls are stale, so values flow from row
        // to controls here. Reading the controls first would bring the old values back.
        if (step == 1) {
            ResetControls();
            continue;
        }
        // Runs after Cancel too. The rows hold working values only, so what is read here reaches
        // the mask only if the caller writes the rows back.
        ReadControls();
        mDialog->RefreshRow(mRowIndex);
        if (step == 0)
            break;
    }
    DropControls();
    mDialog->ShowItems(FirstItem(), LastItem(), false);
    mDialog->EraseCriterionBox();
    return hit;
}

// Waits for one hit that matters and sorts it. Hits that change nothing for this row keep the
// inner loop waiting; the others return so that Edit can read the controls and repaint the row.
std::int16_t QLRSelectionMaskItem::EditStep(std::int16_t& hit) {
    // Done at the start of each step because the comparator read at the end of the previous one
    // decides which fields are visible. It precedes Focus so that the field to be selected is
    // already shown.
    UpdateControls();
    if (mDialog->TakeFocusRequest())
        Focus();
    QLRSelectionListItem& list = mDialog->GetList();
    for (;;) {
        hit = mDialog->WaitForAction();
        switch (hit) {
            case item::kOk:
                // A field that fails validation keeps the user in this row; OK gets through only
                // once the items are valid.
                if (mDialog->ValidateAllItems())
                    return 0;
                continue;
            // These leave without validating. The hit itself tells the caller which button was
            // used.
            case item::kCancel:
            case item::kSave:
            case item::kRename:
            case item::kReset:
                return 0;
            case item::kList: {
                // The list reports a deletion as an ordinary hit with the flag raised, so the flag
                // is looked at before the selection and lowered at once; otherwise the next click
                // in the list would reset the row again.
                if (list.GetDeleteFlag()) {
                    list.ClearDeleteFlag();
                    Reset();
                    mDialog->RefreshRow(mRowIndex);
                    return 1;
                }
                mDialog->HandleAction(hit);
                std::int32_t selected = -1;
                // The list may end up with no selection, for instance after a click below the
                // rows. The edited row is selected again so that list and box keep showing the
                // same criterion.
                if (!list.GetSelectedRow(selected)) {
                    list.SelectRow(mRowIndex);
                    continue;
                }
                if (selected == mRowIndex)
                    continue;
                mDialog->RefreshRow(mRowIndex);
                // Moving to another row needs valid fields here. If they are not, the selection
                // returns to this row and the editing goes on; if they are, the step ends and the
                // caller can read the new selection.
                if (mDialog->ValidateAllItems())
                    return 0;
                list.SelectRow(mRowIndex);
                continue;
            }
            case item::kPredefined:
                mDialog->HandleAction(hit);
                // Choosing the entry already shown is no change and does not interrupt the
                // editing.
                if (mDialog->TakePredefinedChange())
                    return 0;
                continue;
            default:
                break;
        }
        // A hit on a control of the row means the criteria may no longer match the saved selection
        // shown, so the pop-up goes to its custom entry. A hit of -1 names no item and leaves the
        // pop-up alone.
        if (hit != -1)
            mDialog->SetPredefined(QLRSelectionMaskDialog::kCustom);
        if (HandleItem(hit))
            return 0;
        mDialog->RefreshRow(mRowIndex);
        return 2;
    }
}

// ---- Label ---------------------------------------------------------------------------------------

QLRSelMaskLibelleItem::QLRSelMaskLibelleItem(QLRSelectionMaskDialog* dialog, CPVariablesProvider* variables)
    : QLRSelectionMaskItem(dialog, MaskText(kMaskTexts, 2).GetPtr(), 1), mVariables(variables) {}

QLRSelMaskLibelleItem::~QLRSelMaskLibelleItem() = default;

// The visible character for the current operator. Text in mText uses it, so code that changes
// mOperator must convert mText and the field as well, as HandleItem does.
unsigned char QLRSelMaskLibelleItem::Joiner() const {
    return mOperator == QLRSelectionMask::kAnyWord ? '|' : '&';
}

// Sets the operator before converting, since Joiner depends on it. With the any-word operator,
// "loyer", separator, "edf" is held as "loyer|edf"; with the other it becomes "loyer&edf".
void QLRSelMaskLibelleItem::SetValues(std::uint8_t op, ConstStringPtr text) {
    mOperator = op;
    CopyP(mText, text);
    for (int i = 1; i <= mText[0]; ++i)
        if (mText[i] == kMaskSeparator)
            mText[i] = Joiner();
}

// Works on the caller's copy, so mText keeps its variables unexpanded and can be edited again.
// Variables are replaced before the joiners are converted, so a joiner character inside a
// variable's value also becomes a word separator.
void QLRSelMaskLibelleItem::GetValues(std::uint8_t& op, StringPtr text) const {
    op = mOperator;
    CopyP(text, mText);
    ReplaceVariablesInPString(text, false, mVariables, 0xC7, 0xC8);
    const unsigned char joiner = Joiner();
    for (int i = 1; i <= text[0]; ++i)
        if (text[i] == joiner)
            text[i] = kMaskSeparator;
}

// Gives the text as typed, with visible joiners and unexpanded variables. It ignores the width and
// does not shorten.
void QLRSelMaskLibelleItem::GetDescription(StringPtr text, std::int16_t) const {
    CopyP(text, mText);
}

std::int16_t QLRSelMaskLibelleItem::FirstItem() const { return item::kLabelTitle; }
std::int16_t QLRSelMaskLibelleItem::LastItem() const { return item::kLabelDico; }

void QLRSelMaskLibelleItem::MakeControls() {
    Str255 title;
    GetTitle(title);
    mTitleItem = std::make_unique<CPDialogStaticTextItem>(GetDialog(), item::kLabelTitle, title, true);
    mField = std::make_unique<CPDialogTextItem>(GetDialog(), item::kLabelText, mText, false, std::int16_t{255});
    // Pop-up entries count from 1 and operators from 0: operator 0 is entry 1 and operator 1 is
    // entry 2. HandleItem makes the reverse conversion.
    mOperatorPopUp = std::make_unique<CPDialogPopUpItem>(GetDialog(), item::kLabelOperator, 39,
                                                         static_cast<std::int16_t>(mOperator + 1));
    mDico = std::make_unique<CPVariablesButtonItem>(GetDialog(), item::kLabelDico, item::kLabelText, mVariables,
                                                    nullptr);
    GetDialog()->SetButtonTitle(item::kLabelInsert,
                                 MaskText(kMaskTexts, mOperator == 1 ? kOrTitle : kAndTitle).GetPtr());
}

void QLRSelMaskLibelleItem::ReadControls() {
    if (mField)
        mField->GetText(mText);
}

void QLRSelMaskLibelleItem::ResetControls() {
    if (mField)
        mField->SetText(mText);
}

// Drops the controls in the reverse order of their making, so the variables button, which is tied
// to the text item, goes before the field.
void QLRSelMaskLibelleItem::DropControls() {
    mDico.reset();
    mOperatorPopUp.reset();
    mField.reset();
    mTitleItem.reset();
}

bool QLRSelMaskLibelleItem::HandleItem(std::int16_t hit) {
    if (hit == item::kLabelOperator) {
        // The pop-up has to process the hit before its value is read below, or the former choice
        // would be seen.
        const bool ends = GetDialog()->HandleAction(hit);
        const std::uint8_t chosen = mOperatorPopUp->GetValue() == 2 ? 1 : 0;
        if (chosen != mOperator) {
            // The old joiner must be taken before mOperator changes, because Joiner answers for
            // the current operator only.
            const unsigned char from = Joiner();
            mOperator = chosen;
            const unsigned char to = Joiner();
            // The field may hold typing not yet copied to mText, so it is read before the
            // conversion. Going from entry 1 to entry 2 turns "a&b" into "a|b"; joiners typed by
            // hand are converted like inserted ones.
            mField->GetText(mText);
            for (int i = 1; i <= mText[0]; ++i)
                if (mText[i] == from)
                    mText[i] = to;
            mField->SetText(mText);
            GetDialog()->SetButtonTitle(item::kLabelInsert,
                                         MaskText(kMaskTexts, mOperator == 1 ? kOrTitle : kAndTitle).GetPtr());
        }
        return ends;
    }
    // Only the field changes here. Returning false makes EditStep answer 2, after which Edit reads
    // the field into mText.
    if (hit == item::kLabelInsert) {
        mField->InsertChar(Joiner());
        return false;
    }
    return QLRSelectionMaskItem::HandleItem(hit);
}

// Clears the words and keeps the operator, so the pop-up and the insert button's title stay right
// without being touched by ResetControls.
void QLRSelMaskLibelleItem::Reset() {
    mText[0] = 0;
}

void QLRSelMaskLibelleItem::Focus() {
    if (mField)
        mField->SelectText();
}

// ---- Reference (invoices) ------------------------------------------------------------------------

QLRSelMaskReferenceItem::QLRSelMaskReferenceItem(QLRSelectionMaskDialog* dialog, ConstStringPtr title)
    : QLRSelectionMaskItem(dialog, title, 1) {}

QLRSelMaskReferenceItem::~QLRSelMaskReferenceItem() = default;

// Cut to 12 characters, the same limit the field gets in MakeControls; the two have to change
// together.
void QLRSelMaskReferenceItem::SetValues(ConstStringPtr text) { CopyP(mText, text, 12); }
void QLRSelMaskReferenceItem::GetValues(StringPtr text) const { CopyP(text, mText); }
void QLRSelMaskReferenceItem::GetDescription(StringPtr text, std::int16_t) const { CopyP(text, mText); }
std::int16_t QLRSelMaskReferenceItem::FirstItem() const { return item::kLabelTitle; }
std::int16_t QLRSelMaskReferenceItem::LastItem() const { return item::kLabelText; }

void QLRSelMaskReferenceItem::MakeControls() {
    Str255 title;
    GetTitle(title);
    mTitleItem = std::make_unique<CPDialogStaticTextItem>(GetDialog(), item::kLabelTitle, title, true);
    mField = std::make_unique<CPDialogTextItem>(GetDialog(), item::kLabelText, mText, false, std::int16_t{12});
}

void QLRSelMaskReferenceItem::ReadControls() {
    if (mField)
        mField->GetText(mText);
}

void QLRSelMaskReferenceItem::ResetControls() {
    if (mField)
        mField->SetText(mText);
}

void QLRSelMaskReferenceItem::DropControls() {
    mField.reset();
    mTitleItem.reset();
}

void QLRSelMaskReferenceItem::Focus() {
    if (mField)
        mField->SelectText();
}

// ---- Lists ---------------------------------------------------------------------------------------

// The list group's field: backspace resets the row, another key opens the chooser with it.
class QLRSelMaskListItem::ListText : public CPDialogTextItem {
public:
    ListText(QLRSelMaskListItem& row, CPDialog* dialog, ConstStringPtr text)
        : CPDialogTextItem(dialog, item::kListText, text, false), mRow(row) {}

    // No path types the key into the field: the text there is a description, replaced as a whole
    // by ShowDescription. This runs inside the field's own method, so Reset and Choose must not
    // drop the row's controls.
    bool KeyPressed(std::uint16_t modifiers, unsigned char key) override {
        constexpr unsigned char kUp = 30;
        constexpr unsigned char kDown = 31;
        constexpr unsigned char kTab = 9;
        if (key == kUp || key == kDown || key == kTab)
            return false;
        if (key == kDeleteKey || key == kForwardDeleteKey)
            mRow.Reset();
        else
            mRow.Choose(key, modifiers);
        // Field, list row and pop-up are brought up to date on the spot, whatever Choose answered,
        // without waiting for a pass through HandleItem.
        mRow.ShowDescription();
        mRow.GetDialog()->RefreshRow(mRow.GetRowIndex());
        mRow.GetDialog()->SetPredefined(QLRSelectionMaskDialog::kCustom);
        return false;
    }

private:
    // The row owns this field through mField, so the reference stays valid for as long as the
    // field exists.
    QLRSelMaskListItem& mRow;
};

QLRSelMaskListItem::~QLRSelMaskListItem() = default;

std::int16_t QLRSelMaskListItem::FirstItem() const { return item::kListTitle; }
std::int16_t QLRSelMaskListItem::LastItem() const { return item::kListChoose; }

void QLRSelMaskListItem::MakeControls() {
    Str255 title;
    GetTitle(title);
    mTitleItem = std::make_unique<CPDialogStaticTextItem>(GetDialog(), item::kListTitle, title, true);
    Str255 description;
    GetDescription(description, 380);
    mField = std::make_unique<ListText>(*this, GetDialog(), description);
}

// Uses the same width as MakeControls, so the names are shortened alike when the field is filled
// again. Does nothing while the row is not being edited, which lets Choose and Reset be followed
// by it at any time.
void QLRSelMaskListItem::ShowDescription() {
    if (!mField)
        return;
    Str255 description;
    GetDescription(description, 380);
    mField->SetText(description);
}

void QLRSelMaskListItem::ResetControls() {
    ShowDescription();
}

void QLRSelMaskListItem::DropControls() {
    mField.reset();
    mTitleItem.reset();
}

bool QLRSelMaskListItem::HandleItem(std::int16_t hit) {
    if (hit == item::kListChoose) {
        // A key of 0 means that nothing was typed. The month row hands the key to its chooser; the
        // record row ignores it.
        Choose(0, 0);
        ShowDescription();
        return false;
    }
    return QLRSelectionMaskItem::HandleItem(hit);
}

// Taking the focus means opening the chooser, so a click on such a row in the list leads straight
// to it. EditStep goes on waiting after this call without returning to Edit, hence the repaint of
// the row here.
void QLRSelMaskListItem::Focus() {
    GetDialog()->SetPredefined(QLRSelectionMaskDialog::kCustom);
    Choose(0, 0);
    ShowDescription();
    GetDialog()->RefreshRow(GetRowIndex());
}

QLRSelMaskResItem::QLRSelMaskResItem(QLRSelectionMaskDialog* dialog, ConstStringPtr title, CPResourceSet* set)
    : QLRSelMaskListItem(dialog, title, 1), mSet(set) {}

// A null handle leaves the list empty, which stands for no restriction.
void QLRSelMaskResItem::SetIds(Handle ids) {
    mIds.RemoveAll();
    if (ids != nullptr)
        mIds.SetFromHandle(ids);
}

// Each call builds a new block that the caller has to take over, or answers null when there is no
// restriction. SetIds reads the same form back.
Handle QLRSelMaskResItem::GetIds() const {
    if (mIds.GetCount() == 0)
        return nullptr;
    Handle block = nullptr;
    mIds.ToHandle(block, CPArray::kTwoByteCount);
    return block;
}

void QLRSelMaskResItem::GetDescription(StringPtr text, std::int16_t width) const {
    text[0] = 0;
    if (mIds.GetCount() == 0 || mSet == nullptr)
        return;
    std::vector<CPPString> names;
    for (std::uint32_t n = 1; n <= mIds.GetCount(); ++n) {
        std::int16_t id = 0;
        mIds.GetItem(n, id);
        Str255 name{};
        // Id 0 stands for records without a value. An id no longer in the set is shown as "?" and
        // stays in mIds, so opening a mask does not silently change what it selects.
        if (id == 0)
            mSet->GetUndefinedName(name);
        else if (mSet->Exists(id))
            mSet->GetName(id, name);
        else
            CPPString::FromCString("?").CopyTo(name);
        names.push_back(CPPString::FromPString(name));
    }
    JoinShortened(names, CPPString::FromCString(",").GetPtr(), width, *GetDialog(), text);
}

bool QLRSelMaskResItem::Choose(unsigned char, std::uint16_t) {
    if (mSet == nullptr)
        return false;
    Str255 title;
    mSet->GetTypeName(title);
    // The chooser works on a copy, so cancelling leaves mIds as it was. Only a confirmed choice
    // gets past the test below.
    CPArray_T<std::int16_t> ids(5);
    for (std::uint32_t n = 1; n <= mIds.GetCount(); ++n) {
        std::int16_t id = 0;
        mIds.GetItem(n, id);
        ids.AddItem(id);
    }
    if (!ChooseResourceSetRecords(title, *mSet, ids, true))
        return false;
    mIds.RemoveAll();
    // Every record and the none entry: no restriction at all.
    if (ids.GetCount() > static_cast<std::uint32_t>(mSet->CountResources()))
        return true;
    // With 4 records, choosing all of them and the none entry gives 5 ids and is dropped above,
    // while 4 or fewer are kept here. An empty choice leaves mIds empty, which again means no
    // restriction.
    for (std::uint32_t n = 1; n <= ids.GetCount(); ++n) {
        std::int16_t id = 0;
        ids.GetItem(n, id);
        mIds.AddItem(id);
    }
    return true;
}

QLRSelMaskMonthItem::QLRSelMaskMonthItem(QLRSelectionMaskDialog* dialog, ConstStringPtr title)
    : QLRSelMaskListItem(dialog, title, 1) {
    // All twelve months ticked is the unrestricted state, for which GetDescription gives an empty
    // text.
    mMonths.fill(true);
}

// Any byte other than 0 counts as ticked, and GetMonths writes back plain 0 or 1: a 5 read here
// comes out as 1.
void QLRSelMaskMonthItem::SetMonths(const std::uint8_t months[12]) {
    for (std::size_t m = 0; m < 12; ++m)
        mMonths[m] = months[m] != 0;
}

void QLRSelMaskMonthItem::GetMonths(std::uint8_t months[12]) const {
    for (std::size_t m = 0; m < 12; ++m)
        months[m] = mMonths[m] ? 1 : 0;
}

void QLRSelMaskMonthItem::GetDescription(StringPtr text, std::int16_t width) const {
    text[0] = 0;
    if (std::all_of(mMonths.begin(), mMonths.end(), [](bool ticked) { return ticked; }))
        return;
    std::vector<CPPString> names;
    for (std::uint16_t m = 1; m <= 12; ++m) {
        if (!mMonths[m - 1])
            continue;
        Str255 name;
        GetMonthName(m, name);
        names.push_back(CPPString::FromPString(name));
    }
    JoinShortened(names, CPPString::FromCString(",").GetPtr(), width, *GetDialog(), text);
}

bool QLRSelMaskMonthItem::Choose(unsigned char key, std::uint16_t modifiers) {
    CPChooseMonthDialog chooser(MaskText(444, 1).GetPtr(), nullptr);
    // Without a controller the chooser cannot be run, so the months stay unchanged and the answer
    // is the same as for a cancel.
    if (chooser.GetController() == nullptr)
        return false;
    // The chooser fills this copy, and mMonths is replaced only once the choice is confirmed.
    std::array<bool, 12> months = mMonths;
    unsigned char typed = key;
    std::uint16_t keys = modifiers;
    if (!chooser.ChooseMonths(months, false, true, typed, keys, nullptr))
        return false;
    mMonths = months;
    return true;
}

// ---- Limits --------------------------------------------------------------------------------------

QLRSelMaskLimitItem::QLRSelMaskLimitItem(QLRSelectionMaskDialog* dialog, ConstStringPtr title, std::int16_t menuID)
    : QLRSelectionMaskItem(dialog, title, 1), mMenuID(menuID) {}

QLRSelMaskLimitItem::~QLRSelMaskLimitItem() = default;

// Accepts 1 to 7 and turns anything else into 1, the kind without bounds, so a value from a mask
// or a combo can be passed unchecked.
void QLRSelMaskLimitItem::SetKind(std::int16_t kind) {
    mKind = kind >= 1 && kind <= 7 ? kind : 1;
}

// The kind is also the entry number in the row's menu and the combo's value. The kinds and the
// menu's entries must therefore keep the same order.
void QLRSelMaskLimitItem::GetComparatorTitle(StringPtr title) const {
    MenuEntryTitle(mMenuID, mKind, title);
}

void QLRSelMaskLimitItem::HandleComparatorPopUp() {
    if (mCombo)
        SetKind(mCombo->GetValue());
}

void QLRSelMaskLimitItem::GetDescription(StringPtr text, std::int16_t) const {
    text[0] = 0;
    if (mKind == item::kAll)
        return;
    // Only these two kinds use both bounds; the others put the first value in the shorter form.
    // GetValueText comes from the derived row, which settles how a bound is written.
    const bool two = mKind == item::kBetween || mKind == item::kNotBetween;
    MaskText(kMaskTexts, two ? kTwoValues : kOneValue).CopyTo(text);
    Str255 part;
    GetComparatorTitle(part);
    ReplaceParam(text, 1, part);
    GetValueText(0, part);
    ReplaceParam(text, 2, part);
    if (two) {
        GetValueText(1, part);
        ReplaceParam(text, 3, part);
    }
}

std::int16_t QLRSelMaskLimitItem::FirstItem() const { return item::kLimitTitle; }
std::int16_t QLRSelMaskLimitItem::LastItem() const { return item::kLimitSecondPlace; }

// Takes over the field. Text, amounts and whole numbers all go through this slot as text items, so
// a row needing a special kind of field has to cast it back when reading.
void QLRSelMaskLimitItem::SetField(int bound, std::unique_ptr<CPDialogTextItem> field) {
    mFields[static_cast<std::size_t>(bound)] = std::move(field);
}

void QLRSelMaskLimitItem::MakeControls() {
    Str255 title;
    GetTitle(title);
    mTitleItem = std::make_unique<CPDialogStaticTextItem>(GetDialog(), item::kLimitTitle, title, true);
    mCombo = std::make_unique<CPDialogComboItem>(GetDialog(), item::kLimitCombo, item::kLimitCombo + 1, mMenuID, mKind,
                                                 nullptr);
    mAnd = std::make_unique<CPDialogStaticTextItem>(GetDialog(), item::kLimitAnd, MaskText(kMaskTexts, 19).GetPtr(),
                                                    true);
    MakeValueFields();
}

// Both bounds are read whatever the comparator, hidden field included. Going from a two-bound kind
// to another and back therefore keeps the second value.
void QLRSelMaskLimitItem::ReadControls() {
    HandleComparatorPopUp();
    ReadValueFields();
}

// Called after Reset, so mKind is already the kind without bounds. The fields are emptied
// directly, without going through the values.
void QLRSelMaskLimitItem::ResetControls() {
    if (mCombo)
        mCombo->SetValue(mKind);
    for (const auto& field : mFields)
        if (field)
            field->SetText(CPPString().GetPtr());
}

void QLRSelMaskLimitItem::DropControls() {
    for (auto& field : mFields)
        field.reset();
    mAnd.reset();
    mCombo.reset();
    mTitleItem.reset();
}

// Each field and its placeholder are shown in turn, exactly one of the two at a time. Kind 1 shows
// both placeholders, a single-value kind the first field and the second placeholder, a two-bound
// kind both fields.
void QLRSelMaskLimitItem::UpdateControls() {
    QLRSelectionMaskDialog* dialog = GetDialog();
    const bool first = mKind >= 2;
    const bool second = mKind == item::kBetween || mKind == item::kNotBetween;
    dialog->ShowItem(item::kLimitFirst, first);
    dialog->ShowItem(item::kLimitFirstPlace, !first);
    dialog->ShowItem(item::kLimitSecond, second);
    dialog->ShowItem(item::kLimitSecondPlace, !second);
    if (mAnd)
        mAnd->SetEnabledLook(second);
}

void QLRSelMaskLimitItem::Reset() {
    mKind = item::kAll;
    ClearValues();
}

// With the kind that has no bounds the first field is hidden, so the comparator takes the focus
// instead.
void QLRSelMaskLimitItem::Focus() {
    if (mKind == item::kAll || !mFields[0]) {
        if (mCombo)
            mCombo->SelectText();
        return;
    }
    mFields[0]->SelectText();
}

QLRSelMaskTextLimitItem::QLRSelMaskTextLimitItem(QLRSelectionMaskDialog* dialog, ConstStringPtr title,
                                                 std::int16_t menuID, std::int16_t length)
    : QLRSelMaskLimitItem(dialog, title, menuID), mLength(length) {}

// Both bounds are cut to the row's length, the same limit given to the fields by MakeField.
void QLRSelMaskTextLimitItem::SetValues(std::int16_t kind, ConstStringPtr low, ConstStringPtr high) {
    SetKind(kind);
    CopyP(mValues[0], low, mLength);
    CopyP(mValues[1], high, mLength);
}

void QLRSelMaskTextLimitItem::GetValues(std::int16_t& kind, StringPtr low, StringPtr high) const {
    kind = GetKind();
    CopyP(low, mValues[0]);
    CopyP(high, mValues[1]);
}

std::unique_ptr<CPDialogTextItem> QLRSelMaskTextLimitItem::MakeField(std::int16_t index, ConstStringPtr text) {
    return std::make_unique<CPDialogTextItem>(GetDialog(), index, text, false, mLength);
}

// Goes through MakeField so that a derived row can change the type of field and keep the rest: the
// date row does just that.
void QLRSelMaskTextLimitItem::MakeValueFields() {
    SetField(0, MakeField(item::kLimitFirst, mValues[0]));
    SetField(1, MakeField(item::kLimitSecond, mValues[1]));
}

void QLRSelMaskTextLimitItem::ReadValueFields() {
    for (int bound = 0; bound < 2; ++bound)
        if (CPDialogTextItem* field = GetField(bound)) {
            field->GetText(mValues[static_cast<std::size_t>(bound)]);
            CopyP(mValues[static_cast<std::size_t>(bound)], mValues[static_cast<std::size_t>(bound)], mLength);
        }
}

void QLRSelMaskTextLimitItem::ClearValues() {
    mValues[0][0] = 0;
    mValues[1][0] = 0;
}

void QLRSelMaskTextLimitItem::GetValueText(int bound, StringPtr text) const {
    CopyP(text, mValues[static_cast<std::size_t>(bound)]);
}

// A null title takes the row's own text from the list. The temporary string lasts until the base
// constructor returns, by which time the title has been copied.
QLRSelMaskNoPieceItem::QLRSelMaskNoPieceItem(QLRSelectionMaskDialog* dialog, ConstStringPtr title)
    : QLRSelMaskTextLimitItem(dialog, title != nullptr ? title : MaskText(kMaskTexts, 3).GetPtr(), 35, 12) {}

QLRSelMaskNoChequeItem::QLRSelMaskNoChequeItem(QLRSelectionMaskDialog* dialog)
    : QLRSelMaskTextLimitItem(dialog, MaskText(kMaskTexts, 7).GetPtr(), 35, 7) {}

QLRSelMaskReleveItem::QLRSelMaskReleveItem(QLRSelectionMaskDialog* dialog)
    : QLRSelMaskTextLimitItem(dialog, MaskText(kMaskTexts, 13).GetPtr(), 37, 5) {}

// Dates are held as text of up to 31 characters, like any other text bound; this row neither
// parses nor compares them.
QLRSelMaskDateItem::QLRSelMaskDateItem(QLRSelectionMaskDialog* dialog, ConstStringPtr title, std::int16_t menuID)
    : QLRSelMaskTextLimitItem(dialog, title, menuID, 31) {}

std::unique_ptr<CPDialogTextItem> QLRSelMaskDateItem::MakeField(std::int16_t index, ConstStringPtr text) {
    return std::make_unique<CPDialogTextDateItem>(GetDialog(), index, text, nullptr);
}

QLRSelMaskMontantItem::QLRSelMaskMontantItem(QLRSelectionMaskDialog* dialog, ConstStringPtr title,
                                             std::int16_t menuID)
    : QLRSelMaskLimitItem(dialog, title, menuID) {}

void QLRSelMaskMontantItem::SetValues(std::int16_t kind, double low, double high) {
    SetKind(kind);
    mValues = {low, high};
}

void QLRSelMaskMontantItem::GetValues(std::int16_t& kind, double& low, double& high) const {
    kind = GetKind();
    low = mValues[0];
    high = mValues[1];
}

// The number format is taken from the dialog when the fields are made, so a later change of format
// does not reach fields already open.
void QLRSelMaskMontantItem::MakeValueFields() {
    for (int bound = 0; bound < 2; ++bound)
        SetField(bound, std::make_unique<CPDialogNumTextItem>(
                            GetDialog(), bound == 0 ? item::kLimitFirst : item::kLimitSecond,
                            GetDialog()->GetDecimals(), GetDialog()->GetGrouping(), false,
                            mValues[static_cast<std::size_t>(bound)]));
}

void QLRSelMaskMontantItem::ReadValueFields() {
    // The slots hold plain text items, so the cast is needed to reach GetValue. An empty slot
    // fails the cast and leaves the stored bound unchanged.
    for (int bound = 0; bound < 2; ++bound)
        if (auto* field = dynamic_cast<CPDialogNumTextItem*>(GetField(bound)))
            mValues[static_cast<std::size_t>(bound)] = field->GetValue();
}

void QLRSelMaskMontantItem::GetValueText(int bound, StringPtr text) const {
    DoubleToPString(text, GetDialog()->GetDecimals(), GetDialog()->GetGrouping(),
                    mValues[static_cast<std::size_t>(bound)]);
}

QLRSelMaskLongItem::QLRSelMaskLongItem(QLRSelectionMaskDialog* dialog, ConstStringPtr title, std::int16_t menuID)
    : QLRSelMaskLimitItem(dialog, title, menuID) {}

void QLRSelMaskLongItem::SetValues(std::int16_t kind, std::int32_t low, std::int32_t high) {
    SetKind(kind);
    mValues = {low, high};
}

void QLRSelMaskLongItem::GetValues(std::int16_t& kind, std::int32_t& low, std::int32_t& high) const {
    kind = GetKind();
    low = mValues[0];
    high = mValues[1];
}

void QLRSelMaskLongItem::MakeValueFields() {
    SetField(0, std::make_unique<CPDialogLongTextItem>(GetDialog(), item::kLimitFirst, mValues[0], false));
    SetField(1, std::make_unique<CPDialogLongTextItem>(GetDialog(), item::kLimitSecond, mValues[1], false));
}

void QLRSelMaskLongItem::ReadValueFields() {
    for (int bound = 0; bound < 2; ++bound)
        if (CPDialogTextItem* field = GetField(bound)) {
            Str255 text;
            field->GetText(text);
            // A Pascal string has a length byte and no terminator, so the characters are copied to
            // a std::string for strtol. Reading stops at the first character that is not part of
            // the number: "12a" gives 12 and an empty field gives 0.
            mValues[static_cast<std::size_t>(bound)] =
                static_cast<std::int32_t>(std::strtol(std::string(text + 1, text + 1 + text[0]).c_str(), nullptr, 10));
        }
}

void QLRSelMaskLongItem::GetValueText(int bound, StringPtr text) const {
    CPPString::FromCString(std::to_string(mValues[static_cast<std::size_t>(bound)]).c_str()).CopyTo(text);
}

// ---- Amounts -------------------------------------------------------------------------------------

namespace {
// List 350: the amount kinds' row titles.
constexpr std::int16_t kAmountTitles = 350;
// Indexed by amount kind less one: kind 1 uses entry 1, kind 2 entry 4 and kind 3 entry 7.
constexpr std::int16_t kAmountTitleEntries[] = {1, 4, 7};
}  // namespace

QLRSelMaskDepRecItem::QLRSelMaskDepRecItem(QLRSelectionMaskDialog* dialog)
    : QLRSelMaskLimitItem(dialog, nullptr, 33) {}

QLRSelMaskDepRecItem::~QLRSelMaskDepRecItem() = default;

// The title follows the amount kind, so this row has no fixed one; its constructor passes null to
// the base. A kind outside 1 to 3 is treated as 1, which keeps the table index in range.
void QLRSelMaskDepRecItem::GetTitle(StringPtr title) const {
    const std::int16_t kind = mAmountKind >= 1 && mAmountKind <= 3 ? mAmountKind : 1;
    MaskText(kAmountTitles, kAmountTitleEntries[kind - 1]).CopyTo(title);
}

void QLRSelMaskDepRecTvaItem::GetTitle(StringPtr title) const {
    Str255 amount;
    // The qualified call fetches the plain amount title, which then fills parameter 1 of this
    // row's own form.
    QLRSelMaskDepRecItem::GetTitle(amount);
    MaskText(626, 21).CopyTo(title);
    ReplaceParam(title, 1, amount);
}

// Takes the bounds with the sign they have in the mask. For an expense the sign is turned only for
// display, in Shown, and turned back in ReadControls.
void QLRSelMaskDepRecItem::SetValues(std::int16_t amountKind, std::int16_t kind, double low, double high) {
    mAmountKind = amountKind >= 1 && amountKind <= 3 ? amountKind : 1;
    SetKind(kind);
    mValues = {low, high};
}

void QLRSelMaskDepRecItem::GetValues(std::int16_t& amountKind, std::int16_t& kind, double& low,
                                     double& high) const {
    amountKind = mAmountKind;
    kind = GetKind();
    low = mValues[0];
    high = mValues[1];
}

// Gives the bounds as the user sees them, expenses without their minus sign. Changing the sign
// reverses the order, so a range is swapped as well: stored -200 and -50 is shown as 50 and 200.
// Other kinds use the first bound alone, which has to stay first: stored -50 is shown as 50.
std::array<double, 2> QLRSelMaskDepRecItem::Shown() const {
    if (mAmountKind != item::kExpense)
        return mValues;
    const std::int16_t kind = GetKind();
    if (kind == item::kBetween || kind == item::kNotBetween)
        return {-mValues[1], -mValues[0]};
    return {-mValues[0], -mValues[1]};
}

// Uses the shown bounds, so the list's description carries the same figures as the fields.
void QLRSelMaskDepRecItem::GetValueText(int bound, StringPtr text) const {
    DoubleToPString(text, GetDialog()->GetDecimals(), GetDialog()->GetGrouping(),
                    Shown()[static_cast<std::size_t>(bound)]);
}

void QLRSelMaskDepRecItem::GetDescription(StringPtr text, std::int16_t width) const {
    QLRSelMaskLimitItem::GetDescription(text, width);
}

std::int16_t QLRSelMaskDepRecItem::FirstItem() const { return item::kAmountKind; }
std::int16_t QLRSelMaskDepRecItem::LastItem() const { return item::kAmountSecondPlace; }

void QLRSelMaskDepRecItem::MakeControls() {
    QLRSelectionMaskDialog* dialog = GetDialog();
    mKindCombo = std::make_unique<CPDialogComboItem>(dialog, item::kAmountKind, item::kAmountKind + 1, 38,
                                                     mAmountKind, nullptr);
    mCompareCombo = std::make_unique<CPDialogComboItem>(dialog, item::kAmountCombo, item::kAmountCombo + 1, 33,
                                                        GetKind(), nullptr);
    mAnd = std::make_unique<CPDialogStaticTextItem>(dialog, item::kAmountAnd, MaskText(444, 4).GetPtr(), true);
    const std::array<double, 2> shown = Shown();
    mAmounts[0] = std::make_unique<CPDialogNumTextItem>(dialog, item::kAmountFirst, dialog->GetDecimals(),
                                                        dialog->GetGrouping(), false, shown[0]);
    mAmounts[1] = std::make_unique<CPDialogNumTextItem>(dialog, item::kAmountSecond, dialog->GetDecimals(),
                                                        dialog->GetGrouping(), false, shown[1]);
}

void QLRSelMaskDepRecItem::ReadControls() {
    // The five controls are made together and this combo is dropped last, so testing it alone
    // covers the others.
    if (!mKindCombo)
        return;
    mAmountKind = std::clamp<std::int16_t>(mKindCombo->GetValue(), 1, 3);
    // Both kinds must be read before the amounts are stored, since they decide the sign and the
    // order. This is the inverse of Shown: an expense range typed as 50 and 200 is stored as -200
    // and -50.
    SetKind(mCompareCombo->GetValue());
    const double low = mAmounts[0]->GetValue();
    const double high = mAmounts[1]->GetValue();
    if (mAmountKind != item::kExpense)
        mValues = {low, high};
    else if (GetKind() == item::kBetween || GetKind() == item::kNotBetween)
        mValues = {-high, -low};
    else
        mValues = {-low, -high};
    GetDialog()->RefreshRow(GetRowIndex());
}

// Writes fixed starting values and does not look at the members, so they have to agree with what
// Reset leaves: amount kind 1, first comparator, amounts of zero.
void QLRSelMaskDepRecItem::ResetControls() {
    if (!mKindCombo)
        return;
    mKindCombo->SetValue(1);
    mCompareCombo->SetValue(1);
    mAmounts[0]->SetValue(0);
    mAmounts[1]->SetValue(0);
}

void QLRSelMaskDepRecItem::DropControls() {
    mAmounts[0].reset();
    mAmounts[1].reset();
    mAnd.reset();
    mCompareCombo.reset();
    mKindCombo.reset();
}

// Same rule as the base class, applied to this row's own items; the base's fields and combo are
// never made for an amount row.
void QLRSelMaskDepRecItem::UpdateControls() {
    QLRSelectionMaskDialog* dialog = GetDialog();
    const std::int16_t kind = GetKind();
    const bool first = kind >= 2;
    const bool second = kind == item::kBetween || kind == item::kNotBetween;
    dialog->ShowItem(item::kAmountFirst, first);
    dialog->ShowItem(item::kAmountFirstPlace, !first);
    dialog->ShowItem(item::kAmountSecond, second);
    dialog->ShowItem(item::kAmountSecondPlace, !second);
    if (mAnd)
        mAnd->SetEnabledLook(second);
}

void QLRSelMaskDepRecItem::Reset() {
    mAmountKind = 1;
    QLRSelMaskLimitItem::Reset();
}

void QLRSelMaskDepRecItem::Focus() {
    if (GetKind() == item::kAll || !mAmounts[0]) {
        if (mCompareCombo)
            mCompareCombo->SelectText();
        return;
    }
    mAmounts[0]->SelectText();
}

// ---- States --------------------------------------------------------------------------------------

QLRSelMaskStateItem::QLRSelMaskStateItem(QLRSelectionMaskDialog* dialog, ConstStringPtr title, std::int16_t count,
                                         const std::array<const unsigned char*, 3>& boxTitles)
    : QLRSelectionMaskItem(dialog, title, 1), mCount(count) {
    // The titles are copied at once, because the derived constructors pass pointers into temporary
    // strings that end with the call.
    for (std::size_t n = 0; n < 3; ++n)
        CopyP(mBoxTitles[n], boxTitles[n]);
}

QLRSelMaskStateItem::~QLRSelMaskStateItem() = default;

void QLRSelMaskStateItem::SetStates(bool first, bool second, bool third) {
    // A row with two boxes keeps its third state ticked, whatever is passed, so GetStates never
    // reports a restriction the user cannot see.
    mStates = {first, second, mCount > 2 ? third : true};
}

void QLRSelMaskStateItem::GetStates(bool& first, bool& second, bool& third) const {
    first = mStates[0];
    second = mStates[1];
    third = mStates[2];
}

void QLRSelMaskStateItem::GetDescription(StringPtr text, std::int16_t) const {
    text[0] = 0;
    const auto count = static_cast<std::size_t>(mCount);
    // Counts only the boxes in use; the third state of a two-box row would otherwise spoil the
    // comparison with `count`.
    const auto ticked = static_cast<std::size_t>(std::count(mStates.begin(), mStates.begin() + mCount, true));
    if (ticked == count)
        return;
    // No box ticked is shown as a dash, to tell it from all boxes ticked, which gives an empty
    // text. With three boxes of which the first and third are ticked, the text is those two titles
    // joined by a comma.
    if (ticked == 0) {
        CPPString::FromCString("-").CopyTo(text);
        return;
    }
    for (std::size_t n = 0; n < count; ++n) {
        if (!mStates[n])
            continue;
        if (text[0] > 0)
            AppendP(text, CPPString::FromCString(", ").GetPtr());
        AppendP(text, mBoxTitles[n]);
    }
}

std::int16_t QLRSelMaskStateItem::FirstItem() const { return item::kFirstState; }
std::int16_t QLRSelMaskStateItem::LastItem() const { return item::kFirstState + 2; }

void QLRSelMaskStateItem::MakeControls() {
    for (std::size_t n = 0; n < 3; ++n) {
        const auto index = static_cast<std::int16_t>(item::kFirstState + static_cast<std::int16_t>(n));
        mBoxes[n] = std::make_unique<CPDialogCheckBox>(GetDialog(), index, mStates[n]);
        // All three boxes are made, then the unused ones disabled and hidden. The hiding is needed
        // because Edit has just shown the whole range of items.
        const bool used = n < static_cast<std::size_t>(mCount);
        mBoxes[n]->SetControlTitle(mBoxTitles[n]);
        mBoxes[n]->Enable(used);
        GetDialog()->ShowItem(index, used);
    }
}

void QLRSelMaskStateItem::ReadControls() {
    // Stops at the boxes in use, so the hidden third state keeps its ticked value.
    for (std::size_t n = 0; n < static_cast<std::size_t>(mCount); ++n)
        if (mBoxes[n])
            mStates[n] = mBoxes[n]->GetValue();
}

void QLRSelMaskStateItem::ResetControls() {
    for (std::size_t n = 0; n < 3; ++n)
        if (mBoxes[n])
            mBoxes[n]->SetValue(mStates[n]);
}

void QLRSelMaskStateItem::DropControls() {
    for (auto& box : mBoxes)
        box.reset();
}

// Everything ticked is the unrestricted state, not everything cleared.
void QLRSelMaskStateItem::Reset() {
    mStates = {true, true, true};
}

namespace {
CPPString StateTitle(std::int16_t list, std::int16_t index) {
    return MaskText(list, index);
}
}  // namespace

QLRSelMaskStatusOpItem::QLRSelMaskStatusOpItem(QLRSelectionMaskDialog* dialog)
    : QLRSelMaskStateItem(dialog, MaskText(kMaskTexts, 11).GetPtr(), 3,
                          {StateTitle(350, 22).GetPtr(), StateTitle(350, 25).GetPtr(), StateTitle(350, 28).GetPtr()}) {}

QLRSelMaskEtatFactureItem::QLRSelMaskEtatFactureItem(QLRSelectionMaskDialog* dialog, ConstStringPtr title)
    : QLRSelMaskStateItem(dialog, title, 3,
                          {StateTitle(600, 1).GetPtr(), StateTitle(600, 9).GetPtr(), StateTitle(600, 11).GetPtr()}) {}

// Two states only; the empty third title belongs to the box that MakeControls hides.
QLRSelMaskBoolItem::QLRSelMaskBoolItem(QLRSelectionMaskDialog* dialog, ConstStringPtr title)
    : QLRSelMaskStateItem(dialog, title, 2,
                          {StateTitle(257, 1).GetPtr(), StateTitle(257, 2).GetPtr(), CPPString().GetPtr()}) {}

// ---- Search --------------------------------------------------------------------------------------

QLRSelMaskSearchItem::QLRSelMaskSearchItem(QLRSelectionMaskDialog* dialog)
    : QLRSelectionMaskItem(dialog, MaskText(kMaskTexts, 14).GetPtr(), 2) {}

QLRSelMaskSearchItem::~QLRSelMaskSearchItem() = default;

// Keeps a mode from 1 to 4 and turns any other into 1. What the caller allows is not looked at
// here.
void QLRSelMaskSearchItem::SetValues(std::int16_t mode, bool splitLines) {
    mMode = mode >= 1 && mode <= 4 ? mode : 1;
    mSplitLines = splitLines;
}

void QLRSelMaskSearchItem::GetValues(std::int16_t& mode, bool& splitLines) const {
    mode = mMode;
    splitLines = mSplitLines;
}

// Has to follow SetValues, which accepts modes 2 to 4 even where the list modes are not allowed. A
// forbidden split option keeps its value; only its check box is disabled.
void QLRSelMaskSearchItem::SetAllowed(bool listModes, bool splitLines) {
    mListModesAllowed = listModes;
    mSplitLinesAllowed = splitLines;
    if (!listModes)
        mMode = 1;
}

void QLRSelMaskSearchItem::GetDescription(StringPtr text, std::int16_t) const {
    // The mode is also the entry number in menu 40, the menu of the combo, so this row has a text
    // even in its first mode.
    MenuEntryTitle(40, mMode, text);
    if (mSplitLines)
        AppendP(text, MaskText(kMaskTexts, kSplitLinesText).GetPtr());
}

std::int16_t QLRSelMaskSearchItem::FirstItem() const { return item::kSearchTitle; }
std::int16_t QLRSelMaskSearchItem::LastItem() const { return item::kSearchSplit; }

void QLRSelMaskSearchItem::MakeControls() {
    Str255 title;
    GetTitle(title);
    mTitleItem = std::make_unique<CPDialogStaticTextItem>(GetDialog(), item::kSearchTitle, title, true);
    mCombo = std::make_unique<CPDialogComboItem>(GetDialog(), item::kSearchCombo, item::kSearchCombo + 1, 40, mMode,
                                                 nullptr);
    // The list modes are not offered where the caller has no list.
    if (!mListModesAllowed)
        while (mCombo->CountItems() > 1)
            mCombo->RemoveItem(mCombo->CountItems());
    mSplit = std::make_unique<CPDialogCheckBox>(GetDialog(), item::kSearchSplit, mSplitLines);
    // The box shows the current value even when disabled, so ReadControls gets the same value back
    // and leaves the option unchanged.
    mSplit->Enable(mSplitLinesAllowed);
}

void QLRSelMaskSearchItem::ReadControls() {
    if (!mCombo)
        return;
    // The upper bound repeats the restriction made in MakeControls: without list modes the result
    // can only be 1.
    mMode = std::clamp<std::int16_t>(mCombo->GetValue(), 1, mListModesAllowed ? 4 : 1);
    mSplitLines = mSplit->GetValue();
}

void QLRSelMaskSearchItem::ResetControls() {
    if (!mCombo)
        return;
    mCombo->SetValue(1);
    mSplit->SetValue(false);
}

void QLRSelMaskSearchItem::DropControls() {
    mSplit.reset();
    mCombo.reset();
    mTitleItem.reset();
}

void QLRSelMaskSearchItem::Reset() {
    mMode = 1;
    mSplitLines = true;
}

void QLRSelMaskSearchItem::Focus() {
    if (mCombo)
        mCombo->SelectText();
}
