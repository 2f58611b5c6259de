/*
 * Drives CPFormView through real widgets and checks opening, the modified state, command states,
 * saving, reverting, default records, sub-forms and scaling. The fixture builds a form with one
 * check box that loading sets to 1, so a test makes a change by setting the box to 0 and undoes it
 * by setting 1 again. RecordingForm keeps the loads, saves and actions it receives, and
 * StatusCounter counts status notifications. A test that needs a second form gives it a pane host
 * of its own and, where the forms are to be linked, passes the fixture's form as the parent.
 */
#include "framework/dialogs/CPFormView.h"
#include "framework/dialogs/CPFormViewContainers.h"

#include "tests/framework/dialogs/FormTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include <cstring>
#include <memory>
#include <string>

namespace {

using testing_forms::Action;
using testing_forms::Enabled;
using testing_forms::RecordingForm;
using testing_forms::StatusCounter;
using testing_forms::WidgetOf;
using testing_pstring::Bytes;
using testing_pstring::P;
using testing_views::PaneHost;

// An item whose check fails with a message of its own.
class RefusingItem : public CPFormViewItem {
public:
    // The tests add this item to a form that also holds the check box, so one refusal among
    // several items is enough to fail the whole form.
    RefusingItem(CPFormView* form) : CPFormViewItem(form, form, 99, 0) {}
    // Writes to the message only when it refuses; a passing check leaves the caller's buffer as it
    // was.
    bool Validate(StringPtr message) override {
        if (!refuses)
            return true;
        // A Pascal string: the length byte 5, then five characters, 6 bytes in all and no closing
        // zero. The literal is split because F and a are hex digits and would otherwise be read as
        // part of the \x05 escape.
        std::memcpy(message, "\x05" "Faux!", 6);
        return false;
    }
    // Starts false so that the item has no effect on the commands until a test turns it on.
    bool refuses = false;
};

// The members stand in the order they depend on each other: the form is built on the host and,
// being declared after it, is destroyed before it.
class FormViewTest : public ::testing::Test {
protected:
    FormViewTest() {
        // The 10 is the number under which this box's actions are recorded: a click on it shows as
        // {10, 3}.
        box = new CPFormViewCheckBox(&form, &form, P("Actif"), 0, 10, -10, -10, -10, -10, 0);
        // The record shows the box checked: loading changes the control.
        form.onLoad = [] { loaded->SetValue(1); };
        // The load callback captures nothing and finds the box through this static. It is set
        // before any test can open the form, and each new fixture points it at its own box.
        loaded = box;
    }

