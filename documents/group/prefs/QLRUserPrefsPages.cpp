// The group's numbers, identity, lists and backup pages.

#include "documents/group/prefs/QLRUserPrefsPages.h"

#include "documents/group/QLRUserPreferences.h"
#include "documents/group/prefs/QLRPrefsFormTexts.h"
#include "framework/dialogs/CPFormViewContainers.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/text/DateText.h"
#include "model/records/CompanyRecords.h"

#include <cstddef>

using qlr_prefs_form::Text;

namespace {

// Four forms move values between dialogue controls and the group. The numbers and lists forms read
// and write the group through one getter and one setter per value and keep no copy. The identity
// and backup forms work on mRecord, filled at the end of their constructors, and hand the whole
// record back at the end of ItemsToRecord. The password stands apart: its button runs a chain of
// prompts that writes to the group at once. Constructors create the controls from top to bottom
// and size a container only when its contents exist.
constexpr std::int32_t kUserPasswordButton = 211;

// Case and accents aside, as the group's opening compares them.
bool SameUserPassword(ConstStringPtr a, ConstStringPtr b) {
    return EqualPStrings(a, b, false);
}

}  // namespace

// ---- Numbers ------------------------------------------------------------------------------------

QLRUserPrefsGroupeFormView::QLRUserPrefsGroupeFormView(QLRUserPreferences* group, CPWindow* window,
                                                       CPPaneContainer* parent, std::uint32_t paneID,
                                                       std::int32_t left, std::int32_t top, std::int32_t width,
                                                       std::int32_t height, std::uint32_t resizeFlags,
                                                       CPFormView* parentForm)
    : CPFormView(window, parent, paneID, left, top, width, height, resizeFlags, parentForm), mGroup(group) {
    // Each box is filled before its FitHeight, and the form is fitted last, because each of these
    // calls works from the items already created.
    auto* numbers = new CPFormViewBox(this, this, Text("Nombres"), 200, 20, -10, 710, 100, 0);
    mMilliers = new CPFormViewCheckBox(this, numbers, Text("Séparateur de milliers"), 0, 201, -10, -13, 400, -10, 0);
    qlr_prefs_form::Label(this, numbers, Text("Nombre de décimales par défaut"), 202, -10, -14);
    // The upper limit comes from the record's own constant, so the field and the header cannot
    // drift apart. The value given here stands only until LoadRecord shows the group's.
    mDecimales = new CPFormViewMinMaxLongField(this, numbers, 2, 0, QLRProUserPrefs::kMaxDecimales, 203, 350, -15,
                                               30, -10, 0);
    qlr_prefs_form::Label(this, numbers, Text("Nombre de décimales pour les montants d'analyse"), 204, -10, -14);
    mResultDecimals = new CPFormViewMinMaxLongField(this, numbers, 2, 0, QLRProUserPrefs::kMaxDecimales, 205, 350,
                                                    -15, 30, -10, 0);
    qlr_prefs_form::Label(this, numbers, Text("Nombre de décimales pour les quantités de titres"), 206, -10, -14);
    // Security quantities have a limit of their own, apart from the one the two fields above
    // share.
    mQtyDecimals = new CPFormViewMinMaxLongField(this, numbers, 2, 0, QLRProUserPrefs::kMaxTitresQtyDecimals, 207,
                                                 350, -15, 30, -10, 0);
    numbers->FitHeight(true);
    auto* opening = new CPFormViewBox(this, this, Text("Ouverture"), 210, 20, -12, 710, 100, 0);
    mPassword = new CPFormViewButton(this, opening, 0, Text("Mot de passe"), kUserPasswordButton, -10, -13, 140, -10,
                                     0);
    opening->FitHeight(true);
    FitToItems(true);
}

// Reads the group afresh on each call, so a reload also drops whatever was typed and not saved.
// The password is not loaded: ChangePassword fetches it when it needs it.
void QLRUserPrefsGroupeFormView::LoadRecord() {
    mMilliers->SetValue(mGroup->GetMilliers() ? 1 : 0);
    mDecimales->SetValue(mGroup->GetDecimales());
    mResultDecimals->SetValue(mGroup->GetResultDecimals());
    mQtyDecimals->SetValue(mGroup->GetTitresQtyDecimals());
}

