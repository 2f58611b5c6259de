/*
 * Puts the cached totals records into and out of their stored byte order, ranks them for the
 * sorted arrays, picks the kinds to recompute and adds up dashboard figures. Conversion works in
 * place, and each ConvertFromStorage just calls ConvertToStorage, because swapping bytes twice
 * restores them. The CompareTotals overloads are what the header's binary search calls, so a
 * sorted array must be filled and searched in the same order and with its records in memory byte
 * order. The constructors taking key values build both search keys and new empty records.
 */
#include "model/records/TotalRecords.h"

#include "framework/foundation/text/DateText.h"

namespace {

// Numbers only: both directions are the same swap, made when the storage's byte order differs.
template <typename T, typename Swap>
void SwapWhenNeeded(T& record, const CPDataEncoding& encoding, Swap swap) {
    // The encoding is tested once per record, so the swap functions passed in can swap without a
    // test of their own. When the orders match the record is left untouched.
    if (CPDataEncoding::SwapsIntegers(encoding))
        swap(record);
}

// The pointer to member names the identifier field, which is called differently in each record, so
// one body serves them all. Month, year and `montant` must exist under these names in T.
template <typename T>
void SwapMonthKeyed(T& r, std::int16_t T::*id) {
    // A swapped key is no longer fit for comparing: month 3 (0x0003) reads as 768 (0x0300) until
    // it is swapped back.
    r.month = Swapped(r.month);
    r.year = Swapped(r.year);
    r.*id = Swapped(r.*id);
    ExtMontantSet::SwapBytes(r.montant);
}

// The difference of the first fields that differ: the identifier signed, then year and month.
int CompareMonthKeys(std::int16_t idA, std::uint16_t yearA, std::uint16_t monthA, std::int16_t idB,
                     std::uint16_t yearB, std::uint16_t monthB) {
    // The 16-bit operands are widened to int before the subtraction, so it cannot overflow: -32768
    // against 32767 gives -65535. A negative identifier comes before 0.
    if (idA != idB)
        return idA - idB;
    // The year decides before the month although the month lies first in the records: December
    // 2023 against January 2024 gives -1 here, where the months alone would give 11.
    if (yearA != yearB)
        return static_cast<int>(yearA) - static_cast<int>(yearB);
    return static_cast<int>(monthA) - static_cast<int>(monthB);
}

// The overload of TotalID chosen by T supplies the identifier, so a new month-keyed record needs
// its own TotalID before it can use this.
template <typename T>
int CompareKeyed(const T& a, const T& b) {
    return CompareMonthKeys(TotalID(a), a.year, a.month, TotalID(b), b.year, b.month);
}

}  // namespace

// Delegating to the default constructor clears the record before the key is set, so a new key
// carries a zero cell. GetPeriodTotals relies on this for months that have no stored record.
CatTotalItem::CatTotalItem(std::uint16_t forMonth, std::uint16_t forYear, std::int16_t id) : CatTotalItem() {
    month = forMonth;
    year = forYear;
    categorie = id;
}

void CatTotalItem::ConvertToStorage(CatTotalItem& r, const CPDataEncoding& encoding) {
    SwapWhenNeeded(r, encoding, [](CatTotalItem& x) { SwapMonthKeyed(x, &CatTotalItem::categorie); });
}

void CatTotalItem::ConvertFromStorage(CatTotalItem& r, const CPDataEncoding& encoding) {
    ConvertToStorage(r, encoding);
}

PosteTotalItem::PosteTotalItem(std::uint16_t forMonth, std::uint16_t forYear, std::int16_t id) : PosteTotalItem() {
    month = forMonth;
    year = forYear;
    poste = id;
}

void PosteTotalItem::ConvertToStorage(PosteTotalItem& r, const CPDataEncoding& encoding) {
    SwapWhenNeeded(r, encoding, [](PosteTotalItem& x) { SwapMonthKeyed(x, &PosteTotalItem::poste); });
}

void PosteTotalItem::ConvertFromStorage(PosteTotalItem& r, const CPDataEncoding& encoding) {
    ConvertToStorage(r, encoding);
}

