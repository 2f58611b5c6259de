/*
 * Checks single-line, secure and multi-line text fields and a label inside a window that is really
 * shown and active, since typing, selecting and the edit menu depend on keyboard focus. Make
 * builds fields whose commands go to a recording handler, while menu commands pass through the
 * window's controller to the focused field or the window's owner. Tests type through Qt events and
 * read the text back as Mac Roman bytes, so both directions of the conversion are exercised.
 * Changes made by the program and by the user are kept apart, because only the user's are
 * reported.
 */
#include "framework/views/CPTextControls.h"

#include "framework/foundation/core/CPMemory.h"
#include "platform/views/CocoaTextControllers.h"
#include "platform/views/CocoaWindowController.h"
#include "platform/views/PlatformView.h"

#include "tests/framework/views/ControlRecorders.h"
#include "tests/framework/views/WindowRecorders.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>
#include <memory>
#include <string>

namespace {

using testing_controls::Owned;
using testing_controls::RecordingHandler;
using testing_pstring::Bytes;
using testing_pstring::P;
using testing_windows::Log;
using testing_windows::RecordingOwner;
using testing_windows::RecordingWindow;

// The command number Make gives its fields; a field that sends its command leaves this value in
// the handler's list.
constexpr std::int32_t kEntered = 700;
const std::string kMandatory = "Cette zone de texte est obligatoire.";

// A field that keeps digits out, as the form's text fields filter what is typed.
class LettersOnlyField : public CPTextField {
public:
    using CPTextField::CPTextField;
    bool CanAccept(unsigned char character, std::uint16_t modifiers) override {
        // Noted before the answer is given, so refused characters appear here too and show what
        // the field was asked about.
        offered.push_back(character);
        lastModifiers = modifiers;
        return character < '0' || character > '9';
    }
    std::string offered;
    std::uint16_t lastModifiers = 0;
};

class LettersOnlyEditField : public CPEditField {
public:
    using CPEditField::CPEditField;
    bool CanAccept(unsigned char character, std::uint16_t) override { return character < '0' || character > '9'; }
    void TextChanged(ConstStringPtr text) override {
        // The argument is the text as it stood before the change, not the new one. The base class
        // is still called, so its own handling of a change goes on.
        before.push_back(Bytes(text));
        CPEditField::TextChanged(text);
    }
    std::vector<std::string> before;
};

// A panel of the application, shown and active, whose fields can take the focus.
class TextControlsTest : public ::testing::Test {
protected:
    TextControlsTest() {
        platform::EnsureApplication();
        windowOwner = new RecordingOwner(&log);
        window = std::make_unique<RecordingWindow>(&log, windowOwner, cp_window::kDocument, 6);
        window->Show();
        // Focus cannot be given reliably until the window system has made the window active, so
        // each test waits for that first.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window->Widget()));
    }
    ~TextControlsTest() override {
        // The window is detached from its owner before the owner is deleted, so that closing it
        // cannot call a deleted object. Deletions Qt has put off are then carried out here, not
        // during a later test.
        window->SetOwner(nullptr);
        delete windowOwner;
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    template <typename Field>
    Owned<Field> Make(ConstStringPtr text = nullptr, std::uint32_t options = 0xFFFF0000u, std::int32_t top = 10) {
        // The window is the field's container and the handler its command target. Tests that need
        // several fields pass different tops to keep them from overlapping.
        return Owned<Field>(new Field(&owner, nullptr, kEntered, window.get(), nullptr, 1, 10, top, 200, 24, 0, text,
                                        options));
    }
    void Focus(CPPane& field) {
        QWidget* widget = field.GetNSView()->GetWidget();
        widget->setFocus(Qt::MouseFocusReason);
        // Pending events are handled so that the focus change has reached the field before a test
        // types. The assertion ends only this helper, not the calling test.
        QApplication::processEvents();
        ASSERT_TRUE(widget->hasFocus());
    }
    platform::CocoaWindowController_& Controller() {
        return *platform::CocoaWindowController_::ForWidget(window->Widget());
    }
    std::string TextOf(CPTextField& field) {
        // A Str255 keeps its length in the first byte and has room for 255 characters after it,
        // hence the limit passed.
        Str255 text;
        return Bytes(field.GetText(text, 255));
    }

    Log log;
    RecordingOwner* windowOwner;
    std::unique_ptr<RecordingWindow> window;
    RecordingHandler owner;
};

TEST_F(TextControlsTest, AMandatoryTextMustHoldMoreThanSpaces) {
    auto field = Make<CPTextField>();
    auto secure = Make<CPSecureTextField>(nullptr, 0xFFFF0000u, 40);
    auto area = Make<CPEditField>(nullptr, 0xFFFF0000u, 70);
    struct Case {
        std::string text;
        bool mandatory;
        bool passes;
    };
    const Case cases[] = {{"   ", true, false}, {"", true, false}, {" a ", true, true}, {"", false, true},
                          {"   ", false, true}};
    for (const Case& c : cases) {
        Str255 message;
        // A known text is put in first, so that a passing field can be seen to leave the message
        // untouched and a failing one to replace it.
        P("avant").CopyTo(message);
        field->SetMandatory(c.mandatory);
        field->SetText(P(c.text), -1, false);
        EXPECT_EQ(field->Validate(message), c.passes) << c.text;
        EXPECT_EQ(Bytes(message), c.passes ? "avant" : kMandatory) << c.text;
        // The secure and multi-line fields follow the same rule. The same message buffer is
        // reused, so only their answers are compared.
        secure->SetMandatory(c.mandatory);
        secure->SetText(P(c.text), -1, false);
        EXPECT_EQ(secure->Validate(message), c.passes) << c.text;
        area->SetMandatory(c.mandatory);
        area->SetText(P(c.text), -1, false);
        EXPECT_EQ(area->Validate(message), c.passes) << c.text;
    }
    EXPECT_EQ(static_cast<QLineEdit*>(secure->GetNSView()->GetWidget())->echoMode(), QLineEdit::Password);
}

TEST_F(TextControlsTest, TextsReadAtMost254CharactersAndTheOptionsSetTheMaximumLength) {
    auto field = Make<CPTextField>();
    field->SetText(P(std::string(255, 'x')), -1, false);
    // Of the 255 characters set, 254 come back, even though the maximum length is 255 and the
    // buffer has room for them all.
    EXPECT_EQ(TextOf(*field), std::string(254, 'x'));
    EXPECT_EQ(field->GetMaxLength(), 255);
    Str255 text;
    EXPECT_EQ(Bytes(field->GetText(text, 10)), std::string(10, 'x'));
    // A length of −1, as used above, leaves the maximum as it was; a positive one becomes the new
    // maximum.
    field->SetText(P("Loyer"), 30, false);
    EXPECT_EQ(field->GetMaxLength(), 30);
    struct Case {
        std::uint32_t options;
        std::int16_t maximum;
    };
    const Case cases[] = {{1, 0}, {0xFFFF0000u, 255}, {0xFFFF0001u, 255}, {12u << 16, 12}};
    // The upper 16 bits of the options hold the maximum: 12 shifted up by 16 gives 12, and 0xFFFF
    // there gives 255. The lowest bit has no effect on it.
    for (const Case& c : cases)
        EXPECT_EQ(Make<CPTextField>(P("D\x8E" "j\x88"), c.options)->GetMaxLength(), c.maximum) << c.options;
    // With options of 1 the maximum is 0, yet the text given at creation is kept whole.
    EXPECT_EQ(TextOf(*Make<CPTextField>(P("D\x8E" "j\x88"), 1)), "D\x8E" "j\x88");
}

// A field limited to what its record holds takes no more, typed or pasted.
TEST_F(TextControlsTest, ALimitedFieldTakesNoMoreThanItsLength) {
    auto field = Make<CPTextField>(P("Cabinet"), 0);
    field->LimitLength(10);
    EXPECT_EQ(field->GetMaxLength(), 10);
    auto* widget = static_cast<QLineEdit*>(field->GetNSView()->GetWidget());
    widget->end(false);
    // "Cabinet" has 7 characters, so a limit of 10 lets in " Lu" and drops the rest.
    QTest::keyClicks(widget, " Lune et associes");
    EXPECT_EQ(TextOf(*field), "Cabinet Lu");
    widget->selectAll();
    // Replacing the whole selection frees all 10 places, and the new text is cut to fit instead of
    // being refused.
    widget->insert(QStringLiteral("Fiduciaire du Val"));
    EXPECT_EQ(TextOf(*field), "Fiduciaire");
}

TEST_F(TextControlsTest, TheCommandGoesOnReturnOrOnEveryChange) {
    auto field = Make<CPTextField>();
    QWidget* widget = field->GetNSView()->GetWidget();
    Focus(*field);
    EXPECT_TRUE(field->IsFocused());
    // Focus alone does not start editing; the first typed character does, and Return ends it.
    EXPECT_FALSE(field->IsEditing());
    QTest::keyClicks(widget, "ab");
    EXPECT_TRUE(field->IsEditing());
    EXPECT_TRUE(owner.commands.empty());
    QTest::keyClick(widget, Qt::Key_Return);
    EXPECT_FALSE(field->IsEditing());
    EXPECT_EQ(owner.commands, std::vector<std::int32_t>{kEntered});
    // From here each change sends the command instead of Return.
    field->SetCommandOnAction(0);
    owner.commands.clear();
    QTest::keyClicks(widget, "cd");
    QTest::keyClick(widget, Qt::Key_Backspace);
    // Two letters and one Backspace make three changes. Return then changes nothing and adds no
    // fourth command.
    EXPECT_EQ(owner.commands.size(), 3u);
    QTest::keyClick(widget, Qt::Key_Return);
    EXPECT_EQ(owner.commands.size(), 3u);
    EXPECT_EQ(TextOf(*field), "abc");
    // Leaving the field ends its editing; a command that throws goes no further.
    owner.throwing = kEntered;
    // The handler throws while this key is being handled. The test going on shows that the
    // exception does not leave the field's event handling.
    QTest::keyClicks(widget, "e");
    auto other = Make<CPTextField>(nullptr, 0xFFFF0000u, 40);
    Focus(*other);
    EXPECT_FALSE(field->IsEditing());
    EXPECT_FALSE(field->IsFocused());
}

TEST_F(TextControlsTest, TheEditMenuWorksOnTheFocusedFieldsSelection) {
    auto field = Make<CPTextField>(P("Loyer de mars"));
    Focus(*field);
    auto state = [&](std::int32_t command) {
        // Both flags start opposite to what would pass unnoticed: the controller has to raise the
        // first for an enabled command and clear the second.
        bool enabled = false;
        bool marked = true;
        EXPECT_TRUE(Controller().ValidateMenuItem(command, enabled, marked)) << command;
        EXPECT_FALSE(marked);
        return enabled;
    };
    field->SelectRange(0, 0);
    // These three commands need a selection and are disabled at a bare insertion point. Command 16
    // needs none and creates one, after which all three are enabled.
    for (std::int32_t command : {12, 13, 15})
        EXPECT_FALSE(state(command)) << command;
    EXPECT_TRUE(state(16));
    Controller().HandleMenuAction(16);
    for (std::int32_t command : {12, 13, 15})
        EXPECT_TRUE(state(command)) << command;
    field->SelectRange(0, 5);
    Str255 selected;
    EXPECT_EQ(Bytes(field->GetSelectedText(selected)), "Loyer");
    // Command 12 removes the selected word and 14 puts it back at the insertion point, which shows
    // the word was kept in between. Command 11 then takes back only that last step.
    Controller().HandleMenuAction(12);
    EXPECT_EQ(TextOf(*field), " de mars");
    Controller().HandleMenuAction(14);
    EXPECT_EQ(TextOf(*field), "Loyer de mars");
    Controller().HandleMenuAction(11);
    EXPECT_EQ(TextOf(*field), " de mars");
    // Undo and paste take the owner's answer; the other commands go to the owner.
    windowOwner->states[11] = {false, false};
    // The owner's answer overrides the field's here: the command was available a moment ago and is
    // now reported as disabled.
    EXPECT_FALSE(state(11));
    Controller().HandleMenuAction(3);
    EXPECT_EQ(log.back(), "process 3");
}

// Selecting needs the field's focus; inserting does not: a text chosen in a list or a dialog,
// which took the keyboard, goes in at the insertion point the field kept.
TEST_F(TextControlsTest, SelectingNeedsTheFieldsFocusAndInsertingGoesToItsInsertionPoint) {
    auto field = Make<CPTextField>(P("Loyer"));
    auto other = Make<CPTextField>(nullptr, 0xFFFF0000u, 40);
    field->SelectAll();
    std::int16_t start = -1;
    std::int16_t end = -1;
    // Without focus SelectAll had no effect, so the selection is still empty and reads 0, 0.
    EXPECT_TRUE(field->GetSelection(start, end));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);
    field->InsertChar('!');
    EXPECT_EQ(TextOf(*field), "Loyer!") << "at the end, where the text set left the insertion point";
    Focus(*field);
    // Selects the "!" just added. The next character replaces it and leaves the insertion point
    // behind it, so the text inserted afterwards follows on.
    field->SelectRange(5, 6);
    field->InsertChar('!');
    field->InsertText(P(" \x88 payer"));
    EXPECT_EQ(TextOf(*field), "Loyer! \x88 payer");
    field->SelectRange(0, 5);
    field->GetSelection(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 5);

