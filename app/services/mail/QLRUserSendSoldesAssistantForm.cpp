/*
 * Leads the user through choosing one of four ways to send a group's balances, sends them once,
 * and records whether the sending repeats by itself. The panels read and change one working copy
 * of the record, held by the form, when the user moves on. The step that has all its method needs
 * calls the form's Send, which leaves an error flag; the outcome pages of the e-mail, contact and
 * to-do methods read that flag as they are built, so the sending must come before them. The copy
 * goes back to the group when the form ends with success.
 */
#include "app/services/mail/QLRUserSendSoldesAssistantForm.h"

#include "app/services/mail/QLRSendSoldes.h"
#include "documents/account/QLRAssistantSteps.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/internet/net/CPReachability.h"
#include "model/context/QLRInternetServices.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr std::int16_t kSoldesAssistantTexts = 429;
constexpr std::int16_t kOptionHeld = 0x0800;
constexpr std::int16_t kNoKeyAlert = 40;
// Shared by the pages that offer an automatic sending: steps 4, 5, 6 and 8.
constexpr std::int16_t kOptionHint = 34;
// Dates count in seconds here: 24 x 60 x 60 = 86400.
constexpr CPDate kOneDay = 86400;

CPPString SoldesText(std::int16_t index) {
    return CPPString::FromStringList(kSoldesAssistantTexts, index);
}

bool IsChecked(CPFormViewCheckBox* box) {
    return box->GetValue() != 0;
}

// Step 1: the method, the phone first.
class SendSoldesMainPanel : public QLRAssistantStepPanel {
public:
    explicit SendSoldesMainPanel(QLRUserSendSoldesAssistantForm* form)
        : QLRAssistantStepPanel(form, 3 * kTextLine), mForm(form) {
        SetAssistantTitle(SoldesText(2));
        SetHeading(SoldesText(3));
        AddText(SoldesText(4), 1, 12);
        const std::uint8_t method = form->Prefs().sendMethod;
        // Ties each text to its method, in the order shown. Only the button matching the record's
        // present method starts switched on.
        const struct {
            std::int16_t text;
            std::uint8_t method;
        } choices[] = {{8, send_method::kPhoneCompanion},
                       {5, send_method::kEmail},
                       {6, send_method::kAddressBook},
                       {7, send_method::kCalendar}};
        for (const auto& choice : choices)
            mMethods.push_back({new CPAssistantFormRadioBtn(this, 8, 20, 410, 10, 8, 20, SoldesText(choice.text), 1,
                                                            method == choice.method ? 1 : 0),
                                choice.method});
        AddText(SoldesText(9), 1, 16);
    }

protected:
    bool Act(CPFormViewItem*, bool next) override {
        if (!next)
            return true;
        // If no button is on, the record keeps the method it had.
        for (const auto& [radio, method] : mMethods)
            if (radio->GetValue() != 0)
                mForm->Prefs().sendMethod = method;
        // The contact and the to-do need nothing more from the user, so they are sent here and the
        // next page is already their outcome. E-mail and phone wait for steps 3 and 7. Coming back
        // to this step and going on again sends once more.
        const std::uint8_t chosen = mForm->Prefs().sendMethod;
        if (chosen == send_method::kAddressBook || chosen == send_method::kCalendar)
            mForm->Send();
        return true;
    }

private:
    struct Choice {
        CPAssistantFormRadioBtn* radio;
        std::uint8_t method;
    };
    QLRUserSendSoldesAssistantForm* mForm;
    std::vector<Choice> mMethods;
};

