/*
 * Describes to the catalogue the records of a group's lists and of its accounts, from addresses,
 * categories and modes to currencies, schedules, bank details and cheque books.
 * AddGroupListStructs passes the definitions to the catalogue one after another. Each is a list
 * kept by hand, so a member added to a record stays out of its definition until it gets an entry,
 * and a renamed one has to be renamed here too. A nested part may be entered whole, as an array or
 * through dotted paths to its inner members.
 */
#include "model/records/AccountRecords.h"
#include "model/records/GroupListRecords.h"
#include "tools/structdefs/StructCatalog.h"

void AddGroupListStructs(StructCatalog& catalog) {
    // QLRUserAddressPrefs, described with the preferences, enters its userAddress as a single
    // member, while the parts of an address are named here.
    catalog.Add(QLR_STRUCT(QLRUserAddress,
        QLR_STRUCT_FIELD(QLRUserAddress, company),
        QLR_STRUCT_FIELD(QLRUserAddress, lastName),
        QLR_STRUCT_FIELD(QLRUserAddress, firstName),
        QLR_STRUCT_FIELD(QLRUserAddress, address1),
        QLR_STRUCT_FIELD(QLRUserAddress, address2),
        QLR_STRUCT_FIELD(QLRUserAddress, cp),
        QLR_STRUCT_FIELD(QLRUserAddress, town),
        QLR_STRUCT_FIELD(QLRUserAddress, country),
        QLR_STRUCT_FIELD(QLRUserAddress, phone),
        QLR_STRUCT_FIELD(QLRUserAddress, fax),
        QLR_STRUCT_FIELD(QLRUserAddress, email),
        QLR_STRUCT_FIELD(QLRUserAddress, siren),
        QLR_STRUCT_FIELD(QLRUserAddress, etablissement),
        QLR_STRUCT_FIELD(QLRUserAddress, codeAPE)));

    // The days are reached by dotted paths: DeltaDay through Types.Delta, MonthDay and StopDay
    // through Types.Differed. Types, Delta and Differed get no entry of their own, unlike param in
    // CPSelectionCriteria, which is entered both whole and in parts.
    catalog.Add(QLR_STRUCT(ModeTypeInfo,
        QLR_STRUCT_FIELD(ModeTypeInfo, Enabled),
        QLR_STRUCT_FIELD(ModeTypeInfo, ModeType),
        QLR_STRUCT_FIELD(ModeTypeInfo, Types.Delta.DeltaDay),
        QLR_STRUCT_FIELD(ModeTypeInfo, Types.Differed.MonthDay),
        QLR_STRUCT_FIELD(ModeTypeInfo, Types.Differed.StopDay)));

    // The dictionary leaves out the reserved bytes and the icon.
    catalog.Add(QLR_STRUCT(Categorie,
        QLR_STRUCT_FIELD(Categorie, type),
        QLR_STRUCT_FIELD(Categorie, objectif),
        QLR_STRUCT_FIELD(Categorie, colorID),
        QLR_STRUCT_FIELD(Categorie, noCompte),
        QLR_STRUCT_FIELD(Categorie, dontExportTiers),
        QLR_STRUCT_FIELD(Categorie, dontExportAchatVente)));

    // objectif and colorID are also the names of two members of Categorie; the two lists are
    // separate, and an entry added to one does not reach the other.
    catalog.Add(QLR_STRUCT(Affectation,
        QLR_STRUCT_FIELD(Affectation, objectif),
        QLR_STRUCT_FIELD(Affectation, colorID)));

    // debitModeType and creditModeType are entered whole, so their inner members are not named in
    // this definition. The three card texts, noCarte, titulaireCarte and noAppelCarte, use
    // QLR_STRUCT_TEXT, while expirationCarte among them is a plain field.
    catalog.Add(QLR_STRUCT(Mode,
        QLR_STRUCT_FIELD(Mode, askForChequier),
        QLR_STRUCT_FIELD(Mode, chequierID),
        QLR_STRUCT_FIELD(Mode, askForVirement),
        QLR_STRUCT_FIELD(Mode, virementID),
        QLR_STRUCT_FIELD(Mode, colorID),
        QLR_STRUCT_FIELD(Mode, debitModeType),
        QLR_STRUCT_FIELD(Mode, creditModeType),
        QLR_STRUCT_FIELD(Mode, type),
        QLR_STRUCT_FIELD(Mode, releveSepare),
        QLR_STRUCT_TEXT(Mode, noCarte),
        QLR_STRUCT_FIELD(Mode, expirationCarte),
        QLR_STRUCT_TEXT(Mode, titulaireCarte),
        QLR_STRUCT_TEXT(Mode, noAppelCarte)));

    // Of the 24 entries, ownerName and bankName are the ones entered as text; password goes in as
    // a plain field. The entry describes the member of the record, not a password held in one.
    catalog.Add(QLR_STRUCT(UserCompte,
        QLR_STRUCT_FIELD(UserCompte, historique),
        QLR_STRUCT_FIELD(UserCompte, alias),
        QLR_STRUCT_FIELD(UserCompte, save),
        QLR_STRUCT_FIELD(UserCompte, solde),
        QLR_STRUCT_FIELD(UserCompte, bilan),
        QLR_STRUCT_FIELD(UserCompte, filters),
        QLR_STRUCT_FIELD(UserCompte, budget),
        QLR_STRUCT_FIELD(UserCompte, tresor),
        QLR_STRUCT_FIELD(UserCompte, titres),
        QLR_STRUCT_FIELD(UserCompte, pro),
        QLR_STRUCT_FIELD(UserCompte, reports),
        QLR_STRUCT_FIELD(UserCompte, sums),
        QLR_STRUCT_FIELD(UserCompte, plusValues),
        QLR_STRUCT_FIELD(UserCompte, devise),
        QLR_STRUCT_FIELD(UserCompte, hasPassword),
        QLR_STRUCT_FIELD(UserCompte, crypt),
        QLR_STRUCT_FIELD(UserCompte, password),
        QLR_STRUCT_FIELD(UserCompte, encours),
        QLR_STRUCT_FIELD(UserCompte, echeancier),
        QLR_STRUCT_FIELD(UserCompte, type),
        QLR_STRUCT_TEXT(UserCompte, ownerName),
        QLR_STRUCT_TEXT(UserCompte, bankName),
        QLR_STRUCT_FIELD(UserCompte, lockDate),
        QLR_STRUCT_FIELD(UserCompte, soldeInternet)));

    // Here the reserved members are listed by name, unlike in Categorie, where they are left out;
    // the choice is made record by record.
    catalog.Add(QLR_STRUCT(Poste,
        QLR_STRUCT_FIELD(Poste, colorID),
        QLR_STRUCT_FIELD(Poste, reserved1),
        QLR_STRUCT_FIELD(Poste, reserved2),
        QLR_STRUCT_FIELD(Poste, reserved3),
        QLR_STRUCT_FIELD(Poste, reserved4),
        QLR_STRUCT_FIELD(Poste, reserved5)));

    catalog.Add(QLR_STRUCT(BudgetItem,
        QLR_STRUCT_FIELD(BudgetItem, month),
        QLR_STRUCT_FIELD(BudgetItem, year),
        QLR_STRUCT_FIELD(BudgetItem, montant)));

    // This definition consists of reserved members alone; the month, year, note and formula are in
    // PosteExtraItem.
    catalog.Add(QLR_STRUCT(PosteExtra,
        QLR_STRUCT_FIELD(PosteExtra, reserved1),
        QLR_STRUCT_FIELD(PosteExtra, reserved2),
        QLR_STRUCT_FIELD(PosteExtra, reserved3),
        QLR_STRUCT_FIELD(PosteExtra, reserved4),
        QLR_STRUCT_FIELD(PosteExtra, reserved5)));

    // formula is listed after the four reserved members and not beside note, so reserved entries
    // do not mark the end of a list.
    catalog.Add(QLR_STRUCT(PosteExtraItem,
        QLR_STRUCT_FIELD(PosteExtraItem, month),
        QLR_STRUCT_FIELD(PosteExtraItem, year),
        QLR_STRUCT_FIELD(PosteExtraItem, note),
        QLR_STRUCT_FIELD(PosteExtraItem, reserved1),
        QLR_STRUCT_FIELD(PosteExtraItem, reserved2),
        QLR_STRUCT_FIELD(PosteExtraItem, reserved3),
        QLR_STRUCT_FIELD(PosteExtraItem, reserved4),
        QLR_STRUCT_FIELD(PosteExtraItem, formula)));

    catalog.Add(QLR_STRUCT(Devise,
        QLR_STRUCT_FIELD(Devise, taux),
        QLR_STRUCT_FIELD(Devise, base),
        QLR_STRUCT_FIELD(Devise, monnaie),
        QLR_STRUCT_TEXT(Devise, symbol)));

    // After version and date come eight reserved members, entered one by one rather than as an
    // array, which gives ten entries.
    catalog.Add(QLR_STRUCT(QLRUserEcheancierHeader,
        QLR_STRUCT_FIELD(QLRUserEcheancierHeader, version),
        QLR_STRUCT_FIELD(QLRUserEcheancierHeader, date),
        QLR_STRUCT_FIELD(QLRUserEcheancierHeader, reserved1),
        QLR_STRUCT_FIELD(QLRUserEcheancierHeader, reserved2),
        QLR_STRUCT_FIELD(QLRUserEcheancierHeader, reserved3),
        QLR_STRUCT_FIELD(QLRUserEcheancierHeader, reserved4),
        QLR_STRUCT_FIELD(QLRUserEcheancierHeader, reserved5),
        QLR_STRUCT_FIELD(QLRUserEcheancierHeader, reserved6),
        QLR_STRUCT_FIELD(QLRUserEcheancierHeader, reserved7),
        QLR_STRUCT_FIELD(QLRUserEcheancierHeader, reserved8)));

    // reserved is a single entry here, without the numbering used in the header above, and libelle
    // is the one text.
    catalog.Add(QLR_STRUCT(QLRUserEcheancierItem,
        QLR_STRUCT_FIELD(QLRUserEcheancierItem, type),
        QLR_STRUCT_FIELD(QLRUserEcheancierItem, compteID),
        QLR_STRUCT_FIELD(QLRUserEcheancierItem, dataID),
        QLR_STRUCT_FIELD(QLRUserEcheancierItem, date),
        QLR_STRUCT_TEXT(QLRUserEcheancierItem, libelle),
        QLR_STRUCT_FIELD(QLRUserEcheancierItem, montant),
        QLR_STRUCT_FIELD(QLRUserEcheancierItem, status),
        QLR_STRUCT_FIELD(QLRUserEcheancierItem, position),
        QLR_STRUCT_FIELD(QLRUserEcheancierItem, extra),
        QLR_STRUCT_FIELD(QLRUserEcheancierItem, reserved)));

    // The dictionary leaves out the older files' date at 370.
    catalog.Add(QLR_STRUCT(CompteInfos,
        QLR_STRUCT_FIELD(CompteInfos, header),
        QLR_STRUCT_FIELD(CompteInfos, fileVersion),
        QLR_STRUCT_FIELD(CompteInfos, creatorAppVersion),
        QLR_STRUCT_FIELD(CompteInfos, modificationAppVersion),
        QLR_STRUCT_FIELD(CompteInfos, crypt),
        QLR_STRUCT_FIELD(CompteInfos, passWord),
        QLR_STRUCT_FIELD(CompteInfos, report),
        QLR_STRUCT_FIELD(CompteInfos, total),
        QLR_STRUCT_FIELD(CompteInfos, tvaTotaux),
        QLR_STRUCT_FIELD(CompteInfos, autoIncrement),
        QLR_STRUCT_FIELD(CompteInfos, nbOfOperations),
        QLR_STRUCT_FIELD(CompteInfos, autoGenerate),
        QLR_STRUCT_FIELD(CompteInfos, linked),
        QLR_STRUCT_FIELD(CompteInfos, linkID),
        QLR_STRUCT_FIELD(CompteInfos, compteTVA),
        QLR_STRUCT_FIELD(CompteInfos, compteTitres),
        QLR_STRUCT_FIELD(CompteInfos, historiqueDate),
        QLR_STRUCT_FIELD(CompteInfos, historiqueOffset),
        QLR_STRUCT_FIELD(CompteInfos, devise),
        QLR_STRUCT_FIELD(CompteInfos, reload),
        QLR_STRUCT_FIELD(CompteInfos, lastReloadDate),
        QLR_STRUCT_FIELD(CompteInfos, converted),
        QLR_STRUCT_FIELD(CompteInfos, typeOfCompte),
        QLR_STRUCT_FIELD(CompteInfos, lockDate),
        QLR_STRUCT_FIELD(CompteInfos, compteNoPiece)));

    // The bank details below hold three contacts as one array entry; Function, Name and Phone are
    // entered here, each as text.
    catalog.Add(QLR_STRUCT(QLRCompteBanqueContact,
        QLR_STRUCT_TEXT(QLRCompteBanqueContact, Function),
        QLR_STRUCT_TEXT(QLRCompteBanqueContact, Name),
        QLR_STRUCT_TEXT(QLRCompteBanqueContact, Phone)));

    // contacts takes the literal count 3, which has to match the array in the record. Text and
    // plain entries are mixed member by member: etablissement, guichet and numeroCompte are plain
    // fields while cleRIB beside them is text, so keep each member with its macro when an entry is
    // moved.
    catalog.Add(QLR_STRUCT(QLRCompteBanqueInfos,
        QLR_STRUCT_TEXT(QLRCompteBanqueInfos, banque),
        QLR_STRUCT_FIELD(QLRCompteBanqueInfos, etablissement),
        QLR_STRUCT_FIELD(QLRCompteBanqueInfos, guichet),
        QLR_STRUCT_FIELD(QLRCompteBanqueInfos, numeroCompte),
        QLR_STRUCT_TEXT(QLRCompteBanqueInfos, cleRIB),
        QLR_STRUCT_TEXT(QLRCompteBanqueInfos, adresse),
        QLR_STRUCT_TEXT(QLRCompteBanqueInfos, cp),
        QLR_STRUCT_TEXT(QLRCompteBanqueInfos, ville),
        QLR_STRUCT_TEXT(QLRCompteBanqueInfos, horaires),
        QLR_STRUCT_FIELD(QLRCompteBanqueInfos, oldCB1),
        QLR_STRUCT_FIELD(QLRCompteBanqueInfos, oldCB2),
        QLR_STRUCT_ARRAY(QLRCompteBanqueInfos, contacts, 3),
        QLR_STRUCT_FIELD(QLRCompteBanqueInfos, bic),
        QLR_STRUCT_TEXT(QLRCompteBanqueInfos, prefixIBAN),
        QLR_STRUCT_TEXT(QLRCompteBanqueInfos, noEmetteur)));

    catalog.Add(QLR_STRUCT(QLRCompteDefaultValues,
        QLR_STRUCT_FIELD(QLRCompteDefaultValues, debCred),
        QLR_STRUCT_FIELD(QLRCompteDefaultValues, status),
        QLR_STRUCT_FIELD(QLRCompteDefaultValues, mode),
        QLR_STRUCT_FIELD(QLRCompteDefaultValues, categorie),
        QLR_STRUCT_FIELD(QLRCompteDefaultValues, mois),
        QLR_STRUCT_FIELD(QLRCompteDefaultValues, tvaDep),
        QLR_STRUCT_FIELD(QLRCompteDefaultValues, tvaRec),
        QLR_STRUCT_FIELD(QLRCompteDefaultValues, affectation)));

    // QLRCompteListPrefs carries a member named remiseInfos as one entry, without naming the five
    // members listed here.
    catalog.Add(QLR_STRUCT(RemiseInfos,
        QLR_STRUCT_FIELD(RemiseInfos, no),
        QLR_STRUCT_FIELD(RemiseInfos, group),
        QLR_STRUCT_FIELD(RemiseInfos, copyNoRemise),
        QLR_STRUCT_FIELD(RemiseInfos, copyNoPiece),
        QLR_STRUCT_FIELD(RemiseInfos, edit)));

    // QLRCompteListPrefs has four members with matching names, pointageRemoveOp, pointageKeepDate,
    // pointageDate and pointageReleve, rather than one nested entry. A setting added here
    // therefore does not appear there.
    catalog.Add(QLR_STRUCT(PointageInfos,
        QLR_STRUCT_FIELD(PointageInfos, removeOp),
        QLR_STRUCT_FIELD(PointageInfos, keepDate),
        QLR_STRUCT_FIELD(PointageInfos, date),
        QLR_STRUCT_FIELD(PointageInfos, releve)));

    // prefix is entered as text; first, number and next are plain fields.
    catalog.Add(QLR_STRUCT(Chequier,
        QLR_STRUCT_TEXT(Chequier, prefix),
        QLR_STRUCT_FIELD(Chequier, first),
        QLR_STRUCT_FIELD(Chequier, number),
        QLR_STRUCT_FIELD(Chequier, next)));

    catalog.Add(QLR_STRUCT(CompteTarget,
        QLR_STRUCT_FIELD(CompteTarget, aliasID)));
}
