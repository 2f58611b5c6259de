/*
 * Runs the budget analysis of a group: it prepares the table's rows, translates between cells and
 * budget line with month, and carries out the commands on the selection. View coordinates pass
 * through ViewToTableCell, then CellToPosteMonth, before an amount, memo or note is touched.
 * Changes of amounts are posted as actions, which call back into ForEachSelectedCell and
 * ApplyFormulaToCell. Amounts live in the totals, while formula memos and note numbers live in the
 * group's extra items, so the two are read, written and listened to separately.
 */
#include "app/group/analyses/budget/QLRUserBudget.h"

#include "app/account/analyses/QLRAnalysisFrame.h"
#include "app/account/detail/QLRUserDetailFilters.h"
#include "app/group/analyses/budget/QLRBudgetActions.h"
#include "app/group/analyses/budget/QLRBudgetFunctions.h"
#include "app/shell/QLRContainer.h"
#include "app/shell/QLRWindow.h"
#include "documents/account/QLRTotaux.h"
#include "documents/group/QLRUserTotaux.h"
#include "framework/dialogs/CPChooseItemDialog.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/CPText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/lists/CPClipboard.h"
#include "framework/lists/CPTableSelection.h"
#include "framework/storage/describe/CPFormula.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/views/CPPopUpButton.h"
#include "framework/views/CPTextControls.h"
#include "model/context/QLREditorServices.h"
#include "model/context/QLRWindowServices.h"
#include "platform/views/PlatformView.h"

#include <algorithm>

namespace {

// "^1 (Budget)" of string list 360.
constexpr std::int16_t kBudgetWindowTitle = 65;
// "Sélectionnez une fonction".
constexpr std::int16_t kBudgetFunctionPrompts = 270;
constexpr std::int16_t kBudgetFunctionPrompt = 12;
// "Erreur : " and the code, then "Erreur de formule !".
constexpr std::int16_t kBudgetFormulaErrors = 351;
constexpr std::int16_t kBudgetFormulaError = 22;
// The group preferences' page of the budget lines.
constexpr std::uint16_t kBudgetLinesPage = 9;
constexpr std::uint8_t kBudgetDetailBasis = 0;
constexpr std::uint16_t kBudgetBackspace = 8;

// The characters that make a formula worth keeping beside its amount.
bool BudgetFormulaHoldsOperator(ConstStringPtr formula) {
    // The first byte is the length, so the characters run from 1 to formula[0] and an empty
    // formula gives false. "120*2" qualifies and "240" does not; "-50" does, because its sign
    // counts as an operator.
    return std::any_of(formula + 1, formula + 1 + formula[0], [](unsigned char c) {
        return c == '+' || c == '-' || c == '/' || c == '*' || c == '(' || c == ')';
    });
}

}  // namespace

// The group must have a postes set, since mRows is built on a reference to it; the extras set may
// be null and is tested wherever it is used here. The preferences store captures the group by
// reference, so the group has to outlive this module.
QLRUserBudget::QLRUserBudget(QLRUserPreferences& group, bool registered)
    : QLRUserBudgetBase(registered,
                        PrefsStore{[&group](QLRUserBudgetPrefs& prefs) { group.GetBudgetPrefs(prefs); },
                                   [&group](const QLRUserBudgetPrefs& prefs) { group.SetBudgetPrefs(prefs); },
                                   &QLRUserBudgetPrefs::showObjectifs},
                        group, kModuleNumber, kModuleID,
                        QLRAnalysisShape{.layout = QLRAnalysisLayout::kMonthsWithAverage,
                                         .rounded = false,
                                         .detailsByLine = true,
                                         .fewerMonthsIsOne = true},
                        QLRAnalysisModes::Budget()),
      mTotaux(group.GetUserTotaux()),
      mPostes(group.GetPostesSet()),
      mExtras(group.GetPostesExtraSet()),
      mRows(GetTable(), *group.GetPostesSet()) {
    // Only a registered module becomes the one the group returns for the budget kind; another
    // instance can exist without replacing it.
    if (registered)
        group.SetKindModule(QLRUserPreferences::ModuleKind::kBudget, this);
    // The table itself, not this module, is made to follow the totals; the destructor therefore
    // removes the table as listener.
    GetTable().FollowTotals(mTotaux, {qlr_toto_message::kRecomputed, qlr_toto_message::kAccountAdded,
                                      qlr_toto_message::kBudgetChanged});
    if (mExtras != nullptr)
        mExtras->AddListener(this);
}

