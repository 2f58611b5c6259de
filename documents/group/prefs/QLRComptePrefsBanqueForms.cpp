// The "Banque" page of an account's preferences and its contact forms.

#include "documents/group/prefs/QLRComptePrefsBanqueForms.h"

#include "documents/account/QLRCompte.h"
#include "documents/group/prefs/QLRPrefsFormTexts.h"
#include "framework/lists/CPClipboard.h"

#include <algorithm>
#include <cstring>
#include <string>

using qlr_prefs_form::FieldText;
using qlr_prefs_form::ShowField;
using qlr_prefs_form::StoreField;
using qlr_prefs_form::Text;

namespace {

// Builds the form for an account's bank details, moves values between its fields and a bank
// record, and copies the postal address to the clipboard. The bank form loads the account's record
// into its own copy and gives each of three contact subforms a place in that copy. Showing and
// storing run through the bank form, which passes each contact on to its inner form. Storing
// starts again from the account's current record, lays the fields over it and hands the result
// back to the account.
constexpr std::int32_t kBanqueCopyButton = 309;

// A field of at most 255 characters, then its separator while the field is shorter.
void AppendBanqueField(std::string& text, ConstStringPtr field, char separator) {
    // The field is a Pascal string: byte 0 holds the length and the text starts at byte 1. With a
    // first byte of 5, five bytes are added, then the separator. An empty field adds the separator
    // alone.
    text.append(reinterpret_cast<const char*>(field) + 1, field[0]);
    if (field[0] < 255)
        text += separator;
}

}  // namespace

// ---- A contact ----------------------------------------------------------------------------------

QLRComptePrefsBanqueContactFormView::QLRComptePrefsBanqueContactFormView(
    QLRCompteBanqueContact* contact, CPWindow* window, CPPaneContainer* parent, std::uint32_t paneID,
    std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t resizeFlags,
    CPFormView* parentForm)
    : CPFormViewWithDataOwner_T<QLRCompteBanqueContact, QLRCompteBanqueContact>(
          contact, window, parent, paneID, left, top, width, height, resizeFlags, parentForm) {
    // The form works on a copy of its own, so typing does not alter the record behind the pointer.
    mRecord = *contact;
    qlr_prefs_form::Label(this, this, Text("Nom"), 201, -10, -13);
    mName = new CPFormViewTextField(this, this, nullptr, 202, 120, -15, -11, -10, 0);
    qlr_prefs_form::Label(this, this, Text("Fonction"), 203, -10, -14);
    mFunction = new CPFormViewTextField(this, this, nullptr, 204, 120, -15, -11, -10, 0);
    qlr_prefs_form::Label(this, this, Text("Téléphone"), 205, -10, -14);
    mPhone = new CPFormViewTextField(this, this, nullptr, 206, 120, -15, -11, -10, 0);
    FitToItems(true);
}

// Reached through RecordToItems for this form's own record, and directly from the bank form's
// ShowBanque with a contact of the whole bank record.
void QLRComptePrefsBanqueContactFormView::ShowContact(const QLRCompteBanqueContact& contact) {
    ShowField(mName, contact.Name);
    ShowField(mFunction, contact.Function);
    ShowField(mPhone, contact.Phone);
}

// Writes into the record it is given, not into mRecord, so StoreBanque can aim it at a contact of
// the record it is about to save.
void QLRComptePrefsBanqueContactFormView::StoreContact(QLRCompteBanqueContact& contact) {
    StoreField(mName, contact.Name, 30);
    StoreField(mFunction, contact.Function, 40);
    StoreField(mPhone, contact.Phone, 20);
}

// ---- The bank -----------------------------------------------------------------------------------

