/*
 * Keeps month totals by category, budget line, `tiers` and `affaire`, along with filter,
 * securities and cash flow totals. A full pass empties the kinds wanted, prepares their lists,
 * takes in each operation and split line of an account, then closes the running sums and tells the
 * listeners; a TotauxKinds carries the choice of kinds through these steps. The month queries
 * first compute a kind that is not kept current, then search its sorted array. Messages from the
 * record sets purge or recompute the totals drawn from them.
 */
#include "documents/account/QLRTotaux.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/io/CPStream.h"
#include "framework/foundation/text/DateText.h"
#include "documents/account/QLRCompte.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/OperationRecords.h"
#include "model/records/SecurityRecords.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace {

// The fewest bytes a filter's totals take in the stream: the filter, two flags, the selection's
// length and the byte of the totals.
constexpr std::uint32_t kSmallestFiltreItem = 2 + 1 + 1 + 4 + 1;

// The swap works on the unsigned bit pattern, so the sign of the value plays no part in it.
std::int16_t ReadShort(CPStream& stream, const CPDataEncoding& encoding) {
    const auto bits = static_cast<std::uint16_t>(stream.ReadShortRaw());
    return static_cast<std::int16_t>(CPDataEncoding::SwapsIntegers(encoding) ? SwapInt16(bits) : bits);
}

void WriteShort(CPStream& stream, std::int16_t value, const CPDataEncoding& encoding) {
    const auto bits = static_cast<std::uint16_t>(value);
    stream.WriteShortRaw(static_cast<std::int16_t>(CPDataEncoding::SwapsIntegers(encoding) ? SwapInt16(bits) : bits));
}

}  // namespace

// ---- QLRPlaceHints -----------------------------------------------------------------------------

void QLRPlaceHints::Remember(std::uint64_t key, std::uint32_t index, std::uint32_t count) {
    // Enough slots that most keys keep their own, within 64 KB.
    constexpr std::size_t kMostSlots = std::size_t{1} << 14;
    // The table holds a power of two of slots, at least twice `count` until the cap is reached.
    // With a count of 100, 200 rounds up to 256 slots and mShift becomes 64 - 8 = 56; the table
    // next grows at 129, to 512. Growing sets all slots to 0, so the earlier hints are forgotten.
    if (mPlaces.size() < kMostSlots && mPlaces.size() < std::size_t{2} * count) {
        const std::size_t slots = std::min(kMostSlots, std::bit_ceil(std::size_t{2} * count));
        mPlaces.assign(slots, 0);
        mShift = 64 - static_cast<unsigned>(std::countr_zero(slots));
    }
    mPlaces[Slot(key)] = index;
}

// ---- TresorCumul ------------------------------------------------------------------------------

TresorCumul::TresorCumul() : CPArray_T<TresorCumulItem>(5) {}

TresorCumul::TresorCumul(const TresorCumul& other) : TresorCumul() {
    CopyFrom(other);
}

void TresorCumul::CopyFrom(const TresorCumul& other) {
    if (&other == this)
        return;
    AssignFrom(other);
    mStart = other.mStart;
    mLowest = other.mLowest;
    mHighest = other.mHighest;
    mExtremesValid = other.mExtremesValid;
    mPeriodFirst = other.mPeriodFirst;
    mPeriodLast = other.mPeriodLast;
    mPeriodLowest = other.mPeriodLowest;
    mPeriodHighest = other.mPeriodHighest;
    mPeriodValid = other.mPeriodValid;
}

// An empty list has known extremes, both 0, so mExtremesValid becomes 1; the period's extremes
// belong to no period yet, so mPeriodValid becomes 0. The start balance is lost too and has to be
// set again before the days are accumulated.
void TresorCumul::Reset() {
    RemoveAll();
    mStart = 0.0;
    mLowest = 0.0;
    mHighest = 0.0;
    mExtremesValid = 1;
    mPeriodFirst = 0;
    mPeriodLast = 0;
    mPeriodLowest = 0.0;
    mPeriodHighest = 0.0;
    mPeriodValid = 0;
}

