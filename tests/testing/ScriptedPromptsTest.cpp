#include "tests/testing/ScriptedPrompts.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using testing_prompts::ScriptedPrompts;

namespace {

platform::PromptService& Current() {
    return platform::GetPromptService();
}

TEST(ScriptedPrompts, AnswersExpectedQuestionsInOrder) {
    ScriptedPrompts prompts;
    prompts.ExpectAlert("Continuer ?", 2).ExpectText("Nom :", "Dupont").ExpectOpenFile("/tmp/a.txt");
    EXPECT_EQ(Current().ShowAlert(platform::AlertStyle::Question, "Continuer ?", {"Oui", "Non"}), 2);
    EXPECT_EQ(Current().AskText("Nom :", "", platform::TextEcho::Plain, "OK", "Annuler"), "Dupont");
    EXPECT_EQ(Current().ChooseFileToOpen("", "Ouvrir", nullptr), "/tmp/a.txt");
    EXPECT_EQ(prompts.Shown().size(), 3u);
}

TEST(ScriptedPrompts, UnexpectedQuestionFailsAndAnswersNegatively) {
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompts prompts;
            EXPECT_EQ(Current().ShowAlert(platform::AlertStyle::Question, "Supprimer ?", {"Oui", "Non"}), 2);
        },
        "Unexpected alert \"Supprimer ?\"");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompts prompts;
            EXPECT_FALSE(Current().AskText("Nom :", "", platform::TextEcho::Password, "OK", "Annuler"));
        },
        "Unexpected password prompt");
}

TEST(ScriptedPrompts, UnexpectedQuestionDoesNotConsumeTheNextExpectedOne) {
    ScriptedPrompts prompts;
    prompts.ExpectAlert("Erreur", 1);
    EXPECT_NONFATAL_FAILURE(Current().ChooseSaveFile("", "x", ""), "(expected: alert)");
    EXPECT_EQ(Current().ShowAlert(platform::AlertStyle::Warning, "Erreur", {"OK"}), 1);
}

TEST(ScriptedPrompts, WrongTextFails) {
    ScriptedPrompts prompts;
    prompts.ExpectAlert("Oui ?");
    EXPECT_NONFATAL_FAILURE(Current().ShowAlert(platform::AlertStyle::Warning, "Non ?", {"OK"}),
                            "showed \"Non ?\" where \"Oui ?\" was expected");
}

TEST(ScriptedPrompts, QuestionsLeftAtTheEndFail) {
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompts prompts;
            prompts.ExpectText("Nom :", "x");
        },
        "Expected text prompt \"Nom :\" was never shown");
}

TEST(ScriptedPrompts, GivesTheHeadlessServiceBackWhenItEnds) {
    { ScriptedPrompts prompts; }
    EXPECT_EQ(Current().ShowAlert(platform::AlertStyle::Question, "?", {"Oui", "Non"}), 2);
    EXPECT_FALSE(Current().AskText("?", "", platform::TextEcho::Plain, "OK", "Annuler"));
}

}  // namespace
