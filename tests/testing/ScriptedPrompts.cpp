#include "tests/testing/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace testing_prompts {

namespace {

const char* KindName(PromptKind kind) {
    switch (kind) {
    case PromptKind::Alert: return "alert";
    case PromptKind::Text: return "text prompt";
    case PromptKind::Password: return "password prompt";
    case PromptKind::OpenFile: return "open-file chooser";
    case PromptKind::SaveFile: return "save-file chooser";
    case PromptKind::RecordChoice: return "record choice";
    case PromptKind::RecordChoices: return "multiple record choice";
    }
    return "question";
}

}  // namespace

ScriptedPrompts::ScriptedPrompts() : mPrevious(platform::SetPromptService(this)) {}

ScriptedPrompts::~ScriptedPrompts() {
    platform::SetPromptService(mPrevious);
    for (const Expected& expected : mScript)
        ADD_FAILURE() << "Expected " << KindName(expected.kind) << " \"" << expected.message.value_or("(any)")
                      << "\" was never shown";
}

ScriptedPrompts& ScriptedPrompts::Expect(Expected expected) {
    mScript.push_back(std::move(expected));
    return *this;
}

ScriptedPrompts& ScriptedPrompts::ExpectAlert(std::optional<std::string> message, int button) {
    return Expect({PromptKind::Alert, std::move(message), button, std::nullopt});
}

ScriptedPrompts& ScriptedPrompts::ExpectText(std::optional<std::string> prompt, std::optional<std::string> answer) {
    return Expect({PromptKind::Text, std::move(prompt), 1, std::move(answer)});
}

ScriptedPrompts& ScriptedPrompts::ExpectPassword(std::optional<std::string> prompt,
                                                 std::optional<std::string> answer) {
    return Expect({PromptKind::Password, std::move(prompt), 1, std::move(answer)});
}

ScriptedPrompts& ScriptedPrompts::ExpectOpenFile(std::optional<std::string> answer) {
    return Expect({PromptKind::OpenFile, std::nullopt, 1, std::move(answer)});
}

ScriptedPrompts& ScriptedPrompts::ExpectSaveFile(std::optional<std::string> answer) {
    return Expect({PromptKind::SaveFile, std::nullopt, 1, std::move(answer)});
}

ScriptedPrompts& ScriptedPrompts::ExpectRecordChoice(std::optional<std::string> title, std::optional<int> answer) {
    std::optional<std::vector<int>> ids;
    if (answer)
        ids = std::vector<int>{*answer};
    return Expect({PromptKind::RecordChoice, std::move(title), 1, std::nullopt, std::move(ids)});
}

ScriptedPrompts& ScriptedPrompts::ExpectRecordChoices(std::optional<std::string> title,
                                                      std::optional<std::vector<int>> answer) {
    return Expect({PromptKind::RecordChoices, std::move(title), 1, std::nullopt, std::move(answer)});
}

std::optional<ScriptedPrompts::Expected> ScriptedPrompts::Answer(const ShownPrompt& shown) {
    mShown.push_back(shown);
    if (mScript.empty() || mScript.front().kind != shown.kind) {
        // Left in the script: an unexpected question before an expected one does not shift the rest.
        ADD_FAILURE() << "Unexpected " << KindName(shown.kind) << " \"" << shown.message << "\""
                      << (mScript.empty() ? std::string(" (nothing more expected)")
                                          : std::string(" (expected: ") + KindName(mScript.front().kind) + ")");
        return std::nullopt;
    }
    Expected expected = std::move(mScript.front());
    mScript.pop_front();
    if (expected.message && *expected.message != shown.message)
        ADD_FAILURE() << KindName(shown.kind) << " showed \"" << shown.message << "\" where \"" << *expected.message
                      << "\" was expected";
    return expected;
}

std::optional<std::string> ScriptedPrompts::AnswerText(const ShownPrompt& shown) {
    const std::optional<Expected> expected = Answer(shown);
    return expected ? expected->answer : std::nullopt;
}

