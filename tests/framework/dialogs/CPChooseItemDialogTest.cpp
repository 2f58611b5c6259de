// The list dialog that picks one row: what it shows through the prompts interface and what it
// gives back.

#include "framework/dialogs/CPChooseItemDialog.h"

#include "tests/testing/PStringTesting.h"
#include "tests/testing/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing_prompts::ScriptedPrompts;
using testing_pstring::Bytes;
using testing_pstring::P;

namespace {

std::vector<std::string> RowTexts(const ScriptedPrompts& prompts) {
    std::vector<std::string> texts;
    for (const platform::RecordRow& row : prompts.Shown().at(0).rows)
        texts.push_back(std::to_string(row.id) + " " + row.text);
    return texts;
}

TEST(CPChooseItemListDialog, ShowsItsRowsUnderItsTitleAndGivesTheChosenRow) {
    CPChooseItemListDialog dialog(P("Choisissez"));
    EXPECT_EQ(dialog.GetListItem()->AddRowText(P("Un"), false), 0);
    EXPECT_EQ(dialog.GetListItem()->AddRowText(P("Deux \x8E"), false), 1);
    ScriptedPrompts prompts;
    prompts.ExpectRecordChoice("Choisissez", 1);
    std::int16_t item = 0;
    EXPECT_TRUE(dialog.RunDefault(item, nullptr));
    EXPECT_EQ(item, 1);
    EXPECT_EQ(RowTexts(prompts), (std::vector<std::string>{"0 Un", "1 Deux \xC3\xA9"}));
    EXPECT_EQ(prompts.Shown()[0].selected, std::vector<int>{0}) << "the item given preselects its row";
    EXPECT_EQ(prompts.Shown()[0].buttons, (std::vector<std::string>{"OK", "Annuler"}));
}

TEST(CPChooseItemListDialog, ACancelOrAnEmptyListLeavesTheItem) {
    CPChooseItemListDialog empty(P("Rien"));
    std::int16_t item = 5;
    EXPECT_FALSE(empty.RunDefault(item, nullptr)) << "nothing to choose: no question";
    EXPECT_EQ(item, 5);

    CPChooseItemListDialog dialog(P("Choisissez"));
    dialog.GetListItem()->AddRowText(P("Un"), false);
    ScriptedPrompts prompts;
    prompts.ExpectRecordChoice("Choisissez", std::nullopt);
    EXPECT_FALSE(dialog.RunDefault(item, nullptr));
    EXPECT_EQ(item, 5);
    EXPECT_TRUE(prompts.Shown()[0].selected.empty()) << "an item outside the rows preselects nothing";
}

TEST(CPDialogTextListItem, SortedRowsFollowTheStringOrder) {
    CPDialogTextListItem list;
    list.AddRowText(P("b"), false);
    list.AddRowText(P("\x8E"), false);
    EXPECT_EQ(list.AddRowText(P("a"), true), 2) << "the last row's number, not where it landed";
    std::vector<std::string> rows;
    for (std::int32_t row = 0; row <= list.CountRows(); ++row) {
        Str255 text;
        list.GetRowText(row, text);
        rows.push_back(Bytes(text));
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"a", "b", "\x8E", ""}));
}

}  // namespace
