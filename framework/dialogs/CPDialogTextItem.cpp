/*
 * Filters keys, converts values and checks input for text fields whose only copy of the text is in
 * the platform field. A setter formats its value and goes through SetText; a getter reads the text
 * back through GetText and parses it, so an unreadable text comes out as 0. KeyPressed returns
 * true to let the field handle the key and false when the key has been dealt with or refused. A
 * Validate override runs its own check first and ends in the base check for required text,
 * stopping at the first failure so that its message stands. The completing field also keeps the
 * typed prefix and the number of the completion shown, which must agree with the field's
 * selection.
 */
#include "framework/dialogs/CPDialogTextItem.h"

#include "framework/dialogs/CPValueChecks.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/NumberText.h"

#include "platform/views/DialogPort.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr unsigned char kBackspace = 8;
constexpr unsigned char kUp = 30;
constexpr unsigned char kDown = 31;

const unsigned char kNoText[1] = {0};

// Besides letters and digits, the characters a completion may be typed with, in Mac Roman.
constexpr unsigned char kCompletionCharacters[] = {0x20, 0x2E, 0x3B, 0x3A, 0x2F, 0x3D, 0x2D, 0x2B, 0x2A, 0x26,
                                                   0x8E, 0x22, 0x27, 0x28, 0xA4, 0x8F, 0x21, 0x8D, 0x88, 0x89,
                                                   0x90, 0x94, 0x99, 0x29, 0x40, 0x23, 0xDB, 0x24, 0xA3};

