// The totals follow each change of an operation or a split line: every kind takes the difference
// between the old and the new line under their keys.

#include "documents/account/QLRTotaux.h"

#include "documents/account/QLRCompte.h"
#include "documents/account/QLRCompteChanges.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/OperationRecords.h"

#include <vector>

namespace {

// The subtraction works on signed values: 120 with 20 of VAT gives 100, and -120 with -20 gives
// -100.
double WithoutVAT(double montant, double montantTva) {
    return montant - montantTva;
}

// Find-or-add under (month, attribution year, id), and into the grand total when there is one.
template <typename T>
QLRTotoKey AddKeyedAmount(QLRMonthTotals<T>& totals, ExtMontantSet* grandTotal, double amount, std::int16_t status,
                          std::int16_t id, std::uint16_t year, std::uint16_t month, bool isIncome) {
    // The amount goes into the cell that status and isIncome pick in the record of this key.
    // Passing the opposite amount with the same key, status and isIncome therefore undoes an
    // earlier addition.
    totals.ChangeKey(id, year, month, [&](T& record) { AddToMontantCell(record.montant, status, isIncome, amount); });
    // The grand total takes the same amount in the same cell, which keeps it in step with the
    // rows. The budget totals pass null and have none.
    if (grandTotal != nullptr)
        AddToMontantCell(*grandTotal, status, isIncome, amount);
    // Callers put this key in their message to name the row that changed. Its fields run month,
    // year, id, which is not the argument order of ChangeKey.
    return QLRTotoKey{month, year, id};
}

// A set that cannot be asked counts as one that lost the record.
template <typename T, typename Exists>
void PurgeKeyedTotals(CPArray_T<T>& totals, Exists exists) {
    // Positions count from 1, and the walk runs downwards because a removal shifts only rows that
    // have already been looked at. The counter is unsigned, so it has to stop at 1: a test for i
    // >= 0 would never fail.
    for (std::uint32_t i = totals.GetCount(); i >= 1; --i) {
        const T item = TotalAt(totals, i);
        // Id 0 is exempt from the existence test, so amounts filed under it keep their row until
        // the row is zero.
        if (item.montant.IsZero() || (TotalID(item) != 0 && !exists(TotalID(item))))
            totals.RemoveItemAt(i);
    }
}

bool InSet(CPResourceSet* set, std::int16_t id) {
    return set != nullptr && set->Exists(id);
}

}  // namespace

// ---- Operations and split lines -----------------------------------------------------------------

void QLRTotaux::ApplyOperation(QLRCompte& compte, const Operation& operation, const TotauxKinds& kinds, bool quiet,
                               bool onlyNewFilters, double sign) {
    // The sign is 1 to add and -1 to take back: an operation of 120 with 20 of VAT gives 100 or
    // -100 here.
    const double ht = sign * WithoutVAT(operation.montant, operation.montantTva);
    // Decided from the operation's own amount, before the sign is applied, so that a removal
    // reaches the same cell as the addition did. Using the signed amount could send the two to
    // different cells.
    const bool isIncome = IsIncomeLine(operation.montant);
    const auto categorie = static_cast<std::int16_t>(operation.categorie);
    if (Covers(kinds, kCategories))
        AddCategoryAmount(ht, compte, operation.status, categorie, operation.date, operation.mois, isIncome, quiet);
    if (Covers(kinds, kPostes))
        AddBudgetAmount(ht, compte, operation.status, categorie, operation.date, operation.mois, isIncome, quiet);
    if (Covers(kinds, kFiltres)) {
        // A filter's total is addressed by its position, counted from 1. One operation may match
        // several filters and counts in full for each. With onlyNewFilters, a filter not marked as
        // to be computed is left alone.
        for (std::uint32_t i = 1; i <= mFilterItems.GetCount(); ++i) {
            const FiltreItem& item = mFilterItems.At(i);
            if ((!onlyNewFilters || item.IsToBeComputed()) && item.MatchesOperation(compte, operation))
                AddFilterAmount(ht, operation.status, i, operation.date, operation.mois, isIncome, quiet);
        }
    }
    // This kind follows a quantity as well as an amount, takes the amount with VAT, and is dated
    // by GetPointageDate instead of the operation's date.
    if (Covers(kinds, kTitres) && operation.isATitre != 0)
        AddTitreOperation(sign * operation.quantity, sign * operation.montant, compte,
                          static_cast<std::int16_t>(operation.titre), operation.GetPointageDate(), operation.status,
                          isIncome, quiet);
    // MoveSplitLine makes the same choice on mTiersWithVAT, and the two must agree, or a split
    // line would move a share measured differently from the amount counted here.
    if (Covers(kinds, kTiers))
        AddTiersAmount(mTiersWithVAT != 0 ? sign * operation.montant : ht, compte, operation.status,
                       static_cast<std::int16_t>(operation.tiers), operation.date, operation.mois, isIncome, quiet);
    if (Covers(kinds, kAffaires))
        AddAffaireAmount(mAffairesWithVAT != 0 ? sign * operation.montant : ht, compte, operation.status,
                         static_cast<std::int16_t>(operation.affaire), operation.date, operation.mois, isIncome,
                         quiet);
}

