/*
 * Works out loan figures in closed form and builds searches and a schedule on top of them.
 * ComputeLoan goes from capital to instalment, and ComputeLoanCapital runs the same formulas
 * backwards; both turn yearly rates into monthly ones, then choose a formula by kind, rate case
 * and insurance mode. The summary, the schedule and the two searches call ComputeLoan, so a change
 * to its formulas reaches them, while ComputeLoanCapital must be changed by hand to stay its
 * inverse. ComputeFees stands apart and uses none of the loan code. Nothing is kept between calls.
 */
#include "app/exchange/accounting/LoanComputations.h"

#include "framework/foundation/core/SystemHelpers.h"

#include <algorithm>
#include <cmath>

namespace {

// One tolerance for amounts and rates alike: a capital, an instalment or a yearly rate under it
// counts as zero.
constexpr double kLoanLimit = 0.0001;
constexpr std::uint32_t kLongestLoan = 480;

// The monthly figures of a loan's inputs.
struct LoanRates {
    double r = 0.0;   // interest
    double ri = 0.0;  // insurance rate, modes 1 and 2
    double A = 0.0;   // insurance amount, mode 3
    double R = 0.0;   // yearly interest rate, 0 when negative
};

// The insurance input has two meanings: a yearly rate divided by 12 for modes 1 and 2, a monthly
// amount taken as it is for mode 3. A negative yearly rate leaves r and ri at 0, so such a loan is
// computed at a zero rate and without any insurance rate.
LoanRates MonthlyRates(std::int32_t mode, double yearlyRate, double insurance) {
    LoanRates rates;
    rates.R = std::max(yearlyRate, 0.0);
    if (yearlyRate >= 0.0) {
        rates.r = yearlyRate / 12.0;
        rates.ri = insurance / 12.0;
    }
    if (mode == 3)
        rates.A = std::max(insurance, 0.0);
    return rates;
}

// Folds unknown modes into 0, so that the tests on mode 0 below cover each case without insurance.
std::int32_t KnownMode(std::int32_t mode) {
    return mode >= 1 && mode <= 3 ? mode : 0;
}

// The constant instalment factor over n months; 1 / n at a zero rate, its limit.
double PaymentFactor(double x, std::uint32_t n) {
    if (x == 0.0)
        return 1.0 / n;
    // With a negative period count annuity is (1 - (1 + x)^n) / x, a negative number, hence the
    // leading minus. For x = 0.01 and n = 12: 1.126825 / 12.6825 = 0.08885, so 1000 is repaid by
    // 88.85 a month.
    return -compound(x, n) / annuity(x, -static_cast<double>(n));
}

enum class LoanCase { kZeroRate, kPositiveRate, kNone };

// Chooses between the formulas that divide by a rate and those that can't. The yearly rate is
// compared, not the monthly one.
LoanCase CaseOf(double amount, std::uint32_t n, double R) {
    if (amount > kLoanLimit && n != 0 && R < kLoanLimit)
        return LoanCase::kZeroRate;
    if (amount > kLoanLimit && R > kLoanLimit)
        return LoanCase::kPositiveRate;
    return LoanCase::kNone;
}

}  // namespace

double compound(double rate, double periods) {
    return std::pow(1.0 + rate, periods);
}

double annuity(double rate, double periods) {
    return (1.0 - std::pow(1.0 + rate, -periods)) / rate;
}

