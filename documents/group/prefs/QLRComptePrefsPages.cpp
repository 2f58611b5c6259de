// The list, on-line statement, schedule and identity pages of an account's preferences.

#include "documents/group/prefs/QLRComptePrefsPages.h"

#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "documents/group/prefs/QLRPrefsFormTexts.h"
#include "framework/dialogs/CPFormViewContainers.h"
#include "model/context/QLRCompteModuleLink.h"

#include <cstddef>

using qlr_prefs_form::ShowField;
using qlr_prefs_form::StoreField;
using qlr_prefs_form::Text;

namespace {

// Four pages each edit a working copy of one part of an account. The list and Internet pages move
// their own members to and from the items in LoadRecord and SaveRecord; the schedule and identity
// pages read theirs into mRecord and use Show and Store methods. Storing writes to the account,
// except that list settings go to its open list when that list supplies them. The identity page
// can also exchange its address with the group. Several items are paired with record fields by
// array index, so the order of those arrays and of the address table matters.
constexpr std::int16_t kMoisMenu = 14;
constexpr std::int16_t kModesMenu = 15;
constexpr std::int16_t kCategoriesMenu = 16;
constexpr std::int16_t kDebCredMenu = 17;
constexpr std::int16_t kStatusMenu = 18;
constexpr std::int16_t kTauxTVAMenu = 13;
constexpr std::uint16_t kListeSetOptions = 30;
constexpr std::int16_t kMonthLabels = 375;

constexpr std::int32_t kFromGroupButton = 421;
constexpr std::int32_t kToGroupButton = 422;

// The group's way of writing amounts, for the amount fields of a page.
std::int16_t CompteDecimals(QLRCompte* compte) {
    // An account may have no group; its amounts then get two decimals and, from CompteGrouping, no
    // thousands grouping.
    QLRUserPreferences* group = compte->GetGroupe();
    return group != nullptr ? group->GetDecimales() : 2;
}

std::uint8_t CompteGrouping(QLRCompte* compte) {
    QLRUserPreferences* group = compte->GetGroupe();
    return group != nullptr && group->GetMilliers() ? 1 : 0;
}

}  // namespace

// ---- The month pop-up ---------------------------------------------------------------------------

QLRComptePrefsListeMonthPopUpButton::QLRComptePrefsListeMonthPopUpButton(CPFormView* form,
                                                                         CPFormViewItemsArranger* container,
                                                                         std::int16_t menuID, std::int32_t value,
                                                                         std::int32_t itemID, std::int16_t left,
                                                                         std::int16_t top, std::int16_t width,
                                                                         std::int16_t height,
                                                                         std::uint32_t resizeFlags)
    : CPFormViewPopUpButton(form, container, menuID, 1, itemID, left, top, width, height, resizeFlags) {
    // Each label goes in at position 1 and pushes the earlier ones down, so inserting 4, 2, 1
    // leaves 1, 2, 4 from top to bottom, above the months. SetValue and GetValue count on these
    // three extra items, so the starting value is set only after they are in.
    for (std::int16_t label : {4, 2, 1})
        InsertItem(1, CPPString::FromStringList(kMonthLabels, label), true, false, false, false, false);
    SetValue(value);
    ResetModified();
}

// Negative values select the added items and positive ones the months: -3 to -1 give items 1 to 3,
// 1 gives item 4 and 12 gives item 15. There is no item for 0, which would land on item 3 like -1,
// so it is shown as -2, item 2.
void QLRComptePrefsListeMonthPopUpButton::SetValue(std::int32_t value) {
    if (value == 0)
        value = -2;
    CPFormViewPopUpButton::SetValue(value < 0 ? 4 + value : 3 + value);
}

// Undoes SetValue: item 2 gives 2 - 4 = -2 and item 15 gives 15 - 3 = 12. No item yields 0, so a 0
// that was shown comes back as -2.
std::int32_t QLRComptePrefsListeMonthPopUpButton::GetValue() {
    const std::int32_t item = CPFormViewPopUpButton::GetValue();
    return item < 4 ? item - 4 : item - 3;
}

// ---- Liste --------------------------------------------------------------------------------------