// Sends no kTresorChanged itself: callers do so once afterwards, so a change, which calls this
// twice, still sends a single one. The quiet flag is used only when adding.
void QLRTotaux::ApplyTresor(const Operation& operation, bool quiet, bool adding) {
    // Series 0 takes status 2, series 1 takes status 1 or 2, and series 2 takes everything. An
    // operation of status 1 therefore goes into series 1 and 2 but not 0.
    const bool in[kCumulCount] = {operation.status == 2, operation.status == 1 || operation.status == 2, true};
    // The day's calendar key is worked out once for the series it goes into.
    const CPDate day = operation.GetPointageDate();
    // Removal hands over the whole operation and never reads this key, so 0 is only a filler
    // there.
    const std::int64_t dayKey = adding ? DayKeyOf(day) : 0;
    for (int which = 0; which < kCumulCount; ++which) {
        if (!in[which])
            continue;
        if (adding)
            mTresorCumuls[which].AddAmountOnDay(day, dayKey, quiet, operation.montant);
        else
            mTresorCumuls[which].RemoveOperation(operation);
    }
}

// Moves a split line's share out of its operation, which ApplyOperation counted whole, and into
// the split line's own keys. With 100 in category 5 and a split line of 30 in category 8, category
// 5 receives -30 and category 8 receives 30, leaving 70 and 30. A sign of -1 moves the share back.
// Titres and treasury are not touched, as they follow the operation's whole amount.
void QLRTotaux::MoveSplitLine(QLRCompte& compte, const Operation& operation, const SousOperation& split,
                              const TotauxKinds& kinds, bool quiet, bool onlyNewFilters, double sign) {
    const double ht = sign * WithoutVAT(split.montant, split.montantTva);
    // The share must leave the cell where the operation was counted, which need not be the split
    // line's own. If the flags differ for an operation of -100 and a split line of 20, one cell
    // goes to -120 and the other to 20, still -100 together.
    const bool operationIncome = IsIncomeLine(operation.montant);
    const bool splitIncome = IsIncomeLine(split.montant);
    // Status and date come from the operation on both sides, while each side uses its own month. A
    // change of the operation's status or date therefore affects the split lines' rows too.
    const std::int16_t status = operation.status;
    const CPDate date = operation.date;
    if (Covers(kinds, kCategories)) {
        AddCategoryAmount(-ht, compte, status, static_cast<std::int16_t>(operation.categorie), date, operation.mois,
                          operationIncome, quiet);
        AddCategoryAmount(ht, compte, status, static_cast<std::int16_t>(split.categorie), date, split.mois,
                          splitIncome, quiet);
    }
    // AddBudgetAmount turns each category into its poste. If both categories lead to the same
    // poste, month and income flag, the two amounts cancel out; if only one has a poste, only that
    // side changes.
    if (Covers(kinds, kPostes)) {
        AddBudgetAmount(-ht, compte, status, static_cast<std::int16_t>(operation.categorie), date, operation.mois,
                        operationIncome, quiet);
        AddBudgetAmount(ht, compte, status, static_cast<std::int16_t>(split.categorie), date, split.mois, splitIncome,
                        quiet);
    }
    if (Covers(kinds, kFiltres)) {
        for (std::uint32_t i = 1; i <= mFilterItems.GetCount(); ++i) {
            const FiltreItem& item = mFilterItems.At(i);
            // A filter that does not search split lines keeps the operation's whole amount, so no
            // share is moved for it.
            if (!item.SearchesSplitLines() || (onlyNewFilters && !item.IsToBeComputed()))
                continue;
            // The two matches are tested separately: a filter that matches only the operation
            // loses the share, one that matches only the split line gains it, and one that matches
            // both gets two opposite amounts.
            if (item.MatchesOperation(compte, operation))
                AddFilterAmount(-ht, status, i, date, operation.mois, operationIncome, quiet);
            if (item.MatchesSplitLine(compte, operation, split))
                AddFilterAmount(ht, status, i, date, split.mois, splitIncome, quiet);
        }
    }
    if (Covers(kinds, kTiers)) {
        // One amount serves both sides, so whatever leaves the operation's tiers arrives under the
        // split line's.
        const double amount = mTiersWithVAT != 0 ? sign * split.montant : ht;
        AddTiersAmount(-amount, compte, status, static_cast<std::int16_t>(operation.tiers), date, operation.mois,
                       operationIncome, quiet);
        AddTiersAmount(amount, compte, status, static_cast<std::int16_t>(split.tiers), date, split.mois, splitIncome,
                       quiet);
    }
    if (Covers(kinds, kAffaires)) {
        const double amount = mAffairesWithVAT != 0 ? sign * split.montant : ht;
        AddAffaireAmount(-amount, compte, status, static_cast<std::int16_t>(operation.affaire), date, operation.mois,
                         operationIncome, quiet);
        AddAffaireAmount(amount, compte, status, static_cast<std::int16_t>(split.affaire), date, split.mois,
                         splitIncome, quiet);
    }
}

