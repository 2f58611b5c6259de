/*
 * Turns a letter typed into a date field into a call of a date function, and checks on validation
 * that the text can be computed. The typing path consumes the letter and writes the chosen call
 * itself. The validation path evaluates a formula with the same function set, then leaves the
 * required check to the base class.
 */
#include "framework/dialogs/CPDialogTextDateItem.h"

#include "framework/dialogs/CPChooseItemDialog.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/describe/CPFormula.h"

namespace {

// String list 270, entry 12: "Sélectionnez une fonction".
constexpr std::int16_t kDateItemChooserList = 270;
constexpr std::int16_t kDateItemChooserPrompt = 12;

bool IsDateItemLetter(unsigned char key) {
    return (key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z');
}

}  // namespace

CPDialogTextDateItem::CPDialogTextDateItem(CPDialog* dialog, std::int16_t index, ConstStringPtr text,
                                           std::uint32_t* position)
    : CPDialogTextItem(dialog, index, text, false, kMaxLength), mPosition(position) {}

bool CPDialogTextDateItem::KeyPressed(std::uint16_t modifiers, unsigned char key) {
    if (!IsDateItemLetter(key))
        return CPDialogTextItem::KeyPressed(modifiers, key);
    if (key >= 'a' && key <= 'z')
        key = static_cast<unsigned char>(key - 'a' + 'A');
    CPStdDateFxDateFunctions functions;
    std::int16_t number = 0;
    Str255 call;
    if (!ChooseFunction(CPPString::FromStringList(kDateItemChooserList, kDateItemChooserPrompt).GetPtr(),
                        &functions, number, call, mPosition, key, modifiers))
        return false;
    // Over the selection when the field is being edited, else in place of the text.
    std::int32_t start = 0;
    std::int32_t end = 0;
    if (!GetSelection(start, end)) {
        SetText(call);
        start = 0;
    } else {
        InsertText(call);
    }
    int open = 0;
    int close = 0;
    for (int i = 1; i <= call[0]; ++i) {
        if (call[i] == '(' && open == 0)
            open = i;
        if (call[i] == ')')
            close = i;
    }
    // The first "(" and the last ")" count, so nested calls stay inside the selection. call is
    // 1-based and selections are 0-based: "DebM(x)" put in at 0 gives open 5 and close 7, so 5 to
    // 6 selects "x".
    if (open > 0 && close > open)
        SetSelection(start + open, start + close - 1);
    // Comes after the text is put in, since SetText clears the flag.
    SetDirty(true);
    return false;
}

bool CPDialogTextDateItem::Validate(StringPtr message) {
    Str255 text;
    GetText(text);
    if (text[0] == 0 || IsPlainDateText(text))
        return CPDialogTextItem::Validate(message);
    CPStdDateFxDateFunctions functions;
    double days = 0;
    std::int16_t code = 0;
    std::int16_t position = 0;
    std::int16_t length = 0;
    if (EvaluateFormula(text, &functions, days, code, position, length))
        return CPDialogTextItem::Validate(message);
    CPPString::FromStringList(kFormulaErrorStringList, code).CopyTo(message);
    // The evaluator's position is 1-based, and 0 leaves the selection alone. A zero length still
    // marks one character: position 5 selects 4 to 5.
    if (position > 0)
        SetSelection(position - 1, position - 1 + (length > 0 ? length : 1));
    return false;
}
