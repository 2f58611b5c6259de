#pragma once
// The constant table of menu definitions by menu id: the menu bar's menus, the displays' menus
// and the fixed choices of pop-up lists. Command numbers in it are the ones every command handler
// answers; texts are Mac Roman, the ellipsis one character.

#include <cstdint>

enum class CPMenuItemType : std::uint8_t {
    // Pop-up list entries carry no type.
    kNone = 0,
    // A command item.
    kLine,
    // An item opening the sub-menu of definition `menu`.
    kSub,
    // A separator line.
    kSep,
};

// A field the entry does not have is zero (a separator has no title: null).
struct CPMenuItemDefinition {
    std::int16_t index;
    CPMenuItemType type;
    const char* title;
    std::int32_t command;
    // One character: an upper-case letter, a digit or one of "+-=/"; 0 for none.
    char shortcut;
    // Classic modifier bits: 256 command, 768 command and shift, 2304 command and option.
    std::int32_t modifier;
    std::int32_t menu;
};

struct CPMenuDefinition {
    const char* title;
    std::int32_t id;
    std::int32_t count;
    // `count` entries in menu order; null when there are none.
    const CPMenuItemDefinition* items;
};

// The definition of that id; null when the table has none. The table is constant: callers keep
// the pointer as long as they like.
const CPMenuDefinition* GetMenuDefinition(std::int32_t id);
// Every definition, in id order (tests and tools walk them).
const CPMenuDefinition* GetMenuDefinitions(std::int32_t& count);