std::optional<std::vector<int>> ScriptedPrompts::AnswerIDs(const ShownPrompt& shown) {
    const std::optional<Expected> expected = Answer(shown);
    if (!expected || !expected->ids)
        return std::nullopt;
    for (const int id : *expected->ids) {
        const bool listed = std::any_of(shown.rows.begin(), shown.rows.end(),
                                        [id](const platform::RecordRow& row) { return row.id == id; });
        if (!listed) {
            ADD_FAILURE() << KindName(shown.kind) << " \"" << shown.message << "\" lists no record " << id;
            return std::nullopt;
        }
    }
    return expected->ids;
}

int ScriptedPrompts::ShowAlert(platform::AlertStyle style, const std::string& message,
                               const std::vector<std::string>& buttons) {
    const int last = static_cast<int>(buttons.size());
    const std::optional<Expected> expected =
        Answer({.kind = PromptKind::Alert, .style = style, .message = message, .buttons = buttons});
    if (!expected)
        return last;
    if (expected->button < 1 || expected->button > last) {
        ADD_FAILURE() << "Alert \"" << message << "\" has no button " << expected->button;
        return last;
    }
    return expected->button;
}

std::optional<std::string> ScriptedPrompts::AskText(const std::string& prompt, const std::string& text,
                                                    platform::TextEcho echo, const std::string& okButton,
                                                    const std::string& cancelButton) {
    return AnswerText({.kind = echo == platform::TextEcho::Password ? PromptKind::Password : PromptKind::Text,
                       .message = prompt,
                       .buttons = {okButton, cancelButton},
                       .text = text});
}

std::optional<std::string> ScriptedPrompts::ChooseFileToOpen(const std::string& startFolder,
                                                             const std::string& buttonText,
                                                             const platform::FileFilter& filter) {
    return AnswerText(
        {.kind = PromptKind::OpenFile, .text = buttonText, .startFolder = startFolder, .filter = filter});
}

std::optional<std::string> ScriptedPrompts::ChooseSaveFile(const std::string& message,
                                                           const std::string& proposedName,
                                                           const std::string& startFolder) {
    return AnswerText(
        {.kind = PromptKind::SaveFile, .message = message, .text = proposedName, .startFolder = startFolder});
}

std::optional<int> ScriptedPrompts::ChooseRecord(const platform::RecordChoice& choice) {
    const std::optional<std::vector<int>> ids = AnswerIDs({.kind = PromptKind::RecordChoice,
                                                           .message = choice.title,
                                                           .buttons = {choice.okButton, choice.cancelButton},
                                                           .rows = choice.rows,
                                                           .selected = choice.selected});
    if (!ids || ids->empty())
        return std::nullopt;
    return ids->front();
}

std::optional<std::vector<int>> ScriptedPrompts::ChooseRecords(const platform::RecordChoice& choice) {
    std::optional<std::vector<int>> ids = AnswerIDs({.kind = PromptKind::RecordChoices,
                                                     .message = choice.title,
                                                     .buttons = {choice.okButton, choice.cancelButton},
                                                     .rows = choice.rows,
                                                     .selected = choice.selected});
    // The list cannot confirm without a selection.
    if (ids && ids->empty())
        return std::nullopt;
    return ids;
}

void ScriptedPrompts::BeginProgress(const std::string& message) {
    mProgress.push_back("begin " + message);
}

void ScriptedPrompts::SetProgressPercent(int percent) {
    mProgress.push_back("percent " + std::to_string(percent));
}

void ScriptedPrompts::SetProgressMessage(const std::string& message) {
    mProgress.push_back("message " + message);
}

void ScriptedPrompts::EndProgress() {
    mProgress.push_back("end");
}

std::unique_ptr<platform::DialogPort> ScriptedPrompts::MakeDialogPort(platform::DialogClient*) {
    ADD_FAILURE() << "Unexpected dialog panel";
    return nullptr;
}

}  // namespace testing_prompts
