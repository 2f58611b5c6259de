/*
 * Keeps running sums in cells by adding signed amounts, so a removal is an adding with the amount
 * negated, and a change is a removal followed by an adding. The base class walks an account or
 * follows its messages and turns both into the same virtual calls; the two derived classes choose
 * the key and hold the cells. An operation goes in with its whole amount, then each split line
 * moves its share to its own cell. A removal cancels its adding only while the VAT flag and the
 * period are unchanged, so their setters empty the cells and compute again.
 */
#include "app/account/analyses/totals/QLROperationTotalizer.h"

#include "documents/account/QLRCompte.h"
#include "documents/account/QLRCompteChanges.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/OperationRecords.h"

#include <vector>

namespace {

// Cells this small count as nothing.
constexpr double kNegligible = 0.0001;

// Both bounds are exclusive: 0.0001 still counts, while 0.00009 and -0.00009 do not.
bool Negligible(double amount) {
    return amount > -kNegligible && amount < kNegligible;
}

}  // namespace

// ---- QLROperationTotalizer -------------------------------------------------------------------------

QLROperationTotalizer::QLROperationTotalizer() = default;

QLROperationTotalizer::~QLROperationTotalizer() = default;

void QLROperationTotalizer::ListenToMessage(CPBroadcaster&, OSType, std::int32_t, void*) {}

void QLROperationTotalizer::Reset() {
    Send(qlr_toto_message::kReset);
}

// Adds nothing itself. An override fills the cells first and calls this last, so that listeners
// hear of a result they can already read.
void QLROperationTotalizer::Compute() {
    Send(qlr_toto_message::kRecomputed);
}

void QLROperationTotalizer::SetWithVAT(bool flag) {
    if ((mWithVAT != 0) == flag)
        return;
    mWithVAT = flag ? 1 : 0;
    // The cells hold amounts taken under the former flag. Without a rebuild, a later removal could
    // take off 100 where 120 had been added.
    Recompute();
}

// Derived classes ask this on removal as well as on adding. An override must answer the same both
// times, or a cell keeps an amount that nothing takes off.
bool QLROperationTotalizer::AcceptOperation(QLRCompte&, const Operation&) {
    return true;
}

void QLROperationTotalizer::AddOperation(QLRCompte&, const Operation&, bool) {}

void QLROperationTotalizer::ChangeOperation(QLRCompte&, const Operation&, const Operation&) {}

void QLROperationTotalizer::RemoveOperation(QLRCompte&, const Operation&, bool) {}

bool QLROperationTotalizer::AcceptSplitLine(QLRCompte&, const Operation&, const SousOperation&) {
    return true;
}

void QLROperationTotalizer::AddSplitLine(QLRCompte&, const Operation&, const SousOperation&, bool) {}

void QLROperationTotalizer::ChangeSplitLine(QLRCompte&, const Operation&, const SousOperation&,
                                            const SousOperation&) {}

void QLROperationTotalizer::RemoveSplitLine(QLRCompte&, const Operation&, const SousOperation&, bool) {}

bool QLROperationTotalizer::AcceptAccount(QLRCompte&) {
    return true;
}

// Reset and Compute are virtual, so the binding's own versions run. When nothing can count,
// Compute is skipped and so is its message.
void QLROperationTotalizer::Recompute() {
    Reset();
    if (!CountsNothing())
        Compute();
}

// Adds to whatever the cells already hold, so a second call for the same account without a reset
// doubles its amounts.
void QLROperationTotalizer::AddAccountOperations(QLRCompte& compte, bool quiet) {
    Operation operation;
    std::uint32_t position = 0;
    for (bool more = compte.FirstOperation(operation, position); more;
         more = compte.NextOperation(operation, position)) {
        // In the derived totalizers the whole amount goes in first and the split lines then take
        // their shares out: 100 with one split line of 30 ends as 70 under the operation's key and
        // 30 under the split line's.
        AddOperation(compte, operation, true);
        if (operation.sousOpsNbr == 0)
            continue;
        SousOperation split;
        std::uint32_t splitPosition = 0;
        for (bool found = compte.FirstSousOperation(operation, split, splitPosition); found;
             found = compte.NextSousOperation(operation, split, splitPosition))
            AddSplitLine(compte, operation, split, true);
    }
    if (!quiet)
        Send(qlr_toto_message::kAccountBulk);
}

