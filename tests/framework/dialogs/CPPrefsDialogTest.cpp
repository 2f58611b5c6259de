/*
 * Runs preference dialogs against scripted input and checks which panes they open and apply, what
 * number they hand back and what a failing pane does. PrefsTest holds the script, the dialog
 * definition and a count of alert sounds; a test builds a TestPrefsDialog, then RecordingPane
 * objects that join its list as they are constructed. Run reads the number of the pane to start on
 * and writes its result to the same variable. Other tests cover the item array alone, or show a
 * dialog and save its image.
 */
#include "framework/dialogs/CPPrefsDialog.h"

#include "framework/dialogs/CPDialogComboItem.h"
#include "framework/dialogs/CPDialogPopUpItem.h"
#include "framework/storage/store/CocoaResourceStorage.h"
#include "tests/framework/dialogs/DialogTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/ResourceSetDoubles.h"
#include "tests/testing/ScriptedPrompts.h"
#include "tests/testing/ViewTesting.h"

#include "platform/system/SystemInfo.h"
#include "platform/views/DialogPort.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

// Its own namespace: the test program compiles its files together, and their local names meet.
namespace prefs_dialog_test {

using namespace dialog_testing;
using testing_prompts::ScriptedPrompts;
using testing_pstring::Bytes;
using testing_pstring::P;

namespace {

std::string Title(const CPPrefsItem& item) { return Bytes(item.title); }

// Indexes count from 1, so 0 is free to mean that no item was found. Two items share the number 7:
// the search returns the first, at index 2, while index 3 still gives 7 for the second.
TEST(CPPrefsItemArray, NumbersByIndexAndIndexesByNumber) {
    CPPrefsItemArray items;
    EXPECT_EQ(items.FindItemNumber(3), 0u);
    EXPECT_EQ(items.GetItemNumber(1), 0);
    items.AddItem(CPPrefsItem(-4, P("Tiers")));
    items.AddItem(CPPrefsItem(7, P("Articles")));
    items.AddItem(CPPrefsItem(7, P("TVA")));
    struct Case {
        std::int32_t index;
        std::int16_t number;
    };
    // 0, -1 and 4 lie outside the three items and give number 0, the same answer as an item
    // numbered 0 would give.
    for (const Case c : {Case{0, 0}, Case{-1, 0}, Case{4, 0}, Case{1, -4}, Case{3, 7}})
        EXPECT_EQ(items.GetItemNumber(c.index), c.number) << c.index;
    EXPECT_EQ(items.FindItemNumber(7), 2u);
    EXPECT_EQ(items.FindItemNumber(-4), 1u);

    // Case counts in this order: TVA precedes Tiers because 'V' sorts before 'i'. The number moves
    // with its title, so index 1 changes from -4 to 7.
    items.SortByTitle();
    std::vector<std::string> titles;
    for (std::uint32_t i = 1; i <= items.GetCount(); ++i) {
        CPPrefsItem item;
        items.GetItem(i, item);
        titles.push_back(Title(item));
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Articles", "TVA", "Tiers"}));
    EXPECT_EQ(items.GetItemNumber(1), 7);
    EXPECT_EQ(CPPrefsItem().number, 0);
    EXPECT_EQ(CPPrefsItem().pane, nullptr);
}

std::vector<DialogItemDefinition> PrefsItems() {
    return {{1, kItemTypeDefaultButton, 400, 300, 80, 20, "OK"},
            {2, kItemTypeCancelButton, 300, 300, 80, 20, "Annuler"},
            {3, kItemTypeButton, 150, 300, 80, 20, "Importer"},
            {4, kItemTypeButton, 50, 300, 80, 20, "Appliquer"},
            {5, kItemTypeStaticText, 150, 10, 330, 16, ""},
            {6, kItemTypeList, 10, 10, 120, 280},
            {7, kItemTypeUserItem, 150, 30, 330, 1}};
}

// A pane that tells what the dialog did with it.
class RecordingPane : public CPPrefsPane {
public:
    // The base constructor registers the pane with its owner, so in an unsorted dialog the order
    // of construction is the order of the rows. Titles are Mac Roman, where \x8E is "é"; the g
    // after it ends the hex escape, which a letter from a to f would have continued.
    RecordingPane(CPPrefsDialog* owner, std::int16_t number, const std::string& name)
        : CPPrefsPane(owner, number, P(name), 951, 0, P("R\x8Eglages " + name)) {}

    bool IsItem4Enabled() override { return item4; }
    // The count goes up before the throw, so an attempt that fails is still seen as one call.
    void ApplyChanges() override {
        ++applied;
        if (failsToApply) throw std::runtime_error("refus");
    }
    // Throws before the base class Run gets control, so a failing pane needs no scripted key to
    // end the dialog.
    std::int16_t Run(std::int16_t itemCount, bool flag) override {
        ++runs;
        if (fails) throw std::runtime_error("panne");
        return CPPrefsPane::Run(itemCount, flag);
    }

    bool item4 = false;
    bool fails = false;
    bool failsToApply = false;
    int runs = 0;
    int applied = 0;
};

class TestPrefsDialog : public CPPrefsDialog {
public:
    TestPrefsDialog(bool sorted, bool opens) : CPPrefsDialog(kTestDialog, nullptr, 0, sorted), mOpens(opens) {}
    // Replaces the base version without calling it. The name is noted before the answer, so
    // refused requests are listed as well; an answer of false makes Run return at once.
    bool OpenPane(CPPrefsPane* pane) override {
        shown.push_back(Bytes(ListName(pane)));
        return mOpens;
    }
    std::vector<std::string> shown;

private:
    static CPPString ListName(const CPPrefsPane* pane) {
        CPPString name;
        CPPrefsPane::GetTitle(pane, name.GetPtr());
        return name;
    }
    bool mOpens;
};

class PrefsTest : public ::testing::Test {
protected:
    // The sink captures this, so the destructor has to remove it; a later alert would otherwise
    // write to a fixture that is gone.
    PrefsTest() { platform::SetAlertSoundSink([this] { ++beeps; }); }
    ~PrefsTest() override { platform::SetAlertSoundSink(nullptr); }

    ScriptedPrompts prompts;
    TestDefinition definition{PrefsItems(), false};
    int beeps = 0;
};

// Run finds the first pane by its number, not its row: number 1 opens Zebra although sorting puts
// Alpha on top.
TEST_F(PrefsTest, SortedPanesAreListedByNameAndNamesAreCutTo31) {
    prompts.ExpectDialog(kTestDialog).PressEscape();
    TestPrefsDialog dialog(true, true);
    RecordingPane zebra(&dialog, 1, "Zebra");
    RecordingPane alpha(&dialog, 2, "Alpha");
    RecordingPane longName(&dialog, 3, std::string(40, 'x'));
    std::int16_t number = 1;
    dialog.Run(number, false);
    EXPECT_EQ(dialog.shown, (std::vector<std::string>{"Zebra"}));
    // The rows as the platform list asks for them when it draws them.
    platform::DialogClient& client = *dialog.GetController()->GetCPDialog();
    EXPECT_TRUE(client.IsTextList(6));
    Str255 row;
    client.GetRowText(6, 0, row);
    EXPECT_EQ(Bytes(row), "Alpha");
    client.GetRowText(6, 1, row);
    EXPECT_EQ(Bytes(row), "Zebra");
    client.GetRowText(6, 2, row);
    EXPECT_EQ(Bytes(row), std::string(31, 'x'));
    // GetPane counts from 1 in sorted order, whereas the rows above count from 0: pane 1 and row 0
    // are both Alpha.
    EXPECT_EQ(dialog.GetPane(1), &alpha);
    EXPECT_EQ(number, 1);
}

// OpenPane answers false, so the script needs no key to end the dialog. The number 4 belongs to a
// pane and is kept; 9 belongs to none and comes back as 0.
TEST_F(PrefsTest, WithoutOpeningAPaneRunReturnsAtOnce) {
    prompts.ExpectDialog(kTestDialog);
    TestPrefsDialog dialog(false, false);
    RecordingPane first(&dialog, 4, "Tiers");
    for (const std::int16_t given : {std::int16_t{4}, std::int16_t{9}}) {
        std::int16_t number = given;
        dialog.Run(number, false);
        EXPECT_EQ(number, given == 4 ? 4 : 0) << given;
    }
    EXPECT_EQ(first.runs, 0);
}

TEST_F(PrefsTest, ChoosingAnotherNameShowsThatPaneAndEmptySpaceKeepsTheCurrentOne) {
    // Row -1 is the click on empty space. It opens nothing, hence two names in shown and not
    // three, and row 1 is still the selected one afterwards.
    prompts.ExpectDialog(kTestDialog).SelectRow(6, 1).SelectRow(6, -1).PressReturn();
    TestPrefsDialog dialog(false, true);
    RecordingPane tiers(&dialog, 10, "Tiers");
    RecordingPane articles(&dialog, 20, "Articles");
    std::int16_t number = 10;
    dialog.Run(number, false);
    EXPECT_EQ(dialog.shown, (std::vector<std::string>{"Tiers", "Articles"}));
    EXPECT_EQ(number, 20);
    EXPECT_EQ(beeps, 1);
    std::int32_t row = -1;
    EXPECT_TRUE(dialog.GetList()->GetSelectedRow(row));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(dialog.GetCurrentPaneIndex(), -1);
}

TEST_F(PrefsTest, OKAppliesTheModifiedPanesAndCancelNone) {
    prompts.ExpectDialog(kTestDialog).PressReturn().ExpectDialog(kTestDialog).PressEscape();
    for (const bool ok : {true, false}) {
        TestPrefsDialog dialog(false, true);
        RecordingPane modified(&dialog, 1, "Un");
        RecordingPane untouched(&dialog, 2, "Deux");
        RecordingPane failing(&dialog, 3, "Trois");
        modified.SetModified(true);
        failing.SetModified(true);
        failing.failsToApply = true;
        std::int16_t number = 2;
        // Starts on the untouched pane, so the two modified ones are applied without having been
        // shown. The exception thrown by the failing one does not leave Run.
        dialog.Run(number, false);
        EXPECT_EQ(modified.applied, ok ? 1 : 0) << ok;
        EXPECT_EQ(untouched.applied, 0) << ok;
        EXPECT_EQ(failing.applied, ok ? 1 : 0) << ok;
        // The failing pane beeped once, on OK.
        EXPECT_EQ(beeps, 1) << ok;
    }
}

// Item 4 is enabled only if the pane allows it and has changes; either one alone leaves it
// disabled.
TEST_F(PrefsTest, ItemFourFollowsThePaneAndItsChanges) {
    struct Case {
        bool item4;
        bool modified;
    };
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}}) {
        prompts.ExpectDialog(kTestDialog).PressEscape();
        TestPrefsDialog dialog(false, true);
        RecordingPane pane(&dialog, 1, "Un");
        pane.item4 = c.item4;
        pane.SetModified(c.modified);
        std::int16_t number = 1;
        dialog.Run(number, false);
        EXPECT_EQ(dialog.GetPlatformItem(4)->IsEnabled(), c.item4 && c.modified) << c.item4 << c.modified;
        EXPECT_FALSE(dialog.GetPlatformItem(3)->IsEnabled());
    }
}

