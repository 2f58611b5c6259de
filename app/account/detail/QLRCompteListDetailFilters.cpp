/*
 * Builds the filters behind the rows of the account's category and allocation lists and behind the
 * cells of the allocation analysis. Each class joins an add-on, which tests the category or
 * allocation, to an account filter that brings statuses, sides, VAT setting and, for cells, the
 * months. The constructors hand the object to itself as add-on, then set the detail's kind and,
 * for list rows, the sort column. The allocation add-on also listens to the account's allocation
 * set, so that the name it adds to a description stays current.
 */
#include "app/account/detail/QLRCompteListDetailFilters.h"

#include "documents/account/QLRCompte.h"
#include "framework/storage/sets/CPResourceSet.h"

namespace {

constexpr std::int16_t kKindCellOfAnalysis = 10;
constexpr std::int16_t kKindAffectations = 15;
constexpr std::int16_t kKindCategories = 16;
constexpr std::int16_t kDateColumn = 2;
// A list's row: every status, both sides, amounts with VAT.
constexpr std::uint16_t kEveryStatus = 7;
constexpr std::uint8_t kBothSides = 2;
constexpr std::uint8_t kWithVAT = 2;

}  // namespace

// No VAT apart but split lines on: an operation shared between categories is listed through the
// split lines that carry this one.
QLRCompteCategorieDetailFilter::QLRCompteCategorieDetailFilter(QLRCompte& compte, std::int16_t categorie)
    : QLRCompteCategorieFilterAddOn(compte, categorie),
      QLRCompteDetailFilter(compte, false, true, kEveryStatus, kBothSides, kWithVAT) {
    // The object is both filter and add-on. The call belongs in the body, where both base parts
    // are already constructed.
    SetAddOn(this);
    SetKind(kKindCategories);
    SetSortColumn(kDateColumn);
}

// ---- Allocation criterion ----

QLRCompteAffectationFilterAddOn::QLRCompteAffectationFilterAddOn(QLRCompte& compte)
    : mAffectations(compte.GetAffectationsSet()), mToutes(true), mAvecNonDefini(true), mAffectation(0) {
    // An account without an allocation set leaves nothing to listen to; the filter still works,
    // since acceptance compares ids only.
    if (mAffectations != nullptr)
        mAffectations->AddListener(this);
}

QLRCompteAffectationFilterAddOn::QLRCompteAffectationFilterAddOn(QLRCompte& compte, std::int16_t affectation)
    : mAffectations(compte.GetAffectationsSet()), mToutes(false), mAvecNonDefini(false), mAffectation(affectation) {
    ReadName();
    if (mAffectations != nullptr)
        mAffectations->AddListener(this);
}

// The name is emptied before the set is asked, so an id that has been deleted ends with an empty
// name rather than its former one.
void QLRCompteAffectationFilterAddOn::ReadName() {
    mNom = CPPString();
    if (mAffectations != nullptr && mAffectation != 0 && mAffectations->Exists(mAffectation))
        mAffectations->GetName(mAffectation, mNom.GetPtr());
}

void QLRCompteAffectationFilterAddOn::AppendDescription(CPPString& text) {
    if (mAffectation != 0)
        qlr_detail_text::AppendPart(text, mNom.GetPtr());
}

// With every allocation wanted, the undefined ones pass too if mAvecNonDefini is set. Otherwise
// one id must match exactly: for 7 only 7 passes, and for 0 only what has no allocation.
bool QLRCompteAffectationFilterAddOn::Accepts(std::uint16_t affectation) const {
    if (mToutes)
        return mAvecNonDefini || affectation != 0;
    // The records hold the id unsigned and the filter holds it signed. Without the cast both would
    // widen to int, and a negative id could not equal its unsigned form.
    return affectation == static_cast<std::uint16_t>(mAffectation);
}

bool QLRCompteAffectationFilterAddOn::AcceptOperation(QLRCompte&, std::uint32_t, const Operation& operation) {
    return Accepts(operation.affectation);
}

