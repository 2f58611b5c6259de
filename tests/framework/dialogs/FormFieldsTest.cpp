/*
 * Checks the form fields: which one takes the focus, what each kind accepts, when it counts as
 * modified, and which events reach its form. The fixture opens an active window with a form that
 * logs every action as a pair of item and event, so the order of events can be compared. Some
 * tests call the fields directly, others type on the real widgets, which also covers the focus and
 * key handling. Dates and amounts are read in French notation with today fixed at 15 May 2024, and
 * expected alerts are announced to the scripted prompts beforehand. The last test moves a record
 * between a form and its owner.
 */
#include "framework/dialogs/CPFormViewFields.h"

#include "framework/dialogs/CPFormView.h"
#include "framework/foundation/text/DateText.h"
#include "framework/views/CPWindow.h"
#include "platform/system/SystemInfo.h"
#include "platform/text/TextServices.h"
#include "platform/views/PlatformView.h"
#include "platform/views/PlatformWindow.h"
#include "platform/time/Timer.h"

#include "tests/framework/dialogs/FormTesting.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/ScriptedPrompts.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using testing_forms::Action;
using testing_forms::WidgetOf;
using testing_pstring::Bytes;
using testing_pstring::P;

// Records the actions of its fields.
class FieldsForm : public CPFormView {
public:
    explicit FieldsForm(CPWindow* window) : CPFormView(window, nullptr, 1, 0, 0, 560, 400, 0, nullptr) {}
    // Logs the action before the base class handles it, so actions caused by that handling come
    // later in the list.
    void HandleItemAction(CPFormView* sender, CPFormViewItem* item, std::int16_t event) override {
        actions.push_back(Action{item->GetItemID(), event});
        CPFormView::HandleItemAction(sender, item, event);
    }
    std::vector<Action> actions;
};

// A shown and active window holding a form.
class FormFieldsTest : public testing_locale::ParisTest {
protected:
    // The order matters: the base fixture and the application come before the window, and the form
    // needs the window. Waiting for activation is needed because the focus and selection checks
    // depend on an active window.
    void SetUp() override {
        ParisTest::SetUp();
        platform::EnsureApplication();
        const PaneRect rect{100, 100, 540, 700};
        window = std::make_unique<CPWindow>(nullptr, cp_window::kDocument, nullptr, 6, &rect);
        form = new FieldsForm(window.get());
        window->Show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window->GetNSWindow()->GetWidget()));
    }
    void TearDown() override {
        // The form goes before the window it was built on. It may be null when a test has replaced
        // it, and deleting null does nothing.
        delete form;
        window.reset();
        // Carries out the deletions Qt has postponed, so that no widget of this test lives on into
        // the next one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ParisTest::TearDown();
    }

    std::string TextOf(CPTextField& field) {
        Str255 text;
        return Bytes(field.GetText(text, 255));
    }
    // The selection while the field has the focus: "start-end", "none" without the focus.
    std::string SelectionOf(CPTextField& field) {
        if (!field.IsFocused())
            return "none";
        std::int16_t start = 0;
        std::int16_t end = 0;
        field.GetSelection(start, end);
        return std::to_string(start) + "-" + std::to_string(end);
    }
    std::string Check(CPFormViewItem& item) {
        Str255 message;
        // Emptied first, so a refusal without a message reads as an empty text and not as leftover
        // bytes. Validate is called directly, which shows no alert.
        message[0] = 0;
        return item.Validate(message) ? "ok" : platform::PStringToUtf8(message);
    }
    void Focus(CPPane& pane) {
        pane.GetNSView()->MakeFirstResponder();
        // Lets the effects of the focus change, such as the end of editing in the field left
        // behind, happen before the test goes on.
        QApplication::processEvents();
    }

    // Declared first, so it is destroyed after the window.
    testing_prompts::ScriptedPrompts prompts;
    std::unique_ptr<CPWindow> window;
    FieldsForm* form = nullptr;
};

