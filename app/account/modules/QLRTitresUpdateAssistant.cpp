/*
 * Runs a one-step assistant that asks how a securities account should be updated, then has the
 * module do it. The form runs from its own constructor and creates a single panel, whose choices
 * depend on whether automatic update is already on. Moving forward stores the chosen action in the
 * form, and End passes it to the module only on success.
 */
#include "app/account/modules/QLRTitresUpdateAssistant.h"

#include "app/account/modules/QLRCompteTitres.h"
#include "documents/account/QLRAssistantSteps.h"
#include "framework/foundation/text/CPPString.h"

namespace {

constexpr std::int16_t kUpdateTexts = 439;

CPPString UpdateText(std::int16_t index) {
    return CPPString::FromStringList(kUpdateTexts, index);
}

// A missing control counts as unchecked, so Chosen can test controls without checking for null
// first.
bool IsChecked(CPControl* control) {
    return control != nullptr && control->GetValue() != 0;
}

class TitresUpdatePanel : public QLRAssistantStepPanel {
public:
    explicit TitresUpdatePanel(QLRTitresUpdateAssistantForm& form) : QLRAssistantStepPanel(&form), mForm(form) {
        // Read once and kept, so Chosen interprets the controls by the same branch that created
        // them.
        form.GetModule().GetPrefs(mPrefs);
        SetHeading(UpdateText(2).GetPtr());
        AddText(UpdateText(3).GetPtr(), 2);
        AddText(UpdateText(4).GetPtr(), 3, 6);
        if (mPrefs.autoUpdate != 0) {
            AddText(UpdateText(10).GetPtr(), 3, 6);
            // Choices 0 to 3 take texts 11 to 14, in the order of kLinked in Chosen; the first
            // starts selected.
            for (std::int16_t i = 0; i < 4; ++i)
                mChoices[i] = Radio(static_cast<std::int16_t>(11 + i), i == 0);
        } else {
            AddText(UpdateText(5).GetPtr(), 2, 6);
            mChoices[0] = Radio(6, true);
            mChoices[1] = Radio(7, false);
            AddText(UpdateText(8).GetPtr(), 3, 6);
            mLink = new CPAssistantFormCheckBox(this, 8, 20, 360, 10, 4, 20, UpdateText(9).GetPtr(), 0);
        }
    }

protected:
    bool Act(CPFormViewItem*, bool next) override {
        // Leaving the panel any other way stores no action.
        if (next)
            mForm.SetChosenAction(Chosen());
        return true;
    }

private:
    CPAssistantFormRadioBtn* Radio(std::int16_t text, bool on) {
        return new CPAssistantFormRadioBtn(this, 8, 20, 400, 10, 4, 20, UpdateText(text).GetPtr(), 1, on ? 1 : 0);
    }

    std::int16_t Chosen() const {
        using namespace qlr_titres_update;
        if (mPrefs.autoUpdate != 0) {
            static constexpr std::int16_t kLinked[] = {kUpdate, kOpen, kReadLinked, kStop};
            for (int i = 0; i < 4; ++i)
                if (IsChecked(mChoices[i]))
                    return kLinked[i];
            return 0;
        }
        const std::int16_t action = IsChecked(mChoices[0]) ? kCreate : kRead;
        // Ticking the link box moves to the next action number, so each linked action must
        // directly follow its plain one: kCreate with the box ticked gives kCreate + 1.
        return static_cast<std::int16_t>(action + (IsChecked(mLink) ? 1 : 0));
    }

    QLRTitresUpdateAssistantForm& mForm;
    QLRCompteTitresPrefs mPrefs;
    CPAssistantFormRadioBtn* mChoices[4]{};
    CPAssistantFormCheckBox* mLink = nullptr;
};

}  // namespace

QLRTitresUpdateAssistantForm::QLRTitresUpdateAssistantForm(QLRCompteTitres& module)
    : CPAssistantForm(&module, UpdateText(1).GetPtr()), mModule(module) {
    // The panel's constructor calls GetModule, so mModule must be set before the form runs.
    Run(true);
}

CPAssistantFormPanel* QLRTitresUpdateAssistantForm::CreatePanel(std::uint16_t step) {
    return step == 1 ? new TitresUpdatePanel(*this) : nullptr;
}

bool QLRTitresUpdateAssistantForm::GetNextStep(std::uint16_t& step) {
    if (step != 1)
        return false;
    // Step 1 is also the last, so going forward from it leads to no further panel.
    step = assistant_form::kNoStep;
    return true;
}

bool QLRTitresUpdateAssistantForm::GetPreviousStep(std::uint16_t&) {
    return false;
}

void QLRTitresUpdateAssistantForm::End(bool success) {
    // Both are copied to locals because the form's members can't be read once the base's End has
    // returned.
    QLRCompteTitres& module = mModule;
    const std::int16_t action = mAction;
    // The assistant is gone after this.
    CPAssistantForm::End(success);
    if (success)
        module.DoUpdateAction(action);
}
