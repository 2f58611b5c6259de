#pragma once
// An amount with its VAT, and amounts split by status: planned, committed and reconciled, for
// expenses and incomes. Plain f64 records without texts or dates: one swap routine serves both
// directions.

#include "model/records/RecordConventions.h"

#pragma pack(push, 2)

// An amount without tax and its VAT.
struct TvaMontant {
    double ht;
    double tva;

    TvaMontant() { ClearRecord(*this); }

    static void SwapBytes(TvaMontant& amounts);
};

// Income and expense (a positive amount) apart.
struct ExtMontant {
    double recette;
    double depense;

    ExtMontant() { ClearRecord(*this); }

    static void SwapBytes(ExtMontant& amounts);
};

// One ExtMontant a month, January first.
struct YearExtMontant {
    ExtMontant montants[12];

    YearExtMontant() { ClearRecord(*this); }

    static void SwapBytes(YearExtMontant& year);
};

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

QLR_CHECK_RECORD(TvaMontant, 16);
QLR_CHECK_FIELD(TvaMontant, ht, 8, 0);
QLR_CHECK_FIELD(TvaMontant, tva, 8, 8);

QLR_CHECK_RECORD(ExtMontant, 16);
QLR_CHECK_FIELD(ExtMontant, recette, 8, 0);
QLR_CHECK_FIELD(ExtMontant, depense, 8, 8);

QLR_CHECK_RECORD(YearExtMontant, 192);
QLR_CHECK_FIELD(YearExtMontant, montants, 192, 0);

QLR_CHECK_RECORD(MontantSet, 24);
QLR_CHECK_FIELD(MontantSet, prevu, 8, 0);
QLR_CHECK_FIELD(MontantSet, engage, 8, 8);
QLR_CHECK_FIELD(MontantSet, pointe, 8, 16);

QLR_CHECK_RECORD(ExtMontantSet, 48);
QLR_CHECK_FIELD(ExtMontantSet, depense, 24, 0);
QLR_CHECK_FIELD(ExtMontantSet, recette, 24, 24);

inline void TvaMontant::SwapBytes(TvaMontant& amounts) {
    amounts.ht = Swapped(amounts.ht);
    amounts.tva = Swapped(amounts.tva);
}

inline void ExtMontant::SwapBytes(ExtMontant& amounts) {
    amounts.recette = Swapped(amounts.recette);
    amounts.depense = Swapped(amounts.depense);
}

inline void YearExtMontant::SwapBytes(YearExtMontant& year) {
    for (ExtMontant& month : year.montants)
        ExtMontant::SwapBytes(month);
}

inline void MontantSet::SwapBytes(MontantSet& set) {
    set.prevu = Swapped(set.prevu);
    set.engage = Swapped(set.engage);
    set.pointe = Swapped(set.pointe);
}

inline void ExtMontantSet::SwapBytes(ExtMontantSet& set) {
    MontantSet::SwapBytes(set.depense);
    MontantSet::SwapBytes(set.recette);
}
