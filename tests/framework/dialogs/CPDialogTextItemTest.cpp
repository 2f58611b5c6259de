// The dialogs' text items: their checks and messages, their keys and date shortcuts, the length
// cut on a change, and completion.

#include "framework/dialogs/CPDialogTextItem.h"

#include "framework/dialogs/CPDialog.h"
#include "tests/framework/dialogs/DialogTesting.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/ScriptedPrompts.h"
#include "tests/testing/ViewTesting.h"

#include "platform/system/SystemInfo.h"
#include "platform/views/PlatformView.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace dialog_testing;
using testing_prompts::ScriptedPrompts;
using testing_pstring::Bytes;
using testing_pstring::P;

namespace {

constexpr std::int16_t kField = 4;

// Fixture for items attached to one field of dialog 901. Items read and write that field's
// platform text, so a test can put text in behind the item's back and then question the item.
// Beeps are counted from the start of a test and not reset, so expected counts add up over its
// steps.
class TextItemTest : public testing_locale::ParisTest {
protected:
    void SetUp() override {
        ParisTest::SetUp();
        // The sink captures this, so TearDown has to clear it before the fixture is destroyed;
        // otherwise a later alert would write to a dead counter.
        platform::SetAlertSoundSink([this] { ++beeps; });
    }
    void TearDown() override {
        platform::SetAlertSoundSink(nullptr);
        ParisTest::TearDown();
    }

    // Returns the field's raw one-byte characters, which is why accented letters appear in the
    // expectations as escapes such as \x8E for e acute.
    std::string FieldText() const {
        Str255 text{};
        dialog.GetPlatformItem(kField)->GetTitle(text);
        return Bytes(text);
    }
    void SetFieldText(const std::string& text) { dialog.GetPlatformItem(kField)->SetTitle(P(text)); }

