/*
 * Registers the layouts of the QLR3 records in the shared catalog: account header and information,
 * operations, sub-operations and the four invoice blocks. Each Add passes a structure's name and
 * size with a list of fields, and that list keeps its order up to the written file. The blocks
 * differ only in their last field, so they share a macro for their list.
 */
#include "model/records/Version3Records.h"
#include "tools/structdefs/StructCatalog.h"

// An invoice block: the header, the invoice's data id and the part.
#define QLR_INVOICE_BLOCK_FIELDS(Type, part)                                                   \
    QLR_STRUCT_FIELD(Type, header), QLR_STRUCT_FIELD(Type, facture), QLR_STRUCT_FIELD(Type, part)

// Called through its entry in StructFamilies.def. Each offset is measured from the start of its
// structure rather than summed from the fields before it, so a member left out of a list does not
// shift the figures of those that follow.
void AddVersion3Structs(StructCatalog& catalog) {
    // The text of each field line is the member's spelling in the declaration, so renaming a
    // member there also changes the dictionary.
    catalog.Add(QLR_STRUCT(QLR3CompteDataHeader,
        QLR_STRUCT_FIELD(QLR3CompteDataHeader, marker),
        QLR_STRUCT_FIELD(QLR3CompteDataHeader, type),
        QLR_STRUCT_FIELD(QLR3CompteDataHeader, deleted),
        QLR_STRUCT_FIELD(QLR3CompteDataHeader, creation),
        QLR_STRUCT_FIELD(QLR3CompteDataHeader, modification),
        QLR_STRUCT_FIELD(QLR3CompteDataHeader, dataID)));

    // The dictionary does not list `reservedDate`.
    catalog.Add(QLR_STRUCT(QLR3CompteInfos,
        QLR_STRUCT_FIELD(QLR3CompteInfos, header),
        QLR_STRUCT_FIELD(QLR3CompteInfos, fileVersion),
        QLR_STRUCT_FIELD(QLR3CompteInfos, creatorAppVersion),
        QLR_STRUCT_FIELD(QLR3CompteInfos, modificationAppVersion),
        QLR_STRUCT_FIELD(QLR3CompteInfos, crypt),
        QLR_STRUCT_FIELD(QLR3CompteInfos, passWord),
        QLR_STRUCT_FIELD(QLR3CompteInfos, report),
        QLR_STRUCT_FIELD(QLR3CompteInfos, total),
        QLR_STRUCT_FIELD(QLR3CompteInfos, tvaTotaux),
        QLR_STRUCT_FIELD(QLR3CompteInfos, autoIncrement),
        QLR_STRUCT_FIELD(QLR3CompteInfos, nbOfOperations),
        QLR_STRUCT_FIELD(QLR3CompteInfos, autoGenerate),
        QLR_STRUCT_FIELD(QLR3CompteInfos, linked),
        QLR_STRUCT_FIELD(QLR3CompteInfos, linkID),
        QLR_STRUCT_FIELD(QLR3CompteInfos, compteTVA),
        QLR_STRUCT_FIELD(QLR3CompteInfos, compteTitres),
        QLR_STRUCT_FIELD(QLR3CompteInfos, historiqueDate),
        QLR_STRUCT_FIELD(QLR3CompteInfos, historiqueOffset),
        QLR_STRUCT_FIELD(QLR3CompteInfos, devise),
        QLR_STRUCT_FIELD(QLR3CompteInfos, reload),
        QLR_STRUCT_FIELD(QLR3CompteInfos, lastReloadDate),
        QLR_STRUCT_FIELD(QLR3CompteInfos, converted),
        QLR_STRUCT_FIELD(QLR3CompteInfos, typeOfCompte),
        QLR_STRUCT_FIELD(QLR3CompteInfos, lockDate),
        QLR_STRUCT_FIELD(QLR3CompteInfos, compteNoPiece)));

    // Text members such as libelle go through QLR_STRUCT_FIELD like the others, so the size listed
    // is the member's whole sizeof. QLR_STRUCT_TEXT would give one less for a Pascal string: a
    // member declared as 64 unsigned chars is listed as 64 here and would be 63 there. Switching
    // macros therefore changes the dictionary though the record stays the same.
    catalog.Add(QLR_STRUCT(QLR3Operation,
        QLR_STRUCT_FIELD(QLR3Operation, header),
        QLR_STRUCT_FIELD(QLR3Operation, date),
        QLR_STRUCT_FIELD(QLR3Operation, libelle),
        QLR_STRUCT_FIELD(QLR3Operation, fictive),
        QLR_STRUCT_FIELD(QLR3Operation, montant),
        QLR_STRUCT_FIELD(QLR3Operation, tva),
        QLR_STRUCT_FIELD(QLR3Operation, montantTva),
        QLR_STRUCT_FIELD(QLR3Operation, sousOpsNbr),
        QLR_STRUCT_FIELD(QLR3Operation, montantSousOp),
        QLR_STRUCT_FIELD(QLR3Operation, mode),
        QLR_STRUCT_FIELD(QLR3Operation, noCheque),
        QLR_STRUCT_FIELD(QLR3Operation, categorie),
        QLR_STRUCT_FIELD(QLR3Operation, mois),
        QLR_STRUCT_FIELD(QLR3Operation, status),
        QLR_STRUCT_FIELD(QLR3Operation, datePointe),
        QLR_STRUCT_FIELD(QLR3Operation, releve),
        QLR_STRUCT_FIELD(QLR3Operation, isATitre),
        QLR_STRUCT_FIELD(QLR3Operation, titre),
        QLR_STRUCT_FIELD(QLR3Operation, quantity),
        QLR_STRUCT_FIELD(QLR3Operation, virement),
        QLR_STRUCT_FIELD(QLR3Operation, virementKey),
        QLR_STRUCT_FIELD(QLR3Operation, virementTargetKey),
        QLR_STRUCT_FIELD(QLR3Operation, note),
        QLR_STRUCT_FIELD(QLR3Operation, pj),
        QLR_STRUCT_FIELD(QLR3Operation, montantTvaSousOp),
        QLR_STRUCT_FIELD(QLR3Operation, tiers),
        QLR_STRUCT_FIELD(QLR3Operation, affaire),
        QLR_STRUCT_FIELD(QLR3Operation, deviseOrigine),
        QLR_STRUCT_FIELD(QLR3Operation, montantOrigine),
        QLR_STRUCT_FIELD(QLR3Operation, facture),
        QLR_STRUCT_FIELD(QLR3Operation, affectation),
        QLR_STRUCT_FIELD(QLR3Operation, automatique),
        QLR_STRUCT_FIELD(QLR3Operation, noPiece),
        QLR_STRUCT_FIELD(QLR3Operation, pourcentagePerso)));

    // Many names recur from QLR3Operation but not in the same sequence: there note and pj come
    // before tiers, here they follow affectation. Keep each list's own order when adding a field
    // to both, and name the right structure in every line, since size and offset are taken from
    // the type given.
    catalog.Add(QLR_STRUCT(QLR3SousOperation,
        QLR_STRUCT_FIELD(QLR3SousOperation, header),
        QLR_STRUCT_FIELD(QLR3SousOperation, operation),
        QLR_STRUCT_FIELD(QLR3SousOperation, libelle),
        QLR_STRUCT_FIELD(QLR3SousOperation, montant),
        QLR_STRUCT_FIELD(QLR3SousOperation, tva),
        QLR_STRUCT_FIELD(QLR3SousOperation, montantTva),
        QLR_STRUCT_FIELD(QLR3SousOperation, categorie),
        QLR_STRUCT_FIELD(QLR3SousOperation, mois),
        QLR_STRUCT_FIELD(QLR3SousOperation, pieceJointe),
        QLR_STRUCT_FIELD(QLR3SousOperation, tiers),
        QLR_STRUCT_FIELD(QLR3SousOperation, affaire),
        QLR_STRUCT_FIELD(QLR3SousOperation, deviseOrigine),
        QLR_STRUCT_FIELD(QLR3SousOperation, montantOrigine),
        QLR_STRUCT_FIELD(QLR3SousOperation, affectation),
        QLR_STRUCT_FIELD(QLR3SousOperation, note),
        QLR_STRUCT_FIELD(QLR3SousOperation, pj),
        QLR_STRUCT_FIELD(QLR3SousOperation, pourcentagePerso)));

    // The inner macro expands before QLR_STRUCT builds its braces, so one argument becomes three
    // initializers. With data as the part, the fields are named header, facture and data, because
    // the part's name is substituted before QLR_STRUCT_FIELD turns it into text.
    catalog.Add(QLR_STRUCT(QLR3UserDataItemBloc, QLR_INVOICE_BLOCK_FIELDS(QLR3UserDataItemBloc, data)));
    // The type is given twice, once for the structure's name and size and once for its fields;
    // both must agree, or the sizes and offsets would describe another block.
    catalog.Add(QLR_STRUCT(QLR3UserDataExtraBloc, QLR_INVOICE_BLOCK_FIELDS(QLR3UserDataExtraBloc, extra)));
    catalog.Add(QLR_STRUCT(QLR3UserDataAddressBloc, QLR_INVOICE_BLOCK_FIELDS(QLR3UserDataAddressBloc, address)));
    // Here the three field lines are header, facture and ligne.
    catalog.Add(QLR_STRUCT(QLR3UserDataLigneBloc, QLR_INVOICE_BLOCK_FIELDS(QLR3UserDataLigneBloc, ligne)));
}