QLRComptePrefsListeFormView::QLRComptePrefsListeFormView(QLRCompte* compte, CPWindow* window,
                                                         CPPaneContainer* parent, std::uint32_t paneID,
                                                         std::int32_t left, std::int32_t top, std::int32_t width,
                                                         std::int32_t height, std::uint32_t resizeFlags,
                                                         CPFormView* parentForm)
    : CPFormView(window, parent, paneID, left, top, width, height, resizeFlags, parentForm), mCompte(compte) {
    // Both working copies are read here, not in LoadRecord, which only shows them. Loading again
    // therefore brings back this form's copies, not fresh values from the account.
    compte->GetDefaultValues(mValues);
    QLRCompteModuleLink* list = compte->GetCompteList();
    // An open list carries its own settings, which come before the account's. The account is asked
    // only if there is no list or the list returns false.
    if (list == nullptr || !list->GetListPrefs(mListPrefs))
        compte->GetListPrefs(mListPrefs);

    // The box is made 100 high and gets its final height from FitHeight, which has to wait until
    // its items exist. The other two boxes work alike, and the form itself is fitted last.
    auto* values = new CPFormViewBox(this, this, Text("Valeurs par défaut"), 1, -10, -13, -11, 100, 0);
    qlr_prefs_form::Label(this, values, Text("Type"), 501, -10, -13);
    mDebCred = new CPFormViewPopUpButton(this, values, kDebCredMenu, 0, 502, 120, -15, 180, -10, 0);
    qlr_prefs_form::Label(this, values, Text("Catégorie"), 503, 375, -15);
    mCategorie = new CPFormViewResSetPopUpButton(this, values, compte->GetCategories(), kCategoriesMenu, 0,
                                                 kListeSetOptions, 504, 495, -15, 180, -10, 0);
    qlr_prefs_form::Label(this, values, Text("Statut"), 505, -10, -14);
    mStatus = new CPFormViewPopUpButton(this, values, kStatusMenu, 0, 506, 120, -15, 180, -10, 0);
    qlr_prefs_form::Label(this, values, Text("Mois"), 507, 375, -15);
    mMois = new QLRComptePrefsListeMonthPopUpButton(this, values, kMoisMenu, 1, 508, 495, -15, 180, -10, 0);
    qlr_prefs_form::Label(this, values, Text("Mode"), 509, -10, -14);
    mMode = new CPFormViewResSetPopUpButton(this, values, compte->GetModes(), kModesMenu, 0, kListeSetOptions, 510,
                                            120, -15, 180, -10, 0);
    qlr_prefs_form::Label(this, values, Text("TVA sur dépenses"), 513, -10, -14);
    mTvaDep = new CPFormViewResSetPopUpButton(this, values, compte->GetTauxTVA(), kTauxTVAMenu, 0, kListeSetOptions,
                                              514, 120, -15, 180, -10, 0);
    qlr_prefs_form::Label(this, values, Text("TVA sur recettes"), 515, 375, -15);
    mTvaRec = new CPFormViewResSetPopUpButton(this, values, compte->GetTauxTVA(), kTauxTVAMenu, 0, kListeSetOptions,
                                              516, 495, -15, 180, -10, 0);
    values->FitHeight(true);

    auto* entry = new CPFormViewBox(this, this, Text("Saisie"), 2, -10, -12, -11, 100, 0);
    // The index in mFlags ties each box to a field of QLRCompteListPrefs through the arrays in
    // LoadRecord and SaveRecord. A box added or moved here has to take the same place in both, or
    // its tick would be stored under another setting.
    mFlags[0] = new CPFormViewCheckBox(
        this, entry, Text("Saisie rapide des opérations avec les 3 premiers caractères du libellé"), 0, 517, -10, -13,
        -11, -10, 0);
    mFlags[1] = new CPFormViewCheckBox(
        this, entry, Text("Mois/année par défaut de la date d'opération toujours antérieurs à la date du jour"), 0,
        518, -10, -14, -11, -10, 0);
    mFlags[2] = new CPFormViewCheckBox(
        this, entry,
        Text("Contrôle de la date de pointage estimée (doit être postérieure à la date du dernier relevé)"), 0, 519,
        -10, -14, -11, -10, 0);
    entry->FitHeight(true);

    auto* printing = new CPFormViewBox(this, this, Text("Impression"), 3, -10, -12, -11, 100, 0);
    mFlags[3] = new CPFormViewCheckBox(this, printing, Text("Impression des soldes en première page"), 0, 520, -10,
                                       -13, -11, -10, 0);
    mFlags[4] = new CPFormViewCheckBox(
        this, printing, Text("Nouvelle page à chaque changement de tri principal des opérations (1)"), 0, 521, -10,
        -14, -11, -10, 0);
    mFlags[5] = new CPFormViewCheckBox(
        this, printing, Text("Nouvelle page à chaque changement de tri secondaire des opérations (2)"), 0, 522, -10,
        -14, -11, -10, 0);
    new CPFormViewStaticText(this, printing,
                             Text("(1)(2) Applicable uniquement au tri par Catégories, Affectations, Mois, Modes, "
                                  "Titres, Tiers et Affaires"),
                             523, -10, -14, -11, -10, 0);
    printing->FitHeight(true);
    FitToItems(true);
}