// Step 3: where the e-mail goes; "Suite" sends it.
class SendSoldesEmailPanel : public QLRAssistantStepPanel {
public:
    explicit SendSoldesEmailPanel(QLRUserSendSoldesAssistantForm* form) : QLRAssistantStepPanel(form), mForm(form) {
        SetAssistantTitle(SoldesText(22));
        SetHeading(SoldesText(23));
        new CPAssistantFormStaticText(this, 8, 20, 130, 10, 16, 20, SoldesText(24));
        mEmail = new CPAssistantFormEditText(this, 14, 5, 250, 19, 0, 22, form->Prefs().email, true);
        new CPAssistantFormStaticText(this, 8, 20, 130, 10, 12, 20, SoldesText(25));
        mServer = new CPAssistantFormEditText(this, 14, 5, 250, 19, 0, 22, form->Prefs().emailSMTP, false);
        AddText(SoldesText(26), 1, 20);
        // Called once both fields exist, since UpdateNext reads them; it sets the button's state
        // for the values taken from the record.
        UpdateNext();
    }

protected:
    bool Act(CPFormViewItem*, bool next) override {
        if (!next)
            return true;
        // The fields go into the record before the sending, which reads them there. They stay in
        // it if the sending fails, so a page built again on going back shows them.
        mEmail->GetText(mForm->Prefs().email, 255);
        mServer->GetText(mForm->Prefs().emailSMTP, 255);
        // The outcome is not tested here: step 4 is shown either way and picks its title by the
        // error flag.
        mForm->Send();
        return true;
    }
    void UpdateNext() override {
        Str255 email;
        Str255 server;
        mEmail->GetText(email, 255);
        mServer->GetText(server, 255);
        // Byte 0 of each string is its length, so the button is on when both fields hold at least
        // one character. The form of the address is not checked.
        SetButtonState(assistant_form::kNextButton, email[0] != 0 && server[0] != 0 ? 1 : 0);
    }

private:
    QLRUserSendSoldesAssistantForm* mForm;
    CPAssistantFormEditText* mEmail = nullptr;
    CPAssistantFormEditText* mServer = nullptr;
};

// Step 4: the e-mail's outcome and its automatic sending.
class SendSoldesEmailDonePanel : public QLRAssistantStepPanel {
public:
    explicit SendSoldesEmailDonePanel(QLRUserSendSoldesAssistantForm* form)
        : QLRAssistantStepPanel(form, 2 * kTextLine), mForm(form) {
        const QLRUserSendSoldesPrefs& prefs = form->Prefs();
        SetAssistantTitle(SoldesText(form->SendFailed() ? 33 : 27));
        SetHeading(SoldesText(28));
        mAuto = new CPAssistantFormCheckBox(this, 8, 20, 400, 10, 12, 20, SoldesText(29), prefs.emailAuto);
        new CPAssistantFormStaticText(this, 8, 40, 130, 10, 10, 20, SoldesText(30));
        // A date of 0 means none was set yet; the page then proposes the same time tomorrow.
        const CPDate next = prefs.emailNextDate != 0 ? prefs.emailNextDate : GetCurrentCPDate() + kOneDay;
        mNextDate = new CPAssistantFormDateEditText(this, 14, 5, 110, 19, 0, 22, next, 1, 0);
        new CPAssistantFormStaticText(this, 8, 40, 130, 10, 8, 20, SoldesText(31));
        mDelay = new CPAssistantFormLongEditText(this, 14, 5, 50, 19, 0, 22, prefs.emailDelay, false);
        new CPAssistantFormStaticText(this, 14, 8, 60, 19, 0, 20, SoldesText(32));
        AddText(SoldesText(kOptionHint), 3, 24);
    }

protected:
    bool Act(CPFormViewItem*, bool next) override {
        if (!next)
            return true;
        QLRUserSendSoldesPrefs& prefs = mForm->Prefs();
        prefs.emailAuto = IsChecked(mAuto) ? 1 : 0;
        // A field that yields 0 leaves the date already in the record, so an empty entry does not
        // erase it.
        if (const CPDate date = mNextDate->GetDate(); date != 0)
            prefs.emailNextDate = date;
        prefs.emailDelay = static_cast<std::int16_t>(mDelay->GetValue());
        return true;
    }

private:
    QLRUserSendSoldesAssistantForm* mForm;
    CPAssistantFormCheckBox* mAuto = nullptr;
    CPAssistantFormDateEditText* mNextDate = nullptr;
    CPAssistantFormLongEditText* mDelay = nullptr;
};

// Steps 5 and 6: the contact's or the to-do's outcome and the automatic update, one flag each.
class SendSoldesUpdateDonePanel : public QLRAssistantStepPanel {
public:
    // Indexes into the assistant's string list. One set serves the contact page and another the
    // to-do page.
    struct Texts {
        std::int16_t doneTitle, doneIntro, failedTitle, failedIntro, question, box;
    };

