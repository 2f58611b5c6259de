/*
 * Asks for the settings of the four printed reports (fees, categories, third parties, VAT) with a
 * single panel shared by all of them. A constant per report gives its texts, its optional two-way
 * choice and the group's getter for the stored settings. The form loads those settings first, the
 * panel shows them, and going forward writes the entries back into the form. The Make functions at
 * the end pair each constant with its form type and run it.
 */
#include "app/business/reports/QLRReportAssistants.h"

#include "documents/account/QLRAssistantSteps.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/CPPString.h"

namespace {

// The fees report offers no choice: its member pointer is null, so the panel never looks up the
// three choice texts, left at 0.
constexpr QLRReportAssistantKind<QLRHonorairesReportInfos> kHonorairesAssistant{
    656, 2, 3, 72, 4, 5, 6, 0, 0, 0, 10, nullptr, false, &QLRUserPreferences::GetHonorairesReportInfos};
constexpr QLRReportAssistantKind<QLRCategoriesReportInfos> kCategoriesAssistant{
    652, 2, 3, 36, 4, 5, 6, 7, 8, 9, 13, &QLRCategoriesReportInfos::datePointage, false,
    &QLRUserPreferences::GetCategoriesReportInfos};
constexpr QLRReportAssistantKind<QLRTiersReportInfos> kTiersAssistant{
    653, 2, 3, 36, 4, 5, 6, 7, 8, 9, 13, &QLRTiersReportInfos::datePointage, false,
    &QLRUserPreferences::GetTiersReportInfos};
// Here the first button stands for a byte of 1, hence true; for categories and third parties the
// second button does.
constexpr QLRReportAssistantKind<QLRTVAReportInfos> kTVAAssistant{
    655, 2, 3, 36, 4, 5, 6, 10, 11, 12, 13, &QLRTVAReportInfos::sortByDateTva, true,
    &QLRUserPreferences::GetTVAReportInfos};

template <typename Infos>
class ReportAssistantPanel : public QLRAssistantStepPanel {
public:
    // Builds the items from top to bottom, with the form's settings as starting values, so the
    // form must have loaded them before. Res reads mForm, which is why mForm is set before the
    // body runs.
    explicit ReportAssistantPanel(QLRReportAssistantForm_T<Infos>* form)
        : QLRAssistantStepPanel(form, form->Kind().descriptionHeight), mForm(form) {
        const QLRReportAssistantKind<Infos>& kind = form->Kind();
        const Infos& infos = form->Settings();
        SetAssistantTitle(Res(kind.title));
        SetHeading(Res(kind.description));
        new CPAssistantFormStaticText(this, 2, 0, 0, 10, 15, 17, Res(kind.period));
        new CPAssistantFormStaticText(this, 3, 10, 90, 10, 15, 17, Res(kind.from));
        mDebut = new CPAssistantFormDateEditText(this, 14, 10, 70, 12, 1, 22, infos.debut, 0, 0);
        new CPAssistantFormStaticText(this, 14, 20, 70, 12, 0, 17, Res(kind.upto));
        mFin = new CPAssistantFormDateEditText(this, 14, 10, 70, 12, 1, 22, infos.fin, 0, 0);
        if (kind.byte != nullptr) {
            new CPAssistantFormStaticText(this, 2, 0, 20, 10, 20, 17, Res(kind.choice));
            const bool set = infos.*kind.byte != 0;
            // With byFirst false, a stored 1 turns the second button on; with byFirst true, the
            // first. Act reads back the same button, so a choice left alone keeps its value.
            const bool firstOn = kind.byFirst ? set : !set;
            mFirst = new CPAssistantFormRadioBtn(this, 2, 10, 0, 10, 10, 20, Res(kind.firstChoice), 1, firstOn ? 1 : 0);
            mSecond =
                new CPAssistantFormRadioBtn(this, 2, 10, 0, 10, 10, 20, Res(kind.secondChoice), 1, firstOn ? 0 : 1);
        }
        new CPAssistantFormStaticText(this, 2, 0, 0, 6, 0, 18, Res(kind.generate));
        // Sets the button's starting state; it reads both date fields, so they must exist by now.
        UpdateNext();
    }

protected:
    // Going back copies nothing and is always accepted; the form's settings change on the way
    // forward alone.
    bool Act(CPFormViewItem*, bool next) override {
        if (!next)
            return true;
        const QLRReportAssistantKind<Infos>& kind = mForm->Kind();
        Infos& infos = mForm->Settings();
        infos.debut = mDebut->GetDate();
        infos.fin = mFin->GetDate();
        // The reports read the group's professional accounts.
        infos.whichComptes = 1;
        // Same test as in the constructor: without a choice both buttons are null.
        if (kind.byte != nullptr)
            infos.*kind.byte = (kind.byFirst ? mFirst : mSecond)->GetValue() != 0 ? 1 : 0;
        return true;
    }
    void UpdateNext() override {
        // A date of 0 counts as not filled in, and both dates are needed to go on.
        SetButtonState(assistant_form::kNextButton, mDebut->GetDate() != 0 && mFin->GetDate() != 0 ? 1 : 0);
    }

private:
    CPPString Res(std::int16_t index) const { return CPPString::FromStringList(mForm->Kind().texts, index); }

