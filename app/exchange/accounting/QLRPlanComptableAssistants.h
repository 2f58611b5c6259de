#pragma once
// The chart of accounts between the group and an accountant's software: the import assistant
// reads a chart file into the group's categories, third parties and VAT rates by the kind of
// each account number; the export assistant writes the numbers of the group's third parties,
// VAT rates, open accounts and categories to a chart file. One step each: the chart format (and
// the import's options).

#include "framework/dialogs/CPAssistantForm.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "model/records/AccountingRecords.h"

#include <cstdint>

class CPCommandHandler;
class CPStream;
class QLRUserPreferences;

class QLRComptaImportPlanComptableAssistantForm : public CPAssistantForm {
public:
    QLRComptaImportPlanComptableAssistantForm(CPCommandHandler* owner, QLRUserPreferences* group,
                                              const QLRImportComptableInfos& settings);

    void End(bool success) override;
    CPAssistantFormPanel* CreatePanel(std::uint16_t step) override;
    bool GetNextStep(std::uint16_t& step) override;
    bool GetPreviousStep(std::uint16_t& step) override;

    QLRImportComptableInfos& Settings() { return mSettings; }
    void SetFile(const CPFileSpec& file) { mFile = file; }

private:
    QLRUserPreferences* mGroup;
    QLRImportComptableInfos mSettings;
    CPFileSpec mFile;
};

class QLRComptaExportPlanComptableAssistantForm : public CPAssistantForm {
public:
    QLRComptaExportPlanComptableAssistantForm(CPCommandHandler* owner, QLRUserPreferences* group,
                                              const QLRExportComptableInfos& settings);

    void End(bool success) override;
    CPAssistantFormPanel* CreatePanel(std::uint16_t step) override;
    bool GetNextStep(std::uint16_t& step) override;
    bool GetPreviousStep(std::uint16_t& step) override;

    QLRExportComptableInfos& Settings() { return mSettings; }

private:
    QLRUserPreferences* mGroup;
    QLRExportComptableInfos mSettings;
};

// Each reads the group's settings and runs its assistant modally.
void MakeComptaImportPlanComptableAssistantForm(QLRUserPreferences* group, CPCommandHandler* owner);
void MakeComptaExportPlanComptableAssistantForm(QLRUserPreferences* group, CPCommandHandler* owner);

// The finishes, once the assistant is closed; the settings are stored in the group first.
void FinishPlanComptableImport(QLRUserPreferences& group, const QLRImportComptableInfos& settings,
                               const CPFileSpec& file);
void FinishPlanComptableExport(QLRUserPreferences& group, const QLRExportComptableInfos& settings);
// The entries of an open chart file into the group, by the kind of each number.
void ImportPlanComptable(QLRUserPreferences& group, const QLRImportComptableInfos& settings, CPStream& file);
