// The shared items of the operation dialogs: the keys of the type and status combos, the VAT combo
// with its multiple-VAT entry, the month combos of the records that make operations, and the
// "Dico" button with its chooser, where the account's dictionary is edited.

#include "tests/app/account/editing/OperationDialogTesting.h"

#include "app/account/editing/QLRMonthComboItems.h"
#include "app/account/editing/QLROperationDialogItems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using namespace testing_editing;

// Two ways of testing are used here. The OperationDialogTest cases queue a script and then play it
// with Run() on a whole operation dialog, with the chooser opening on top of it. The ItemsTest
// cases build single combos on a bare dialog and call their methods directly, without running it.
// In both, entries of a combo count from 1 while rows of the chooser's list count from 0.
constexpr int kLabel = 9;
constexpr int kDico = 10;
constexpr int kType = 13;
constexpr int kStatus = 35;
// Dialog 1202's combos, where the items are tried alone.
constexpr std::int16_t kSplitDialog = 1202;
constexpr std::int16_t kSplitVAT = 14;
constexpr std::int16_t kSplitMonth = 25;
// The chooser.
constexpr int kChooserOk = 1;
constexpr int kChooserList = 3;
constexpr int kAddButton = 4;
constexpr int kModifyButton = 5;
constexpr int kDuplicateButton = 6;
constexpr int kDeleteButton = 7;

TEST_F(OperationDialogTest, KeysChooseTheTypeAndTheStatusAtOnce) {
    auto dialog = MakeDialog();
    Operation operation = NewOperation();
    struct Step {
        int item;
        unsigned char key;
        std::string shown;
    };
    // All steps happen in one session, so each starts from what the previous one left. That is how
    // 'x' is seen to change nothing: the combo still shows the "Recette" chosen by 'A'. Capital
    // and small letters both work, and the second status is reached by 't', the letter capitalised
    // in its name, as 'P' chooses "Prévu".
    const Step steps[] = {
        {kType, '+', "Recette"}, {kType, 'd', "Dépense"}, {kType, 'A', "Recette"}, {kType, 'x', "Recette"},
        {kType, 'v', "Dépense"}, {kStatus, 't', "poinTé"},  {kStatus, 'P', "Prévu"},  {kStatus, 'e', "Engagé"},
    };
    // Sized in advance because Read is given a string that is filled only when Run() plays the
    // script. Growing the vector in the loop would move the strings.
    std::vector<std::string> shown(std::size(steps));
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        prompts.PressKey(steps[i].item, steps[i].key, 0);
        Read(steps[i].item, shown[i]);
    }
    // Escape is enough to end the session, since only what the combos showed is checked and
    // nothing needs to be written.
    prompts.PressEscape();
    Run(*dialog, operation);
    for (std::size_t i = 0; i < std::size(steps); ++i)
        EXPECT_EQ(shown[i], steps[i].shown) << "key " << steps[i].key;
}

class ItemsTest : public EditingTest {
protected:
    // Dialog 1202 with no object of its own: the items under test take its combos.
    std::unique_ptr<CPDialog> MakeDialog() {
        prompts.ExpectDialog(kSplitDialog);
        return std::make_unique<CPDialog>(kSplitDialog, nullptr, 1, 2);
    }
};

TEST_F(ItemsTest, TheMultipleVATEntryGivesZeroAsNoRateDoes) {
    auto dialog = MakeDialog();
    // The combo keeps a pointer to the dialog, so the dialog is declared first and destroyed last.
    // The combo starts on the rate tva20.
    QLROpTVASetComboItem combo(dialog.get(), kSplitVAT, 15, compte->GetTauxTVASet(), tva20, nullptr);
    EXPECT_EQ(combo.CountItems(), 5) << "none, two rates, a separator, the multiple entry";
    Str255 text;
    combo.GetItemText(5, text);
    EXPECT_EQ(Utf8(text), "TVA multiples…");
    EXPECT_EQ(combo.GetValue(), tva20);
    // The multiple entry and "no rate" both give 0, so code that reads the value must also ask
    // IsMultiple() to tell them apart. Setting the value 0 chooses "no rate" and ends the multiple
    // state.
    combo.SetMultiple();
    EXPECT_EQ(combo.GetValue(), 0);
    EXPECT_TRUE(combo.IsMultiple());
    combo.SetValue(0);
    EXPECT_EQ(combo.GetValue(), 0);
    EXPECT_FALSE(combo.IsMultiple());

    // A new rate refills the entries: the multiple entry stays last and stays chosen.
    combo.SetMultiple();
    TauxTVA reduced;
    reduced.taux = 5.5;
    // The rate is added to the account's set and nothing is called on the combo, which must notice
    // the change by itself: five entries become six.
    Add(compte->GetTauxTVASet(), "TVA 5,5 %", reduced);
    EXPECT_EQ(combo.CountItems(), 6);
    EXPECT_TRUE(combo.IsMultiple());
}