// A split line is judged by its own allocation; the one of its operation plays no part.
bool QLRCompteAffectationFilterAddOn::AcceptSplitLine(QLRCompte&, std::uint32_t, const Operation&, std::uint32_t,
                                                      const SousOperation& split) {
    return Accepts(split.affectation);
}

void QLRCompteAffectationFilterAddOn::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t,
                                                      void*) {
    // Id 0 has no name to read again. When the account has no set, the null pointer matches no
    // broadcaster.
    if (kind == FourCC("RSRC") && mAffectation != 0 &&
        &broadcaster == static_cast<CPBroadcaster*>(mAffectations))
        ReadName();
}

// ---- Allocation filters ----

QLRCompteAffectationDetailFilter::QLRCompteAffectationDetailFilter(QLRCompte& compte, bool vatApart,
                                                                   std::uint16_t mask, std::uint8_t side,
                                                                   std::uint8_t basis, std::int16_t affectation)
    : QLRCompteAffectationFilterAddOn(compte, affectation),
      QLRCompteDetailFilter(compte, vatApart, true, mask, side, basis) {
    SetAddOn(this);
    SetKind(kKindAffectations);
    SetSortColumn(kDateColumn);
}

// The cell filters set no sort column, unlike the list rows, and so keep the one their base
// classes give.
QLRCompteAffectationsMonthDetailFilter::QLRCompteAffectationsMonthDetailFilter(QLRCompte& compte, bool vatApart,
                                                                               std::uint16_t mask, std::uint8_t side,
                                                                               std::uint8_t basis,
                                                                               std::uint16_t month, std::uint16_t year)
    : QLRCompteAffectationFilterAddOn(compte),
      QLRCompteMonthDetailFilter(compte, vatApart, true, mask, side, basis, month, year) {
    SetAddOn(this);
    SetKind(kKindCellOfAnalysis);
}

QLRCompteAffectationsMonthsDetailFilter::QLRCompteAffectationsMonthsDetailFilter(
    QLRCompte& compte, bool vatApart, std::uint16_t mask, std::uint8_t side, std::uint8_t basis,
    std::uint16_t firstMonth, std::uint16_t firstYear, std::uint16_t lastMonth, std::uint16_t lastYear)
    : QLRCompteAffectationFilterAddOn(compte),
      QLRCompteMonthsDetailFilter(compte, vatApart, true, mask, side, basis, firstMonth, firstYear, lastMonth,
                                  lastYear) {
    SetAddOn(this);
    SetKind(kKindCellOfAnalysis);
}

QLRCompteAffectationsAffectationMonthDetailFilter::QLRCompteAffectationsAffectationMonthDetailFilter(
    QLRCompte& compte, bool vatApart, std::uint16_t mask, std::uint8_t side, std::uint8_t basis,
    std::int16_t affectation, std::uint16_t month, std::uint16_t year)
    : QLRCompteAffectationFilterAddOn(compte, affectation),
      QLRCompteMonthDetailFilter(compte, vatApart, true, mask, side, basis, month, year) {
    SetAddOn(this);
    SetKind(kKindCellOfAnalysis);
}

QLRCompteAffectationsAffectationMonthsDetailFilter::QLRCompteAffectationsAffectationMonthsDetailFilter(
    QLRCompte& compte, bool vatApart, std::uint16_t mask, std::uint8_t side, std::uint8_t basis,
    std::int16_t affectation, std::uint16_t firstMonth, std::uint16_t firstYear, std::uint16_t lastMonth,
    std::uint16_t lastYear)
    : QLRCompteAffectationFilterAddOn(compte, affectation),
      QLRCompteMonthsDetailFilter(compte, vatApart, true, mask, side, basis, firstMonth, firstYear, lastMonth,
                                  lastYear) {
    SetAddOn(this);
    SetKind(kKindCellOfAnalysis);
}
