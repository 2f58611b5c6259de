/*
 * Builds dialogs from their definitions and checks where items land, how a run waits and ends, how
 * focus moves, and where windows stand. A test first queues the expected dialog and the user's
 * actions in ScriptedPrompts, then constructs the CPDialog. WaitForAction answers an item number
 * and HandleAction decides whether that item ends the dialog, validating the items when it
 * confirms. The prompt service is shared by the whole process: two tests replace it and put the
 * former one back at their end.
 */
#include "framework/dialogs/CPDialog.h"

#include "framework/dialogs/CPDialogItem.h"
#include "framework/dialogs/CPPrintDialog.h"
#include "framework/foundation/core/CPException.h"
#include "tests/framework/dialogs/DialogTesting.h"
#include "tests/testing/ScriptedPrompts.h"
#include "tests/testing/TraceCapture.h"
#include "tests/testing/ViewTesting.h"

#include "platform/dialogs/PromptService.h"
#include "platform/dialogs/QtPromptService.h"
#include "platform/time/Timer.h"
#include "platform/views/PlatformView.h"
#include "platform/views/PlatformWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

using namespace dialog_testing;
using testing_prompts::ScriptedPrompts;

namespace {

// The place expected for one item in window coordinates, already scaled. The index -1 is the label
// that loading makes for the titled pop-up 1.
struct Placed {
    std::int16_t index;
    std::int16_t type;  // 0: no platform item
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t right = 0;
    std::int16_t bottom = -1;  // -1: the port may force the height
};

// A definition to load and the items expected from it; items that do not matter to a case are left
// out of placed.
struct LoadingCase {
    const char* name;
    bool convert;
    std::vector<DialogItemDefinition> items;
    std::vector<Placed> placed;
};

// Opens a page of a tab view. The offsets are added to the coordinates of the items that follow,
// before scaling.
DialogItemDefinition TabBegin(std::int16_t hOffset, std::int16_t vOffset) {
    DialogItemDefinition item{0, kItemTypeTabItemBegin};
    item.title = "Page";
    item.hOffset = hOffset;
    item.vOffset = vOffset;
    return item;
}

DialogItemDefinition TabEnd(std::int16_t index, std::int16_t tab) {
    DialogItemDefinition item{index, kItemTypeTabItemEnd};
    item.tab = tab;
    return item;
}

// The offset is where the pop-up starts when it has a title. It counts from the window's left and
// not from the item's: 100 becomes 110, while the item's own left edge, 20, becomes 22 and starts
// the label.
DialogItemDefinition PopUp(const char* title, std::int16_t offset) {
    DialogItemDefinition item{1, kItemTypePopUpItem, 20, 30, 200, 20, title};
    item.offset = offset;
    return item;
}

TEST(CPDialogLoading, ItemsArePlacedAsTheirDefinitionSays) {
    // Edges are scaled by 1.1 across and 1.2 down, then truncated: left 125 and width 18 give 137
    // and 157, from 137.5 and 157.3. A field ending at 120 merges with an arrow at 125, and the
    // combo runs from the field's left edge to the arrow's right one, 22 to 157; at 130 the arrow
    // stays apart. On the tab page, top 82 with offset -62 is 20, scaled to 24.
    const LoadingCase cases[] = {
        {"with convert a field and its arrow become one combo box",
         true,
         {{1, kItemTypeEditText, 20, 40, 100, 16}, {2, kItemTypeUserItem, 125, 41, 18, 16}},
         {{1, kItemTypeComboItem, 22, 48, 157}, {2, 0}}},
        {"an arrow ten points away stays apart",
         true,
         {{1, kItemTypeEditText, 20, 40, 100, 16}, {2, kItemTypeUserItem, 130, 41, 18, 16}},
         {{1, kItemTypeEditText, 22, 48, 132}, {2, kItemTypeUserItem, 143, 49, 162, 68}}},
        {"without convert nothing merges",
         false,
         {{1, kItemTypeEditText, 20, 40, 100, 16}, {2, kItemTypeUserItem, 125, 41, 18, 16}},
         {{1, kItemTypeEditText, 22, 48, 132}, {2, kItemTypeUserItem, 137, 49, 157, 68}}},
        {"a field in last position never merges",
         true,
         {{1, kItemTypeUserItem, 125, 41, 18, 16}, {2, kItemTypeEditText, 20, 40, 100, 16}},
         {{2, kItemTypeEditText, 22, 48, 132}}},
        {"an item of a tab page is shifted by the page's offsets",
         true,
         {{1, kItemTypeTabView, 10, 10, 300, 200}, TabBegin(0, -62), {2, kItemTypeUserItem, 20, 82, 50, 20},
          TabEnd(3, 1)},
         {{2, kItemTypeUserItem, 22, 24, 77, 48}, {3, kItemTypeTabItemEnd}}},
        {"a rectangle is scaled and truncated",
         true,
         {{1, kItemTypeUserItem, 10, 40, 496, 220}},
         {{1, kItemTypeUserItem, 11, 48, 556, 312}}},
        {"a titled pop-up gets its label",
         true,
         {PopUp("Sélections", 100)},
         {{-1, kItemTypeStaticText, 22, 36, 110}, {1, kItemTypePopUpItem, 110, 36, 242}}},
        {"an untitled pop-up covers its rectangle",
         true,
         {PopUp(nullptr, 100)},
         {{-1, 0}, {1, kItemTypePopUpItem, 22, 36, 242}}},
        {"pictures, icons, markers and unknown kinds load nothing",
         true,
         {{1, kItemTypePicture, 0, 0, 10, 10},
          {2, kItemTypeIcon, 0, 0, 10, 10},
          {3, kItemTypeTabItemBegin, 0, 0, 10, 10},
          {4, kItemTypeBoxItemBegin, 0, 0, 10, 10},
          {5, kItemTypeBoxItemEnd, 0, 0, 10, 10},
          {6, 0, 0, 0, 10, 10},
          {7, 23, 0, 0, 10, 10}},
         {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}}},
        {"the items of a box keep their own coordinates in its content",
         true,
         {{1, kItemTypeBoxItem, 100, 100, 200, 100},
          {0, kItemTypeBoxItemBegin},
          {2, kItemTypeUserItem, 5, 5, 20, 20},
          {0, kItemTypeBoxItemEnd},
          {3, kItemTypeUserItem, 5, 5, 20, 20}},
         {{1, kItemTypeBoxItem, 110, 120, 330, 240}, {2, kItemTypeUserItem, 5, 6, 27, 30},
          {3, kItemTypeUserItem, 5, 6, 27, 30}}},
    };
    for (const LoadingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Registers the case's items under the test dialog's id. It has to come before the
        // CPDialog, which loads them when it is constructed.
        TestDefinition definition(c.items, c.convert);
        ScriptedPrompts prompts;
        prompts.ExpectDialog(kTestDialog);
        CPDialog dialog(kTestDialog, nullptr, 1, -1);
        for (const Placed& p : c.placed) {
            platform::CocoaDialogItem* item = dialog.GetPlatformItem(p.index);
            // Here the absence is the result: the item was merged into its neighbour or is of a
            // kind that loads nothing.
            if (p.type == 0) {
                EXPECT_EQ(item, nullptr) << "item " << p.index;
                continue;
            }
            // A missing item ends the whole test, as the lines below use the pointer.
            ASSERT_NE(item, nullptr) << "item " << p.index;
            EXPECT_EQ(item->GetType(), p.type) << "item " << p.index;
            // The end of a tab page has an item but no rectangle worth comparing.
            if (p.type == kItemTypeTabItemEnd) continue;
            const Rect r = PlatformRect(dialog, p.index);
            EXPECT_EQ(r.left, p.left) << "item " << p.index;
            EXPECT_EQ(r.right, p.right) << "item " << p.index;
            if (p.bottom != -1) {
                EXPECT_EQ(r.top, p.top) << "item " << p.index;
                EXPECT_EQ(r.bottom, p.bottom) << "item " << p.index;
            } else {
                // The port centres a control of its own height on the rectangle.
                EXPECT_NEAR(r.top, p.top, 2) << "item " << p.index;
            }
        }
    }
}