    // The flag is held by reference into the form's working copy, so the panel must not outlive
    // the form, and the box's value reaches the group only when that copy is stored.
    SendSoldesUpdateDonePanel(QLRUserSendSoldesAssistantForm* form, const Texts& texts, std::uint8_t& flag)
        : QLRAssistantStepPanel(form, 2 * kTextLine), mFlag(flag) {
        const bool failed = form->SendFailed();
        SetAssistantTitle(SoldesText(failed ? texts.failedTitle : texts.doneTitle));
        SetHeading(SoldesText(failed ? texts.failedIntro : texts.doneIntro));
        AddText(SoldesText(texts.question), 2, 16);
        mAuto = new CPAssistantFormCheckBox(this, 8, 20, 400, 10, 8, 20, SoldesText(texts.box), flag);
        AddText(SoldesText(kOptionHint), 3, 24);
    }

protected:
    bool Act(CPFormViewItem*, bool next) override {
        // Going back leaves the flag as it was, whatever the box shows.
        if (next)
            mFlag = IsChecked(mAuto) ? 1 : 0;
        return true;
    }

private:
    std::uint8_t& mFlag;
    CPAssistantFormCheckBox* mAuto = nullptr;
};

// Reads a length-prefixed string: key[0] is the length and the characters run from key[1]. With
// length 4, "4821" passes and "48a1" does not; an empty key is refused too, so step 7 asks for a
// new one.
bool IsDigitsOnly(ConstStringPtr key) {
    return key[0] != 0 && std::all_of(key + 1, key + 1 + key[0], [](unsigned char c) { return c >= '0' && c <= '9'; });
}

// Step 7: the phone companion's installation, then the key and the first sending.
class SendSoldesiPhoneSendPanel : public QLRAssistantStepPanel {
public:
    explicit SendSoldesiPhoneSendPanel(QLRUserSendSoldesAssistantForm* form)
        : QLRAssistantStepPanel(form, 2 * kTextLine), mForm(form) {
        SetAssistantTitle(SoldesText(36));
        SetHeading(SoldesText(37));
        mInstall = new CPAssistantFormButton(this, 8, 20, 220, 10, 8, 24, SoldesText(38));
        // With no maker host set there is no page to open, and the button stays disabled.
        mInstall->SetEnabled(!PhoneCompanionPageAddress().empty());
        AddText(SoldesText(39), 3, 20);
        AddText(SoldesText(41), 1, 12);
    }

protected:
    bool Act(CPFormViewItem* item, bool next) override {
        // The page's own button also arrives through Act, so it is told apart before the step
        // logic; opening the page neither asks for a key nor sends.
        if (item == mInstall) {
            const std::string address = PhoneCompanionPageAddress();
            if (!address.empty())
                OpenURLInBrowser(CPPString::FromCString(address.c_str()).GetPtr());
            return true;
        }
        if (!next)
            return true;
        QLRUserSendSoldesPrefs& prefs = mForm->Prefs();
        const bool optionHeld = (GetCurrentKeyModifiers() & kOptionHeld) != 0;
        // A stored key of digits is kept and used again. An empty key, one with other characters,
        // or the option key held down leads to a request for a new one.
        if (!IsDigitsOnly(prefs.iPhoneKey) || optionHeld) {
            // Received in a local string, so a failed request leaves the record's former key
            // untouched.
            Str255 key = {0};
            if (!GetPhoneUploadServices().RequestPhoneKey(key) || key[0] == 0) {
                ShowWarningAlertRes(kSoldesAssistantTexts, kNoKeyAlert);
                return false;
            }
            // Copies the length byte with the characters: a key of 6 characters takes 7 bytes.
            std::memcpy(prefs.iPhoneKey, key, key[0] + 1u);
            // The record is stored whole, so the method chosen in step 1 goes into the group along
            // with the key, even if the assistant is cancelled later.
            mForm->GetGroup().SetSendSoldesPrefs(prefs);
        }
        if (prefs.iPhoneKey[0] != 0)
            mForm->Send();
        return true;
    }

private:
    QLRUserSendSoldesAssistantForm* mForm;
    CPAssistantFormButton* mInstall = nullptr;
};

// Step 8: the code to type on the phone, whatever the sending gave.
class SendSoldesiPhoneReceivePanel : public QLRAssistantStepPanel {
public:
    explicit SendSoldesiPhoneReceivePanel(QLRUserSendSoldesAssistantForm* form)
        : QLRAssistantStepPanel(form, 3 * kTextLine), mForm(form) {
        SetAssistantTitle(SoldesText(42));
        SetHeading(SoldesText(43));
        // Read from the record after the sending, which may have replaced the key, so the code
        // shown is the one to type now.
        AddText(CPPString::FromPString(form->Prefs().iPhoneKey), 1, 20);
        AddText(SoldesText(44), 2, 16);
        AddText(SoldesText(45), 2, 12);
        mAuto = new CPAssistantFormCheckBox(this, 8, 20, 400, 10, 8, 20, SoldesText(46), form->Prefs().iPhoneAuto);
        AddText(SoldesText(kOptionHint), 3, 16);
    }

protected:
    bool Act(CPFormViewItem*, bool next) override {
        if (next)
            mForm->Prefs().iPhoneAuto = IsChecked(mAuto) ? 1 : 0;
        return true;
    }

private:
    QLRUserSendSoldesAssistantForm* mForm;
    CPAssistantFormCheckBox* mAuto = nullptr;
};

}  // namespace

