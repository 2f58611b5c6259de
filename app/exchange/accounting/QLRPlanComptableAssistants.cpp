/*
 * Moves a chart of accounts between the group and a text file through two one-step assistants.
 * Each panel writes its choices into its form's copy of the settings, and the form's End hands
 * that copy to a Finish function once the base class has closed the assistant. On import, the
 * whole file is first read into a vector of entries, then each entry is sorted by the class of its
 * account number into categories, third parties or VAT rates, where the number is the key for
 * finding an existing record. On export, the destination is chosen and the entries are gathered
 * before the file is touched, then written between a header and an end call.
 */
#include "app/exchange/accounting/QLRPlanComptableAssistants.h"

#include "app/exchange/accounting/PlanComptableFormats.h"
#include "documents/account/QLRAssistantSteps.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/dialogs/CPExportDialog.h"
#include "framework/dialogs/CPImExDialog.h"
#include "framework/dialogs/CPImportDialog.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/describe/CPImExStructure.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/descriptors/AccountingDescriptors.h"
#include "model/records/CompanyRecords.h"
#include "model/records/GroupListRecords.h"

#include <memory>
#include <vector>

namespace {

constexpr std::int16_t kImportTexts = 645;
constexpr std::int16_t kChartExportTexts = 646;
constexpr std::int16_t kChartFormatNames = 644;
constexpr OSType kChartTextType = FourCC("TEXT");
constexpr OSType kChartTextCreator = FourCC("ttxt");

// Chart code and its name in the format names.
struct ChartFormatButton {
    // The value stored in formatPlan when this button is on.
    std::uint8_t code;
    // Index into the kChartFormatNames string list, unrelated to the code: code 3 is shown with
    // text 4.
    std::int16_t name;
};
// Code 5 is offered for export only. An import whose stored format is 5 therefore opens with no
// button on and keeps 5 unless the user picks another.
constexpr ChartFormatButton kImportButtons[] = {{1, 1}, {3, 4}, {4, 10}, {6, 16}};
constexpr ChartFormatButton kExportButtons[] = {{1, 1}, {3, 4}, {4, 10}, {5, 13}, {6, 16}};

// GetComptaAccountClass's kinds.
constexpr std::int16_t kChargeClass = 1;
constexpr std::int16_t kProductClass = 2;
constexpr std::int16_t kAssetClass = 3;
constexpr std::int16_t kVatClass = 4;
constexpr std::int16_t kClientClass = 5;
constexpr std::int16_t kSupplierClass = 6;

CPPString ImportText(std::int16_t index) {
    return CPPString::FromStringList(kImportTexts, index);
}
CPPString ChartExportText(std::int16_t index) {
    return CPPString::FromStringList(kChartExportTexts, index);
}

using StepPanel = QLRAssistantStepPanel;

// The chart format's radio buttons: the stored code's is on ("Ciel Mac" below 2); a code without
// a button leaves them all off and is kept unless one is chosen.
class ChartFormatButtons {
public:
    // The radio buttons are created in table order, so mRadios[i] stands for buttons[i]; Chosen
    // depends on that pairing.
    ChartFormatButtons(StepPanel* panel, const ChartFormatButton* buttons, std::size_t count, std::uint8_t stored)
        : mButtons(buttons), mCount(count) {
        // A stored 0 lights the button of code 1, and Chosen then returns 1, so accepting the
        // panel turns the 0 into an explicit 1.
        const std::uint8_t shown = stored < 2 ? 1 : stored;
        for (std::size_t i = 0; i < count; ++i)
            mRadios.push_back(new CPAssistantFormRadioBtn(panel, 8, 20, 300, 10, 2, 20,
                                                          CPPString::FromStringList(kChartFormatNames, buttons[i].name),
                                                          1, buttons[i].code == shown ? 1 : 0));
    }

