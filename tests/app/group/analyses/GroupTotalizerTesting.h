#pragma once
// The group totalizer the tests of the group's totalizers run over: the group's allocations by
// attribution month, over the accounts of the balance.

#include "app/group/analyses/QLRUserAffectations.h"

namespace testing_group_totalizer {

using AffectationsParMois = QLRUserAffectationsTotaux;

}  // namespace testing_group_totalizer
