/*
 * Drives a QPlainTextEdit on behalf of a framework text view and converts its text to and from Mac
 * Roman with CR line ends. The constructors set up the editor, hand it to the base class and place
 * it; the other methods fetch it again from the base and do nothing, or answer empty, once it is
 * gone. Text put in here goes through the editor's insertion, so it joins the undo history as an
 * edit.
 */
#include "platform/views/CocoaTextViewController.h"

#include "platform/graphics/qt/QtFonts.h"
#include "platform/text/StringBridge.h"
#include "platform/views/qt/ViewState.h"

#include <QApplication>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include <cstring>

namespace platform {

namespace {

constexpr int kTextSize = 14;

QPlainTextEdit* Editor(QWidget* widget) {
    // The cast holds because the constructors hand the base class a QPlainTextEdit or a class
    // derived from it.
    return static_cast<QPlainTextEdit*>(widget);
}

}  // namespace

CocoaTextViewController::CocoaTextViewController(PaneClient* textView, const ViewRect& frame)
    : CocoaTextViewController(textView, frame, new QPlainTextEdit) {}

CocoaTextViewController::CocoaTextViewController(PaneClient* textView, const ViewRect& frame, QPlainTextEdit* editor)
    : CocoaViewController(textView) {
    editor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    editor->setFont(ViewFont(kTextSize));
    QPalette palette = editor->palette();
    // Text is black whatever the application's palette says, so a dark theme does not change it.
    palette.setColor(QPalette::Text, Qt::black);
    editor->setPalette(palette);
    // The base class has to know the widget before anything can reach it through GetWidget.
    SetView(editor);
    SetLogicalFrame(editor, QRectF(frame.x, frame.y, frame.width, frame.height));
}

CocoaTextViewController::~CocoaTextViewController() = default;

void CocoaTextViewController::SetBackgroundColor(double red, double green, double blue) {
    QPlainTextEdit* editor = Editor(GetWidget());
    if (editor == nullptr)
        return;
    QPalette palette = editor->palette();
    // Base is the palette role that fills the area behind the text.
    palette.setColor(QPalette::Base, QColor::fromRgbF(static_cast<float>(red), static_cast<float>(green),
                                                      static_cast<float>(blue)));
    editor->setPalette(palette);
}

bool CocoaTextViewController::HasSelectedText() const {
    QPlainTextEdit* editor = Editor(GetWidget());
    return editor != nullptr && editor->textCursor().hasSelection();
}

std::size_t CocoaTextViewController::GetText(std::string& macRoman) const {
    macRoman.clear();
    QPlainTextEdit* editor = Editor(GetWidget());
    if (editor == nullptr)
        return 0;
    // The raw text keeps non-breaking spaces; its paragraphs end in U+2029.
    QString text = editor->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\r'));
    // Line breaks inside a paragraph become CR as well, so the caller cannot tell them from
    // paragraph ends.
    text.replace(QChar::LineSeparator, QLatin1Char('\r'));
    return StringToMacRomanReplacing(text, macRoman);
}

void CocoaTextViewController::SetText(const char* macRoman, std::size_t length) {
    QPlainTextEdit* editor = Editor(GetWidget());
    if (editor == nullptr)
        return;
    // Stops at the first NUL or at the given length, whichever comes first: "ab", NUL, "cd" with
    // length 5 gives 2. A null pointer gives 0, which empties the text.
    const std::size_t end = macRoman != nullptr ? strnlen(macRoman, length) : 0;
    // Selecting everything and inserting over it keeps the undo history, which setPlainText would
    // drop.
    editor->selectAll();
    editor->insertPlainText(StringFromMacRoman(macRoman, end));
}

void CocoaTextViewController::InsertText(const unsigned char* text) {
    if (QPlainTextEdit* editor = Editor(GetWidget()))
        editor->insertPlainText(StringWithPString(text));
}

void CocoaTextViewController::Cut() {
    if (QPlainTextEdit* editor = Editor(GetWidget()))
        editor->cut();
}

void CocoaTextViewController::Copy() {
    if (QPlainTextEdit* editor = Editor(GetWidget()))
        editor->copy();
}

void CocoaTextViewController::Delete() {
    // The cursor is a copy, but it edits the document itself; without a selection nothing is
    // removed.
    if (QPlainTextEdit* editor = Editor(GetWidget()))
        editor->textCursor().removeSelectedText();
}

void CocoaTextViewController::Paste() {
    if (QPlainTextEdit* editor = Editor(GetWidget()))
        editor->paste();
}

void CocoaTextViewController::SelectAll() {
    if (QPlainTextEdit* editor = Editor(GetWidget()))
        editor->selectAll();
}

}  // namespace platform