TEST(CPDialogLoading, NestingFaultsAreTracedAndLoadingGoesOn) {
    // The first two entries open a page and a box with nothing around them, and the second
    // TabBegin opens a page inside an open one. Items 2 and 3 follow these faults to show that
    // loading goes on.
    TestDefinition definition({{0, kItemTypeTabItemBegin},
                               {0, kItemTypeBoxItemBegin},
                               {1, kItemTypeTabView, 0, 0, 100, 100},
                               TabBegin(0, 0),
                               TabBegin(0, 0),
                               {2, kItemTypeUserItem, 5, 5, 20, 20},
                               TabEnd(3, 1)},
                              true, 3);
    ScriptedPrompts prompts;
    prompts.ExpectDialog(kTestDialog);
    // The faults are reported while the dialog is being constructed, so capturing has to start
    // before that.
    testing_trace::TraceCapture captured;
    std::optional<CPDialog> dialog;
    dialog.emplace(kTestDialog, nullptr, 1, -1);
    const std::string traces = captured.Text();
    EXPECT_NE(traces.find("CocoaDialogItem kItemTypeTabItemBegin error = no tab"), std::string::npos);
    EXPECT_NE(traces.find("CocoaDialogItem kItemTypeBoxItemBegin error = no box"), std::string::npos);
    EXPECT_NE(traces.find("CocoaDialogItem kItemTypeTabItemBegin error = already in tab item"), std::string::npos);
    EXPECT_NE(traces.find("LoadCocoaDialogItem index=2, type=kItemTypeUserItem title="), std::string::npos);
    ASSERT_NE(dialog->GetPlatformItem(2), nullptr);
    EXPECT_NE(dialog->GetPlatformItem(3), nullptr);
}

