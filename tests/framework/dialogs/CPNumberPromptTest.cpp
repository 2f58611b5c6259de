// The number prompt on dialog 901, scripted: the typed number on OK, the value kept on "Annuler",
// and a number out of range that keeps the dialog open.

#include "framework/dialogs/CPNumberPrompt.h"

#include "tests/testing/PStringTesting.h"
#include "tests/testing/ScriptedPrompts.h"

#include <gtest/gtest.h>

using testing_prompts::ScriptedPrompts;
using testing_pstring::P;

namespace {

constexpr int kNumberField = 4;

TEST(NumberPrompt, OkGivesTheTypedNumberAndCancelKeepsTheValue) {
    ScriptedPrompts prompts;
    prompts.ExpectDialog(901).Type(kNumberField, "2").Click(1);
    prompts.ExpectDialog(901).Type(kNumberField, "7").PressEscape();
    std::int32_t value = 4;
    EXPECT_TRUE(AskLongNumber(P("Combien ?"), value));
    EXPECT_EQ(value, 42) << "the value was there, selected, and the digit went after it";
    EXPECT_FALSE(AskLongNumber(P("Combien ?"), value));
    EXPECT_EQ(value, 42);
}

TEST(NumberPrompt, ANumberOutOfRangeKeepsTheDialogOpen) {
    ScriptedPrompts prompts;
    prompts.ExpectDialog(901)
        .Type(kNumberField, "3")
        .Click(1)
        .ExpectAlert("Cette valeur doit \xC3\xAAtre comprise entre 1 et 12.")
        .PressEscape();
    std::int32_t value = 1;
    EXPECT_FALSE(AskLongNumberMinMax(P("Mois ?"), value, 1, 12));
    EXPECT_EQ(value, 1);

    prompts.ExpectDialog(901).Type(kNumberField, "1").Click(1);
    EXPECT_TRUE(AskLongNumberMinMaxRes(270, 13, value, 1, 12));
    EXPECT_EQ(value, 11);
}

}  // namespace
