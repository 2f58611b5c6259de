#pragma once
// Colour records (three 16-bit components; 65536 units are an intensity of 1.0) as Qt colours.

#include <QColor>

#include <cstdint>

namespace platform {

QColor ColorWithColor(std::uint16_t red, std::uint16_t green, std::uint16_t blue, double alpha = 1.0);
// Each component × 65536, truncated and limited to 0 .. 65535 (white gives 65535).
void ColorToColor(const QColor& color, std::uint16_t& red, std::uint16_t& green, std::uint16_t& blue);

}  // namespace platform