// The amounts to take off are read from the account itself, so this must run while the account
// still holds the operations as they were added.
void QLROperationTotalizer::RemoveAccountOperations(QLRCompte& compte, bool quiet) {
    Operation operation;
    std::uint32_t position = 0;
    for (bool more = compte.FirstOperation(operation, position); more;
         more = compte.NextOperation(operation, position)) {
        SousOperation split;
        std::uint32_t splitPosition = 0;
        for (bool found = compte.FirstSousOperation(operation, split, splitPosition); found;
             found = compte.NextSousOperation(operation, split, splitPosition))
            RemoveSplitLine(compte, operation, split, true);
        // By now a split line's 30 is back in the operation's cell, 70 + 30, so taking off the
        // whole 100 leaves 0.
        RemoveOperation(compte, operation, true);
    }
    if (!quiet)
        Send(qlr_toto_message::kAccountBulk);
}

namespace {

// Adapts the account's change callbacks to the totalizer's updates. The callbacks do not carry the
// account, so it is held here. Quiet is false because each callback is a single change that
// listeners have to hear about.
class TotalizerChangeVisitor : public QLRCompteChangeVisitor {
public:
    TotalizerChangeVisitor(QLROperationTotalizer& totalizer, QLRCompte& compte)
        : mTotalizer(totalizer), mCompte(compte) {}
    void OperationAdded(const Operation& operation) override { mTotalizer.AddOperation(mCompte, operation, false); }
    // Both states are passed on because the former one tells which cell to take the amount from;
    // the month or the resource may differ in the current one.
    void OperationChanged(const Operation& former, const Operation& current) override {
        mTotalizer.ChangeOperation(mCompte, former, current);
    }
    void OperationRemoved(const Operation& operation) override {
        mTotalizer.RemoveOperation(mCompte, operation, false);
    }
    void SplitLineAdded(const Operation& operation, const SousOperation& split) override {
        mTotalizer.AddSplitLine(mCompte, operation, split, false);
    }
    void SplitLineChanged(const Operation& operation, const SousOperation& former,
                          const SousOperation& current) override {
        mTotalizer.ChangeSplitLine(mCompte, operation, former, current);
    }
    void SplitLineRemoved(const Operation& operation, const SousOperation& split) override {
        mTotalizer.RemoveSplitLine(mCompte, operation, split, false);
    }

private:
    QLROperationTotalizer& mTotalizer;
    QLRCompte& mCompte;
};

}  // namespace

bool QLROperationTotalizer::FollowCompteChange(QLRCompte& compte, std::int32_t number, void* parameter) {
    // The visitor holds references and lives for this call alone. The result tells the caller
    // whether the message was taken or has to be handled elsewhere.
    TotalizerChangeVisitor visitor(*this, compte);
    return VisitCompteChange(number, parameter, visitor);
}

// A line of 120 with 20 of VAT counts as 120 with the flag set and as 100 without it.
double QLROperationTotalizer::LineAmount(double montant, double montantTva) const {
    return mWithVAT != 0 ? montant : montant - montantTva;
}

