// Depreciation of a fixed asset by fiscal year: straight-line, or declining balance under the
// French coefficients; pro-rata of the first year, disposal, and the 360-day option.

#include "model/records/CompanyRecords.h"

#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/DateText.h"
#include "model/context/QLRUserServices.h"
#include "model/records/OperationRecords.h"
#include "model/records/ViewPreferenceRecords.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::uint8_t kStraightLine = 1;
constexpr std::uint8_t kDeclining = 2;
constexpr CPDate kDay = 86400;
// More fiscal years than dates can hold: a loop that gets this far has met damaged dates.
constexpr int kMaxFiscalYears = 200;

// Every date is compared at noon of its day.
CPDate Noon(CPDate date) {
    return MakeCPDate(GetCPDateDay(date), GetCPDateMonth(date), GetCPDateYear(date));
}

CPDate DayBefore(CPDate date) {
    return date >= kDay ? AddDaysToCPDate(date, -1) : 0;
}

std::int32_t MonthsInclusive(CPDate from, CPDate to) {
    return (GetCPDateMonth(to) - GetCPDateMonth(from)) + 12 * (GetCPDateYear(to) - GetCPDateYear(from)) + 1;
}

std::int32_t DaysInclusive(CPDate from, CPDate to) {
    return DaysBetweenCPDates(from, to) + 1;
}

CPDate AddMonths(CPDate date, std::int32_t months) {
    return AddPeriodToDate(date, months, period_unit::kMonths);
}

CPDate ShiftYear(CPDate date, std::int32_t years) {
    return ChangeCPDateYear(date, static_cast<std::uint16_t>(GetCPDateYear(date) + years));
}

// Amounts at the current group's decimals; with no group open, the display settings' default.
class AmountRounding {
public:
    AmountRounding() {
        QLRUserServices* group = GetCurrentUserPreferences();
        mDecimals = group != nullptr ? group->GetDecimales() : QLRStdUserPrefs().decimales;
    }
    double operator()(double amount) const { return RoundDouble(mDecimals, amount); }

private:
    int mDecimals;
};

struct FiscalYear {
    CPDate start;
    CPDate end;
};

// The fiscal year holding `start`, its last day having the day and month of `fiscalYearEnd`.
FiscalYear FiscalYearOf(CPDate start, CPDate fiscalYearEnd) {
    CPDate end = ChangeCPDateYear(fiscalYearEnd, GetCPDateYear(start));
    if (end < start)
        end = ChangeCPDateYear(fiscalYearEnd, static_cast<std::uint16_t>(GetCPDateYear(start) + 1));
    return {AddDaysToCPDate(ShiftYear(end, -1), 1), end};
}

FiscalYear NextFiscalYear(const FiscalYear& year) {
    return {ShiftYear(year.start, 1), ShiftYear(year.end, 1)};
}

struct Figures {
    double annuity = 0.0;
    double earlier = 0.0;
    double remaining = 0.0;
};

// What both methods read: the span (P0, P1), the period end R and the last day of use D1.
struct DepreciationRun {
    const Immobilisation& asset;
    AmountRounding round;
    double base;
    double rate;
    // S, and the fiscal year that holds it.
    CPDate start;
    FiscalYear firstYear;
    CPDate spanStart;
    CPDate spanEnd;
    CPDate periodEnd;
    bool disposed;
    CPDate lastDayOfUse;

    // The asked year's figures once its fiscal year is reached; all 0 once the depreciation is
    // over or the asset gone. Nothing yet: false.
    bool Settle(const FiscalYear& year, double annuity, double valueAfter, Figures& figures) const {
        if (year.end >= periodEnd) {
            figures = {annuity, round(base - valueAfter - annuity), valueAfter};
            return true;
        }
        if ((disposed && year.end >= lastDayOfUse) || year.end >= spanEnd) {
            figures = {};
            return true;
        }
        return false;
    }
};

// First-year share in a 360-day year of 30-day months: the whole months from `from`, then the
// days left to `to`, a stretch of 30 days or more counting 31.
double Fraction360(CPDate from, CPDate to) {
    std::int32_t months = 1;
    while (months < 12 * kMaxFiscalYears && AddMonths(from, months) < to)
        ++months;
    --months;
    std::int32_t days = DaysInclusive(AddMonths(from, months), to);
    if (days >= 30)
        days = 31;
    return (30.0 * months + days) / 360.0;
}

// Each year takes its share of the base at the full rate: whole years in full, a partial year by
// its days over 365, or with the 360-day option by the first year's share and its complement;
// the last year of the span takes the rest.
bool StraightLine(const DepreciationRun& run, Figures& figures) {
    double value = run.base;
    double firstFraction = 0.0;
    FiscalYear year = run.firstYear;
    for (int k = 1; k <= kMaxFiscalYears; ++k, year = NextFiscalYear(year)) {
        CPDate use = std::min({run.periodEnd, run.spanEnd, year.end});
        if (run.disposed && run.lastDayOfUse < use)
            use = run.lastDayOfUse;
        double fraction = 1.0;
        if (year.start < run.spanStart || use != year.end) {
            const CPDate from = std::max(run.spanStart, year.start);
            if (!run.asset.calcul360)
                fraction = DaysInclusive(from, use) / 365.0;
            else if (k == 1)
                fraction = firstFraction = Fraction360(from, use);
            else
                fraction = 1.0 - firstFraction;
        }
        double annuity = run.round(fraction * run.base * run.rate / 100.0);
        if (use < run.spanEnd) {
            value = run.round(value - annuity);
        } else {
            // The year the depreciation ends takes what is left: day counts over 365 may not
            // add up to the base to the cent, or at all across a 29 February.
            annuity = value;
            value = 0.0;
        }
        if (run.Settle(year, annuity, value, figures))
            return true;
    }
    return false;
}