// Number 2 starts on the pane that throws. Run keeps the exception to itself, so the caller sees
// one beep, its own number and no current pane.
TEST_F(PrefsTest, APanesFailureEndsTheDialogWithABeepAndLeavesTheNumber) {
    prompts.ExpectDialog(kTestDialog);
    TestPrefsDialog dialog(false, true);
    RecordingPane first(&dialog, 1, "Un");
    RecordingPane second(&dialog, 2, "Deux");
    second.fails = true;
    std::int16_t number = 2;
    dialog.Run(number, false);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(number, 2);
    EXPECT_EQ(dialog.GetCurrentPaneIndex(), -1);
}

// The Qt panels, offscreen, for a person to look at.
TEST_F(PrefsTest, APreferencesDialogWithTwoPanesIsPaintedOffscreen) {
    prompts.ExpectDialog(kTestDialog);
    TestPrefsDialog dialog(false, true);
    RecordingPane tiers(&dialog, 10, "Tiers");
    RecordingPane articles(&dialog, 20, "Articles");
    dialog.SetPaneTitle(P("R\x8Eglages Tiers"));
    dialog.GetList()->SelectRow(0);
    dialog.Show();
    testing_views::ProcessEvents();
    QWidget* panel = dialog.GetController()->DialogPanel()->GetWidget();
    EXPECT_EQ(testing_views::WidgetsOutside(panel), std::vector<std::string>{});
    const std::string path = testing_views::GrabToPng(panel, "dialog-preferences");
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
}

