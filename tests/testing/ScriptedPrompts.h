#pragma once
// A prompt service for tests: answers from a script of expected questions and fails the test on
// any question it was not told to expect, or when expected questions remain at its end. While it
// lives it is the current platform::PromptService; when it ends, the one it replaced is back.
// Every test program starts with one that expects nothing (TestMain.cpp), so a test that does
// not script its questions fails on the first one.

#include "platform/dialogs/PromptService.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testing_prompts {

enum class PromptKind { Alert, Text, Password, OpenFile, SaveFile, Folder, RecordChoice, RecordChoices, Dialog, DialogAction };

// One thing the user does in a dialog; each ends one wait of the dialog.
struct DialogAction {
    enum class Kind { Click, Type, Key, ChooseEntry, SelectRow, DoubleClickRow, ToggleMark, ChooseTab, Return, Escape, Look };
    Kind kind = Kind::Click;
    int item = 0;
    std::string text{};          // Type: UTF-8
    unsigned char key = 0;       // Key: Mac Roman
    std::uint16_t modifiers = 0; // Key
    int value = 0;               // ChooseEntry: 1-based entry; rows 0-based; ChooseTab: 1-based tab
    std::function<void(platform::DialogPort&)> look{};  // Look
};

// What a question showed (UTF-8).
struct ShownPrompt {
    PromptKind kind = PromptKind::Alert;
    platform::AlertStyle style = platform::AlertStyle::Warning;  // alerts
    std::string message{};                                       // alert text, prompt, chooser message, choice title
    std::vector<std::string> buttons{};                          // alert buttons; OK and cancel of a prompt
    std::string text{};                                          // pre-filled text, proposed name, open button
    std::string startFolder{};                                   // file choosers
    platform::FileFilter filter{};                               // open chooser
    std::vector<platform::RecordRow> rows{};                     // record choices
    std::vector<int> selected{};                                 // record choices: ids selected at first
    std::optional<std::uint32_t> position{};                     // record choices: the kept position given
};

class ScriptedPrompts final : public platform::PromptService {
public:
    ScriptedPrompts();
    ~ScriptedPrompts() override;
    ScriptedPrompts(const ScriptedPrompts&) = delete;
    ScriptedPrompts& operator=(const ScriptedPrompts&) = delete;

    // Each expects one question; `message` (when given) must match exactly.
    // Presses the button at this 1-based position.
    ScriptedPrompts& ExpectAlert(std::optional<std::string> message, int button = 1);
    // The same, running `whileShown` before the button is pressed, as an event the alert's loop
    // delivers would run.
    ScriptedPrompts& ExpectAlertWhile(std::optional<std::string> message, std::function<void()> whileShown,
                                      int button = 1);
    // Accepts with `answer`, or cancels when there is none.
    // Cancelling (no answer) after editing the field to `edited`, when given.
    ScriptedPrompts& ExpectText(std::optional<std::string> prompt, std::optional<std::string> answer,
                                std::optional<std::string> edited = std::nullopt);
    ScriptedPrompts& ExpectPassword(std::optional<std::string> prompt, std::optional<std::string> answer);
    // Chooses the path `answer`, or cancels.
    ScriptedPrompts& ExpectOpenFile(std::optional<std::string> answer);
    ScriptedPrompts& ExpectSaveFile(std::optional<std::string> answer);
    ScriptedPrompts& ExpectFolder(std::optional<std::string> answer);
    // Chooses the record of this id (or these ids), or cancels; an id the list does not show fails.
    ScriptedPrompts& ExpectRecordChoice(std::optional<std::string> title, std::optional<int> answer);
    ScriptedPrompts& ExpectRecordChoices(std::optional<std::string> title, std::optional<std::vector<int>> answer);

