#pragma once
// The one table of the analyses: a buffered table whose rows come from a row source (categories,
// allocations, filters, budget lines...) and whose columns are the months of the period with their
// extra columns, or the records of a second resource. The table owns what every analysis shares:
// the three lines a cell may show by display mode, the same months one and two years earlier, the
// "Total" and "Cumul" lines, the averages, objectives and gaps, the rounding and the conversion of
// the figures, their colours and emphasis, and where each cell's detail lies.

#include "app/account/analyses/QLRTableView.h"
#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/core/CPPeriod.h"
#include "framework/lists/CPTable.h"
#include "framework/lists/CPTableHeader.h"
#include "model/records/AmountRecords.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <vector>

class QLRAnalysis;
struct QLRAnalysisLine;
class QLRDetailFilter;
class QLRUserPreferences;

// How an analysis lays its columns out.
enum class QLRAnalysisLayout : std::uint8_t {
    // The months of the period, "Total", then "Moyenne", "Objectif" and "Ecart" while objectives are
    // shown. An average scales the line's amounts; the Total and Cumul rows cover the months only.
    kMonthsWithObjectifs,
    // The months, "Total", then "Moyenne" while averages are shown. An average divides the cell's
    // amounts; the Total row covers every column, the Cumul row the months.
    kMonthsWithAverage,
    // The records of a second resource and its undefined record, then the "Total" the table adds
    // up; the row source gives that column header.
    kSecondResource,
};

// The period (first and last month) of a row, some years earlier.
struct QLRMonthRange {
    std::uint16_t firstMonth = 0;
    std::uint16_t firstYear = 0;
    std::uint16_t lastMonth = 0;
    std::uint16_t lastYear = 0;

    static QLRMonthRange Of(const CPMonthPeriod& period, std::uint16_t yearsBack);
};

// What an analysis is beside its row source and its modes.
struct QLRAnalysisShape {
    QLRAnalysisLayout layout = QLRAnalysisLayout::kMonthsWithObjectifs;
    // The figures are rounded to the group's decimals of results first.
    bool rounded = false;
    // A cell's detail lists what its line shows, rather than the whole cell.
    bool detailsByLine = false;
    // A number of months asked below 1 counts as one month (else it changes nothing).
    bool fewerMonthsIsOne = false;
};

// Where a cell lies, as its detail sees it.
struct QLRAnalysisCellPlace {
    enum class Row : std::uint8_t { kRecord, kTotal, kCumul, kOther };
    enum class Column : std::uint8_t { kData, kTotal, kMoyenne, kObjectif, kEcart, kOther };

    std::int16_t row = 0;
    std::int16_t column = 0;
    Row rowKind = Row::kOther;
    Column columnKind = Column::kOther;
    // The period and, in a month column, the column's month, both moved back by `yearsBack`.
    QLRMonthRange period;
    std::uint16_t month = 0;
    std::uint16_t year = 0;
    // The statuses shown (only the line's own status on a status line), the side (0 expenses, 1
    // income, 2 both) and the years the line looks back; the whole cell's for an analysis whose
    // details do not follow the lines.
    std::uint16_t statusMask = 0;
    std::uint8_t side = 2;
    std::uint16_t yearsBack = 0;
};

// A row as its source gives it to the table: its amounts in each data column (the months of the
// period, or the records of a second resource) with their sum, for the period and for the same
// months one and two years earlier; its monthly objective; its budgeted amounts by month and over
// the period.
class QLRAnalysisRow {
public:
    double objectif = 0.0;
    std::vector<double> budget;
    double budgetSum = 0.0;

    void Clear();
    // One year's cells (0 to 2 years back) from the items of a totals array, each with its
    // `montant`.
    template <typename Item>
    void SetCells(std::uint16_t yearsBack, const CPArray_T<Item>& items, const ExtMontantSet& sum);
    // Each year's cells from `fill` (years back, the period that many years earlier, items, sum):
    // the earlier years only when asked.
    template <typename Item, typename Fill>
    void Gather(const CPMonthPeriod& period, bool earlierYears, Fill fill);
    // The same from a totals' month totals of one id; nothing without totals.
    template <typename Item, typename Totals>
    void GatherMonths(const CPMonthPeriod& period, bool earlierYears, Totals* totals,
                      void (Totals::*get)(std::int16_t, std::uint16_t, std::uint16_t, std::uint16_t, std::uint16_t,
                                          CPArray_T<Item>&, ExtMontantSet&),
                      std::int16_t id);