// The group takes the values one by one, not as a record. The narrowing to 16 bits relies on the
// limits set on the fields in the constructor.
void QLRUserPrefsGroupeFormView::SaveRecord() {
    mGroup->SetMilliers(mMilliers->GetValue() != 0);
    mGroup->SetDecimales(static_cast<std::int16_t>(mDecimales->GetValue()));
    mGroup->SetResultDecimals(static_cast<std::int16_t>(mResultDecimals->GetValue()));
    mGroup->SetTitresQtyDecimals(static_cast<std::int16_t>(mQtyDecimals->GetValue()));
}

// The values come from a newly constructed header, not from numbers written here, so a change to
// the header's defaults is followed. Only the controls change: the group keeps its values until
// SaveRecord, and its password is left alone.
void QLRUserPrefsGroupeFormView::SetDefaults() {
    const QLRProUserPrefs fresh;
    mMilliers->SetValue(fresh.milliers);
    mDecimales->SetValue(fresh.decimales);
    mResultDecimals->SetValue(fresh.resultDecimals);
    mQtyDecimals->SetValue(fresh.titresQtyDecimals);
}

// The button is known by its identifier, whatever the event. The base class still gets the action
// afterwards, once the prompts are over.
void QLRUserPrefsGroupeFormView::HandleItemAction(CPFormView* sender, CPFormViewItem* item, std::int16_t event) {
    if (item != nullptr && item->GetItemID() == kUserPasswordButton)
        ChangePassword();
    CPFormView::HandleItemAction(sender, item, event);
}

// Asks for up to three things: the current password if there is one, the new one, then its
// confirmation. An early return leaves the group's password as it was; only the two SetPassword
// calls change it.
void QLRUserPrefsGroupeFormView::ChangePassword() {
    Str255 current = {0};
    // These are Pascal strings with their length in the first byte, so a zero there means empty. A
    // group without a password goes straight to the new one.
    if (mGroup->GetPassword(current) && current[0] != 0) {
        Str255 typed = {0};
        if (!AskPassword(Text("Veuillez entrer le mot de passe actuel :"), typed))
            return;
        if (!SameUserPassword(typed, current)) {
            ShowWarningAlert(Text("Mot de passe incorrect !"));
            return;
        }
    }
    Str255 entry = {0};
    // An empty entry is how protection is removed: it skips this block and reaches the last two
    // statements.
    if (AskPassword(Text("Veuillez entrer le nouveau mot de passe :"), entry) && entry[0] != 0) {
        Str255 confirmed = {0};
        if (!AskPassword(Text("Veuillez confirmer le mot de passe :"), confirmed))
            return;
        // The first entry is the one stored. "Maison" confirmed as "maison" is accepted and kept
        // as "Maison".
        if (!SameUserPassword(entry, confirmed)) {
            ShowWarningAlert(Text("Les mots de passe sont différents. Le nouveau mot de passe ne sera pas pris en "
                                  "compte."));
            return;
        }
        ShowInfoAlert(Text("Le groupe de comptes sera protégé par mot de passe. Il vous sera demandé à chaque "
                           "ouverture."));
        mGroup->SetPassword(true, entry);
        return;
    }
    // Reached whether or not the group had a password before, which is why the text says both
    // "pas" and "plus".
    ShowWarningAlert(Text("Attention, votre groupe de comptes ne sera pas ou plus protégé par mot de passe."));
    mGroup->SetPassword(false, Text(""));
}

// ---- Identity -----------------------------------------------------------------------------------

