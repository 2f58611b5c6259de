#include "app/group/dialogs/QLRRecordDialog.h"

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
        if (item == 1) {
            if (Validate() && Accept())
                return true;
            continue;
        }
        if (HandleAction(item))
            return false;
    }
}
