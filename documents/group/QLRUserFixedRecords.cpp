// The group's settings: its fixed records, the four dialog positions, the copy accessors and the
// standard preferences of the group file's header.

#include "documents/group/QLRUserPreferences.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/sets/CPResourceSet.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// The 'PREF' records read and written on demand (string list 430, items 32 and 33).
constexpr std::int16_t kExportComptableID = 902;
constexpr std::int16_t kImportComptableID = 903;
constexpr std::int16_t kComptaNamesList = 430;
constexpr std::int16_t kExportComptableName = 32;
constexpr std::int16_t kImportComptableName = 33;

// The fields of the invoicing settings that its accessors copy: all but the last byte.
constexpr std::size_t kFacturesPrefsCopied = 263;
// This guards only against copying past the end. If the record grew, the assertion would still
// hold and the added bytes would not be copied by the accessors.
static_assert(kFacturesPrefsCopied < sizeof(QLRUserFacturesPrefs));

// The article quantities' and unit prices' decimals, whatever the preferences.
constexpr std::int16_t kArticleDecimals = 4;

// A palette colour's name: a Pascal string of up to 20 characters, then a byte of padding.
constexpr int kColorNameLength = 20;

// Process-wide, as the dialogs that use them.
Point gEnumDialogPosition{};
// These are shared by all groups in the process: reading the positions of a second group replaces
// those in use for the first.
Point gPrefsDialogPosition{};
Point gOperationDialogPosition{};
Point gSousOperationDialogPosition{};

// Ties a stored record to the global it fills. Reading and writing walk the same table, so a
// position added there is handled in both directions.
struct DialogPosition {
    std::int16_t id;
    // The bytes are MacRoman, where 8E is an accented e. A literal is split after the escape when
    // the next letter is a hexadecimal digit, as in "Pr\x8E" "f", or the compiler would take that
    // letter into the escape.
    const char* name;
    Point* position;
};

// In the order they are read and written.
const DialogPosition kDialogPositions[] = {
    {2012, "Position Enum\x8Erations", &gEnumDialogPosition},
    {2013, "Position Pr\x8E" "f\x8Erences", &gPrefsDialogPosition},
    {2010, "Position Op\x8Erations", &gOperationDialogPosition},
    {2011, "Position Sous)op\x8Erations", &gSousOperationDialogPosition},
};

CPPString Name(const char* macRoman) {
    return CPPString::FromCString(macRoman);
}

// Copies the raw bytes of a whole record, both sides having the same type. The records must
// therefore stay flat: a member that owns memory, such as a string object, would end up shared by
// two records, and would also be meaningless in the stored bytes.
template <typename T>
void CopyRecord(T& to, const T& from) {
    std::memcpy(static_cast<void*>(&to), static_cast<const void*>(&from), sizeof(T));
}

// Budget-extra items, ordered by year, then month.
int CompareMonths(const PosteExtraItem& key, const PosteExtraItem& item, std::uint32_t, void*) {
    // The year decides before the month, so 12/2023 comes before 1/2024. FindMonth and the sorted
    // insertion both use this order; if they differed, the binary search would miss items that are
    // present.
    if (key.year != item.year)
        return key.year < item.year ? -1 : 1;
    if (key.month != item.month)
        return key.month < item.month ? -1 : 1;
    return 0;
}

// Looks up one month in a list that must already be sorted by CompareMonths. The index has a
// meaning for the callers only when the result is true.
bool FindMonth(const QLRPostesExtraSet::Items& items, std::uint16_t month, std::uint16_t year,
               std::uint32_t& index) {
    // Only month and year are filled in, as CompareMonths reads nothing else from the key.
    PosteExtraItem key;
    key.month = month;
    key.year = year;
    bool found = false;
    // The search has to stand on the left: it sets found, which is read only afterwards. The other
    // way round, found would still be false and the search would never run.
    return items.BinarySearch(key, nullptr, &CompareMonths, index, found) && found;
}

}  // namespace

