#pragma once
// What the account's modules here share: their window of their own, the table line the user's
// selection names, whichever way the view shows the table, and the group's colour of a value.

#include "framework/foundation/core/CPDrawingTypes.h"

#include <cstdint>

class CPTableView;
class CPWindow;
class QLRCompteModule;
class QLRUserPreferences;

namespace qlr_module_table {

// Attaches the module to the window; without one, to a window of its own, closed with the module,
// titled by the window titles' item `title` with the account's name, and shown.
void AttachToWindow(QLRCompteModule& module, CPWindow* window, std::int16_t title);

// The table row of the first selected item when it is a whole line (a row, or a column when the
// view shows the table turned) or a cell; false for any other selection or none.
bool SelectedTableRow(CPTableView* view, std::int16_t& row);
// The group's colour `number`; the colour stays as it was without a group.
void GroupColor(QLRUserPreferences* group, std::int16_t number, RGBColor& color);

}  // namespace qlr_module_table
