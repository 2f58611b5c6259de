// The chequebook editor: numbers shown with seven digits, the next cheque following a new first
// number, and a next cheque outside the book refused.

#include "tests/app/account/editing/EditingTesting.h"

#include "app/account/editing/QLRRecordEditors.h"
#include "model/records/GroupListRecords.h"

#include <gtest/gtest.h>

namespace {

using namespace testing_editing;

constexpr int kChequierDialog = 1210;
constexpr int kChqFirst = 6;
constexpr int kChqNumber = 8;
constexpr int kChqNext = 10;
constexpr int kChqOk = 1;

class ChequierDialogTest : public EditingTest {
protected:
    // The dialog reads its start values from name and record and writes back into them, so a test
    // fills record before this call and checks it after. It returns true on OK and false on
    // Escape.
    bool Edit() { return editors.EditChequierDialog(name, record); }

    QLRRecordEditors editors;
    CPPString name = P("Carnet 2");
    Chequier record;
};

// The next cheque is stored as a position counted from 1, but shown as a number: first 1234 and
// next 7 show 1234 + 7 - 1 = 0001240.
TEST_F(ChequierDialogTest, NumbersShowSevenDigitsAndANewFirstNumberMovesTheNextOne) {
    record.first = 1234;
    record.number = 25;
    record.next = 7;
    std::vector<std::string> seen;
    prompts.ExpectDialog(kChequierDialog)
        .Look([&seen](platform::DialogPort& panel) {
            seen.push_back(ItemText(panel, kChqFirst));
            seen.push_back(ItemText(panel, kChqNext));
            // Emptying the field makes the typed 5000 its whole text.
            SetItemText(panel, kChqFirst, "");
        })
        .Type(kChqFirst, "5000")
        .Click(kChqNumber)
        .Look([&seen](platform::DialogPort& panel) {
            // Read after the click on the count field has taken the focus away: 5000 has gained
            // its zeros and the next cheque has become the new first number, stored as position 1.
            seen.push_back(ItemText(panel, kChqFirst));
            seen.push_back(ItemText(panel, kChqNext));
        })
        .Click(kChqOk);
    ASSERT_TRUE(Edit());
    EXPECT_EQ(seen, (std::vector<std::string>{"0001234", "0001240", "0005000", "0005000"}));
    EXPECT_EQ(record.first, 5000u);
    EXPECT_EQ(record.next, 1);
}

TEST_F(ChequierDialogTest, ANextChequeOutsideTheBookIsRefused) {
    record.first = 100;
    record.number = 25;
    record.next = 1;
    // A book of 25 starting at 100 ends at 124, so 125 is one past it, while 124 is accepted and
    // stored as position 25.
    prompts.ExpectDialog(kChequierDialog)
        .Look([](platform::DialogPort& panel) { SetItemText(panel, kChqNext, "125"); })
        .Click(kChqOk)
        .ExpectAlert("Le n\xC2\xB0 du prochain ch\xC3\xA8que est hors du ch\xC3\xA9quier !")
        .Look([](platform::DialogPort& panel) { SetItemText(panel, kChqNext, "124"); })
        .Click(kChqOk);
    ASSERT_TRUE(Edit());
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(record.next, 25);
    EXPECT_EQ(Bytes(name), "Carnet 2");
}

TEST_F(ChequierDialogTest, ACountOutOfRangeIsRefusedWithItsBounds) {
    // Zero is just under the lower bound. The alert leaves the dialog open, so Escape is still
    // needed to close it.
    prompts.ExpectDialog(kChequierDialog)
        .Look([](platform::DialogPort& panel) { SetItemText(panel, kChqNumber, "0"); })
        .Click(kChqOk)
        .ExpectAlert("Cette valeur doit \xC3\xAAtre comprise entre 1 et 32000.")
        .PressEscape();
    EXPECT_FALSE(Edit());
}

}  // namespace