// The items stand at rectangles scaled by 1.1 and 1.2: the window keeps the definition's size
// where they fit in it, and grows to hold them where they reach further, 10 points beyond.
TEST(CPDialogLoading, TheWindowHoldsItsScaledItems) {
    struct Case {
        std::int32_t id;
        std::int16_t width;
        std::int16_t height;
    };
    // 960 (551 x 392) holds its items, which end at 539 and 362; 962 (505 x 254) does not: its
    // "Imprimer" ends at 539 and 297.
    for (const Case c : {Case{960, 551, 392}, Case{962, 549, 307}}) {
        SCOPED_TRACE(c.id);
        ScriptedPrompts prompts;
        prompts.ExpectDialog(c.id);
        CPDialog dialog(c.id, nullptr, 1, 2);
        std::int16_t width;
        std::int16_t height;
        dialog.GetSize(width, height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
    ScriptedPrompts prompts;
    prompts.ExpectDialog(960);
    CPDialog dialog(960, nullptr, 1, 2);
    Str255 title;
    dialog.GetTitle(title);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(title + 1), title[0]), "Export");
}

TEST(CPDialogLoading, NoWindowShowsTheResourceNameOfItsDefinition) {
    int keyed = 0;
    // Goes through the whole range of ids and skips those without a definition, so a dialog added
    // later is checked without being named here.
    for (std::int32_t id = 0; id < 5000; ++id) {
        const DialogDefinition* definition = GetDialogDefinition(id);
        if (definition == nullptr) continue;
        SCOPED_TRACE(id);
        ScriptedPrompts prompts;
        prompts.ExpectDialog(id);
        CPDialog dialog(id, nullptr, 1, 2);
        Str255 title;
        dialog.GetTitle(title);
        const std::string shown(reinterpret_cast<const char*>(title + 1), title[0]);
        EXPECT_EQ(shown.find(':'), std::string::npos) << shown;
        // A colon in the definition's title marks a resource name, which is not meant for the
        // user; such windows get one fixed title instead. Other titles need only be present.
        if (std::strchr(definition->title, ':') != nullptr) {
            ++keyed;
            EXPECT_EQ(shown, "Quillora");
        } else {
            EXPECT_FALSE(shown.empty());
        }
    }
    // Guards the loop itself: if no definition had such a title any more, the branch above would
    // pass without having checked anything.
    EXPECT_GT(keyed, 10);
    // A caller's title still wins.
    ScriptedPrompts prompts;
    prompts.ExpectDialog(1502);
    // \x06 is the length byte of a Pascal string. The literal is split after it because the next
    // letter is a hexadecimal digit and would join the escape.
    CPDialog dialog(1502, reinterpret_cast<ConstStringPtr>("\x06" "Dupont"), 1, 2);
    Str255 title;
    dialog.GetTitle(title);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(title + 1), title[0]), "Dupont");
}

TEST(CPDialogLoading, TitlesReachTheItemsInMacRomanWithTheirEllipsis) {
    TestDefinition definition({{1, kItemTypeButton, 10, 10, 150, 20, "Placement ou emprunt…"},
                               {2, kItemTypeStaticText, 10, 40, 150, 16, "Opération"}},
                              false);
    ScriptedPrompts prompts;
    prompts.ExpectDialog(kTestDialog);
    CPDialog dialog(kTestDialog, nullptr, 1, 2);
    Str255 text;
    dialog.GetPlatformItem(1)->GetTitle(text);
    // The definition is written in UTF-8, where the ellipsis takes three bytes. In Mac Roman it is
    // the single byte C9, and é is 8E. Byte 0 of the title holds its length.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text + 1), text[0]), "Placement ou emprunt\xC9");
    dialog.GetPlatformItem(2)->GetTitle(text);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text + 1), text[0]), "Op\x8Eration");
}

