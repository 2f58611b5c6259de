/*
 * Holds the current group's pointer without owning it; readers must allow for null.
 */
#include "model/context/QLRUserServices.h"

namespace {
QLRUserServices* gCurrentGroup = nullptr;
}  // namespace

QLRUserServices* GetCurrentUserPreferences() {
    return gCurrentGroup;
}

void SetCurrentUserPreferences(QLRUserServices* group) {
    gCurrentGroup = group;
}