    QLRReportAssistantForm_T<Infos>* mForm;
    CPAssistantFormDateEditText* mDebut = nullptr;
    CPAssistantFormDateEditText* mFin = nullptr;
    CPAssistantFormRadioBtn* mFirst = nullptr;
    CPAssistantFormRadioBtn* mSecond = nullptr;
};

// Form has to be named by the caller, while Infos is deduced from both kind and owner: a constant
// paired with an owner for another report does not compile.
template <typename Form, typename Infos>
Form* RunReportAssistant(const QLRReportAssistantKind<Infos>& kind, QLRUserPreferences* group,
                         CPDialogOwner_T<Infos>* owner, std::int32_t context, CPCommandHandler* windowOwner) {
    auto* form = new Form(kind, group, owner, context, windowOwner);
    // The form is made with new and handed back after Run; nothing here deletes it.
    form->Run(true);
    return form;
}

}  // namespace

template <typename Infos>
QLRReportAssistantForm_T<Infos>::QLRReportAssistantForm_T(const QLRReportAssistantKind<Infos>& kind,
                                                          QLRUserPreferences* group, CPDialogOwner_T<Infos>* owner,
                                                          std::int32_t context, CPCommandHandler* windowOwner)
    : CPSettingsAssistantForm_T<Infos>(windowOwner, CPPString::FromStringList(kind.texts, kind.title), owner, context,
                                       1, Infos{}),
      mKind(kind) {
    // The panel ends with "Cliquez sur Suite pour générer un aperçu".
    this->mSuiteOnLastStep = true;
    // Replaces the default settings given to the base with the group's stored ones; without a
    // group the defaults stay.
    if (group != nullptr)
        (group->*kind.stored)(this->mSettings);
}

template <typename Infos>
CPAssistantFormPanel* QLRReportAssistantForm_T<Infos>::CreatePanel(std::uint16_t step) {
    // Step 1 is the sole step, and any other number gets no panel.
    return step == 1 ? new ReportAssistantPanel<Infos>(this) : nullptr;
}

// The template's members are defined in this file, so other files can link only to the types
// instantiated here. These lines must stay below the definitions, and a report with a new settings
// type needs its own.
template class QLRReportAssistantForm_T<QLRHonorairesReportInfos>;
template class QLRReportAssistantForm_T<QLRCategoriesReportInfos>;
template class QLRReportAssistantForm_T<QLRTiersReportInfos>;
template class QLRReportAssistantForm_T<QLRTVAReportInfos>;

// The owner is typed on the report's settings, like the constant; context and windowOwner go to
// the form unchanged.
QLRHonorairesReportAssistantForm* MakeHonorairesReportAssistantForm(
    QLRUserPreferences* group, CPDialogOwner_T<QLRHonorairesReportInfos>* owner, std::int32_t context,
    CPCommandHandler* windowOwner) {
    return RunReportAssistant<QLRHonorairesReportAssistantForm>(kHonorairesAssistant, group, owner, context,
                                                                windowOwner);
}

QLRCategoriesReportAssistantForm* MakeCategoriesReportAssistantForm(
    QLRUserPreferences* group, CPDialogOwner_T<QLRCategoriesReportInfos>* owner, std::int32_t context,
    CPCommandHandler* windowOwner) {
    return RunReportAssistant<QLRCategoriesReportAssistantForm>(kCategoriesAssistant, group, owner, context,
                                                                windowOwner);
}

QLRTiersReportAssistantForm* MakeTiersReportAssistantForm(QLRUserPreferences* group,
                                                          CPDialogOwner_T<QLRTiersReportInfos>* owner,
                                                          std::int32_t context, CPCommandHandler* windowOwner) {
    return RunReportAssistant<QLRTiersReportAssistantForm>(kTiersAssistant, group, owner, context, windowOwner);
}

QLRTVAReportAssistantForm* MakeTVAReportAssistantForm(QLRUserPreferences* group,
                                                      CPDialogOwner_T<QLRTVAReportInfos>* owner, std::int32_t context,
                                                      CPCommandHandler* windowOwner) {
    return RunReportAssistant<QLRTVAReportAssistantForm>(kTVAAssistant, group, owner, context, windowOwner);
}
