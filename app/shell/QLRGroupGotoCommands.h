#pragma once
// The group's go-to commands (the "Groupe" menu, 2002 to 2164 and 3025 to 3031), which every group
// display and every account display answers through GetGroupGotoCommandStatus and
// SelectGroupGotoTarget (app/shell/mainwindow/QLRMainWindowDisplay.h), and the sidebar section a
// group display opens before it is built.

#include <cstdint>
#include <functional>

class QLRUserPreferences;

namespace qlr_group_goto {

// What the table says of one command.
struct Answer {
    // The display shown; 0 for a command that shows none.
    std::int16_t target = 0;
    bool validated = false;
    bool processed = false;
};

// False for a command that is not the table's.
bool Find(std::int32_t command, Answer& answer);

// The sidebar entry a group display's section opens before the display is built; 0 for none.
std::int64_t SectionToExpand(std::int16_t displayId);

}  // namespace qlr_group_goto

// Opens the window of a go-to command that the main window has no display for (the savings
// follow-up, 2019), once the group has opened the accounts it needs; the group's displays install
// it, as nothing in the shell knows the group's analyses.
using QLRGroupWindowOpener = std::function<void(QLRUserPreferences& group, std::int32_t command)>;
void SetGroupWindowOpener(QLRGroupWindowOpener opener);