    // Zero past the row, or for a year not gathered.
    ExtMontantSet GetCell(std::uint16_t yearsBack, std::int16_t column) const;
    ExtMontantSet GetSum(std::uint16_t yearsBack) const;
    double GetBudget(std::int16_t column) const;

private:
    std::vector<ExtMontantSet> mCells[3];
    ExtMontantSet mSums[3];
};

// What an analysis table reads of its rows. The rows themselves, their titles, "Total" and "Cumul"
// are a table header the row source builds over the table (for a second resource, the column
// header too). The table prepares a row, then reads its cells.
class QLRAnalysisRowSource {
public:
    virtual ~QLRAnalysisRowSource() = default;

    // The group whose colours and number format the table shows.
    virtual QLRUserPreferences* GetFormatGroup() = 0;
    // The row's amounts for the period, and for the same months one and two years earlier with
    // `earlierYears`; its objective and budget when it has them.
    virtual void PrepareRow(std::int16_t row, bool earlierYears, QLRAnalysisRow& prepared) = 0;
    // The currency the figures are counted in, which the module converts them from; false when
    // they are shown as counted.
    virtual bool GetFiguresDevise(OSType& devise) = 0;
    // Whether the "Total" column shows each row's own sum rather than the sum of the columns shown:
    // a second resource that shows no column for what has none of it still counts that in the row.
    virtual bool HasOwnRowSums() { return false; }
    // A new detail filter (the caller's) of what lies behind the cell, or none; `open` when the
    // user asked for it in a window.
    virtual QLRDetailFilter* MakeCellDetail(const QLRAnalysisCellPlace& place, bool open) = 0;
    // Whether the cell carries a mark (a note of its own); none here.
    virtual bool HasCellMark(std::int16_t, std::int16_t) { return false; }
};

class QLRAnalysisTable : public CPTable, public CPListener {
public:
    // Buffered, and listening to the analysis's module.
    QLRAnalysisTable(QLRAnalysis& analysis, QLRAnalysisRowSource& source);

    // Also listens to that broadcaster (none: nothing).
    void Follow(CPBroadcaster* broadcaster);
    // Follows the totals the rows are read from (none: nothing): their reset ('TOTO' 1) invalidates
    // the table, the numbers given recompute it.
    void FollowTotals(CPBroadcaster* totals, std::initializer_list<std::int32_t> recomputing);

    // The months of the period, or the second resource's own entries.
    std::int16_t CountDataColumns();
    // The row header's own entries.
    std::int16_t CountDataRows();

    void GetDefaultFormat(std::int16_t& decimals, bool& grouping) override;
    // The value, emphasised in the "Total" and "Ecart" columns, coloured by its line.
    double GetCellValue(std::int16_t row, std::int16_t column, std::int16_t line, RGBColor& color,
                        std::uint8_t& style, std::uint8_t& justification) override;
    // The "Total" row, emphasised and coloured; blank past the months in the objectives layout.
    double GetRowTotal(std::int16_t index, std::int16_t line, RGBColor& color, std::uint8_t& style,
                       std::uint8_t& justification) override;
    // The "Cumul" row over the data columns only: a running sum past them would count them twice.
    double GetColumnTotal(std::int16_t index, std::int16_t line, RGBColor& color, std::uint8_t& style,
                          std::uint8_t& justification) override;
    void GetValueTitle(std::int16_t line, StringPtr text, RGBColor& color) override;
    unsigned char GetCellFlag(std::int16_t line, RGBColor& color) override;
    void PrepareRow(std::int16_t row) override;
    // The row source's mark of the cell.
    bool TestCell(std::int16_t row, std::int16_t column) override { return mSource.HasCellMark(row, column); }
    double ComputeCell(std::int16_t row, std::int16_t column, std::int16_t line, RGBColor& color, std::uint8_t& style,
                       std::uint8_t& justification) override;
    double ComputeRowTotal(std::int16_t, std::int16_t, RGBColor&, std::uint8_t&, std::uint8_t&) override {
        return 0.0;
    }
    double ComputeColumnTotal(std::int16_t, std::int16_t, RGBColor&, std::uint8_t&, std::uint8_t&) override {
        return 0.0;
    }
    // The row source's detail of the cell (a QLRDetailFilter the caller owns), or none.
    void* GetCellObject(std::int16_t row, std::int16_t column, std::int16_t line, bool open) override;
    // Where the cell lies, for its detail.
    QLRAnalysisCellPlace GetCellPlace(std::int16_t row, std::int16_t column, std::int16_t line);
    // With rows of their own sums: each row's sum kept, then written in the "Total" column, whose
    // own total adds them up.
    void FinishRow(std::int16_t row) override;
    void ComputeTotals(std::int16_t rowDataCount, bool rowTotal, bool rowCumul, std::int16_t columnDataCount,
                       bool columnTotal, bool columnCumul) override;
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

private:
    std::int16_t CountMonths() const;
    struct FollowedTotals {
        CPBroadcaster* totals;
        std::vector<std::int32_t> recomputing;
    };