TEST(CPDialogSetItems, APopUpAndAComboOverASetArePaintedOffscreen) {
    TestDefinition definition({{1, kItemTypeDefaultButton, 300, 120, 80, 20, "OK"},
                               {2, kItemTypeCancelButton, 200, 120, 80, 20, "Annuler"},
                               {3, kItemTypePopUpItem, 20, 20, 300, 20, "Cat\xC3\xA9gorie", 0, 0, 0, 100},
                               {4, kItemTypeComboItem, 20, 60, 300, 20}},
                              false);
    ScriptedPrompts prompts;
    prompts.ExpectDialog(kTestDialog);
    CPDialog dialog(kTestDialog, nullptr, 1, 2);
    CocoaResourceStorage storage{false};
    // Both items receive the address of this set, so it is declared before them and destroyed
    // after them. They start on the same entry, loyer.
    testing_sets::EditableSet set{&storage};
    const std::int16_t loyer = set.AddNamed("Loyer");
    set.AddNamed("Alimentation");
    CPResourceSetPopUpItem popUp(&dialog, 3, &set, 13, loyer, true, true, false, false, true);
    CPResourceSetComboItem combo(&dialog, 4, 0, 13, &set, loyer, false, false, false, false, nullptr);
    dialog.Show();
    testing_views::ProcessEvents();
    QWidget* panel = dialog.GetController()->DialogPanel()->GetWidget();
    EXPECT_EQ(testing_views::WidgetsOutside(panel), std::vector<std::string>{});
    const std::string path = testing_views::GrabToPng(panel, "dialog-set-items");
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
}

}  // namespace

}  // namespace prefs_dialog_test
