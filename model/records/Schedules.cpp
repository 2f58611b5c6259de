// The schedules that automatic operations and simulations share (AddPeriodToDate steps them),
// and the amount texts of automatic operations.

#include "model/records/OperationRecords.h"

#include "framework/foundation/text/DateText.h"

#include <cstring>

namespace {

// Only these units have the kept day put back after a step. With any other unit, forcing the day
// back would undo part of the move, since a step counted in days is meant to change the day.
bool KeepsDayOfMonth(std::uint8_t unit) {
    return unit == period_unit::kMonths || unit == period_unit::kQuarters || unit == period_unit::kYears;
}

// The day a schedule keeps: its own, or the day of its next date while it has none.
template <class Scheduled>
std::uint16_t ScheduleDay(const Scheduled& r) {
    // A stored day of 0 means that none has been kept yet.
    return r.nextDay != 0 ? r.nextDay : GetCPDateDay(r.next);
}

// Works out a date from r.next without changing the record. The kept day is applied after the
// step: with a kept day of 31 and r.next on 28 February, one month on asks for day 31 of March,
// not 28. A date of 0 is returned as it is.
template <class Scheduled>
CPDate ScheduleDateAfter(const Scheduled& r, std::int32_t count, std::uint8_t unit) {
    const std::uint16_t day = ScheduleDay(r);
    const CPDate date = AddPeriodToDate(r.next, count, unit);
    return KeepsDayOfMonth(unit) && day != 0 && date != 0 ? ChangeCPDateDay(date, day) : date;
}

template <class Scheduled>
void AdvanceSchedule(Scheduled& r) {
    // The day must be stored before r.next is replaced. While nextDay is 0, ScheduleDay reads it
    // from r.next, so in the other order the kept day would come from the stepped date.
    r.nextDay = ScheduleDay(r);
    r.next = ScheduleDateAfter(r, r.periode, r.periodeUnit);
}

template <class Scheduled>
bool ScheduleIsActive(const Scheduled& r) {
    // A next date equal to the limit still counts as active; only a later one ends the schedule.
    if (r.hasDateLimit && CompareCPDates(r.next, r.dateLimit, false) > 0)
        return false;
    // The number limit is exclusive: with a limit of 12, a number of 11 is active and 12 is not.
    return !r.hasNbrLimit || r.number < r.numberLimit;
}

bool MonthBitIn(std::uint32_t filter, std::uint16_t month) {
    // Month 1 is bit 0, so month 3 tests the mask 0x4. The range check comes first because a shift
    // by a negative count, or by 32 or more, is undefined.
    return month >= 1 && month <= 32 && ((filter >> (month - 1)) & 1u) != 0;
}

void SetMonthBitIn(std::uint32_t& filter, std::uint16_t month, bool enabled) {
    // A month outside the range leaves the filter unchanged.
    if (month < 1 || month > 32)
        return;
    const std::uint32_t bit = 1u << (month - 1);
    filter = enabled ? (filter | bit) : (filter & ~bit);
}

}  // namespace

// Automatic operations and simulations keep the same schedule fields.
#define QLR_SCHEDULE_OPERATIONS(Type)                                                          \
    bool Type::IsMonthEnabled(std::uint16_t month) const {                                     \
        return MonthBitIn(monthFilter, month);                                                 \
    }                                                                                          \
    void Type::SetMonthEnabled(std::uint16_t month, bool enabled) {                            \
        std::uint32_t filter = monthFilter;                                                    \
        SetMonthBitIn(filter, month, enabled);                                                 \
        monthFilter = filter;                                                                  \
    }                                                                                          \
    bool Type::IsActive() const {                                                              \
        return ScheduleIsActive(*this);                                                        \
    }                                                                                          \
    void Type::AdvanceNextDate() {                                                             \
        AdvanceSchedule(*this);                                                                \
    }                                                                                          \
    CPDate Type::DateAfter(std::int32_t count, std::uint8_t unit) const {                      \
        return ScheduleDateAfter(*this, count, unit);                                          \
    }

// One macro body serves both types, so a change to it changes both. SetMonthEnabled works on a
// local copy of monthFilter, so that the reference taken by SetMonthBitIn is not bound to the
// record's own field.
QLR_SCHEDULE_OPERATIONS(OperationAuto)
QLR_SCHEDULE_OPERATIONS(Simulation)

bool OperationAuto::IsAmountFormula() const {
    static constexpr char kPlainNumber[] = "-+0123456789 .,";
    // Byte 0 holds the length and the text starts at 1. An empty amount skips the loop and is not
    // a formula.
    for (int i = 1; i <= montant[0]; ++i) {
        // strchr also finds the terminating zero of its string, so a zero character would pass as
        // plain without the first test. "-1 250,00" is plain, while "100*2" stops at the asterisk.
        if (montant[i] == 0 || std::strchr(kPlainNumber, montant[i]) == nullptr)
            return true;
    }
    return false;
}
