#pragma once
// Four pages of the group's preferences, each a form bound to one part of the group: its numbers
// and password, its holder's identity, its lists' look and its automatic backup.

#include "framework/dialogs/CPFormView.h"
#include "framework/dialogs/CPFormViewFields.h"
#include "model/records/AccountRecords.h"
#include "model/records/GroupPreferenceRecords.h"

class QLRUserPreferences;

// The numbers and the password. The password is written when its dialogue ends, not on Save.
class QLRUserPrefsGroupeFormView : public CPFormView {
public:
    QLRUserPrefsGroupeFormView(QLRUserPreferences* group, CPWindow* window, CPPaneContainer* parent,
                               std::uint32_t paneID, std::int32_t left, std::int32_t top, std::int32_t width,
                               std::int32_t height, std::uint32_t resizeFlags, CPFormView* parentForm);

    void LoadRecord() override;
    // Thousands separator, decimals, result decimals, quantity decimals, in that order.
    void SaveRecord() override;
    // A fresh group header's: off, 2, 0, 5.
    void SetDefaults() override;
    void HandleItemAction(CPFormView* sender, CPFormViewItem* item, std::int16_t event) override;

    // The password dialogue of the "Mot de passe" button.
    void ChangePassword();

private:
    QLRUserPreferences* mGroup;
    CPFormViewCheckBox* mMilliers;
    CPFormViewMinMaxLongField* mDecimales;
    CPFormViewMinMaxLongField* mResultDecimals;
    CPFormViewMinMaxLongField* mQtyDecimals;
    CPFormViewButton* mPassword;
};

class QLRUserPrefsIdentityFormView : public CPFormViewWithDataOwner_T<QLRUserPreferences, QLRUserAddress> {
public:
    QLRUserPrefsIdentityFormView(QLRUserPreferences* group, CPWindow* window, CPPaneContainer* parent,
                                 std::uint32_t paneID, std::int32_t left, std::int32_t top, std::int32_t width,
                                 std::int32_t height, std::uint32_t resizeFlags, CPFormView* parentForm);

    void RecordToItems(const QLRUserAddress& address) override;
    // The fourteen fields into the kept copy, which goes to the group.
    void ItemsToRecord(QLRUserAddress& address) override;

private:
    CPFormViewTextField* mFields[14] = {};
};

class QLRUserPrefsListsFormView : public CPFormView {
public:
    QLRUserPrefsListsFormView(QLRUserPreferences* group, CPWindow* window, CPPaneContainer* parent,
                              std::uint32_t paneID, std::int32_t left, std::int32_t top, std::int32_t width,
                              std::int32_t height, std::uint32_t resizeFlags, CPFormView* parentForm);

    void LoadRecord() override;
    void SaveRecord() override;
    // All three on, as in a fresh group header.
    void SetDefaults() override;

private:
    QLRUserPreferences* mGroup;
    CPFormViewCheckBox* mColumns;
    CPFormViewCheckBox* mLines;
    CPFormViewCheckBox* mListing;
};

class QLRUserPrefsBackupFormView : public CPFormViewWithDataOwner_T<QLRUserPreferences, QLRUserBackupPrefs> {
public:
    QLRUserPrefsBackupFormView(QLRUserPreferences* group, CPWindow* window, CPPaneContainer* parent,
                               std::uint32_t paneID, std::int32_t left, std::int32_t top, std::int32_t width,
                               std::int32_t height, std::uint32_t resizeFlags, CPFormView* parentForm);

    void RecordToItems(const QLRUserBackupPrefs& prefs) override;
    void ItemsToRecord(QLRUserBackupPrefs& prefs) override;

private:
    CPFormViewCheckBox* mEnabled;
    CPFormViewDateField* mNextDate;
    CPFormViewMinMaxLongField* mDelay;
};