void QLROperationTotalizer::ChangeWithSplitLines(QLRCompte& compte, const Operation& former,
                                                 const Operation& current) {
    // The split lines are read once and used in both passes, so the shares given back to the
    // former operation are the same as those taken from the current one.
    std::vector<SousOperation> splits;
    SousOperation split;
    std::uint32_t position = 0;
    for (bool found = compte.FirstSousOperation(current, split, position); found;
         found = compte.NextSousOperation(current, split, position))
        splits.push_back(split);
    // For an operation going from 100 to 120 under a new key, with a split line of 30: the former
    // cell goes 70, 100, 0, the current one 120, 90, and the split line's own cell, if its key is
    // the same, 30, 0, 30.
    for (const SousOperation& line : splits)
        RemoveSplitLine(compte, former, line, false);
    RemoveOperation(compte, former, false);
    AddOperation(compte, current, false);
    for (const SousOperation& line : splits)
        AddSplitLine(compte, current, line, false);
}

// Callers pass the address of a local key, so a listener that wants to keep the key must copy it
// before returning.
void QLROperationTotalizer::Send(std::int32_t number, void* parameter) {
    BroadcastMessage(qlr_toto_message::kKind, number, parameter);
}

// ---- QLROperationResTimeTotalizer ------------------------------------------------------------------

QLROperationResTimeTotalizer::QLROperationResTimeTotalizer() = default;

// Leaves the listener list so that the set cannot call a destroyed object. The set is used here,
// so it must outlive the totalizer or be replaced through SetResourceSet first.
QLROperationResTimeTotalizer::~QLROperationResTimeTotalizer() {
    if (mResourceSet != nullptr)
        mResourceSet->RemoveListener(this);
}

void QLROperationResTimeTotalizer::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number,
                                                   void*) {
    // The sender is checked as well as the kind, because messages that an account binding did not
    // take also arrive here.
    if (mResourceSet != nullptr && &broadcaster == static_cast<CPBroadcaster*>(mResourceSet) &&
        kind == cp_rsrc_message::kKind && number == cp_rsrc_message::kRemoved)
        Purge();
}

void QLROperationResTimeTotalizer::Reset() {
    mCells.RemoveAll();
}

void QLROperationResTimeTotalizer::AddOperation(QLRCompte& compte, const Operation& operation, bool quiet) {
    // The income side is decided from montant even when VAT is left out, so the VAT flag alters
    // the amount of a line but not its side.
    if (AcceptOperation(compte, operation))
        AddResTimeTotal(operation.status, GetOperationResource(compte, operation), operation.date, operation.mois,
                        IsIncomeLine(operation.montant), quiet, LineAmount(operation.montant, operation.montantTva));
}

void QLROperationResTimeTotalizer::RemoveOperation(QLRCompte& compte, const Operation& operation, bool quiet) {
    // Only the final amount is negated. The income test still sees the original montant, so the
    // amount comes off the side it was added to instead of landing on the other one.
    if (AcceptOperation(compte, operation))
        AddResTimeTotal(operation.status, GetOperationResource(compte, operation), operation.date, operation.mois,
                        IsIncomeLine(operation.montant), quiet, -LineAmount(operation.montant, operation.montantTva));
}

void QLROperationResTimeTotalizer::ChangeOperation(QLRCompte& compte, const Operation& former,
                                                   const Operation& current) {
    // Split lines are stored with the operation's status and date, so they have to move even when
    // only the operation has changed.
    ChangeWithSplitLines(compte, former, current);
}

// Makes two equal and opposite halves. With sign +1, a split line of 30 takes 30 from the
// operation's cell and adds 30 to its own; with -1 it gives the 30 back. AddSplitLine,
// RemoveSplitLine and ChangeSplitLine all go through here, which keeps their arithmetic
// symmetrical.
void QLROperationResTimeTotalizer::MoveSplitLine(QLRCompte& compte, const Operation& operation,
                                                 const SousOperation& split, bool quiet, double sign) {
    const double amount = sign * LineAmount(split.montant, split.montantTva);
    // The operation's own resource, month and side are used, since that is where its whole amount
    // was added.
    if (AcceptOperation(compte, operation))
        AddResTimeTotal(operation.status, GetOperationResource(compte, operation), operation.date, operation.mois,
                        IsIncomeLine(operation.montant), quiet, -amount);
    // The split line brings its own resource, month and side but has neither status nor date here:
    // both come from the operation, and the date helps to find the year of the month.
    if (AcceptSplitLine(compte, operation, split))
        AddResTimeTotal(operation.status, GetSplitLineResource(compte, operation, split), operation.date, split.mois,
                        IsIncomeLine(split.montant), quiet, amount);
}

