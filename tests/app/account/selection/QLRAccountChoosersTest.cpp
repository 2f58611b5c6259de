// The account choosers: one open account, never the one left out; several account files in list
// order.

#include "app/account/editing/QLRRecordEditors.h"
#include "tests/app/account/editing/EditingTesting.h"
#include "tests/testing/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_editing::Utf8;

// Plays the two account choosers through scripted dialogs: a test queues the dialog it expects
// with the steps to take in it, then calls the chooser, which runs them. The queue must therefore
// be filled before the call. What the list showed is copied out by a Look step while the dialog is
// open, and compared once the chooser has returned. The chosen account or files come back through
// a reference the caller has already filled, so each test also checks what that reference holds
// after a refusal.
constexpr int kChooserList = 907;
constexpr int kChooserRows = 3;

std::vector<std::string> Rows(platform::DialogPort& panel) {
    std::vector<std::string> rows;
    platform::CocoaDialogItem* list = panel.GetDialogItemAtIndex(kChooserRows);
    for (std::int32_t row = 0; row < list->Count(); ++row) {
        Str255 text{};
        list->GetRowAtIndex(row, text);
        rows.push_back(Utf8(text));
    }
    return rows;
}

std::string Title(platform::DialogPort& panel) {
    Str255 title{};
    panel.DialogPanel()->GetTitle(title);
    return Utf8(title);
}

class AccountChoosersTest : public testing_editing::EditingTest {
protected:
    QLRRecordEditors editors;
};

TEST_F(AccountChoosersTest, TheAccountLeftOutIsNeverOfferedAndCancelKeepsTheAccount) {
    auto livret = New("Livret.cpt");
    auto epargne = New("Epargne.cpt");
    const std::vector<QLRCompte*> comptes{compte.get(), livret.get(), epargne.get()};
    // The row is an index into the list as shown, not into comptes: row 0 is Livret when Courant
    // is left out and Courant when it is offered.
    struct Case {
        const char* what;
        bool leaveOut;
        int row;
        std::vector<std::string> rows;
        QLRCompte* chosen;
    } const cases[] = {
        {"left out", true, 0, {"Livret", "Epargne"}, livret.get()},
        {"offered", false, 0, {"Courant", "Livret", "Epargne"}, compte.get()},
        {"the last row", true, 1, {"Livret", "Epargne"}, epargne.get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> rows;
        prompts.ExpectDialog(kChooserList)
            .Look([&](platform::DialogPort& panel) { rows = Rows(panel); })
            .SelectRow(kChooserRows, c.row)
            .Click(1);
        // Set back to the open account for each case, as the variable is both input and output:
        // the account it holds on entry is the one left out.
        QLRCompte* chosen = compte.get();
        ASSERT_TRUE(editors.ChooseAccount(comptes, chosen, c.leaveOut));
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(chosen, c.chosen);
    }

    QLRCompte* kept = livret.get();
    prompts.ExpectDialog(kChooserList).PressEscape();
    EXPECT_FALSE(editors.ChooseAccount(comptes, kept, true));
    EXPECT_EQ(kept, livret.get());
    livret->Close();
    epargne->Close();
}

TEST_F(AccountChoosersTest, TheChosenFilesReplaceTheReceiverInListOrder) {
    const std::vector<CPFileSpec> files{Spec("Courant.cpt"), Spec("Livret.cpt"), Spec("Epargne.cpt")};
    // Starts with a file that is not in the list, so that adding to the receiver instead of
    // replacing it would give three entries, not two.
    std::vector<CPFileSpec> receiver{Spec("Ancien.cpt")};
    std::vector<std::string> rows;
    std::string title;
    prompts.ExpectDialog(kChooserList)
        .Look([&](platform::DialogPort& panel) {
            rows = Rows(panel);
            title = Title(panel);
            platform::CocoaDialogItem* list = panel.GetDialogItemAtIndex(kChooserRows);
            // Selected last row first: the result still has to be files[0] then files[2], which a
            // chooser following the order of selection would get wrong.
            list->SetRowSelected(2, true);
            list->SetRowSelected(0, true);
        })
        .Click(1);
    ASSERT_TRUE(editors.ChooseAccountFiles(files, receiver));
    EXPECT_EQ(title, "Comptes");
    EXPECT_EQ(rows, (std::vector<std::string>{"Courant.cpt", "Livret.cpt", "Epargne.cpt"}));
    ASSERT_EQ(receiver.size(), 2u);
    EXPECT_TRUE(EqualFileSpecs(receiver[0], files[0]));
    EXPECT_TRUE(EqualFileSpecs(receiver[1], files[2]));

    // None chosen, or cancelled: the receiver stays.
    prompts.ExpectDialog(kChooserList).Click(1);
    EXPECT_FALSE(editors.ChooseAccountFiles(files, receiver));
    prompts.ExpectDialog(kChooserList).PressEscape();
    EXPECT_FALSE(editors.ChooseAccountFiles(files, receiver));
    EXPECT_EQ(receiver.size(), 2u);
}

}  // namespace