namespace {

// One line of the identity page: where its label and field go, where its text lies in
// QLRUserAddress, and the width StoreField is given with it. One loop over these rows can then
// build, show or store the page.
struct UserAddressRow {
    std::int32_t labelID;
    const char* label;
    std::int16_t labelLeft, labelTop;
    std::int16_t fieldLeft, fieldTop, fieldWidth;
    std::size_t offset;
    int width;
};

// The rows below share their index with mFields, which has fourteen places: adding a row means
// lengthening that array too.
#define QLR_ADDRESS_FIELD(field) offsetof(QLRUserAddress, field)
// The company's name leads: the sales documents print it at their head.
constexpr UserAddressRow kUserAddressRows[] = {
    {127, "Société", -10, -13, 120, -15, 280, QLR_ADDRESS_FIELD(company), 31},
    {101, "Nom", -10, -14, 120, -15, 280, QLR_ADDRESS_FIELD(lastName), 31},
    {103, "Prénom", -12, -15, -12, -15, -11, QLR_ADDRESS_FIELD(firstName), 31},
    {105, "Adresse", -10, -14, 120, -15, -12, QLR_ADDRESS_FIELD(address1), 31},
    {107, "Complément", -10, -14, 120, -15, -12, QLR_ADDRESS_FIELD(address2), 31},
    {109, "CP", -10, -14, 120, -15, 80, QLR_ADDRESS_FIELD(cp), 31},
    {111, "Ville", -12, -15, -12, -15, 260, QLR_ADDRESS_FIELD(town), 31},
    {113, "Pays", -12, -15, -12, -15, -12, QLR_ADDRESS_FIELD(country), 31},
    {115, "Téléphone", -10, -14, 120, -15, 250, QLR_ADDRESS_FIELD(phone), 31},
    {117, "Fax", -12, -15, -12, -15, -12, QLR_ADDRESS_FIELD(fax), 31},
    {119, "Email", -10, -14, 120, -15, -12, QLR_ADDRESS_FIELD(email), 62},
    {121, "SIREN", -10, -14, 120, -15, 90, QLR_ADDRESS_FIELD(siren), 9},
    {123, "Etablissement", -12, -15, -12, -15, 60, QLR_ADDRESS_FIELD(etablissement), 5},
    {125, "Code APE", -10, -14, 120, -15, 60, QLR_ADDRESS_FIELD(codeAPE), 5},
};
#undef QLR_ADDRESS_FIELD
// Counted from zero: "Société" is 0, "Email" 10 and "SIREN" 11. A row added or removed above
// "SIREN" must change this number.
constexpr std::size_t kUserAddressSirenRow = 11;

// Points at the row's text inside the given address, so the pointer is good only as long as that
// address. The cast checks nothing: each row must name a text field of QLRUserAddress.
unsigned char* UserAddressText(QLRUserAddress& address, const UserAddressRow& row) {
    return reinterpret_cast<unsigned char*>(&address) + row.offset;
}

}  // namespace

QLRUserPrefsIdentityFormView::QLRUserPrefsIdentityFormView(QLRUserPreferences* group, CPWindow* window,
                                                           CPPaneContainer* parent, std::uint32_t paneID,
                                                           std::int32_t left, std::int32_t top, std::int32_t width,
                                                           std::int32_t height, std::uint32_t resizeFlags,
                                                           CPFormView* parentForm)
    : CPFormViewWithDataOwner_T<QLRUserPreferences, QLRUserAddress>(group, window, parent, paneID, left, top, width,
                                                                    height, resizeFlags, parentForm) {
    for (std::size_t i = 0; i < std::size(kUserAddressRows); ++i) {
        const UserAddressRow& row = kUserAddressRows[i];
        // Leaves half a line of space to set the business registration codes apart from the
        // contact details.
        if (i == kUserAddressSirenRow)
            AdvanceLines(0.5);
        qlr_prefs_form::Label(this, this, Text(row.label), row.labelID, row.labelLeft, row.labelTop);
        // A field's identifier is its label's plus one: 101 and 102 for "Nom", 127 and 128 for
        // "Société". Label numbers must therefore stay at least two apart.
        mFields[i] = new CPFormViewTextField(this, this, nullptr, row.labelID + 1, row.fieldLeft, row.fieldTop,
                                             row.fieldWidth, -10, 0);
    }
    // Fills the copy only; the controls get their text from RecordToItems.
    group->GetUserAddress(mRecord);
    FitToItems(true);
}

void QLRUserPrefsIdentityFormView::RecordToItems(const QLRUserAddress& address) {
    // UserAddressText needs an address it may write to, and the one received is const, hence the
    // local copy.
    QLRUserAddress shown = address;
    for (std::size_t i = 0; i < std::size(kUserAddressRows); ++i)
        qlr_prefs_form::ShowField(mFields[i], UserAddressText(shown, kUserAddressRows[i]));
}

// Fields outside the table keep the value they had in the record. The last line sends the address
// to the group, so calling this method is already a save.
void QLRUserPrefsIdentityFormView::ItemsToRecord(QLRUserAddress& address) {
    for (std::size_t i = 0; i < std::size(kUserAddressRows); ++i)
        qlr_prefs_form::StoreField(mFields[i], UserAddressText(address, kUserAddressRows[i]),
                                   kUserAddressRows[i].width);
    mOwner->SetUserAddress(address);
}

// ---- Lists --------------------------------------------------------------------------------------

