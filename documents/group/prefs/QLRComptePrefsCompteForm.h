#pragma once
// The "Compte" page of an account's preferences: its type, securities flag, currency, carried
// forward amounts, password, entry options and bank identity (RIB, IBAN prefix, BIC). While the
// user types, the page tells whether the RIB is valid and shows the identity by groups of four.

#include "framework/dialogs/CPFormView.h"
#include "framework/dialogs/CPFormViewFields.h"
#include "framework/foundation/text/CPPString.h"

#include <memory>

class QLRCompte;
class QLRUserMonnaiesSet;

class QLRComptePrefsCompteFormView : public CPFormView {
public:
    QLRComptePrefsCompteFormView(QLRCompte* compte, CPWindow* window, CPPaneContainer* parent, std::uint32_t paneID,
                                 std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                                 std::uint32_t resizeFlags, CPFormView* parentForm);
    ~QLRComptePrefsCompteFormView() override;

    void LoadRecord() override;
    // Ten calls to the account, in order; the pending password reaches it here only.
    void SaveRecord() override;
    void SetDefaults() override;
    // The password dialogue, then the RIB status, the grouped identity and "Copier RIB".
    void HandleItemAction(CPFormView* sender, CPFormViewItem* item, std::int16_t event) override;

    // The stored type of a type pop-up item, and back (an unknown type shows item 1).
    static std::uint8_t TypeOfItem(std::int32_t item);
    static std::int32_t ItemOfType(std::uint8_t type);
    // Bank, branch, account and key joined, a space after each group of four (five at most).
    static CPPString GroupedIdentity(ConstStringPtr bank, ConstStringPtr branch, ConstStringPtr account,
                                     ConstStringPtr key);

    const CPPString& GetPendingPassword() const { return mPendingPassword; }

private:
    void PasswordBoxChanged();
    void PasswordButtonClicked();
    // Both new entries; false when one was cancelled (or, with a message, when they differ).
    bool AskNewPassword(CPPString& entry);
    void AcceptNewPassword(const CPPString& entry);
    void UpdateRibStatus();
    void CopyRib();

    QLRCompte* mCompte;
    std::unique_ptr<QLRUserMonnaiesSet> mMonnaies;
    CPPString mPendingPassword;

    CPFormViewPopUpButton* mType = nullptr;
    CPFormViewCheckBox* mTitres = nullptr;
    CPFormViewResSetPopUpButton* mDevise = nullptr;
    CPFormViewNumField* mPointe = nullptr;
    CPFormViewNumField* mEngage = nullptr;
    CPFormViewNumField* mPrevu = nullptr;
    CPFormViewCheckBox* mProtect = nullptr;
    CPFormViewButton* mPasswordButton = nullptr;
    CPFormViewCheckBox* mEvents = nullptr;
    CPFormViewCheckBox* mNoPiece = nullptr;
    CPFormViewTextField* mBank = nullptr;
    CPFormViewTextField* mBranch = nullptr;
    CPFormViewTextField* mAccount = nullptr;
    CPFormViewTextField* mKey = nullptr;
    CPFormViewStaticText* mRibStatus = nullptr;
    CPFormViewTextField* mIban = nullptr;
    CPFormViewStaticText* mIdentity = nullptr;
    CPFormViewTextField* mBic = nullptr;
    CPFormViewButton* mCopyRib = nullptr;
};
