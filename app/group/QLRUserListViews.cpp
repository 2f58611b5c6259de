/*
 * Sets up the list views for payment modes and colours, and draws the colour column as a filled
 * swatch instead of text. The colour view goes from a row to a colour ID through ColorIDOf, then
 * asks the group for the colour or its name; other columns go to the base class.
 */
#include "app/group/QLRUserListViews.h"

#include "documents/group/QLRUserPreferences.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/lists/CPDataViewer.h"
#include "framework/storage/sets/CPResourceSet.h"

void SetUpUserListView(CPListView& view) {
    view.SetShowsFocusRing(false);
    QLRUserPreferences* current = GetCurrentGroup();
    // The setting comes from the current group, not from the group given to the view; without a
    // current group, rows do not alternate.
    view.SetAlternatingRows(current != nullptr && current->GetLinesListing());
}

QLRUserModesListView::QLRUserModesListView(QLRUserPreferences* group, CPDataViewer* viewer, CPPaneContainer* window,
                                           CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                                           std::int32_t top, std::int32_t width, std::int32_t height,
                                           std::uint32_t resizeFlags)
    : CPDataViewerListView(viewer, window, parent, id, left, top, width, height, resizeFlags),
      mGroup(group),
      mColors(group->GetColorsSet()) {
    SetUpUserListView(*this);
}

QLRUserColorsListView::QLRUserColorsListView(QLRUserPreferences* group, CPDataViewer* viewer,
                                             CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id,
                                             std::int32_t left, std::int32_t top, std::int32_t width,
                                             std::int32_t height, std::uint32_t resizeFlags)
    : CPDataViewerListView(viewer, window, parent, id, left, top, width, height, resizeFlags),
      mGroup(group),
      mColors(group->GetColorsSet()) {
    SetUpUserListView(*this);
}

// The viewer gives a 1-based index into the set, with 0 for no record. The result uses -1 instead
// because callers accept 0 as an ID.
std::int16_t QLRUserColorsListView::ColorIDOf(std::int32_t line) {
    const unsigned int index = GetViewer()->GetRecordIDAt(static_cast<std::uint32_t>(line));
    return index == 0 ? std::int16_t{-1} : mColors->GetIDAt(static_cast<std::int32_t>(index), true);
}

void QLRUserColorsListView::GetCellText(std::int32_t line, std::int16_t columnId, StringPtr text) {
    if (columnId != kSwatchColumn) {
        CPDataViewerListView::GetCellText(line, columnId, text);
        return;
    }
    // Emptied first so that a row without a colour gives no text.
    text[0] = 0;
    const std::int16_t id = ColorIDOf(line);
    RGBColor color{};
    if (id >= 0)
        mGroup->GetColor(id, color, text);
}

Rect QLRUserColorsListView::SwatchRect(const Rect& cell) {
    // A cell from 100 to 140 gives (240 - 25) / 2 = 107, so the swatch runs from 107 to 132.
    const auto left = static_cast<std::int16_t>((cell.left + cell.right - kSwatchWidth) / 2);
    return Rect{static_cast<std::int16_t>(cell.top + 2), left, static_cast<std::int16_t>(cell.bottom - 2),
                static_cast<std::int16_t>(left + kSwatchWidth)};
}

void QLRUserColorsListView::DrawCell(CPGraphicEnv* env, std::int32_t line, std::int16_t columnId, const Rect& rect,
                                     std::uint16_t style, bool selected) {
    if (columnId != kSwatchColumn) {
        CPDataViewerListView::DrawCell(env, line, columnId, rect, style, selected);
        return;
    }
    const std::int16_t id = ColorIDOf(line);
    RGBColor color{};
    // Only the colour is wanted, so no name buffer is passed. A row without a colour draws
    // nothing.
    if (id < 0 || !mGroup->GetColor(id, color, nullptr))
        return;
    env->SetRGBColor(color);
    env->FillRoundRect(SwatchRect(rect), 4);
    env->Reset();
}