TiersTotalItem::TiersTotalItem(std::uint16_t forMonth, std::uint16_t forYear, std::int16_t id) : TiersTotalItem() {
    month = forMonth;
    year = forYear;
    tiers = id;
}

void TiersTotalItem::ConvertToStorage(TiersTotalItem& r, const CPDataEncoding& encoding) {
    SwapWhenNeeded(r, encoding, [](TiersTotalItem& x) { SwapMonthKeyed(x, &TiersTotalItem::tiers); });
}

void TiersTotalItem::ConvertFromStorage(TiersTotalItem& r, const CPDataEncoding& encoding) {
    ConvertToStorage(r, encoding);
}

AffaireTotalItem::AffaireTotalItem(std::uint16_t forMonth, std::uint16_t forYear, std::int16_t id)
    : AffaireTotalItem() {
    month = forMonth;
    year = forYear;
    affaire = id;
}

void AffaireTotalItem::ConvertToStorage(AffaireTotalItem& r, const CPDataEncoding& encoding) {
    SwapWhenNeeded(r, encoding, [](AffaireTotalItem& x) { SwapMonthKeyed(x, &AffaireTotalItem::affaire); });
}

void AffaireTotalItem::ConvertFromStorage(AffaireTotalItem& r, const CPDataEncoding& encoding) {
    ConvertToStorage(r, encoding);
}

// The third argument is ignored; it is accepted so that GetPeriodTotals can build every
// month-keyed record as T(month, year, id).
FiltreTotalItem::FiltreTotalItem(std::uint16_t forMonth, std::uint16_t forYear, std::int16_t) : FiltreTotalItem() {
    month = forMonth;
    year = forYear;
}

// There is no identifier to hand to SwapMonthKeyed, so the two key fields and the amounts are
// swapped here.
void FiltreTotalItem::ConvertToStorage(FiltreTotalItem& r, const CPDataEncoding& encoding) {
    SwapWhenNeeded(r, encoding, [](FiltreTotalItem& x) {
        x.month = Swapped(x.month);
        x.year = Swapped(x.year);
        ExtMontantSet::SwapBytes(x.montant);
    });
}

void FiltreTotalItem::ConvertFromStorage(FiltreTotalItem& r, const CPDataEncoding& encoding) {
    ConvertToStorage(r, encoding);
}

QLRResTimeTotalItem::QLRResTimeTotalItem(std::uint16_t forMonth, std::uint16_t forYear, std::int16_t id)
    : QLRResTimeTotalItem() {
    month = forMonth;
    year = forYear;
    resource = id;
}

void QLRResTimeTotalItem::ConvertToStorage(QLRResTimeTotalItem& r, const CPDataEncoding& encoding) {
    SwapWhenNeeded(r, encoding, [](QLRResTimeTotalItem& x) { SwapMonthKeyed(x, &QLRResTimeTotalItem::resource); });
}

void QLRResTimeTotalItem::ConvertFromStorage(QLRResTimeTotalItem& r, const CPDataEncoding& encoding) {
    ConvertToStorage(r, encoding);
}

// The pair is ordered and kept as given: (3, 5) and (5, 3) are two different keys.
QLR2ResTotalItem::QLR2ResTotalItem(std::int16_t a, std::int16_t b) : QLR2ResTotalItem() {
    resourceA = a;
    resourceB = b;
}

void QLR2ResTotalItem::ConvertToStorage(QLR2ResTotalItem& r, const CPDataEncoding& encoding) {
    SwapWhenNeeded(r, encoding, [](QLR2ResTotalItem& x) {
        x.resourceA = Swapped(x.resourceA);
        x.resourceB = Swapped(x.resourceB);
        ExtMontantSet::SwapBytes(x.montant);
    });
}

void QLR2ResTotalItem::ConvertFromStorage(QLR2ResTotalItem& r, const CPDataEncoding& encoding) {
    ConvertToStorage(r, encoding);
}

// The day alone makes the key; the count and the running amount stay cleared until a caller fills
// them.
TresorCumulItem::TresorCumulItem(CPDate day) : TresorCumulItem() {
    date = day;
}

