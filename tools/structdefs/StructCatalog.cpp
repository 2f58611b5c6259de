/*
 * Gathers the layout descriptions of stored structures into one catalog and hands them out in a
 * fixed order. BuildStructCatalog calls one registering function per entry of StructFamilies.def,
 * and each of these fills the same catalog through Add. The catalog itself is keyed by name, so
 * the order of the output comes from kDictionaryOrder alone, which DescribedStructs walks while
 * looking up each name with Find.
 */
#include "tools/structdefs/StructCatalog.h"

#include <stdexcept>

// The list in StructFamilies.def is expanded twice with different meanings of this macro: here
// into prototypes, in BuildStructCatalog into calls. The prototypes stand outside the unnamed
// namespace because the functions are defined in other source files and need external linkage.
#define QLR_STRUCT_FAMILY(function) void function(StructCatalog& catalog);
#include "tools/structdefs/StructFamilies.def"
#undef QLR_STRUCT_FAMILY

namespace {

// Names match by exact spelling the type name that QLR_STRUCT turns into text. A description whose
// name is absent here stays in the catalog but is not returned by DescribedStructs, and a name
// entered twice would be returned twice.
const char* const kDictionaryOrder[] = {
    // Framework records, amounts and small shared records.
    "VariablesInfos",
    "CPSelectionParam",
    "CPSelectionListHeader",
    "CPSelectionRangeHeader",
    "CPSelectionCriteria",
    "CPSelection",
    "CPAliasResource",
    "CPFilesPackItem",
    "CPListHeaderItem",
    "CPTableDisplayInfos",
    "TvaMontant",
    "ExtMontant",
    "YearExtMontant",
    "MontantSet",
    "ExtMontantSet",
    "PeriodRec",
    "UserColorItem",
    "QLRUserAddress",
    "ModeTypeInfo",

    // Group lists, account header and bank records.
    "Categorie",
    "Affectation",
    "Mode",
    "UserDataHeader",
    "UserCompte",
    "Poste",
    "BudgetItem",
    "PosteExtra",
    "PosteExtraItem",
    "Devise",
    "QLRUserEcheancierHeader",
    "QLRUserEcheancierItem",
    "CompteDataHeader",
    "CompteInfos",
    "QLRCompteBanqueContact",
    "QLRCompteBanqueInfos",
    "QLRCompteDefaultValues",
    "RemiseInfos",
    "PointageInfos",
    "Chequier",
    "CompteTarget",

    // Operations and their kin.
    "Operation",
    "SousOperation",
    "OperationAuto",
    "GenerateAuto",
    "OpPredefinie",
    "SousOpPredefinie",
    "Titre",
    "TitreFiscData",
    "PlacementEmprunt",
    "Simulation",
    "LibelleTelematique",
    "UserCatFamily",

    // Company header, links, accounting exchange and VAT.
    "QLRProUserPrefs",
    "QLRExternLink",
    "QLRExternID",
    "QLRImportComptableInfos",
    "QLRExportComptableInfos",
    "QLRDossierComptableInfos",
    "QLRHonorairesReportInfos",
    "QLRCategoriesReportInfos",
    "QLRTiersReportInfos",
    "QLRTVAReportInfos",
    "TauxTVA",
    "DeclarationTVA",

    // Third parties, invoicing and fixed assets.
    "FactureAddress",
    "UserTiers",
    "UserAffaire",
    "Article",
    "FactureHeader",
    "LigneFacture",
    "FactureExtra",
    "FactureTVATotal",
    "Immobilisation",

    // Display and account view preferences.
    "QLRStdUserPrefs",
    "QLRLivreComptesInfos",
    "QLRGlobalPrefs",
    "QLRUserComptesPrefs",
    "QLRGraphViewPrefs",
    "QLRCompteListPrefs",
    "QLRCompteListGroupPref",
    "ListDataItem",
    "QLRCompteBilanPrefs",
    "QLRCompteFiltresPrefs",
    "QLRCompteTitresPrefs",
    "QLRCompteTresorPrefs",
    "QLRCompteNotesPrefs",
    "QLRCompteInternetPrefs",
    "QLRCompteRelevesPrefs",
    "QLRCompteAffectationsPrefs",
    "QLRCompteBilanCroisePrefs",

    // Group preferences.
    "QLRUserAddressPrefs",
    "QLRUserBackupPrefs",
    "QLRUserSoldesPrefs",
    "QLRUserBudgetPrefs",
    "QLRCompteEcheancierPrefs",
    "QLRUserEcheancierPrefs",
    "QLRUserSynchroiOSPrefs",
    "QLRUserSynchroMobilePrefs",
    "QLRCompteSynchroMobilePrefs",
    "QLRDataViewerPrefs",
    "QLRUserCalculTVAPrefs",
    "QLRUserTiersPrefs",
    "QLRUserAffairesPrefs",
    "QLRUserImmosPrefs",

    // Business, artist-author and link preferences.
    "QLRUserTdBPrefs",
    "QLRUserFacturesPrefs",
    "QLRUserAchatsPrefs",
    "QLRUserVentesParArticlesPrefs",
    "QLRUserVentesParClientsPrefs",
    "QLRUserSiteMarchandPrefs",
    "QLRUserAuteurActivitePrefs",
    "QLRUserAuteurBaremePrefs",
    "QLRGorvikPrefs",
    "QLREuroConverterPrefs",
    "QLRUserSendSoldesPrefs",
    "QLRSmallNoteInfos",
    "QLRComptePointagePrefs",
    "QLRComptePalmPrefs",

    // Totals and version-3 account records.
    "CatTotalItem",
    "PosteTotalItem",
    "TitreTotalValues",
    "TitreTotalItem",
    "QLR3CompteDataHeader",
    "QLR3CompteInfos",
    "QLR3Operation",
    "QLR3SousOperation",
    "QLR3UserDataItemBloc",
    "QLR3UserDataExtraBloc",
    "QLR3UserDataAddressBloc",
    "QLR3UserDataLigneBloc",
};

}  // namespace

