/*
 * Implements the form's entry fields, each of them a text view and a form item in one object. The
 * text on screen is the only current value: numbers and dates are written into it as text and
 * parsed back on each read. Beside it a field remembers a starting text, number or date, and it
 * counts as modified while the two differ. Typed characters pass CanAccept in the number and date
 * fields; when editing ends the item's check runs, and a failure brings the focus back with the
 * text selected. Validate tests a field's own rule and leaves the rest to the item's general
 * check.
 */
#include "framework/dialogs/CPFormViewFields.h"

#include "framework/dialogs/CPFormView.h"
#include "framework/dialogs/CPValueChecks.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/views/CPWindow.h"
#include "platform/views/CocoaTextControllers.h"
#include "platform/views/PlatformView.h"

namespace {

// The kind goes to the item base, the class below to ResolveFrame; they are separate arguments
// that happen to share a value.
constexpr std::uint8_t kFieldKind = 7;
constexpr std::int16_t kFieldClass = 7;
// No selection, no length limit.
constexpr std::uint32_t kPlainOptions = 0xFFFF0000u;
// The longest text a Pascal string can hold, as its length is one byte; a Str255 buffer takes it
// whole.
constexpr std::int16_t kWhole = 255;

}  // namespace

// What the text fields share.

template <typename Field, typename Item>
CPFormViewTextEntry_T<Field, Item>::CPFormViewTextEntry_T(CPFormView* form, CPFormViewItemsArranger* container,
                                                          ConstStringPtr fieldText, ConstStringPtr remembered,
                                                          std::int32_t itemID, const CPFormItemFrame& frame,
                                                          std::uint32_t resizeFlags)
    : Field(form, form, 0, form->GetWindow(), CPFormViewItem::ParentPane(container), itemID, frame.left, frame.top,
            frame.width, frame.height, resizeFlags, fieldText, kPlainOptions),
      Item(form, container, itemID, kFieldKind) {
    // Null comes from the number and date fields, which remember a value of their own instead, and
    // from the password field.
    if (remembered != nullptr)
        mRememberedText.Assign(remembered);
}

// Makes the text now shown the new starting point, so IsModified answers false until it changes
// again.
template <typename Field, typename Item>
void CPFormViewTextEntry_T<Field, Item>::ResetModified() {
    this->GetText(mRememberedText, kWhole);
}

template <typename Field, typename Item>
bool CPFormViewTextEntry_T<Field, Item>::IsModified() {
    Str255 text;
    return !EqualPStringsWithOptions(this->GetText(text, kWhole), mRememberedText, true, true);
}

// Naming the base class makes this a direct call, with no virtual dispatch back into this
// override.
template <typename Field, typename Item>
bool CPFormViewTextEntry_T<Field, Item>::Validate(StringPtr message) {
    return CPFormViewItem::Validate(message);
}

// The field handles the event first, so whoever receives the report finds it already focused.
// BeginEditing keeps the same order.
template <typename Field, typename Item>
void CPFormViewTextEntry_T<Field, Item>::GotFocus() {
    Field::GotFocus();
    this->ReportAction(form_item_event::kFieldFocused);
}

template <typename Field, typename Item>
void CPFormViewTextEntry_T<Field, Item>::BeginEditing() {
    Field::BeginEditing();
    this->ReportAction(form_item_event::kEditingBegan);
}

template <typename Field, typename Item>
void CPFormViewTextEntry_T<Field, Item>::TextChanged(ConstStringPtr) {
    this->ReportAction(form_item_event::kTextChanged);
}

// The field finishes its own editing before the check. A failed check does not undo the text; it
// is selected again for the user to correct.
template <typename Field, typename Item>
void CPFormViewTextEntry_T<Field, Item>::EndEditing(ConstStringPtr text) {
    Field::EndEditing(text);
    if (!this->CheckEditedValue())
        SelectWholeText();
}

// The focus comes first because on macOS a text field has a selection only while it is being
// edited. Without a platform view the focus step is skipped.
template <typename Field, typename Item>
void CPFormViewTextEntry_T<Field, Item>::SelectWholeText() {
    if (platform::PlatformView* view = this->GetNSView())
        view->MakeFirstResponder();
    this->SelectAll();
}

