#pragma once
// The undoable changes of budgeted amounts made from the group's budget: a formula applied to the
// selected cells, the selected amounts copied to neighbouring months, amounts pasted from the
// clipboard. Each keeps a log of the amounts it set (line, month, old, new), which undo and redo
// replay; the formula memos and notes of the cells are not in the log.

#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/foundation/text/CPTypes.h"

#include <cstdint>
#include <vector>

class QLRTotaux;
class QLRUserBudget;

// String list 412: the undo and redo texts.
namespace qlr_budget_undo {
constexpr std::int16_t kList = 412;
constexpr std::int16_t kRedoApply = 1;
constexpr std::int16_t kUndoApply = 2;
constexpr std::int16_t kRedoCopy = 3;
constexpr std::int16_t kUndoCopy = 4;
}  // namespace qlr_budget_undo

// What the budget copies and pastes: plain text, tab-separated fields and return-separated records.
constexpr OSType kBudgetClipboardType = FourCC("TEXT");

class QLRBudgetAction : public CPAction {
public:
    struct Entry {
        std::int16_t poste;
        std::uint16_t year;
        std::uint16_t month;
        double former;
        double current;
    };

    QLRBudgetAction(std::int16_t undoIndex, std::int16_t redoIndex, QLRUserBudget& module);

    // Each logged amount put back, last to first, its two amounts swapped: redo is the same walk.
    bool Undo() override;
    bool Redo() override;
    // A Do that set nothing leaves the action kept before.
    bool ChangedNothing() const override { return mLog.empty(); }

    // Stores the amount and logs it with the amount it replaces.
    virtual void SetAmount(std::int16_t poste, std::uint16_t month, std::uint16_t year, double amount);
    const std::vector<Entry>& GetLog() const { return mLog; }

protected:
    QLRUserBudget& GetModule() const { return mModule; }
    // The table shows the amounts as they now stand.
    void Recompute();

private:
    void Replay();

    QLRUserBudget& mModule;
    QLRTotaux& mTotaux;
    std::vector<Entry> mLog;
};

// The formula on every selected cell, up to the first formula error; kept whatever was done.
class QLRBudgetApplyAction : public QLRBudgetAction {
public:
    // `formula` is cut at 255 characters.
    QLRBudgetApplyAction(QLRUserBudget& module, ConstStringPtr formula);
    bool Do() override;

private:
    Str255 mFormula;
};

// The budgeted amount (and formula memo) of each selected cell to the cells before or after it on
// its view row: the next one only, or all of them.
class QLRBudgetCopyAction : public QLRBudgetAction {
public:
    QLRBudgetCopyAction(QLRUserBudget& module, bool towardsEarlier, bool allMonths);
    // False, the action not kept, when no amount was set.
    bool Do() override;

private:
    bool mEarlier;
    bool mLater;
    bool mAllMonths;
};

// The clipboard's tab-and-return text on the selection: one value on a cell, a copied row (its
// title field first) on a row, a copied column (its header record first) on a column. Only what
// falls on a month of the period and on a budget line is stored.
class QLRBudgetPasteAction : public QLRBudgetAction {
public:
    explicit QLRBudgetPasteAction(QLRUserBudget& module);
    // Reads the clipboard afresh; false when nothing was stored. A shape that fits nothing beeps.
    bool Do() override;

private:
    // The field read as a number, on a cell of a budget line inside the period.
    bool StoreField(ConstStringPtr field, std::int16_t row, std::int16_t column);
};
