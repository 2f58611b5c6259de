#pragma once
// What a table display keeps when it is left: the table's scroll position and its selection's
// items with their anchor, put back when it is shown again. A list display keeps its list's
// first line shown and its selected lines; a detail display its columns and its search too; a
// curve display its scroll position.

class CPListView;
class CPTableView;
class CPScrollingView;
class QLRDetail;
class QLRDisplayState;

namespace table_display_state {
// The view's scroll position and selection into the state.
void Save(CPTableView& view, QLRDisplayState& state);
// The state's scroll position and selection back into the view; the selection's kind follows
// from its items.
void Restore(CPTableView& view, const QLRDisplayState& state);
}  // namespace table_display_state

namespace list_display_state {
// The first line shown and the selected lines, in the state's first pair.
void Save(CPListView& view, QLRDisplayState& state);
void Restore(CPListView& view, const QLRDisplayState& state);
}  // namespace list_display_state

namespace detail_display_state {
// The columns, the list's lines and the search mask when one was applied.
void Save(QLRDetail& detail, QLRDisplayState& state);
// The search applied again first (which fills the list), then the columns and the list's lines.
void Restore(QLRDetail& detail, const QLRDisplayState& state);
}  // namespace detail_display_state

namespace curve_display_state {
// A curve's scroll position as two 16-bit values (value1, value2); nothing without a curve.
void SaveScroll(CPScrollingView* curve, QLRDisplayState& state);
void RestoreScroll(CPScrollingView* curve, const QLRDisplayState& state);
}  // namespace curve_display_state
