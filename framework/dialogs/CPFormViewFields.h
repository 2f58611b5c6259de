#pragma once
// The text-entry items of forms: the one-line text field, the secure and password fields, the
// date, integer and number fields with their checks, and the multi-line edit field. Each keeps the
// text or value it showed when the form last took its references, tells the form of focus (event
// 5), editing (6), changes (7) and the end of editing with a valid value (8); a value that fails
// its check at the end of editing is shown in a warning alert and the text selected. The date,
// integer and number fields keep out the keys that have no place in them, with a beep.
//
// The first text, password, date, integer or number field built in a form is its first key item:
// its text is selected when the form opens.

#include "framework/dialogs/CPFormViewItem.h"
#include "framework/foundation/text/CPPString.h"

#include <cstdint>

// What the text fields share as form items: the text remembered when the form takes its
// references, compared exactly (case and accents count); no check of their own but the item's
// children; focus, editing, changes (event 7 instead of the command) and the end of editing told
// to the form, a refused value taking the focus back with the whole text selected.
template <typename Field, typename Item>
class CPFormViewTextEntry_T : public Field, public Item {
public:
    void ResetModified() override;
    bool IsModified() override;
    bool Validate(StringPtr message) override;

    void GotFocus() override;
    void BeginEditing() override;
    void TextChanged(ConstStringPtr text) override;
    void EndEditing(ConstStringPtr text) override;

protected:
    // The field shows fieldText (none: empty) without selection and without a length limit; the
    // remembered text is the one given.
    CPFormViewTextEntry_T(CPFormView* form, CPFormViewItemsArranger* container, ConstStringPtr fieldText,
                          ConstStringPtr remembered, std::int32_t itemID, const CPFormItemFrame& frame,
                          std::uint32_t resizeFlags);

    // The field takes the focus back with its whole text selected.
    void SelectWholeText();

    CPPString mRememberedText;
};

class CPFormViewTextField : public CPFormViewTextEntry_T<CPTextField, CPFormViewControlItem> {
public:
    // The text (none: empty) shown without selection and without a length limit.
    CPFormViewTextField(CPFormView* form, CPFormViewItemsArranger* container, ConstStringPtr text,
                        std::int32_t itemID, std::int16_t left, std::int16_t top, std::int16_t width,
                        std::int16_t height, std::uint32_t resizeFlags);
    // A form's first key item that goes leaves the form without one.
    ~CPFormViewTextField() override;

protected:
    CPFormViewTextField(CPFormView* form, CPFormViewItemsArranger* container, ConstStringPtr text,
                        std::int32_t itemID, const CPFormItemFrame& frame, std::uint32_t resizeFlags);
    void AlignRight();
    std::int32_t ReadInteger();
    // The beep of a key kept out.
    static bool Refuse();
};

class CPFormViewSecureTextField : public CPFormViewTextEntry_T<CPSecureTextField, CPFormViewControlItem> {
public:
    CPFormViewSecureTextField(CPFormView* form, CPFormViewItemsArranger* container, ConstStringPtr text,
                              std::int32_t itemID, std::int16_t left, std::int16_t top, std::int16_t width,
                              std::int16_t height, std::uint32_t resizeFlags);

private:
    CPFormViewSecureTextField(CPFormView* form, CPFormViewItemsArranger* container, ConstStringPtr text,
                              std::int32_t itemID, const CPFormItemFrame& frame, std::uint32_t resizeFlags);
};

// A text field that starts empty and masks what is typed.
class CPFormViewPasswordField : public CPFormViewTextField {
public:
    CPFormViewPasswordField(CPFormView* form, CPFormViewItemsArranger* container, std::int32_t itemID,
                            std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
                            std::uint32_t resizeFlags);
};

// A date in the short style; 0 is no date. Required (SetMandatory), it may not stay empty or 0.
class CPFormViewDateField : public CPFormViewTextField {
public:
    CPFormViewDateField(CPFormView* form, CPFormViewItemsArranger* container, CPDate date, std::int32_t itemID,
                        std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
                        std::uint32_t resizeFlags);

    // Without selecting the text; empty for 0.
    virtual void SetDate(CPDate date);
    // 0 when the text is no date.
    virtual CPDate GetDate();
    // 0 removes the limit.
    virtual void SetMinDate(CPDate date);
    virtual void SetMaxDate(CPDate date);

    void ResetModified() override;
    bool IsModified() override;
    bool Validate(StringPtr message) override;
    bool CanAccept(unsigned char character, std::uint16_t modifiers) override;

private:
    CPDate mRememberedDate;
    CPDate mMinDate = 0;
    CPDate mMaxDate = 0;
};

// A signed 32-bit integer, right-aligned.
class CPFormViewLongField : public CPFormViewTextField {
public:
    CPFormViewLongField(CPFormView* form, CPFormViewItemsArranger* container, std::int32_t value,
                        std::int32_t itemID, std::int16_t left, std::int16_t top, std::int16_t width,
                        std::int16_t height, std::uint32_t resizeFlags);

