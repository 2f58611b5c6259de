/*
 * Keeps an account's totals up to date as the account changes, and writes them to and reads them
 * from a stream. Attach takes the account's sets and registers for their messages; from then on a
 * change in the account is first offered to FollowCompteChange, and what that doesn't handle goes
 * to the base class QLRTotaux. A full computation prepares the kinds asked for, adds the account's
 * content and then finishes them. Following can be suspended while an empty account is filled,
 * then made up for in one pass. Rows saved with the totals are handed out once and dropped by a
 * full recomputation.
 */
#include "documents/account/QLRCompteTotaux.h"

#include "documents/account/QLRCompte.h"
#include "documents/account/QLRCompteChanges.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CPStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/sets/CPResourceSet.h"

#include <utility>

namespace {

// Each part of the stored form is followed by its marker.
constexpr std::uint32_t kAfterCell = 0xA5C25F2B;
// These values are part of the stored form: Read compares each one, so changing any makes existing
// stored totals unreadable.
constexpr std::uint32_t kAfterRows = 0x5C9B8D2A;
constexpr std::uint32_t kAfterCategories = 0x1F596A2F;
constexpr std::uint32_t kAfterFilters = 0x6A8FA5A3;
constexpr std::uint32_t kAfterPointe = 0x5E76D3A6;
constexpr std::uint32_t kAfterReel = 0x4E194F33;
constexpr std::uint32_t kAfterFinal = 0x61E8B28C;
constexpr std::uint32_t kAtEnd = 0xA3AB671F;

// "Problèmes de lecture du compte !"
constexpr std::int16_t kTotauxDocumentErrors = 351;
constexpr std::int16_t kBadTotals = 8;
constexpr std::int16_t kOtherVersion = 5;
// "Traitement en cours..."
constexpr std::int16_t kProgressList = 270;
constexpr std::int16_t kTotauxProcessing = 11;

void WriteMarker(CPStream& stream, std::uint32_t marker, const CPDataEncoding& encoding) {
    stream.WriteLong(static_cast<std::int32_t>(marker), encoding);
}

void ExpectMarker(CPStream& stream, std::uint32_t marker, const CPDataEncoding& encoding) {
    // A marker with its top bit set, such as 0xA5C25F2B, travels as a negative long; the cast
    // restores the same bits for the comparison. A mismatch stops the reading at the part that
    // went out of step.
    if (static_cast<std::uint32_t>(stream.ReadLong(encoding)) != marker)
        throw CPException::FromStringList(kTotauxDocumentErrors, kBadTotals);
}

}  // namespace

// Only marks which kinds are kept current; the sets and the listening come with Attach.
QLRCompteTotaux::QLRCompteTotaux(QLRCompte& compte) : mCompte(compte) {
    SetKeptCurrent(kCategories, true);
    SetKeptCurrent(kFiltres, true);
    SetKeptCurrent(kTresor, true);
    SetKeptCurrent(kTitres, true);
}

void QLRCompteTotaux::Attach() {
    mModes = mCompte.GetModesSet();
    mCategories = mCompte.GetCategoriesSet();
    mAffectations = mCompte.GetAffectationsSet();
    mFilterSet = mCompte.GetFiltersSet();
    mFilterSheetSet = mCompte.GetFiltersSetsSet();
    mTitres = mCompte.GetTitresSet();
    mTiers = mCompte.GetTiersSet();
    mAffaires = mCompte.GetAffairesSet();
    mTauxTVA = mCompte.GetTauxTVASet();
    mCompte.AddListener(this);
    // Payment modes, filter sheets and VAT rates are taken above but not listened to. A set the
    // account doesn't have is passed over.
    for (CPResourceSet* set : {mCategories, mAffectations, mTitres, mFilterSet, mTiers, mAffaires})
        if (set != nullptr)
            set->AddListener(this);
}

void QLRCompteTotaux::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number,
                                      void* parameter) {
    // The account is converted to its broadcaster base before the addresses are compared, so that
    // both sides point to the same subobject.
    const bool fromAccount =
        &broadcaster == static_cast<CPBroadcaster*>(&mCompte) && kind == qlr_compte_message::kKind;
    // Line changes are dropped while following is held, because FollowAgain adds the account's
    // lines in one go. Other changes still go through.
    if (fromAccount && mFollowingHeld && IsCompteLineChange(number, parameter))
        return;
    // The short circuit keeps messages from the sets away from FollowCompteChange; they go
    // straight to the base class.
    if (!fromAccount || !FollowCompteChange(mCompte, number, parameter, TotauxKinds()))
        QLRTotaux::ListenToMessage(broadcaster, kind, number, parameter);
}