void QLRTotaux::AddOperation(QLRCompte& compte, const Operation& operation, const TotauxKinds& kinds, bool quiet,
                             bool onlyNewFilters) {
    // Counts the operation whole and reads no split lines; their shares move only when they are
    // passed to AddSplitLine.
    ApplyOperation(compte, operation, kinds, quiet, onlyNewFilters, 1.0);
    if (Covers(kinds, kTresor)) {
        ApplyTresor(operation, quiet, true);
        if (!quiet)
            Send(qlr_toto_message::kTresorChanged);
    }
}

// Takes back the operation's own amounts without reading its split lines, whose shares go back
// through RemoveSplitLine. There is no quiet mode here, and filters are not limited to the new
// ones.
void QLRTotaux::RemoveOperation(QLRCompte& compte, const Operation& operation, const TotauxKinds& kinds) {
    ApplyOperation(compte, operation, kinds, false, false, -1.0);
    if (Covers(kinds, kTresor)) {
        ApplyTresor(operation, false, false);
        Send(qlr_toto_message::kTresorChanged);
    }
}

// The split lines are read once, from the current operation, and serve for both the former and the
// current state. This fits a change that leaves the split lines themselves as they were.
void QLRTotaux::ChangeOperation(QLRCompte& compte, const Operation& former, const Operation& current,
                                const TotauxKinds& kinds) {
    ChangeOperationWith(compte, former, current, ReadSplitLines(compte, current), kinds);
}

std::vector<SousOperation> QLRTotaux::ReadSplitLines(QLRCompte& compte, const Operation& operation) {
    std::vector<SousOperation> splits;
    SousOperation split;
    std::uint32_t position = 0;
    // The position variable carries the place in the walk from one call to the next. An operation
    // without split lines gives an empty list.
    for (bool found = compte.FirstSousOperation(operation, split, position); found;
         found = compte.NextSousOperation(operation, split, position))
        splits.push_back(split);
    return splits;
}

// Undoes everything under the former operation, then redoes it under the current one. Take 100
// moving from category 5 to 6 with a split line of 30 in category 8, so 5 holds 70 and 8 holds 30.
// Category 5 gets 30 then -100 and ends at 0, category 6 gets 100 then -30 and ends at 70, and
// category 8 loses and regains its 30.
void QLRTotaux::ChangeOperationWith(QLRCompte& compte, const Operation& former, const Operation& current,
                                    const std::vector<SousOperation>& splits, const TotauxKinds& kinds) {
    // The split lines' shares would otherwise stay under the former status, year and filters.
    for (const SousOperation& line : splits)
        MoveSplitLine(compte, former, line, kinds, false, false, -1.0);
    ApplyOperation(compte, former, kinds, false, false, -1.0);
    ApplyOperation(compte, current, kinds, false, false, 1.0);
    for (const SousOperation& line : splits)
        MoveSplitLine(compte, current, line, kinds, false, false, 1.0);
    // Split lines play no part in the treasury series, so replacing the operation itself is
    // enough.
    if (Covers(kinds, kTresor)) {
        ApplyTresor(former, false, false);
        ApplyTresor(current, false, true);
        Send(qlr_toto_message::kTresorChanged);
    }
}

