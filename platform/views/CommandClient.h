#pragma once
// What the platform's menus, toolbars and windows ask of the framework's command handler that
// answers for them, free of Qt: a window owner, or the application when no window is in front.

#include <cstdint>

namespace platform {

class CommandClient {
public:
    // True when the handler knows the command; it then sets enabled and marked.
    virtual bool CommandValidate(std::int32_t command, bool& enabled, bool& marked) = 0;
    // True when the command was carried out; it may throw (callers drop what it throws).
    virtual bool CommandProcess(std::int32_t command) = 0;
    // A key turned into a command: its character (Mac Roman byte or classic code) and modifier word.
    virtual bool CommandKey(std::uint16_t character, std::uint16_t modifiers) = 0;

protected:
    ~CommandClient() = default;
};

}  // namespace platform
