#pragma once
// The undoable changes the invoice list makes to its documents on a user's request: new, edit,
// duplicate, divide, hide, delete, the account operation, and the notes and enclosed files of
// the selected documents. Each takes its target documents from the list's selection when it is
// built; undo gives the documents back record for record and selects them again.

#include "app/account/editing/QLRUserAction.h"
#include "model/records/InvoiceRecords.h"

#include <cstdint>
#include <vector>

class QLRUserFactures;

// String lists of the actions' undo and redo texts.
namespace qlr_factures_texts {
constexpr std::int16_t kListActions = 406;
constexpr std::int16_t kHideActions = 409;
constexpr std::int16_t kInvoiceActions = 638;
}  // namespace qlr_factures_texts

class QLRUserFacturesAction : public QLRUserAction {
public:
    // The targets: the documents of the selected rows, or of the other rows with `rest`.
    QLRUserFacturesAction(QLRUserFactures& module, std::int16_t undoList, std::int16_t undoIndex,
                          std::int16_t redoList, std::int16_t redoIndex, bool rest = false);

    // The documents back, then the targets selected again where they are listed.
    bool Undo() override;

    QLRUserFactures& GetModule() const { return mModule; }
    const std::vector<FacturesDataItem>& GetTargets() const { return mTargets; }

protected:
    void SelectTargets();

private:
    QLRUserFactures& mModule;
    std::vector<std::uint32_t> mRows;
    std::vector<FacturesDataItem> mTargets;
};

// A fresh document through the editor; never kept for undo.
class QLRUserFacturesAddFactureAction : public QLRUserFacturesAction {
public:
    explicit QLRUserFacturesAddFactureAction(QLRUserFactures& module);
    bool Do() override;
};

// Each target through the editor, until one is cancelled; never kept for undo.
class QLRUserFacturesEditFactureAction : public QLRUserFacturesAction {
public:
    explicit QLRUserFacturesEditFactureAction(QLRUserFactures& module);
    bool Do() override;
};

// A copy of each target, without its numbers, dates, payment, account and marks, through the
// editor, until one is cancelled.
class QLRUserFacturesDuplicateAction : public QLRUserFacturesAction {
public:
    explicit QLRUserFacturesDuplicateAction(QLRUserFactures& module);
    bool Do() override;
    // What a copy keeps of its source.
    static void ClearForCopy(Facture& copy);
};

// The one target split in two: the editor makes the new document, whose lines then leave the
// source, and the payment already made is shared out.
class QLRUserFacturesDivideAction : public QLRUserFacturesAction {
public:
    explicit QLRUserFacturesDivideAction(QLRUserFactures& module);
    bool Do() override;
    // The source's lines less those the copy took (by article, reference and label; a smaller
    // quantity reduces the line once).
    static void TakeOutLines(Facture& source, const Facture& copy);
    // Balances and settled flags after the division; the totals are the new ones.
    static void SettleBalances(Facture& source, Facture& copy, bool sourceWasSettled, double paid);
};

// The targets leave the list (not the group); the rest with the option key.
class QLRUserFacturesHideAction : public QLRUserFacturesAction {
public:
    QLRUserFacturesHideAction(QLRUserFactures& module, bool rest);
    bool Do() override;
    bool Undo() override;
    bool Redo() override;
};

// The targets deleted, each with its printed files when the user agrees.
class QLRUserFacturesDeleteAction : public QLRUserFacturesAction {
public:
    explicit QLRUserFacturesDeleteAction(QLRUserFactures& module);
    bool Do() override;
};

// The account operation of each target invoice, in an account the user chooses.
class QLRUserFacturesGenerateOperationAction : public QLRUserFacturesAction {
public:
    explicit QLRUserFacturesGenerateOperationAction(QLRUserFactures& module);
    bool Do() override;
};

// Notes and enclosed files of the targets; none is kept for undo.
class QLRUserFacturesNoteAction : public QLRUserFacturesAction {
public:
    enum class Kind { kShowNote, kRemoveNote, kSetEnclosure, kShowEnclosure, kOpenEnclosure, kRemoveEnclosure };
    QLRUserFacturesNoteAction(QLRUserFactures& module, Kind kind);
    bool Do() override;

private:
    Kind mKind;
};

class QLRUserFacturesShowNoteAction : public QLRUserFacturesNoteAction {
public:
    explicit QLRUserFacturesShowNoteAction(QLRUserFactures& module) : QLRUserFacturesNoteAction(module, Kind::kShowNote) {}
};
class QLRUserFacturesRemoveNoteAction : public QLRUserFacturesNoteAction {
public:
    explicit QLRUserFacturesRemoveNoteAction(QLRUserFactures& module)
        : QLRUserFacturesNoteAction(module, Kind::kRemoveNote) {}
};
class QLRUserFacturesSetEnclosureAction : public QLRUserFacturesNoteAction {
public:
    explicit QLRUserFacturesSetEnclosureAction(QLRUserFactures& module)
        : QLRUserFacturesNoteAction(module, Kind::kSetEnclosure) {}
};
class QLRUserFacturesShowEnclosureAction : public QLRUserFacturesNoteAction {
public:
    explicit QLRUserFacturesShowEnclosureAction(QLRUserFactures& module)
        : QLRUserFacturesNoteAction(module, Kind::kShowEnclosure) {}
};
class QLRUserFacturesOpenEnclosureAction : public QLRUserFacturesNoteAction {
public:
    explicit QLRUserFacturesOpenEnclosureAction(QLRUserFactures& module)
        : QLRUserFacturesNoteAction(module, Kind::kOpenEnclosure) {}
};
class QLRUserFacturesRemoveEnclosureAction : public QLRUserFacturesNoteAction {
public:
    explicit QLRUserFacturesRemoveEnclosureAction(QLRUserFactures& module)
        : QLRUserFacturesNoteAction(module, Kind::kRemoveEnclosure) {}
};
