/*
 * Wraps Qt widgets as the items of a modal dialog. Each Load method of the controller builds one
 * item class, registers it under its index and hands back a pointer the register keeps owning.
 * Values and titles set by the dialog go down to the widget. User actions come back through
 * signals, focus events and a key filter, and reach the controller as a stopped run or a reported
 * change. Dialog coordinates are converted once, in the constructors, and several kinds first move
 * or resize their rectangle.
 */
#include "platform/views/CocoaDialogController.h"

#include "platform/graphics/qt/PainterContext.h"
#include "platform/input/EventBridge.h"
#include "platform/text/MacRoman.h"
#include "platform/views/qt/ControlWidgets.h"
#include "platform/views/qt/DialogItemSupport.h"
#include "platform/views/qt/HandlerGuard.h"
#include "platform/views/qt/MenuItems.h"
#include "platform/views/qt/PopUpFace.h"
#include "platform/views/qt/ViewState.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <algorithm>
#include <cmath>

namespace platform {

using namespace dialog_items;

namespace {

// Turns a colour part from 0–1 into 0–65535, rounding to the nearest: 0.5 gives 32767.5 and so
// 32768. The clamp comes before the cast, so a part slightly outside 0–1 cannot wrap around in 16
// bits.
std::uint16_t Component(float value) {
    return static_cast<std::uint16_t>(std::lround(std::clamp(value, 0.0F, 1.0F) * 65535));
}

// The classic rectangle moved and forced as a kind wants it.
ClassicRect Adjusted(ClassicRect position, int topShift, int forcedHeight) {
    // A forced height is counted from the top as given, not as shifted. With top 10 and bottom 30,
    // a shift of 1 and no forced height give 11 to 30, while no shift and a forced height of 32
    // give 10 to 42.
    ShortRect r = UnpackClassicRect(position);
    // Kept before the shift because the forced bottom below is counted from it.
    const std::int16_t top = r.top;
    r.top = static_cast<std::int16_t>(r.top + topShift);
    if (forcedHeight > 0)
        r.bottom = static_cast<std::int16_t>(top + forcedHeight);
    // With a forced height of 0 the bottom stays put, so a shift alone changes the height as well
    // as the place.
    return PackClassicRect(r);
}


// Keys of the edit fields and combo boxes: typed keys go through the item object's key filter as
// in the forms' fields, Return and Enter stop the run with 1 (or go on to the next item, as Tab,
// in a field the dialog says so of), Escape with 2, Tab and back-tab pass; Ctrl+A, C, V and X
// select all, copy, paste and cut, any other Ctrl key stays in the field. Pastes are not
// filtered.
class FieldKeyFilter final : public QObject {
public:
    // `holder`: the widget the field's keys reach first, when the window system gives it the
    // keyboard in the field's place (a combo box keeps it for its text).
    FieldKeyFilter(CocoaDialogController* controller, std::int16_t index, QLineEdit* field, QWidget* holder = nullptr)
        : QObject(field), mController(controller), mIndex(index), mField(field) {
        // The field is also this filter's QObject parent, so the filter is deleted with it and
        // callers may create one without keeping the pointer.
        field->installEventFilter(this);
        if (holder != nullptr)
            holder->installEventFilter(this);
    }

    // Returning true keeps the event from the widget, false lets the widget handle it. The stop
    // test comes before any key is interpreted, so Return, Escape and Ctrl keys wait for the
    // answer just as letters do.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride) {
            // A Ctrl key is the field's, never a menu's.
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->modifiers() & Qt::ControlModifier) {
                // Accepting the override makes Qt deliver the same key again as an ordinary
                // KeyPress, which is where Filter then acts on it.
                key->accept();
                return true;
            }
            return false;
        }
        if (event->type() == QEvent::KeyRelease) {
            // A later event may be allocated at the same address, so the refused one must not be
            // remembered beyond its own key stroke.
            mController->ForgetLastEvent();
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        // A key typed before the dialog has answered the last stop (a click into this field, a
        // change) waits for that answer, which may empty the field or take a Return.
        if (mController->IsStopping()) {
            // Qt owns the event only while it is being delivered, so a clone is stored. The target
            // is the watched widget, so the key later returns to the widget it was typed into.
            mController->DeferUntilNextRun(watched, std::unique_ptr<QEvent>(event->clone()));
            return true;
        }
        return GuardedResult("touche d'un champ", true,
                             [&] { return Filter(watched, *static_cast<QKeyEvent*>(event)); });
    }

private:
    // True when the key is consumed.
    bool Filter(QObject* watched, const QKeyEvent& event) {
        // An event already refused can come by again. It is passed on here without putting the
        // same key to the item object's filter a second time.
        if (mController->IsLastEvent(&event, event.timestamp()))
            return false;
        if (event.modifiers() & Qt::ControlModifier) {
            switch (event.key()) {
            case Qt::Key_A: mField->selectAll(); break;
            case Qt::Key_C: mField->copy(); break;
            case Qt::Key_V: mField->paste(); break;
            case Qt::Key_X: mField->cut(); break;
            default: break;
            }
            // Also consumed when the switch found nothing to do: Ctrl+Z, for instance, does not
            // reach the undo of QLineEdit.
            return true;
        }
        switch (event.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (mController->FieldReturnMovesOn(mIndex)) {
                // The made-up Tab goes back through this same filter, where the Tab case returns
                // false, and Qt then moves the focus as for a typed Tab. Sending it to the watched
                // widget matters for a combo box, which holds the focus for its text field.
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                QCoreApplication::sendEvent(watched, &tab);
            } else {
                mController->DidReceiveReturn();
            }
            return true;
        case Qt::Key_Escape: mController->DidReceiveEscape(); return true;
        // Left to Qt, whose focus handling moves to the next or previous widget. Consuming them
        // here would also break the Return case above, which relies on a Tab getting through.
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return false;
        default: break;
        }
        const std::uint16_t modifiers = KeyModifier(event);
        // Records the item object's own answer, apart from what OfferTypedKey returns, because
        // only a key the item object turned down is to be remembered as refused.
        bool refused = false;
        const bool accepted = OfferTypedKey(event, [&](unsigned char key) {
            refused = !mController->FieldKeyPressed(mIndex, key, modifiers);
            return !refused;
        });
        if (refused)
            mController->SetLastEvent(&event, event.timestamp());
        // An accepted key is not inserted here: returning false hands it to the widget, which puts
        // it into the text itself.
        return !accepted;
    }

