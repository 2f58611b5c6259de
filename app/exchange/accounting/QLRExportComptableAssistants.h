#pragma once
// The accounting export assistants: one for the account of an operation list, one for the
// group's professional accounts. A start step (the journals wanted and the file format) and an
// information step (period, journal codes, default account numbers); the finish asks for the
// file, builds the lines of every exported account, writes them when no account reported a
// problem, offers to save the problem report and to lock the exported accounts at the period's
// end.

#include "framework/dialogs/CPAssistantForm.h"
#include "model/records/AccountingRecords.h"

#include <cstdint>

class CPCommandHandler;
class QLRCompte;
class QLRUserPreferences;

class QLRCompteExportEcrituresComptablesAssistantForm : public CPAssistantForm {
public:
    QLRCompteExportEcrituresComptablesAssistantForm(CPCommandHandler* owner, QLRCompte* compte,
                                                    const QLRExportComptableInfos& settings);

    void End(bool success) override;
    CPAssistantFormPanel* CreatePanel(std::uint16_t step) override;
    bool GetNextStep(std::uint16_t& step) override;
    bool GetPreviousStep(std::uint16_t& step) override;

    QLRExportComptableInfos& Settings() { return mSettings; }

private:
    QLRCompte* mCompte;
    QLRExportComptableInfos mSettings;
};

class QLRUserExportEcrituresComptablesAssistantForm : public CPAssistantForm {
public:
    // Reads and completes the group's settings.
    QLRUserExportEcrituresComptablesAssistantForm(CPCommandHandler* owner, QLRUserPreferences* group);

    void End(bool success) override;
    CPAssistantFormPanel* CreatePanel(std::uint16_t step) override;
    bool GetNextStep(std::uint16_t& step) override;
    bool GetPreviousStep(std::uint16_t& step) override;

    QLRExportComptableInfos& Settings() { return mSettings; }

private:
    QLRUserPreferences* mGroup;
    QLRExportComptableInfos mSettings;
};

// Each runs its assistant modally; the assistant deletes itself when it ends.
void MakeCompteExportEcrituresComptablesAssistantForm(QLRCompte* compte, CPCommandHandler* owner);
void MakeUserExportEcrituresComptablesAssistantForm(QLRUserPreferences* group, CPCommandHandler* owner);

// The finishes, once the assistant is closed. The account's settings are stored in it first.
void FinishCompteEcrituresExport(QLRCompte& compte, const QLRExportComptableInfos& settings);
void FinishUserEcrituresExport(QLRUserPreferences& group, const QLRExportComptableInfos& settings);