// Undoes what the constructor set up, after closing the budget notes still open for the group.
// Both listeners must go, or the totals and the extras set, which belong to the group, would later
// call destroyed objects.
QLRUserBudget::~QLRUserBudget() {
    QLRUserPreferences& group = GetUserPreferences();
    if (QLRContainer* container = GetGlobalContainer())
        container->CloseSmallNotes(&group, qlr_budget_note::kKind);
    if (mExtras != nullptr)
        mExtras->RemoveListener(this);
    if (mTotaux != nullptr)
        mTotaux->RemoveListener(&GetTable());
    // The group's pointer is cleared only when it is this module, so destroying an unregistered
    // instance leaves the registered one in place.
    if (group.GetKindModule(QLRUserPreferences::ModuleKind::kBudget) == this)
        group.SetKindModule(QLRUserPreferences::ModuleKind::kBudget, nullptr);
}

void QLRUserBudget::OpenWindow(CPWindow* window) {
    OpenOn(window, kBudgetWindowTitle, 0);
    SetDisplayMode(GetDisplayMode());
}

void QLRUserBudget::GetPrintTitles(StringPtr title, StringPtr bracketed) {
    GetUserPreferences().GetFileName(title);
    bracketed[0] = 0;
}

// ---- Rows and cells ----

void QLRUserBudget::PrepareRow(std::int16_t row, bool earlierYears, QLRAnalysisRow& prepared) {
    // Rows beyond the budget lines get poste 0 and leave the prepared row untouched.
    const std::int16_t poste = row <= mRows.CountResourceEntries() ? mRows.GetEntryID(row) : std::int16_t{0};
    if (poste == 0 || mTotaux == nullptr)
        return;
    prepared.GatherMonths<PosteTotalItem>(GetPeriod(), earlierYears, mTotaux, &QLRTotaux::GetBudgetTotals, poste);
    // Budgeted amounts are gathered in display mode 1 alone; other modes stop at the realised
    // totals.
    if (GetDisplayMode() != 1)
        return;
    // This range does not depend on earlierYears, unlike the months gathered above.
    const QLRMonthRange months = QLRMonthRange::Of(GetPeriod(), 0);
    CPArray_T<BudgetItem> amounts(5);
    mTotaux->GetBudgetedAmounts(poste, months.firstMonth, months.firstYear, months.lastMonth, months.lastYear, amounts,
                                prepared.budgetSum);
    // CPArray_T counts from 1, so the loop includes GetCount().
    for (std::uint32_t index = 1; index <= amounts.GetCount(); ++index) {
        BudgetItem item;
        amounts.GetItem(index, item);
        prepared.budget.push_back(item.montant);
    }
}

// Turns a table cell into line and month, column 1 being the first month of the period shifted by
// yearOffset years. The row after the last line is the Total: it succeeds with poste 0, so callers
// that need a real line must test for that as well. On false the outputs may be partly filled and
// must not be used.
bool QLRUserBudget::CellToPosteMonth(std::int16_t row, std::int16_t column, std::int16_t yearOffset,
                                     std::uint16_t& month, std::uint16_t& year, std::int16_t& poste) {
    std::uint16_t startMonth = 0;
    std::uint16_t startYear = 0;
    std::uint16_t endMonth = 0;
    std::uint16_t endYear = 0;
    GetPeriod().GetStartMonth(startMonth, startYear);
    GetPeriod().GetEndMonth(endMonth, endYear);
    startYear = static_cast<std::uint16_t>(startYear + yearOffset);
    endYear = static_cast<std::uint16_t>(endYear + yearOffset);
    // Column 0 would make m equal to -1 for a period starting in January, and so month 0; from
    // column 1 on, m cannot be negative.
    if (column < 1)
        return false;
    // m is the month counted from 0 at January of the start year. With a start in November, column
    // 1 gives m = 10, month 11 of that year; column 3 gives m = 12, month 1 of the next.
    const int m = startMonth - 2 + column;
    month = static_cast<std::uint16_t>(m % 12 + 1);
    year = static_cast<std::uint16_t>(startYear + m / 12);
    const std::int16_t lines = static_cast<std::int16_t>(mRows.CountResourceEntries());
    if (row < 1 || row > lines + 1)
        return false;
    poste = row <= lines ? mRows.GetEntryID(row) : std::int16_t{0};
    // Year times 12 plus month puts months in one sequence across years: December 2023 is 24288
    // and January 2024 is 24289.
    return year * 12 + month <= endYear * 12 + endMonth;
}

