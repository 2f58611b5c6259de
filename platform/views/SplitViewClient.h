#pragma once
// What a split view's controller asks of its framework pane, free of Qt.

#include <cstdint>

namespace platform {

class SplitViewClient {
public:
    // The least and the largest size of a child (1-based) along the split direction.
    virtual std::int32_t SplitViewMinimumSize(std::int16_t pane) = 0;
    virtual std::int32_t SplitViewMaximumSize(std::int16_t pane) = 0;

protected:
    ~SplitViewClient() = default;
};

}  // namespace platform
