/*
 * Drives a three-step assistant through its own buttons, commands and keys, and checks which
 * panels it builds, how it ends and where its items land. The scripted form builds a panel when
 * the base form asks for a step, and answers which step comes before or after it. An assistant
 * that ends deletes itself, so whatever must outlive it is written to a record that the fixture
 * holds, and the tests read that record afterwards. The layout tests work instead on a living
 * assistant, comparing frames with hand-computed numbers. Several tests run more than one
 * assistant in turn, and reset the record before each one.
 */
#include "framework/dialogs/CPAssistantForm.h"
#include "framework/dialogs/CPAssistantFormPanel.h"
#include "framework/views/CPTextControls.h"
#include "platform/time/Timer.h"
#include "platform/views/PlatformView.h"
#include "platform/views/PlatformWindow.h"
#include "platform/views/ViewBridge.h"

#include "tests/framework/dialogs/FormTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QTest>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Its own namespace: the test program compiles its files together, and their local names meet.
namespace assistant_form_test {

namespace {

using testing_forms::Enabled;
using testing_forms::FrameOf;
using testing_forms::RecordingForm;
using testing_forms::WidgetFrame;
using testing_pstring::Bytes;
using testing_pstring::P;

// What an assistant went through, kept outside it since it deletes itself.
struct Outcome {
    // One "panel N" entry per request for a step's panel, refused ones included, in the order of
    // the requests.
    std::vector<std::string> log;
    // A count rather than a flag, so that an assistant ending twice shows up as 2.
    int ends = 0;
    bool success = false;
    // Whether a panel was still current on entry to End, taken before the base class closes
    // anything.
    bool panelAtEnd = false;
    // Set by the form's destructor. Once it is true, every pointer to the assistant or its items
    // dangles.
    bool gone = false;
};

// Steps 1 to 3: a heading, two texts and two fields; a radio group and a list; a last step.
// Steps listed in `missing` have no panel; with `endless` false, step 3 has no next step at all.
class ThreeSteps : public CPAssistantForm {
public:
    // The outcome is held by reference and written to as late as the destructor, so it must
    // outlive the form.
    explicit ThreeSteps(Outcome& outcome, CPFormView* parentForm = nullptr)
        : CPAssistantForm(nullptr, P("Nouveau compte")), mOutcome(outcome), mParentForm(parentForm) {}
    ~ThreeSteps() override { mOutcome.gone = true; }

    // A null parent lets the panel act on the navigation commands itself; with a form here, the
    // panel declines them.
    CPFormView* GetPanelParentForm() override { return mParentForm; }

