/*
 * Keeps the process's current prompt service and the extra folders for the file choosers. A lookup
 * gives the installed service or, with none installed, a built-in one that answers at once, so
 * callers need no null check. The folder list is independent of that choice and survives a change
 * of service.
 */
#include "platform/dialogs/PromptService.h"

#include <utility>

namespace platform {

namespace {

class HeadlessPromptService final : public PromptService {
public:
    int ShowAlert(AlertStyle, const std::string&, const std::vector<std::string>& buttons) override {
        // The last button's 1-based index equals the count, so three buttons give 3; an empty list
        // gives 1, not the invalid index 0.
        return buttons.empty() ? 1 : static_cast<int>(buttons.size());
    }
    std::optional<std::string> AskText(const std::string&, const std::string&, TextEcho, const std::string&,
                                       const std::string&, std::string*) override {
        return std::nullopt;
    }
    std::optional<std::string> ChooseFileToOpen(const std::string&, const std::string&, const std::string&,
                                                const FileFilter&) override {
        return std::nullopt;
    }
    std::optional<std::string> ChooseFolder(const std::string&, const std::string&) override { return std::nullopt; }
    std::optional<std::string> ChooseSaveFile(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<int> ChooseRecord(const RecordChoice&) override { return std::nullopt; }
    std::optional<std::vector<int>> ChooseRecords(const RecordChoice&) override { return std::nullopt; }
    void BeginProgress(const std::string&) override {}
    void SetProgressPercent(int) override {}
    void SetProgressMessage(const std::string&) override {}
    void EndProgress() override {}
    std::unique_ptr<DialogPort> MakeDialogPort(DialogClient*) override { return nullptr; }
};

// Borrowed, never deleted here: whoever installs a service must keep it alive until it is
// replaced.
PromptService* gCurrent = nullptr;

std::vector<std::string>& ChooserPlaces() {
    static std::vector<std::string> places;
    return places;
}

}  // namespace

PromptService* SetPromptService(PromptService* service) {
    // Passing the returned pointer back in later undoes the change, so temporary replacements can
    // nest.
    return std::exchange(gCurrent, service);
}

PromptService& GetPromptService() {
    static HeadlessPromptService headless;
    return gCurrent != nullptr ? *gCurrent : headless;
}

void SetChooserPlaces(std::vector<std::string> folders) {
    ChooserPlaces() = std::move(folders);
}

const std::vector<std::string>& GetChooserPlaces() {
    // This refers to the stored list itself, so a later SetChooserPlaces changes what a held
    // reference shows.
    return ChooserPlaces();
}

}  // namespace platform
