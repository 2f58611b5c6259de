// The operation list on screen after operations were added, edited and deleted through its
// commands, the selection read from the list view, for a person to look at.

#include "tests/app/account/actions/ListActionsTesting.h"

#include "framework/views/CPPopUpButton.h"
#include "model/records/ListKeys.h"
#include "model/records/MenuTexts.h"
#include "platform/views/ViewAnimation.h"
#include "tests/app/account/views/CompteListHost.h"

#include <gtest/gtest.h>

namespace {

using namespace testing_list_actions;

// The fixture's constructor turns view animation off, so that a grabbed picture does not catch a
// view halfway through a move, and gives the menus their texts. Both settings outlive the object,
// which is why the destructor puts them back for the tests that follow.
class ListPicturesTest : public ListActionTest {
protected:
    ListPicturesTest() {
        platform::SetViewAnimationAvailable(false);
        SetMenuListStringSource(GetEnumerationText);
    }
    ~ListPicturesTest() override {
        SetMenuListStringSource(nullptr);
        platform::SetViewAnimationAvailable(true);
    }
};

TEST_F(ListPicturesTest, TheListAfterAnAddAnEditAndADelete) {
    auto shown = New("Images.cpt");
    QLRCompteListPrefs prefs;
    shown->GetListPrefs(prefs);
    // Sorting on the label with the groups off makes the expected rows alphabetical, whatever the
    // order of entry: Boulangerie is typed first but listed second.
    prefs.classement1 = list_column::kLibelle;
    prefs.displayGroups = 0;
    shown->SetListPrefs(prefs);
    {
        QLRCompteList& images = *new QLRCompteList(*shown);
        testing_compte_list::CompteListHost host(images, 900, 420);
        // The dialog's answers are queued before the command that opens it. One dialog takes three
        // entries, each closed by OK, and Escape then ends the series.
        prompts.ExpectDialog(kOperationDialog);
        for (const auto& [label, amount] : {std::pair{"Boulangerie", "4,20"}, std::pair{"Assurance habitation", "312,45"},
                                            std::pair{"\xC3\x89lectricit\xC3\xA9", "87,10"}}) {
            Enter(kOpLabel, label);
            Enter(kOpAmount, amount);
            prompts.Click(kOk);
        }
        prompts.PressEscape();
        images.ProcessCommand(QLRCompteList::kNewOperationsCommand);
        // Labels typed as UTF-8 come back from the rows as Mac Roman, so the two bytes C3 89 are
        // expected as the single byte 83.
        EXPECT_EQ(testing_modules::Rows(images), "Assurance habitation|Boulangerie|\x83lectricit\x8E");
        EXPECT_EQ(images.GetSelectedOperations().size(), 3u) << "the new rows selected in the view";
        EXPECT_FALSE(host.Grab("list-actions-added").empty());

        // The second row alone, then edited: its amount changes in place.
        host.listView->SelectOneLine(1);
        prompts.ExpectDialog(kOperationDialog);
        Enter(kOpAmount, "5,80");
        prompts.Click(kOk);
        images.ProcessCommand(QLRCompteList::kEditCommand);
        // CellText takes 2 for the row that SelectOneLine took as 1. The new amount cannot move
        // the row, since the sort is on the label.
        EXPECT_EQ(host.CellText(2, compte_list_column::kLibelle), "Boulangerie");
        EXPECT_FALSE(host.Grab("list-actions-edited").empty());

        // Backspace on the table deletes the selected row.
        prompts.ExpectAlert("Confirmez-vous la suppression d'une ou plusieurs op\xC3\xA9rations ?", 1);
        testing_views::PressKey(host.Table(), Qt::Key_Backspace);
        EXPECT_EQ(testing_modules::Rows(images), "Assurance habitation|\x83lectricit\x8E");
        EXPECT_FALSE(host.Grab("list-actions-deleted").empty());
    }
    shown->Close();
}

}  // namespace
