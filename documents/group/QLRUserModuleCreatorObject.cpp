/*
 * Keeps one process-wide table from type codes to module kinds, which RegisterKind fills and
 * CreateModule consults with the code last given to SetModuleKind.
 */
#include "documents/group/QLRUserModuleCreatorObject.h"

#include "documents/group/QLRUserPreferences.h"

#include <map>

namespace {

// Built on the first call, so kinds may be registered even while static objects are still being
// initialised, in whatever order that happens.
std::map<OSType, QLRUserModuleKind>& RegisteredKinds() {
    static std::map<OSType, QLRUserModuleKind> kinds;
    return kinds;
}

}  // namespace

QLRUserModuleCreatorObject::QLRUserModuleCreatorObject(QLRUserPreferences& group)
    : CPCustomModelObject(&group, kClass), mGroup(group) {}

void QLRUserModuleCreatorObject::RegisterKind(OSType code, QLRUserModuleKind kind) {
    if (kind.find)
        RegisteredKinds()[code] = std::move(kind);
    else
        RegisteredKinds().erase(code);
}

bool QLRUserModuleCreatorObject::IsKindRegistered(OSType code) {
    return RegisteredKinds().count(code) != 0;
}

CPModelObject* QLRUserModuleCreatorObject::CreateModule() {
    const auto found = RegisteredKinds().find(mModuleKind);
    if (found == RegisteredKinds().end())
        return nullptr;
    const QLRUserModuleKind& kind = found->second;
    if (kind.moduleNumber != 0)
        mGroup.OpenOptionComptes(kind.moduleNumber, kind.question);
    QLRUserModuleLink* module = kind.find(mGroup);
    // A kind can be registered while the group has no such module open, so null is an ordinary
    // result here.
    return module != nullptr ? module->GetModelObject() : nullptr;
}
