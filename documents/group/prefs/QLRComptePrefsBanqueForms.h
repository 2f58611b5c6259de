#pragma once
// The "Banque" page of an account's preferences: the bank's name, address and opening hours and
// its three contacts, on the pages of a tab view or in three boxes. Its copy of the bank record
// leaves the identity fields (RIB, IBAN prefix, BIC) to the "Compte" page.

#include "framework/dialogs/CPFormView.h"
#include "framework/dialogs/CPFormViewContainers.h"
#include "framework/dialogs/CPFormViewFields.h"
#include "model/records/AccountRecords.h"

class QLRCompte;

class QLRComptePrefsBanqueContactFormView
    : public CPFormViewWithDataOwner_T<QLRCompteBanqueContact, QLRCompteBanqueContact> {
public:
    // The contact's place in the bank page's copy.
    QLRComptePrefsBanqueContactFormView(QLRCompteBanqueContact* contact, CPWindow* window, CPPaneContainer* parent,
                                        std::uint32_t paneID, std::int32_t left, std::int32_t top, std::int32_t width,
                                        std::int32_t height, std::uint32_t resizeFlags, CPFormView* parentForm);

    virtual void ShowContact(const QLRCompteBanqueContact& contact);
    virtual void StoreContact(QLRCompteBanqueContact& contact);
    void RecordToItems(const QLRCompteBanqueContact& contact) override { ShowContact(contact); }
    void ItemsToRecord(QLRCompteBanqueContact& contact) override { StoreContact(contact); }

private:
    CPFormViewTextField* mName;
    CPFormViewTextField* mFunction;
    CPFormViewTextField* mPhone;
};

using QLRComptePrefsBanqueContactSubForm =
    CPFormViewSubForm_T<QLRCompteBanqueContact, QLRComptePrefsBanqueContactFormView>;

class QLRComptePrefsBanqueFormView : public CPFormViewWithDataOwner_T<QLRCompte, QLRCompteBanqueInfos> {
public:
    // `tabs` 1: the contacts on the pages of a tab view; 0: in three boxes.
    QLRComptePrefsBanqueFormView(QLRCompte* compte, bool tabs, CPWindow* window, CPPaneContainer* parent,
                                 std::uint32_t paneID, std::int32_t left, std::int32_t top, std::int32_t width,
                                 std::int32_t height, std::uint32_t resizeFlags, CPFormView* parentForm);

    // "Copier", then the form's own handling.
    void HandleItemAction(CPFormView* sender, CPFormViewItem* item, std::int16_t event) override;
    virtual void ShowBanque(const QLRCompteBanqueInfos& banque);
    // Into the account's current record, whose identity fields stay as the account holds them.
    virtual void StoreBanque(QLRCompteBanqueInfos& banque);
    void RecordToItems(const QLRCompteBanqueInfos& banque) override { ShowBanque(banque); }
    void ItemsToRecord(QLRCompteBanqueInfos& banque) override { StoreBanque(banque); }

    CPFormViewTab* GetContactsTab() const { return mContactsTab; }

private:
    QLRCompte* mCompte;
    CPFormViewTab* mContactsTab = nullptr;
    CPFormViewTextField* mBanque;
    CPFormViewTextField* mAdresse;
    CPFormViewTextField* mCP;
    CPFormViewTextField* mVille;
    CPFormViewTextField* mHoraires;
    CPFormViewButton* mCopy;
    QLRComptePrefsBanqueContactSubForm* mContacts[3] = {};
};

class QLRComptePrefsBanqueWithTabsFormView : public QLRComptePrefsBanqueFormView {
public:
    QLRComptePrefsBanqueWithTabsFormView(QLRCompte* compte, CPWindow* window, CPPaneContainer* parent,
                                         std::uint32_t paneID, std::int32_t left, std::int32_t top,
                                         std::int32_t width, std::int32_t height, std::uint32_t resizeFlags,
                                         CPFormView* parentForm)
        : QLRComptePrefsBanqueFormView(compte, true, window, parent, paneID, left, top, width, height, resizeFlags,
                                       parentForm) {}
};

class QLRComptePrefsBanqueFlatFormView : public QLRComptePrefsBanqueFormView {
public:
    QLRComptePrefsBanqueFlatFormView(QLRCompte* compte, CPWindow* window, CPPaneContainer* parent,
                                     std::uint32_t paneID, std::int32_t left, std::int32_t top, std::int32_t width,
                                     std::int32_t height, std::uint32_t resizeFlags, CPFormView* parentForm)
        : QLRComptePrefsBanqueFormView(compte, false, window, parent, paneID, left, top, width, height, resizeFlags,
                                       parentForm) {}
};
