// The category and allocation editors: the kind recognised from the record and what each kind
// writes back, the account-number row shown only for the kinds that keep it, the colour removed
// and chosen, the family pop-up, and the allocation's objective.

#include "tests/app/account/editing/EditingTesting.h"

#include "app/account/editing/QLRCategorieDialogs.h"
#include "app/account/editing/QLRRecordEditors.h"
#include "model/records/GroupListRecords.h"
#include "model/records/PreferenceRecordSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace testing_editing;

// Dialog ids and item numbers. An item number has a meaning only within its dialog: 6 is the kind
// in the category's and the objective in the allocation's. The OK button is item 1 in both.
constexpr int kCategorieDialog = 1002;
constexpr int kCatKind = 6;
constexpr int kCatColorBox = 11;
constexpr int kCatColorName = 12;
constexpr int kCatFamily = 14;
constexpr int kCatNumber = 16;
constexpr int kAffectationDialog = 1003;
constexpr int kAffObjectif = 6;
constexpr int kColorChooser = 907;
constexpr int kCatOk = 1;

Categorie CategorieOf(std::uint8_t type, const char* number) {
    Categorie record;
    record.type = type;
    P(number).CopyTo(record.noCompte);
    return record;
}

TEST(CategorieKindTest, TheKindIsRecognisedFromTheTypeAndTheNumber) {
    // A code counts only with its type: 751ILL is kind 2 as income but 15 as an expense, and
    // 109000 is 16 as income but 18 as savings. Letter case makes no difference, and a type of 0
    // without a number ends as 15, like a plain expense.
    const struct {
        std::uint8_t type;
        const char* number;
        std::int16_t kind;
    } cases[] = {
        {Categorie::kIncome, "751ILL", 2},  {Categorie::kIncome, "751ill", 2},   {Categorie::kIncome, "700000", 8},
        {Categorie::kExpense, "751ILL", 15}, {Categorie::kExpense, "108000", 17}, {Categorie::kIncome, "109000", 16},
        {Categorie::kExpense, "108CRD", 12}, {Categorie::kSavings, "109000", 18}, {0, "", 15},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CategorieKindOf(CategorieOf(c.type, c.number)), c.kind) << c.number << " type " << int(c.type);
}

TEST(CategorieKindTest, EachKindWritesItsTypeAndCodeOrKeepsTheTypedNumber) {
    // Kinds 12 and 16 write a number of their own over the typed one; 8, 18 and 15 keep 706000.
    const struct {
        std::int16_t kind;
        std::uint8_t type;
        const char* number;
    } cases[] = {
        {12, Categorie::kExpense, "108CRD"}, {16, Categorie::kIncome, "109000"}, {8, Categorie::kIncome, "706000"},
        {18, Categorie::kSavings, "706000"}, {15, Categorie::kExpense, "706000"},
    };
    for (const auto& c : cases) {
        // The record starts with a number that no case expects, so a kind that wrote nothing would
        // be caught.
        Categorie record = CategorieOf(Categorie::kIncome, "1");
        ApplyCategorieKind(c.kind, P("706000"), record);
        EXPECT_EQ(record.type, c.type) << c.kind;
        EXPECT_EQ(Bytes(record.noCompte), c.number) << c.kind;
    }
}

class CategorieDialogTest : public EditingTest {
protected:
    // The group's two named colours in its colour set, as the chooser lists them.
    CategorieDialogTest() {
        // Each colour is stored under the id it was read from, so a record's colorID means the
        // same colour in the set and in the preferences.
        for (const std::int16_t id : {1, 2}) {
            UserColorItem color;
            Str255 colorName;
            group.GetColor(id, color.color, colorName);
            group.GetColorsSet()->Add(id, colorName, &color, sizeof color);
        }
    }

    // Runs the editor on the fixture's own name and record, which an accepted dialog changes in
    // place. A second call in the same test therefore starts from the result of the first.
    bool Edit(bool hasFamily = false) {
        return editors.EditCategorieDialog(name, record, hasFamily, familyID, false, QLRNumberFormat{}, &position);
    }

    QLRRecordEditors editors;
    CPPString name = P("Droits");
    Categorie record;
    std::int16_t familyID = 0;
    Point position{};
};

TEST_F(CategorieDialogTest, AKindWithItsCodeReopensOnItselfAndHidesTheNumber) {
    record = CategorieOf(Categorie::kIncome, "751ILL");
    std::string kind;
    // Both flags start as the opposite of what is expected, so the test fails if the panel is
    // never read.
    bool numberShown = true;
    bool familyEnabled = true;
    prompts.ExpectDialog(kCategorieDialog)
        .Look([&](platform::DialogPort& panel) {
            kind = ItemText(panel, kCatKind);
            numberShown = IsShown(panel, kCatNumber);
            familyEnabled = IsEnabled(panel, kCatFamily);
        })
        .Click(kCatOk);
    ASSERT_TRUE(Edit());
    EXPECT_EQ(kind, "Droits illustration");
    EXPECT_FALSE(numberShown);
    EXPECT_FALSE(familyEnabled) << "no family to link";
    EXPECT_EQ(record.type, Categorie::kIncome);
    EXPECT_EQ(Bytes(record.noCompte), "751ILL");
}

