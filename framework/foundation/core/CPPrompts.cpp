/*
 * Talks to the user through the platform's prompt service: alerts, text and password questions,
 * file choosers and a progress window. Pascal strings are converted to UTF-8 on the way in and
 * typed answers back on the way out; the variants that take a list and an index load the text and
 * pass it on. The file choosers share one step that turns the chosen path into a file location and
 * reports cancelling and an unusable path alike as false. The progress object looks at the clock
 * only when it is called, so a delayed window needs regular calls to appear.
 */
#include "framework/foundation/core/CPPrompts.h"

#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "platform/dialogs/PromptService.h"
#include "platform/system/Trace.h"
#include "platform/views/Desktop.h"
#include "platform/text/TextServices.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// String list 257: the buttons' words.
constexpr std::int16_t kButtonList = 257;
constexpr std::int16_t kYes = 1;
constexpr std::int16_t kNo = 2;
constexpr std::int16_t kOk = 3;
constexpr std::int16_t kCancel = 4;

// String list 262: the pieces of the error text.
constexpr std::int16_t kFragmentList = 262;
constexpr std::int16_t kErrorPrefix = 3;
constexpr std::int16_t kErrorSeparator = 4;

// This is the Mac Roman code, as the byte is put in before the text is converted to UTF-8.
constexpr unsigned char kNonBreakingSpace = 0xCA;

constexpr std::int16_t kArrowCursor = 1;
constexpr std::int16_t kBusyCursor = 2;

std::string Utf8(ConstStringPtr text) {
    return platform::PStringToUtf8(text);
}

std::string ListUtf8(std::int16_t list, std::int16_t index) {
    return Utf8(CPPString::FromStringList(list, index));
}

// True when the first of the two buttons ended the alert.
bool AskTwoButtons(platform::AlertStyle style, ConstStringPtr question, std::string first, std::string second) {
    return platform::GetPromptService().ShowAlert(style, Utf8(question), {std::move(first), std::move(second)}) == 1;
}

bool AskTwoButtons(platform::AlertStyle style, ConstStringPtr question, std::int16_t first, std::int16_t second) {
    return AskTwoButtons(style, question, ListUtf8(kButtonList, first), ListUtf8(kButtonList, second));
}

// A password field starts empty: the text is only written, and only when accepted. A plain
// field's text comes back however the prompt ended.
bool AskForText(ConstStringPtr question, StringPtr text, platform::TextEcho echo) {
    const bool password = echo == platform::TextEcho::Password;
    const std::string shown = password ? std::string() : Utf8(text);
    // Starts as the shown text, so a cancelled prompt that reports no edits writes the original
    // back.
    std::string edited = shown;
    const std::optional<std::string> answer = platform::GetPromptService().AskText(
        Utf8(question), shown, echo, ListUtf8(kButtonList, kOk), ListUtf8(kButtonList, kCancel), &edited);
    if (!answer) {
        if (!password)
            platform::Utf8ToPString(edited.data(), edited.size(), text);
        return false;
    }
    platform::Utf8ToPString(answer->data(), answer->size(), text);
    return true;
}

std::string FolderPath(const CPFileSpec* folder) {
    return folder != nullptr ? FileSpecToPath(*folder) : std::string();
}

// The file URL of a path, every byte outside the unreserved characters and "/" escaped.
std::string FileURL(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                           c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 0x0F];
        }
    }
    return url;
}

// A chosen path becomes the out file location only when a file location can hold it; a
// location taken is traced.
bool TakeChosenPath(const std::optional<std::string>& path, CPFileSpec& chosen) {
    if (!path)
        return false;
    // Filled aside first, so that chosen keeps its old value when the conversion fails.
    CPFileSpec spec;
    if (!PathToFileSpec(*path, spec))
        return false;
    platform::WriteTrace("File : " + FileURL(*path));
    chosen = spec;
    return true;
}

