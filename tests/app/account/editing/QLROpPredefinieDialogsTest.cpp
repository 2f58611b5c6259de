// The predefined operation's and split line's editors: what the boxes show and require, the zero
// amount of a null operation, the split lines ticked, and the values taken from the operation.

#include "tests/app/account/editing/EditingTesting.h"

#include "app/account/editing/QLRRecordEditors.h"
#include "model/records/OperationRecords.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace testing_editing;

constexpr int kOpPredDialog = 1206;
constexpr int kOpPredName = 4;
// The split line's dialog has its tabs under the same item number, so its test and TabOfPanel use
// this constant too.
constexpr int kOpPredTabs = 5;
constexpr int kOpPredLibelle = 7;
constexpr int kOpPredHasDate = 9;
constexpr int kOpPredDate = 10;
constexpr int kOpPredDateFrame = 11;
constexpr int kOpPredType = 12;
constexpr int kOpPredStatus = 15;
constexpr int kOpPredHasMontant = 17;
constexpr int kOpPredMontant = 18;
constexpr int kOpPredZero = 19;
constexpr int kOpPredMontantFrame = 20;
constexpr int kOpPredFunction = 21;
constexpr int kOpPredCategorie = 29;
constexpr int kOpPredFictive = 37;
constexpr int kOpPredTiersTitle = 42;
constexpr int kOpPredSplits = 49;
constexpr int kSsOpPredDialog = 1207;
constexpr int kSsOpPredName = 4;
constexpr int kSsOpPredHasType = 9;
constexpr int kSsOpPredType = 10;
constexpr int kSsOpPredTypeFrame = 12;
constexpr int kSsOpPredHasCategorie = 20;
constexpr int kSsOpPredCategorieText = 21;
constexpr int kSsOpPredCategorie = 22;
// Serves both dialogs.
constexpr int kPredOk = 1;

// Copies the ids in array order, so that a comparison checks their order as well as their
// presence.
std::vector<std::int16_t> Ids(const CPArray_T<std::int16_t>& ids) {
    std::vector<std::int16_t> all;
    for (std::uint32_t i = 1; i <= ids.GetCount(); ++i) {
        std::int16_t id = 0;
        ids.GetItem(i, id);
        all.push_back(id);
    }
    return all;
}

// The control counts its tabs from 0, while ChooseTab and the expected values count from 1; adding
// 1 brings them together.
int TabOfPanel(platform::DialogPort& panel) {
    return panel.GetDialogItemAtIndex(kOpPredTabs)->SelectedTabItemIndex() + 1;
}

class OpPredefinieTest : public EditingTest {
protected:
    OpPredefinieTest() {
        // This local variable hides the member of the same name, which therefore keeps its default
        // values. The test of a line that follows its operation relies on that.
        SousOpPredefinie line;
        P("Frais de port").CopyTo(line.libelle);
        // Both lines have the same label and differ only by name and id, so the tests identify
        // them by the ids kept here.
        port = Add(compte->GetSsOpPredsSet(), "Port", line);
        emballage = Add(compte->GetSsOpPredsSet(), "Emballage", line);
    }

    // Works directly on the fixture's name, record and splits: a test sets them up beforehand and
    // finds the outcome in them afterwards. The answer is true after OK and false after Escape.
    bool EditOperation() { return editors.EditOpPredefinieDialog(compte.get(), name, record, splits); }
    bool EditLine() { return editors.EditSousOpPredefinieDialog(compte.get(), name, line); }

    QLRRecordEditors editors;
    CPPString name = P("Achat fournisseur");
    // The 7 lands in sousOpsID, and gives the first test a value to find again after OK.
    OpPredefinie record{7};
    SousOpPredefinie line;
    // Goes in as the ids of the lines to show ticked, and comes out after OK as the ids of those
    // still ticked.
    CPArray_T<std::int16_t> splits;
    std::int16_t port = 0;
    std::int16_t emballage = 0;
};

TEST_F(OpPredefinieTest, ANewOneAsksForTheDateAndAmountWithTheirFramesAndNullAndFxDisabled) {
    struct Seen {
        bool date, dateFrame, montant, montantFrame, fictive, function, tiersTitle;
    } seen{};
    // The panel can only be questioned while the dialog is up, so its state is noted in seen and
    // checked once the dialog has closed.
    prompts.ExpectDialog(kOpPredDialog).Look([&seen](platform::DialogPort& panel) {
        seen = {IsShown(panel, kOpPredDate),          IsShown(panel, kOpPredDateFrame),
                IsShown(panel, kOpPredMontant),       IsShown(panel, kOpPredMontantFrame),
                IsEnabled(panel, kOpPredFictive),     IsEnabled(panel, kOpPredFunction),
                IsShown(panel, kOpPredTiersTitle)};
    });
    prompts.Click(kPredOk);
    ASSERT_TRUE(EditOperation());
    // While a value is to be asked for, its field is hidden and the frame stands in its place; the
    // same goes for the amount.
    EXPECT_FALSE(seen.date);
    EXPECT_TRUE(seen.dateFrame);
    EXPECT_FALSE(seen.montant);
    EXPECT_TRUE(seen.montantFrame);
    EXPECT_FALSE(seen.fictive);
    EXPECT_FALSE(seen.function);
    EXPECT_TRUE(seen.tiersTitle);
    // Each askFor flag is the opposite of its box: left unticked, the box stores 1, and once
    // ticked it stores 0, as the next tests show.
    EXPECT_EQ(record.askForDate, 1);
    EXPECT_EQ(record.askForMontant, 1);
    EXPECT_EQ(record.status, 1);
    EXPECT_EQ(static_cast<std::int16_t>(record.mois), -2);
    EXPECT_EQ(record.sousOpsID, 7) << "the caller's link stays";
    EXPECT_EQ(splits.GetCount(), 0u);
}

