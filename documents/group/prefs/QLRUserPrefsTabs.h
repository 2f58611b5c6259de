#pragma once
// The group's preference pages gathered in one tabbed form, shown inside the main window with
// "Enregistrer" and "Par défaut", or in a dialog of its own with "OK", "Annuler" and "Par défaut";
// and the same pages stacked in boxes on one page.
//
// The group remembers the page of the dialog by a page code: the number of the tab's title in
// the list of preference page titles.

#include "framework/dialogs/CPFormView.h"
#include "framework/dialogs/CPFormViewContainers.h"
#include "framework/dialogs/CPFormViewDialog.h"

#include <cstdint>

class QLRUserPreferences;

// A page whose subsystem is not built yet: an empty form under its tab's title.
class QLRUserPrefsPendingFormView : public CPFormView {
public:
    QLRUserPrefsPendingFormView(QLRUserPreferences* group, CPWindow* window, CPPaneContainer* parent,
                                std::uint32_t paneID, std::int32_t left, std::int32_t top, std::int32_t width,
                                std::int32_t height, std::uint32_t resizeFlags, CPFormView* parentForm);
};

class QLRUserPrefsTabFormView : public CPFormView {
public:
    static constexpr std::int16_t kTabCount = 9;

    // With `fit`, the form follows the height of the page shown.
    QLRUserPrefsTabFormView(QLRUserPreferences* group, bool fit, CPWindow* window, CPPaneContainer* parent,
                            std::uint32_t paneID, std::int32_t left, std::int32_t top, std::int32_t width,
                            std::int32_t height, std::uint32_t resizeFlags, CPFormView* parentForm);

    // A page chosen: its key loop anew and, with the fit flag, the form fitted to it.
    void HandleItemAction(CPFormView* sender, CPFormViewItem* item, std::int16_t event) override;
    // The tab item's page area takes the sub-form's height; the change of height.
    virtual std::int16_t FitToSubForm(CPFormViewSubForm* subForm);
    // The code of the tab shown; 1 for the tab without a code.
    std::int16_t GetPageCode();
    // Brings forward the tab of the code; another code changes nothing.
    void SelectPage(std::int16_t code);

    CPFormViewTab* GetTab() const { return mTab; }
    // 1 to 9.
    CPFormViewSubForm* GetSubForm(std::int16_t tabID) const;
    QLRUserPreferences* GetGroup() const { return mGroup; }

private:
    QLRUserPreferences* mGroup;
    bool mFit;
    CPFormViewTab* mTab;
    CPFormViewSubForm* mSubForms[kTabCount] = {};
};

// The group preferences display of the main window.
class QLRUserPrefsTabForWindowFormView : public QLRUserPrefsTabFormView {
public:
    QLRUserPrefsTabForWindowFormView(QLRUserPreferences* group, CPWindow* window, CPPaneContainer* parent,
                                     std::uint32_t paneID, std::int32_t left, std::int32_t top, std::int32_t width,
                                     std::int32_t height, std::uint32_t resizeFlags, CPFormView* parentForm);

    // The buttons follow the change, and the form its items.
    std::int16_t FitToSubForm(CPFormViewSubForm* subForm) override;
    // "Enregistrer" follows the change alone: a change that cannot be saved is told when saving,
    // rather than leaving the button grey without a word.
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    // The first check that fails is told and nothing is saved; else every changed page is.
    void DoSave() override;
    // Leaving with a change: "Oui" saves it, "Non" drops it (the form shows the group's values
    // again). False when the save was refused: the change stays in the form, and the form with it.
    bool AskToSaveChanges();

    CPFormViewButton* GetSaveButton() const { return mSave; }
    CPFormViewButton* GetDefaultsButton() const { return mDefaults; }

private:
    CPFormViewButton* mSave = nullptr;
    CPFormViewButton* mDefaults = nullptr;
};

class QLRUserPrefsTabForDialogFormView : public QLRUserPrefsTabFormView {
public:
    // The buttons send their commands to the dialog.
    QLRUserPrefsTabForDialogFormView(QLRUserPreferences* group, CPCommandHandler* dialog, CPWindow* window,
                                     CPPaneContainer* parent, std::uint32_t paneID, std::int32_t left,
                                     std::int32_t top, std::int32_t width, std::int32_t height,
                                     std::uint32_t resizeFlags, CPFormView* parentForm);
};

// "Préférences de " and the group file's name. OK keeps the page code in the group, saves the
// changed pages and goes; "Annuler" goes.
class QLRUserPrefsTabFormDialog
    : public CPFormViewDialogWithDataOwner_T<QLRUserPreferences, QLRUserPrefsTabForDialogFormView> {
public:
    // Opens on the group's remembered page when it is a known code; Run shows it.
    explicit QLRUserPrefsTabFormDialog(QLRUserPreferences* group);

    void DoOK() override;

private:
    QLRUserPreferences* mGroup;
};

// Every page in a titled box of its own, one under the other.
class QLRUserPrefsFlatFormView : public CPFormView {
public:
    QLRUserPrefsFlatFormView(QLRUserPreferences* group, CPWindow* window, CPPaneContainer* parent,
                             std::uint32_t paneID, std::int32_t left, std::int32_t top, std::int32_t width,
                             std::int32_t height, std::uint32_t resizeFlags, CPFormView* parentForm);
};

// The dialog over the group on its remembered page, run modally; it deletes itself.
QLRUserPrefsTabFormDialog* OpenUserPrefsDialog(QLRUserPreferences* group);
