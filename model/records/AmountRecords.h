#pragma once
// An amount with its VAT, and amounts split by status: planned, committed and reconciled, for
// expenses and incomes, with their arithmetic. Plain f64 records without texts or dates: one swap
// routine serves both directions.

#include "model/records/RecordConventions.h"

#include <cstdint>

#pragma pack(push, 2)

// An amount without tax and its VAT.
struct TvaMontant {
    double ht;
    double tva;

    TvaMontant() { ClearRecord(*this); }

    void Set(double newHT, double newTVA);
    void Add(double addedHT, double addedTVA);
    double GetTTC() const;

    static void SwapBytes(TvaMontant& amounts);
};

// Income and expense (a positive amount) apart.
struct ExtMontant {
    double recette;
    double depense;

    ExtMontant() { ClearRecord(*this); }

    void Set(double newRecette, double newDepense);
    void Clear();
    // Income minus expense.
    double GetSolde() const;
    // A signed amount: above 0 an income, below 0 an expense of its size; the other part 0.
    void FromSigned(double amount);
    // Books a signed amount as FromSigned splits it; Remove takes it back off.
    void Add(double amount);
    void Remove(double amount);

    static void SwapBytes(ExtMontant& amounts);
};

// One ExtMontant a month, January first.
struct YearExtMontant {
    ExtMontant montants[12];

    YearExtMontant() { ClearRecord(*this); }

    void Clear();
    // Month index 0-11; another index throws CPException 7.
    ExtMontant& GetMonth(int month);
    const ExtMontant& GetMonth(int month) const;

    static void SwapBytes(YearExtMontant& year);
};

struct MontantSet {
    double prevu;
    double engage;
    double pointe;

    MontantSet() { ClearRecord(*this); }

    void Set(double newPrevu, double newEngage, double newPointe);
    void Clear();
    bool IsZero() const;
    // Status 0 planned, 1 committed, 2 reconciled; any other status adds nothing.
    void AddByStatus(std::int16_t status, double amount);
    // Zeroes each part whose flag is clear.
    void KeepOnly(bool keepPrevu, bool keepEngage, bool keepPointe);
    double GetTotal() const;

    static void SwapBytes(MontantSet& set);
};

struct ExtMontantSet {
    MontantSet depense;
    MontantSet recette;

    ExtMontantSet() { ClearRecord(*this); }

    // The income parts first.
    void Set(double recettePrevu, double recetteEngage, double recettePointe, double depensePrevu,
             double depenseEngage, double depensePointe);
    void Clear();
    bool IsZero() const;
    double GetTotal() const;
    // Expense plus income, part by part.
    MontantSet Sum() const;
    double TotalPrevu() const;
    double TotalEngage() const;
    double TotalPointe() const;

    static void SwapBytes(ExtMontantSet& set);
};

#pragma pack(pop)

TvaMontant operator+(const TvaMontant& a, const TvaMontant& b);
TvaMontant operator*(const TvaMontant& a, double factor);

ExtMontant operator-(const ExtMontant& a);
ExtMontant operator+(const ExtMontant& a, const ExtMontant& b);
ExtMontant operator*(const ExtMontant& a, double factor);

// Month by month.
YearExtMontant operator-(const YearExtMontant& a);
YearExtMontant operator+(const YearExtMontant& a, const YearExtMontant& b);
YearExtMontant operator*(const YearExtMontant& a, double factor);

// Part by part. A divisor part that counts as zero gives 0.
MontantSet operator-(const MontantSet& a);
MontantSet operator+(const MontantSet& a, const MontantSet& b);
MontantSet operator-(const MontantSet& a, const MontantSet& b);
MontantSet operator*(const MontantSet& a, const MontantSet& b);
MontantSet operator/(const MontantSet& a, const MontantSet& b);
// Every part with one number; the division has no zero test.
MontantSet operator+(const MontantSet& a, double value);
MontantSet operator-(const MontantSet& a, double value);
MontantSet operator*(const MontantSet& a, double value);
MontantSet operator/(const MontantSet& a, double value);

ExtMontantSet operator+(const ExtMontantSet& a, const ExtMontantSet& b);
ExtMontantSet operator*(const ExtMontantSet& a, double factor);

// Books an amount, as it stands, into the income set when `recette` is set and into the expense
// set otherwise, in the part of `status` (0 planned, 1 committed, 2 reconciled); another status
// books nothing. Answers where the changed amount lies: that part, or the cell itself for
// another status. The part is a packed double: read it through memcpy, not a double*.
void* AddToMontantCell(ExtMontantSet& cell, std::int16_t status, bool recette, double amount);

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
