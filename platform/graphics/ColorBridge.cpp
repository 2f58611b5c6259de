/*
 * Converts between 16-bit colour components and Qt colours, dividing by 65536 one way and
 * multiplying by it the other; alpha is dropped on the way back.
 */
#include "platform/graphics/ColorBridge.h"

#include <algorithm>

namespace platform {

namespace {

std::uint16_t Component(double intensity) {
    // The limit applies before the narrowing: an intensity of 1.0 gives 65536, which would wrap to
    // 0 in 16 bits.
    return static_cast<std::uint16_t>(std::clamp(static_cast<long>(intensity * 65536.0), 0L, 65535L));
}

}  // namespace

QColor ColorWithColor(std::uint16_t red, std::uint16_t green, std::uint16_t blue, double alpha) {
    QColor color;
    color.setRgbF(static_cast<float>(red / 65536.0), static_cast<float>(green / 65536.0),
                  static_cast<float>(blue / 65536.0), static_cast<float>(alpha));
    return color;
}

void ColorToColor(const QColor& color, std::uint16_t& red, std::uint16_t& green, std::uint16_t& blue) {
    const QColor rgb = color.toRgb();
    red = Component(rgb.redF());
    green = Component(rgb.greenF());
    blue = Component(rgb.blueF());
}

}  // namespace platform
