#pragma once
// The assistants before the journals, the general ledger and the trial balance: the period,
// journal codes and client and supplier numbers, then how the opening balances are had (from the
// earlier operations or from the opening-balance file, which the step creates, opens and shows).
// The settings go back to the report's owner, which stores them on success.

#include "framework/dialogs/CPSettingsAssistantForm.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "model/records/AccountingRecords.h"

#include <cstdint>

class CPCommandHandler;
class QLRUserPreferences;

// Two steps, the second ending the assistant with success.
class QLRLedgerAssistantForm : public CPSettingsAssistantForm_T<QLRExportComptableInfos> {
public:
    // `texts`: the string list of the report; the heading heights of the two steps.
    QLRLedgerAssistantForm(QLRUserPreferences* group, CPDialogOwner_T<QLRExportComptableInfos>* owner,
                           std::int32_t request, CPCommandHandler* windowOwner, std::int16_t texts,
                           std::int16_t infosHeading, std::int16_t openingHeading);

    CPAssistantFormPanel* CreatePanel(std::uint16_t step) override;

    QLRUserPreferences* GetGroup() const { return mGroup; }
    std::int16_t GetTexts() const { return mTexts; }

private:
    QLRUserPreferences* mGroup;
    std::int16_t mTexts;
    std::int16_t mInfosHeading;
    std::int16_t mOpeningHeading;
};

class QLRUserJournauxComptablesAssistantForm : public QLRLedgerAssistantForm {
public:
    QLRUserJournauxComptablesAssistantForm(QLRUserPreferences* group, CPDialogOwner_T<QLRExportComptableInfos>* owner,
                                           std::int32_t request, CPCommandHandler* windowOwner);
};

class QLRUserGrandLivreAssistantForm : public QLRLedgerAssistantForm {
public:
    QLRUserGrandLivreAssistantForm(QLRUserPreferences* group, CPDialogOwner_T<QLRExportComptableInfos>* owner,
                                   std::int32_t request, CPCommandHandler* windowOwner);
};

class QLRUserBalanceAssistantForm : public QLRLedgerAssistantForm {
public:
    QLRUserBalanceAssistantForm(QLRUserPreferences* group, CPDialogOwner_T<QLRExportComptableInfos>* owner,
                                std::int32_t request, CPCommandHandler* windowOwner);
};

// Each builds its assistant and runs it modally.
void MakeUserJournauxAssistantForm(QLRUserPreferences* group, CPDialogOwner_T<QLRExportComptableInfos>* owner,
                                   std::int32_t request, CPCommandHandler* windowOwner);
void MakeUserGrandLivreAssistantForm(QLRUserPreferences* group, CPDialogOwner_T<QLRExportComptableInfos>* owner,
                                     std::int32_t request, CPCommandHandler* windowOwner);
void MakeUserBalanceAssistantForm(QLRUserPreferences* group, CPDialogOwner_T<QLRExportComptableInfos>* owner,
                                  std::int32_t request, CPCommandHandler* windowOwner);

// The opening-balance file of the period's start, created with its header when missing; false
// when its folder cannot be had.
bool PrepareANouveauxFile(QLRUserPreferences& group, CPDate from, CPFileSpec& file);