// The one list that links each settings field to its record number and name. Reading and writing
// both go through it, so a new field needs a single line here, with a number not used by another.
// Changing a number cuts the field off from the records already stored under the old one.
template <typename Visit>
void QLRUserPreferences::ForEachFixedRecord(Visit&& visit) {
    visit(1014, "Identit\x8E", mAddress);
    visit(1042, "Comptes", mComptesPrefs);
    visit(1003, "Soldes globaux", mSoldesPrefs);
    visit(1008, "Bilan global", mBilanPrefs);
    visit(1036, "Affectations globales", mAffectationsPrefs);
    visit(1037, "BilanCroise global", mBilanCroisePrefs);
    visit(1013, "Filtres globaux", mFiltresPrefs);
    visit(1016, "Tr\x8Esorerie globale", mTresorPrefs);
    visit(1017, "Portefeuille global", mTitresPrefs);
    visit(1010, "Budget", mBudgetPrefs);
    visit(1025, "Convertisseur Euro", mEuroConverterPrefs);
    visit(1035, "Envoi des soldes", mSendSoldesPrefs);
    visit(1040, "Backup", mBackupPrefs);
    visit(1045, "Ech\x8E" "ancier", mEcheancierPrefs);
    visit(1041, "GrophView", mGraphViewPrefs);
    visit(1021, "Calcul de TVA", mCalculTVAPrefs);
    visit(1022, "Tiers", mTiersPrefs);
    visit(1023, "Affaires", mAffairesPrefs);
    visit(1024, "Plan comptable", mPlanComptablePrefs);
    visit(1026, "Tableau de bord", mTdBPrefs);
    visit(1059, "Achats", mAchatsPrefs);
    // Stored and read here at its full size, including the end of the record that GetFacturesPrefs
    // and SetFacturesPrefs leave out.
    visit(1027, "Factures", mFacturesPrefs);
    visit(1028, "Ventes par articles", mVentesParArticlesPrefs);
    visit(1086, "Ventes par clients", mVentesParClientsPrefs);
    visit(1029, "Dossier comptable", mDossierComptableInfos);
    visit(1032, "Totaux par Cat\x8Egories", mCategoriesReportInfos);
    visit(1033, "Totaux par Tiers", mTiersReportInfos);
    visit(1034, "Totaux par TVA", mTVAReportInfos);
    visit(1030, "Honoraires", mHonorairesReportInfos);
    visit(1031, "Immobilisations", mImmosPrefs);
    visit(1092, "Synchronisation", mSynchronisationPrefs);
    visit(1093, "Site marchand", mSiteMarchandPrefs);
    visit(1094, "Activit\x8E", mAuteurActivitePrefs);
    visit(1095, "Bar\x8Fmes", mAuteurBaremePrefs);
    visit(1043, "Livre de comptes", mLivreComptesInfos);
}

// Fills the fields from the stored records, the two sets being handled independently of each
// other. As a record that cannot be read changes nothing, defaults have to be in place before this
// call.
void QLRUserPreferences::ReadFixedRecords() {
    if (CPResourceSet* prefs = GetPreferencesSet()) {
        // The generic parameter keeps the own type of each field, so sizeof gives the size of that
        // record and not of some common base or pointer.
        ForEachFixedRecord([prefs](std::int16_t id, const char*, auto& field) {
            // A missing or unreadable record leaves the field as it was.
            prefs->SafeGet(id, &field, sizeof field);
        });
    }
    if (CPResourceSet* positions = GetDialogPosSet()) {
        // Reads straight into the process-wide positions through the pointers of the table.
        for (const DialogPosition& dialog : kDialogPositions)
            positions->SafeGet(dialog.id, dialog.position, sizeof(Point));
    }
}

// Stores every field, changed or not. The plain setters below alter only the copy in memory, so
// their changes reach the sets through this method.
void QLRUserPreferences::WriteFixedRecords() {
    if (CPResourceSet* prefs = GetPreferencesSet()) {
        ForEachFixedRecord([prefs](std::int16_t id, const char* name, auto& field) {
            // The field's bytes are stored as they lie in memory, so a change to a structure's
            // layout also changes the format of its record.
            prefs->StoreRecord(id, Name(name), &field, sizeof field);
        });
    }
    if (CPResourceSet* positions = GetDialogPosSet()) {
        for (const DialogPosition& dialog : kDialogPositions)
            positions->StoreRecord(dialog.id, Name(dialog.name), dialog.position, sizeof(Point));
    }
}

