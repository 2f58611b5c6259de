/*
 * Builds the step-by-step dialogs around exchange rates: one gathers the options of a rate update,
 * one reports how it went, one picks the currency a group is converted to. Each form makes its
 * pages in CreatePanel and orders them with GetNextStep and GetPreviousStep, while the pages write
 * the choices into the form from Act. When an update form ends, its parameters go back to the
 * updater's DialogReturned, which starts the update or ends the updater. The conversion form has
 * no updater to answer and calls the document itself from End.
 */
#include "app/services/currencies/QLRDevisesAssistants.h"

#include "documents/account/QLRAssistantSteps.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/text/CPPString.h"

namespace {

// Ids of the string lists that hold the page texts. The bare numbers passed below are positions in
// these lists, so reordering a list changes what the pages say.
constexpr std::int16_t kUpdateTexts = 425;
constexpr std::int16_t kConvertTexts = 426;
// The currency with this id is left out of the conversion's pop-up.
constexpr std::int16_t kGroupMainDevise = 1;

CPPString UpdateText(std::int16_t index) {
    return CPPString::FromStringList(kUpdateTexts, index);
}

class DevisesWelcomePanel : public QLRAssistantStepPanel {
public:
    explicit DevisesWelcomePanel(QLRUserDevisesUpdateAssistantForm* form) : QLRAssistantStepPanel(form, 2 * kTextLine), mForm(form) {
        SetAssistantTitle(UpdateText(45));
        SetHeading(UpdateText(46));
        AddText(UpdateText(47), 1);
        // Both boxes start from the form's parameters rather than from fixed values, so a page
        // built again shows what Act last stored.
        mAll = new CPAssistantFormCheckBox(this, 8, 20, 400, 10, 6, 20, UpdateText(48), form->Params().importerToutes);
        AddText(UpdateText(49), 3, 20);
        mTrace = new CPAssistantFormCheckBox(this, 8, 20, 400, 10, 6, 20, UpdateText(50), form->Params().genererJournal);
        AddText(UpdateText(51), 1, 30);
    }

protected:
    // Runs for either box and for the buttons, so it stores both states each time, but treats the
    // journal box specially: ticking it counts only once a file has been chosen.
    bool Act(CPFormViewItem* item, bool) override {
        QLRUserDevisesUpdateParams& params = mForm->Params();
        params.importerToutes = mAll->GetValue() != 0 ? 1 : 0;
        const std::uint8_t checked = mTrace->GetValue() != 0 ? 1 : 0;
        // Comparing with the stored value opens the file dialog only when the box has really
        // changed. With 0 stored, a tick gives checked = 1 and asks for a file; any later call
        // finds 1 on both sides and asks nothing.
        if (item == mTrace && checked != params.genererJournal) {
            if (checked != 0) {
                CPFileSpec chosen;
                bool replace = true;
                const bool picked = ChooseSaveFile(UpdateText(52).GetPtr(), UpdateText(53).GetPtr(), nullptr,
                                                   FourCC("TEXT"), chosen, replace, 0);
                // A cancelled dialog leaves fichierJournal as it was and genererJournal at 0, so
                // the flag is 1 only with a file picked.
                if (picked)
                    params.fichierJournal = chosen;
                params.genererJournal = picked ? 1 : 0;
            } else {
                params.genererJournal = 0;
            }
            // Brings the box back in line with the parameter: after a cancelled dialog the tick
            // just made is removed. Without this the page would show a journal that the run does
            // not write.
            mTrace->SetValue(params.genererJournal);
        }
        return true;
    }

private:
    // Back pointer to the form that created this page in CreatePanel; the choices live there, not
    // in the page, and so outlast it.
    QLRUserDevisesUpdateAssistantForm* mForm;
    CPAssistantFormCheckBox* mAll = nullptr;
    CPAssistantFormCheckBox* mTrace = nullptr;
};

class DevisesConditionsPanel : public QLRAssistantStepPanel {
public:
    // Text only, with nothing to store, so it needs neither Act nor the form's own type.
    explicit DevisesConditionsPanel(CPAssistantForm* form) : QLRAssistantStepPanel(form, 2 * kTextLine) {
        SetAssistantTitle(UpdateText(54));
        SetHeading(UpdateText(55));
        for (std::int16_t index = 56; index <= 59; ++index)
            AddText(UpdateText(index), 3, 12);
    }
};

// The error's page or the end's: "Suite" asks for the currency list.
class DevisesResultPanel : public QLRAssistantStepPanel {
public:
    explicit DevisesResultPanel(QLRUserDevisesUpdateAssistantForm* form) : QLRAssistantStepPanel(form, 2 * kTextLine), mForm(form) {
        // The outcome is read once, while the page is built, so echec and message must be final
        // before the form is created. With echec at 1 the page uses texts 64 and 66 and the run's
        // own message; at 0 it uses 61, 62 and 63.
        const bool failed = form->Params().echec != 0;
        SetAssistantTitle(UpdateText(failed ? 64 : 61));
        SetHeading(UpdateText(failed ? 66 : 62));
        if (failed)
            AddText(form->Params().message, 4);
        else
            AddText(UpdateText(63), 2);
    }

protected:
    // Only going forward sets voirListe; it then travels back to the updater with the other
    // parameters when the form ends.
    bool Act(CPFormViewItem*, bool next) override {
        if (next)
            mForm->Params().voirListe = 1;
        return true;
    }

private:
    QLRUserDevisesUpdateAssistantForm* mForm;
};

class ConvertDeviseWelcomePanel : public QLRAssistantStepPanel {
public:
    explicit ConvertDeviseWelcomePanel(QLRUserConvertDeviseAssistantForm* form)
        : QLRAssistantStepPanel(form, 3 * kTextLine), mForm(form) {
        SetAssistantTitle(CPPString::FromStringList(kConvertTexts, 2));
        SetHeading(CPPString::FromStringList(kConvertTexts, 3));
        AddText(CPPString::FromStringList(kConvertTexts, 4), 2);
        mDevises = new CPAssistantFormPopUp(this, 8, 20, 200, 10, 10, 20);
        CPResourceSet* devises = form->GetDocument()->GetDevisesSet();
        // Set indexes start at 1. The main currency is skipped, so menu positions and set indexes
        // drift apart: ids 1, 5 and 7 in that order give a menu of two items, 5 at position 1 and
        // 7 at position 2. This is why Act looks the choice up by name and not by position.
        for (std::int32_t index = 1; index <= devises->CountResources(); ++index) {
            const std::int16_t id = devises->GetIDAt(index, true);
            if (id == kGroupMainDevise)
                continue;
            Str255 name;
            devises->GetName(id, name);
            mDevises->GetMenu()->AppendItem(name, true, false, false);
        }
        // Selects the first item, or 0 when the group has no other currency; UpdateNext and Act
        // both take 0 as nothing chosen.
        mDevises->SetValue(mDevises->GetMenu()->CountItems() > 0 ? 1 : 0);
        mConverted = new CPAssistantFormCheckBox(this, 8, 20, 400, 10, 10, 20, CPPString::FromStringList(kConvertTexts, 5),
                                                 form->mUseConverted);
        AddText(CPPString::FromStringList(kConvertTexts, 6), 3, 12);
    }

protected:
    bool Act(CPFormViewItem*, bool next) override {
        // Going back needs no valid choice and stores nothing.
        if (!next)
            return true;
        if (mDevises->GetValue() <= 0)
            return false;
        Str255 name;
        mDevises->GetSelectedText(name);
        CPResourceSet* devises = mForm->GetDocument()->GetDevisesSet();
        // The name is the only tie between the menu and the set, so it is checked again before its
        // id is asked for.
        if (!devises->ExistsNamed(name))
            return false;
        // Setting the code is what allows End to convert: it stays 0 until this page has been
        // accepted.
        mForm->mCode = mForm->GetDocument()->GetDeviseCode(devises->GetIDByName(name));
        mForm->mUseConverted = mConverted->GetValue() != 0 ? 1 : 0;
        return true;
    }
    // Keeps the button off while the menu is empty; Act repeats the test for itself.
    void UpdateNext() override { SetButtonState(assistant_form::kNextButton, mDevises->GetValue() > 0 ? 1 : 0); }

private:
    QLRUserConvertDeviseAssistantForm* mForm;
    CPAssistantFormPopUp* mDevises = nullptr;
    CPAssistantFormCheckBox* mConverted = nullptr;
};

}  // namespace

