#include "app/displays/QLRTableDisplayState.h"

#include "app/shell/mainwindow/QLRDisplayState.h"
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
    state.tableSelection.RemoveAll();
    for (std::uint32_t i = 1; i <= items.GetCount(); ++i) {
        CPTableSelectionItem item;
        items.GetItem(i, item);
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
    if (items.GetCount() > 0)
        selection->AddItems(items, static_cast<std::uint32_t>(state.tableAnchor));
}

}  // namespace table_display_state