QLRUserSendSoldesAssistantForm::QLRUserSendSoldesAssistantForm(QLRUserPreferences& group, CPCommandHandler* windowOwner)
    : CPAssistantForm(windowOwner, SoldesText(1)), mGroup(group) {
    mGroup.GetSendSoldesPrefs(mPrefs);
}

// The copy is stored before the base class ends the form, because the form deletes itself as it
// ends. Without success the copy is dropped.
void QLRUserSendSoldesAssistantForm::End(bool success) {
    if (success)
        mGroup.SetSendSoldesPrefs(mPrefs);
    CPAssistantForm::End(success);
}

CPAssistantFormPanel* QLRUserSendSoldesAssistantForm::CreatePanel(std::uint16_t step) {
    switch (step) {
    case 1:
        return new SendSoldesMainPanel(this);
    case 3:
        return new SendSoldesEmailPanel(this);
    case 4:
        return new SendSoldesEmailDonePanel(this);
    case 5:
        // The indexes follow the order of the Texts fields: title 10 and introduction 11 after a
        // success, 14 and 15 after a failure, then question 12 and box 13. The to-do page below
        // follows the same pattern.
        return new SendSoldesUpdateDonePanel(this, {10, 11, 14, 15, 12, 13}, mPrefs.addressUpdateAuto);
    case 6:
        return new SendSoldesUpdateDonePanel(this, {16, 17, 20, 21, 18, 19}, mPrefs.taskUpdateAuto);
    case 7:
        return new SendSoldesiPhoneSendPanel(this);
    case 8:
        return new SendSoldesiPhoneReceivePanel(this);
    default:
        return nullptr;
    }
}

// The paths are 1-3-4 for e-mail, 1-5 for the contact, 1-6 for the to-do and 1-7-8 for the phone.
// Leaving step 1 depends on its panel having written the method into the record first. An unknown
// method or step returns false with `step` unchanged.
bool QLRUserSendSoldesAssistantForm::GetNextStep(std::uint16_t& step) {
    switch (step) {
    case 1:
        switch (mPrefs.sendMethod) {
        case send_method::kEmail:
            step = 3;
            return true;
        case send_method::kAddressBook:
            step = 5;
            return true;
        case send_method::kCalendar:
            step = 6;
            return true;
        case send_method::kPhoneCompanion:
            step = 7;
            return true;
        default:
            return false;
        }
    case 3:
        step = 4;
        return true;
    case 7:
        step = 8;
        return true;
    case 4:
    case 5:
    case 6:
    case 8:
        // The last pages answer true with kNoStep, which sets the end of a path apart from the
        // false given for an unknown step.
        step = assistant_form::kNoStep;
        return true;
    default:
        return false;
    }
}

// Mirrors GetNextStep: the first page of each method returns to the choice in step 1, so the user
// can change method after a sending.
bool QLRUserSendSoldesAssistantForm::GetPreviousStep(std::uint16_t& step) {
    switch (step) {
    case 3:
    case 5:
    case 6:
    case 7:
        step = 1;
        return true;
    case 4:
        step = 3;
        return true;
    case 8:
        step = 7;
        return true;
    default:
        return false;
    }
}

// A CPException counts as a failed sending and the assistant goes on; an exception of another type
// passes on to the caller.
void QLRUserSendSoldesAssistantForm::Send() {
    bool sent = false;
    try {
        sent = SendSoldes(mGroup, mPrefs);
    } catch (const CPException&) {
        sent = false;
    }
    // Overwritten at each sending, so the outcome pages speak of the latest one.
    mSendError = sent ? 0 : 1;
}

void RunSendSoldesAssistantOn(QLRUserPreferences& group, CPCommandHandler* windowOwner) {
    (new QLRUserSendSoldesAssistantForm(group, windowOwner))->Run(true);
}

std::string PhoneCompanionPageAddress() {
    const std::string host = GetMakerHost();
    return host.empty() ? std::string() : "https://" + host + "/soldes-qlr/";
}
