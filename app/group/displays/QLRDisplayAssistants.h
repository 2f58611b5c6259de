#pragma once
// A display that owns the assistant it ran must not be reached by it once gone: the modal
// assistant still open for that owner ends without success, before the owner goes.

#include "framework/dialogs/CPAssistantForm.h"
#include "framework/dialogs/CPDialogOwner.h"
#include "framework/views/CPWindow.h"

template <typename T>
void EndModalAssistantOf(CPDialogOwner_T<T>* owner) {
    CPWindow* modal = CPWindow::GetCurrentModalWindow();
    auto* owned = modal != nullptr ? dynamic_cast<CPDialogOwned_T<T>*>(modal->GetOwner()) : nullptr;
    if (owned != nullptr && owned->GetDialogOwner() == owner)
        if (auto* assistant = dynamic_cast<CPAssistantForm*>(owned))
            assistant->End(false);
}
