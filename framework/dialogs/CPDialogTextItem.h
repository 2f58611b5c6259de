#pragma once
// The item objects of a dialog's text fields: a line of text with a maximum length and an
// optional "required" check, and its kinds that hold a date, an integer or a number, each with
// its key filter and value checks, the field that completes what is typed, and the password
// field. The text lives in the platform field; the objects keep their settings only.

#include "framework/dialogs/CPDialogItem.h"
#include "framework/foundation/text/DateText.h"

#include <cstdint>

class CPDialogTextItem : public CPDialogItem {
public:
    // The text the definition gave.
    CPDialogTextItem(CPDialog* dialog, std::int16_t index);
    // The text set (clearing the dirty flag) and, with `select`, selected whole.
    CPDialogTextItem(CPDialog* dialog, std::int16_t index, ConstStringPtr text, bool select);
    CPDialogTextItem(CPDialog* dialog, std::int16_t index, ConstStringPtr text, bool select, std::int16_t maxLength);
    // A nonzero option makes the text required.
    CPDialogTextItem(CPDialog* dialog, std::int16_t index, ConstStringPtr text, bool select, std::uint16_t option,
                     std::int16_t maxLength);

    // Every key passes and makes the item dirty.
    bool KeyPressed(std::uint16_t modifiers, unsigned char key) override;
    // The field's text changed: one longer than the maximum beeps and is cut. Never ends the
    // dialog.
    bool HandleMouseDown() override;
    bool Validate(StringPtr message) override;
    virtual void SetMaxLength(std::int16_t length) { mMaxLength = length; }
    virtual void SetOption(std::uint16_t option) { mOption = option; }

    // Clears the dirty flag.
    void SetText(ConstStringPtr text);
    // Cut to the maximum length.
    void GetText(StringPtr text) const;
    void SelectText();
    // Over the selection, at the insertion point.
    void InsertText(ConstStringPtr text);
    void InsertChar(unsigned char character);
    // Characters start up to, not including, end.
    void SetSelection(std::int32_t start, std::int32_t end);
    bool GetSelection(std::int32_t& start, std::int32_t& end) const;
    void GetSelectedText(StringPtr text) const;
    void SetTextColor(const RGBColor& color);

    std::int16_t GetMaxLength() const { return mMaxLength; }
    std::uint16_t GetOption() const { return mOption; }

protected:
    bool IsRequired() const { return mOption != 0; }
    // Beeps and consumes the key.
    bool RefuseKey();

private:
    std::int16_t mMaxLength = 255;
    std::uint16_t mOption = 0;
};

class CPDialogDateTextItem : public CPDialogTextItem {
public:
    CPDialogDateTextItem(CPDialog* dialog, std::int16_t index);
    // `flag` is the application's and unused.
    CPDialogDateTextItem(CPDialog* dialog, std::int16_t index, CPDate date, bool flag, bool select);

    // Digits, the date separator and the editing keys pass; the shortcut keys rewrite the date
    // and select it whole; any other key beeps.
    bool KeyPressed(std::uint16_t modifiers, unsigned char key) override;
    // Required and empty: today is shown and the check fails.
    bool Validate(StringPtr message) override;
    virtual void SetMinDate(CPDate date) { mMinDate = date; }
    virtual void SetMaxDate(CPDate date) { mMaxDate = date; }

    // Empty for 0; clears the dirty flag.
    void SetDate(CPDate date);
    // 0 when the text is no date; `previousMonth` goes to the conversion.
    CPDate GetDate(bool previousMonth) const;

private:
    CPDate mMinDate = 0;
    CPDate mMaxDate = 0;
};

class CPDialogLongTextItem : public CPDialogTextItem {
public:
    CPDialogLongTextItem(CPDialog* dialog, std::int16_t index);
    CPDialogLongTextItem(CPDialog* dialog, std::int16_t index, std::int32_t value, bool select);

    // Digits, "-" and the editing keys pass; any other key beeps.
    bool KeyPressed(std::uint16_t modifiers, unsigned char key) override;
    // Clears the dirty flag.
    virtual void SetValue(std::int32_t value);
    // The leading integer of the text, 0 without one.
    virtual std::int32_t GetValue() const;
};

class CPDialogNotNullLongTextItem : public CPDialogLongTextItem {
public:
    using CPDialogLongTextItem::CPDialogLongTextItem;
    bool Validate(StringPtr message) override;
};

class CPDialogMinMaxLongTextItem : public CPDialogLongTextItem {
public:
    CPDialogMinMaxLongTextItem(CPDialog* dialog, std::int16_t index, std::int32_t value, std::int64_t minimum,
                               std::int64_t maximum, bool select);
    bool Validate(StringPtr message) override;
    void SetMinMax(std::int64_t minimum, std::int64_t maximum);

private:
    std::int64_t mMinimum;
    std::int64_t mMaximum;
};