void QLRComptePrefsListeFormView::LoadRecord() {
    // The stored type and status count from 0 while pop-up items count from 1, so a stored 0 shows
    // item 1. SaveRecord takes the 1 off again.
    mDebCred->SetValue(mValues.debCred + 1);
    mStatus->SetValue(mValues.status + 1);
    // The record holds these values as unsigned 16-bit numbers, and the cast brings the sign back:
    // 65534 becomes -2, which the month pop-up shows as item 2. Without it, 65534 would ask for
    // item 65537.
    mMois->SetValue(static_cast<std::int16_t>(mValues.mois));
    mCategorie->SetValue(static_cast<std::int16_t>(mValues.categorie));
    mMode->SetValue(static_cast<std::int16_t>(mValues.mode));
    mTvaDep->SetValue(static_cast<std::int16_t>(mValues.tvaDep));
    mTvaRec->SetValue(static_cast<std::int16_t>(mValues.tvaRec));
    const std::uint8_t flags[] = {mListPrefs.saisieRapide, mListPrefs.dateParDefautPassee,
                                  mListPrefs.controleDatePointage, mListPrefs.printTotaux,
                                  mListPrefs.rupture1, mListPrefs.rupture2};
    for (std::size_t i = 0; i < std::size(flags); ++i)
        mFlags[i]->SetValue(flags[i] != 0 ? 1 : 0);
}

void QLRComptePrefsListeFormView::SaveRecord() {
    mValues.debCred = static_cast<std::uint8_t>(mDebCred->GetValue() - 1);
    mValues.status = static_cast<std::uint8_t>(mStatus->GetValue() - 1);
    // A negative month wraps on its way into the unsigned field, -2 being stored as 65534; the
    // cast in LoadRecord reverses this.
    mValues.mois = static_cast<std::uint16_t>(mMois->GetValue());
    mValues.categorie = static_cast<std::uint16_t>(mCategorie->GetValue());
    mValues.mode = static_cast<std::uint16_t>(mMode->GetValue());
    mValues.tvaDep = static_cast<std::uint16_t>(mTvaDep->GetValue());
    mValues.tvaRec = static_cast<std::uint16_t>(mTvaRec->GetValue());
    // Pointers in the same order as the values in LoadRecord, so that one loop can write the six
    // fields of mListPrefs as 0 or 1.
    std::uint8_t* flags[] = {&mListPrefs.saisieRapide, &mListPrefs.dateParDefautPassee,
                             &mListPrefs.controleDatePointage, &mListPrefs.printTotaux,
                             &mListPrefs.rupture1, &mListPrefs.rupture2};
    for (std::size_t i = 0; i < std::size(flags); ++i)
        *flags[i] = mFlags[i]->GetValue() != 0 ? 1 : 0;
    mCompte->SetDefaultValues(mValues);
    // Serves only to ask whether the list supplies settings; its contents are not used. This is
    // the test made in the constructor, so while the list stays open the settings return to where
    // they were read.
    QLRCompteListPrefs open;
    QLRCompteModuleLink* list = mCompte->GetCompteList();
    if (list != nullptr && list->GetListPrefs(open))
        list->SetListPrefs(mListPrefs);
    else
        mCompte->SetListPrefs(mListPrefs);
}

