/*
 * Checks how form items behave once placed: what a click or a value change reports, how radio
 * buttons exclude each other, and how the modified state rises from an item to its container and
 * form. A click goes through the item's widget to the item, which tells the form through
 * HandleItemAction, where RecordingForm notes the item ID and event. Tests that compare the whole
 * action list clear it after Open, so that what they see comes from their own clicks and calls.
 */
#include "framework/dialogs/CPFormView.h"

#include "tests/framework/dialogs/FormTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using testing_forms::Action;
using testing_forms::RecordingForm;
using testing_forms::WidgetOf;
using testing_pstring::P;
using testing_views::PaneHost;

// Records the commands it carries out.
class CommandTaker : public CPCommandHandler {
public:
    // Enables whatever command it is asked about, leaving the number to be recorded by
    // ProcessCommand.
    bool ValidateCommand(std::int32_t, bool& enabled, bool&) override {
        enabled = true;
        return true;
    }
    bool ProcessCommand(std::int32_t command) override {
        commands.push_back(command);
        return true;
    }
    std::vector<std::int32_t> commands;
};

class FormItemsTest : public ::testing::Test {
protected:
    // Successive calls stack the buttons at the left margin, one line height apart.
    CPFormViewRadioButton* Radio(std::int16_t group, std::int32_t id, std::uint8_t value) {
        return new CPFormViewRadioButton(&form, &form, group, P("Choix"), value, id, -10, -14, -10, -10, 0);
    }

    PaneHost host{500, 400};
    // Built on host, so declared after it and destroyed before it.
    RecordingForm form{&host};
};

TEST_F(FormItemsTest, ButtonsReportClicksOrSendTheirCommandAndNeverChangeTheForm) {
    CommandTaker taker;
    auto* plain = new CPFormViewButton(&form, &form, 0, P("Calculer"), 1, -10, -10, -10, -10, 0);
    // This constructor takes a command handler and a number. A click goes to taker as 4711 and
    // leaves no entry in form.actions, where the other two buttons leave event 2.
    auto* commanding = new CPFormViewButton(&form, &form, &taker, 4711, 0, P("Envoyer"), 2, -12, -11, -10, -10, 0);
    // With 1 as its third argument the button holds a value, which is 1 after one click. That
    // still does not make the form modified.
    auto* toggle = new CPFormViewButton(&form, &form, 1, P("Bascule"), 3, -12, -11, -10, -10, 0);
    form.Open();
    form.actions.clear();
    testing_views::Click(WidgetOf(*plain), QPoint(20, 12));
    testing_views::Click(WidgetOf(*commanding), QPoint(20, 12));
    testing_views::Click(WidgetOf(*toggle), QPoint(20, 12));
    EXPECT_EQ(form.actions, (std::vector<Action>{{1, 2}, {3, 2}}));
    EXPECT_EQ(taker.commands, std::vector<std::int32_t>{4711});
    EXPECT_EQ(toggle->GetValue(), 1);
    EXPECT_FALSE(form.IsModified());
    // Placed after each other, 5 apart.
    EXPECT_EQ(commanding->GetLeft(), plain->GetRight() + 5);
    EXPECT_EQ(plain->GetKind(), 1);
    EXPECT_EQ(plain->GetControl(), static_cast<CPControl*>(plain));
}

TEST_F(FormItemsTest, AnItemWithoutChildrenValidatesAndIsNeverModified) {
    auto* image = new CPFormViewImage(&form, &form, P("absent"), 7, -10, -10, 40, 40, 0);
    Str255 message;
    // A Str255 keeps its length in byte 0, so this makes an empty message.
    message[0] = 0;
    EXPECT_TRUE(image->Validate(message));
    EXPECT_FALSE(image->IsModified());
    EXPECT_EQ(image->GetControl(), nullptr);
    EXPECT_EQ(image->GetKind(), 9);
    // A container is modified as soon as one of its children is.
    auto* inner = new CPFormViewCheckBox(&form, image, P("Dedans"), 0, 8, 0, 0, 20, 20, 0);
    // The reset comes first so that the two true results below stem from SetValue. The change
    // reaches the form through two levels, check box to image to form.
    image->ResetModified();
    inner->SetValue(1);
    EXPECT_TRUE(image->IsModified());
    EXPECT_TRUE(form.IsModified());
}

