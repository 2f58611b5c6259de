#pragma once
// The loan simulator's computations and a fee scale. Rates are yearly fractions (0.05 for 5 %);
// kind 1 repays the capital with constant instalments, kind 2 pays interest only and the capital
// at the end. Insurance mode 1 is a monthly rate on the initial capital, 2 a rate added to the
// interest rate, 3 a fixed monthly amount, anything else none. A false answer leaves the outputs
// as far as they were written.

#include "framework/foundation/core/CPArray.h"

#include <cstdint>

// (1 + rate) ^ periods and (1 - (1 + rate) ^ -periods) / rate.
double compound(double rate, double periods);
double annuity(double rate, double periods);

struct LoanSummary {
    double capital = 0.0;
    std::uint8_t kind = 0;
    double yearlyRate = 0.0;
    std::uint64_t months = 0;
    std::uint8_t insuranceMode = 0;
    double insurance = 0.0;
    double instalmentWithoutInsurance = 0.0;
    double monthlyInsuranceCost = 0.0;
    double instalmentWithInsurance = 0.0;
    double totalWithoutInsurance = 0.0;
    double insuranceTotal = 0.0;
    double totalWithInsurance = 0.0;
    double interestTotal = 0.0;
};

struct LoanScheduleItem {
    std::uint16_t month = 0;
    std::uint16_t year = 0;
    double interest = 0.0;
    double capitalRepaid = 0.0;
    // Left at 0 by the schedule.
    double other = 0.0;
    double remaining = 0.0;
    double repaidSoFar = 0.0;
};

bool ComputeLoan(std::int32_t kind, std::uint32_t months, std::int32_t insuranceMode, double& instalment,
                 double& total, double& interest, double& insuranceTotal, double capital, double yearlyRate,
                 double insurance);
bool ComputeLoanSummary(std::int32_t kind, std::uint32_t months, std::int32_t insuranceMode, LoanSummary& summary,
                        double capital, double yearlyRate, double insurance);
// The shortest duration, up to 480 months, whose instalment in whole units is at most the
// target's.
bool FindLoanDuration(std::int32_t kind, std::int32_t insuranceMode, std::uint32_t& months, double& instalment,
                      double& total, double& interest, double& insuranceTotal, double capital, double yearlyRate,
                      double targetInstalment, double insurance);
// The capital that an instalment pays off.
bool ComputeLoanCapital(std::int32_t kind, std::uint32_t months, std::int32_t insuranceMode, double& capital,
                        double& total, double& interest, double& insuranceTotal, double instalment,
                        double yearlyRate, double insurance);
// The yearly rate, between 0 and 1, at which the total paid without insurance is the target,
// within 0.0001.
bool FindLoanRate(std::int32_t kind, std::uint32_t months, double& yearlyRate, double capital, double targetTotal);
// Month by month, from the first month and year, for constant instalments without insurance.
bool BuildLoanSchedule(std::uint16_t firstMonth, std::uint16_t firstYear, std::uint32_t months,
                       CPArray_T<LoanScheduleItem>& schedule, double capital, double yearlyRate);

// The fees on an amount; each output may be null.
void ComputeFees(std::int32_t dutyKind, std::int32_t scaleKind, bool extra, double* total, double* percentage,
                 double* duty, double* minimumCharge, double* scaleFee, double* fixedCharges, double* extraCharge,
                 double amount);