    // The planned, committed and reconciled parts of a line past the months.
    MontantSet ExtraColumnAmounts(std::int16_t extra, std::int16_t line, double& budget);
    // The parts of the shown statuses added together.
    double ShownAmount(const MontantSet& amounts);
    // A line's value of those parts: the budget's lines, the rounding and the conversion applied.
    double LineValue(const QLRAnalysisLine& content, const MontantSet& amounts, double budget);
    void LineColor(std::int16_t line, double value, RGBColor& color);

    QLRAnalysis& mAnalysis;
    QLRAnalysisRowSource& mSource;
    QLRTableBuffer mBuffer;
    QLRAnalysisRow mRow;
    std::vector<FollowedTotals> mFollowedTotals;
    OSType mRowDevise = 0;
    bool mRowConverted = false;
    // The rows' own sums by row, a value a line.
    std::map<std::int16_t, std::array<double, 3>> mRowSums;
};

// Columns of months, then "Total" and the columns after it. Only the months are the header's own
// entries: a chart of a row plots them, not the total beside them.
class QLRMonthColumns : public CPTableHeader {
public:
    using CPTableHeader::CPTableHeader;
    std::int32_t CountOwnEntries() override { return CountMonths(); }
    std::int16_t CountEntries() override;

protected:
    virtual std::int32_t CountMonths() = 0;
    // The columns after "Total" while they are shown.
    virtual std::int32_t CountShownExtras() = 0;
};

// One column a month of the period ("Mai 24"), "Total", then the extra columns while they are
// shown: "Moyenne", "Objectif" and "Ecart" with objectives, "Moyenne" alone with averages.
class QLRAnalysisColumns : public QLRMonthColumns {
public:
    QLRAnalysisColumns(CPTable& table, QLRAnalysis& analysis);
    void GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor& color) override;

private:
    std::int32_t CountMonths() override;
    std::int32_t CountShownExtras() override;

    QLRAnalysis& mAnalysis;
};

template <typename Item>
void QLRAnalysisRow::SetCells(std::uint16_t yearsBack, const CPArray_T<Item>& items, const ExtMontantSet& sum) {
    std::vector<ExtMontantSet>& cells = mCells[yearsBack];
    cells.clear();
    for (std::uint32_t index = 1; index <= items.GetCount(); ++index) {
        Item item{};
        items.GetItem(index, item);
        cells.push_back(item.montant);
    }
    mSums[yearsBack] = sum;
}

template <typename Item, typename Fill>
void QLRAnalysisRow::Gather(const CPMonthPeriod& period, bool earlierYears, Fill fill) {
    // Room for the period's months from the start: the array is emptied for each year, and one
    // grown by a few items would give its room back and take it again every time.
    CPArray_T<Item> items(static_cast<std::uint32_t>(std::max<std::int32_t>(5, period.CountMonths())));
    for (std::uint16_t back = 0; back < (earlierYears ? 3 : 1); ++back) {
        items.RemoveAll();
        ExtMontantSet sum;
        fill(back, QLRMonthRange::Of(period, back), items, sum);
        SetCells(back, items, sum);
    }
}

template <typename Item, typename Totals>
void QLRAnalysisRow::GatherMonths(const CPMonthPeriod& period, bool earlierYears, Totals* totals,
                                  void (Totals::*get)(std::int16_t, std::uint16_t, std::uint16_t, std::uint16_t,
                                                      std::uint16_t, CPArray_T<Item>&, ExtMontantSet&),
                                  std::int16_t id) {
    Gather<Item>(period, earlierYears,
                 [&](std::uint16_t, const QLRMonthRange& months, CPArray_T<Item>& items, ExtMontantSet& sum) {
                     if (totals != nullptr)
                         (totals->*get)(id, months.firstMonth, months.firstYear, months.lastMonth, months.lastYear,
                                        items, sum);
                 });
}