QLRUserDevisesUpdateAssistantForm::QLRUserDevisesUpdateAssistantForm(
    QLRUserPreferences* document, CPDialogOwner_T<QLRUserDevisesUpdateParams>* owner, std::int32_t request,
    CPCommandHandler* windowOwner, const QLRUserDevisesUpdateParams& params)
    : CPAssistantForm(windowOwner, UpdateText(44)), CPDialogOwned_T<QLRUserDevisesUpdateParams>(owner, request),
      mParams(params), mDocument(document) {}

void QLRUserDevisesUpdateAssistantForm::End(bool success) {
    // Handed back when it goes, also when closing throws; the base deletes the form.
    CPDialogOwnedStackReturn_T<QLRUserDevisesUpdateParams> back(GetDialogOwner(), mParams, GetDialogRequest(), success);
    CPAssistantForm::End(success);
}

// Steps count from 1. A null result means there is no page for that step, so a new page needs a
// case here and a place in both step methods below.
CPAssistantFormPanel* QLRUserDevisesUpdateAssistantForm::CreatePanel(std::uint16_t step) {
    switch (step) {
    case 1:
        return new DevisesWelcomePanel(this);
    case 2:
        return new DevisesConditionsPanel(this);
    default:
        return nullptr;
    }
}

// Moves 1 to 2 and 2 to kNoStep, which marks the end. Any other step returns false and is left
// untouched.
bool QLRUserDevisesUpdateAssistantForm::GetNextStep(std::uint16_t& step) {
    if (step != 1 && step != 2)
        return false;
    step = step == 1 ? 2 : assistant_form::kNoStep;
    return true;
}