// Takes the fields in the order WriteToStream puts them. The start balance and the period's fields
// are not in the stream and keep the values they had.
void TresorCumul::ReadFromStream(CPStream& stream, const CPDataEncoding& encoding) {
    stream.ReadData(&mLowest, sizeof mLowest);
    stream.ReadData(&mHighest, sizeof mHighest);
    mExtremesValid = stream.ReadByte();
    // The days are kept as they lay in memory: only the count and size follow the encoding.
    CPArray::ReadFromStream(stream, encoding);
}

// The two extremes go out as they lie in memory, whatever the encoding; a change of order or size
// here needs the same change in ReadFromStream.
void TresorCumul::WriteToStream(CPStream& stream, const CPDataEncoding& encoding) {
    stream.WriteData(&mLowest, sizeof mLowest);
    stream.WriteData(&mHighest, sizeof mHighest);
    stream.WriteByte(mExtremesValid);
    CPArray::WriteToStream(stream, encoding);
}

// ---- FiltreItem -------------------------------------------------------------------------------

FiltreItem::FiltreItem(std::int16_t filter) : mFilter(filter) {}

// The selection is a plain handle, which a move would merely copy: the exchange leaves null in the
// source, so that only the new item disposes of it.
FiltreItem::FiltreItem(FiltreItem&& other) noexcept
    : mFilter(other.mFilter),
      mToBeComputed(other.mToBeComputed),
      mSplitLines(other.mSplitLines),
      mSelection(std::exchange(other.mSelection, nullptr)),
      mEncoding(other.mEncoding),
      mTotals(std::move(other.mTotals)),
      mAnswers(std::move(other.mAnswers)) {}

FiltreItem& FiltreItem::operator=(FiltreItem&& other) noexcept {
    // Moving an item onto itself must do nothing, since Release would dispose of the very
    // selection and totals about to be taken.
    if (this != &other) {
        Release();
        mFilter = other.mFilter;
        mToBeComputed = other.mToBeComputed;
        mSplitLines = other.mSplitLines;
        mSelection = std::exchange(other.mSelection, nullptr);
        mEncoding = other.mEncoding;
        mTotals = std::move(other.mTotals);
        mAnswers = std::move(other.mAnswers);
    }
    return *this;
}

FiltreItem::~FiltreItem() {
    Release();
}

// Drops what the item owns; the filter's number and the two flags stay, and the callers that need
// other values set them afterwards.
void FiltreItem::Release() {
    DisposeHandleAndClear(mSelection);
    mTotals.reset();
    mAnswers.reset();
}

// The item takes ownership of the handle and disposes of it later. The handle held before goes
// first, so `selection` must be a different one. Record answers worked out under the former
// selection no longer hold and are dropped.
void FiltreItem::SetSelection(Handle selection) {
    DisposeHandleAndClear(mSelection);
    mSelection = selection;
    mAnswers.reset();
}

// Holding starts from an empty set of answers, even when some were held already; letting go
// discards them, so that none outlives the state of the records it was drawn from.
void FiltreItem::HoldRecordAnswers(bool held) {
    if (held)
        mAnswers = std::make_unique<QLRSelectionRecordAnswers>();
    else
        mAnswers.reset();
}

std::uint32_t FiltreItem::CountTotals() const {
    return mTotals != nullptr ? mTotals->GetCount() : 0;
}

FiltreTotalItem FiltreItem::GetTotal(std::uint32_t index) const {
    if (mTotals == nullptr)
        throw CPException::FromCode(cp_error::kBadIndex);
    return TotalAt(*mTotals, index);
}

void FiltreItem::SetTotal(std::uint32_t index, const FiltreTotalItem& record) {
    if (mTotals == nullptr)
        throw CPException::FromCode(cp_error::kBadIndex);
    mTotals->SetItem(index, record);
}

// Without an array the index is 1, the place a first total would take.
bool FiltreItem::FindTotal(std::uint16_t month, std::uint16_t year, std::uint32_t& index) const {
    index = 1;
    return mTotals != nullptr && FindSortedTotal(*mTotals, FiltreTotalItem(month, year), index);
}

