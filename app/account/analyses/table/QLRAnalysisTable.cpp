/*
 * Computes the figures of an analysis one row at a time for a buffered table. PrepareRow loads a
 * row into mRow, ComputeCell and FinishRow read it from there, so both depend on the row prepared
 * last; ComputeTotals then uses the sums FinishRow kept. Cell values and row sums go through
 * LineValue, which filters by shown status, brings in the budget, rounds and converts.
 * GetCellValue and the two total getters take the base table's value and add emphasis and colour.
 * Messages from the module or the followed totals make the table recompute or invalidate itself.
 */
#include "app/account/analyses/table/QLRAnalysisTable.h"

#include "app/account/analyses/QLRAnalysisFrame.h"
#include "app/account/analyses/table/QLRAnalysis.h"
#include "app/shell/QLRModule.h"
#include "documents/account/QLRTotaux.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/SystemHelpers.h"

#include <algorithm>

namespace {

using Layout = QLRAnalysisLayout;

// Extra columns past the months.
enum : std::int16_t { kTotalColumn = 1, kMoyenneColumn, kObjectifColumn, kEcartColumn };

// A header's own entries, without its Total and Cumul.
std::int16_t CountOwnEntries(CPTableHeader* header) {
    if (header == nullptr)
        return 0;
    // Twelve entries with both Total and Cumul are ten of the header's own.
    return static_cast<std::int16_t>(header->CountEntries() - (header->HasTotal() ? 1 : 0) -
                                      (header->HasCumul() ? 1 : 0));
}

MontantSet ScaledAmounts(const MontantSet& set, double factor) {
    MontantSet scaled;
    scaled.Set(set.prevu * factor, set.engage * factor, set.pointe * factor);
    return scaled;
}

}  // namespace

// Moves the years and leaves the months alone: one year back, November 2023 to February 2024
// becomes November 2022 to February 2023.
QLRMonthRange QLRMonthRange::Of(const CPMonthPeriod& period, std::uint16_t yearsBack) {
    QLRMonthRange range;
    period.GetStartMonth(range.firstMonth, range.firstYear);
    period.GetEndMonth(range.lastMonth, range.lastYear);
    range.firstYear = static_cast<std::uint16_t>(range.firstYear - yearsBack);
    range.lastYear = static_cast<std::uint16_t>(range.lastYear - yearsBack);
    return range;
}

// ---- Row ----

void QLRAnalysisRow::Clear() {
    // The table reuses one row object for all its rows. Without this reset, a source that sets no
    // budget, objective or earlier years would show those of the row before.
    objectif = 0.0;
    budget.clear();
    budgetSum = 0.0;
    for (std::uint16_t back = 0; back < 3; ++back) {
        mCells[back].clear();
        mSums[back].Clear();
    }
}

ExtMontantSet QLRAnalysisRow::GetCell(std::uint16_t yearsBack, std::int16_t column) const {
    // A year that was not gathered has an empty list, so the size test alone makes its cells zero.
    if (yearsBack >= 3 || column < 1 || static_cast<std::size_t>(column) > mCells[yearsBack].size())
        return ExtMontantSet();
    return mCells[yearsBack][static_cast<std::size_t>(column - 1)];
}

ExtMontantSet QLRAnalysisRow::GetSum(std::uint16_t yearsBack) const {
    return yearsBack < 3 ? mSums[yearsBack] : ExtMontantSet();
}

double QLRAnalysisRow::GetBudget(std::int16_t column) const {
    if (column < 1 || static_cast<std::size_t>(column) > budget.size())
        return 0.0;
    return budget[static_cast<std::size_t>(column - 1)];
}

// ---- Table ----

QLRAnalysisTable::QLRAnalysisTable(QLRAnalysis& analysis, QLRAnalysisRowSource& source)
    : mAnalysis(analysis), mSource(source) {
    SetBuffer(&mBuffer);
    analysis.GetModule().AddListener(this);
}

void QLRAnalysisTable::Follow(CPBroadcaster* broadcaster) {
    if (broadcaster != nullptr)
        broadcaster->AddListener(this);
}

void QLRAnalysisTable::FollowTotals(CPBroadcaster* totals, std::initializer_list<std::int32_t> recomputing) {
    if (totals == nullptr)
        return;
    // The pointer is kept beside the listening itself because ListenToMessage recognises the
    // totals by address, and needs their list of numbers.
    mFollowedTotals.push_back({totals, recomputing});
    totals->AddListener(this);
}

