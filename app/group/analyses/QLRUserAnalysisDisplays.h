#pragma once
// Where the main window and the group's commands reach the group's analysis lists and details: the
// group item's display of its allocations (the families have a display of their own with the
// group's displays), and the detail
// windows of its outstanding income, expenses and savings, of a category and of an allocation.

#include "model/context/QLRWindowServices.h"

class QLRDisplayRegistry;
class QLRUserPreferences;

namespace qlr_group_display {
constexpr std::int16_t kAffectations = 1904;
constexpr std::int16_t kFamilles = 1906;
}  // namespace qlr_group_display

// Display 1904, the allocations.
void RegisterGroupAnalysisListDisplays(QLRDisplayRegistry& registry);

// The detail window of a request of those kinds, opened; false for another kind.
bool ShowUserAnalysisDetail(QLRUserPreferences& group, const QLRGroupDetailRequest& request);
