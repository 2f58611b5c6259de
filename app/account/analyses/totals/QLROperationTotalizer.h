#pragma once
// Totalizers add the operations and split lines of one or more accounts into six-amount cells
// under keys an analysis chooses: by resource and attribution month, or by two resources over a
// period. They live while their analysis is open and are never stored. A binding supplies the
// resources of a line and feeds the totalizer from its account or accounts.

#include "documents/account/QLRTotaux.h"
#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/core/CPBroadcaster.h"
#include "model/records/TotalRecords.h"

#include <cstdint>

class CPResourceSet;
class QLRCompte;
struct Operation;
struct SousOperation;

// The key of a changed two-resource cell ('TOTO' 21).
struct QLRTotoPairKey {
    std::int16_t resourceA;
    std::int16_t resourceB;
};

class QLROperationTotalizer : public CPListener, public CPBroadcaster {
public:
    QLROperationTotalizer();
    QLROperationTotalizer(const QLROperationTotalizer&) = delete;
    QLROperationTotalizer& operator=(const QLROperationTotalizer&) = delete;
    ~QLROperationTotalizer() override;

    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;
    // 'TOTO' 1.
    virtual void Reset();
    // 'TOTO' 2.
    virtual void Compute();
    // A change empties the cells and computes them again.
    virtual void SetWithVAT(bool flag);
    virtual bool IsWithVAT() const { return mWithVAT != 0; }
    virtual bool AcceptOperation(QLRCompte& compte, const Operation& operation);
    virtual void AddOperation(QLRCompte& compte, const Operation& operation, bool quiet);
    virtual void ChangeOperation(QLRCompte& compte, const Operation& former, const Operation& current);
    virtual void RemoveOperation(QLRCompte& compte, const Operation& operation, bool quiet);
    virtual bool AcceptSplitLine(QLRCompte& compte, const Operation& operation, const SousOperation& split);
    virtual void AddSplitLine(QLRCompte& compte, const Operation& operation, const SousOperation& split, bool quiet);
    virtual void ChangeSplitLine(QLRCompte& compte, const Operation& operation, const SousOperation& former,
                                 const SousOperation& current);
    virtual void RemoveSplitLine(QLRCompte& compte, const Operation& operation, const SousOperation& split,
                                 bool quiet);
    // The group's bindings ask it before walking an account.
    virtual bool AcceptAccount(QLRCompte& compte);

    // Empties the cells and computes them again; only empties them while nothing can count.
    void Recompute();
    // Whether no operation can count yet (a period not given): a computation would walk every
    // account for nothing.
    virtual bool CountsNothing() const { return false; }
    // Every operation then its split lines, in the account's order, each without a message of its
    // own; 'TOTO' 20 at the end unless quiet.
    void AddAccountOperations(QLRCompte& compte, bool quiet);
    // Each operation's split lines first, then the operation; as the adding.
    void RemoveAccountOperations(QLRCompte& compte, bool quiet);
    // An account's operation or split-line message ('CPTE' 6 to 11) as the matching update, not
    // quiet; false, nothing done, for another message.
    bool FollowCompteChange(QLRCompte& compte, std::int32_t number, void* parameter);

protected:
    // With VAT the whole amount, else without its VAT.
    double LineAmount(double montant, double montantTva) const;
    // An operation with split lines moves their shares with it: each split line given back, the
    // former operation taken off, the new one added, its split lines (read from the account)
    // taken again.
    void ChangeWithSplitLines(QLRCompte& compte, const Operation& former, const Operation& current);
    void Send(std::int32_t number, void* parameter = nullptr);

    std::uint8_t mWithVAT = 1;
};

// Cells by (resource, month, year of the attribution month).
class QLROperationResTimeTotalizer : public QLROperationTotalizer {
public:
    QLROperationResTimeTotalizer();
    ~QLROperationResTimeTotalizer() override;

    // A record removed from the resource set purges the cells at once.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;
    // Empties the cells, without a broadcast.
    void Reset() override;
    void AddOperation(QLRCompte& compte, const Operation& operation, bool quiet) override;
    void ChangeOperation(QLRCompte& compte, const Operation& former, const Operation& current) override;
    void RemoveOperation(QLRCompte& compte, const Operation& operation, bool quiet) override;
    void AddSplitLine(QLRCompte& compte, const Operation& operation, const SousOperation& split, bool quiet) override;
    void ChangeSplitLine(QLRCompte& compte, const Operation& operation, const SousOperation& former,
                         const SousOperation& current) override;
    void RemoveSplitLine(QLRCompte& compte, const Operation& operation, const SousOperation& split,
                         bool quiet) override;
    virtual std::int16_t GetOperationResource(QLRCompte& compte, const Operation& operation) = 0;
    virtual std::int16_t GetSplitLineResource(QLRCompte& compte, const Operation& operation,
                                              const SousOperation& split) = 0;
    // Removes the cells whose amounts add up to almost nothing and those of deleted resources.
    virtual void Purge();

