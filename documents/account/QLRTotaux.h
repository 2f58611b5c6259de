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
#include "model/records/MaskSelections.h"
#include "model/records/TotalRecords.h"
#include "platform/memory/Handles.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

class CPDayKeyMemo;
class CPResourceSet;
class CPStream;
class QLRCompte;
struct Operation;
struct SousOperation;
struct Titre;
class TresorCumul;

// 'TOTO' messages of the totals and the totalizers.
namespace qlr_toto_message {
constexpr OSType kKind = FourCC("TOTO");
constexpr std::int32_t kReset = 1;             // null
constexpr std::int32_t kRecomputed = 2;        // null
constexpr std::int32_t kAccountAdded = 3;      // QLRCompte*
constexpr std::int32_t kCategoryChanged = 4;   // QLRTotoKey*
constexpr std::int32_t kBudgetChanged = 5;     // QLRTotoKey*
constexpr std::int32_t kFilterChanged = 6;     // QLRTotoKey*
constexpr std::int32_t kTresorChanged = 7;     // null
constexpr std::int32_t kTitresChanged = 8;     // null
constexpr std::int32_t kTiersChanged = 9;      // QLRTotoKey*
constexpr std::int32_t kAffaireChanged = 10;   // QLRTotoKey*
constexpr std::int32_t kAccountBulk = 20;      // null
constexpr std::int32_t kTotalizerCell = 21;    // the totalizer's key
}  // namespace qlr_toto_message

// The key of a changed month total.
struct QLRTotoKey {
    std::uint16_t month;
    std::uint16_t year;
    std::int16_t id;
};

// What the totals need of the budget lines: the line a category belongs to and a line's budgeted
// months. The group's budget lines answer; an account has none.
class QLRBudgetLines {
public:
    virtual ~QLRBudgetLines() = default;
    // 0 when the category has no budget line.
    virtual std::int16_t GetCategoryPoste(std::int16_t categorie) = 0;
    virtual bool PosteExists(std::int16_t poste) = 0;
    // False when the line cannot be read.
    virtual bool ReadBudgetItems(std::int16_t poste, CPArray_T<BudgetItem>& items) = 0;
    virtual void WriteBudgetItems(std::int16_t poste, const CPArray_T<BudgetItem>& items) = 0;
};

// What the cash-flow chart asks (pixels per currency unit and per day, which series it shows, its
// period, one more series of its own) and what it gets back: the bounds and step of its scale and
// its size in pixels.
struct QLRTresorScale {
    double pixelsPerUnit = 1.0;
    double pixelsPerDay = 1.0;
    bool showPointe = true;
    bool showReel = true;
    bool showFinal = true;
    CPPeriod period{0, 0};
    const TresorCumul* further = nullptr;

    double lowest = 0.0;
    double highest = 0.0;
    double top = 0.0;
    double bottom = 0.0;
    double step = 0.0;
    // 32-bit, never stored: a balance of millions or a long period does not wrap.
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t zero = 0;
};

// Remembered places of keys in a sorted array, for a walk that searches the same keys over and
// over. A place is a guess, checked against the key stored there before use: an insert or removal
// that moves the items makes a guess fail its check, never mislead.
class QLRPlaceHints {
public:
    // 0 when none.
    std::uint32_t Guess(std::uint64_t key) const { return mPlaces.empty() ? 0 : mPlaces[Slot(key)]; }
    // `count` items: the slots grow to twice as many, up to a bound, and forget what they held.
    void Remember(std::uint64_t key, std::uint32_t index, std::uint32_t count);

private:
    std::size_t Slot(std::uint64_t key) const {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> mShift);
    }

    std::vector<std::uint32_t> mPlaces;
    unsigned mShift = 64;
};

// Among `count` (at least 1) keys in ascending order, read by their 0-based place through `keyAt`,
// the place of the first one not below `key`, and whether it is `key`. The halves are chosen
// without a branch: a walk asks its keys in no order that a branch could foretell.
template <typename Key, typename KeyAt>
std::uint32_t PlaceOfKey(std::uint32_t count, Key key, KeyAt keyAt, bool& found) {
    // The keys before `below` come before `key`, whose place lies within the `span` that follow.
    std::uint32_t below = 0;
    for (std::uint32_t span = count; span > 1;) {
        const std::uint32_t half = span / 2;
        below = keyAt(below + half - 1) < key ? below + half : below;
        span -= half;
    }
    const Key last = keyAt(below);
    found = last == key;
    return below + (last < key ? 1 : 0);
}