// One function for each combo class, all returning the common base type, so the table below can
// hold them as plain function pointers.
template <typename Item>
std::unique_ptr<QLRMonthComboItem> MakeMonth(CPDialog& dialog, std::int16_t code) {
    return std::make_unique<Item>(&dialog, kSplitMonth, 26, code);
}

// The platform item counts its entries from 0, so 1 is added to match the numbering of
// GetItemText.
std::int16_t SelectedEntry(CPDialog& dialog) {
    return static_cast<std::int16_t>(dialog.GetPlatformItem(kSplitMonth)->GetValue() + 1);
}

TEST_F(ItemsTest, MonthCombosShowTheirCodesAtTheirEntries) {
    auto dialog = MakeDialog();
    using Maker = std::unique_ptr<QLRMonthComboItem> (*)(CPDialog&, std::int16_t);
    // Code 0 belongs to no entry, so each class replaces it with a default of its own: entry 2,
    // code -2, for the automatic and simulation combos, and entry 3, code -1, for the two
    // predefined ones.
    const struct {
        const char* name;
        Maker make;
        std::string entries;
        std::int16_t entryOfZero;
        std::int16_t valueOfZero;
    } members[] = {
        {"automatic", &MakeMonth<QLROpAutoMonthComboItem>, "Mois précédent|Mois courant|Mois suivant", 2, -2},
        {"predefined", &MakeMonth<QLROpPredMonthComboItem>, "Mois précédent|Mois courant|Mois suivant", 3, -1},
        {"predefined split", &MakeMonth<QLRSsOpPredMonthComboItem>, "Mois précédent|Mois opération|Mois suivant",
         3, -1},
        {"simulation", &MakeMonth<QLRSimulationMonthComboItem>, "Mois précédent|Mois courant|Mois suivant", 2, -2},
    };
    for (const auto& member : members) {
        SCOPED_TRACE(member.name);
        std::unique_ptr<QLRMonthComboItem> item = member.make(*dialog, 0);
        // Replacing 0 by the default changes the value that will be read, yet it must not count as
        // a change by the user.
        EXPECT_FALSE(item->IsDirty()) << "a new item is not modified";
        // Three relative entries come before the twelve months.
        EXPECT_EQ(item->CountItems(), 15);
        std::string entries;
        for (std::int16_t entry = 1; entry <= 3; ++entry) {
            Str255 text;
            item->GetItemText(entry, text);
            entries += (entry > 1 ? "|" : "") + Utf8(text);
        }
        EXPECT_EQ(entries, member.entries);
        EXPECT_EQ(SelectedEntry(*dialog), member.entryOfZero);
        EXPECT_EQ(item->GetValue(), member.valueOfZero);
        // A relative code sits at its value plus 4, so -3 is entry 1. A calendar month sits at its
        // number plus 3, so 1 is entry 4 and 12 is entry 15.
        for (const auto& [code, entry] : {std::pair<std::int16_t, std::int16_t>{-3, 1}, {-2, 2}, {-1, 3}, {1, 4},
                                          {12, 15}}) {
            item->SetValue(code);
            EXPECT_EQ(SelectedEntry(*dialog), entry) << code;
            EXPECT_EQ(item->GetValue(), code);
        }
        // The item is destroyed before the next one is made, as all of them share this one combo.
        // Its destructor has to take the three relative entries out again, or the next item would
        // start with more than the twelve months.
        item.reset();
        EXPECT_EQ(dialog->GetPlatformItem(kSplitMonth)->CountEntries(), 12) << "the relative entries went with it";
    }
}

TEST_F(ItemsTest, TheBankLabelMonthKeepsItsOwnCodes) {
    auto dialog = MakeDialog();
    // Here 0 is a real code, the third entry, and not a request for a default. Each code is its
    // entry minus 3, so the numbers cannot be exchanged with those of the other month combos.
    QLRCompteTelLibMonthItem item(dialog.get(), kSplitMonth, 26, 0);
    EXPECT_EQ(SelectedEntry(*dialog), 3);
    for (const auto& [entry, code] : {std::pair<std::int16_t, std::int16_t>{1, -2}, {2, -1}, {3, 0}, {4, 1}}) {
        item.SetValue(code);
        EXPECT_EQ(SelectedEntry(*dialog), entry);
        EXPECT_EQ(item.GetValue(), code);
    }
}

// The rows of the chooser's list, as it shows them.
std::vector<std::string> ListRows(platform::DialogPort& panel) {
    std::vector<std::string> rows;
    platform::CocoaDialogItem* list = panel.GetDialogItemAtIndex(kChooserList);
    for (std::int32_t row = 0; row < list->Count(); ++row) {
        Str255 text;
        list->GetRowAtIndex(row, text);
        rows.push_back(Utf8(text));
    }
    return rows;
}