void QLRCompteTotaux::HoldFollowing() {
    Operation operation;
    std::uint32_t position = 0;
    // Holding takes effect only when the account has no operation yet. FollowAgain adds the lines
    // of the whole account, so operations already in the totals would be counted twice.
    mFollowingHeld = !mCompte.FirstOperation(operation, position);
}

void QLRCompteTotaux::FollowAgain() {
    // Reads and clears the flag in one step, so a second call, or one without an effective hold,
    // adds nothing.
    if (!std::exchange(mFollowingHeld, false))
        return;
    AddAccountLines(mCompte, TotauxKinds(), false, false);
}

void QLRCompteTotaux::RecomputeAll() {
    // The saved rows go with the totals being replaced, so they are dropped before the new
    // computation.
    mSavedRows.RemoveAll();
    mHasSavedRows = false;
    QLRTotaux::RecomputeAll();
}

void QLRCompteTotaux::ComputeKinds(const TotauxKinds& kinds) {
    PrepareKinds(kinds);
    AddAccountKinds(mCompte, kinds, true, false);
    FinishRecompute(kinds);
}

void QLRCompteTotaux::ComputeNewFilters() {
    {
        CPDialDialog dialog(CPPString::FromStringList(kProgressList, kTotauxProcessing), 0, 0);
        // Walks the account for kind 3 alone, with the last argument true where ComputeKinds
        // passes false.
        AddAccountKinds(mCompte, TotauxKinds::OfKind(3), true, true);
        dialog.SetProgress(100);
    }
    // Cleared, not marked again: the next walk would count every operation twice.
    QLRTotaux::ComputeNewFilters();
}

void QLRCompteTotaux::SetTitrePeriod(const CPPeriod& period) {
    // The period must be in place before kind 4 is computed, since those totals depend on it.
    QLRTotaux::SetTitrePeriod(period);
    Compute(4);
}

void QLRCompteTotaux::ComputeTitreTotals() {
    AddAccountKind(mCompte, 4, false);
}

bool QLRCompteTotaux::GetTitreTotals(const CPPeriod& period, std::int16_t titreID, TitreTotalValues& values) {
    return GetTitreValues(mCompte, period, titreID, values);
}

void QLRCompteTotaux::GetTitreGains(const CPPeriod& period, std::int16_t titreID, double& gain, float& percent,
                                    double& startPrice, double& endPrice, bool prevu, bool engage, bool pointe) {
    // The order of the three flags is fixed, as ComputeTitreTaxGain receives them as a plain
    // array.
    const bool statuses[3] = {prevu, engage, pointe};
    ComputeTitreTaxGain(mCompte, period, titreID, statuses, gain, percent, startPrice, endPrice);
}

// The starting balances come from the account's own report, not from the stored totals, which is
// why Read calls this as well.
void QLRCompteTotaux::ResetTresorStart() {
    MontantSet report;
    mCompte.GetReport(report);
    SetTresorStartBalances(report);
}

// The rows can be taken once: the flag and the array are cleared on the way out. When there are
// none, `rows` is left as it was. The separate flag lets an empty array count as saved rows.
bool QLRCompteTotaux::TakeSavedRows(CPArray_T<ListDataItem>& rows) {
    if (!mHasSavedRows)
        return false;
    rows.AssignFrom(mSavedRows);
    mSavedRows.RemoveAll();
    mHasSavedRows = false;
    return true;
}

void QLRCompteTotaux::SetSavedRows(const CPArray_T<ListDataItem>& rows) {
    mSavedRows.AssignFrom(rows);
    mHasSavedRows = true;
}