    // Gives the code of the first button that is on, or hands back the stored code when none is.
    std::uint8_t Chosen(std::uint8_t stored) const {
        for (std::size_t i = 0; i < mCount; ++i)
            if (mRadios[i]->GetValue() != 0)
                return mButtons[i].code;
        return stored;
    }

private:
    // Not copied: the table must outlive this object, which holds for the two constant tables
    // above.
    const ChartFormatButton* mButtons;
    std::size_t mCount;
    std::vector<CPAssistantFormRadioBtn*> mRadios;
};

// The import's only panel. It edits the form's settings rather than the group's, so leaving the
// assistant without success changes nothing in the group.
class PlanImportPanel : public StepPanel {
public:
    explicit PlanImportPanel(QLRComptaImportPlanComptableAssistantForm* form)
        : StepPanel(form, 2 * kTextLine), mForm(form) {
        const QLRImportComptableInfos& settings = form->Settings();
        SetAssistantTitle(ImportText(2));
        SetHeading(ImportText(3));
        AddText(ImportText(4), 3);
        AddText(ImportText(5), 1, 10);
        mFormats = std::make_unique<ChartFormatButtons>(this, kImportButtons, std::size(kImportButtons),
                                                        settings.formatPlan);
        AddText(ImportText(6), 1, 10);
        mUpdate = new CPAssistantFormCheckBox(this, 8, 20, 360, 10, 2, 20, ImportText(7),
                                              settings.importExistingComptes != 0 ? 1 : 0);
        mCreateTva = new CPAssistantFormCheckBox(this, 8, 20, 360, 10, 2, 20, ImportText(8),
                                                 settings.createTva != 0 ? 1 : 0);
        AddText(ImportText(9), 1, 10);
    }

protected:
    // Going forward saves the options into the form and asks for the chart file; going any other
    // way accepts without saving. It returns false when no file is chosen, so a successful step
    // has always given the form its file.
    bool Act(CPFormViewItem*, bool next) override {
        if (!next)
            return true;
        QLRImportComptableInfos& settings = mForm->Settings();
        // The options are stored before the file is asked for, so they stay in the form even when
        // the file choice is cancelled.
        settings.formatPlan = mFormats->Chosen(settings.formatPlan);
        settings.importExistingComptes = mUpdate->GetValue() != 0 ? 1 : 0;
        settings.createTva = mCreateTva->GetValue() != 0 ? 1 : 0;
        const OSType types[] = {kChartTextType};
        CPFileSpec file;
        if (!ChooseFileToSelect(ImportText(10), nullptr, types, 1, file))
            return false;
        mForm->SetFile(file);
        return true;
    }

private:
    QLRComptaImportPlanComptableAssistantForm* mForm;
    std::unique_ptr<ChartFormatButtons> mFormats;
    CPAssistantFormCheckBox* mUpdate = nullptr;
    CPAssistantFormCheckBox* mCreateTva = nullptr;
};

// The export's only panel. It asks for no file: the destination is chosen in
// FinishPlanComptableExport, after the assistant has closed.
class PlanExportPanel : public StepPanel {
public:
    explicit PlanExportPanel(QLRComptaExportPlanComptableAssistantForm* form)
        : StepPanel(form, 2 * kTextLine), mForm(form) {
        SetAssistantTitle(ChartExportText(29));
        SetHeading(ChartExportText(30));
        AddText(ChartExportText(31), 1, 10);
        mFormats = std::make_unique<ChartFormatButtons>(this, kExportButtons, std::size(kExportButtons),
                                                        form->Settings().formatPlan);
        AddText(ChartExportText(35), 1, 14);
    }

protected:
    bool Act(CPFormViewItem*, bool next) override {
        if (next)
            mForm->Settings().formatPlan = mFormats->Chosen(mForm->Settings().formatPlan);
        return true;
    }

private:
    QLRComptaExportPlanComptableAssistantForm* mForm;
    std::unique_ptr<ChartFormatButtons> mFormats;
};

// Shared by both forms: step 1 leads to kNoStep, which ends the assistant, and any other step is
// refused and left unchanged.
bool OneStepNext(std::uint16_t& step) {
    if (step != 1)
        return false;
    step = assistant_form::kNoStep;
    return true;
}

// The first record of the set whose account number is `number`, ignoring case and accents.
template <typename Record>
bool FindByNumber(CPResourceSet& set, ConstStringPtr number, std::int16_t& id, Record& record) {
    // Positions run from 1 to the count and are turned into resource IDs. A record that cannot be
    // read is passed over, and `id` and `record` are written only on a match, so callers must not
    // use them when the result is false.
    const std::int32_t count = set.CountResources();
    for (std::int32_t position = 1; position <= count; ++position) {
        const std::int16_t at = set.GetIDAt(position, true);
        Record candidate;
        if (!set.SafeGet(at, &candidate, sizeof candidate))
            continue;
        if (EqualPStrings(candidate.noCompte, number, false)) {
            id = at;
            record = candidate;
            return true;
        }
    }
    return false;
}

// The record goes in as raw bytes and its title becomes the resource's name, so Record must be a
// flat structure holding no pointers of its own. GatherSet reads the two parts back in the same
// way.
template <typename Record>
void AddNamed(CPResourceSet& set, ConstStringPtr name, const Record& record) {
    CPPString text = CPPString::FromPString(name);
    set.Add(set.GetUniqueID(), text, &record, sizeof record);
}

void Rename(CPResourceSet& set, std::int16_t id, ConstStringPtr name) {
    CPPString text = CPPString::FromPString(name);
    set.SetName(id, text);
}

// Creates or updates the one record that an entry stands for. The entry is taken by value because
// its title is altered here. A known number is touched only when importExistingComptes is set; an
// unknown one is added, subject to the conditions of its class.
void ImportEntry(QLRUserPreferences& group, const QLRImportComptableInfos& settings, CPComptaCompte entry) {
    // Titles are length-prefixed, so the characters start at 1. Each slash becomes a hyphen before
    // the title is used as a record name: "Ventes/Export" is stored as "Ventes-Export".
    for (int i = 1; i <= entry.intitule[0]; ++i)
        if (entry.intitule[i] == '/')
            entry.intitule[i] = '-';
    const bool update = settings.importExistingComptes != 0;
    switch (GetComptaAccountClass(entry.numero)) {
    case kChargeClass:
    case kProductClass:
    case kAssetClass: {
        CPResourceSet* set = group.GetCategoriesSet();
        // A category is known to the user by its name, so an entry without a title creates and
        // renames nothing.
        if (set == nullptr || entry.intitule[0] == 0)
            return;
        // Only the product class gives income; charges and assets both become expense categories.
        const std::uint8_t type =
            GetComptaAccountClass(entry.numero) == kProductClass ? Categorie::kIncome : Categorie::kExpense;
        std::int16_t id = 0;
        Categorie categorie;
        if (!FindByNumber(*set, entry.numero, id, categorie)) {
            Categorie made(type);
            // The limit is one less than the array's size because the first byte holds the length.
            CopyPString(made.noCompte, entry.numero, sizeof made.noCompte - 1);
            AddNamed(*set, entry.intitule, made);
        } else if (update) {
            // The other fields of the category stay as the user set them.
            categorie.type = type;
            // FindByNumber ignores case and accents, so the number found may be spelled
            // differently; the file's spelling replaces it.
            CopyPString(categorie.noCompte, entry.numero, sizeof categorie.noCompte - 1);
            set->Set(id, &categorie, sizeof categorie);
            Rename(*set, id, entry.intitule);
        }
        return;
    }
    // Clients and suppliers share one set and differ by type, 1 for a client and 2 for a supplier.
    // The type is set only on creation: an update changes the name and leaves the stored record as
    // it is.
    case kClientClass:
    case kSupplierClass: {
        CPResourceSet* set = group.GetTiersSet();
        if (set == nullptr)
            return;
        std::int16_t id = 0;
        UserTiers tiers;
        if (!FindByNumber(*set, entry.numero, id, tiers)) {
            UserTiers made;
            made.type = GetComptaAccountClass(entry.numero) == kClientClass ? 1 : 2;
            CopyPString(made.noCompte, entry.numero, sizeof made.noCompte - 1);
            AddNamed(*set, entry.intitule, made);
        } else if (update) {
            Rename(*set, id, entry.intitule);
        }
        return;
    }
    case kVatClass: {
        CPResourceSet* set = group.GetTauxTVASet();
        // createTva governs the whole class: without it, existing rates are not updated either,
        // even when importExistingComptes is set.
        if (set == nullptr || settings.createTva == 0 || entry.intitule[0] == 0)
            return;
        std::int16_t id = 0;
        TauxTVA taux;
        if (!FindByNumber(*set, entry.numero, id, taux)) {
            TauxTVA made;
            CopyPString(made.noCompte, entry.numero, sizeof made.noCompte - 1);
            AddNamed(*set, entry.intitule, made);
        } else if (update) {
            // The rate and its kinds stay.
            CopyPString(taux.noCompte, entry.numero, sizeof taux.noCompte - 1);
            Rename(*set, id, entry.intitule);
            set->Set(id, &taux, sizeof taux);
        }
        return;
    }
    // A number that belongs to none of the classes above is ignored without a message.
    default:
        return;
    }
}

void ImportEntries(QLRUserPreferences& group, const QLRImportComptableInfos& settings,
                   const std::vector<CPComptaCompte>& entries) {
    // Returning here avoids opening a progress dialog for nothing.
    if (entries.empty())
        return;
    CPDialDialog progress(kImportTexts, 12, 0, 0);
    std::size_t handled = 0;
    for (const CPComptaCompte& entry : entries) {
        ImportEntry(group, settings, entry);
        ++handled;
        // Whole percentages, rounded down: with 3 entries the dial goes to 33, 66 and then 100.
        progress.SetProgress(static_cast<std::int32_t>(handled * 100 / entries.size()));
    }
}

// Reads until the format's reader reports no further account, then lets the format finish.
// `fields` is the column mapping for the text format and null for the others. The group is not
// involved, so an exception thrown while reading leaves its accounts as they were.
void ReadEntries(const QLRImportComptableInfos& settings, CPStream& file, CPImExStructure* fields,
                 std::vector<CPComptaCompte>& entries) {
    CPComptaCompte entry;
    while (ReadPlanComptableCompte(settings, file, entry, fields))
        entries.push_back(entry);
    EndPlanComptableImport(settings, file, fields);
}

// Appends one entry for each readable record, pairing the number inside the record with the name
// of its resource. Record only needs a noCompte field. A missing set adds nothing.
template <typename Record>
void GatherSet(CPResourceSet* set, std::vector<CPComptaCompte>& entries) {
    if (set == nullptr)
        return;
    const std::int32_t count = set->CountResources();
    for (std::int32_t position = 1; position <= count; ++position) {
        const std::int16_t id = set->GetIDAt(position, true);
        Record record;
        if (!set->SafeGet(id, &record, sizeof record))
            continue;
        CPPString name;
        set->GetName(id, name);
        entries.emplace_back(record.noCompte, name);
    }
}

}  // namespace