bool ComputeLoan(std::int32_t kind, std::uint32_t months, std::int32_t insuranceMode, double& instalment,
                 double& total, double& interest, double& insuranceTotal, double capital, double yearlyRate,
                 double insurance) {
    const double C = std::max(capital, 0.0);
    // These two early answers come before the kind is checked, so a zero capital or a zero
    // duration succeeds for any kind. The second also keeps n from being 0 in the divisions below.
    if (C < kLoanLimit) {
        instalment = total = interest = insuranceTotal = 0.0;
        return true;
    }
    if (months == 0) {
        instalment = total = C;
        interest = insuranceTotal = 0.0;
        return true;
    }
    const LoanRates m = MonthlyRates(insuranceMode, yearlyRate, insurance);
    const LoanCase loanCase = CaseOf(C, months, m.R);
    // The only failure, and it comes before the first write: on false the four outputs still hold
    // the caller's values.
    if (loanCase == LoanCase::kNone || (kind != 1 && kind != 2))
        return false;
    const double n = months;
    const std::int32_t mode = KnownMode(insuranceMode);
    double P = 0.0;
    double I = 0.0;
    // Constant instalments at a zero rate. In mode 1, with C = 1200, n = 12 and ri = 0.001, P =
    // 1200 * 1.012 / 12 = 101.2, the total is 1214.4 and the insurance 14.4.
    if (kind == 1 && loanCase == LoanCase::kZeroRate) {
        switch (mode) {
        case 1: P = C * (1.0 + n * m.ri) / n; break;
        case 2: P = C * PaymentFactor(m.ri, months); break;
        case 3: P = C / n + m.A; break;
        default: P = C / n; break;
        }
        // Without insurance the total is the capital itself, not P * n, which could differ from it
        // by a rounding.
        total = mode == 0 ? C : P * n;
        I = mode == 0 ? 0.0 : total - C;
        interest = 0.0;
    } else if (kind == 1) {
        const double pf = PaymentFactor(m.r, months);
        switch (mode) {
        case 1: P = C * (m.ri + pf); I = C * m.ri * n; break;
        case 2: P = C * PaymentFactor(m.r + m.ri, months); I = n * (P - C * pf); break;
        case 3: P = C * pf + m.A; I = m.A * n; break;
        default: P = C * pf; I = 0.0; break;
        }
        total = P * n;
        interest = total - C - I;
    } else if (loanCase == LoanCase::kZeroRate) {
        // Kind 2 leaves the capital whole until the end, so a rate on the initial capital and a
        // rate added to the interest give the same amount, and modes 1 and 2 share a formula here
        // and below.
        switch (mode) {
        case 1:
        case 2: P = C * m.ri; total = P * n + C; I = P * n; break;
        case 3: P = m.A; total = m.A * n + C; I = m.A * n; break;
        default: P = 0.0; total = C; I = 0.0; break;
        }
        interest = 0.0;
    } else {
        // For C = 10000, r = 0.005, n = 12 and no insurance, P = 50, the total is 50 * 12 + 10000
        // = 10600 and the interest 600.
        switch (mode) {
        case 1:
        case 2: P = C * (m.r + m.ri); I = C * m.ri * n; break;
        case 3: P = C * m.r + m.A; I = m.A * n; break;
        default: P = C * m.r; I = 0.0; break;
        }
        total = P * n + C;
        interest = total - C - I;
    }
    instalment = P;
    insuranceTotal = I;
    return true;
}

bool ComputeLoanSummary(std::int32_t kind, std::uint32_t months, std::int32_t insuranceMode, LoanSummary& summary,
                        double capital, double yearlyRate, double insurance) {
    // The inputs are stored before anything is computed, so a false answer still leaves them in
    // the summary. Kind and mode are narrowed to bytes only for storage; the computations use the
    // full values.
    summary = LoanSummary{};
    summary.capital = capital;
    summary.kind = static_cast<std::uint8_t>(kind);
    summary.yearlyRate = yearlyRate;
    summary.months = months;
    summary.insuranceMode = static_cast<std::uint8_t>(insuranceMode);
    summary.insurance = insurance;
    double interest = 0.0;
    double insuranceTotal = 0.0;
    // A first run without insurance gives the reference figures, a second the insured ones. The
    // interest and insurance of the first are dropped, and the monthly cost of the insurance is
    // the difference between the two instalments.
    if (!ComputeLoan(kind, months, 0, summary.instalmentWithoutInsurance, summary.totalWithoutInsurance, interest,
                     insuranceTotal, capital, yearlyRate, 0.0))
        return false;
    if (!ComputeLoan(kind, months, insuranceMode, summary.instalmentWithInsurance, summary.totalWithInsurance,
                     summary.interestTotal, summary.insuranceTotal, capital, yearlyRate, insurance))
        return false;
    summary.monthlyInsuranceCost = summary.instalmentWithInsurance - summary.instalmentWithoutInsurance;
    return true;
}

bool FindLoanDuration(std::int32_t kind, std::int32_t insuranceMode, std::uint32_t& months, double& instalment,
                      double& total, double& interest, double& insuranceTotal, double capital, double yearlyRate,
                      double targetInstalment, double insurance) {
    // Both sides are rounded before they are compared, so an instalment slightly above the target
    // can still be accepted.
    const double target = RoundDouble(0, targetInstalment);
    // Durations are tried upwards, so the first that fits is the shortest. At a zero rate without
    // insurance, 1000 with a target of 300 gives 1000, 500, 333.33, then 250: 4 months. For kind 2
    // the instalment doesn't depend on n, so the answer is 1 month or none.
    for (std::uint32_t n = 1; n <= kLongestLoan; ++n) {
        double P = 0.0, T = 0.0, In = 0.0, I = 0.0;
        if (!ComputeLoan(kind, n, insuranceMode, P, T, In, I, capital, yearlyRate, insurance))
            continue;
        if (RoundDouble(0, P) <= target) {
            months = n;
            // Computed again straight into the caller's outputs, which stay untouched while the
            // search fails.
            return ComputeLoan(kind, n, insuranceMode, instalment, total, interest, insuranceTotal, capital,
                               yearlyRate, insurance);
        }
    }
    return false;
}