    PaneHost host{600, 400};
    RecordingForm form{&host};
    CPFormViewCheckBox* box;
    static inline CPFormViewCheckBox* loaded = nullptr;
};

// Loading moves the box from its first value to 1, yet the form must come out unmodified: what the
// load puts in the controls is the state later changes are measured against.
TEST_F(FormViewTest, AnOpenedFormIsNotModifiedAndEveryFormHearsItWasOpened) {
    StatusCounter status(form);
    EXPECT_FALSE(form.IsOpen());
    form.Open();
    EXPECT_TRUE(form.IsOpen());
    EXPECT_EQ(form.loads, 1);
    EXPECT_EQ(box->GetValue(), 1);
    EXPECT_FALSE(form.IsModified());
    // The pair is the item's number and the event: 0 stands for the form itself and 1 for the
    // opening.
    EXPECT_EQ(form.actions, (std::vector<Action>{{0, 1}}));
    // ClearModified and the opening action.
    EXPECT_EQ(status.count, 2);
}

// Commands 800 and 802 need both a change and passing checks, while 803 needs a change and ignores
// the checks. A form with wrong input can therefore still be reverted.
TEST_F(FormViewTest, SaveAndOkFollowTheChangesAndTheChecksRevertFollowsTheChanges) {
    auto* refusing = new RefusingItem(&form);
    form.Open();
    EXPECT_FALSE(Enabled(form, 800));
    EXPECT_FALSE(Enabled(form, 802));
    EXPECT_FALSE(Enabled(form, 803));
    box->SetValue(0);
    EXPECT_TRUE(form.IsModified());
    EXPECT_TRUE(Enabled(form, 800));
    EXPECT_TRUE(Enabled(form, 802));
    EXPECT_TRUE(Enabled(form, 803));
    refusing->refuses = true;
    EXPECT_FALSE(Enabled(form, 800));
    EXPECT_FALSE(Enabled(form, 802));
    EXPECT_TRUE(Enabled(form, 803));
    Str255 message;
    EXPECT_FALSE(form.ValidateItems(message));
    // Bytes gives the characters without the length byte, so the refusing item's text must have
    // come through ValidateItems unchanged.
    EXPECT_EQ(Bytes(message), "Faux!");
    // The form's own flag counts as a change.
    box->SetValue(1);
    // The box is back at its loaded value 1. An item counts as modified by comparing values, not
    // by remembering that it was once changed.
    EXPECT_FALSE(form.IsModified());
    form.SetModified();
    EXPECT_TRUE(form.IsModified());
    EXPECT_TRUE(Enabled(form, 803));
}

// Separates three commands: 800 saves and leaves the form modified, 802 saves and clears the
// state, 803 loads the record again.
TEST_F(FormViewTest, OkSavesAndStaysModifiedSaveClearsAndRevertReloads) {
    StatusCounter status(form);
    form.Open();
    box->SetValue(0);
    EXPECT_TRUE(form.ProcessCommand(800));
    EXPECT_EQ(form.saves, 1);
    EXPECT_TRUE(form.IsModified());
    // Opening the form has already sent notifications, so those of the save are counted from here.
    const int before = status.count;
    EXPECT_TRUE(form.ProcessCommand(802));
    EXPECT_EQ(form.saves, 2);
    EXPECT_FALSE(form.IsModified());
    EXPECT_EQ(status.count, before + 2);
    // The box still holds 0 from before the save. The reload that follows is what brings back 1.
    box->SetValue(0);
    EXPECT_TRUE(form.ProcessCommand(803));
    EXPECT_EQ(form.loads, 2);
    EXPECT_EQ(box->GetValue(), 1);
    EXPECT_FALSE(form.IsModified());
    EXPECT_TRUE(form.ProcessCommand(801));
    // A command the form does not know is answered with false, which tells the caller that nobody
    // has handled it.
    EXPECT_FALSE(form.ProcessCommand(799));
    bool enabled = true;
    bool marked = false;
    EXPECT_FALSE(form.ValidateCommand(12, enabled, marked));
}

// A form whose own Revert is never reached by the Revert command.
class RevertingForm : public RecordingForm {
public:
    using RecordingForm::RecordingForm;
    // Counts and does not call the base, so a command that went through Revert would show as one
    // revert and no second load.
    void Revert() override { ++reverts; }
    int reverts = 0;
};

TEST_F(FormViewTest, RevertTheCommandReloadsWithoutCallingRevert) {
    PaneHost other{300, 200};
    RevertingForm reverting(&other);
    reverting.Open();
    reverting.SetModified();
    EXPECT_TRUE(reverting.ProcessCommand(803));
    EXPECT_EQ(reverting.reverts, 0);
    // One load from Open and one from the command.
    EXPECT_EQ(reverting.loads, 2);
}

// The form is open and unmodified here, so the commands in the list are enabled without needing a
// change. 805 and 806 are not, with the form on page 1 of 1.
TEST_F(FormViewTest, TheCommandsEnabledStateInTheBase) {
    form.Open();
    const std::int32_t always[] = {8, 9, 801, 804, 807, 808, 891, 892};
    for (std::int32_t command : always)
        EXPECT_TRUE(Enabled(form, command)) << command;
    EXPECT_FALSE(Enabled(form, 805));
    EXPECT_FALSE(Enabled(form, 806));
    EXPECT_EQ(form.CountPages(), 1);
    EXPECT_EQ(form.GetCurrentPage(), 1);
}

// An embedded form refuses the very commands a form of its own would take, both when asked for
// their state and when told to run them. Its actions still travel outwards.
TEST_F(FormViewTest, AnEmbeddedFormAnswersNoCommandAndItsActionsReachItsParent) {
    PaneHost other{300, 200};
    // The second argument makes the fixture's form the parent, and that alone is what turns this
    // form into an embedded one.
    RecordingForm inner(&other, &form);
    auto* innerBox = new CPFormViewCheckBox(&inner, &inner, P("Dedans"), 0, 20, -10, -10, -10, -10, 0);
    const std::int32_t commands[] = {8, 9, 800, 801, 802, 803, 804, 805, 806, 807, 808, 891, 892};
    for (std::int32_t command : commands) {
        bool enabled = false;
        bool marked = false;
        EXPECT_FALSE(inner.ValidateCommand(command, enabled, marked)) << command;
        EXPECT_FALSE(inner.ProcessCommand(command)) << command;
    }
    StatusCounter parentStatus(form);
    StatusCounter innerStatus(inner);
    testing_views::Click(WidgetOf(*innerBox), QPoint(5, 10));
    // Neither form was opened, so no {0, 1} comes before the click. The parent records the inner
    // box's number 20, not a number of its own.
    EXPECT_EQ(inner.actions, (std::vector<Action>{{20, 3}}));
    EXPECT_EQ(form.actions, (std::vector<Action>{{20, 3}}));
    EXPECT_EQ(innerStatus.count, 1);
    EXPECT_EQ(parentStatus.count, 1);
}

// The button is never told to update: its state must follow each change of the form by itself.
TEST_F(FormViewTest, AnOkButtonFollowsTheFormsState) {
    auto* ok = new CPFormViewButton(&form, &form, &form, 800, 0, P("OK"), 30, -15, -12, 120, -10, 0);
    form.Open();
    EXPECT_FALSE(ok->IsEnabled());
    // The click turns the box from the loaded 1 to 0, which is the change that enables command
    // 800.
    testing_views::Click(WidgetOf(*box), QPoint(5, 10));
    EXPECT_EQ(box->GetValue(), 0);
    EXPECT_TRUE(ok->IsEnabled());
    testing_views::Click(WidgetOf(*ok), QPoint(20, 12));
    EXPECT_EQ(form.saves, 1);
    // Clicked with its command: no event 2.
    EXPECT_EQ(form.actions, (std::vector<Action>{{0, 1}, {10, 3}}));
    // OK saved but left the form modified, so the state has to be cleared by hand to see the
    // button go off.
    form.ClearModified();
    EXPECT_FALSE(ok->IsEnabled());
    form.SetModified();
    EXPECT_TRUE(ok->IsEnabled());
}

// A form over a copy of a record.
struct Flags {
    // A default-made record holds 0, which lets the test tell the defaults from the copy's 1.
    std::uint8_t active = 0;
};

// The two overrides carry the value between mRecord and the box; the base decides when each runs.
class FlagsForm : public CPFormViewWithData_T<Flags> {
public:
    FlagsForm(CPPaneContainer* parent, std::uint8_t active) : CPFormViewWithData_T(nullptr, parent, 1, 0, 0, 300, 200, 0, nullptr) {
        mRecord.active = active;
        // Made in the constructor because RecordToItems uses the pointer unchecked as soon as the
        // form opens.
        box = new CPFormViewCheckBox(this, this, P("Actif"), 0, 1, -10, -10, -10, -10, 0);
    }
    void RecordToItems(const Flags& record) override { box->SetValue(record.active); }
    void ItemsToRecord(Flags& record) override { record.active = static_cast<std::uint8_t>(box->GetValue()); }