void QLRComptePrefsListeFormView::SetDefaults() {
    // A freshly made record supplies the type, status and month, so a change to those defaults
    // belongs in QLRCompteDefaultValues and not on this page.
    const QLRCompteDefaultValues values;
    mDebCred->SetValue(values.debCred + 1);
    mStatus->SetValue(values.status + 1);
    mMois->SetValue(static_cast<std::int16_t>(values.mois));
    mCategorie->SetValue(0);
    mMode->SetValue(0);
    mTvaDep->SetValue(0);
    mTvaRec->SetValue(0);
    const QLRCompteListPrefs fresh;
    mFlags[0]->SetValue(fresh.saisieRapide != 0 ? 1 : 0);
    mFlags[1]->SetValue(mListPrefs.dateParDefautPassee != 0 ? 1 : 0);
    mFlags[2]->SetValue(fresh.controleDatePointage != 0 ? 1 : 0);
}

// ---- Relevé Internet ----------------------------------------------------------------------------

QLRComptePrefsInternetFormView::QLRComptePrefsInternetFormView(QLRCompte* compte, CPWindow* window,
                                                               CPPaneContainer* parent, std::uint32_t paneID,
                                                               std::int32_t left, std::int32_t top,
                                                               std::int32_t width, std::int32_t height,
                                                               std::uint32_t resizeFlags, CPFormView* parentForm)
    : CPFormView(window, parent, paneID, left, top, width, height, resizeFlags, parentForm), mCompte(compte) {
    qlr_prefs_form::Label(this, this, Text("Site web de votre banque"), 601, -10, -13);
    mUrl = new CPFormViewTextField(this, this, nullptr, 602, -12, -15, -11, -10, 0);
    // The left edge of the web address field, known once it is laid out, is reused for the login
    // and date fields so that the three line up. mUrl must therefore be created first.
    const std::int16_t fieldLeft = mUrl->CPFormViewItem::GetLeft();
    qlr_prefs_form::Label(this, this, Text("Votre identifiant"), 603, -10, -14);
    mLogin = new CPFormViewTextField(this, this, nullptr, 604, fieldLeft, -15, 200, -10, 0);
    qlr_prefs_form::Label(this, this, Text("Date de filtrage"), 605, -10, -14);
    mImportDate = new CPFormViewDateField(this, this, 0, 606, fieldLeft, -15, 70, -10, 0);
    qlr_prefs_form::Label(this, this, Text("(date de l'écriture lue sur Internet la plus récente)"), 607, -12, -15);
    mAmericanDates = new CPFormViewCheckBox(this, this, Text("Relevé internet avec dates américaines"), 0, 608, -10,
                                            -14, -11, -10, 0);
    mAskSolde = new CPFormViewCheckBox(
        this, this, Text("Saisir le solde Internet manuellement après importation du relevé"), 0, 609, -10, -14, -11,
        -10, 0);
    mDeleteFile = new CPFormViewCheckBox(this, this, Text("Supprimer le fichier d'import après importation"), 0, 610,
                                         -10, -14, -11, -10, 0);
    FitToItems(true);
}

void QLRComptePrefsInternetFormView::LoadRecord() {
    // Both records are kept whole in the form. Any field without an item goes back through
    // SaveRecord as it was read, apart from the three that SaveRecord sets itself.
    mCompte->GetInternetPrefs(mPointage);
    mCompte->GetInternetStatementPrefs(mInternet);
    ShowField(mUrl, mPointage.url);
    ShowField(mLogin, mPointage.login);
    mImportDate->SetDate(mInternet.importDate);
    mAskSolde->SetValue(mInternet.askImportSolde != 0 ? 1 : 0);
    mDeleteFile->SetValue(mInternet.deleteImportFile != 0 ? 1 : 0);
    mAmericanDates->SetValue(mInternet.americanDates != 0 ? 1 : 0);
}