    void SetResourceSet(CPResourceSet* set);
    CPResourceSet* GetResourceSet() const { return mResourceSet; }
    // Below 0.0001 in absolute value nothing is added; 'TOTO' 21 unless quiet.
    void AddResTimeTotal(std::int16_t status, std::int16_t resource, CPDate date, std::uint16_t month, bool isIncome,
                         bool quiet, double amount);
    void GetResTimeTotal(std::int16_t resource, std::uint16_t month, std::uint16_t year, ExtMontantSet& cell) const;
    void GetResTimeTotals(std::int16_t resource, std::uint16_t firstMonth, std::uint16_t firstYear,
                          std::uint16_t lastMonth, std::uint16_t lastYear, CPArray_T<QLRResTimeTotalItem>& totals,
                          ExtMontantSet& sum) const;
    const CPArray_T<QLRResTimeTotalItem>& GetCells() const { return mCells; }

private:
    // The split line's share: `sign` +1 moves it from the operation's key to its own.
    void MoveSplitLine(QLRCompte& compte, const Operation& operation, const SousOperation& split, bool quiet,
                       double sign);

    CPResourceSet* mResourceSet = nullptr;
    CPArray_T<QLRResTimeTotalItem> mCells{5};
};

// Cells by (resource A, resource B), for the lines attributed to a month of the period.
class QLROperation2ResTotalizer : public QLROperationTotalizer {
public:
    QLROperation2ResTotalizer();
    ~QLROperation2ResTotalizer() override;

    void Reset() override;
    // The attribution month, in its year, within the period (both ends included).
    bool AcceptOperation(QLRCompte& compte, const Operation& operation) override;
    bool AcceptSplitLine(QLRCompte& compte, const Operation& operation, const SousOperation& split) override;
    void AddOperation(QLRCompte& compte, const Operation& operation, bool quiet) override;
    void ChangeOperation(QLRCompte& compte, const Operation& former, const Operation& current) override;
    void RemoveOperation(QLRCompte& compte, const Operation& operation, bool quiet) override;
    void AddSplitLine(QLRCompte& compte, const Operation& operation, const SousOperation& split, bool quiet) override;
    void ChangeSplitLine(QLRCompte& compte, const Operation& operation, const SousOperation& former,
                         const SousOperation& current) override;
    void RemoveSplitLine(QLRCompte& compte, const Operation& operation, const SousOperation& split,
                         bool quiet) override;
    virtual std::int16_t GetOperationResourceA(QLRCompte& compte, const Operation& operation) = 0;
    virtual std::int16_t GetOperationResourceB(QLRCompte& compte, const Operation& operation) = 0;
    virtual std::int16_t GetSplitLineResourceA(QLRCompte& compte, const Operation& operation,
                                               const SousOperation& split) = 0;
    virtual std::int16_t GetSplitLineResourceB(QLRCompte& compte, const Operation& operation,
                                               const SousOperation& split) = 0;

    void SetResourceSets(CPResourceSet* setA, CPResourceSet* setB);
    void SetPeriod(std::uint16_t firstMonth, std::uint16_t firstYear, std::uint16_t lastMonth, std::uint16_t lastYear);
    // No operation is in the period before one is given.
    bool CountsNothing() const override { return mFirstYear == 0; }
    void Add2ResTotal(std::int16_t status, std::int16_t resourceA, std::int16_t resourceB, bool isIncome, bool quiet,
                      double amount);
    void Get2ResTotal(std::int16_t resourceA, std::int16_t resourceB, ExtMontantSet& cell) const;
    // One record per id of `resourcesB`, in its order, zero cells where none, and their sum.
    void Get2ResRowTotals(std::int16_t resourceA, const CPArray_T<std::int16_t>& resourcesB,
                          CPArray_T<QLR2ResTotalItem>& totals, ExtMontantSet& sum) const;
    const CPArray_T<QLR2ResTotalItem>& GetCells() const { return mCells; }

private:
    bool InPeriod(std::uint16_t month, CPDate date) const;
    void MoveSplitLine(QLRCompte& compte, const Operation& operation, const SousOperation& split, bool quiet,
                       double sign);

    CPResourceSet* mSetA = nullptr;
    CPResourceSet* mSetB = nullptr;
    CPArray_T<QLR2ResTotalItem> mCells{5};
    std::uint16_t mFirstMonth = 0;
    std::uint16_t mFirstYear = 0;
    std::uint16_t mLastMonth = 0;
    std::uint16_t mLastYear = 0;
};