    // The value written in decimal; read back as the text's leading integer.
    void SetValue(std::int32_t value) override;
    std::int32_t GetValue() override;

    void ResetModified() override;
    bool IsModified() override;
    bool CanAccept(unsigned char character, std::uint16_t modifiers) override;
};

class CPFormViewNotNullLongField : public CPFormViewLongField {
public:
    using CPFormViewLongField::CPFormViewLongField;
    bool Validate(StringPtr message) override;
};

class CPFormViewPosLongField : public CPFormViewLongField {
public:
    using CPFormViewLongField::CPFormViewLongField;
    bool Validate(StringPtr message) override;
};

class CPFormViewMinMaxLongField : public CPFormViewLongField {
public:
    CPFormViewMinMaxLongField(CPFormView* form, CPFormViewItemsArranger* container, std::int32_t value,
                              std::int32_t minimum, std::int32_t maximum, std::int32_t itemID, std::int16_t left,
                              std::int16_t top, std::int16_t width, std::int16_t height, std::uint32_t resizeFlags);

    // Both included in the range.
    virtual void SetMinMax(std::int32_t minimum, std::int32_t maximum);
    bool Validate(StringPtr message) override;

private:
    std::int32_t mMinimum;
    std::int32_t mMaximum;
};

// A decimal number written with its decimals and, with grouping, the group separators;
// right-aligned. A text that is no number fails with "Montant incorrect !".
class CPFormViewNumField : public CPFormViewTextField {
public:
    CPFormViewNumField(CPFormView* form, CPFormViewItemsArranger* container, std::int16_t decimals,
                       std::uint8_t grouping, double value, std::int32_t itemID, std::int16_t left, std::int16_t top,
                       std::int16_t width, std::int16_t height, std::uint32_t resizeFlags);

    virtual void SetValue(double value);
    // 0.0 when the text is no number.
    virtual double GetDoubleValue();
    // The text is not rewritten.
    virtual void SetDecimals(std::int16_t decimals);
    virtual std::int16_t GetDecimals();

    void ResetModified() override;
    bool IsModified() override;
    bool Validate(StringPtr message) override;
    bool CanAccept(unsigned char character, std::uint16_t modifiers) override;

protected:
    // The number check, then the item's.
    bool ValidateNumber(StringPtr message);
    void WriteNumber(double value, StringPtr text);
    bool HasGrouping() const { return mGrouping != 0; }

private:
    std::int16_t mDecimals;
    std::uint8_t mGrouping;
    double mRememberedNumber;
};

class CPFormViewNotNullNumField : public CPFormViewNumField {
public:
    using CPFormViewNumField::CPFormViewNumField;
    bool Validate(StringPtr message) override;
};

class CPFormViewPosNumField : public CPFormViewNumField {
public:
    using CPFormViewNumField::CPFormViewNumField;
    bool Validate(StringPtr message) override;
};

class CPFormViewPosOrNullNumField : public CPFormViewNumField {
public:
    using CPFormViewNumField::CPFormViewNumField;
    bool Validate(StringPtr message) override;
};

class CPFormViewMinNumField : public CPFormViewNumField {
public:
    // The value is not raised to the minimum.
    CPFormViewMinNumField(CPFormView* form, CPFormViewItemsArranger* container, std::int16_t decimals,
                          std::uint8_t grouping, double value, double minimum, std::int32_t itemID, std::int16_t left,
                          std::int16_t top, std::int16_t width, std::int16_t height, std::uint32_t resizeFlags);

    // A value below the new minimum becomes the minimum.
    virtual void SetMinimum(double minimum);
    bool Validate(StringPtr message) override;

private:
    double mMinimum;
};

class CPFormViewMinMaxNumField : public CPFormViewNumField {
public:
    CPFormViewMinMaxNumField(CPFormView* form, CPFormViewItemsArranger* container, std::int16_t decimals,
                             std::uint8_t grouping, double value, double minimum, double maximum, std::int32_t itemID,
                             std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
                             std::uint32_t resizeFlags);

    virtual void SetMinMax(double minimum, double maximum);
    bool Validate(StringPtr message) override;

private:
    double mMinimum;
    double mMaximum;
};

// A multi-line text, without a control part; it starts empty, the text given being only the
// remembered one.
class CPFormViewEditField : public CPFormViewTextEntry_T<CPEditField, CPFormViewItem> {
public:
    CPFormViewEditField(CPFormView* form, CPFormViewItemsArranger* container, ConstStringPtr text,
                        std::int32_t itemID, std::int16_t left, std::int16_t top, std::int16_t width,
                        std::int16_t height, std::uint32_t resizeFlags);

private:
    CPFormViewEditField(CPFormView* form, CPFormViewItemsArranger* container, ConstStringPtr text,
                        std::int32_t itemID, const CPFormItemFrame& frame, std::uint32_t resizeFlags);
};
