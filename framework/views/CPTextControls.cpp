/*
 * Puts labels and editable text fields over platform controllers, with text passed as Pascal
 * strings: a length byte, then the characters. Each constructor makes its controller, keeps a
 * plain pointer to it, gives up ownership, joins the parent and only then applies text and
 * options. The editable fields share their rules in CPTextEntryControl, which reaches the text
 * through virtual methods that each field forwards to its own controller. Events come back through
 * the same base, where one flag decides whether the action or a text change sends the command.
 */
#include "framework/views/CPTextControls.h"

#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/text/StringLists.h"
#include "platform/system/Trace.h"
#include "platform/views/CocoaTextControllers.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// String list 260 entry 1: "Cette zone de texte est obligatoire."
constexpr std::int16_t kCheckTexts = 260;
constexpr std::int16_t kMandatoryText = 1;
// Passed as maxLength to leave the recorded maximum as it is.
constexpr std::int16_t kNoChange = -1;

platform::ViewRect TextControlFrame(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
    return platform::ViewRect{double(left), double(top), double(width), double(height)};
}

// A mandatory text must hold something besides spaces.
bool CheckMandatory(ConstStringPtr text, StringPtr message) {
    // Characters run from 1 to text[0], so an empty text skips the loop and fails like one of
    // spaces. Only the space counts as blank: a lone tab passes. The message is written only on
    // failure.
    for (int i = 1; i <= text[0]; ++i)
        if (text[i] != ' ')
            return true;
    GetListString(kCheckTexts, kMandatoryText, message);
    return false;
}

// Shortens by rewriting the length byte alone: ten characters with a maximum of 4 become the first
// four, and the later bytes stay in the buffer. A negative maximum cuts nothing.
void CutTo(StringPtr text, std::int16_t maximum) {
    if (maximum >= 0 && text[0] > maximum)
        text[0] = static_cast<unsigned char>(maximum);
}

// The high 16 bits of a field's options, as a signed number.
std::int16_t MaxLengthOption(std::uint32_t options) {
    // Options 0x00200001 give 32 here and also select all, while 0xFFFF0000 gives -1, which
    // ApplyOptions takes as no maximum. High bits of zero do count, as a maximum of 0.
    return static_cast<std::int16_t>(options >> 16);
}

bool SelectsAllOption(std::uint32_t options) {
    // Bits 8 to 15 are read by neither option.
    return (options & 0xFF) != 0;
}

}  // namespace

// Labels.

CPStaticText::CPStaticText(CPCommandHandler* owner, CPBroadcaster* broadcaster, std::int32_t command,
                           CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                           std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t resizeFlags,
                           ConstStringPtr text)
    : CPControl(owner, broadcaster) {
    auto controller = std::make_unique<platform::CocoaStaticTextController>(&AsPaneClient(), &AsControlClient(),
                                                                            TextControlFrame(left, top, width, height));
    mStaticText = controller.get();
    TakeControlController(std::move(controller), command);
    JoinContainer(window, parent, id, left, top, width, height, resizeFlags);
    // The call comes from a constructor, so it runs this class's SetText even when a subclass
    // overrides it. It needs mStaticText, set above.
    if (text != nullptr)
        SetText(text, true);
}

CPStaticText::~CPStaticText() {
    DetachControl();
}

platform::PlatformView* CPStaticText::GetNSStaticText() {
    return GetNSControl();
}

void CPStaticText::SetText(ConstStringPtr text, bool sizeToFit) {
    mStaticText->SetStringValue(text);
    if (sizeToFit)
        mStaticText->SizeToFit();
}

void CPStaticText::SetWraps(bool wraps) {
    mStaticText->SetWraps(wraps);
}

void CPStaticText::SetFontSize(std::int16_t size, bool sizeToFit) {
    mStaticText->SetFontSize(size);
    if (sizeToFit)
        mStaticText->SizeToFit();
}

void CPStaticText::SetTextColor(const RGBColor& color) {
    // Scales the components to fractions: 32768 becomes 0.5, and 65535 ends just short of 1.
    mStaticText->SetTextColor(color.red / 65536.0, color.green / 65536.0, color.blue / 65536.0);
}

void CPStaticText::SetSelectable(bool selectable) {
    mStaticText->SetSelectable(selectable);
}

bool CPStaticText::IsSelectable() {
    return mStaticText->IsSelectable();
}

// What both text fields share.