    // The insertion point after "Loyer", then the keyboard to the other field.
    field->SelectRange(5, 5);
    // The field loses the keyboard but remembers position 5, so the text goes in between "Loyer"
    // and the "!" and the newly focused field stays empty.
    Focus(*other);
    field->InsertText(P(" de mars"));
    EXPECT_EQ(TextOf(*field), "Loyer de mars! \x88 payer");
    EXPECT_EQ(TextOf(*other), "");
    field->Clear();
    EXPECT_EQ(TextOf(*field), "");
}

TEST_F(TextControlsTest, ACharacterRefusedByTheFieldNeverEnters) {
    auto field = Make<LettersOnlyField>();
    QWidget* widget = field->GetNSView()->GetWidget();
    Focus(*field);
    QTest::keyClicks(widget, "a1b2");
    testing_views::TypeCharacter(widget, QStringLiteral("é"), Qt::ShiftModifier);
    // No Mac Roman form: it cannot be kept, so it stays out.
    testing_views::TypeCharacter(widget, QStringLiteral("\u4E2D"));
    EXPECT_EQ(TextOf(*field), "ab\x8E");
    // The digits were offered and refused, but the character outside Mac Roman was dropped before
    // the field was asked.
    EXPECT_EQ(field->offered, "a1b2\x8E");
    // Shift held with the accented letter arrives as 0x0200. The later character was not offered,
    // so it did not overwrite the value.
    EXPECT_EQ(field->lastModifiers, 0x0200);
    auto area = Make<LettersOnlyEditField>(nullptr, 0xFFFF0000u, 40);
    QWidget* editor = area->GetNSView()->GetWidget();
    Focus(*area);
    QTest::keyClicks(editor, "x9y");
    Str255 text;
    EXPECT_EQ(Bytes(area->GetText(text, 255)), "xy");
}

TEST_F(TextControlsTest, TheEditFieldTellsEachChangeWithTheTextBeforeItAndHasNoCommand) {
    auto area = Make<LettersOnlyEditField>(P("Note"), 0xFFFF0000u);
    // Make passes the same command number to each field, but this one does not keep it.
    EXPECT_EQ(area->GetCommand(), 0);
    // The title does not reach the text: the first change below still reports "Note" as what stood
    // before.
    area->SetTitle(P("ignor\x8E"));
    EXPECT_FALSE(area->IsEnabled());
    EXPECT_EQ(area->GetValue(), 0);
    auto* editor = static_cast<QPlainTextEdit*>(area->GetNSView()->GetWidget());
    Focus(*area);
    // Moves the insertion point behind "Note", so that the typed characters are added there.
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, "s!");
    EXPECT_EQ(area->before, (std::vector<std::string>{"Note", "Notes"}));
    EXPECT_TRUE(owner.commands.empty());
    area->SetCommandOnAction(0);
    QTest::keyClick(editor, Qt::Key_Backspace);
    // Sending on each change now works here as well, and the number sent is the field's own
    // command, 0.
    EXPECT_EQ(owner.commands, std::vector<std::int32_t>{0});
    // The program's own changes are not the user's.
    area->InsertText(P(" fin"));
    area->SetText(P("Autre"), -1, false);
    // Three is the two typed characters and the Backspace; InsertText and SetText added none.
    EXPECT_EQ(area->before.size(), 3u);
    // Positions count from 0 and the end is not included: 1 to 3 of "Autre" is "ut".
    area->SelectRange(1, 3);
    Str255 text;
    EXPECT_EQ(Bytes(area->GetSelectedText(text)), "ut");
}