TEST_F(FormFieldsTest, TheFirstPlainFieldOfAFormIsSelectedWhenItOpens) {
    new CPFormViewStaticText(form, form, P("Nom"), 1, -10, -10, -10, -10, 0);
    // Stands before the name in the form but is passed over as first key item, as is the static
    // text.
    auto* secure = new CPFormViewSecureTextField(form, form, P("secret"), 2, 120, -15, 200, -10, 0);
    auto* name = new CPFormViewTextField(form, form, P("Dupont"), 3, 120, -14, 200, -10, 0);
    auto* amount = new CPFormViewNumField(form, form, 2, 1, 12.5, 4, 120, -14, 200, -10, 0);
    EXPECT_EQ(form->GetFirstKeyItem(), name);
    form->Open();
    // All six letters of "Dupont" are selected.
    EXPECT_EQ(SelectionOf(*name), "0-6");
    EXPECT_EQ(SelectionOf(*secure), "none");
    EXPECT_EQ(TextOf(*amount), "12,50");
    EXPECT_TRUE(amount->GetControlController() != nullptr);
    EXPECT_FALSE(form->IsModified());
    // The focus given at the opening is event 5, before the opening action.
    EXPECT_EQ(form->actions, (std::vector<Action>{{3, 5}, {0, 1}}));
    // A first key item that goes leaves none behind.
    delete name;
    // The form must forget the deleted field. The next call goes through the key items again and
    // would otherwise meet a dangling pointer.
    EXPECT_EQ(form->GetFirstKeyItem(), nullptr);
    form->UpdateKeyViewLoop();
}

TEST_F(FormFieldsTest, AFormOfSecureAndEditFieldsSelectsNone) {
    // Neither a secure field nor an edit field qualifies as first key item, so opening the form
    // selects nothing.
    auto* secure = new CPFormViewSecureTextField(form, form, P("secret"), 1, -10, -10, 200, -10, 0);
    auto* notes = new CPFormViewEditField(form, form, P("Notes"), 2, -10, -14, 300, 60, 0);
    EXPECT_EQ(form->GetFirstKeyItem(), nullptr);
    form->Open();
    EXPECT_EQ(SelectionOf(*secure), "none");
    EXPECT_FALSE(notes->IsFocused());
    EXPECT_EQ(notes->GetControl(), nullptr);
    // The edit field starts empty: its text is only the remembered one, until the form opens.
    Str255 text;
    EXPECT_EQ(Bytes(notes->GetText(text, 255)), "");
    EXPECT_FALSE(notes->IsModified());
}

TEST_F(FormFieldsTest, ARequiredDateLeftEmptyIsRefusedThenShowsTodaySelected) {
    auto* date = new CPFormViewDateField(form, form, 0, 1, -10, -10, 100, -10, 0);
    new CPFormViewTextField(form, form, P("autre"), 2, -12, -15, 100, -10, 0);
    date->SetMandatory(1);
    form->Open();
    // Drops the events of the opening, so the list shows just what the end of editing causes.
    form->actions.clear();
    // Announced before EndEditing because the alert is raised within that call.
    prompts.ExpectAlert("La date doit être saisie.");
    date->EndEditing(P(""));
    // The refused empty text is replaced by today's date, all eight characters selected, and the
    // form is told nothing.
    EXPECT_EQ(TextOf(*date), "15/05/24");
    EXPECT_EQ(SelectionOf(*date), "0-8");
    EXPECT_TRUE(form->actions.empty());
    // Then valid: event 8.
    date->EndEditing(P("15/05/24"));
    EXPECT_EQ(form->actions, (std::vector<Action>{{1, 8}}));
}

