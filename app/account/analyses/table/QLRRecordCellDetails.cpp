/*
 * Turns a place in the table into the matching callback of the caller's details: the row kind is
 * tested first, then the column kind, and a pair with no match gives null.
 */
#include "app/account/analyses/table/QLRRecordCellDetails.h"

#include "framework/storage/sets/CPResourceSet.h"

QLRDetailFilter* MakeRecordCellDetail(const QLRAnalysisCellPlace& place, CPResourceSet& records, bool open,
                                      const QLRRecordCellDetails& details) {
    using Place = QLRAnalysisCellPlace;
    const QLRMonthRange& period = place.period;
    const bool month = place.columnKind == Place::Column::kData;
    const bool wholePeriod = place.columnKind == Place::Column::kTotal || place.columnKind == Place::Column::kMoyenne;
    if (place.rowKind == Place::Row::kRecord) {
        const std::int16_t id = records.GetIDAt(place.row, true);
        if (month)
            return details.recordMonth(id, place.month, place.year);
        if (wholePeriod)
            return details.recordMonths(id, period);
        // An objective cell starts the edit and still returns null, as it has no filter to give;
        // when not opened it does nothing.
        if (place.columnKind == Place::Column::kObjectif && open)
            details.editObjectif(id);
        return nullptr;
    }
    if (place.rowKind == Place::Row::kTotal && month)
        return details.allMonth(place.month, place.year);
    if (place.rowKind == Place::Row::kTotal && wholePeriod)
        return details.allMonths(period);
    if (place.rowKind == Place::Row::kCumul && month) {
        // The copy keeps the period's start and ends at this column: in a January to December
        // period, the March cell covers January to March.
        QLRMonthRange toColumn = period;
        toColumn.lastMonth = place.month;
        toColumn.lastYear = place.year;
        return details.allMonths(toColumn);
    }
    return nullptr;
}