// The reverse of CellToPosteMonth without a year offset; poste 0 asks for the Total row. A line
// absent from the rows has index 0 and gives false.
bool QLRUserBudget::PosteMonthToCell(std::uint16_t month, std::uint16_t year, std::int16_t poste, std::int16_t& row,
                                     std::int16_t& column) {
    if (!GetPeriod().ContainsMonth(month, year))
        return false;
    std::uint16_t startMonth = 0;
    std::uint16_t startYear = 0;
    GetPeriod().GetStartMonth(startMonth, startYear);
    const std::int16_t lines = static_cast<std::int16_t>(mRows.CountResourceEntries());
    row = poste == 0 ? static_cast<std::int16_t>(lines + 1) : mRows.GetEntryIndex(poste);
    // From a start in November, January of the next year is (1 - 11) + 12 + 1 = column 3.
    column = static_cast<std::int16_t>((month - startMonth) + 12 * (year - startYear) + 1);
    return row != 0;
}

// Adds up only the statuses now shown, so the realised amount a formula receives changes with the
// display's choice of prevu, engage and pointe.
double QLRUserBudget::GetRealisedAmount(std::int16_t poste, std::uint16_t month, std::uint16_t year) {
    ExtMontantSet cell;
    if (mTotaux != nullptr)
        mTotaux->GetBudgetMonthTotal(poste, month, year, cell);
    const MontantSet byStatus = cell.Sum();
    return (GetShowPrevu() ? byStatus.prevu : 0.0) + (GetShowEngage() ? byStatus.engage : 0.0) +
           (GetShowPointe() ? byStatus.pointe : 0.0);
}

// Gives an empty string when the cell has no extra item. The caller's buffer must have room for a
// whole memo.
void QLRUserBudget::GetCellFormula(std::int16_t poste, std::uint16_t month, std::uint16_t year, StringPtr formula) {
    formula[0] = 0;
    PosteExtraItem extra(month, year);
    if (GetUserPreferences().GetPosteExtraItem(poste, month, year, extra))
        CopyPString(formula, extra.formula, sizeof extra.formula - 1);
}

// The context borrows the module, the action and the formula, which must outlive it. Its mChange,
// made from the postes set, lasts as long as the context, so one context serves a whole walk over
// the selection.
QLRBudgetApplyContext::QLRBudgetApplyContext(QLRUserBudget* walked, QLRBudgetAction* acting, ConstStringPtr applied)
    : module(walked), action(acting), formula(applied), mChange(walked->GetPostes()) {}

// Returns false only on a formula error, which ends the caller's walk after one alert. A cell that
// cannot hold an amount returns true and is passed over.
bool QLRUserBudget::ApplyFormulaToCell(QLRBudgetApplyContext& context, std::int16_t row, std::int16_t column) {
    double amounts[2] = {0.0, 0.0};
    // The provider keeps the address of amounts, not its values, so the two can be filled in below
    // once the cell is known, as long as that precedes the evaluation.
    QLRBudgetFunctions functions(&GetUserPreferences(), amounts);
    std::uint16_t month = 0;
    std::uint16_t year = 0;
    std::int16_t poste = 0;
    if (!CellToPosteMonth(row, column, 0, month, year, poste) || poste == 0)
        return true;
    amounts[QLRBudgetFunctions::kRealiseAmount] = GetRealisedAmount(poste, month, year);
    amounts[QLRBudgetFunctions::kBudgeteAmount] = mTotaux->GetBudgetedAmount(poste, month, year);
    double value = 0.0;
    std::int16_t code = 0;
    std::int16_t position = 0;
    std::int16_t length = 0;
    if (!EvaluateFormula(context.formula, &functions, value, code, position, length)) {
        ShowErrorAlertRes(code, kBudgetFormulaErrors, kBudgetFormulaError);
        return false;
    }
    // The result goes through the action so that it is logged. If Budgété was 100 and the formula
    // doubles it, 200 is stored and 100 is logged as the former amount.
    context.action->SetAmount(poste, month, year, value);
    PosteExtraItem extra(month, year);
    // Loading the present item keeps its note; only the formula field is changed below.
    const bool existed = GetUserPreferences().GetPosteExtraItem(poste, month, year, extra);
    // A memo longer than its field would show a formula that did not give the amount.
    const bool kept = BudgetFormulaHoldsOperator(context.formula) && context.formula[0] < sizeof extra.formula;
    if (kept)
        CopyPString(extra.formula, context.formula, sizeof extra.formula - 1);
    else
        extra.formula[0] = 0;
    // An existing item is written back even without a memo, so a plain 240 typed over "120*2"
    // removes the old formula. A cell without an item gets none for a plain number.
    if (kept || existed)
        GetUserPreferences().SetPosteExtraItem(poste, month, year, extra);
    return true;
}