// ---- Import -----------------------------------------------------------------------------------

QLRComptaImportPlanComptableAssistantForm::QLRComptaImportPlanComptableAssistantForm(
    CPCommandHandler* owner, QLRUserPreferences* group, const QLRImportComptableInfos& settings)
    : CPAssistantForm(owner, ImportText(1)), mGroup(group), mSettings(settings) {}

// Step 1 is the only one with a panel; any other number gives null.
CPAssistantFormPanel* QLRComptaImportPlanComptableAssistantForm::CreatePanel(std::uint16_t step) {
    return step == 1 ? new PlanImportPanel(this) : nullptr;
}

bool QLRComptaImportPlanComptableAssistantForm::GetNextStep(std::uint16_t& step) {
    return OneStepNext(step);
}

bool QLRComptaImportPlanComptableAssistantForm::GetPreviousStep(std::uint16_t&) {
    return false;
}

// Everything needed is copied to locals before the base End runs, and no member is read after it,
// so the import does not depend on the form still existing. Keep that order when adding a setting.
void QLRComptaImportPlanComptableAssistantForm::End(bool success) {
    QLRUserPreferences* group = mGroup;
    const QLRImportComptableInfos settings = mSettings;
    const CPFileSpec file = mFile;
    CPAssistantForm::End(success);
    if (success && group != nullptr)
        FinishPlanComptableImport(*group, settings, file);
}

