#pragma once
// The group's displays in the main window's registry: the families whose displays share a tab
// strip (their tabs in order, the first one chosen when the family's own id is asked), and the
// registration of a group display under its family.

#include "app/group/displays/QLRMainWindowGroupeDisplay.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"

#include <cstdint>

// The family of a group display id (3080 for 3082, the receipts by month); 0 for none.
std::int16_t GetGroupDisplayFamily(std::int16_t displayId);

// The group command whose question offers to open the accounts the display counts; 0 for none.
std::int32_t GetGroupDisplayOpeningCommand(std::int16_t displayId);

// The display ids from first to last built by the builder, under their family's strip, each
// after its opening command's question.
void RegisterGroupDisplay(QLRDisplayRegistry& registry, std::int16_t first, std::int16_t last,
                          QLRDisplayBuilder builder);

// The builder of a display class built as (owner, item id, display id, container, group, extra...),
// for a group only; the extra arguments (a member of a table) are kept by reference.
template <typename Display, typename... Extra>
QLRDisplayBuilder GroupDisplayBuilder(const Extra&... extra) {
    return [&extra...](QLRMainWindow& window, std::int16_t itemId, std::int16_t displayId, CPContainerView& container,
                       const QLRDisplayDocument& document) -> QLRMainWindowDisplay* {
        if (document.group == nullptr)
            return nullptr;
        return static_cast<QLRMainWindowDisplay*>(
            new Display(&window, itemId, displayId, &container, *document.group, extra...));
    };
}

// The display ids from first to last built by a display class of a members table, with the open
// group and the member.
template <typename Display, typename Member>
void RegisterGroupMember(QLRDisplayRegistry& registry, std::int16_t first, std::int16_t last, const Member& member) {
    RegisterGroupDisplay(registry, first, last, GroupDisplayBuilder<Display>(member));
}

// The thirteen families with their tabs, the group displays built here and the window of the
// savings follow-up; the program calls it once at start.
void RegisterGroupDisplays(QLRDisplayRegistry& registry);
