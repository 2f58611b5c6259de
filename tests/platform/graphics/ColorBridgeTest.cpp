/*
 * Checks colour conversion both ways: 16-bit components to a QColor, and a QColor back to 16-bit
 * components.
 */
#include "platform/graphics/ColorBridge.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorBridge, ComponentsOnAScaleOf65536) {
    const QColor full = platform::ColorWithColor(65535, 32768, 0);
    // 65535 / 65536 is 0.99998474, so a full component stays just short of 1.0.
    EXPECT_NEAR(full.redF(), 0.99998474, 1e-7);
    EXPECT_NEAR(full.greenF(), 0.5, 1e-4);
    EXPECT_EQ(full.blueF(), 0.0);
    EXPECT_EQ(full.alphaF(), 1.0);
    EXPECT_NEAR(platform::ColorWithColor(0, 0, 0, 0.4).alphaF(), 0.4, 1e-6);
}

// White's 1.0 would give 65536, which 16 bits cannot hold, so it stops at 65535.
TEST(ColorBridge, BackToRecordsTruncatedAndLimited) {
    struct Case {
        QColor color;
        std::uint16_t red, green, blue;
    } const cases[] = {
        {QColor(Qt::white), 65535, 65535, 65535},
        {QColor(Qt::black), 0, 0, 0},
        {QColor::fromRgbF(0.5f, 0.25f, 0.99998474f), 32768, 16384, 65535},
    };
    for (const Case& c : cases) {
        // No case expects 1, so an output left unwritten fails.
        std::uint16_t red = 1, green = 1, blue = 1;
        platform::ColorToColor(c.color, red, green, blue);
        EXPECT_EQ(red, c.red);
        EXPECT_EQ(green, c.green);
        EXPECT_EQ(blue, c.blue);
    }
}

}  // namespace
