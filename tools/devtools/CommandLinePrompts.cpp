/*
 * Answers the platform's prompts without a user, from a list of strings given up front, and prints
 * alerts, alert sounds and log lines to a stream. Constructing the object installs it as the
 * prompt service along with two output sinks; destroying it undoes that. The file and folder
 * choosers share one queue, so answers must be listed in the order the program asks for them. Text
 * and record prompts get no answer and leave the queue untouched.
 */
#include "tools/devtools/CommandLinePrompts.h"

#include "platform/system/SystemInfo.h"

CommandLinePrompts::CommandLinePrompts(std::vector<std::string> answers, std::FILE* out)
    : mAnswers(answers.begin(), answers.end()), mOut(out), mFormer(platform::SetPromptService(this)) {
    // Both sinks hold their own copy of the stream pointer, which is never closed here, so the
    // stream must stay open for as long as this object lives.
    platform::SetAlertSoundSink([out] { std::fprintf(out, "Bip\n"); });
    platform::SetSystemLogSink([out](const std::string& line) { std::fprintf(out, "%s\n", line.c_str()); });
}

CommandLinePrompts::~CommandLinePrompts() {
    // The sinks are cleared rather than put back, unlike the prompt service, which returns to the
    // one found at construction. Nested objects must therefore be destroyed in reverse order.
    platform::SetSystemLogSink(nullptr);
    platform::SetAlertSoundSink(nullptr);
    platform::SetPromptService(mFormer);
}

std::optional<std::string> CommandLinePrompts::NextAnswer() {
    // Running out of answers gives the same empty result as a prompt that is never answered.
    if (mAnswers.empty())
        return std::nullopt;
    std::string answer = std::move(mAnswers.front());
    mAnswers.pop_front();
    return answer;
}

int CommandLinePrompts::ShowAlert(platform::AlertStyle, const std::string& message, const std::vector<std::string>&) {
    std::fprintf(mOut, "%s\n", message.c_str());
    // The result is 1 whatever the style or buttons, so an alert never waits for input.
    return 1;
}

std::optional<std::string> CommandLinePrompts::AskText(const std::string&, const std::string&, platform::TextEcho,
                                                       const std::string&, const std::string&, std::string*) {
    return std::nullopt;
}

std::optional<std::string> CommandLinePrompts::ChooseFileToOpen(const std::string&, const std::string&,
                                                                const std::string&, const platform::FileFilter&) {
    return NextAnswer();
}

std::optional<std::string> CommandLinePrompts::ChooseFolder(const std::string&, const std::string&) {
    return NextAnswer();
}

std::optional<std::string> CommandLinePrompts::ChooseSaveFile(const std::string&, const std::string&,
                                                              const std::string&) {
    return NextAnswer();
}

std::optional<int> CommandLinePrompts::ChooseRecord(const platform::RecordChoice&) {
    return std::nullopt;
}

std::optional<std::vector<int>> CommandLinePrompts::ChooseRecords(const platform::RecordChoice&) {
    return std::nullopt;
}

void CommandLinePrompts::BeginProgress(const std::string&) {}
void CommandLinePrompts::SetProgressPercent(int) {}
void CommandLinePrompts::SetProgressMessage(const std::string&) {}
void CommandLinePrompts::EndProgress() {}

// No dialog port exists here, so a caller must be ready for a null pointer.
std::unique_ptr<platform::DialogPort> CommandLinePrompts::MakeDialogPort(platform::DialogClient*) {
    return nullptr;
}
