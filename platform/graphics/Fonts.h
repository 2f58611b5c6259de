#pragma once
// The platform's font table: 16-bit font numbers for font families. 0 is the application's font
// ("System"), 3 "Geneva" and 5 "Arial" by name (the font system substitutes a family we lack);
// every other family takes the number its name hashes to.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Names are UTF-8.
std::uint16_t FontIDWithName(const std::string& family);
// The families the font database lists, in its order.
std::vector<std::string> FontFamilies();
// Registers every family the font database lists, in its order (done once, on first need).
void PreloadFonts();
// Registers one family under a number; a later family takes over a number already used.
void PreloadFontWithID(std::uint16_t number, const std::string& family);
// The family of a number; none when no family has it.
std::optional<std::string> FontName(std::uint16_t number);
// The number registered for a family; 0 when none is.
std::uint16_t FontID(const std::string& family);

// The family of the application's font: Debian's usual sans serif narrowed (fonts-dejavu-extra), so
// that a text is no wider than in the font the views' frames were made for; the desktop's family
// stands in where it is missing. Every text of the views draws it, but for a family asked by name.
constexpr char kViewFontFamily[] = "DejaVu Sans Condensed";
// The size of the application's font, in view points: widgets without a size of their own (menus,
// toolbars, dialog items) draw it.
constexpr double kApplicationFontSize = 12;
// Gives the application kViewFontFamily at kApplicationFontSize view points, whatever the desktop
// sets: every window is laid out in view points.
void UseApplicationFont();

// How many fonts the size cache holds (tests).
std::size_t CachedFontCount();

}  // namespace platform
