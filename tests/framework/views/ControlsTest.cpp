/*
 * Checks buttons, check boxes, radio buttons and segmented controls through the real Qt widgets
 * behind them. The fixture supplies a host to put controls on, an owner that answers and notes
 * commands, and a broadcaster that tells listening controls to ask for their state again. A test
 * usually sets the owner's answers, then broadcasts or clicks, and compares the control's own
 * reading with the widget and with the owner's list of commands. Controls are locals of each test,
 * so they are gone before the fixture's members they point to.
 */
#include "framework/views/CPButton.h"
#include "framework/views/CPCheckBox.h"
#include "framework/views/CPSegmentedControl.h"
#include "framework/views/CPTextControls.h"
#include "framework/views/CPView.h"
#include "platform/views/CocoaControlController.h"
#include "platform/views/CocoaSegmentedControlController.h"
#include "platform/views/PlatformView.h"

#include "tests/framework/views/ControlRecorders.h"
#include "tests/framework/views/WindowRecorders.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/RecordingContext.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <memory>
#include <string>

namespace {

using testing_controls::BroadcastStatus;
using testing_controls::RecordingHandler;
using testing_pstring::Bytes;
using testing_pstring::P;
using testing_views::PaneHost;

constexpr std::int32_t kSave = 802;

// The control writes its title into the local buffer as a Pascal string; the bytes are copied into
// a std::string before that buffer goes.
std::string TitleOf(CPControl& control) {
    Str255 title;
    return Bytes(control.GetTitle(title));
}

// Callers cast the result with static_cast, which checks nothing, so the cast must match the kind
// of control passed in.
QWidget* WidgetOf(CPPane& pane) {
    return pane.GetNSView()->GetWidget();
}

class ControlsTest : public ::testing::Test {
protected:
    // Each button listens to the shared status broadcaster, so one BroadcastStatus call reaches
    // those made here. A null handler gives a button without an owner.
    std::unique_ptr<CPButton> MakeButton(std::int32_t command, ConstStringPtr title, CPCommandHandler* by) {
        return std::make_unique<CPButton>(by, &status, command, &host, nullptr, 1, 10, 10, 120, 24, 0, 0, title);
    }

