/*
 * Does the arithmetic of the amount records and books amounts into them. The operators build a new
 * record and leave their operands untouched, while the Set, Add, Remove and Clear methods change
 * the record in place. The work is layered: a year applies the income and expense operators month
 * by month, and an expense and income pair of sets hands each half to the operators of the
 * three-part set. Booking by status runs from AddToMontantCell, which picks the half, to
 * AddByStatus, which picks the part.
 */
#include "model/records/AmountRecords.h"

#include "framework/foundation/core/CPException.h"

#include <cstddef>

// ---- TvaMontant ----------------------------------------------------------------------------

void TvaMontant::Set(double newHT, double newTVA) {
    ht = newHT;
    tva = newTVA;
}

void TvaMontant::Add(double addedHT, double addedTVA) {
    ht = ht + addedHT;
    tva = tva + addedTVA;
}

double TvaMontant::GetTTC() const {
    return ht + tva;
}

TvaMontant operator+(const TvaMontant& a, const TvaMontant& b) {
    TvaMontant sum;
    sum.Set(a.ht + b.ht, a.tva + b.tva);
    return sum;
}

TvaMontant operator*(const TvaMontant& a, double factor) {
    TvaMontant product;
    product.Set(a.ht * factor, a.tva * factor);
    return product;
}

// ---- ExtMontant ----------------------------------------------------------------------------

void ExtMontant::Set(double newRecette, double newDepense) {
    recette = newRecette;
    depense = newDepense;
}

void ExtMontant::Clear() {
    Set(0.0, 0.0);
}

double ExtMontant::GetSolde() const {
    return recette - depense;
}

// Written with 0.0 rather than the amount so that -0.0 leaves no negative zero behind.
void ExtMontant::FromSigned(double amount) {
    recette = amount > 0.0 ? amount : 0.0;
    depense = amount < 0.0 ? -amount : 0.0;
}

// The sign picks the side and both sides grow by the size of the amount. From an empty record,
// Add(50) then Add(-20) leaves recette 50 and depense 20, so GetSolde gives 30. An amount of 0
// changes neither side.
void ExtMontant::Add(double amount) {
    if (amount > 0.0)
        recette = recette + amount;
    else if (amount < 0.0)
        depense = depense - amount;
}

// Takes the same signed amount that Add was given, not its opposite: Remove(-20) lowers depense by
// 20. Nothing stops at zero, so removing 50 that was never added leaves recette at -50.
void ExtMontant::Remove(double amount) {
    if (amount > 0.0)
        recette = recette - amount;
    else if (amount < 0.0)
        depense = depense + amount;
}

// Both sides change sign where they are; income and expense are not exchanged. 50 and 20 become
// -50 and -20, and the balance goes from 30 to -30.
ExtMontant operator-(const ExtMontant& a) {
    ExtMontant negated;
    negated.Set(-a.recette, -a.depense);
    return negated;
}

ExtMontant operator+(const ExtMontant& a, const ExtMontant& b) {
    ExtMontant sum;
    sum.Set(a.recette + b.recette, a.depense + b.depense);
    return sum;
}

ExtMontant operator*(const ExtMontant& a, double factor) {
    ExtMontant product;
    product.Set(a.recette * factor, a.depense * factor);
    return product;
}

// ---- YearExtMontant ------------------------------------------------------------------------

void YearExtMontant::Clear() {
    ClearRecord(*this);
}

ExtMontant& YearExtMontant::GetMonth(int month) {
    // Tested before the array is touched, since the reference handed out lets the caller write.
    // The const overload relies on this same test.
    if (month < 0 || month >= 12)
        throw CPException::FromCode(7);
    return montants[month];
}

const ExtMontant& YearExtMontant::GetMonth(int month) const {
    // Dropping const is sound here because the other overload only tests the index and returns a
    // reference, and the result goes back out as const.
    return const_cast<YearExtMontant&>(*this).GetMonth(month);
}

namespace {

// Calls the operation with 0 to 11 and stores each answer in a fresh year. The index cannot leave
// the array, so the operators read montants directly instead of going through GetMonth.
template <class MonthOperation>
YearExtMontant EachMonth(MonthOperation operation) {
    YearExtMontant result;
    for (int month = 0; month < 12; ++month)
        result.montants[month] = operation(month);
    return result;
}

}  // namespace

YearExtMontant operator-(const YearExtMontant& a) {
    return EachMonth([&](int m) { return -a.montants[m]; });
}

YearExtMontant operator+(const YearExtMontant& a, const YearExtMontant& b) {
    return EachMonth([&](int m) { return a.montants[m] + b.montants[m]; });
}

YearExtMontant operator*(const YearExtMontant& a, double factor) {
    return EachMonth([&](int m) { return a.montants[m] * factor; });
}

// ---- MontantSet ----------------------------------------------------------------------------

void MontantSet::Set(double newPrevu, double newEngage, double newPointe) {
    prevu = newPrevu;
    engage = newEngage;
    pointe = newPointe;
}

void MontantSet::Clear() {
    Set(0.0, 0.0, 0.0);
}

bool MontantSet::IsZero() const {
    // Each part is tested by itself, not the total: parts of 5, -5 and 0 add up to 0 and still do
    // not count as zero.
    return IsZeroAmount(prevu) && IsZeroAmount(engage) && IsZeroAmount(pointe);
}