// ---- Dialog positions and copy accessors ------------------------------------------------------

Point* QLRUserPreferences::GetEnumDialogPosition() {
    // The caller receives the global itself, not a copy: what it writes there is the new position
    // at once, and is stored by the next WriteFixedRecords.
    return &gEnumDialogPosition;
}

Point* QLRUserPreferences::GetPrefsDialogPosition() {
    return &gPrefsDialogPosition;
}

Point* QLRUserPreferences::GetOperationDialogPosition() {
    return &gOperationDialogPosition;
}

Point* QLRUserPreferences::GetSousOperationDialogPosition() {
    return &gSousOperationDialogPosition;
}

// Like the other getters of this kind, hands out a copy; altering it has no effect on the group
// until it is passed to the matching setter.
void QLRUserPreferences::GetUserAddress(QLRUserAddress& address) {
    CopyRecord(address, mAddress);
}

// Replaces the whole record. To change a single field, start from the copy given by
// GetUserAddress, or the other fields are overwritten too.
void QLRUserPreferences::SetUserAddress(const QLRUserAddress& address) {
    CopyRecord(mAddress, address);
}

void QLRUserPreferences::GetBackupPrefs(QLRUserBackupPrefs& prefs) {
    CopyRecord(prefs, mBackupPrefs);
}

void QLRUserPreferences::SetBackupPrefs(const QLRUserBackupPrefs& prefs) {
    CopyRecord(mBackupPrefs, prefs);
}

void QLRUserPreferences::GetEuroConverterPrefs(QLREuroConverterPrefs& prefs) {
    CopyRecord(prefs, mEuroConverterPrefs);
}

void QLRUserPreferences::SetEuroConverterPrefs(const QLREuroConverterPrefs& prefs) {
    CopyRecord(mEuroConverterPrefs, prefs);
}

// Built afresh from the standard preferences at each call, so a format kept by a caller does not
// follow later changes of the decimals or the thousands setting.
QLRNumberFormat QLRUserPreferences::GetNumberFormat() {
    QLRNumberFormat format;
    format.decimales = GetDecimales();
    format.milliers = GetMilliers();
    return format;
}

void QLRUserPreferences::GetCalculTVAPrefs(QLRUserCalculTVAPrefs& prefs) {
    CopyRecord(prefs, mCalculTVAPrefs);
}

void QLRUserPreferences::SetCalculTVAPrefs(const QLRUserCalculTVAPrefs& prefs) {
    CopyRecord(mCalculTVAPrefs, prefs);
}

void QLRUserPreferences::GetSendSoldesPrefs(QLRUserSendSoldesPrefs& prefs) {
    CopyRecord(prefs, mSendSoldesPrefs);
}

void QLRUserPreferences::SetSendSoldesPrefs(const QLRUserSendSoldesPrefs& prefs) {
    CopyRecord(mSendSoldesPrefs, prefs);
}

void QLRUserPreferences::GetGraphViewPrefs(QLRGraphViewPrefs& prefs) {
    CopyRecord(prefs, mGraphViewPrefs);
}

void QLRUserPreferences::SetGraphViewPrefs(const QLRGraphViewPrefs& prefs) {
    CopyRecord(mGraphViewPrefs, prefs);
}

void QLRUserPreferences::GetComptesPrefs(QLRUserComptesPrefs& prefs) {
    CopyRecord(prefs, mComptesPrefs);
}

void QLRUserPreferences::SetComptesPrefs(const QLRUserComptesPrefs& prefs) {
    CopyRecord(mComptesPrefs, prefs);
}

void QLRUserPreferences::GetSoldesPrefs(QLRUserSoldesPrefs& prefs) {
    CopyRecord(prefs, mSoldesPrefs);
}

