#pragma once
// What a currency pop-up lists: a group's currencies, and the one chosen now. The modules are
// one.

#include "framework/foundation/text/CPTypes.h"

class QLRUserPreferences;

class QLRDevisesSource {
public:
    virtual ~QLRDevisesSource() = default;
    // Null: nothing to list.
    virtual QLRUserPreferences* GetDevisesGroup() = 0;
    virtual OSType GetDevise() = 0;
};
