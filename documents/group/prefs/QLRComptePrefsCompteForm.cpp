// The "Compte" page of an account's preferences.

#include "documents/group/prefs/QLRComptePrefsCompteForm.h"

#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "documents/group/QLRUserSets.h"
#include "documents/group/prefs/QLRPrefsFormTexts.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/lists/CPClipboard.h"
#include "model/records/AccountRecords.h"
#include "model/records/AmountRecords.h"
#include "model/records/BankIdentity.h"

#include <string>

using qlr_prefs_form::FieldText;
using qlr_prefs_form::ShowField;
using qlr_prefs_form::StoreField;
using qlr_prefs_form::Text;

namespace {

// Edits one QLRCompte through a page of items: LoadRecord fills them from the account and
// SaveRecord writes them back. In between, HandleItemAction runs the password dialogue when its
// box or button is used, refreshes the RIB verdict and copies the bank identity on request. A new
// password waits in mPendingPassword until SaveRecord hands it over, so leaving the page unsaved
// does not change the account's password. The constructor creates the items that the load, save
// and action methods then use directly.
constexpr std::int16_t kCompteTypeMenu = 71;
constexpr std::int16_t kCompteDeviseMenu = 26;
constexpr std::uint16_t kCompteSetOptions = 30;
constexpr std::int16_t kComptePasswordTexts = 378;
constexpr std::int16_t kBankIdentityLabels = 447;

constexpr std::int32_t kProtectBox = 114;
constexpr std::int32_t kPasswordButton = 115;
constexpr std::int32_t kCopyRibButton = 165;

// The stored type of each item of menu 71.
constexpr std::uint8_t kCompteTypeOfItem[] = {1, 5, 2, 6, 3, 4, 7};

// The piece grows while shorter than 255 characters.
void AppendToPiece(std::string& piece, ConstStringPtr text) {
    // A piece stays within the 255 characters a Pascal string can hold. At 250 characters there is
    // room for five, so a text of 11 loses its last six; at 255 nothing is added.
    const std::size_t room = piece.size() < 255 ? 255 - piece.size() : 0;
    piece.append(reinterpret_cast<const char*>(text) + 1, std::min<std::size_t>(text[0], room));
}

void AppendSpaceToPiece(std::string& piece) {
    if (piece.size() < 255)
        piece += ' ';
}

}  // namespace