    int beeps = 0;
    // Declaration order matters: the expectation for dialog 901 must be registered before the
    // dialog member is constructed, and the dialog is destroyed before the prompts.
    ScriptedPrompts prompts;
    ScriptedPrompts& expecting = prompts.ExpectDialog(901);
    CPDialog dialog{901, nullptr, 1, 2};
};

TEST_F(TextItemTest, EachCheckFailsWithItsOwnMessage) {
    // One row per check: make builds a fresh item on the shared field, and message doubles as the
    // expected result, since Validate must return true exactly when it is empty.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CPDialogItem>(CPDialog*)> make;
        std::string text;
        std::string message;  // empty: the check passes
    };
    // MakeCPDate takes day, month, year. Both bounds are inclusive: 09/03 and 21/03 fail, while
    // 10/03 and 20/03 pass.
    const CPDate minimum = MakeCPDate(10, 3, 2024);
    const CPDate maximum = MakeCPDate(20, 3, 2024);
    auto dateBetween = [=](CPDialog* d) {
        auto item = std::make_unique<CPDialogDateTextItem>(d, kField);
        item->SetMinDate(minimum);
        item->SetMaxDate(maximum);
        return item;
    };
    auto required = [](CPDialog* d) { return std::make_unique<CPDialogTextItem>(d, kField, P(""), false, 1, 255); };
    auto month = [](CPDialog* d) { return std::make_unique<CPDialogMinMaxLongTextItem>(d, kField, 1, 1, 12, false); };
    auto positive = [](CPDialog* d) { return std::make_unique<CPDialogPosNumTextItem>(d, kField, 2, false, false, 0); };
    auto positiveOrNull = [](CPDialog* d) {
        return std::make_unique<CPDialogPosOrNullNumTextItem>(d, kField, 2, false, false, 0);
    };
    auto notNull = [](CPDialog* d) {
        return std::make_unique<CPDialogNotNullNumTextItem>(d, kField, 2, false, false, 0);
    };
    auto notNullLong = [](CPDialog* d) { return std::make_unique<CPDialogNotNullLongTextItem>(d, kField, 0, false); };
    auto number = [](CPDialog* d) { return std::make_unique<CPDialogNumTextItem>(d, kField, 2, false, false, 0); };
    // The message shows the bound in the field's own format, so 1.5 is expected as 1,50.
    auto minimumNumber = [](CPDialog* d) {
        return std::make_unique<CPDialogMinNumTextItem>(d, kField, 2, false, false, 0, 1.5);
    };
    auto rangeNumber = [](CPDialog* d) {
        return std::make_unique<CPDialogMinMaxNumTextItem>(d, kField, 2, false, false, 0, 1, 2);
    };
    // Zero and empty separate the number types: 0 fails for positive and not-null but passes for
    // positive-or-null, and an empty text passes for the plain number but counts as null for the
    // not-null one. For the required text, spaces alone do not count as content.
    const Case cases[] = {
        {"a required text of spaces", required, "   ", "Cette zone de texte est obligatoire."},
        {"a required text of one letter", required, " a ", ""},
        {"a date a day before its minimum", dateBetween, "09/03/24", "La date doit \x90tre sup\x8Erieure ou \x8Egale au 10/03/24"},
        {"a date on its minimum", dateBetween, "10/03/24", ""},
        {"a date on its maximum", dateBetween, "20/03/24", ""},
        {"a date a day after its maximum", dateBetween, "21/03/24", "La date doit \x90tre inf\x8Erieure ou \x8Egale au 20/03/24"},
        {"a text that is no date", dateBetween, "32/13/24", "La date est incorrecte."},
        {"a long 1..12 holding 13", month, "13", "Cette valeur doit \x90tre comprise entre 1 et 12."},
        {"a long 1..12 holding 12", month, "12", ""},
        {"a not-null long holding 0", notNullLong, "0", "Cette valeur ne peut \x90tre nulle."},
        {"a positive number holding 0", positive, "0", "Cette valeur doit \x90tre strictement positive."},
        {"a positive-or-null number holding 0", positiveOrNull, "0", ""},
        {"a positive-or-null number holding -1", positiveOrNull, "-1", "Cette valeur doit \x90tre positive ou nulle."},
        {"a not-null number holding nothing", notNull, "", "Cette valeur ne peut \x90tre nulle."},
        {"a lone minus in a plain number", number, "-", "Montant incorrect !"},
        {"an empty plain number", number, "", ""},
        {"a number below its minimum", minimumNumber, "1", "Cette valeur doit \x90tre sup\x8Erieure \x88 1,50"},
        {"a number out of its range", rangeNumber, "3", "Cette valeur doit \x90tre comprise entre 1,00 et 2,00."},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CPDialogItem> item = c.make(&dialog);
        // The text is set after the item is made because a constructor can write its initial value
        // into the field, as the number item does with 1,50 in a later test.
        SetFieldText(c.text);
        Str255 message{};
        EXPECT_EQ(item->Validate(message), c.message.empty()) << c.name;
        EXPECT_EQ(Bytes(message), c.message) << c.name;
    }
}

TEST_F(TextItemTest, ARequiredEmptyDateFailsAndThenShowsToday) {
    CPDialogDateTextItem date(&dialog, kField);
    // With option 1 an empty date is refused. Validate also has a side effect here: it fails, yet
    // leaves today's date in the field, so a second reading finds a valid date.
    date.SetOption(1);
    SetFieldText("");
    Str255 message{};
    EXPECT_FALSE(date.Validate(message));
    EXPECT_EQ(Bytes(message), "La date doit \x90tre saisie.");
    EXPECT_EQ(FieldText(), "15/05/24");
    EXPECT_EQ(date.GetDate(false), MakeCPDate(15, 5, 2024));
}