TEST_F(TextControlsTest, TheEditFieldsBlockHoldsItsMacRomanTextWithAQuestionMarkForOtherCharacters) {
    auto area = Make<CPEditField>();
    const std::string bytes = "Re\x8Eu\r10\xDB";
    Handle block = NewHandleFromData(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    area->SetTextHandle(block, 40, false);
    // The caller still owns the block and releases it at once. The text reads back intact
    // afterwards, so the field does not depend on it.
    DisposeHandleAndClear(block);
    EXPECT_EQ(area->GetMaxLength(), 40);
    Handle read = area->GetTextHandle();
    // The block holds bare bytes with no length byte or ending zero, so its size is the text's
    // length. Each block read from the field is disposed of by the test.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(platform::HandleData(read)), CPGetHandleSize(read)), bytes);
    DisposeHandleAndClear(read);
    // Set directly on the widget, this text skips the check made on typing, so the character
    // without a Mac Roman form turns up only when the block is read.
    static_cast<QPlainTextEdit*>(area->GetNSView()->GetWidget())->setPlainText(QStringLiteral("中 et é"));
    read = area->GetTextHandle();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(platform::HandleData(read)), CPGetHandleSize(read)),
              "? et \x8E");
    DisposeHandleAndClear(read);
    area->Clear();
    read = area->GetTextHandle();
    // An empty field still gives a block, of size 0, so null is not the sign of an empty text.
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(CPGetHandleSize(read), 0u);
    DisposeHandleAndClear(read);
}

