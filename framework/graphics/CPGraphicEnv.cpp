/*
 * Paints headers, buttons, frames, list rows and grips from a few primitives: set a colour, move
 * the pen, draw a line, fill or frame a rectangle. The raised headers, placards and bevel buttons
 * lead to DrawBevelBox, the field frame to DrawSunkenFrame, and the image-based parts go through
 * DrawNamed. Colours and pen are shared state of the environment, so the order of calls matters
 * and later strokes cover earlier ones. Some functions end with Reset while others leave their
 * last colour set, so a caller should set its own before drawing on.
 */
#include "framework/graphics/CPGraphicEnv.h"

#include "framework/foundation/text/CPPString.h"
#include "framework/graphics/GraphicFunctions.h"

using namespace graphic_colors;

namespace {

void DrawNamed(CPGraphicEnv& env, const char* name, const Rect& rect) {
    env.DrawImageFile(CPPString::FromCString(name), rect);
}

}  // namespace

void CPGraphicEnv::DrawImageFileAt(ConstStringPtr name, std::int16_t h, std::int16_t v, std::int16_t size) {
    // Rect takes top, left, bottom, right, so v comes before h: h 10, v 20, size 16 gives top 20,
    // left 10, bottom 36, right 26.
    DrawImageFile(name, Rect{v, h, static_cast<std::int16_t>(v + size), static_cast<std::int16_t>(h + size)});
}

void CPGraphicEnv::DrawBevelBox(const Rect& r, bool active, bool pressed) {
    const bool antialias = SetAntialias(false);
    if (!active) {
        SetBackColor(pressed ? kBlack : kWhite);
        EraseRect(r);
        SetRGBColor(kBlack);
        FrameRect(r);
    } else {
        RGBColor highlight = kWhite;
        if (pressed) {
            SetRGBColor(kHeaderFillGrey);
            FillRect(r);
            SetRGBColor(kLightGrey);
            // The pressed look swaps the light: a light edge at the bottom right here, then a dark
            // one at the top left through the changed highlight.
            MoveTo(r.right - 2, r.top + 1);
            LineTo(r.right - 2, r.bottom - 2);
            LineTo(r.left + 1, r.bottom - 2);
            highlight = kDarkGrey;
        } else {
            SetRGBColor(kLightGrey);
            FillRect(r);
        }
        SetRGBColor(highlight);
        MoveTo(r.left + 1, r.bottom - 1);
        LineTo(r.left + 1, r.top + 1);
        LineTo(r.right, r.top + 1);
        SetRGBColor(kBlack);
        // The frame comes last so that it covers the ends of the edge lines that reach the border.
        FrameRect(r);
    }
    Reset();
    // Put back after Reset, so the caller's setting stands whatever Reset does to it.
    SetAntialias(antialias);
}

void CPGraphicEnv::DrawSunkenFrame(const Rect& r, bool active) {
    const bool antialias = SetAntialias(false);
    Reset();
    if (active) {
        SetRGBColor(kDarkGrey);
        MoveTo(r.left, r.bottom);
        LineTo(r.left, r.top);
        LineTo(r.right, r.top);
        SetRGBColor(kWhite);
        // The white edges start one unit in, which keeps the top right and bottom left corners
        // dark.
        MoveTo(r.right, r.top + 1);
        LineTo(r.right, r.bottom);
        LineTo(r.left + 1, r.bottom);
    } else {
        SetRGBColor(kBlack);
        FrameRect(r);
    }
    Reset();
    SetAntialias(antialias);
}

void CPGraphicEnv::DrawWindowHeader(const Rect& rect, bool active) {
    DrawBevelBox(rect, active, false);
}

void CPGraphicEnv::DrawHeaderCell(const Rect& rect, bool relief, bool active, bool pressed, bool, bool printing) {
    // Printing forces the flat white cell even when relief is asked for; active and pressed then
    // have no effect.
    if (relief && !printing) {
        DrawBevelBox(rect, active, pressed);
        return;
    }
    SetRGBColor(kWhite);
    FillRect(rect);
    SetRGBColor(kBlack);
    FrameRect(rect);
}

void CPGraphicEnv::GetHighlightTextColor(RGBColor& color) {
    color = kWhite;
}

void CPGraphicEnv::DrawPlacard(const Rect& rect, bool active, bool, bool) {
    DrawBevelBox(rect, active, false);
}

void CPGraphicEnv::DrawFieldFrame(const Rect& rect, bool active) {
    DrawSunkenFrame(rect, active);
}

void CPGraphicEnv::DrawBevelButton(const Rect& rect, bool active, std::int16_t, bool pressed) {
    DrawBevelBox(rect, active, pressed);
}

void CPGraphicEnv::EraseListBackground(const Rect& rect) {
    SetBackColor(kWhite);
    EraseRect(rect);
}

