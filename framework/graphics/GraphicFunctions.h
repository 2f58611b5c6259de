#pragma once
// The free functions kept beside the drawing environment: the chart palette, cursors, the main
// screen, mouse tracking, nine-part images, font numbers and names, and the exclusive-or
// feedback lines of list headers.

#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

class CPGraphicEnv;

// Chart series n takes palette entry n modulo 13.
void GetSeriesColor(std::int16_t n, RGBColor& color);

// Kind 1 is the arrow cursor, any other kind the busy cursor.
void SetCursorKind(std::int16_t kind);
void PushCursorKind(std::int16_t kind);
void PopCursor();

// The main screen's frame, each value truncated to 16 bits.
Rect GetMainScreenRect();
// The mouse in screen coordinates, truncated.
Point GetMouseLocation();
// Waits for the next movement of the pressed left button or its release; false on the release.
bool StillDown();
// The same, waiting at most that long; true when nothing came meanwhile (the button held still).
bool StillDownWithin(std::int32_t milliseconds);

// Nine images named base + "_tl", "_t", "_tr", "_r", "_br", "_b", "_bl", "_l", "_c" + extension
// (the name split at its last dot) around and inside the rectangle, corners ch high and cw wide.
void DrawNinePartImage(CPGraphicEnv& env, ConstStringPtr name, const Rect& rect, std::int16_t cornerHeight,
                       std::int16_t cornerWidth);

// Through the platform's font table: 0 when the name is no font; the name of a number.
std::int16_t GetFontNumber(ConstStringPtr name);
void GetFontName(std::int16_t number, StringPtr name);

std::int16_t PStringToShort(ConstStringPtr text);
void ShortToPString(std::int16_t number, StringPtr text);

// Feedback drawn in exclusive-or pen mode, each opening with the normal pen.
void DrawXorLine(CPGraphicEnv& env, std::int16_t h, std::int16_t v, std::int16_t length);
void DrawXorRects(CPGraphicEnv& env, const Rect* first, const Rect* second);
void DrawXorColumnLines(CPGraphicEnv& env, std::int16_t h1, std::int16_t h2, std::int16_t top, std::int16_t bottom);
void DrawXorRowLines(CPGraphicEnv& env, std::int16_t y1, std::int16_t y2, std::int16_t left, std::int16_t right);
void DrawXorSegments(CPGraphicEnv& env, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                     std::int16_t x3, std::int16_t y3, std::int16_t x4, std::int16_t y4);
