/*
 * Copies what the user sees in a table, list, detail or curve view into a display state, and puts
 * it back later. Each Save has a Restore that reads the same fields, so the two must change
 * together. The detail functions handle the columns and the search themselves and leave the lines
 * to the list functions. The framework's arrays count from 1, hence the loops from 1 up to and
 * including the count.
 */
#include "app/displays/QLRTableDisplayState.h"

#include "app/account/detail/QLRDetail.h"
#include "app/account/detail/QLRDetailViews.h"
#include "app/shell/mainwindow/QLRDisplayState.h"
#include "framework/lists/CPListView.h"
#include "framework/views/CPView.h"
#include "framework/lists/CPTableSelection.h"
#include "framework/lists/CPTableView.h"

namespace table_display_state {

void Save(CPTableView& view, QLRDisplayState& state) {
    state.tableScrollPosition = static_cast<std::int32_t>(view.GetScrollPosition());
    CPTableSelection* selection = view.GetSelection();
    if (selection == nullptr)
        return;
    CPArray_T<CPTableSelectionItem> items;
    std::uint32_t last = 0;
    selection->CopyItems(items, last);
    // Emptied first, so that saving twice into one state doesn't add the items twice.
    state.tableSelection.RemoveAll();
    for (std::uint32_t i = 1; i <= items.GetCount(); ++i) {
        CPTableSelectionItem item;
        items.GetItem(i, item);
        // Each item is kept as one packed number, which Restore turns back into an item with
        // FromPacked.
        state.tableSelection.AddItem(static_cast<std::int32_t>(item.GetPacked()));
    }
    state.tableAnchor = static_cast<std::int32_t>(last);
}

void Restore(CPTableView& view, const QLRDisplayState& state) {
    view.SetScrollPosition(static_cast<std::uint32_t>(state.tableScrollPosition));
    CPTableSelection* selection = view.GetSelection();
    if (selection == nullptr)
        return;
    CPArray_T<CPTableSelectionItem> items;
    for (std::uint32_t i = 1; i <= state.tableSelection.GetCount(); ++i) {
        std::int32_t packed = 0;
        state.tableSelection.GetItem(i, packed);
        items.AddItem(CPTableSelectionItem::FromPacked(static_cast<std::uint32_t>(packed)));
    }
    selection->Clear();
    // An empty saved selection ends with the Clear above, and its anchor isn't used.
    if (items.GetCount() > 0)
        selection->AddItems(items, static_cast<std::uint32_t>(state.tableAnchor));
}

}  // namespace table_display_state

namespace list_display_state {

void Save(CPListView& view, QLRDisplayState& state) {
    state.scrollPosition = view.GetScrollLine();
    CPLineArray lines;
    view.GetSelectedLines(lines);
    // The old lines go first: Restore selects whatever the state holds.
    state.selectedLines.RemoveAll();
    for (std::uint32_t i = 1; i <= lines.GetCount(); ++i) {
        long line = 0;
        lines.GetItem(i, line);
        state.selectedLines.AddItem(line);
    }
}

void Restore(CPListView& view, const QLRDisplayState& state) {
    // The state holds the line in a wider type than the view takes, so it is narrowed here.
    view.ScrollTo(static_cast<std::int32_t>(state.scrollPosition));
    CPLineArray lines;
    for (std::uint32_t i = 1; i <= state.selectedLines.GetCount(); ++i) {
        std::int64_t line = 0;
        state.selectedLines.GetItem(i, line);
        lines.AddItem(static_cast<long>(line));
    }
    view.SetSelectedLines(lines);
}

}  // namespace list_display_state

namespace detail_display_state {

void Save(QLRDetail& detail, QLRDisplayState& state) {
    CPListHeaderItems& columns = detail.GetHeader().GetItems();
    state.headerItems.RemoveAll();
    for (std::uint32_t i = 1; i <= columns.GetCount(); ++i) {
        CPListHeaderItem item;
        columns.GetItem(i, item);
        state.headerItems.AddItem(item);
    }
    if (QLRDetailListView* list = detail.GetListView())
        list_display_state::Save(*list, state);
    state.hasSearchMask = detail.HasSearch();
    // The mask is copied only under its flag, and Restore tests the same flag before reading it. A
    // mask left from an earlier save is thus ignored.
    if (state.hasSearchMask)
        QLRSelectionMask::Copy(state.searchMask, detail.GetSearchMask());
}

void Restore(QLRDetail& detail, const QLRDisplayState& state) {
    if (state.hasSearchMask)
        detail.SetSearch(state.searchMask);
    QLRDetailListHeader& header = detail.GetHeader();
    CPListHeaderItems& columns = header.GetItems();
    // The header's own array is refilled in place, so it must be emptied before the saved columns
    // go in.
    columns.RemoveAll();
    for (std::uint32_t i = 1; i <= state.headerItems.GetCount(); ++i) {
        CPListHeaderItem item;
        state.headerItems.GetItem(i, item);
        columns.AddItem(item);
    }
    // The columns were changed behind the header's back, so it is told once they are all in.
    header.Refresh();
    if (QLRDetailListView* list = detail.GetListView())
        list_display_state::Restore(*list, state);
}

}  // namespace detail_display_state

namespace curve_display_state {

void SaveScroll(CPScrollingView* curve, QLRDisplayState& state) {
    if (curve == nullptr)
        return;
    std::int16_t h = 0;
    std::int16_t v = 0;
    curve->GetScrollPosition(h, v);
    // The horizontal position goes in value1 and the vertical in value2, the order RestoreScroll
    // passes them back.
    state.value1 = h;
    state.value2 = v;
}

void RestoreScroll(CPScrollingView* curve, const QLRDisplayState& state) {
    if (curve != nullptr)
        curve->SetScrollPosition(state.value1, state.value2, true);
}

}  // namespace curve_display_state
