#include "platform/input/KeyModifiers.h"

#include <QGuiApplication>

namespace platform {

namespace {

std::function<std::uint16_t()>& Source() {
    static std::function<std::uint16_t()> source;
    return source;
}

std::uint16_t FromKeyboard() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return 0;
    const Qt::KeyboardModifiers held = QGuiApplication::keyboardModifiers();
    std::uint16_t bits = 0;
    if (held.testFlag(Qt::ControlModifier))
        bits |= key_modifier::kCommand;
    if (held.testFlag(Qt::ShiftModifier))
        bits |= key_modifier::kShift;
    if (held.testFlag(Qt::AltModifier))
        bits |= key_modifier::kOption;
    if (held.testFlag(Qt::MetaModifier))
        bits |= key_modifier::kControl;
    return bits;
}

}  // namespace

std::uint16_t GetCurrentKeyModifiers() {
    return Source() ? Source()() : FromKeyboard();
}

void SetKeyModifierSource(std::function<std::uint16_t()> source) {
    Source() = std::move(source);
}

}  // namespace platform
