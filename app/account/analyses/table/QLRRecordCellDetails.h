#pragma once
// Where the cells of an analysis of records by month lead: a record's month or whole period, every
// record's month, every record's whole period (Total row) or months up to a column (Cumul row); a
// record's objective cell, when opened, edits the objective. The analysis says how each filter is
// made.

#include "app/account/analyses/table/QLRAnalysisTable.h"

#include <cstdint>
#include <functional>

class CPResourceSet;
class QLRDetailFilter;

struct QLRRecordCellDetails {
    std::function<QLRDetailFilter*(std::int16_t id, std::uint16_t month, std::uint16_t year)> recordMonth;
    std::function<QLRDetailFilter*(std::int16_t id, const QLRMonthRange& months)> recordMonths;
    std::function<QLRDetailFilter*(std::uint16_t month, std::uint16_t year)> allMonth;
    std::function<QLRDetailFilter*(const QLRMonthRange& months)> allMonths;
    std::function<void(std::int16_t id)> editObjectif;
};

// The record of a row is the set's at that place in its index order. None for another cell.
QLRDetailFilter* MakeRecordCellDetail(const QLRAnalysisCellPlace& place, CPResourceSet& records, bool open,
                                      const QLRRecordCellDetails& details);
