#pragma once
// The assistant in which the user chooses how the group's balances are sent, gives what the
// method needs, sends once and chooses the automatic sending. It works on a copy of the group's
// record, stored back only when it ends with success (a newly obtained phone key excepted, which
// is stored at once).

#include "framework/dialogs/CPAssistantForm.h"
#include "model/records/BusinessPreferenceRecords.h"

#include <cstdint>
#include <string>

class QLRUserPreferences;

class QLRUserSendSoldesAssistantForm : public CPAssistantForm {
public:
    QLRUserSendSoldesAssistantForm(QLRUserPreferences& group, CPCommandHandler* windowOwner);

    void End(bool success) override;
    CPAssistantFormPanel* CreatePanel(std::uint16_t step) override;
    bool GetNextStep(std::uint16_t& step) override;
    bool GetPreviousStep(std::uint16_t& step) override;

    QLRUserPreferences& GetGroup() const { return mGroup; }
    QLRUserSendSoldesPrefs& Prefs() { return mPrefs; }
    // One sending with the record; the result pages choose their texts by the error flag.
    void Send();
    bool SendFailed() const { return mSendError != 0; }

private:
    QLRUserPreferences& mGroup;
    QLRUserSendSoldesPrefs mPrefs;
    std::uint8_t mSendError = 0;
};

// Builds the assistant on the group and runs it modally; it deletes itself when it ends.
void RunSendSoldesAssistantOn(QLRUserPreferences& group, CPCommandHandler* windowOwner);

// The phone companion's page, on the maker's host; empty while no host is set.
std::string PhoneCompanionPageAddress();