TEST_F(CategorieDialogTest, OtherKindsShowTheNumberAndStoreWhatIsTyped) {
    const struct {
        const char* name;
        std::uint8_t type;
        // The entry chosen in the pop-up is the number of the kind itself: 8, 18 or 12.
        int entry;
        std::string typed;
        std::uint8_t storedType;
        std::string stored;
    } cases[] = {
        {"other income cleared", Categorie::kIncome, 8, "", Categorie::kIncome, ""},
        {"savings keeps the number", Categorie::kIncome, 18, "512EPA", Categorie::kSavings, "512EPA"},
        {"CRDS whatever is typed", Categorie::kExpense, 12, "999999", Categorie::kExpense, "108CRD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An ordinary number, neither 751ILL nor 108CRD, so the row is shown when the dialog
        // opens, whatever the type.
        record = CategorieOf(c.type, "700000");
        // Receives two readings in each case, before and after the kind is chosen. The number is
        // typed between them: 512EPA has to survive the change to savings, while 999999 has to
        // give way to 108CRD.
        std::vector<bool> shown;
        std::string number;
        prompts.ExpectDialog(kCategorieDialog)
            .Look([&](platform::DialogPort& panel) {
                shown.push_back(IsShown(panel, kCatNumber));
                number = ItemText(panel, kCatNumber);
                SetItemText(panel, kCatNumber, c.typed);
            })
            .ChooseEntry(kCatKind, c.entry)
            .Look([&](platform::DialogPort& panel) { shown.push_back(IsShown(panel, kCatNumber)); })
            .Click(kCatOk);
        ASSERT_TRUE(Edit());
        EXPECT_EQ(number, "700000");
        EXPECT_TRUE(shown[0]);
        EXPECT_EQ(shown[1], c.entry != 12) << "hidden as soon as a kind with its code is chosen";
        EXPECT_EQ(record.type, c.storedType);
        EXPECT_EQ(Bytes(record.noCompte), c.stored);
    }
}

TEST_F(CategorieDialogTest, TheColourIsRemovedByTheBoxAndChosenByItsName) {
    record.colorID = 1;
    std::vector<std::string> names;
    // The same list collects the names over both runs, which is why the last comparison has four
    // entries, the first two being those of the first run.
    const auto look = [&names](platform::DialogPort& panel) { names.push_back(ItemText(panel, kCatColorName)); };
    prompts.ExpectDialog(kCategorieDialog).Look(look).Click(kCatColorBox).Look(look).Click(kCatOk);
    ASSERT_TRUE(Edit());
    EXPECT_EQ(names, (std::vector<std::string>{"D\xC3\xA9pense", ""}));
    EXPECT_EQ(record.colorID, 0);

    // The record has lost its colour, so the box now opens the chooser where it removed the colour
    // before. The first Escape closes only the chooser. A click on the name opens it again, and
    // row 1, counted from 0, is the second colour, id 2.
    prompts.ExpectDialog(kCategorieDialog)
        .Click(kCatColorBox)
        .ExpectDialog(kColorChooser)
        .PressEscape()
        .Look(look)
        .Click(kCatColorName)
        .ExpectDialog(kColorChooser)
        .SelectRow(3, 1)
        .Click(1)
        .Look(look)
        .Click(kCatOk);
    ASSERT_TRUE(Edit());
    EXPECT_EQ(names, (std::vector<std::string>{"D\xC3\xA9pense", "", "", "Recette"}))
        << "the cancelled chooser left no colour";
    EXPECT_EQ(record.colorID, 2);
}

TEST_F(CategorieDialogTest, ABlankNameIsRefused) {
    // Item 4 is the name, and two spaces count as blank. The refusal leaves the dialog open, so
    // the script has to quit it with Escape, and that is why Edit returns false and the name stays
    // as it was.
    prompts.ExpectDialog(kCategorieDialog)
        .Look([](platform::DialogPort& panel) { SetItemText(panel, 4, "  "); })
        .Click(kCatOk)
        .ExpectAlert("Cette zone de texte est obligatoire.")
        .PressEscape();
    EXPECT_FALSE(Edit());
    EXPECT_EQ(Bytes(name), "Droits");
}

TEST_F(CategorieDialogTest, TheAllocationShowsAndKeepsItsObjective) {
    Affectation affectation;
    affectation.objectif = 12.5;
    std::string shown;
    prompts.ExpectDialog(kAffectationDialog)
        .Look([&shown](platform::DialogPort& panel) { shown = ItemText(panel, kAffObjectif); })
        .Click(kCatOk);
    ASSERT_TRUE(editors.EditAffectationDialog(name, affectation, QLRNumberFormat{}, &position));
    // The objective is shown with two decimals and a comma, and is read back from that text as
    // 12.5 when OK is clicked.
    EXPECT_EQ(shown, "12,50");
    EXPECT_DOUBLE_EQ(affectation.objectif, 12.5);
    EXPECT_EQ(affectation.colorID, 0);
}

}  // namespace