// The array is made with the first total, so a filter without amounts has none; Write marks that
// case with a 0 byte.
void FiltreItem::AddTotal(const FiltreTotalItem& record) {
    if (mTotals == nullptr)
        mTotals = std::make_unique<CPEncodableArray_T<FiltreTotalItem>>(5);
    InsertSortedTotal(*mTotals, record);
}

void FiltreItem::PurgeZeroTotals() {
    if (mTotals == nullptr)
        return;
    // Goes from the end down, because a removal shifts the later totals, which have been examined
    // by then. Going up would skip the total that follows each removed one. The array stays, even
    // when emptied.
    for (std::uint32_t i = mTotals->GetCount(); i >= 1; --i) {
        if (TotalAt(*mTotals, i).montant.GetTotal() == 0.0)
            mTotals->RemoveItemAt(i);
    }
}

// What the item owned is released first: when the last byte is 0 no totals follow, and the old
// ones must not remain.
void FiltreItem::Read(CPStream& stream, const CPDataEncoding& encoding) {
    Release();
    mFilter = ReadShort(stream, encoding);
    mToBeComputed = stream.ReadByte();
    mSplitLines = stream.ReadByte();
    stream.ReadSizedHandle(mSelection, encoding);
    if (stream.ReadByte() != 0) {
        mTotals = std::make_unique<CPEncodableArray_T<FiltreTotalItem>>(5);
        mTotals->Read(stream, encoding);
    }
}

void FiltreItem::Write(CPStream& stream, const CPDataEncoding& encoding) {
    WriteShort(stream, mFilter, encoding);
    stream.WriteByte(mToBeComputed);
    stream.WriteByte(mSplitLines);
    stream.WriteSizedHandle(mSelection, encoding);
    stream.WriteByte(mTotals != nullptr ? 1 : 0);
    if (mTotals != nullptr)
        mTotals->Write(stream, encoding);
}

// ---- FiltresArray -----------------------------------------------------------------------------

bool FiltresArray::Find(std::int16_t filter, std::uint32_t& index) const {
    // A binary search, right only while the items are in ascending order of filter number. The
    // index counts from 1, and on a miss is the place to insert: among filters 3, 5 and 9, looking
    // for 5 gives 2 and true, 6 gives 3 and false, 10 gives 4 and false.
    const auto at = std::lower_bound(mItems.begin(), mItems.end(), filter,
                                     [](const FiltreItem& item, std::int16_t id) { return item.GetFilter() < id; });
    index = static_cast<std::uint32_t>(at - mItems.begin()) + 1;
    return at != mItems.end() && at->GetFilter() == filter;
}

void FiltresArray::Insert(FiltreItem&& item) {
    std::uint32_t index = 0;
    // Only the place matters here, not whether the filter was found: a filter already listed gets
    // a second item in front of the first, so callers empty the list or remove the old item
    // beforehand.
    Find(item.GetFilter(), index);
    mItems.insert(mItems.begin() + (index - 1), std::move(item));
}

void FiltresArray::RemoveAt(std::uint32_t index) {
    if (index < 1 || index > mItems.size())
        throw CPException::FromCode(cp_error::kBadIndex);
    mItems.erase(mItems.begin() + (index - 1));
}

void FiltresArray::Read(CPStream& stream, const CPDataEncoding& encoding) {
    mItems.clear();
    const auto count = static_cast<std::uint32_t>(stream.ReadLong(encoding));
    // Refuses a count the remaining bytes cannot hold before any memory is reserved for it: 100
    // items need at least 900 bytes. The product is taken in 64 bits so that it cannot wrap, and a
    // negative count, read as unsigned, becomes a huge one and is judged the same way.
    if (std::uint64_t{count} * kSmallestFiltreItem > stream.GetRemaining())
        throw CPException::FromStringList(cp_error_text::kList, cp_error_text::kGeneral);
    mItems.reserve(count);
    // As stored: the order is the writer's.
    for (std::uint32_t i = 0; i < count; ++i) {
        FiltreItem item;
        item.Read(stream, encoding);
        mItems.push_back(std::move(item));
    }
}

