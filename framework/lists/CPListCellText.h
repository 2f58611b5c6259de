#pragma once
// The text of a list's cell or column header: cut to its room by the column style's bits 2-3
// and placed by its bits 0-1.

#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

class CPGraphicEnv;

// A text too wide for its room loses letters at its end, or at its start for 1, and an ellipsis
// (Mac Roman 0xC9) stands where they went: a shortened text never reads as a whole one. A room
// too narrow for the ellipsis alone shows nothing.
void CutListText(CPGraphicEnv& env, StringPtr text, std::int16_t room, std::uint16_t style);
// 0 from left + inset, 1 ending at right - inset, 2 centred between the edges, 3 nothing.
void DrawListText(CPGraphicEnv& env, ConstStringPtr text, std::int16_t left, std::int16_t right,
                  std::int16_t baseline, std::uint16_t style, std::int16_t inset);
// The same for a text whose width in the environment's font is known.
void DrawListText(CPGraphicEnv& env, ConstStringPtr text, std::int16_t width, std::int16_t left,
                  std::int16_t right, std::int16_t baseline, std::uint16_t style, std::int16_t inset);