    // Not owned. The controller has to outlive the field, since every key press goes through this
    // pointer.
    CocoaDialogController* mController;
    std::int16_t mIndex;
    QLineEdit* mField;
};

// In a QDialog a push button is auto-default unless told otherwise and takes over Return when it
// has the focus. Turning that off leaves Return to the button explicitly made the default.
class CocoaDialogCustomButton final : public QPushButton {
public:
    CocoaDialogCustomButton() { setAutoDefault(false); }
};

class CocoaDialogButton final : public CocoaDialogItem {
public:
    // A button type of 1 makes the default button, answering Return, and 2 the one answering
    // Escape. Any other value gives a button without a key.
    CocoaDialogButton(CocoaDialogController* controller, std::int16_t index, int type, const unsigned char* title,
                      PlatformView* container, ClassicRect position, int buttonType)
        : CocoaDialogItem(controller, index, type) {
        auto* button = new CocoaDialogCustomButton;
        button->setText(Text(title));
        if (buttonType == 1) {
            SetKeyEquivalent(button, QStringLiteral("\r"));
            button->setDefault(true);
        }
        else if (buttonType == 2)
            SetKeyEquivalent(button, QStringLiteral("\x1b"));
        // The lambda copies the controller and the index and does not touch the item. With the
        // button as context, the connection ends when the button is destroyed.
        QObject::connect(button, &QPushButton::clicked, button, [controller, index] { controller->ButtonClick(index); });
        // The height given is replaced by 32: a button from 100 to 120 is placed from 100 to 132.
        SetView(container, button, DialogPort::RectToDialogRect(Adjusted(position, 0, 32)));
    }
    void SetTitle(const unsigned char* title) override { Button()->setText(Text(title)); }
    void GetTitle(unsigned char* title) const override { WriteText(Button()->text(), title); }

private:
    // The cast is unchecked. It holds because the constructor gave SetView a widget of this type,
    // and the same goes for the other accessors of this sort below.
    QPushButton* Button() const { return static_cast<QPushButton*>(GetWidget()); }
};

// Check boxes and radio buttons: a user's click reports its value; the framework's does not.
template <typename Widget>
class CocoaDialogToggle : public CocoaDialogItem {
public:
    // One template serves both kinds because all it needs is in QAbstractButton; only the widget
    // created differs.
    CocoaDialogToggle(CocoaDialogController* controller, std::int16_t index, int type, const unsigned char* title,
                      PlatformView* container, ClassicRect position)
        : CocoaDialogItem(controller, index, type) {
        auto* button = new Widget;
        button->setText(Text(title));
        // The dialog decides which radio buttons exclude each other.
        button->setAutoExclusive(false);
        // This lambda reaches the item through this, so the widget must not deliver clicks once
        // the item is gone.
        QObject::connect(button, &QAbstractButton::clicked, button, [this](bool checked) {
            // Tested so that a change made inside SettingValue is not reported back to the dialog
            // as if the user had made it.
            if (!GetSettingValue())
                Controller(*this)->ToggleClick(GetIndex(), checked ? 1 : 0);
        });
        SetView(container, button, DialogPort::RectToDialogRect(position));
    }
    void SetTitle(const unsigned char* title) override { Button()->setText(Text(title)); }
    void GetTitle(unsigned char* title) const override { WriteText(Button()->text(), title); }
    // Every value but 0 checks the button, so setting 2 reads back as 1.
    void SetValue(std::int32_t value) override {
        SettingValue(*this, [&] { Button()->setChecked(value != 0); });
    }
    std::int32_t GetValue() const override { return Button()->isChecked() ? 1 : 0; }

private:
    QAbstractButton* Button() const { return static_cast<QAbstractButton*>(GetWidget()); }
};

