#pragma once
// The years and months under which a category, a budget line or a filter gives its totals. A
// year hands out its twelve months, each made on demand with the record's amounts of that month
// from the totals of the account; nothing is cached.

#include "model/context/QLRTotauxServices.h"
#include "model/objects/AmountModelObjects.h"

#include <cstdint>
#include <type_traits>

// A month of a year: the six amounts of both sides, 'drpD' and 'drpR' as objects.
class QLRMonthModelObject : public QLRMontantDepRecPrevEngPointe {
public:
    static constexpr OSType kYearProperty = FourCC("Anne");
    static constexpr OSType kMonthProperty = FourCC("Mois");

    // The month's name ("Mars").
    StringPtr GetName(StringPtr name) override;
    // The month, 1-12.
    bool GetIndex(std::int32_t& index) override;
    // 'Anne', 'Mois' and 'drpT' only.
    bool HasProperty(OSType code) override;

    std::uint16_t GetYear() const { return mYear; }
    std::uint16_t GetMonth() const { return mMonth; }

protected:
    QLRMonthModelObject(CPModelObject* parent, OSType elementClass, const ExtMontantSet& amounts, std::uint16_t year,
                        std::uint16_t month);

private:
    std::uint16_t mYear;
    std::uint16_t mMonth;
};

// A month of a category or of a filter.
template <OSType kCode>
class QLRMonthOf_T : public QLRMonthModelObject {
public:
    static constexpr OSType kClass = kCode;

    QLRMonthOf_T(CPModelObject* parent, const ExtMontantSet& amounts, std::uint16_t year, std::uint16_t month)
        : QLRMonthModelObject(parent, kClass, amounts, year, month) {}
};

class QLRBilanMonthModelObject : public QLRMonthOf_T<FourCC("MoiB")> {
public:
    using QLRMonthOf_T::QLRMonthOf_T;
};

class QLRFiltresMonthModelObject : public QLRMonthOf_T<FourCC("MoiF")> {
public:
    using QLRMonthOf_T::QLRMonthOf_T;
};

// A month of a budget line, with the amount budgeted for it.
class QLRBudgetMonthModelObject : public QLRMonthModelObject {
public:
    static constexpr OSType kClass = FourCC("MoiD");
    static constexpr OSType kBudgetProperty = FourCC("Bdgt");

    // The totals are not owned.
    QLRBudgetMonthModelObject(CPModelObject* parent, const ExtMontantSet& amounts, std::uint16_t year,
                              std::uint16_t month, std::int16_t posteID, QLRTotauxServices* totals);

    // Also 'Bdgt', read from the totals each time.
    bool HasProperty(OSType code) override;
    // 'Bdgt': the month's budgeted amount becomes 0.
    bool ClearProperty(OSType code) override;

    std::int16_t GetPosteID() const { return mPosteID; }

private:
    std::int16_t mPosteID;
    QLRTotauxServices* mTotals;  // not owned
};

// A year of a record: its name and index are the year; its elements, the twelve months.
class QLRYearModelObject : public CPTempModelObject {
public:
    static constexpr OSType kYearProperty = FourCC("Anne");
    static constexpr std::int32_t kMonthCount = 12;

    StringPtr GetName(StringPtr name) override;
    bool GetIndex(std::int32_t& index) override;
    // 'Anne', and the base answers.
    bool HasProperty(OSType code) override;
    // Months of this year's kind only.
    bool CountElements(OSType elementClass, std::int32_t& count) override;
    // A new month object for month 1 to 12, holding the record's totals of that month.
    bool GetElement(OSType elementClass, std::int32_t index, CPModelObject*& element) override;
    // The month whose name equals the text ignoring case and accents.
    bool GetElementNamed(OSType elementClass, ConstStringPtr name, CPModelObject*& element) override;

    std::uint16_t GetYear() const { return mYear; }
    std::int16_t GetRecordID() const { return mRecordID; }

protected:
    // The totals are not owned.
    QLRYearModelObject(CPModelObject* parent, OSType elementClass, std::uint16_t year, std::int16_t recordID,
                       QLRTotauxServices* totals);

    virtual OSType GetMonthClass() const = 0;
    // The month object, with the record's amounts of that month.
    virtual CPModelObject* MakeMonth(std::uint16_t month) = 0;

    QLRTotauxServices* GetTotaux() const { return mTotals; }

private:
    std::uint16_t mYear;
    std::int16_t mRecordID;
    QLRTotauxServices* mTotals;  // not owned
};

// A year whose months take the record's totals from `Total`.
template <OSType kCode, class Month,
          void (QLRTotauxServices::*Total)(std::int16_t, std::uint16_t, std::uint16_t, ExtMontantSet&)>
class QLRYearOf_T : public QLRYearModelObject {
public:
    static constexpr OSType kClass = kCode;

    QLRYearOf_T(CPModelObject* parent, std::uint16_t year, std::int16_t recordID, QLRTotauxServices* totals)
        : QLRYearModelObject(parent, kClass, year, recordID, totals) {}

protected:
    OSType GetMonthClass() const override { return Month::kClass; }
    CPModelObject* MakeMonth(std::uint16_t month) override {
        ExtMontantSet amounts;
        (GetTotaux()->*Total)(GetRecordID(), month, GetYear(), amounts);
        if constexpr (std::is_same_v<Month, QLRBudgetMonthModelObject>)
            return new Month(this, amounts, GetYear(), month, GetRecordID(), GetTotaux());
        else
            return new Month(this, amounts, GetYear(), month);
    }
};

// A year of a category.
class QLRBilanYearModelObject
    : public QLRYearOf_T<FourCC("AnnB"), QLRBilanMonthModelObject, &QLRTotauxServices::GetCategoryMonthTotal> {
public:
    using QLRYearOf_T::QLRYearOf_T;
};

// A year of a filter.
class QLRFiltresYearModelObject
    : public QLRYearOf_T<FourCC("AnnF"), QLRFiltresMonthModelObject, &QLRTotauxServices::GetFilterMonthTotal> {
public:
    using QLRYearOf_T::QLRYearOf_T;
};

// A year of a budget line.
class QLRBudgetYearModelObject
    : public QLRYearOf_T<FourCC("AnnD"), QLRBudgetMonthModelObject, &QLRTotauxServices::GetBudgetMonthTotal> {
public:
    using QLRYearOf_T::QLRYearOf_T;
};