void QLROperationResTimeTotalizer::AddSplitLine(QLRCompte& compte, const Operation& operation,
                                                const SousOperation& split, bool quiet) {
    MoveSplitLine(compte, operation, split, quiet, 1.0);
}

void QLROperationResTimeTotalizer::ChangeSplitLine(QLRCompte& compte, const Operation& operation,
                                                   const SousOperation& former, const SousOperation& current) {
    // For an operation of 100 whose split line goes from 30 to 50 under the same key, the
    // operation's cell goes 70, 100, 50 and the split line's 30, 0, 50. Each step sends its own
    // cell messages, so listeners can see the middle values.
    MoveSplitLine(compte, operation, former, false, -1.0);
    MoveSplitLine(compte, operation, current, false, 1.0);
}

void QLROperationResTimeTotalizer::RemoveSplitLine(QLRCompte& compte, const Operation& operation,
                                                   const SousOperation& split, bool quiet) {
    MoveSplitLine(compte, operation, split, quiet, -1.0);
}

void QLROperationResTimeTotalizer::Purge() {
    // Runs from the last cell to the first, so that a removal does not shift the cells still to be
    // visited. Positions start at 1, and an empty array skips the loop.
    for (std::uint32_t i = mCells.GetCount(); i >= 1; --i) {
        const QLRResTimeTotalItem cell = TotalAt(mCells, i);
        // Resource 0 never counts as deleted. With no resource set, every other id does, so only
        // cells of resource 0 can stay.
        const bool deleted = cell.resource != 0 && (mResourceSet == nullptr || !mResourceSet->Exists(cell.resource));
        if (Negligible(cell.montant.GetTotal()) || deleted)
            mCells.RemoveItemAt(i);
    }
}

void QLROperationResTimeTotalizer::SetResourceSet(CPResourceSet* set) {
    // The former set must be left before the pointer is overwritten, as nothing else here leads
    // back to it. Null is accepted, and then no set is followed.
    if (mResourceSet != nullptr)
        mResourceSet->RemoveListener(this);
    mResourceSet = set;
    if (mResourceSet != nullptr)
        mResourceSet->AddListener(this);
    // Compute adds to the cells, so they are emptied first. This runs even when the same set is
    // given again.
    Reset();
    Compute();
}

void QLROperationResTimeTotalizer::AddResTimeTotal(std::int16_t status, std::int16_t resource, CPDate date,
                                                   std::uint16_t month, bool isIncome, bool quiet, double amount) {
    // A removal has the same size as its adding, so both are skipped or both are counted. A
    // skipped line sends no message, quiet or not.
    if (Negligible(amount))
        return;
    const std::uint16_t year = YearOfAttributionMonth(month, date);
    // Status and side are not part of the key, so lines that differ in these alone still share one
    // cell.
    AddSortedTotalAmount(mCells, QLRResTimeTotalItem(month, year, resource), status, isIncome, amount);
    if (!quiet) {
        QLRTotoKey key{month, year, resource};
        Send(qlr_toto_message::kTotalizerCell, &key);
    }
}

void QLROperationResTimeTotalizer::GetResTimeTotal(std::int16_t resource, std::uint16_t month, std::uint16_t year,
                                                   ExtMontantSet& cell) const {
    // A key without a cell is a normal case: the output is cleared, so nothing from an earlier
    // call stays in it.
    std::uint32_t index = 0;
    if (FindSortedTotal(mCells, QLRResTimeTotalItem(month, year, resource), index))
        cell = TotalAt(mCells, index).montant;
    else
        cell.Clear();
}

