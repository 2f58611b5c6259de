#pragma once
// The framework's alerts, questions, file choosers and progress window. Every one goes through
// the current platform::PromptService; texts are Pascal strings (Mac Roman).

#include "framework/foundation/text/CPTypes.h"

#include "platform/dialogs/PromptService.h"

#include <cstdint>

struct CPFileSpec;

namespace platform {
class PromptService;
}

// A warning alert with one button "OK".
void ShowWarningAlert(ConstStringPtr message);
void ShowWarningAlertRes(std::int16_t list, std::int16_t index);

// An information alert with one button "OK".
void ShowInfoAlert(ConstStringPtr message);
void ShowInfoAlertRes(std::int16_t list, std::int16_t index);

// The warning alert of "Erreur : ", the code in decimal, ", " and the message, cut at 255
// characters; a blank just before the last character (French " !") becomes a non-breaking space.
void ShowErrorAlert(std::int32_t code, ConstStringPtr message);
void ShowErrorAlertRes(std::int32_t code, std::int16_t list, std::int16_t index);

// "OK" (Return) / "Annuler" (Escape): true for "OK".
bool AskOkCancel(ConstStringPtr question);
bool AskOkCancelRes(std::int16_t list, std::int16_t index);
// "Oui" (Return) / "Non" (Escape): true for "Oui".
bool AskYesNo(ConstStringPtr question);
bool AskYesNoRes(std::int16_t list, std::int16_t index);

// A prompt with one field pre-filled with `text`: true on "OK", false on "Annuler"; either way
// `text` receives the field's text (at most 254 characters).
bool AskText(ConstStringPtr question, StringPtr text);
bool AskTextRes(std::int16_t list, std::int16_t index, StringPtr text);
// The same with a masked field that starts empty; `text` is written only on "OK".
bool AskPassword(ConstStringPtr question, StringPtr text);
bool AskPasswordRes(std::int16_t list, std::int16_t index, StringPtr text);

// The open choosers' file filter: with `types` and a count of 1 or more, a file is enabled when
// its type is one of them, or when it has no type (0 or less) or cannot be looked at; without a
// list there is no filter (every file).
platform::FileFilter CocoaOpenFileDelegate(const OSType* types, std::int16_t typeCount);

// A chooser of one existing file. `startFolder` may be null. With `types` and a count of 1 or
// more, only files of those types or of no type can be chosen. The message is not shown. True
// and `chosen` set when the user confirms; false and `chosen` untouched otherwise. A confirmed
// location is written to the system log ("File : " and its file URL), by every chooser here.
bool ChooseFileToOpen(ConstStringPtr message, const CPFileSpec* startFolder, const OSType* types,
                      std::int16_t typeCount, CPFileSpec& chosen);
// The same chooser with the button "Select".
bool ChooseFileToSelect(ConstStringPtr message, const CPFileSpec* startFolder, const OSType* types,
                        std::int16_t typeCount, CPFileSpec& chosen);
// A chooser of one existing folder, with the button "Select"; the message is not shown. True and
// `chosen` set when the user confirms; false and `chosen` untouched otherwise.
bool ChooseFolder(ConstStringPtr message, const CPFileSpec* startFolder, CPFileSpec& chosen);
// A name and place for a new file, starting from the proposed name (and folder when given).
bool ChooseSaveFile(ConstStringPtr message, ConstStringPtr proposedName, const CPFileSpec* startFolder,
                    CPFileSpec& chosen);
// The same for the callers that give a file type and a replace flag: Linux files have no type,
// and the chooser itself asks before an existing file is replaced, so the flag keeps the value
// the caller gave it.
bool ChooseSaveFile(ConstStringPtr message, ConstStringPtr proposedName, const CPFileSpec* startFolder,
                    OSType fileType, CPFileSpec& chosen, bool& replace, std::int32_t flags);

// The modal progress window: a message and a gauge from 0 to 100, closed by the destructor.
class CPDialDialog {
public:
    // `total` and `flag` are accepted for the callers' sake; the gauge takes percentages.
    CPDialDialog(ConstStringPtr message, std::int32_t total, bool flag);
    ~CPDialDialog();
    CPDialDialog(const CPDialDialog&) = delete;
    CPDialDialog& operator=(const CPDialDialog&) = delete;

    // Moves the gauge only when it moved by 2 or more since it was last drawn.
    void SetProgress(std::int32_t percent);
    void SetMessage(ConstStringPtr message);

private:
    // The service that opened the window closes it.
    platform::PromptService& mService;
    std::int32_t mShown = 0;
};
