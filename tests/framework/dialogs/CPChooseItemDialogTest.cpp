// The choosers on dialogs 907 and 908, each run on the scripted dialogs: preselection, OK's
// state, Tab, double click, the edit buttons, months, variables and functions.

#include "framework/dialogs/CPChooseItemDialog.h"

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/describe/CPFormulaProviders.h"
#include "framework/storage/describe/CPVariablesProvider.h"
#include "framework/storage/store/CocoaResourceStorage.h"
#include "framework/dialogs/CPDialogGroupItem.h"
#include "framework/dialogs/CPDialogTextItem.h"
#include "tests/framework/dialogs/DialogTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/ResourceSetDoubles.h"
#include "tests/testing/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using testing_sets::EditableSet;
using testing_prompts::ScriptedPrompts;
using testing_pstring::Bytes;
using testing_pstring::P;

namespace {

// The list has the same item number in both dialogs, with or without the edit buttons.
constexpr std::int16_t kList = 3;

// Gives each test a fresh set of three records, added in the order in which the list shows them:
// Alpha is row 0, Beta row 1 and Gamma row 2.
class ChooserTest : public ::testing::Test {
protected:
    ChooserTest() {
        alpha = set.AddNamed("Alpha");
        beta = set.AddNamed("Beta");
        gamma = set.AddNamed("Gamma");
    }

    bool Enabled(const CPDialog& dialog, std::int16_t index) const {
        return dialog.GetPlatformItem(index)->IsEnabled();
    }

