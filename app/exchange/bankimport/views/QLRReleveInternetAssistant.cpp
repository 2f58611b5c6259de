/*
 * Runs a modal form of two panels that collects a bank site's address, a login and a statement
 * format, then hands a chosen file to the import. The panels work on the form's copy of the
 * account's settings: the first stores the two texts there, the second the format and the file. A
 * successful end writes that copy to the account and starts the import; any other end writes
 * nothing. The form starts running inside its own constructor, so whatever the panels read must be
 * loaded before that.
 */
#include "app/exchange/bankimport/views/QLRReleveInternetAssistant.h"

#include "app/exchange/bankimport/QLRBankImport.h"
#include "app/exchange/bankimport/QLRCompteTel.h"
#include "documents/account/QLRCompte.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/internet/net/CPReachability.h"

namespace {

// Texts 1 to 14 of this list are used: 1 for the form, 2 to 8 for the first panel, 9 to 14 for the
// second.
constexpr std::int16_t kReleveTexts = 434;
constexpr std::int16_t kWelcomeHeading = 54;
constexpr std::int16_t kFormatHeading = 36;
// The labels hold "Votre identifiant personnel :" whole in the desktop's font; the fields keep
// their right edge inside the content.
constexpr std::int16_t kLabelWidth = 190;
// Five units to the right of the labels, which span 0 to 190; the field then ends at 195 + 200 =
// 395.
constexpr std::int16_t kFieldLeft = 195;
constexpr std::int16_t kFieldWidth = 200;
// These two values are what the account's record stores in its type. Another value can be there
// too, and then neither radio button starts on.
constexpr std::uint8_t kDetectedFormat = 0;
constexpr std::uint8_t kAmericanDates = 2;

CPPString ReleveText(std::int16_t index) {
    return CPPString::FromStringList(kReleveTexts, index);
}

// 255 is the most a Pascal string's length byte can count, so the buffer holds whatever GetText
// may put there.
CPPString FieldText(CPAssistantFormEditText* field) {
    Str255 text{};
    field->GetText(text, 255);
    return CPPString::FromPString(text);
}

bool IsRadioSet(CPAssistantFormRadioBtn* radio) {
    return radio->GetValue() != 0;
}

}  // namespace

QLRReleveInternetAssistantForm::QLRReleveInternetAssistantForm(QLRCompte& compte, QLRCompteTel& module)
    : CPAssistantForm(&module, ReleveText(1).GetPtr()), mCompte(compte), mModule(module) {
    // The panels read Settings() as soon as they are made, so the copy is filled before Run.
    // Virtual calls made during Run resolve to this class's overrides, because its constructor
    // body has already been entered.
    mCompte.GetInternetPrefs(mSettings);
    Run(true);
}

void QLRReleveInternetAssistantForm::End(bool success) {
    // The assistant is gone after the base's end.
    const QLRComptePointagePrefs settings = mSettings;
    // A reference to the account itself, not to the form's member, so it stays usable once the
    // form is gone; the settings and the file belong to the form and are copied by value.
    QLRCompte& compte = mCompte;
    QLRCompteTel& module = mModule;
    const CPFileSpec statement = mStatement;
    CPAssistantForm::End(success);
    if (!success)
        return;
    // The import reads the format from the record, so it is written first.
    compte.SetInternetPrefs(settings);
    ImportAfterStatementAssistant(module, statement);
}

// There is no panel for step 3: the format panel ends the form itself instead of moving on.
CPAssistantFormPanel* QLRReleveInternetAssistantForm::CreatePanel(std::uint16_t step) {
    switch (step) {
    case 1:
        return new QLRReleveInternetAssistantFormWelcomePanel(this);
    case 2:
        return new QLRReleveInternetAssistantFormFormatPanel(this);
    default:
        return nullptr;
    }
}

// Changes the step in place and leaves it untouched when it answers false.
bool QLRReleveInternetAssistantForm::GetNextStep(std::uint16_t& step) {
    if (step < 1 || step > 3)
        return false;
    ++step;
    return true;
}

bool QLRReleveInternetAssistantForm::GetPreviousStep(std::uint16_t& step) {
    if (step != 2 && step != 3)
        return false;
    --step;
    return true;
}