bool ComputeLoanCapital(std::int32_t kind, std::uint32_t months, std::int32_t insuranceMode, double& capital,
                        double& total, double& interest, double& insuranceTotal, double instalment,
                        double yearlyRate, double insurance) {
    const double P = std::max(instalment, 0.0);
    if (P < kLoanLimit) {
        capital = total = interest = insuranceTotal = 0.0;
        return true;
    }
    if (months == 0) {
        capital = total = P;
        interest = insuranceTotal = 0.0;
        return true;
    }
    // From here on the steps mirror ComputeLoan, with the instalment in the place of the capital
    // for the limit test.
    const LoanRates m = MonthlyRates(insuranceMode, yearlyRate, insurance);
    const LoanCase loanCase = CaseOf(P, months, m.R);
    if (loanCase == LoanCase::kNone || (kind != 1 && kind != 2))
        return false;
    const double n = months;
    const std::int32_t mode = KnownMode(insuranceMode);
    double C = 0.0;
    double I = 0.0;
    // Each line solves the matching one of ComputeLoan for C: 101.2 * 12 / 1.012 gives back 1200.
    // In mode 3 the fixed insurance is taken off the instalment first, since only the rest repays
    // capital.
    if (kind == 1 && loanCase == LoanCase::kZeroRate) {
        switch (mode) {
        case 1: C = P * n / (1.0 + n * m.ri); break;
        case 2: C = P / PaymentFactor(m.ri, months); break;
        case 3: C = (P - m.A) * n; break;
        default: C = P * n; break;
        }
        total = P * n;
        I = mode == 0 ? 0.0 : total - C;
        interest = 0.0;
    } else if (kind == 1) {
        const double pf = PaymentFactor(m.r, months);
        switch (mode) {
        case 1: C = P / (m.ri + pf); I = m.ri * C * n; break;
        // The capital has to be found first: the insurance is again the instalment's excess over C
        // * pf.
        case 2: C = P / PaymentFactor(m.r + m.ri, months); I = n * (P - C * pf); break;
        case 3: C = (P - m.A) / pf; I = m.A * n; break;
        default: C = P / pf; I = 0.0; break;
        }
        total = P * n;
        interest = total - C - I;
    } else if (loanCase == LoanCase::kZeroRate) {
        if (mode == 1 || mode == 2) {
            // Without an insurance rate no capital gives this instalment.
            if (m.ri == 0.0)
                return false;
            C = P / m.ri;
            I = m.ri * C * n;
            total = P * n + C;
        } else {
            // With no interest and no insurance rate the instalment doesn't depend on the capital,
            // which is answered as 0; the total then holds the fixed insurance alone.
            C = 0.0;
            I = m.A * n;
            total = m.A * n;
        }
        interest = 0.0;
    } else {
        switch (mode) {
        case 1:
        case 2: C = P / (m.r + m.ri); I = m.ri * C * n; break;
        case 3: C = (P - m.A) / m.r; I = m.A * n; break;
        default: C = P / m.r; I = 0.0; break;
        }
        total = P * n + C;
        interest = total - C - I;
    }
    capital = C;
    insuranceTotal = I;
    return true;
}

// Bisection on the yearly rate, which relies on the total growing with the rate. Insurance is left
// out of each trial.
bool FindLoanRate(std::int32_t kind, std::uint32_t months, double& yearlyRate, double capital, double targetTotal) {
    const auto totalAt = [&](double rate, double& total) {
        double P = 0.0, interest = 0.0, insuranceTotal = 0.0;
        return ComputeLoan(kind, months, 0, P, total, interest, insuranceTotal, capital, rate, 0.0);
    };
    double low = 0.0, high = 0.0;
    if (!totalAt(0.0, low) || !totalAt(1.0, high))
        return false;
    // The target must lie between the totals at rates 0 and 1. Written as a negated condition, the
    // test also refuses a NaN.
    if (!(high >= targetTotal - kLoanLimit && low <= targetTotal + kLoanLimit && high >= low - kLoanLimit))
        return false;
    double lo = 0.0, hi = 1.0;
    for (;;) {
        const double mid = (lo + hi) * 0.5;
        double total = 0.0;
        if (!totalAt(mid, total))
            return false;
        // Too small a total moves the lower bound up; otherwise the upper bound comes down, and a
        // total within the limit ends the search. For kind 2, 10000 over 12 months and a target of
        // 10500, 0.5 gives 15000 and 0.25 gives 12500, so the upper bound falls twice.
        if (total + kLoanLimit < targetTotal) {
            lo = mid;
        } else {
            hi = mid;
            if (total - kLoanLimit <= targetTotal) {
                yearlyRate = mid;
                return true;
            }
        }
        // Ends the search when no trial meets the total closely enough, as with a large capital.
        // The interval halves at each pass, so 14 passes at most bring it under the limit.
        if (hi - lo < kLoanLimit) {
            yearlyRate = lo;
            return true;
        }
    }
}