QLRUserPrefsListsFormView::QLRUserPrefsListsFormView(QLRUserPreferences* group, CPWindow* window,
                                                     CPPaneContainer* parent, std::uint32_t paneID,
                                                     std::int32_t left, std::int32_t top, std::int32_t width,
                                                     std::int32_t height, std::uint32_t resizeFlags,
                                                     CPFormView* parentForm)
    : CPFormView(window, parent, paneID, left, top, width, height, resizeFlags, parentForm), mGroup(group) {
    // The three choices are independent: none is enabled or changed by another.
    mColumns = new CPFormViewCheckBox(this, this, Text("Séparateur de colonnes"), 0, 301, -10, -13, 200, -10, 0);
    mLines = new CPFormViewCheckBox(this, this, Text("Séparateur de lignes"), 0, 302, -12, -15, 200, -10, 0);
    mListing = new CPFormViewCheckBox(this, this, Text("Effet listing"), 0, 303, -12, -15, 200, -10, 0);
    FitToItems(true);
}

// The group answers with booleans while a check box takes 0 or 1, hence the conversion here and
// the reverse test in SaveRecord.
void QLRUserPrefsListsFormView::LoadRecord() {
    mColumns->SetValue(mGroup->GetColumnsSep() ? 1 : 0);
    mLines->SetValue(mGroup->GetLinesSep() ? 1 : 0);
    mListing->SetValue(mGroup->GetLinesListing() ? 1 : 0);
}

void QLRUserPrefsListsFormView::SaveRecord() {
    mGroup->SetColumnsSep(mColumns->GetValue() != 0);
    mGroup->SetLinesSep(mLines->GetValue() != 0);
    mGroup->SetLinesListing(mListing->GetValue() != 0);
}

// Ticks the boxes from a newly made header and leaves the group untouched until a save.
void QLRUserPrefsListsFormView::SetDefaults() {
    const QLRProUserPrefs fresh;
    mColumns->SetValue(fresh.columnsSep);
    mLines->SetValue(fresh.linesSep);
    mListing->SetValue(fresh.linesListing);
}

// ---- Backup -------------------------------------------------------------------------------------

QLRUserPrefsBackupFormView::QLRUserPrefsBackupFormView(QLRUserPreferences* group, CPWindow* window,
                                                       CPPaneContainer* parent, std::uint32_t paneID,
                                                       std::int32_t left, std::int32_t top, std::int32_t width,
                                                       std::int32_t height, std::uint32_t resizeFlags,
                                                       CPFormView* parentForm)
    : CPFormViewWithDataOwner_T<QLRUserPreferences, QLRUserBackupPrefs>(group, window, parent, paneID, left, top,
                                                                        width, height, resizeFlags, parentForm) {
    mEnabled = new CPFormViewCheckBox(this, this, Text("Activer la sauvegarde automatique"), 0, 401, -10, -13, 400,
                                      -10, 0);
    new CPFormViewStaticText(this, this, Text("Prochaine sauvegarde le"), 402, -10, -14, 150, -10, 0);
    // Starts on today's date so the field holds a valid day before RecordToItems puts the record's
    // date in it.
    mNextDate = new CPFormViewDateField(this, this, GetCurrentCPDate(), 403, -12, -15, 70, -10, 0);
    qlr_prefs_form::Label(this, this, Text("puis tous les"), 404, -12, -15);
    // Completes the sentence "Prochaine sauvegarde le … puis tous les … jours". The interval runs
    // from 1 to 90 days, which rules out a delay of zero.
    mDelay = new CPFormViewMinMaxLongField(this, this, 1, 1, 90, 405, -12, -15, 30, -10, 0);
    qlr_prefs_form::Label(this, this, Text("jours"), 406, -12, -15);
    group->GetBackupPrefs(mRecord);
    FitToItems(true);
}

// Any enabled value other than zero shows as ticked. The delay is unsigned in the record and
// signed in the field; values up to 90 pass unchanged both ways.
void QLRUserPrefsBackupFormView::RecordToItems(const QLRUserBackupPrefs& prefs) {
    mEnabled->SetValue(prefs.enabled != 0 ? 1 : 0);
    mNextDate->SetDate(prefs.nextDate);
    mDelay->SetValue(static_cast<std::int32_t>(prefs.delay));
}

// Brings enabled back to exactly 0 or 1. The date and delay are stored even when backup is off, so
// they are still there when it is turned on again.
void QLRUserPrefsBackupFormView::ItemsToRecord(QLRUserBackupPrefs& prefs) {
    prefs.enabled = mEnabled->GetValue() != 0 ? 1 : 0;
    prefs.nextDate = mNextDate->GetDate();
    prefs.delay = static_cast<std::uint32_t>(mDelay->GetValue());
    mOwner->SetBackupPrefs(prefs);
}