class CPDialogNumTextItem : public CPDialogTextItem {
public:
    CPDialogNumTextItem(CPDialog* dialog, std::int16_t index, std::int16_t decimals, bool grouping, bool select,
                        double value);

    // Digits, "-", "." and "," and the editing keys pass; any other key beeps.
    bool KeyPressed(std::uint16_t modifiers, unsigned char key) override;
    // A text that is no number fails with "Montant incorrect !".
    bool Validate(StringPtr message) override;
    // Clears the dirty flag.
    virtual void SetValue(double value);
    // 0.0 when the text is no number.
    virtual double GetValue() const;
    // The text is not rewritten.
    virtual void SetDecimals(std::int16_t decimals) { mDecimals = decimals; }
    virtual std::int16_t GetDecimals() const { return mDecimals; }

protected:
    bool HasGrouping() const { return mGrouping != 0; }

private:
    std::int16_t mDecimals;
    std::uint16_t mGrouping;
};

class CPDialogNotNullNumTextItem : public CPDialogNumTextItem {
public:
    using CPDialogNumTextItem::CPDialogNumTextItem;
    bool Validate(StringPtr message) override;
};

class CPDialogPosNumTextItem : public CPDialogNumTextItem {
public:
    using CPDialogNumTextItem::CPDialogNumTextItem;
    bool Validate(StringPtr message) override;
};

class CPDialogPosOrNullNumTextItem : public CPDialogNumTextItem {
public:
    using CPDialogNumTextItem::CPDialogNumTextItem;
    bool Validate(StringPtr message) override;
};

class CPDialogMinNumTextItem : public CPDialogNumTextItem {
public:
    CPDialogMinNumTextItem(CPDialog* dialog, std::int16_t index, std::int16_t decimals, bool grouping, bool select,
                           double value, double minimum);
    bool Validate(StringPtr message) override;
    // A value below the new minimum becomes the minimum.
    void SetMinimum(double minimum);

private:
    double mMinimum;
};

class CPDialogMinMaxNumTextItem : public CPDialogNumTextItem {
public:
    CPDialogMinMaxNumTextItem(CPDialog* dialog, std::int16_t index, std::int16_t decimals, bool grouping,
                              bool select, double value, double minimum, double maximum);
    bool Validate(StringPtr message) override;

private:
    double mMinimum;
    double mMaximum;
};

// Completes the typed text from the completions a subclass finds: the first is shown with its
// completed tail selected, up and down go through the others. Editing away from the end of the
// text switches completion off until SetAutoComplete.
class CPDialogAutoTextItem : public CPDialogTextItem {
public:
    // Completion on.
    CPDialogAutoTextItem(CPDialog* dialog, std::int16_t index);
    // Completion on only for an empty text.
    CPDialogAutoTextItem(CPDialog* dialog, std::int16_t index, ConstStringPtr text);
    CPDialogAutoTextItem(CPDialog* dialog, std::int16_t index, ConstStringPtr text, bool select);
    CPDialogAutoTextItem(CPDialog* dialog, std::int16_t index, ConstStringPtr text, bool select,
                         std::int16_t maxLength);
    CPDialogAutoTextItem(CPDialog* dialog, std::int16_t index, ConstStringPtr text, bool select,
                         std::uint16_t option, std::int16_t maxLength);

    bool KeyPressed(std::uint16_t modifiers, unsigned char key) override;

    bool IsAutoComplete() const { return mAutoComplete; }
    // On resets the typed prefix and the completion shown; with `clear` the field is emptied.
    virtual void SetAutoComplete(bool on, bool clear);
    // Whether there is a completion of the prefix; none here.
    virtual bool FindCompletions(ConstStringPtr prefix);
    virtual std::int16_t CountCompletions() { return 0; }
    // Completion n, from 1.
    virtual void GetCompletion(std::int16_t n, StringPtr text);
    // The prefix alone, the caret after it.
    virtual void ShowPrefix();
    // Completion n with its tail after the prefix selected.
    virtual void ShowCompletion(std::int16_t n);

    std::int16_t GetShownCompletion() const { return mCompletion; }

private:
    bool mAutoComplete = true;
    Str255 mPrefix{};
    std::int16_t mCompletion = 0;
};

class CPDialogPasswordItem : public CPDialogTextItem {
public:
    CPDialogPasswordItem(CPDialog* dialog, std::int16_t index, bool select, std::int16_t maxLength);
    // The whole text, not cut.
    void GetPassword(StringPtr text) const;
};