using CocoaDialogCheckBox = CocoaDialogToggle<QCheckBox>;
using CocoaDialogRadioButton = CocoaDialogToggle<QRadioButton>;

// Text that wraps within its rectangle and starts at the top left, as QLabel would otherwise
// centre it vertically on one line.
class CocoaDialogStaticText final : public CocoaDialogItem {
public:
    CocoaDialogStaticText(CocoaDialogController* controller, std::int16_t index, int type, const unsigned char* title,
                          PlatformView* container, ClassicRect position)
        : CocoaDialogItem(controller, index, type) {
        auto* label = new QLabel(Text(title));
        // Without this QLabel guesses the format, and a title containing something like "<b>"
        // would be read as markup instead of being shown as it is.
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setWordWrap(true);
        // Only the top moves, by 1: a text from 10 to 26 takes 11 to 26.
        SetView(container, label, DialogPort::RectToDialogRect(Adjusted(position, 1, 0)));
    }
    void SetTitle(const unsigned char* title) override { Label()->setText(Text(title)); }
    void GetTitle(unsigned char* title) const override { WriteText(Label()->text(), title); }
    void SetTextColor(std::uint16_t red, std::uint16_t green, std::uint16_t blue) override {
        // A widget's palette is read-only in place, so a copy is changed and set again. WindowText
        // is the role QLabel draws its text with.
        QPalette palette = Label()->palette();
        palette.setColor(QPalette::WindowText, ColorOf(red, green, blue));
        Label()->setPalette(palette);
    }

private:
    QLabel* Label() const { return static_cast<QLabel*>(GetWidget()); }
};

// A field whose focus stops the run with its index.
template <typename Field>
class ReportingFocus : public Field {
public:
    // Field is default-constructed, without a parent; the item that creates it places it with
    // SetView.
    ReportingFocus(CocoaDialogController* controller, std::int16_t index) : mController(controller), mIndex(index) {}

protected:
    // The base class runs first, so the field has dealt with its focus, cursor and selection
    // before the run is stopped.
    void focusInEvent(QFocusEvent* event) override {
        Field::focusInEvent(event);
        // The focus coming back from the field's own list is no move into it: stopping the run
        // then would leave the entry chosen in that list with no run to report it to.
        if (event->reason() != Qt::PopupFocusReason)
            mController->StopRun(mIndex);
    }

    CocoaDialogController* mController;
    std::int16_t mIndex;
};

// An edit or password field: the user's changes stop the run too.
class CocoaDialogCustomEditField final : public ReportingFocus<QLineEdit> {
public:
    CocoaDialogCustomEditField(CocoaDialogController* controller, std::int16_t index)
        : ReportingFocus(controller, index) {
        // Unlike textChanged, textEdited is not emitted by setText, so a title set by the dialog
        // does not stop the run.
        connect(this, &QLineEdit::textEdited, this, [this] { mController->StopRun(mIndex); });
    }
};

class CocoaDialogEditField final : public CocoaDialogItem {
public:
    // Both edit and password fields are built here, in a rectangle whose height is forced to 22: a
    // top of 50 gives a bottom of 72.
    CocoaDialogEditField(CocoaDialogController* controller, std::int16_t index, int type, const unsigned char* title,
                         PlatformView* container, ClassicRect position, bool password)
        : CocoaDialogItem(controller, index, type) {
        auto* field = new CocoaDialogCustomEditField(controller, index);
        field->setText(Text(title));
        // A password field gets the echo mode and no FieldKeyFilter. Its keys go straight to
        // QLineEdit, without being offered to the item object's key filter.
        if (password)
            field->setEchoMode(QLineEdit::Password);
        else
            new FieldKeyFilter(controller, index, field);
        SetView(container, field, DialogPort::RectToDialogRect(Adjusted(position, 0, 22)));
    }
    void SetTitle(const unsigned char* title) override { Field()->setText(Text(title)); }
    void GetTitle(unsigned char* title) const override { WriteText(Field()->text(), title); }
    // Taking the focus this way runs focusInEvent with a reason other than the popup one, so if
    // the field did not have the focus, a run in progress is stopped with this index.
    void SelectText() override {
        Field()->setFocus(Qt::OtherFocusReason);
        Field()->selectAll();
    }
    void SetTextSelection(std::int32_t start, std::int32_t end) override {
        // The start is clamped first and then serves as lower bound for the end, so the second
        // clamp always has valid bounds. With 5 characters, 3 to 9 becomes 3 to 5, selecting 2
        // characters, and 4 to 2 becomes 4 to 4, which just places the cursor.
        const auto length = static_cast<std::int32_t>(Field()->text().size());
        start = std::clamp(start, 0, length);
        end = std::clamp(end, start, length);
        if (end > start)
            Field()->setSelection(start, end - start);
        else
            Field()->setCursorPosition(start);
    }
    void GetTextSelection(std::int32_t& start, std::int32_t& end) const override {
        // Without a selection QLineEdit reports a start of -1, so the cursor position is given for
        // both ends. An empty range thus means the place where text would go in.
        if (Field()->hasSelectedText()) {
            start = static_cast<std::int32_t>(Field()->selectionStart());
            end = static_cast<std::int32_t>(Field()->selectionEnd());
        } else {
            start = static_cast<std::int32_t>(Field()->cursorPosition());
            end = start;
        }
    }
    // QLineEdit replaces the selected text, if there is some, and otherwise inserts at the cursor.
    void InsertText(const unsigned char* text) override { Field()->insert(Text(text)); }
    void SetTextColor(std::uint16_t red, std::uint16_t green, std::uint16_t blue) override {
        QPalette palette = Field()->palette();
        // An input field draws its text with the Text role, where a label uses WindowText.
        palette.setColor(QPalette::Text, ColorOf(red, green, blue));
        Field()->setPalette(palette);
    }
    // Not part of the item interface: GetActiveControl asks this after finding the concrete type.
    bool HasFocus() const { return Field()->hasFocus(); }

private:
    QLineEdit* Field() const { return static_cast<QLineEdit*>(GetWidget()); }
};