// Where each month total holds its identifier.
constexpr std::size_t MonthTotalIdOffset(const CatTotalItem*) {
    return offsetof(CatTotalItem, categorie);
}
constexpr std::size_t MonthTotalIdOffset(const PosteTotalItem*) {
    return offsetof(PosteTotalItem, poste);
}
constexpr std::size_t MonthTotalIdOffset(const TiersTotalItem*) {
    return offsetof(TiersTotalItem, tiers);
}
constexpr std::size_t MonthTotalIdOffset(const AffaireTotalItem*) {
    return offsetof(AffaireTotalItem, affaire);
}

// Month totals kept in the order of their keys: the identifier signed, then the year, then the
// month. An account's walk searches them for every operation and split line, so a search reads
// only the key of each total it visits, in place, as one number compared without a branch.
template <typename T>
class QLRMonthTotals : public CPEncodableArray_T<T> {
public:
    using CPEncodableArray_T<T>::CPEncodableArray_T;

    // True with the total's index, else false with the index where it would go.
    bool FindKey(std::int16_t id, std::uint16_t year, std::uint16_t month, std::uint32_t& index) const {
        const std::uint32_t count = this->GetCount();
        if (count == 0) {
            index = 1;
            return false;
        }
        const std::uint64_t key = Key(id, year, month);
        const std::uint8_t* first = this->ItemPtr(1);
        const std::uint32_t guess = mPlaces.Guess(key);
        if (guess >= 1 && guess <= count && StoredKey(first, guess - 1) == key) {
            index = guess;
            return true;
        }
        bool found = false;
        index = PlaceOfKey(count, key, [first](std::uint32_t at) { return StoredKey(first, at); }, found) + 1;
        // Where the key is, or where it goes once inserted.
        mPlaces.Remember(key, index, count + 1);
        return found;
    }

    // The key's total given to `change` and written back in place, or made, changed and inserted
    // in its place when there is none.
    template <typename Change>
    void ChangeKey(std::int16_t id, std::uint16_t year, std::uint16_t month, Change change) {
        std::uint32_t index = 0;
        if (FindKey(id, year, month, index)) {
            std::uint8_t* at = this->ItemPtr(index);
            T record;
            std::memcpy(&record, at, sizeof record);
            change(record);
            std::memcpy(at, &record, sizeof record);
            return;
        }
        T record(month, year, id);
        change(record);
        this->InsertItemAt(index, record);
    }

private:
    static std::uint64_t Key(std::int16_t id, std::uint16_t year, std::uint16_t month) {
        // The identifier's sign bit flipped: its signed order as an unsigned one.
        return (std::uint64_t{static_cast<std::uint16_t>(static_cast<std::uint16_t>(id) ^ 0x8000u)} << 32) |
               (std::uint64_t{year} << 16) | month;
    }
    // The key of the total at a 0-based place.
    static std::uint64_t StoredKey(const std::uint8_t* first, std::uint32_t at) {
        const std::uint8_t* record = first + std::size_t{at} * sizeof(T);
        std::int16_t id = 0;
        std::uint16_t year = 0;
        std::uint16_t month = 0;
        std::memcpy(&id, record + MonthTotalIdOffset(static_cast<const T*>(nullptr)), sizeof id);
        std::memcpy(&year, record + offsetof(T, year), sizeof year);
        std::memcpy(&month, record + offsetof(T, month), sizeof month);
        return Key(id, year, month);
    }

    mutable QLRPlaceHints mPlaces;
};

// One cash-flow series: the days that carry operations, with the running amount at each day's
// end, a starting balance and the lowest and highest balances. Stored as the two extremes and
// their flag as they lie in memory, then the days in the array's stream form (the days themselves
// unconverted); the starting balance is not stored.
class TresorCumul : public CPArray_T<TresorCumulItem> {
public:
    TresorCumul();
    TresorCumul(const TresorCumul& other);
    TresorCumul& operator=(const TresorCumul&) = delete;
    // Its days, start, extremes and period become those of the other.
    void CopyFrom(const TresorCumul& other);