TEST_F(FormFieldsTest, TheChecksOfEachKindWithTheirMessages) {
    auto* date = new CPFormViewDateField(form, form, 0, 1, -10, -10, 100, -10, 0);
    // Built with 13 although its range is 1 to 12: the constructor takes the value as it is, and
    // the range applies on validation.
    auto* month = new CPFormViewMinMaxLongField(form, form, 13, 1, 12, 2, -10, -14, 100, -10, 0);
    auto* count = new CPFormViewPosLongField(form, form, 0, 3, -10, -14, 100, -10, 0);
    auto* notNullLong = new CPFormViewNotNullLongField(form, form, 0, 4, -10, -14, 100, -10, 0);
    auto* amount = new CPFormViewNumField(form, form, 2, 0, 0.0, 5, -10, -14, 100, -10, 0);
    auto* positive = new CPFormViewPosNumField(form, form, 2, 0, 0.0, 6, -10, -14, 100, -10, 0);
    auto* positiveOrNull = new CPFormViewPosOrNullNumField(form, form, 2, 0, 0.0, 7, -10, -14, 100, -10, 0);
    auto* notNull = new CPFormViewNotNullNumField(form, form, 2, 0, 0.0, 8, -10, -14, 100, -10, 0);
    auto* atLeast = new CPFormViewMinNumField(form, form, 2, 1, 5.0, 1000.0, 9, -10, -14, 100, -10, 0);
    auto* between = new CPFormViewMinMaxNumField(form, form, 1, 0, 11.0, 0.5, 10.0, 10, -10, -14, 100, -10, 0);

    EXPECT_EQ(Check(*date), "ok");
    // The empty field holds date 0, which lies before the minimum, so setting one makes an empty
    // date fail.
    date->SetMinDate(MakeCPDate(1, 1, 2024));
    EXPECT_EQ(Check(*date), "La date doit être supérieure ou égale au 01/01/24");
    // A date equal to the minimum passes. One day past the maximum, 1 April against 31 March, does
    // not.
    date->SetDate(MakeCPDate(1, 1, 2024));
    date->SetMaxDate(MakeCPDate(31, 3, 2024));
    EXPECT_EQ(Check(*date), "ok");
    date->SetDate(MakeCPDate(1, 4, 2024));
    EXPECT_EQ(Check(*date), "La date doit être inférieure ou égale au 31/03/24");
    date->SetText(P("31/31/24"), -1, false);
    EXPECT_EQ(Check(*date), "La date est incorrecte.");
    date->SetText(P(""), -1, false);
    // With the minimum back at 0 the empty date passes again, even though the maximum is still
    // set.
    date->SetMinDate(0);
    EXPECT_EQ(Check(*date), "ok");

    // Both pointers name the same object in each row: one is used to validate, the other to write
    // the text. A lone "-" is not a number, but the strictly positive field reports it as not
    // positive, while the other amount fields call it incorrect. Bounds in the messages use the
    // field's own decimals, as in "1 000,00" with two and "10,0" with one.
    struct Case {
        CPFormViewItem* item;
        CPFormViewTextField* field;
        const char* text;
        const char* expected;
    } cases[] = {
        {month, month, "13", "Cette valeur doit être comprise entre 1 et 12."},
        {month, month, "12", "ok"},
        {month, month, "1", "ok"},
        {month, month, "0", "Cette valeur doit être comprise entre 1 et 12."},
        {count, count, "0", "Cette valeur doit être strictement positive."},
        {count, count, "1", "ok"},
        {notNullLong, notNullLong, "0", "Cette valeur ne peut être nulle."},
        {amount, amount, "-", "Montant incorrect !"},
        {amount, amount, "", "ok"},
        {amount, amount, "-3,5", "ok"},
        {positive, positive, "0", "Cette valeur doit être strictement positive."},
        {positive, positive, "-", "Cette valeur doit être strictement positive."},
        {positiveOrNull, positiveOrNull, "0", "ok"},
        {positiveOrNull, positiveOrNull, "-1", "Cette valeur doit être positive ou nulle."},
        {positiveOrNull, positiveOrNull, "-", "Montant incorrect !"},
        {notNull, notNull, "0", "Cette valeur ne peut être nulle."},
        {notNull, notNull, "", "Cette valeur ne peut être nulle."},
        {notNull, notNull, "-", "Montant incorrect !"},
        {atLeast, atLeast, "999", "Cette valeur doit être supérieure à 1 000,00"},
        {atLeast, atLeast, "1000", "ok"},
        {between, between, "10,5", "Cette valeur doit être comprise entre 0,5 et 10,0."},
        {between, between, "0,5", "ok"},
    };
    for (const Case& c : cases) {
        // SetText puts the text in without filtering it, so even values the field would refuse
        // reach the check.
        c.field->SetText(P(c.text), -1, false);
        EXPECT_EQ(Check(*c.item), c.expected) << "item " << c.item->GetItemID() << " holding \"" << c.text << "\"";
    }
}

