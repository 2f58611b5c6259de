/*
 * Tests the scripted prompt service from both of its sides: the script is written on a local
 * object, while the questions are asked through the platform's current service, as a program would
 * ask them. Constructing the object makes it current, so each script must be in place before its
 * first question. Where a failure is the expected result, EXPECT_NONFATAL_FAILURE wraps the
 * question, or the object's whole lifetime when its end matters too. That macro passes only if
 * exactly one failure with the given text occurs.
 */
#include "tests/testing/ScriptedPrompts.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using testing_prompts::ScriptedPrompts;

namespace {

// Looked up anew on each call, because the current service changes within a test as scripted ones
// begin and end.
platform::PromptService& Current() {
    return platform::GetPromptService();
}

TEST(ScriptedPrompts, AnswersExpectedQuestionsInOrder) {
    ScriptedPrompts prompts;
    prompts.ExpectAlert("Continuer ?", 2).ExpectText("Nom :", "Dupont").ExpectOpenFile("/tmp/a.txt");
    EXPECT_EQ(Current().ShowAlert(platform::AlertStyle::Question, "Continuer ?", {"Oui", "Non"}), 2);
    EXPECT_EQ(Current().AskText("Nom :", "", platform::TextEcho::Plain, "OK", "Annuler"), "Dupont");
    EXPECT_EQ(Current().ChooseFileToOpen("", "", "Ouvrir", nullptr), "/tmp/a.txt");
    EXPECT_EQ(prompts.Shown().size(), 3u);
}

TEST(ScriptedPrompts, UnexpectedQuestionFailsAndAnswersNegatively) {
    // The inner EXPECT_EQ must hold: if the answer were not 2 ("Non"), a second failure would be
    // recorded and the outer check would fail.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompts prompts;
            EXPECT_EQ(Current().ShowAlert(platform::AlertStyle::Question, "Supprimer ?", {"Oui", "Non"}), 2);
        },
        "Unexpected alert \"Supprimer ?\"");
    // The echo argument alone turns AskText into a password prompt here, and the failure text
    // names that kind.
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
    // The script ends outside the macro, so the mismatched entry must have been used up; left in
    // the queue, it would fail this test at the end.
    EXPECT_NONFATAL_FAILURE(Current().ShowAlert(platform::AlertStyle::Warning, "Non ?", {"OK"}),
                            "showed \"Non ?\" where \"Oui ?\" was expected");
}

TEST(ScriptedPrompts, QuestionsLeftAtTheEndFail) {
    // The inner braces end the script inside the macro, which is where the leftover question is
    // reported.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompts prompts;
            prompts.ExpectText("Nom :", "x");
        },
        "Expected text prompt \"Nom :\" was never shown");
}

TEST(ScriptedPrompts, GivesTheServiceItReplacedBackWhenItEnds) {
    platform::PromptService* const before = &Current();
    {
        ScriptedPrompts outer;
        outer.ExpectAlert("Dehors", 1);
        {
            ScriptedPrompts inner;
            inner.ExpectAlert("Dedans", 1);
            EXPECT_EQ(Current().ShowAlert(platform::AlertStyle::Warning, "Dedans", {"OK"}), 1);
        }
        EXPECT_EQ(&Current(), &outer);
        EXPECT_EQ(Current().ShowAlert(platform::AlertStyle::Warning, "Dehors", {"OK"}), 1);
    }
    EXPECT_EQ(&Current(), before);
}

// The program's main starts with a service that expects nothing: a test that scripts no
// question fails on the first one, which answers as cancelled.
TEST(ScriptedPrompts, AQuestionATestDidNotScriptFailsIt) {
    EXPECT_NONFATAL_FAILURE(
        EXPECT_EQ(Current().ShowAlert(platform::AlertStyle::Question, "Supprimer ?", {"Oui", "Non"}), 2),
        "Unexpected alert \"Supprimer ?\"");
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(Current().ChooseFileToOpen("", "", "Ouvrir", nullptr)),
                            "Unexpected open-file chooser");
}

