/*
 * Registers the layouts of the total records, one Add per structure. Sizes and offsets are
 * computed by the compiler from the record header, so a changed member type alters the dictionary
 * without an edit here, while a renamed or removed member stops the build.
 */
#include "model/records/TotalRecords.h"
#include "tools/structdefs/StructCatalog.h"

void AddTotalStructs(StructCatalog& catalog) {
    catalog.Add(QLR_STRUCT(CatTotalItem,
        QLR_STRUCT_FIELD(CatTotalItem, month),
        QLR_STRUCT_FIELD(CatTotalItem, year),
        QLR_STRUCT_FIELD(CatTotalItem, categorie),
        QLR_STRUCT_FIELD(CatTotalItem, montant)));

    catalog.Add(QLR_STRUCT(PosteTotalItem,
        QLR_STRUCT_FIELD(PosteTotalItem, month),
        QLR_STRUCT_FIELD(PosteTotalItem, year),
        QLR_STRUCT_FIELD(PosteTotalItem, poste),
        QLR_STRUCT_FIELD(PosteTotalItem, montant)));

    // Fields are written in the order given here; nothing sorts them by offset.
    catalog.Add(QLR_STRUCT(TitreTotalValues,
        QLR_STRUCT_FIELD(TitreTotalValues, quantiteInitiale),
        QLR_STRUCT_FIELD(TitreTotalValues, soldeInitial),
        QLR_STRUCT_FIELD(TitreTotalValues, quantiteAchetee),
        QLR_STRUCT_FIELD(TitreTotalValues, totalAchats),
        QLR_STRUCT_FIELD(TitreTotalValues, quantiteVendue),
        QLR_STRUCT_FIELD(TitreTotalValues, totalVentes),
        QLR_STRUCT_FIELD(TitreTotalValues, quantite),
        QLR_STRUCT_FIELD(TitreTotalValues, solde),
        QLR_STRUCT_FIELD(TitreTotalValues, plusValue)));

    // Each member gets a single line with its full size, even if it is itself a structure.
    catalog.Add(QLR_STRUCT(TitreTotalItem,
        QLR_STRUCT_FIELD(TitreTotalItem, titre),
        QLR_STRUCT_FIELD(TitreTotalItem, period),
        QLR_STRUCT_FIELD(TitreTotalItem, total)));
}