void QLRUserPreferences::SetSoldesPrefs(const QLRUserSoldesPrefs& prefs) {
    CopyRecord(mSoldesPrefs, prefs);
}

// The number is ignored here and in the setter: the group has one set of these settings, whichever
// value is passed.
void QLRUserPreferences::GetBilanPrefs(QLRCompteBilanPrefs& prefs, std::int16_t) {
    CopyRecord(prefs, mBilanPrefs);
}

void QLRUserPreferences::SetBilanPrefs(const QLRCompteBilanPrefs& prefs, std::int16_t) {
    CopyRecord(mBilanPrefs, prefs);
}

void QLRUserPreferences::GetAffectationsPrefs(QLRCompteAffectationsPrefs& prefs) {
    CopyRecord(prefs, mAffectationsPrefs);
}

void QLRUserPreferences::SetAffectationsPrefs(const QLRCompteAffectationsPrefs& prefs) {
    CopyRecord(mAffectationsPrefs, prefs);
}

void QLRUserPreferences::GetBilanCroisePrefs(QLRCompteBilanCroisePrefs& prefs) {
    CopyRecord(prefs, mBilanCroisePrefs);
}

void QLRUserPreferences::SetBilanCroisePrefs(const QLRCompteBilanCroisePrefs& prefs) {
    CopyRecord(mBilanCroisePrefs, prefs);
}

void QLRUserPreferences::GetFiltresPrefs(QLRCompteFiltresPrefs& prefs) {
    CopyRecord(prefs, mFiltresPrefs);
}

void QLRUserPreferences::SetFiltresPrefs(const QLRCompteFiltresPrefs& prefs) {
    CopyRecord(mFiltresPrefs, prefs);
}

void QLRUserPreferences::GetTresorPrefs(QLRCompteTresorPrefs& prefs) {
    CopyRecord(prefs, mTresorPrefs);
}

void QLRUserPreferences::SetTresorPrefs(const QLRCompteTresorPrefs& prefs) {
    CopyRecord(mTresorPrefs, prefs);
}

void QLRUserPreferences::GetTitresPrefs(QLRCompteTitresPrefs& prefs) {
    CopyRecord(prefs, mTitresPrefs);
}

void QLRUserPreferences::SetTitresPrefs(const QLRCompteTitresPrefs& prefs) {
    CopyRecord(mTitresPrefs, prefs);
}

void QLRUserPreferences::GetBudgetPrefs(QLRUserBudgetPrefs& prefs) {
    CopyRecord(prefs, mBudgetPrefs);
}

void QLRUserPreferences::SetBudgetPrefs(const QLRUserBudgetPrefs& prefs) {
    CopyRecord(mBudgetPrefs, prefs);
}

void QLRUserPreferences::GetEcheancierPrefs(QLRUserEcheancierPrefs& prefs) {
    CopyRecord(prefs, mEcheancierPrefs);
}

void QLRUserPreferences::SetEcheancierPrefs(const QLRUserEcheancierPrefs& prefs) {
    CopyRecord(mEcheancierPrefs, prefs);
}

void QLRUserPreferences::GetTiersPrefs(QLRUserTiersPrefs& prefs) {
    CopyRecord(prefs, mTiersPrefs);
}

void QLRUserPreferences::SetTiersPrefs(const QLRUserTiersPrefs& prefs) {
    CopyRecord(mTiersPrefs, prefs);
}

void QLRUserPreferences::GetAffairesPrefs(QLRUserAffairesPrefs& prefs) {
    CopyRecord(prefs, mAffairesPrefs);
}

void QLRUserPreferences::SetAffairesPrefs(const QLRUserAffairesPrefs& prefs) {
    CopyRecord(mAffairesPrefs, prefs);
}

void QLRUserPreferences::GetImmosPrefs(QLRUserImmosPrefs& prefs) {
    CopyRecord(prefs, mImmosPrefs);
}