// The template's bodies exist only in this file, so each pairing of field and item needs a line
// here; a new pairing without one fails at link time.
template class CPFormViewTextEntry_T<CPTextField, CPFormViewControlItem>;
template class CPFormViewTextEntry_T<CPSecureTextField, CPFormViewControlItem>;
template class CPFormViewTextEntry_T<CPEditField, CPFormViewItem>;

// Text field.

CPFormViewTextField::CPFormViewTextField(CPFormView* form, CPFormViewItemsArranger* container, ConstStringPtr text,
                                         std::int32_t itemID, std::int16_t left, std::int16_t top, std::int16_t width,
                                         std::int16_t height, std::uint32_t resizeFlags)
    : CPFormViewTextField(form, container, text, itemID,
                          ResolveFrame(container, kFieldClass, left, top, width, height), resizeFlags) {}

CPFormViewTextField::CPFormViewTextField(CPFormView* form, CPFormViewItemsArranger* container, ConstStringPtr text,
                                         std::int32_t itemID, const CPFormItemFrame& frame,
                                         std::uint32_t resizeFlags)
    : CPFormViewTextEntry_T(form, container, text, text, itemID, frame, resizeFlags) {
    TakePane(this, this);
    // The first text field made in a form becomes its first key item and later ones leave it
    // alone. Password, number and date fields come through here too.
    if (form->GetFirstKeyItem() == nullptr)
        form->SetFirstKeyItem(this);
}

// Keeps the form from holding a pointer to a deleted field. No other field takes the place.
CPFormViewTextField::~CPFormViewTextField() {
    if (mForm != nullptr && mForm->GetFirstKeyItem() == this)
        mForm->SetFirstKeyItem(nullptr);
}

void CPFormViewTextField::AlignRight() {
    mField->SetRightAligned(true);
}

std::int32_t CPFormViewTextField::ReadInteger() {
    Str255 text;
    return PStringToNum(GetText(text, kWhole));
}

// Returns false so that a key test can end in "|| Refuse()": the beep sounds only when the test
// before it failed.
bool CPFormViewTextField::Refuse() {
    Beep();
    return false;
}

// Secure field.

CPFormViewSecureTextField::CPFormViewSecureTextField(CPFormView* form, CPFormViewItemsArranger* container,
                                                     ConstStringPtr text, std::int32_t itemID, std::int16_t left,
                                                     std::int16_t top, std::int16_t width, std::int16_t height,
                                                     std::uint32_t resizeFlags)
    : CPFormViewSecureTextField(form, container, text, itemID,
                                ResolveFrame(container, kFieldClass, left, top, width, height), resizeFlags) {}

// Unlike the plain text field, this one never offers itself as the form's first key item.
CPFormViewSecureTextField::CPFormViewSecureTextField(CPFormView* form, CPFormViewItemsArranger* container,
                                                     ConstStringPtr text, std::int32_t itemID,
                                                     const CPFormItemFrame& frame, std::uint32_t resizeFlags)
    : CPFormViewTextEntry_T(form, container, text, text, itemID, frame, resizeFlags) {
    TakePane(this, this);
}

// Password field.

CPFormViewPasswordField::CPFormViewPasswordField(CPFormView* form, CPFormViewItemsArranger* container,
                                                 std::int32_t itemID, std::int16_t left, std::int16_t top,
                                                 std::int16_t width, std::int16_t height, std::uint32_t resizeFlags)
    : CPFormViewTextField(form, container, nullptr, itemID, left, top, width, height, resizeFlags) {
    // A plain text field switched to secure once its pane exists, so unlike the secure field above
    // it can become the form's first key item.
    mField->SetSecure(true);
}

// Date field.

CPFormViewDateField::CPFormViewDateField(CPFormView* form, CPFormViewItemsArranger* container, CPDate date,
                                         std::int32_t itemID, std::int16_t left, std::int16_t top, std::int16_t width,
                                         std::int16_t height, std::uint32_t resizeFlags)
    : CPFormViewTextField(form, container, nullptr, itemID, left, top, width, height, resizeFlags),
      mRememberedDate(date) {
    // The class is named because virtual calls do not reach subclasses during construction.
    CPFormViewDateField::SetDate(date);
}

