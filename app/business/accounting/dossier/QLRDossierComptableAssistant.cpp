/*
 * Leads the user through four steps that gather the settings of the yearly accounting file. The
 * form holds a single settings record, filled from the group and given a default fiscal year when
 * it has none. The panels that have fields start them from that record and write them back only
 * when the user moves forward, so each step works on what the earlier ones left. CreatePanel links
 * step numbers to panels, and the function at the end builds the form and starts it.
 */
#include "app/business/accounting/dossier/QLRDossierComptableAssistant.h"

#include "documents/account/QLRAssistantSteps.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"

namespace {

constexpr std::int16_t kAssistantTexts = 650;

// The cover of the printed file takes its title and its year line from this same list, so
// renumbering its entries affects both.
CPPString AssistantText(std::int16_t index) {
    return CPPString::FromStringList(kAssistantTexts, index);
}

using DossierForm = QLRDossierComptableAssistantForm;

// Step 1: what must be done before the file is worth printing.
class PrealablesPanel : public QLRAssistantStepPanel {
public:
    // This step holds only text: it has nothing to save, so it keeps no pointer to the form and
    // doesn't override Act.
    explicit PrealablesPanel(DossierForm* form) : QLRAssistantStepPanel(form, 2 * kTextLine) {
        SetAssistantTitle(AssistantText(3));
        SetHeading(AssistantText(4));
        AddText(AssistantText(5), 2, 12);
        AddText(AssistantText(6), 2);
        AddText(AssistantText(7), 2, 12);
        AddText(AssistantText(8), 2);
    }
};

// Step 2: the fiscal year; "Suite" once both dates are there.
class ExercicePanel : public QLRAssistantStepPanel {
public:
    explicit ExercicePanel(DossierForm* form) : QLRAssistantStepPanel(form, 2 * kTextLine), mForm(form) {
        SetAssistantTitle(AssistantText(9));
        SetHeading(AssistantText(10));
        const QLRDossierComptableInfos& infos = form->Settings();
        new CPAssistantFormStaticText(this, 3, 10, 130, 10, 15, 17, AssistantText(11));
        // The date fields are kept as members because Act and UpdateNext read them later; the
        // static texts need no pointer once they are created.
        mDebut = new CPAssistantFormDateEditText(this, 14, 10, 70, 12, 1, 22, infos.debutExercice, 0, 0);
        new CPAssistantFormStaticText(this, 14, 20, 30, 12, 0, 17, AssistantText(12));
        mFin = new CPAssistantFormDateEditText(this, 14, 10, 70, 12, 1, 22, infos.finExercice, 0, 0);
        // Called here so that the button already matches the dates filled in from the settings. It
        // reads both fields, so it must stay after their creation.
        UpdateNext();
    }

protected:
    // The dates are copied to the settings only on the way forward; otherwise the settings keep
    // the dates they had.
    bool Act(CPFormViewItem*, bool next) override {
        if (next) {
            mForm->Settings().debutExercice = mDebut->GetDate();
            mForm->Settings().finExercice = mFin->GetDate();
        }
        return true;
    }
    void UpdateNext() override {
        // A date of 0 means an empty field. One date alone, say a start without an end, leaves the
        // button disabled.
        SetButtonState(assistant_form::kNextButton, mDebut->GetDate() != 0 && mFin->GetDate() != 0 ? 1 : 0);
    }

private:
    DossierForm* mForm;
    CPAssistantFormDateEditText* mDebut = nullptr;
    CPAssistantFormDateEditText* mFin = nullptr;
};

// Step 3: the accountant's firm and name, both optional.
class CabinetPanel : public QLRAssistantStepPanel {
public:
    explicit CabinetPanel(DossierForm* form) : QLRAssistantStepPanel(form, 2 * kTextLine), mForm(form) {
        SetAssistantTitle(AssistantText(13));
        SetHeading(AssistantText(14));
        const QLRDossierComptableInfos& infos = form->Settings();
        new CPAssistantFormStaticText(this, 8, 20, 130, 10, 16, 20, AssistantText(15));
        mCabinet = new CPAssistantFormEditText(this, 14, 5, 250, 19, 0, 22, infos.cabinet, true);
        new CPAssistantFormStaticText(this, 8, 20, 130, 10, 12, 20, AssistantText(16));
        mComptable = new CPAssistantFormEditText(this, 14, 5, 250, 19, 0, 22, infos.comptable, false);
        // The record keeps 31 and 63 characters: the fields take no more, so that what is typed
        // is what the file prints.
        mCabinet->LimitLength(static_cast<std::int16_t>(sizeof infos.cabinet - 1));
        // One byte of each field is the length of the Pascal string, hence the subtraction: 32
        // bytes hold 31 characters. Taking the size from the field itself keeps the limit right if
        // the record changes.
        mComptable->LimitLength(static_cast<std::int16_t>(sizeof infos.comptable - 1));
    }

protected:
    // Empty fields are stored as empty strings, and the cover then leaves out the corresponding
    // line.
    bool Act(CPFormViewItem*, bool next) override {
        if (next) {
            // The size has to be passed along with the field, because inside Keep the array is
            // only a pointer and sizeof would no longer give its capacity.
            Keep(mCabinet, mForm->Settings().cabinet, sizeof mForm->Settings().cabinet);
            Keep(mComptable, mForm->Settings().comptable, sizeof mForm->Settings().comptable);
        }
        return true;
    }

private:
    // The field's text, cut to what the record holds.
    static void Keep(CPAssistantFormEditText* field, unsigned char* to, std::size_t size) {
        // The text is read into a full-size buffer first and shortened while copying, so the
        // record's field can't overflow even if the control gives back more than its limit.
        Str255 text{};
        field->GetText(text, 255);
        CopyPString(to, text, static_cast<int>(size - 1));
    }

