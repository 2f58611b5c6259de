/*
 * Runs the two accounting export assistants and the work that follows them. Each form owns a copy
 * of the settings that its start and information steps edit by reference; its End copies them out,
 * lets the base close the form, then calls the matching finish. The account's finish exports one
 * account, the group's gathers its open professional accounts, and both end in ExportEcritures.
 * That function asks for columns and a file, builds and writes the entries, then offers the
 * problem report and the locking of the accounts. Cancelling the column or file choice stops the
 * export before any file is written.
 */
#include "app/exchange/accounting/QLRExportComptableAssistants.h"

#include "app/exchange/accounting/ComptaEcrituresBuilder.h"
#include "app/exchange/accounting/ComptaEcrituresWriter.h"
#include "app/exchange/accounting/QLRComptaInfosPanel.h"
#include "documents/account/QLRAssistantSteps.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/dialogs/CPExportDialog.h"
#include "framework/dialogs/CPImExDialog.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CPFileOperations.h"
#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/io/CPFileWriteStream.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/describe/CPImExStructure.h"
#include "model/descriptors/AccountingDescriptors.h"
#include "platform/memory/Handles.h"

#include <memory>
#include <vector>

namespace {

constexpr std::int16_t kExportTexts = 646;
constexpr std::int16_t kFormatNames = 644;
constexpr OSType kTextType = FourCC("TEXT");
constexpr OSType kTextCreator = FourCC("ttxt");
// The module kind of the group's professional accounts.
constexpr std::int16_t kProComptes = 12;
// Must agree with the journal limit of the information step, since both fill the same bank journal
// string.
constexpr std::uint8_t kJournalCapacity = 4;
constexpr const char* kReportPrompt = "Rapport d'export comptable";
constexpr const char* kReportName = "Rapport ^1";

// Entry code and its name in the format names, in pop-up order; code 0 is a separator.
struct EntryFormatItem {
    std::uint8_t code;
    std::int16_t name;
};
// The place in the table is the pop-up's item number less one, so order matters as much as
// content: code 8 is item 1, code 17 is item 16.
constexpr EntryFormatItem kAccountFormatItems[] = {
    {8, 9}, {11, 10}, {5, 5}, {6, 6}, {7, 7}, {1, 1}, {2, 2}, {3, 3},
    {14, 15}, {15, 14}, {12, 13}, {4, 4}, {13, 12}, {10, 11}, {16, 17}, {17, 16},
};
// The separator takes a place too, which keeps table and menu in step: it is item 15, and code 18
// after it is item 16.
constexpr EntryFormatItem kGroupFormatItems[] = {
    {8, 9}, {11, 10}, {5, 5}, {6, 6}, {1, 1}, {2, 2}, {14, 15}, {15, 14}, {12, 13},
    {4, 4}, {13, 12}, {10, 11}, {16, 17}, {17, 16}, {0, 0}, {18, 18}, {19, 19},
};

CPPString ExportText(std::int16_t index) {
    return CPPString::FromStringList(kExportTexts, index);
}

// Puts the name in place of ^1: "Rapport ^1" with the name "Atelier" gives "Rapport Atelier".
CPPString WithName(ConstStringPtr pattern, ConstStringPtr name) {
    CPPString text = CPPString::FromPString(pattern);
    ReplaceParam(text, 1, name);
    return text;
}

// These formats have no fixed columns, so ExportEcritures asks the user for them, and their
// proposed file name is not cut.
bool IsFreeLayout(std::uint8_t format) {
    return format == qlr_entry_format::kTexteMac || format == qlr_entry_format::kTextePC;
}

// These formats are built as CPComptaDepenseRecette records by MakeDepensesRecettes; the others go
// through CPComptaEcritureWriter.
bool IsCashBasisFormat(std::uint8_t format) {
    return format == qlr_entry_format::kCielLiberalMac || format == qlr_entry_format::kCielLiberalPC ||
           format == qlr_entry_format::kFECLiberal;
}

// One account to export with its own settings.
struct ExportedCompte {
    QLRCompte* compte;
    // Used to build this account's entries. The format, the header and the lock date come from the
    // settings shared by the whole export.
    QLRExportComptableInfos settings;
};

// The finish both forms share, from the column choice to the lock question.
void ExportEcritures(const QLRExportComptableInfos& settings, const std::vector<ExportedCompte>& comptes,
                     ConstStringPtr name, bool cutNames, bool askLockAlways) {
    // Declared before columns, which is made from it, so that it is destroyed after them. Both
    // stay null for a fixed layout.
    std::unique_ptr<CPExportDialog> dialog;
    std::unique_ptr<CPImExStructure> columns;
    if (IsFreeLayout(settings.formatEcritures)) {
        CPComptaEcritureStructure fields;
        dialog = std::make_unique<CPExportDialog>(ExportText(22));
        dialog->UseEveryField(fields);
        if (!dialog->Run())
            return;
        columns = std::make_unique<CPImExDlgStructure>(dialog.get());
    }
    CPPString proposed = WithName(ExportText(25), name);
    // With cutNames, a proposed name of 40 characters becomes one of 31; a shorter name is kept
    // whole.
    if (cutNames && !IsFreeLayout(settings.formatEcritures) && proposed.Length() > 31)
        proposed.SetLength(31);
    CPFileSpec file;
    bool replace = true;
    if (!ChooseSaveFile(ExportText(24), proposed, nullptr, kTextType, file, replace, 0))
        return;

    // Collects the problems in memory while the accounts are built; its size afterwards tells
    // whether there is a report to offer.
    CPHandleStream reportData(true, true);
    CPTabCrStream report(reportData, true);
    {
        CPFileWriteStream stream(file);
        stream.Create(kTextCreator, kTextType, true, false);
        stream.Open(CPFileStream::kWrite);
        bool built = true;
        if (IsCashBasisFormat(settings.formatEcritures)) {
            CPArray_T<CPComptaDepenseRecette> records;
            // The build call stands before "&& built" so that it still runs after an earlier
            // account has failed. With three accounts and a failure in the first, the other two
            // are still built and can add their problems to the report.
            for (const ExportedCompte& each : comptes)
                built = MakeDepensesRecettes(*each.compte, each.settings, records, report) && built;
            // The records of all accounts are gathered before the first write, so one failed
            // account keeps every line out of the file.
            if (built) {
                WriteEcrituresHeader(settings, stream, columns.get());
                // CPArray_T numbers its items from 1, hence the inclusive upper bound.
                for (std::uint32_t i = 1; i <= records.GetCount(); ++i) {
                    CPComptaDepenseRecette record;
                    records.GetItem(i, record);
                    WriteDepenseRecette(record, settings, stream, columns.get());
                }
                WriteEcrituresEnd();
            }
        } else {
            // Each line goes to the file as it is built; what was written is dropped when a
            // problem was reported or the build failed, leaving the file empty as before.
            try {
                WriteEcrituresHeader(settings, stream, columns.get());
                // One writer serves all accounts, so their entries follow each other in one file
                // under a single header.
                CPComptaEcritureWriter writer(settings, stream, columns.get());
                for (const ExportedCompte& each : comptes)
                    built = MakeEcrituresComptables(*each.compte, each.settings, writer, report) && built;
                WriteEcrituresEnd();
            } catch (...) {
                // The exception goes on to the caller, but the lines already written are removed
                // first.
                stream.SetSize(0);
                throw;
            }
            // Some lines may already be in the file when a later account fails. They are cut off
            // before the stream closes; the file itself stays, empty.
            if (!built)
                stream.SetSize(0);
        }
        stream.Close();
    }

    // Saving the report ends the finish here. The lock question below is reached when there was no
    // report or the user declined it.
    if (reportData.GetSize() > 0 && AskYesNo(ExportText(36))) {
        CPPString reportName = WithName(CPPString::FromCString(kReportName), name);
        if (cutNames && reportName.Length() > 31)
            reportName.SetLength(31);
        SaveEcrituresReport(reportData.GetHandle(), CPPString::FromCString(kReportPrompt), reportName);
        return;
    }

    // An end date of 0 gives no day to lock at.
    if (settings.exportUpto == 0)
        return;
    // For the account's export, the question is pointless if the account is already locked at
    // exactly the period's end. The group's export passes askLockAlways and skips this test.
    if (!askLockAlways && comptes.size() == 1 &&
        CompareCPDates(comptes.front().compte->GetDateVerrouillage(), settings.exportUpto, false) == 0)
        return;
    CPPString date;
    DateToPString(settings.exportUpto, date);
    if (!AskYesNo(WithName(ExportText(37), date)))
        return;
    // Every exported account gets the same lock date, the end of the shared period.
    for (const ExportedCompte& each : comptes)
        each.compte->SetDateVerrouillage(settings.exportUpto);
}

using StepPanel = QLRAssistantStepPanel;

// The values follow the member order of QLRComptaInfosTexts and are not all text numbers: 36 is
// the heading's height and each 30 is a label's width. The rest after the list number pick texts,
// up to 21 for the bank account.
constexpr QLRComptaInfosTexts kCompteExportInfosTexts{kExportTexts, 8, 9, 36, 10, 12, 30, 13, 30, 14, 15, 16, 17, 23, 18, 19, 20, 21};
// The final 0 leaves out the bank account field, because FinishUserEcrituresExport takes that
// number from each account's own settings.
constexpr QLRComptaInfosTexts kUserExportInfosTexts{kExportTexts, 8, 9, 36, 10, 12, 30, 13, 30, 14, 15, 16, 17, 23, 18, 19, 20, 0};

bool IsOnControl(CPControl* control) {
    return control != nullptr && control->GetValue() != 0;
}

// The start step: the journals wanted and the format.
class EntriesExportStartPanel : public StepPanel {
public:
    EntriesExportStartPanel(CPAssistantForm* form, QLRExportComptableInfos& settings, const EntryFormatItem* items,
                            std::int16_t count)
        : StepPanel(form, 2 * kTextLine), mSettings(settings), mItems(items), mCount(count) {
        SetAssistantTitle(ExportText(2));
        SetHeading(ExportText(3));
        AddText(ExportText(4), 1);
        mAchatVente = new CPAssistantFormCheckBox(this, 8, 20, 360, 10, 6, 20, ExportText(5),
                                                  settings.exportAchatVente != 0 ? 1 : 0);
        mBanque = new CPAssistantFormCheckBox(this, 8, 20, 360, 10, 6, 20, ExportText(6),
                                              settings.exportBanque != 0 ? 1 : 0);
        AddText(ExportText(7), 1, 14);
        mFormat = new CPAssistantFormPopUp(this, 8, 20, 260, 10, 6, 22);
        // A stored format that is not in this table falls back to the first item, which is code 8
        // in both tables.
        std::int16_t selected = 1;
        for (std::int16_t i = 0; i < count; ++i) {
            // A separator is never compared with the stored format, so a stored code of 0 cannot
            // select it.
            if (items[i].code == 0) {
                mFormat->GetMenu()->AddSeparator(false);
                continue;
            }
            mFormat->GetMenu()->AppendItem(CPPString::FromStringList(kFormatNames, items[i].name), true, false, false);
            if (items[i].code == settings.formatEcritures)
                selected = static_cast<std::int16_t>(i + 1);
        }
        mFormat->SetValue(selected);
        AddText(ExportText(35), 1, 14);
    }

protected:
    // Settings change only when moving on. They belong to the form, so the next step and the
    // finish see the same values.
    bool Act(CPFormViewItem*, bool next) override {
        if (!next)
            return true;
        mSettings.exportAchatVente = IsOnControl(mAchatVente) ? 1 : 0;
        mSettings.exportBanque = IsOnControl(mBanque) ? 1 : 0;
        const std::int32_t item = mFormat->GetValue();
        // Turns the 1-based item back into a table place. A value outside the table or on the
        // separator keeps the format as it was.
        if (item >= 1 && item <= mCount && mItems[item - 1].code != 0)
            mSettings.formatEcritures = mItems[item - 1].code;
        return true;
    }

private:
    QLRExportComptableInfos& mSettings;
    // Not copied: the table must outlive the panel, as the constant tables above do.
    const EntryFormatItem* mItems;
    std::int16_t mCount;
    CPAssistantFormCheckBox* mAchatVente = nullptr;
    CPAssistantFormCheckBox* mBanque = nullptr;
    CPAssistantFormPopUp* mFormat = nullptr;
};

// Step 1 leads to 2, and 2 to kNoStep, which is still a successful move and marks the end of the
// steps. Any other step returns false and is left unchanged.
bool TwoStepsNext(std::uint16_t& step) {
    if (step == 1) {
        step = 2;
        return true;
    }
    if (step == 2) {
        step = assistant_form::kNoStep;
        return true;
    }
    return false;
}

// Only step 2 has a step before it; from step 1 the answer is false.
bool TwoStepsPrevious(std::uint16_t& step) {
    if (step != 2)
        return false;
    step = 1;
    return true;
}

constexpr std::int16_t kAccountFormatCount = static_cast<std::int16_t>(std::size(kAccountFormatItems));
constexpr std::int16_t kGroupFormatCount = static_cast<std::int16_t>(std::size(kGroupFormatItems));

}  // namespace

