#pragma once
// The framework's controls: panes over a platform control that carry a command number. A click
// sends the command to the control's owner; a 'CMDN' 1 broadcast from the control's
// command-status broadcaster makes the control ask its owner whether the command is enabled and
// marked. Every kind's constructor takes, in order: owner, broadcaster, command (none for the
// segmented control), window, parent pane, id, left, top, width, height, resize flags, then the
// kind's own arguments; it is added to the parent pane, else to the window, else to nothing.

#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/foundation/text/CPTypes.h"
#include "framework/views/CPPane.h"
#include "platform/views/ControlClient.h"

#include <cstdint>

class CPCommandHandler;

namespace platform {
class CocoaControlController;
}  // namespace platform

class CPControl : public CPPane, public CPListener, private platform::ControlClient {
public:
    // Registers with the broadcaster when one is given.
    CPControl(CPCommandHandler* owner, CPBroadcaster* broadcaster);
    ~CPControl() override;

    // False without an owner (the outputs left alone); else the owner's ValidateCommand.
    virtual bool FindCommandStatus(std::int32_t command, bool& enabled, bool& marked);
    // The owner's ProcessCommand; false without an owner.
    virtual bool ObeyCommand(std::int32_t command);
    virtual void SetCommand(std::int32_t command);
    // 0 without a controller.
    virtual std::int32_t GetCommand();
    // The control's string value. Returns the text.
    virtual ConstStringPtr SetTitle(ConstStringPtr title);
    // At most 254 characters; returns the buffer.
    virtual StringPtr GetTitle(StringPtr title);
    virtual void SetEnabled(bool enabled);
    virtual bool IsEnabled();
    // Takes the owner's enabled state and mark for the command; a control without a command, or
    // whose owner does not know it, keeps its state.
    virtual void UpdateEnabled();
    // No control has a minimum or a maximum.
    virtual void SetMinimum(std::int32_t minimum);
    virtual std::int32_t GetMinimum();
    virtual void SetMaximum(std::int32_t maximum);
    virtual std::int32_t GetMaximum();
    virtual void SetValue(std::int32_t value);
    virtual std::int32_t GetValue();
    // Marks: 0 off, 1 on, 2 mixed. Nothing here (the buttons keep one).
    virtual void SetMark(std::uint8_t mark);
    virtual std::uint8_t GetMark();
    // Bit 0 of `bold` for the bold font; the size in points.
    virtual void SetFont(std::uint8_t bold, std::uint32_t size, bool sizeToFit);
    // Whether the content may be accepted; else a message says why. True here.
    virtual bool Validate(StringPtr message);
    // 'CMDN' 1 updates the enabled state; every other message is ignored.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;
    // The owner knows the command and enables it.
    virtual bool IsCommandEnabled();
    virtual bool SendCommand();

    // The control's view (none for the edit field).
    platform::PlatformView* GetNSControl() const { return mControl; }
    CPCommandHandler* GetOwner() const { return mOwner; }
    platform::CocoaControlController* GetControlController() const { return mControlController; }

protected:
    // A kind constructor's steps after the controller is made: keep it as the control's and the
    // pane's, set the command; then (JoinParent) the control joins its parent.
    void TakeControlController(std::unique_ptr<platform::CocoaControlController> controller, std::int32_t command);
    platform::ControlClient& AsControlClient() { return *this; }
    // The kinds' destructors' first step.
    void DetachControl();

private:
    // What the platform tells; the kinds override what concerns them.
    void ControlAction() override {}
    void ControlSegmentClicked(std::int16_t) override {}
    void ControlGotFocus() override {}
    void ControlBeginEditing() override {}
    void ControlTextChanged(const unsigned char*) override {}
    void ControlEndEditing(const unsigned char*) override {}
    bool ControlCanAccept(unsigned char, std::uint16_t) override { return true; }

    platform::PlatformView* mControl = nullptr;
    CPCommandHandler* mOwner;
    CPBroadcaster* mBroadcaster;
    platform::CocoaControlController* mControlController = nullptr;
};

// A pane over a platform control that someone else made: no command, no owner, no controller.
// Every setter does nothing, the title passes through and the other getters answer 0.
class CPControlController : public CPPane {
public:
    explicit CPControlController(platform::PlatformView* control);
    ~CPControlController() override;

    virtual void SetCommand(std::int32_t command);
    virtual std::int32_t GetCommand();
    virtual ConstStringPtr SetTitle(ConstStringPtr title);
    virtual StringPtr GetTitle(StringPtr title);
    virtual void SetEnabled(bool enabled);
    virtual bool IsEnabled();
    virtual void SetValue(std::int32_t value);
    virtual std::int32_t GetValue();
    virtual void SelectItem(std::int16_t item);
    virtual std::int16_t GetSelectedItem();

    platform::PlatformView* GetNSControl() const { return mControl; }

private:
    platform::PlatformView* mControl;
};

class CPButtonController : public CPControlController {
public:
    using CPControlController::CPControlController;
};

class CPCheckBoxController : public CPControlController {
public:
    using CPControlController::CPControlController;
};

class CPRadioButtonController : public CPControlController {
public:
    using CPControlController::CPControlController;
};