// Changes only the text. The remembered date stays, so setting a different date counts as a
// modification until ResetModified.
void CPFormViewDateField::SetDate(CPDate date) {
    Str255 text;
    DateToPString(date, text);
    SetText(text, -1, false);
}

// Text that does not parse gives 0, so callers cannot tell it from a field without a date.
CPDate CPFormViewDateField::GetDate() {
    Str255 text;
    CPDate date = 0;
    return TextToCPDate(GetText(text, kWhole), date, false) ? date : 0;
}

void CPFormViewDateField::SetMinDate(CPDate date) {
    mMinDate = date;
}

void CPFormViewDateField::SetMaxDate(CPDate date) {
    mMaxDate = date;
}

void CPFormViewDateField::ResetModified() {
    mRememberedDate = GetDate();
}

// Compares dates, not texts: the same date retyped in another accepted notation is no
// modification.
bool CPFormViewDateField::IsModified() {
    return CompareCPDates(mRememberedDate, GetDate(), false) != 0;
}

// A missing date is filled in with today's and selected, yet the answer is still false, so the
// user sees the proposal before it is accepted. A refused date keeps its text. Only a valid one
// goes on to the item's general check.
bool CPFormViewDateField::Validate(StringPtr message) {
    Str255 text;
    GetText(text, kWhole);
    switch (CheckDateText(text, IsMandatory(), mMinDate, mMaxDate, message)) {
    case DateCheck::kMissing:
        SetDate(GetCurrentCPDate());
        SelectWholeText();
        return false;
    case DateCheck::kRefused: return false;
    case DateCheck::kValid: break;
    }
    return CPFormViewItem::Validate(message);
}

// A key has three outcomes. A date character is let into the text; a shortcut replaces the whole
// date and is swallowed without a beep; any other key beeps and is dropped.
bool CPFormViewDateField::CanAccept(unsigned char character, std::uint16_t modifiers) {
    if (IsDateKey(character, false))
        return true;
    CPDate date = 0;
    if (!ApplyDateShortcut(character, modifiers, GetDate(), date))
        return Refuse();
    SetDate(date);
    // With the new date selected, the next character typed replaces it instead of being added to
    // it.
    SelectAll();
    return false;
}

// Integer fields.

CPFormViewLongField::CPFormViewLongField(CPFormView* form, CPFormViewItemsArranger* container, std::int32_t value,
                                         std::int32_t itemID, std::int16_t left, std::int16_t top, std::int16_t width,
                                         std::int16_t height, std::uint32_t resizeFlags)
    : CPFormViewTextField(form, container, nullptr, itemID, left, top, width, height, resizeFlags) {
    mRememberedValue = value;
    AlignRight();
    CPFormViewLongField::SetValue(value);
}

// The text is the only place the value goes. A field made with 5 and then set to 8 reads 8 but
// still remembers 5, so it is modified until ResetModified.
void CPFormViewLongField::SetValue(std::int32_t value) {
    Str255 text;
    NumToPString(value, text);
    SetText(text, -1, false);
}

std::int32_t CPFormViewLongField::GetValue() {
    return ReadInteger();
}

void CPFormViewLongField::ResetModified() {
    mRememberedValue = GetValue();
}

bool CPFormViewLongField::IsModified() {
    return GetValue() != mRememberedValue;
}

// An accepted key ends the test at once; only a rejected one reaches Refuse and its beep.
bool CPFormViewLongField::CanAccept(unsigned char character, std::uint16_t) {
    return IsIntegerKey(character, false) || Refuse();
}

// Reads the value back from the text, so it judges what is shown and not what was last set.
bool CPFormViewNotNullLongField::Validate(StringPtr message) {
    if (GetValue() == 0) {
        SetCheckMessage(message, value_check::kNotNull);
        return false;
    }
    return CPFormViewItem::Validate(message);
}

