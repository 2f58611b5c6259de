#pragma once
// The records of the cached totals: a key (an identifier, a month) with a six-amount cell, the
// running cash-flow days and the figures of a security, with their stored form, the order of
// their sorted arrays and the two walks every total shares (find-or-add, one record per month of
// a period).
//
// Months are attribution months (1-12) and years come from YearOfAttributionMonth, never from
// the operation's own date. Identifiers compare as signed numbers, years and months unsigned;
// a comparison answers the difference of the first field that differs.

#include "framework/foundation/core/CPArray.h"
#include "model/records/AmountRecords.h"
#include "model/records/GroupListRecords.h"
#include "model/records/SecurityRecords.h"

#include <cstdint>

#pragma pack(push, 2)

struct CatTotalItem {
    std::uint16_t month;
    std::uint16_t year;
    // 0: no category.
    std::int16_t categorie;
    ExtMontantSet montant;

    CatTotalItem() { ClearRecord(*this); }
    CatTotalItem(std::uint16_t forMonth, std::uint16_t forYear, std::int16_t id);

    // The key fields and the six amounts follow the storage's byte order.
    static void ConvertToStorage(CatTotalItem& r, const CPDataEncoding& encoding);
    static void ConvertFromStorage(CatTotalItem& r, const CPDataEncoding& encoding);
    void Encode(const CPDataEncoding& encoding) { ConvertToStorage(*this, encoding); }
    void Decode(const CPDataEncoding& encoding) { ConvertFromStorage(*this, encoding); }
};

struct PosteTotalItem {
    std::uint16_t month;
    std::uint16_t year;
    std::int16_t poste;
    ExtMontantSet montant;

    PosteTotalItem() { ClearRecord(*this); }
    PosteTotalItem(std::uint16_t forMonth, std::uint16_t forYear, std::int16_t id);

    static void ConvertToStorage(PosteTotalItem& r, const CPDataEncoding& encoding);
    static void ConvertFromStorage(PosteTotalItem& r, const CPDataEncoding& encoding);
    void Encode(const CPDataEncoding& encoding) { ConvertToStorage(*this, encoding); }
    void Decode(const CPDataEncoding& encoding) { ConvertFromStorage(*this, encoding); }
};

struct TiersTotalItem {
    std::uint16_t month;
    std::uint16_t year;
    // 0: no third party.
    std::int16_t tiers;
    ExtMontantSet montant;

    TiersTotalItem() { ClearRecord(*this); }
    TiersTotalItem(std::uint16_t forMonth, std::uint16_t forYear, std::int16_t id);

    static void ConvertToStorage(TiersTotalItem& r, const CPDataEncoding& encoding);
    static void ConvertFromStorage(TiersTotalItem& r, const CPDataEncoding& encoding);
    void Encode(const CPDataEncoding& encoding) { ConvertToStorage(*this, encoding); }
    void Decode(const CPDataEncoding& encoding) { ConvertFromStorage(*this, encoding); }
};

struct AffaireTotalItem {
    std::uint16_t month;
    std::uint16_t year;
    // 0: no business case.
    std::int16_t affaire;
    ExtMontantSet montant;

    AffaireTotalItem() { ClearRecord(*this); }
    AffaireTotalItem(std::uint16_t forMonth, std::uint16_t forYear, std::int16_t id);

    static void ConvertToStorage(AffaireTotalItem& r, const CPDataEncoding& encoding);
    static void ConvertFromStorage(AffaireTotalItem& r, const CPDataEncoding& encoding);
    void Encode(const CPDataEncoding& encoding) { ConvertToStorage(*this, encoding); }
    void Decode(const CPDataEncoding& encoding) { ConvertFromStorage(*this, encoding); }
};

// The filter is the owner of the array.
struct FiltreTotalItem {
    std::uint16_t month;
    std::uint16_t year;
    ExtMontantSet montant;

