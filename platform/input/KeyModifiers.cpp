/*
 * Answers which modifiers are held, from a replaceable function or else from Qt's keyboard state.
 */
#include "platform/input/KeyModifiers.h"

#include "platform/input/EventBridge.h"

#include <QGuiApplication>

namespace platform {

namespace {

std::function<std::uint16_t()>& Source() {
    static std::function<std::uint16_t()> source;
    return source;
}

std::uint16_t FromKeyboard() {
    // The cast is null both without an application and with a console-only one, where there is no
    // keyboard state to ask.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return 0;
    return KeyModifierOf(QGuiApplication::keyboardModifiers());
}

}  // namespace

std::uint16_t GetCurrentKeyModifiers() {
    return Source() ? Source()() : FromKeyboard();
}

void SetKeyModifierSource(std::function<std::uint16_t()> source) {
    Source() = std::move(source);
}

}  // namespace platform
