// The filters' totals: each filter's mask compiled once, tested against every operation and, when
// the mask searches them, every split line.

#include "documents/account/QLRTotaux.h"

#include "documents/account/QLRCompte.h"
#include "framework/foundation/core/CPException.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/SelectionMask.h"
#include "model/sets/QLRSelectionMaskSet.h"

// Turns filter masks into monthly totals. An item compiles its filter's mask into a selection,
// which the two match methods evaluate on an operation or on a split line. AddFilterAmount books
// the amounts by month and attribution year. A new or rebuilt item starts without totals, so
// ComputeNewFilters has to follow it. Readers go through FindFilterItem, which first recomputes
// the totals when they are not kept current. Positions of items and totals start at 1.
FiltreItem::FiltreItem(CPResourceSet* filters, const QLRMaskListSets& lists, std::int16_t filter) : mFilter(filter) {
    auto* masks = dynamic_cast<CPResourceSet_T<QLRSelectionMask>*>(filters);
    if (masks == nullptr || !masks->Exists(filter))
        return;
    QLRSelectionMask mask;
    qlr_mask_set::Owner owner(mask);
    try {
        masks->Get(filter, mask);
    } catch (const CPException&) {
        // A mask that does not read back: the item accepts nothing.
        return;
    }
    Handle selection = nullptr;
    // A failed compilation may already have allocated part of the selection, so it is disposed of
    // here and mSelection is not set.
    if (!MakeSelection(mask, selection, mEncoding, lists)) {
        DisposeHandleAndClear(selection);
        return;
    }
    // The split line criterion is taken out of the selection before it is stored; the flag keeps
    // the fact that the mask had one.
    mSplitLines = RemoveSplitLineCriterion(selection, mEncoding) ? 1 : 0;
    mSelection = selection;
}

// Without a selection, because the mask was absent, unreadable or did not compile, the answer is
// false and nothing is evaluated.
bool FiltreItem::MatchesOperation(QLRCompte& compte, const Operation& operation) const {
    return mSelection != nullptr && EvaluateSelection(compte, operation, mSelection, mEncoding, mAnswers.get());
}

bool FiltreItem::MatchesSplitLine(QLRCompte& compte, const Operation& operation, const SousOperation& split) const {
    return mSelection != nullptr && EvaluateSelectionOnSplitLine(compte, operation, split, mSelection, mEncoding);
}

// ---- The totals' filter operations ----------------------------------------------------------------

void QLRTotaux::AddFilterAmount(double amount, std::int16_t status, std::uint32_t itemIndex, CPDate date,
                                std::uint16_t month, bool isIncome, bool quiet) {
    // A zero amount changes no sum, so it neither creates an empty month nor sends a message.
    if (amount == 0.0)
        return;
    FiltreItem& item = mFilterItems.At(itemIndex);
    const std::uint16_t year = AttributionYear(month, date);
    std::uint32_t index = 0;
    if (item.FindTotal(month, year, index)) {
        // The total is a copy: without the SetTotal below, the added amount would be lost.
        FiltreTotalItem total = item.GetTotal(index);
        AddToMontantCell(total.montant, status, isIncome, amount);
        item.SetTotal(index, total);
    } else {
        FiltreTotalItem total(month, year);
        AddToMontantCell(total.montant, status, isIncome, amount);
        item.AddTotal(total);
    }
    if (!quiet) {
        // The key lives on the stack, so a receiver must not keep its address.
        QLRTotoKey key{month, year, item.GetFilter()};
        Send(qlr_toto_message::kFilterChanged, &key);
    }
}

void QLRTotaux::AddFilterItem(std::int16_t filter) {
    CPResourceSet* filters = GetFiltersSet();
    if (filters == nullptr || !filters->Exists(filter))
        return;
    mFilterItems.Insert(FiltreItem(filters, GetMaskListSets(), filter));
    ComputeNewFilters();
}