    FiltreTotalItem() { ClearRecord(*this); }
    FiltreTotalItem(std::uint16_t forMonth, std::uint16_t forYear, std::int16_t unused = 0);

    static void ConvertToStorage(FiltreTotalItem& r, const CPDataEncoding& encoding);
    static void ConvertFromStorage(FiltreTotalItem& r, const CPDataEncoding& encoding);
    void Encode(const CPDataEncoding& encoding) { ConvertToStorage(*this, encoding); }
    void Decode(const CPDataEncoding& encoding) { ConvertFromStorage(*this, encoding); }
};

struct QLRResTimeTotalItem {
    std::uint16_t month;
    std::uint16_t year;
    std::int16_t resource;
    ExtMontantSet montant;

    QLRResTimeTotalItem() { ClearRecord(*this); }
    QLRResTimeTotalItem(std::uint16_t forMonth, std::uint16_t forYear, std::int16_t id);

    static void ConvertToStorage(QLRResTimeTotalItem& r, const CPDataEncoding& encoding);
    static void ConvertFromStorage(QLRResTimeTotalItem& r, const CPDataEncoding& encoding);
};

// Two resources crossed, without a month.
struct QLR2ResTotalItem {
    std::int16_t resourceA;
    std::int16_t resourceB;
    ExtMontantSet montant;

    QLR2ResTotalItem() { ClearRecord(*this); }
    QLR2ResTotalItem(std::int16_t a, std::int16_t b);

    static void ConvertToStorage(QLR2ResTotalItem& r, const CPDataEncoding& encoding);
    static void ConvertFromStorage(QLR2ResTotalItem& r, const CPDataEncoding& encoding);
};

// One day of a cash-flow series: the operations of the day and the running amount at its end
// (the day's own total while a bulk walk adds).
struct TresorCumulItem {
    CPDate date;
    std::uint32_t count;
    std::uint32_t reserved;
    double cumul;

    TresorCumulItem() { ClearRecord(*this); }
    explicit TresorCumulItem(CPDate day);

    static void ConvertToStorage(TresorCumulItem& r, const CPDataEncoding& encoding);
    static void ConvertFromStorage(TresorCumulItem& r, const CPDataEncoding& encoding);
};

struct TitreTotalValues {
    MontantSet quantiteInitiale;
    MontantSet soldeInitial;
    MontantSet quantiteAchetee;
    MontantSet totalAchats;
    MontantSet quantiteVendue;
    MontantSet totalVentes;
    MontantSet quantite;
    MontantSet solde;
    MontantSet plusValue;

    TitreTotalValues() { ClearRecord(*this); }

    static void SwapBytes(TitreTotalValues& r);
};

struct TitreTotalItem {
    std::uint16_t titre;
    // The chosen period, and everything since the beginning.
    TitreTotalValues period;
    TitreTotalValues total;

    TitreTotalItem() { ClearRecord(*this); }
    explicit TitreTotalItem(std::uint16_t id);

    static void ConvertToStorage(TitreTotalItem& r, const CPDataEncoding& encoding);
    static void ConvertFromStorage(TitreTotalItem& r, const CPDataEncoding& encoding);
    void Encode(const CPDataEncoding& encoding) { ConvertToStorage(*this, encoding); }
    void Decode(const CPDataEncoding& encoding) { ConvertFromStorage(*this, encoding); }
};

#pragma pack(pop)

// The group's sales of one article or one client in one attribution month; never stored.
struct VentesTotalItem {
    std::uint16_t month = 0;
    std::uint16_t year = 0;
    // An article or a client third party; 0: none.
    std::uint32_t id = 0;
    double quantity = 0.0;
    // Without VAT, after the line's discount.
    double amount = 0.0;

    VentesTotalItem() = default;
    VentesTotalItem(std::uint16_t forMonth, std::uint16_t forYear, std::uint32_t forID)
        : month(forMonth), year(forYear), id(forID) {}
};