    // No days, start 0, extremes 0 and valid, the period's 0 and not valid.
    void Reset();
    double GetStart() const { return mStart; }
    void SetStart(double start) { mStart = start; }
    double GetLowest() const { return mLowest; }
    double GetHighest() const { return mHighest; }
    bool AreExtremesValid() const { return mExtremesValid != 0; }

    // An amount on a day: the day's count and amount grow, and unless quiet every later day's
    // running amount too. Quiet, the days hold their own totals until Accumulate.
    void AddAmount(CPDate day, bool quiet, double amount);
    // The same with the day's calendar key (CPDateSortKey without the time) worked out by the
    // caller: one operation's day feeds several series.
    void AddAmountOnDay(CPDate day, std::int64_t dayKey, bool quiet, double amount);
    void AddOperation(const Operation& operation, bool quiet);
    // Takes an amount off a day (a day left without operation goes) and off every later day.
    void RemoveAmount(CPDate day, double amount);
    void RemoveOperation(const Operation& operation);
    // The day totals become running sums, with both extremes.
    void Accumulate();
    void ComputeExtremes();
    double GetHighestBalance();
    double GetLowestBalance();
    void ComputePeriodExtremes(const CPPeriod& period);
    double GetPeriodHighestBalance(const CPPeriod& period);
    double GetPeriodLowestBalance(const CPPeriod& period);
    // The last day on or before `day` (1-based), 0 when none.
    bool FindDateIndex(CPDate day, std::uint32_t& index) const;
    bool GetDateAt(std::uint32_t index, CPDate& day) const;
    // The calendar key of the day at index (1-based), worked out once per day: a search asks it
    // of the days it visits for every operation added.
    std::int64_t DayKeyAt(std::uint32_t index) const;
    // Index 0 gives the start; false past the last day.
    bool GetCumulAt(std::uint32_t index, double& balance) const;
    // The balance at the end of the day: the start before the first day.
    double GetBalanceAt(CPDate day) const;

    void ReadFromStream(CPStream& stream, const CPDataEncoding& encoding) override;
    void WriteToStream(CPStream& stream, const CPDataEncoding& encoding) override;

private:
    // Every day's running amount from `from` on moves by `amount`: in place, without a copy of
    // each day through the array, since an operation added on an early day moves hundreds.
    void ShiftFrom(std::uint32_t from, double amount);
    // Binary search by day: true with the day's index, else false with where it would go.
    bool FindDay(CPDate day, std::uint32_t& index) const;
    // With the day's key worked out.
    bool FindDayKey(CPDate day, std::int64_t key, std::uint32_t& index) const;
    // The day keys made to hold for the zone now and sized for every day.
    void FollowDayKeys() const;
    // Its work when the zone or the count of days changed.
    void RefitDayKeys() const;
    // After FollowDayKeys, for an index known to be in range; `first` is the first day's bytes.
    std::int64_t KnownDayKey(const std::uint8_t* first, std::uint32_t index) const;
    // The key of the day at index worked out and kept.
    std::int64_t NewDayKey(std::uint32_t index, CPDate date) const;
    static CPDate StoredDate(const std::uint8_t* first, std::uint32_t index);

    double mStart = 0.0;
    double mLowest = 0.0;
    double mHighest = 0.0;
    std::uint8_t mExtremesValid = 1;
    CPDate mPeriodFirst = 0;
    CPDate mPeriodLast = 0;
    double mPeriodLowest = 0.0;
    double mPeriodHighest = 0.0;
    std::uint8_t mPeriodValid = 0;
    // Each entry holds for the date it was worked out from, in the zone of mDayKeysZone.
    struct DayKey {
        CPDate date = 0;
        bool known = false;
        std::int64_t key = 0;
    };
    mutable std::vector<DayKey> mDayKeys;
    mutable std::uint64_t mDayKeysZone = 0;
    mutable QLRPlaceHints mDayPlaces;
};