TEST(CPDialogLoading, AnUnknownIdGivesAnEmptyDialog) {
    ScriptedPrompts prompts;
    prompts.ExpectDialog(4321);
    CPDialog dialog(4321, nullptr, 1, 2);
    // An id without a definition is no error by itself: the dialog exists with no items and zero
    // scales. The exception comes when an item tries to register on it.
    EXPECT_EQ(dialog.GetItemCount(), 0);
    EXPECT_EQ(dialog.GetHScale(), 0.0);
    EXPECT_EQ(dialog.GetVScale(), 0.0);
    std::int16_t width;
    std::int16_t height;
    dialog.GetSize(width, height);
    // As small as the platform makes a window.
    EXPECT_LE(width, 4);
    EXPECT_LE(height, 4);
    // Caught by hand instead of with EXPECT_THROW, so that the code can be compared too.
    try {
        CPDialogItem item(&dialog, 1);
        ADD_FAILURE() << "registered on an empty dialog";
    } catch (const CPException& e) {
        EXPECT_EQ(e.GetCode(), 7);
    }
}

// An item whose validation and key filter the test sets.
class ScriptedItem : public CPDialogItem {
public:
    ScriptedItem(CPDialog* dialog, std::int16_t index) : CPDialogItem(dialog, index) {}

    // Counts its calls and refuses while a refusal is set, writing it as a Pascal string: the
    // length, then the bytes. The length has to fit in one byte, so a refusal may have at most 255
    // characters.
    bool Validate(StringPtr message) override {
        ++validations;
        if (!refusal) return true;
        message[0] = static_cast<unsigned char>(refusal->size());
        std::memcpy(message + 1, refusal->data(), refusal->size());
        return false;
    }
    bool KeyPressed(std::uint16_t, unsigned char) override {
        if (onKey) onKey();
        return true;
    }

    int validations = 0;
    // Optional, because an empty text is still a refusal: no value accepts the item, "" refuses it
    // without a message.
    std::optional<std::string> refusal;
    // Runs in the middle of the key's handling, which lets a test open another dialog while the
    // first is still waiting.
    std::function<void()> onKey;
};

// The item's widget may be the line edit itself or may contain one. The "(no field)" answer keeps
// a missing field from looking like an empty selection.
QString SelectedText(const CPDialog& dialog, std::int16_t index) {
    QWidget* widget = dialog.GetItemView(index)->GetWidget();
    auto* field = qobject_cast<QLineEdit*>(widget);
    if (field == nullptr) field = widget->findChild<QLineEdit*>();
    return field != nullptr ? field->selectedText() : QString("(no field)");
}

TEST(CPDialogWait, ReturnValidatesAndEscapeDoesNot) {
    ScriptedPrompts prompts;
    // Two runs are queued in one chain, one for each turn of the loop: Return for the first
    // dialog, Escape for the second.
    prompts.ExpectDialog(901).PressReturn().ExpectDialog(901).PressEscape();
    for (const std::int16_t expected : {1, 2}) {
        CPDialog dialog(901, nullptr, 1, 2);
        // Attached to the dialog's field so that a confirming run has something to validate. Its
        // counter shows that item 1 validates once and item 2 not at all.
        ScriptedItem field(&dialog, 4);
        dialog.Show();
        EXPECT_EQ(RunDialog(dialog), expected);
        EXPECT_EQ(field.validations, expected == 1 ? 1 : 0);
    }
}

TEST(CPDialogWait, APlainButtonComesBackToTheCaller) {
    ScriptedPrompts prompts;
    prompts.ExpectDialog(908).Click(4).PressEscape();
    CPDialog dialog(908, nullptr, 1, 2);
    // The first wait answers the button's own number. HandleAction then says that the dialog goes
    // on, and the queued Escape ends it in the second run.
    const std::int16_t item = dialog.WaitForAction();
    EXPECT_EQ(item, 4);
    EXPECT_FALSE(dialog.HandleAction(item));
    EXPECT_EQ(RunDialog(dialog), 2);
}