TEST_F(FormItemsTest, ARadioButtonTurnedOnTurnsOffTheOthersOfItsGroupInTheWholeForm) {
    // Group 3 starts with two buttons on, first and nested, so one SetValue can show that both a
    // direct item of the form and one inside a container are turned off.
    auto* first = Radio(3, 1, 1);
    auto* second = Radio(3, 2, 0);
    auto* other = Radio(4, 3, 1);
    // A radio button inside a container item, same group.
    auto* image = new CPFormViewImage(&form, &form, P("absent"), 9, 200, 20, 100, 100, 0);
    auto* nested = new CPFormViewRadioButton(&form, image, 3, P("Dedans"), 1, 4, 0, 0, 80, 20, 0);
    form.Open();
    form.actions.clear();
    second->SetValue(1);
    EXPECT_EQ(first->GetValue(), 0);
    EXPECT_EQ(second->GetValue(), 1);
    EXPECT_EQ(nested->GetValue(), 0);
    EXPECT_EQ(other->GetValue(), 1);
    EXPECT_TRUE(form.actions.empty());
    // uncheckedGroups is not cleared after Open, so the single entry also shows that building
    // buttons with value 1 and opening the form clear no group. Turning the others off does not
    // ask for the group to be cleared again either.
    EXPECT_EQ(form.uncheckedGroups, std::vector<std::int16_t>{3});
    // A click does the same, then reports event 3.
    testing_views::Click(WidgetOf(*first), QPoint(5, 10));
    EXPECT_EQ(first->GetValue(), 1);
    EXPECT_EQ(second->GetValue(), 0);
    EXPECT_EQ(form.actions, (std::vector<Action>{{1, 3}}));
    EXPECT_TRUE(form.IsModified());
    EXPECT_EQ(first->GetRadioGroup(), 3);
}

TEST_F(FormItemsTest, ARadioButtonOfGroupZeroClearsNothing) {
    auto* loose = Radio(0, 1, 0);
    form.Open();
    // The button is already on when the click comes, and the click still reports event 3.
    loose->SetValue(1);
    testing_views::Click(WidgetOf(*loose), QPoint(5, 10));
    EXPECT_TRUE(form.uncheckedGroups.empty());
    EXPECT_EQ(form.actions.back(), (Action{1, 3}));
}

TEST_F(FormItemsTest, ACheckBoxAndMenuChoicesReportEventThreeAndTrackTheirValue) {
    // The source is set through a free function, not on the form, so it would outlast this test
    // without the reset to null at the end. Returning false past index 2 leaves menu 12 with two
    // entries.
    SetMenuListStringSource([](std::int16_t menuID, std::int16_t index, StringPtr text) {
        if (menuID != 12 || index > 2)
            return false;
        // 255 is the longest text a Pascal string can hold, as its length is a single byte.
        CopyPString(text, index == 1 ? P("Texte") : P("CSV"), 255);
        return true;
    });
    auto* box = new CPFormViewCheckBox(&form, &form, P("Actif"), 1, 1, -10, -10, -10, -10, 0);
    auto* popUp = new CPFormViewPopUpButton(&form, &form, 12, 1, 2, -10, -14, 150, -10, 0);
    auto* pullDown = new CPFormViewPullDownButton(&form, &form, 12, 0, 3, -12, -15, 150, -10, 0);
    auto* label = new CPFormViewStaticText(&form, &form, P("Un libellé plus long que sa place"), 4, -10, -14, -10, -10, 0);
    form.Open();
    form.actions.clear();
    testing_views::Click(WidgetOf(*box), QPoint(5, 10));
    EXPECT_EQ(box->GetValue(), 0);
    popUp->SetValue(2);
    EXPECT_TRUE(popUp->IsModified());
    // SetValue and ItemSelected both act on the pop-up, yet the list below holds one entry for
    // item 2.
    popUp->ItemSelected(2);
    pullDown->ItemSelected(1);
    EXPECT_EQ(form.actions, (std::vector<Action>{{1, 3}, {2, 3}, {3, 3}}));
    // The label keeps its place whatever its text.
    EXPECT_EQ(testing_forms::FrameOf(*label), (testing_forms::WidgetFrame{15, 84, 80, 17}));
    EXPECT_EQ(popUp->GetTop(), 48);
    SetMenuListStringSource(nullptr);
}

}  // namespace