void QLRTotaux::AddSplitLine(QLRCompte& compte, const Operation& operation, const SousOperation& split,
                             const TotauxKinds& kinds, bool quiet, bool onlyNewFilters) {
    MoveSplitLine(compte, operation, split, kinds, quiet, onlyNewFilters, 1.0);
}

void QLRTotaux::ChangeSplitLine(QLRCompte& compte, const Operation& operation, const SousOperation& former,
                                const SousOperation& current, const TotauxKinds& kinds) {
    // The former share returns to the operation before the new one leaves it: raising a split line
    // from 30 to 40 in an operation of 100 takes the operation's row from 70 to 100, then to 60.
    MoveSplitLine(compte, operation, former, kinds, false, false, -1.0);
    MoveSplitLine(compte, operation, current, kinds, false, false, 1.0);
}

void QLRTotaux::RemoveSplitLine(QLRCompte& compte, const Operation& operation, const SousOperation& split,
                                const TotauxKinds& kinds) {
    MoveSplitLine(compte, operation, split, kinds, false, false, -1.0);
}

// ---- One amount of a kind -------------------------------------------------------------------------

void QLRTotaux::AddCategoryAmount(double amount, QLRCompte&, std::int16_t status, std::int16_t categorie, CPDate date,
                                  std::uint16_t month, bool isIncome, bool quiet) {
    // Stopping here keeps a zero amount from adding an empty row or sending a message.
    if (amount == 0.0)
        return;
    QLRTotoKey key =
        AddKeyedAmount(mCategoryTotals, &mCategoryGrandTotal, amount, status, categorie, AttributionYear(month, date), month,
                       isIncome);
    // The message carries the address of a local key, so a receiver that needs it after the call
    // has to copy it.
    if (!quiet)
        Send(qlr_toto_message::kCategoryChanged, &key);
}

void QLRTotaux::AddBudgetAmount(double amount, QLRCompte&, std::int16_t status, std::int16_t categorie, CPDate date,
                                std::uint16_t month, bool isIncome, bool quiet) {
    // Budget rows are keyed by poste, not by category. Without budget lines the poste is 0, and an
    // amount whose poste is 0 is left out of the budget altogether.
    QLRBudgetLines* lines = GetBudgetLines();
    const std::int16_t poste = lines != nullptr ? lines->GetCategoryPoste(categorie) : 0;
    if (amount == 0.0 || poste == 0)
        return;
    QLRTotoKey key = AddKeyedAmount(mBudgetTotals, nullptr, amount, status, poste, AttributionYear(month, date), month, isIncome);
    if (!quiet)
        Send(qlr_toto_message::kBudgetChanged, &key);
}

void QLRTotaux::AddTiersAmount(double amount, QLRCompte&, std::int16_t status, std::int16_t tiers, CPDate date,
                               std::uint16_t month, bool isIncome, bool quiet) {
    if (amount == 0.0)
        return;
    QLRTotoKey key = AddKeyedAmount(mTiersTotals, &mTiersGrandTotal, amount, status, tiers, AttributionYear(month, date), month,
                                    isIncome);
    if (!quiet)
        Send(qlr_toto_message::kTiersChanged, &key);
}

void QLRTotaux::AddAffaireAmount(double amount, QLRCompte&, std::int16_t status, std::int16_t affaire, CPDate date,
                                 std::uint16_t month, bool isIncome, bool quiet) {
    if (amount == 0.0)
        return;
    QLRTotoKey key =
        AddKeyedAmount(mAffaireTotals, &mAffaireGrandTotal, amount, status, affaire, AttributionYear(month, date), month,
                       isIncome);
    if (!quiet)
        Send(qlr_toto_message::kAffaireChanged, &key);
}

// ---- Purges and the kinds made current ------------------------------------------------------------