void QLRUserPreferences::SetImmosPrefs(const QLRUserImmosPrefs& prefs) {
    // The member is updated before the message goes out, so a receiver that asks the group for its
    // settings already gets the new ones.
    CopyRecord(mImmosPrefs, prefs);
    // The message carries the caller's record, not the member. The cast only satisfies the
    // parameter's type: receivers should read the record during the call, and neither change it
    // nor keep the pointer.
    BroadcastMessage(qlr_user_message::kKind, qlr_user_message::kSettingsChanged,
                     const_cast<QLRUserImmosPrefs*>(&prefs));
}

// These settings have no field in the group: each call reads the record from the set. On false,
// because there is no set or no readable record, the caller has to supply its own values.
bool QLRUserPreferences::GetExportComptableInfos(QLRExportComptableInfos& infos) {
    CPResourceSet* prefs = GetPreferencesSet();
    return prefs != nullptr && prefs->SafeGet(kExportComptableID, &infos, sizeof infos);
}

// Goes to the set immediately, without waiting for WriteFixedRecords, and reports whether that
// worked. The record's name comes from the string list instead of a literal.
bool QLRUserPreferences::PutExportComptableInfos(const QLRExportComptableInfos& infos) {
    CPResourceSet* prefs = GetPreferencesSet();
    return prefs != nullptr &&
           prefs->Put(kExportComptableID, CPPString::FromStringList(kComptaNamesList, kExportComptableName), &infos,
                      sizeof infos);
}

bool QLRUserPreferences::GetImportComptableInfos(QLRImportComptableInfos& infos) {
    CPResourceSet* prefs = GetPreferencesSet();
    return prefs != nullptr && prefs->SafeGet(kImportComptableID, &infos, sizeof infos);
}

// Works as PutExportComptableInfos does, under its own record number and name, so the import and
// export settings never overwrite each other.
bool QLRUserPreferences::PutImportComptableInfos(const QLRImportComptableInfos& infos) {
    CPResourceSet* prefs = GetPreferencesSet();
    return prefs != nullptr &&
           prefs->Put(kImportComptableID, CPPString::FromStringList(kComptaNamesList, kImportComptableName), &infos,
                      sizeof infos);
}

void QLRUserPreferences::GetDossierComptableInfos(QLRDossierComptableInfos& infos) {
    CopyRecord(infos, mDossierComptableInfos);
}

void QLRUserPreferences::SetDossierComptableInfos(const QLRDossierComptableInfos& infos) {
    CopyRecord(mDossierComptableInfos, infos);
}

void QLRUserPreferences::GetCategoriesReportInfos(QLRCategoriesReportInfos& infos) {
    CopyRecord(infos, mCategoriesReportInfos);
}

void QLRUserPreferences::SetCategoriesReportInfos(const QLRCategoriesReportInfos& infos) {
    CopyRecord(mCategoriesReportInfos, infos);
}

void QLRUserPreferences::GetTiersReportInfos(QLRTiersReportInfos& infos) {
    CopyRecord(infos, mTiersReportInfos);
}

void QLRUserPreferences::SetTiersReportInfos(const QLRTiersReportInfos& infos) {
    CopyRecord(mTiersReportInfos, infos);
}

void QLRUserPreferences::GetTVAReportInfos(QLRTVAReportInfos& infos) {
    CopyRecord(infos, mTVAReportInfos);
}

void QLRUserPreferences::SetTVAReportInfos(const QLRTVAReportInfos& infos) {
    CopyRecord(mTVAReportInfos, infos);
}

void QLRUserPreferences::GetHonorairesReportInfos(QLRHonorairesReportInfos& infos) {
    CopyRecord(infos, mHonorairesReportInfos);
}

void QLRUserPreferences::SetHonorairesReportInfos(const QLRHonorairesReportInfos& infos) {
    CopyRecord(mHonorairesReportInfos, infos);
}

void QLRUserPreferences::GetTdBPrefs(QLRUserTdBPrefs& prefs) {
    CopyRecord(prefs, mTdBPrefs);
}

void QLRUserPreferences::SetTdBPrefs(const QLRUserTdBPrefs& prefs) {
    CopyRecord(mTdBPrefs, prefs);
}