bool CPTextEntryControl::Validate(StringPtr message) {
    // A field that is not mandatory passes without its text being read, and message is left
    // untouched.
    if (!mMandatory)
        return true;
    Str255 text;
    GetText(text, 255);
    return CheckMandatory(text, message);
}

void CPTextEntryControl::SetMaxLength(std::int16_t maximum) {
    // Only records the number; a text already in the field is not shortened.
    mMaxLength = maximum;
}

void CPTextEntryControl::SetMandatory(std::uint8_t mandatory) {
    mMandatory = mandatory;
}

void CPTextEntryControl::SetCommandOnAction(std::uint8_t onAction) {
    mCommandOnAction = onAction;
}

void CPTextEntryControl::Clear() {
    const unsigned char empty[] = {0};
    // Goes through the field's own SetText and keeps its maximum length.
    SetText(empty, kNoChange, false);
}

void CPTextEntryControl::InsertChar(unsigned char character) {
    // A Pascal string of length 1, so a single character takes the same path as a longer
    // insertion.
    const unsigned char text[] = {1, character};
    InsertText(text);
}

bool CPTextEntryControl::CanAccept(unsigned char, std::uint16_t) {
    return true;
}

void CPTextEntryControl::GotFocus() {}

void CPTextEntryControl::Action() {
    // Action and TextChanged test the same flag in opposite ways, so a given setting lets just one
    // of them send the command. The flag starts at 1, which favours the action.
    if (mCommandOnAction)
        SendCommand();
}

void CPTextEntryControl::BeginEditing() {
    mEditing = 1;
}

void CPTextEntryControl::TextChanged(ConstStringPtr) {
    if (!mCommandOnAction)
        SendCommand();
}

void CPTextEntryControl::EndEditing(ConstStringPtr) {
    mEditing = 0;
}

// Calls methods that are pure virtual in this class, so it must be called from a field's own
// constructor body or later, once the controller pointer is set. From this class's constructor
// there would be no SetText or SelectAll to reach.
void CPTextEntryControl::ApplyOptions(ConstStringPtr text, std::uint32_t options) {
    if (SelectsAllOption(options))
        SelectAll();
    if (MaxLengthOption(options) >= 0)
        SetMaxLength(MaxLengthOption(options));
    // A null text leaves the field's content alone, and the no-change value protects a maximum
    // just taken from the options.
    if (text != nullptr)
        SetText(text, kNoChange, false);
}

// One-line fields.

CPTextField::CPTextField(CPCommandHandler* owner, CPBroadcaster* broadcaster, std::int32_t command,
                         CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                         std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t resizeFlags,
                         ConstStringPtr text, std::uint32_t options)
    : CPTextField(false, owner, broadcaster, command, window, parent, id, left, top, width, height, resizeFlags, text,
                  options) {}

CPTextField::CPTextField(bool secure, CPCommandHandler* owner, CPBroadcaster* broadcaster, std::int32_t command,
                         CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                         std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t resizeFlags,
                         ConstStringPtr text, std::uint32_t options)
    : CPTextEntryControl(owner, broadcaster) {
    // The secure flag is the only difference between the plain and the password field; it is
    // settled here, when the controller is made.
    auto controller = std::make_unique<platform::CocoaTextFieldController>(
        &AsPaneClient(), &AsControlClient(), TextControlFrame(left, top, width, height), secure);
    mField = controller.get();
    TakeControlController(std::move(controller), command);
    JoinContainer(window, parent, id, left, top, width, height, resizeFlags);
    ApplyOptions(text, options);
}

CPTextField::~CPTextField() {
    DetachControl();
}

platform::PlatformView* CPTextField::GetNSTextField() {
    return GetNSControl();
}

void CPTextField::LimitLength(std::int16_t maximum) {
    // Both copies are set together here. A later SetMaxLength, or a maximum given to SetText,
    // changes only the recorded one, and the field goes on holding to the limit given here.
    SetMaxLength(maximum);
    mField->SetMaxLength(maximum);
}

void CPTextField::SetText(ConstStringPtr text, std::int16_t maxLength, bool selectAll) {
    // The text is handed over uncut; maxLength is recorded afterwards and does not shorten it
    // here.
    mField->SetText(text);
    if (maxLength != kNoChange)
        SetMaxLength(maxLength);
    if (selectAll)
        SelectAll();
}

StringPtr CPTextField::GetText(StringPtr text, std::int16_t maximum) {
    // The text is written before it is cut, so the buffer needs room for the uncut text, not just
    // for maximum characters.
    mField->GetStringValue(text);
    CutTo(text, maximum);
    return text;
}

