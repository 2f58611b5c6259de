#pragma once
// What the statements and securities tables share: the table line the user's selection names,
// whichever way the view shows the table, and the group's colour of a value.

#include "framework/foundation/core/CPDrawingTypes.h"

#include <cstdint>

class CPTableView;
class QLRUserPreferences;

namespace qlr_module_table {

// The table row of the first selected item when it is a whole line (a row, or a column when the
// view shows the table turned) or a cell; false for any other selection or none.
bool SelectedTableRow(CPTableView* view, std::int16_t& row);
// The group's colour `number`; the colour stays as it was without a group.
void GroupColor(QLRUserPreferences* group, std::int16_t number, RGBColor& color);

}  // namespace qlr_module_table
