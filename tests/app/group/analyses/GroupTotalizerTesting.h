#pragma once
// A group totalizer for the tests and the benchmarks, before the group's analyses have their own:
// the group's allocations by attribution month, over the accounts of the balance.

#include "app/group/analyses/QLRUserOperationTotalizer.h"

namespace testing_group_totalizer {

class AffectationsParMois : public QLRUserModuleOperationTotalizer_T<QLROperationResTimeTotalizer> {
public:
    explicit AffectationsParMois(QLRUserPreferences& group) : QLRUserModuleOperationTotalizer_T(group, 5) {
        SetResourceSet(group.GetAffectationsSet());
    }
    std::int16_t GetOperationResource(QLRCompte& compte, const Operation& operation) override {
        return GroupRecordNamedAs(GetResourceSet(), compte.GetAffectationsSet(),
                                  static_cast<std::int16_t>(operation.affectation));
    }
    std::int16_t GetSplitLineResource(QLRCompte& compte, const Operation&, const SousOperation& split) override {
        return GroupRecordNamedAs(GetResourceSet(), compte.GetAffectationsSet(),
                                  static_cast<std::int16_t>(split.affectation));
    }
};

}  // namespace testing_group_totalizer
