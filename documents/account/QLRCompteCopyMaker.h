#pragma once
// Fills an open, empty account (the target) with the content of another open account (the
// source): its settings, view settings, record sets, then its operations and split lines in
// date order, amounts optionally converted into another currency. Every record keeps its id, so
// no link between records needs remapping.
//
// The chain: QLRCompteCopyMaker (the algorithm, reading the source through its store),
// QLRMacCompteCopyMaker (the raw note styles and file references, and the operations' notes,
// copied between the accounts' storages) and QLR3CompteCopyMaker (the source's operations read
// from its version-3 file, history included, and the history bookkeeping of that form).

#include "documents/account/QLR3CompteData.h"
#include "model/records/AmountRecords.h"
#include "model/records/OperationRecords.h"

#include <cstdint>
#include <vector>

class CPDialDialog;
class CPResourceStorage;
class QLRCompte;
class QLR3Compte;

// One entry of the copy list: an operation (split key 0) or one of its split lines.
struct CompteCopyDataItem {
    CPDate date;
    std::uint32_t operationKey;
    std::uint32_t splitKey;
};

class QLRCompteCopyMaker {
public:
    // The source currency is the source's (the group's main currency when it has none).
    QLRCompteCopyMaker(QLRCompte& source, CPDialDialog* progress);
    virtual ~QLRCompteCopyMaker() = default;
    QLRCompteCopyMaker(const QLRCompteCopyMaker&) = delete;
    QLRCompteCopyMaker& operator=(const QLRCompteCopyMaker&) = delete;

    // The whole copy into `target`, amounts into `devise` (0: the source's). Whatever fails is
    // told once (string list 351 entry 31), then CPException code 0 goes to the caller; what was
    // copied stays.
    virtual void Run(QLRCompte& target, OSType devise);

protected:
    virtual void CopySettings();
    virtual void CopyViewPrefs();
    virtual void CopySets();
    virtual void CopyOperations();
    // The securities' initial balances, which their adding counted in the target's reconciled
    // initial balance once more, come off it; then the lock date.
    virtual void Finish();
    virtual void CollectOperations();
    // The source side.
    virtual bool FirstOperation(Operation& operation, std::uint32_t& key);
    virtual bool NextOperation(Operation& operation, std::uint32_t& key);
    virtual bool FirstSousOperation(std::uint32_t operationID, SousOperation& split, std::uint32_t& key);
    virtual bool NextSousOperation(std::uint32_t operationID, SousOperation& split, std::uint32_t& key);
    virtual bool FirstSousOperationOf(const Operation& operation, SousOperation& split, std::uint32_t& key);
    virtual bool NextSousOperationOf(const Operation& operation, SousOperation& split, std::uint32_t& key);
    virtual void GetOperation(std::uint32_t key, Operation& operation);
    virtual void GetSousOperation(std::uint32_t key, SousOperation& split);
    // The copy list.
    virtual void AddOperationItem(CPDate date, std::uint32_t key);
    virtual void AddSousOperationItem(CPDate date, std::uint32_t operationKey, std::uint32_t splitKey);
    // Sorted by day, operation key and split key, then copied in one batch of the target's changes.
    virtual void CopyCollectedItems();
    // The sorted items into the target, each operation followed by its split lines.
    void CopyItemsInOrder();
    // The target side: the new record's position.
    virtual void AddOperation(Operation& operation, std::uint32_t& newID);
    virtual void AddSousOperation(std::uint32_t operationID, SousOperation& split, std::uint32_t& newID);
    // Into the target currency through the group's main currency; unchanged without one or in
    // the source's.
    virtual double ConvertAmount(double amount);

    QLRCompte& Source() const { return mSource; }
    QLRCompte& Target() const { return *mTarget; }
    OSType GetSourceDevise() const { return mSourceDevise; }
    OSType GetTargetDevise() const { return mTargetDevise; }
    void Idle();

private:
    void ConvertSets();
    template <typename Line>
    void SetOriginCurrency(Line& line);

    QLRCompte& mSource;
    QLRCompte* mTarget = nullptr;
    OSType mSourceDevise;
    OSType mTargetDevise = 0;
    std::vector<CompteCopyDataItem> mItems;
    CPDialDialog* mProgress;
};

class QLRMacCompteCopyMaker : public QLRCompteCopyMaker {
public:
    using QLRCompteCopyMaker::QLRCompteCopyMaker;

    // The raw records go into the target's storages.
    virtual void RunIntoResourceFile(QLRCompte& target, OSType devise);
    // The raw records do not reach the target.
    virtual void RunIntoMemory(QLRCompte& target, OSType devise);

protected:
    // Then the note styles ('styl') and the file references ('alis', 'FILR'), ids kept.
    void CopySets() override;
    // Then the small notes of the operation's note id.
    void AddOperation(Operation& operation, std::uint32_t& newID) override;
    // Then the small notes of the split line's note id.
    void AddSousOperation(std::uint32_t operationID, SousOperation& split, std::uint32_t& newID) override;

private:
    void CopyNote(std::uint16_t noteID);

    bool mIntoFile = false;
};

class QLR3CompteCopyMaker : public QLRMacCompteCopyMaker {
public:
    QLR3CompteCopyMaker(QLR3Compte& source, CPDialDialog* progress);

    // Into a target kept in memory as far as the raw records go: no history bookkeeping, the
    // target's broadcasts stay on.
    virtual void CopyTo(QLRCompte& target, OSType devise, CPDate historyDate);
    // Into the target's file: the operations before `historyDate` (0: none) become its history;
    // the target's final balances end equal to the source's, converted, and it recomputes its
    // totals at its next opening.
    virtual void CopyWithHistoryDate(QLRCompte& target, OSType devise, CPDate historyDate);

protected:
    bool FirstOperation(Operation& operation, std::uint32_t& key) override;
    bool NextOperation(Operation& operation, std::uint32_t& key) override;
    bool FirstSousOperation(std::uint32_t operationID, SousOperation& split, std::uint32_t& key) override;
    bool NextSousOperation(std::uint32_t operationID, SousOperation& split, std::uint32_t& key) override;
    void GetOperation(std::uint32_t key, Operation& operation) override;
    void GetSousOperation(std::uint32_t key, SousOperation& split) override;
    void AddOperation(Operation& operation, std::uint32_t& newID) override;

private:
    // The target's initial balances moved so that its final balances are the source's, converted.
    void BalanceTarget(const MontantSet& sourceSoldes);

    QLR3Compte& mSource3;
    QLR3CompteData mData;
    CPDate mHistoryDate = 0;
    // The operations on or after the history date, and all.
    std::uint16_t mCurrentCount = 0;
    std::uint32_t mFirstCurrent = 0;
    MontantSet mCurrentTotal;
    std::uint16_t mCount = 0;
    std::uint32_t mEndPosition = 0;
    MontantSet mTotal;
};
