/*
 * Keeps one program-wide set of invoice list commands, whose functions stay empty until
 * SetFacturesCommandHooks replaces the whole set.
 */
#include "app/business/sales/QLRFacturesCommandHooks.h"

#include <utility>

namespace {

QLRFacturesCommandHooks& InstalledHooks() {
    static QLRFacturesCommandHooks hooks;
    return hooks;
}

}  // namespace

const QLRFacturesCommandHooks& GetFacturesCommandHooks() {
    return InstalledHooks();
}

void SetFacturesCommandHooks(QLRFacturesCommandHooks hooks) {
    InstalledHooks() = std::move(hooks);
}