    // Builds a step's panel from scratch at each visit, so going back to step 1 gives new items
    // and not the earlier ones. The items receive the panel in their constructor, and their order
    // of creation decides both their ids and their places, since a placement code may refer to the
    // item made just before.
    CPAssistantFormPanel* CreatePanel(std::uint16_t step) override {
        // Logged before the check below, so a step that is refused still leaves its entry.
        mOutcome.log.push_back("panel " + std::to_string(step));
        for (std::uint16_t none : missing)
            if (none == step)
                return nullptr;
        // The 36 comes back as the heading's height in the stacking test.
        auto* panel = new CPAssistantFormPanel(this, 36);
        switch (step) {
        case 1:
            panel->SetAssistantTitle(P("Votre compte"));
            panel->SetHeading(P("Donnez le nom du compte et celui de sa banque."));
            // Codes 3 and 10 put a label at the content's left edge, 8 below what the column
            // already holds, and move the column's top down to the label's bottom.
            new CPAssistantFormStaticText(panel, 3, 0, 120, 10, 8, 20, P("Nom :"));
            // Codes 14 and 19 put the field 5 to the right of the label, on the same top. They
            // leave the column alone, so the next label is measured from the bottom of this label
            // and not from the field, which is 2 taller.
            name = new CPAssistantFormEditText(panel, 14, 5, 200, 19, 0, 22, P("Compte courant"), true);
            new CPAssistantFormStaticText(panel, 3, 0, 120, 10, 8, 20, P("Banque :"));
            bank = new CPAssistantFormEditText(panel, 14, 5, 200, 19, 0, 22);
            break;
        case 2:
            panel->SetHeading(P("Choisissez le genre du compte."));
            new CPAssistantFormRadioBtn(panel, 3, 0, 200, 10, 8, 20, P("Compte bancaire"), 1, 1);
            new CPAssistantFormRadioBtn(panel, 3, 0, 200, 10, 4, 20, P("Compte de caisse"), 1, 0);
            list = new CPAssistantFormList(panel, 3, 0, 300, 10, 10, 120, P("Devise"));
            for (const char* currency : {"Euro", "Franc suisse", "Livre sterling"})
                list->AddText(P(currency), true);
            break;
        // Step 3 lands here, the last one that the step functions lead to.
        default:
            panel->SetHeading(P("Le compte est pr\x88t."));
            new CPAssistantFormCheckBox(panel, 3, 0, 300, 10, 8, 20, P("Ouvrir le compte"), 1);
            break;
        }
        return panel;
    }
    // The step is passed in and changed in place. Step 3 has two possible answers: true with
    // kNoStep, which makes it a last step whose button ends the assistant, or false, which leaves
    // that button disabled.
    bool GetNextStep(std::uint16_t& step) override {
        if (step == 3) {
            if (!endless)
                return false;
            step = assistant_form::kNoStep;
            return true;
        }
        ++step;
        return true;
    }
    // On step 1 it returns false and leaves the argument as it was, which disables the back button
    // and turns command 4 into a way out.
    bool GetPreviousStep(std::uint16_t& step) override {
        if (step == 1)
            return false;
        --step;
        return true;
    }
    // Records first and calls the base last: the base call closes the assistant, and the current
    // panel would no longer tell what was there on entry.
    void End(bool success) override {
        ++mOutcome.ends;
        mOutcome.success = success;
        mOutcome.panelAtEnd = GetCurrentPanel() != nullptr;
        CPAssistantForm::End(success);
    }

    // Has to come before Run, which opens the first panel from this value.
    void StartAt(std::uint16_t step) { mStartStep = step; }

    // Consulted at each panel request, so a step can also be added while an earlier one is
    // showing.
    std::vector<std::uint16_t> missing;
    bool endless = true;
    // This field and the next are null until step 1 is built, and are replaced each time it is
    // built again. They are good only while that panel is the current one.
    CPAssistantFormEditText* name = nullptr;
    CPAssistantFormEditText* bank = nullptr;
    // Filled in when step 2 is built, so it is to be read after the move to that step.
    CPAssistantFormList* list = nullptr;

private:
    Outcome& mOutcome;
    CPFormView* mParentForm;
};

// Returns a string of its own, since the buffer that the title is read into ends with this
// function.
std::string Title(CPFormViewButton* button) {
    Str255 title;
    return Bytes(button->GetTitle(title));
}

// Items are numbered from 1, hence the inclusive upper bound. The ids come in item order, with the
// navigation buttons behind the step's own items.
std::vector<std::int32_t> IdsOf(CPFormView& panel) {
    std::vector<std::int32_t> ids;
    for (std::uint32_t i = 1; i <= panel.CountItems(); ++i)
        ids.push_back(panel.GetItemAt(i)->GetItemID());
    return ids;
}

// A press on a navigation button, as its click reports it.
void Press(CPFormViewButton* button) {
    // The click is handled before this returns. If it ended the assistant, the button is gone too,
    // and the caller may look at nothing but the outcome.
    button->Clicked();
}

// Owns the assistant for as long as it has not ended by itself.
class AssistantFormTest : public ::testing::Test {
protected:
    // Qt needs its application object before the first widget is created.
    AssistantFormTest() { platform::EnsureApplication(); }
    ~AssistantFormTest() override {
        // An assistant that has ended was already deleted, and a second delete would free it
        // twice. In a test that made none, the pointer is null and the delete does nothing.
        if (!outcome.gone)
            delete assistant;
    }

    // Replaces the pointer without deleting what it held, so an earlier assistant must have ended
    // first. Run returns even when modal, with the session still open, which lets the tests go on
    // pressing buttons.
    ThreeSteps* Start(bool modal = false) {
        assistant = new ThreeSteps(outcome);
        assistant->Run(modal);
        return assistant;
    }