void MakeComptaImportPlanComptableAssistantForm(QLRUserPreferences* group, CPCommandHandler* owner) {
    if (group == nullptr)
        return;
    QLRImportComptableInfos settings;
    group->GetImportComptableInfos(settings);
    (new QLRComptaImportPlanComptableAssistantForm(owner, group, settings))->Run(true);
}

// Reads the whole chart into memory, then applies it. In the text format the user first matches
// the file's columns to the fields; the other formats have a fixed layout and are checked
// directly.
void ImportPlanComptable(QLRUserPreferences& group, const QLRImportComptableInfos& settings, CPStream& file) {
    std::vector<CPComptaCompte> entries;
    if (settings.formatPlan == qlr_chart_format::kTexte) {
        CPComptaCompteStructure structure;
        CPImportDialog dialog(ImportText(11));
        CPTabCrStream text(file, false);
        const bool chosen = dialog.RunOverText(text, structure);
        // The dialog has read through the same file, so the position goes back to the start before
        // the format check and the reading begin.
        file.SetPosition(0, CPStream::kFromStart);
        if (!chosen)
            return;
        // The mapping points to the dialog, which must therefore stay alive until ReadEntries has
        // returned.
        CPImExDlgStructure columns(&dialog);
        if (!CanReadPlanComptable(settings, file, &columns))
            return;
        CPDialDialog reading(kImportTexts, 11, 0, 0);
        ReadEntries(settings, file, &columns, entries);
    } else {
        if (!CanReadPlanComptable(settings, file, nullptr)) {
            ShowWarningAlertRes(kImportTexts, 19);
            return;
        }
        ReadEntries(settings, file, nullptr, entries);
    }
    ImportEntries(group, settings, entries);
}

void FinishPlanComptableImport(QLRUserPreferences& group, const QLRImportComptableInfos& settings,
                               const CPFileSpec& file) {
    // Stored before the file is opened, so the choices are remembered even if the user then
    // cancels the column dialog or the file cannot be read.
    group.PutImportComptableInfos(settings);
    CPFileStream stream = CPFileStream::FromFileSpec(file);
    stream.Open(CPFileStream::kRead);
    ImportPlanComptable(group, settings, stream);
}