    // A script has to be queued before its dialog is constructed, so ExpectDialog comes first in
    // each test, even for a dialog that is never run.
    ScriptedPrompts prompts;
    CocoaResourceStorage storage{false};
    // Declared after the storage whose address it takes, so it is built after it and destroyed
    // before it.
    EditableSet set{&storage};
    std::int16_t alpha = 0;
    std::int16_t beta = 0;
    std::int16_t gamma = 0;
};

// Both halves end on row 0 but return different things: 0 where a none row comes first, and the
// first record's id where there is none.
TEST_F(ChooserTest, TheNoneRowAndAMissingIdArePreselectedAsRowZero) {
    prompts.ExpectDialog(908).Click(1);
    std::int16_t id = 0;
    std::uint32_t position = 0x00400050;
    EXPECT_TRUE(ChooseResourceSetRecordWithEdit(P("Choix"), set, id, true, &position));
    EXPECT_EQ(id, 0) << "the none row";
    EXPECT_EQ(position, 0x00400050u) << "the window went to the position and it was stored back";

    prompts.ExpectDialog(907).Click(1);
    CPChooseResourceSetDialog dialog(P("Choix"), nullptr, &set, false, nullptr, false);
    std::int16_t missing = 99;
    // The unknown id is overwritten: row 0 was selected in its place, so the click on OK finds a
    // selection and returns Alpha's id.
    EXPECT_TRUE(dialog.RunDefault(missing, nullptr));
    EXPECT_EQ(missing, alpha) << "an id the set lacks preselects row 0";
    // Rows count from 0 and three records fill rows 0 to 2, so row 5 has no record and gives 0.
    EXPECT_EQ(dialog.RowToItem(5), 0) << "past the records";
    EXPECT_EQ(dialog.ItemToRow(gamma), 2);
}

TEST_F(ChooserTest, OnlyTheEditButtonsDialogHasItsSeparatorLine) {
    prompts.ExpectDialog(908);
    CPChooseResourceSetDialog edit(P("Choix"), nullptr, &set, false, nullptr, true);
    // The cast gives null for a missing item as well as for one of another type, so this one check
    // covers both.
    EXPECT_NE(dynamic_cast<CPDialogLineItem*>(edit.GetItemObject(8)), nullptr);
    const Rect line = dialog_testing::PlatformRect(edit, 8);
    EXPECT_EQ(line.bottom - line.top, 3) << "a horizontal line, 3 points thick";
    EXPECT_GT(line.right - line.left, 3);

    prompts.ExpectDialog(907);
    CPChooseResourceSetDialog plain(P("Choix"), nullptr, &set, false, nullptr, false);
    EXPECT_EQ(plain.GetItemObject(8), nullptr);
}

TEST_F(ChooserTest, TheSetsListEditorIsTheChooserWithEditButtons) {
    // The editor is installed for all sets, and EditList reaches the chooser through it. That
    // dialog 908 is the one expected shows that the variant with edit buttons is used.
    InstallResourceSetListEditor();
    prompts.ExpectDialog(908).Click(1);
    std::int16_t id = beta;
    EXPECT_TRUE(set.EditList(P("Choix"), id, false));
    EXPECT_EQ(id, beta);
    // Taken out again so that later tests do not find it installed.
    SetResourceSetListEditor(nullptr);
}

TEST_F(ChooserTest, OkWaitsForASelectionAndCancelLeavesTheItem) {
    prompts.ExpectDialog(907).PressEscape();
    CPChooseItemListDialog dialog(P("Choisissez"), P("Fermer"));
    dialog.GetListItem()->AddRowText(P("Un"), false);
    dialog.GetListItem()->AddRowText(P("Deux"), false);
    std::int16_t item = -1;
    EXPECT_FALSE(dialog.RunDefault(item, nullptr));
    // Escape leaves the caller's value as it was passed in, here -1, which is no row at all.
    EXPECT_EQ(item, -1);
    EXPECT_FALSE(Enabled(dialog, 1)) << "nothing selected";
    Str255 title;
    dialog.GetPlatformItem(2)->GetTitle(title);
    // The constructor's second text replaces the title of button 2.
    EXPECT_EQ(Bytes(title), "Fermer");
    dialog.GetTitle(title);
    EXPECT_EQ(Bytes(title), "Choisissez");

    prompts.ExpectDialog(907).SelectRow(kList, 1).Click(1);
    CPChooseItemListDialog second(P("Choisissez"));
    second.GetListItem()->AddRowText(P("Un"), false);
    second.GetListItem()->AddRowText(P("Deux"), false);
    EXPECT_TRUE(second.RunDefault(item, nullptr));
    // A plain list has no ids, so the chosen item is the row index itself, counted from 0.
    EXPECT_EQ(item, 1);
}

TEST_F(ChooserTest, TabAndADoubleClickEndTheRun) {
    struct Case {
        const char* name;
        std::uint16_t modifiers;
    };
    // Tab ends the run as OK does, with the preselected record, but also reports the key and its
    // modifiers so that the caller can tell it from a click. 9 is the Tab character and 0x0200 is
    // the shift bit.
    for (const Case& c : {Case{"Tab", 0}, Case{"shift-Tab", 0x0200}}) {
        prompts.ExpectDialog(907).PressKey(kList, 9, c.modifiers);
        CPChooseResourceSetDialog dialog(P("Choix"), nullptr, &set, false, nullptr, false);
        std::int16_t id = beta;
        unsigned char key = 0;
        std::uint16_t modifiers = 0;
        EXPECT_TRUE(dialog.Run(id, key, modifiers, nullptr)) << c.name;
        EXPECT_EQ(id, beta) << c.name;
        EXPECT_EQ(key, 9) << c.name;
        EXPECT_EQ(modifiers, c.modifiers) << c.name;
    }

    prompts.ExpectDialog(907).PressKey(kList, 9, 0);
    CPChooseItemListDialog empty(P("Rien"));
    std::int16_t item = -1;
    unsigned char key = 0;
    std::uint16_t modifiers = 0;
    // The list has no rows, so nothing can be selected. The Tab is not reported either, and the
    // key stays 0.
    EXPECT_FALSE(empty.Run(item, key, modifiers, nullptr)) << "Tab without a selection chooses nothing";
    EXPECT_EQ(key, 0);

    prompts.ExpectDialog(907).DoubleClickRow(kList, 2);
    CPChooseResourceSetDialog dialog(P("Choix"), nullptr, &set, false, nullptr, false);
    std::int16_t id = alpha;
    EXPECT_TRUE(dialog.RunDefault(id, nullptr));
    // The double click selects the row before it ends the run, so Gamma replaces the preselected
    // Alpha.
    EXPECT_EQ(id, gamma);
}

TEST_F(ChooserTest, AKeyTypedBeforeTheDialogSelectsByTypeToSelect) {
    prompts.ExpectDialog(907).Click(1);
    CPChooseResourceSetDialog dialog(P("Choix"), nullptr, &set, true, P("Aucun"), false);
    std::int16_t id = alpha;
    // The key goes both ways: on entry it is typed into the list and moves the selection from
    // Alpha to Gamma, and on return it would hold 9 if Tab had ended the run.
    unsigned char key = 'g';
    std::uint16_t modifiers = 0;
    EXPECT_TRUE(dialog.Run(id, key, modifiers, nullptr));
    EXPECT_EQ(id, gamma);
    EXPECT_EQ(key, 'g') << "not ended by Tab";
}

TEST_F(ChooserTest, TheEditButtonsFollowTheSelectionAfterADeletion) {
    struct Case {
        const char* name;
        // A pointer to the fixture's member and not its value, because the ids are assigned inside
        // the loop, after this table is built.
        std::int16_t* deleted;
        bool stillSelected;
    };
    // The deleted row's selection goes with it; the rows after it keep theirs.
    for (const Case& c : {Case{"the last row", &gamma, false}, Case{"the first row", &alpha, false}}) {
        // Each case deletes a record, so each gets a store and a set of its own.
        CocoaResourceStorage recordStorage{false};
        EditableSet records{&recordStorage};
        alpha = records.AddNamed("Alpha");
        beta = records.AddNamed("Beta");
        gamma = records.AddNamed("Gamma");
        prompts.ExpectDialog(908).Click(7).PressEscape();
        CPChooseResourceSetDialog dialog(P("Choix"), nullptr, &records, false, nullptr, true);
        // Preselects the record that the click on item 7 then deletes. Escape ends the run, which
        // returns false, but the deletion stands.
        std::int16_t id = *c.deleted;
        EXPECT_FALSE(dialog.RunDefault(id, nullptr)) << c.name;
        EXPECT_FALSE(records.Exists(*c.deleted)) << c.name;
        EXPECT_EQ(dialog.GetListItem()->CountRows(), 2) << c.name;
        // Item 4 adds a record and needs no selection, so it stays enabled; items 5 to 7 act on
        // the selected record.
        EXPECT_TRUE(Enabled(dialog, 4)) << c.name;
        for (std::int16_t index = 5; index <= 7; ++index)
            EXPECT_EQ(Enabled(dialog, index), c.stillSelected) << c.name << " item " << index;
    }
}

TEST_F(ChooserTest, AddModifyAndDuplicateGoThroughTheSetsEditor) {
    // The clicks add, modify, duplicate and accept. Each of the first three leaves one entry in
    // the set's edit log, and the two new records bring the count from 3 to 5.
    prompts.ExpectDialog(908).Click(4).Click(5).Click(6).Click(1);
    std::int16_t id = beta;
    EXPECT_TRUE(ChooseResourceSetRecordWithEdit(P("Choix"), set, id, false, nullptr));
    EXPECT_EQ(set.CountResources(), 5);
    ASSERT_EQ(set.edited.size(), 3u);
    EXPECT_EQ(set.edited[1], set.edited[0]) << "the added record is selected, then modified";
    Str255 name;
    // Positions in the set count from 1, so 5 is the record added last. The id went in as Beta and
    // comes back as the duplicate.
    EXPECT_EQ(id, set.GetIDAt(5, true)) << "the duplicate is selected last: " << Bytes(set.GetName(id, name));
}

// Twelve months set are shown as no month selected, which leaves OK disabled, whereas a partial
// choice is preselected and comes back unchanged.
TEST_F(ChooserTest, MonthsAllSetOpenWithNothingSelected) {
    prompts.ExpectDialog(907).PressEscape();
    CPChooseMonthDialog dialog(P("Mois"), nullptr);
    std::array<bool, 12> months{};
    months.fill(true);
    unsigned char key = 0;
    std::uint16_t modifiers = 0;
    EXPECT_FALSE(dialog.ChooseMonths(months, false, false, key, modifiers, nullptr));
    for (std::int32_t row = 0; row < 12; ++row)
        EXPECT_FALSE(dialog.GetListItem()->IsRowSelected(row)) << row;
    EXPECT_FALSE(Enabled(dialog, 1));
    Str255 text;
    Str255 january;
    // Month names are numbered from 1, while the rows and the array count from 0.
    GetMonthName(1, january);
    dialog.GetListItem()->GetRowText(0, text);
    EXPECT_EQ(Bytes(text), Bytes(january));

    prompts.ExpectDialog(907).Click(1);
    CPChooseMonthDialog kept(P("Mois"), nullptr);
    std::array<bool, 12> some{};
    // Index 2 is March and 4 is May. The array is both the preselection and the result, hence the
    // separate copy to compare with.
    some[2] = true;
    some[4] = true;
    EXPECT_TRUE(kept.ChooseMonths(some, false, false, key, modifiers, nullptr));
    std::array<bool, 12> expected{};
    expected[2] = true;
    expected[4] = true;
    EXPECT_EQ(some, expected);
}

TEST_F(ChooserTest, SeveralRecordsComeBackInRowOrder) {
    prompts.ExpectDialog(907).Click(1);
    CPChooseResourceSetDialog dialog(P("Choix"), nullptr, &set, false, nullptr, false);
    CPArray_T<std::int16_t> ids;
    // Added in the opposite of the row order, so that Alpha coming first in the result shows the
    // ids were collected again from the list.
    ids.AddItem(gamma);
    ids.AddItem(alpha);
    EXPECT_TRUE(dialog.RunMultipleDefault(ids, false, true, nullptr));
    ASSERT_EQ(ids.GetCount(), 2u);
    std::int16_t id = 0;
    // Positions in the array count from 1.
    ids.GetItem(1, id);
    EXPECT_EQ(id, alpha);

    prompts.ExpectDialog(907).Click(1);
    CPChooseResourceSetDialog all(P("Choix"), nullptr, &set, false, nullptr, false);
    Handle block = nullptr;
    EXPECT_TRUE(all.RunMultipleHandleDefault(block, false, true, nullptr)) << "a missing block is made";
    ASSERT_NE(block, nullptr);
    // Two bytes for the count and two for each of the three rows make 8. The size follows the
    // number of rows and not the selection, so it is 8 even with a count of 0.
    EXPECT_EQ(platform::GetHandleSize(block), 8u) << "a count and one entry per row";
    std::int16_t count = -1;
    std::memcpy(&count, platform::HandleData(block), sizeof count);
    EXPECT_EQ(count, 0) << "nothing was selected";
    // The chooser made the block for the caller, who then has to free it.
    platform::DisposeHandle(block);
}

// Two variables, the first flagged for guillemets and commented.
class TwoVariables : public CPVariablesProvider {
public:
    TwoVariables() : CPVariablesProvider(nullptr, 2) {}
    // Variables are numbered from 1. The info is cleared first, so the second one keeps no
    // description or flag from an earlier call.
    void GetVariableName(std::int16_t n, CPVariableInfo& info) override {
        info = CPVariableInfo{};
        P(n == 1 ? "Client" : "Ville").CopyTo(info.name);
        if (n == 1) {
            P("Nom du client").CopyTo(info.description);
            info.defined = 1;
        }
    }
};

TEST_F(ChooserTest, AVariableComesBackAsItsTextAndAFunctionAsItsCall) {
    TwoVariables variables;
    prompts.ExpectDialog(908);
    CPChooseVariableDlg shown(P("Variables"), &variables);
    Str255 row;
    shown.GetListItem()->GetRowText(0, row);
    // The literal is split because a hex escape takes in every hex digit that follows it, and the
    // C of "Client" is one. 0xC7 and 0xC8 are the guillemets in Mac Roman.
    EXPECT_EQ(Bytes(row), "\xC7" "Client\xC8 : Nom du client");
    shown.GetListItem()->GetRowText(1, row);
    EXPECT_EQ(Bytes(row), "Ville");

    prompts.ExpectDialog(908).SelectRow(kList, 0).Click(1);
    std::int16_t number = 0;
    Str255 text;
    EXPECT_TRUE(ChooseVariable(P("Variables"), &variables, number, text, nullptr, 0, 0));
    // Row 0 becomes variable 1. The returned text keeps the guillemets but drops the description
    // shown in the row.
    EXPECT_EQ(number, 1);
    EXPECT_EQ(Bytes(text), "\xC7" "Client\xC8");

    CPStandardFunctions functions;
    prompts.ExpectDialog(907).SelectRow(kList, 0).Click(1);
    EXPECT_TRUE(ChooseFunction(P("Fonctions"), &functions, number, text, nullptr, 0, 0));
    EXPECT_EQ(number, 1);
    // The function comes back with its parameter's name between the parentheses, ready to be
    // replaced.
    EXPECT_EQ(Bytes(text), "ABS(val)");
}

TEST_F(ChooserTest, TheFunctionButtonFillsItsFieldWithTheCallAndSelectsTheParameters) {
    const std::vector<DialogItemDefinition> items = {
        {1, kItemTypeDefaultButton, 200, 100, 80, 20, "OK"},
        {2, kItemTypeButton, 100, 100, 80, 20, "Annuler"},
        {3, kItemTypeButton, 10, 100, 80, 20, "Fonction"},
        {4, kItemTypeEditText, 10, 10, 200, 16},
    };
    dialog_testing::TestDefinition definition(items, false);
    // The click on item 3 opens the chooser while the first dialog is still running. The row and
    // the OK after the second ExpectDialog belong to the chooser, and the Escape at the end goes
    // to the first dialog again.
    prompts.ExpectDialog(dialog_testing::kTestDialog)
        .Click(3)
        .ExpectDialog(907)
        .SelectRow(kList, 0)
        .Click(1)
        .PressEscape();
    CPDialog dialog(dialog_testing::kTestDialog, nullptr, 1, 2);
    CPStandardFunctions functions;
    std::uint32_t position = 0xFFFFFFFFu;
    // Knows its field by the item number 4, so it can be made before the field object is.
    CPFunctionButtonItem button(&dialog, 3, 4, &functions, &position);
    CPDialogTextItem field(&dialog, 4, P("x"), false);
    // Escape counts as the cancel item, which was given as 2 in the constructor.
    EXPECT_EQ(dialog_testing::RunDialog(dialog), 2);
    Str255 text;
    field.GetText(text);
    // The call replaces the field's whole text, so the "x" it started with is gone.
    EXPECT_EQ(Bytes(text), "ABS(val)");
    field.GetSelectedText(text);
    // Only the parameter is selected, so typing replaces "val" and leaves the name and the
    // parentheses.
    EXPECT_EQ(Bytes(text), "val");
}

}  // namespace
