/*
 * Checks how turned label boxes are compared and how a spacing keeper uses that comparison to
 * accept or refuse labels. The first test pits pairs of boxes against each other, and the second
 * feeds one keeper a sequence of labels in which each answer depends on those accepted before. The
 * steps of the second test therefore cannot be reordered freely.
 */
#include "platform/charts/LabelSpacing.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using platform::LabelBox;
using platform::LabelSpacing;

constexpr double kDegree = std::numbers::pi / 180;

// A line of text 10 high, a quarter of it below the baseline.
LabelBox Line(double x, double y, double degrees, double length) {
    return LabelBox::Turned(x, y, degrees * kDegree, length, -2.5, 7.5);
}

// Boxes that merely touch count as clear: flat lines over 0..20 and 20..40 do not overlap, nor do
// heights -2.5..7.5 and 7.5..17.5. Extra room widens both boxes, so with 2 each, starts at 0 and
// 23 give -2..22 against 21..43, an overlap, while a start at 24 only touches.
TEST(LabelSpacingTest, BoxesOverlapOnlyWhereTheirTurnedRectanglesDo) {
    struct Case {
        const char* what;
        LabelBox a;
        LabelBox b;
        bool overlap;
    } const cases[] = {
        {"flat, end to start", Line(0, 0, 0, 20), Line(20, 0, 0, 20), false},
        {"flat, a point into it", Line(0, 0, 0, 20), Line(19, 0, 0, 20), true},
        {"flat, end to start, room kept beyond their ends", LabelBox::Turned(0, 0, 0, 20, -2.5, 7.5, 2),
         LabelBox::Turned(23, 0, 0, 20, -2.5, 7.5, 2), true},
        {"flat, room kept and more", LabelBox::Turned(0, 0, 0, 20, -2.5, 7.5, 2),
         LabelBox::Turned(24, 0, 0, 20, -2.5, 7.5, 2), false},
        {"flat, one line above the other", Line(0, 0, 0, 20), Line(5, 10, 0, 20), false},
        // Their upright frames overlap; the lines themselves, 12 sin 65 = 10.9 apart, do not.
        {"turned alike, side by side", Line(0, 0, 65, 40), Line(12, 0, 65, 40), false},
        {"turned alike, 10 sin 65 = 9.1 apart", Line(0, 0, 65, 40), Line(10, 0, 65, 40), true},
        {"turned up and down from near points", Line(0, 0, 65, 40), Line(3, 0, -65, 40), true},
        {"upright, a line apart", Line(0, 0, 90, 30), Line(10, 0, 90, 30), false},
        {"no length, on the other", Line(5, 2, 0, 0), Line(0, 0, 0, 20), true},
        {"no length, past its end", Line(21, 0, 0, 0), Line(0, 0, 0, 20), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.Overlaps(c.b), c.overlap) << c.what;
        // The answer must not depend on which box is asked.
        EXPECT_EQ(c.b.Overlaps(c.a), c.overlap) << c.what;
    }
}

TEST(LabelSpacingTest, ALabelIsKeptOnlyClearOfAllKeptAndTheOneSetAside) {
    LabelSpacing spacing;
    spacing.SetAside(Line(100, 0, 0, 20));
    EXPECT_TRUE(spacing.Take(Line(0, 0, 0, 20)));
    EXPECT_FALSE(spacing.Take(Line(10, 5, 0, 20))) << "on the first";
    // Above the first, then back at its height further right: clear of the last kept, not of the first.
    EXPECT_TRUE(spacing.Take(Line(12, 12, 0, 20)));
    EXPECT_FALSE(spacing.Fits(Line(15, 0, 0, 20))) << "on the first, though clear of the last";
    EXPECT_TRUE(spacing.Take(Line(40, 0, 0, 20)));
    // It spans 85..105 and runs into the box set aside at 100..120, which was never passed to
    // Take.
    EXPECT_FALSE(spacing.Fits(Line(85, 0, 0, 20))) << "on the one set aside";
    EXPECT_TRUE(spacing.Fits(Line(60, 0, 0, 20)));
}

}  // namespace
