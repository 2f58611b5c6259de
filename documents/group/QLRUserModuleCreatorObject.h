#pragma once
// What a script reaches the group's open modules through ('Modu'): asked for a module's type code,
// it makes sure the accounts the module works over are open (asking the user first), then
// resolves to the group's open module of that kind. The type codes are registered by the
// libraries that hold the modules, each with its module number, its question and how the group's
// open module of the kind is found; an unregistered code resolves to nothing.

#include "framework/storage/describe/CPModelObject.h"

#include <cstdint>
#include <functional>

class QLRUserModuleLink;
class QLRUserPreferences;

struct QLRUserModuleKind {
    // The accounts of that module number are opened first, after the question (string list 353,
    // that item); number 0 opens nothing.
    std::int16_t moduleNumber = 0;
    std::int16_t question = 0;
    // The group's open module of the kind, or none.
    std::function<QLRUserModuleLink*(QLRUserPreferences&)> find;
};

class QLRUserModuleCreatorObject : public CPCustomModelObject {
public:
    static constexpr OSType kClass = FourCC("Modu");

    // No type code asked yet.
    explicit QLRUserModuleCreatorObject(QLRUserPreferences& group);

    // Process-wide: a later registration of a code replaces the former; an empty `find` removes it.
    static void RegisterKind(OSType code, QLRUserModuleKind kind);
    static bool IsKindRegistered(OSType code);

    QLRUserPreferences& GetGroup() const { return mGroup; }
    void SetModuleKind(OSType code) { mModuleKind = code; }
    OSType GetModuleKind() const { return mModuleKind; }

    // The accounts of the kind's module number offered for opening, then the scripting object of
    // the group's open module of the kind; null for a code not registered or without open module.
    CPModelObject* CreateModule();
    CPModelObject* GetObject() override { return CreateModule(); }

private:
    QLRUserPreferences& mGroup;
    OSType mModuleKind = 0;
};