// A pop-up of entries, showing the chosen one.
class CocoaDialogPopUp final : public CocoaDialogItem {
public:
    // The actions of the menu are the list of entries, and an entry's position is its place among
    // them. The item keeps the chosen position itself, so methods that insert or remove entries
    // have to correct it and then refresh the face of the button.
    CocoaDialogPopUp(CocoaDialogController* controller, std::int16_t index, int type, PlatformView* container,
                     ClassicRect position)
        : CocoaDialogItem(controller, index, type) {
        auto* button = new PopUpFace;
        mMenu = new QMenu(button);
        button->setMenu(mMenu);
        SetView(container, button, DialogPort::RectToDialogRect(Adjusted(position, 0, 26)));
    }
    // A position outside the list leaves the chosen entry as it was.
    void SetValue(std::int32_t value) override {
        SettingValue(*this, [&] { Select(value); });
    }
    std::int32_t GetValue() const override { return mSelected; }
    void AddEntry(const unsigned char* title) override { InsertEntry(title, CountEntries()); }
    void InsertEntry(const unsigned char* title, std::int32_t position) override {
        // A copy of the list from before the insertion, so its size below is the old count. A
        // position equal to that count appends, which is what AddEntry relies on; one beyond it or
        // below 0 is ignored.
        const QList<QAction*> actions = mMenu->actions();
        if (position < 0 || position > actions.size())
            return;
        // A title's own "&" is no mnemonic mark.
        auto* action = new QAction(title != nullptr ? MenuText(Text(title)) : QString(), mMenu);
        // A null title makes a separator. It is an action like the others, so it counts as an
        // entry and shifts the positions after it.
        action->setSeparator(title == nullptr);
        // The action is captured, not its position, because later insertions and removals would
        // make a stored position wrong.
        QObject::connect(action, &QAction::triggered, mMenu, [this, action] { Chosen(action); });
        // Inserting before a null action appends to the menu.
        mMenu->insertAction(position < actions.size() ? actions[position] : nullptr, action);
        // Keeps the same entry chosen when one goes in at or before it: with entry 2 chosen,
        // inserting at 1 makes it 3. An appended entry shifts nothing.
        if (mSelected >= position && mSelected >= 0 && position < actions.size())
            ++mSelected;
        // Nothing is chosen only while the list is empty, so the first entry added becomes the
        // chosen one.
        if (mSelected < 0)
            Select(0);
        ShowSelected();
    }
    void RemoveEntry(std::int32_t position) override {
        QAction* action = Entry(position);
        if (action == nullptr)
            return;
        // Destroying a QAction also takes it out of its menu, so CountEntries below already gives
        // the new count.
        delete action;
        // With 4 entries and 3 chosen, removing 1 leaves 3 entries and 2 chosen, still the same
        // entry. Removing the chosen entry itself leaves the one that moves into its place, or the
        // new last one. Removing the only entry gives -1.
        if (mSelected >= CountEntries())
            mSelected = CountEntries() - 1;
        else if (mSelected > position)
            --mSelected;
        ShowSelected();
    }
    void SetEntryTitle(std::int32_t position, const unsigned char* title) override {
        if (QAction* action = Entry(position))
            action->setText(MenuText(Text(title)));
        // The renamed entry may be the chosen one, whose text is copied onto the button.
        ShowSelected();
    }
    void EnableEntry(std::int32_t position, bool enabled) override {
        if (QAction* action = Entry(position))
            action->setEnabled(enabled);
    }
    // A position outside the list gives an empty title. The text is read back through
    // TitleOfMenuText, as MenuText was applied when it was stored.
    void GetEntryTitle(std::int32_t position, unsigned char* title) const override {
        const QAction* action = Entry(position);
        WriteText(action != nullptr ? TitleOfMenuText(action->text()) : QString(), title);
    }
    std::int32_t CountEntries() const override { return static_cast<std::int32_t>(mMenu->actions().size()); }
    // Read from the face of the button, where ShowSelected put the text of the chosen entry.
    void GetTitle(unsigned char* title) const override {
        WriteText(TitleOfMenuText(static_cast<QPushButton*>(GetWidget())->text()), title);
    }

private:
    QAction* Entry(std::int32_t position) const {
        const QList<QAction*> actions = mMenu->actions();
        return position >= 0 && position < actions.size() ? actions[position] : nullptr;
    }
    // An invalid position is ignored rather than clearing the choice, which keeps mSelected on an
    // existing entry.
    void Select(std::int32_t position) {
        if (Entry(position) != nullptr)
            mSelected = position;
        ShowSelected();
    }
    // The button holds a copy of the entry's text, not a link to its action, so this has to run
    // after a change to the choice or to a title.
    void ShowSelected() {
        QAction* action = Entry(mSelected);
        static_cast<QPushButton*>(GetWidget())->setText(action != nullptr ? action->text() : QString());
    }
    void Chosen(QAction* action) {
        const auto position = static_cast<std::int32_t>(mMenu->actions().indexOf(action));
        // Chosen before it is reported, so that a dialog asking for the value while it handles
        // EntryChosen gets the new entry.
        Select(position);
        if (!GetSettingValue())
            Controller(*this)->EntryChosen(GetIndex(), position);
    }

