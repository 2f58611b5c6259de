#pragma once
// The group's open module of a kind the group document keeps no slot for (the business cases, the
// sales): each kind keeps its own here, by group.

#include <map>

class QLRUserPreferences;

namespace qlr_group_slot {

template <typename Module>
Module*& GroupSlot(const QLRUserPreferences& group) {
    static std::map<const QLRUserPreferences*, Module*> slots;
    return slots[&group];
}

// The slot emptied when it still holds that module.
template <typename Module>
void LeaveGroupSlot(const QLRUserPreferences& group, Module* module) {
    Module*& slot = GroupSlot<Module>(group);
    if (slot == module)
        slot = nullptr;
}

}  // namespace qlr_group_slot