    DossierForm* mForm;
    CPAssistantFormEditText* mCabinet = nullptr;
    CPAssistantFormEditText* mComptable = nullptr;
};

// Step 4: the parts of the file and the employees' form; "Fin" prints.
class OptionsPanel : public QLRAssistantStepPanel {
public:
    explicit OptionsPanel(DossierForm* form) : QLRAssistantStepPanel(form, 2 * kTextLine), mForm(form) {
        SetAssistantTitle(AssistantText(17));
        SetHeading(AssistantText(18));
        // The boxes start from the stored options, so a user who changes nothing keeps the group's
        // choices.
        const QLRDossierComptableInfos& infos = form->Settings();
        mLetter = new CPAssistantFormCheckBox(this, 8, 20, 400, 10, 12, 20, AssistantText(19), infos.optionLetter);
        mPieces = new CPAssistantFormCheckBox(this, 8, 20, 400, 10, 6, 20, AssistantText(20), infos.optionListePieces);
        mTVA = new CPAssistantFormCheckBox(this, 8, 20, 400, 10, 6, 20, AssistantText(21), infos.optionModificationsTVA);
        AddText(AssistantText(22), 1, 16);
        // This option acts only together with the checklist: when that is off, GetPageRange gives
        // the employees' form no page, whatever is ticked here. The box itself stays independent
        // of the other one.
        mEmployes = new CPAssistantFormCheckBox(this, 8, 20, 400, 10, 6, 20, AssistantText(23), infos.optionEmployes);
        new CPAssistantFormStaticText(this, 2, 0, 0, 6, 0, 2 * kTextLine, AssistantText(24));
    }

protected:
    // All four options are written together, so a box the user has cleared replaces an earlier 1
    // with 0.
    bool Act(CPFormViewItem*, bool next) override {
        if (next) {
            QLRDossierComptableInfos& infos = mForm->Settings();
            infos.optionLetter = Checked(mLetter);
            infos.optionListePieces = Checked(mPieces);
            infos.optionModificationsTVA = Checked(mTVA);
            infos.optionEmployes = Checked(mEmployes);
        }
        return true;
    }

private:
    // Brings whatever non-zero value the box returns down to 1, so that the record holds only 0 or
    // 1.
    static std::uint8_t Checked(CPFormViewCheckBox* box) { return box->GetValue() != 0 ? 1 : 0; }

    DossierForm* mForm;
    CPAssistantFormCheckBox* mLetter = nullptr;
    CPAssistantFormCheckBox* mPieces = nullptr;
    CPAssistantFormCheckBox* mTVA = nullptr;
    CPAssistantFormCheckBox* mEmployes = nullptr;
};

}  // namespace

// The base starts from a blank record, which the group's stored settings then replace. Without a
// group the assistant still works, from the blank record and the default year.
QLRDossierComptableAssistantForm::QLRDossierComptableAssistantForm(
    QLRUserPreferences* group, CPDialogOwner_T<QLRDossierComptableInfos>* owner, std::int32_t context,
    CPCommandHandler* windowOwner)
    : CPSettingsAssistantForm_T(windowOwner, AssistantText(2), owner, context, kSteps, QLRDossierComptableInfos{}) {
    if (group != nullptr)
        group->GetDossierComptableInfos(mSettings);
    // The default applies only when both dates are missing; a single stored date is respected and
    // left for the user to complete. It is the calendar year before the current one: during 2024
    // it gives 1 January to 31 December 2023, so the second step opens with both dates filled in.
    if (mSettings.debutExercice == 0 && mSettings.finExercice == 0) {
        const auto year = static_cast<std::uint16_t>(GetCurrentYear() - 1);
        mSettings.debutExercice = MakeCPDate(1, 1, year);
        mSettings.finExercice = MakeCPDate(31, 12, year);
    }
}

// Steps count from 1, and the cases must cover the number of steps given to the base as kSteps. A
// panel reads the settings as it is constructed, so it shows what has been stored up to that
// moment. Any other number gives no panel.
CPAssistantFormPanel* QLRDossierComptableAssistantForm::CreatePanel(std::uint16_t step) {
    switch (step) {
    case 1:
        return new PrealablesPanel(this);
    case 2:
        return new ExercicePanel(this);
    case 3:
        return new CabinetPanel(this);
    case 4:
        return new OptionsPanel(this);
    default:
        return nullptr;
    }
}

QLRDossierComptableAssistantForm* MakeDossierComptableAssistantForm(
    QLRUserPreferences* group, CPDialogOwner_T<QLRDossierComptableInfos>* owner, std::int32_t context,
    CPCommandHandler* windowOwner) {
    auto* form = new QLRDossierComptableAssistantForm(group, owner, context, windowOwner);
    // The form is already started when the caller receives it, so the caller must not run it a
    // second time.
    form->Run(true);
    return form;
}