void QLRComptePrefsInternetFormView::SaveRecord() {
    // These three settings have no item on the page and are set to 1 on every save, whatever the
    // account held before.
    mInternet.showPrevu = 1;
    mInternet.defaultActionPointer = 1;
    mInternet.deleteAfterDater = 1;
    mInternet.importDate = mImportDate->GetDate();
    mInternet.askImportSolde = mAskSolde->GetValue() != 0 ? 1 : 0;
    mInternet.deleteImportFile = mDeleteFile->GetValue() != 0 ? 1 : 0;
    mInternet.americanDates = mAmericanDates->GetValue() != 0 ? 1 : 0;
    StoreField(mUrl, mPointage.url, 255);
    StoreField(mLogin, mPointage.login, 255);
    mCompte->SetInternetPrefs(mPointage);
    mCompte->SetInternetStatementPrefs(mInternet);
}

void QLRComptePrefsInternetFormView::SetDefaults() {
    // Both records are replaced by fresh ones, so settings without an item also return to their
    // starting values. The date and the boxes below are then filled from the new mInternet.
    mPointage = QLRComptePointagePrefs();
    mInternet = QLRCompteInternetPrefs();
    mImportDate->SetDate(mInternet.importDate);
    mAskSolde->SetValue(mInternet.askImportSolde != 0 ? 1 : 0);
    mDeleteFile->SetValue(mInternet.deleteImportFile != 0 ? 1 : 0);
    mAmericanDates->SetValue(mInternet.americanDates != 0 ? 1 : 0);
}

// ---- Echéancier ---------------------------------------------------------------------------------

QLRComptePrefsEcheancierFormView::QLRComptePrefsEcheancierFormView(QLRCompte* compte, CPWindow* window,
                                                                   CPPaneContainer* parent, std::uint32_t paneID,
                                                                   std::int32_t left, std::int32_t top,
                                                                   std::int32_t width, std::int32_t height,
                                                                   std::uint32_t resizeFlags, CPFormView* parentForm)
    : CPFormViewWithDataOwner_T<QLRCompte, QLRCompteEcheancierPrefs>(compte, window, parent, paneID, left, top, width,
                                                                     height, resizeFlags, parentForm) {
    compte->GetEcheancierPrefs(mRecord);
    const std::int16_t decimals = CompteDecimals(compte);
    const std::uint8_t grouping = CompteGrouping(compte);
    auto* reminders = new CPFormViewBox(this, this, Text("Rappel des opérations prévues ou engagées"), 701, -10, -13,
                                        -11, 100, 0);
    // Index 0 stands for expenses, 1 for receipts, 2 for the low balance and 3 for the high
    // balance. mHas and mSeuils share it, and the arrays in ShowEcheancier and StoreEcheancier
    // list their fields in the same order.
    mHas[0] = new CPFormViewCheckBox(this, reminders, Text("Dépenses supérieures à"), 0, 702, -10, -13, 180, -10, 0);
    mSeuils[0] = new CPFormViewPosOrNullNumField(this, reminders, decimals, grouping, 0.0, 703, 200, -15, 80, -10, 0);
    mHas[1] = new CPFormViewCheckBox(this, reminders, Text("Recettes supérieures à"), 0, 704, -10, -14, 180, -10, 0);
    mSeuils[1] = new CPFormViewPosOrNullNumField(this, reminders, decimals, grouping, 0.0, 705, 200, -15, 80, -10, 0);
    reminders->FitHeight(true);
    auto* alerts = new CPFormViewBox(this, this, Text("Alerte sur les soldes"), 706, -10, -14, -11, 100, 0);
    mHas[2] = new CPFormViewCheckBox(this, alerts, Text("Solde réel inférieur à"), 0, 707, -10, -13, 180, -10, 0);
    // The balance thresholds use the plain number field, since a balance can be below zero; the
    // operation thresholds above use CPFormViewPosOrNullNumField.
    mSeuils[2] = new CPFormViewNumField(this, alerts, decimals, grouping, 0.0, 708, 200, -15, 80, -10, 0);
    mHas[3] = new CPFormViewCheckBox(this, alerts, Text("Solde réel supérieur à"), 0, 709, -10, -14, 180, -10, 0);
    mSeuils[3] = new CPFormViewNumField(this, alerts, decimals, grouping, 0.0, 710, 200, -15, 80, -10, 0);
    alerts->FitHeight(true);
}

