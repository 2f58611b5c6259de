#pragma once
// An undoable set of changes of an account: each step changes the account and records the values
// before and after, so that Undo takes the steps back from the last to the first and Redo does
// them again from the first to the last. A subclass does its work in Do through the steps; the
// action goes to a module's action handler, which keeps it for one level of undo.

#include "documents/account/QLRCompte.h"
#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/core/CPCommandHandler.h"
#include "model/records/AccountRecords.h"
#include "model/records/OperationRecords.h"

#include <cstdint>

// One recorded state of a step: the operation and split line concerned, with their positions;
// `value` indexes the step's remittance settings.
struct QLRCompteActionItem {
    std::int32_t kind;
    std::uint32_t operationID;
    Operation operation;
    std::uint32_t sousOperationID;
    SousOperation sousOperation;
    std::uint32_t value;

    // Every number 0, a default operation and split line.
    QLRCompteActionItem();
    // The account's default operation, and a split line made from it.
    explicit QLRCompteActionItem(QLRCompte& compte);
};

class QLRCompteAction : public CPAction {
public:
    // Step kinds.
    static constexpr std::int32_t kAddOperation = 1;
    static constexpr std::int32_t kChangeOperation = 2;
    static constexpr std::int32_t kAddSousOperation = 3;
    static constexpr std::int32_t kChangeSousOperation = 4;
    static constexpr std::int32_t kChangeRemiseInfos = 5;
    static constexpr std::int32_t kDeleteOperation = 6;
    static constexpr std::int32_t kDeleteSousOperation = 7;

    QLRCompteAction(std::int16_t undoList, std::int16_t undoIndex, std::int16_t redoList, std::int16_t redoIndex,
                    QLRCompte& compte);

    QLRCompte& GetCompte() const { return mCompte; }
    std::uint32_t CountSteps() const { return mBefore.GetCount(); }

    // Stores a new operation (numbered by the account, which may refuse it) and records it.
    virtual void AddOperation(Operation& operation, std::uint32_t& position);
    // Whether the account lets the operation change; with `show`, a refusal is told ("Impossible
    // de modifier l'opération ^1 car verrouillée.").
    virtual bool CanChangeOperation(const Operation& former, const Operation& current, bool show);
    // Writes the operation through the account and records it; a change the account refuses
    // throws and records nothing. With `ask`, a new amount of an operation an automatic
    // operation generated may go to the automatic operation and to the other unreconciled
    // operations it generated (two questions), as steps of this action.
    virtual void ChangeOperation(std::uint32_t position, const Operation& operation, bool ask);
    // Deletes the operation (its split lines first, each a step of its own) and records it;
    // the account's refusal throws. Undo adds them back with their data ids.
    virtual void DeleteOperation(std::uint32_t position);
    virtual void DeleteSousOperation(std::uint32_t operationPosition, std::uint32_t position);
    virtual void AddSousOperation(std::uint32_t operationPosition, SousOperation& sousOperation,
                                  std::uint32_t& position);
    virtual void ChangeSousOperation(std::uint32_t operationPosition, const SousOperation& sousOperation,
                                     std::uint32_t position);
    // The lines typed in the operation dialog, each added as a split line of the operation.
    virtual void AddEnteredSplits(std::uint32_t operationPosition, const CPArray_T<SousOperation>& splits);
    virtual void SetRemiseInfos(const RemiseInfos& infos);
    // Divides an operation without split lines into a deposit of `acompte` (same sign, smaller
    // by more than 0.0001), which stays at its position with its VAT in proportion and
    // " (acompte)" after its label, and its balance, a new operation with the rest and
    // " (solde)". False, nothing changed, for any other operation or amount.
    virtual bool SplitAcompte(std::uint32_t position, double acompte);

    // The steps back, from the last: an added operation or split line is deleted, a changed one
    // gets its former values.
    bool Undo() override;
    // The steps again, from the first. An operation or split line added again keeps its data id
    // at a new position, which the later steps take.
    bool Redo() override;
    // Steps done before a failure stay to be undone.
    bool HasChangesAfterFailure() const override { return CountSteps() != 0; }
    bool ChangedNothing() const override { return CountSteps() == 0; }

private:
    // The questions of a new amount of a generated operation.
    void AskAutomaticFollowers(const Operation& former, const Operation& current, std::uint32_t position);
    // An invoice's operation leaving the planned status: its balance, when the user wants it.
    void AskInvoiceBalance(const Operation& former, const Operation& current);
    void Record(const QLRCompteActionItem& before, const QLRCompteActionItem& after);
    // The values a change step records, written back.
    void WriteValues(const QLRCompteActionItem& item);
    // Every step whose operation or split-line position (the field) is the former one takes
    // the new one: positions are never reused, and undoing a deletion moves the earlier steps.
    void Move(std::uint32_t QLRCompteActionItem::*field, std::uint32_t former, std::uint32_t current);

    QLRCompte& mCompte;
    CPArray_T<QLRCompteActionItem> mBefore{5};
    CPArray_T<QLRCompteActionItem> mAfter{5};
    CPArray_T<RemiseInfos> mRemiseInfos{5};
};
