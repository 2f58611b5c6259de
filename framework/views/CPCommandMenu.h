#pragma once
// A context menu of a command handler's commands: the items are the commands the handler knows,
// in groups, with their menu-bar titles; the item chosen gives its command back.

#include "framework/foundation/text/CPTypes.h"
#include "framework/views/CPPaneContainer.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

class CPCommandHandler;
class CPMenu;
class CPPane;

// The title of a command no menu-bar item carries.
using CPCommandMenuTitle = std::function<void(std::int32_t command, StringPtr title)>;

// Appends `commands` (0 between groups) to the menu, enabled and marked as the handler says; a
// command the handler does not know is left out, and a separator stands only between two groups
// that show something. The command of each item appended, 0 for a separator.
std::vector<std::int32_t> AppendCommandItems(CPMenu& menu, CPCommandHandler& handler,
                                             std::span<const std::int32_t> commands,
                                             const CPCommandMenuTitle& fallbackTitle);

// Pops the menu up at the point over the pane; the command of the item chosen (`itemCommands` as
// AppendCommandItems gave them), 0 when dismissed. An empty menu does not pop up.
std::int32_t PopUpCommandMenu(CPMenu& menu, const std::vector<std::int32_t>& itemCommands, CPPane* pane,
                              PanePoint point);
