/*
 * Gives a record's figures by year and month without storing them between requests. A year holds
 * just its number, the record's id and the totals; asked for a month, it checks class and range,
 * then has MakeMonth fetch the amounts and build a new object around them. Budgeted amounts take
 * another path: a budget month reads and writes them through the totals by budget line, month and
 * year.
 */
#include "model/objects/PeriodModelObjects.h"

#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"

// ---- Months ----------------------------------------------------------------------------------

QLRMonthModelObject::QLRMonthModelObject(CPModelObject* parent, OSType elementClass, const ExtMontantSet& amounts,
                                         std::uint16_t year, std::uint16_t month)
    : QLRMontantDepRecPrevEngPointe(parent, amounts, elementClass), mYear(year), mMonth(month) {}

StringPtr QLRMonthModelObject::GetName(StringPtr name) {
    GetMonthName(mMonth, name);
    return name;
}

bool QLRMonthModelObject::GetIndex(std::int32_t& index) {
    index = mMonth;
    return true;
}

bool QLRMonthModelObject::HasProperty(OSType code) {
    return code == kYearProperty || code == kMonthProperty || QLRMontantDepRecPrevEngPointe::HasProperty(code);
}

QLRBudgetMonthModelObject::QLRBudgetMonthModelObject(CPModelObject* parent, const ExtMontantSet& amounts,
                                                     std::uint16_t year, std::uint16_t month, std::int16_t posteID,
                                                     QLRTotauxServices* totals)
    : QLRMonthModelObject(parent, kClass, amounts, year, month), mPosteID(posteID), mTotals(totals) {}

bool QLRBudgetMonthModelObject::HasProperty(OSType code) {
    // Without totals the code goes to the month's own answer. With them the answer is true
    // whatever the amount, 0 included.
    if (code == kBudgetProperty && mTotals != nullptr) {
        mTotals->GetBudgetAmount(mPosteID, GetMonth(), GetYear());
        return true;
    }
    return QLRMonthModelObject::HasProperty(code);
}

bool QLRBudgetMonthModelObject::ClearProperty(OSType code) {
    if (code != kBudgetProperty || mTotals == nullptr)
        return QLRMonthModelObject::ClearProperty(code);
    // The change is made in the totals alone; the amounts this month was built with are not
    // fetched again.
    mTotals->SetBudgetAmount(mPosteID, GetMonth(), GetYear(), 0.0);
    return true;
}

// ---- Years -----------------------------------------------------------------------------------

QLRYearModelObject::QLRYearModelObject(CPModelObject* parent, OSType elementClass, std::uint16_t year,
                                       std::int16_t recordID, QLRTotauxServices* totals)
    : CPTempModelObject(parent, elementClass), mYear(year), mRecordID(recordID), mTotals(totals) {}

StringPtr QLRYearModelObject::GetName(StringPtr name) {
    // The name is plain decimal text, so year 2024 gives "2024", which the record's lookup by name
    // turns back into the same number.
    NumToPString(mYear, name);
    return name;
}

bool QLRYearModelObject::GetIndex(std::int32_t& index) {
    index = mYear;
    return true;
}

bool QLRYearModelObject::HasProperty(OSType code) {
    return code == kYearProperty || CPTempModelObject::HasProperty(code);
}

bool QLRYearModelObject::CountElements(OSType elementClass, std::int32_t& count) {
    if (elementClass != GetMonthClass())
        return false;
    count = kMonthCount;
    return true;
}

bool QLRYearModelObject::GetElement(OSType elementClass, std::int32_t index, CPModelObject*& element) {
    // MakeMonth calls through the totals pointer, so null must be refused here. The range check
    // also makes the narrowing cast below lossless: 12 passes, 0 and 13 do not.
    if (elementClass != GetMonthClass() || index < 1 || index > kMonthCount || mTotals == nullptr)
        return false;
    element = MakeMonth(static_cast<std::uint16_t>(index));
    return true;
}

bool QLRYearModelObject::GetElementNamed(OSType elementClass, ConstStringPtr name, CPModelObject*& element) {
    // Lets through the month classes of all three kinds of year; GetElement then refuses one that
    // is not this year's own, even when the name matches.
    if (elementClass != QLRBilanMonthModelObject::kClass && elementClass != QLRBudgetMonthModelObject::kClass &&
        elementClass != QLRFiltresMonthModelObject::kClass)
        return false;
    for (std::uint16_t month = 1; month <= kMonthCount; ++month) {
        Str255 monthName;
        GetMonthName(month, monthName);
        // Names come from the same GetMonthName that months use for their own, so a month's name
        // finds it again: "Mars" matches at month 3, and 3 becomes the index. Text matching no
        // month ends in false.
        if (EqualPStrings(name, monthName, false))
            return GetElement(elementClass, month, element);
    }
    return false;
}
