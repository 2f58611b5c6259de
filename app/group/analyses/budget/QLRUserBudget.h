#pragma once
// The group's budget: its budget lines by month over the accounts ticked for the budget, each cell
// showing what was realised beside what was budgeted and their gap (or the realised amounts split
// by expense and income, by status, or against the same months one and two years earlier). The
// budgeted amounts are typed or computed with formulas in a field above the table, copied to
// neighbouring months, pasted from the clipboard, all with undo; a cell carries a small note.
//
// The table, its modes, period, currency and printing are the shared analysis's. The display that
// shows the module gives it its table view, its formula field and its two pop-ups; the module
// reads them through operations whose defaults work without them.

#include "app/account/analyses/table/QLRAnalysis.h"
#include "app/group/analyses/QLRUserAnalysisModule.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/lists/CPTableHeader.h"
#include "model/records/GroupListRecords.h"
#include "model/records/GroupPreferenceRecords.h"

#include <cstdint>
#include <functional>

class CPPopUpButton;
class CPTextEntryControl;
class QLRBudgetAction;
class QLRTotaux;

namespace qlr_budget_command {
using namespace qlr_analysis_command;
constexpr std::int32_t kCopy = 13;
constexpr std::int32_t kPaste = 14;
constexpr std::int32_t kClear = 15;
constexpr std::int32_t kBudget = 2016;
constexpr std::int32_t kInsertFunction = 3700;
constexpr std::int32_t kApplyField = 3701;
constexpr std::int32_t kClearField = 3702;
constexpr std::int32_t kModeBudget = 3703;
constexpr std::int32_t kAskFormula = 3704;
constexpr std::int32_t kCopyPrevious = 3705;
constexpr std::int32_t kCopyAllEarlier = 3706;
constexpr std::int32_t kCopyNext = 3707;
constexpr std::int32_t kCopyAllLater = 3708;
constexpr std::int32_t kBudgetLines = 3709;
constexpr std::int32_t kCellAction = 3711;
constexpr std::int32_t kShowNote = 3712;
constexpr std::int32_t kDeleteNote = 3713;
}  // namespace qlr_budget_command

// A budget cell's note: kind, the budget line as key, month + 128 x year as subkey.
namespace qlr_budget_note {
constexpr OSType kKind = FourCC("budg");
constexpr std::uint32_t Subkey(std::uint16_t month, std::uint16_t year) {
    return month + 128u * year;
}
}  // namespace qlr_budget_note

// The budget lines in the set's order, then "Total" and "Cumul", which the table adds up.
class QLRUserBudgetRows : public CPResourceTableHeader {
public:
    QLRUserBudgetRows(CPTable& table, CPResourceSet& postes) : CPResourceTableHeader(table, postes, true) {}
    bool HasTotal() override { return true; }
    bool HasCumul() override { return true; }
};

// What the walk of the selected cells hands to the cell step of a formula; the walk is one change
// of the budget lines while it lives.
struct QLRBudgetApplyContext {
    QLRBudgetApplyContext(class QLRUserBudget* walked, QLRBudgetAction* acting, ConstStringPtr applied);

    class QLRUserBudget* module;
    QLRBudgetAction* action;
    ConstStringPtr formula;

private:
    CPResourceSet::ChangesGuard mChange;
};

// A group analysis with the budget's six modes, its settings kept in the group's budget record.
using QLRUserBudgetBase = QLRAnalysisPrefs_T<QLRUserAnalysisModule, QLRUserBudgetPrefs>;

class QLRUserBudget : public QLRUserBudgetBase {
public:
    static constexpr std::int16_t kModuleID = 1010;
    static constexpr std::uint8_t kModuleNumber = 8;

    // Over the accounts of module number 8, with the group's stored settings. A registered module
    // is the group's budget module while it lives and writes its settings back when it goes.
    QLRUserBudget(QLRUserPreferences& group, bool registered);
    // Closes the budget's note windows.
    ~QLRUserBudget() override;

    // QLRUserModule::Open; without a window, its own titled "<group> (Budget)" at its kept place;
    // then the stored display mode.
    virtual void OpenWindow(CPWindow* window);

