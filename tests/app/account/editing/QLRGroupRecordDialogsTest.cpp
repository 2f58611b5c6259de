// The group's currency, budget-line, colour and budget-formula editors: the legacy euro rates by
// the code noted at OK, the main currency held at 1 with the alert, the colour of a budget line,
// and the budget functions inserted at the insertion point.

#include "tests/app/account/editing/EditingTesting.h"

#include "app/account/editing/QLRGroupRecordDialogs.h"
#include "app/account/editing/QLRRecordEditors.h"
#include "model/records/GroupListRecords.h"
#include "model/records/PreferenceRecordSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace testing_editing;

// Checks the group's editors for currencies, budget lines and budget formulas by playing scripted
// actions on their dialogs. Tests queue the prompts first, then call an editor, directly or
// through EditDevise, which loads the fixture's name and currency and runs the dialog on them. The
// result is read from those same variables after OK, or compared with its starting value after a
// refusal. The group's main currency is record 1, and MainCurrencyIs renames it when a case needs
// another one.
constexpr int kDeviseDialog = 1101;
constexpr int kDevName = 4;
constexpr int kDevSymbol = 7;
constexpr int kDevTaux = 11;
constexpr int kDevUnit = 12;
constexpr int kDevBase = 13;
constexpr int kDevOwnSymbol = 14;
constexpr int kPosteDialog = 1102;
constexpr int kPosteColorBox = 5;
constexpr int kPosteColorName = 6;
constexpr int kFormulaDialog = 1104;
constexpr int kFormulaField = 4;
constexpr int kFormulaRealise = 6;
constexpr int kGroupRecordOk = 1;

class GroupRecordTest : public EditingTest {
protected:
    // The code is put into name before the dialog opens, and that matters: the choice of a legacy
    // rate goes by the code passed in, not by one typed later. The prompts must already be queued
    // when this is called.
    bool EditDevise(const char* code, double taux, double base) {
        name = P(code);
        devise.taux = taux;
        devise.base = base;
        return editors.EditDeviseDialog(name, devise, false);
    }
    // The main currency (record 1) renamed, as in a group kept in francs.
    void MainCurrencyIs(const char* code) {
        CPPString main = P(code);
        group.GetDevisesSet()->SetName(1, main);
    }

    QLRRecordEditors editors;
    CPPString name;
    Devise devise;
};