void FiltresArray::Write(CPStream& stream, const CPDataEncoding& encoding) {
    stream.WriteLong(static_cast<std::int32_t>(mItems.size()), encoding);
    for (FiltreItem& item : mItems)
        item.Write(stream, encoding);
}

// ---- QLRTotaux --------------------------------------------------------------------------------

QLRTotaux::QLRTotaux() = default;

QLRTotaux::~QLRTotaux() = default;

void QLRTotaux::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) {
    if (kind != cp_rsrc_message::kKind)
        return;
    // Told of every record an account takes as it opens: the sender is found by address, which
    // costs less than a cast of each message's sender.
    const auto from = [&broadcaster](CPResourceSet* set) {
        return set != nullptr && static_cast<CPBroadcaster*>(set) == &broadcaster;
    };
    // Some messages come without a record number; the id is then 0, and the branches that use it
    // test `parameter` again.
    const std::int16_t id = parameter != nullptr ? *static_cast<const std::int16_t*>(parameter) : 0;
    if (from(GetFiltersSet())) {
        if (number == cp_rsrc_message::kRemoved)
            PurgeFilterItems();
        else if (number == cp_rsrc_message::kWritten && parameter != nullptr)
            RebuildFilterItem(id);
        else if (number == cp_rsrc_message::kAdded && parameter != nullptr)
            AddFilterItem(id);
    } else if (from(GetCategoriesSet())) {
        // The budget totals are built from the categories' links to budget lines, so a change
        // there calls for a new computation. When the kind is not kept current nothing is done,
        // since the next query computes it anyway.
        if (number == cp_rsrc_message::kEndIndexChanges && IsKeptCurrent(kPostes))
            ComputeBudgetTotals();
        else if (number == cp_rsrc_message::kRemoved)
            PurgeCategoryTotals();
    } else if (from(GetPostesSet())) {
        if (number == cp_rsrc_message::kRemoved)
            PurgeBudgetTotals();
        // A category moved under another line (or none) takes its amounts with it.
        else if ((number == cp_rsrc_message::kMoved || number == cp_rsrc_message::kEndIndexChanges) &&
                 IsKeptCurrent(kPostes))
            ComputeBudgetTotals();
    } else if (from(GetTitresSet())) {
        // Any message from the securities' set, whatever its number, sets the period back to (0,
        // 0), the same value ResetKinds gives it.
        if (IsKeptCurrent(kTitres))
            SetTitrePeriod(CPPeriod(0, 0));
    } else if (from(GetTiersSet())) {
        if (number == cp_rsrc_message::kRemoved)
            PurgeTiersTotals();
    } else if (from(GetAffairesSet())) {
        if (number == cp_rsrc_message::kRemoved)
            PurgeAffaireTotals();
    }
}

void QLRTotaux::ResetAll() {
    ResetKinds(TotauxKinds());
}

void QLRTotaux::Reset(std::int16_t kind) {
    ResetKinds(TotauxKinds::OfKind(kind));
}

// Empties each chosen kind together with its grand total, so that the two never disagree. The
// message goes out once, after the last kind is emptied, and listeners find the totals already
// cleared.
void QLRTotaux::ResetKinds(const TotauxKinds& kinds) {
    if (kinds.categories) {
        mCategoryTotals.RemoveAll();
        mCategoryGrandTotal.Clear();
    }
    if (kinds.postes)
        mBudgetTotals.RemoveAll();
    if (kinds.filtres)
        mFilterItems.RemoveAll();
    if (kinds.tresor)
        for (TresorCumul& cumul : mTresorCumuls)
            cumul.Reset();
    if (kinds.titres) {
        mTitreTotals.RemoveAll();
        mTitresPeriod = CPPeriod(0, 0);
        mTitresOverall.period = TitreTotalValues();
        mTitresOverall.total = TitreTotalValues();
    }
    if (kinds.tiers) {
        mTiersTotals.RemoveAll();
        mTiersGrandTotal.Clear();
    }
    if (kinds.affaires) {
        mAffaireTotals.RemoveAll();
        mAffaireGrandTotal.Clear();
    }
    Send(qlr_toto_message::kReset);
}

