#pragma once
// Model objects over amounts: a planned / committed / reconciled triple, an expense and income
// pair, the six amounts of both sides, and a day of the cash-flow forecast. Each holds a copy of
// its amounts; like every property here, the amount codes only answer that they exist.

#include "framework/storage/describe/CPModelObject.h"
#include "model/records/AmountRecords.h"

#include <cstdint>

class QLRMontantPrevEngPointe : public CPTempModelObject, public MontantSet {
public:
    static constexpr OSType kClass = FourCC("mPEP");
    static constexpr OSType kPrevu = FourCC("pepP");
    static constexpr OSType kEngage = FourCC("pepE");
    static constexpr OSType kPointe = FourCC("pepT");
    // Ends with the summation sign of Mac Roman.
    static constexpr OSType kTotal = FourCC("pep\xB7");

    // The class code is the maker's to give.
    QLRMontantPrevEngPointe(CPModelObject* parent, const MontantSet& amounts, OSType elementClass = kClass);

    // The four amount codes, nothing else ('pnam' neither).
    bool HasProperty(OSType code) override;
};

class QLRMontantDepRec : public CPTempModelObject, public ExtMontant {
public:
    static constexpr OSType kClass = FourCC("mDR ");
    static constexpr OSType kDepense = FourCC("drDe");
    static constexpr OSType kRecette = FourCC("drRe");
    static constexpr OSType kTotal = FourCC("drTo");

    QLRMontantDepRec(CPModelObject* parent, const ExtMontant& amounts);

    bool HasProperty(OSType code) override;
};

class QLRMontantDepRecPrevEngPointe : public CPTempModelObject, public ExtMontantSet {
public:
    static constexpr OSType kClass = FourCC("mDRP");
    static constexpr OSType kTotal = FourCC("drpT");
    // Property objects: the expense and the income triples.
    static constexpr OSType kDepense = FourCC("drpD");
    static constexpr OSType kRecette = FourCC("drpR");

    QLRMontantDepRecPrevEngPointe(CPModelObject* parent, const ExtMontantSet& amounts, OSType elementClass = kClass);

    bool HasProperty(OSType code) override;
    // A new triple object for the caller to delete.
    bool GetPropertyObject(OSType code, CPModelObject*& object) override;
};

// The amounts of one day of the cash-flow forecast.
class QLRTresorDateModelObject : public QLRMontantPrevEngPointe {
public:
    static constexpr OSType kClass = FourCC("DatT");
    static constexpr OSType kDateProperty = FourCC("Date");

    QLRTresorDateModelObject(CPModelObject* parent, const MontantSet& amounts, CPDate date);

    // The date's 32 bits, as the index.
    bool GetIndex(std::int32_t& index) override;
    bool HasProperty(OSType code) override;

    CPDate GetDate() const { return mDate; }

private:
    CPDate mDate;
};
