/*
 * Checks the reading of the modifier keys held at the moment of the call, in three situations:
 * without an application, with simulated key presses on a widget, and with a source supplied by
 * the caller. Application and source are shared by the whole process, so what one test leaves in
 * place can reach the next.
 */
#include "platform/input/KeyModifiers.h"

#include "tests/platform/ScopedApplication.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>


namespace {

TEST(KeyModifiers, WithoutAGuiApplicationNoKeyIsHeld) {
    if (QCoreApplication::instance() != nullptr)
        GTEST_SKIP() << "another test of this process made the application";
    EXPECT_EQ(platform::GetCurrentKeyModifiers(), 0);
}

TEST(KeyModifiers, MapsTheKeyboardToClassicBits) {
    const testing_platform::ScopedApplication<QApplication> application;
    QWidget widget;
    widget.show();
    struct Case {
        Qt::KeyboardModifiers held;
        std::uint16_t bits;
    } const cases[] = {
        {Qt::ControlModifier, 0x0100},
        {Qt::ShiftModifier, 0x0200},
        {Qt::AltModifier, 0x0800},
        {Qt::MetaModifier, 0x1000},
        {Qt::ControlModifier | Qt::AltModifier, 0x0900},
        {Qt::NoModifier, 0},
    };
    // The reading is taken between press and release, while the keys count as held. The last row,
    // with no modifier, shows that nothing lingers from the rows before.
    for (const Case& c : cases) {
        QTest::keyPress(&widget, Qt::Key_A, c.held);
        EXPECT_EQ(platform::GetCurrentKeyModifiers(), c.bits) << c.held;
        QTest::keyRelease(&widget, Qt::Key_A, c.held);
    }
}

TEST(KeyModifiers, InjectedSourceWinsUntilReset) {
    platform::SetKeyModifierSource([] { return platform::key_modifier::kOption; });
    EXPECT_EQ(platform::GetCurrentKeyModifiers(), 0x0800);
    // Removing the source brings back the ordinary reading, 0 with nothing held; left in place, it
    // would go on answering in later tests of the process.
    platform::SetKeyModifierSource(nullptr);
    EXPECT_EQ(platform::GetCurrentKeyModifiers(), 0);
}

}  // namespace
