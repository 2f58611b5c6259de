#pragma once
// The assistant of the securities' price document: one panel that offers to create or read the
// document (with a dynamic link kept or not), or, while the account is linked to one, to update
// from it, open it, change it or stop the link. The chosen action runs once the assistant closed.

#include "framework/dialogs/CPAssistantForm.h"
#include "model/records/ViewPreferenceRecords.h"

#include <cstdint>

class QLRCompteTitres;

class QLRTitresUpdateAssistantForm : public CPAssistantForm {
public:
    // Runs at once.
    explicit QLRTitresUpdateAssistantForm(QLRCompteTitres& module);

    CPAssistantFormPanel* CreatePanel(std::uint16_t step) override;
    bool GetNextStep(std::uint16_t& step) override;
    bool GetPreviousStep(std::uint16_t& step) override;
    // Closes, then carries out the chosen action when confirmed.
    void End(bool success) override;

    QLRCompteTitres& GetModule() const { return mModule; }
    std::int16_t GetChosenAction() const { return mAction; }
    void SetChosenAction(std::int16_t action) { mAction = action; }

private:
    QLRCompteTitres& mModule;
    std::int16_t mAction = 0;
};