void TresorCumulItem::ConvertToStorage(TresorCumulItem& r, const CPDataEncoding& encoding) {
    SwapWhenNeeded(r, encoding, [](TresorCumulItem& x) {
        x.date = Swapped(x.date);
        x.count = Swapped(x.count);
        // The reserved field is swapped like the others, so its value also survives a trip through
        // storage.
        x.reserved = Swapped(x.reserved);
        x.cumul = Swapped(x.cumul);
    });
}

void TresorCumulItem::ConvertFromStorage(TresorCumulItem& r, const CPDataEncoding& encoding) {
    ConvertToStorage(r, encoding);
}

// Swaps without looking at the encoding; the caller must already know that the orders differ. A
// set added to the record has to be added here as well, or it would keep the wrong byte order in
// storage.
void TitreTotalValues::SwapBytes(TitreTotalValues& r) {
    MontantSet::SwapBytes(r.quantiteInitiale);
    MontantSet::SwapBytes(r.soldeInitial);
    MontantSet::SwapBytes(r.quantiteAchetee);
    MontantSet::SwapBytes(r.totalAchats);
    MontantSet::SwapBytes(r.quantiteVendue);
    MontantSet::SwapBytes(r.totalVentes);
    MontantSet::SwapBytes(r.quantite);
    MontantSet::SwapBytes(r.solde);
    MontantSet::SwapBytes(r.plusValue);
}

TitreTotalItem::TitreTotalItem(std::uint16_t id) : TitreTotalItem() {
    titre = id;
}

void TitreTotalItem::ConvertToStorage(TitreTotalItem& r, const CPDataEncoding& encoding) {
    SwapWhenNeeded(r, encoding, [](TitreTotalItem& x) {
        x.titre = Swapped(x.titre);
        // Both blocks share one layout, so the same swap runs on each: 2 bytes of identifier and
        // twice 216 bytes cover the 434 of the record.
        TitreTotalValues::SwapBytes(x.period);
        TitreTotalValues::SwapBytes(x.total);
    });
}

void TitreTotalItem::ConvertFromStorage(TitreTotalItem& r, const CPDataEncoding& encoding) {
    ConvertToStorage(r, encoding);
}

TotauxKinds::TotauxKinds() : TotauxKinds(true, true, true, true, true, true, true, true, true) {}

TotauxKinds::TotauxKinds(bool categoriesKind, bool filtresKind, bool tresorKind, bool titresKind, bool postesKind,
                         bool tiersKind, bool affairesKind, bool kind8, bool kind9)
    : categories(categoriesKind),
      filtres(filtresKind),
      tresor(tresorKind),
      titres(titresKind),
      postes(postesKind),
      tiers(tiersKind),
      affaires(affairesKind),
      groupKind8(kind8),
      groupKind9(kind9) {}

// The tests stand in the order of the constructor's parameters, not of the numbers: kind 1 is
// tested third, for `tresor`. Kind 4 sets `titres` alone, and kind 0 or 10 matches no test and
// leaves all nine false.
TotauxKinds TotauxKinds::OfKind(std::int16_t kind) {
    return TotauxKinds(kind == 2, kind == 3, kind == 1, kind == 4, kind == 5, kind == 6, kind == 7, kind == 8,
                       kind == 9);
}

int CompareTotals(const CatTotalItem& a, const CatTotalItem& b) {
    return CompareKeyed(a, b);
}

int CompareTotals(const PosteTotalItem& a, const PosteTotalItem& b) {
    return CompareKeyed(a, b);
}

int CompareTotals(const TiersTotalItem& a, const TiersTotalItem& b) {
    return CompareKeyed(a, b);
}

int CompareTotals(const AffaireTotalItem& a, const AffaireTotalItem& b) {
    return CompareKeyed(a, b);
}

int CompareTotals(const FiltreTotalItem& a, const FiltreTotalItem& b) {
    return CompareKeyed(a, b);
}

int CompareTotals(const QLRResTimeTotalItem& a, const QLRResTimeTotalItem& b) {
    return CompareKeyed(a, b);
}