// Whether the file's type is one of the list; with `untyped`, a file of no type, or one that
// cannot be looked at, is taken too.
bool FileOfTypes(const std::string& path, const std::vector<OSType>& allowed, bool untyped) {
    CPFileSpec spec;
    if (!PathToFileSpec(path, spec))
        return untyped;
    const OSType type = GetFileSpecType(spec);
    // Taken as signed, so codes with the top bit set count as no type just like 0; 'TEXT',
    // 0x54455854, is positive and goes on to the list.
    if (static_cast<std::int32_t>(type) <= 0)
        return untyped;
    return std::find(allowed.begin(), allowed.end(), type) != allowed.end();
}

platform::FileFilter TypesFilter(const OSType* types, std::int16_t typeCount, bool untyped) {
    // Without a list an empty filter is returned, since searching an empty list would refuse every
    // file that has a type.
    if (types == nullptr || typeCount < 1)
        return nullptr;
    std::vector<OSType> allowed(types, types + static_cast<std::uint16_t>(typeCount));
    // The filter holds its own copy of the types, so the caller's array need not outlive this
    // call.
    return [allowed = std::move(allowed), untyped](const std::string& path) {
        return FileOfTypes(path, allowed, untyped);
    };
}

bool ChooseExistingFile(ConstStringPtr message, const char* button, const CPFileSpec* startFolder,
                        const platform::FileFilter& filter, CPFileSpec& chosen) {
    return TakeChosenPath(
        platform::GetPromptService().ChooseFileToOpen(Utf8(message), FolderPath(startFolder), button, filter), chosen);
}

}  // namespace

platform::FileFilter CocoaOpenFileDelegate(const OSType* types, std::int16_t typeCount) {
    return TypesFilter(types, typeCount, true);
}

void ShowWarningAlert(ConstStringPtr message) {
    platform::GetPromptService().ShowAlert(platform::AlertStyle::Warning, Utf8(message), {ListUtf8(kButtonList, kOk)});
}

void ShowWarningAlertRes(std::int16_t list, std::int16_t index) {
    ShowWarningAlert(CPPString::FromStringList(list, index));
}

void ShowInfoAlert(ConstStringPtr message) {
    platform::GetPromptService().ShowAlert(platform::AlertStyle::Informational, Utf8(message),
                                           {ListUtf8(kButtonList, kOk)});
}

void ShowInfoAlertRes(std::int16_t list, std::int16_t index) {
    ShowInfoAlert(CPPString::FromStringList(list, index));
}

// Code -43 gives the prefix, "-43", the separator and the message, shown as a warning.
void ShowErrorAlert(std::int32_t code, ConstStringPtr message) {
    CPPString text = CPPString::FromStringList(kFragmentList, kErrorPrefix);
    Str255 number;
    NumToPString(code, number);
    text.Append(number);
    text.Append(CPPString::FromStringList(kFragmentList, kErrorSeparator));
    text.Append(message);
    // The test and the write use the same index, length - 1, which the length check keeps at 1 or
    // more. A space there is replaced so that the line cannot break at it.
    const int length = text.Length();
    if (length >= 2 && text.CharAt(length - 1) == ' ')
        text.GetPtr()[length - 1] = kNonBreakingSpace;
    ShowWarningAlert(text);
}

void ShowErrorAlertRes(std::int32_t code, std::int16_t list, std::int16_t index) {
    ShowErrorAlert(code, CPPString::FromStringList(list, index));
}

bool AskOkCancel(ConstStringPtr question) {
    return AskTwoButtons(platform::AlertStyle::Informational, question, kOk, kCancel);
}

bool AskOkCancelRes(std::int16_t list, std::int16_t index) {
    return AskOkCancel(CPPString::FromStringList(list, index));
}

bool AskActionCancel(ConstStringPtr question, ConstStringPtr action) {
    return AskTwoButtons(platform::AlertStyle::Informational, question, Utf8(action), ListUtf8(kButtonList, kCancel));
}