QLRComptePrefsBanqueFormView::QLRComptePrefsBanqueFormView(QLRCompte* compte, bool tabs, CPWindow* window,
                                                           CPPaneContainer* parent, std::uint32_t paneID,
                                                           std::int32_t left, std::int32_t top, std::int32_t width,
                                                           std::int32_t height, std::uint32_t resizeFlags,
                                                           CPFormView* parentForm)
    : CPFormViewWithDataOwner_T<QLRCompte, QLRCompteBanqueInfos>(compte, window, parent, paneID, left, top, width,
                                                                 height, resizeFlags, parentForm),
      mCompte(compte) {
    // Must come before the contact subforms are made: they receive pointers into mRecord.contacts,
    // and a contact form copies from its pointer when it is constructed.
    compte->GetBanqueInfos(mRecord);
    qlr_prefs_form::Label(this, this, Text("Banque"), 301, -10, -13);
    mBanque = new CPFormViewTextField(this, this, nullptr, 302, 120, -15, -11, -10, 0);
    qlr_prefs_form::Label(this, this, Text("Adresse"), 303, -10, -14);
    mAdresse = new CPFormViewTextField(this, this, nullptr, 304, 120, -15, -11, -10, 0);
    qlr_prefs_form::Label(this, this, Text("CP"), 305, -10, -14);
    mCP = new CPFormViewTextField(this, this, nullptr, 306, 120, -15, 60, -10, 0);
    qlr_prefs_form::Label(this, this, Text("Ville"), 307, -12, -15);
    mVille = new CPFormViewTextField(this, this, nullptr, 308, -12, -15, 400, -10, 0);
    // Wide enough for its title: the edge of the fields above leaves it too little.
    mCopy = new CPFormViewButton(this, this, 0, Text("Copier"), kBanqueCopyButton, -12, -15, 80, -10, 0);
    qlr_prefs_form::Label(this, this, Text("Horaires"), 310, -10, -14);
    mHoraires = new CPFormViewTextField(this, this, nullptr, 311, 120, -15, -12, -10, 0);
    qlr_prefs_form::Label(this, this, Text("Contacts"), 312, -10, -14);
    const char* const titles[] = {"Contact 1", "Contact 2", "Contact 3"};
    if (tabs) {
        // Set in this layout only; with boxes the pointer stays null, and GetContactsTab returns
        // null.
        mContactsTab = new CPFormViewTab(this, this, 1, 120, -15, -12, 100, 0);
        // Pages count from 1 and the arrays from 0, so page 1 shows contacts[0] under the title
        // "Contact 1".
        for (std::int32_t n = 1; n <= 3; ++n) {
            mContacts[n - 1] =
                new QLRComptePrefsBanqueContactSubForm(&mRecord.contacts[n - 1], this, mContactsTab, n, 0, 0, -1, -1, 0);
            mContactsTab->SetTabTitle(n, Text(titles[n - 1]));
        }
        mContactsTab->SelectTab(1);
        // The first contact's height serves for all three pages, since each holds the same form
        // with the same fields. The subforms have to exist before it can be measured.
        qlr_prefs_form::FitTabToHeight(*this, mContactsTab, mContacts[0]->GetHeight());
    } else {
        for (std::int32_t n = 1; n <= 3; ++n) {
            // The boxes take the IDs 313, 314 and 315, just after the label's 312. The first has a
            // different top value from the two that follow it.
            auto* box = new CPFormViewBox(this, this, Text(titles[n - 1]), 312 + n, 120, n == 1 ? -15 : -12, -12, 100, 0);
            mContacts[n - 1] =
                new QLRComptePrefsBanqueContactSubForm(&mRecord.contacts[n - 1], this, box, 1, -10, -10, -1, -1, 0);
            // Each box is fitted after its subform has been put in, as the height depends on what
            // it holds.
            box->FitHeight(false);
        }
    }
    // Comes last, once the tab view or the boxes have their final height, so that the page is
    // sized around them.
    FitToItems(true);
}

// The copy button is recognised by its pointer. The base class then gets the action in every case,
// the button's included.
void QLRComptePrefsBanqueFormView::HandleItemAction(CPFormView* sender, CPFormViewItem* item, std::int16_t event) {
    if (item == static_cast<CPFormViewItem*>(mCopy)) {
        std::string text;
        // Takes the text now in the fields, so edits not yet stored are copied too. Opening hours
        // and contacts are left out.
        AppendBanqueField(text, FieldText(mBanque), '\r');
        AppendBanqueField(text, FieldText(mAdresse), '\r');
        // A space joins the postcode to the town on one line: "75001" and "Paris" give "75001
        // Paris" and a carriage return.
        AppendBanqueField(text, FieldText(mCP), ' ');
        AppendBanqueField(text, FieldText(mVille), '\r');
        // The length is passed explicitly, so the copied text carries no terminating zero.
        CopyTextToClipboard(FourCC("TEXT"), text.data(), static_cast<std::uint32_t>(text.size()));
    }
    CPFormViewWithDataOwner_T<QLRCompte, QLRCompteBanqueInfos>::HandleItemAction(sender, item, event);
}

// Fills the items from the record passed in, which need not be mRecord. A contact whose subform or
// inner form is null is skipped.
void QLRComptePrefsBanqueFormView::ShowBanque(const QLRCompteBanqueInfos& banque) {
    ShowField(mBanque, banque.banque);
    ShowField(mAdresse, banque.adresse);
    ShowField(mCP, banque.cp);
    ShowField(mVille, banque.ville);
    ShowField(mHoraires, banque.horaires);
    for (std::size_t i = 0; i < 3; ++i)
        if (auto* contact = mContacts[i] != nullptr ? mContacts[i]->GetInnerForm() : nullptr)
            contact->ShowContact(banque.contacts[i]);
}

// Whatever the caller had in the record is first replaced by the account's current values, then
// the fields of this page are laid over them.
void QLRComptePrefsBanqueFormView::StoreBanque(QLRCompteBanqueInfos& banque) {
    // The "Compte" page may have saved a new identity: only the bank's own fields go back.
    mCompte->GetBanqueInfos(banque);
    StoreField(mBanque, banque.banque, 50);
    StoreField(mAdresse, banque.adresse, 70);
    StoreField(mCP, banque.cp, 8);
    StoreField(mVille, banque.ville, 30);
    StoreField(mHoraires, banque.horaires, 100);
    // A contact without an inner form keeps the values just read from the account, rather than
    // being blanked.
    for (std::size_t i = 0; i < 3; ++i)
        if (auto* contact = mContacts[i] != nullptr ? mContacts[i]->GetInnerForm() : nullptr)
            contact->StoreContact(banque.contacts[i]);
    // The account is updated once, after the contacts are in, so it receives the bank fields and
    // the contacts together.
    mCompte->SetBanqueInfos(banque);
}