void QLRUserPreferences::GetAchatsPrefs(QLRUserAchatsPrefs& prefs) {
    CopyRecord(prefs, mAchatsPrefs);
}

void QLRUserPreferences::SetAchatsPrefs(const QLRUserAchatsPrefs& prefs) {
    CopyRecord(mAchatsPrefs, prefs);
    // Purchases have a message of their own, so receivers of the general settings message are not
    // told by this one.
    BroadcastMessage(qlr_user_message::kKind, qlr_user_message::kAchatsChanged,
                     const_cast<QLRUserAchatsPrefs*>(&prefs));
}

void QLRUserPreferences::GetSiteMarchandPrefs(QLRUserSiteMarchandPrefs& prefs) {
    CopyRecord(prefs, mSiteMarchandPrefs);
}

void QLRUserPreferences::SetSiteMarchandPrefs(const QLRUserSiteMarchandPrefs& prefs) {
    CopyRecord(mSiteMarchandPrefs, prefs);
}

void QLRUserPreferences::GetAuteurActivitePrefs(QLRUserAuteurActivitePrefs& prefs) {
    // Works on the member before it is copied, so this getter can alter the group: a corrected
    // year stays in the field and is stored with it next time.
    mAuteurActivitePrefs.FixReferenceYear();
    CopyRecord(prefs, mAuteurActivitePrefs);
}

// Receivers are told first and the lists are adapted afterwards, from the member just updated.
// With adaptLists false the settings change and the lists are left alone.
void QLRUserPreferences::SetAuteurActivitePrefs(const QLRUserAuteurActivitePrefs& prefs, bool adaptLists) {
    CopyRecord(mAuteurActivitePrefs, prefs);
    BroadcastMessage(qlr_user_message::kKind, qlr_user_message::kSettingsChanged,
                     const_cast<QLRUserAuteurActivitePrefs*>(&prefs));
    if (adaptLists)
        AdaptAuteurLists(mAuteurActivitePrefs);
}

void QLRUserPreferences::GetAuteurBaremePrefs(QLRUserAuteurBaremePrefs& prefs) {
    // As with the activity settings, the update is made on the member itself, so the copy handed
    // out and the group's field agree.
    mAuteurBaremePrefs.RollToCurrentYear();
    CopyRecord(prefs, mAuteurBaremePrefs);
}

void QLRUserPreferences::SetAuteurBaremePrefs(const QLRUserAuteurBaremePrefs& prefs) {
    CopyRecord(mAuteurBaremePrefs, prefs);
    BroadcastMessage(qlr_user_message::kKind, qlr_user_message::kBaremesChanged,
                     const_cast<QLRUserAuteurBaremePrefs*>(&prefs));
}

void QLRUserPreferences::GetLivreComptesInfos(QLRLivreComptesInfos& infos) {
    CopyRecord(infos, mLivreComptesInfos);
}

void QLRUserPreferences::SetLivreComptesInfos(const QLRLivreComptesInfos& infos) {
    CopyRecord(mLivreComptesInfos, infos);
}

void QLRUserPreferences::GetFacturesPrefs(QLRUserFacturesPrefs& prefs) {
    // Bytes 0 to 262 are written and the rest of the caller's record keeps what it held, so the
    // caller should initialise it beforehand.
    std::memcpy(static_cast<void*>(&prefs), static_cast<const void*>(&mFacturesPrefs), kFacturesPrefsCopied);
}

void QLRUserPreferences::SetFacturesPrefs(const QLRUserFacturesPrefs& prefs) {
    // The end of the group's record survives this call, whatever the caller's record has there.
    // The message below carries the caller's record, which can differ from the member in that
    // part.
    std::memcpy(static_cast<void*>(&mFacturesPrefs), static_cast<const void*>(&prefs), kFacturesPrefsCopied);
    BroadcastMessage(qlr_user_message::kKind, qlr_user_message::kFacturesChanged,
                     const_cast<QLRUserFacturesPrefs*>(&prefs));
}

void QLRUserPreferences::GetVentesParArticlesPrefs(QLRUserVentesParArticlesPrefs& prefs) {
    CopyRecord(prefs, mVentesParArticlesPrefs);
}

