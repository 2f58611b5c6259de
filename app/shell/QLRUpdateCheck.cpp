/*
 * Keeps one process-wide pointer to a check it does not own, so an installed check must outlive
 * its use.
 */
#include "app/shell/QLRUpdateCheck.h"

namespace {

QLRUpdateCheck* gInstalled = nullptr;

}  // namespace

void QLRUpdateCheck::CheckForUpdate() {}

QLRUpdateCheck& GetUpdateCheck() {
    static QLRUpdateCheck none;
    return gInstalled != nullptr ? *gInstalled : none;
}

void SetUpdateCheck(QLRUpdateCheck* check) {
    gInstalled = check;
}