TEST_F(OpPredefinieTest, ANullOperationStoresTheZeroAmountWhateverWasTyped) {
    bool zeroShown = false;
    bool formulaShown = true;
    // The order of the steps matters. The null operation's box is disabled until the amount's box
    // is ticked, so that comes first; the formula is then typed before the operation is made null,
    // to show that it is dropped.
    prompts.ExpectDialog(kOpPredDialog)
        .Click(kOpPredHasMontant)
        .Look([](platform::DialogPort& panel) { SetItemText(panel, kOpPredMontant, "12*3"); })
        .Click(kOpPredFictive)
        .Look([&](platform::DialogPort& panel) {
            zeroShown = IsShown(panel, kOpPredZero);
            formulaShown = IsShown(panel, kOpPredMontant);
        })
        .Click(kPredOk);
    ASSERT_TRUE(EditOperation());
    EXPECT_TRUE(zeroShown);
    EXPECT_FALSE(formulaShown);
    EXPECT_EQ(record.fictive, 1);
    EXPECT_EQ(record.askForMontant, 0);
    // Neither the typed "12*3" nor its result, 36, reaches the record.
    EXPECT_EQ(Bytes(record.montant), "0,00");
}

TEST_F(OpPredefinieTest, OkWritesTheFieldsAndTheTickedLinesInRowOrder) {
    // Starts with the second row ticked, so that ticking the first one afterwards tells row order
    // from the order of ticking.
    splits.AddItem(emballage);
    prompts.ExpectDialog(kOpPredDialog)
        .Look([](platform::DialogPort& panel) { SetItemText(panel, kOpPredLibelle, "Commande"); })
        .Click(kOpPredHasDate)
        .Look([](platform::DialogPort& panel) { SetItemText(panel, kOpPredDate, "05/04/2024"); })
        .ChooseEntry(kOpPredType, 2)
        .ChooseEntry(kOpPredStatus, 1)
        .Click(kOpPredHasMontant)
        .Look([](platform::DialogPort& panel) { SetItemText(panel, kOpPredMontant, "120"); })
        .ChooseTab(kOpPredTabs, 3)
        .ToggleMark(kOpPredSplits, 0)
        .Click(kPredOk);
    ASSERT_TRUE(EditOperation());
    EXPECT_EQ(Bytes(record.libelle), "Commande");
    EXPECT_EQ(record.askForDate, 0);
    EXPECT_EQ(record.date, Day(5, 4));
    // Menu entries are numbered from 1 and the record's values from 0: entry 2 of the type gives
    // 1, and entry 1 of the status gives 0.
    EXPECT_EQ(record.debCred, 1);
    EXPECT_EQ(record.status, 0);
    // A fixed amount is stored as the text typed, not as a formatted number, which would read
    // "120,00".
    EXPECT_EQ(Bytes(record.montant), "120");
    EXPECT_EQ(record.fictive, 0);
    // The rows: "Port" then "Emballage".
    EXPECT_EQ(Ids(splits), (std::vector<std::int16_t>{port, emballage}));
}

TEST_F(OpPredefinieTest, AnUntickedLineLeavesTheCallersListButNotTheSet) {
    splits.AddItem(port);
    splits.AddItem(emballage);
    prompts.ExpectDialog(kOpPredDialog).ChooseTab(kOpPredTabs, 3).ToggleMark(kOpPredSplits, 0).Click(kPredOk);
    ASSERT_TRUE(EditOperation());
    EXPECT_EQ(Ids(splits), (std::vector<std::int16_t>{emballage}));
    // Unticking removes the id from the operation's list only; both lines remain in the account's
    // set for other operations to use.
    EXPECT_EQ(compte->GetSsOpPredsSet()->CountResources(), 2);

    // Taken after the first edit, so it holds what that OK wrote, and the cancelled edit is
    // measured against it.
    const OpPredefinie before = record;
    splits.RemoveAll();
    splits.AddItem(port);
    prompts.ExpectDialog(kOpPredDialog).ChooseTab(kOpPredTabs, 3).ToggleMark(kOpPredSplits, 0).PressEscape();
    EXPECT_FALSE(EditOperation());
    ASSERT_EQ(splits.GetCount(), 1u) << "cancelled: the list as it was";
    // Compares the whole record at once, so a change that Escape let through in any field would
    // show.
    EXPECT_EQ(std::memcmp(&before, &record, sizeof record), 0);
}

