#pragma once
// Amounts split by status: planned, committed and reconciled, for expenses and incomes. Plain
// f64 records without texts or dates: one swap routine serves both directions.

#include "model/records/RecordConventions.h"

#pragma pack(push, 2)

struct MontantSet {
    double prevu;
    double engage;
    double pointe;

    MontantSet() { ClearRecord(*this); }

    static void SwapBytes(MontantSet& set);
};

struct ExtMontantSet {
    MontantSet depense;
    MontantSet recette;

    ExtMontantSet() { ClearRecord(*this); }

    static void SwapBytes(ExtMontantSet& set);
};

#pragma pack(pop)

QLR_CHECK_RECORD(MontantSet, 24);
QLR_CHECK_FIELD(MontantSet, prevu, 8, 0);
QLR_CHECK_FIELD(MontantSet, engage, 8, 8);
QLR_CHECK_FIELD(MontantSet, pointe, 8, 16);

QLR_CHECK_RECORD(ExtMontantSet, 48);
QLR_CHECK_FIELD(ExtMontantSet, depense, 24, 0);
QLR_CHECK_FIELD(ExtMontantSet, recette, 24, 24);

inline void MontantSet::SwapBytes(MontantSet& set) {
    set.prevu = Swapped(set.prevu);
    set.engage = Swapped(set.engage);
    set.pointe = Swapped(set.pointe);
}

inline void ExtMontantSet::SwapBytes(ExtMontantSet& set) {
    MontantSet::SwapBytes(set.depense);
    MontantSet::SwapBytes(set.recette);
}