TEST_F(FormFieldsTest, AMinimumRaisedAboveTheValueShowsAtOnce) {
    // The constructor leaves 5 below the minimum of 10. It is SetMinimum that corrects the value.
    auto* atLeast = new CPFormViewMinNumField(form, form, 2, 0, 5.0, 10.0, 1, -10, -10, 100, -10, 0);
    EXPECT_EQ(TextOf(*atLeast), "5,00");
    atLeast->SetMinimum(20.0);
    EXPECT_EQ(TextOf(*atLeast), "20,00");
    // Lowering the minimum leaves the value alone; just a value below the new minimum is moved.
    atLeast->SetMinimum(3.0);
    EXPECT_EQ(TextOf(*atLeast), "20,00");
    // Changes the setting but does not rewrite the text already shown, which keeps its two
    // decimals.
    atLeast->SetDecimals(0);
    EXPECT_EQ(atLeast->GetDecimals(), 0);
    EXPECT_EQ(TextOf(*atLeast), "20,00");
    EXPECT_DOUBLE_EQ(atLeast->GetDoubleValue(), 20.0);
}

TEST_F(FormFieldsTest, ChangesAreTheTextsOrValuesAgainstTheRememberedOnes) {
    auto* name = new CPFormViewTextField(form, form, P("dupont"), 1, -10, -10, 100, -10, 0);
    auto* count = new CPFormViewLongField(form, form, 7, 2, -10, -14, 100, -10, 0);
    auto* amount = new CPFormViewNumField(form, form, 2, 0, 1.5, 3, -10, -14, 100, -10, 0);
    auto* date = new CPFormViewDateField(form, form, MakeCPDate(3, 2, 2024), 4, -10, -14, 100, -10, 0);
    form->Open();
    name->SetText(P("durand"), -1, false);
    EXPECT_TRUE(name->IsModified());
    name->SetText(P("dupont"), -1, false);
    EXPECT_FALSE(name->IsModified());
    // Text is compared with its case, so "Dupont" differs from the remembered "dupont".
    name->SetText(P("Dupont"), -1, false);
    EXPECT_TRUE(name->IsModified());
    // Another text of the same value is no change.
    count->SetText(P("07"), -1, false);
    EXPECT_FALSE(count->IsModified());
    amount->SetText(P("1,500"), -1, false);
    EXPECT_FALSE(amount->IsModified());
    date->SetText(P("3/2/2024"), -1, false);
    EXPECT_FALSE(date->IsModified());
    date->SetDate(MakeCPDate(4, 2, 2024));
    EXPECT_TRUE(date->IsModified());
    EXPECT_EQ(count->GetValue(), 7);
    count->SetValue(-12);
    EXPECT_EQ(TextOf(*count), "-12");
    // Makes the current contents the remembered ones. The name, count and date still differ from
    // their first values, yet the form is no longer modified.
    form->ClearModified();
    EXPECT_FALSE(form->IsModified());
}