bool QLRUserDevisesUpdateAssistantForm::GetPreviousStep(std::uint16_t& step) {
    if (step != 2)
        return false;
    step = 1;
    return true;
}

// Replaces the two option pages with the single result page; End is inherited, so the result goes
// back to the owner by the same path, under the request given at construction.
CPAssistantFormPanel* QLRUserDevisesUpdateParamsAssistantForm::CreatePanel(std::uint16_t step) {
    return step == 1 ? new DevisesResultPanel(this) : nullptr;
}

bool QLRUserDevisesUpdateParamsAssistantForm::GetNextStep(std::uint16_t& step) {
    if (step != 1)
        return false;
    step = assistant_form::kNoStep;
    return true;
}

bool QLRUserDevisesUpdateParamsAssistantForm::GetPreviousStep(std::uint16_t&) {
    return false;
}

QLRUserConvertDeviseAssistantForm::QLRUserConvertDeviseAssistantForm(QLRUserPreferences* document,
                                                                     CPCommandHandler* windowOwner)
    : CPAssistantForm(windowOwner, CPPString::FromStringList(kConvertTexts, 1)), mDocument(document) {}

// Closes the form first, then converts, and only on success with a document and a code; a form
// left early has code 0 or no success and changes nothing.
void QLRUserConvertDeviseAssistantForm::End(bool success) {
    // From here on only these locals may be used: after the base's End no member can be read,
    // mDocument included.
    QLRUserPreferences* document = mDocument;
    const OSType code = mCode;
    const bool open = mUseConverted != 0;
    // The base deletes the form: what the conversion needs is kept first.
    CPAssistantForm::End(success);
    if (success && document != nullptr && code != 0)
        document->ConvertToDevise(code, open);
}

CPAssistantFormPanel* QLRUserConvertDeviseAssistantForm::CreatePanel(std::uint16_t step) {
    return step == 1 ? new ConvertDeviseWelcomePanel(this) : nullptr;
}

bool QLRUserConvertDeviseAssistantForm::GetNextStep(std::uint16_t& step) {
    if (step != 1)
        return false;
    step = assistant_form::kNoStep;
    return true;
}

bool QLRUserConvertDeviseAssistantForm::GetPreviousStep(std::uint16_t&) {
    return false;
}

// The updater may already be gone when Run returns, since leaving the assistant can make it delete
// itself. It must not be touched after that call.
void MakeDevisesUpdateAssistantForm(QLRUserDevisesUpdater& updater, CPBrowserTarget* webView) {
    // Set before the form runs, because a successful end starts the update, which reads the web
    // view from the updater.
    updater.SetWebView(webView);
    (new QLRUserDevisesUpdateAssistantForm(updater.GetDocument(), &updater, devises_event::kUpdate,
                                           updater.GetWindowOwner()))
        ->Run(true);
}

// The parameters are given to the form at construction because the result page reads echec and
// message as soon as it is built.
void MakeDevisesUpdateParamsAssistantForm(QLRUserDevisesUpdater& updater, const QLRUserDevisesUpdateParams& params) {
    (new QLRUserDevisesUpdateParamsAssistantForm(updater.GetDocument(), &updater, devises_event::kResult,
                                                 updater.GetWindowOwner(), params))
        ->Run(false);
}

QLRUserConvertDeviseAssistantForm* MakeConvertDeviseAssistantForm(QLRUserPreferences* document,
                                                                  CPCommandHandler* windowOwner) {
    auto* form = new QLRUserConvertDeviseAssistantForm(document, windowOwner);
    form->Run(true);
    return form;
}

void QLRDevisesUpdaterWithResult::ShowResult(const QLRUserDevisesUpdateParams& params) {
    MakeDevisesUpdateParamsAssistantForm(*this, params);
}

void QLRDevisesUpdaterWithResult::DialogReturned(std::int32_t request, const QLRUserDevisesUpdateParams& params,
                                                 bool success) {
    // The base class does nothing for an update that was left, and no result form would follow to
    // trigger its deletion, so the updater must go here. Nothing may use a member after the
    // delete.
    if (request == devises_event::kUpdate && !success) {
        delete this;
        return;
    }
    QLRUserDevisesUpdater::DialogReturned(request, params, success);
}

// Without a group there is nothing to update. Otherwise nobody keeps the new updater: it frees
// itself, either when the options are left or when the result form ends.
void RunDevisesUpdaterOn(QLRUserPreferences* group) {
    if (group == nullptr)
        return;
    MakeDevisesUpdateAssistantForm(*new QLRDevisesUpdaterWithResult(group, nullptr), nullptr);
}