void QLROperationResTimeTotalizer::GetResTimeTotals(std::int16_t resource, std::uint16_t firstMonth,
                                                    std::uint16_t firstYear, std::uint16_t lastMonth,
                                                    std::uint16_t lastYear, CPArray_T<QLRResTimeTotalItem>& totals,
                                                    ExtMontantSet& sum) const {
    GetPeriodTotals(mCells, resource, firstMonth, firstYear, lastMonth, lastYear, totals, sum);
}

// ---- QLROperation2ResTotalizer ---------------------------------------------------------------------

QLROperation2ResTotalizer::QLROperation2ResTotalizer() = default;

QLROperation2ResTotalizer::~QLROperation2ResTotalizer() {
    if (mSetA != nullptr)
        mSetA->RemoveListener(this);
    if (mSetB != nullptr && mSetB != mSetA)
        mSetB->RemoveListener(this);
}

void QLROperation2ResTotalizer::Reset() {
    mCells.RemoveAll();
}

bool QLROperation2ResTotalizer::InPeriod(std::uint16_t month, CPDate date) const {
    // Year and month make one number that sorts by date: December 2022 gives 202212, which lies
    // between 202211 and 202302 for a period of November 2022 to February 2023, while March 2023
    // gives 202303 and falls outside. Comparing months alone would fail across a new year.
    const std::uint32_t at = YearOfAttributionMonth(month, date) * 100u + month;
    return at >= mFirstYear * 100u + mFirstMonth && at <= mLastYear * 100u + mLastMonth;
}

bool QLROperation2ResTotalizer::AcceptOperation(QLRCompte&, const Operation& operation) {
    return InPeriod(operation.mois, operation.date);
}

bool QLROperation2ResTotalizer::AcceptSplitLine(QLRCompte&, const Operation& operation, const SousOperation& split) {
    // The split line is judged by its own month, with the date of its operation, so it can count
    // when its operation does not, and the reverse.
    return InPeriod(split.mois, operation.date);
}

void QLROperation2ResTotalizer::AddOperation(QLRCompte& compte, const Operation& operation, bool quiet) {
    if (AcceptOperation(compte, operation))
        Add2ResTotal(operation.status, GetOperationResourceA(compte, operation),
                     GetOperationResourceB(compte, operation), IsIncomeLine(operation.montant), quiet,
                     LineAmount(operation.montant, operation.montantTva));
}

void QLROperation2ResTotalizer::RemoveOperation(QLRCompte& compte, const Operation& operation, bool quiet) {
    // The period is tested again here, so it must be the one in force when the operation was
    // added; SetPeriod sees to this by rebuilding the cells.
    if (AcceptOperation(compte, operation))
        Add2ResTotal(operation.status, GetOperationResourceA(compte, operation),
                     GetOperationResourceB(compte, operation), IsIncomeLine(operation.montant), quiet,
                     -LineAmount(operation.montant, operation.montantTva));
}

void QLROperation2ResTotalizer::ChangeOperation(QLRCompte& compte, const Operation& former,
                                                const Operation& current) {
    ChangeWithSplitLines(compte, former, current);
}

void QLROperation2ResTotalizer::MoveSplitLine(QLRCompte& compte, const Operation& operation,
                                              const SousOperation& split, bool quiet, double sign) {
    const double amount = sign * LineAmount(split.montant, split.montantTva);
    // Each half has its own test. With a period of January to March, a March operation of 100 with
    // an April split line of 30 in the same year leaves 70: the 30 comes off here and the second
    // half is left out.
    if (AcceptOperation(compte, operation))
        Add2ResTotal(operation.status, GetOperationResourceA(compte, operation),
                     GetOperationResourceB(compte, operation), IsIncomeLine(operation.montant), quiet, -amount);
    if (AcceptSplitLine(compte, operation, split))
        Add2ResTotal(operation.status, GetSplitLineResourceA(compte, operation, split),
                     GetSplitLineResourceB(compte, operation, split), IsIncomeLine(split.montant), quiet, amount);
}