TEST(CPDialogWait, ARefusedItemShowsItsMessageAndSelectsItsText) {
    // The empty message is a case of its own: the alert must appear for it as well.
    for (const std::string message : {"Montant invalide", ""}) {
        SCOPED_TRACE(message);
        ScriptedPrompts prompts;
        // Queued in the order things happen: the typed text, the Return that starts validation,
        // the alert that validation brings up, and an Escape for the run after it.
        prompts.ExpectDialog(901).Type(4, "12").PressReturn().ExpectAlert(message).PressEscape();
        CPDialog dialog(901, nullptr, 1, 2);
        ScriptedItem field(&dialog, 4);
        field.refusal = message;
        EXPECT_EQ(dialog.WaitForAction(), 4);
        EXPECT_FALSE(dialog.HandleAction(4));
        EXPECT_EQ(dialog.WaitForAction(), 1);
        // Item 1 would end the dialog, but the field refuses. The alert is shown inside this call,
        // false keeps the dialog open, and the refused text is left selected for retyping.
        EXPECT_FALSE(dialog.HandleAction(1));
        EXPECT_EQ(SelectedText(dialog, 4), "12");
        // Escape still leaves although the field goes on refusing, since cancelling does not
        // validate.
        EXPECT_EQ(RunDialog(dialog), 2);
    }
}

// A dialog opened during another's run (a chooser an item opens) runs its own wait inside: the
// click that then ends the first run is still that dialog's action, not lost as -1.
TEST(CPDialogWait, AClickAfterADialogRunDuringTheWaitComesBack) {
    ScriptedPrompts prompts;
    std::int16_t chosen = 0;
    // The first dialog's wait runs the Look step, which opens 901 inside it. The Escape belongs to
    // that inner dialog, and the click after it goes to 908 again.
    prompts.ExpectDialog(908)
        .Look([&](platform::DialogPort&) {
            CPDialog chooser(901, nullptr, 1, 2);
            chosen = chooser.WaitForAction();
        })
        .ExpectDialog(901)
        .PressEscape()
        .Click(4);
    CPDialog dialog(908, nullptr, 1, 2);
    // The inner wait ended with 2. The outer one has to answer its own click, 4.
    EXPECT_EQ(dialog.WaitForAction(), 4);
    EXPECT_EQ(chosen, 2);
}

TEST(CPDialogWait, APendingItemComesBackFromTheNextWaitWithItsTextSelected) {
    ScriptedPrompts prompts;
    // The click on 3 stays queued. It is there to show that the next wait does not take it while
    // an item is pending.
    prompts.ExpectDialog(901).Type(4, "abc").Click(3);
    CPDialog dialog(901, nullptr, 1, 2);
    EXPECT_EQ(dialog.WaitForAction(), 4);
    EXPECT_EQ(SelectedText(dialog, 4), "");
    // Leaves item 4 pending. The next wait answers it ahead of the queued click, clears it, which
    // GetStopItem then shows as -1, and selects the field's text.
    dialog.StopModal(4);
    EXPECT_EQ(dialog.GetStopItem(), 4);
    EXPECT_EQ(dialog.WaitForAction(), 4);
    EXPECT_EQ(dialog.GetStopItem(), -1);
    EXPECT_EQ(SelectedText(dialog, 4), "abc");
}

TEST(CPDialogWait, AWaitDuringWhichAnotherDialogWaitedAnswersItsOwnAction) {
    ScriptedPrompts prompts;
    // The first key opens alert 900 from the field's own key handling; Return ends that alert. The
    // second key is then meant for the first dialog again.
    prompts.ExpectDialog(901).Type(4, "x").ExpectDialog(900).PressReturn().Type(4, "y");
    CPDialog dialog(901, nullptr, 1, 2);
    ScriptedItem field(&dialog, 4);
    field.onKey = [&field] {
        field.onKey = nullptr;
        CPDialog alert(900, nullptr, 1, -1);
        EXPECT_EQ(alert.WaitForAction(), 1);
    };
    // The alert's answer, 1, must not leak into this wait, which began before the alert and ends
    // after it.
    EXPECT_EQ(dialog.WaitForAction(), 4) << "the key typed in the field, whose alert came and went";
    EXPECT_EQ(dialog.WaitForAction(), 4);
}

