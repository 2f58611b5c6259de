/*
 * Checks how item objects attach to a dialog's indexes and how their state relates to the platform
 * controls beneath them. Each test scripts the dialog it expects, opens it, and puts item objects
 * on some indexes. For clicks, WaitForAction returns the scripted item and HandleAction then lets
 * the object on that index react. Object state and platform state are compared separately, because
 * the two may differ. An object stays registered for its own lifetime, so the dialog has to
 * outlive it.
 */
#include "framework/dialogs/CPDialogItem.h"

#include "framework/dialogs/CPDialog.h"
#include "framework/foundation/core/CPException.h"
#include "tests/framework/dialogs/DialogTesting.h"
#include "tests/testing/ScriptedPrompts.h"

#include "platform/views/PlatformView.h"

#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

using namespace dialog_testing;
using testing_prompts::ScriptedPrompts;

namespace {

TEST(CPDialogItem, RegistrationIsAStackPerIndex) {
    ScriptedPrompts prompts;
    prompts.ExpectDialog(908);
    CPDialog dialog(908, nullptr, 1, 2);
    // Indexes 0 and 9 lie outside this dialog's items. Looking them up gives null, while building
    // an item on them throws, as the end of the test shows.
    EXPECT_EQ(dialog.GetItemObject(0), nullptr);
    EXPECT_EQ(dialog.GetItemObject(9), nullptr);
    CPDialogButton first(&dialog, 4);
    {
        CPDialogButton second(&dialog, 4);
        EXPECT_EQ(dialog.GetItemObject(4), &second);
        // The dialog's own short-lived objects give the index back too.
        dialog.HideItem(5);
        EXPECT_EQ(dialog.GetItemObject(5), nullptr);
        EXPECT_TRUE(dialog.GetItemView(5)->IsHidden());
    }
    // With the second object gone, the first one answers for the index again.
    EXPECT_EQ(dialog.GetItemObject(4), &first);
    EXPECT_THROW(CPDialogButton(&dialog, 9), CPException);
    EXPECT_THROW(CPDialogButton(&dialog, 0), CPException);
}

TEST(CPDialogItem, ACheckBoxTakesThePlatformStateOnAClickAndChangeValueMarksItDirty) {
    ScriptedPrompts prompts;
    prompts.ExpectDialog(960).Click(15);
    CPDialog dialog(960, nullptr, 1, 2);
    CPDialogCheckBox box(&dialog, 15, false);
    EXPECT_FALSE(box.IsDirty());
    EXPECT_EQ(dialog.WaitForAction(), 15);
    // The clicked state can be read as soon as WaitForAction returns, before HandleAction has run.
    EXPECT_TRUE(box.GetClickedValue());
    EXPECT_FALSE(dialog.HandleAction(15));
    EXPECT_TRUE(box.GetValue());
    EXPECT_FALSE(box.IsDirty());

    // The value is already true, so nothing changes and the box stays unmarked. Only a real change
    // makes it dirty, and SetValue clears the mark again.
    box.ChangeValue(true);
    EXPECT_FALSE(box.IsDirty());
    box.ChangeValue(false);
    EXPECT_TRUE(box.IsDirty());
    EXPECT_EQ(dialog.GetPlatformItem(15)->GetValue(), 0);
    box.SetValue(true);
    EXPECT_FALSE(box.IsDirty());
}

TEST(CPDialogItem, AClickOnARadioTurnsTheOtherPlatformButtonOffOnly) {
    TestDefinition definition({{11, kItemTypeRadioButton, 10, 10, 100, 18, "Un"},
                               {12, kItemTypeRadioButton, 10, 30, 100, 18, "Deux"}},
                              true, 12);
    ScriptedPrompts prompts;
    prompts.ExpectDialog(kTestDialog).Click(11);
    CPDialog dialog(kTestDialog, nullptr, 1, -1);
    // 11 and 12 after the index are the first and last items of the radio group, the same for both
    // buttons.
    CPDialogRadioButton one(&dialog, 11, 11, 12, false);
    CPDialogRadioButton two(&dialog, 12, 11, 12, true);
    EXPECT_EQ(dialog.GetPlatformItem(11)->GetValue(), 0);
    EXPECT_EQ(dialog.GetPlatformItem(12)->GetValue(), 1);

    EXPECT_EQ(dialog.WaitForAction(), 11);
    EXPECT_FALSE(dialog.HandleAction(11));
    EXPECT_TRUE(one.GetValue());
    // Unlike the check box above, a radio button is dirty after a handled click.
    EXPECT_TRUE(one.IsDirty());
    EXPECT_EQ(dialog.GetPlatformItem(11)->GetValue(), 1);
    EXPECT_EQ(dialog.GetPlatformItem(12)->GetValue(), 0);
    // Only the platform button was turned off; the other object still holds true. Code that reads
    // the group from its objects must allow for two of them being true.
    EXPECT_TRUE(two.GetValue());
    EXPECT_EQ(dialog.GetItemObject(12), &two);
}

TEST(CPDialogItem, TabItemsRecordTabsOneToTwentyNine) {
    TestDefinition definition({{1, kItemTypeTabView, 10, 10, 300, 200}}, true);
    ScriptedPrompts prompts;
    prompts.ExpectDialog(kTestDialog);
    CPDialog dialog(kTestDialog, nullptr, 1, -1);
    CPDialogTabItem tabs(&dialog, 1);
    tabs.SetTabItems(0, 2, 5);
    // Tabs 0 and 30 are just outside the range and are ignored. Entry 0 keeps its initial -1, and
    // entry 29, the highest, stays unused.
    tabs.SetTabItems(30, 2, 5);
    tabs.SetTabItems(1, 6, 9);
    EXPECT_FALSE(tabs.GetTabEntry(0).used);
    EXPECT_EQ(tabs.GetTabEntry(0).first, -1);
    EXPECT_FALSE(tabs.GetTabEntry(29).used);
    EXPECT_TRUE(tabs.GetTabEntry(1).used);
    EXPECT_EQ(tabs.GetTabEntry(1).first, 6);
    EXPECT_EQ(tabs.GetTabEntry(1).last, 9);
}

TEST(CPDialogItem, ACustomItemsLocalRectStartsAtTheOrigin) {
    ScriptedPrompts prompts;
    prompts.ExpectDialog(908);
    CPDialog dialog(908, nullptr, 1, 2);
    CPDialogCustomItem line(&dialog, 8);
    line.SetRect(Rect{10, 20, 30, 80});
    Rect local;
    line.GetLocalRect(local);
    // The local rectangle keeps the size and drops the position: 30 - 10 = 20 high and 80 - 20 =
    // 60 wide.
    EXPECT_EQ(local.top, 0);
    EXPECT_EQ(local.left, 0);
    EXPECT_EQ(local.bottom, 20);
    EXPECT_EQ(local.right, 60);

    // Moving an image moves its picture frame with it.
    CPDialogImageItem image(&dialog, 8);
    // Horizontal distance first. The image shares index 8 and starts from the rectangle set above,
    // so left goes from 20 to 25 and top from 10 to 17, while the picture frame moves from the
    // origin to (5, 7).
    image.MoveBy(5, 7);
    Rect picture;
    image.GetPictureRect(picture);
    EXPECT_EQ(picture.left, 5);
    EXPECT_EQ(picture.top, 7);
    EXPECT_EQ(picture.right, 65);
    Rect moved;
    image.GetRect(moved);
    EXPECT_EQ(moved.left, 25);
    EXPECT_EQ(moved.top, 17);
}

TEST(CPDialogItem, AStaticTextShowsItsLookFromTheStart) {
    ScriptedPrompts prompts;
    prompts.ExpectDialog(960);
    CPDialog dialog(960, nullptr, 1, 2);
    // The view's widget may be the label itself or merely contain it, so both are tried. An index
    // passed here must have a label.
    const auto colour = [&dialog](std::int16_t index) {
        QWidget* widget = dialog.GetItemView(index)->GetWidget();
        auto* label = qobject_cast<QLabel*>(widget);
        if (label == nullptr) label = widget->findChild<QLabel*>();
        return label->palette().color(QPalette::WindowText);
    };
    CPDialogStaticTextItem grey(&dialog, 3, reinterpret_cast<ConstStringPtr>("\x05" "Tiers"), false);
    CPDialogStaticTextItem black(&dialog, 9, true);
    EXPECT_NE(colour(3), QColor(Qt::black));
    // Equal red and blue, together with not being black, stand for grey without fixing the exact
    // shade.
    EXPECT_EQ(colour(3).red(), colour(3).blue());
    EXPECT_EQ(colour(9), QColor(Qt::black));
    Str255 text;
    grey.GetText(text);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text + 1), text[0]), "Tiers");
    black.GetText(text);
    EXPECT_EQ(text[0], 0);

    grey.SetEnabledLook(true);
    EXPECT_EQ(colour(3), QColor(Qt::black));
    // A short-lived object sets the text of an index without one.
    dialog.SetStaticText(13, reinterpret_cast<ConstStringPtr>("\x03" "CSV"));
    dialog.GetPlatformItem(13)->GetTitle(text);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text + 1), text[0]), "CSV");
}

}  // namespace
