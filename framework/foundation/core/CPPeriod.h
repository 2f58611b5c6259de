#pragma once
// Periods of dates, for analyses, budgets, totals and reports. Days are compared by their
// calendar day (year, month, day), whatever the time of day.

#include "framework/foundation/core/CPPersistent.h"
#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

class CPPeriod : public CPPersistent {
public:
    // Start and end both now.
    CPPeriod();
    CPPeriod(CPDate start, CPDate end);

    void Copy(const CPPeriod& period);

    // Stored form: start and end, four bytes each, in the encoding's date origin and byte order.
    void Read(CPStream& stream, const CPDataEncoding& encoding) override;
    void Write(CPStream& stream, const CPDataEncoding& encoding) override;

    // No check that the start comes before the end.
    virtual void SetStartDate(CPDate date);
    virtual CPDate GetStartDate() const;
    virtual void SetEndDate(CPDate date);
    virtual CPDate GetEndDate() const;
    // Whole days from start to end; 0 when the start is after the end.
    virtual std::uint32_t GetDayCount() const;
    virtual bool ContainsDate(CPDate date) const;
    virtual bool IsBeforeStart(CPDate date) const;
    virtual bool IsAfterEnd(CPDate date) const;

    bool Equals(const CPPeriod& period) const;
    bool Differs(const CPPeriod& period) const;

protected:
    CPDate mStart;
    CPDate mEnd;
};

// A period of whole months that keeps the month and year of its two ends.
class CPMonthPeriod : public CPPeriod {
public:
    CPMonthPeriod();
    CPMonthPeriod(CPDate start, CPDate end);
    // From the first day of the start month to the last day of the end month.
    CPMonthPeriod(std::uint16_t startMonth, std::uint16_t startYear, std::uint16_t endMonth, std::uint16_t endYear);

    void Copy(const CPPeriod& period);

    // The date as given (not moved to a month boundary), with its month and year.
    void SetStartDate(CPDate date) override;
    void SetEndDate(CPDate date) override;

    // Noon of the month's first day.
    virtual void SetStartMonth(std::uint16_t month, std::uint16_t year);
    virtual void GetStartMonth(std::uint16_t& month, std::uint16_t& year) const;
    // Noon of the month's last day.
    virtual void SetEndMonth(std::uint16_t month, std::uint16_t year);
    virtual void GetEndMonth(std::uint16_t& month, std::uint16_t& year) const;
    virtual bool ContainsMonth(std::uint16_t month, std::uint16_t year) const;
    virtual bool StartsAtOrAfterMonth(std::uint16_t month, std::uint16_t year) const;
    virtual bool EndsAtOrBeforeMonth(std::uint16_t month, std::uint16_t year) const;

    std::int32_t CountMonths() const;
    // Moves the end so that the period counts n months (n >= 1).
    void SetMonthCount(std::int32_t n);

private:
    void TakeMonthsFromDates();

    std::uint16_t mStartMonth = 0;
    std::uint16_t mStartYear = 0;
    std::uint16_t mEndMonth = 0;
    std::uint16_t mEndYear = 0;
};
