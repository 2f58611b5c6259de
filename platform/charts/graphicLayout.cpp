/*
 * Builds the shared layout record on the first call to Shared.
 */
#include "platform/charts/graphicLayout.h"

namespace platform {

graphicLayout& graphicLayout::Shared() {
    static graphicLayout layout;
    return layout;
}

}  // namespace platform
