/*
 * Carries out the steps the form dialogs share: making the window, fitting it to the form, opening
 * the form before the modal run starts, and ending that run before the form is taken out and
 * deleted.
 */
#include "framework/dialogs/CPFormViewDialog.h"

namespace {

constexpr std::uint32_t kDialogAttributes = 1;

}  // namespace

CPFormViewDialog::CPFormViewDialog(CPCommandHandler* next, ConstStringPtr title, const PaneRect* rect)
    : CPWindowOwner(next) {
    SetWindow(new CPWindow(this, cp_window::kModalPanel, title, kDialogAttributes, rect));
    SetClosesWindow(true);
}

CPFormViewDialog::~CPFormViewDialog() {
    // Stays null in the dialog that is its own form, whose destructor ends the run itself.
    if (mForm == nullptr)
        return;
    EndFormRun(*mForm);
    mForm->RemoveFromParent();
    delete mForm;
    mForm = nullptr;
}

bool CPFormViewDialog::ValidateFormCommand(std::int32_t command, bool& enabled, bool& marked) {
    if (mForm != nullptr && mForm->ValidateCommand(command, enabled, marked))
        return true;
    return CPWindowOwner::ValidateCommand(command, enabled, marked);
}

void CPFormViewDialog::FitToForm(CPFormView& form) {
    form.FitToItems(true);
    form.FitWindow(GetWindow());
}

void CPFormViewDialog::RunForm(CPFormView& form) {
    form.Open();
    if (CPWindow* window = GetWindow())
        window->BeginModal();
}

void CPFormViewDialog::EndFormRun(CPFormView& form) {
    // A form never opened has started no modal run.
    if (CPWindow* window = GetWindow(); window != nullptr && form.IsOpen())
        window->EndModal();
}