void StructCatalog::Add(StructDefinition definition) {
    // The name is copied first because the definition is moved into the map below, while the key
    // and the error message both still need the text.
    std::string name = definition.name;
    // On a duplicate, emplace inserts nothing, so the first description stays as it was.
    if (!mDefinitions.emplace(name, std::move(definition)).second)
        throw std::logic_error("structure described twice: " + name);
}

// Gives null for an unknown name. The pointer leads into the map's own node, so later calls to Add
// leave it valid, but it ends with the catalog.
const StructDefinition* StructCatalog::Find(std::string_view name) const {
    const auto found = mDefinitions.find(name);
    return found == mDefinitions.end() ? nullptr : &found->second;
}

// The names come in the map's byte order, not the dictionary's: "QLR3Operation" precedes
// "QLRUserAddress" here because '3' sorts before 'U', though the dictionary lists it much later.
std::vector<std::string> StructCatalog::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, definition] : mDefinitions)
        names.push_back(name);
    return names;
}

std::span<const char* const> StructDictionaryOrder() {
    return kDictionaryOrder;
}

StructCatalog BuildStructCatalog() {
    StructCatalog catalog;
// The order of these calls has no effect on the finished dictionary. A duplicate name in two
// families throws out of this function, so no partial catalog is returned.
#define QLR_STRUCT_FAMILY(function) function(catalog);
#include "tools/structdefs/StructFamilies.def"
#undef QLR_STRUCT_FAMILY
    return catalog;
}

// The result holds pointers into the given catalog, which must outlive it. Passing a temporary
// catalog would leave them dangling.
std::vector<const StructDefinition*> DescribedStructs(const StructCatalog& catalog) {
    std::vector<const StructDefinition*> described;
    for (const char* name : StructDictionaryOrder()) {
        if (const StructDefinition* definition = catalog.Find(name))
            described.push_back(definition);
    }
    return described;
}