// The first year takes the months from the start month to the year's end; each later year the
// rate on the value left, until the straight-line share of the years left is larger: from then
// on that share, the last year taking what is left. A year cut short keeps the share of its
// months and gives the rest back to the value.
bool Declining(const DepreciationRun& run, Figures& figures) {
    const std::int32_t years = run.asset.duree / 12;
    double value = run.base;
    FiscalYear year = run.firstYear;
    for (int k = 1; k <= kMaxFiscalYears; ++k, year = NextFiscalYear(year)) {
        double annuity = 0.0;
        if (k == 1) {
            const std::int32_t months = MonthsInclusive(run.start, year.end);
            annuity = run.round(run.base * months / 12.0 * run.rate / 100.0);
            value = run.round(run.base - annuity);
        } else {
            annuity = run.round(value * run.rate / 100.0);
            const std::int32_t yearsLeft = years - k + 1;
            if (value / yearsLeft <= annuity) {
                value = run.round(value - annuity);
            } else if (k >= years) {
                annuity = run.round(value);
                value = 0.0;
            } else {
                annuity = run.round(value / yearsLeft);
                value = run.round(value - annuity);
            }
        }
        CPDate use = std::min(run.spanEnd, year.end);
        if (run.disposed && run.lastDayOfUse < year.end)
            use = run.lastDayOfUse;
        else if (run.periodEnd < year.end)
            use = run.periodEnd;
        if (run.spanStart > year.start || use < year.end) {
            const std::int32_t months = MonthsInclusive(std::max(run.spanStart, year.start), use);
            const double givenBack = run.round(annuity * (12 - months) / 12.0);
            annuity = run.round(annuity - givenBack);
            value = run.round(value + givenBack);
        }
        if (run.Settle(year, annuity, value, figures))
            return true;
    }
    return false;
}

}  // namespace

double Immobilisation::GetBase() const {
    return montantAchat * pourcentagePro / 100.0;
}

double Immobilisation::GetCessionBase() const {
    return montantCession * pourcentagePro / 100.0;
}

double Immobilisation::GetAnnualRate() const {
    double rate = duree < 1 ? 100.0 : 100.0 / (duree / 12.0);
    if (type == kDeclining)
        rate *= GetDecliningCoefficient();
    return rate;
}

// The French coefficients by purchase date, for 36-59 months, the middle band and the upper band.
double Immobilisation::GetDecliningCoefficient() const {
    if (duree < 36)
        return 1.0;
    const CPDate purchase = Noon(dateAchat);
    struct Band {
        std::int32_t upperFrom;
        double coefficients[3];
    };
    Band band{80, {1.25, 1.75, 2.25}};
    if (purchase >= MakeCPDate(1, 2, 1996) && purchase <= MakeCPDate(31, 1, 1997))
        band = {73, {2.5, 3.0, 3.5}};
    else if (purchase < MakeCPDate(1, 1, 2001))
        band = {80, {1.5, 2.0, 2.5}};
    if (duree < 60)
        return band.coefficients[0];
    return duree < band.upperFrom ? band.coefficients[1] : band.coefficients[2];
}

CPDate Immobilisation::GetDepreciationStart() const {
    switch (type) {
    case kStraightLine:
        return Noon(dateAchat);
    case kDeclining:
        return MakeCPDate(1, GetCPDateMonth(dateAchat), GetCPDateYear(dateAchat));
    default:
        return 0;
    }
}

void Immobilisation::GetDepreciationSpan(CPDate fiscalYearEnd, CPDate& start, CPDate& end) const {
    if (type != kStraightLine && type != kDeclining)
        return;
    const CPDate purchase = Noon(dateAchat);
    CPDate first = purchase;
    if (type == kDeclining) {
        // The first day of the fiscal year that holds the purchase.
        const CPDate fiscalYearStart = AddDaysToCPDate(ShiftYear(Noon(fiscalYearEnd), -1), 1);
        first = MakeCPDate(GetCPDateDay(fiscalYearStart), GetCPDateMonth(fiscalYearStart), GetCPDateYear(purchase));
        if (first > purchase)
            first = ShiftYear(first, -1);
    }
    start = first;
    end = AddDaysToCPDate(AddMonths(first, duree), -1);
}

bool Immobilisation::ComputeYear(CPDate periodEnd, CPDate fiscalYearEnd, double& annuity, double& earlier,
                                 double& remaining) const {
    if (type != kStraightLine && type != kDeclining)
        return false;
    const AmountRounding round;
    const CPDate start = GetDepreciationStart();
    DepreciationRun run{*this,
                        round,
                        round(GetBase()),
                        GetAnnualRate(),
                        start,
                        FiscalYearOf(start, Noon(fiscalYearEnd)),
                        0,
                        0,
                        Noon(periodEnd),
                        sortie != 0,
                        sortie != 0 ? DayBefore(Noon(dateSortie)) : 0};
    GetDepreciationSpan(fiscalYearEnd, run.spanStart, run.spanEnd);
    if (run.spanStart > run.periodEnd)
        return false;
    Figures figures;
    if (duree == 0) {
        figures = {run.base, 0.0, 0.0};
    } else if (run.periodEnd == run.spanStart) {
        figures = {0.0, 0.0, run.base};
    } else if (!(type == kStraightLine ? StraightLine(run, figures) : Declining(run, figures))) {
        return false;
    }
    annuity = figures.annuity;
    earlier = figures.earlier;
    remaining = figures.remaining;
    return true;
}
