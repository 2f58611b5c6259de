/*
 * Carries out undoable changes of budgeted amounts. Do works from the module's selection, finds
 * the line and month of the cells concerned and writes through SetAmount, which stores the amount
 * in the totals and logs it. Undo and Redo then need only the log, not the selection, formula or
 * clipboard. Recompute comes after the writes, so the table is recomputed once for an action
 * rather than once a cell. An amount written without SetAmount could not be undone.
 */
#include "app/group/analyses/budget/QLRBudgetActions.h"

#include "app/group/analyses/budget/QLRUserBudget.h"
#include "documents/account/QLRTotaux.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/lists/CPClipboard.h"
#include "framework/lists/CPTableSelection.h"
#include "framework/lists/CPTableView.h"

#include <algorithm>
#include <utility>

// ---- The log ----

QLRBudgetAction::QLRBudgetAction(std::int16_t undoIndex, std::int16_t redoIndex, QLRUserBudget& module)
    : CPAction(qlr_budget_undo::kList, undoIndex, qlr_budget_undo::kList, redoIndex),
      mModule(module),
      mTotaux(module.GetTotaux()) {}

// The former amount has to be read before the write, or the log would hold the new amount twice
// and undo would change nothing.
void QLRBudgetAction::SetAmount(std::int16_t poste, std::uint16_t month, std::uint16_t year, double amount) {
    const double former = mTotaux.GetBudgetedAmount(poste, month, year);
    mTotaux.SetBudgetedAmount(poste, month, year, amount);
    mLog.push_back({poste, year, month, former, amount});
}

// For one entry of 100 replaced by 150, undo writes 100 and swaps, so the next replay writes 150.
// The inner braces end the guard on the postes before the table is recomputed.
void QLRBudgetAction::Replay() {
    {
        const CPResourceSet::ChangesGuard change(mModule.GetPostes());
        for (auto entry = mLog.rbegin(); entry != mLog.rend(); ++entry) {
            mTotaux.SetBudgetedAmount(entry->poste, entry->month, entry->year, entry->former);
            std::swap(entry->former, entry->current);
        }
    }
    Recompute();
}

bool QLRBudgetAction::Undo() {
    Replay();
    return true;
}

bool QLRBudgetAction::Redo() {
    Replay();
    return true;
}

void QLRBudgetAction::Recompute() {
    mModule.GetTable().RecomputeAndBroadcast();
}

// ---- Apply ----

QLRBudgetApplyAction::QLRBudgetApplyAction(QLRUserBudget& module, ConstStringPtr formula)
    : QLRBudgetAction(qlr_budget_undo::kUndoApply, qlr_budget_undo::kRedoApply, module) {
    CopyPString(mFormula, formula, 255);
}

// The context points at mFormula and holds a guard on the postes; the braces end it before
// Recompute. A formula error stops the walk, but cells filled before it keep their amounts and
// stay in the log.
bool QLRBudgetApplyAction::Do() {
    {
        QLRBudgetApplyContext context{&GetModule(), this, mFormula};
        GetModule().ForEachSelectedCell([&](std::int16_t, std::int16_t, std::int16_t row, std::int16_t column) {
            return GetModule().ApplyFormulaToCell(context, row, column);
        });
    }
    Recompute();
    return true;
}

// ---- Copy ----

QLRBudgetCopyAction::QLRBudgetCopyAction(QLRUserBudget& module, bool towardsEarlier, bool allMonths)
    : QLRBudgetAction(qlr_budget_undo::kUndoCopy, qlr_budget_undo::kRedoCopy, module),
      mEarlier(towardsEarlier),
      mLater(!towardsEarlier),
      mAllMonths(allMonths) {}

