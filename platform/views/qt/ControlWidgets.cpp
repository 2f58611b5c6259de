/*
 * Keeps each button's key equivalent on the button itself, as a dynamic property, so there is no
 * table to keep in step when buttons come and go. PerformKeyEquivalent turns a key event into the
 * same string and looks for it among the window's buttons. The rest finds the focused editable
 * field and loads named images as icons.
 */
#include "platform/views/qt/ControlWidgets.h"

#include "platform/graphics/qt/PainterContext.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPixmap>
#include <QVariant>
#include <QWidget>

namespace platform {

namespace {

constexpr char kKeyEquivalentProperty[] = "qlrKeyEquivalent";

}  // namespace

QIcon NamedIcon(const QString& name) {
    const QImage image = LoadNamedImage(name.toStdString());
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

FieldEditing* FocusedField(QWidget* window) {
    if (window == nullptr)
        return nullptr;
    QWidget* focus = window->focusWidget();
    if (focus == nullptr || focus->window() != window->window())
        return nullptr;
    return dynamic_cast<FieldEditing*>(focus);
}

void SetKeyEquivalent(QAbstractButton* button, const QString& key) {
    // An invalid QVariant removes the property, so an emptied key reads back as "".
    button->setProperty(kKeyEquivalentProperty, key.isEmpty() ? QVariant() : QVariant(key));
}

QString KeyEquivalent(const QAbstractButton* button) {
    return button->property(kKeyEquivalentProperty).toString();
}

bool PerformKeyEquivalent(QWidget* window, const QKeyEvent& event) {
    if (window == nullptr)
        return false;
    // The keypad's Enter arrives with KeypadModifier set and would otherwise be refused as a
    // modified key.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier)
        return false;
    QString key;
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)
        key = QStringLiteral("\r");
    else if (event.key() == Qt::Key_Escape)
        key = QStringLiteral("\x1b");
    else
        return false;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (KeyEquivalent(button) == key && button->isVisible() && button->isEnabled()) {
            button->click();
            return true;
        }
    }
    return false;
}

}  // namespace platform
