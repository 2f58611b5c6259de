#pragma once
// An account's preferences as one tabbed form of five pages ("Compte", "Banque", "Liste",
// "Relevé Internet", "Echéancier"): inside the main window with "Enregistrer" and "Par défaut",
// or in the modal dialog "Préférences de ^1" with "OK", "Annuler" and "Par défaut"; and the same
// pages stacked in boxes on one page.
//
// Outside the form a page is named by its code: 2, 3, 13, 14 and 18 in page order. The account
// remembers the code of the page its dialog was left on.

#include "framework/dialogs/CPFormView.h"
#include "framework/dialogs/CPFormViewContainers.h"
#include "framework/dialogs/CPFormViewDialog.h"

#include <cstdint>

class QLRCompte;

class QLRComptePrefsTabFormView : public CPFormView {
public:
    static constexpr std::int16_t kPageCount = 5;

    // `inWindow`: the form has its own buttons in a window, and follows the height of its pages.
    QLRComptePrefsTabFormView(QLRCompte* compte, bool inWindow, CPWindow* window, CPPaneContainer* parent,
                              std::uint32_t paneID, std::int32_t left, std::int32_t top, std::int32_t width,
                              std::int32_t height, std::uint32_t resizeFlags, CPFormView* parentForm);

    void HandleItemAction(CPFormView* sender, CPFormViewItem* item, std::int16_t event) override;
    // The tab view's page area takes the sub-form's height; the change of height.
    virtual std::int16_t FitToSubForm(CPFormViewSubForm* subForm);
    // An unknown code changes nothing.
    void SelectPage(std::int16_t code);
    // 2 for a page without a code.
    std::int16_t GetPageCode();
    // Shows the page of a field the callers name and makes the field the first to type in; an
    // unknown field changes nothing. Field 3: the initial balances ("Pointé" first).
    void FocusField(std::int16_t field);

    CPFormViewTab* GetTab() const { return mTab; }
    // 1 to 5.
    CPFormViewSubForm* GetSubForm(std::int16_t page) const;
    QLRCompte* GetCompte() const { return mCompte; }

private:
    QLRCompte* mCompte;
    bool mInWindow;
    CPFormViewTab* mTab;
    CPFormViewSubForm* mSubForms[kPageCount] = {};
};

// The account preferences display of the main window.
class QLRComptePrefsTabForWindowFormView : public QLRComptePrefsTabFormView {
public:
    QLRComptePrefsTabForWindowFormView(QLRCompte* compte, CPWindow* window, CPPaneContainer* parent,
                                       std::uint32_t paneID, std::int32_t left, std::int32_t top, std::int32_t width,
                                       std::int32_t height, std::uint32_t resizeFlags, CPFormView* parentForm);

    // The buttons move down by the change; 0.
    std::int16_t FitToSubForm(CPFormViewSubForm* subForm) override;

    CPFormViewButton* GetSaveButton() const { return mSave; }
    CPFormViewButton* GetDefaultsButton() const { return mDefaults; }

private:
    CPFormViewButton* mSave = nullptr;
    CPFormViewButton* mDefaults = nullptr;
};

class QLRComptePrefsTabForDialogFormView : public QLRComptePrefsTabFormView {
public:
    // The buttons send their commands to the dialog.
    QLRComptePrefsTabForDialogFormView(QLRCompte* compte, CPCommandHandler* dialog, CPWindow* window,
                                       CPPaneContainer* parent, std::uint32_t paneID, std::int32_t left,
                                       std::int32_t top, std::int32_t width, std::int32_t height,
                                       std::uint32_t resizeFlags, CPFormView* parentForm);
};

// "Préférences de ^1" with the account's name, centred, on the account's remembered page.
class QLRComptePrefsTabFormDialog
    : public CPFormViewDialogWithDataOwner_T<QLRCompte, QLRComptePrefsTabForDialogFormView> {
public:
    // With a field (see FocusField) the dialog opens on it rather than on the remembered page.
    explicit QLRComptePrefsTabFormDialog(QLRCompte* compte, std::int16_t field = 0);

    // The page shown is remembered, then the changed pages are saved.
    void DoOK() override;

private:
    QLRCompte* mCompte;
};

class QLRComptePrefsFlatFormView : public CPFormView {
public:
    QLRComptePrefsFlatFormView(QLRCompte* compte, CPWindow* window, CPPaneContainer* parent, std::uint32_t paneID,
                               std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                               std::uint32_t resizeFlags, CPFormView* parentForm);
};

// The dialog over the account, run modally; it deletes itself.
QLRComptePrefsTabFormDialog* OpenComptePrefsTabDialog(QLRCompte* compte, std::int16_t field = 0);