    // A child of the button, deleted with it.
    QMenu* mMenu = nullptr;
    // Position among the actions of the menu, or -1 when there are none.
    std::int32_t mSelected = -1;
};

using CocoaDialogCustomComboBox = ReportingFocus<QComboBox>;

class CocoaDialogComboBox final : public CocoaDialogItem {
public:
    // Unlike the pop-up, the widget keeps the entries and the current one itself, so the methods
    // below mostly pass through to QComboBox after checking the position.
    CocoaDialogComboBox(CocoaDialogController* controller, std::int16_t index, int type, PlatformView* container,
                        ClassicRect position)
        : CocoaDialogItem(controller, index, type) {
        auto* combo = new CocoaDialogCustomComboBox(controller, index);
        // Has to come before lineEdit() is used below: a combo box that is not editable has no
        // line edit and would return null.
        combo->setEditable(true);
        // By default Qt adds the typed text to the list on Return; here the entries are the
        // dialog's alone.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setMaxVisibleItems(20);
        new FieldKeyFilter(controller, index, combo->lineEdit(), combo);
        // QComboBox emits activated for a choice by the user, even of the entry already current,
        // and not for setCurrentIndex.
        QObject::connect(combo, &QComboBox::activated, combo, [this](int entry) {
            if (!GetSettingValue())
                Controller(*this)->EntryChosen(GetIndex(), entry);
        });
        // The top moves up by 2 and the bottom is set 26 below the top as given, whatever the
        // height was: a top of 100 gives 98 to 126, a height of 28.
        const ShortRect given = UnpackClassicRect(position);
        ShortRect r = given;
        r.top = static_cast<std::int16_t>(given.top - 2);
        r.bottom = static_cast<std::int16_t>(given.top + 26);
        SetView(container, combo, DialogPort::RectToDialogRect(PackClassicRect(r)));
    }
    void SetValue(std::int32_t value) override {
        // A negative value chooses the first entry, where the pop-up would keep the one it has.
        SettingValue(*this, [&] { Combo()->setCurrentIndex(std::max<std::int32_t>(value, 0)); });
    }
    std::int32_t GetValue() const override { return Combo()->currentIndex(); }
    // The title is the text in the field, which may match none of the entries; setting it does not
    // choose one.
    void SetTitle(const unsigned char* title) override { Combo()->setEditText(Text(title)); }
    void GetTitle(unsigned char* title) const override { WriteText(Combo()->currentText(), title); }
    void AddEntry(const unsigned char* title) override { Combo()->addItem(Text(title)); }
    void InsertEntry(const unsigned char* title, std::int32_t position) override {
        // QComboBox would take an index outside the list and insert at the nearest end. The check
        // ignores such a position instead, as in the pop-up.
        if (position >= 0 && position <= Combo()->count())
            Combo()->insertItem(position, Text(title));
    }
    void RemoveEntry(std::int32_t position) override {
        if (position >= 0 && position < Combo()->count())
            Combo()->removeItem(position);
    }
    void SetEntryTitle(std::int32_t position, const unsigned char* title) override {
        if (position >= 0 && position < Combo()->count())
            Combo()->setItemText(position, Text(title));
    }
    std::int32_t CountEntries() const override { return Combo()->count(); }
    void GetEntryTitle(std::int32_t position, unsigned char* title) const override {
        // Entries are stored without the MenuText step of the pop-up, so they are read back as
        // they are. A position outside the list gives an empty title.
        WriteText(position >= 0 && position < Combo()->count() ? Combo()->itemText(position) : QString(), title);
    }
    void SelectText() override {
        // As in the edit field, gaining the focus here stops a run in progress with this item's
        // index.
        Combo()->setFocus(Qt::OtherFocusReason);
        Combo()->lineEdit()->selectAll();
    }
    // The focus may be reported by the combo box or by the line edit inside it, so both are asked.
    bool HasFocus() const { return Combo()->hasFocus() || Combo()->lineEdit()->hasFocus(); }

private:
    QComboBox* Combo() const { return static_cast<QComboBox*>(GetWidget()); }
};