// The mark stands for a note; a formula memo alone does not set it. The cell must be decoded
// first, as the extra item is looked up by line and month.
bool QLRUserBudget::HasCellMark(std::int16_t row, std::int16_t column) {
    std::uint16_t month = 0;
    std::uint16_t year = 0;
    std::int16_t poste = 0;
    PosteExtraItem extra;
    return CellToPosteMonth(row, column, 0, month, year, poste) && poste != 0 &&
           GetUserPreferences().GetPosteExtraItem(poste, month, year, extra) && extra.note != 0;
}

// Chooses the filter for the operations behind a cell: one line or all of them, over one month or
// a range. The result is newly allocated, and null means that the cell has no detail.
QLRDetailFilter* QLRUserBudget::MakeCellDetail(const QLRAnalysisCellPlace& place, bool) {
    using Place = QLRAnalysisCellPlace;
    QLRUserPreferences& group = GetUserPreferences();
    const QLRMonthRange& period = place.period;
    const bool month = place.columnKind == Place::Column::kData;
    const bool wholePeriod = place.columnKind == Place::Column::kTotal || place.columnKind == Place::Column::kMoyenne;
    // Month columns past the end of the period have nothing to show.
    if (month && (place.column > GetPeriod().CountMonths()))
        return nullptr;
    if (place.rowKind == Place::Row::kRecord) {
        const std::int16_t poste = mRows.GetEntryID(place.row);
        if (month)
            return new QLRUserBudgetPosteMonthDetailFilter(group, true, place.statusMask, place.side, poste,
                                                           place.month, place.year, kBudgetDetailBasis);
        if (wholePeriod)
            return new QLRUserBudgetPosteMonthsDetailFilter(group, true, place.statusMask, place.side, poste,
                                                            period.firstMonth, period.firstYear, period.lastMonth,
                                                            period.lastYear, kBudgetDetailBasis);
        return nullptr;
    }
    if (place.rowKind == Place::Row::kTotal && month)
        return new QLRUserBudgetPostesMonthDetailFilter(group, true, place.statusMask, place.side, place.month,
                                                        place.year, kBudgetDetailBasis);
    // The whole period on the Total row, the months up to the column's on the Cumul row.
    const bool toColumn = place.rowKind == Place::Row::kCumul && month;
    // In a period from January to December, the Cumul row under March covers January to March, and
    // the Total row in a total or average column covers all twelve months. Cumul in those last
    // columns falls through to null.
    if ((place.rowKind == Place::Row::kTotal && wholePeriod) || toColumn)
        return new QLRUserBudgetPostesMonthsDetailFilter(group, true, place.statusMask, place.side, period.firstMonth,
                                                         period.firstYear, toColumn ? place.month : period.lastMonth,
                                                         toColumn ? place.year : period.lastYear, kBudgetDetailBasis);
    return nullptr;
}

// ---- Selection ----

void QLRUserBudget::ViewToTableCell(std::int16_t top, std::int16_t left, std::int16_t& row, std::int16_t& column) {
    // Top 3, left 5 is row 5, column 3 in the plain layout and row 3, column 5 when the row axis
    // is turned. Without a view the plain layout is assumed.
    CPTableView* view = GetTableView();
    const bool swapped = view != nullptr && view->GetRowAxis() != 0;
    row = swapped ? top : left;
    column = swapped ? left : top;
}