bool CPFormViewPosLongField::Validate(StringPtr message) {
    if (GetValue() < 1) {
        SetCheckMessage(message, value_check::kPositive);
        return false;
    }
    return CPFormViewItem::Validate(message);
}

// The limits are only stored: a starting value outside them is shown as it is and refused when the
// field is validated.
CPFormViewMinMaxLongField::CPFormViewMinMaxLongField(CPFormView* form, CPFormViewItemsArranger* container,
                                                     std::int32_t value, std::int32_t minimum, std::int32_t maximum,
                                                     std::int32_t itemID, std::int16_t left, std::int16_t top,
                                                     std::int16_t width, std::int16_t height,
                                                     std::uint32_t resizeFlags)
    : CPFormViewLongField(form, container, value, itemID, left, top, width, height, resizeFlags),
      mMinimum(minimum),
      mMaximum(maximum) {}

// Leaves the text alone, so a value the new limits exclude stays until the next Validate.
void CPFormViewMinMaxLongField::SetMinMax(std::int32_t minimum, std::int32_t maximum) {
    mMinimum = minimum;
    mMaximum = maximum;
}

// The range comes first; a value that fails it never reaches the item's general check, and the
// message is the range's.
bool CPFormViewMinMaxLongField::Validate(StringPtr message) {
    return CheckLongRange(GetValue(), mMinimum, mMaximum, message) && CPFormViewItem::Validate(message);
}

// Number fields.

CPFormViewNumField::CPFormViewNumField(CPFormView* form, CPFormViewItemsArranger* container, std::int16_t decimals,
                                       std::uint8_t grouping, double value, std::int32_t itemID, std::int16_t left,
                                       std::int16_t top, std::int16_t width, std::int16_t height,
                                       std::uint32_t resizeFlags)
    : CPFormViewTextField(form, container, nullptr, itemID, left, top, width, height, resizeFlags),
      mDecimals(decimals),
      mGrouping(grouping),
      mRememberedNumber(value) {
    // Decimals and grouping are already set by the initializer list, which SetValue needs because
    // WriteNumber formats with them.
    AlignRight();
    CPFormViewNumField::SetValue(value);
}

void CPFormViewNumField::WriteNumber(double value, StringPtr text) {
    DoubleToPString(text, mDecimals, mGrouping != 0, value);
}

void CPFormViewNumField::SetValue(double value) {
    Str255 text;
    WriteNumber(value, text);
    SetText(text, -1, false);
}

// Unreadable text and a typed zero both give 0.0. Checks that must tell them apart parse the text
// themselves.
double CPFormViewNumField::GetDoubleValue() {
    Str255 text;
    double value = 0.0;
    return PStringToDouble(GetText(text, kWhole), value) ? value : 0.0;
}

// Takes effect the next time a value is written; the text on screen is not reformatted.
void CPFormViewNumField::SetDecimals(std::int16_t decimals) {
    mDecimals = decimals;
}

std::int16_t CPFormViewNumField::GetDecimals() {
    return mDecimals;
}

void CPFormViewNumField::ResetModified() {
    mRememberedNumber = GetDoubleValue();
}

bool CPFormViewNumField::IsModified() {
    return GetDoubleValue() != mRememberedNumber;
}

// The common last step of the number fields' checks: first whether the text is a number at all,
// then the item's general check.
bool CPFormViewNumField::ValidateNumber(StringPtr message) {
    Str255 text;
    return CheckNumberText(GetText(text, kWhole), message) && CPFormViewItem::Validate(message);
}

bool CPFormViewNumField::Validate(StringPtr message) {
    return ValidateNumber(message);
}

bool CPFormViewNumField::CanAccept(unsigned char character, std::uint16_t) {
    return IsNumberKey(character, false) || Refuse();
}

// Only text that parses to zero is refused here. Unreadable text passes on to ValidateNumber,
// which GetDoubleValue would not allow, as it turns such text into 0.0.
bool CPFormViewNotNullNumField::Validate(StringPtr message) {
    Str255 text;
    double value = 0.0;
    if (PStringToDouble(GetText(text, kWhole), value) && value == 0.0) {
        SetCheckMessage(message, value_check::kNotNull);
        return false;
    }
    return ValidateNumber(message);
}