// ---- The account's export ---------------------------------------------------------------------

QLRCompteExportEcrituresComptablesAssistantForm::QLRCompteExportEcrituresComptablesAssistantForm(
    CPCommandHandler* owner, QLRCompte* compte, const QLRExportComptableInfos& settings)
    : CPAssistantForm(owner, ExportText(1)), mCompte(compte), mSettings(settings) {}

// Each panel receives mSettings by reference, so the form must live as long as its panels.
CPAssistantFormPanel* QLRCompteExportEcrituresComptablesAssistantForm::CreatePanel(std::uint16_t step) {
    switch (step) {
    case 1:
        return new EntriesExportStartPanel(this, mSettings, kAccountFormatItems, kAccountFormatCount);
    case 2:
        return new QLRComptaInfosPanel(this, mSettings, kCompteExportInfosTexts);
    default:
        return nullptr;
    }
}

bool QLRCompteExportEcrituresComptablesAssistantForm::GetNextStep(std::uint16_t& step) {
    return TwoStepsNext(step);
}

bool QLRCompteExportEcrituresComptablesAssistantForm::GetPreviousStep(std::uint16_t& step) {
    return TwoStepsPrevious(step);
}

void QLRCompteExportEcrituresComptablesAssistantForm::End(bool success) {
    // The base deletes the form: what the finish needs is taken first.
    QLRCompte* compte = mCompte;
    const QLRExportComptableInfos settings = mSettings;
    CPAssistantForm::End(success);
    if (success && compte != nullptr)
        FinishCompteEcrituresExport(*compte, settings);
}

