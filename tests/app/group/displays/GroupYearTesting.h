#pragma once
// The sample joinery's year of operations for the group's month tables: the twelve months from
// its first operation's, written into a module's stored settings, and every account of the group
// counted by a module.

#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPPeriod.h"
#include "framework/foundation/text/DateText.h"
#include "model/records/OperationRecords.h"

#include <gtest/gtest.h>

namespace testing_group_year {

// The twelve months from the month of the first account's first operation.
inline CPMonthPeriod YearOfOperations(QLRUserPreferences& group) {
    Operation first;
    std::uint32_t position = 0;
    EXPECT_TRUE(group.TakeCompte(1)->FirstOperation(first, position));
    CPMonthPeriod period(GetCPDateMonth(first.date), GetCPDateYear(first.date), GetCPDateMonth(first.date),
                         GetCPDateYear(first.date));
    period.SetMonthCount(12);
    return period;
}

// The settings read through `get`, their period set to that year, written through `set`.
template <typename Prefs, typename Get, typename Set>
void StoreYear(QLRUserPreferences& group, Get get, Set set) {
    Prefs prefs;
    get(prefs);
    const CPMonthPeriod year = YearOfOperations(group);
    prefs.period.begin = year.GetStartDate();
    prefs.period.end = year.GetEndDate();
    set(prefs);
}

inline void CountEveryAccount(QLRUserPreferences& group, std::int16_t moduleNumber) {
    for (std::int32_t position = 1; position <= group.CountComptes(); ++position)
        group.SetCompteInModule(position, moduleNumber, true);
}

}  // namespace testing_group_year