QLRComptePrefsCompteFormView::QLRComptePrefsCompteFormView(QLRCompte* compte, CPWindow* window,
                                                           CPPaneContainer* parent, std::uint32_t paneID,
                                                           std::int32_t left, std::int32_t top, std::int32_t width,
                                                           std::int32_t height, std::uint32_t resizeFlags,
                                                           CPFormView* parentForm)
    : CPFormView(window, parent, paneID, left, top, width, height, resizeFlags, parentForm), mCompte(compte) {
    QLRUserPreferences* group = compte->GetGroupe();
    // The wrapper around the group's currencies exists only with a group. mMonnaies owns it and
    // the currency pop-up receives the bare pointer, so it must be made before that item.
    if (group != nullptr)
        mMonnaies = std::make_unique<QLRUserMonnaiesSet>(dynamic_cast<CPResourceSet_T<Devise>*>(group->GetDevisesSet()));
    const std::int16_t decimals = group != nullptr ? group->GetDecimales() : 2;
    const std::uint8_t grouping = group != nullptr && group->GetMilliers() ? 1 : 0;

    qlr_prefs_form::Label(this, this, Text("Type de compte"), 101, -10, -13);
    mType = new CPFormViewPopUpButton(this, this, kCompteTypeMenu, 1, 102, 120, -15, 240, -10, 0);
    mTitres = new CPFormViewCheckBox(this, this, Text("Compte titres"), 0, 103, -12, -15, 150, -10, 0);
    qlr_prefs_form::Label(this, this, Text("Devise"), 104, -12, -15);
    mDevise = new CPFormViewResSetPopUpButton(this, this, mMonnaies.get(), kCompteDeviseMenu, 1, kCompteSetOptions, 105,
                                              -12, -15, -10, -10, 0);
    AdvanceLines(0.5);
    qlr_prefs_form::Label(this, this, Text("Reports"), 106, -10, -14);
    qlr_prefs_form::Label(this, this, Text("Pointé"), 107, 120, -15);
    mPointe = new CPFormViewNumField(this, this, decimals, grouping, 0.0, 108, -12, -15, 100, -10, 0);
    qlr_prefs_form::Label(this, this, Text("Engagé"), 109, -12, -15);
    mEngage = new CPFormViewNumField(this, this, decimals, grouping, 0.0, 110, -12, -15, 100, -10, 0);
    qlr_prefs_form::Label(this, this, Text("Prévu"), 111, -12, -15);
    mPrevu = new CPFormViewNumField(this, this, decimals, grouping, 0.0, 112, -12, -15, 100, -10, 0);
    AdvanceLines(0.5);
    qlr_prefs_form::Label(this, this, Text("Ouverture"), 113, -10, -14);
    mProtect = new CPFormViewCheckBox(this, this, Text("Protéger le compte par mot de passe"), 0, kProtectBox, 120,
                                      -15, 250, -10, 0);
    mPasswordButton = new CPFormViewButton(this, this, 0, Text("Mot de passe..."), kPasswordButton, -12, -15, 150,
                                           -10, 0);
    mEvents = new CPFormViewCheckBox(this, this, Text("Traiter les événements comme les opérations automatiques"), 0,
                                     116, 120, -14, -11, -10, 0);
    qlr_prefs_form::Label(this, this, Text("Saisie"), 117, -10, -14);
    mNoPiece = new CPFormViewCheckBox(this, this, Text("Saisie du numéro de pièce pour les opérations d'achat"), 0,
                                      119, 120, -15, -11, -10, 0);
    AdvanceLines(0.5);
    qlr_prefs_form::Label(this, this, Text("RIB"), 150, -10, -14);
    qlr_prefs_form::Label(this, this, Text("Établissement"), 151, 120, -15);
    mBank = new CPFormViewTextField(this, this, nullptr, 152, -12, -15, 50, -10, 0);
    qlr_prefs_form::Label(this, this, Text("Guichet"), 153, -12, -15);
    mBranch = new CPFormViewTextField(this, this, nullptr, 154, -12, -15, 50, -10, 0);
    auto* numberLabel = qlr_prefs_form::Label(this, this, Text("Numéro"), 155, -12, -15);
    mAccount = new CPFormViewTextField(this, this, nullptr, 156, -12, -15, 100, -10, 0);
    qlr_prefs_form::Label(this, this, Text("Clé"), 157, -12, -15);
    mKey = new CPFormViewTextField(this, this, nullptr, 158, -12, -15, 25, -10, 0);
    // Wide enough for "RIB incorrect !": nothing stands to its right to reach.
    mRibStatus = new CPFormViewStaticText(this, this, nullptr, 159, -12, -15, 110, -10, 0);
    qlr_prefs_form::Label(this, this, Text("IBAN"), 160, -10, -14);
    mIban = new CPFormViewTextField(this, this, nullptr, 161, 120, -15, 60, -10, 0);
    // Wide enough for the 23 characters of an identity in groups.
    mIdentity = new CPFormViewStaticText(this, this, nullptr, 162, -12, -15, 210, -10, 0);
    // The BIC label lines up with the account number label, and its field takes the left edge and
    // width of mAccount, so both must exist before this row.
    qlr_prefs_form::Label(this, this, Text("BIC"), 163, numberLabel->GetLeft(), -15);
    mBic = new CPFormViewTextField(this, this, nullptr, 164, mAccount->GetLeft(), -15, mAccount->CPPane::GetWidth(),
                                   -10, 0);
    mCopyRib = new CPFormViewButton(this, this, 0, Text("Copier RIB"), kCopyRibButton, -12, -15, -12, -10, 0);
    FitToItems(true);
}

// Defined here because unique_ptr needs the complete QLRUserMonnaiesSet to delete it, and the
// header only forward-declares that class.
QLRComptePrefsCompteFormView::~QLRComptePrefsCompteFormView() = default;

