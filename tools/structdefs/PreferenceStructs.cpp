/*
 * Describes the preference records to the catalogue: display settings of the account views,
 * settings of the group and settings for business use. AddPreferenceStructs is the way in; it
 * passes one catalogue through four local functions, which add their definitions in the order they
 * are written. Three macros supply the runs of members that several records share or that repeat
 * inside one record. The definitions are built from types and member names, so no stored
 * preference is read, and a member is described once it has been listed here.
 */
#include "model/records/BusinessPreferenceRecords.h"
#include "model/records/GroupPreferenceRecords.h"
#include "model/records/ViewPreferenceRecords.h"
#include "tools/structdefs/StructCatalog.h"

namespace {

// The 20 bytes that every review record begins with; the fifth flag has a name of its own.
#define QLR_REVIEW_HEAD_FIELDS(Type, flag)                                                     \
    QLR_STRUCT_FIELD(Type, devise), QLR_STRUCT_FIELD(Type, showPrevu), QLR_STRUCT_FIELD(Type, showEngage), \
        QLR_STRUCT_FIELD(Type, showPointe), QLR_STRUCT_FIELD(Type, showCumul), QLR_STRUCT_FIELD(Type, flag),   \
        QLR_STRUCT_FIELD(Type, displayMode), QLR_STRUCT_FIELD(Type, period)

// The five members common to the two sales records, by article and by client. The order differs
// from the review head: period and displayMode come first and devise last, and showPrevu,
// showEngage and showPointe are absent. No comma ends the list, so the macro can stand as the last
// argument of QLR_STRUCT; a caller that adds entries after it writes the comma itself.
#define QLR_SALES_FIELDS(Type)                                                                 \
    QLR_STRUCT_FIELD(Type, period), QLR_STRUCT_FIELD(Type, displayMode), QLR_STRUCT_FIELD(Type, showCumul), \
        QLR_STRUCT_FIELD(Type, showMoyenne), QLR_STRUCT_FIELD(Type, devise)

// Makes four entries for one activity by pasting suffixes to its name: ecrivain gives ecrivain,
// ecrivain_bnc, ecrivain_N_1 and ecrivain_N_2. The record type is fixed in the macro, so it serves
// QLRUserAuteurActivitePrefs alone, which uses it for six activities and gets 24 entries before
// organisme. A new activity needs all four members in the record, otherwise the pasted names find
// nothing and the file does not compile.
#define QLR_ACTIVITY_FIELDS(name)                                                              \
    QLR_STRUCT_FIELD(QLRUserAuteurActivitePrefs, name), QLR_STRUCT_FIELD(QLRUserAuteurActivitePrefs, name##_bnc), \
        QLR_STRUCT_FIELD(QLRUserAuteurActivitePrefs, name##_N_1),                                \
        QLR_STRUCT_FIELD(QLRUserAuteurActivitePrefs, name##_N_2)

void AddSharedStructs(StructCatalog& catalog) {
    // Several records below enter their period as one member without naming a begin or an end;
    // those two names are given here.
    catalog.Add(QLR_STRUCT(PeriodRec,
        QLR_STRUCT_FIELD(PeriodRec, begin),
        QLR_STRUCT_FIELD(PeriodRec, end)));

    catalog.Add(QLR_STRUCT(UserColorItem,
        QLR_STRUCT_TEXT(UserColorItem, name),
        QLR_STRUCT_FIELD(UserColorItem, color)));
}

// Covers the records for the account lists, reviews, treasury, internet and other views. Records
// that share the review head take it from QLR_REVIEW_HEAD_FIELDS; those whose members follow
// another order are written out.
void AddViewStructs(StructCatalog& catalog) {
    // colors is entered whole as a plain field, not with QLR_STRUCT_ARRAY, so no element count is
    // given for it here.
    catalog.Add(QLR_STRUCT(QLRStdUserPrefs,
        QLR_STRUCT_FIELD(QLRStdUserPrefs, decimales),
        QLR_STRUCT_FIELD(QLRStdUserPrefs, milliers),
        QLR_STRUCT_FIELD(QLRStdUserPrefs, showToolBar),
        QLR_STRUCT_FIELD(QLRStdUserPrefs, toolBarPos),
        QLR_STRUCT_FIELD(QLRStdUserPrefs, colors),
        QLR_STRUCT_FIELD(QLRStdUserPrefs, columnsSep),
        QLR_STRUCT_FIELD(QLRStdUserPrefs, linesSep),
        QLR_STRUCT_FIELD(QLRStdUserPrefs, titresQtyDecimals),
        QLR_STRUCT_FIELD(QLRStdUserPrefs, resultDecimals),
        QLR_STRUCT_FIELD(QLRStdUserPrefs, linesListing)));

    catalog.Add(QLR_STRUCT(QLRLivreComptesInfos,
        QLR_STRUCT_FIELD(QLRLivreComptesInfos, debut),
        QLR_STRUCT_FIELD(QLRLivreComptesInfos, fin),
        QLR_STRUCT_FIELD(QLRLivreComptesInfos, whichComptes),
        QLR_STRUCT_FIELD(QLRLivreComptesInfos, type)));

    catalog.Add(QLR_STRUCT(QLRGlobalPrefs,
        QLR_STRUCT_FIELD(QLRGlobalPrefs, userFileRefId)));

    catalog.Add(QLR_STRUCT(QLRUserComptesPrefs,
        QLR_STRUCT_FIELD(QLRUserComptesPrefs, devise),
        QLR_STRUCT_FIELD(QLRUserComptesPrefs, sortOrder)));

    // showValues and showValue are two different members, one letter apart; both belong in the
    // list.
    catalog.Add(QLR_STRUCT(QLRGraphViewPrefs,
        QLR_STRUCT_FIELD(QLRGraphViewPrefs, type),
        QLR_STRUCT_FIELD(QLRGraphViewPrefs, color),
        QLR_STRUCT_FIELD(QLRGraphViewPrefs, showGrid),
        QLR_STRUCT_FIELD(QLRGraphViewPrefs, showLegend),
        QLR_STRUCT_FIELD(QLRGraphViewPrefs, showValues),
        QLR_STRUCT_FIELD(QLRGraphViewPrefs, showValue),
        QLR_STRUCT_FIELD(QLRGraphViewPrefs, showPerCent)));

    // The sort settings lie apart in this list: classement1 and classement2 come near the top, but
    // ascendant1 and ascendant2 almost at the end, just before dateParDefautPassee. The four
    // members that begin with pointage are entered one by one, whereas remiseInfos is a single
    // entry whose inner members are not named here. With 25 entries in all, look through the whole
    // list for a like name before adding one.
    catalog.Add(QLR_STRUCT(QLRCompteListPrefs,
        QLR_STRUCT_FIELD(QLRCompteListPrefs, devise),
        QLR_STRUCT_FIELD(QLRCompteListPrefs, classement1),
        QLR_STRUCT_FIELD(QLRCompteListPrefs, classement2),
        QLR_STRUCT_FIELD(QLRCompteListPrefs, rupture1),
        QLR_STRUCT_FIELD(QLRCompteListPrefs, rupture2),
        QLR_STRUCT_FIELD(QLRCompteListPrefs, colorMode),
        QLR_STRUCT_FIELD(QLRCompteListPrefs, showSoldes),
        QLR_STRUCT_FIELD(QLRCompteListPrefs, soldesMode),
        QLR_STRUCT_FIELD(QLRCompteListPrefs, showTotaux),
        QLR_STRUCT_FIELD(QLRCompteListPrefs, showMode),
        QLR_STRUCT_FIELD(QLRCompteListPrefs, printFont),
        QLR_STRUCT_FIELD(QLRCompteListPrefs, printSize),
        QLR_STRUCT_FIELD(QLRCompteListPrefs, printTotaux),
        QLR_STRUCT_FIELD(QLRCompteListPrefs, pointageRemoveOp),
        QLR_STRUCT_FIELD(QLRCompteListPrefs, pointageKeepDate),
        QLR_STRUCT_FIELD(QLRCompteListPrefs, pointageDate),
        QLR_STRUCT_FIELD(QLRCompteListPrefs, pointageReleve),
        QLR_STRUCT_FIELD(QLRCompteListPrefs, remiseInfos),
        QLR_STRUCT_FIELD(QLRCompteListPrefs, clickMode),
        QLR_STRUCT_FIELD(QLRCompteListPrefs, saisieRapide),
        QLR_STRUCT_FIELD(QLRCompteListPrefs, controleDatePointage),
        QLR_STRUCT_FIELD(QLRCompteListPrefs, displayGroups),
        QLR_STRUCT_FIELD(QLRCompteListPrefs, ascendant1),
        QLR_STRUCT_FIELD(QLRCompteListPrefs, ascendant2),
        QLR_STRUCT_FIELD(QLRCompteListPrefs, dateParDefautPassee)));

    // The members of `data` overlay one another from offset 2.
    catalog.Add(QLR_STRUCT(QLRCompteListGroupPref,
        QLR_STRUCT_FIELD(QLRCompteListGroupPref, classement),
        QLR_STRUCT_FIELD(QLRCompteListGroupPref, extended),
        QLR_STRUCT_FIELD(QLRCompteListGroupPref, data.resID.resID),
        QLR_STRUCT_FIELD(QLRCompteListGroupPref, data.date.date),
        QLR_STRUCT_FIELD(QLRCompteListGroupPref, data.month.month),
        QLR_STRUCT_FIELD(QLRCompteListGroupPref, data.month.year),
        QLR_STRUCT_FIELD(QLRCompteListGroupPref, data.status.status),
        QLR_STRUCT_FIELD(QLRCompteListGroupPref, data.quantity.quantity),
        QLR_STRUCT_FIELD(QLRCompteListGroupPref, data.devise.devise),
        QLR_STRUCT_FIELD(QLRCompteListGroupPref, data.noReleve.noReleve),
        QLR_STRUCT_FIELD(QLRCompteListGroupPref, data.noCheque.noCheque)));

    // A split line's operation comes before the line itself, although it lies after it.
    catalog.Add(QLR_STRUCT(ListDataItem,
        QLR_STRUCT_FIELD(ListDataItem, type),
        QLR_STRUCT_FIELD(ListDataItem, data.op.op),
        QLR_STRUCT_FIELD(ListDataItem, data.op.extended),
        QLR_STRUCT_FIELD(ListDataItem, data.sousOp.op),
        QLR_STRUCT_FIELD(ListDataItem, data.sousOp.sousOp),
        QLR_STRUCT_FIELD(ListDataItem, data.group.op),
        QLR_STRUCT_FIELD(ListDataItem, data.group.extended)));

    // The shared head is the whole definition: devise, four show flags, then showObjectifs as the
    // fifth, displayMode and period, eight entries in all.
    catalog.Add(QLR_STRUCT(QLRCompteBilanPrefs,
        QLR_REVIEW_HEAD_FIELDS(QLRCompteBilanPrefs, showObjectifs)));

    // The fifth flag is showAverage in this record. setID is the ninth entry and lies past the
    // 20-byte head.
    catalog.Add(QLR_STRUCT(QLRCompteFiltresPrefs,
        QLR_REVIEW_HEAD_FIELDS(QLRCompteFiltresPrefs, showAverage),
        QLR_STRUCT_FIELD(QLRCompteFiltresPrefs, setID)));

    // The review head does not fit this record: after showPointe come showFisc and autoUpdate
    // instead of showCumul, there is no displayMode entry, and autoFileRefID stands before period.
    // The members are therefore written out one by one.
    catalog.Add(QLR_STRUCT(QLRCompteTitresPrefs,
        QLR_STRUCT_FIELD(QLRCompteTitresPrefs, devise),
        QLR_STRUCT_FIELD(QLRCompteTitresPrefs, showPrevu),
        QLR_STRUCT_FIELD(QLRCompteTitresPrefs, showEngage),
        QLR_STRUCT_FIELD(QLRCompteTitresPrefs, showPointe),
        QLR_STRUCT_FIELD(QLRCompteTitresPrefs, showFisc),
        QLR_STRUCT_FIELD(QLRCompteTitresPrefs, autoUpdate),
        QLR_STRUCT_FIELD(QLRCompteTitresPrefs, autoFileRefID),
        QLR_STRUCT_FIELD(QLRCompteTitresPrefs, period)));

    // Starts like the review head with devise and three show flags, then goes its own way with the
    // two zooms, so the macro cannot be used. period sits in the middle of the list, between
    // vertZoom and showGrid, and the members for the simulation close it.
    catalog.Add(QLR_STRUCT(QLRCompteTresorPrefs,
        QLR_STRUCT_FIELD(QLRCompteTresorPrefs, devise),
        QLR_STRUCT_FIELD(QLRCompteTresorPrefs, showPrevu),
        QLR_STRUCT_FIELD(QLRCompteTresorPrefs, showEngage),
        QLR_STRUCT_FIELD(QLRCompteTresorPrefs, showPointe),
        QLR_STRUCT_FIELD(QLRCompteTresorPrefs, horizZoom),
        QLR_STRUCT_FIELD(QLRCompteTresorPrefs, vertZoom),
        QLR_STRUCT_FIELD(QLRCompteTresorPrefs, period),
        QLR_STRUCT_FIELD(QLRCompteTresorPrefs, showGrid),
        QLR_STRUCT_FIELD(QLRCompteTresorPrefs, showSimulation),
        QLR_STRUCT_FIELD(QLRCompteTresorPrefs, simuOffset),
        QLR_STRUCT_FIELD(QLRCompteTresorPrefs, simuDate)));

    catalog.Add(QLR_STRUCT(QLRCompteNotesPrefs,
        QLR_STRUCT_FIELD(QLRCompteNotesPrefs, defaultNote)));

    // A flat list of 17 entries. Of the show flags in the review head, showPrevu alone is present,
    // and colorMode parts ascendant1 and ascendant2 from classement1 and classement2.
    catalog.Add(QLR_STRUCT(QLRCompteInternetPrefs,
        QLR_STRUCT_FIELD(QLRCompteInternetPrefs, solde),
        QLR_STRUCT_FIELD(QLRCompteInternetPrefs, date),
        QLR_STRUCT_FIELD(QLRCompteInternetPrefs, showPrevu),
        QLR_STRUCT_FIELD(QLRCompteInternetPrefs, defaultActionPointer),
        QLR_STRUCT_FIELD(QLRCompteInternetPrefs, deleteAfterDater),
        QLR_STRUCT_FIELD(QLRCompteInternetPrefs, encoursMode),
        QLR_STRUCT_FIELD(QLRCompteInternetPrefs, importDate),
        QLR_STRUCT_FIELD(QLRCompteInternetPrefs, askImportSolde),
        QLR_STRUCT_FIELD(QLRCompteInternetPrefs, deleteImportFile),
        QLR_STRUCT_FIELD(QLRCompteInternetPrefs, scriptAliasId),
        QLR_STRUCT_FIELD(QLRCompteInternetPrefs, dividerPos),
        QLR_STRUCT_FIELD(QLRCompteInternetPrefs, classement1),
        QLR_STRUCT_FIELD(QLRCompteInternetPrefs, classement2),
        QLR_STRUCT_FIELD(QLRCompteInternetPrefs, colorMode),
        QLR_STRUCT_FIELD(QLRCompteInternetPrefs, ascendant1),
        QLR_STRUCT_FIELD(QLRCompteInternetPrefs, ascendant2),
        QLR_STRUCT_FIELD(QLRCompteInternetPrefs, americanDates)));

    catalog.Add(QLR_STRUCT(QLRCompteRelevesPrefs,
        QLR_STRUCT_FIELD(QLRCompteRelevesPrefs, devise)));

    // The review head followed by display_ttc, nine entries. QLRCompteBilanCroisePrefs,
    // QLRUserTiersPrefs and QLRUserAffairesPrefs are described with the same member names; each
    // type still has its own definition, so a member added to one of these records has to be
    // entered for that record.
    catalog.Add(QLR_STRUCT(QLRCompteAffectationsPrefs,
        QLR_REVIEW_HEAD_FIELDS(QLRCompteAffectationsPrefs, showObjectifs),
        QLR_STRUCT_FIELD(QLRCompteAffectationsPrefs, display_ttc)));

    catalog.Add(QLR_STRUCT(QLRCompteBilanCroisePrefs,
        QLR_REVIEW_HEAD_FIELDS(QLRCompteBilanCroisePrefs, showObjectifs),
        QLR_STRUCT_FIELD(QLRCompteBilanCroisePrefs, display_ttc)));
}

// Covers addresses, backup, balances, budget, schedule, synchronisation, VAT and the reviews of
// third parties and projects. Two records named for an account, QLRCompteEcheancierPrefs and
// QLRCompteSynchroMobilePrefs, are added here as well and not in AddViewStructs.
void AddGroupStructs(StructCatalog& catalog) {
    // userAddress is one entry; the names of an address's parts are in QLRUserAddress, which
    // AddGroupListStructs describes.
    catalog.Add(QLR_STRUCT(QLRUserAddressPrefs,
        QLR_STRUCT_FIELD(QLRUserAddressPrefs, userAddress)));

    catalog.Add(QLR_STRUCT(QLRUserBackupPrefs,
        QLR_STRUCT_FIELD(QLRUserBackupPrefs, enabled),
        QLR_STRUCT_FIELD(QLRUserBackupPrefs, nextDate),
        QLR_STRUCT_FIELD(QLRUserBackupPrefs, delay)));

    catalog.Add(QLR_STRUCT(QLRUserSoldesPrefs,
        QLR_STRUCT_FIELD(QLRUserSoldesPrefs, devise),
        QLR_STRUCT_FIELD(QLRUserSoldesPrefs, display)));

    // Described with the same entries as QLRCompteBilanPrefs: the head with showObjectifs and
    // nothing after it.
    catalog.Add(QLR_STRUCT(QLRUserBudgetPrefs,
        QLR_REVIEW_HEAD_FIELDS(QLRUserBudgetPrefs, showObjectifs)));

    // Four thresholds, for an operation and for a balance, positive and negative, are each entered
    // as a pair: the has flag first and the amount straight after it, eight entries in all. With a
    // flag of its own, a threshold of 0 can be told from one that is absent, so neither half of a
    // pair replaces the other.
    catalog.Add(QLR_STRUCT(QLRCompteEcheancierPrefs,
        QLR_STRUCT_FIELD(QLRCompteEcheancierPrefs, hasSeuilOpPositif),
        QLR_STRUCT_FIELD(QLRCompteEcheancierPrefs, seuilOpPositif),
        QLR_STRUCT_FIELD(QLRCompteEcheancierPrefs, hasSeuilOpNegatif),
        QLR_STRUCT_FIELD(QLRCompteEcheancierPrefs, seuilOpNegatif),
        QLR_STRUCT_FIELD(QLRCompteEcheancierPrefs, hasSeuilSoldePositif),
        QLR_STRUCT_FIELD(QLRCompteEcheancierPrefs, seuilSoldePositif),
        QLR_STRUCT_FIELD(QLRCompteEcheancierPrefs, hasSeuilSoldeNegatif),
        QLR_STRUCT_FIELD(QLRCompteEcheancierPrefs, seuilSoldeNegatif)));

    catalog.Add(QLR_STRUCT(QLRUserEcheancierPrefs,
        QLR_STRUCT_FIELD(QLRUserEcheancierPrefs, synchronize)));

    catalog.Add(QLR_STRUCT(QLRUserSynchroiOSPrefs,
        QLR_STRUCT_FIELD(QLRUserSynchroiOSPrefs, on),
        QLR_STRUCT_FIELD(QLRUserSynchroiOSPrefs, groupe)));

    catalog.Add(QLR_STRUCT(QLRUserSynchroMobilePrefs,
        QLR_STRUCT_FIELD(QLRUserSynchroMobilePrefs, pdaIndex)));

    // After synchronized come two groups of three, added, modified and deleted, first for op and
    // then for sousOp. A further kind of item would take three entries in that order to keep the
    // groups alike.
    catalog.Add(QLR_STRUCT(QLRCompteSynchroMobilePrefs,
        QLR_STRUCT_FIELD(QLRCompteSynchroMobilePrefs, synchronized),
        QLR_STRUCT_FIELD(QLRCompteSynchroMobilePrefs, opAdded),
        QLR_STRUCT_FIELD(QLRCompteSynchroMobilePrefs, opModified),
        QLR_STRUCT_FIELD(QLRCompteSynchroMobilePrefs, opDeleted),
        QLR_STRUCT_FIELD(QLRCompteSynchroMobilePrefs, sousOpAdded),
        QLR_STRUCT_FIELD(QLRCompteSynchroMobilePrefs, sousOpModified),
        QLR_STRUCT_FIELD(QLRCompteSynchroMobilePrefs, sousOpDeleted)));

    catalog.Add(QLR_STRUCT(QLRDataViewerPrefs,
        QLR_STRUCT_FIELD(QLRDataViewerPrefs, sortColumn),
        QLR_STRUCT_FIELD(QLRDataViewerPrefs, sortAscendant)));

    // encours and showEncours are two separate members, so both stay in the list. This record does
    // not use the review head, although it begins with devise as well.
    catalog.Add(QLR_STRUCT(QLRUserCalculTVAPrefs,
        QLR_STRUCT_FIELD(QLRUserCalculTVAPrefs, devise),
        QLR_STRUCT_FIELD(QLRUserCalculTVAPrefs, tvaSurDebits),
        QLR_STRUCT_FIELD(QLRUserCalculTVAPrefs, encours),
        QLR_STRUCT_FIELD(QLRUserCalculTVAPrefs, frequence),
        QLR_STRUCT_FIELD(QLRUserCalculTVAPrefs, showDeclarations),
        QLR_STRUCT_FIELD(QLRUserCalculTVAPrefs, showEncours),
        QLR_STRUCT_FIELD(QLRUserCalculTVAPrefs, previsionnel),
        QLR_STRUCT_FIELD(QLRUserCalculTVAPrefs, dom),
        QLR_STRUCT_FIELD(QLRUserCalculTVAPrefs, showTaux)));

    catalog.Add(QLR_STRUCT(QLRUserTiersPrefs,
        QLR_REVIEW_HEAD_FIELDS(QLRUserTiersPrefs, showObjectifs),
        QLR_STRUCT_FIELD(QLRUserTiersPrefs, display_ttc)));

    catalog.Add(QLR_STRUCT(QLRUserAffairesPrefs,
        QLR_REVIEW_HEAD_FIELDS(QLRUserAffairesPrefs, showObjectifs),
        QLR_STRUCT_FIELD(QLRUserAffairesPrefs, display_ttc)));

    catalog.Add(QLR_STRUCT(QLRUserImmosPrefs,
        QLR_STRUCT_FIELD(QLRUserImmosPrefs, devise),
        QLR_STRUCT_FIELD(QLRUserImmosPrefs, finExercice)));
}

// Covers the dashboard, invoices, purchases, sales, online shop and authors' settings, and ends
// with smaller records, among them those for the converter, the notes and the account updates.
void AddBusinessStructs(StructCatalog& catalog) {
    // The head again, this time with showMoyenne as the fifth flag, which the macro takes as its
    // second argument.
    catalog.Add(QLR_STRUCT(QLRUserTdBPrefs,
        QLR_REVIEW_HEAD_FIELDS(QLRUserTdBPrefs, showMoyenne)));

    // The dictionary does not list the flag at 260.
    catalog.Add(QLR_STRUCT(QLRUserFacturesPrefs,
        QLR_STRUCT_FIELD(QLRUserFacturesPrefs, devise),
        QLR_STRUCT_FIELD(QLRUserFacturesPrefs, classement1),
        QLR_STRUCT_FIELD(QLRUserFacturesPrefs, classement2),
        QLR_STRUCT_FIELD(QLRUserFacturesPrefs, rupture1),
        QLR_STRUCT_FIELD(QLRUserFacturesPrefs, rupture2),
        QLR_STRUCT_FIELD(QLRUserFacturesPrefs, colorMode),
        QLR_STRUCT_FIELD(QLRUserFacturesPrefs, printFont),
        QLR_STRUCT_FIELD(QLRUserFacturesPrefs, printSize),
        QLR_STRUCT_FIELD(QLRUserFacturesPrefs, printRupture1),
        QLR_STRUCT_FIELD(QLRUserFacturesPrefs, printRupture2),
        QLR_STRUCT_FIELD(QLRUserFacturesPrefs, nextNoDevis),
        QLR_STRUCT_FIELD(QLRUserFacturesPrefs, formatNoDevis),
        QLR_STRUCT_FIELD(QLRUserFacturesPrefs, nextNoBL),
        QLR_STRUCT_FIELD(QLRUserFacturesPrefs, formatNoBL),
        QLR_STRUCT_FIELD(QLRUserFacturesPrefs, nextNoFacture),
        QLR_STRUCT_FIELD(QLRUserFacturesPrefs, formatNoFacture),
        QLR_STRUCT_FIELD(QLRUserFacturesPrefs, defaultCompte),
        QLR_STRUCT_FIELD(QLRUserFacturesPrefs, oldDefaultPrevu),
        QLR_STRUCT_FIELD(QLRUserFacturesPrefs, createOpPrevuSiBL),
        QLR_STRUCT_FIELD(QLRUserFacturesPrefs, oldConvertEngageSiReglement),
        QLR_STRUCT_FIELD(QLRUserFacturesPrefs, libelle1),
        QLR_STRUCT_FIELD(QLRUserFacturesPrefs, libelle2),
        QLR_STRUCT_FIELD(QLRUserFacturesPrefs, libelle3),
        QLR_STRUCT_FIELD(QLRUserFacturesPrefs, libelle4),
        QLR_STRUCT_FIELD(QLRUserFacturesPrefs, ascendant1),
        QLR_STRUCT_FIELD(QLRUserFacturesPrefs, ascendant2)));

    // Three pairs, next and format with the same number, are listed in turn. QLRUserFacturesPrefs
    // has the same pattern under fuller names, such as nextNoDevis and formatNoDevis. A fourth
    // series here would need both of its members entered.
    catalog.Add(QLR_STRUCT(QLRUserAchatsPrefs,
        QLR_STRUCT_FIELD(QLRUserAchatsPrefs, next1),
        QLR_STRUCT_FIELD(QLRUserAchatsPrefs, format1),
        QLR_STRUCT_FIELD(QLRUserAchatsPrefs, next2),
        QLR_STRUCT_FIELD(QLRUserAchatsPrefs, format2),
        QLR_STRUCT_FIELD(QLRUserAchatsPrefs, next3),
        QLR_STRUCT_FIELD(QLRUserAchatsPrefs, format3)));

    // The whole definition comes from the macro, five entries. A member that just one of the two
    // sales records had would have to follow the macro call and not go into the macro, since that
    // is compiled for both types.
    catalog.Add(QLR_STRUCT(QLRUserVentesParArticlesPrefs, QLR_SALES_FIELDS(QLRUserVentesParArticlesPrefs)));
    catalog.Add(QLR_STRUCT(QLRUserVentesParClientsPrefs, QLR_SALES_FIELDS(QLRUserVentesParClientsPrefs)));

    // quobiKey is entered by name like the other members; no key is read or written here. The list
    // ends with the two account members, quobiComptePaypal and quobiCompteOgone.
    catalog.Add(QLR_STRUCT(QLRUserSiteMarchandPrefs,
        QLR_STRUCT_FIELD(QLRUserSiteMarchandPrefs, quobi),
        QLR_STRUCT_FIELD(QLRUserSiteMarchandPrefs, quobiWebSite),
        QLR_STRUCT_FIELD(QLRUserSiteMarchandPrefs, quobiKey),
        QLR_STRUCT_FIELD(QLRUserSiteMarchandPrefs, quobiIndex),
        QLR_STRUCT_FIELD(QLRUserSiteMarchandPrefs, quobiFactures),
        QLR_STRUCT_FIELD(QLRUserSiteMarchandPrefs, quobiComptePaypal),
        QLR_STRUCT_FIELD(QLRUserSiteMarchandPrefs, quobiCompteOgone)));

    // The reference year is listed before the beginning of the activity, which lies before it.
    catalog.Add(QLR_STRUCT(QLRUserAuteurActivitePrefs,
        QLR_ACTIVITY_FIELDS(ecrivain),
        QLR_ACTIVITY_FIELDS(illustrateur),
        QLR_ACTIVITY_FIELDS(audiovisuel),
        QLR_ACTIVITY_FIELDS(musique),
        QLR_ACTIVITY_FIELDS(photographie),
        QLR_ACTIVITY_FIELDS(artsGraphiques),
        QLR_STRUCT_FIELD(QLRUserAuteurActivitePrefs, organisme),
        QLR_STRUCT_FIELD(QLRUserAuteurActivitePrefs, numero),
        QLR_STRUCT_FIELD(QLRUserAuteurActivitePrefs, annee_ref),
        QLR_STRUCT_FIELD(QLRUserAuteurActivitePrefs, debutActivite),
        QLR_STRUCT_FIELD(QLRUserAuteurActivitePrefs, pensionRetraite_N),
        QLR_STRUCT_FIELD(QLRUserAuteurActivitePrefs, pensionRetraite_N_1),
        QLR_STRUCT_FIELD(QLRUserAuteurActivitePrefs, pensionRetraite_N_2),
        QLR_STRUCT_FIELD(QLRUserAuteurActivitePrefs, dispensePrecompte_N),
        QLR_STRUCT_FIELD(QLRUserAuteurActivitePrefs, dispensePrecompte_N_1),
        QLR_STRUCT_FIELD(QLRUserAuteurActivitePrefs, dispensePrecompte_N_2),
        QLR_STRUCT_FIELD(QLRUserAuteurActivitePrefs, regimeTva)));

    // The dictionary does not list the deductible rates nor the two first reserved rates.
    catalog.Add(QLR_STRUCT(QLRUserAuteurBaremePrefs,
        QLR_STRUCT_FIELD(QLRUserAuteurBaremePrefs, agessaAssuranceSociales),
        QLR_STRUCT_FIELD(QLRUserAuteurBaremePrefs, agessaBaseCSG),
        QLR_STRUCT_FIELD(QLRUserAuteurBaremePrefs, agessaCSG),
        QLR_STRUCT_FIELD(QLRUserAuteurBaremePrefs, agessaBaseCRDS),
        QLR_STRUCT_FIELD(QLRUserAuteurBaremePrefs, agessaCRDS),
        QLR_STRUCT_FIELD(QLRUserAuteurBaremePrefs, agessaAssuranceVieillesse),
        QLR_STRUCT_FIELD(QLRUserAuteurBaremePrefs, agessaFormationContinue),
        QLR_STRUCT_FIELD(QLRUserAuteurBaremePrefs, agessaAutre2),
        QLR_STRUCT_FIELD(QLRUserAuteurBaremePrefs, agessaAutre3),
        QLR_STRUCT_FIELD(QLRUserAuteurBaremePrefs, agessaAutre4),
        QLR_STRUCT_FIELD(QLRUserAuteurBaremePrefs, mdaAssuranceSociales),
        QLR_STRUCT_FIELD(QLRUserAuteurBaremePrefs, mdaBaseCSG),
        QLR_STRUCT_FIELD(QLRUserAuteurBaremePrefs, mdaCSG),
        QLR_STRUCT_FIELD(QLRUserAuteurBaremePrefs, mdaBaseCRDS),
        QLR_STRUCT_FIELD(QLRUserAuteurBaremePrefs, mdaCRDS),
        QLR_STRUCT_FIELD(QLRUserAuteurBaremePrefs, mdaAssuranceVieillesse),
        QLR_STRUCT_FIELD(QLRUserAuteurBaremePrefs, mdaFormationContinue),
        QLR_STRUCT_FIELD(QLRUserAuteurBaremePrefs, mdaAutre2),
        QLR_STRUCT_FIELD(QLRUserAuteurBaremePrefs, mdaAutre3),
        QLR_STRUCT_FIELD(QLRUserAuteurBaremePrefs, mdaAutre4),
        QLR_STRUCT_FIELD(QLRUserAuteurBaremePrefs, annee_ref),
        QLR_STRUCT_FIELD(QLRUserAuteurBaremePrefs, minimumForfaitaire_N),
        QLR_STRUCT_FIELD(QLRUserAuteurBaremePrefs, minimumForfaitaire_N_1),
        QLR_STRUCT_FIELD(QLRUserAuteurBaremePrefs, minimumForfaitaire_N_2),
        QLR_STRUCT_FIELD(QLRUserAuteurBaremePrefs, plafondSecu_N),
        QLR_STRUCT_FIELD(QLRUserAuteurBaremePrefs, plafondSecu_N_1),
        QLR_STRUCT_FIELD(QLRUserAuteurBaremePrefs, plafondSecu_N_2),
        QLR_STRUCT_FIELD(QLRUserAuteurBaremePrefs, tauxTVA_Frais),
        QLR_STRUCT_FIELD(QLRUserAuteurBaremePrefs, autoUpdate),
        QLR_STRUCT_FIELD(QLRUserAuteurBaremePrefs, lastUpdate),
        QLR_STRUCT_FIELD(QLRUserAuteurBaremePrefs, contribution_diffuseur),
        QLR_STRUCT_FIELD(QLRUserAuteurBaremePrefs, formation_pro_diffuseur)));

    catalog.Add(QLR_STRUCT(QLRGorvikPrefs,
        QLR_STRUCT_FIELD(QLRGorvikPrefs, lastUpdate),
        QLR_STRUCT_FIELD(QLRGorvikPrefs, login),
        QLR_STRUCT_FIELD(QLRGorvikPrefs, password),
        QLR_STRUCT_FIELD(QLRGorvikPrefs, folderName)));

    // Both sides are entered alike, the devise and then its amount; firstToSecond, which is not
    // part of a side, closes the list.
    catalog.Add(QLR_STRUCT(QLREuroConverterPrefs,
        QLR_STRUCT_FIELD(QLREuroConverterPrefs, firstDevise),
        QLR_STRUCT_FIELD(QLREuroConverterPrefs, firstAmount),
        QLR_STRUCT_FIELD(QLREuroConverterPrefs, secondDevise),
        QLR_STRUCT_FIELD(QLREuroConverterPrefs, secondAmount),
        QLR_STRUCT_FIELD(QLREuroConverterPrefs, firstToSecond)));

    // The dictionary stops before the phone companion's key and flag.
    catalog.Add(QLR_STRUCT(QLRUserSendSoldesPrefs,
        QLR_STRUCT_FIELD(QLRUserSendSoldesPrefs, sendMethod),
        QLR_STRUCT_FIELD(QLRUserSendSoldesPrefs, email),
        QLR_STRUCT_FIELD(QLRUserSendSoldesPrefs, emailSMTP),
        QLR_STRUCT_FIELD(QLRUserSendSoldesPrefs, emailAuto),
        QLR_STRUCT_FIELD(QLRUserSendSoldesPrefs, emailNextDate),
        QLR_STRUCT_FIELD(QLRUserSendSoldesPrefs, emailDelay),
        QLR_STRUCT_FIELD(QLRUserSendSoldesPrefs, addressID),
        QLR_STRUCT_FIELD(QLRUserSendSoldesPrefs, addressUpdateAuto),
        QLR_STRUCT_FIELD(QLRUserSendSoldesPrefs, taskID),
        QLR_STRUCT_FIELD(QLRUserSendSoldesPrefs, taskUpdateAuto)));

    catalog.Add(QLR_STRUCT(QLRSmallNoteInfos,
        QLR_STRUCT_FIELD(QLRSmallNoteInfos, position),
        QLR_STRUCT_FIELD(QLRSmallNoteInfos, color)));

    // The length of params comes from kNbrOfAccountUpdateParams, a constant defined outside this
    // file, so a change to the constant reaches the definition without an edit here. paramsNbr is
    // a separate member of the record and does not set the array's length in the definition. crypt
    // stands between login and password in the list.
    catalog.Add(QLR_STRUCT(QLRComptePointagePrefs,
        QLR_STRUCT_FIELD(QLRComptePointagePrefs, type),
        QLR_STRUCT_FIELD(QLRComptePointagePrefs, url),
        QLR_STRUCT_FIELD(QLRComptePointagePrefs, script),
        QLR_STRUCT_FIELD(QLRComptePointagePrefs, paramsNbr),
        QLR_STRUCT_ARRAY(QLRComptePointagePrefs, params, kNbrOfAccountUpdateParams),
        QLR_STRUCT_FIELD(QLRComptePointagePrefs, login),
        QLR_STRUCT_FIELD(QLRComptePointagePrefs, crypt),
        QLR_STRUCT_FIELD(QLRComptePointagePrefs, password)));

    catalog.Add(QLR_STRUCT(QLRComptePalmPrefs,
        QLR_STRUCT_FIELD(QLRComptePalmPrefs, enabled),
        QLR_STRUCT_FIELD(QLRComptePalmPrefs, linkID),
        QLR_STRUCT_FIELD(QLRComptePalmPrefs, lastUpdate),
        QLR_STRUCT_FIELD(QLRComptePalmPrefs, userName),
        QLR_STRUCT_FIELD(QLRComptePalmPrefs, exportEnBanque),
        QLR_STRUCT_FIELD(QLRComptePalmPrefs, exportReel),
        QLR_STRUCT_FIELD(QLRComptePalmPrefs, exportFinal)));
}

}  // namespace

// The function here that other files can call, since the rest sits in the unnamed namespace. It
// keeps no state of its own: its one effect is to fill the catalogue it is given. A new local
// function for another set of records has to be called from here, or its definitions never reach
// the catalogue.
void AddPreferenceStructs(StructCatalog& catalog) {
    // The four calls fix the order in which the definitions are added: shared records first,
    // business records last.
    AddSharedStructs(catalog);
    AddViewStructs(catalog);
    AddGroupStructs(catalog);
    AddBusinessStructs(catalog);
}
