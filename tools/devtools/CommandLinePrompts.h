#pragma once
// The questions of the developer's routines, answered from a command line: the file choosers
// take the command's arguments in order and a question with none left is cancelled; alerts go to
// standard error and press their first button; beeps print "Bip"; the system log goes to
// standard error. Installed for the time of one command.

#include "platform/dialogs/PromptService.h"

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

class CommandLinePrompts final : public platform::PromptService {
public:
    CommandLinePrompts(std::vector<std::string> answers, std::FILE* out);
    ~CommandLinePrompts() override;
    CommandLinePrompts(const CommandLinePrompts&) = delete;
    CommandLinePrompts& operator=(const CommandLinePrompts&) = delete;

    int ShowAlert(platform::AlertStyle style, const std::string& message,
                  const std::vector<std::string>& buttons) override;
    std::optional<std::string> AskText(const std::string& prompt, const std::string& text, platform::TextEcho echo,
                                       const std::string& okButton, const std::string& cancelButton,
                                       std::string* edited = nullptr) override;
    std::optional<std::string> ChooseFileToOpen(const std::string& message, const std::string& startFolder,
                                                const std::string& buttonText,
                                                const platform::FileFilter& filter) override;
    std::optional<std::string> ChooseFolder(const std::string& message, const std::string& startFolder) override;
    std::optional<std::string> ChooseSaveFile(const std::string& message, const std::string& proposedName,
                                              const std::string& startFolder) override;
    std::optional<int> ChooseRecord(const platform::RecordChoice& choice) override;
    std::optional<std::vector<int>> ChooseRecords(const platform::RecordChoice& choice) override;
    void BeginProgress(const std::string& message) override;
    void SetProgressPercent(int percent) override;
    void SetProgressMessage(const std::string& message) override;
    void EndProgress() override;
    std::unique_ptr<platform::DialogPort> MakeDialogPort(platform::DialogClient* dialog) override;

private:
    std::optional<std::string> NextAnswer();

    std::deque<std::string> mAnswers;
    std::FILE* mOut;
    platform::PromptService* mFormer;
};