// Items count from 1 and the table from 0: item 4 reads entry 3 and gives type 6. An item outside
// 1 to 7 gives type 1.
std::uint8_t QLRComptePrefsCompteFormView::TypeOfItem(std::int32_t item) {
    if (item < 1 || item > static_cast<std::int32_t>(std::size(kCompteTypeOfItem)))
        return 1;
    return kCompteTypeOfItem[item - 1];
}

// Walks the same table as TypeOfItem, so the two directions cannot drift apart: type 6 sits at
// index 3 and gives item 4.
std::int32_t QLRComptePrefsCompteFormView::ItemOfType(std::uint8_t type) {
    for (std::size_t i = 0; i < std::size(kCompteTypeOfItem); ++i)
        if (kCompteTypeOfItem[i] == type)
            return static_cast<std::int32_t>(i + 1);
    return 1;
}

CPPString QLRComptePrefsCompteFormView::GroupedIdentity(ConstStringPtr bank, ConstStringPtr branch,
                                                        ConstStringPtr account, ConstStringPtr key) {
    CPPString joined = CPPString::ConcatTruncated(bank, branch, 255);
    joined = CPPString::ConcatTruncated(joined, account, 255);
    joined = CPPString::ConcatTruncated(joined, key, 255);
    std::string text(reinterpret_cast<const char*>(joined.GetPtr()) + 1, joined.GetPtr()[0]);
    // Each space inserted shifts the rest by one, so the next gap lies five places on, not four.
    // With 23 characters, spaces go in at indexes 4, 9, 14, 19 and 24, giving 28 characters in
    // groups of 4, 4, 4, 4, 4 and 3. The size test requires a character after the gap, so a text
    // of exactly four gets no trailing space.
    for (std::size_t position = 5; position <= 25 && text.size() >= position; position += 5)
        text.insert(position - 1, 1, ' ');
    return CPPString::FromCStringTruncated(text.c_str(), 255);
}

void QLRComptePrefsCompteFormView::LoadRecord() {
    MontantSet report;
    mCompte->GetReport(report);
    QLRCompteBanqueInfos banque;
    mCompte->GetBanqueInfos(banque);
    mType->SetValue(ItemOfType(mCompte->GetType()));
    mTitres->SetValue(mCompte->HasTitres() ? 1 : 0);
    QLRUserPreferences* group = mCompte->GetGroupe();
    // The account holds a currency code and the pop-up an identifier from the group's set; without
    // a group the pop-up is set to 0.
    mDevise->SetValue(group != nullptr ? group->GetDeviseId(mCompte->GetDevise()) : 0);
    mPointe->SetValue(report.pointe);
    mEngage->SetValue(report.engage);
    mPrevu->SetValue(report.prevu);
    Str255 password = {0};
    const bool hasPassword = mCompte->GetPassword(password) && password[0] != 0;
    mProtect->SetValue(hasPassword ? 1 : 0);
    // The pending password starts as the stored one. Saving without touching it passes the same
    // text back, and unticking the box has something to be checked against.
    mPendingPassword = CPPString::FromPString(password);
    mEvents->SetValue(mCompte->GetGenererAuto() ? 1 : 0);
    ShowField(mBank, banque.etablissement);
    ShowField(mBranch, banque.guichet);
    ShowField(mAccount, banque.numeroCompte);
    ShowField(mKey, banque.cleRIB);
    ShowField(mIban, banque.prefixIBAN);
    ShowField(mBic, banque.bic);
    mPasswordButton->SetEnabled(mProtect->GetValue() != 0);
    mNoPiece->SetValue(mCompte->HasNoPiece() ? 1 : 0);
    // Has to follow the filling of the four RIB fields, as the verdict and the grouped identity
    // are worked out from their text.
    UpdateRibStatus();
}