TEST(CPDialogFocus, TheSearchWrapsBothWaysAndNeverAnswersItsStart) {
    ScriptedPrompts prompts;
    prompts.ExpectDialog(901);
    CPDialog dialog(901, nullptr, 1, 2);
    std::int16_t index = 4;  // the only field
    // With a single place to stop, the search comes round to its start, answers false and leaves
    // the index as it was.
    EXPECT_FALSE(dialog.FindNextFocusItem(index, false));
    EXPECT_FALSE(dialog.FindNextFocusItem(index, true));
    EXPECT_EQ(index, 4);

    // Makes item 2 a second place for the focus, so the stops are 2 and 4.
    CPDialogColorSelectorItem focusable(&dialog, 2, RGBColor{});
    struct Case {
        std::int16_t start;
        bool backward;
        std::int16_t found;
    };
    // From 4 both directions lead to 2 and from 2 both lead to 4, one of them each time by
    // wrapping. The starts 5 and 1 are not stops themselves: forward from 5 wraps to 2, backward
    // from 1 wraps to 4.
    for (const Case c : {Case{4, false, 2}, Case{4, true, 2}, Case{2, false, 4}, Case{2, true, 4}, Case{5, false, 2},
                         Case{1, true, 4}}) {
        // A copy, because the search writes the item it finds into its argument.
        std::int16_t i = c.start;
        EXPECT_TRUE(dialog.FindNextFocusItem(i, c.backward)) << c.start;
        EXPECT_EQ(i, c.found) << c.start << (c.backward ? " backward" : " forward");
    }
}

TEST(CPDialogWindow, APositionVariableIsCentredThenStoredAlsoWhenAnExceptionPasses) {
    ScriptedPrompts prompts;
    prompts.ExpectDialog(900);
    CPDialog dialog(900, nullptr, 1, -1);
    // A position packs two 16-bit coordinates in one number, here 120 in the upper half and 80 in
    // the lower.
    dialog.SetPosition(std::uint32_t{120} << 16 | 80);
    EXPECT_EQ(dialog.GetPosition(), std::uint32_t{120} << 16 | 80);

    // Centres once to learn the expected position, then moves the window to 0, so that the
    // centring below has a visible effect.
    dialog.GetController()->Center();
    const std::uint32_t centred = dialog.GetPosition();
    dialog.SetPosition(0);
    // With all bits set the variable holds no position yet, and the owner centres the dialog
    // instead of moving it there.
    std::uint32_t position = 0xFFFFFFFF;
    try {
        CPStackDialogPos owner(&dialog, &position);
        EXPECT_EQ(dialog.GetPosition(), centred);
        // Leaves the block by an exception, so the position can only be stored by the owner's
        // destructor while the stack unwinds.
        throw CPException::FromCode(1);
    } catch (const CPException&) {
    }
    EXPECT_EQ(position, centred);
}

TEST(CPDialogWindow, AStackDialogRefusesNone) {
    try {
        // Refusing a null dialog at construction means that a caller holding a stack dialog has a
        // real one.
        CPStackDialog owner(nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const CPException& e) {
        EXPECT_EQ(e.GetCode(), 2);
    }
}

TEST(CPDialogScript, AnUnexpectedDialogOrAWaitWithoutActionFailsTheTest) {
    // Passes only if the block reports exactly one non-fatal failure containing this text, which
    // is how the script's own checks are tested here.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompts prompts;
            CPDialog dialog(900, nullptr, 1, -1);
        },
        "Unexpected dialog \"900\"");
    // The dialog is expected this time but has no action queued. The wait must throw as well as
    // report, since simply returning could leave a caller's loop turning for ever.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompts prompts;
            prompts.ExpectDialog(900);
            CPDialog dialog(900, nullptr, 1, -1);
            EXPECT_THROW(dialog.WaitForAction(), std::runtime_error);
        },
        "Dialog 900 waits with no action left");
}

// The caller's loop, given a few turns: the last item, or 0 when the dialog had not ended.
std::int16_t RunAFewTurns(CPDialog& dialog) {
    // The bound keeps a dialog that never ends from hanging the test. 0 is free to mean "not
    // ended" as items are numbered from 1.
    for (int turn = 0; turn < 10; ++turn) {
        const std::int16_t item = dialog.WaitForAction();
        if (dialog.HandleAction(item)) return item;
    }
    return 0;
}