// A button showing its colour; a click opens the colour chooser.
class CocoaDialogColorWell final : public QPushButton {
public:
    CocoaDialogColorWell() {
        setAutoDefault(false);
        // getColor runs its own event loop until the chooser closes, and returns an invalid colour
        // when it is cancelled, in which case the old one stays. The change is not reported to the
        // controller; the dialog reads it through GetColor.
        connect(this, &QPushButton::clicked, this, [this] {
            const QColor chosen = QColorDialog::getColor(mColor, this);
            if (chosen.isValid())
                SetColor(chosen);
        });
    }
    void SetColor(const QColor& color) {
        mColor = color;
        update();
    }
    QColor Color() const { return mColor; }

protected:
    void paintEvent(QPaintEvent* event) override {
        // The base class draws the button first, and the colour then covers its middle. The inset
        // of 6 at the sides and 5 above and below leaves the border visible: 60 × 30 shows 48 × 20
        // of colour.
        QPushButton::paintEvent(event);
        QPainter painter(this);
        painter.fillRect(rect().adjusted(6, 5, -6, -5), mColor);
    }

private:
    QColor mColor = Qt::black;
};

class CocoaDialogColorSelector final : public CocoaDialogItem {
public:
    CocoaDialogColorSelector(CocoaDialogController* controller, std::int16_t index, int type,
                             PlatformView* container, ClassicRect position)
        : CocoaDialogItem(controller, index, type) {
        SetView(container, new CocoaDialogColorWell, DialogPort::RectToDialogRect(position));
    }
    void SetColor(std::uint16_t red, std::uint16_t green, std::uint16_t blue) override {
        Well()->SetColor(ColorOf(red, green, blue));
    }
    // Each part goes from Qt's 0–1 scale back to 16 bits through Component.
    void GetColor(std::uint16_t& red, std::uint16_t& green, std::uint16_t& blue) const override {
        const QColor color = Well()->Color();
        red = Component(color.redF());
        green = Component(color.greenF());
        blue = Component(color.blueF());
    }

private:
    CocoaDialogColorWell* Well() const { return static_cast<CocoaDialogColorWell*>(GetWidget()); }
};

class CocoaDialogProgressBar final : public CocoaDialogItem {
public:
    CocoaDialogProgressBar(CocoaDialogController* controller, std::int16_t index, int type, double max,
                           PlatformView* container, ClassicRect position)
        : CocoaDialogItem(controller, index, type) {
        auto* bar = new QProgressBar;
        // The fraction of max is dropped, so 99.9 gives a range up to 99. A max below 1 gives the
        // range 0 to 0, which QProgressBar shows as a busy indicator without a measure.
        bar->setRange(0, static_cast<int>(max));
        bar->setTextVisible(false);
        SetView(container, bar, DialogPort::RectToDialogRect(position));
    }
    // QProgressBar ignores a value outside its range and keeps the former one.
    void SetValue(std::int32_t value) override { Bar()->setValue(value); }
    std::int32_t GetValue() const override { return Bar()->value(); }

private:
    QProgressBar* Bar() const { return static_cast<QProgressBar*>(GetWidget()); }
};

// Tab operations shared by the tab view and its pages.
class CocoaDialogTabs : public CocoaDialogItem {
public:
    using CocoaDialogItem::CocoaDialogItem;
    // Tabs() may be null for a page without a tab view or whose tab view has been destroyed; the
    // count is then 0 and the selected index -1.
    std::int32_t NumberOfTabItems() const override { return Tabs() ? Tabs()->count() : 0; }
    void SelectTabItemAtIndex(std::int32_t tab) override {
        if (Tabs() && tab >= 0 && tab < Tabs()->count())
            Tabs()->setCurrentIndex(tab);
    }
    std::int32_t SelectedTabItemIndex() const override { return Tabs() ? Tabs()->currentIndex() : -1; }
    void GetTabItemLabel(std::int32_t tab, unsigned char* label) const override {
        WriteText(Tabs() && tab >= 0 && tab < Tabs()->count() ? TitleOfMenuText(Tabs()->tabText(tab)) : QString(), label);
    }
    void SetTabItemLabel(std::int32_t tab, const unsigned char* label) override {
        if (Tabs() && tab >= 0 && tab < Tabs()->count())
            Tabs()->setTabText(tab, MenuText(Text(label)));
    }
    // QTabWidget takes the page out without deleting it, so the page widget remains for its
    // CocoaDialogTabItem to delete. The tabs after it move down by one index.
    void RemoveTabItem(std::int32_t tab) override {
        if (Tabs() && tab >= 0 && tab < Tabs()->count())
            Tabs()->removeTab(tab);
    }
    // For a page item too, the value is the tab selected in the whole tab view, not whether this
    // page is the one shown.
    std::int32_t GetValue() const override { return SelectedTabItemIndex(); }
    void SetValue(std::int32_t tab) override { SelectTabItemAtIndex(tab); }

protected:
    // Implementations may return null, so callers check it before use.
    virtual QTabWidget* Tabs() const = 0;
};