void QLRComptePrefsCompteFormView::SaveRecord() {
    MontantSet report;
    // The current record is read first and only the three amounts on the page are replaced, so
    // anything else in MontantSet goes back as it was. The bank details below are handled the same
    // way.
    mCompte->GetReport(report);
    mCompte->SetType(TypeOfItem(mType->GetValue()));
    mCompte->SetTitres(mTitres->GetValue() != 0, true);
    QLRUserPreferences* group = mCompte->GetGroupe();
    const auto deviseID = static_cast<std::int16_t>(mDevise->GetValue());
    mCompte->SetDevise(group != nullptr && deviseID != 0 ? group->GetDeviseCode(deviseID) : 0);
    report.pointe = mPointe->GetDoubleValue();
    report.engage = mEngage->GetDoubleValue();
    report.prevu = mPrevu->GetDoubleValue();
    mCompte->SetReport(report);
    mCompte->SetPassword(mProtect->GetValue() != 0, mPendingPassword.GetPtr());
    mCompte->SetGenererAuto(mEvents->GetValue() != 0);
    QLRCompteBanqueInfos banque;
    mCompte->GetBanqueInfos(banque);
    // The lengths passed for the four parts of the RIB add up to 5 + 5 + 11 + 2 = 23 characters;
    // the IBAN prefix takes 4 and the BIC up to 11.
    StoreField(mBank, banque.etablissement, 5);
    StoreField(mBranch, banque.guichet, 5);
    StoreField(mAccount, banque.numeroCompte, 11);
    StoreField(mKey, banque.cleRIB, 2);
    StoreField(mIban, banque.prefixIBAN, 4);
    StoreField(mBic, banque.bic, 11);
    mCompte->SetNoPiece(mNoPiece->GetValue() != 0);
    mCompte->SetBanqueInfos(banque);
}

// Only the items change here; the account keeps its values until SaveRecord runs.
void QLRComptePrefsCompteFormView::SetDefaults() {
    mType->SetValue(1);
    mTitres->SetValue(0);
    mDevise->SetValue(1);
    mPointe->SetValue(0.0);
    mEngage->SetValue(0.0);
    mPrevu->SetValue(0.0);
    mProtect->SetValue(0);
    mEvents->SetValue(1);
    for (CPFormViewTextField* field : {mBank, mBranch, mAccount, mKey, mIban, mBic})
        ShowField(field, Text(""));
    mNoPiece->SetValue(1);
    mPasswordButton->SetEnabled(false);
    UpdateRibStatus();
}

// An action without an item gets number 0, which matches none of the three constants; it still
// refreshes the page and reaches the base class.
void QLRComptePrefsCompteFormView::HandleItemAction(CPFormView* sender, CPFormViewItem* item, std::int16_t event) {
    const std::int32_t id = item != nullptr ? item->GetItemID() : 0;
    if (id == kProtectBox)
        PasswordBoxChanged();
    else if (id == kPasswordButton)
        PasswordButtonClicked();
    // Follows the password handlers because they can change the box: an empty new password unticks
    // it, and the button must then be disabled.
    mPasswordButton->SetEnabled(mProtect->GetValue() != 0);
    UpdateRibStatus();
    if (id == kCopyRibButton)
        CopyRib();
    CPFormView::HandleItemAction(sender, item, event);
}

// entry is written only once both inputs match, so the caller's text stays untouched on a cancel
// or a mismatch. Two empty inputs also match and return true; AcceptNewPassword deals with that
// case.
bool QLRComptePrefsCompteFormView::AskNewPassword(CPPString& entry) {
    Str255 first = {0};
    if (!AskPasswordRes(kComptePasswordTexts, 5, first))
        return false;
    Str255 second = {0};
    if (!AskPasswordRes(kComptePasswordTexts, 6, second))
        return false;
    if (!EqualPStrings(first, second, false)) {
        ShowWarningAlertRes(kComptePasswordTexts, 7);
        return false;
    }
    entry = CPPString::FromPString(first);
    return true;
}

// Takes an entry that has been confirmed. An empty one means no password: the text also used when
// protection is removed appears, the box is unticked, and the pending password becomes empty at
// the end.
void QLRComptePrefsCompteFormView::AcceptNewPassword(const CPPString& entry) {
    if (entry.GetPtr()[0] == 0) {
        ShowWarningAlertRes(kComptePasswordTexts, 9);
        mProtect->SetValue(0);
    } else {
        ShowInfoAlertRes(kComptePasswordTexts, 8);
    }
    mPendingPassword = entry;
}

