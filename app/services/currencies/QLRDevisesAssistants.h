#pragma once
// The assistants around the currencies: the update's options and conditions (handed back to the
// updater as event 1), the update's result (event 2), and the choice of the group's new reference
// currency, which ends with the group's converted copy.

#include "app/services/currencies/QLRUserDevisesUpdater.h"
#include "framework/dialogs/CPAssistantForm.h"

class QLRUserDevisesUpdateAssistantForm : public CPAssistantForm, public CPDialogOwned_T<QLRUserDevisesUpdateParams> {
public:
    // Shown by its maker; starts from cleared parameters (or from `params` for the result).
    QLRUserDevisesUpdateAssistantForm(QLRUserPreferences* document, CPDialogOwner_T<QLRUserDevisesUpdateParams>* owner,
                                      std::int32_t request, CPCommandHandler* windowOwner,
                                      const QLRUserDevisesUpdateParams& params = QLRUserDevisesUpdateParams());

    void End(bool success) override;
    CPAssistantFormPanel* CreatePanel(std::uint16_t step) override;
    bool GetNextStep(std::uint16_t& step) override;
    bool GetPreviousStep(std::uint16_t& step) override;

    QLRUserDevisesUpdateParams& Params() { return mParams; }
    QLRUserPreferences* GetDocument() const { return mDocument; }

private:
    QLRUserDevisesUpdateParams mParams;
    QLRUserPreferences* mDocument;
};

// The result: one page, the error's or the end's.
class QLRUserDevisesUpdateParamsAssistantForm : public QLRUserDevisesUpdateAssistantForm {
public:
    using QLRUserDevisesUpdateAssistantForm::QLRUserDevisesUpdateAssistantForm;

    CPAssistantFormPanel* CreatePanel(std::uint16_t step) override;
    bool GetNextStep(std::uint16_t& step) override;
    bool GetPreviousStep(std::uint16_t& step) override;
};

class QLRUserConvertDeviseAssistantForm : public CPAssistantForm {
public:
    QLRUserConvertDeviseAssistantForm(QLRUserPreferences* document, CPCommandHandler* windowOwner);

    void End(bool success) override;
    CPAssistantFormPanel* CreatePanel(std::uint16_t step) override;
    bool GetNextStep(std::uint16_t& step) override;
    bool GetPreviousStep(std::uint16_t& step) override;

    QLRUserPreferences* GetDocument() const { return mDocument; }
    OSType mCode = 0;
    std::uint8_t mUseConverted = 1;

private:
    QLRUserPreferences* mDocument;
};

// The update assistant, modal, over the updater's document, its web view recorded.
void MakeDevisesUpdateAssistantForm(QLRUserDevisesUpdater& updater, CPBrowserTarget* webView);
// The result assistant, not modal.
void MakeDevisesUpdateParamsAssistantForm(QLRUserDevisesUpdater& updater, const QLRUserDevisesUpdateParams& params);
// The main window's update: an updater that deletes itself when done, and no web view yet.
void RunDevisesUpdaterOn(QLRUserPreferences* group);
// The conversion assistant, modal; it deletes itself when it ends.
QLRUserConvertDeviseAssistantForm* MakeConvertDeviseAssistantForm(QLRUserPreferences* document,
                                                                  CPCommandHandler* windowOwner);

// The updater the main window's command opens: it shows its result and deletes itself when done.
class QLRDevisesUpdaterWithResult : public QLRUserDevisesUpdater {
public:
    QLRDevisesUpdaterWithResult(QLRUserPreferences* document, CPCommandHandler* windowOwner)
        : QLRUserDevisesUpdater(document, windowOwner, true) {}
    // Left before the run, there is no result to end it: it goes at once.
    void DialogReturned(std::int32_t request, const QLRUserDevisesUpdateParams& params, bool success) override;
    void ShowResult(const QLRUserDevisesUpdateParams& params) override;
};