void QLROperation2ResTotalizer::AddSplitLine(QLRCompte& compte, const Operation& operation,
                                             const SousOperation& split, bool quiet) {
    MoveSplitLine(compte, operation, split, quiet, 1.0);
}

void QLROperation2ResTotalizer::ChangeSplitLine(QLRCompte& compte, const Operation& operation,
                                                const SousOperation& former, const SousOperation& current) {
    // The former line is given back whole before the current one is taken, so a changed resource
    // or month leaves nothing under the old pair.
    MoveSplitLine(compte, operation, former, false, -1.0);
    MoveSplitLine(compte, operation, current, false, 1.0);
}

void QLROperation2ResTotalizer::RemoveSplitLine(QLRCompte& compte, const Operation& operation,
                                                const SousOperation& split, bool quiet) {
    MoveSplitLine(compte, operation, split, quiet, -1.0);
}

void QLROperation2ResTotalizer::SetResourceSets(CPResourceSet* setA, CPResourceSet* setB) {
    // Giving the same two sets again keeps the cells and sends no message.
    if (setA == mSetA && setB == mSetB)
        return;
    for (CPResourceSet* set : {mSetA, mSetB})
        if (set != nullptr)
            set->RemoveListener(this);
    mSetA = setA;
    mSetB = setB;
    for (CPResourceSet* set : {mSetA, mSetB})
        if (set != nullptr)
            set->AddListener(this);
    Recompute();
}

void QLROperation2ResTotalizer::SetPeriod(std::uint16_t firstMonth, std::uint16_t firstYear, std::uint16_t lastMonth,
                                          std::uint16_t lastYear) {
    if (firstMonth == mFirstMonth && firstYear == mFirstYear && lastMonth == mLastMonth && lastYear == mLastYear)
        return;
    // All four bounds must be in place before the recompute, because InPeriod reads them for each
    // line. A first year of 0 leaves the cells empty.
    mFirstMonth = firstMonth;
    mFirstYear = firstYear;
    mLastMonth = lastMonth;
    mLastYear = lastYear;
    Recompute();
}

// The month is not part of this key: amounts from different months of the period add up in one
// cell. No period test is made here, so callers must have accepted the line already.
void QLROperation2ResTotalizer::Add2ResTotal(std::int16_t status, std::int16_t resourceA, std::int16_t resourceB,
                                             bool isIncome, bool quiet, double amount) {
    if (Negligible(amount))
        return;
    AddSortedTotalAmount(mCells, QLR2ResTotalItem(resourceA, resourceB), status, isIncome, amount);
    if (!quiet) {
        QLRTotoPairKey key{resourceA, resourceB};
        Send(qlr_toto_message::kTotalizerCell, &key);
    }
}

void QLROperation2ResTotalizer::Get2ResTotal(std::int16_t resourceA, std::int16_t resourceB,
                                             ExtMontantSet& cell) const {
    std::uint32_t index = 0;
    if (FindSortedTotal(mCells, QLR2ResTotalItem(resourceA, resourceB), index))
        cell = TotalAt(mCells, index).montant;
    else
        cell.Clear();
}

void QLROperation2ResTotalizer::Get2ResRowTotals(std::int16_t resourceA, const CPArray_T<std::int16_t>& resourcesB,
                                                 CPArray_T<QLR2ResTotalItem>& totals, ExtMontantSet& sum) const {
    totals.RemoveAll();
    sum.Clear();
    // An id listed twice gives two records and counts twice in the sum; an empty list gives no
    // record and a cleared sum.
    for (std::uint32_t i = 1; i <= resourcesB.GetCount(); ++i) {
        QLR2ResTotalItem row(resourceA, TotalAt(resourcesB, i));
        Get2ResTotal(row.resourceA, row.resourceB, row.montant);
        totals.AddItem(row);
        sum = sum + row.montant;
    }
}
