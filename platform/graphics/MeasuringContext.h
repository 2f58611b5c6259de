#pragma once
// A context that draws nowhere, for measuring texts outside any drawing.

#include "platform/graphics/GraphicsContext.h"

#include <memory>

namespace platform {

std::unique_ptr<GraphicsContext> MakeMeasuringContext();

}  // namespace platform