// A filter's totals: its selection as compiled (kept as the bytes stored until the selections
// can be compiled and evaluated) and its totals by month, sorted by year then month.
class FiltreItem : public CPPersistent {
public:
    explicit FiltreItem(std::int16_t filter = 0);
    // The filter's mask read from the filters set and compiled with the lists, without its
    // split-line search (which sets the flag). A mask that cannot be read or compiled gives an
    // item without selection, which accepts nothing.
    FiltreItem(CPResourceSet* filters, const QLRMaskListSets& lists, std::int16_t filter);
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
    bool MatchesOperation(QLRCompte& compte, const Operation& operation) const;
    // While held, the selection's criteria on records answer each record once: for a walk over an
    // account's operations, when neither the selection nor the records' names change. Let go, the
    // answers are dropped.
    void HoldRecordAnswers(bool held);
    bool MatchesSplitLine(QLRCompte& compte, const Operation& operation, const SousOperation& split) const;

    std::uint32_t CountTotals() const;
    FiltreTotalItem GetTotal(std::uint32_t index) const;
    void SetTotal(std::uint32_t index, const FiltreTotalItem& record);
    // Null before the first amount.
    const CPArray_T<FiltreTotalItem>* GetTotals() const { return mTotals.get(); }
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
    std::unique_ptr<QLRSelectionRecordAnswers> mAnswers;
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

    // Reactions to the owner's sets ('RSRC'): filters removed, written, added; categories,
    // budget lines, third parties and business cases removed; securities changed.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    virtual void ResetAll();
    virtual void Reset(std::int16_t kind);
    // Empties the kinds asked (the cash-flow series and their starting balances, the securities
    // and their period too), then 'TOTO' 1. What is kept current is not changed.
    virtual void ResetKinds(const TotauxKinds& kinds);
    virtual void ComputeAll();
    virtual void Compute(std::int16_t kind);
    // PrepareKinds then FinishRecompute: the owners walk their operations between the two.
    virtual void ComputeKinds(const TotauxKinds& kinds);
    // Everything emptied, then computed again.
    virtual void RecomputeAll();
    // Every operation and split line of the account, in the account's order, quiet; then
    // 'TOTO' 3 with the account.
    virtual void AddAccount(QLRCompte& compte, bool onlyNewFilters);
    virtual void AddAccountKind(QLRCompte& compte, std::int16_t kind, bool onlyNewFilters);
    virtual void AddAccountKinds(QLRCompte& compte, const TotauxKinds& kinds, bool quiet, bool onlyNewFilters);
    // What a walk needs: the starting balances, one filter item per filter, the securities'
    // opening values.
    virtual void PrepareKinds(const TotauxKinds& kinds);
    // The end of a walk: running sums, filters computed, 'TOTO' 8 for the securities, 'TOTO' 2.
    virtual void FinishRecompute(const TotauxKinds& kinds);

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
    // The budget lines behind the budget totals; none for an account.
    virtual QLRBudgetLines* GetBudgetLines() { return nullptr; }
    // Obtains the owner's starting balances and gives them to SetTresorStartBalances.
    virtual void ComputeTresorStartBalances() = 0;

    // The updates of one change, each for the kinds asked and kept current.
    virtual void AddOperation(QLRCompte& compte, const Operation& operation, const TotauxKinds& kinds, bool quiet,
                              bool onlyNewFilters);
    // An operation with split lines moves their shares with it: each split line is given back to
    // the former operation, the former taken off, the new one added and its split lines (read
    // from the account) taken again.
    virtual void ChangeOperation(QLRCompte& compte, const Operation& former, const Operation& current,
                                 const TotauxKinds& kinds);
    virtual void RemoveOperation(QLRCompte& compte, const Operation& operation, const TotauxKinds& kinds);
    virtual void AddSplitLine(QLRCompte& compte, const Operation& operation, const SousOperation& split,
                              const TotauxKinds& kinds, bool quiet, bool onlyNewFilters);
    virtual void ChangeSplitLine(QLRCompte& compte, const Operation& operation, const SousOperation& former,
                                 const SousOperation& current, const TotauxKinds& kinds);
    virtual void RemoveSplitLine(QLRCompte& compte, const Operation& operation, const SousOperation& split,
                                 const TotauxKinds& kinds);