// The group's dashboard figures of one month; never stored. The operations' amounts go by side and
// status; the sales documents count by their dates.
struct TdBTotalItem {
    std::uint16_t month = 0;
    std::uint16_t year = 0;
    // Operations by the type of their category.
    ExtMontantSet depenses;
    ExtMontantSet recettes;
    ExtMontantSet epargne;
    ExtMontantSet categories;
    // Operations by the type of their third party; employees count only among all third parties.
    ExtMontantSet clients;
    ExtMontantSet fournisseurs;
    ExtMontantSet associes;
    ExtMontantSet autresTiers;
    ExtMontantSet tiers;
    // Invoices dated in the month.
    std::int64_t factures = 0;
    double facturesHT = 0.0;
    // Quotes dated in the month, and those of them that became invoices.
    std::int64_t devis = 0;
    double devisHT = 0.0;
    std::int64_t devisConclus = 0;
    double devisConclusHT = 0.0;
    // Invoices not paid, and those past their due date when filed.
    std::int64_t impayees = 0;
    double impayeesSolde = 0.0;
    std::int64_t enRetard = 0;
    double enRetardSolde = 0.0;

    TdBTotalItem() = default;
    TdBTotalItem(std::uint16_t forMonth, std::uint16_t forYear) : month(forMonth), year(forYear) {}

    // Amounts and counts added field by field; the key stays.
    TdBTotalItem& operator+=(const TdBTotalItem& other);
    bool IsZero() const;
};

// The kinds a recomputation covers, in this order (not the order of the kinds' numbers).
struct TotauxKinds {
    bool categories;
    bool filtres;
    bool tresor;
    bool titres;
    bool postes;
    bool tiers;
    bool affaires;
    bool groupKind8;
    bool groupKind9;

    // All nine.
    TotauxKinds();
    TotauxKinds(bool categories, bool filtres, bool tresor, bool titres, bool postes, bool tiers, bool affaires,
                bool groupKind8, bool groupKind9);
    // Kind 1 cash flow, 2 categories, 3 filters, 4 securities, 5 budget lines, 6 third parties,
    // 7 business cases, 8 and 9 the group's; another kind gives none.
    static TotauxKinds OfKind(std::int16_t kind);
};
static_assert(sizeof(TotauxKinds) == 9);

// The side an amount goes to is its line's: income when the line's own amount is zero or more,
// also when the amount added is the line's share without VAT or is being taken off again.
inline bool IsIncomeLine(double lineMontant) {
    return lineMontant >= 0.0;
}

// ---- Order of the sorted arrays -------------------------------------------------------------

int CompareTotals(const CatTotalItem& a, const CatTotalItem& b);
int CompareTotals(const PosteTotalItem& a, const PosteTotalItem& b);
int CompareTotals(const TiersTotalItem& a, const TiersTotalItem& b);
int CompareTotals(const AffaireTotalItem& a, const AffaireTotalItem& b);
int CompareTotals(const FiltreTotalItem& a, const FiltreTotalItem& b);
int CompareTotals(const QLRResTimeTotalItem& a, const QLRResTimeTotalItem& b);
int CompareTotals(const QLR2ResTotalItem& a, const QLR2ResTotalItem& b);
int CompareTotals(const BudgetItem& a, const BudgetItem& b);
// Dates in order; for one date, the larger amount first (amounts less than 1 apart are equal).
int CompareTotals(const TitreFiscData& a, const TitreFiscData& b);
int CompareTotals(const TresorCumulItem& a, const TresorCumulItem& b);
int CompareTotals(const TitreTotalItem& a, const TitreTotalItem& b);
// The id's low 16 bits signed, then year and month.
int CompareTotals(const VentesTotalItem& a, const VentesTotalItem& b);
// Year then month.
int CompareTotals(const TdBTotalItem& a, const TdBTotalItem& b);

