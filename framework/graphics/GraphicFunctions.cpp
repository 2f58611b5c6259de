/*
 * Gives drawing code a set of free functions over the platform layer and CPGraphicEnv. The cursor,
 * mouse and screen calls go straight to the platform, and coordinates are narrowed to 16 bits on
 * the way back. The exclusive-or functions keep no state of their own: each normalises the pen of
 * the environment it is given, switches the mode, draws and resets the pen mode. Drawing the same
 * feedback a second time erases it, so a caller has to remember what it drew last.
 */
#include "framework/graphics/GraphicFunctions.h"

#include "framework/foundation/text/CPPString.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "platform/graphics/Fonts.h"
#include "platform/input/MouseTracking.h"
#include "platform/text/TextServices.h"
#include "platform/views/Desktop.h"

#include <cstring>
#include <optional>
#include <string>

namespace {

struct Percent {
    int red;
    int green;
    int blue;
};

// Percentages of full intensity, not 16-bit components. The entry count is repeated as the modulus
// in GetSeriesColor, so the two must change together.
constexpr Percent kPalette[13] = {
    {35, 9, 73},  {9, 13, 80},  {18, 55, 13}, {100, 92, 9}, {100, 46, 9}, {93, 9, 12},  {42, 9, 69},
    {27, 9, 78},  {9, 46, 20},  {36, 64, 20}, {100, 80, 9}, {100, 57, 9}, {94, 12, 11},
};

// Scales 0-100 to 0-65535 in int arithmetic, dropping the fraction: 35 gives 22937 and 100 gives
// exactly 65535.
std::uint16_t Channel(int percent) {
    return static_cast<std::uint16_t>(percent * 65535 / 100);
}

// The fraction is dropped toward zero first, then the low 16 bits are kept, so 70000.9 becomes
// 4464. Going through 32 bits matters because converting a double straight to a short it does not
// fit is undefined.
std::int16_t ShortCoordinate(double value) {
    return static_cast<std::int16_t>(static_cast<std::int32_t>(value));
}

// Four zeros stand for "no segment". One nonzero coordinate is enough to make it real, so a line
// from 0,0 to 0,50 still counts.
bool HasLine(std::int16_t a, std::int16_t b, std::int16_t c, std::int16_t d) {
    return a != 0 || b != 0 || c != 0 || d != 0;
}

}  // namespace

void GetSeriesColor(std::int16_t n, RGBColor& color) {
    int entry = n % 13;
    // The remainder takes the sign of n in C++, so a negative series would index before the table:
    // -1 gives -1, which becomes entry 12.
    if (entry < 0)
        entry += 13;
    const Percent& p = kPalette[entry];
    color = RGBColor{Channel(p.red), Channel(p.green), Channel(p.blue)};
}

void SetCursorKind(std::int16_t kind) {
    platform::SetCursorKind(kind);
}

void PushCursorKind(std::int16_t kind) {
    platform::PushCursorKind(kind);
}

void PopCursor() {
    platform::PopCursor();
}

Rect GetMainScreenRect() {
    const platform::ViewRect frame = platform::GetMainScreenFrame();
    const std::int16_t top = ShortCoordinate(frame.y);
    const std::int16_t left = ShortCoordinate(frame.x);
    // The far edges are added to the already truncated origin, not to the platform's fractional
    // one. With y 0.5 and height 900.7, top is 0 and bottom is 900, not 901.
    return Rect{top, left, ShortCoordinate(top + frame.height), ShortCoordinate(left + frame.width)};
}

Point GetMouseLocation() {
    const platform::ScreenPoint mouse = platform::GetMouseLocation();
    return Point{ShortCoordinate(mouse.y), ShortCoordinate(mouse.x)};
}

bool StillDown() {
    return platform::StillDown();
}

bool StillDownWithin(std::int32_t milliseconds) {
    return platform::StillDownWithin(milliseconds);
}