// AddToMontantCell has its own switch over the same status numbers to locate the part changed
// here, so a new or renumbered status must be entered in both.
void MontantSet::AddByStatus(std::int16_t status, double amount) {
    switch (status) {
    case 0:
        prevu = prevu + amount;
        break;
    case 1:
        engage = engage + amount;
        break;
    case 2:
        pointe = pointe + amount;
        break;
    default:
        break;
    }
}

void MontantSet::KeepOnly(bool keepPrevu, bool keepEngage, bool keepPointe) {
    if (!keepPrevu)
        prevu = 0.0;
    if (!keepEngage)
        engage = 0.0;
    if (!keepPointe)
        pointe = 0.0;
}

double MontantSet::GetTotal() const {
    return prevu + engage + pointe;
}

namespace {

// Pairs like parts of two sets: planned with planned, committed with committed, reconciled with
// reconciled.
template <class PartOperation>
MontantSet EachPart(const MontantSet& a, const MontantSet& b, PartOperation operation) {
    MontantSet result;
    result.Set(operation(a.prevu, b.prevu), operation(a.engage, b.engage), operation(a.pointe, b.pointe));
    return result;
}

// Same walk with one number as the second operand of all three parts. The type of the second
// argument chooses between the two overloads.
template <class PartOperation>
MontantSet EachPart(const MontantSet& a, double value, PartOperation operation) {
    MontantSet result;
    result.Set(operation(a.prevu, value), operation(a.engage, value), operation(a.pointe, value));
    return result;
}

}  // namespace

MontantSet operator-(const MontantSet& a) {
    // The -1.0 only selects the overload that takes a number; the lambda ignores it and negates x
    // itself.
    return EachPart(a, -1.0, [](double x, double) { return -x; });
}

MontantSet operator+(const MontantSet& a, const MontantSet& b) {
    return EachPart(a, b, [](double x, double y) { return x + y; });
}

MontantSet operator-(const MontantSet& a, const MontantSet& b) {
    return EachPart(a, b, [](double x, double y) { return x - y; });
}

MontantSet operator*(const MontantSet& a, const MontantSet& b) {
    return EachPart(a, b, [](double x, double y) { return x * y; });
}

MontantSet operator/(const MontantSet& a, const MontantSet& b) {
    // The test is made for each part, so one empty divisor part does not spoil the others: 10, 6,
    // 8 divided by 0, 2, 4 gives 0, 3, 2.
    return EachPart(a, b, [](double x, double y) { return IsZeroAmount(y) ? 0.0 : x / y; });
}

MontantSet operator+(const MontantSet& a, double value) {
    return EachPart(a, value, [](double x, double y) { return x + y; });
}

MontantSet operator-(const MontantSet& a, double value) {
    return EachPart(a, value, [](double x, double y) { return x - y; });
}

MontantSet operator*(const MontantSet& a, double value) {
    return EachPart(a, value, [](double x, double y) { return x * y; });
}

MontantSet operator/(const MontantSet& a, double value) {
    return EachPart(a, value, [](double x, double y) { return x / y; });
}

// ---- ExtMontantSet -------------------------------------------------------------------------

void ExtMontantSet::Set(double recettePrevu, double recetteEngage, double recettePointe, double depensePrevu,
                        double depenseEngage, double depensePointe) {
    recette.Set(recettePrevu, recetteEngage, recettePointe);
    depense.Set(depensePrevu, depenseEngage, depensePointe);
}

void ExtMontantSet::Clear() {
    recette.Clear();
    depense.Clear();
}

bool ExtMontantSet::IsZero() const {
    return recette.IsZero() && depense.IsZero();
}

// Adds the two sides and does not subtract expense from income. The result is a balance only if
// expenses were booked as negative amounts: income 30 with expense -20 gives 10, but with expense
// 20 it gives 50.
double ExtMontantSet::GetTotal() const {
    return depense.GetTotal() + recette.GetTotal();
}

MontantSet ExtMontantSet::Sum() const {
    return depense + recette;
}

double ExtMontantSet::TotalPrevu() const {
    return depense.prevu + recette.prevu;
}

double ExtMontantSet::TotalEngage() const {
    return depense.engage + recette.engage;
}

double ExtMontantSet::TotalPointe() const {
    return depense.pointe + recette.pointe;
}

ExtMontantSet operator+(const ExtMontantSet& a, const ExtMontantSet& b) {
    ExtMontantSet sum;
    sum.depense = a.depense + b.depense;
    sum.recette = a.recette + b.recette;
    return sum;
}

ExtMontantSet operator*(const ExtMontantSet& a, double factor) {
    ExtMontantSet product;
    product.depense = a.depense * factor;
    product.recette = a.recette * factor;
    return product;
}

// By offset: a double* to a packed part may be misaligned.
void* AddToMontantCell(ExtMontantSet& cell, std::int16_t status, bool recette, double amount) {
    // A reference into the caller's cell, not a copy: the booking and the returned address both
    // depend on that. The address is good only as long as the cell itself stays in place. For
    // status 1 with `recette` set it lies 32 bytes into the cell, 24 for the expense set and 8 for
    // prevu.
    MontantSet& side = recette ? cell.recette : cell.depense;
    side.AddByStatus(status, amount);
    auto* base = reinterpret_cast<unsigned char*>(&side);
    switch (status) {
    case 0:
        return base + offsetof(MontantSet, prevu);
    case 1:
        return base + offsetof(MontantSet, engage);
    case 2:
        return base + offsetof(MontantSet, pointe);
    default:
        return &cell;
    }
}