void QLRTotaux::ComputeAll() {
    ComputeKinds(TotauxKinds());
}

void QLRTotaux::Compute(std::int16_t kind) {
    ComputeKinds(TotauxKinds::OfKind(kind));
}

// Prepares and finishes without walking an account in between; the lines of an account come in
// through AddAccountLines.
void QLRTotaux::ComputeKinds(const TotauxKinds& kinds) {
    PrepareKinds(kinds);
    FinishRecompute(kinds);
}

// The reset has to come first: PrepareKinds adds an item for each filter and each accepted
// security without looking for one already there, so without it they would be listed twice.
void QLRTotaux::RecomputeAll() {
    ResetAll();
    ComputeAll();
}

void QLRTotaux::AddAccount(QLRCompte& compte, bool onlyNewFilters) {
    AddAccountKinds(compte, TotauxKinds(), true, onlyNewFilters);
}

void QLRTotaux::AddAccountKind(QLRCompte& compte, std::int16_t kind, bool onlyNewFilters) {
    AddAccountKinds(compte, TotauxKinds::OfKind(kind), true, onlyNewFilters);
}

namespace {

// The filters' record answers, held for one walk over an account.
class FilterAnswersHeld {
public:
    // A null list stands for "not held" and makes both calls of Hold do nothing. The destructor
    // drops the answers however the walk ends, an exception included.
    FilterAnswersHeld(FiltresArray& items, bool held) : mItems(held ? &items : nullptr) {
        Hold(true);
    }
    ~FilterAnswersHeld() { Hold(false); }
    FilterAnswersHeld(const FilterAnswersHeld&) = delete;
    FilterAnswersHeld& operator=(const FilterAnswersHeld&) = delete;

private:
    void Hold(bool held) {
        if (mItems != nullptr)
            for (std::uint32_t i = 1; i <= mItems->GetCount(); ++i)
                mItems->At(i).HoldRecordAnswers(held);
    }
    FiltresArray* mItems;
};

// The day keys of one walk over an account, handed to the totals while it lasts.
class WalkDays {
public:
    // The address of mDays is handed over here, which is sound because mDays is declared, and so
    // built, before the other two members. The pointer it replaces is kept, so that a walk begun
    // inside another gives the outer one its memo back at its end.
    explicit WalkDays(CPDayKeyMemo*& current) : mCurrent(current), mOuter(std::exchange(current, &mDays)) {}
    ~WalkDays() { mCurrent = mOuter; }
    WalkDays(const WalkDays&) = delete;
    WalkDays& operator=(const WalkDays&) = delete;

private:
    CPDayKeyMemo mDays;
    CPDayKeyMemo*& mCurrent;
    CPDayKeyMemo* mOuter;
};

}  // namespace

// The message is sent once for the account, after its last line, rather than for each operation.
void QLRTotaux::AddAccountKinds(QLRCompte& compte, const TotauxKinds& kinds, bool quiet, bool onlyNewFilters) {
    AddAccountLines(compte, kinds, quiet, onlyNewFilters);
    Send(qlr_toto_message::kAccountAdded, &compte);
}

void QLRTotaux::AddAccountLines(QLRCompte& compte, const TotauxKinds& kinds, bool quiet, bool onlyNewFilters) {
    // Nothing renames a record or changes a filter while the lines are added.
    const FilterAnswersHeld answers(mFilterItems, Covers(kinds, kFiltres));
    // An account's operations mostly share their days, and its cash flow and month totals all ask.
    const WalkDays days(mWalkDays);
    // The whole operation is added first, then each of its split lines. `position` is the walk's
    // own cursor: it is passed unchanged from one call to the next, and the splits have a separate
    // one so that the inner loop does not disturb it.
    Operation operation;
    std::uint32_t position = 0;
    for (bool more = compte.FirstOperation(operation, position); more;
         more = compte.NextOperation(operation, position)) {
        AddOperation(compte, operation, kinds, quiet, onlyNewFilters);
        if (operation.sousOpsNbr == 0)
            continue;
        SousOperation split;
        std::uint32_t splitPosition = 0;
        for (bool found = compte.FirstSousOperation(operation, split, splitPosition); found;
             found = compte.NextSousOperation(operation, split, splitPosition))
            AddSplitLine(compte, operation, split, kinds, quiet, onlyNewFilters);
    }
}

