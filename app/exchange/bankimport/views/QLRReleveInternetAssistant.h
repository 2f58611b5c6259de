#pragma once
// The assistant that gets a statement from the bank's web site into the downloaded-operations
// module: the site's address and the personal identifier noted, the site opened in the browser,
// then the statement's format and the downloaded file. The account's on-line settings change,
// and the file is imported, only when a file was chosen.

#include "documents/account/QLRAssistantSteps.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "model/records/BusinessPreferenceRecords.h"

#include <cstdint>

class QLRCompte;
class QLRCompteTel;

class QLRReleveInternetAssistantForm : public CPAssistantForm {
public:
    // Runs modally at once, on the account's settings (the record's defaults where it has none).
    QLRReleveInternetAssistantForm(QLRCompte& compte, QLRCompteTel& module);

    // On success the settings are written to the account, then the module imports the file.
    void End(bool success) override;
    CPAssistantFormPanel* CreatePanel(std::uint16_t step) override;
    bool GetNextStep(std::uint16_t& step) override;
    bool GetPreviousStep(std::uint16_t& step) override;

    QLRComptePointagePrefs& Settings() { return mSettings; }
    void SetStatementFile(const CPFileSpec& file) { mStatement = file; }

private:
    QLRCompte& mCompte;
    QLRCompteTel& mModule;
    QLRComptePointagePrefs mSettings;
    CPFileSpec mStatement{};
};

// Step 1: the site's address and the identifier, and the button that opens the site.
class QLRReleveInternetAssistantFormWelcomePanel : public QLRAssistantStepPanel {
public:
    explicit QLRReleveInternetAssistantFormWelcomePanel(QLRReleveInternetAssistantForm* form);

    CPAssistantFormEditText* GetAddressField() const { return mAddress; }
    CPAssistantFormEditText* GetLoginField() const { return mLogin; }
    CPAssistantFormButton* GetSiteButton() const { return mSite; }

protected:
    bool Act(CPFormViewItem* item, bool next) override;

private:
    QLRReleveInternetAssistantForm* mForm;
    CPAssistantFormEditText* mAddress = nullptr;
    CPAssistantFormEditText* mLogin = nullptr;
    CPAssistantFormButton* mSite = nullptr;
};

// Step 2: the statement's format, then the downloaded file, which ends the assistant.
class QLRReleveInternetAssistantFormFormatPanel : public QLRAssistantStepPanel {
public:
    explicit QLRReleveInternetAssistantFormFormatPanel(QLRReleveInternetAssistantForm* form);

    // The form's opening leaves the buttons enabled, whatever the radio buttons say.
    void HandleItemAction(CPFormView* sender, CPFormViewItem* item, std::int16_t event) override;
    CPAssistantFormRadioBtn* GetDetectedFormat() const { return mDetected; }
    CPAssistantFormRadioBtn* GetAmericanDates() const { return mAmerican; }

protected:
    bool Act(CPFormViewItem* item, bool next) override;
    void UpdateNext() override;

private:
    QLRReleveInternetAssistantForm* mForm;
    CPAssistantFormRadioBtn* mDetected = nullptr;
    CPAssistantFormRadioBtn* mAmerican = nullptr;
};