    // Still alive when the fixture's destructor deletes the form, because members are destroyed
    // after that body has run.
    Outcome outcome;
    ThreeSteps* assistant = nullptr;
};

TEST_F(AssistantFormTest, TheStepsFollowTheButtonsAndTheLastOneEndsWithSuccess) {
    Start();
    ASSERT_EQ(assistant->GetCurrentStep(), 1);
    EXPECT_FALSE(assistant->GetBackButton()->IsEnabled()) << "no step before the first";
    EXPECT_TRUE(assistant->GetNextButton()->IsEnabled());
    EXPECT_TRUE(assistant->GetQuitButton()->IsEnabled());
    EXPECT_EQ(Title(assistant->GetNextButton()), "Suite");
    EXPECT_EQ(Title(assistant->GetBackButton()), "Retour");
    EXPECT_EQ(Title(assistant->GetQuitButton()), "Quitter");
    // The heading is 5, static texts count from 6 and fields from 31, in order of creation: label
    // 6, field 31, label 7, field 32. The last three are the next, back and quit buttons.
    const std::vector<std::int32_t> firstStep{5, 6, 31, 7, 32, 2, 4, 3};
    EXPECT_EQ(IdsOf(*assistant->GetCurrentPanel()), firstStep);

    Press(assistant->GetNextButton());
    ASSERT_EQ(assistant->GetCurrentStep(), 2);
    // The two radio buttons take 50 and 51 and the list takes 80; the buttons at the end keep the
    // same ids on each step.
    EXPECT_EQ(IdsOf(*assistant->GetCurrentPanel()), (std::vector<std::int32_t>{5, 50, 51, 80, 2, 4, 3}));
    EXPECT_TRUE(assistant->GetBackButton()->IsEnabled());
    Press(assistant->GetBackButton());
    ASSERT_EQ(assistant->GetCurrentStep(), 1);
    EXPECT_EQ(IdsOf(*assistant->GetCurrentPanel()), firstStep) << "the ids start again";

    Press(assistant->GetNextButton());
    Press(assistant->GetNextButton());
    ASSERT_EQ(assistant->GetCurrentStep(), 3);
    EXPECT_EQ(Title(assistant->GetNextButton()), "Fin") << "65535 follows: this step is the last";
    EXPECT_TRUE(assistant->GetNextButton()->IsEnabled()) << "and it ends the assistant";
    Press(assistant->GetNextButton());
    // From here on the assistant pointer dangles, so the remaining checks read the outcome alone.
    EXPECT_TRUE(outcome.gone);
    EXPECT_EQ(outcome.ends, 1);
    EXPECT_TRUE(outcome.success);
    EXPECT_TRUE(outcome.panelAtEnd) << "the override runs before the base closes";
    // Step 1 appears twice because going back builds it again. The press on "Fin" adds no sixth
    // entry: kNoStep is never asked for a panel.
    EXPECT_EQ(outcome.log, (std::vector<std::string>{"panel 1", "panel 2", "panel 1", "panel 2", "panel 3"}));
}

// Four routes to the same end: the quit button, its command, a step back from the first step, and
// a next step that has no panel. Each must call End once, without success.
TEST_F(AssistantFormTest, WaysOutWithoutSuccess) {
    struct Case {
        const char* what;
        std::function<void(ThreeSteps&)> act;
    };
    const Case cases[] = {
        {"Quitter", [](ThreeSteps& a) { Press(a.GetQuitButton()); }},
        {"command 3", [](ThreeSteps& a) { a.GetCurrentPanel()->ProcessCommand(3); }},
        {"command 4 on the first step", [](ThreeSteps& a) { a.GetCurrentPanel()->ProcessCommand(4); }},
        {"a step without panel", [](ThreeSteps& a) {
             // Step 1 is already showing, so the gap is met at the press, when step 2 is asked for
             // its panel and answers null.
             a.missing.push_back(2);
             Press(a.GetNextButton());
         }},
    };
    for (const Case& c : cases) {
        // Clears the flags of the previous case; a leftover "gone" would make the check below pass
        // by itself.
        outcome = Outcome{};
        Start();
        c.act(*assistant);
        EXPECT_TRUE(outcome.gone) << c.what;
        EXPECT_EQ(outcome.ends, 1) << c.what;
        EXPECT_FALSE(outcome.success) << c.what;
    }
}

TEST_F(AssistantFormTest, AFirstStepWithoutPanelEndsTheRunAtOnce) {
    // Built by hand and not through Start, because the missing step must be set before Run asks
    // for it.
    assistant = new ThreeSteps(outcome);
    assistant->missing.push_back(1);
    assistant->Run(true);
    EXPECT_TRUE(outcome.gone);
    EXPECT_FALSE(outcome.success);
    // Unlike the other ways out, no panel was ever made here, so End finds none.
    EXPECT_FALSE(outcome.panelAtEnd);
    // The run was asked to be modal, so it must not leave a modal window behind when it ends
    // inside Run.
    EXPECT_EQ(CPWindow::GetCurrentModalWindow(), nullptr);
}

// Compare with the kNoStep answer, which also titles the button "Fin" but keeps it enabled. Here
// the step function returns false, so item 2 is disabled both on the button and in the panel. Back
// stays allowed, since step 2 comes before.
TEST_F(AssistantFormTest, AStepWithoutNextStepShowsFinDisabled) {
    assistant = new ThreeSteps(outcome);
    assistant->endless = false;
    assistant->StartAt(3);
    assistant->Run(false);
    EXPECT_EQ(Title(assistant->GetNextButton()), "Fin");
    EXPECT_FALSE(assistant->GetNextButton()->IsEnabled());
    EXPECT_FALSE(Enabled(*assistant->GetCurrentPanel(), 2));
    EXPECT_TRUE(Enabled(*assistant->GetCurrentPanel(), 4));
}

// A state set on the panel shows at once when the panel is asked, but reaches the assistant's
// button at the next action. Calling TextChanged on a field plays the part of that action.
TEST_F(AssistantFormTest, TheStepsButtonStatesFollowAtTheNextActionOrValidation) {
    Start();
    CPAssistantFormPanel* panel = assistant->GetCurrentPanel();
    panel->SetButtonState(2, 0);
    EXPECT_TRUE(assistant->GetNextButton()->IsEnabled()) << "not before the next action";
    EXPECT_FALSE(Enabled(*panel, 2));
    assistant->name->TextChanged(P("Compte joint"));
    EXPECT_FALSE(assistant->GetNextButton()->IsEnabled());

    panel->SetButtonState(2, 1);
    panel->SetButtonState(3, 0);
    // No navigation button has the id 9, and the checks below expect no effect from it: next is
    // enabled again by its own state, and quit is disabled by the state of 3.
    panel->SetButtonState(9, 0);
    assistant->name->TextChanged(P("Compte"));
    EXPECT_TRUE(assistant->GetNextButton()->IsEnabled());
    EXPECT_FALSE(assistant->GetQuitButton()->IsEnabled()) << "the quit state alone";
    EXPECT_FALSE(Enabled(*panel, 3));
    // Nothing has forbidden back on this panel; it is disabled because step 1 has no step before
    // it.
    EXPECT_FALSE(assistant->GetBackButton()->IsEnabled());

    Press(assistant->GetNextButton());
    // The press replaced the panel, so the pointer has to be fetched again before use.
    panel = assistant->GetCurrentPanel();
    panel->SetButtonState(4, 0);
    EXPECT_FALSE(Enabled(*panel, 4));
    EXPECT_TRUE(Enabled(*panel, 3)) << "a new step starts with its buttons allowed";
    // True means that the panel took the command, and forbidding back has not held up the move
    // forward.
    EXPECT_TRUE(panel->ProcessCommand(2));
    EXPECT_EQ(assistant->GetCurrentStep(), 3);
}

// The counterpart of the command cases above: with a parent form, the panel returns false for
// next, quit and back alike, so the step stays at 1 and nothing ends.
TEST_F(AssistantFormTest, APanelInsideAnotherFormLeavesTheCommandsToIt) {
    testing_views::PaneHost host(600, 450);
    RecordingForm outer(&host);
    assistant = new ThreeSteps(outcome, &outer);
    assistant->Run(false);
    CPAssistantFormPanel* panel = assistant->GetCurrentPanel();
    for (std::int32_t command : {2, 3, 4})
        EXPECT_FALSE(panel->ProcessCommand(command)) << command;
    EXPECT_EQ(assistant->GetCurrentStep(), 1);
    EXPECT_FALSE(outcome.gone);
}

// Static texts, buttons, radio buttons, check boxes, lists and pop-ups each have a range of their
// own, while the five kinds of field share one that runs from 31 to 35 here. The static text made
// last gets 7, which shows that the items made in between did not advance its count.
TEST_F(AssistantFormTest, EachKindOfItemCountsItsOwnIds) {
    Start();
    // Step 1 has used 6, 7, 31 and 32 by now, yet the table expects 6 and 31 again after this
    // reset on a new panel.
    assistant->ResetLayout();
    auto* panel = new CPAssistantFormPanel(assistant, 18);
    struct Case {
        const char* what;
        // A function and not a finished item, so that each one is made inside the loop, in table
        // order, which the expected ids depend on.
        std::function<CPFormViewItem*()> make;
        std::int32_t id;
    };
    const Case cases[] = {
        {"static text", [&] { return new CPAssistantFormStaticText(panel, 3, 0, 100, 10, 4, 20, P("Texte")); }, 6},
        {"text field", [&] { return new CPAssistantFormEditText(panel, 3, 0, 100, 10, 4, 22); }, 31},
        {"secure field", [&] { return new CPAssistantFormSecureEditText(panel, 3, 0, 100, 10, 4, 22); }, 32},
        {"date field", [&] { return new CPAssistantFormDateEditText(panel, 3, 0, 100, 10, 4, 22, 0, 1, 0); }, 33},
        {"number field",
         [&] { return new CPAssistantFormNumEditText(panel, 3, 0, 100, 10, 4, 22, 1234.5, 2, 1, 0); }, 34},
        {"integer field", [&] { return new CPAssistantFormLongEditText(panel, 3, 0, 100, 10, 4, 22, 12, false); }, 35},
        {"button", [&] { return new CPAssistantFormButton(panel, 3, 0, 100, 10, 4, 24, P("Parcourir")); }, 43},
        {"radio button",
         [&] { return new CPAssistantFormRadioBtn(panel, 3, 0, 100, 10, 4, 20, P("Oui"), 2, 1); }, 50},
        {"check box", [&] { return new CPAssistantFormCheckBox(panel, 3, 0, 100, 10, 4, 20, P("Case"), 0); }, 65},
        {"list", [&] { return new CPAssistantFormList(panel, 3, 0, 100, 10, 4, 60); }, 80},
        {"pop-up", [&] { return new CPAssistantFormPopUp(panel, 3, 0, 100, 10, 4, 22); }, 85},
        {"second static text", [&] { return new CPAssistantFormStaticText(panel, 3, 0, 100, 10, 4, 20); }, 7},
    };
    for (const Case& c : cases) {
        CPFormViewItem* item = c.make();
        EXPECT_EQ(item->GetItemID(), c.id) << c.what;
        if (c.id == 6 || c.id == 50 || c.id == 65) {
            EXPECT_EQ(item->GetControl()->GetNSView()->GetWidget()->font().pixelSize(), 13) << c.what;
        }
    }
    EXPECT_EQ(panel->GetHeading()->GetItemID(), 5);
    Str255 message;
    EXPECT_FALSE(panel->ValidateItems(message)) << "the required date is empty";
    QWidget* title = testing_forms::WidgetOf(*assistant->GetTitleLine());
    EXPECT_EQ(title->font().pixelSize(), 14);
    EXPECT_TRUE(title->font().bold());
    // The test made this panel itself, so it takes it out and deletes it before the fixture
    // deletes the assistant.
    panel->RemoveFromParent();
    delete panel;
}

// Items placed against content (11, 17, 305, 414), column (100, 40, 200, 300) and last item
// (150, 60, 170, 160) frames.
TEST_F(AssistantFormTest, ItemsArePlacedByTheirCodes) {
    Start();
    const Rect content{11, 17, 305, 414};
    const Rect column{100, 40, 200, 300};
    const Rect last{150, 60, 170, 160};
    struct Case {
        std::int16_t hCode;
        std::int16_t hOffset;
        std::int16_t width;
        std::int16_t vCode;
        std::int16_t vOffset;
        std::int16_t height;
        // Expected both as the item's frame and as the last item's frame, since each new item
        // becomes the reference for the one after it.
        Rect frame;  // top, left, bottom, right
        // Differs from the starting column for vertical codes 10 and 11 alone: 10 moves its top
        // down to the item's bottom, 11 moves its bottom up to the item's top.
        Rect columnAfter;
    };
    // In the first row, a width of 100 in a content 397 wide leaves 297, halved to 148, so left is
    // 17 + 148 = 165. In the second, 397 - 500 = -103 halves to -51, giving -34. Codes 4 and 6
    // measure the offset inward from the right and bottom edges: 414 - 4 = 410 and 305 - 6 = 299.
    // In the fourth row, a size of 0 with code 2 stretches the item to the content's far edge.
    const Case cases[] = {
        {1, 0, 100, 1, 0, 25, {145, 165, 170, 265}, column},
        {1, 0, 500, 1, 0, 400, {-42, -34, 358, 466}, column},  // halved toward zero
        {1, 3, 100, 7, 2, 20, {142, 168, 162, 268}, column},
        {2, 10, 0, 2, 5, 0, {16, 27, 305, 414}, column},
        {3, 4, 50, 5, 6, 10, {17, 21, 27, 71}, column},
        {4, 4, 50, 6, 6, 10, {289, 360, 299, 410}, column},
        {7, 0, 60, 10, 8, 20, {108, 140, 128, 200}, Rect{128, 40, 200, 300}},
        {8, 5, 60, 11, 8, 20, {172, 45, 192, 105}, Rect{100, 40, 172, 300}},
        {9, 5, 60, 12, 0, 10, {155, 235, 165, 295}, column},
        {12, 0, 40, 15, 4, 10, {136, 90, 146, 130}, column},
        {13, 5, 40, 16, 4, 10, {174, 15, 184, 55}, column},
        {14, 5, 40, 19, 2, 10, {152, 165, 162, 205}, column},
        {17, 5, 40, 20, 2, 10, {162, 65, 172, 105}, column},
        {18, 5, 40, 10, 0, 10, {100, 125, 110, 165}, Rect{110, 40, 200, 300}},
    };
    for (const Case& c : cases) {
        // All three frames are set again for each case, because the previous item became the last
        // item and may have moved the column.
        assistant->SetContentFrame(content);
        assistant->SetColumnFrame(column);
        assistant->SetLastItemFrame(last);
        auto* item = new CPAssistantFormButton(assistant->GetCurrentPanel(), c.hCode, c.hOffset, c.width, c.vCode,
                                               c.vOffset, c.height, P("Essai"));
        const std::string what = "codes " + std::to_string(c.hCode) + " and " + std::to_string(c.vCode);
        PaneRect frame;
        item->GetFrame(frame);
        EXPECT_EQ(testing_forms::RectText(frame), testing_forms::RectText(c.frame)) << what;
        assistant->GetLastItemFrame(frame);
        EXPECT_EQ(testing_forms::RectText(frame), testing_forms::RectText(c.frame)) << what;
        assistant->GetColumnFrame(frame);
        EXPECT_EQ(testing_forms::RectText(frame), testing_forms::RectText(c.columnAfter)) << what;
    }
}

TEST_F(AssistantFormTest, TheHeadingAndTheItemsStackDownTheColumn) {
    Start();
    CPAssistantFormPanel* panel = assistant->GetCurrentPanel();
    // Heading 36 high at 21; "Nom :" 8 below it, its field 5 to its right on the same top.
    EXPECT_EQ(FrameOf(*panel->GetHeading()), (WidgetFrame{17, 21, 397, 36}));
    // The top is 21 + 36 + 8 = 65. The second label follows at 65 + 20 + 8 = 93, and the fields
    // start at 17 + 120 + 5 = 142.
    EXPECT_EQ(FrameOf(*panel->GetItemAt(2)->GetPane()), (WidgetFrame{17, 65, 120, 20}));
    EXPECT_EQ(FrameOf(*assistant->name), (WidgetFrame{142, 65, 200, 22}));
    EXPECT_EQ(FrameOf(*panel->GetItemAt(4)->GetPane()), (WidgetFrame{17, 93, 120, 20}));
    EXPECT_EQ(FrameOf(*assistant->bank), (WidgetFrame{142, 93, 200, 22}));
    PaneRect frame;
    panel->GetFrame(frame);
    EXPECT_EQ(testing_forms::RectText(frame), "45 150 420 600");
    // The three buttons touch: each is 100 wide and starts 100 to the left of the one before, at
    // 331, 231 and 131.
    EXPECT_EQ(FrameOf(*assistant->GetNextButton()), (WidgetFrame{331, 330, 100, 24}));
    EXPECT_EQ(FrameOf(*assistant->GetBackButton()), (WidgetFrame{231, 330, 100, 24}));
    EXPECT_EQ(FrameOf(*assistant->GetQuitButton()), (WidgetFrame{131, 330, 100, 24}));

    Press(assistant->GetNextButton());
    // The list's scrolling container takes the frame: below the two radio buttons.
    QWidget* list = testing_forms::WidgetOf(*assistant->list);
    // The heading ends at 57, the first radio button runs from 65 to 85 and the second from 89 to
    // 109, so the list starts at 119.
    EXPECT_EQ(list->geometry(), QRect(17, 21 + 36 + 8 + 20 + 4 + 20 + 10, 300, 120));
    EXPECT_EQ(assistant->list->CountLines(), 3);
}

TEST_F(AssistantFormTest, AnUnknownCodeKeepsTheFormsPlacementInThatDirection) {
    Start();
    // The two 5s differ in meaning. Vertically the code is known and puts the top 100 below the
    // content's top, 11 + 100 = 111. Horizontally it is unknown, so both the left edge and the
    // width come from the form, and the 80 asked for is not used.
    auto* item = new CPAssistantFormButton(assistant->GetCurrentPanel(), 5, 0, 80, 5, 100, 24, P("Essai"));
    PaneRect frame;
    item->GetFrame(frame);
    EXPECT_EQ(frame.top, 111);
    EXPECT_EQ(frame.bottom, 135);
    EXPECT_EQ(frame.left, 0) << "where the form put it";
    EXPECT_EQ(frame.right - frame.left, assistant->GetCurrentPanel()->GetDefaultWidth(1));
    assistant->GetLastItemFrame(frame);
    EXPECT_EQ(frame.top, 111);
}

TEST_F(AssistantFormTest, TheWindowIsCentredOnlyWhenNotModal) {
    for (bool modal : {false, true}) {
        outcome = Outcome{};
        assistant = new ThreeSteps(outcome);
        CPWindow* window = assistant->GetWindow();
        // The content is 600 by 445: the panel (150 + 450) and the picture fill it, never more.
        PaneRect content;
        window->GetContentBounds(content);
        EXPECT_EQ(content.right - content.left, 600);
        EXPECT_EQ(content.bottom - content.top, 445);
        PaneRect title;
        assistant->GetTitleLine()->GetFrame(title);
        EXPECT_EQ(title.left, 150);
        EXPECT_LE(title.right, content.right) << "the title line stays within the window";
        PaneRect frame;
        // Has the window's own size, 600 by 445, at an arbitrary place, so a change after Run can
        // only come from the centring. It must be set before Run, which does that centring.
        window->SetFrame(PaneRect{30, 40, 475, 640});
        assistant->Run(modal);
        window->GetFrame(frame);
        if (modal) {
            EXPECT_EQ(testing_forms::RectText(frame), "30 40 475 640");
            EXPECT_TRUE(window->IsModal());
        } else {
            PaneRect screen;
            window->GetScreenBounds(screen);
            // Half of the width left over on the screen goes to the left of the window.
            EXPECT_EQ(frame.left, screen.left + (screen.right - screen.left - (frame.right - frame.left)) / 2);
            EXPECT_TRUE(window->IsVisible());
        }
        Press(assistant->GetQuitButton());
        EXPECT_TRUE(outcome.gone);
        EXPECT_EQ(CPWindow::GetCurrentModalWindow(), nullptr);
    }
}

// Each step shown offscreen; the first one also in dark appearance, where the texts on the light
// picture are black.
TEST_F(AssistantFormTest, TheStepsAreShownInLightAndDarkAppearance) {
    Start();
    QWidget* window = assistant->GetWindow()->GetNSWindow()->GetWidget();
    // The window must be exposed before it is grabbed, or there may be nothing drawn yet.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    for (int step = 1; step <= 3; ++step) {
        testing_views::ProcessEvents();
        EXPECT_FALSE(testing_views::GrabToPng(window, "assistant-step-" + std::to_string(step)).empty());
        // Stops short of the third press, which would end the assistant and take the window with
        // it.
        if (step < 3)
            Press(assistant->GetNextButton());
    }
    Press(assistant->GetQuitButton());
    ASSERT_TRUE(outcome.gone);

