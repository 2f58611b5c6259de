#pragma once
// What the model objects ask of the totals of an account: the month totals of a category, a
// budget line and a filter, and the amounts budgeted. The account's totals implement it; tests
// use doubles. Months are 1-12; a month with nothing recorded gives zeros.

#include <cstdint>

struct ExtMontantSet;

class QLRTotauxServices {
public:
    virtual ~QLRTotauxServices() = default;

    // The six amounts of the month: expense and income, each planned, committed and reconciled.
    virtual void GetCategoryMonthTotal(std::int16_t categorieID, std::uint16_t month, std::uint16_t year,
                                       ExtMontantSet& total) = 0;
    virtual void GetBudgetMonthTotal(std::int16_t posteID, std::uint16_t month, std::uint16_t year,
                                     ExtMontantSet& total) = 0;
    virtual void GetFilterMonthTotal(std::int16_t filtreID, std::uint16_t month, std::uint16_t year,
                                     ExtMontantSet& total) = 0;

    // The amount budgeted for the line in the month; 0 when none is set.
    virtual double GetBudgetAmount(std::int16_t posteID, std::uint16_t month, std::uint16_t year) = 0;
    virtual void SetBudgetAmount(std::int16_t posteID, std::uint16_t month, std::uint16_t year, double amount) = 0;
};