// The same 0,85 and 100 are typed in each case, and just the last one keeps them. For a mark in a
// euro group the fixed rate wins, 1 / 1.95583 or about 0.5113 euro, and for the euro in a franc
// group 6.55957 francs; both go with a base of 1.
TEST_F(GroupRecordTest, TheRateFollowsTheLegacyEuroRatesByTheCodeGiven) {
    const struct {
        const char* name;
        const char* main;
        const char* code;
        double taux;
        double base;
    } cases[] = {
        {"a legacy currency in a euro group", "EUR", "DEM", 1.0 / 1.95583, 1.0},
        {"the euro in a franc group", "FRF", "EUR", 6.55957, 1.0},
        {"another currency takes the fields", "EUR", "CHF", 0.85, 100.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainCurrencyIs(c.main);
        prompts.ExpectDialog(kDeviseDialog)
            .Look([](platform::DialogPort& panel) {
                SetItemText(panel, kDevTaux, "0,85");
                SetItemText(panel, kDevBase, "100");
            })
            .Click(kGroupRecordOk);
        // The starting rate of 2 matches none of the expected results, so a rate that was left
        // alone would be noticed.
        ASSERT_TRUE(EditDevise(c.code, 2.0, 1.0));
        EXPECT_NEAR(devise.taux, c.taux, 1e-9);
        EXPECT_DOUBLE_EQ(devise.base, c.base);
        EXPECT_EQ(Bytes(name), c.code);
    }
}

TEST_F(GroupRecordTest, ANewCurrencyShowsDevAndTakesItsRateFromTheFields) {
    std::string shown;
    prompts.ExpectDialog(kDeviseDialog)
        .Look([&shown](platform::DialogPort& panel) {
            shown = ItemText(panel, kDevName);
            // Typing DEM here does not bring in the mark's fixed rate of about 0.5113: the 0,5
            // typed with it is what gets stored.
            SetItemText(panel, kDevName, "DEM");
            SetItemText(panel, kDevTaux, "0,5");
        })
        .Click(kGroupRecordOk);
    ASSERT_TRUE(EditDevise("Nouvelle devise", 1.0, 1.0));
    EXPECT_EQ(shown, "DEV");
    EXPECT_EQ(Bytes(name), "DEM");
    EXPECT_DOUBLE_EQ(devise.taux, 0.5) << "the code noted is the one passed in";
}

TEST_F(GroupRecordTest, TheMainCurrencyGoesBackToOneWithOneAlert) {
    // \xDB is the Mac Roman euro sign, read back from the dialog as the three UTF-8 bytes
    // \xE2\x82\xAC.
    P("\xDB").CopyTo(devise.symbol);
    std::vector<std::string> seen;
    prompts.ExpectDialog(kDeviseDialog)
        .Look([&seen](platform::DialogPort& panel) {
            seen.push_back(ItemText(panel, kDevUnit));
            seen.push_back(ItemText(panel, kDevOwnSymbol));
            // The rate is emptied first so that the 2 typed next stands alone in the field.
            SetItemText(panel, kDevTaux, "");
        })
        .Type(kDevTaux, "2")
        .Type(kDevSymbol, "E")
        .Look([&seen](platform::DialogPort& panel) {
            seen.push_back(ItemText(panel, kDevTaux));
            seen.push_back(ItemText(panel, kDevOwnSymbol));
        })
        .Click(kGroupRecordOk);
    ASSERT_TRUE(EditDevise("EUR", 1.0, 1.0));
    // The rate reads 1,00000 again, while the symbol typed meanwhile is kept and its copy beside
    // the rate follows it. The last literal is broken before E, which is a hexadecimal digit and
    // would otherwise join the escape.
    EXPECT_EQ(seen, (std::vector<std::string>{" \xE2\x82\xAC /", "\xE2\x82\xAC", "1,00000", "\xE2\x82\xAC" "E"}));
    EXPECT_EQ(beeps, 1);
    EXPECT_DOUBLE_EQ(devise.taux, 1.0);
}

TEST_F(GroupRecordTest, ABaseOfZeroIsRefused) {
    prompts.ExpectDialog(kDeviseDialog)
        .Look([](platform::DialogPort& panel) { SetItemText(panel, kDevBase, "0"); })
        .Click(kGroupRecordOk)
        .ExpectAlert("Cette valeur ne peut \xC3\xAAtre nulle.")
        .PressEscape();
    // The dialog stays open after the alert and is left by Escape, so the currency must keep the
    // rate of 1.1 it came with.
    EXPECT_FALSE(EditDevise("USD", 1.1, 1.0));
    EXPECT_DOUBLE_EQ(devise.taux, 1.1);
}

TEST_F(GroupRecordTest, ABudgetLineTakesAColourItHadNot) {
    // Colours 1 and 2 are read from the group and stored in its set under the same numbers, so the
    // colour list has records to offer.
    for (const std::int16_t id : {1, 2}) {
        UserColorItem color;
        Str255 colorName;
        group.GetColor(id, color.color, colorName);
        group.GetColorsSet()->Add(id, colorName, &color, sizeof color);
    }
    CPPString poste = P("Loyers");
    Poste record;
    Point position{};
    bool ticked = false;
    std::string colour;
    // Clicking the colour box of a line without a colour opens the colour list on top. The second
    // expected dialog and the two actions after it belong to that list; once its button 1 closes
    // it, the script goes on in the budget-line dialog.
    prompts.ExpectDialog(kPosteDialog)
        .Click(kPosteColorBox)
        .ExpectDialog(907)
        .SelectRow(3, 0)
        .Click(1)
        .Look([&](platform::DialogPort& panel) {
            ticked = panel.GetDialogItemAtIndex(kPosteColorBox)->GetValue() != 0;
            colour = ItemText(panel, kPosteColorName);
        })
        .Click(kGroupRecordOk);
    ASSERT_TRUE(editors.EditPosteDialog(&group, poste, record, &position));
    EXPECT_TRUE(ticked);
    EXPECT_EQ(colour, "D\xC3\xA9pense");
    // The row picked in the list is not the number stored: row 3 here is colour 1, named
    // "Dépense".
    EXPECT_EQ(record.colorID, 1);
}

TEST_F(GroupRecordTest, TheBudgetFunctionsGoInAtTheInsertionPoint) {
    CPPString formula;
    prompts.ExpectDialog(kFormulaDialog)
        .Look([](platform::DialogPort& panel) {
            SetItemText(panel, kFormulaField, "2*");
            // An empty selection at 2 puts the caret after the two characters of "2*", so the
            // function is added behind them and replaces nothing.
            panel.GetDialogItemAtIndex(kFormulaField)->SetTextSelection(2, 2);
        })
        .Click(kFormulaRealise)
        .Click(kGroupRecordOk);
    ASSERT_TRUE(editors.EditBudgetFormulaDialog(formula));
    EXPECT_EQ(Bytes(formula), "2*R\x8E" "alis\x8E()");

    // Spaces alone count as an empty formula. The refusal must also leave the caller's string as
    // it was, three spaces and all.
    CPPString blank = P("   ");
    prompts.ExpectDialog(kFormulaDialog)
        .Click(kGroupRecordOk)
        .ExpectAlert("Cette zone de texte est obligatoire.")
        .PressEscape();
    EXPECT_FALSE(editors.EditBudgetFormulaDialog(blank));
    EXPECT_EQ(Bytes(blank), "   ");
}

}  // namespace