void MakeCompteExportEcrituresComptablesAssistantForm(QLRCompte* compte, CPCommandHandler* owner) {
    if (compte == nullptr)
        return;
    // The order counts: the account's stored values come first, InitDefaults completes them, and
    // the bank label is overwritten last.
    QLRExportComptableInfos settings;
    compte->GetExportComptableInfos(settings);
    settings.InitDefaults();
    // Defaults may have taken the bank's label: it is the account's name.
    static_cast<QLRCompteServices*>(compte)->GetName(settings.compteBanque.libelle);
    (new QLRCompteExportEcrituresComptablesAssistantForm(owner, compte, settings))->Run(true);
}

void FinishCompteEcrituresExport(QLRCompte& compte, const QLRExportComptableInfos& settings) {
    // Stored before any dialog of the finish, so the choices are kept even if the user then
    // cancels the column or file choice.
    compte.SetExportComptableInfos(settings);
    CPPString name;
    static_cast<QLRCompteServices&>(compte).GetName(name);
    // The single account uses the very settings that describe the file. Long names are cut, and
    // the lock question is dropped when the date is already set.
    ExportEcritures(settings, {{&compte, settings}}, name, true, false);
}

// ---- The group's export -----------------------------------------------------------------------

QLRUserExportEcrituresComptablesAssistantForm::QLRUserExportEcrituresComptablesAssistantForm(
    CPCommandHandler* owner, QLRUserPreferences* group)
    : CPAssistantForm(owner, ExportText(1)), mGroup(group) {
    if (group != nullptr)
        group->GetExportComptableInfos(mSettings);
    // Runs after the group's values are read, so that it completes them; with a null group it
    // works on the record as constructed.
    mSettings.InitDefaults();
}

