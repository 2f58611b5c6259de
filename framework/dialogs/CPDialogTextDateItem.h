#pragma once
// A field that holds a date text or a date formula ("DebM(...)"): a letter typed opens the chooser
// of the date functions on those beginning with it, and the chosen call goes into the field with
// its parameters selected. A text that is neither a plain date nor a formula the date functions
// compute is refused with the formula's message.

#include "framework/dialogs/CPDialogTextItem.h"

#include <cstdint>

class CPDialogTextDateItem : public CPDialogTextItem {
public:
    static constexpr std::int16_t kMaxLength = 31;

    // `position` is where the function chooser opens, kept (null: centred each time).
    CPDialogTextDateItem(CPDialog* dialog, std::int16_t index, ConstStringPtr text, std::uint32_t* position);

    bool KeyPressed(std::uint16_t modifiers, unsigned char key) override;
    bool Validate(StringPtr message) override;

private:
    std::uint32_t* mPosition;
};