    // A dialog of this id is made, and then the user acts on it, one action per wait, in the same
    // queue as the other questions (an alert a wait shows comes after the action that led to it).
    ScriptedPrompts& ExpectDialog(int dialogID);
    // A click on a button, check box (toggled) or radio button (turned on).
    ScriptedPrompts& Click(int item);
    // Each character goes to the item object's key filter and enters the field when accepted.
    ScriptedPrompts& Type(int item, const std::string& text);
    // In a field the key goes to the item object's key filter; in a list, as the panel does, to the
    // dialog's quit-key test and then to the item object's KeyDown.
    ScriptedPrompts& PressKey(int item, unsigned char key, std::uint16_t modifiers);
    // Entry n (from 1) of a pop-up or combo box.
    ScriptedPrompts& ChooseEntry(int item, int entry);
    // A list's row (from 0).
    ScriptedPrompts& SelectRow(int item, int row);
    ScriptedPrompts& DoubleClickRow(int item, int row);
    // A click in the mark of a list's row (from 0): the row is selected and its mark toggled.
    ScriptedPrompts& ToggleMark(int item, int row);
    // Tab n (from 1) of a tab view.
    ScriptedPrompts& ChooseTab(int item, int tab);
    ScriptedPrompts& PressReturn();
    ScriptedPrompts& PressEscape();
    // The test looks at the panel as it stands; the wait goes on with the next action.
    ScriptedPrompts& Look(std::function<void(platform::DialogPort&)> look);

    // The next action on a dialog; a wait with none left fails the test (and throws, so that no
    // dialog loop waits for ever).
    DialogAction NextDialogAction(int dialogID);

    // Every question shown, expected or not, in order.
    const std::vector<ShownPrompt>& Shown() const { return mShown; }
    // The progress window's life: "begin <message>", "percent <n>", "message <text>", "end".
    const std::vector<std::string>& Progress() const { return mProgress; }

    int ShowAlert(platform::AlertStyle style, const std::string& message,
                  const std::vector<std::string>& buttons) override;
    std::optional<std::string> AskText(const std::string& prompt, const std::string& text, platform::TextEcho echo,
                                       const std::string& okButton, const std::string& cancelButton,
                                       std::string* edited = nullptr) override;
    std::optional<std::string> ChooseFolder(const std::string& message, const std::string& startFolder) override;
    std::optional<std::string> ChooseFileToOpen(const std::string& message, const std::string& startFolder,
                                                const std::string& buttonText,
                                                const platform::FileFilter& filter) override;
    std::optional<std::string> ChooseSaveFile(const std::string& message, const std::string& proposedName,
                                              const std::string& startFolder) override;
    std::optional<int> ChooseRecord(const platform::RecordChoice& choice) override;
    std::optional<std::vector<int>> ChooseRecords(const platform::RecordChoice& choice) override;
    void BeginProgress(const std::string& message) override;
    void SetProgressPercent(int percent) override;
    void SetProgressMessage(const std::string& message) override;
    void EndProgress() override;
    // A panel made while a dialog is expected: the Qt panel, offscreen, whose waits take the
    // script's actions instead of running. Unexpected: the test fails and none is given.
    std::unique_ptr<platform::DialogPort> MakeDialogPort(platform::DialogClient* dialog) override;

private:
    struct Expected {
        PromptKind kind;
        std::optional<std::string> message;
        int button = 1;
        std::optional<std::string> answer;
        std::optional<std::vector<int>> ids{};
        DialogAction action{};
        std::optional<std::string> edited{};
        std::function<void()> whileShown{};
    };
    ScriptedPrompts& ExpectAction(DialogAction action);

    ScriptedPrompts& Expect(Expected expected);
    // The script's entry for this question, or none (the test has then failed).
    std::optional<Expected> Answer(const ShownPrompt& shown);
    // The scripted text or path; none when cancelled or not expected.
    std::optional<std::string> AnswerText(const ShownPrompt& shown);
    // The scripted ids, each checked against the rows shown; none when cancelled or not expected.
    std::optional<std::vector<int>> AnswerIDs(const ShownPrompt& shown);

    platform::PromptService* mPrevious = nullptr;
    std::deque<Expected> mScript;
    std::vector<ShownPrompt> mShown;
    std::vector<std::string> mProgress;
};

}  // namespace testing_prompts