// Nobody can act on a dialog without a panel (a run without a user): it ends at once, cancelled.
TEST(CPDialogScript, ADialogWithoutAPanelEndsAtOnceCancelled) {
    // Without a service no panel can be made. The call hands back the service it replaces, which
    // is kept to be put back below.
    platform::PromptService* const scripted = platform::SetPromptService(nullptr);
    {
        // The dialog lives in an inner block so that it is gone before the former service returns.
        CPDialog dialog(901, nullptr, 1, 2);
        EXPECT_EQ(dialog.GetController(), nullptr);
        EXPECT_EQ(RunAFewTurns(dialog), 2);
        EXPECT_EQ(RunAFewTurns(dialog), 2) << "and again";
    }
    platform::SetPromptService(scripted);
}

// The scripted prompts make no panel for a dialog they did not expect: one failure, and the
// caller's loop ends.
TEST(CPDialogScript, AnUnexpectedDialogFailsTheTestOnceAndEnds) {
    // Declared outside the macro so that the answer can be checked after the expected failure was
    // recorded.
    std::int16_t item = 0;
    // Exactly one failure is accepted, so the turns of the loop must not report the missing panel
    // again.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompts prompts;
            CPDialog dialog(900, nullptr, 1, -1);
            item = RunAFewTurns(dialog);
        },
        "Unexpected dialog \"900\"");
    // 2 comes back although this dialog was built with -1 where others pass their cancel item.
    EXPECT_EQ(item, 2);
}

// An item's widget where its definition puts it, in the port's scale (wider and taller than the
// definition's points).
void ExpectWhereTheDefinitionPutsIt(const platform::PlatformView& view, const DialogItemDefinition& item) {
    const platform::ViewRect frame = view.GetFrame();
    // The scales are floats widened to double. 1.1f is a little over 1.1, so a whole product such
    // as 20 * 1.1 cannot fall just below 22 and be truncated to 21.
    const auto h = [](int v) { return static_cast<int>(v * static_cast<double>(1.1f)); };
    const auto v = [](int v) { return static_cast<int>(v * static_cast<double>(1.2f)); };
    EXPECT_EQ(static_cast<int>(frame.x), h(item.left)) << item.index;
    EXPECT_NEAR(frame.y, v(item.top), 2) << item.index;
    // The width is the difference of two truncated edges, not a scaled width. A left of 125 and a
    // width of 18 give 157 - 137 = 20, while 18 scaled alone would give 19.
    EXPECT_EQ(static_cast<int>(frame.width), h(item.left + item.width) - h(item.left)) << item.index;
}

// The port's panels, offscreen, with their items where the definitions put them, every one of
// them inside the window.
TEST(CPDialogPictures, StandardPanelsMatchTheirDefinitions) {
    for (const std::int32_t id : {900, 901, 906, 960, 962}) {
        SCOPED_TRACE(id);
        ScriptedPrompts prompts;
        prompts.ExpectDialog(id);
        CPDialog dialog(id, nullptr, 1, 2);
        dialog.Show();
        // Lets the panel finish its layout before frames are read and the picture is taken.
        testing_views::ProcessEvents();
        const DialogDefinition* definition = GetDialogDefinition(id);
        for (const DialogItemDefinition& item : definition->items) {
            // Pictures of icons and items without a type have no widget to measure.
            if (item.type == kItemTypeIcon || item.type == 0) continue;
            platform::PlatformView* view = dialog.GetItemView(item.index);
            ASSERT_NE(view, nullptr) << item.index;
            ExpectWhereTheDefinitionPutsIt(*view, item);
        }
        QWidget* panel = dialog.GetController()->DialogPanel()->GetWidget();
        // Compared with an empty list instead of a count, so that a failure names the widgets that
        // stick out.
        EXPECT_EQ(testing_views::WidgetsOutside(panel), std::vector<std::string>{});
        const std::string path = testing_views::GrabToPng(panel, "dialog-" + std::to_string(id));
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
    }
}