// Calls back with both the view's and the table's coordinates, as copying needs the former to step
// along the view. A callback returning false ends the whole walk, not just the current left entry.
void QLRUserBudget::ForEachSelectedCell(
    const std::function<bool(std::int16_t, std::int16_t, std::int16_t, std::int16_t)>& each) {
    CPTableView* view = GetTableView();
    CPTableSelection* selection = view != nullptr ? view->GetSelection() : nullptr;
    if (selection == nullptr || selection->GetSelectionKind() == cp_table_selection::kNothing)
        return;
    const std::int16_t tops = view->CountTopEntries();
    const std::int16_t lefts = view->CountLeftEntries();
    // Both indexes start at 1, so headings at 0 are never passed on. The cells of one left entry
    // come in rising top order before the next entry begins.
    for (std::int16_t left = 1; left <= lefts; ++left)
        for (std::int16_t top = 1; top <= tops; ++top) {
            if (!selection->IsCellSelected(top, left))
                continue;
            std::int16_t row = 0;
            std::int16_t column = 0;
            ViewToTableCell(top, left, row, column);
            if (!each(top, left, row, column))
                return;
        }
}

bool QLRUserBudget::HasSelection() {
    CPTableView* view = GetTableView();
    return view != nullptr && view->GetSelection() != nullptr && view->GetSelection()->CountItems() > 0;
}

bool QLRUserBudget::HasSingleCell() {
    CPTableView* view = GetTableView();
    CPTableSelection* selection = view != nullptr ? view->GetSelection() : nullptr;
    // The kind is tested besides the count, because a single selected item need not be a cell.
    return selection != nullptr && selection->CountItems() == 1 &&
           selection->GetSelectionKind() == cp_table_selection::kCell;
}

// Also hands back the table column, which OpenCellNote needs for the title. The Total row is
// refused, since notes are filed under a budget line.
bool QLRUserBudget::SelectedNoteCell(std::int16_t& poste, std::uint16_t& month, std::uint16_t& year,
                                     std::int16_t& column) {
    if (!HasSingleCell())
        return false;
    CPTableSelectionItem item;
    GetTableView()->GetSelection()->GetItem(1, item);
    std::int16_t row = 0;
    ViewToTableCell(item.top, item.left, row, column);
    return CellToPosteMonth(row, column, 0, month, year, poste) && poste != 0;
}

// Puts into the field what the selection holds: the formula memo of the last cell visited, or
// failing that the amount shared by the selected cells.
void QLRUserBudget::ShowSelectionInTextField() {
    bool any = false;
    double common = 0.0;
    std::int16_t lastPoste = 0;
    std::uint16_t lastMonth = 0;
    std::uint16_t lastYear = 0;
    ForEachSelectedCell([&](std::int16_t, std::int16_t, std::int16_t row, std::int16_t column) {
        std::uint16_t month = 0;
        std::uint16_t year = 0;
        std::int16_t poste = 0;
        // The Total row has no budgeted amount of its own.
        if (!CellToPosteMonth(row, column, 0, month, year, poste) || poste == 0)
            return true;
        const double amount = mTotaux->GetBudgetedAmount(poste, month, year);
        // Amounts 100 and 100 leave common at 100. With 100 then 50 it drops to 0 and stays there,
        // as a later nonzero amount differs from 0 and resets it.
        if (!any)
            common = amount;
        else if (amount != common)
            common = 0.0;
        any = true;
        lastPoste = poste;
        lastMonth = month;
        lastYear = year;
        return true;
    });
    Str255 text{};
    if (any) {
        GetCellFormula(lastPoste, lastMonth, lastYear, text);
        // Zero means either no shared amount or a shared amount of zero; both leave the field
        // empty.
        if (text[0] == 0 && common != 0.0)
            DoubleToPString(text, GetUserPreferences().GetDecimales(), GetUserPreferences().GetMilliers(), common);
    }
    // This also runs with no usable cell, so text from an earlier selection does not linger.
    SetFieldText(text);
    if (any)
        SelectFieldText();
}

// ---- Commands ----

void QLRUserBudget::ApplyFormula(ConstStringPtr formula) {
    if (HasSelection())
        PostAction(new QLRBudgetApplyAction(*this, formula));
}

// Selecting the text again lets the next typing replace the formula just applied.
void QLRUserBudget::ApplyFieldText() {
    Str255 formula{};
    GetFieldText(formula);
    ApplyFormula(formula);
    SelectFieldText();
}

