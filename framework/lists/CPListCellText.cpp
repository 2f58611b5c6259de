/*
 * Shortens a list's text to its room and draws it at the place its column style asks for. The two
 * steps are separate: CutListText changes the caller's string in place, and DrawListText draws
 * what it is given without cutting it.
 */
#include "framework/lists/CPListCellText.h"

#include "framework/graphics/CPGraphicEnv.h"
#include "framework/lists/CPListHeaderItem.h"

void CutListText(CPGraphicEnv& env, StringPtr text, std::int16_t room, std::uint16_t style) {
    // Style bits worth 4 cut the start; 0, 8 and 12 cut the end.
    if ((style & list_column_style::kTruncation) >> 2 == 1)
        env.TruncateTextStart(text, room, true);
    else
        env.TruncateTextEllipsis(text, room, 0, true);
    // A room too narrow for the ellipsis alone shows nothing.
    constexpr unsigned char kEllipsis = 0xC9;
    if (text[0] == 1 && text[1] == kEllipsis && env.TextWidth(text) > room)
        text[0] = 0;
}

void DrawListText(CPGraphicEnv& env, ConstStringPtr text, std::int16_t left, std::int16_t right,
                  std::int16_t baseline, std::uint16_t style, std::int16_t inset) {
    // Only a text set by its right edge or its centre needs its width.
    const std::uint16_t alignment = style & list_column_style::kAlignment;
    const std::int16_t width = alignment == 1 || alignment == 2 ? env.TextWidth(text) : 0;
    DrawListText(env, text, width, left, right, baseline, style, inset);
}

void DrawListText(CPGraphicEnv& env, ConstStringPtr text, std::int16_t width, std::int16_t left,
                  std::int16_t right, std::int16_t baseline, std::uint16_t style, std::int16_t inset) {
    switch (style & list_column_style::kAlignment) {
    case 0:
        env.DrawText(static_cast<std::int16_t>(left + inset), baseline, text);
        break;
    case 1:
        env.DrawText(static_cast<std::int16_t>(right - inset - width), baseline, text);
        break;
    case 2:
        // The inset plays no part here: between 10 and 110, a text 40 wide starts at 40 and ends
        // at 80.
        env.DrawText(static_cast<std::int16_t>((left + right - width) / 2), baseline, text);
        break;
    default:
        break;
    }
}