TEST_F(FormFieldsTest, KeysKeptOutOfNumbersBeepAndStayOutOfTheWidget) {
    auto* amount = new CPFormViewNumField(form, form, 2, 0, 0.0, 1, -10, -10, 100, -10, 0);
    auto* count = new CPFormViewLongField(form, form, 0, 2, -10, -14, 100, -10, 0);
    form->Open();
    int beeps = 0;
    platform::SetAlertSoundSink([&] { ++beeps; });
    Focus(*amount);
    // Empties the field so that the typed characters are the whole text.
    amount->SetText(P(""), -1, false);
    testing_views::TypeCharacter(WidgetOf(*amount), "1");
    // The letter is refused with the first beep. The comma that follows is accepted, since an
    // amount may have decimals.
    testing_views::TypeCharacter(WidgetOf(*amount), "a");
    testing_views::TypeCharacter(WidgetOf(*amount), ",");
    testing_views::TypeCharacter(WidgetOf(*amount), "5");
    EXPECT_EQ(TextOf(*amount), "1,5");
    EXPECT_EQ(beeps, 1);
    Focus(*count);
    count->SetText(P(""), -1, false);
    testing_views::TypeCharacter(WidgetOf(*count), "-");
    testing_views::TypeCharacter(WidgetOf(*count), "4");
    // A whole number takes a leading minus but no comma, hence the second beep.
    testing_views::TypeCharacter(WidgetOf(*count), ",");
    EXPECT_EQ(TextOf(*count), "-4");
    EXPECT_EQ(beeps, 2);
    // The sink refers to the local counter, so it must be removed before the test returns.
    platform::SetAlertSoundSink(nullptr);
    EXPECT_TRUE(static_cast<QLineEdit*>(WidgetOf(*count))->alignment() & Qt::AlignRight);
}

TEST_F(FormFieldsTest, TypingIsToldToTheFormAndTheEndOfEditingChecksTheValue) {
    auto* count = new CPFormViewPosLongField(form, form, 3, 1, -10, -10, 100, -10, 0);
    auto* name = new CPFormViewTextField(form, form, P("x"), 2, -10, -14, 100, -10, 0);
    form->Open();
    form->actions.clear();
    // Replaces the "3" that was selected when the form opened, so the text becomes "0" and not
    // "30". One key gives events 6 and 7.
    testing_views::TypeCharacter(WidgetOf(*count), "0");
    EXPECT_EQ(TextOf(*count), "0");
    EXPECT_EQ(form->actions, (std::vector<Action>{{1, 6}, {1, 7}}));
    // Moving the focus away ends the editing and raises this alert, so it must be announced before
    // that.
    prompts.ExpectAlert("Cette valeur doit être strictement positive.");
    form->actions.clear();
    Focus(*name);
    // Refused: the field takes the focus back with its text selected, and no event 8.
    EXPECT_EQ(SelectionOf(*count), "0-1");
    EXPECT_EQ(form->actions, (std::vector<Action>{{1, 5}}));
    // The refused text is still selected, so this key replaces it and the value becomes 4.
    testing_views::TypeCharacter(WidgetOf(*count), "4");
    form->actions.clear();
    Focus(*name);
    // The field left behind reports its accepted value before the next one reports its focus.
    EXPECT_EQ(form->actions, (std::vector<Action>{{1, 8}, {2, 5}}));
    EXPECT_TRUE(form->IsModified());
}

