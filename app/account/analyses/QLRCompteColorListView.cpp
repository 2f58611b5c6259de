/*
 * Replaces the number in one column of a list with a swatch and the name of the group's colour.
 * GetCellText and DrawCell both ask CellColor, which reads the number from the base class and
 * looks it up in the group. When it finds no colour, both leave the base class's result as it is.
 */
#include "app/account/analyses/QLRCompteColorListView.h"

#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/graphics/CPGraphicEnv.h"

namespace {
constexpr long kLastGroupColor = 31;
}  // namespace

QLRCompteColorListView::QLRCompteColorListView(QLRUserPreferences* group, bool flag, std::int16_t colorField,
                                               CPDataViewer* viewer, CPPaneContainer* window,
                                               CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                                               std::int32_t top, std::int32_t width, std::int32_t height,
                                               std::uint32_t resizeFlags)
    : CPDataViewerListView(viewer, window, parent, id, left, top, width, height, resizeFlags),
      mGroup(group),
      mFlag(flag),
      mColorField(colorField) {
    SetShowsFocusRing(false);
    // The group may be null: the rows then do not alternate and CellColor finds no colour.
    SetAlternatingRows(group != nullptr && group->GetLinesListing());
}

bool QLRCompteColorListView::CellColor(std::int32_t line, RGBColor& color, StringPtr name) {
    Str255 text{};
    // The base class is named on purpose: this class's GetCellText calls CellColor, so a plain
    // call would recurse without end.
    CPDataViewerListView::GetCellText(line, mColorField, text);
    const long number = PStringToNum(text);
    // The range is tested before the cast to 16 bits, which could otherwise turn 65537 into colour
    // 1.
    return mGroup != nullptr && number >= 0 && number <= kLastGroupColor &&
           mGroup->GetColor(static_cast<std::int16_t>(number), color, name);
}

void QLRCompteColorListView::GetCellText(std::int32_t line, std::int16_t columnId, StringPtr text) {
    CPDataViewerListView::GetCellText(line, columnId, text);
    if (columnId != mColorField)
        return;
    RGBColor color{};
    Str255 name{};
    if (CellColor(line, color, name))
        CopyPString(text, name, 255);
}

Rect QLRCompteColorListView::SwatchRect(const Rect& cell) {
    // A cell with top 10, bottom 30 and left 0 gives a swatch from 11 to 27 down and 2 to 27
    // across.
    return Rect{static_cast<std::int16_t>(cell.top + 1), static_cast<std::int16_t>(cell.left + 2),
                static_cast<std::int16_t>(cell.bottom - 3), static_cast<std::int16_t>(cell.left + kSwatchRight)};
}

void QLRCompteColorListView::DrawCell(CPGraphicEnv* env, std::int32_t line, std::int16_t columnId, const Rect& rect,
                                      std::uint16_t style, bool selected) {
    RGBColor color{};
    Str255 name{};
    if (columnId != mColorField || !CellColor(line, color, name)) {
        CPDataViewerListView::DrawCell(env, line, columnId, rect, style, selected);
        return;
    }
    env->SetRGBColor(color);
    if (mSwatchRadius > 0)
        env->FillRoundRect(SwatchRect(rect), mSwatchRadius);
    else
        env->FillRect(SwatchRect(rect));
    // Undoes the swatch's colour before the base class draws the text with the same environment.
    env->Reset();
    Rect text = rect;
    // The text's rectangle starts at the swatch's right edge, so the two do not overlap.
    text.left = static_cast<std::int16_t>(rect.left + kSwatchRight);
    CPDataViewerListView::DrawCell(env, line, columnId, text, style, selected);
}