void QLRComptePrefsEcheancierFormView::ShowEcheancier(const QLRCompteEcheancierPrefs& prefs) {
    const std::uint8_t has[] = {prefs.hasSeuilOpNegatif, prefs.hasSeuilOpPositif, prefs.hasSeuilSoldeNegatif,
                                prefs.hasSeuilSoldePositif};
    const double seuils[] = {prefs.seuilOpNegatif, prefs.seuilOpPositif, prefs.seuilSoldeNegatif,
                             prefs.seuilSoldePositif};
    for (std::size_t i = 0; i < 4; ++i) {
        mHas[i]->SetValue(has[i] != 0 ? 1 : 0);
        // The amount is shown even when its box is not ticked. StoreEcheancier likewise stores it
        // either way, so a threshold that is switched off keeps its amount for later.
        mSeuils[i]->SetValue(seuils[i]);
    }
}

void QLRComptePrefsEcheancierFormView::StoreEcheancier(QLRCompteEcheancierPrefs& prefs) {
    std::uint8_t* has[] = {&prefs.hasSeuilOpNegatif, &prefs.hasSeuilOpPositif, &prefs.hasSeuilSoldeNegatif,
                           &prefs.hasSeuilSoldePositif};
    double* seuils[] = {&prefs.seuilOpNegatif, &prefs.seuilOpPositif, &prefs.seuilSoldeNegatif,
                        &prefs.seuilSoldePositif};
    for (std::size_t i = 0; i < 4; ++i) {
        *has[i] = mHas[i]->GetValue() != 0 ? 1 : 0;
        *seuils[i] = mSeuils[i]->GetDoubleValue();
    }
    // Besides filling prefs for the caller, storing hands them to the account at once, so a call
    // has an effect beyond its argument.
    mOwner->SetEcheancierPrefs(prefs);
}

// ---- Identity -----------------------------------------------------------------------------------

namespace {

// One label and its text field. offset locates the Pascal string inside QLRUserAddress, and width
// is the length limit passed to StoreField; the size on screen is fieldWidth.
struct CompteAddressRow {
    std::int32_t labelID;
    const char* label;
    std::int16_t labelLeft, labelTop;
    std::int16_t fieldLeft, fieldTop, fieldWidth;
    std::size_t offset;
    int width;
};

// Lets each row name its field while the table holds a byte offset. offsetof is only guaranteed
// for standard-layout types, so QLRUserAddress has to remain a plain structure.
#define QLR_COMPTE_ADDRESS_FIELD(field) offsetof(QLRUserAddress, field)
// The rows are created in this order, and the row number is also the index in mFields. Labels take
// the odd numbers 401 to 419 and each field the number after its label, up to 420; 421 already
// belongs to the first button, so a new row needs numbers elsewhere. The email may have 62
// characters, the other texts 31.
constexpr CompteAddressRow kCompteAddressRows[] = {
    {401, "Nom", -10, -13, 120, -15, 280, QLR_COMPTE_ADDRESS_FIELD(lastName), 31},
    {403, "Prénom", -12, -15, -12, -15, -11, QLR_COMPTE_ADDRESS_FIELD(firstName), 31},
    {405, "Adresse", -10, -14, 120, -15, -12, QLR_COMPTE_ADDRESS_FIELD(address1), 31},
    {407, "Complément", -10, -14, 120, -15, -12, QLR_COMPTE_ADDRESS_FIELD(address2), 31},
    {409, "CP", -10, -14, 120, -15, 80, QLR_COMPTE_ADDRESS_FIELD(cp), 31},
    {411, "Ville", -12, -15, -12, -15, 260, QLR_COMPTE_ADDRESS_FIELD(town), 31},
    {413, "Pays", -12, -15, -12, -15, -12, QLR_COMPTE_ADDRESS_FIELD(country), 31},
    {415, "Téléphone", -10, -14, 120, -15, 250, QLR_COMPTE_ADDRESS_FIELD(phone), 31},
    {417, "Fax", -12, -15, -12, -15, -12, QLR_COMPTE_ADDRESS_FIELD(fax), 31},
    {419, "Email", -10, -14, 120, -15, -12, QLR_COMPTE_ADDRESS_FIELD(email), 62},
};
#undef QLR_COMPTE_ADDRESS_FIELD

// Steps offset bytes into the record to reach the row's string. The pointer is writable because
// StoreField fills the string through it.
unsigned char* CompteAddressText(QLRUserAddress& address, const CompteAddressRow& row) {
    return reinterpret_cast<unsigned char*>(&address) + row.offset;
}

}  // namespace

