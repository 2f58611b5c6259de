#pragma once
// Two-state buttons: the check box and the radio button. Their value is the button's state (0
// off, 1 on); a click sends the control's command, and the owner reads the new value. Radio
// buttons of one parent view with the same group 1 to 29 exclude each other; every other group
// shares one set per parent view.

#include "framework/views/CPControl.h"

namespace platform {
class CocoaCheckBoxController;
class CocoaRadioButtonController;
}  // namespace platform

class CPCheckBox : public CPControl {
public:
    // A null title gives an empty one.
    CPCheckBox(CPCommandHandler* owner, CPBroadcaster* broadcaster, std::int32_t command, CPPaneContainer* window,
               CPPaneContainer* parent, std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width,
               std::int32_t height, std::uint32_t resizeFlags, ConstStringPtr title, std::uint8_t value);
    ~CPCheckBox() override;

    // The title alone: the check box keeps its size.
    ConstStringPtr SetTitle(ConstStringPtr title) override;
    virtual void Clicked();

    platform::PlatformView* GetNSCheckBox() const { return GetNSControl(); }

private:
    void ControlAction() override { Clicked(); }

    platform::CocoaCheckBoxController* mCheckBox;
};

class CPRadioButton : public CPControl {
public:
    CPRadioButton(CPCommandHandler* owner, CPBroadcaster* broadcaster, std::int32_t command, CPPaneContainer* window,
                  CPPaneContainer* parent, std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width,
                  std::int32_t height, std::uint32_t resizeFlags, std::int32_t group, ConstStringPtr title,
                  std::uint8_t value);
    ~CPRadioButton() override;

    // The radio button takes the size of its new title.
    ConstStringPtr SetTitle(ConstStringPtr title) override;
    virtual void Clicked();

    platform::PlatformView* GetNSRadioButton() const { return GetNSControl(); }

private:
    void ControlAction() override { Clicked(); }

    platform::CocoaRadioButtonController* mRadioButton;
};