    OSType GetModuleKind() override { return FourCC("eBud"); }
    // The totals and the budgeted amounts are in the group's main currency.
    void PrepareRow(std::int16_t row, bool earlierYears, QLRAnalysisRow& prepared) override;
    QLRDetailFilter* MakeCellDetail(const QLRAnalysisCellPlace& place, bool open) override;
    bool HasCellMark(std::int16_t row, std::int16_t column) override;
    void TableViewChanged() override { ShowSelectionInTextField(); }
    // Printed pages are titled with the group file's name.
    void GetPrintTitles(StringPtr title, StringPtr bracketed) override;

    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    // The backspace is taken and does nothing.
    bool HandleKeyCommand(std::uint16_t character, std::uint16_t modifiers) override;
    // The budget lines' extras changed: the view is drawn again.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    // ---- Cells ----
    // The budget line (0 on the Total row), month and year of a cell, `yearOffset` years away:
    // false on the Cumul row and past the period's months.
    bool CellToPosteMonth(std::int16_t row, std::int16_t column, std::int16_t yearOffset, std::uint16_t& month,
                          std::uint16_t& year, std::int16_t& poste);
    // The cell of a month of the period on a budget line (0: the Total row).
    bool PosteMonthToCell(std::uint16_t month, std::uint16_t year, std::int16_t poste, std::int16_t& row,
                          std::int16_t& column);
    // The realised amount of the statuses shown, in the main currency.
    double GetRealisedAmount(std::int16_t poste, std::uint16_t month, std::uint16_t year);
    // One cell of the formula walk: false stops it.
    bool ApplyFormulaToCell(QLRBudgetApplyContext& context, std::int16_t row, std::int16_t column);
    // The formula memo of a cell; empty without one.
    void GetCellFormula(std::int16_t poste, std::uint16_t month, std::uint16_t year, StringPtr formula);

    // ---- Commands' steps ----
    // An apply action over the selected cells with the formula; nothing without a selection.
    void ApplyFormula(ConstStringPtr formula);
    void CopyToMonths(std::int32_t command);
    void Paste();
    void OpenCellNote();
    void DeleteCellNote();
    // The preferences window on its budget lines page.
    virtual void ShowBudgetLines();
    // The common budgeted amount of the selected cells, or the last cell's formula.
    virtual void ShowSelectionInTextField();

    // Each selected cell of the table view, visual row by visual row, with its visual place (top,
    // left) and its table cell (row, column); `each` answering false stops the walk. Nothing
    // without a view or a selection.
    void ForEachSelectedCell(const std::function<bool(std::int16_t top, std::int16_t left, std::int16_t row,
                                                      std::int16_t column)>& each);
    // The table cell of a visual place of the view.
    void ViewToTableCell(std::int16_t top, std::int16_t left, std::int16_t& row, std::int16_t& column);

    QLRTotaux& GetTotaux() const { return *mTotaux; }
    CPResourceSet& GetPostes() const { return *mPostes; }
    QLRUserBudgetRows& GetBudgetRows() { return mRows; }

    // ---- The display's controls; without them the field is empty and unfocused ----
    virtual void SetTextField(CPTextEntryControl* field) { mTextField = field; }
    CPTextEntryControl* GetTextField() const { return mTextField; }
    virtual void GetFieldText(StringPtr text);
    virtual void SetFieldText(ConstStringPtr text);
    virtual bool FieldHasFocus();
    virtual void InsertInField(ConstStringPtr text);
    virtual void SelectFieldText();
    // The cell-action pop-up, none here; its value, reset to -1.
    virtual CPPopUpButton* GetActionPopup() { return nullptr; }
    virtual std::int32_t TakeActionPopupChoice();

private:
    // The single selected cell (selection kind 3), as a cell of a budget line inside the period.
    bool SelectedNoteCell(std::int16_t& poste, std::uint16_t& month, std::uint16_t& year, std::int16_t& column);
    bool HasSelection();
    bool HasSingleCell();
    // Turns the formula field's text, up to 255 characters, into an apply action.
    void ApplyFieldText();

    QLRTotaux* mTotaux;
    CPResourceSet* mPostes;
    QLRPostesExtraSet* mExtras;
    QLRUserBudgetRows mRows;
    CPTextEntryControl* mTextField = nullptr;
};