std::int16_t QLRAnalysisTable::CountMonths() const {
    return static_cast<std::int16_t>(mAnalysis.GetPeriod().CountMonths());
}

std::int16_t QLRAnalysisTable::CountDataColumns() {
    // Columns past this count are the extra ones: with a period of 12 months, column 13 is the
    // first extra.
    return mAnalysis.GetShape().layout == Layout::kSecondResource ? CountOwnEntries(GetColumnHeader()) : CountMonths();
}

std::int16_t QLRAnalysisTable::CountDataRows() {
    return CountOwnEntries(GetRowHeader());
}

void QLRAnalysisTable::GetDefaultFormat(std::int16_t& decimals, bool& grouping) {
    QLRUserPreferences* group = mSource.GetFormatGroup();
    decimals = group != nullptr ? group->GetResultDecimals() : 2;
    grouping = group != nullptr && group->GetMilliers();
}

void QLRAnalysisTable::LineColor(std::int16_t line, double value, RGBColor& color) {
    const std::int16_t number = mAnalysis.GetModes().LineColorNumber(mAnalysis.GetDisplayMode(), line, value);
    QLRUserPreferences* group = mSource.GetFormatGroup();
    // Number 0 or a missing group leaves the caller's colour as it is.
    if (number != 0 && group != nullptr)
        group->GetColor(number, color, nullptr);
}

// A hidden status counts for zero: planned 10, committed 20 and reconciled 30 give 40 while
// committed amounts are hidden.
double QLRAnalysisTable::ShownAmount(const MontantSet& amounts) {
    return (mAnalysis.GetShowPrevu() ? amounts.prevu : 0.0) + (mAnalysis.GetShowEngage() ? amounts.engage : 0.0) +
           (mAnalysis.GetShowPointe() ? amounts.pointe : 0.0);
}

void QLRAnalysisTable::PrepareRow(std::int16_t row) {
    // Kept for the whole row, since LineValue needs the currency for each cell and for the row's
    // own sums.
    mRowConverted = mSource.GetFiguresDevise(mRowDevise);
    mRow.Clear();
    // The earlier years are asked for only when the display mode has a line that reads them, which
    // spares the source two more periods.
    mSource.PrepareRow(row, mAnalysis.GetModes().ReadsEarlierYears(mAnalysis.GetDisplayMode()), mRow);
}

// The row number is ignored: the values come from mRow, so PrepareRow must have run for this same
// row.
double QLRAnalysisTable::ComputeCell(std::int16_t, std::int16_t column, std::int16_t line, RGBColor&, std::uint8_t&,
                                     std::uint8_t&) {
    const QLRAnalysisModes& modes = mAnalysis.GetModes();
    const std::uint16_t mode = mAnalysis.GetDisplayMode();
    const QLRAnalysisLine& content = modes.GetLine(mode, line);
    const std::int16_t months = CountMonths();
    MontantSet amounts;
    double budget = 0.0;
    // With a second resource the columns are records, so the number of months is no limit and the
    // cell is read directly.
    if (mAnalysis.GetShape().layout == Layout::kSecondResource || column <= months) {
        amounts = modes.LineAmounts(mode, line, mRow.GetCell(content.yearsBack, column));
        budget = mRow.GetBudget(column);
    } else {
        // Column 14 of a 12-month period is extra 2, the average. The budget stays 0 unless the
        // call sets it.
        amounts = ExtraColumnAmounts(static_cast<std::int16_t>(column - months), line, budget);
    }
    return LineValue(content, amounts, budget);
}

double QLRAnalysisTable::LineValue(const QLRAnalysisLine& content, const MontantSet& amounts, double budget) {
    double value = ShownAmount(amounts);
    // The budgeted amount ignores which statuses are shown, while the gap subtracts it from the
    // shown ones: 80 shown against 100 budgeted gives -20.
    if (content.content == QLRLineContent::kBudgeted)
        value = budget;
    else if (content.content == QLRLineContent::kGap)
        value -= budget;
    // Rounding comes before conversion, so it applies to the amount in the currency it was counted
    // in; the converted result is not rounded again here.
    if (mAnalysis.GetShape().rounded) {
        std::int16_t decimals = 2;
        bool grouping = false;
        GetDefaultFormat(decimals, grouping);
        value = RoundDouble(decimals, value);
    }
    return mRowConverted ? mAnalysis.GetModule().ConvertAmount(mRowDevise, 0, value, 0.0) : value;
}

