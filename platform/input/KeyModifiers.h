#pragma once
// The modifier keys held now, as classic modifier bits.

#include <cstdint>
#include <functional>

namespace platform {

namespace key_modifier {
constexpr std::uint16_t kCommand = 0x0100;
constexpr std::uint16_t kShift = 0x0200;
constexpr std::uint16_t kOption = 0x0800;
constexpr std::uint16_t kControl = 0x1000;
}  // namespace key_modifier

// Ctrl counts as command, Alt as option, Meta as control; 0 without a GUI application.
std::uint16_t GetCurrentKeyModifiers();

// Replaces the keyboard as the source of GetCurrentKeyModifiers (tests); null restores it.
void SetKeyModifierSource(std::function<std::uint16_t()> source);

}  // namespace platform