TEST_F(OperationDialogTest, TheDicoPutsAWordOrAVariableAtTheCaret) {
    // With this single word in the dictionary the chooser shows it at row 0, and the variable used
    // below is at row 2.
    Add(compte->GetDicoSet(), "EDF", CPNullStruct());
    auto dialog = MakeDialog();
    Operation operation = NewOperation();
    std::string variableRow;
    std::string withWord;
    std::string withVariable;
    // The label gets the text's end and the caret goes after it.
    const auto caretAtEnd = [](const std::string& more) {
        // The text is captured by value because the callback runs later, inside Run(), when the
        // string passed in no longer exists.
        return [more](platform::DialogPort& panel) {
            const std::string text = ItemText(panel, kLabel) + more;
            SetItemText(panel, kLabel, text);
            // The caret position counts Mac Roman characters, one byte each, so the length is
            // taken after conversion and not from the UTF-8 text, where an accented letter takes
            // two bytes.
            const auto length = static_cast<std::int32_t>(MacRoman(text).Length());
            panel.GetDialogItemAtIndex(kLabel)->SetTextSelection(length, length);
        };
    };
    prompts.Look(caretAtEnd("Facture "))
        .Click(kDico)
        .ExpectDialog(908)
        .SelectRow(kChooserList, 0)
        .Click(kChooserOk);
    Read(kLabel, withWord);
    // The label already reads "Facture EDF" at this point, so the added space separates the word
    // from the variable that follows.
    prompts.Look(caretAtEnd(" "))
        .Click(kDico)
        .ExpectDialog(908)
        .Look([&](platform::DialogPort& panel) { variableRow = ListRows(panel).at(2); })
        .SelectRow(kChooserList, 2)
        .Click(kChooserOk);
    Read(kLabel, withVariable);
    prompts.PressEscape();
    Run(*dialog, operation);
    EXPECT_EQ(withWord, "Facture EDF") << "a dictionary word goes in as it is";
    EXPECT_EQ(variableRow, "«MoisOp» : Mois opération");
    // Only the part in guillemets goes into the label; the description after the colon is there
    // for the list alone.
    EXPECT_EQ(withVariable, "Facture EDF «MoisOp»");
}

TEST_F(OperationDialogTest, TheDicosButtonsEditOnlyTheDictionaryAndItsRowsFollow) {
    Add(compte->GetDicoSet(), "EDF", CPNullStruct());
    auto dialog = MakeDialog();
    Operation operation = NewOperation();
    std::vector<bool> onVariable;
    std::vector<bool> onWord;
    std::vector<std::string> afterAdding;
    std::int32_t selected = -1;
    std::vector<std::string> afterRemoving;
    const auto buttons = [](std::vector<bool>& into) {
        // The vector is captured by reference and filled when the script runs, so it has to
        // outlive Run(). It is emptied first, so it holds just the three states of the latest
        // look.
        return [&into](platform::DialogPort& panel) {
            into.clear();
            for (int button : {kModifyButton, kDuplicateButton, kDeleteButton})
                into.push_back(IsEnabled(panel, button));
        };
    };
    prompts.Look([](platform::DialogPort& panel) {
                SetItemText(panel, kLabel, "Facture Gaz");
                // "Facture " takes 8 characters, so the range from 8 to 11 selects "Gaz".
                panel.GetDialogItemAtIndex(kLabel)->SetTextSelection(8, 11);
            })
        .Click(kDico)
        .ExpectDialog(908)
        .SelectRow(kChooserList, 2)
        .Look(buttons(onVariable))
        .SelectRow(kChooserList, 0)
        .Look(buttons(onWord))
        .Click(kAddButton)
        .ExpectText(std::nullopt, "Gaz")
        .Look([&](platform::DialogPort& panel) {
            afterAdding = ListRows(panel);
            selected = panel.GetDialogItemAtIndex(kChooserList)->GetValue();
        })
        .Click(kDeleteButton)
        .Look([&](platform::DialogPort& panel) { afterRemoving = ListRows(panel); })
        .PressEscape()
        .PressEscape();
    Run(*dialog, operation);
    // A variable's row cannot be modified, duplicated or deleted; a word's row allows all three.
    EXPECT_EQ(onVariable, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(onWord, (std::vector<bool>{true, true, true}));
    // The question for the word's name is looked up among the prompts shown, to check the text it
    // proposed. The search result is asserted before it is read, as there may be no such prompt.
    const auto asked = std::find_if(prompts.Shown().begin(), prompts.Shown().end(), [](const auto& shown) {
        return shown.kind == testing_prompts::PromptKind::Text;
    });
    ASSERT_NE(asked, prompts.Shown().end());
    EXPECT_EQ(asked->text, "Gaz") << "a new word is named after the label's selection";
    // Stops the test before the rows are indexed if the list came back too short.
    ASSERT_GE(afterAdding.size(), 3u);
    EXPECT_EQ(afterAdding[0], "EDF");
    EXPECT_EQ(afterAdding[1], "Gaz");
    EXPECT_EQ(selected, 1) << "the new word's row is selected";
    EXPECT_EQ(afterRemoving.size(), afterAdding.size() - 1);
    // Delete acts on the selected row, which is the word just added, so one word is left in the
    // dictionary.
    EXPECT_EQ(compte->GetDicoSet()->CountResources(), 1);
}

}  // namespace
