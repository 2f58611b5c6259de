#pragma once
// Four pages of an account's preferences: the values a new operation starts with and the list's
// options ("Liste"), the on-line statements ("Relevé Internet"), the schedule's reminders
// ("Echéancier"), and the holder's address, which no window shows yet.

#include "framework/dialogs/CPFormView.h"
#include "framework/dialogs/CPFormViewFields.h"
#include "model/records/AccountRecords.h"
#include "model/records/BusinessPreferenceRecords.h"
#include "model/records/GroupPreferenceRecords.h"
#include "model/records/ViewPreferenceRecords.h"

class QLRCompte;

// Month values: -3 the previous month, -2 the current one, -1 the next one, 1 to 12 that month
// (0 reads as the current one). The three relative months come before the twelve.
class QLRComptePrefsListeMonthPopUpButton : public CPFormViewPopUpButton {
public:
    QLRComptePrefsListeMonthPopUpButton(CPFormView* form, CPFormViewItemsArranger* container, std::int16_t menuID,
                                        std::int32_t value, std::int32_t itemID, std::int16_t left, std::int16_t top,
                                        std::int16_t width, std::int16_t height, std::uint32_t resizeFlags);

    void SetValue(std::int32_t value) override;
    std::int32_t GetValue() override;
};

class QLRComptePrefsListeFormView : public CPFormView {
public:
    QLRComptePrefsListeFormView(QLRCompte* compte, CPWindow* window, CPPaneContainer* parent, std::uint32_t paneID,
                                std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                                std::uint32_t resizeFlags, CPFormView* parentForm);

    void LoadRecord() override;
    // The default values to the account; the list settings to the open operation list, else to
    // the account.
    void SaveRecord() override;
    void SetDefaults() override;

private:
    QLRCompte* mCompte;
    QLRCompteDefaultValues mValues;
    QLRCompteListPrefs mListPrefs;
    CPFormViewPopUpButton* mDebCred;
    CPFormViewResSetPopUpButton* mCategorie;
    CPFormViewPopUpButton* mStatus;
    QLRComptePrefsListeMonthPopUpButton* mMois;
    CPFormViewResSetPopUpButton* mMode;
    CPFormViewResSetPopUpButton* mTvaDep;
    CPFormViewResSetPopUpButton* mTvaRec;
    CPFormViewCheckBox* mFlags[6] = {};
};

class QLRComptePrefsInternetFormView : public CPFormView {
public:
    QLRComptePrefsInternetFormView(QLRCompte* compte, CPWindow* window, CPPaneContainer* parent, std::uint32_t paneID,
                                   std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                                   std::uint32_t resizeFlags, CPFormView* parentForm);

    void LoadRecord() override;
    // The three display flags of the statements always go as 1.
    void SaveRecord() override;
    // Fresh records; the site and login shown stay, to be saved into them.
    void SetDefaults() override;

private:
    QLRCompte* mCompte;
    QLRComptePointagePrefs mPointage;
    QLRCompteInternetPrefs mInternet;
    CPFormViewTextField* mUrl;
    CPFormViewTextField* mLogin;
    CPFormViewDateField* mImportDate;
    CPFormViewCheckBox* mAmericanDates;
    CPFormViewCheckBox* mAskSolde;
    CPFormViewCheckBox* mDeleteFile;
};

class QLRComptePrefsEcheancierFormView : public CPFormViewWithDataOwner_T<QLRCompte, QLRCompteEcheancierPrefs> {
public:
    QLRComptePrefsEcheancierFormView(QLRCompte* compte, CPWindow* window, CPPaneContainer* parent,
                                     std::uint32_t paneID, std::int32_t left, std::int32_t top, std::int32_t width,
                                     std::int32_t height, std::uint32_t resizeFlags, CPFormView* parentForm);

    virtual void ShowEcheancier(const QLRCompteEcheancierPrefs& prefs);
    virtual void StoreEcheancier(QLRCompteEcheancierPrefs& prefs);
    void RecordToItems(const QLRCompteEcheancierPrefs& prefs) override { ShowEcheancier(prefs); }
    void ItemsToRecord(QLRCompteEcheancierPrefs& prefs) override { StoreEcheancier(prefs); }

private:
    CPFormViewCheckBox* mHas[4] = {};
    CPFormViewNumField* mSeuils[4] = {};
};

class QLRComptePrefsIdentityFormView : public CPFormViewWithDataOwner_T<QLRCompte, QLRUserAddress> {
public:
    QLRComptePrefsIdentityFormView(QLRCompte* compte, CPWindow* window, CPPaneContainer* parent,
                                   std::uint32_t paneID, std::int32_t left, std::int32_t top, std::int32_t width,
                                   std::int32_t height, std::uint32_t resizeFlags, CPFormView* parentForm);

    // "Copier à partir du groupe" shows the group's address; "Copier vers le groupe" stores the
    // fields into the account and the group at once.
    void HandleItemAction(CPFormView* sender, CPFormViewItem* item, std::int16_t event) override;
    virtual void ShowAddress(const QLRUserAddress& address);
    virtual void StoreAddress(QLRUserAddress& address);
    void RecordToItems(const QLRUserAddress& address) override { ShowAddress(address); }
    void ItemsToRecord(QLRUserAddress& address) override { StoreAddress(address); }

private:
    CPFormViewTextField* mFields[10] = {};
    CPFormViewButton* mFromGroup;
    CPFormViewButton* mToGroup;
};