void CPGraphicEnv::EraseListRow(const Rect& rect, std::int16_t, bool selected, bool active, std::int32_t row) {
    RGBColor back = kWhite;
    if (active) {
        // Selection is tested before the stripe, so a selected odd row shows the selection colour.
        // In an inactive list every row is white, selected or not.
        if (selected)
            back = kSelectionBlue;
        else if (row % 2 != 0)
            back = kStripeBlue;
    }
    SetBackColor(back);
    EraseRect(rect);
}

void CPGraphicEnv::DrawHeaderBox(const Rect& rect, bool active) {
    DrawBevelBox(rect, active, false);
}

void CPGraphicEnv::DrawTableHeaderCell(const Rect& rect, std::int16_t kind, std::int16_t, std::int16_t, bool hilited,
                                       bool flat) {
    if (!flat) {
        switch (kind) {
        case 0:
            DrawNamed(*this, "table_topleft_header_bkg.tiff", rect);
            break;
        case 1:
            DrawNamed(*this, hilited ? "table_hilited_column_header_bkg.tiff" : "table_column_header_bkg.tiff", rect);
            break;
        case 2:
            DrawNamed(*this, hilited ? "table_hilited_row_header_bkg.tiff" : "table_row_header_bkg.tiff", rect);
            break;
        // An unknown kind draws nothing here, while the flat style still fills it and only omits
        // the frame.
        default:
            break;
        }
        return;
    }
    Reset();
    const bool antialias = SetAntialias(false);
    SetRGBColor(kHeaderFillGrey);
    FillRect(rect);
    SetRGBColor(kHeaderLineGrey);
    Rect frame = rect;
    switch (kind) {
    case 0:
        FrameRect(frame);
        break;
    case 1:
        // Widening by one unit lays this border over the previous cell's: a cell starting at 50 is
        // framed from 49, avoiding a double line. Row headers do the same upwards.
        frame.left -= 1;
        FrameRect(frame);
        break;
    case 2:
        frame.top -= 1;
        FrameRect(frame);
        break;
    default:
        break;
    }
    SetAntialias(antialias);
}

void CPGraphicEnv::DrawPopupArrow(std::int16_t h, std::int16_t v, std::int16_t width, std::int16_t) {
    SetRGBColor(kBlack);
    // Each row starts one unit further in and is two shorter: width 7 gives four rows of 7, 5, 3
    // and 1. A width of zero draws none.
    for (int i = 0; i < (width + 1) / 2; ++i) {
        MoveTo(static_cast<std::int16_t>(h + i), static_cast<std::int16_t>(v + i));
        Line(static_cast<std::int16_t>(width - 2 * i), 0);
    }
}

void CPGraphicEnv::DrawGrip(const Rect& r, bool vertical, std::int16_t count) {
    Reset();
    // Each groove takes three units, and count is not checked against r: four grooves need 12
    // units from the left or top edge.
    for (int groove = 0; groove < count; ++groove) {
        if (vertical) {
            const auto x = static_cast<std::int16_t>(r.left + 3 * groove);
            SetRGBColor(kLightGrey);
            FillRect(Rect{r.top, x, r.bottom, static_cast<std::int16_t>(x + 3)});
            SetRGBColor(kWhite);
            MoveTo(x, r.bottom);
            LineTo(x, r.top);
            LineTo(x + 1, r.top);
            SetRGBColor(kDarkGrey);
            MoveTo(x + 2, r.top);
            LineTo(x + 2, r.bottom);
            LineTo(x + 1, r.bottom);
        } else {
            const auto y = static_cast<std::int16_t>(r.top + 3 * groove);
            SetRGBColor(kLightGrey);
            FillRect(Rect{y, r.left, static_cast<std::int16_t>(y + 3), r.right});
            SetRGBColor(kWhite);
            MoveTo(r.left, y);
            LineTo(r.right, y);
            LineTo(r.right, y + 1);
            SetRGBColor(kDarkGrey);
            MoveTo(r.right, y + 2);
            LineTo(r.left, y + 2);
            LineTo(r.left, y + 1);
        }
    }
    Reset();
}

void CPGraphicEnv::DrawDisclosureTriangle(const Rect& rect, std::int16_t, bool open) {
    // Centres the 12-unit image vertically: a rect from 20 to 40 gives 24 to 36. A rect lower than
    // 12 is overrun above and below.
    const auto top = static_cast<std::int16_t>((rect.top + rect.bottom) / 2 - 6);
    DrawNamed(*this, open ? "list_disclosure_open.tiff" : "list_disclosure_closed.tiff",
              Rect{top, rect.left, static_cast<std::int16_t>(top + 12), static_cast<std::int16_t>(rect.left + 12)});
}

void CPGraphicEnv::DrawPDFFile(const CPFileSpec&, const Rect&) {}

void CPGraphicEnv::DrawPDFPage(const platform::PdfDocument*, const Rect&, std::int16_t) {}

void CPGraphicEnv::DrawImage(const platform::Image&, const Rect&) {}

void CPGraphicEnv::SetSeriesColor(std::int16_t n, RGBColor& color) {
    // The lookup comes first because color also hands the series' colour back to the caller.
    GetSeriesColor(n, color);
    SetRGBColor(color);
}