QLRComptePrefsIdentityFormView::QLRComptePrefsIdentityFormView(QLRCompte* compte, CPWindow* window,
                                                               CPPaneContainer* parent, std::uint32_t paneID,
                                                               std::int32_t left, std::int32_t top,
                                                               std::int32_t width, std::int32_t height,
                                                               std::uint32_t resizeFlags, CPFormView* parentForm)
    : CPFormViewWithDataOwner_T<QLRCompte, QLRUserAddress>(compte, window, parent, paneID, left, top, width, height,
                                                           resizeFlags, parentForm) {
    compte->GetAddress(mRecord);
    for (std::size_t i = 0; i < std::size(kCompteAddressRows); ++i) {
        const CompteAddressRow& row = kCompteAddressRows[i];
        qlr_prefs_form::Label(this, this, Text(row.label), row.labelID, row.labelLeft, row.labelTop);
        mFields[i] = new CPFormViewTextField(this, this, nullptr, row.labelID + 1, row.fieldLeft, row.fieldTop,
                                             row.fieldWidth, -10, 0);
    }
    mFromGroup = new CPFormViewButton(this, this, 0, Text("Copier à partir du groupe"), kFromGroupButton, 120, -14, 250,
                                      -10, 0);
    mToGroup = new CPFormViewButton(this, this, 0, Text("Copier vers le groupe"), kToGroupButton, -12, -15, 250, -10,
                                    0);
    FitToItems(true);
}

void QLRComptePrefsIdentityFormView::HandleItemAction(CPFormView* sender, CPFormViewItem* item,
                                                      std::int16_t event) {
    // Without a group neither button copies anything; the base class still receives the action.
    QLRUserPreferences* group = mOwner->GetGroupe();
    if (group != nullptr && item == static_cast<CPFormViewItem*>(mFromGroup)) {
        QLRUserAddress address;
        group->GetUserAddress(address);
        // Copying from the group only fills the fields; the account keeps its own address until
        // StoreAddress runs.
        ShowAddress(address);
    } else if (group != nullptr && item == static_cast<CPFormViewItem*>(mToGroup)) {
        QLRUserAddress address;
        // StoreAddress also writes to the account, so copying to the group puts the address in
        // both places at once, without waiting for the page to be saved.
        StoreAddress(address);
        group->SetUserAddress(address);
    }
    CPFormViewWithDataOwner_T<QLRCompte, QLRUserAddress>::HandleItemAction(sender, item, event);
}

void QLRComptePrefsIdentityFormView::ShowAddress(const QLRUserAddress& address) {
    // The copy is needed because CompteAddressText takes a modifiable record and address is const.
    QLRUserAddress shown = address;
    for (std::size_t i = 0; i < std::size(kCompteAddressRows); ++i)
        ShowField(mFields[i], CompteAddressText(shown, kCompteAddressRows[i]));
}

void QLRComptePrefsIdentityFormView::StoreAddress(QLRUserAddress& address) {
    for (std::size_t i = 0; i < std::size(kCompteAddressRows); ++i)
        StoreField(mFields[i], CompteAddressText(address, kCompteAddressRows[i]), kCompteAddressRows[i].width);
    // Comes after the loop so that the account receives the record with all its fields filled in.
    mOwner->SetAddress(address);
}