TEST_F(TextItemTest, LongAndNumberFieldsLetTheirOwnKeysThrough) {
    CPDialogLongTextItem whole(&dialog, kField, 5, false);
    // KeyPressed returns true when the key is left to the field to process, and false when the
    // item has refused it or handled it itself. Besides digits and minus, the editing, tab and
    // left and right arrow codes must pass, or the field could not be edited or left.
    for (unsigned char key : {'0', '9', '-', '\b', '\t', '\x7F', '\x1C', '\x1D'})
        EXPECT_TRUE(whole.KeyPressed(0, key)) << int(key);
    EXPECT_TRUE(whole.IsDirty());
    // Setting the value from code clears the dirty flag that the accepted keys raised, so the
    // refused keys below start from a clean item.
    whole.SetValue(5);
    EXPECT_FALSE(whole.IsDirty());
    for (unsigned char key : {'a', ',', '.', ' '})
        EXPECT_FALSE(whole.KeyPressed(0, key)) << key;
    EXPECT_EQ(beeps, 4);
    EXPECT_EQ(FieldText(), "5");
    EXPECT_FALSE(whole.IsDirty()) << "a refused key changes nothing";

    // This second item takes over the same field, and its constructor replaces the 5 with its own
    // formatted value.
    CPDialogNumTextItem number(&dialog, kField, 2, false, false, 1.5);
    EXPECT_EQ(FieldText(), "1,50");
    for (unsigned char key : {',', '.', '-', '7'})
        EXPECT_TRUE(number.KeyPressed(0, key)) << key;
    EXPECT_FALSE(number.KeyPressed(0, 'x'));
    // Four refusals by the long item plus this one make five.
    EXPECT_EQ(beeps, 5);
    SetFieldText("12,25");
    EXPECT_DOUBLE_EQ(number.GetValue(), 12.25);
}

TEST_F(TextItemTest, DateShortcutsRewriteTheDateSelectedAndClean) {
    struct Case {
        CPDate base;
        unsigned char key;
        std::uint16_t modifiers;
        const char* expected;
    };
    // Code 11 adds a month, or a year with modifier 0x0800; 12 goes back a month, here across the
    // new year. Code 4 goes to the month's last day, the 29th in leap year 2024. J ignores the
    // base and gives today, + with the modifier adds a week, and 1 with it goes to the first of
    // the year.
    const Case cases[] = {
        {MakeCPDate(15, 3, 2024), 11, 0, "15/04/24"},
        {MakeCPDate(15, 3, 2024), 11, 0x0800, "15/03/25"},
        {MakeCPDate(15, 1, 2024), 12, 0, "15/12/23"},
        {MakeCPDate(10, 2, 2024), 4, 0, "29/02/24"},
        {MakeCPDate(10, 2, 2024), 'J', 0, "15/05/24"},
        {MakeCPDate(10, 2, 2024), '+', 0x0800, "17/02/24"},
        {MakeCPDate(10, 2, 2024), 1, 0x0800, "01/01/24"},
    };
    for (const Case& c : cases) {
        CPDialogDateTextItem date(&dialog, kField, c.base, false, false);
        // False here means handled: the item has already rewritten the text, and the field must
        // not insert the character as well.
        EXPECT_FALSE(date.KeyPressed(c.modifiers, c.key)) << c.expected;
        EXPECT_EQ(FieldText(), c.expected);
        EXPECT_FALSE(date.IsDirty()) << c.expected;
        std::int32_t start = -1;
        std::int32_t end = -1;
        date.GetSelection(start, end);
        EXPECT_EQ(start, 0) << c.expected;
        // Eight is the length of a dd/mm/yy text.
        EXPECT_EQ(end, 8) << c.expected << ": the whole text is selected";
    }
    CPDialogDateTextItem date(&dialog, kField, MakeCPDate(15, 3, 2024), false, false);
    EXPECT_TRUE(date.KeyPressed(0, '/'));
    EXPECT_TRUE(date.IsDirty());
    EXPECT_FALSE(date.KeyPressed(0, 'x'));
    // One beep in all, for the x: the shortcuts above were refused to the field without any alert.
    EXPECT_EQ(beeps, 1);
}

