/*
 * Turns Qt key events into classic modifier bits and one-byte characters. The navigation codes are
 * looked up first, because those keys carry no text of their own; other keys go through their text
 * and a Mac Roman conversion. The two offering functions hand the resulting bytes to a caller's
 * callback, whose answer decides what they return.
 */
#include "platform/input/EventBridge.h"

#include "platform/input/KeyModifiers.h"
#include "platform/text/MacRoman.h"
#include "platform/text/StringBridge.h"

#include <QKeyEvent>

namespace platform {

std::uint16_t KeyModifierOf(Qt::KeyboardModifiers modifiers) {
    std::uint16_t bits = 0;
    if (modifiers.testFlag(Qt::ControlModifier))
        bits |= key_modifier::kCommand;
    if (modifiers.testFlag(Qt::ShiftModifier))
        bits |= key_modifier::kShift;
    if (modifiers.testFlag(Qt::AltModifier))
        bits |= key_modifier::kOption;
    if (modifiers.testFlag(Qt::MetaModifier))
        bits |= key_modifier::kControl;
    return bits;
}

std::uint16_t KeyModifier(const QInputEvent& event) {
    return KeyModifierOf(event.modifiers());
}

unsigned char NavigationKeyCode(int key) {
    switch (key) {
    case Qt::Key_Up:
        return 30;
    case Qt::Key_Down:
        return 31;
    case Qt::Key_Left:
        return 28;
    case Qt::Key_Right:
        return 29;
    case Qt::Key_Home:
        return 1;
    case Qt::Key_End:
        return 4;
    case Qt::Key_PageUp:
        return 11;
    case Qt::Key_PageDown:
        return 12;
    default:
        return 0;
    }
}

QString CharactersIgnoringModifiers(const QKeyEvent& event) {
    if (NavigationKeyCode(event.key()) != 0)
        return {};
    if (event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete)
        return QString(QChar(0x7F));
    const bool control = event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    if (control && event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z) {
        // The case comes from Shift alone: Ctrl+Shift+C gives 'A' + 2, so "C", and Ctrl+C gives
        // "c".
        const char first = event.modifiers() & Qt::ShiftModifier ? 'A' : 'a';
        return QString(QChar(static_cast<char>(first + (event.key() - Qt::Key_A))));
    }
    // Held with Ctrl, a sign's key may type a control character or nothing.
    if (control && event.key() >= Qt::Key_Space && event.key() <= Qt::Key_AsciiTilde)
        return QString(QChar(event.key()));
    return event.text();
}

bool OfferKey(const QKeyEvent& event, bool deleteAsBackspace, const std::function<bool(unsigned char)>& offer) {
    const QString characters = CharactersIgnoringModifiers(event);
    if (const unsigned char code = NavigationKeyCode(event.key())) {
        // A refused navigation code falls through to the text below, which is empty for these
        // keys, so the result is false.
        if (offer(code))
            return true;
    } else if (deleteAsBackspace && !characters.isEmpty() && characters.at(0).unicode() == 0x7F) {
        return offer(8);
    }
    unsigned char text[256];
    StringToPString(characters, text);
    // The first byte is the length, so an empty text is never offered.
    return text[0] > 0 && offer(text[1]);
}

bool OfferTypedKey(const QKeyEvent& event, const std::function<bool(unsigned char)>& accept) {
    // True here means "not refused": the filter is not asked about shortcuts.
    if (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return true;
    if (const unsigned char code = NavigationKeyCode(event.key()))
        return accept(code);
    for (const QChar c : event.text()) {
        // A control character ends the loop at once, leaving any later characters unoffered.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
        unsigned char character = 0;
        if (!UnicodeToMacRoman(c.unicode(), character) || !accept(character))
            return false;
    }
    return true;
}

unsigned char GetChar(const QKeyEvent& event) {
    if (const unsigned char code = NavigationKeyCode(event.key()))
        return code;
    const QString text = event.text();
    // The size counts UTF-16 units, so a character stored as a surrogate pair also gives 0.
    if (text.size() != 1)
        return 0;
    unsigned char byte = 0;
    return UnicodeToMacRoman(text.at(0).unicode(), byte) ? byte : 0;
}

}  // namespace platform
