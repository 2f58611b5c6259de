#pragma once
// What the control widgets share with the windows (inside platform/ only): the editable fields'
// answers to the Edit menu, and the buttons' key equivalents (Return, Escape).

#include <QIcon>
#include <QString>

class QAbstractButton;
class QKeyEvent;
class QWidget;

namespace platform {

// The application's image of that name as an icon (its extension ignored); none when it has none.
QIcon NamedIcon(const QString& name);

// An editable field of ours, which takes the Edit menu's commands while it has the focus.
class FieldEditing {
public:
    virtual bool HasSelectedText() const = 0;
    virtual void EditUndo() = 0;
    virtual void EditCut() = 0;
    virtual void EditCopy() = 0;
    virtual void EditDelete() = 0;
    virtual void EditPaste() = 0;
    virtual void EditSelectAll() = 0;

protected:
    ~FieldEditing() = default;
};

// The focused editable field of the window, if any.
FieldEditing* FocusedField(QWidget* window);

// "\r" for Return, "\x1b" for Escape, "" for none.
void SetKeyEquivalent(QAbstractButton* button, const QString& key);
QString KeyEquivalent(const QAbstractButton* button);
// A Return, Enter or Escape no widget took clicks the window's shown and enabled button that has
// it as key equivalent; true when one was clicked.
bool PerformKeyEquivalent(QWidget* window, const QKeyEvent& event);

}  // namespace platform
