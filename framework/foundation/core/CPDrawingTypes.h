#pragma once
// Drawing coordinates and colours as stored records and drawing code both hold them: plain
// 16-bit fields, no padding.

#include <cstdint>

struct Point {
    std::int16_t v = 0;
    std::int16_t h = 0;
};

// Covers left..right and top..bottom exactly; y grows downward.
struct Rect {
    std::int16_t top = 0;
    std::int16_t left = 0;
    std::int16_t bottom = 0;
    std::int16_t right = 0;
};

// 0-65535 per channel.
struct RGBColor {
    std::uint16_t red = 0;
    std::uint16_t green = 0;
    std::uint16_t blue = 0;
};

static_assert(sizeof(Point) == 4 && sizeof(Rect) == 8 && sizeof(RGBColor) == 6);
