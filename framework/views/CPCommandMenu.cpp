/*
 * Builds a menu from a list of commands and turns the chosen item back into a command.
 * AppendCommandItems returns a vector that runs parallel to the items it appended, and
 * PopUpCommandMenu indexes that vector with the 1-based item number. The two agree only if the
 * menu was empty before the append and is not changed in between.
 */
#include "framework/views/CPCommandMenu.h"

#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/views/CPMenu.h"

std::vector<std::int32_t> AppendCommandItems(CPMenu& menu, CPCommandHandler& handler,
                                             std::span<const std::int32_t> commands,
                                             const CPCommandMenuTitle& fallbackTitle) {
    std::vector<std::int32_t> appended;
    bool pendingSeparator = false;
    for (const std::int32_t command : commands) {
        if (command == 0) {
            // The separator waits until a later command is known to show: 0, 5, 0, 0, 7 gives 5,
            // separator, 7.
            pendingSeparator = !appended.empty();
            continue;
        }
        bool enabled = false;
        bool marked = false;
        if (!handler.ValidateCommand(command, enabled, marked))
            continue;
        if (pendingSeparator) {
            menu.AddSeparator(false);
            // Separators take a place too, which keeps the later indexes in step.
            appended.push_back(0);
            pendingSeparator = false;
        }
        // Starts at length 0, so a title left unset goes to fallbackTitle, which must then hold a
        // callable.
        Str255 title{};
        handler.GetCommandText(command, title);
        if (title[0] == 0)
            fallbackTitle(command, title);
        menu.AppendItem(title, enabled, marked, false);
        appended.push_back(command);
    }
    return appended;
}

std::int32_t PopUpCommandMenu(CPMenu& menu, const std::vector<std::int32_t>& itemCommands, CPPane* pane,
                              PanePoint point) {
    if (itemCommands.empty())
        return 0;
    std::int32_t subMenu = 0;
    std::int16_t subItem = 0;
    const std::int16_t item = menu.DisplayPopUp(point, pane, nullptr, subMenu, subItem);
    // With three entries, items 1 to 3 map to indexes 0 to 2; anything else counts as no choice.
    if (item < 1 || static_cast<std::size_t>(item) > itemCommands.size())
        return 0;
    return itemCommands[static_cast<std::size_t>(item - 1)];
}