CPAssistantFormPanel* QLRUserExportEcrituresComptablesAssistantForm::CreatePanel(std::uint16_t step) {
    switch (step) {
    case 1:
        return new EntriesExportStartPanel(this, mSettings, kGroupFormatItems, kGroupFormatCount);
    case 2:
        return new QLRComptaInfosPanel(this, mSettings, kUserExportInfosTexts);
    default:
        return nullptr;
    }
}

bool QLRUserExportEcrituresComptablesAssistantForm::GetNextStep(std::uint16_t& step) {
    return TwoStepsNext(step);
}

bool QLRUserExportEcrituresComptablesAssistantForm::GetPreviousStep(std::uint16_t& step) {
    return TwoStepsPrevious(step);
}

void QLRUserExportEcrituresComptablesAssistantForm::End(bool success) {
    // Group and settings are taken out before the base call for the same reason as in the
    // account's End: the members go with the form.
    QLRUserPreferences* group = mGroup;
    const QLRExportComptableInfos settings = mSettings;
    CPAssistantForm::End(success);
    if (success && group != nullptr)
        FinishUserEcrituresExport(*group, settings);
}

void MakeUserExportEcrituresComptablesAssistantForm(QLRUserPreferences* group, CPCommandHandler* owner) {
    if (group == nullptr)
        return;
    (new QLRUserExportEcrituresComptablesAssistantForm(owner, group))->Run(true);
}