// The identifier of a month-keyed record (0 for a filter's own totals).
inline std::int16_t TotalID(const CatTotalItem& r) { return r.categorie; }
inline std::int16_t TotalID(const PosteTotalItem& r) { return r.poste; }
inline std::int16_t TotalID(const TiersTotalItem& r) { return r.tiers; }
inline std::int16_t TotalID(const AffaireTotalItem& r) { return r.affaire; }
inline std::int16_t TotalID(const FiltreTotalItem&) { return 0; }
inline std::int16_t TotalID(const QLRResTimeTotalItem& r) { return r.resource; }

template <typename T>
T TotalAt(const CPArray_T<T>& array, std::uint32_t index) {
    T record;
    array.GetItem(index, record);
    return record;
}

// Binary search with the record's order: true with the index of the element found, else false
// with the 1-based index where the key would go.
template <typename T>
bool FindSortedTotal(const CPArray_T<T>& array, const T& key, std::uint32_t& index) {
    return array.FindSortedIndex([&key](const T& element) { return CompareTotals(key, element); }, index);
}

// Inserts at the place the binary search finds, keeping the order; returns the index.
template <typename T>
std::uint32_t InsertSortedTotal(CPArray_T<T>& array, const T& record) {
    std::uint32_t index = 0;
    FindSortedTotal(array, record, index);
    array.InsertItemAt(index, record);
    return index;
}

// The key's record changed in place, or the key inserted in its place changed; the record's index.
template <typename T, typename Change>
std::uint32_t ChangeSortedTotal(CPArray_T<T>& array, const T& key, Change change) {
    std::uint32_t index = 0;
    const bool found = FindSortedTotal(array, key, index);
    T record = found ? TotalAt(array, index) : key;
    change(record);
    if (found)
        array.SetItem(index, record);
    else
        array.InsertItemAt(index, record);
    return index;
}

// Adds the amount under the key's cell (AddToMontantCell), inserting the key when it is new.
template <typename T>
void AddSortedTotalAmount(CPArray_T<T>& array, const T& key, std::int16_t status, bool isIncome, double amount) {
    ChangeSortedTotal(array, key, [&](T& record) { AddToMontantCell(record.montant, status, isIncome, amount); });
}