TEST_F(FormFieldsTest, DateShortcutsWriteTheNewDateSelected) {
    auto* date = new CPFormViewDateField(form, form, MakeCPDate(15, 3, 2024), 1, -10, -10, 100, -10, 0);
    form->Open();
    // Keys 11 and 12 move a month, '+' and '-' a day, 4 and 1 go to the end and start of the
    // month. With modifier 0x800 the step grows: a year for 11 and 12, the end or start of the
    // year for 4 and 1, a week for 30 and 31. So 28 February 2024 plus a week is 6 March, as that
    // year has a 29 February. 'a' takes today's year, 'M' today's month and year, 'J' and the
    // space today's date.
    struct Case {
        CPDate from;
        unsigned char key;
        std::uint16_t modifiers;
        const char* shown;
    } cases[] = {
        {MakeCPDate(15, 3, 2024), 11, 0, "15/04/24"},      {MakeCPDate(15, 3, 2024), 11, 0x800, "15/03/25"},
        {MakeCPDate(15, 1, 2024), 12, 0, "15/12/23"},      {MakeCPDate(15, 1, 2024), 12, 0x800, "15/01/23"},
        {MakeCPDate(10, 2, 2024), 4, 0, "29/02/24"},       {MakeCPDate(10, 2, 2024), 4, 0x800, "31/12/24"},
        {MakeCPDate(10, 2, 2024), 1, 0, "01/02/24"},       {MakeCPDate(10, 2, 2024), 1, 0x800, "01/01/24"},
        {MakeCPDate(28, 2, 2024), '+', 0, "29/02/24"},     {MakeCPDate(28, 2, 2024), 30, 0x800, "06/03/24"},
        {MakeCPDate(1, 3, 2024), '-', 0, "29/02/24"},      {MakeCPDate(8, 3, 2024), 31, 0x800, "01/03/24"},
        {MakeCPDate(3, 9, 2020), 'a', 0, "03/09/24"},      {MakeCPDate(3, 9, 2020), 'M', 0, "03/05/24"},
        {MakeCPDate(3, 9, 2020), 'J', 0, "15/05/24"},      {MakeCPDate(3, 9, 2020), ' ', 0, "15/05/24"},
    };
    for (const Case& c : cases) {
        date->SetDate(c.from);
        // A shortcut answers false because its character must not enter the text. The new date is
        // written during the call itself.
        EXPECT_FALSE(date->CanAccept(c.key, c.modifiers));
        EXPECT_EQ(TextOf(*date), c.shown) << "key " << int(c.key) << " modifiers " << c.modifiers;
    }
    int beeps = 0;
    platform::SetAlertSoundSink([&] { ++beeps; });
    // Digits and the slash are ordinary text for a date, while "x" is neither text nor shortcut
    // and beeps.
    EXPECT_TRUE(date->CanAccept('7', 0));
    EXPECT_TRUE(date->CanAccept('/', 0));
    EXPECT_FALSE(date->CanAccept('x', 0));
    EXPECT_EQ(beeps, 1);
    // Typed on the widget: the shortcut's date, selected.
    date->SetDate(MakeCPDate(15, 3, 2024));
    Focus(*date);
    testing_views::TypeCharacter(WidgetOf(*date), "+");
    EXPECT_EQ(TextOf(*date), "16/03/24");
    EXPECT_EQ(SelectionOf(*date), "0-8");
    // With Alt, Page Up moves a year, matching key 11 with 0x800 in the table above.
    testing_views::PressKey(WidgetOf(*date), Qt::Key_PageUp, Qt::AltModifier);
    EXPECT_EQ(TextOf(*date), "16/03/25");
    testing_views::PressKey(WidgetOf(*date), Qt::Key_Down);
    EXPECT_EQ(TextOf(*date), "15/03/25");
    EXPECT_EQ(SelectionOf(*date), "0-8");
    // Still the one beep from "x": shortcuts are kept out of the text too, but silently.
    EXPECT_EQ(beeps, 1);
    platform::SetAlertSoundSink(nullptr);
}

