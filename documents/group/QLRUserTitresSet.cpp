#include "documents/group/QLRUserTitresSet.h"

QLRUserTitresSet::QLRUserTitresSet(QLRUserPreferences& group) : mGroup(group) {}

QLRUserTitresSet::~QLRUserTitresSet() = default;