    // Declared first and so destroyed last of the three, after the owner and the broadcaster.
    PaneHost host{400, 300};
    RecordingHandler owner;
    CPBroadcaster status;
};

// The control base.

TEST_F(ControlsTest, TheCommandStatusMessageTakesTheOwnersAnswerOnlyWhenItHasOne) {
    // The owner answers for 802 and 0 but not for 803, which gives the three cases of the test: a
    // known command, an unknown one and no command.
    owner.states[kSave] = {false, false};
    owner.states[0] = {true, false};
    auto known = MakeButton(kSave, P("Enregistrer"), &owner);
    auto unknown = MakeButton(803, P("Revenir"), &owner);
    auto none = MakeButton(0, P("Rien"), &owner);
    // Disabled by hand beforehand, because the owner says command 0 is enabled: if the button took
    // that answer, the check after the broadcast would see it.
    none->SetEnabled(false);
    unknown->SetEnabled(false);
    // Mark 2 is a value the owner's yes or no cannot produce, so reading 2 afterwards shows that
    // the mark was left alone.
    unknown->SetMark(2);
    BroadcastStatus(status);
    EXPECT_FALSE(known->IsEnabled());
    // No command: the state stays, though the owner is still asked about command 0.
    EXPECT_FALSE(none->IsEnabled());
    EXPECT_TRUE(none->IsCommandEnabled());
    // A command the owner does not know keeps state and mark.
    EXPECT_FALSE(unknown->IsEnabled());
    EXPECT_EQ(unknown->GetMark(), 2);
    // Any other kind or message changes nothing.
    owner.states[kSave] = {true, false};
    // First the right kind with another message, then another kind with the right message. The
    // owner's answer has already changed to enabled, so a button that reacted to either would show
    // it.
    status.BroadcastMessage(cp_command_message::kKind, 2, nullptr);
    status.BroadcastMessage(FourCC("CMDX"), cp_command_message::kStatusChanged, nullptr);
    EXPECT_FALSE(known->IsEnabled());
    // The same answer now gets through, which proves that the two broadcasts before were ignored
    // rather than that the owner had nothing new to say.
    BroadcastStatus(status);
    EXPECT_TRUE(known->IsEnabled());
}

TEST_F(ControlsTest, AControlWithoutParentIsInNoWindowAndItsTitleReadsAtMost254Characters) {
    CPButton loose(&owner, nullptr, kSave, nullptr, nullptr, 1, 0, 0, 80, 24, 0, 0, P("Seul"));
    EXPECT_EQ(loose.GetNSView()->GetSuperview(), nullptr);
    EXPECT_EQ(WidgetOf(loose)->parentWidget(), nullptr);
    EXPECT_EQ(loose.GetParent(), nullptr);
    CPStaticText label(nullptr, nullptr, 0, &host, nullptr, 2, 0, 0, 80, 20, 0, nullptr);
    // Set on the QLabel itself, since a Pascal string holds at most 255 characters and could not
    // carry 300. GetTitle then has to cut the text, and it stops at 254.
    static_cast<QLabel*>(WidgetOf(label))->setText(QString(300, QLatin1Char('x')));
    EXPECT_EQ(TitleOf(label), std::string(254, 'x'));
}

// Buttons.

TEST_F(ControlsTest, ButtonMarksAreOffOnAndMixedAndTheOwnerGivesOffOrOn) {
    auto button = MakeButton(kSave, nullptr, &owner);
    EXPECT_EQ(TitleOf(*button), "");
    // A QPushButton can only be checked while it is checkable, so the type is set before any mark
    // is tried.
    button->SetPushOnPushOff(1);
    auto* widget = static_cast<QPushButton*>(WidgetOf(*button));
    struct Case {
        std::uint8_t mark;
        std::uint8_t read;
        bool checked;
    };
    // Mark written, mark read back, widget checked. A 3 reads back as 1, and the mixed mark 2
    // still counts as checked for the widget. The 7 is tried from the off state and reads 0.
    const Case cases[] = {{1, 1, true}, {3, 1, true}, {2, 2, true}, {0, 0, false}, {7, 0, false}};
    for (const Case& c : cases) {
        button->SetMark(c.mark);
        EXPECT_EQ(button->GetMark(), c.read) << int(c.mark);
        EXPECT_EQ(widget->isChecked(), c.checked) << int(c.mark);
    }
    // Starts from mixed so that both answers of the owner are real changes: marked gives 1, then
    // unmarked gives 0, and mixed does not come back.
    button->SetMark(2);
    owner.states[kSave] = {true, true};
    BroadcastStatus(status);
    EXPECT_EQ(button->GetMark(), 1);
    owner.states[kSave] = {true, false};
    BroadcastStatus(status);
    EXPECT_EQ(button->GetMark(), 0);
    // A type other than momentary and push-on/push-off changes nothing.
    button->SetPushOnPushOff(2);
    // Still checkable from type 1 above, since type 2 was ignored; type 0 then makes the button
    // momentary again.
    EXPECT_TRUE(widget->isCheckable());
    button->SetPushOnPushOff(0);
    EXPECT_FALSE(widget->isCheckable());
}

TEST_F(ControlsTest, AClickSendsTheCommandAndWithoutOwnerOrWhenItThrowsNothingLeaks) {
    auto button = MakeButton(kSave, P("Enregistrer"), &owner);
    testing_views::Click(WidgetOf(*button), QPoint(20, 12));
    EXPECT_EQ(owner.commands, std::vector<std::int32_t>{kSave});
    // The handler notes the command before it throws, so a count of 2 shows that the second click
    // did reach the owner. The test going on shows that the exception stopped inside the control.
    owner.throwing = kSave;
    testing_views::Click(WidgetOf(*button), QPoint(20, 12));
    EXPECT_EQ(owner.commands.size(), 2u);
    // With no owner the click has nowhere to go: the list stays at 2 and SendCommand answers
    // false.
    auto orphan = MakeButton(kSave, P("Seul"), nullptr);
    testing_views::Click(WidgetOf(*orphan), QPoint(20, 12));
    EXPECT_EQ(owner.commands.size(), 2u);
    EXPECT_FALSE(orphan->SendCommand());
}

TEST_F(ControlsTest, AnImageButtonThatStaysDownShowsItsOwnersStateAsSoonAsItIsBuilt) {
    // Must be set before the button is built, because the test sends no broadcast: the mark and
    // the disabled state below come from the constructor asking the owner.
    owner.states[41] = {false, true};
    CPPushOnPushOffImageButton button(P("list_disclosure_open.png"), P("Ouvrir"), &owner, &status, 41, &host,
                                      nullptr, 3, 10, 50, 24, 24, 0, 0, nullptr);
    EXPECT_EQ(button.GetMark(), 1);
    EXPECT_FALSE(button.IsEnabled());
    auto* widget = static_cast<QPushButton*>(WidgetOf(button));
    EXPECT_FALSE(widget->icon().isNull());
    EXPECT_EQ(widget->toolTip(), QStringLiteral("Ouvrir"));
    // An image name that finds nothing leaves the icon empty, yet the button is still flat and
    // checkable.
    CPPictureButton picture(P("absente.png"), nullptr, &owner, nullptr, 42, &host, nullptr, 4, 40, 50, 24, 24, 0, 0,
                            nullptr);
    auto* flat = static_cast<QPushButton*>(WidgetOf(picture));
    EXPECT_TRUE(flat->icon().isNull());
    EXPECT_TRUE(flat->isFlat());
    EXPECT_TRUE(flat->isCheckable());
}

TEST_F(ControlsTest, ReturnAndEscapePressTheDefaultAndCancelButtonsOfTheWindow) {
    testing_windows::Log log;
    testing_windows::RecordingWindow window(&log, nullptr, cp_window::kPanel, 0);
    CPButton ok(&owner, nullptr, 800, &window, nullptr, 1, 200, 100, 90, 24, 0, 0, P("OK"));
    CPButton cancel(&owner, nullptr, 801, &window, nullptr, 2, 100, 100, 90, 24, 0, 0, P("Annuler"));
    ok.SetDefaultButton(true);
    cancel.SetCancelButton(true);
    // Turning the role off again takes the key equivalent away, so Escape below sends nothing
    // while Return still reaches the default button.
    cancel.SetCancelButton(false);
    EXPECT_EQ(ok.GetButtonController()->GetKeyEquivalent(), "\r");
    EXPECT_EQ(cancel.GetButtonController()->GetKeyEquivalent(), "");
    window.Show();
    QWidget* frame = window.Widget();
    testing_views::PressKey(frame, Qt::Key_Escape);
    EXPECT_TRUE(owner.commands.empty());
    testing_views::PressKey(frame, Qt::Key_Return);
    EXPECT_EQ(owner.commands, std::vector<std::int32_t>{800});
    // A disabled default button ignores Return, so the count stays at 1.
    ok.SetEnabled(false);
    testing_views::PressKey(frame, Qt::Key_Return);
    EXPECT_EQ(owner.commands.size(), 1u);
    // Both buttons are locals declared after the window and so destroyed before it; they are taken
    // out first so that the window holds neither by then.
    window.RemovePane(&ok);
    window.RemovePane(&cancel);
}

// Check boxes and radio buttons.

TEST_F(ControlsTest, ACheckBoxKeepsItsSizeWhenRetitledARadioButtonFitsItsTitle) {
    CPCheckBox box(&owner, nullptr, 5, &host, nullptr, 1, 10, 10, 200, 20, 0, P("Saisie rapide"), 1);
    // Built 200 wide with no title, so the narrower width after SetTitle can only come from
    // fitting the title.
    CPRadioButton radio(&owner, nullptr, 6, &host, nullptr, 2, 10, 40, 200, 20, 0, 1, nullptr, 0);
    EXPECT_EQ(box.GetValue(), 1);
    EXPECT_EQ(TitleOf(radio), "");
    const platform::ViewRect before = box.GetNSView()->GetFrame();
    // The split after \x8E keeps the c of "currentes" out of the hex escape.
    box.SetTitle(P("Saisie rapide des op\x8Erations r\x8E" "currentes"));
    EXPECT_EQ(box.GetNSView()->GetFrame().width, before.width);
    EXPECT_EQ(static_cast<QCheckBox*>(WidgetOf(box))->text(), QStringLiteral("Saisie rapide des opérations récurrentes"));
    radio.SetTitle(P("D\x8Epense"));
    EXPECT_EQ(radio.GetNSView()->GetFrame().width, WidgetOf(radio)->sizeHint().width());
    EXPECT_LT(radio.GetNSView()->GetFrame().width, 200);
    // The click lands near the left edge, on the box itself, and turns the value from 1 to 0.
    // Command 5 is the only one noted, so changing titles sent nothing.
    testing_views::Click(WidgetOf(box), QPoint(5, 10));
    EXPECT_EQ(box.GetValue(), 0);
    EXPECT_EQ(owner.commands, std::vector<std::int32_t>{5});
}

TEST_F(ControlsTest, RadioButtonsExcludeEachOtherByGroupWithinOneParentView) {
    CPContainerView first(&host, nullptr, 10, 0, 0, 200, 150, 0);
    CPContainerView second(&host, nullptr, 11, 200, 0, 200, 150, 0);
    // All radio buttons here share command 7, so the owner's list counts clicks but does not tell
    // which button was clicked.
    auto radio = [&](CPPaneContainer* parent, std::int32_t group, std::int32_t top) {
        return std::make_unique<CPRadioButton>(&owner, nullptr, 7, nullptr, parent, 1, 5, top, 150, 20, 0, group,
                                               P("Choix"), 0);
    };
    auto thirty = radio(&first, 30, 5);
    auto zero = radio(&first, 0, 30);
    auto fiveHere = radio(&first, 5, 55);
    auto fiveThere = radio(&second, 5, 5);
    auto* thirtyWidget = static_cast<QRadioButton*>(WidgetOf(*thirty));
    auto* zeroWidget = static_cast<QRadioButton*>(WidgetOf(*zero));
    // Groups 30 and 0 share a parent, and the second click turns the first button off: these two
    // numbers act as one set. Group 5 in the same parent stays apart, since clicking it leaves
    // zero on.
    testing_views::Click(thirtyWidget, QPoint(5, 10));
    testing_views::Click(zeroWidget, QPoint(5, 10));
    EXPECT_EQ(thirty->GetValue(), 0);
    EXPECT_EQ(zero->GetValue(), 1);
    testing_views::Click(WidgetOf(*fiveHere), QPoint(5, 10));
    // Same group number but another parent, so both buttons of group 5 end up on.
    testing_views::Click(WidgetOf(*fiveThere), QPoint(5, 10));
    EXPECT_EQ(fiveHere->GetValue(), 1);
    EXPECT_EQ(fiveThere->GetValue(), 1);
    EXPECT_EQ(zero->GetValue(), 1);
    // The program may turn the set's last one off.
    zero->SetValue(0);
    EXPECT_EQ(zero->GetValue(), 0);
    // Four clicks, four commands: SetValue(0) changed the button without telling the owner.
    EXPECT_EQ(owner.commands.size(), 4u);
}

// Segmented controls.

class SegmentsTest : public ControlsTest {
protected:
    // Three segments with commands 31, 32 and 0. The tests count on these numbers and on their
    // order. Style 1 gives the look drawn from images; the default is 0.
    std::unique_ptr<CPSegmentedControl> Make(std::uint8_t mode, std::uint8_t style = 0) {
        auto control =
            std::make_unique<CPSegmentedControl>(&owner, nullptr, &host, nullptr, 1, 10, 10, 300, 24, 0, mode, style);
        control->AddLabelSegment(P("Pr\x8Evu"), 31, false);
        control->AddLabelSegment(P("Engag\x8E"), 32, false);
        control->AddLabelSegment(P("Point\x8E"), 0, true);
        return control;
    }
    // Takes the index from 1, as the control does, and maps it to the list from 0. It relies on
    // the tool buttons being found in segment order, and the index must lie between 1 and 3.
    QAbstractButton* Segment(CPSegmentedControl& control, int index) {
        return WidgetOf(control)->findChildren<QToolButton*>().at(index - 1);
    }
};

TEST_F(SegmentsTest, SelectingOutsideTheSegmentsChangesNothingAndNoSelectionReadsZero) {
    auto control = Make(1);
    EXPECT_EQ(control->CountSegments(), 3);
    EXPECT_EQ(control->GetSelectedSegment(), 0);
    control->SelectSegment(2);
    // With three segments the valid range is 1 to 3, so these are the values just below and just
    // above it, and a negative one. Segment 2 must stay selected after each.
    for (std::int16_t outside : {0, 4, -1}) {
        control->SelectSegment(outside);
        EXPECT_EQ(control->GetSelectedSegment(), 2) << outside;
    }
    EXPECT_EQ(control->GetSegmentCommand(2), 32);
    control->SetSegmentCommand(2, 35);
    EXPECT_EQ(control->GetSegmentCommand(2), 35);
}

TEST_F(SegmentsTest, TheModesTrackAsAskedAndAnUnknownOneKeepsTheDefault) {
    struct Case {
        std::uint8_t mode;
        int tracking;
        bool checkable;
    };
    // Mode asked for, tracking mode obtained, segments checkable. The unknown mode 3 ends up with
    // tracking 1, the same as mode 1; only mode 0 leaves the segments uncheckable.
    const Case cases[] = {{0, 0, false}, {1, 1, true}, {2, 2, true}, {3, 1, true}};
    for (const Case& c : cases) {
        auto control = Make(c.mode);
        EXPECT_EQ(control->GetSegmentedController()->GetTrackingMode(), c.tracking) << int(c.mode);
        EXPECT_EQ(Segment(*control, 1)->isCheckable(), c.checkable) << int(c.mode);
    }
    auto any = Make(2);
    // In mode 2 a second click does not clear the first, so two segments are checked at once and
    // GetSelectedSegment reads 2, the one clicked last.
    testing_views::Click(Segment(*any, 1), QPoint(5, 5));
    testing_views::Click(Segment(*any, 2), QPoint(5, 5));
    EXPECT_TRUE(Segment(*any, 1)->isChecked());
    EXPECT_EQ(any->GetSelectedSegment(), 2);
}

TEST_F(SegmentsTest, AClickSendsTheSegmentsCommandAndZeroForOneAddedWithout) {
    auto control = Make(0);
    // In mode 0 a click leaves no selection behind, hence the 0 read below. The third segment
    // still sends its command, 0, which the owner notes like any other.
    testing_views::Click(Segment(*control, 2), QPoint(5, 5));
    testing_views::Click(Segment(*control, 3), QPoint(5, 5));
    EXPECT_EQ(owner.commands, (std::vector<std::int32_t>{32, 0}));
    EXPECT_EQ(control->GetSelectedSegment(), 0);
    // What the command throws goes no further.
    owner.throwing = 31;
    testing_views::Click(Segment(*control, 1), QPoint(5, 5));
    EXPECT_EQ(owner.commands.size(), 3u);
}

TEST_F(SegmentsTest, TheTopOfViewLookDrawsEachSegmentFromItsImages) {
    auto control = Make(1, 1);
    control->SelectSegment(2);
    testing_views::RecordingContext context;
    control->GetSegmentedController()->DrawSegments(context);
    const auto images = context.Named("DrawImage");
    const double height = control->GetNSView()->GetFrame().height;
    std::vector<std::string> names;
    for (const auto& image : images)
        names.push_back(image.text);
    // Three images for an unselected segment (back, left, right) and two for the selected one
    // (pushed, pushedarrow): 3 + 2 + 3 makes the eight expected.
    EXPECT_EQ(names, (std::vector<std::string>{
                         "topOfViewSegmentedControl_back.png", "topOfViewSegmentedControl_left.png",
                         "topOfViewSegmentedControl_right.png", "topOfViewSegmentedControl_pushed.png",
                         "topOfViewSegmentedControl_pushedarrow.png", "topOfViewSegmentedControl_back.png",
                         "topOfViewSegmentedControl_left.png", "topOfViewSegmentedControl_right.png"}));
    // An ASSERT, because the lines below index into the list and must not run if it is shorter.
    ASSERT_EQ(images.size(), 8u);
    // The unselected first segment: background over the segment and the control's height, edges 2 wide.
    const platform::ViewRect first = control->GetSegmentedController()->GetSegmentFrame(0);
    // Images reach one past the segment's frame. For a frame at 0 and 80 wide, the background runs
    // from 0 to 81 and the right edge, 2 wide, starts at 79. GetSegmentFrame counts from 0, unlike
    // SelectSegment.
    EXPECT_EQ(images[0].numbers, (std::vector<double>{first.x, 0, first.width + 1, height}));
    EXPECT_EQ(images[1].numbers, (std::vector<double>{first.x, 0, 2, height}));
    EXPECT_EQ(images[2].numbers, (std::vector<double>{first.x + first.width + 1 - 2, 0, 2, height}));
    // The selected second: the pushed image and the 14-point arrow at its right end.
    const platform::ViewRect second = control->GetSegmentedController()->GetSegmentFrame(1);
    EXPECT_EQ(images[3].text, "topOfViewSegmentedControl_pushed.png");
    EXPECT_EQ(images[3].numbers, (std::vector<double>{second.x, 0, second.width + 1, height}));
    EXPECT_EQ(images[4].text, "topOfViewSegmentedControl_pushedarrow.png");
    // The arrow is set back from that same end: for a frame at 0 and 80 wide it starts at 81 - 14
    // = 67.
    EXPECT_EQ(images[4].numbers, (std::vector<double>{second.x + second.width + 1 - 14, 0, 14, height}));
    // Labels in white bold 13 points, at the left of each segment's label frame.
    const auto labels = context.Named("ShowText");
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[1].text, "Engagé");
    // The label starts 8 right of the segment's frame, whether or not the segment is selected
    // being no part of this check.
    EXPECT_EQ(labels[1].numbers[0], second.x + 8);
    EXPECT_EQ(labels[1].numbers[3], 13);
    EXPECT_EQ(labels[1].face, 1);
}

}  // namespace