void QLRUserBudget::CopyToMonths(std::int32_t command) {
    using namespace qlr_budget_command;
    // The two flags tell the four commands apart: the first gives the direction, the second
    // whether to go on to the end. kCopyNext is the case where both are false.
    if (HasSelection())
        PostAction(new QLRBudgetCopyAction(*this, command == kCopyPrevious || command == kCopyAllEarlier,
                                           command == kCopyAllEarlier || command == kCopyAllLater));
}

// No selection test is needed here, because the action's Do checks selection and clipboard itself.
void QLRUserBudget::Paste() {
    PostAction(new QLRBudgetPasteAction(*this));
}

// A note is found by kind, line and a subkey made from month and year; DeleteCellNote builds the
// same key, and the two must stay alike.
void QLRUserBudget::OpenCellNote() {
    std::int16_t poste = 0;
    std::uint16_t month = 0;
    std::uint16_t year = 0;
    std::int16_t column = 0;
    if (!SelectedNoteCell(poste, month, year, column))
        return;
    QLRUserPreferences& group = GetUserPreferences();
    Str255 name{};
    mPostes->GetName(poste, name);
    Str255 columnTitle{};
    std::uint8_t style = 0;
    RGBColor color{};
    GetColumns().GetEntryName(column, columnTitle, style, color);
    // A line "Loyer" under a column headed "Mars" gives the window title "Loyer-Mars".
    CPPString title = CPPString::FromPString(name);
    title.Append(CPPString::FromChar('-').GetPtr());
    title.Append(columnTitle);
    const std::uint32_t subkey = qlr_budget_note::Subkey(month, year);
    CPText text;
    QLRSmallNoteInfos window{};
    group.GetNote(qlr_budget_note::kKind, static_cast<std::uint32_t>(poste), subkey, text, window);
    PosteExtraItem extra(month, year);
    group.GetPosteExtraItem(poste, month, year, extra);
    if (QLRContainerServices* application = group.GetApplication())
        application->OpenSmallNote(&group, qlr_budget_note::kKind, static_cast<std::uint32_t>(poste), subkey,
                                   static_cast<std::int16_t>(extra.note), title.GetPtr(), text, window);
}

void QLRUserBudget::DeleteCellNote() {
    std::int16_t poste = 0;
    std::uint16_t month = 0;
    std::uint16_t year = 0;
    std::int16_t column = 0;
    if (SelectedNoteCell(poste, month, year, column))
        GetUserPreferences().DeleteNote(qlr_budget_note::kKind, static_cast<std::uint32_t>(poste),
                                        qlr_budget_note::Subkey(month, year));
}

void QLRUserBudget::ShowBudgetLines() {
    GetUserPreferences().SetPreferencesPage(kBudgetLinesPage);
    GetWindowServices().OpenGroupPrefsDialog(&GetUserPreferences(), kBudgetLinesPage);
}

// Tells whether a command is available; commands not listed go to the base class. The cases have
// to match those of ProcessCommand.
bool QLRUserBudget::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    using namespace qlr_budget_command;
    switch (command) {
    case kCopy:
        enabled = HasSelection();
        return true;
    case kPaste:
        enabled = HasSelection() && ClipboardHasType(kBudgetClipboardType);
        return true;
    case kClear:
    case kBudget:
    case kAskFormula:
    case kCopyPrevious:
    case kCopyAllEarlier:
    case kCopyNext:
    case kCopyAllLater:
    case kBudgetLines:
        // These stay enabled without a selection; ApplyFormula and CopyToMonths then post nothing.
        enabled = true;
        marked = false;
        return true;
    case kInsertFunction:
    case kApplyField:
        enabled = FieldHasFocus();
        return true;
    case kClearField: {
        Str255 text{};
        GetFieldText(text);
        enabled = FieldHasFocus() && text[0] != 0;
        return true;
    }
    case kCellAction:
    case kShowNote:
    case kDeleteNote:
        enabled = HasSingleCell();
        return true;
    default:
        return QLRUserBudgetBase::ValidateCommand(command, enabled, marked);
    }
}

