#pragma once
// Every question to the user goes through one service: alerts, a one-line text prompt, file
// choosers, record choices and a progress window. Texts and paths are UTF-8; the header is free of Qt.

#include "platform/views/DialogPort.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class AlertStyle { Warning, Informational, Question };

enum class TextEcho { Plain, Password };

// Whether the file at a path may be chosen; folders are always open to browse.
using FileFilter = std::function<bool(const std::string& path)>;

// One row of a record choice: the record's id and the text shown.
struct RecordRow {
    int id = 0;
    std::string text{};
};

// A list of records to choose from, under a title, with an OK button (enabled only while a row is
// selected, unless `emptyAllowed` lets a choice of several rows confirm none) and a cancel button.
// `selected` holds the ids of the rows selected at first.
// `position`, when given, is the caller's kept window position (a packed point: horizontal in the
// high half, vertical in the low one; 0xFFFFFFFF centres the window), read before the window
// shows and written when it closes.
struct RecordChoice {
    std::string title{};
    std::vector<RecordRow> rows{};
    std::vector<int> selected{};
    std::string okButton{};
    std::string cancelButton{};
    std::uint32_t* position = nullptr;
    bool emptyAllowed = false;
};

class PromptService {
public:
    virtual ~PromptService() = default;

    // A modal alert with one to three buttons: the first is the default (Return), the last the
    // cancel button (Escape). Returns the 1-based index of the button pressed.
    virtual int ShowAlert(AlertStyle style, const std::string& message, const std::vector<std::string>& buttons) = 0;

    // A modal prompt with one text field pre-filled with `text`; the text accepted, or nothing
    // when the user cancelled. `edited`, when given, receives the field's text however it ended.
    virtual std::optional<std::string> AskText(const std::string& prompt, const std::string& text, TextEcho echo,
                                               const std::string& okButton, const std::string& cancelButton,
                                               std::string* edited = nullptr) = 0;

    // One existing file (no folders), under the caller's message (empty: the chooser's own
    // title). `startFolder` empty: the chooser's own default; no filter: every file. The chosen
    // path, or nothing when cancelled.
    virtual std::optional<std::string> ChooseFileToOpen(const std::string& message, const std::string& startFolder,
                                                        const std::string& buttonText, const FileFilter& filter) = 0;

    // One existing folder (no files), under the message, with the button "Select"; the chosen
    // path, or nothing when cancelled.
    virtual std::optional<std::string> ChooseFolder(const std::string& message, const std::string& startFolder) = 0;

    // A name and place for a new file; `startFolder` empty: the chooser's own default.
    virtual std::optional<std::string> ChooseSaveFile(const std::string& message, const std::string& proposedName,
                                                      const std::string& startFolder) = 0;

    // A modal record choice. One row: its id, or nothing when cancelled. Several rows: their ids in
    // row order (at least one unless `emptyAllowed`), or nothing when cancelled.
    virtual std::optional<int> ChooseRecord(const RecordChoice& choice) = 0;
    virtual std::optional<std::vector<int>> ChooseRecords(const RecordChoice& choice) = 0;

    // One progress window at a time: a message and a gauge from 0 to 100.
    virtual void BeginProgress(const std::string& message) = 0;
    virtual void SetProgressPercent(int percent) = 0;
    virtual void SetProgressMessage(const std::string& message) = 0;
    virtual void EndProgress() = 0;

    // The panel of a framework dialog, bound to it; none when there is no user to show it to.
    virtual std::unique_ptr<DialogPort> MakeDialogPort(DialogClient* dialog) = 0;
};

// The process-wide service; null puts back the default. The default has no user to ask (a
// headless run): alerts show nothing and press their last button, so every question answers
// as cancelled or negative, progress shows nothing and no dialog panel is made. Returns the service it replaces (null
// for the default), for a caller that puts it back later.
PromptService* SetPromptService(PromptService* service);
// Never null.
PromptService& GetPromptService();

// Folders the file choosers' side list offers beside the desktop's own places (the sample
// groups' folder), whatever service is in use; replaced whole at each call.
void SetChooserPlaces(std::vector<std::string> folders);
const std::vector<std::string>& GetChooserPlaces();

}  // namespace platform