bool BuildLoanSchedule(std::uint16_t firstMonth, std::uint16_t firstYear, std::uint32_t months,
                       CPArray_T<LoanScheduleItem>& schedule, double capital, double yearlyRate) {
    double instalment = 0.0, total = 0.0, interest = 0.0, insuranceTotal = 0.0;
    if (!ComputeLoan(1, months, 0, instalment, total, interest, insuranceTotal, capital, yearlyRate, 0.0))
        return false;
    // Emptied only once the loan is known to be computable: a failure leaves the caller's schedule
    // as it was.
    schedule.RemoveAll();
    double remaining = capital;
    double repaidSoFar = 0.0;
    std::uint16_t month = firstMonth;
    std::uint16_t year = firstYear;
    for (std::uint32_t i = 0; i < months; ++i) {
        LoanScheduleItem item;
        item.month = month;
        item.year = year;
        // Interest is taken on what was owed before this instalment, and the rest of the
        // instalment repays capital. For 1000 at 0.12 over 12 months the first line has 10 of
        // interest, 78.85 repaid and 921.15 remaining, and the second starts from 921.15.
        item.interest = yearlyRate / 12.0 * remaining;
        item.capitalRepaid = instalment - item.interest;
        item.remaining = remaining - item.capitalRepaid;
        repaidSoFar += item.capitalRepaid;
        item.repaidSoFar = repaidSoFar;
        schedule.AddItem(item);
        // Only the balance carried to the next month is brought back to 0; the item keeps the
        // computed value.
        remaining = item.remaining < -kLoanLimit ? 0.0 : item.remaining;
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    return true;
}

void ComputeFees(std::int32_t dutyKind, std::int32_t scaleKind, bool extra, double* total, double* percentage,
                 double* duty, double* minimumCharge, double* scaleFee, double* fixedCharges, double* extraCharge,
                 double amount) {
    double dutyValue = 0.0;
    if (dutyKind == 2)
        dutyValue = amount * 0.00715;
    else if (dutyKind == 1 || dutyKind == 3)
        dutyValue = amount * 0.0509;

    // The floor of 15 applies to amounts below 15000.
    const double minimumValue = std::max(amount * 0.001, 15.0);

    // Each slice of the amount has its own factor and adds to the ones before. For 20000: 6500 *
    // 0.04784 + 10500 * 0.019734 + 3000 * 0.013156 = 557.635, which the default multiplier brings
    // to 605.03.
    double scale = 0.0;
    if (amount > 0.0001)
        scale += std::min(amount, 6500.0) * 0.04784;
    if (amount > 6500.0001)
        scale += (std::min(amount, 17000.0) - 6500.0) * 0.019734;
    if (amount > 17000.0001)
        scale += (std::min(amount, 30000.0) - 17000.0) * 0.013156;
    if (amount > 30000.0001)
        scale += (amount - 30000.0) * 0.013156;
    switch (scaleKind) {
    case 1: scale *= 1.196; break;
    case 2: scale = scale * 1.4 * 1.085; break;
    case 3: scale = scale * 1.25 * 1.085; break;
    case 4: scale *= 1.25; break;
    default: scale *= 1.085; break;
    }

    // Depends on the scale kind alone, not on the amount; kind 1 and unknown kinds keep this
    // value.
    double fixedValue = 1150.0;
    switch (scaleKind) {
    case 2: fixedValue = 1460.3665999999998; break;
    case 3: fixedValue = 1303.89875; break;
    case 4: fixedValue = 1201.75; break;
    default: break;
    }
    const double extraValue = extra ? amount * 0.02 : 0.0;
    const double totalValue = dutyValue + minimumValue + scale + fixedValue + extraValue;
    // An amount around zero gives 0 rather than a division by it.
    const double percentageValue = (amount <= -0.0001 || amount >= 0.0001) ? totalValue * 100.0 / amount : 0.0;

    const auto give = [](double* output, double value) {
        if (output != nullptr)
            *output = value;
    };
    give(total, totalValue);
    give(percentage, percentageValue);
    give(duty, dutyValue);
    give(minimumCharge, minimumValue);
    give(scaleFee, scale);
    give(fixedCharges, fixedValue);
    give(extraCharge, extraValue);
}