void QLRUserPreferences::SetVentesParArticlesPrefs(const QLRUserVentesParArticlesPrefs& prefs) {
    CopyRecord(mVentesParArticlesPrefs, prefs);
}

void QLRUserPreferences::GetVentesParClientsPrefs(QLRUserVentesParClientsPrefs& prefs) {
    CopyRecord(prefs, mVentesParClientsPrefs);
}

void QLRUserPreferences::SetVentesParClientsPrefs(const QLRUserVentesParClientsPrefs& prefs) {
    CopyRecord(mVentesParClientsPrefs, prefs);
}

// ---- Budget extras --------------------------------------------------------------------------------

bool QLRUserPreferences::GetPosteExtraItem(std::int16_t posteID, std::uint16_t month, std::uint16_t year,
                                           PosteExtraItem& item) {
    QLRPostesExtraSet* extras = GetPostesExtraSet();
    if (extras == nullptr)
        return false;
    PosteExtra record;
    QLRPostesExtraSet::Items items;
    std::uint32_t index = 0;
    // The item is written only when both the record and the month are found; on false the caller's
    // item is untouched.
    if (!extras->SafeGet(posteID, record, items) || !FindMonth(items, month, year, index))
        return false;
    items.GetItem(index, item);
    return true;
}

// Adds or replaces the extra of one month. It works on local copies of the record and its items,
// which are written back at the end.
void QLRUserPreferences::SetPosteExtraItem(std::int16_t posteID, std::uint16_t month, std::uint16_t year,
                                           const PosteExtraItem& item) {
    QLRPostesExtraSet* extras = GetPostesExtraSet();
    // With nowhere to store the value this throws, whereas GetPosteExtraItem simply answers false
    // for a missing set.
    if (extras == nullptr)
        throw CPException::FromCode(cp_error::kMessageSaysAll);
    // Creates an empty record the first time, so that the reading below has one to find. It takes
    // the name of the budget item, or an empty name if that item does not exist.
    if (!extras->Exists(posteID)) {
        Str255 name = {0};
        if (CPResourceSet* postes = GetPostesSet(); postes != nullptr && postes->Exists(posteID))
            postes->GetName(posteID, name);
        extras->Add(posteID, name, PosteExtra(), QLRPostesExtraSet::Items());
    }
    PosteExtra record;
    QLRPostesExtraSet::Items items;
    extras->Get(posteID, record, items);
    // The month and year passed in override those inside the item: an item marked 3/2023 given for
    // 4/2024 is stored as 4/2024. Otherwise it could be filed under a month other than the one
    // searched for.
    PosteExtraItem placed = item;
    placed.month = month;
    placed.year = year;
    std::uint32_t index = 0;
    if (FindMonth(items, month, year, index)) {
        // The bytes it holds already: nothing to write, nobody to tell.
        PosteExtraItem stored;
        items.GetItem(index, stored);
        if (std::memcmp(&stored, &placed, sizeof stored) == 0)
            return;
        // Replacing in place keeps the list sorted, since the new item has the same month and year
        // as the one it replaces.
        items.SetItem(index, placed);
    } else {
        // Inserts at the place given by the search order: 1/2024 goes between 11/2023 and 3/2024.
        // Appending at the end would break later binary searches.
        items.InsertSorted(placed, nullptr, &CompareMonths);
    }
    // Until this call the changes exist only in the local list; the record itself is passed back
    // as it was read.
    extras->Set(posteID, record, items);
}

// ---- Standard preferences --------------------------------------------------------------------

bool QLRUserPreferences::GetColor(std::int16_t index, RGBColor& color, StringPtr name) {
    // Valid indexes run from 0 to kColorCount - 1. For any other, neither the colour nor the name
    // is written.
    if (index < 0 || static_cast<std::size_t>(index) >= QLRStdUserPrefs::kColorCount)
        return false;
    const UserColorItem& item = mProPrefs.colors[index];
    color = item.color;
    // The name is optional. The limit keeps the copy within the characters of the stored field, so
    // the caller's buffer needs 21 bytes: the length and up to 20 characters.
    if (name != nullptr)
        CPPString::FromPStringTruncated(item.name, kColorNameLength).CopyTo(name);
    return true;
}