TEST_F(TextControlsTest, ALabelShowsItsTextSizedToFitInTheFontAskedFor) {
    CPStaticText label(nullptr, nullptr, 0, window.get(), nullptr, 3, 10, 10, 400, 40, 0, P("Aucune op\x8Eration"));
    auto* widget = static_cast<QLabel*>(label.GetNSView()->GetWidget());
    EXPECT_EQ(widget->text(), QStringLiteral("Aucune opération"));
    // The label was made 400 wide but takes the width its text needs.
    EXPECT_EQ(label.GetNSView()->GetFrame().width, widget->sizeHint().width());
    label.SetFontSize(20, true);
    EXPECT_EQ(widget->font().pixelSize(), 20);
    // Changing the font size fits the frame again, here seen in its height.
    EXPECT_EQ(label.GetNSView()->GetFrame().height, widget->sizeHint().height());
    label.SetWraps(true);
    EXPECT_TRUE(widget->wordWrap());
    label.SetSelectable(true);
    EXPECT_TRUE(label.IsSelectable());
    label.SetTextColor(RGBColor{65535, 0, 0});
    // Colour components run to 65535 and the widget's to 255, so full red maps onto full red.
    EXPECT_EQ(widget->palette().color(QPalette::WindowText).red(), 255);
    // The label lives on the stack and is destroyed before the fixture's window, so it is taken
    // out of the window first.
    window->RemovePane(&label);
}

}  // namespace
