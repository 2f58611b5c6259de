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

#include <cstdint>
#include <initializer_list>

class QLRAnalysis;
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

// What a message the table hears asks of it.
enum class QLRAnalysisChange : std::uint8_t { kNone, kInvalidate, kRecompute, kRowsChanged };

// What a totals' message asks: a reset ('TOTO' 1) invalidates, the numbers given recompute.
QLRAnalysisChange QLRAnalysisTotalsChange(OSType kind, std::int32_t number,
                                          std::initializer_list<std::int32_t> recomputing);

// The period (first and last month) of a row, some years earlier.
struct QLRMonthRange {
    std::uint16_t firstMonth = 0;
    std::uint16_t firstYear = 0;
    std::uint16_t lastMonth = 0;
    std::uint16_t lastYear = 0;

    static QLRMonthRange Of(const CPMonthPeriod& period, std::uint16_t yearsBack);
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
    // income, 2 both) and the years the line looks back; the whole cell's for a row source whose
    // details do not follow the lines.
    std::uint16_t statusMask = 0;
    std::uint8_t side = 2;
    std::uint16_t yearsBack = 0;
};

// What an analysis table reads of its rows. The rows themselves, their titles, "Total" and "Cumul"
// are a table header the row source builds over the table (for a second resource, the column
// header too). The table prepares a row, then reads its cells.
class QLRAnalysisRowSource {
public:
    virtual ~QLRAnalysisRowSource() = default;

    // The group whose colours and number format the table shows.
    virtual QLRUserPreferences* GetFormatGroup() = 0;
    // Gathers what the row's cells read: the period's, and the same months one and two years
    // earlier with `earlierYears`.
    virtual void PrepareRow(std::int16_t row, bool earlierYears) = 0;
    // The prepared row's amounts in a data column (a month of the period, or a record of the
    // second resource), `yearsBack` years earlier; zero past the row.
    virtual ExtMontantSet GetRowCell(std::uint16_t yearsBack, std::int16_t column) = 0;
    // The prepared row's amounts over every data column.
    virtual ExtMontantSet GetRowSum(std::uint16_t yearsBack) = 0;
    // The prepared row's monthly objective; none here.
    virtual double GetRowObjectif() { return 0.0; }
    // The prepared row's budgeted amount in a month column, and over the period; none here.
    virtual double GetRowBudget(std::int16_t) { return 0.0; }
    virtual double GetRowBudgetSum() { return 0.0; }
    // The currency the figures are counted in, which the module converts them from; false when
    // they are shown as counted.
    virtual bool GetFiguresDevise(OSType& devise) = 0;
    // Whether the figures are rounded to the group's decimals of results first.
    virtual bool RoundsFigures() = 0;
    // Whether a cell's detail lists what its line shows, rather than the whole cell.
    virtual bool DetailsFollowLines() = 0;
    // A new detail filter (the caller's) of what lies behind the cell, or none; `open` when the
    // user asked for it in a window.
    virtual QLRDetailFilter* MakeCellDetail(const QLRAnalysisCellPlace& place, bool open) = 0;
    // What a message from a broadcaster the table follows means for it (the module's currency and
    // shown statuses are the table's own concern).
    virtual QLRAnalysisChange GetTableChange(CPBroadcaster& broadcaster, OSType kind, std::int32_t number) = 0;
};

class QLRAnalysisTable : public CPTable, public CPListener {
public:
    // Buffered, and listening to the analysis's module.
    QLRAnalysisTable(QLRAnalysis& analysis, QLRAnalysisRowSource& source);

    // Also listens to that broadcaster (none: nothing), whose messages the row source reads.
    void Follow(CPBroadcaster* broadcaster);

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
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

private:
    std::int16_t CountMonths() const;
    // The planned, committed and reconciled parts of a line past the months.
    MontantSet ExtraColumnAmounts(std::int16_t extra, std::int16_t line, double& budget);
    // The parts of the shown statuses added together.
    double ShownAmount(const MontantSet& amounts);
    void LineColor(std::int16_t line, double value, RGBColor& color);

    QLRAnalysis& mAnalysis;
    QLRAnalysisRowSource& mSource;
    QLRTableBuffer mBuffer;
    OSType mRowDevise = 0;
    bool mRowConverted = false;
};

// One column a month of the period ("Mai 24"), "Total", then the extra columns while they are
// shown: "Moyenne", "Objectif" and "Ecart" with objectives, "Moyenne" alone with averages.
class QLRAnalysisColumns : public CPTableHeader {
public:
    QLRAnalysisColumns(CPTable& table, QLRAnalysis& analysis);
    std::int32_t CountOwnEntries() override;
    void GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor& color) override;

private:
    // The extra columns after "Total" while they are shown.
    std::int32_t CountShownExtras();

    QLRAnalysis& mAnalysis;
};

// A prepared row of month cells (or of a second resource's cells): one array of items (a key, then
// an ExtMontantSet `montant`) for the period and for the same months one and two years earlier,
// each with its sum.
template <typename Item>
class QLRAnalysisRowCells_T {
public:
    // `fill` (years back, the period that many years earlier, items, sum) fills one year; the
    // earlier years only when asked, left empty otherwise.
    template <typename Fill>
    void Gather(const CPMonthPeriod& period, bool earlierYears, Fill fill) {
        for (std::uint16_t back = 0; back < 3; ++back) {
            mCells[back].RemoveAll();
            mSums[back].Clear();
            if (back == 0 || earlierYears)
                fill(back, QLRMonthRange::Of(period, back), mCells[back], mSums[back]);
        }
    }
    ExtMontantSet GetCell(std::uint16_t yearsBack, std::int16_t column) const {
        Item item{};
        if (yearsBack < 3 && column >= 1 && static_cast<std::uint32_t>(column) <= mCells[yearsBack].GetCount())
            mCells[yearsBack].GetItem(static_cast<std::uint32_t>(column), item);
        return item.montant;
    }
    ExtMontantSet GetSum(std::uint16_t yearsBack) const { return yearsBack < 3 ? mSums[yearsBack] : ExtMontantSet(); }

private:
    CPArray_T<Item> mCells[3]{CPArray_T<Item>(5), CPArray_T<Item>(5), CPArray_T<Item>(5)};
    ExtMontantSet mSums[3];
};