    CPFormViewCheckBox* box;
};

// Follows the box and the copy apart. The copy starts at 1; 804 shows 0 in the box while the copy
// stays 1; 803 shows the copy's 1 again; 802 finally writes the box's 0 into the copy.
TEST_F(FormViewTest, DefaultsShowTheDefaultRecordAndLeaveTheCopy) {
    PaneHost other{300, 200};
    FlagsForm flags(&other, 1);
    flags.Open();
    EXPECT_EQ(flags.box->GetValue(), 1);
    EXPECT_TRUE(flags.ProcessCommand(804));
    EXPECT_EQ(flags.box->GetValue(), 0);
    EXPECT_EQ(flags.GetRecord().active, 1);
    // Showing the defaults is a change like one made by the user, so it can be saved or reverted.
    EXPECT_TRUE(flags.IsModified());
    EXPECT_TRUE(flags.ProcessCommand(803));
    EXPECT_EQ(flags.box->GetValue(), 1);
    flags.box->SetValue(0);
    EXPECT_TRUE(flags.ProcessCommand(802));
    EXPECT_EQ(flags.GetRecord().active, 0);
}

// A sub-form outside the form's items over a form of the test's: the inner form loads, saves and
// resets with its outer form.
class InnerForm : public CPFormViewSubForm {
public:
    // Keeps a plain pointer to the inner form. The test declares that form before the sub-form, so
    // it outlives it.
    InnerForm(CPFormView* form, CPFormView* inner)
        : CPFormViewSubForm(form, nullptr, 0, 0, 0, 10, 10, 0), mForm(inner) {}
    CPFormView* GetFormView() override { return mForm; }

private:
    CPFormView* mForm;
};

TEST_F(FormViewTest, SubFormsLoadSaveWhenModifiedAndHearTheOpening) {
    PaneHost other{300, 200};
    RecordingForm inner(&other, &form);
    InnerForm sub(&form, &inner);
    // Null is ignored. The one sub-form counted below is sub, which joined the form when it was
    // constructed.
    form.AddSubForm(nullptr);
    EXPECT_EQ(form.CountSubForms(), 1u);
    form.Open();
    EXPECT_EQ(inner.loads, 1);
    // The opening action reaches the inner form and, through it, the outer form again.
    EXPECT_EQ(inner.actions, (std::vector<Action>{{0, 1}}));
    EXPECT_EQ(form.actions, (std::vector<Action>{{0, 1}, {0, 1}}));
    form.SaveRecord();
    // An unmodified inner form is skipped when the outer form saves; once modified, it is saved
    // along with it.
    EXPECT_EQ(inner.saves, 0);
    inner.SetModified();
    form.SaveRecord();
    EXPECT_EQ(inner.saves, 1);
    form.RemoveSubForm(&sub);
    EXPECT_EQ(form.CountSubForms(), 0u);
}

// Scales are percentages held between 10 and 1000, and the factor is the scale divided by 100: 5
// is raised to 10, 5000 is cut to 1000 and gives 10.0.
TEST_F(FormViewTest, TheScaleStaysWithinItsBoundsAndTheZoomFactorFollowsIt) {
    form.SetScale(5);
    EXPECT_EQ(form.GetScale(), 10);
    form.SetScale(5000);
    EXPECT_EQ(form.GetScale(), 1000);
    EXPECT_FLOAT_EQ(form.GetZoomFactor(), 10.0f);
    form.SetScale(1000);
    EXPECT_FLOAT_EQ(form.GetZoomFactor(), 10.0f);
    // The step up from 995 would pass the bound and stops at 1000; the step down from 15 stops at
    // 10 in the same way.
    form.SetScale(995);
    form.IncreaseScale();
    EXPECT_EQ(form.GetScale(), 1000);
    form.SetScale(15);
    form.DecreaseScale();
    EXPECT_EQ(form.GetScale(), 10);
    form.SetScale(200);
    EXPECT_FLOAT_EQ(form.GetZoomFactor(), 2.0f);
    form.SetScale(100);
    EXPECT_EQ(form.GetZoomFactor(), 1.0f);
}

// Returns through two other scales to 100 and expects the very same rectangle, so positions must
// not gather rounding errors from one zoom to the next.
TEST_F(FormViewTest, ZoomingScalesTheItemsAndBackLeavesThemWhereTheyWere) {
    const QRect before = WidgetOf(*box)->geometry();
    EXPECT_TRUE(form.ProcessCommand(891));
    EXPECT_EQ(form.GetScale(), 110);
    form.SetScale(200);
    EXPECT_EQ(WidgetOf(*box)->geometry().left(), 2 * before.left());
    EXPECT_EQ(WidgetOf(*box)->geometry().width(), 2 * before.width());
    EXPECT_TRUE(form.ProcessCommand(892));
    form.SetScale(100);
    EXPECT_EQ(WidgetOf(*box)->geometry(), before);
    // Fitted to the items with the margin; the scrolled image is the bounds times the scale.
    form.FitToItems(true);
    PaneRect image;
    form.GetImageRect(image);
    // The check box is the form's one item, so its right and bottom edges plus the margin of 15
    // are the bounds, and at scale 100 the image has the same size.
    EXPECT_EQ(image.right, box->GetRight() + 15);
    EXPECT_EQ(image.bottom, box->GetBottom() + 15);
}

}  // namespace