QLRReleveInternetAssistantFormWelcomePanel::QLRReleveInternetAssistantFormWelcomePanel(
    QLRReleveInternetAssistantForm* form)
    : QLRAssistantStepPanel(form, kWelcomeHeading), mForm(form) {
    // The fields start from the form's copy, so texts already stored by Act show again if the
    // panel is made anew.
    const QLRComptePointagePrefs& settings = form->Settings();
    SetAssistantTitle(ReleveText(2).GetPtr());
    SetHeading(ReleveText(3).GetPtr());
    new CPAssistantFormStaticText(this, 2, 0, 0, 10, 10, 54, ReleveText(4).GetPtr());
    new CPAssistantFormStaticText(this, 3, 0, kLabelWidth, 10, 15, 17, ReleveText(5).GetPtr());
    mAddress = new CPAssistantFormEditText(this, 3, kFieldLeft, kFieldWidth, 12, 1, 22, settings.url, false);
    new CPAssistantFormStaticText(this, 3, 0, kLabelWidth, 10, 20, 17, ReleveText(6).GetPtr());
    mLogin = new CPAssistantFormEditText(this, 3, kFieldLeft, kFieldWidth, 12, 1, 22, settings.login, true);
    mSite = new CPAssistantFormButton(this, 1, 0, 200, 10, 35, 24, ReleveText(7).GetPtr());
    // Two lines in the desktop's font, reaching a little below the content to stay clear of the
    // button above.
    new CPAssistantFormStaticText(this, 2, 0, 0, 6, -8, 2 * kTextLine, ReleveText(8).GetPtr());
}

// Opening the site stores nothing; the two texts reach the settings only on the way to the next
// step. Both copies stop at 255 characters.
bool QLRReleveInternetAssistantFormWelcomePanel::Act(CPFormViewItem* item, bool next) {
    if (item == mSite) {
        // What the user typed, as typed: the browser service decides what it opens.
        OpenURLInBrowser(FieldText(mAddress).GetPtr());
    } else if (next) {
        QLRComptePointagePrefs& settings = mForm->Settings();
        CopyPString(settings.login, FieldText(mLogin).GetPtr(), 255);
        CopyPString(settings.url, FieldText(mAddress).GetPtr(), 255);
    }
    return true;
}

QLRReleveInternetAssistantFormFormatPanel::QLRReleveInternetAssistantFormFormatPanel(
    QLRReleveInternetAssistantForm* form)
    : QLRAssistantStepPanel(form, kFormatHeading), mForm(form) {
    // With a type of 1, for example, both buttons start off.
    const std::uint8_t type = form->Settings().type;
    SetAssistantTitle(ReleveText(9).GetPtr());
    SetHeading(ReleveText(10).GetPtr());
    mDetected = new CPAssistantFormRadioBtn(this, 2, 0, 0, 10, 20, 24, ReleveText(11).GetPtr(), 1,
                                            type == kDetectedFormat ? 1 : 0);
    mAmerican = new CPAssistantFormRadioBtn(this, 2, 0, 0, 10, 10, 24, ReleveText(12).GetPtr(), 1,
                                            type == kAmericanDates ? 1 : 0);
    new CPAssistantFormStaticText(this, 2, 0, 0, 10, 25, 36, ReleveText(13).GetPtr());
    new CPAssistantFormStaticText(this, 2, 0, 0, 6, 0, 18, ReleveText(14).GetPtr());
}

void QLRReleveInternetAssistantFormFormatPanel::HandleItemAction(CPFormView* sender, CPFormViewItem* item,
                                                                 std::int16_t event) {
    // The opening event goes past the step panel's own handling, so Next stays enabled even with
    // neither button on. That is how Act can be reached without a choice and must cope with it.
    if (event == form_item_event::kFormOpened)
        CPAssistantFormPanel::HandleItemAction(sender, item, event);
    else
        QLRAssistantStepPanel::HandleItemAction(sender, item, event);
}

bool QLRReleveInternetAssistantFormFormatPanel::Act(CPFormViewItem*, bool next) {
    if (!next)
        return true;
    // Still the form's copy: if the file chooser is cancelled, the format set here is dropped with
    // the form.
    QLRComptePointagePrefs& settings = mForm->Settings();
    // Neither on (an account set for another kind of download): the kind stays.
    if (IsRadioSet(mDetected))
        settings.type = kDetectedFormat;
    else if (IsRadioSet(mAmerican))
        settings.type = kAmericanDates;
    // The chooser's button already reads "Ouvrir"; no message above it.
    static const unsigned char kNoMessage[] = "";
    CPFileSpec chosen;
    // The file must be in the form before End, which takes its copy of it first thing.
    const bool picked = ChooseFileToOpen(kNoMessage, nullptr, nullptr, 0, chosen);
    if (picked)
        mForm->SetStatementFile(chosen);
    // Either way the assistant ends here and this panel with it: no step follows the file.
    mForm->End(picked);
    // The panel no longer exists here, so nothing after End may touch a member.
    return false;
}

// Next needs one of the two formats on; it is switched off while both are off.
void QLRReleveInternetAssistantFormFormatPanel::UpdateNext() {
    SetButtonState(assistant_form::kNextButton, IsRadioSet(mDetected) || IsRadioSet(mAmerican) ? 1 : 0);
}