class CocoaDialogTabView final : public CocoaDialogTabs {
public:
    CocoaDialogTabView(CocoaDialogController* controller, std::int16_t index, int type, PlatformView* container,
                       ClassicRect position)
        : CocoaDialogTabs(controller, index, type) {
        auto* tabs = new QTabWidget;
        SetView(container, tabs, DialogPort::RectToDialogRect(position));
        // The signal also comes when the selection is changed by code, and when the first page
        // added becomes the current one, so TabChanged is not called for user clicks alone.
        QObject::connect(tabs->tabBar(), &QTabBar::currentChanged, tabs,
                         [controller, index] { controller->TabChanged(index); });
    }
    // Public here, so that LoadTabItemWithIndex can fetch the widget to which it adds a page.
    QTabWidget* Tabs() const override { return static_cast<QTabWidget*>(GetWidget()); }
};

// A page of a tab view: its view is the page the dialog made.
class CocoaDialogTabItem final : public CocoaDialogTabs {
public:
    CocoaDialogTabItem(CocoaDialogController* controller, std::int16_t index, int type, QTabWidget* tabs,
                       PlatformView* page, const unsigned char* title)
        : CocoaDialogTabs(controller, index, type), mTabs(tabs) {
        // addTab makes the page a child of the tab view, which from then on sets its size and
        // visibility. That is why no rectangle is passed and SetView is not called.
        if (tabs != nullptr && page != nullptr && page->GetWidget() != nullptr)
            tabs->addTab(page->GetWidget(), MenuText(Text(title)));
        mPage = page != nullptr ? page->GetWidget() : nullptr;
    }
    // The tab view deletes the pages it still holds when it is destroyed. The QPointer is null in
    // that case, so the page is deleted once whichever of the two goes first.
    ~CocoaDialogTabItem() override {
        if (mPage)
            delete mPage.data();
    }
    QTabWidget* Tabs() const override { return mTabs.data(); }
    // The control of a page is the page itself, the view in which its own items are placed, and
    // null once that widget has been destroyed.
    PlatformView* GetControl() const override { return mPage ? PlatformView::For(mPage.data()) : nullptr; }

private:
    // Both pointers become null by themselves when Qt destroys the widget, which the null checks
    // in this class and its base rely on.
    QPointer<QTabWidget> mTabs;
    QPointer<QWidget> mPage;
};

class CocoaDialogBox final : public CocoaDialogItem {
public:
    CocoaDialogBox(CocoaDialogController* controller, std::int16_t index, int type, PlatformView* container,
                   PlatformView* content, ClassicRect position)
        : CocoaDialogItem(controller, index, type) {
        auto* box = new QGroupBox;
        // The box gets its frame before the content is fitted, because contentsRect below depends
        // on the size of the box.
        SetView(container, box, DialogPort::RectToDialogRect(position));
        if (content != nullptr && content->GetWidget() != nullptr) {
            QWidget* inside = content->GetWidget();
            inside->setParent(box);
            SetLogicalFrame(inside, QRectF(box->contentsRect()));
            // Lets the content follow the box in both directions when it is resized.
            StateOf(inside).mask = autoresizing::kWidthSizable | autoresizing::kHeightSizable;
            // setParent hides a widget, so it has to be shown again explicitly.
            inside->show();
        }
    }
};

// Drawn by the dialog's user item object.
class CocoaDialogUserItemView final : public QWidget {
public:
    CocoaDialogUserItemView(CocoaDialogController* controller, std::int16_t index)
        : mController(controller), mIndex(index) {}

protected:
    void paintEvent(QPaintEvent*) override {
        // Looked up again at each paint, as the dialog may have been changed or detached since the
        // last one; with none, nothing is drawn.
        DialogClient* dialog = mController->GetCPDialogItemAtIndex(mIndex);
        if (dialog == nullptr)
            return;
        QPainter painter(this);
        // Declared after the painter it draws with, so it is destroyed before it.
        std::unique_ptr<GraphicsContext> context = MakeWidgetPaintContext(painter, this);
        // Written with this-> because inside its own initialiser the plain name would mean the new
        // variable, not the method. The item draws in its own coordinates from 0, 0, with height
        // before width: 300 × 40 gives {0, 0, 40, 300}.
        const auto height = static_cast<std::int16_t>(this->height());
        const auto width = static_cast<std::int16_t>(this->width());
        Guarded("dessin d'un élément de dialogue", [&] {
            dialog->DrawUserItem(mIndex, *context, EnvironmentFrame{0, 0, height, width, true},
                                 ShortRect{0, 0, height, width});
        });
    }

private:
    CocoaDialogController* mController;
    std::int16_t mIndex;
};

class CocoaDialogUserItem final : public CocoaDialogItem {
public:
    CocoaDialogUserItem(CocoaDialogController* controller, std::int16_t index, int type, PlatformView* container,
                        ClassicRect position)
        : CocoaDialogItem(controller, index, type) {
        SetView(container, new CocoaDialogUserItemView(controller, index), DialogPort::RectToDialogRect(position));
    }
};

}  // namespace