// The box already shows its new state when this runs, so a failed dialogue has to put it back.
// When ticking fails, the box is cleared and the pending password stays as it was.
void QLRComptePrefsCompteFormView::PasswordBoxChanged() {
    if (mProtect->GetValue() != 0) {
        CPPString entry;
        if (AskNewPassword(entry))
            AcceptNewPassword(entry);
        else
            mProtect->SetValue(0);
        return;
    }
    Str255 current = {0};
    // The entry is compared with the pending password, not the account's, so one chosen earlier on
    // this page without saving is the one to type. A cancel and a wrong entry both fall through to
    // the refusal below, which ticks the box again.
    if (AskPasswordRes(kComptePasswordTexts, 4, current) && EqualPStrings(current, mPendingPassword.GetPtr(), false)) {
        ShowWarningAlertRes(kComptePasswordTexts, 9);
        mPendingPassword = CPPString();
        return;
    }
    ShowWarningAlertRes(kComptePasswordTexts, 3);
    mProtect->SetValue(1);
}

void QLRComptePrefsCompteFormView::PasswordButtonClicked() {
    CPPString entry;
    if (AskNewPassword(entry))
        AcceptNewPassword(entry);
}

void QLRComptePrefsCompteFormView::UpdateRibStatus() {
    const CPPString bank = FieldText(mBank);
    const CPPString branch = FieldText(mBranch);
    const CPPString account = FieldText(mAccount);
    const CPPString key = FieldText(mKey);
    // The verdict is blank only when all four parts are empty. As soon as one is filled the check
    // runs, so a RIB still being typed already gets a verdict.
    if (bank.GetPtr()[0] == 0 && branch.GetPtr()[0] == 0 && account.GetPtr()[0] == 0 && key.GetPtr()[0] == 0) {
        mRibStatus->SetText(Text(""), false);
    } else {
        std::int16_t list = 0;
        std::int16_t index = 0;
        const bool valid = CheckRib(bank, branch, account, key, list, index);
        mRibStatus->SetText(Text(valid ? "RIB correct !" : "RIB incorrect !"), false);
    }
    mIdentity->SetText(GroupedIdentity(bank, branch, account, key), false);
}

void QLRComptePrefsCompteFormView::CopyRib() {
    const CPPString bank = FieldText(mBank);
    const CPPString branch = FieldText(mBranch);
    const CPPString account = FieldText(mAccount);
    const CPPString key = FieldText(mKey);
    // The parts come from the items, not the account, so the copy matches the screen even before
    // saving. Each of the three pieces opens with its label from string list 447 and is held to
    // 255 characters.
    std::string rib;
    AppendToPiece(rib, CPPString::FromStringList(kBankIdentityLabels, 3));
    AppendToPiece(rib, bank);
    AppendSpaceToPiece(rib);
    AppendToPiece(rib, branch);
    AppendSpaceToPiece(rib);
    AppendToPiece(rib, account);
    AppendSpaceToPiece(rib);
    AppendToPiece(rib, key);
    std::string iban;
    AppendToPiece(iban, CPPString::FromStringList(kBankIdentityLabels, 4));
    AppendToPiece(iban, FieldText(mIban));
    AppendSpaceToPiece(iban);
    // A four-character prefix, a space and the 28 characters of a grouped 23-character identity
    // make 33, so the whole IBAN reads in groups of four.
    AppendToPiece(iban, GroupedIdentity(bank, branch, account, key));
    std::string bic;
    AppendToPiece(bic, CPPString::FromStringList(kBankIdentityLabels, 5));
    AppendToPiece(bic, FieldText(mBic));
    // A carriage return separates the lines, as in classic Mac OS text. The total can reach 3 *
    // 255 + 2 = 767 characters, too long for a Pascal string, so it goes to the clipboard by
    // pointer and size.
    const std::string text = rib + '\r' + iban + '\r' + bic;
    CopyTextToClipboard(FourCC("TEXT"), text.data(), static_cast<std::uint32_t>(text.size()));
}
