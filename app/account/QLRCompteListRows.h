#pragma once
// The rows of an account's operation list, a model over the account: an operation row for each
// shown operation, sorted on the list's two sort columns, a heading row before each group of
// operations sharing a group value, the split lines of an open operation under it. Rows name
// operations by their positions in the account. The model keeps the running balances after the
// rows, and hands its rows to the account's row cache and takes them back.
//
// It knows nothing of views or commands: the list that owns it tells its views what changed.

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/core/CPBroadcaster.h"
#include "model/records/OperationRecords.h"
#include "model/records/ViewPreferenceRecords.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

class QLRCompte;
class QLRCompteModule;

class QLRCompteListRows : private CPListener {
public:
    // What the rows tell their list of the operations they list, for its totals.
    class Totals {
    public:
        virtual void ClearListed() = 0;
        virtual void CountListed(const Operation& operation, int sign) = 0;

    protected:
        ~Totals() = default;
    };

    // Over the module's account, its shown statuses and currency, sorted and grouped as `prefs`
    // say (the list's own, read at each change).
    QLRCompteListRows(QLRCompteModule& module, const QLRCompteListPrefs& prefs, Totals& totals);
    ~QLRCompteListRows() override;

    CPBroadcastArray_T<ListDataItem>& Items() { return mRows; }
    const CPBroadcastArray_T<ListDataItem>& Items() const { return mRows; }
    std::uint32_t Count() const { return mRows.GetCount(); }

    // Every live operation of a shown status, sorted, with the group rows; the totals from them.
    // Each row's sort keys are worked out once before the sort.
    void Rebuild();
    void Clear() { mRows.RemoveAll(); }
    // Whether two preferences sort and group the rows alike.
    static bool SameArrangement(const QLRCompteListPrefs& a, const QLRCompteListPrefs& b);

    // A copy of the rows into the account's one-shot row cache.
    void Save();
    // The rows from the cache, which is emptied: rows that name no live operation of the account
    // are dropped; the totals come from the operation rows. False, nothing changed, when the
    // cache holds no rows (an account that no list showed yet leaves none).
    bool Restore();

    // Whether the operation's status is among those shown.
    bool IsShown(const Operation& operation);
    // The operation read at the position when it is a live one.
    bool ReadLive(std::uint32_t position, Operation& operation);
    // The row of the operation at that position (1-based); false when it has none.
    bool FindRow(std::uint32_t position, std::uint32_t* row = nullptr) const;
    // The first operation row, or the first after `row`, with its operation; false when none.
    bool GetFirstOperation(Operation& operation, std::uint32_t& position, std::uint32_t& row);
    bool GetNextOperation(Operation& operation, std::uint32_t& position, std::uint32_t& row);
    // A row's place for the operation, and the group rows that go with it.
    void Insert(std::uint32_t position, const Operation& operation);
    // The operation's row goes, with its group row when the group is left empty.
    void Remove(std::uint32_t row, std::uint32_t position);

    // The row's operation when it names a live one (operation rows, group rows, split lines).
    bool ReadRowOperation(std::uint32_t row, Operation& operation, std::uint32_t* position = nullptr);
    // The split line of a split-line row.
    bool ReadRowSousOperation(std::uint32_t row, SousOperation& sousOperation);
    // What the remainder row under an operation shows: its amount less its split lines'.
    double GetRemainder(const Operation& operation);
    // The row's amount in the list's currency: an operation's, a split line's or the remainder.
    bool GetRowAmount(std::uint32_t row, double& amount);
    // The balance after the row, in the list's currency, from the initial balances of the shown
    // statuses, accumulated in the ascending order of the sort; false unless the first sort
    // column is a date and the row an operation.
    bool GetRunningBalance(std::uint32_t row, double& balance);
    // The balances kept after `fromRow` (1-based; 0: all of them) are worked out again.
    void InvalidateBalances(std::uint32_t fromRow);

    // Split lines under an operation row: its split-line rows and, when they leave more than
    // 0.0001 of its amount, a remainder row.
    bool CanExpand(std::uint32_t row);
    bool IsExpanded(std::uint32_t row) const;
    void Expand(std::uint32_t row);
    void Collapse(std::uint32_t row);
    // Shows the operation's split lines again when its row is open.
    void RefreshSplitLines(std::uint32_t operationPosition);

    // The operations of those rows, kept across a re-sort; and the lines (from 0) their rows
    // have after it.
    std::unordered_set<std::uint32_t> OperationsAt(const std::vector<std::uint32_t>& rows) const;
    CPArray_T<long> LinesOf(const std::unordered_set<std::uint32_t>& operations) const;

private:
    struct Listed;
    struct Keyed;

    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;
    // Negative, 0 or positive as a sorts before, with or after b: the two sort columns in their
    // directions, then the positions.
    int CompareListed(const Listed& a, const Listed& b);
    // Whether the preferences ask for group rows of a kind that carries a value.
    bool HasGroups() const;
    QLRCompteListGroupPref GroupOf(const Operation& operation) const;
    // The row just past an operation row and its split-line rows.
    std::uint32_t EndOfBlock(std::uint32_t row) const;
    // The group row there goes when the groups before and after it have become one.
    void MergeGroupsAt(std::uint32_t heading);
    // The rows replaced at once.
    void Replace(const std::vector<ListDataItem>& rows);

    QLRCompteModule& mModule;
    QLRCompte& mCompte;
    const QLRCompteListPrefs& mPrefs;
    Totals& mTotals;
    CPBroadcastArray_T<ListDataItem> mRows;
    // No operation row names a position above it.
    std::uint32_t mHighestListed = 0;
    // The balances after the rows, good up to the count kept (ascending sorts; a descending sort
    // works them out whole).
    std::vector<double> mBalances;
    std::uint32_t mBalancesValid = 0;
    bool mBalancesAscending = true;
};
