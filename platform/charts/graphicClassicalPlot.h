#pragma once
// The curve chart's geometry for one drawing rectangle, shared by its frame and its series.

#include "platform/charts/graphicClassicalView.h"

#include <cstddef>

namespace platform {

struct graphicClassicalView::Plot {
    // The plot's ends.
    float X0;
    float X1;
    // The slant: the base line drops by it from X0 to X1.
    float s;
    float H;
    float bottom;
    float ymin;
    float ymax;
    // One element's slot.
    float w;

    float Base(float x) const { return bottom + s * (X1 - x) / (X1 - X0); }
    // An empty range (every value 0) puts every value on the base line.
    float Y(float value, float x) const {
        return (ymax == ymin ? 0.0f : (value - ymin) / (ymax - ymin)) * H + Base(x);
    }
    float Centre(std::size_t i) const { return X0 + (static_cast<float>(i) + 0.5f) * w; }
};

}  // namespace platform
