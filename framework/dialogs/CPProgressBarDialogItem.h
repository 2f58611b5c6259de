#pragma once
// The item object of a dialog's progress item (a gauge of 0 to 100).

#include "framework/dialogs/CPDialogItem.h"

#include <cstdint>

class CPProgressBarDialogItem : public CPDialogControlItem {
public:
    CPProgressBarDialogItem(CPDialog* dialog, std::int16_t index, std::int32_t initialValue);

    void SetValue(std::int32_t value);
    std::int32_t GetValue() const;
};