// Ticking a box makes its field compulsory. The field is emptied and the dialog moved to tab 2
// before OK, so ending on tab 1 proves that the refusal brought the user back to the field at
// fault. The dialog stays open after the alert, and Escape is needed to leave it.
TEST_F(OpPredefinieTest, ARequiredFieldLeftEmptyIsRefusedOnItsTab) {
    const struct {
        const char* name;
        int box;
        int field;
        std::string message;
    } cases[] = {
        {"the date once fixed", kOpPredHasDate, kOpPredDate, "La date doit être saisie."},
        {"the amount once fixed", kOpPredHasMontant, kOpPredMontant, "Cette zone de texte est obligatoire."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No tab has the number 0, so a look that never took place would fail the check below.
        int tab = 0;
        prompts.ExpectDialog(kOpPredDialog)
            .Click(c.box)
            .Look([&c](platform::DialogPort& panel) { SetItemText(panel, c.field, ""); })
            .ChooseTab(kOpPredTabs, 2)
            .Click(kPredOk)
            .ExpectAlert(c.message)
            .Look([&tab](platform::DialogPort& panel) { tab = TabOfPanel(panel); })
            .PressEscape();
        EXPECT_FALSE(EditOperation());
        EXPECT_EQ(tab, 1);
    }
}

TEST_F(OpPredefinieTest, ALineAsTheOperationOpensWithTypeUncheckedAndTickingShowsDepense) {
    struct Seen {
        bool type, frame;
        std::string text;
    };
    std::vector<Seen> seen;
    const auto look = [&seen](platform::DialogPort& panel) {
        seen.push_back({IsShown(panel, kSsOpPredType), IsShown(panel, kSsOpPredTypeFrame),
                        ItemText(panel, kSsOpPredType)});
    };
    // The rest of the test depends on this starting value: with any other type the box would open
    // ticked, and the click would untick it.
    ASSERT_EQ(line.debCred, SousOpPredefinie::kAsOperation);
    prompts.ExpectDialog(kSsOpPredDialog).Look(look).Click(kSsOpPredHasType).Look(look).Click(kPredOk);
    ASSERT_TRUE(EditLine());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen[0].type);
    EXPECT_TRUE(seen[0].frame);
    EXPECT_TRUE(seen[1].type);
    EXPECT_EQ(seen[1].text, "D\xC3\xA9pense");
    // Ticking the box without choosing an entry is enough to store a type: 0, the one displayed as
    // "Dépense".
    EXPECT_EQ(line.debCred, 0);

    // The second edit opens on the 0 just stored, so the box is already ticked and the same click
    // now unticks it.
    prompts.ExpectDialog(kSsOpPredDialog).Click(kSsOpPredHasType).Click(kPredOk);
    ASSERT_TRUE(EditLine());
    EXPECT_EQ(line.debCred, SousOpPredefinie::kAsOperation) << "unchecked again";
}

TEST_F(OpPredefinieTest, AValueTakenFromTheOperationKeepsTheIdLastShown) {
    // Zero means that the line has a category of its own, so the dialog opens with the box ticked
    // and the combo box visible.
    line.opCategorie = 0;
    line.categorie = static_cast<std::uint16_t>(categorie);
    std::vector<bool> comboShown;
    const auto look = [&comboShown](platform::DialogPort& panel) {
        comboShown.push_back(IsShown(panel, kSsOpPredCategorie));
        comboShown.push_back(IsShown(panel, kSsOpPredCategorieText));
    };
    prompts.ExpectDialog(kSsOpPredDialog).Look(look).Click(kSsOpPredHasCategorie).Look(look).Click(kPredOk);
    ASSERT_TRUE(EditLine());
    // Two looks of two values each, the combo box and then the text: the combo box alone before
    // the click, the text alone after it.
    EXPECT_EQ(comboShown, (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(line.opCategorie, 1);
    EXPECT_EQ(line.categorie, categorie) << "stored as shown in the hidden combo box";

    // A click on "≠ de celle de l'opération" ticks the box in front of it.
    prompts.ExpectDialog(kSsOpPredDialog).Click(kSsOpPredCategorieText).Click(kPredOk);
    ASSERT_TRUE(EditLine());
    // The previous edit left 1 here, so the return to 0 can only come from the click on the text.
    EXPECT_EQ(line.opCategorie, 0);
}

// Unlike the operation's date and amount, a missing name does not change the tab: the dialog was
// on tab 2 when OK was refused and is still there after the alert.
TEST_F(OpPredefinieTest, TheLineNeedsANameAndKeepsItsTab) {
    int tab = 0;
    prompts.ExpectDialog(kSsOpPredDialog)
        .Look([](platform::DialogPort& panel) { SetItemText(panel, kSsOpPredName, ""); })
        .ChooseTab(kOpPredTabs, 2)
        .Click(kPredOk)
        .ExpectAlert("Cette zone de texte est obligatoire.")
        .Look([&tab](platform::DialogPort& panel) { tab = TabOfPanel(panel); })
        .PressEscape();
    EXPECT_FALSE(EditLine());
    EXPECT_EQ(tab, 2);
}

}  // namespace