// The password field masks what is typed; Return in it presses the default button, as in the
// other fields.
TEST_F(FormFieldsTest, APasswordFieldMasksItsTextAndReturnPressesTheDefaultButton) {
    auto* name = new CPFormViewTextField(form, form, nullptr, 1, -10, -10, 200, -10, 0);
    auto* password = new CPFormViewPasswordField(form, form, 2, -10, -10, 200, -10, 0);
    new CPFormViewDefaultButton(form, form, P("OK"), 3, -10, -10, 100, -10, 0);
    form->Open();
    // The cast gives null if the control is not a line edit, so the assertion must come before the
    // field is used.
    auto* field = qobject_cast<QLineEdit*>(WidgetOf(*password));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    Focus(*password);
    QTest::keyClicks(field, "secret");
    EXPECT_EQ(TextOf(*password), "secret");
    // The mask keeps one character for each letter typed, and the real text is still available
    // from the field.
    EXPECT_EQ(field->displayText().size(), 6);
    EXPECT_EQ(field->displayText().indexOf(QLatin1Char('s')), -1) << "masked";
    CPFormViewTextField* const fields[] = {name, password};
    for (CPFormViewTextField* typed : fields) {
        SCOPED_TRACE(typed->GetItemID());
        // Takes the focus before the log is cleared, so the focus event is not among those
        // searched.
        Focus(*typed);
        form->actions.clear();
        testing_views::PressKey(WidgetOf(*typed), Qt::Key_Return);
        const Action pressed{3, form_item_event::kButtonClicked};
        // Looks for the button's click anywhere in the log, so other events caused by the key do
        // not matter.
        EXPECT_NE(std::find(form->actions.begin(), form->actions.end(), pressed), form->actions.end());
    }
}

// Today is 15 May 2024: an empty field's shortcuts start from it, not from the first day of 1904.
TEST_F(FormFieldsTest, ShortcutsOnAnEmptyDateFieldStartFromToday) {
    auto* date = new CPFormViewDateField(form, form, 0, 1, -10, -10, 100, -10, 0);
    form->Open();
    struct Case {
        unsigned char key;
        const char* shown;
    };
    for (const Case c : {Case{'+', "16/05/24"}, Case{'-', "14/05/24"}, Case{12, "15/04/24"}, Case{4, "31/05/24"}}) {
        // Empties the field before each key. Otherwise the second shortcut would start from the
        // date left by the first.
        date->SetDate(0);
        EXPECT_FALSE(date->CanAccept(c.key, 0));
        EXPECT_EQ(TextOf(*date), c.shown) << "key " << int(c.key);
    }
    // Repeats the first case through the widget, where the key passes through the real key
    // handling.
    date->SetDate(0);
    Focus(*date);
    testing_views::TypeCharacter(WidgetOf(*date), "+");
    EXPECT_EQ(TextOf(*date), "16/05/24") << "typed";
}

// A record of the owner's, and the owner that counts its writes.
struct Holder {
    // A Pascal string with room for 31 characters after its length byte.
    unsigned char name[32] = {0};
    CPDate birth = 0;
    double amount = 0.0;
    std::uint8_t active = 0;
};

class HolderOwner {
public:
    // Keeps a copy and counts the call, so a test can tell a real save from a mere change on
    // screen.
    void SetHolder(const Holder& holder) {
        stored = holder;
        ++writes;
    }
    Holder stored;
    int writes = 0;
};

