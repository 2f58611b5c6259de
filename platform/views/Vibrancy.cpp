/*
 * Reports the effect as unsupported and answers every insertion with null.
 */
#include "platform/views/Vibrancy.h"

namespace platform {

bool SupportVibrancy() {
    return false;
}

PlatformView* InsertVibrancyView(PlatformView*, int) {
    return nullptr;
}

}  // namespace platform