// Keys typed in the panel's field: the navigation keys reach the item's filter as they do in a
// form's field.
TEST_F(TextItemTest, NavigationKeysTypedInADateFieldAreItsShortcuts) {
    struct Case {
        Qt::Key key;
        const char* shown;
    };
    CPDialogDateTextItem date(&dialog, kField, MakeCPDate(15, 3, 2024), false, false);
    QWidget* field = dialog.GetItemView(kField)->GetWidget();
    for (const Case c : {Case{Qt::Key_Up, "16/03/24"}, Case{Qt::Key_Down, "14/03/24"},
                         Case{Qt::Key_PageUp, "15/04/24"}, Case{Qt::Key_Home, "01/03/24"},
                         Case{Qt::Key_End, "31/03/24"}}) {
        // Each key starts again from 15 March, so the expected dates do not build on one another.
        date.SetDate(MakeCPDate(15, 3, 2024));
        testing_views::PressKey(field, c.key);
        EXPECT_EQ(FieldText(), c.shown) << c.key;
    }
    EXPECT_EQ(beeps, 0);
}

// "+" and "-" on an empty field go a day from today (15 May 2024), not from the first day of 1904.
TEST_F(TextItemTest, ShortcutsOnAnEmptyDateFieldStartFromToday) {
    struct Case {
        unsigned char key;
        const char* shown;
    };
    CPDialogDateTextItem date(&dialog, kField, 0, false, false);
    for (const Case c : {Case{'+', "16/05/24"}, Case{'-', "14/05/24"}, Case{11, "15/06/24"}, Case{1, "01/05/24"}}) {
        // Cleared every round, since the previous shortcut left a date that the next would
        // otherwise start from.
        SetFieldText("");
        EXPECT_FALSE(date.KeyPressed(0, c.key)) << c.shown;
        EXPECT_EQ(FieldText(), c.shown);
    }
    QWidget* field = dialog.GetItemView(kField)->GetWidget();
    SetFieldText("");
    // Typed through the widget, the minus must act as a shortcut and not also appear in the text.
    testing_views::TypeCharacter(field, "-");
    EXPECT_EQ(FieldText(), "14/05/24") << "typed";
}

TEST_F(TextItemTest, ATextLongerThanTheMaximumIsCutOnTheChangeNotice) {
    // The script is queued first because RunDialog plays it; Escape then ends the dialog with item
    // 2.
    prompts.Type(kField, "abcdefgh").PressEscape();
    CPDialogTextItem text(&dialog, kField, P(""), false, 5);
    EXPECT_EQ(RunDialog(dialog), 2);
    // A single beep, although three characters are over the limit of five.
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(FieldText(), "abcde");
    EXPECT_FALSE(text.IsDirty());

    SetFieldText("0123456789");
    Str255 read;
    text.GetText(read);
    // GetText applies the limit itself, so a caller gets five characters even while the field
    // still holds ten.
    EXPECT_EQ(Bytes(read), "01234") << "before the notice too";
}

TEST_F(TextItemTest, SelectionAndInsertionWorkOnCharacters) {
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // \x8E escape.
    CPDialogTextItem text(&dialog, kField, P("d\x8E" "but fin"), false);
    // Offsets lie between characters: 1 to 5 covers four of them, the accented letter counting as
    // one.
    text.SetSelection(1, 5);
    Str255 selected;
    text.GetSelectedText(selected);
    EXPECT_EQ(Bytes(selected), "\x8E" "but");
    text.InsertText(P("ans"));
    EXPECT_EQ(FieldText(), "dans fin");
    // The insertion leaves the caret behind the new text, at offset 4, so the exclamation mark
    // lands before the space.
    text.InsertChar('!');
    EXPECT_EQ(FieldText(), "dans! fin");
    CPDialogPasswordItem password(&dialog, kField, false, 3);
    SetFieldText("secret");
    password.GetPassword(selected);
    // All six characters come back despite the 3 given at construction.
    EXPECT_EQ(Bytes(selected), "secret") << "the password is read whole";
}

// Completes from a fixed list of labels.
class Labels : public CPDialogAutoTextItem {
public:
    Labels(CPDialog* dialog, std::int16_t index) : CPDialogAutoTextItem(dialog, index) {}