void FinishUserEcrituresExport(QLRUserPreferences& group, const QLRExportComptableInfos& settings) {
    std::vector<ExportedCompte> comptes;
    const std::int32_t count = group.CountModuleComptes(kProComptes);
    // The accounts have to be open before the loop, since FindOpenCompte looks among open ones.
    if (count > 0)
        group.OpenModuleComptes(kProComptes, false);
    for (std::int32_t n = 1; n <= count; ++n) {
        std::int32_t position = 0;
        QLRCompte* compte = nullptr;
        // An account with no position or not found open is passed over, and the export goes on
        // with the others.
        if (!group.GetModuleCompteIndex(n, kProComptes, position) || !group.FindOpenCompte(position, compte, false) ||
            compte == nullptr)
            continue;
        QLRExportComptableInfos own;
        compte->GetExportComptableInfos(own);
        // Starts from the assistant's choices and replaces just the bank parts. Two accounts thus
        // share period, format and client number, while each keeps its own bank journal and bank
        // account, labelled with its own name.
        QLRExportComptableInfos each = settings;
        CopyPString(each.journalANBanque, own.journalANBanque, kJournalCapacity);
        each.compteBanque = own.compteBanque;
        static_cast<QLRCompteServices*>(compte)->GetName(each.compteBanque.libelle);
        comptes.push_back({compte, each});
    }
    CPPString name;
    group.GetFileName(name);
    // The proposed name comes from the group's file and is not cut, and the lock question is asked
    // whatever dates the accounts already have.
    ExportEcritures(settings, comptes, name, false, true);
}