// Each month from (firstMonth, firstYear) to (lastMonth, lastYear) included, December followed by
// January of the next year; none when the first comes after the last.
template <typename Each>
void ForEachMonth(std::uint16_t firstMonth, std::uint16_t firstYear, std::uint16_t lastMonth, std::uint16_t lastYear,
                  Each each) {
    // Wider than the fields: the last year may be the largest a field holds.
    std::int32_t year = firstYear;
    std::int32_t month = firstMonth;
    while (year < lastYear || (year == lastYear && month <= lastMonth)) {
        each(static_cast<std::uint16_t>(month), static_cast<std::uint16_t>(year));
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
}

// One record per month from (firstMonth, firstYear) to (lastMonth, lastYear) included, the
// stored cell of the identifier where there is one, a zero cell elsewhere; the output is emptied
// first, and `sum` gets the sum of the cells emitted.
template <typename T>
void GetPeriodTotals(const CPArray_T<T>& array, std::int16_t id, std::uint16_t firstMonth, std::uint16_t firstYear,
                     std::uint16_t lastMonth, std::uint16_t lastYear, CPArray_T<T>& totals, ExtMontantSet& sum) {
    totals.RemoveAll();
    sum.Clear();
    std::uint32_t index = 0;
    FindSortedTotal(array, T(firstMonth, firstYear, id), index);
    ForEachMonth(firstMonth, firstYear, lastMonth, lastYear, [&](std::uint16_t month, std::uint16_t year) {
        T emitted(month, year, id);
        if (index >= 1 && index <= array.GetCount()) {
            const T stored = TotalAt(array, index);
            if (TotalID(stored) == id && stored.year == year && stored.month == month) {
                emitted = stored;
                ++index;
            }
        }
        totals.AddItem(emitted);
        sum = sum + emitted.montant;
    });
}

QLR_CHECK_RECORD(CatTotalItem, 54);
QLR_CHECK_FIELD(CatTotalItem, month, 2, 0);
QLR_CHECK_FIELD(CatTotalItem, year, 2, 2);
QLR_CHECK_FIELD(CatTotalItem, categorie, 2, 4);
QLR_CHECK_FIELD(CatTotalItem, montant, 48, 6);

QLR_CHECK_RECORD(PosteTotalItem, 54);
QLR_CHECK_FIELD(PosteTotalItem, month, 2, 0);
QLR_CHECK_FIELD(PosteTotalItem, year, 2, 2);
QLR_CHECK_FIELD(PosteTotalItem, poste, 2, 4);
QLR_CHECK_FIELD(PosteTotalItem, montant, 48, 6);

QLR_CHECK_RECORD(TiersTotalItem, 54);
QLR_CHECK_FIELD(TiersTotalItem, tiers, 2, 4);
QLR_CHECK_FIELD(TiersTotalItem, montant, 48, 6);

QLR_CHECK_RECORD(AffaireTotalItem, 54);
QLR_CHECK_FIELD(AffaireTotalItem, affaire, 2, 4);
QLR_CHECK_FIELD(AffaireTotalItem, montant, 48, 6);

QLR_CHECK_RECORD(FiltreTotalItem, 52);
QLR_CHECK_FIELD(FiltreTotalItem, month, 2, 0);
QLR_CHECK_FIELD(FiltreTotalItem, year, 2, 2);
QLR_CHECK_FIELD(FiltreTotalItem, montant, 48, 4);

QLR_CHECK_RECORD(QLRResTimeTotalItem, 54);
QLR_CHECK_FIELD(QLRResTimeTotalItem, resource, 2, 4);
QLR_CHECK_FIELD(QLRResTimeTotalItem, montant, 48, 6);

QLR_CHECK_RECORD(QLR2ResTotalItem, 52);
QLR_CHECK_FIELD(QLR2ResTotalItem, resourceA, 2, 0);
QLR_CHECK_FIELD(QLR2ResTotalItem, resourceB, 2, 2);
QLR_CHECK_FIELD(QLR2ResTotalItem, montant, 48, 4);

QLR_CHECK_RECORD(TresorCumulItem, 20);
QLR_CHECK_FIELD(TresorCumulItem, date, 4, 0);
QLR_CHECK_FIELD(TresorCumulItem, count, 4, 4);
QLR_CHECK_FIELD(TresorCumulItem, reserved, 4, 8);
QLR_CHECK_FIELD(TresorCumulItem, cumul, 8, 12);

QLR_CHECK_RECORD(TitreTotalValues, 216);
QLR_CHECK_FIELD(TitreTotalValues, quantiteInitiale, 24, 0);
QLR_CHECK_FIELD(TitreTotalValues, soldeInitial, 24, 24);
QLR_CHECK_FIELD(TitreTotalValues, quantiteAchetee, 24, 48);
QLR_CHECK_FIELD(TitreTotalValues, totalAchats, 24, 72);
QLR_CHECK_FIELD(TitreTotalValues, quantiteVendue, 24, 96);
QLR_CHECK_FIELD(TitreTotalValues, totalVentes, 24, 120);
QLR_CHECK_FIELD(TitreTotalValues, quantite, 24, 144);
QLR_CHECK_FIELD(TitreTotalValues, solde, 24, 168);
QLR_CHECK_FIELD(TitreTotalValues, plusValue, 24, 192);

QLR_CHECK_RECORD(TitreTotalItem, 434);
QLR_CHECK_FIELD(TitreTotalItem, titre, 2, 0);
QLR_CHECK_FIELD(TitreTotalItem, period, 216, 2);
QLR_CHECK_FIELD(TitreTotalItem, total, 216, 218);
