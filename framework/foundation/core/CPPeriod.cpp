/*
 * Keeps a period as two dates in seconds and answers questions about its days and, in the month
 * variant, its months. That variant stores a month and year beside each date, so a changed date
 * must go through the setters or be followed by TakeMonthsFromDates. Month tests work on a running
 * month number that orders months across years. Nothing here puts the two ends in order.
 */
#include "framework/foundation/core/CPPeriod.h"

#include "framework/foundation/io/CPDataEncoding.h"
#include "framework/foundation/io/CPStream.h"
#include "framework/foundation/text/DateText.h"

namespace {

constexpr std::uint32_t kSecondsPerDay = 86400;

// Months counted from year 0, for ordering (month, year) pairs.
std::int32_t MonthIndex(std::uint16_t month, std::uint16_t year) {
    // December 2023 gives 24288 and January 2024 gives 24289, so neighbouring months differ by 1
    // across a year's end.
    return static_cast<std::int32_t>(year) * 12 + month;
}

}  // namespace

// The clock is read once; mStart is declared first and so is ready when mEnd copies it.
CPPeriod::CPPeriod() : mStart(GetCurrentCPDate()), mEnd(mStart) {}

CPPeriod::CPPeriod(CPDate start, CPDate end) : mStart(start), mEnd(end) {}

// Not virtual: a month period needs its own Copy, which also refreshes the months.
void CPPeriod::Copy(const CPPeriod& period) {
    mStart = period.GetStartDate();
    mEnd = period.GetEndDate();
}

// Through the setters, so that a month period keeps its months in step with what it read.
void CPPeriod::Read(CPStream& stream, const CPDataEncoding& encoding) {
    const CPDate start = static_cast<CPDate>(stream.ReadLong(encoding));
    const CPDate end = static_cast<CPDate>(stream.ReadLong(encoding));
    SetStartDate(CPDataEncoding::DecodeDate(start, encoding));
    SetEndDate(CPDataEncoding::DecodeDate(end, encoding));
}

// Months are not stored, since a month period derives them again from the dates it reads. The
// start goes first, as Read expects.
void CPPeriod::Write(CPStream& stream, const CPDataEncoding& encoding) {
    stream.WriteLong(static_cast<std::int32_t>(CPDataEncoding::EncodeDate(GetStartDate(), encoding)), encoding);
    stream.WriteLong(static_cast<std::int32_t>(CPDataEncoding::EncodeDate(GetEndDate(), encoding)), encoding);
}

void CPPeriod::SetStartDate(CPDate date) {
    mStart = date;
}

CPDate CPPeriod::GetStartDate() const {
    return mStart;
}

void CPPeriod::SetEndDate(CPDate date) {
    mEnd = date;
}

CPDate CPPeriod::GetEndDate() const {
    return mEnd;
}

// A start after the end counts no days rather than wrapping round to a huge count.
std::uint32_t CPPeriod::GetDayCount() const {
    // The remainder is dropped: 90000 seconds count as 1 day, 86399 as 0. January set by its
    // months runs from noon to noon and gives 30, not 31.
    return mEnd > mStart ? (mEnd - mStart) / kSecondsPerDay : 0;
}

bool CPPeriod::ContainsDate(CPDate date) const {
    return !IsBeforeStart(date) && !IsAfterEnd(date);
}

bool CPPeriod::IsBeforeStart(CPDate date) const {
    return CompareCPDates(date, mStart, false) < 0;
}

bool CPPeriod::IsAfterEnd(CPDate date) const {
    return CompareCPDates(date, mEnd, false) > 0;
}

bool CPPeriod::Equals(const CPPeriod& period) const {
    // Exact to the second: the same days at other hours are not equal.
    return GetStartDate() == period.GetStartDate() && GetEndDate() == period.GetEndDate();
}

bool CPPeriod::Differs(const CPPeriod& period) const {
    return !Equals(period);
}

CPMonthPeriod::CPMonthPeriod() {
    TakeMonthsFromDates();
}

CPMonthPeriod::CPMonthPeriod(CPDate start, CPDate end) : CPPeriod(start, end) {
    TakeMonthsFromDates();
}

CPMonthPeriod::CPMonthPeriod(std::uint16_t startMonth, std::uint16_t startYear, std::uint16_t endMonth,
                             std::uint16_t endYear) {
    SetStartMonth(startMonth, startYear);
    SetEndMonth(endMonth, endYear);
}

void CPMonthPeriod::Copy(const CPPeriod& period) {
    CPPeriod::Copy(period);
    TakeMonthsFromDates();
}

void CPMonthPeriod::SetStartDate(CPDate date) {
    mStart = date;
    mStartMonth = GetCPDateMonth(date);
    mStartYear = GetCPDateYear(date);
}

void CPMonthPeriod::SetEndDate(CPDate date) {
    mEnd = date;
    mEndMonth = GetCPDateMonth(date);
    mEndYear = GetCPDateYear(date);
}

void CPMonthPeriod::SetStartMonth(std::uint16_t month, std::uint16_t year) {
    mStart = MakeCPDate(1, month, year);
    mStartMonth = month;
    mStartYear = year;
}

void CPMonthPeriod::GetStartMonth(std::uint16_t& month, std::uint16_t& year) const {
    month = mStartMonth;
    year = mStartYear;
}

// Day 0 of the next month is the last day of this one: for February 2024, day 0 of March is the
// 29th.
void CPMonthPeriod::SetEndMonth(std::uint16_t month, std::uint16_t year) {
    // Month 13 carries into January of the next year.
    mEnd = MakeCPDate(0, month + 1u, year);
    mEndMonth = month;
    mEndYear = year;
}

void CPMonthPeriod::GetEndMonth(std::uint16_t& month, std::uint16_t& year) const {
    month = mEndMonth;
    year = mEndYear;
}

bool CPMonthPeriod::ContainsMonth(std::uint16_t month, std::uint16_t year) const {
    const std::int32_t index = MonthIndex(month, year);
    return index >= MonthIndex(mStartMonth, mStartYear) && index <= MonthIndex(mEndMonth, mEndYear);
}

bool CPMonthPeriod::StartsAtOrAfterMonth(std::uint16_t month, std::uint16_t year) const {
    return MonthIndex(mStartMonth, mStartYear) >= MonthIndex(month, year);
}

bool CPMonthPeriod::EndsAtOrBeforeMonth(std::uint16_t month, std::uint16_t year) const {
    return MonthIndex(mEndMonth, mEndYear) <= MonthIndex(month, year);
}

std::int32_t CPMonthPeriod::CountMonths() const {
    // Both end months count: November 2023 to February 2024 is 24290 - 24287 + 1 = 4.
    return MonthIndex(mEndMonth, mEndYear) - MonthIndex(mStartMonth, mStartYear) + 1;
}

void CPMonthPeriod::SetMonthCount(std::int32_t n) {
    // k counts months from January of the start year, beginning at 0. For 4 months from November,
    // k is 13, giving month 2 of the next year. An n of 0 from January would make k -1 and the
    // month 0.
    const std::int32_t k = n + mStartMonth - 2;
    SetEndMonth(static_cast<std::uint16_t>(k % 12 + 1), static_cast<std::uint16_t>(mStartYear + k / 12));
}

void CPMonthPeriod::TakeMonthsFromDates() {
    mStartMonth = GetCPDateMonth(mStart);
    mStartYear = GetCPDateYear(mStart);
    mEndMonth = GetCPDateMonth(mEnd);
    mEndYear = GetCPDateYear(mEnd);
}
