#pragma once
// The cached totals of one owner (an account, or the group across its accounts): per category and
// month, per filter and month, three cash-flow running balances by day, and per security, so that
// the analyses need not walk the operations again. They broadcast 'TOTO' messages.
//
// What is here is what the account's stored totals keep, with their stored forms and the purges
// made after reading them. Filling and keeping the totals current, operation by operation, and
// the queries over them come with the account analyses: until then the updates and the walks
// change nothing.

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/foundation/core/CPPeriod.h"
#include "framework/foundation/core/CPPersistent.h"
#include "framework/foundation/io/CPDataEncoding.h"
#include "framework/foundation/text/CPTypes.h"
#include "model/records/TotalRecords.h"
#include "platform/memory/Handles.h"

#include <cstdint>
#include <memory>
#include <vector>

class CPResourceSet;
class CPStream;
class QLRCompte;
struct Operation;
struct SousOperation;

// 'TOTO' messages of the totals.
namespace qlr_toto_message {
constexpr OSType kKind = FourCC("TOTO");
constexpr std::int32_t kReset = 1;          // null
constexpr std::int32_t kRecomputed = 2;     // null
constexpr std::int32_t kTresorChanged = 7;  // null
}  // namespace qlr_toto_message

// One cash-flow series: the days that carry operations, with the running amount at each day's
// end, a starting balance and the lowest and highest balances. Stored as the two extremes and
// their flag as they lie in memory, then the days in the array's stream form (the days themselves
// unconverted); the starting balance is not stored.
class TresorCumul : public CPArray_T<TresorCumulItem> {
public:
    TresorCumul();
    TresorCumul(const TresorCumul& other);
    TresorCumul& operator=(const TresorCumul&) = delete;

    // No days, start 0, extremes 0 and valid, the period's 0 and not valid.
    void Reset();
    double GetStart() const { return mStart; }
    void SetStart(double start) { mStart = start; }
    double GetLowest() const { return mLowest; }
    double GetHighest() const { return mHighest; }
    bool AreExtremesValid() const { return mExtremesValid != 0; }

    void ReadFromStream(CPStream& stream, const CPDataEncoding& encoding) override;
    void WriteToStream(CPStream& stream, const CPDataEncoding& encoding) override;

private:
    double mStart = 0.0;
    double mLowest = 0.0;
    double mHighest = 0.0;
    std::uint8_t mExtremesValid = 1;
    CPDate mPeriodFirst = 0;
    CPDate mPeriodLast = 0;
    double mPeriodLowest = 0.0;
    double mPeriodHighest = 0.0;
    std::uint8_t mPeriodValid = 0;
};

// A filter's totals: its selection as compiled (kept as the bytes stored until the selections
// can be compiled and evaluated) and its totals by month, sorted by year then month.
class FiltreItem : public CPPersistent {
public:
    explicit FiltreItem(std::int16_t filter = 0);
    FiltreItem(FiltreItem&& other) noexcept;
    FiltreItem& operator=(FiltreItem&& other) noexcept;
    FiltreItem(const FiltreItem&) = delete;
    FiltreItem& operator=(const FiltreItem&) = delete;
    ~FiltreItem() override;

    // Frees the selection and the totals.
    void Release();

    std::int16_t GetFilter() const { return mFilter; }
    bool IsToBeComputed() const { return mToBeComputed != 0; }
    void SetToBeComputed(bool flag) { mToBeComputed = flag ? 1 : 0; }
    // Whether the filter's mask searches the split lines.
    bool SearchesSplitLines() const { return mSplitLines != 0; }
    // Null when the filter has none.
    Handle GetSelection() const { return mSelection; }
    // Takes the block.
    void SetSelection(Handle selection);

    std::uint32_t CountTotals() const;
    FiltreTotalItem GetTotal(std::uint32_t index) const;
    bool FindTotal(std::uint16_t month, std::uint16_t year, std::uint32_t& index) const;
    // Creates the totals when there are none, and inserts the record in its place.
    void AddTotal(const FiltreTotalItem& record);
    // Removes every total whose six amounts add up to exactly 0.0.
    void PurgeZeroTotals();

    // The filter, the two flags, the selection as a sized block, then a byte telling whether the
    // totals follow, and the totals in the array's stream form.
    void Read(CPStream& stream, const CPDataEncoding& encoding) override;
    void Write(CPStream& stream, const CPDataEncoding& encoding) override;

private:
    std::int16_t mFilter;
    std::uint8_t mToBeComputed = 1;
    std::uint8_t mSplitLines = 0;
    Handle mSelection = nullptr;
    // The encoding the selection is held in.
    CPDataEncoding mEncoding = CPDataEncoding::Native();
    std::unique_ptr<CPEncodableArray_T<FiltreTotalItem>> mTotals;
};

// The filters' totals, in filter-id order (signed).
class FiltresArray {
public:
    std::uint32_t GetCount() const { return static_cast<std::uint32_t>(mItems.size()); }
    // 1-based.
    FiltreItem& At(std::uint32_t index) { return mItems.at(index - 1); }
    const FiltreItem& At(std::uint32_t index) const { return mItems.at(index - 1); }
    // True with the item's index, else false with the index where it would go.
    bool Find(std::int16_t filter, std::uint32_t& index) const;
    void Insert(FiltreItem&& item);
    void RemoveAt(std::uint32_t index);
    void RemoveAll() { mItems.clear(); }