void QLRAnalysisTable::FinishRow(std::int16_t row) {
    // Has to run before the next PrepareRow replaces mRow.
    if (!mSource.HasOwnRowSums())
        return;
    const QLRAnalysisModes& modes = mAnalysis.GetModes();
    const std::uint16_t mode = mAnalysis.GetDisplayMode();
    // Computing a row again overwrites its entry. Entries beyond the current number of rows may
    // remain, but ComputeTotals does not read them.
    std::array<double, 3>& sums = mRowSums[row];
    for (std::int16_t line = 1; line <= 3; ++line) {
        const QLRAnalysisLine& content = modes.GetLine(mode, line);
        sums[static_cast<std::size_t>(line - 1)] =
            LineValue(content, modes.LineAmounts(mode, line, mRow.GetSum(content.yearsBack)), 0.0);
    }
}

void QLRAnalysisTable::ComputeTotals(std::int16_t rowDataCount, bool rowTotal, bool rowCumul,
                                     std::int16_t columnDataCount, bool columnTotal, bool columnCumul) {
    // The base totals come first, because the code below then replaces the values of the Total
    // column with the rows' own sums.
    CPTable::ComputeTotals(rowDataCount, rowTotal, rowCumul, columnDataCount, columnTotal, columnCumul);
    CPTableBuffer* buffer = nullptr;
    if (!mSource.HasOwnRowSums() || !columnTotal || !GetBuffer(buffer))
        return;
    const std::int16_t total = static_cast<std::int16_t>(columnDataCount + 1);
    // Bounded both by the values the buffer holds in a cell and by the three sums kept for a row.
    for (std::int16_t line = 1; line <= buffer->CountValues() && line <= 3; ++line) {
        double all = 0.0;
        for (std::int16_t row = 1; row <= rowDataCount; ++row) {
            const auto found = mRowSums.find(row);
            const double sum = found != mRowSums.end() ? found->second[static_cast<std::size_t>(line - 1)] : 0.0;
            buffer->SetValue(SetTableCell(row, total), line, sum);
            all += sum;
        }
        // The bottom cell adds up the same sums written above it, so rows of 10, 20 and 5 end in
        // 35.
        if (rowTotal)
            buffer->SetValue(SetTableCell(static_cast<std::int16_t>(rowDataCount + 1), total), line, all);
    }
}

MontantSet QLRAnalysisTable::ExtraColumnAmounts(std::int16_t extra, std::int16_t line, double& budget) {
    const QLRAnalysisModes& modes = mAnalysis.GetModes();
    const std::uint16_t mode = mAnalysis.GetDisplayMode();
    const std::int16_t months = CountMonths();
    // Taken from the line's own year, so an earlier period's total and average come from that
    // period.
    const ExtMontantSet sum = mRow.GetSum(modes.GetLine(mode, line).yearsBack);
    if (mAnalysis.GetShape().layout == Layout::kMonthsWithAverage) {
        // Stays zero for the average of a period without months, which avoids a division by zero.
        ExtMontantSet cell;
        if (extra == kTotalColumn) {
            cell = sum;
            budget = mRow.budgetSum;
        } else if (months >= 1) {
            // The average divides by the period's months, whether they hold amounts or not.
            cell = sum;
            // Divides the six amounts in place before the line takes its part, so expenses of 600
            // over 12 months give 50.
            for (double* amount : {&cell.depense.prevu, &cell.depense.engage, &cell.depense.pointe,
                                   &cell.recette.prevu, &cell.recette.engage, &cell.recette.pointe})
                *amount /= months;
            budget = mRow.budgetSum / months;
        }
        return modes.LineAmounts(mode, line, cell);
    }
    // Here the line's part is taken first and then scaled, the reverse of the layout above.
    const MontantSet total = modes.LineAmounts(mode, line, sum);
    const MontantSet average = months < 1 ? MontantSet() : ScaledAmounts(total, 1.0 / months);
    // The objective is a reconciled amount: shown only with the reconciled operations.
    ExtMontantSet objectifCell;
    const double objectif = mRow.objectif;
    AddToMontantCell(objectifCell, 2, objectif > 0.0, objectif);
    // Goes through LineAmounts like an ordinary cell, so a planned or committed line shows no
    // objective.
    const MontantSet objectifAmounts = modes.LineAmounts(mode, line, objectifCell);
    switch (extra) {
    case kTotalColumn:
        return total;
    case kMoyenneColumn:
        return average;
    case kObjectifColumn:
        return objectifAmounts;
    case kEcartColumn:
        // Average less objective, part by part: -450 against -400 gives -50. When reconciled
        // amounts are hidden, the objective drops out of the gap too.
        return average + (-objectifAmounts);
    default:
        return MontantSet();
    }
}

