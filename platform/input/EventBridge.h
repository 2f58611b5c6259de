#pragma once
// Input events as the system's classic values: the modifier word and a key's character.

#include <QString>
#include <Qt>

#include <cstdint>
#include <functional>

class QInputEvent;
class QKeyEvent;

namespace platform {

// Ctrl 0x0100, Shift 0x0200, Alt 0x0800, Meta 0x1000; Caps Lock and the other flags are not told.
std::uint16_t KeyModifierOf(Qt::KeyboardModifiers modifiers);
std::uint16_t KeyModifier(const QInputEvent& event);

// Classic codes of the navigation keys (0 for other keys): arrows 28 to 31, Home 1, End 4,
// Page Up 11, Page Down 12.
unsigned char NavigationKeyCode(int key);
// What the key types as the keyboard would without Ctrl and Meta: empty for a navigation key,
// 0x7F for Backspace and Delete, the letter (in the case Shift gives) or sign of a key held with
// Ctrl or Meta, else the event's text.
QString CharactersIgnoringModifiers(const QKeyEvent& event);

// The key's character: a navigation key's code, else the Mac Roman byte of its one character
// (0 without one, or with more than one).
unsigned char GetChar(const QKeyEvent& event);

// Offers a key press as the framework's key handlers take it, until an offer is taken: a
// navigation key as its code, then the first Mac Roman character of what the key types (none
// for a navigation key). With `deleteAsBackspace` Delete and Backspace are offered once, as 8;
// else as their own character 0x7F. True when an offer was taken.
bool OfferKey(const QKeyEvent& event, bool deleteAsBackspace, const std::function<bool(unsigned char)>& offer);

// Offers a key typed in a text field to the field's filter, as every field of the framework takes
// it: a navigation key as its classic code (the date fields' shortcuts, the completions' arrows),
// else each character it types in Mac Roman. Keys held with Ctrl or Meta and control characters
// (Backspace, Delete, Return, Tab) are not offered. False when the filter kept the key out, or
// when a character has no Mac Roman form (the field could not keep it).
bool OfferTypedKey(const QKeyEvent& event, const std::function<bool(unsigned char)>& accept);

}  // namespace platform
