#pragma once
// What a table display keeps when it is left: the table's scroll position and its selection's
// items with their anchor, put back when it is shown again.

class CPTableView;
class QLRDisplayState;

namespace table_display_state {
// The view's scroll position and selection into the state.
void Save(CPTableView& view, QLRDisplayState& state);
// The state's scroll position and selection back into the view; the selection's kind follows
// from its items.
void Restore(CPTableView& view, const QLRDisplayState& state);
}  // namespace table_display_state