// The parts must be read in exactly the order in which Write puts them. An exception midway leaves
// the parts already read in place.
void QLRCompteTotaux::Read(CPStream& stream, const CPDataEncoding& encoding) {
    if (static_cast<std::uint32_t>(stream.ReadLong(encoding)) != kVersion)
        ThrowBareCode(kOtherVersion);
    stream.ReadData(&mCategoryGrandTotal, sizeof mCategoryGrandTotal);
    // The structure is read as raw bytes, so its byte order is corrected here, in place, when the
    // encoding differs from the machine's.
    if (CPDataEncoding::SwapsIntegers(encoding))
        ExtMontantSet::SwapBytes(mCategoryGrandTotal);
    ExpectMarker(stream, kAfterCell, encoding);
    mSavedRows.Read(stream, encoding);
    mHasSavedRows = true;
    ExpectMarker(stream, kAfterRows, encoding);
    mCategoryTotals.Read(stream, encoding);
    ExpectMarker(stream, kAfterCategories, encoding);
    mFilterItems.Read(stream, encoding);
    ExpectMarker(stream, kAfterFilters, encoding);
    mTresorCumuls[kCumulPointe].Read(stream, encoding);
    ExpectMarker(stream, kAfterPointe, encoding);
    mTresorCumuls[kCumulReel].Read(stream, encoding);
    ExpectMarker(stream, kAfterReel, encoding);
    mTresorCumuls[kCumulFinal].Read(stream, encoding);
    ExpectMarker(stream, kAfterFinal, encoding);
    stream.ReadData(&mTitresOverall, sizeof mTitresOverall);
    TitreTotalItem::ConvertFromStorage(mTitresOverall, encoding);
    // No marker separates the securities' overall total, period and totals; an error in any of
    // them shows up at the closing marker.
    mTitresPeriod.Read(stream, encoding);
    mTitreTotals.Read(stream, encoding);
    ExpectMarker(stream, kAtEnd, encoding);

    // Done once the closing marker has matched: the totals just read are brought into line with
    // the account as it now stands.
    ResetTresorStart();
    DropDeletedFilterItems();
    PurgeCategoryTotals();
}

void QLRCompteTotaux::Write(CPStream& stream, const CPDataEncoding& encoding) {
    stream.WriteLong(static_cast<std::int32_t>(kVersion), encoding);
    // A copy is swapped, because swapping the member would leave the totals in memory in the wrong
    // byte order after saving. The securities' overall total is copied below for the same reason.
    ExtMontantSet cell = mCategoryGrandTotal;
    if (CPDataEncoding::SwapsIntegers(encoding))
        ExtMontantSet::SwapBytes(cell);
    stream.WriteData(&cell, sizeof cell);
    WriteMarker(stream, kAfterCell, encoding);
    // Written even when no rows are saved, since Read expects this part in every stream.
    mSavedRows.Write(stream, encoding);
    WriteMarker(stream, kAfterRows, encoding);
    mCategoryTotals.Write(stream, encoding);
    WriteMarker(stream, kAfterCategories, encoding);
    mFilterItems.Write(stream, encoding);
    WriteMarker(stream, kAfterFilters, encoding);
    mTresorCumuls[kCumulPointe].Write(stream, encoding);
    WriteMarker(stream, kAfterPointe, encoding);
    mTresorCumuls[kCumulReel].Write(stream, encoding);
    WriteMarker(stream, kAfterReel, encoding);
    mTresorCumuls[kCumulFinal].Write(stream, encoding);
    WriteMarker(stream, kAfterFinal, encoding);
    TitreTotalItem overall = mTitresOverall;
    TitreTotalItem::ConvertToStorage(overall, encoding);
    stream.WriteData(&overall, sizeof overall);
    mTitresPeriod.Write(stream, encoding);
    mTitreTotals.Write(stream, encoding);
    WriteMarker(stream, kAtEnd, encoding);
}

void QLRCompteTotaux::GetCategoryMonthTotal(std::int16_t categorieID, std::uint16_t month, std::uint16_t year,
                                            ExtMontantSet& total) {
    QLRTotaux::GetCategoryMonthTotal(categorieID, month, year, total);
}

// No budgets are kept here: the total is cleared so that the caller doesn't keep an earlier value,
// in step with GetBudgetAmount returning 0 and SetBudgetAmount ignoring what it is given.
void QLRCompteTotaux::GetBudgetMonthTotal(std::int16_t, std::uint16_t, std::uint16_t, ExtMontantSet& total) {
    total.Clear();
}

void QLRCompteTotaux::GetFilterMonthTotal(std::int16_t filtreID, std::uint16_t month, std::uint16_t year,
                                          ExtMontantSet& total) {
    QLRTotaux::GetFilterMonthTotal(filtreID, month, year, total);
}

double QLRCompteTotaux::GetBudgetAmount(std::int16_t, std::uint16_t, std::uint16_t) {
    return 0.0;
}

void QLRCompteTotaux::SetBudgetAmount(std::int16_t, std::uint16_t, std::uint16_t, double) {}