// ---- Export -----------------------------------------------------------------------------------

QLRComptaExportPlanComptableAssistantForm::QLRComptaExportPlanComptableAssistantForm(
    CPCommandHandler* owner, QLRUserPreferences* group, const QLRExportComptableInfos& settings)
    : CPAssistantForm(owner, ChartExportText(28)), mGroup(group), mSettings(settings) {}

CPAssistantFormPanel* QLRComptaExportPlanComptableAssistantForm::CreatePanel(std::uint16_t step) {
    return step == 1 ? new PlanExportPanel(this) : nullptr;
}

bool QLRComptaExportPlanComptableAssistantForm::GetNextStep(std::uint16_t& step) {
    return OneStepNext(step);
}

bool QLRComptaExportPlanComptableAssistantForm::GetPreviousStep(std::uint16_t&) {
    return false;
}

// Same order as the import's End: copy first, close, then work from the copies only.
void QLRComptaExportPlanComptableAssistantForm::End(bool success) {
    QLRUserPreferences* group = mGroup;
    const QLRExportComptableInfos settings = mSettings;
    CPAssistantForm::End(success);
    if (success && group != nullptr)
        FinishPlanComptableExport(*group, settings);
}

void MakeComptaExportPlanComptableAssistantForm(QLRUserPreferences* group, CPCommandHandler* owner) {
    if (group == nullptr)
        return;
    QLRExportComptableInfos settings;
    group->GetExportComptableInfos(settings);
    (new QLRComptaExportPlanComptableAssistantForm(owner, group, settings))->Run(true);
}

// All questions come before any change on disk, so cancelling the field dialog or the file choice
// leaves an existing file intact. The settings, however, are already stored in the group by then.
void FinishPlanComptableExport(QLRUserPreferences& group, const QLRExportComptableInfos& settings) {
    group.PutExportComptableInfos(settings);
    // The mapping refers to the dialog, so both live until the last line is written. Being
    // declared second, `columns` is destroyed first. For formats other than text both stay null,
    // and the writers are given a null mapping.
    std::unique_ptr<CPExportDialog> dialog;
    std::unique_ptr<CPImExStructure> columns;
    if (settings.formatPlan == qlr_chart_format::kTexte) {
        CPComptaCompteStructure structure;
        dialog = std::make_unique<CPExportDialog>(ChartExportText(32));
        dialog->UseEveryField(structure);
        if (!dialog->Run())
            return;
        columns = std::make_unique<CPImExDlgStructure>(dialog.get());
    }
    CPFileSpec file;
    bool replace = true;
    if (!ChooseSaveFile(ChartExportText(33), ChartExportText(34), nullptr, kChartTextType, file, replace, 0))
        return;

    // The order of gathering is the order in the file: third parties, VAT rates, open accounts,
    // then categories.
    std::vector<CPComptaCompte> entries;
    GatherSet<UserTiers>(group.GetTiersSet(), entries);
    GatherSet<TauxTVA>(group.GetTauxTVASet(), entries);
    // Accounts are not records of a set: each open one supplies its number from its own export
    // settings and its title from GetName. Accounts that are not open are left out.
    CPObjectArray_T<QLRCompte> comptes;
    group.GetOpenComptes(comptes);
    for (std::uint32_t i = 1; i <= comptes.GetCount(); ++i) {
        QLRCompte* compte = comptes.GetObjectAt(i);
        QLRExportComptableInfos own;
        compte->GetExportComptableInfos(own);
        CPPString name;
        static_cast<QLRCompteServices*>(compte)->GetName(name);
        entries.emplace_back(own.compteBanque.noCompte, name);
    }
    GatherSet<Categorie>(group.GetCategoriesSet(), entries);

    CPFileStream stream = CPFileStream::FromFileSpec(file);
    // An existing file is deleted and created anew, so nothing of a longer old chart can remain
    // after the new end, and the file gets the type and creator set here.
    if (stream.Exists())
        stream.Delete();
    stream.Create(kChartTextCreator, kChartTextType, true, false);
    stream.Open(CPFileStream::kWrite);
    // The header, the accounts and the end must be written in this order, with the same settings
    // and mapping throughout.
    WritePlanComptableHeader(settings, stream, columns.get());
    for (const CPComptaCompte& entry : entries)
        WritePlanComptableCompte(entry, settings, stream, columns.get());
    EndPlanComptableExport(settings, stream, columns.get());
    stream.Close();
}
