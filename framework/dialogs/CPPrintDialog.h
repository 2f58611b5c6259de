#pragma once
// The dialogs beside the print and page-setup panels: a dialog of its own id over a page format,
// whose items the caller numbers from 1 whatever the dialog's own numbering. Running one shows
// nothing: a page-setup dialog answers false, a print-job dialog true, so callers apply its
// check boxes only after a print.

#include "framework/dialogs/CPDialog.h"

#include <cstdint>

class CPPrintFormat;

class CPPrintDialog : public CPDialog {
public:
    CPPrintDialog(CPPrintFormat* format, std::int16_t dialogID, CPDialog* parent);

    std::int16_t GetDialogItem(std::int16_t local) const { return static_cast<std::int16_t>(local + mItemBase - 1); }
    std::int16_t GetLocalItem(std::int16_t item) const { return static_cast<std::int16_t>(item - mItemBase + 1); }

    virtual void InitItems() {}
    // False here and for a page setup; true for a print job.
    virtual bool Run() { return false; }
    virtual bool ItemHit(std::int16_t item) { return HandleAction(item); }
    virtual void SaveItems() {}

    CPPrintFormat* GetPrintFormat() const { return mFormat; }
    std::int16_t GetDialogID() const { return mDialogID; }

protected:
    CPPrintFormat* mFormat;
    std::int16_t mDialogID;
    bool mFlag = false;
    std::int16_t mItemBase = 0;
};

class CPPageSetupDialog : public CPPrintDialog {
public:
    using CPPrintDialog::CPPrintDialog;
};

class CPPrintJobDialog : public CPPrintDialog {
public:
    using CPPrintDialog::CPPrintDialog;
    bool Run() override { return true; }
};