    // Each kind: Compute… makes it kept current and empties it; Add…Amount adds one amount under
    // (identifier, attribution month) unless it is exactly 0.0; Purge… removes the zero cells and
    // those of records the set no longer holds (identifier 0 apart).
    virtual void PurgeCategoryTotals();
    virtual void ComputeCategoryTotals();
    virtual void AddCategoryAmount(double amount, QLRCompte& compte, std::int16_t status, std::int16_t categorie,
                                   CPDate date, std::uint16_t month, bool isIncome, bool quiet);
    virtual void PurgeBudgetTotals();
    virtual void ComputeBudgetTotals();
    // Under the category's budget line; dropped when it has none.
    virtual void AddBudgetAmount(double amount, QLRCompte& compte, std::int16_t status, std::int16_t categorie,
                                 CPDate date, std::uint16_t month, bool isIncome, bool quiet);
    // Completes the filter items built since the last walk; here, only marks them computed.
    virtual void ComputeNewFilters();
    virtual void ComputeFilterTotals();
    virtual void ComputeTresorCumuls();
    // Keeps the securities current over a new period, emptied.
    virtual void SetTitrePeriod(const CPPeriod& period);
    // A security's opening values; always true.
    virtual bool InitTitreTotal(std::int16_t titreID, const Titre& titre, TitreTotalItem& item);
    // Looks the security up in the securities set and applies the movement.
    virtual void AddTitreOperation(double quantity, double amount, QLRCompte& compte, std::int16_t titreID, CPDate day,
                                   std::int16_t status, bool isIncome, bool quiet);
    virtual void AddTitreMovement(QLRCompte& compte, std::int16_t titreID, const Titre& titre, CPDate day,
                                  std::int16_t status, bool isIncome, bool quiet, double quantity, double amount);
    virtual void PurgeTiersTotals();
    virtual void ComputeTiersTotals();
    virtual void AddTiersAmount(double amount, QLRCompte& compte, std::int16_t status, std::int16_t tiers, CPDate date,
                                std::uint16_t month, bool isIncome, bool quiet);
    virtual void PurgeAffaireTotals();
    virtual void ComputeAffaireTotals();
    virtual void AddAffaireAmount(double amount, QLRCompte& compte, std::int16_t status, std::int16_t affaire,
                                  CPDate date, std::uint16_t month, bool isIncome, bool quiet);

    // ---- Queries: each makes its kind kept current first ----
    void GetCategoryTotals(std::int16_t categorie, std::uint16_t firstMonth, std::uint16_t firstYear,
                           std::uint16_t lastMonth, std::uint16_t lastYear, CPArray_T<CatTotalItem>& totals,
                           ExtMontantSet& sum);
    void GetCategoryMonthTotal(std::int16_t categorie, std::uint16_t month, std::uint16_t year, ExtMontantSet& cell);
    void GetBudgetTotals(std::int16_t poste, std::uint16_t firstMonth, std::uint16_t firstYear,
                         std::uint16_t lastMonth, std::uint16_t lastYear, CPArray_T<PosteTotalItem>& totals,
                         ExtMontantSet& sum);
    void GetBudgetMonthTotal(std::int16_t poste, std::uint16_t month, std::uint16_t year, ExtMontantSet& cell);
    void GetTiersTotals(std::int16_t tiers, std::uint16_t firstMonth, std::uint16_t firstYear, std::uint16_t lastMonth,
                        std::uint16_t lastYear, CPArray_T<TiersTotalItem>& totals, ExtMontantSet& sum);
    void GetTiersMonthTotal(std::int16_t tiers, std::uint16_t month, std::uint16_t year, ExtMontantSet& cell);
    void GetAffaireTotals(std::int16_t affaire, std::uint16_t firstMonth, std::uint16_t firstYear,
                          std::uint16_t lastMonth, std::uint16_t lastYear, CPArray_T<AffaireTotalItem>& totals,
                          ExtMontantSet& sum);
    void GetAffaireMonthTotal(std::int16_t affaire, std::uint16_t month, std::uint16_t year, ExtMontantSet& cell);
    // The budgeted amounts of a line, read and written through the budget lines; 0.0 where none.
    double GetBudgetedAmount(std::int16_t poste, std::uint16_t month, std::uint16_t year);
    void SetBudgetedAmount(std::int16_t poste, std::uint16_t month, std::uint16_t year, double amount);
    void GetBudgetedAmounts(std::int16_t poste, std::uint16_t firstMonth, std::uint16_t firstYear,
                            std::uint16_t lastMonth, std::uint16_t lastYear, CPArray_T<BudgetItem>& amounts,
                            double& sum);
    // A change empties the kind and computes it again.
    void SetTiersWithVAT(bool flag);
    bool IsTiersWithVAT() const { return mTiersWithVAT != 0; }
    void SetAffairesWithVAT(bool flag);
    bool IsAffairesWithVAT() const { return mAffairesWithVAT != 0; }