void QLRTotaux::PurgeCategoryTotals() {
    // A kind not followed until now is computed first, so that the purge does not judge rows that
    // missed earlier changes.
    if (!IsKeptCurrent(kCategories))
        ComputeCategoryTotals();
    CPResourceSet* set = GetCategoriesSet();
    PurgeKeyedTotals(mCategoryTotals, [set](std::int16_t id) { return InSet(set, id); });
}

void QLRTotaux::PurgeBudgetTotals() {
    if (!IsKeptCurrent(kPostes))
        ComputeBudgetTotals();
    // The ids in these rows are postes, so the budget lines are asked whether they exist, not a
    // resource set.
    QLRBudgetLines* lines = GetBudgetLines();
    PurgeKeyedTotals(mBudgetTotals, [lines](std::int16_t id) { return lines != nullptr && lines->PosteExists(id); });
}

void QLRTotaux::PurgeTiersTotals() {
    if (!IsKeptCurrent(kTiers))
        ComputeTiersTotals();
    CPResourceSet* set = GetTiersSet();
    PurgeKeyedTotals(mTiersTotals, [set](std::int16_t id) { return InSet(set, id); });
}

void QLRTotaux::PurgeAffaireTotals() {
    if (!IsKeptCurrent(kAffaires))
        ComputeAffaireTotals();
    CPResourceSet* set = GetAffairesSet();
    PurgeKeyedTotals(mAffaireTotals, [set](std::int16_t id) { return InSet(set, id); });
}

void QLRTotaux::ComputeCategoryTotals() {
    // The kind is marked as kept current before Reset runs, so Reset already finds it marked.
    SetKeptCurrent(kCategories, true);
    Reset(2);
}

void QLRTotaux::ComputeFilterTotals() {
    SetKeptCurrent(kFiltres, true);
    // Each of these six methods gives Reset a number of its own, which has to stay paired with the
    // kind marked just above.
    Reset(3);
}

void QLRTotaux::ComputeTresorCumuls() {
    SetKeptCurrent(kTresor, true);
    Reset(1);
}

void QLRTotaux::ComputeBudgetTotals() {
    SetKeptCurrent(kPostes, true);
    Reset(5);
}

void QLRTotaux::ComputeTiersTotals() {
    SetKeptCurrent(kTiers, true);
    Reset(6);
}

void QLRTotaux::ComputeAffaireTotals() {
    SetKeptCurrent(kAffaires, true);
    Reset(7);
}

// ---- An account's change messages -----------------------------------------------------------------

namespace {

// Not quiet.
class TotauxChangeVisitor : public QLRCompteChangeVisitor {
public:
    // Keeps references to the totals and the account, so both must outlive the visitor; the kinds
    // are copied.
    TotauxChangeVisitor(QLRTotaux& totaux, QLRCompte& compte, const TotauxKinds& kinds)
        : mTotaux(totaux), mCompte(compte), mKinds(kinds) {}
    void OperationAdded(const Operation& operation) override {
        mTotaux.AddOperation(mCompte, operation, mKinds, false, false);
    }
    void OperationChanged(const Operation& former, const Operation& current) override {
        // This overload reads the split lines from the account itself, so the account must be able
        // to list them when the message arrives.
        mTotaux.ChangeOperation(mCompte, former, current, mKinds);
    }
    void OperationRemoved(const Operation& operation) override { mTotaux.RemoveOperation(mCompte, operation, mKinds); }
    void SplitLineAdded(const Operation& operation, const SousOperation& split) override {
        mTotaux.AddSplitLine(mCompte, operation, split, mKinds, false, false);
    }
    void SplitLineChanged(const Operation& operation, const SousOperation& former,
                          const SousOperation& current) override {
        mTotaux.ChangeSplitLine(mCompte, operation, former, current, mKinds);
    }
    void SplitLineRemoved(const Operation& operation, const SousOperation& split) override {
        mTotaux.RemoveSplitLine(mCompte, operation, split, mKinds);
    }

private:
    QLRTotaux& mTotaux;
    QLRCompte& mCompte;
    const TotauxKinds mKinds;
};

}  // namespace

bool QLRTotaux::FollowCompteChange(QLRCompte& compte, std::int32_t number, void* parameter,
                                   const TotauxKinds& kinds) {
    // The visitor lives only for this call. VisitCompteChange reads the message number and
    // parameter and calls the matching method above, and its result is returned unchanged.
    TotauxChangeVisitor visitor(*this, compte, kinds);
    return VisitCompteChange(number, parameter, visitor);
}
