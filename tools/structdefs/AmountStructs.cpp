/*
 * Describes the amount records to the catalogue, one definition per record, each naming the
 * members that are listed for it.
 */
#include "model/records/AmountRecords.h"
#include "tools/structdefs/StructCatalog.h"

void AddAmountStructs(StructCatalog& catalog) {
    catalog.Add(QLR_STRUCT(TvaMontant,
        QLR_STRUCT_FIELD(TvaMontant, ht),
        QLR_STRUCT_FIELD(TvaMontant, tva)));

    catalog.Add(QLR_STRUCT(ExtMontant,
        QLR_STRUCT_FIELD(ExtMontant, recette),
        QLR_STRUCT_FIELD(ExtMontant, depense)));

    // The 12 is written by hand and has to match the length of montants in YearExtMontant.
    catalog.Add(QLR_STRUCT(YearExtMontant,
        QLR_STRUCT_ARRAY(YearExtMontant, montants, 12)));

    catalog.Add(QLR_STRUCT(MontantSet,
        QLR_STRUCT_FIELD(MontantSet, prevu),
        QLR_STRUCT_FIELD(MontantSet, engage),
        QLR_STRUCT_FIELD(MontantSet, pointe)));

    catalog.Add(QLR_STRUCT(ExtMontantSet,
        QLR_STRUCT_FIELD(ExtMontantSet, depense),
        QLR_STRUCT_FIELD(ExtMontantSet, recette)));
}
