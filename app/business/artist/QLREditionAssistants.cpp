/*
 * Builds the one-panel assistants that ask for a period and a sort before an edition is previewed.
 * The form loads the group's stored settings over the defaults, then creates a panel that shows
 * them; "Suite" writes the panel's dates and sort back into those same settings. One template
 * serves the three assistants: its number is both the string list of the texts and the key to the
 * table of sort choices.
 */
#include "app/business/artist/QLREditionAssistants.h"

#include "documents/account/QLRAssistantSteps.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/CPPString.h"

#include <vector>

namespace {

constexpr std::int16_t kEditionTitle = 2;
constexpr std::int16_t kEditionPanelTitle = 3;
constexpr std::int16_t kEditionPanelText = 4;
constexpr std::int16_t kEditionPeriod = 5;
constexpr std::int16_t kEditionFrom = 6;
constexpr std::int16_t kEditionUpto = 7;
constexpr std::int16_t kEditionSort = 8;
constexpr std::int16_t kEditionFirstChoice = 9;
// The panel's text takes two lines.
constexpr std::int16_t kEditionHeading = 36;

template <std::int16_t kTexts>
class EditionAssistantPanel : public QLRAssistantStepPanel {
public:
    explicit EditionAssistantPanel(QLRUserEditionAssistantForm_T<kTexts>* form)
        : QLRAssistantStepPanel(form, kEditionHeading), mForm(form) {
        using Form = QLRUserEditionAssistantForm_T<kTexts>;
        // The panel works on the form's own settings by reference, so a change made here is in
        // them before any button is pressed.
        const QLREditionAssistantKind& kind = Form::kKind;
        QLRLivreComptesInfos& infos = form->Settings();
        SetAssistantTitle(Res(kEditionPanelTitle));
        SetHeading(Res(kEditionPanelText));
        // The settings are shared by the three assistants, so the stored sort may be one this
        // panel lacks. A stored 2 is unknown to list 662 and becomes 7 here; for 663 and 664 the
        // value stays as it is and the radio buttons below deal with it.
        bool known = false;
        for (std::int16_t choice = 0; choice < kind.choices; ++choice)
            known = known || infos.type == kind.types[choice];
        if (!known && kind.firstForUnknown)
            infos.type = kind.types[0];
        new CPAssistantFormStaticText(this, 2, 0, 0, 10, 0, 18, Res(kEditionPeriod));
        new CPAssistantFormStaticText(this, 3, 0, 90, 10, 10, 17, Res(kEditionFrom));
        mDebut = new CPAssistantFormDateEditText(this, 3, 90, 70, 12, 1, 22, infos.debut, 1, 1);
        new CPAssistantFormStaticText(this, 3, 180, 80, 12, 0, 17, Res(kEditionUpto));
        mFin = new CPAssistantFormDateEditText(this, 3, 250, 70, 12, 1, 22, infos.fin, 0, 0);
        new CPAssistantFormStaticText(this, 2, 0, 0, 10, 15, 18, Res(kEditionSort));
        bool on = false;
        // Exactly one button ends up on. With types 2 and 1 and a stored 8, the first does not
        // match and the second is taken as the last resort; with a stored 2 the first is on, which
        // keeps the second off.
        for (std::int16_t choice = 0; choice < kind.choices; ++choice) {
            // The last choice takes a sort that no other one names.
            const bool mine = infos.type == kind.types[choice] || (!on && choice == kind.choices - 1);
            on = on || mine;
            mChoices.push_back(new CPAssistantFormRadioBtn(this, 2, 0, 200, 10, 8, 20,
                                                           Res(static_cast<std::int16_t>(kEditionFirstChoice + choice)),
                                                           1, mine ? 1 : 0));
        }
        // The choices' labels start at item 9 and the closing text comes right after them: item 12
        // for three choices, 11 for two.
        new CPAssistantFormStaticText(this, 2, 0, 150, 6, 0, 18, Res(kind.closing));
        // Must come after both date fields are created, since it reads them to set the button's
        // first state.
        UpdateNext();
    }

protected:
    bool Act(CPFormViewItem*, bool next) override {
        // Leaving other than by "Suite" is accepted without copying the fields into the settings.
        if (!next)
            return true;
        QLRLivreComptesInfos& infos = mForm->Settings();
        infos.debut = mDebut->GetDate();
        infos.fin = mFin->GetDate();
        const QLREditionAssistantKind& kind = QLRUserEditionAssistantForm_T<kTexts>::kKind;
        // The buttons were added in the order of kind.types, so a button's index gives its sort
        // value. A stored sort that no choice names is thus replaced by the last choice's value
        // unless the user picks another.
        for (std::size_t choice = 0; choice < mChoices.size(); ++choice) {
            if (mChoices[choice]->GetValue() != 0) {
                infos.type = kind.types[choice];
                break;
            }
        }
        return true;
    }
    void UpdateNext() override {
        // A date of 0 counts as missing, and "Suite" stays off until both are there.
        SetButtonState(assistant_form::kNextButton, mDebut->GetDate() != 0 && mFin->GetDate() != 0 ? 1 : 0);
    }

private:
    static CPPString Res(std::int16_t index) { return CPPString::FromStringList(kTexts, index); }

    QLRUserEditionAssistantForm_T<kTexts>* mForm;
    CPAssistantFormDateEditText* mDebut = nullptr;
    CPAssistantFormDateEditText* mFin = nullptr;
    std::vector<CPAssistantFormRadioBtn*> mChoices;
};

}  // namespace

// Rights: "Mois" 7, "Diffuseur" 8, "Activité" 1; income and expenses: "Mois" 2, "Activité" 1.
template <>
const QLREditionAssistantKind QLRUserEditionAssistantForm_T<662>::kKind{662, {7, 8, 1}, 3, 12, true};
// The third type only fills the array: with two choices, no loop reaches it.
template <>
const QLREditionAssistantKind QLRUserEditionAssistantForm_T<663>::kKind{663, {2, 1, 0}, 2, 11, false};
template <>
const QLREditionAssistantKind QLRUserEditionAssistantForm_T<664>::kKind{664, {2, 1, 0}, 2, 11, false};

template <std::int16_t kTexts>
QLRUserEditionAssistantForm_T<kTexts>::QLRUserEditionAssistantForm_T(QLRUserPreferences* group,
                                                                     CPDialogOwner_T<QLRLivreComptesInfos>* owner,
                                                                     std::int32_t request,
                                                                     CPCommandHandler* windowOwner)
    : CPSettingsAssistantForm_T<QLRLivreComptesInfos>(windowOwner, CPPString::FromStringList(kTexts, kEditionTitle),
                                                      owner, request, 1, QLRLivreComptesInfos{}) {
    // The panel ends with "Cliquez sur Suite pour générer un aperçu de l'édition".
    mSuiteOnLastStep = true;
    // Without a group the defaults stay. The settings must be loaded before the form runs, because
    // the panel reads them as it is built.
    if (group != nullptr)
        group->GetLivreComptesInfos(this->mSettings);
}

template <std::int16_t kTexts>
CPAssistantFormPanel* QLRUserEditionAssistantForm_T<kTexts>::CreatePanel(std::uint16_t step) {
    return step == 1 ? new EditionAssistantPanel<kTexts>(this) : nullptr;
}

// These match the extern declarations in the header, which keep other files from instantiating the
// template themselves. A further list number needs its own kKind above, a line here and one there.
template class QLRUserEditionAssistantForm_T<662>;
template class QLRUserEditionAssistantForm_T<663>;
template class QLRUserEditionAssistantForm_T<664>;