// Outside a walk there is no memo and the key is computed each time; both ways must give the same
// key, or a total would depend on how its line came in.
std::int64_t QLRTotaux::DayKeyOf(CPDate date) {
    return mWalkDays != nullptr ? mWalkDays->Of(date) : CPDateSortKey(date, false);
}

std::uint16_t QLRTotaux::AttributionYear(std::uint16_t month, CPDate date) {
    return YearOfAttributionMonthOfDay(month, DayKeyOf(date));
}

void QLRTotaux::PrepareKinds(const TotauxKinds& kinds) {
    if (Covers(kinds, kTresor))
        ComputeTresorStartBalances();
    if (Covers(kinds, kFiltres)) {
        if (CPResourceSet* filters = GetFiltersSet()) {
            const QLRMaskListSets lists = GetMaskListSets();
            // Positions in the set count from 1. Insert puts each item at its filter number's
            // place, so the order in which the set gives them does not matter.
            for (std::int32_t position = 1; position <= filters->CountResources(); ++position)
                mFilterItems.Insert(FiltreItem(filters, lists, filters->GetIDAt(position, true)));
        }
    }
    if (Covers(kinds, kTitres)) {
        if (CPResourceSet* titres = GetTitresSet()) {
            for (std::int32_t position = 1; position <= titres->CountResources(); ++position) {
                const std::int16_t id = titres->GetIDAt(position, true);
                Titre titre;
                // A security whose record cannot be read is left out, and so is one that
                // InitTitreTotal turns down; the others are still listed.
                if (!titres->SafeGet(id, &titre, sizeof titre))
                    continue;
                TitreTotalItem item(static_cast<std::uint16_t>(id));
                if (InitTitreTotal(id, titre, item))
                    mTitreTotals.AddItem(item);
            }
        }
    }
}

// Comes after the last line is added. The filters lose their mark of being still to compute, and
// listeners hear of the securities first and of the whole recomputation last, when everything is
// in place.
void QLRTotaux::FinishRecompute(const TotauxKinds& kinds) {
    if (kinds.tresor)
        for (TresorCumul& cumul : mTresorCumuls)
            cumul.Accumulate();
    if (kinds.filtres)
        for (std::uint32_t i = 1; i <= mFilterItems.GetCount(); ++i)
            mFilterItems.At(i).SetToBeComputed(false);
    if (kinds.titres)
        Send(qlr_toto_message::kTitresChanged);
    Send(qlr_toto_message::kRecomputed);
}

// Only clears the marks; it adds no amounts, so the new filters' lines have to be in already.
void QLRTotaux::ComputeNewFilters() {
    for (std::uint32_t i = 1; i <= mFilterItems.GetCount(); ++i)
        mFilterItems.At(i).SetToBeComputed(false);
}

// The sets are matched to the fields by position: their order here must follow that of the
// QLRMaskListSets declaration.
QLRMaskListSets QLRTotaux::GetMaskListSets() {
    return QLRMaskListSets{GetCategoriesSet(), GetModesSet(), GetTiersSet(), GetTauxTVASet()};
}

// ---- Queries ----------------------------------------------------------------------------------

namespace {

// The array must be sorted the way FindSortedTotal expects. A month without a total clears the
// cell, so that the caller does not keep the amounts of an earlier query.
template <typename T>
void MonthCell(const CPArray_T<T>& totals, std::int16_t id, std::uint16_t month, std::uint16_t year,
               ExtMontantSet& cell) {
    std::uint32_t index = 0;
    if (FindSortedTotal(totals, T(month, year, id), index))
        cell = TotalAt(totals, index).montant;
    else
        cell.Clear();
}

}  // namespace

