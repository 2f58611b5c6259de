/*
 * Passes the gauge's value to and from the platform item; without one, setting does nothing and
 * reading gives 0.
 */
#include "framework/dialogs/CPProgressBarDialogItem.h"

#include "platform/views/DialogPort.h"

CPProgressBarDialogItem::CPProgressBarDialogItem(CPDialog* dialog, std::int16_t index, std::int32_t initialValue)
    : CPDialogControlItem(dialog, index) {
    SetValue(initialValue);
}

// The value is handed on as given, with no limiting to the gauge's range here.
void CPProgressBarDialogItem::SetValue(std::int32_t value) {
    if (GetPlatformItem()) GetPlatformItem()->SetValue(value);
}

std::int32_t CPProgressBarDialogItem::GetValue() const { return GetPlatformItem() ? GetPlatformItem()->GetValue() : 0; }