void DrawNinePartImage(CPGraphicEnv& env, ConstStringPtr name, const Rect& r, std::int16_t ch, std::int16_t cw) {
    // The first byte of a Pascal string is its length, so the characters start one byte further
    // on.
    const std::string whole(reinterpret_cast<const char*>(name + 1), name[0]);
    const std::size_t dot = whole.rfind('.');
    const std::string base = dot == std::string::npos ? whole : whole.substr(0, dot);
    // The extension keeps its dot, so "button.png" yields "button_tl.png". A name without a dot
    // gets only the suffix.
    const std::string extension = dot == std::string::npos ? std::string() : whole.substr(dot);
    // Short arithmetic is promoted to int, and the braces of Rect refuse an implicit narrowing
    // back.
    const auto at = [](int value) { return static_cast<std::int16_t>(value); };
    const struct Part {
        const char* suffix;
        Rect rect;
    } parts[] = {
        {"_tl", Rect{r.top, r.left, at(r.top + ch), at(r.left + cw)}},
        {"_t", Rect{r.top, at(r.left + cw), at(r.top + ch), at(r.right - cw)}},
        {"_tr", Rect{r.top, at(r.right - cw), at(r.top + ch), r.right}},
        {"_r", Rect{at(r.top + ch), at(r.right - cw), at(r.bottom - ch), r.right}},
        {"_br", Rect{at(r.bottom - ch), at(r.right - cw), r.bottom, r.right}},
        {"_b", Rect{at(r.bottom - ch), at(r.left + cw), r.bottom, at(r.right - cw)}},
        {"_bl", Rect{at(r.bottom - ch), r.left, r.bottom, at(r.left + cw)}},
        {"_l", Rect{at(r.top + ch), r.left, at(r.bottom - ch), at(r.left + cw)}},
        {"_c", Rect{at(r.top + ch), at(r.left + cw), at(r.bottom - ch), at(r.right - cw)}},
    };
    for (const Part& part : parts) {
        const std::string composed = base + part.suffix + extension;
        env.DrawImageFile(CPPString::FromCStringTruncated(composed.c_str(), CPPString::kMaxLength), part.rect);
    }
}

std::int16_t GetFontNumber(ConstStringPtr name) {
    return static_cast<std::int16_t>(platform::FontID(platform::PStringToUtf8(name)));
}

void GetFontName(std::int16_t number, StringPtr name) {
    // Font numbers travel as signed shorts, so one above 32767 arrives negative. The unsigned cast
    // restores it: -25536 is looked up as 40000.
    const std::optional<std::string> family = platform::FontName(static_cast<std::uint16_t>(number));
    if (!family) {
        name[0] = 0;
        return;
    }
    platform::Utf8ToPString(family->data(), family->size(), name);
}

std::int16_t PStringToShort(ConstStringPtr text) {
    // Numbers beyond 16 bits wrap instead of being limited: 70000 comes back as 4464.
    return static_cast<std::int16_t>(PStringToNum(text));
}

void ShortToPString(std::int16_t number, StringPtr text) {
    NumToPString(number, text);
}

void DrawXorLine(CPGraphicEnv& env, std::int16_t h, std::int16_t v, std::int16_t length) {
    env.PenNormal();
    env.SetPenMode(CPGraphicEnv::kXorMode);
    env.MoveTo(h, v);
    // The offset is relative to h,v and has no horizontal part, so the line is vertical and length
    // is its extent downwards.
    env.Line(0, length);
    env.PenNormal();
}

// Either rectangle may be null. Passing the old outline first and the new one second moves the
// feedback in one call; two equal rectangles cancel each other out.
void DrawXorRects(CPGraphicEnv& env, const Rect* first, const Rect* second) {
    env.PenNormal();
    env.SetPenMode(CPGraphicEnv::kXorMode);
    if (first != nullptr)
        env.FrameRect(*first);
    if (second != nullptr)
        env.FrameRect(*second);
    env.SetPenMode(CPGraphicEnv::kCopyMode);
}

void DrawXorColumnLines(CPGraphicEnv& env, std::int16_t h1, std::int16_t h2, std::int16_t top, std::int16_t bottom) {
    env.PenNormal();
    env.SetPenMode(CPGraphicEnv::kXorMode);
    for (const std::int16_t h : {h1, h2}) {
        // Positions below 1 mean "no line", which lets a caller pass 0 for the old position at the
        // start of a drag or for the new one at its end.
        if (h < 1)
            continue;
        env.MoveTo(h, top);
        env.LineTo(h, bottom);
    }
    env.SetPenMode(CPGraphicEnv::kCopyMode);
}

void DrawXorRowLines(CPGraphicEnv& env, std::int16_t y1, std::int16_t y2, std::int16_t left, std::int16_t right) {
    env.PenNormal();
    env.SetPenMode(CPGraphicEnv::kXorMode);
    for (const std::int16_t y : {y1, y2}) {
        // The same convention as for columns: a row position of 0 or less is left out.
        if (y < 1)
            continue;
        env.MoveTo(left, y);
        env.LineTo(right, y);
    }
    env.SetPenMode(CPGraphicEnv::kCopyMode);
}

void DrawXorSegments(CPGraphicEnv& env, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                     std::int16_t x3, std::int16_t y3, std::int16_t x4, std::int16_t y4) {
    env.PenNormal();
    env.SetPenMode(CPGraphicEnv::kXorMode);
    // Each segment is tested separately, so a caller can erase, draw or move one by zeroing the
    // four coordinates of the other.
    if (HasLine(x1, y1, x2, y2)) {
        env.MoveTo(x1, y1);
        env.LineTo(x2, y2);
    }
    if (HasLine(x3, y3, x4, y4)) {
        env.MoveTo(x3, y3);
        env.LineTo(x4, y4);
    }
    env.SetPenMode(CPGraphicEnv::kCopyMode);
}
