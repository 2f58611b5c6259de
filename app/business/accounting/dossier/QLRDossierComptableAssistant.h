#pragma once
// The assistant before the accounting file: what must be done first (the chart's numbers, the
// accounting export), the fiscal year, the accountant's firm and name, then the parts of the file
// and whether the company has employees. It starts from the settings the group stores for the
// file and hands them back to its owner (the file's display), which stores them on success; every
// ending reaches the owner once, with success only through "Fin".

#include "framework/dialogs/CPSettingsAssistantForm.h"
#include "model/records/AccountingRecords.h"

#include <cstdint>

class CPCommandHandler;
class QLRUserPreferences;

// Steps 1 to 4, the fourth ending the assistant with success.
class QLRDossierComptableAssistantForm : public CPSettingsAssistantForm_T<QLRDossierComptableInfos> {
public:
    static constexpr std::uint16_t kSteps = 4;

    // Starts from the group's stored settings, a fiscal year never chosen being the previous year.
    QLRDossierComptableAssistantForm(QLRUserPreferences* group, CPDialogOwner_T<QLRDossierComptableInfos>* owner,
                                     std::int32_t context, CPCommandHandler* windowOwner);

    CPAssistantFormPanel* CreatePanel(std::uint16_t step) override;
};

// Builds the assistant and runs it modally; it goes by itself when it ends.
QLRDossierComptableAssistantForm* MakeDossierComptableAssistantForm(
    QLRUserPreferences* group, CPDialogOwner_T<QLRDossierComptableInfos>* owner, std::int32_t context,
    CPCommandHandler* windowOwner);