    // Rebuilds the list from the prefix on each call and returns whether anything matched. The
    // base version runs first, but its result is not used. rfind from position 0 matches only at
    // the start, with case respected: Lo finds Loyer and Lotissement, in that order.
    bool FindCompletions(ConstStringPtr prefix) override {
        CPDialogAutoTextItem::FindCompletions(prefix);
        mFound.clear();
        for (const char* label : {"Loyer", "Lotissement", "Assurance"})
            if (std::string(label).rfind(Bytes(prefix), 0) == 0)
                mFound.push_back(label);
        return !mFound.empty();
    }
    std::int16_t CountCompletions() override { return static_cast<std::int16_t>(mFound.size()); }
    // Completions are numbered from 1; at() throws for 0 or for a number past the count.
    void GetCompletion(std::int16_t n, StringPtr text) override { P(mFound.at(n - 1)).CopyTo(text); }

private:
    std::vector<std::string> mFound;
};

TEST_F(TextItemTest, CompletionShowsTheFoundLabelsInTurn) {
    Labels label(&dialog, kField);
    auto selection = [&] {
        std::int32_t start = 0;
        std::int32_t end = 0;
        label.GetSelection(start, end);
        return std::to_string(start) + "-" + std::to_string(end);
    };
    SetFieldText("");
    EXPECT_FALSE(label.KeyPressed(0, 'L'));
    // The o replaces the selected tail of the first completion, so the prefix becomes Lo and not
    // Loyero.
    EXPECT_FALSE(label.KeyPressed(0, 'o'));
    EXPECT_EQ(FieldText(), "Loyer");
    EXPECT_EQ(selection(), "2-5") << "the completed tail is selected";
    // Code 31 moves to the next completion and 30 to the previous one, both wrapping round the two
    // matches.
    EXPECT_FALSE(label.KeyPressed(0, 31));
    EXPECT_EQ(FieldText(), "Lotissement");
    EXPECT_FALSE(label.KeyPressed(0, 31));
    EXPECT_EQ(FieldText(), "Loyer") << "after the last the first";
    EXPECT_FALSE(label.KeyPressed(0, 30));
    EXPECT_EQ(FieldText(), "Lotissement") << "before the first the last";
    // Backspace removes only the completed tail and keeps the two typed letters, with the caret
    // after them.
    EXPECT_FALSE(label.KeyPressed(0, 8));
    EXPECT_EQ(FieldText(), "Lo");
    EXPECT_EQ(selection(), "2-2");

    // Editing away from the end switches completion off.
    label.SetSelection(0, 0);
    // With the caret at 0 the item no longer completes and returns true, leaving the x to the
    // field.
    EXPECT_TRUE(label.KeyPressed(0, 'x'));
    EXPECT_FALSE(label.IsAutoComplete());
    EXPECT_TRUE(label.KeyPressed(0, 'y')) << "and it stays off";
    // Switching completion on again this way also empties the field.
    label.SetAutoComplete(true, true);
    EXPECT_EQ(FieldText(), "");
    EXPECT_FALSE(label.KeyPressed(0, 0x8E)) << "\x8E counts as text";
    EXPECT_EQ(FieldText(), "\x8E");
    // No label starts with this letter, so the typed text stands alone and the shown completion is
    // 0, meaning none.
    EXPECT_EQ(label.GetShownCompletion(), 0);
}

TEST_F(TextItemTest, UpAndDownTypedInACompletingFieldCycleTheCompletions) {
    Labels label(&dialog, kField);
    SetFieldText("");
    QWidget* field = dialog.GetItemView(kField)->GetWidget();
    // The same cycle as above, but through the widget, which checks that the arrow keys reach the
    // item as codes it cycles on.
    testing_views::TypeCharacter(field, "L");
    testing_views::TypeCharacter(field, "o");
    EXPECT_EQ(FieldText(), "Loyer");
    testing_views::PressKey(field, Qt::Key_Down);
    EXPECT_EQ(FieldText(), "Lotissement");
    testing_views::PressKey(field, Qt::Key_Up);
    EXPECT_EQ(FieldText(), "Loyer");
    testing_views::PressKey(field, Qt::Key_Up);
    EXPECT_EQ(FieldText(), "Lotissement") << "before the first the last";
}

}  // namespace
