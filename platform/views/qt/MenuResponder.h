#pragma once
// A view that answers menu commands before its window does, as the focused list table does
// (inside platform/ only). The menu bar asks the focused widget, or the first of its parents
// that is a responder; the responder hands what it does not know on up itself.

#include "platform/views/KeyWindow.h"

#include <QWidget>

#include <cstdint>

namespace platform {

class MenuResponder {
public:
    // The item's state, the responders up the chain asked when this one does not know it.
    virtual void ValidateMenuItem(std::int32_t command, bool& enabled, bool& marked) = 0;
    virtual void HandleMenuAction(std::int32_t command) = 0;

protected:
    ~MenuResponder() = default;
};

// The responder of the focused widget of the window the person works in; none mostly.
inline MenuResponder* FocusedMenuResponder() {
    for (QWidget* widget = KeyFocusWidget(); widget != nullptr; widget = widget->parentWidget()) {
        if (auto* responder = dynamic_cast<MenuResponder*>(widget))
            return responder;
        if (widget->isWindow())
            break;
    }
    return nullptr;
}

}  // namespace platform
