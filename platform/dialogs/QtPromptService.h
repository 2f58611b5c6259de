#pragma once
// The prompts of the desktop: Qt's message box, input dialog, file dialog, a list dialog and the
// progress dialog.
// Needs a QApplication; install it with SetPromptService once the application exists.

#include "platform/dialogs/PromptService.h"

#include <memory>

class QProgressDialog;

namespace platform {

class QtPromptService final : public PromptService {
public:
    QtPromptService();
    ~QtPromptService() override;

    int ShowAlert(AlertStyle style, const std::string& message, const std::vector<std::string>& buttons) override;
    std::optional<std::string> AskText(const std::string& prompt, const std::string& text, TextEcho echo,
                                       const std::string& okButton, const std::string& cancelButton,
                                       std::string* edited = nullptr) override;
    std::optional<std::string> ChooseFolder(const std::string& message, const std::string& startFolder) override;
    std::optional<std::string> ChooseFileToOpen(const std::string& message, const std::string& startFolder,
                                                const std::string& buttonText, const FileFilter& filter) override;
    std::optional<std::string> ChooseSaveFile(const std::string& message, const std::string& proposedName,
                                              const std::string& startFolder) override;
    std::optional<int> ChooseRecord(const RecordChoice& choice) override;
    std::optional<std::vector<int>> ChooseRecords(const RecordChoice& choice) override;
    void BeginProgress(const std::string& message) override;
    void SetProgressPercent(int percent) override;
    void SetProgressMessage(const std::string& message) override;
    void EndProgress() override;
    // The Qt panel (CocoaDialogController).
    std::unique_ptr<DialogPort> MakeDialogPort(DialogClient* dialog) override;

private:
    std::unique_ptr<QProgressDialog> mProgress;
};

}  // namespace platform