bool AskActionCancelRes(std::int16_t list, std::int16_t index, ConstStringPtr action) {
    return AskActionCancel(CPPString::FromStringList(list, index), action);
}

int AskTwoActionsCancel(const std::string& question, const std::string& first, const std::string& second) {
    const int pressed = platform::GetPromptService().ShowAlert(platform::AlertStyle::Warning, question,
                                                               {first, second, ListUtf8(kButtonList, kCancel)});
    // Cancel is button 3; it and any unexpected result come out as 0.
    return pressed == 1 || pressed == 2 ? pressed : 0;
}

bool AskYesNo(ConstStringPtr question) {
    return AskTwoButtons(platform::AlertStyle::Question, question, kYes, kNo);
}

bool AskYesNoRes(std::int16_t list, std::int16_t index) {
    return AskYesNo(CPPString::FromStringList(list, index));
}

// The text is both the proposal and the result. It may be changed even when false is returned, so
// a caller that needs the old text must keep a copy.
bool AskText(ConstStringPtr question, StringPtr text) {
    return AskForText(question, text, platform::TextEcho::Plain);
}

bool AskTextRes(std::int16_t list, std::int16_t index, StringPtr text) {
    return AskText(CPPString::FromStringList(list, index), text);
}

bool AskPassword(ConstStringPtr question, StringPtr text) {
    return AskForText(question, text, platform::TextEcho::Password);
}

bool AskPasswordRes(std::int16_t list, std::int16_t index, StringPtr text) {
    return AskPassword(CPPString::FromStringList(list, index), text);
}

bool ChooseFileToOpen(ConstStringPtr message, const CPFileSpec* startFolder, const OSType* types,
                      std::int16_t typeCount, CPFileSpec& chosen) {
    return ChooseExistingFile(message, "Ouvrir", startFolder, CocoaOpenFileDelegate(types, typeCount), chosen);
}

// Stricter than ChooseFileToOpen: when a list is given, a file without a type is refused. With no
// list neither of them filters.
bool ChooseFileOfTypesToOpen(ConstStringPtr message, const CPFileSpec* startFolder, const OSType* types,
                             std::int16_t typeCount, CPFileSpec& chosen) {
    return ChooseExistingFile(message, "Ouvrir", startFolder, TypesFilter(types, typeCount, false), chosen);
}

bool ChooseFileToSelect(ConstStringPtr message, const CPFileSpec* startFolder, const OSType* types,
                        std::int16_t typeCount, CPFileSpec& chosen) {
    return ChooseExistingFile(message, "Select", startFolder, CocoaOpenFileDelegate(types, typeCount), chosen);
}

bool ChooseFolder(ConstStringPtr message, const CPFileSpec* startFolder, CPFileSpec& chosen) {
    return TakeChosenPath(platform::GetPromptService().ChooseFolder(Utf8(message), FolderPath(startFolder)), chosen);
}

bool ChooseSaveFile(ConstStringPtr message, ConstStringPtr proposedName, const CPFileSpec* startFolder, OSType,
                    CPFileSpec& chosen, bool&, std::int32_t) {
    return ChooseSaveFile(message, proposedName, startFolder, chosen);
}

bool ChooseSaveFile(ConstStringPtr message, ConstStringPtr proposedName, const CPFileSpec* startFolder,
                    CPFileSpec& chosen) {
    return TakeChosenPath(
        platform::GetPromptService().ChooseSaveFile(Utf8(message), Utf8(proposedName), FolderPath(startFolder)),
        chosen);
}

CPDialDialog::CPDialDialog(ConstStringPtr message, std::int16_t initialValue, std::int32_t delay)
    : mService(platform::GetPromptService()) {
    Init(message, initialValue, delay);
}

CPDialDialog::CPDialDialog(std::int16_t list, std::int16_t index, std::int16_t initialValue, std::int32_t delay)
    : mService(platform::GetPromptService()) {
    Init(CPPString::FromStringList(list, index), initialValue, delay);
}