void QLRTotaux::GetCategoryTotals(std::int16_t categorie, std::uint16_t firstMonth, std::uint16_t firstYear,
                                  std::uint16_t lastMonth, std::uint16_t lastYear, CPArray_T<CatTotalItem>& totals,
                                  ExtMontantSet& sum) {
    // A kind that is not kept current is computed again at each query, as no mark is kept that it
    // was done; a caller that asks for many months pays for it each time. The other queries below
    // work the same way.
    if (!IsKeptCurrent(kCategories))
        ComputeCategoryTotals();
    GetPeriodTotals(mCategoryTotals, categorie, firstMonth, firstYear, lastMonth, lastYear, totals, sum);
}

void QLRTotaux::GetCategoryMonthTotal(std::int16_t categorie, std::uint16_t month, std::uint16_t year,
                                      ExtMontantSet& cell) {
    if (!IsKeptCurrent(kCategories))
        ComputeCategoryTotals();
    MonthCell(mCategoryTotals, categorie, month, year, cell);
}

void QLRTotaux::GetBudgetTotals(std::int16_t poste, std::uint16_t firstMonth, std::uint16_t firstYear,
                                std::uint16_t lastMonth, std::uint16_t lastYear, CPArray_T<PosteTotalItem>& totals,
                                ExtMontantSet& sum) {
    // Computed from the same kind that ListenToMessage refreshes when it is kept current;
    // otherwise this is where changes in the categories or budget lines are caught up with.
    if (!IsKeptCurrent(kPostes))
        ComputeBudgetTotals();
    GetPeriodTotals(mBudgetTotals, poste, firstMonth, firstYear, lastMonth, lastYear, totals, sum);
}

void QLRTotaux::GetBudgetMonthTotal(std::int16_t poste, std::uint16_t month, std::uint16_t year,
                                    ExtMontantSet& cell) {
    if (!IsKeptCurrent(kPostes))
        ComputeBudgetTotals();
    MonthCell(mBudgetTotals, poste, month, year, cell);
}

void QLRTotaux::GetTiersTotals(std::int16_t tiers, std::uint16_t firstMonth, std::uint16_t firstYear,
                               std::uint16_t lastMonth, std::uint16_t lastYear, CPArray_T<TiersTotalItem>& totals,
                               ExtMontantSet& sum) {
    // SetTiersWithVAT changes what these amounts contain, so totals obtained before such a change
    // cannot be compared with later ones.
    if (!IsKeptCurrent(kTiers))
        ComputeTiersTotals();
    GetPeriodTotals(mTiersTotals, tiers, firstMonth, firstYear, lastMonth, lastYear, totals, sum);
}

void QLRTotaux::GetTiersMonthTotal(std::int16_t tiers, std::uint16_t month, std::uint16_t year, ExtMontantSet& cell) {
    if (!IsKeptCurrent(kTiers))
        ComputeTiersTotals();
    MonthCell(mTiersTotals, tiers, month, year, cell);
}

void QLRTotaux::GetAffaireTotals(std::int16_t affaire, std::uint16_t firstMonth, std::uint16_t firstYear,
                                 std::uint16_t lastMonth, std::uint16_t lastYear,
                                 CPArray_T<AffaireTotalItem>& totals, ExtMontantSet& sum) {
    if (!IsKeptCurrent(kAffaires))
        ComputeAffaireTotals();
    GetPeriodTotals(mAffaireTotals, affaire, firstMonth, firstYear, lastMonth, lastYear, totals, sum);
}

void QLRTotaux::GetAffaireMonthTotal(std::int16_t affaire, std::uint16_t month, std::uint16_t year,
                                     ExtMontantSet& cell) {
    if (!IsKeptCurrent(kAffaires))
        ComputeAffaireTotals();
    MonthCell(mAffaireTotals, affaire, month, year, cell);
}

double QLRTotaux::GetBudgetedAmount(std::int16_t poste, std::uint16_t month, std::uint16_t year) {
    QLRBudgetLines* lines = GetBudgetLines();
    CPArray_T<BudgetItem> items(5);
    // No budget lines, an unreadable line and a month without an entry all give 0, and the caller
    // cannot tell them apart.
    if (lines == nullptr || !lines->ReadBudgetItems(poste, items))
        return 0.0;
    std::uint32_t index = 0;
    return FindSortedTotal(items, BudgetItem(month, year), index) ? TotalAt(items, index).montant : 0.0;
}