double QLRAnalysisTable::GetCellValue(std::int16_t row, std::int16_t column, std::int16_t line, RGBColor& color,
                                      std::uint8_t& style, std::uint8_t& justification) {
    const double value = CPTable::GetCellValue(row, column, line, color, style, justification);
    const std::int16_t past = static_cast<std::int16_t>(column - CountDataColumns());
    // With a second resource, whatever lies past the records is emphasised. Otherwise it is extras
    // 1 and 4: columns 13 and 16 of a 12-month period, the average and the objective staying
    // plain.
    const bool emphasised = mAnalysis.GetShape().layout == Layout::kSecondResource
                                ? past > 0
                                : past == kTotalColumn || past == kEcartColumn;
    if (emphasised)
        style = cp_table_style::kBold;
    // Comes after the base call so that the line's colour replaces the one set there.
    LineColor(line, value, color);
    return value;
}

double QLRAnalysisTable::GetRowTotal(std::int16_t index, std::int16_t line, RGBColor& color, std::uint8_t& style,
                                     std::uint8_t& justification) {
    const bool blank = mAnalysis.GetShape().layout == Layout::kMonthsWithObjectifs && index > CountMonths();
    // A blank total skips the base call, so the justification stays as the caller gave it.
    const double value = blank ? 0.0 : CPTable::GetRowTotal(index, line, color, style, justification);
    style = cp_table_style::kBold;
    LineColor(line, value, color);
    return value;
}

// Here, as in GetRowTotal, the index is a column: the names tell the direction of the totals, and
// this one serves the Cumul row.
double QLRAnalysisTable::GetColumnTotal(std::int16_t index, std::int16_t line, RGBColor& color, std::uint8_t& style,
                                        std::uint8_t& justification) {
    const double value =
        index <= CountDataColumns() ? CPTable::GetColumnTotal(index, line, color, style, justification) : 0.0;
    style = cp_table_style::kBold;
    LineColor(line, value, color);
    return value;
}

void QLRAnalysisTable::GetValueTitle(std::int16_t line, StringPtr text, RGBColor& color) {
    mAnalysis.GetModes().LineTitle(mSource.GetFormatGroup(), mAnalysis.GetDisplayMode(), line, text, color);
}

unsigned char QLRAnalysisTable::GetCellFlag(std::int16_t line, RGBColor& color) {
    // The title text is thrown away; the call is made for the colour, which the marker shares.
    Str255 title{};
    GetValueTitle(line, title, color);
    return mAnalysis.GetModes().LineMarker(mAnalysis.GetDisplayMode(), line);
}

QLRAnalysisCellPlace QLRAnalysisTable::GetCellPlace(std::int16_t row, std::int16_t column, std::int16_t line) {
    using Place = QLRAnalysisCellPlace;
    Place place;
    place.row = row;
    place.column = column;
    const std::int16_t rows = CountDataRows();
    CPTableHeader* rowHeader = GetRowHeader();
    const bool rowTotal = rowHeader != nullptr && rowHeader->HasTotal();
    const bool rowCumul = rowHeader != nullptr && rowHeader->HasCumul();
    // With 10 records, Total is row 11 and Cumul row 12, or row 11 when there is no Total. A row
    // past those keeps the default kind, kOther.
    if (row <= rows)
        place.rowKind = Place::Row::kRecord;
    else if (rowTotal && row == rows + 1)
        place.rowKind = Place::Row::kTotal;
    else if (rowCumul && row == rows + 1 + (rowTotal ? 1 : 0))
        place.rowKind = Place::Row::kCumul;
    const std::int16_t data = CountDataColumns();
    CPTableHeader* columnHeader = GetColumnHeader();
    const std::int16_t past = static_cast<std::int16_t>(column - data);
    // Checks what the header really shows before naming an extra: with extras hidden, a 12-month
    // header has 13 entries, so column 14 is kOther.
    if (past <= 0) {
        place.columnKind = Place::Column::kData;
    } else if (columnHeader == nullptr || column > columnHeader->CountEntries()) {
        place.columnKind = Place::Column::kOther;
    } else if (mAnalysis.GetShape().layout == Layout::kSecondResource) {
        place.columnKind = past == 1 && columnHeader->HasTotal() ? Place::Column::kTotal : Place::Column::kOther;
    } else {
        // The order must match that of the extra column numbers, kTotalColumn to kEcartColumn.
        static constexpr Place::Column kExtras[] = {Place::Column::kTotal, Place::Column::kMoyenne,
                                                    Place::Column::kObjectif, Place::Column::kEcart};
        place.columnKind = past <= 4 ? kExtras[past - 1] : Place::Column::kOther;
    }
    const QLRAnalysisModes& modes = mAnalysis.GetModes();
    const std::uint16_t mode = mAnalysis.GetDisplayMode();
    const std::int16_t detailLine = mAnalysis.GetShape().detailsByLine ? line : std::int16_t{0};
    place.statusMask = modes.DetailStatusMask(mode, detailLine, mAnalysis.GetShowPrevu(), mAnalysis.GetShowEngage(),
                                              mAnalysis.GetShowPointe());
    place.side = modes.DetailSide(mode, detailLine);
    place.yearsBack = modes.DetailYearsBack(mode, detailLine);
    place.period = QLRMonthRange::Of(mAnalysis.GetPeriod(), place.yearsBack);
    // A record column or an extra one has no month, so its month and year stay 0.
    if (place.columnKind == Place::Column::kData && mAnalysis.GetShape().layout != Layout::kSecondResource) {
        qlr_analysis::ColumnMonth(mAnalysis.GetPeriod(), column, place.month, place.year);
        // On a line one year back, the column of May 2024 leads to May 2023, in step with the
        // period set above.
        place.year = static_cast<std::uint16_t>(place.year - place.yearsBack);
    }
    return place;
}

