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

// How many fonts the size cache holds (tests).
std::size_t CachedFontCount();

}  // namespace platform