// Defined here because the concrete item classes are local to this file. The items are searched in
// index order, and only edit fields, password fields and combo boxes count: with the focus on a
// button the result is null.
CocoaDialogItem* CocoaDialogController::GetActiveControl() const {
    for (const auto& [index, item] : mItems) {
        if (const auto* field = dynamic_cast<const CocoaDialogEditField*>(item.get()); field != nullptr && field->HasFocus())
            return item.get();
        if (const auto* combo = dynamic_cast<const CocoaDialogComboBox*>(item.get()); combo != nullptr && combo->HasFocus())
            return item.get();
    }
    return nullptr;
}

// Like the other loaders, passes its arguments on in the order the item's constructor takes them;
// Load puts the controller in front.
CocoaDialogItem* CocoaDialogController::LoadButtonWithIndex(std::int16_t index, int type, const unsigned char* title,
                                                            PlatformView* container, ClassicRect position,
                                                            int buttonType) {
    return Load<CocoaDialogButton>(index, type, title, container, position, buttonType);
}

CocoaDialogItem* CocoaDialogController::LoadRadioButtonWithIndex(std::int16_t index, int type,
                                                                 const unsigned char* title, PlatformView* container,
                                                                 ClassicRect position) {
    return Load<CocoaDialogRadioButton>(index, type, title, container, position);
}

CocoaDialogItem* CocoaDialogController::LoadCheckBoxWithIndex(std::int16_t index, int type, const unsigned char* title,
                                                              PlatformView* container, ClassicRect position) {
    return Load<CocoaDialogCheckBox>(index, type, title, container, position);
}

// Shares its class with the password field; the last argument tells them apart.
CocoaDialogItem* CocoaDialogController::LoadEditFieldWithIndex(std::int16_t index, int type,
                                                               const unsigned char* title, PlatformView* container,
                                                               ClassicRect position) {
    return Load<CocoaDialogEditField>(index, type, title, container, position, false);
}

CocoaDialogItem* CocoaDialogController::LoadPasswordFieldWithIndex(std::int16_t index, int type,
                                                                   const unsigned char* title,
                                                                   PlatformView* container, ClassicRect position) {
    return Load<CocoaDialogEditField>(index, type, title, container, position, true);
}

CocoaDialogItem* CocoaDialogController::LoadStaticTextWithIndex(std::int16_t index, int type,
                                                                const unsigned char* title, PlatformView* container,
                                                                ClassicRect position) {
    return Load<CocoaDialogStaticText>(index, type, title, container, position);
}

CocoaDialogItem* CocoaDialogController::LoadPopUpWithIndex(std::int16_t index, int type, PlatformView* container,
                                                           ClassicRect position) {
    return Load<CocoaDialogPopUp>(index, type, container, position);
}

CocoaDialogItem* CocoaDialogController::LoadComboBoxWithIndex(std::int16_t index, int type, PlatformView* container,
                                                              ClassicRect position) {
    return Load<CocoaDialogComboBox>(index, type, container, position);
}

CocoaDialogItem* CocoaDialogController::LoadProgressBarWithIndex(std::int16_t index, int type, double max,
                                                                 PlatformView* container, ClassicRect position) {
    return Load<CocoaDialogProgressBar>(index, type, max, container, position);
}

// The title is accepted to satisfy the interface and not used, as the button shows only its
// colour.
CocoaDialogItem* CocoaDialogController::LoadColorSelectorWithIndex(std::int16_t index, int type,
                                                                   const unsigned char*, PlatformView* container,
                                                                   ClassicRect position) {
    return Load<CocoaDialogColorSelector>(index, type, container, position);
}

CocoaDialogItem* CocoaDialogController::LoadBoxWithIndex(std::int16_t index, int type, PlatformView* container,
                                                         PlatformView* content, ClassicRect position) {
    return Load<CocoaDialogBox>(index, type, container, content, position);
}

CocoaDialogItem* CocoaDialogController::LoadTabViewWithIndex(std::int16_t index, int type, PlatformView* container,
                                                             ClassicRect position) {
    return Load<CocoaDialogTabView>(index, type, container, position);
}

// The tab view has to be loaded before its pages. If the item at tabIndex is absent or of another
// kind, the cast gives null and the page is made without being added to a tab view. Despite its
// name, tabView is the view of the page itself; the container and rectangle are unused because the
// tab widget places its pages.
CocoaDialogItem* CocoaDialogController::LoadTabItemWithIndex(std::int16_t index, int type, std::int16_t tabIndex,
                                                             PlatformView* tabView, const unsigned char* title,
                                                             PlatformView*, ClassicRect) {
    auto* tabs = dynamic_cast<CocoaDialogTabView*>(GetDialogItemAtIndex(tabIndex));
    return Load<CocoaDialogTabItem>(index, type, tabs != nullptr ? tabs->Tabs() : nullptr, tabView, title);
}

CocoaDialogItem* CocoaDialogController::LoadUserItemWithIndex(std::int16_t index, int type, PlatformView* container,
                                                              ClassicRect position) {
    return Load<CocoaDialogUserItem>(index, type, container, position);
}

}  // namespace platform