void QLRTotaux::SetBudgetedAmount(std::int16_t poste, std::uint16_t month, std::uint16_t year, double amount) {
    QLRBudgetLines* lines = GetBudgetLines();
    CPArray_T<BudgetItem> items(5);
    if (lines == nullptr || !lines->ReadBudgetItems(poste, items))
        return;
    BudgetItem item(month, year);
    item.montant = amount;
    std::uint32_t index = 0;
    // On a miss the index is the place that keeps the months in order, which later searches depend
    // on. The test on bits is stricter than ==: 0.0 replaced by -0.0 is written, while a NaN with
    // the same bits counts as unchanged.
    if (FindSortedTotal(items, item, index)) {
        // The amount it holds already, to the bit: nothing to write, nobody to tell.
        if (std::bit_cast<std::uint64_t>(TotalAt(items, index).montant) == std::bit_cast<std::uint64_t>(amount))
            return;
        items.SetItem(index, item);
    } else
        items.InsertItemAt(index, item);
    lines->WriteBudgetItems(poste, items);
}

void QLRTotaux::GetBudgetedAmounts(std::int16_t poste, std::uint16_t firstMonth, std::uint16_t firstYear,
                                   std::uint16_t lastMonth, std::uint16_t lastYear, CPArray_T<BudgetItem>& amounts,
                                   double& sum) {
    amounts.RemoveAll();
    sum = 0.0;
    QLRBudgetLines* lines = GetBudgetLines();
    CPArray_T<BudgetItem> items(5);
    // A failed read may leave entries behind; emptied, the list lets each month keep the amount a
    // new BudgetItem starts with.
    if (lines == nullptr || !lines->ReadBudgetItems(poste, items))
        items.RemoveAll();
    std::uint16_t month = firstMonth;
    std::uint16_t year = firstYear;
    // Gives one item for each month of the period, both ends included, with or without an entry:
    // from 11/2023 to 2/2024 there are four, for 11, 12, 1 and 2. `firstMonth` must lie between 1
    // and 12. A period that ends before it begins gives no items and a sum of 0.
    while (year < lastYear || (year == lastYear && month <= lastMonth)) {
        BudgetItem item(month, year);
        std::uint32_t index = 0;
        if (FindSortedTotal(items, item, index))
            item.montant = TotalAt(items, index).montant;
        amounts.AddItem(item);
        sum += item.montant;
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
}

void QLRTotaux::SetTiersWithVAT(bool flag) {
    // The field is a number and is compared as true or false; setting the flag it already has
    // spares the reset and the computation, and sends no message.
    if ((mTiersWithVAT != 0) == flag)
        return;
    // The flag changes before the totals are emptied and computed, so that the new pass works with
    // the new value.
    mTiersWithVAT = flag ? 1 : 0;
    Reset(6);
    Compute(6);
}

void QLRTotaux::SetAffairesWithVAT(bool flag) {
    if ((mAffairesWithVAT != 0) == flag)
        return;
    mAffairesWithVAT = flag ? 1 : 0;
    // Emptied before being computed, or the new amounts would be added to those of the former
    // setting.
    Reset(7);
    Compute(7);
}

// Each balance takes in the one before it: with 100 `pointe`, 50 `engage` and -30 `prevu`, the
// three start at 100, 150 and 120. Listeners are told once all three are set, so they never see a
// mixture of old and new.
void QLRTotaux::SetTresorStartBalances(const MontantSet& balances) {
    const double reel = balances.pointe + balances.engage;
    mTresorCumuls[kCumulPointe].SetStart(balances.pointe);
    mTresorCumuls[kCumulReel].SetStart(reel);
    mTresorCumuls[kCumulFinal].SetStart(reel + balances.prevu);
    Send(qlr_toto_message::kTresorChanged);
}

// Gives these messages their common kind; a listener tells them apart by `number`.
void QLRTotaux::Send(std::int32_t number, void* parameter) {
    BroadcastMessage(qlr_toto_message::kKind, number, parameter);
}