// Unreadable text reads as 0.0 and so gets the "positive" message, before the number check sees
// it. The negated comparison also refuses a value that is not a number.
bool CPFormViewPosNumField::Validate(StringPtr message) {
    if (!(GetDoubleValue() > 0.0)) {
        SetCheckMessage(message, value_check::kPositive);
        return false;
    }
    return ValidateNumber(message);
}

// Unreadable text reads as 0.0, passes this test and is left to ValidateNumber.
bool CPFormViewPosOrNullNumField::Validate(StringPtr message) {
    if (GetDoubleValue() < 0.0) {
        SetCheckMessage(message, value_check::kPositiveOrNull);
        return false;
    }
    return ValidateNumber(message);
}

CPFormViewMinNumField::CPFormViewMinNumField(CPFormView* form, CPFormViewItemsArranger* container,
                                             std::int16_t decimals, std::uint8_t grouping, double value,
                                             double minimum, std::int32_t itemID, std::int16_t left, std::int16_t top,
                                             std::int16_t width, std::int16_t height, std::uint32_t resizeFlags)
    : CPFormViewNumField(form, container, decimals, grouping, value, itemID, left, top, width, height, resizeFlags),
      mMinimum(minimum) {}

// Raises a value that is too low: with 4 in the field, a minimum of 10 rewrites it to 10, while 12
// stays. The remembered number is untouched, so the raise shows as a modification.
void CPFormViewMinNumField::SetMinimum(double minimum) {
    mMinimum = minimum;
    if (GetDoubleValue() < minimum)
        SetValue(minimum);
}

// The minimum is tested on the parsed value, with unreadable text counting as 0.0; ValidateNumber
// runs only if that passes.
bool CPFormViewMinNumField::Validate(StringPtr message) {
    return CheckNumberMinimum(GetDoubleValue(), mMinimum, GetDecimals(), HasGrouping(), message) &&
           ValidateNumber(message);
}

CPFormViewMinMaxNumField::CPFormViewMinMaxNumField(CPFormView* form, CPFormViewItemsArranger* container,
                                                   std::int16_t decimals, std::uint8_t grouping, double value,
                                                   double minimum, double maximum, std::int32_t itemID,
                                                   std::int16_t left, std::int16_t top, std::int16_t width,
                                                   std::int16_t height, std::uint32_t resizeFlags)
    : CPFormViewNumField(form, container, decimals, grouping, value, itemID, left, top, width, height, resizeFlags),
      mMinimum(minimum),
      mMaximum(maximum) {}

// Unlike SetMinimum above, this never rewrites the text; a value now out of range waits for
// Validate.
void CPFormViewMinMaxNumField::SetMinMax(double minimum, double maximum) {
    mMinimum = minimum;
    mMaximum = maximum;
}

// Range before text, as in the minimum field: unreadable text is first judged as 0.0 against both
// limits.
bool CPFormViewMinMaxNumField::Validate(StringPtr message) {
    return CheckNumberRange(GetDoubleValue(), mMinimum, mMaximum, GetDecimals(), HasGrouping(), message) &&
           ValidateNumber(message);
}

// Edit field.

CPFormViewEditField::CPFormViewEditField(CPFormView* form, CPFormViewItemsArranger* container, ConstStringPtr text,
                                         std::int32_t itemID, std::int16_t left, std::int16_t top, std::int16_t width,
                                         std::int16_t height, std::uint32_t resizeFlags)
    : CPFormViewEditField(form, container, text, itemID,
                          ResolveFrame(container, kFieldClass, left, top, width, height), resizeFlags) {}

// The given text becomes the remembered one, while the view itself is made with none. Like the
// secure field, it does not offer itself as the form's first key item.
CPFormViewEditField::CPFormViewEditField(CPFormView* form, CPFormViewItemsArranger* container, ConstStringPtr text,
                                         std::int32_t itemID, const CPFormItemFrame& frame,
                                         std::uint32_t resizeFlags)
    : CPFormViewTextEntry_T(form, container, nullptr, text, itemID, frame, resizeFlags) {
    TakePane(this, nullptr);
}
