/*
 * Links a platform control to the command handler that owns its command. State and value calls are
 * forwarded to the controller taken in TakeControlController, and before that call or after
 * DetachControl they do nothing or answer 0, false or an empty title. Commands go the other way,
 * to the owner's ProcessCommand, while a status broadcast leads through UpdateEnabled to the
 * owner's ValidateCommand and back into the control's enabled state and mark.
 */
#include "framework/views/CPControl.h"

#include "framework/foundation/core/CPCommandHandler.h"
#include "platform/views/CocoaControlController.h"

#include <cstring>

CPControl::CPControl(CPCommandHandler* owner, CPBroadcaster* broadcaster) : mOwner(owner), mBroadcaster(broadcaster) {
    if (broadcaster != nullptr)
        broadcaster->AddListener(this, false);
}

CPControl::~CPControl() {
    DetachControl();
}

void CPControl::TakeControlController(std::unique_ptr<platform::CocoaControlController> controller,
                                      std::int32_t command) {
    // The raw pointer must be read before the move; the pane base holds the ownership from then
    // on.
    mControlController = controller.get();
    TakeController(std::move(controller));
    mControl = mControlController->GetControl();
    mControlController->SetCommand(command);
}

void CPControl::DetachControl() {
    DetachController();
    // Cleared so that the null checks in the other methods hold once the controller is detached.
    mControlController = nullptr;
}

bool CPControl::FindCommandStatus(std::int32_t command, bool& enabled, bool& marked) {
    if (mOwner == nullptr)
        return false;
    return mOwner->ValidateCommand(command, enabled, marked);
}

bool CPControl::ObeyCommand(std::int32_t command) {
    if (mOwner == nullptr)
        return false;
    return mOwner->ProcessCommand(command);
}

void CPControl::SetCommand(std::int32_t command) {
    if (mControlController != nullptr)
        mControlController->SetCommand(command);
}

std::int32_t CPControl::GetCommand() {
    return mControlController != nullptr ? mControlController->GetCommand() : 0;
}

ConstStringPtr CPControl::SetTitle(ConstStringPtr title) {
    if (mControlController != nullptr)
        mControlController->SetStringValue(title);
    return title;
}

StringPtr CPControl::GetTitle(StringPtr title) {
    // Length 0 first, so the caller gets an empty string when there is no controller; the buffer
    // itself must not be null.
    title[0] = 0;
    if (mControlController != nullptr)
        mControlController->GetStringValue(title);
    return title;
}

void CPControl::SetEnabled(bool enabled) {
    if (mControlController != nullptr)
        mControlController->SetEnabled(enabled);
}

bool CPControl::IsEnabled() {
    return mControlController != nullptr && mControlController->IsEnabled();
}

void CPControl::UpdateEnabled() {
    // Command 0 means none, so such a control is never put to the owner here.
    const std::int32_t command = GetCommand();
    if (command == 0)
        return;
    bool enabled = false;
    bool marked = false;
    // An unknown command returns before the setters, otherwise the false defaults would disable
    // and unmark the control.
    if (!FindCommandStatus(command, enabled, marked))
        return;
    SetEnabled(enabled);
    // Reaches the override of a kind that keeps a mark; the version in this class ignores it.
    SetMark(marked ? 1 : 0);
}

void CPControl::SetMinimum(std::int32_t) {}

std::int32_t CPControl::GetMinimum() {
    return 0;
}

void CPControl::SetMaximum(std::int32_t) {}

std::int32_t CPControl::GetMaximum() {
    return 0;
}

void CPControl::SetValue(std::int32_t value) {
    if (mControlController != nullptr)
        mControlController->SetIntValue(value);
}

std::int32_t CPControl::GetValue() {
    return mControlController != nullptr ? mControlController->GetIntValue() : 0;
}

void CPControl::SetMark(std::uint8_t) {}

std::uint8_t CPControl::GetMark() {
    return 0;
}

void CPControl::SetFont(std::uint8_t bold, std::uint32_t size, bool sizeToFit) {
    if (mControlController == nullptr)
        return;
    // Only bit 0 counts: 1 and 3 give bold, 2 gives plain.
    mControlController->SetFont((bold & 1) != 0, double(size));
    if (sizeToFit)
        mControlController->SizeToFit();
}

bool CPControl::Validate(StringPtr) {
    return true;
}

void CPControl::ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void*) {
    // Both the kind and the number must match, as the broadcaster may send other messages to the
    // same listener.
    if (kind == cp_command_message::kKind && number == cp_command_message::kStatusChanged)
        UpdateEnabled();
}

bool CPControl::IsCommandEnabled() {
    bool enabled = false;
    bool marked = false;
    // The order matters: enabled is looked at only after the owner has recognised the command.
    return FindCommandStatus(GetCommand(), enabled, marked) && enabled;
}

bool CPControl::SendCommand() {
    return ObeyCommand(GetCommand());
}

CPControlController::CPControlController(platform::PlatformView* control) : CPPane(control), mControl(control) {}

CPControlController::~CPControlController() = default;

void CPControlController::SetCommand(std::int32_t) {}

std::int32_t CPControlController::GetCommand() {
    return 0;
}

ConstStringPtr CPControlController::SetTitle(ConstStringPtr title) {
    return title;
}

// Leaves the buffer as it was, unlike CPControl::GetTitle, so a caller must fill it beforehand if
// it reads it.
StringPtr CPControlController::GetTitle(StringPtr title) {
    return title;
}

void CPControlController::SetEnabled(bool) {}

bool CPControlController::IsEnabled() {
    return false;
}

void CPControlController::SetValue(std::int32_t) {}

std::int32_t CPControlController::GetValue() {
    return 0;
}

void CPControlController::SelectItem(std::int16_t) {}

std::int16_t CPControlController::GetSelectedItem() {
    return 0;
}