TEST(ScriptedPrompts, WithoutAnyServiceQuestionsAnswerAsCancelled) {
    // Questions still get cancelled answers with no service set. The previous one must be put
    // back, since later tests in the same program depend on it.
    platform::PromptService* const before = platform::SetPromptService(nullptr);
    EXPECT_EQ(Current().ShowAlert(platform::AlertStyle::Question, "?", {"Oui", "Non"}), 2);
    EXPECT_FALSE(Current().AskText("?", "", platform::TextEcho::Plain, "OK", "Annuler"));
    platform::SetPromptService(before);
}

platform::RecordChoice Choice(const std::string& title) {
    // The literal is split after \xA9 because a hex escape takes in every hex digit that follows,
    // and the "f" of "fini" is one.
    return {.title = title, .rows = {{0, "Non d\xC3\xA9" "fini"}, {128, "Loyer"}, {129, "Charges"}}, .selected = {128}};
}

TEST(ScriptedPrompts, AnswersRecordChoicesWithIds) {
    ScriptedPrompts prompts;
    // A missing title matches whatever is shown, and a missing answer cancels.
    prompts.ExpectRecordChoice("Choisissez :", 129)
        .ExpectRecordChoice(std::nullopt, std::nullopt)
        .ExpectRecordChoices("Lesquels ?", std::vector<int>{0, 129})
        .ExpectRecordChoices(std::nullopt, std::nullopt);
    EXPECT_EQ(Current().ChooseRecord(Choice("Choisissez :")), 129);
    EXPECT_FALSE(Current().ChooseRecord(Choice("Choisissez :")));
    EXPECT_EQ(Current().ChooseRecords(Choice("Lesquels ?")), (std::vector<int>{0, 129}));
    EXPECT_FALSE(Current().ChooseRecords(Choice("Lesquels ?")));
    // ASSERT stops the test here, before the indexing below could run past the end.
    ASSERT_EQ(prompts.Shown().size(), 4u);
    EXPECT_EQ(prompts.Shown()[0].rows.size(), 3u);
    EXPECT_EQ(prompts.Shown()[0].selected, std::vector<int>{128});
}

TEST(ScriptedPrompts, AnEmptyChoiceConfirmsOnlyWhereTheCallerAllowsIt) {
    ScriptedPrompts prompts;
    // An empty list of ids is an answer, unlike no list, which cancels.
    prompts.ExpectRecordChoices("Lesquels ?", std::vector<int>{}).ExpectRecordChoices("Lesquels ?", std::vector<int>{});
    platform::RecordChoice allowing = Choice("Lesquels ?");
    allowing.emptyAllowed = true;
    EXPECT_EQ(Current().ChooseRecords(allowing), std::vector<int>{});
    EXPECT_FALSE(Current().ChooseRecords(Choice("Lesquels ?")));
}

TEST(ScriptedPrompts, AnIdTheChoiceDoesNotListFails) {
    ScriptedPrompts prompts;
    prompts.ExpectRecordChoice(std::nullopt, 130);
    // Starts with a value so that the last check proves the call returned none.
    std::optional<int> chosen = 1;
    EXPECT_NONFATAL_FAILURE(chosen = Current().ChooseRecord(Choice("Choisissez :")), "lists no record 130");
    EXPECT_FALSE(chosen);
}

TEST(ScriptedPrompts, AnUnexpectedRecordChoiceFails) {
    ScriptedPrompts prompts;
    prompts.ExpectRecordChoice(std::nullopt, 128);
    // Single and multiple choices are different kinds, so the entry for 128 stays queued for the
    // next question.
    EXPECT_NONFATAL_FAILURE(Current().ChooseRecords(Choice("Lesquels ?")),
                            "Unexpected multiple record choice \"Lesquels ?\" (expected: record choice)");
    EXPECT_EQ(Current().ChooseRecord(Choice("Choisissez :")), 128);
}

}  // namespace
