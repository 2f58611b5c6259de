#pragma once
// The sales VAT rates of a set of rates (sales, EC deliveries, exports): what an article may carry.
// It lives on the parent set, which must outlive it.

#include "framework/storage/sets/CPSubResourceSet.h"
#include "model/records/CompanyRecords.h"

class QLRVenteTauxTVASubResourceSet : public CPSubResourceSet_T<TauxTVA> {
public:
    explicit QLRVenteTauxTVASubResourceSet(CPResourceSet* parent) : CPSubResourceSet_T<TauxTVA>(parent) {}

    bool Filter(ConstStringPtr, const TauxTVA& record) override {
        return record.affectation >= 1 && record.affectation <= 3;
    }
};