void QLRTotaux::RebuildFilterItem(std::int16_t filter) {
    std::uint32_t index = 0;
    // A filter without an item is left alone: rebuilding replaces an item at its position and does
    // not add one.
    if (!mFilterItems.Find(filter, index))
        return;
    // The move releases the former item's selection and totals.
    mFilterItems.At(index) = FiltreItem(GetFiltersSet(), GetMaskListSets(), filter);
    ComputeNewFilters();
}

void QLRTotaux::PurgeFilterItems() {
    // Deleted filters go first, so that the loop purges only items that stay.
    DropDeletedFilterItems();
    for (std::uint32_t i = 1; i <= mFilterItems.GetCount(); ++i)
        mFilterItems.At(i).PurgeZeroTotals();
}

void QLRTotaux::DropDeletedFilterItems() {
    CPResourceSet* filters = GetFiltersSet();
    // Backwards, so that a removal does not shift the items still to be visited. Without a filters
    // set, all items go.
    for (std::uint32_t i = mFilterItems.GetCount(); i >= 1; --i) {
        if (filters == nullptr || !filters->Exists(mFilterItems.At(i).GetFilter()))
            mFilterItems.RemoveAt(i);
    }
}

bool QLRTotaux::FindFilterItem(std::int16_t filter, std::uint32_t& index) {
    if (!IsKeptCurrent(kFiltres))
        ComputeFilterTotals();
    return mFilterItems.Find(filter, index);
}

void QLRTotaux::GetFilterMonthTotal(std::int16_t filter, std::uint16_t month, std::uint16_t year,
                                    ExtMontantSet& cell) {
    // Cleared first: an unknown filter or a month without a total gives an empty cell, not the
    // caller's former amounts.
    cell.Clear();
    std::uint32_t itemIndex = 0;
    if (!FindFilterItem(filter, itemIndex))
        return;
    const FiltreItem& item = mFilterItems.At(itemIndex);
    std::uint32_t index = 0;
    if (item.FindTotal(month, year, index))
        cell = item.GetTotal(index).montant;
}

// Position 0 stands before the first total, so the first step is simply a next step from there.
bool QLRTotaux::GetFirstFilterTotal(std::int16_t filter, std::uint16_t& month, std::uint16_t& year,
                                    ExtMontantSet& cell, std::uint32_t& index) {
    index = 0;
    return GetNextFilterTotal(filter, month, year, cell, index);
}

bool QLRTotaux::GetNextFilterTotal(std::int16_t filter, std::uint16_t& month, std::uint16_t& year,
                                   ExtMontantSet& cell, std::uint32_t& index) {
    std::uint32_t itemIndex = 0;
    if (!FindFilterItem(filter, itemIndex))
        return false;
    const FiltreItem& item = mFilterItems.At(itemIndex);
    // The index is the position last returned. With two totals it goes 0, 1, 2; the next call
    // finds 3 > 2, returns false and leaves the index and the outputs as they were.
    if (index + 1 > item.CountTotals())
        return false;
    ++index;
    const FiltreTotalItem total = item.GetTotal(index);
    month = total.month;
    year = total.year;
    cell = total.montant;
    return true;
}

void QLRTotaux::GetFilterTotals(std::int16_t filter, std::uint16_t firstMonth, std::uint16_t firstYear,
                                std::uint16_t lastMonth, std::uint16_t lastYear, CPArray_T<FiltreTotalItem>& totals,
                                ExtMontantSet& sum) {
    CPArray_T<FiltreTotalItem> none(5);
    std::uint32_t itemIndex = 0;
    // A missing filter reads from the empty array, so GetPeriodTotals still runs and handles the
    // results in one place. The pointer aims into the item itself and holds only while
    // mFilterItems is unchanged.
    const CPArray_T<FiltreTotalItem>* stored = &none;
    if (FindFilterItem(filter, itemIndex) && mFilterItems.At(itemIndex).GetTotals() != nullptr)
        stored = mFilterItems.At(itemIndex).GetTotals();
    GetPeriodTotals(*stored, 0, firstMonth, firstYear, lastMonth, lastYear, totals, sum);
}
