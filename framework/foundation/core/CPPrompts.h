#pragma once
// The framework's alerts, questions, file choosers and progress window. Every one goes through
// the current platform::PromptService; texts are Pascal strings (Mac Roman).

#include "framework/foundation/text/CPTypes.h"

#include "platform/dialogs/PromptService.h"

#include <cstdint>
#include <string>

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
// The action's own word (Return) / "Annuler" (Escape), for a question whose answer does something
// that a person should read on the button ("Effacer"): true for the action.
bool AskActionCancel(ConstStringPtr question, ConstStringPtr action);
bool AskActionCancelRes(std::int16_t list, std::int16_t index, ConstStringPtr action);
// Two actions and "Annuler" (Escape): 1 for the first (Return), 2 for the second, 0 for
// "Annuler". UTF-8 texts: the question may name a path longer than a Pascal string holds.
int AskTwoActionsCancel(const std::string& question, const std::string& first, const std::string& second);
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

// A chooser of one existing file, under the message. `startFolder` may be null. With `types` and
// a count of 1 or more, only files of those types or of no type can be chosen. True and `chosen`
// set when the user confirms; false and `chosen` untouched otherwise. A confirmed location is
// traced ("File : " and its file URL), by every chooser here.
bool ChooseFileToOpen(ConstStringPtr message, const CPFileSpec* startFolder, const OSType* types,
                      std::int16_t typeCount, CPFileSpec& chosen);
// The same chooser offering the files of those types only: a file of no type (a group's side
// file, a text) is neither listed nor taken.
bool ChooseFileOfTypesToOpen(ConstStringPtr message, const CPFileSpec* startFolder, const OSType* types,
                             std::int16_t typeCount, CPFileSpec& chosen);
// The same chooser with the button "Select".
bool ChooseFileToSelect(ConstStringPtr message, const CPFileSpec* startFolder, const OSType* types,
                        std::int16_t typeCount, CPFileSpec& chosen);
// A chooser of one existing folder under the message, with the button "Select". True and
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

// The progress window: a message and a gauge from 0 to 100, while a long operation runs on. It
// appears once its delay has passed (0: at once; negative: never), keeps the busy cursor while it
// lives and puts the arrow back when it goes, also during an exception.
class CPDialDialog {
public:
    CPDialDialog(ConstStringPtr message, std::int16_t initialValue, std::int32_t delay);
    // The message is entry `index` of string list `list`.
    CPDialDialog(std::int16_t list, std::int16_t index, std::int16_t initialValue, std::int32_t delay);
    virtual ~CPDialDialog();
    CPDialDialog(const CPDialDialog&) = delete;
    CPDialDialog& operator=(const CPDialDialog&) = delete;

    // True when the window is on screen: it appears here once the deadline has passed.
    virtual bool CheckShow();
    // Steps the busy cursor at most once a second, then checks the delay.
    virtual void Spin();
    virtual void SetMessage(ConstStringPtr message);
    virtual void SetMessageRes(std::int16_t list, std::int16_t index);
    // The part of the gauge the next values fill, within 0..100.
    virtual void SetRange(std::int16_t low, std::int16_t high);
    // A value of 0..100 within the range; the gauge moves only by 2 or more.
    virtual void SetProgress(std::int32_t value);
    virtual std::int32_t GetProgress() const { return mGauge; }

private:
    void Init(ConstStringPtr message, std::int16_t initialValue, std::int32_t delay);
    void ShowWindow();

    // The service that opened the window closes it.
    platform::PromptService& mService;
    std::string mMessage;
    bool mOnScreen = false;
    std::int32_t mGauge = 0;
    std::int16_t mLastValue = 0;
    std::int16_t mPhase = 0;
    std::uint32_t mLastStep = 0;
    std::int32_t mDelay = 0;
    std::uint32_t mDeadline = 0;
    std::int16_t mLow = 0;
    std::int16_t mHigh = 100;
};
