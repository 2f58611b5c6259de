/*
 * Puts Qt widgets behind the framework's text controls and turns what happens in them into calls
 * on the control. The one-line field reaches its control through its controller and runs an
 * editing session: the first user edit opens it, losing the focus or pressing Return closes it.
 * The multi-line editor holds its control directly and reports a user change with the text that
 * preceded it, so the setters here wrap their changes to mute the report and refresh the
 * remembered text. Both widgets keep a responder flag of their own, which outlasts a popup or a
 * window going inactive.
 */
#include "platform/views/CocoaTextControllers.h"

#include "platform/input/EventBridge.h"
#include "platform/text/StringBridge.h"
#include "platform/views/qt/ControlWidgets.h"
#include "platform/views/qt/HandlerGuard.h"
#include "platform/views/qt/ViewState.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

namespace platform {

namespace {

// A menu opening or the window going to the back leaves the field its focus.
bool KeepsResponder(Qt::FocusReason reason) {
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

// The control's filter of typed keys: false when it keeps the key out.
bool OfferTypedCharacters(ControlClient* client, const QKeyEvent& event) {
    const std::uint16_t modifiers = KeyModifier(event);
    // Without a control there is nobody to refuse the key, so it goes through to the widget.
    return OfferTypedKey(event, [&](unsigned char key) {
        return client == nullptr ||
               GuardedResult("caractère tapé", false, [&] { return client->ControlCanAccept(key, modifiers); });
    });
}

class CocoaStaticText final : public QLabel {
public:
    CocoaStaticText() {
        setAutoFillBackground(false);
        setFrameShape(QFrame::NoFrame);
        // Plain format keeps a text such as "<b>" as it is written; QLabel's default would guess
        // whether it is rich text and might interpret it.
        setTextFormat(Qt::PlainText);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
};

// The one-line field; tells its controller of focus, editing and changes.
class CocoaTextField final : public QLineEdit, public FieldEditing {
public:
    explicit CocoaTextField(CocoaTextFieldController* controller) : mController(controller) {
        // QLineEdit sends textEdited for the user's edits but not for setText, so setting the text
        // from the program does not open an editing session.
        connect(this, &QLineEdit::textEdited, this, [this](const QString& text) { Edited(text); });
        connect(this, &QLineEdit::returnPressed, this, [this] { ReturnPressed(); });
    }
    void Detach() { mController = nullptr; }
    bool IsResponder() const { return mResponder; }

    bool HasSelectedText() const override { return hasSelectedText(); }
    void EditUndo() override { undo(); }
    void EditCut() override { cut(); }
    void EditCopy() override { copy(); }
    void EditDelete() override { del(); }
    void EditPaste() override { paste(); }
    void EditSelectAll() override { selectAll(); }

protected:
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        // The flag is still set when the focus comes back from a menu or from another window, so
        // the control is not told a second time that it got the focus.
        if (mResponder)
            return;
        mResponder = true;
        if (ControlClient* client = Client())
            Guarded("champ de texte", [&] { client->ControlGotFocus(); });
    }
    void focusOutEvent(QFocusEvent* event) override {
        QLineEdit::focusOutEvent(event);
        // Leaving here keeps both the responder flag and the editing session: the edit goes on
        // once the popup closes or the window is active again.
        if (KeepsResponder(event->reason()))
            return;
        mResponder = false;
        EndEditing();
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (!OfferTypedCharacters(Client(), *event)) {
            // A refused key is accepted as an event, or Qt would pass it on to the parent widget
            // as a key nobody had used.
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

private:
    ControlClient* Client() const { return mController != nullptr ? mController->GetCPControl() : nullptr; }

    void Edited(const QString& text) {
        // The handler called below may destroy this field; the guarded pointer then turns null and
        // no member may be touched after that.
        QPointer<CocoaTextField> alive(this);
        if (!mEditing) {
            // Set before the control is called, so an edit made from inside the handler does not
            // announce a second beginning.
            mEditing = true;
            if (ControlClient* client = Client())
                Guarded("champ de texte", [&] { client->ControlBeginEditing(); });
        }
        if (!alive)
            return;
        if (ControlClient* client = Client()) {
            // Room for a Pascal string: one length byte and the 255 bytes at most that it can
            // count.
            unsigned char value[256];
            StringToPString(text, value);
            Guarded("champ de texte", [&] { client->ControlTextChanged(value); });
        }
    }
    void EndEditing() {
        if (!mEditing)
            return;
        // Cleared before the control is called, so that a focus loss caused by the handler finds
        // no session left and does not report the end twice.
        mEditing = false;
        if (ControlClient* client = Client()) {
            unsigned char value[256];
            StringToPString(text(), value);
            Guarded("champ de texte", [&] { client->ControlEndEditing(value); });
        }
    }
    void ReturnPressed() {
        // Return closes the session before it sends the action, so the control has the final text
        // when it acts. The field keeps the focus flag, and the next edit opens a new session:
        // typing "a", Return, then "b" gives begin, changed, end, action, begin, changed.
        QPointer<CocoaTextField> alive(this);
        EndEditing();
        if (!alive)
            return;
        // The control is looked up again, since the end of editing may have changed what the
        // controller answers.
        if (ControlClient* client = Client())
            Dropped([&] { client->ControlAction(); });
    }

    CocoaTextFieldController* mController;
    bool mResponder = false;
    // True from the first user edit until the end of editing is reported; focus alone does not set
    // it.
    bool mEditing = false;
};

// The edit field's editor: tells each change the user makes, with the text before it.
class CocoaEditField final : public QPlainTextEdit, public FieldEditing {
public:
    CocoaEditField() {
        // Unlike textEdited, textChanged also fires for changes made by the program, which is why
        // the programmatic flag exists.
        connect(this, &QPlainTextEdit::textChanged, this, [this] { Changed(); });
    }
    void SetClient(ControlClient* client) { mClient = client; }
    bool IsResponder() const { return mResponder; }
    // Changes made by the program are not the user's.
    template <typename F>
    void Programmatically(F&& change) {
        // The former value is put back rather than false, so a change nested in another leaves the
        // outer one muted.
        const bool former = mProgrammatic;
        mProgrammatic = true;
        change();
        mProgrammatic = former;
        // Read again after the change, so the next user edit is reported against the text the
        // program left here.
        mBefore = toPlainText();
    }

    bool HasSelectedText() const override { return textCursor().hasSelection(); }
    void EditUndo() override { undo(); }
    void EditCut() override { cut(); }
    void EditCopy() override { copy(); }
    void EditDelete() override { textCursor().removeSelectedText(); }
    void EditPaste() override { paste(); }
    void EditSelectAll() override { selectAll(); }

protected:
    void focusInEvent(QFocusEvent* event) override {
        QPlainTextEdit::focusInEvent(event);
        if (mResponder)
            return;
        mResponder = true;
        if (mClient != nullptr)
            Guarded("zone de texte", [&] { mClient->ControlGotFocus(); });
    }
    void focusOutEvent(QFocusEvent* event) override {
        QPlainTextEdit::focusOutEvent(event);
        // The flag is all that changes here: this editor reports no end of editing when the focus
        // leaves.
        if (!KeepsResponder(event->reason()))
            mResponder = false;
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (!OfferTypedCharacters(mClient, *event)) {
            event->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }

private:
    void Changed() {
        // The old text is kept aside and the remembered one refreshed before the control is
        // called, so a handler that changes the text again starts from the current state. With
        // "ab" in the editor, typing "c" sends "ab" to the control while mBefore already holds
        // "abc".
        const QString before = mBefore;
        mBefore = toPlainText();
        // Tested after the refresh above: a muted change must still move the remembered text
        // forward.
        if (mProgrammatic || mClient == nullptr)
            return;
        unsigned char value[256];
        StringToPString(before, value);
        Guarded("zone de texte", [&] { mClient->ControlTextChanged(value); });
    }

    ControlClient* mClient = nullptr;
    // The text as it stood after the last change seen, which becomes the "before" text of the next
    // report.
    QString mBefore;
    bool mResponder = false;
    bool mProgrammatic = false;
};

}  // namespace

// Static texts.

CocoaStaticTextController::CocoaStaticTextController(PaneClient* pane, ControlClient* staticText,
                                                     const ViewRect& frame)
    : CocoaControlController(pane, staticText) {
    SetControl(new CocoaStaticText, frame);
}

void CocoaStaticTextController::SetWraps(bool wraps) {
    if (auto* label = static_cast<QLabel*>(GetWidget()))
        label->setWordWrap(wraps);
}

bool CocoaStaticTextController::Wraps() const {
    const auto* label = static_cast<const QLabel*>(GetWidget());
    return label != nullptr && label->wordWrap();
}

void CocoaStaticTextController::SetFontSize(double size) {
    // The current boldness is passed back in, because SetFont takes both the weight and the size.
    if (QWidget* label = GetWidget())
        SetFont(label->font().bold(), size);
}

void CocoaStaticTextController::SetTextColor(double red, double green, double blue) {
    auto* label = static_cast<QLabel*>(GetWidget());
    if (label == nullptr)
        return;
    QPalette palette = label->palette();
    // WindowText is the palette role a QLabel draws its text with; the other roles keep their
    // colors.
    palette.setColor(QPalette::WindowText,
                     QColor::fromRgbF(static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue)));
    label->setPalette(palette);
}

void CocoaStaticTextController::SetSelectable(bool selectable) {
    if (auto* label = static_cast<QLabel*>(GetWidget()))
        label->setTextInteractionFlags(selectable ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                                  : Qt::NoTextInteraction);
}

bool CocoaStaticTextController::IsSelectable() const {
    const auto* label = static_cast<const QLabel*>(GetWidget());
    // Testing the mouse flag is enough, as SetSelectable sets and clears it together with the
    // keyboard one.
    return label != nullptr && (label->textInteractionFlags() & Qt::TextSelectableByMouse);
}

// Text fields.

CocoaTextFieldController::CocoaTextFieldController(PaneClient* pane, ControlClient* textField, const ViewRect& frame,
                                                   bool secure)
    : CocoaControlController(pane, textField), mSecure(secure) {
    // The field is given the controller, not the control, and asks it for the control at the time
    // of an event.
    SetControl(new CocoaTextField(this), frame);
    SetSecure(secure);
}

void CocoaTextFieldController::SetSecure(bool secure) {
    mSecure = secure;
    // Password echo changes only what is drawn: the text reported to the control is still the real
    // one.
    if (auto* field = static_cast<CocoaTextField*>(GetWidget()))
        field->setEchoMode(secure ? QLineEdit::Password : QLineEdit::Normal);
}

void CocoaTextFieldController::InsertText(const unsigned char* text) {
    // A text chosen in a list or a dialog comes back to a field that may have lost the keyboard
    // to it: the field keeps its insertion point meanwhile, which takes the text.
    if (auto* field = static_cast<CocoaTextField*>(GetWidget()))
        field->insert(Text(text));
}

// Offsets count characters from 0, the end being just after the last selected one. With "ell"
// selected in "Hello" the answer is 1 and 4; with no selection both are the cursor position, 5 and
// 5 at the end of the word.
void CocoaTextFieldController::GetSelection(std::int16_t& start, std::int16_t& end) const {
    start = 0;
    end = 0;
    const auto* field = static_cast<const CocoaTextField*>(GetWidget());
    if (field == nullptr || !field->IsResponder())
        return;
    if (field->hasSelectedText()) {
        start = static_cast<std::int16_t>(field->selectionStart());
        end = static_cast<std::int16_t>(field->selectionEnd());
    } else {
        start = end = static_cast<std::int16_t>(field->cursorPosition());
    }
}

void CocoaTextFieldController::GetSelectedText(unsigned char* text) const {
    const auto* field = static_cast<const CocoaTextField*>(GetWidget());
    const bool editing = field != nullptr && field->IsResponder();
    // A field that is not the responder gives an empty string, even if Qt still holds a selection
    // in it.
    StringToPString(editing ? field->selectedText() : QString(), text);
}

void CocoaTextFieldController::SelectText(std::int16_t start, std::int16_t end) {
    auto* field = static_cast<CocoaTextField*>(GetWidget());
    if (field != nullptr && field->IsResponder())
        field->setSelection(start, end - start);
}

void CocoaTextFieldController::SetRightAligned(bool right) {
    if (auto* field = static_cast<CocoaTextField*>(GetWidget()))
        field->setAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

void CocoaTextFieldController::SetMaxLength(int maximum) {
    if (auto* field = static_cast<CocoaTextField*>(GetWidget()))
        field->setMaxLength(std::max(0, maximum));
}

bool CocoaTextFieldController::IsRightAligned() const {
    const auto* field = static_cast<const CocoaTextField*>(GetWidget());
    return field != nullptr && (field->alignment() & Qt::AlignRight);
}

void CocoaTextFieldController::SelectAllText() {
    auto* field = static_cast<CocoaTextField*>(GetWidget());
    if (field != nullptr && field->IsResponder())
        field->selectAll();
}

bool CocoaTextFieldController::IsFirstResponder() const {
    const auto* field = static_cast<const CocoaTextField*>(GetWidget());
    // Reads the field's own flag instead of Qt's focus, so the answer stays true while a menu is
    // open.
    return field != nullptr && field->IsResponder();
}

void CocoaTextFieldController::SetBezelStyle(int style) {
    // The value is kept as given, whatever it is, but 1 is the one that installs the rounded style
    // sheet; another value clears the sheet.
    mBezel = style;
    if (auto* field = static_cast<QLineEdit*>(GetWidget()))
        field->setStyleSheet(style == 1 ? QStringLiteral("QLineEdit { border: 1px solid palette(mid); "
                                                         "border-radius: 9px; padding: 0 6px; }")
                                        : QString());
}

// The edit field.

struct CocoaEditFieldController::Impl {
    // Turns null by itself when Qt deletes the editor together with its parent, which can happen
    // before the controller goes.
    QPointer<CocoaEditField> editor;
};

CocoaEditFieldController::CocoaEditFieldController(PaneClient* pane, ControlClient* editField, const ViewRect& frame)
    : CocoaTextViewController(pane, frame, new CocoaEditField), mImpl(std::make_unique<Impl>()) {
    auto* editor = static_cast<CocoaEditField*>(GetWidget());
    mImpl->editor = editor;
    // Connected once the base constructor has set the editor up, so nothing done there reaches the
    // control.
    editor->SetClient(editField);
    // Overrides the as-needed policy that the base constructor has just set.
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editor->setFrameShape(QFrame::StyledPanel);
}

CocoaEditFieldController::~CocoaEditFieldController() {
    // The base destructor leaves an editor that has a parent alive in its window, so the editor
    // must forget the control here or it would go on calling it.
    if (mImpl->editor)
        mImpl->editor->SetClient(nullptr);
}

void CocoaEditFieldController::SetCPPane(PaneClient* pane) {
    CocoaTextViewController::SetCPPane(pane);
    // Detaching is one way: a later pane that is not null does not give the editor its control
    // back.
    if (pane == nullptr && mImpl->editor)
        mImpl->editor->SetClient(nullptr);
}

void CocoaEditFieldController::GetStringValue(unsigned char* text) const {
    StringToPString(mImpl->editor ? mImpl->editor->toPlainText() : QString(), text);
}

void CocoaEditFieldController::SetStringValue(const unsigned char* text) {
    if (CocoaEditField* editor = mImpl->editor)
        editor->Programmatically([&] { editor->setPlainText(Text(text)); });
}

void CocoaEditFieldController::SetMacRomanText(const char* bytes, std::size_t length) {
    if (CocoaEditField* editor = mImpl->editor)
        editor->Programmatically([&] { editor->setPlainText(StringFromMacRoman(bytes, length)); });
}

void CocoaEditFieldController::InsertString(const unsigned char* text) {
    // Goes in at the cursor, over the selection, without a report. The inherited InsertText is not
    // wrapped this way, so the control hears of that one as of a user's change.
    if (CocoaEditField* editor = mImpl->editor)
        editor->Programmatically([&] { editor->textCursor().insertText(Text(text)); });
}

void CocoaEditFieldController::GetSelection(std::int16_t& start, std::int16_t& end) const {
    start = 0;
    end = 0;
    if (!mImpl->editor)
        return;
    // Read without looking at the focus, unlike the one-line field: the answer is the same whoever
    // has the keyboard.
    const QTextCursor cursor = mImpl->editor->textCursor();
    start = static_cast<std::int16_t>(cursor.selectionStart());
    end = static_cast<std::int16_t>(cursor.selectionEnd());
}

void CocoaEditFieldController::GetSelectedText(unsigned char* text) const {
    QString selected = mImpl->editor ? mImpl->editor->textCursor().selectedText() : QString();
    // Qt separates the paragraphs of a selection with U+2029, where the framework expects CR.
    selected.replace(QChar::ParagraphSeparator, QLatin1Char('\r'));
    StringToPString(selected, text);
}

void CocoaEditFieldController::SelectText(std::int16_t start, std::int16_t end) {
    CocoaEditField* editor = mImpl->editor;
    if (editor == nullptr)
        return;
    // characterCount includes the final paragraph separator: "abc" counts 4, so the last valid
    // position is 3, and a request for 1 to 300 selects from 1 to 3.
    const int length = editor->document()->characterCount() - 1;
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(std::clamp<int>(start, 0, length));
    // The first call put both ends of the cursor at the start; KeepAnchor leaves the anchor there
    // and moves the other end.
    cursor.setPosition(std::clamp<int>(end, 0, length), QTextCursor::KeepAnchor);
    // textCursor() gave a copy, so the selection does not show until the copy is handed back.
    editor->setTextCursor(cursor);
}

bool CocoaEditFieldController::IsFirstResponder() const {
    return mImpl->editor && mImpl->editor->IsResponder();
}

}  // namespace platform
