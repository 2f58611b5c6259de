/*
 * Checks how Qt key events are turned into two small numbers: a 16-bit word of the modifiers held,
 * and a one-byte character for the key. Both tests are tables of input and expected answer, and 0
 * stands for no modifier or no character.
 */
#include "platform/input/EventBridge.h"

#include <gtest/gtest.h>

#include <QKeyEvent>

namespace {

TEST(EventBridge, ModifierWord) {
    // Modifiers add up bit by bit, so Control and Shift together give 0x300. The keypad flag,
    // which Qt reports as a modifier, must leave no bit.
    struct Case {
        Qt::KeyboardModifiers held;
        std::uint16_t word;
    } const cases[] = {
        {Qt::ControlModifier | Qt::ShiftModifier, 0x300},
        {Qt::AltModifier, 0x800},
        {Qt::MetaModifier, 0x1000},
        {Qt::KeypadModifier, 0},
        {Qt::NoModifier, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::KeyModifierOf(c.held), c.word) << c.held;
    // Caps Lock is no modifier of its own.
    const QKeyEvent capsLock(QEvent::KeyPress, Qt::Key_CapsLock, Qt::NoModifier);
    EXPECT_EQ(platform::KeyModifier(capsLock), 0);
}

TEST(EventBridge, CharacterOfAKey) {
    // Arrows and paging keys carry no text here, so their character comes from the key code. A
    // typed letter comes from the text, as one byte: é is 0x8E, not its Unicode value 0xE9. Text
    // of two characters, one without a byte such as U+4E2D, or none gives 0.
    struct Case {
        int key;
        QString text;
        unsigned char character;
    } const cases[] = {
        {Qt::Key_Left, {}, 28},      {Qt::Key_Right, {}, 29},    {Qt::Key_Up, {}, 30},
        {Qt::Key_Down, {}, 31},      {Qt::Key_Home, {}, 1},      {Qt::Key_End, {}, 4},
        {Qt::Key_PageUp, {}, 11},    {Qt::Key_PageDown, {}, 12}, {Qt::Key_Eacute, QStringLiteral("\u00E9"), 0x8E},
        {Qt::Key_A, QStringLiteral("a"), 'a'},
        {Qt::Key_unknown, QStringLiteral("\u00E9t"), 0},
        {Qt::Key_unknown, QStringLiteral("\u4E2D"), 0},
        {Qt::Key_Shift, {}, 0},
    };
    for (const Case& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, Qt::NoModifier, c.text);
        EXPECT_EQ(platform::GetChar(event), c.character) << c.key;
    }
}

}  // namespace
