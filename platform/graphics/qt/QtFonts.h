#pragma once
// Fonts of the font table as Qt fonts (inside platform/ only).

#include <QFont>

#include <cstdint>

namespace platform {

struct TextStyle;

// Cached by number and size: 0 gives the application's font at that size; another number the
// family FontName gives. A number without a family gives the application's font, not cached.
// Sizes are drawing units (pixels on screen, points on a page).
QFont FontWithIDAndSize(std::uint16_t number, double size);
// The same with the classic style bits applied (1 bold, 2 italic, 4 underline).
QFont FontWithIDSizeAndFace(std::uint16_t number, double size, std::uint16_t face);
// The font of a text style: its family by name when it has one, else its font number.
QFont FontOfTextStyle(const TextStyle& style);

}  // namespace platform
