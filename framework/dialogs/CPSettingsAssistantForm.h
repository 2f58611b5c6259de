#pragma once
// An assistant over a copy of its owner's settings, its steps 1 to `steps` taken in order: the
// panels fill the copy, and the assistant hands it back to its owner once as it goes (also when
// closing throws), with success only when "Suite" or "Fin" on the last step ends it.

#include "framework/dialogs/CPAssistantForm.h"
#include "framework/dialogs/CPDialogOwner.h"

#include <cstdint>
#include <utility>

template <typename T>
class CPSettingsAssistantForm_T : public CPAssistantForm, public CPDialogOwned_T<T> {
public:
    CPSettingsAssistantForm_T(CPCommandHandler* windowOwner, ConstStringPtr title, CPDialogOwner_T<T>* owner,
                              std::int32_t request, std::uint16_t steps, T settings)
        : CPAssistantForm(windowOwner, title), CPDialogOwned_T<T>(owner, request), mSettings(std::move(settings)),
          mSteps(steps) {}

    void End(bool success) override {
        // The base deletes the form: the copy goes back from the stack.
        CPDialogOwnedStackReturn_T<T> back(this->GetDialogOwner(), mSettings, this->GetDialogRequest(), success);
        CPAssistantForm::End(success);
    }
    bool GetNextStep(std::uint16_t& step) override {
        if (step < 1 || step > mSteps)
            return false;
        step = step == mSteps ? assistant_form::kNoStep : static_cast<std::uint16_t>(step + 1);
        return true;
    }
    // Back from the first step ends the assistant without success.
    bool GetPreviousStep(std::uint16_t& step) override {
        if (step < 2 || step > mSteps)
            return false;
        --step;
        return true;
    }

    T& Settings() { return mSettings; }

protected:
    T mSettings;

private:
    std::uint16_t mSteps;
};