// Sends the flag as one byte, 0 or 1. That byte is a local variable, so a receiver must read it
// during the call and not keep its address.
void QLRUserPreferences::BroadcastFlag(std::int32_t number, bool value) {
    std::uint8_t flag = value ? 1 : 0;
    BroadcastMessage(qlr_user_message::kKind, number, &flag);
}

std::int16_t QLRUserPreferences::GetDecimales() {
    return static_cast<std::int16_t>(mProPrefs.decimales);
}

void QLRUserPreferences::SetDecimales(std::int16_t decimales) {
    // The field is unsigned and the interface signed; GetDecimales casts back, so the value passed
    // in is the value returned.
    mProPrefs.decimales = static_cast<std::uint16_t>(decimales);
    // The message carries the whole standard preferences, not the number alone.
    BroadcastMessage(qlr_user_message::kKind, qlr_user_message::kDecimalesChanged, &mProPrefs);
}

bool QLRUserPreferences::GetMilliers() const {
    return mProPrefs.milliers != 0;
}

void QLRUserPreferences::SetMilliers(bool milliers) {
    mProPrefs.milliers = milliers ? 1 : 0;
    // Unlike the three flags sent through BroadcastFlag, this one is announced with the whole
    // standard preferences, so a receiver must not read the data as a single byte.
    BroadcastMessage(qlr_user_message::kKind, qlr_user_message::kMilliersChanged, &mProPrefs);
}

bool QLRUserPreferences::GetColumnsSep() const {
    return mProPrefs.columnsSep != 0;
}

void QLRUserPreferences::SetColumnsSep(bool separate) {
    // The field is set before the message, so GetColumnsSep and the flag received agree.
    mProPrefs.columnsSep = separate ? 1 : 0;
    BroadcastFlag(qlr_user_message::kColumnsSepChanged, separate);
}

bool QLRUserPreferences::GetLinesSep() const {
    return mProPrefs.linesSep != 0;
}

void QLRUserPreferences::SetLinesSep(bool separate) {
    mProPrefs.linesSep = separate ? 1 : 0;
    BroadcastFlag(qlr_user_message::kLinesSepChanged, separate);
}

std::int16_t QLRUserPreferences::GetTitresQtyDecimals() const {
    return static_cast<std::int16_t>(mProPrefs.titresQtyDecimals);
}

void QLRUserPreferences::SetTitresQtyDecimals(std::int16_t decimals) {
    mProPrefs.titresQtyDecimals = static_cast<std::uint16_t>(decimals);
    // The same message as for SetDecimales and SetResultDecimals: its number does not tell which
    // of the three changed, so a receiver has to look at the preferences it carries.
    BroadcastMessage(qlr_user_message::kKind, qlr_user_message::kDecimalesChanged, &mProPrefs);
}

std::int16_t QLRUserPreferences::GetResultDecimals() const {
    return static_cast<std::int16_t>(mProPrefs.resultDecimals);
}

void QLRUserPreferences::SetResultDecimals(std::int16_t decimals) {
    mProPrefs.resultDecimals = static_cast<std::uint16_t>(decimals);
    BroadcastMessage(qlr_user_message::kKind, qlr_user_message::kDecimalesChanged, &mProPrefs);
}

bool QLRUserPreferences::GetLinesListing() const {
    return mProPrefs.linesListing != 0;
}

void QLRUserPreferences::SetLinesListing(bool listing) {
    mProPrefs.linesListing = listing ? 1 : 0;
    BroadcastFlag(qlr_user_message::kLinesListingChanged, listing);
}

// Gives 4 whatever the group's other decimals are, so articles are unaffected by SetDecimales.
std::int16_t QLRUserPreferences::GetArticleDecimals() {
    return kArticleDecimals;
}

// Ignores the value and sends no message, as the number of article decimals is fixed.
void QLRUserPreferences::SetArticleDecimals(std::int16_t) {}