// The clock, delay and deadline are set before the message and progress, because both of those
// call CheckShow, which reads them. A delay of 0 opens the window at the end, once its contents
// are known; a positive one is in seconds; a negative one keeps CheckShow from opening it.
void CPDialDialog::Init(ConstStringPtr message, std::int16_t initialValue, std::int32_t delay) {
    platform::SetCursorKind(kBusyCursor);
    const CPDate now = GetCurrentCPDate();
    mLastStep = now;
    mDelay = delay;
    // A negative delay wraps here, but CheckShow returns before it looks at the deadline.
    mDeadline = static_cast<std::uint32_t>(now + static_cast<std::uint32_t>(delay));
    SetMessage(message);
    SetProgress(initialValue);
    if (mDelay == 0) ShowWindow();
}

CPDialDialog::~CPDialDialog() {
    platform::SetCursorKind(kArrowCursor);
    if (mOnScreen) mService.EndProgress();
}

void CPDialDialog::ShowWindow() {
    // Repeated calls do nothing, so BeginProgress runs once and the destructor's one EndProgress
    // matches it.
    if (mOnScreen) return;
    mOnScreen = true;
    mService.BeginProgress(mMessage);
    // Progress set while hidden was only stored, so it is sent now.
    if (mGauge != 0) mService.SetProgressPercent(mGauge);
}

// Opens the window once the deadline is past: with a delay of 3 from second 100, the first call at
// second 104 or later does it. A true result means the delay is over.
bool CPDialDialog::CheckShow() {
    if (mDelay == 0) return true;
    if (mDelay < 0) return false;
    if (GetCurrentCPDate() <= mDeadline) return false;
    mDelay = 0;
    ShowWindow();
    return true;
}

void CPDialDialog::Spin() {
    // The phases look alike here: every kind but the arrow is the busy cursor.
    static constexpr std::int16_t kPhases[8] = {kBusyCursor, 100, 101, 102, 103, 104, 105, 106};
    const CPDate now = GetCurrentCPDate();
    // Steps come at least two seconds apart: after one at 100 the next is at 102 or later.
    if (now > mLastStep + 1) {
        mLastStep = now;
        mPhase = static_cast<std::int16_t>((mPhase + 1) % 8);
        platform::SetCursorKind(kPhases[mPhase]);
    }
    CheckShow();
}

// Sets the slice of the bar that later progress values are spread over, so each part of a long
// task can have its own. The bar does not move until the next SetProgress.
void CPDialDialog::SetRange(std::int16_t low, std::int16_t high) {
    mLow = std::max<std::int16_t>(low, 0);
    mHigh = std::min<std::int16_t>(high, 100);
}

void CPDialDialog::SetProgress(std::int32_t value) {
    CheckShow();
    // With a range of 20 to 60, a value of 50 gives 20 + 40 * 50 / 100 = 40.
    auto p = static_cast<std::int16_t>(mLow + ((mHigh - mLow) * value) / 100);
    if (p < 1) p = 0;
    if (p > 100) p = 100;
    // Compared with the last accepted value, so small steps add up: after 10, 11 is dropped and 12
    // passes. A dropped value also skips Spin, so the cursor does not turn.
    if (std::abs(p - mLastValue) < 2) return;
    // Stored before Spin, whose CheckShow may open the window and send this value.
    mGauge = p;
    mLastValue = p;
    if (mOnScreen) mService.SetProgressPercent(p);
    Spin();
}

// The text is stored before CheckShow, so a window opened by this call already shows it.
void CPDialDialog::SetMessage(ConstStringPtr message) {
    mMessage = Utf8(message);
    if (mOnScreen) mService.SetProgressMessage(mMessage);
    CheckShow();
}

void CPDialDialog::SetMessageRes(std::int16_t list, std::int16_t index) {
    SetMessage(CPPString::FromStringList(list, index));
}