    // ---- Filters ----
    // Unless exactly 0.0, under (month, year of the month); 'TOTO' 6 unless quiet.
    void AddFilterAmount(double amount, std::int16_t status, std::uint32_t itemIndex, CPDate date,
                         std::uint16_t month, bool isIncome, bool quiet);
    // A new item for an existing filter, then ComputeNewFilters.
    void AddFilterItem(std::int16_t filter);
    // The filter's item built again in its place, then ComputeNewFilters.
    void RebuildFilterItem(std::int16_t filter);
    // Items of deleted filters go; the others lose their zero totals.
    void PurgeFilterItems();
    // Drops the items of the filters the filters set no longer holds.
    void DropDeletedFilterItems();
    bool FindFilterItem(std::int16_t filter, std::uint32_t& index);
    void GetFilterMonthTotal(std::int16_t filter, std::uint16_t month, std::uint16_t year, ExtMontantSet& cell);
    bool GetFirstFilterTotal(std::int16_t filter, std::uint16_t& month, std::uint16_t& year, ExtMontantSet& cell,
                             std::uint32_t& index);
    bool GetNextFilterTotal(std::int16_t filter, std::uint16_t& month, std::uint16_t& year, ExtMontantSet& cell,
                            std::uint32_t& index);
    void GetFilterTotals(std::int16_t filter, std::uint16_t firstMonth, std::uint16_t firstYear,
                         std::uint16_t lastMonth, std::uint16_t lastYear, CPArray_T<FiltreTotalItem>& totals,
                         ExtMontantSet& sum);

    // ---- Cash flow ----
    // The reconciled series starts at the reconciled balance, the real one at reconciled +
    // committed, the final one at all three; 'TOTO' 7.
    void SetTresorStartBalances(const MontantSet& balances);
    TresorCumul& GetTresorCumulPointe();
    TresorCumul& GetTresorCumulReel();
    TresorCumul& GetTresorCumulFinal();
    // At the end of the day: `pointe` the reconciled balance, `engage` the real one, `prevu` the
    // final one.
    void GetTresorBalancesAt(CPDate day, MontantSet& balances);
    // The reconciled balance day by day: extremes, mean and standard deviation.
    void GetTresorStats(CPDate first, CPDate last, double& lowest, double& highest, double& mean, double& spread);
    void ComputeTresorScale(QLRTresorScale& scale);

    // ---- Securities ----
    // The security's values over the period, quantities in the shares of the period's end; false
    // when it has none.
    bool GetTitreValues(QLRCompte& compte, const CPPeriod& period, std::int16_t titreID, TitreTotalValues& values);
    // The realised gain by weighted average price of the operations of the statuses asked.
    void ComputeTitreTaxGain(QLRCompte& compte, const CPPeriod& period, std::int16_t titreID, const bool statuses[3],
                             double& gain, float& percent, double& startPrice, double& endPrice);
    // The overall gain since the beginning, by status.
    void GetTitresPlusValue(MontantSet& plusValue);

    bool IsKeptCurrent(Upkeep kind) const { return mKeptCurrent[kind] != 0; }
    void SetKeptCurrent(Upkeep kind, bool flag) { mKeptCurrent[kind] = flag ? 1 : 0; }

