// The rows of the record registry. A record type joins by one row here: its resource type or
// 'PREF' id (with the resource name, Mac Roman), and QLR_RECORD_KIND(Type); include its header
// below. Append rows; their order does not matter. A 'PREF' record kept in both documents has a
// row in each table.

#include "framework/foundation/core/CPDrawingTypes.h"
#include "model/records/RecordRegistry.h"
#include "model/records/ViewPreferenceRecords.h"
#include "model/records/GroupPreferenceRecords.h"
#include "model/records/BusinessPreferenceRecords.h"
#include "model/records/AccountRecords.h"
#include "model/records/GroupListRecords.h"
#include "model/records/OperationRecords.h"
#include "model/records/SecurityRecords.h"
#include "model/records/AccountingRecords.h"
#include "model/records/CompanyRecords.h"

namespace {

// One byte whose converters change nothing: the name-only entries of 'TIER', whose name is the
// resource name, and the reserved group record of the chart of accounts.
struct ReservedByte {
    // Gives the type its stored size of 1, which MakeRecordKind puts in the row; a single byte has
    // no byte order to swap.
    std::uint8_t reserved = 0;
    // Stands for both directions. The signature has to stay that of a record converter, since the
    // function is passed as a template argument of MakeRecordKind.
    static void Convert(ReservedByte&, const CPDataEncoding&) {}
};
// Unlike kKeptUnconverted, this kind has a size and two non-null converters. ConvertStoredRecord
// copies the byte out and back unchanged, so ConvertFixedRecord answers kConverted for such a row,
// not kKeptUnconverted.
constexpr RecordKind kReservedByte =
    MakeRecordKind<ReservedByte, &ReservedByte::Convert, &ReservedByte::Convert>("ReservedByte");

// Swaps each 16-bit channel on its own, never the color as one block: red 0x1234, green 0x00FF,
// blue 0 become 0x3412, 0xFF00, 0, with the channels still in the same order. Swapping twice gives
// the first value back, so one function serves both directions.
void ConvertColor(RGBColor& color, const CPDataEncoding& encoding) {
    if (CPDataEncoding::SwapsIntegers(encoding))
        color = Swapped(color);
}
// The converters are named here because they are free functions; QLR_RECORD_KIND would look for
// static members ConvertToStorage and ConvertFromStorage in RGBColor itself.
constexpr RecordKind kColor = MakeRecordKind<RGBColor, &ConvertColor, &ConvertColor>("RGBColor");

using namespace record_documents;

// Each code may appear once: FindRecordType returns the first row that matches, so a second row
// with the same code would never be reached. Codes are compared exactly, hence the mixed case of
// 'NotI' and the trailing space that fills 'TVA ' to four characters. The last column is a bit
// set: 'CHQS' holds 1 (account), 'COLO' 2 (group), 'CATE' 3 (both). The lookup does not test it; a
// caller that cares about the document reads it from the row.
const RecordTypeEntry kRecordTypes[] = {
    {FourCC("TIER"), kReservedByte, kBoth},
    {FourCC("COLO"), kColor, kGroup},
    {FourCC("CATE"), QLR_RECORD_KIND(Categorie), kBoth},
    {FourCC("AFFE"), QLR_RECORD_KIND(Affectation), kBoth},
    {FourCC("MODE"), QLR_RECORD_KIND(Mode), kBoth},
    {FourCC("CHQS"), QLR_RECORD_KIND(Chequier), kAccount},
    {FourCC("DEST"), QLR_RECORD_KIND(CompteTarget), kAccount},
    {FourCC("CPTE"), QLR_RECORD_KIND(UserCompte), kGroup},
    {FourCC("DEVI"), QLR_RECORD_KIND(Devise), kGroup},
    {FourCC("PBDG"), QLR_RECORD_KIND(Poste), kGroup},
    {FourCC("PBDX"), QLR_RECORD_KIND(PosteExtra), kGroup},
    {FourCC("CEVT"), QLR_RECORD_KIND(QLRUserEcheancierHeader), kGroup},
    {FourCC("TITR"), QLR_RECORD_KIND(Titre), kBoth},
    {FourCC("AUTO"), QLR_RECORD_KIND(OperationAuto), kAccount},
    {FourCC("GNRT"), QLR_RECORD_KIND(GenerateAuto), kAccount},
    {FourCC("PDEF"), QLR_RECORD_KIND(OpPredefinie), kAccount},
    {FourCC("SPDF"), QLR_RECORD_KIND(SousOpPredefinie), kAccount},
    {FourCC("SIMU"), QLR_RECORD_KIND(Simulation), kAccount},
    {FourCC("LIBM"), QLR_RECORD_KIND(LibelleTelematique), kAccount},
    {FourCC("PLEM"), QLR_RECORD_KIND(PlacementEmprunt), kAccount},
    {FourCC("FCAT"), QLR_RECORD_KIND(UserCatFamily), kGroup},
    {FourCC("NotI"), QLR_RECORD_KIND(QLRSmallNoteInfos), kAccount},
    {FourCC("MODD"), QLR_RECORD_KIND(QLRModuleDisplayPrefs), kAccount},
    {FourCC("TVA "), QLR_RECORD_KIND(TauxTVA), kBoth},
    {FourCC("CLFO"), QLR_RECORD_KIND(UserTiers), kBoth},
    {FourCC("AFFA"), QLR_RECORD_KIND(UserAffaire), kBoth},
    {FourCC("DTVA"), QLR_RECORD_KIND(DeclarationTVA), kGroup},
    {FourCC("ARTI"), QLR_RECORD_KIND(Article), kGroup},
    {FourCC("IMMO"), QLR_RECORD_KIND(Immobilisation), kGroup},
    {FourCC("EXTL"), QLR_RECORD_KIND(QLRExternLink), kGroup},
    {FourCC("EXID"), QLR_RECORD_KIND(QLRExternID), kGroup},
};

// Ranges include both ends and must not overlap, or the earlier row hides the later one. Id 1070
// falls in 1067-1076 and is converted as QLRDataViewerPrefs; 1077 is in no row here, so
// ConvertFixedRecord answers kUnknown. An id whose bytes need no conversion still needs a
// kKeptUnconverted row to be told apart from an unknown one. The literal "Ech\x8E" "ancier" is
// split because a hex escape takes every hex digit after it, and the a of "ancier" would be read
// as part of the escape.
const FixedRecordEntry kAccountFixedRecords[] = {
    {1083, 1083, "S\x8Eparateurs", kKeptUnconverted},
    {10000, 10004, nullptr, kKeptUnconverted},
    {10023, 10039, nullptr, kKeptUnconverted},
    {10042, 10042, nullptr, kKeptUnconverted},
    {900, 900, "Banque", QLR_RECORD_KIND(QLRCompteBanqueInfos)},
    {901, 901, "Default Values", QLR_RECORD_KIND(QLRCompteDefaultValues)},
    {1014, 1014, "User Address", QLR_RECORD_KIND(QLRUserAddress)},
    {904, 904, nullptr, QLR_RECORD_KIND(QLRComptePointagePrefs)},
    {905, 905, nullptr, QLR_RECORD_KIND(QLRComptePalmPrefs)},
    {1000, 1000, "Liste", QLR_RECORD_KIND(QLRCompteListPrefs)},
    {1001, 1001, "Suivi", QLR_RECORD_KIND(QLRCompteBilanPrefs)},
    {1002, 1002, "Notes", QLR_RECORD_KIND(QLRCompteNotesPrefs)},
    {1005, 1005, "Tr\x8Esorerie", QLR_RECORD_KIND(QLRCompteTresorPrefs)},
    {1006, 1006, "Internet", QLR_RECORD_KIND(QLRCompteInternetPrefs)},
    {1009, 1009, "Filtres", QLR_RECORD_KIND(QLRCompteFiltresPrefs)},
    {1011, 1011, "Portefeuille", QLR_RECORD_KIND(QLRCompteTitresPrefs)},
    {1019, 1019, nullptr, QLR_RECORD_KIND(QLRCompteRelevesPrefs)},
    {1038, 1038, "Affectations", QLR_RECORD_KIND(QLRCompteAffectationsPrefs)},
    {1039, 1039, "Suivi crois\x8E", QLR_RECORD_KIND(QLRCompteBilanCroisePrefs)},
    {1044, 1044, "Ech\x8E" "ancier", QLR_RECORD_KIND(QLRCompteEcheancierPrefs)},
    {1078, 1078, nullptr, QLR_RECORD_KIND(QLRCompteSynchroMobilePrefs)},
    {1067, 1076, nullptr, QLR_RECORD_KIND(QLRDataViewerPrefs)},
    {1079, 1081, nullptr, QLR_RECORD_KIND(QLRDataViewerPrefs)},
    {1084, 1085, nullptr, QLR_RECORD_KIND(QLRDataViewerPrefs)},
    {902, 902, nullptr, QLR_RECORD_KIND(QLRExportComptableInfos)},
    {903, 903, nullptr, QLR_RECORD_KIND(QLRImportComptableInfos)},
};

// An id has a meaning only together with its owner: 1014 is a QLRUserAddressPrefs here but a
// QLRUserAddress in the account table, and 1077 is known here only. Some types serve both tables,
// under the same id (902, 903) or another one (QLRCompteBilanPrefs is 1008 here, 1001 for
// accounts), so a change to their layout affects both documents. Id 1024 goes through the
// do-nothing converters and counts as converted, while 1060 is reported as kept unconverted.
const FixedRecordEntry kGroupFixedRecords[] = {
    {1024, 1024, "Plan comptable", kReservedByte},
    {1060, 1060, nullptr, kKeptUnconverted},
    {10000, 10001, nullptr, kKeptUnconverted},
    {10005, 10029, nullptr, kKeptUnconverted},
    {10035, 10042, nullptr, kKeptUnconverted},
    {1003, 1003, "Soldes globaux", QLR_RECORD_KIND(QLRUserSoldesPrefs)},
    {1008, 1008, "Bilan global", QLR_RECORD_KIND(QLRCompteBilanPrefs)},
    {1010, 1010, "Budget", QLR_RECORD_KIND(QLRUserBudgetPrefs)},
    {1013, 1013, "Filtres globaux", QLR_RECORD_KIND(QLRCompteFiltresPrefs)},
    {1014, 1014, "Identit\x8E", QLR_RECORD_KIND(QLRUserAddressPrefs)},
    {1016, 1016, "Tr\x8Esorerie globale", QLR_RECORD_KIND(QLRCompteTresorPrefs)},
    {1017, 1017, "Portefeuille global", QLR_RECORD_KIND(QLRCompteTitresPrefs)},
    {1021, 1021, "Calcul de TVA", QLR_RECORD_KIND(QLRUserCalculTVAPrefs)},
    {1022, 1022, "Tiers", QLR_RECORD_KIND(QLRUserTiersPrefs)},
    {1023, 1023, "Affaires", QLR_RECORD_KIND(QLRUserAffairesPrefs)},
    {1025, 1025, "Convertisseur Euro", QLR_RECORD_KIND(QLREuroConverterPrefs)},
    {1026, 1026, "Tableau de bord", QLR_RECORD_KIND(QLRUserTdBPrefs)},
    {1027, 1027, "Factures", QLR_RECORD_KIND(QLRUserFacturesPrefs)},
    {1028, 1028, "Ventes par articles", QLR_RECORD_KIND(QLRUserVentesParArticlesPrefs)},
    {1031, 1031, "Immobilisations", QLR_RECORD_KIND(QLRUserImmosPrefs)},
    {1035, 1035, "Envoi des soldes", QLR_RECORD_KIND(QLRUserSendSoldesPrefs)},
    {1036, 1036, "Affectations globales", QLR_RECORD_KIND(QLRCompteAffectationsPrefs)},
    {1037, 1037, "BilanCroise global", QLR_RECORD_KIND(QLRCompteBilanCroisePrefs)},
    {1040, 1040, "Backup", QLR_RECORD_KIND(QLRUserBackupPrefs)},
    {1041, 1041, "GrophView", QLR_RECORD_KIND(QLRGraphViewPrefs)},
    {1042, 1042, "Comptes", QLR_RECORD_KIND(QLRUserComptesPrefs)},
    {1043, 1043, "Livre de comptes", QLR_RECORD_KIND(QLRLivreComptesInfos)},
    {1045, 1045, "Ech\x8E" "ancier", QLR_RECORD_KIND(QLRUserEcheancierPrefs)},
    {1059, 1059, "Achats", QLR_RECORD_KIND(QLRUserAchatsPrefs)},
    {1077, 1077, nullptr, QLR_RECORD_KIND(QLRUserSynchroMobilePrefs)},
    {1086, 1086, "Ventes par clients", QLR_RECORD_KIND(QLRUserVentesParClientsPrefs)},
    {1092, 1092, "Synchronisation", QLR_RECORD_KIND(QLRUserSynchronisationPrefs)},
    {1093, 1093, "Site marchand", QLR_RECORD_KIND(QLRUserSiteMarchandPrefs)},
    {1094, 1094, "Activit\x8E", QLR_RECORD_KIND(QLRUserAuteurActivitePrefs)},
    {1095, 1095, "Bar\x8Fmes", QLR_RECORD_KIND(QLRUserAuteurBaremePrefs)},
    {1046, 1058, nullptr, QLR_RECORD_KIND(QLRDataViewerPrefs)},
    {1063, 1066, nullptr, QLR_RECORD_KIND(QLRDataViewerPrefs)},
    {1082, 1082, nullptr, QLR_RECORD_KIND(QLRDataViewerPrefs)},
    {1087, 1088, nullptr, QLR_RECORD_KIND(QLRDataViewerPrefs)},
    {1091, 1091, nullptr, QLR_RECORD_KIND(QLRDataViewerPrefs)},
    {902, 902, nullptr, QLR_RECORD_KIND(QLRExportComptableInfos)},
    {903, 903, nullptr, QLR_RECORD_KIND(QLRImportComptableInfos)},
    {1029, 1029, "Dossier comptable", QLR_RECORD_KIND(QLRDossierComptableInfos)},
    {1030, 1030, "Honoraires", QLR_RECORD_KIND(QLRHonorairesReportInfos)},
    {1032, 1032, "Totaux par Cat\x8Egories", QLR_RECORD_KIND(QLRCategoriesReportInfos)},
    {1033, 1033, "Totaux par Tiers", QLR_RECORD_KIND(QLRTiersReportInfos)},
    {1034, 1034, "Totaux par TVA", QLR_RECORD_KIND(QLRTVAReportInfos)},
};

}  // namespace

// The span takes its length from the array, so an appended row is found with no count to update.
// It views static data: row pointers returned by FindRecordType stay valid while the program runs
// and must not be freed.
std::span<const RecordTypeEntry> RecordTypeTable() {
    return kRecordTypes;
}

std::span<const FixedRecordEntry> FixedRecordTable(PrefsOwner owner) {
    // Any owner other than kAccount gets the group table, so a new PrefsOwner value would need its
    // own branch before the final return.
    if (owner == PrefsOwner::kAccount)
        return kAccountFixedRecords;
    return kGroupFixedRecords;
}
