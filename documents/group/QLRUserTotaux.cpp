#include "documents/group/QLRUserTotaux.h"

QLRUserTotaux::QLRUserTotaux(QLRUserPreferences& group) : mGroup(group) {}

QLRUserTotaux::~QLRUserTotaux() = default;

void QLRUserTotaux::Attach() {}