    // A count, then each item; a count that the bytes left cannot hold throws the foundation's
    // bad-count error before anything is read.
    void Read(CPStream& stream, const CPDataEncoding& encoding);
    void Write(CPStream& stream, const CPDataEncoding& encoding);

private:
    std::vector<FiltreItem> mItems;
};

class QLRTotaux : public CPListener, public CPBroadcaster {
public:
    // The kinds that the updates keep current, in the order of TotauxKinds.
    enum Upkeep : std::uint8_t { kCategories, kFiltres, kTresor, kTitres, kPostes, kTiers, kAffaires, kUpkeepCount };
    // The three series.
    enum Cumul : std::uint8_t { kCumulPointe, kCumulReel, kCumulFinal, kCumulCount };

    QLRTotaux();
    QLRTotaux(const QLRTotaux&) = delete;
    QLRTotaux& operator=(const QLRTotaux&) = delete;
    ~QLRTotaux() override;

    // Reactions to the owner's sets: they come with the analyses.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    virtual void ResetAll();
    virtual void Reset(std::int16_t kind);
    // Empties the kinds asked (the cash-flow series and their starting balances, the securities
    // and their period too), then 'TOTO' 1. What is kept current is not changed.
    virtual void ResetKinds(const TotauxKinds& kinds);
    virtual void ComputeAll();
    virtual void Compute(std::int16_t kind);
    // The walk of the owner's operations: it comes with the analyses.
    virtual void ComputeKinds(const TotauxKinds& kinds);
    // Everything emptied, then computed again.
    virtual void RecomputeAll();

    // The owner's sets; an account has no budget lines (null).
    virtual CPResourceSet* GetCategoriesSet() = 0;
    virtual CPResourceSet* GetAffectationsSet() = 0;
    virtual CPResourceSet* GetModesSet() = 0;
    virtual CPResourceSet* GetPostesSet() = 0;
    virtual CPResourceSet* GetFiltersSet() = 0;
    virtual CPResourceSet* GetFiltersSetsSet() = 0;
    virtual CPResourceSet* GetTitresSet() = 0;
    virtual CPResourceSet* GetTiersSet() = 0;
    virtual CPResourceSet* GetAffairesSet() = 0;
    virtual CPResourceSet* GetTauxTVASet() = 0;
    // Obtains the owner's starting balances and gives them to SetTresorStartBalances.
    virtual void ComputeTresorStartBalances() = 0;

    // The updates of one change, each for the kinds asked and kept current: they come with the
    // analyses, and change nothing until then.
    virtual void AddOperation(QLRCompte& compte, const Operation& operation, const TotauxKinds& kinds, bool quiet,
                              bool onlyNewFilters);
    virtual void ChangeOperation(QLRCompte& compte, const Operation& former, const Operation& current,
                                 const TotauxKinds& kinds);
    virtual void RemoveOperation(QLRCompte& compte, const Operation& operation, const TotauxKinds& kinds);
    virtual void AddSplitLine(QLRCompte& compte, const Operation& operation, const SousOperation& split,
                              const TotauxKinds& kinds, bool quiet, bool onlyNewFilters);
    virtual void ChangeSplitLine(QLRCompte& compte, const Operation& operation, const SousOperation& former,
                                 const SousOperation& current, const TotauxKinds& kinds);
    virtual void RemoveSplitLine(QLRCompte& compte, const Operation& operation, const SousOperation& split,
                                 const TotauxKinds& kinds);

    // Removes the category totals whose cell is zero, and those of a category the categories set
    // no longer holds (category 0 apart).
    virtual void PurgeCategoryTotals();
    // Drops the filters' totals of the filters the filters set no longer holds.
    void DropDeletedFilterItems();

    // The reconciled series starts at the reconciled balance, the real one at reconciled +
    // committed, the final one at all three; 'TOTO' 7.
    void SetTresorStartBalances(const MontantSet& balances);
    // The securities amounts by status: they come with the securities' totals; zeros until then.
    virtual void GetTitresSoldes(MontantSet& soldes);

    bool IsKeptCurrent(Upkeep kind) const { return mKeptCurrent[kind] != 0; }
    void SetKeptCurrent(Upkeep kind, bool flag) { mKeptCurrent[kind] = flag ? 1 : 0; }

    const CPEncodableArray_T<CatTotalItem>& GetCategoryTotals() const { return mCategoryTotals; }
    const ExtMontantSet& GetCategoryGrandTotal() const { return mCategoryGrandTotal; }
    const FiltresArray& GetFilterItems() const { return mFilterItems; }
    const TresorCumul& GetTresorCumul(Cumul which) const { return mTresorCumuls[which]; }
    TresorCumul& GetTresorCumul(Cumul which) { return mTresorCumuls[which]; }
    const CPPeriod& GetTitresPeriod() const { return mTitresPeriod; }
    const CPEncodableArray_T<TitreTotalItem>& GetTitreTotals() const { return mTitreTotals; }
    const TitreTotalItem& GetTitresOverall() const { return mTitresOverall; }

protected:
    void Send(std::int32_t number);

    std::uint8_t mTiersWithVAT = 1;
    std::uint8_t mAffairesWithVAT = 1;
    std::uint8_t mKeptCurrent[kUpkeepCount] = {};
    CPEncodableArray_T<CatTotalItem> mCategoryTotals{5};
    ExtMontantSet mCategoryGrandTotal;
    FiltresArray mFilterItems;
    CPPeriod mTitresPeriod{0, 0};
    CPEncodableArray_T<TitreTotalItem> mTitreTotals{5};
    TitreTotalItem mTitresOverall;
    TresorCumul mTresorCumuls[kCumulCount];
};