// The eight definitions whose items the table once left out, each shown on the desktop's own
// panel: its items where the definition puts them, inside the window; Return confirms one with a
// default button, Escape leaves every one, from the item that has the keyboard.
TEST(CPDialogPictures, TheSmallStandardPanelsShowTheirItemsAndAnswerTheirKeys) {
    // Qt widgets need an application object, so this comes before the service that makes panels
    // from them.
    platform::EnsureApplication();
    platform::QtPromptService desktop;
    // From here dialogs get real Qt panels and nothing is scripted, so keys have to reach them as
    // events. The former service is kept for the end.
    platform::PromptService* scripted = platform::SetPromptService(&desktop);
    // The keys a run gets from the item that has the keyboard (the panel when none has), and the
    // run's answer; a run nothing stops is stopped and answers -99.
    const auto press = [](CPDialog& dialog, Qt::Key key) {
        // WaitForAction blocks in an event loop. Should the key end nothing, the timer stops the
        // run after three seconds with -99, which no item answers.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&dialog] { dialog.GetController()->StopRun(-99); });
        guard.start(3000);
        QWidget* panel = dialog.GetController()->DialogPanel()->GetWidget();
        // Posted and not sent at once, because the key has to arrive while the wait below is
        // running.
        QTimer::singleShot(0, [panel, key] {
            // Keys go to the focused widget, as they do on a desktop, but only if it belongs to
            // this panel; otherwise the panel itself gets them.
            QWidget* keys = QApplication::focusWidget();
            QTest::keyClick(keys != nullptr && keys->window() == panel ? keys : panel, key);
        });
        // A field the window system gives the keyboard to as the panel shows reports its entry
        // first.
        std::int16_t answer = dialog.WaitForAction();
        // Numbers above 2 are reports from a field and are skipped, up to three of them. 1, 2 and
        // the guard's -99 end the loop.
        for (int turn = 0; turn < 3 && answer > 2; ++turn)
            answer = dialog.WaitForAction();
        return answer;
    };
    const struct {
        std::int32_t id;
        int built;  // items with a widget: pictures and icons have none
        bool confirms;
    } cases[] = {{902, 3, true}, {903, 2, true}, {904, 2, true}, {905, 4, true},
                 {909, 1, false}, {910, 2, true}, {1041, 1, false}, {1208, 8, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        CPDialog dialog(c.id, nullptr, 1, 2);
        dialog.Show();
        testing_views::ProcessEvents();
        int built = 0;
        // Items without a view are passed over here, so a widget that was not built would go
        // unnoticed; the count after the loop catches it.
        for (const DialogItemDefinition& item : GetDialogDefinition(c.id)->items) {
            platform::PlatformView* view = dialog.GetItemView(item.index);
            if (view == nullptr)
                continue;
            ++built;
            ExpectWhereTheDefinitionPutsIt(*view, item);
            // A password item must be a line edit that hides its text, which its position and size
            // would not reveal.
            if (item.type == kItemTypePasswordText) {
                auto* field = qobject_cast<QLineEdit*>(view->GetWidget());
                ASSERT_NE(field, nullptr);
                EXPECT_EQ(field->echoMode(), QLineEdit::Password);
            }
        }
        EXPECT_EQ(built, c.built);
        QWidget* panel = dialog.GetController()->DialogPanel()->GetWidget();
        EXPECT_EQ(testing_views::WidgetsOutside(panel), std::vector<std::string>{});
        EXPECT_FALSE(testing_views::GrabToPng(panel, "dialog-" + std::to_string(c.id)).empty());
        // The two dialogs marked false have no default button, so Return is not tried on them. For
        // the others it comes first: the same dialog can be waited on again and then answers
        // Escape.
        if (c.confirms) {
            EXPECT_EQ(press(dialog, Qt::Key_Return), 1);
        }
        EXPECT_EQ(press(dialog, Qt::Key_Escape), 2);
    }
    platform::SetPromptService(scripted);
}

}  // namespace

namespace {

TEST(CPPrintDialogTest, RunsWithoutShowingAndNumbersItemsFromOne) {
    struct Case {
        // Held through the base class, so Run below goes to the version of the derived dialog.
        std::unique_ptr<CPPrintDialog> dialog;
        bool runs;
    };
    ScriptedPrompts prompts;
    // One expectation for each of the three dialogs constructed below; no actions are queued,
    // since Run must answer without waiting for a user.
    prompts.ExpectDialog(960).ExpectDialog(960).ExpectDialog(960);
    Case cases[] = {{std::make_unique<CPPrintDialog>(nullptr, 960, nullptr), false},
                    {std::make_unique<CPPageSetupDialog>(nullptr, 960, nullptr), false},
                    {std::make_unique<CPPrintJobDialog>(nullptr, 960, nullptr), true}};
    for (Case& c : cases) {
        // Only the print job dialog answers true; the print and page setup dialogs answer false.
        EXPECT_EQ(c.dialog->Run(), c.runs);
        // The item base is 0: the caller's item 1 is the dialog's 0, and back.
        EXPECT_EQ(c.dialog->GetDialogItem(1), 0);
        EXPECT_EQ(c.dialog->GetLocalItem(0), 1);
        EXPECT_EQ(c.dialog->GetDialogID(), 960);
    }
}

}  // namespace