ConstStringPtr CPTextField::InsertText(ConstStringPtr text) {
    mField->InsertText(text);
    return text;
}

bool CPTextField::GetSelection(std::int16_t& start, std::int16_t& end) {
    mField->GetSelection(start, end);
    // True even when the selection is empty; callers must compare start and end.
    return true;
}

StringPtr CPTextField::GetSelectedText(StringPtr text) {
    // Emptied first, so the result is a valid empty string if the controller writes nothing.
    text[0] = 0;
    mField->GetSelectedText(text);
    return text;
}

void CPTextField::SelectRange(std::int16_t start, std::int16_t end) {
    mField->SelectText(start, end);
}

void CPTextField::SelectAll() {
    mField->SelectAllText();
}

bool CPTextField::IsFocused() {
    return mField->IsFirstResponder();
}

CPSecureTextField::CPSecureTextField(CPCommandHandler* owner, CPBroadcaster* broadcaster, std::int32_t command,
                                     CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id,
                                     std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                                     std::uint32_t resizeFlags, ConstStringPtr text, std::uint32_t options)
    : CPTextField(true, owner, broadcaster, command, window, parent, id, left, top, width, height, resizeFlags, text,
                  options) {}

CPSecureTextField::~CPSecureTextField() = default;

// The edit field.

CPEditField::CPEditField(CPCommandHandler* owner, CPBroadcaster* broadcaster, std::int32_t, CPPaneContainer* window,
                         CPPaneContainer* parent, std::uint32_t id, std::int32_t left, std::int32_t top,
                         std::int32_t width, std::int32_t height, std::uint32_t resizeFlags, ConstStringPtr text,
                         std::uint32_t options)
    : CPTextEntryControl(owner, broadcaster) {
    auto controller = std::make_unique<platform::CocoaEditFieldController>(&AsPaneClient(), &AsControlClient(),
                                                                           TextControlFrame(left, top, width, height));
    mEditField = controller.get();
    // TakeController has no place for a command, unlike the TakeControlController used by the
    // other text controls.
    TakeController(std::move(controller));
    JoinContainer(window, parent, id, left, top, width, height, resizeFlags);
    ApplyOptions(text, options);
}

CPEditField::~CPEditField() {
    DetachControl();
}

platform::PlatformView* CPEditField::GetNSEditField() {
    return GetNSView();
}

void CPEditField::SetText(ConstStringPtr text, std::int16_t maxLength, bool selectAll) {
    mEditField->SetStringValue(text);
    if (maxLength != kNoChange)
        SetMaxLength(maxLength);
    if (selectAll)
        SelectAll();
}

StringPtr CPEditField::GetText(StringPtr text, std::int16_t maximum) {
    mEditField->GetStringValue(text);
    CutTo(text, maximum);
    return text;
}

void CPEditField::SetTextHandle(Handle text, std::int16_t maxLength, bool selectAll) {
    // The length comes from the block's size, not from a length byte, so a text may run past 255
    // characters. The block is not released here.
    mEditField->SetMacRomanText(reinterpret_cast<const char*>(platform::HandleData(text)), CPGetHandleSize(text));
    if (maxLength != kNoChange)
        SetMaxLength(maxLength);
    if (selectAll)
        SelectAll();
}

Handle CPEditField::GetTextHandle() {
    std::string bytes;
    // The controller fills bytes and returns how many characters it had to replace; a count of 0
    // leaves no trace.
    if (const std::size_t replaced = mEditField->GetText(bytes); replaced > 0)
        platform::WriteTraceFormat("Zone de texte : %zu caractère(s) sans forme Mac Roman remplacé(s) par « ? »",
                                   replaced);
    // The new block is made from bytes while that local string still exists, and its size is the
    // text's length exactly.
    return NewHandleFromData(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

ConstStringPtr CPEditField::InsertText(ConstStringPtr text) {
    mEditField->InsertString(text);
    return text;
}

bool CPEditField::GetSelection(std::int16_t& start, std::int16_t& end) {
    mEditField->GetSelection(start, end);
    return true;
}

StringPtr CPEditField::GetSelectedText(StringPtr text) {
    // As in the one-line field, emptied before the controller is asked.
    text[0] = 0;
    mEditField->GetSelectedText(text);
    return text;
}

void CPEditField::SelectRange(std::int16_t start, std::int16_t end) {
    mEditField->SelectText(start, end);
}

void CPEditField::SelectAll() {
    mEditField->SelectAll();
}

bool CPEditField::IsFocused() {
    return mEditField->IsFirstResponder();
}