    const CPEncodableArray_T<CatTotalItem>& GetCategoryTotals() const { return mCategoryTotals; }
    const ExtMontantSet& GetCategoryGrandTotal() const { return mCategoryGrandTotal; }
    const CPEncodableArray_T<PosteTotalItem>& GetBudgetTotals() const { return mBudgetTotals; }
    const CPEncodableArray_T<TiersTotalItem>& GetTiersTotals() const { return mTiersTotals; }
    const ExtMontantSet& GetTiersGrandTotal() const { return mTiersGrandTotal; }
    const CPEncodableArray_T<AffaireTotalItem>& GetAffaireTotals() const { return mAffaireTotals; }
    const ExtMontantSet& GetAffaireGrandTotal() const { return mAffaireGrandTotal; }
    const FiltresArray& GetFilterItems() const { return mFilterItems; }
    const TresorCumul& GetTresorCumul(Cumul which) const { return mTresorCumuls[which]; }
    TresorCumul& GetTresorCumul(Cumul which) { return mTresorCumuls[which]; }
    const CPPeriod& GetTitresPeriod() const { return mTitresPeriod; }
    const CPEncodableArray_T<TitreTotalItem>& GetTitreTotals() const { return mTitreTotals; }
    const TitreTotalItem& GetTitresOverall() const { return mTitresOverall; }

protected:
    void Send(std::int32_t number, void* parameter = nullptr);
    // AddAccountKinds' walk over the account's operations and split lines, without its message.
    virtual void AddAccountLines(QLRCompte& compte, const TotauxKinds& kinds, bool quiet, bool onlyNewFilters);
    // Kept current and asked. Inline: a walk asks it for every kind at every line.
    bool Covers(const TotauxKinds& kinds, Upkeep kind) const {
        return mKeptCurrent[kind] != 0 && Asked(kinds, kind);
    }
    static bool Asked(const TotauxKinds& kinds, Upkeep kind) {
        switch (kind) {
        case kCategories: return kinds.categories;
        case kFiltres: return kinds.filtres;
        case kTresor: return kinds.tresor;
        case kTitres: return kinds.titres;
        case kPostes: return kinds.postes;
        case kTiers: return kinds.tiers;
        case kAffaires: return kinds.affaires;
        default: return false;
        }
    }
    QLRMaskListSets GetMaskListSets();
    // The operation's and the split line's shares, moved between their keys by `sign` (+1 the
    // split line's share goes to its own keys, -1 it comes back to the operation's).
    void MoveSplitLine(QLRCompte& compte, const Operation& operation, const SousOperation& split,
                       const TotauxKinds& kinds, bool quiet, bool onlyNewFilters, double sign);
    // One operation's amounts with `sign`, every kind but the cash flow.
    void ApplyOperation(QLRCompte& compte, const Operation& operation, const TotauxKinds& kinds, bool quiet,
                        bool onlyNewFilters, double sign);
    void ApplyTresor(const Operation& operation, bool quiet, bool adding);
    // A date's calendar day key and a month's attribution year: during a walk over an account
    // each day's key is worked out once, the operations of a day sharing it.
    std::int64_t DayKeyOf(CPDate date);
    std::uint16_t AttributionYear(std::uint16_t month, CPDate date);
    // The operation's split lines as the account stores them.
    static std::vector<SousOperation> ReadSplitLines(QLRCompte& compte, const Operation& operation);
    // An account's operation or split-line message ('CPTE' 6 to 11, not quiet) as the update of
    // the kinds given; false, nothing done, for another message.
    bool FollowCompteChange(QLRCompte& compte, std::int32_t number, void* parameter, const TotauxKinds& kinds);
    // ChangeOperation with the split lines given: an owner may hand them over converted.
    void ChangeOperationWith(QLRCompte& compte, const Operation& former, const Operation& current,
                             const std::vector<SousOperation>& splits, const TotauxKinds& kinds);

    std::uint8_t mTiersWithVAT = 1;
    std::uint8_t mAffairesWithVAT = 1;
    std::uint8_t mKeptCurrent[kUpkeepCount] = {};
    QLRMonthTotals<CatTotalItem> mCategoryTotals{5};
    ExtMontantSet mCategoryGrandTotal;
    QLRMonthTotals<PosteTotalItem> mBudgetTotals{5};
    FiltresArray mFilterItems;
    CPPeriod mTitresPeriod{0, 0};
    CPEncodableArray_T<TitreTotalItem> mTitreTotals{5};
    TitreTotalItem mTitresOverall;
    TresorCumul mTresorCumuls[kCumulCount];
    QLRMonthTotals<TiersTotalItem> mTiersTotals{5};
    ExtMontantSet mTiersGrandTotal;
    QLRMonthTotals<AffaireTotalItem> mAffaireTotals{5};
    ExtMontantSet mAffaireGrandTotal;
    // The day keys of the walk under way; none outside a walk.
    CPDayKeyMemo* mWalkDays = nullptr;
};