class HolderForm : public CPFormViewWithDataOwner_T<HolderOwner, Holder> {
public:
    HolderForm(HolderOwner* owner, CPWindow* window)
        : CPFormViewWithDataOwner_T(owner, window, nullptr, 1, 0, 0, 560, 400, 0, nullptr) {
        // The form works on its own copy of the owner's record. It must be filled before Open,
        // which shows it in the items.
        mRecord = owner->stored;
        new CPFormViewStaticText(this, this, P("Nom"), 1, -10, -14, -10, -10, 0);
        name = new CPFormViewTextField(this, this, nullptr, 2, 120, -15, 280, -10, 0);
        new CPFormViewStaticText(this, this, P("Naissance"), 3, -10, -14, -10, -10, 0);
        birth = new CPFormViewDateField(this, this, 0, 4, 120, -15, 100, -10, 0);
        new CPFormViewStaticText(this, this, P("Montant"), 5, -10, -14, -10, -10, 0);
        amount = new CPFormViewNumField(this, this, 2, 1, 0.0, 6, 120, -15, 100, -10, 0);
        active = new CPFormViewCheckBox(this, this, P("Actif"), 0, 7, 120, -14, -10, -10, 0);
    }
    void RecordToItems(const Holder& record) override {
        // The limit of 31 passed with the text also becomes the field's maximum length, which a
        // test reads back.
        name->SetText(record.name, sizeof record.name - 1, false);
        birth->SetDate(record.birth);
        amount->SetValue(record.amount);
        active->SetValue(record.active);
    }
    // Reads the items into the form's record and then hands it to the owner. Nothing else in this
    // form writes to the owner, so the owner's count is the number of saves.
    void ItemsToRecord(Holder& record) override {
        name->GetText(record.name, sizeof record.name - 1);
        record.birth = birth->GetDate();
        record.amount = amount->GetDoubleValue();
        record.active = static_cast<std::uint8_t>(active->GetValue());
        mOwner->SetHolder(record);
    }

    CPFormViewTextField* name;
    CPFormViewDateField* birth;
    CPFormViewNumField* amount;
    CPFormViewCheckBox* active;
};

TEST_F(FormFieldsTest, ARecordFormShowsItsCopyAndHandsTheSavedRecordToItsOwner) {
    HolderOwner owner;
    CopyPString(owner.stored.name, P("Martin"), 31);
    owner.stored.birth = MakeCPDate(2, 7, 1990);
    owner.stored.amount = 1234.5;
    owner.stored.active = 1;
    // The fixture's form makes way for this one in the same window. The member is set to null
    // below so that TearDown does not delete it twice.
    delete form;
    auto* holder = new HolderForm(&owner, window.get());
    form = nullptr;
    holder->Open();
    EXPECT_EQ(TextOf(*holder->name), "Martin");
    EXPECT_EQ(TextOf(*holder->birth), "02/07/90");
    EXPECT_EQ(TextOf(*holder->amount), "1 234,50");
    EXPECT_EQ(holder->active->GetValue(), 1);
    EXPECT_EQ(holder->name->GetMaxLength(), 31);
    EXPECT_FALSE(holder->IsModified());
    // Saving is unavailable as long as nothing has changed.
    EXPECT_FALSE(testing_forms::Enabled(*holder, 802));
    // 41 characters, more than the record can hold. The saved name is cut to its first 31, ending
    // in "Pin".
    holder->name->SetText(P("Martin-Durand de la Tour du Pin-Verclause"), -1, false);
    holder->active->SetValue(0);
    EXPECT_TRUE(holder->ProcessCommand(802));
    EXPECT_EQ(owner.writes, 1);
    EXPECT_EQ(Bytes(owner.stored.name), "Martin-Durand de la Tour du Pin");
    EXPECT_EQ(owner.stored.active, 0);
    // The birth date was not touched, so it must survive the trip through the field's two-digit
    // year.
    EXPECT_EQ(owner.stored.birth, MakeCPDate(2, 7, 1990));
    EXPECT_FALSE(holder->IsModified());
    // Revert shows the saved copy; the defaults an empty record, without a write.
    holder->ProcessCommand(804);
    EXPECT_EQ(TextOf(*holder->name), "");
    EXPECT_EQ(TextOf(*holder->amount), "0,00");
    holder->ProcessCommand(803);
    EXPECT_EQ(TextOf(*holder->name), "Martin-Durand de la Tour du Pin");
    // Showing the defaults and reverting both change the items alone; the owner has still been
    // written to once.
    EXPECT_EQ(owner.writes, 1);
    // Deleted by hand because the fixture no longer holds a form, and while the window and the
    // local owner still exist.
    delete holder;
}

}  // namespace