bool QLRBudgetCopyAction::Do() {
    QLRUserBudget& module = GetModule();
    CPTableView* view = module.GetTableView();
    if (view == nullptr)
        return false;
    const std::int16_t lastTop = view->CountTopEntries();
    const CPResourceSet::ChangesGuard change(module.GetPostes());
    module.ForEachSelectedCell([&](std::int16_t top, std::int16_t left, std::int16_t row, std::int16_t column) {
        std::uint16_t month = 0;
        std::uint16_t year = 0;
        std::int16_t poste = 0;
        // The Total row (poste 0) and cells outside the period are no source; returning true lets
        // the walk go on to the next selected cell.
        if (!module.CellToPosteMonth(row, column, 0, month, year, poste) || poste == 0)
            return true;
        const double amount = module.GetTotaux().GetBudgetedAmount(poste, month, year);
        Str255 formula{};
        module.GetCellFormula(poste, month, year, formula);
        const std::int16_t step = mEarlier ? -1 : 1;
        // With 12 top entries and a source at top 3, all later fills 4 to 12, all earlier fills 2
        // then 1, and the next one only fills 4. From top 12 nothing later is filled, since 13
        // exceeds lastTop.
        const std::int16_t end = mAllMonths ? (mLater ? lastTop : std::int16_t{1}) : static_cast<std::int16_t>(top + step);
        for (std::int16_t target = static_cast<std::int16_t>(top + step);
             target >= 1 && target <= lastTop && (mEarlier ? target >= end : target <= end);
             target = static_cast<std::int16_t>(target + step)) {
            std::int16_t targetRow = 0;
            std::int16_t targetColumn = 0;
            // Line and month are both decoded afresh for the target, because in a turned view a
            // step along the top axis moves to another line.
            module.ViewToTableCell(target, left, targetRow, targetColumn);
            std::uint16_t targetMonth = 0;
            std::uint16_t targetYear = 0;
            std::int16_t targetPoste = 0;
            if (!module.CellToPosteMonth(targetRow, targetColumn, 0, targetMonth, targetYear, targetPoste) ||
                targetPoste == 0)
                continue;
            PosteExtraItem extra(targetMonth, targetYear);
            QLRUserPreferences& group = module.GetUserPreferences();
            // The record is loaded first so that its note survives. An empty formula clears a memo
            // already there, but creates no record for a cell that has none.
            if (group.GetPosteExtraItem(targetPoste, targetMonth, targetYear, extra) || formula[0] != 0) {
                CopyPString(extra.formula, formula, sizeof extra.formula - 1);
                group.SetPosteExtraItem(targetPoste, targetMonth, targetYear, extra);
            }
            SetAmount(targetPoste, targetMonth, targetYear, amount);
        }
        return true;
    });
    if (GetLog().empty())
        return false;
    Recompute();
    return true;
}

// ---- Paste ----

QLRBudgetPasteAction::QLRBudgetPasteAction(QLRUserBudget& module)
    : QLRBudgetAction(qlr_budget_undo::kUndoCopy, qlr_budget_undo::kRedoCopy, module) {}

// A field that is no number, or a cell past the end of the period, is refused before the write and
// leaves both amount and log as they were.
bool QLRBudgetPasteAction::StoreField(ConstStringPtr field, std::int16_t row, std::int16_t column) {
    double value = 0.0;
    std::uint16_t month = 0;
    std::uint16_t year = 0;
    std::int16_t poste = 0;
    if (!PStringToDouble(field, value) || !GetModule().CellToPosteMonth(row, column, 0, month, year, poste) ||
        poste == 0)
        return false;
    SetAmount(poste, month, year, value);
    return true;
}

bool QLRBudgetPasteAction::Do() {
    QLRUserBudget& module = GetModule();
    CPTableView* view = module.GetTableView();
    CPTableSelection* selection = view != nullptr ? view->GetSelection() : nullptr;
    Handle text = nullptr;
    if (selection == nullptr || selection->CountItems() == 0 || !PasteTextFromClipboard(kBudgetClipboardType, text))
        return false;
    CPHandleStream memory = CPHandleStream::FromHandle(text, true);
    CPTabCrStream records(memory, false);
    const std::int32_t recordCount = records.CountRecords(false);
    records.GoToRecord(1);
    bool atEnd = false;
    const std::int32_t fieldCount = records.CountFieldsInRecord(true, atEnd);
    CPTableSelectionItem item;
    selection->GetItem(1, item);
    // The item as a table cell, turned with the view.
    std::int16_t row = 0;
    std::int16_t column = 0;
    module.ViewToTableCell(item.top, item.left, row, column);
    Str255 field{};
    bool endOfRecord = false;
    bool stored = false;
    const CPResourceSet::ChangesGuard change(module.GetPostes());
    // A row heading gives column 0 and a column heading gives row 0. The width is that of record 1
    // only.
    if (recordCount == 1 && fieldCount == 1 && row != 0 && column != 0) {
        records.ReadField(field, endOfRecord);
        stored = StoreField(field, row, column);
    } else if (recordCount == 1 && fieldCount >= 2 && row != 0 && column == 0) {
        // The row's title field first.
        records.ReadField(field, endOfRecord);
        // Field 2 lands on column 1, the first month. StoreField stands left of || so that it
        // still runs once something has been stored.
        for (std::int32_t n = 2; n <= fieldCount; ++n) {
            records.ReadField(field, endOfRecord);
            stored = StoreField(field, row, static_cast<std::int16_t>(std::min<std::int32_t>(n - 1, 0x7FFF))) || stored;
        }
    } else if (recordCount >= 2 && fieldCount == 1 && row == 0 && column != 0) {
        // The column's header record first.
        for (std::int32_t n = 2; n <= recordCount; ++n) {
            // Record 2 lands on row 1, the first budget line.
            if (!records.GoToRecord(n))
                break;
            records.ReadField(field, endOfRecord);
            stored = StoreField(field, static_cast<std::int16_t>(std::min<std::int32_t>(n - 1, 0x7FFF)), column) ||
                     stored;
        }
    } else if (!((row != 0 && column == 0 && fieldCount <= 1 && recordCount <= 1) ||
                 (column != 0 && row == 0 && recordCount <= 1))) {
        // A block of 3 records by 4 fields beeps whatever is selected; a lone value on a row or
        // column heading is ignored in silence.
        Beep();
    }
    if (stored)
        Recompute();
    return stored;
}