// The first resource decides, so the pairs that share it lie next to each other in the sorted
// array.
int CompareTotals(const QLR2ResTotalItem& a, const QLR2ResTotalItem& b) {
    if (a.resourceA != b.resourceA)
        return a.resourceA - b.resourceA;
    return a.resourceB - b.resourceB;
}

// The constant 0 on both sides takes the identifier out of the comparison: two items of the same
// month are equal here whatever else they hold.
int CompareTotals(const BudgetItem& a, const BudgetItem& b) {
    return CompareMonthKeys(0, a.year, a.month, 0, b.year, b.month);
}

int CompareTotals(const TitreFiscData& a, const TitreFiscData& b) {
    const std::int32_t dates = CompareCPDates(a.date, b.date, true);
    if (dates != 0)
        return dates;
    // The operands are reversed to put the larger amount first: 100 for a and 250 for b gives 150,
    // which places a after b.
    return static_cast<int>(b.montant - a.montant);
}

// The count and the running amount take no part, so a key built from a day alone finds the stored
// record of that day.
int CompareTotals(const TresorCumulItem& a, const TresorCumulItem& b) {
    return CompareCPDates(a.date, b.date, true);
}

// This identifier is unsigned, unlike those of the month-keyed records: 40000 sorts after 1, not
// before 0.
int CompareTotals(const TitreTotalItem& a, const TitreTotalItem& b) {
    return static_cast<int>(a.titre) - static_cast<int>(b.titre);
}

int CompareTotals(const VentesTotalItem& a, const VentesTotalItem& b) {
    // The mask keeps the low half of the 32-bit id and the cast reads it as signed, as for the
    // 16-bit identifiers: 40000 becomes -25536 and sorts before 0.
    return CompareMonthKeys(static_cast<std::int16_t>(a.id & 0xFFFFu), a.year, a.month,
                            static_cast<std::int16_t>(b.id & 0xFFFFu), b.year, b.month);
}

int CompareTotals(const TdBTotalItem& a, const TdBTotalItem& b) {
    return CompareMonthKeys(0, a.year, a.month, 0, b.year, b.month);
}

namespace {

// The amount cells that the addition and the zero test both walk. A cell added to the record must
// be listed here, or both would pass over it.
constexpr ExtMontantSet TdBTotalItem::*kTdBCells[] = {
    &TdBTotalItem::depenses, &TdBTotalItem::recettes,     &TdBTotalItem::epargne,
    &TdBTotalItem::categories, &TdBTotalItem::clients,    &TdBTotalItem::fournisseurs,
    &TdBTotalItem::associes, &TdBTotalItem::autresTiers, &TdBTotalItem::tiers};

}  // namespace

TdBTotalItem& TdBTotalItem::operator+=(const TdBTotalItem& other) {
    for (ExtMontantSet TdBTotalItem::*cell : kTdBCells)
        this->*cell = this->*cell + other.*cell;
    // The counts and plain amounts are not in the table of cells. This list and the one in IsZero
    // must name the same fields.
    factures += other.factures;
    facturesHT += other.facturesHT;
    devis += other.devis;
    devisHT += other.devisHT;
    devisConclus += other.devisConclus;
    devisConclusHT += other.devisConclusHT;
    impayees += other.impayees;
    impayeesSolde += other.impayeesSolde;
    enRetard += other.enRetard;
    enRetardSolde += other.enRetardSolde;
    return *this;
}

// The month and year are not looked at, so a record with a key but no figures is zero.
bool TdBTotalItem::IsZero() const {
    for (ExtMontantSet TdBTotalItem::*cell : kTdBCells)
        if (!(this->*cell).IsZero())
            return false;
    // The comparison with 0.0 is exact: a rounding residue left by additions, as in 0.1 + 0.2 -
    // 0.3, makes the record non-zero.
    return factures == 0 && facturesHT == 0.0 && devis == 0 && devisHT == 0.0 && devisConclus == 0 &&
           devisConclusHT == 0.0 && impayees == 0 && impayeesSolde == 0.0 && enRetard == 0 && enRetardSolde == 0.0;
}