    // The palette belongs to the whole application, so the original is kept to be put back for the
    // tests that follow.
    const QPalette original = QApplication::palette();
    QPalette dark = original;
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    QApplication::setPalette(dark);
    // Called after the palette has changed and before the assistant is built, so that it is
    // created in dark appearance.
    platform::UpdateDarkMode();
    outcome = Outcome{};
    Start();
    window = assistant->GetWindow()->GetNSWindow()->GetWidget();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    testing_views::ProcessEvents();
    EXPECT_FALSE(testing_views::GrabToPng(window, "assistant-step-1-dark").empty());
    std::vector<QLabel*> labels{static_cast<QLabel*>(testing_forms::WidgetOf(*assistant->GetTitleLine())),
                                static_cast<QLabel*>(testing_forms::WidgetOf(*assistant->GetCurrentPanel()->GetHeading()))};
    // The dark palette's text colour is a light grey, so black shows that these labels set a
    // colour of their own and do not inherit it.
    for (QLabel* label : labels)
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::black)) << label->text().toStdString();
    Press(assistant->GetQuitButton());
    QApplication::setPalette(original);
    platform::UpdateDarkMode();
}

// The modal run, ended by a click on "Quitter" or by Escape.
TEST_F(AssistantFormTest, TheModalRunEndsWithQuitterOrEscape) {
    const std::vector<std::pair<const char*, std::function<void(QWidget*)>>> ways = {
        {"Quitter",
         [](QWidget* modal) {
             // The click is queued and not called directly: it runs from the event loop once this
             // walk over the children is over, so the window is not closed underneath it.
             for (QAbstractButton* button : modal->findChildren<QAbstractButton*>())
                 if (button->text() == "Quitter")
                     QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
         }},
        {"Escape", [](QWidget* modal) { testing_views::PressKey(modal, Qt::Key_Escape); }},
    };
    for (const auto& [what, act] : ways) {
        outcome = Outcome{};
        Start(true);
        QWidget* window = assistant->GetWindow()->GetNSWindow()->GetWidget();
        // Set when the modal widget handed to the driver is the assistant's own window, which
        // rules out that another dialog was acted on.
        bool saw = false;
        testing_views::ModalDriver driver([&](QWidget* modal) {
            saw = modal == window;
            act(modal);
        });
        // Gives the run at most 60 turns of 50 ms, 3 seconds in all, and stops as soon as the
        // assistant is gone. A run that never ends then fails the checks below and does not hang.
        for (int i = 0; i < 60 && !outcome.gone; ++i)
            platform::RunEventLoopFor(std::chrono::milliseconds(50));
        EXPECT_TRUE(saw) << what;
        EXPECT_TRUE(outcome.gone) << what;
        EXPECT_FALSE(outcome.success) << what;
        EXPECT_FALSE(platform::IsModalSessionRunning()) << what;
    }
}

}  // namespace

}  // namespace assistant_form_test