void* QLRAnalysisTable::GetCellObject(std::int16_t row, std::int16_t column, std::int16_t line, bool open) {
    // Rows and columns count from 1, so below that no cell exists to detail.
    if (row < 1 || column < 1)
        return nullptr;
    return mSource.MakeCellDetail(GetCellPlace(row, column, line), open);
}

void QLRAnalysisTable::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void*) {
    if (kind == qlr_toto_message::kKind) {
        for (const FollowedTotals& followed : mFollowedTotals) {
            if (&broadcaster != followed.totals)
                continue;
            // A reset invalidates the table whatever numbers were given; another number acts only
            // if it is in the list for these totals.
            if (number == qlr_toto_message::kReset)
                InvalidateAndBroadcast();
            else if (std::find(followed.recomputing.begin(), followed.recomputing.end(), number) !=
                     followed.recomputing.end())
                RecomputeAndBroadcast();
            // The first entry for these totals settles the message, so following the same totals
            // twice does not recompute twice.
            return;
        }
    }
    // Only this analysis's own module counts. Its currency enters the conversion and its shown
    // statuses the sums, so either change makes the computed values out of date.
    if (kind == qlr_module_message::kKind && &broadcaster == static_cast<CPBroadcaster*>(&mAnalysis.GetModule()) &&
        (number == qlr_module_message::kDeviseChanged || number == qlr_module_message::kShowStatusChanged))
        RecomputeAndBroadcast();
}

// ---- Month columns ----

std::int16_t QLRMonthColumns::CountEntries() {
    // Added up in 32 bits and clamped, so a very long period cannot wrap to a negative count.
    // Twelve months with objectives give 12 + 1 + 3 = 16.
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(CountMonths() + 1 + CountShownExtras(), 0, 32767));
}

QLRAnalysisColumns::QLRAnalysisColumns(CPTable& table, QLRAnalysis& analysis)
    : QLRMonthColumns(table, false), mAnalysis(analysis) {}

std::int32_t QLRAnalysisColumns::CountShownExtras() {
    if (!mAnalysis.GetShowExtraColumns())
        return 0;
    return mAnalysis.GetShape().layout == Layout::kMonthsWithObjectifs ? 3 : 1;
}

std::int32_t QLRAnalysisColumns::CountMonths() {
    return mAnalysis.GetPeriod().CountMonths();
}

void QLRAnalysisColumns::GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor& color) {
    const std::int32_t months = mAnalysis.GetPeriod().CountMonths();
    const std::int32_t extra = entry - months;
    text[0] = 0;
    // Total is extra 1, so its test, 0 against the shown extras, passes even when they are hidden.
    // With one shown, extra 2 passes and extra 3 does not. An entry that gets no title there falls
    // back to the base header's name.
    if (entry >= 1 && entry <= months)
        qlr_analysis::MonthColumnTitle(mAnalysis.GetPeriod(), entry, text);
    else if (!qlr_analysis::ObjectifColumnTitle(extra, extra - 1 <= CountShownExtras(), text, style))
        CPTableHeader::GetEntryName(entry, text, style, color);
}
