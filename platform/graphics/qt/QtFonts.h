#pragma once
// Fonts of the font table as Qt fonts (inside platform/ only).

#include <QFont>

#include <cstdint>
#include <string>

namespace platform {

struct TextStyle;

// One point of the views is one of Qt's device-independent pixels, for fonts as for frames: a font
// of N points is N pixels high whatever the desktop's dots per inch, so that a text fits the frame
// made for it (at 96 dpi a size in Qt's points would draw a third larger than its frame). Qt scales
// the pixels themselves on a high-density screen.
QFont InViewPoints(QFont font, double points);
// The application's font at that size in view points.
QFont ViewFont(double points);

// Cached by number and size: 0 gives the application's font at that size; another number the
// family FontName gives. A number without a family gives the application's font, not cached.
// Sizes are drawing units (pixels on screen, points on a page).
QFont FontWithIDAndSize(std::uint16_t number, double size);
// The same with the classic style bits applied (1 bold, 2 italic, 4 underline).
QFont FontWithIDSizeAndFace(std::uint16_t number, double size, std::uint16_t face);
// The font of a text style: its family by name when it has one, else its font number.
QFont FontOfTextStyle(const TextStyle& style);
// The text's advance in the style's font, measured once and kept with the fonts: a list draws the
// same texts again at each change. Forgotten with them when the application's font changes.
double TextAdvance(const TextStyle& style, const std::string& utf8);
// The height of a line in the style's font, kept with the fonts as the advances are.
double TextLineHeight(const TextStyle& style);

}  // namespace platform