bool IsCompletionCharacter(unsigned char key) {
    if ((key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z') || (key >= '0' && key <= '9'))
        return true;
    return std::find(std::begin(kCompletionCharacters), std::end(kCompletionCharacters), key) !=
           std::end(kCompletionCharacters);
}

// Copies the length byte along with the characters, hence the + 1.
void CopyText(ConstStringPtr source, StringPtr destination) {
    std::memmove(destination, source, static_cast<std::size_t>(source[0]) + 1);
}

}  // namespace

// The text item.

CPDialogTextItem::CPDialogTextItem(CPDialog* dialog, std::int16_t index) : CPDialogItem(dialog, index) {
    SetAcceptsFocus(true);
}

CPDialogTextItem::CPDialogTextItem(CPDialog* dialog, std::int16_t index, ConstStringPtr text, bool select)
    : CPDialogTextItem(dialog, index, text, select, 0, 255) {}

CPDialogTextItem::CPDialogTextItem(CPDialog* dialog, std::int16_t index, ConstStringPtr text, bool select,
                                   std::int16_t maxLength)
    : CPDialogTextItem(dialog, index, text, select, 0, maxLength) {}

CPDialogTextItem::CPDialogTextItem(CPDialog* dialog, std::int16_t index, ConstStringPtr text, bool select,
                                   std::uint16_t option, std::int16_t maxLength)
    : CPDialogItem(dialog, index), mMaxLength(maxLength), mOption(option) {
    // The members are already set here, but the text goes in uncut: a text above the maximum stays
    // whole in the field until HandleMouseDown shortens it, while GetText returns it cut.
    SetAcceptsFocus(true);
    SetText(text);
    if (select)
        SelectText();
}

bool CPDialogTextItem::RefuseKey() {
    Beep();
    return false;
}

bool CPDialogTextItem::KeyPressed(std::uint16_t, unsigned char) {
    SetDirty(true);
    return true;
}

bool CPDialogTextItem::HandleMouseDown() {
    Str255 text{};
    // Reads the platform title directly, because GetText would cut it and hide the excess. With a
    // maximum of 31, a title of 35 characters beeps and is written back with length 31. A negative
    // maximum counts as 0.
    if (GetPlatformItem())
        GetPlatformItem()->GetTitle(text);
    if (text[0] > std::max<std::int16_t>(mMaxLength, 0)) {
        Beep();
        text[0] = static_cast<unsigned char>(std::max<std::int16_t>(mMaxLength, 0));
        SetText(text);
    }
    return false;
}

bool CPDialogTextItem::Validate(StringPtr message) {
    if (!IsRequired())
        return true;
    Str255 text;
    GetText(text);
    // A text of spaces alone counts as missing, as does an empty one.
    if (std::any_of(text + 1, text + 1 + text[0], [](unsigned char c) { return c != ' '; }))
        return true;
    SetCheckMessage(message, value_check::kRequiredText);
    return false;
}

// A null text empties the field. The dirty flag is cleared even without a platform item, so a
// caller that writes on the user's behalf has to set it again afterwards.
void CPDialogTextItem::SetText(ConstStringPtr text) {
    if (GetPlatformItem())
        GetPlatformItem()->SetTitle(text != nullptr ? text : kNoText);
    SetDirty(false);
}

void CPDialogTextItem::GetText(StringPtr text) const {
    // Gives an empty text when there is no platform item. The buffer must have room for a full
    // Str255, since the cut is made only after the whole title has been fetched and changes just
    // the length byte.
    text[0] = 0;
    if (GetPlatformItem())
        GetPlatformItem()->GetTitle(text);
    text[0] = static_cast<unsigned char>(std::min<int>(text[0], std::max<std::int16_t>(mMaxLength, 0)));
}

void CPDialogTextItem::SelectText() {
    if (GetPlatformItem())
        GetPlatformItem()->SelectText();
}

void CPDialogTextItem::InsertText(ConstStringPtr text) {
    if (GetPlatformItem())
        GetPlatformItem()->InsertText(text);
}

void CPDialogTextItem::InsertChar(unsigned char character) {
    const unsigned char text[2] = {1, character};
    InsertText(text);
}

void CPDialogTextItem::SetSelection(std::int32_t start, std::int32_t end) {
    if (GetPlatformItem())
        GetPlatformItem()->SetTextSelection(start, end);
}

bool CPDialogTextItem::GetSelection(std::int32_t& start, std::int32_t& end) const {
    start = 0;
    end = 0;
    if (GetPlatformItem())
        GetPlatformItem()->GetTextSelection(start, end);
    return true;
}

void CPDialogTextItem::GetSelectedText(StringPtr text) const {
    Str255 whole{};
    // Selection offsets refer to the whole field text, so the uncut title is used here instead of
    // GetText.
    if (GetPlatformItem())
        GetPlatformItem()->GetTitle(whole);
    std::int32_t start = 0;
    std::int32_t end = 0;
    GetSelection(start, end);
    // start is clamped first because it is the lower bound for end; the length can then be neither
    // negative nor beyond the title. With 5 characters and a selection of 3 to 9, end becomes 5
    // and two characters are copied.
    start = std::clamp<std::int32_t>(start, 0, whole[0]);
    end = std::clamp<std::int32_t>(end, start, whole[0]);
    text[0] = static_cast<unsigned char>(end - start);
    std::memcpy(text + 1, whole + 1 + start, text[0]);
}

void CPDialogTextItem::SetTextColor(const RGBColor& color) {
    if (GetPlatformItem())
        GetPlatformItem()->SetTextColor(color.red, color.green, color.blue);
}

// The date.

CPDialogDateTextItem::CPDialogDateTextItem(CPDialog* dialog, std::int16_t index) : CPDialogTextItem(dialog, index) {}

CPDialogDateTextItem::CPDialogDateTextItem(CPDialog* dialog, std::int16_t index, CPDate date, bool, bool select)
    : CPDialogTextItem(dialog, index) {
    SetDate(date);
    if (select)
        SelectText();
}

void CPDialogDateTextItem::SetDate(CPDate date) {
    Str255 text;
    DateToPString(date, text);
    SetText(text);
}

CPDate CPDialogDateTextItem::GetDate(bool previousMonth) const {
    Str255 text;
    GetText(text);
    CPDate date = 0;
    return TextToCPDate(text, date, previousMonth) ? date : 0;
}

bool CPDialogDateTextItem::KeyPressed(std::uint16_t modifiers, unsigned char key) {
    if (IsDateKey(key, true)) {
        SetDirty(true);
        return true;
    }
    CPDate date = 0;
    // A key that is no date key is tried as a shortcut on the date now in the field, which is 0
    // when the text is no date. On success the field is rewritten here, so the key must not reach
    // it as well.
    if (!ApplyDateShortcut(key, modifiers, GetDate(false), date))
        return RefuseKey();
    SetDate(date);
    SelectText();
    return false;
}

bool CPDialogDateTextItem::Validate(StringPtr message) {
    Str255 text;
    GetText(text);
    switch (CheckDateText(text, IsRequired(), mMinDate, mMaxDate, message)) {
    // Fails although a date is now filled in, so the user sees it before accepting; the next
    // validation works on that text.
    case DateCheck::kMissing: SetDate(GetCurrentCPDate()); return false;
    case DateCheck::kRefused: return false;
    case DateCheck::kValid: break;
    }
    return CPDialogTextItem::Validate(message);
}

// The integers.

CPDialogLongTextItem::CPDialogLongTextItem(CPDialog* dialog, std::int16_t index) : CPDialogTextItem(dialog, index) {}

CPDialogLongTextItem::CPDialogLongTextItem(CPDialog* dialog, std::int16_t index, std::int32_t value, bool select)
    : CPDialogTextItem(dialog, index) {
    // Called from a constructor, this runs the version in this class even when a derived class
    // overrides SetValue.
    SetValue(value);
    if (select)
        SelectText();
}

bool CPDialogLongTextItem::KeyPressed(std::uint16_t, unsigned char key) {
    if (!IsIntegerKey(key, true))
        return RefuseKey();
    SetDirty(true);
    return true;
}

void CPDialogLongTextItem::SetValue(std::int32_t value) {
    Str255 text;
    NumToPString(value, text);
    SetText(text);
}

std::int32_t CPDialogLongTextItem::GetValue() const {
    Str255 text;
    GetText(text);
    return PStringToNum(text);
}

bool CPDialogNotNullLongTextItem::Validate(StringPtr message) {
    // An empty text, or one without a leading integer, reads as 0 and is refused here too, even
    // when the text is not required.
    if (GetValue() == 0) {
        SetCheckMessage(message, value_check::kNotNull);
        return false;
    }
    return CPDialogTextItem::Validate(message);
}

CPDialogMinMaxLongTextItem::CPDialogMinMaxLongTextItem(CPDialog* dialog, std::int16_t index, std::int32_t value,
                                                       std::int64_t minimum, std::int64_t maximum, bool select)
    : CPDialogLongTextItem(dialog, index, value, select), mMinimum(minimum), mMaximum(maximum) {}

// The text is not adjusted; new bounds take effect at the next Validate. They are 64-bit, so they
// may lie outside what the 32-bit value can hold.
void CPDialogMinMaxLongTextItem::SetMinMax(std::int64_t minimum, std::int64_t maximum) {
    mMinimum = minimum;
    mMaximum = maximum;
}

bool CPDialogMinMaxLongTextItem::Validate(StringPtr message) {
    // An empty text goes to the range check as 0, before the required check is reached.
    return CheckLongRange(GetValue(), mMinimum, mMaximum, message) && CPDialogTextItem::Validate(message);
}

// The numbers.

CPDialogNumTextItem::CPDialogNumTextItem(CPDialog* dialog, std::int16_t index, std::int16_t decimals, bool grouping,
                                         bool select, double value)
    : CPDialogTextItem(dialog, index), mDecimals(decimals), mGrouping(grouping ? 1 : 0) {
    // Needs mDecimals and mGrouping already set, as the value is formatted with them.
    SetValue(value);
    if (select)
        SelectText();
}

bool CPDialogNumTextItem::KeyPressed(std::uint16_t, unsigned char key) {
    if (!IsNumberKey(key, true))
        return RefuseKey();
    SetDirty(true);
    return true;
}

bool CPDialogNumTextItem::Validate(StringPtr message) {
    Str255 text;
    GetText(text);
    // Checks the text and not GetValue, which returns 0.0 both for a real zero and for a text that
    // is no number.
    return CheckNumberText(text, message) && CPDialogTextItem::Validate(message);
}

void CPDialogNumTextItem::SetValue(double value) {
    Str255 text;
    // The double itself is not kept: GetValue later returns what the formatted text says.
    DoubleToPString(text, mDecimals, HasGrouping(), value);
    SetText(text);
}

double CPDialogNumTextItem::GetValue() const {
    Str255 text;
    GetText(text);
    double value = 0.0;
    return PStringToDouble(text, value) ? value : 0.0;
}

bool CPDialogNotNullNumTextItem::Validate(StringPtr message) {
    Str255 text;
    GetText(text);
    double value = 0.0;
    // Only a text that converts to zero is refused here. One that does not convert goes on to the
    // number check, which has its own message.
    if (PStringToDouble(text, value) && value == 0.0) {
        SetCheckMessage(message, value_check::kNotNull);
        return false;
    }
    return CPDialogNumTextItem::Validate(message);
}

bool CPDialogPosNumTextItem::Validate(StringPtr message) {
    // Written as a negation so that a NaN is refused as well. A text that is no number reads as
    // 0.0 and gets this message, not that of the number check.
    if (!(GetValue() > 0.0)) {
        SetCheckMessage(message, value_check::kPositive);
        return false;
    }
    return CPDialogNumTextItem::Validate(message);
}

bool CPDialogPosOrNullNumTextItem::Validate(StringPtr message) {
    // A text that is no number reads as 0.0, passes here and is left to the number check that
    // follows.
    if (GetValue() < 0.0) {
        SetCheckMessage(message, value_check::kPositiveOrNull);
        return false;
    }
    return CPDialogNumTextItem::Validate(message);
}

CPDialogMinNumTextItem::CPDialogMinNumTextItem(CPDialog* dialog, std::int16_t index, std::int16_t decimals,
                                               bool grouping, bool select, double value, double minimum)
    : CPDialogNumTextItem(dialog, index, decimals, grouping, select, value), mMinimum(minimum) {}

void CPDialogMinNumTextItem::SetMinimum(double minimum) {
    mMinimum = minimum;
    // An empty or unreadable text compares as 0.0: a minimum of 5 writes 5 into the field, a
    // minimum of -3 leaves it as it is. Writing the value clears the dirty flag.
    if (GetValue() < minimum)
        SetValue(minimum);
}

bool CPDialogMinNumTextItem::Validate(StringPtr message) {
    // The minimum is checked before the number format, so an unreadable text is compared as 0.0
    // first.
    return CheckNumberMinimum(GetValue(), mMinimum, GetDecimals(), HasGrouping(), message) &&
           CPDialogNumTextItem::Validate(message);
}

CPDialogMinMaxNumTextItem::CPDialogMinMaxNumTextItem(CPDialog* dialog, std::int16_t index, std::int16_t decimals,
                                                     bool grouping, bool select, double value, double minimum,
                                                     double maximum)
    : CPDialogNumTextItem(dialog, index, decimals, grouping, select, value), mMinimum(minimum), mMaximum(maximum) {}

bool CPDialogMinMaxNumTextItem::Validate(StringPtr message) {
    return CheckNumberRange(GetValue(), mMinimum, mMaximum, GetDecimals(), HasGrouping(), message) &&
           CPDialogNumTextItem::Validate(message);
}

// The completing field.

CPDialogAutoTextItem::CPDialogAutoTextItem(CPDialog* dialog, std::int16_t index) : CPDialogTextItem(dialog, index) {}

CPDialogAutoTextItem::CPDialogAutoTextItem(CPDialog* dialog, std::int16_t index, ConstStringPtr text)
    : CPDialogAutoTextItem(dialog, index, text, false, 0, 255) {}

CPDialogAutoTextItem::CPDialogAutoTextItem(CPDialog* dialog, std::int16_t index, ConstStringPtr text, bool select)
    : CPDialogAutoTextItem(dialog, index, text, select, 0, 255) {}

CPDialogAutoTextItem::CPDialogAutoTextItem(CPDialog* dialog, std::int16_t index, ConstStringPtr text, bool select,
                                           std::int16_t maxLength)
    : CPDialogAutoTextItem(dialog, index, text, select, 0, maxLength) {}

// The prefix starts empty, so it would not match a text already in the field; completion therefore
// starts only when there is none.
CPDialogAutoTextItem::CPDialogAutoTextItem(CPDialog* dialog, std::int16_t index, ConstStringPtr text, bool select,
                                           std::uint16_t option, std::int16_t maxLength)
    : CPDialogTextItem(dialog, index, text, select, option, maxLength),
      mAutoComplete(text == nullptr || text[0] == 0) {}

void CPDialogAutoTextItem::SetAutoComplete(bool on, bool clear) {
    if (on && clear)
        SetText(kNoText);
    if (on) {
        // The prefix is emptied even when the field keeps its text. Completion then survives the
        // next key only if the field is empty or selected whole: with "abc" and the caret at 3,
        // KeyPressed finds 3 against a prefix length of 0 and switches it off.
        mPrefix[0] = 0;
        mCompletion = 0;
    }
    mAutoComplete = on;
}

bool CPDialogAutoTextItem::FindCompletions(ConstStringPtr) {
    // An override that finds nothing should call this version. mCompletion is private, and an old
    // number left in it would keep the arrows and backspace acting on a completion no longer
    // shown.
    mCompletion = 0;
    return false;
}

void CPDialogAutoTextItem::GetCompletion(std::int16_t, StringPtr text) {
    text[0] = 0;
}

void CPDialogAutoTextItem::ShowPrefix() {
    SetText(mPrefix);
    SetSelection(mPrefix[0], mPrefix[0]);
}

void CPDialogAutoTextItem::ShowCompletion(std::int16_t n) {
    mCompletion = n;
    Str255 text;
    GetCompletion(n, text);
    SetText(text);
    // Selects the part that was not typed, so the next character replaces it: prefix "Pa" with
    // completion "Paris" selects 2 to 5. KeyPressed relies on exactly this selection to recognise
    // that the user has not moved.
    SetSelection(mPrefix[0], text[0]);
}

bool CPDialogAutoTextItem::KeyPressed(std::uint16_t modifiers, unsigned char key) {
    if (!mAutoComplete)
        return CPDialogTextItem::KeyPressed(modifiers, key);
    const std::int16_t count = CountCompletions();
    if (key == kDown) {
        // Wraps round: with three completions, down goes 1, 2, 3, 1 and up from 1 goes to 3. With
        // no completion shown the arrows are consumed without effect.
        if (mCompletion > 0 && count > 0)
            ShowCompletion(mCompletion < count ? static_cast<std::int16_t>(mCompletion + 1) : 1);
        return false;
    }
    if (key == kUp) {
        if (mCompletion > 0 && count > 0)
            ShowCompletion(mCompletion > 1 ? static_cast<std::int16_t>(mCompletion - 1) : count);
        return false;
    }
    SetDirty(true);
    Str255 text;
    GetText(text);
    // The user deleted characters of the prefix.
    if (mPrefix[0] > text[0] && std::memcmp(mPrefix + 1, text + 1, text[0]) == 0)
        CopyText(text, mPrefix);
    std::int32_t start = 0;
    std::int32_t end = 0;
    GetSelection(start, end);
    // Completion needs the field to be the prefix followed by a tail, perhaps empty, that is
    // selected to the end. A caret elsewhere or a partial selection means the user is editing, so
    // the key passes and completion stops.
    if (start != mPrefix[0] || end != text[0]) {
        mAutoComplete = false;
        return true;
    }
    if (IsCompletionCharacter(key)) {
        const std::int32_t kept = std::min<std::int32_t>(start, text[0]);
        // Taken from the field and not from the old prefix, so the prefix adopts the spelling
        // shown: "pa" completed to "Paris" continues as "Pa" plus the new key.
        std::memmove(mPrefix + 1, text + 1, static_cast<std::size_t>(kept));
        mPrefix[0] = static_cast<unsigned char>(kept);
        // The length byte cannot go above 255; a key beyond that is dropped.
        if (mPrefix[0] < 255)
            mPrefix[++mPrefix[0]] = key;
        if (FindCompletions(mPrefix))
            ShowCompletion(1);
        else
            ShowPrefix();
        // The field has been rewritten with the key already in it; passing the key on would enter
        // it twice.
        return false;
    }
    if (key == kBackspace) {
        if (mPrefix[0] == 0)
            return true;
        // A completion shown: backspace takes its tail away and leaves what was typed.
        if (mCompletion > 0) {
            // Reset so that the next backspace gets past this branch and deletes a typed
            // character.
            mCompletion = 0;
            ShowPrefix();
            return false;
        }
        // The field deletes the character itself, as the key passes; shortening the prefix keeps
        // the two equal.
        --mPrefix[0];
        return true;
    }
    return true;
}

// The password.

CPDialogPasswordItem::CPDialogPasswordItem(CPDialog* dialog, std::int16_t index, bool select, std::int16_t maxLength)
    : CPDialogTextItem(dialog, index, kNoText, select, maxLength) {}

// Empty without a platform item. The buffer must hold a full Str255.
void CPDialogPasswordItem::GetPassword(StringPtr text) const {
    text[0] = 0;
    if (GetPlatformItem())
        GetPlatformItem()->GetTitle(text);
}