bool QLRUserBudget::ProcessCommand(std::int32_t command) {
    using namespace qlr_budget_command;
    switch (command) {
    case kCopy:
        // Mode 1, the one for which PrepareRow gathers budgeted amounts, passes 2; other modes
        // pass 1.
        if (CPTableView* view = GetTableView())
            view->CopyLine(GetDisplayMode() == 1 ? 2 : 1);
        return true;
    case kPaste:
        Paste();
        return true;
    case kClear: {
        Str255 none{};
        // Clearing applies an empty formula through the ordinary action, so it is logged like a
        // typed one.
        ApplyFormula(none);
        SetFieldText(none);
        return true;
    }
    case kBudget:
        return QLRUserBudgetBase::ProcessCommand(command);
    case kInsertFunction: {
        // The null amounts are enough here, since functions are only listed and not evaluated for
        // a cell.
        QLRBudgetFunctions functions(&GetUserPreferences(), nullptr);
        std::int16_t number = 0;
        Str255 text{};
        if (ChooseFunction(CPPString::FromStringList(kBudgetFunctionPrompts, kBudgetFunctionPrompt).GetPtr(), &functions, number,
                           text, nullptr, 0, 0))
            InsertInField(text);
        return true;
    }
    case kApplyField:
        ApplyFieldText();
        return true;
    case kClearField: {
        Str255 none{};
        SetFieldText(none);
        return true;
    }
    case kAskFormula: {
        Str255 formula{};
        // A refused dialog leaves the cells alone.
        if (GetEditorServices().EditBudgetFormulaDialog(formula))
            ApplyFormula(formula);
        return true;
    }
    case kCopyPrevious:
    case kCopyAllEarlier:
    case kCopyNext:
    case kCopyAllLater:
        CopyToMonths(command);
        return true;
    case kBudgetLines:
        ShowBudgetLines();
        return true;
    case kCellAction: {
        // Choice 1 opens the note and 2 deletes it; other values, including the -1 of a missing
        // popup, do nothing.
        const std::int32_t choice = TakeActionPopupChoice();
        if (choice == 1)
            OpenCellNote();
        else if (choice == 2)
            DeleteCellNote();
        return true;
    }
    case kShowNote:
        OpenCellNote();
        return true;
    case kDeleteNote:
        DeleteCellNote();
        return true;
    default:
        return QLRUserBudgetBase::ProcessCommand(command);
    }
}

// Backspace is reported as handled without any action, so the base class does not receive it.
bool QLRUserBudget::HandleKeyCommand(std::uint16_t character, std::uint16_t modifiers) {
    if (character == kBudgetBackspace)
        return true;
    return QLRUserBudgetBase::HandleKeyCommand(character, modifiers);
}

// A change in the extras set touches memos and notes but no amount, so redrawing is enough and the
// base class is not told. The cast compares addresses as CPBroadcaster, the type in which the
// sender arrives.
void QLRUserBudget::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) {
    if (kind == cp_rsrc_message::kKind && mExtras != nullptr &&
        &broadcaster == static_cast<CPBroadcaster*>(mExtras)) {
        if (CPTableView* view = GetTableView())
            view->Redraw();
        return;
    }
    QLRUserBudgetBase::ListenToMessage(broadcaster, kind, number, parameter);
}

// ---- The display's controls ----

void QLRUserBudget::GetFieldText(StringPtr text) {
    // Set first, so that a missing field reads as an empty text.
    text[0] = 0;
    if (mTextField != nullptr)
        mTextField->GetText(text, 255);
}

void QLRUserBudget::SetFieldText(ConstStringPtr text) {
    if (mTextField != nullptr)
        mTextField->SetText(text, 255, false);
}

bool QLRUserBudget::FieldHasFocus() {
    return mTextField != nullptr && mTextField->IsFocused();
}

void QLRUserBudget::InsertInField(ConstStringPtr text) {
    if (mTextField == nullptr)
        return;
    mTextField->InsertText(text);
    // The list of functions had the keyboard: the field takes it back, to go on typing.
    if (platform::PlatformView* view = mTextField->GetNSView())
        view->MakeFirstResponder();
}

void QLRUserBudget::SelectFieldText() {
    if (mTextField != nullptr)
        mTextField->SelectAll();
}

// Reads the choice before resetting the popup to -1, so that one choice is not carried out again
// by a later command.
std::int32_t QLRUserBudget::TakeActionPopupChoice() {
    CPPopUpButton* popup = GetActionPopup();
    if (popup == nullptr)
        return -1;
    const std::int32_t value = popup->GetValue();
    popup->SetValue(-1);
    return value;
}
