#pragma once
// A form shown as a modal dialog in a panel of its own. The dialog owns its window and its form,
// passes the form's commands through and deletes itself when the user confirms (800, the form
// saves) or cancels (801); 804 shows the defaults and leaves it open. The caller makes the dialog
// on the heap, calls Run and keeps no pointer to it.
//
// The form fills the window: it is made at (0, 0) reaching the window's edges, fitted to its items
// with the margins, and the window takes its size, 20 higher.

#include "framework/dialogs/CPFormView.h"
#include "framework/views/CPWindow.h"

#include <cstdint>
#include <functional>

class CPFormViewDialog : public CPWindowOwner {
public:
    // A modal panel (kind 3, attributes 1) with the title; no rectangle keeps the default frame.
    CPFormViewDialog(CPCommandHandler* next, ConstStringPtr title, const PaneRect* rect);
    // Ends the modal run of an open form, takes the form out and deletes it; the window closes.
    ~CPFormViewDialog() override;

    CPFormView* GetForm() const { return mForm; }

protected:
    // The form's validation first.
    bool ValidateFormCommand(std::int32_t command, bool& enabled, bool& marked);
    // The form fitted to its items with the margins, then the window sized to it.
    void FitToForm(CPFormView& form);
    // Opens the form, then the window runs modal.
    void RunForm(CPFormView& form);
    // An open form's modal run ends.
    void EndFormRun(CPFormView& form);

    CPFormView* mForm = nullptr;
};

namespace form_dialog_detail {

// Commands 800, 801 and 804 to the dialog's operations, the rest to the window owner.
template <typename Dialog>
bool ProcessDialogCommand(Dialog& dialog, std::int32_t command) {
    switch (command) {
    case form_command::kOK:
        dialog.DoOK();
        return true;
    case form_command::kCancel:
        dialog.DoCancel();
        return true;
    case form_command::kDefaults:
        dialog.DoDefaults();
        return true;
    default:
        return dialog.CPWindowOwner::ProcessCommand(command);
    }
}

}  // namespace form_dialog_detail

// A dialog over a form of type F, made as F(dialog, window, parent pane, pane id, left, top,
// width, height, resize flags, parent form); F's buttons name the dialog as their command handler.
template <typename F>
class CPFormViewDialog_T : public CPFormViewDialog {
public:
    CPFormViewDialog_T(CPCommandHandler* next, ConstStringPtr title, const PaneRect* rect)
        : CPFormViewDialog(next, title, rect) {
        mTypedForm = new F(this, GetWindow(), nullptr, 1, 0, 0, -1, -1, 12, nullptr);
        mForm = mTypedForm;
        FitToForm(*mForm);
    }

    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override {
        return ValidateFormCommand(command, enabled, marked);
    }
    bool ProcessCommand(std::int32_t command) override {
        return form_dialog_detail::ProcessDialogCommand(*this, command);
    }

    // Opens the form, then runs the window modal; returns at once.
    virtual void Run() { RunForm(*mForm); }
    // The form saves; then the dialog is deleted. A failing save leaves it open.
    virtual void DoOK() {
        mForm->DoOK();
        delete this;
    }
    virtual void DoCancel() {
        mForm->DoCancel();
        delete this;
    }
    virtual void DoDefaults() { mForm->DoDefaults(); }

    F* GetTypedForm() const { return mTypedForm; }

protected:
    // For the variants that make the form themselves.
    struct NoForm {};
    CPFormViewDialog_T(NoForm, CPCommandHandler* next, ConstStringPtr title, const PaneRect* rect)
        : CPFormViewDialog(next, title, rect) {}

    F* mTypedForm = nullptr;
};

// The same with an owner (a document) handed to F's constructor first.
template <typename Owner, typename F>
class CPFormViewDialogWithDataOwner_T : public CPFormViewDialog_T<F> {
public:
    CPFormViewDialogWithDataOwner_T(Owner* owner, CPCommandHandler* next, ConstStringPtr title, const PaneRect* rect)
        : CPFormViewDialog_T<F>(typename CPFormViewDialog_T<F>::NoForm{}, next, title, rect) {
        this->mTypedForm = new F(owner, this, this->GetWindow(), nullptr, 1, 0, 0, -1, -1, 12, nullptr);
        this->mForm = this->mTypedForm;
        this->FitToForm(*this->mForm);
    }
};

// A dialog that is its own form and holds a record of type D: the form's load, save and revert
// show or read the held record, its defaults show a record built by D's default constructor.
// OK reads the items into the record, deletes the dialog and hands the record to the function
// given at construction.
template <typename D>
class CPSimpleFormViewDialog_T : public CPFormViewDialog, public CPFormView {
public:
    using Done = std::function<void(const D&)>;

    CPSimpleFormViewDialog_T(CPCommandHandler* next, ConstStringPtr title, const PaneRect* rect, Done done = {})
        : CPFormViewDialog(next, title, rect),
          CPFormView(CPFormViewDialog::GetWindow(), nullptr, 1, 0, 0, -1, -1, 12, nullptr),
          mDone(std::move(done)) {}
    // Ends the modal run of an open form and takes the form's pane out of the window.
    ~CPSimpleFormViewDialog_T() override {
        EndFormRun(*this);
        RemoveFromParent();
    }

    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override {
        if (CPFormView::ValidateCommand(command, enabled, marked))
            return true;
        return CPWindowOwner::ValidateCommand(command, enabled, marked);
    }
    bool ProcessCommand(std::int32_t command) override {
        return form_dialog_detail::ProcessDialogCommand(*this, command);
    }

    // Built by the subclass's constructor once its items are made: fits the form and the window.
    void FitDialog() { FitToForm(*this); }
    virtual void Run() { RunForm(*this); }
    virtual void RecordToItems(const D& record) = 0;
    virtual void ItemsToRecord(D& record) = 0;
    void LoadRecord() override { RecordToItems(mRecord); }
    void SaveRecord() override { ItemsToRecord(mRecord); }
    void Revert() override { RecordToItems(mRecord); }
    void SetDefaults() override {
        D defaults{};
        RecordToItems(defaults);
    }
    // The record leaves with the dialog: it is handed on after the dialog is gone.
    virtual void DoOK() {
        ItemsToRecord(mRecord);
        D record = mRecord;
        Done done = mDone;
        delete this;
        if (done)
            done(record);
    }
    virtual void DoCancel() {
        CPFormView::DoCancel();
        delete this;
    }
    virtual void DoDefaults() { CPFormView::DoDefaults(); }

    const D& GetRecord() const { return mRecord; }
    using CPFormViewDialog::GetWindow;
    // The handler the dialog's buttons name (the dialog and its form answer alike).
    CPCommandHandler* GetDialogHandler() { return static_cast<CPWindowOwner*>(this); }

protected:
    D mRecord{};
    Done mDone;
};
