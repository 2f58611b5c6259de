/*
 * Runs a record dialog until it is accepted or left. Each turn refreshes the window, waits for an
 * item and offers it to HandleItem, which can consume it before the common handling.
 */
#include "app/group/dialogs/QLRRecordDialog.h"

#include "framework/dialogs/CPDialogTextItem.h"
#include "framework/foundation/text/CPPString.h"
#include "platform/views/DialogPort.h"

QLRRecordDialog::QLRRecordDialog(std::int32_t dialogID) : CPDialog(dialogID, nullptr, 1, 2) {}

bool QLRRecordDialog::Run() {
    if (GetController() == nullptr)
        return false;
    Layout();
    Show();
    for (;;) {
        Refresh();
        const std::int16_t item = WaitForAction();
        if (item == -1 || HandleItem(item))
            continue;
        // Accept runs only after Validate has passed; a refusal from either keeps the dialog open.
        if (item == 1) {
            if (Validate() && Accept())
                return true;
            continue;
        }
        if (HandleAction(item))
            return false;
    }
}

void QLRRecordDialog::GetName(const CPDialogTextItem& item, StringPtr name) {
    item.GetText(name);
    TrimPString(name);
}

bool QLRRecordDialog::IsRadioOn(std::int16_t index) const {
    const platform::CocoaDialogItem* item = GetPlatformItem(index);
    return item != nullptr && item->GetValue() != 0;
}
