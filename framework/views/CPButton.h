#pragma once
// Push buttons and their kinds: the image button, the push-on/push-off image button, the
// borderless picture button, the small view-header buttons; and the bevel button pane, which only
// sets the arrow cursor. A click sends the button's command to its owner.

#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/views/CPControl.h"

namespace platform {
class CocoaButtonController;
}  // namespace platform

class CPButton : public CPControl {
public:
    // A null title gives an empty one. Push-on/push-off: 0 momentary, 1 push-on/push-off.
    CPButton(CPCommandHandler* owner, CPBroadcaster* broadcaster, std::int32_t command, CPPaneContainer* window,
             CPPaneContainer* parent, std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width,
             std::int32_t height, std::uint32_t resizeFlags, std::uint8_t pushOnPushOff, ConstStringPtr title);
    ~CPButton() override;

    ConstStringPtr SetTitle(ConstStringPtr title) override;
    // 0 off, 1 on, 2 mixed; a mark above 2 changes nothing.
    void SetMark(std::uint8_t mark) override;
    std::uint8_t GetMark() override;
    // Any value but 0 and 1 changes nothing.
    virtual void SetPushOnPushOff(std::uint8_t flag);
    virtual void SetToolTip(ConstStringPtr text);
    virtual void Clicked();

    // Return presses a default button, Escape a cancel button.
    void SetDefaultButton(bool isDefault);
    void SetCancelButton(bool isCancel);
    void SetColor(const RGBColor& color);
    platform::CocoaButtonController* GetButtonController() const { return mButton; }

protected:
    platform::CocoaButtonController* mButton;

private:
    void ControlAction() override { Clicked(); }
};

class CPImageButton : public CPButton {
public:
    CPImageButton(ConstStringPtr imageName, ConstStringPtr toolTip, CPCommandHandler* owner, CPBroadcaster* broadcaster,
                  std::int32_t command, CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id,
                  std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                  std::uint32_t resizeFlags, std::uint8_t pushOnPushOff, ConstStringPtr title);
    ~CPImageButton() override;

    virtual void SetBordered(bool bordered);
};

// Shows the state its owner validates from the start.
class CPPushOnPushOffImageButton : public CPImageButton {
public:
    CPPushOnPushOffImageButton(ConstStringPtr imageName, ConstStringPtr toolTip, CPCommandHandler* owner,
                               CPBroadcaster* broadcaster, std::int32_t command, CPPaneContainer* window,
                               CPPaneContainer* parent, std::uint32_t id, std::int32_t left, std::int32_t top,
                               std::int32_t width, std::int32_t height, std::uint32_t resizeFlags,
                               std::uint8_t pushOnPushOff, ConstStringPtr title);
    ~CPPushOnPushOffImageButton() override;
};

// A toggle without a border.
class CPPictureButton : public CPButton {
public:
    CPPictureButton(ConstStringPtr imageName, ConstStringPtr toolTip, CPCommandHandler* owner,
                    CPBroadcaster* broadcaster, std::int32_t command, CPPaneContainer* window, CPPaneContainer* parent,
                    std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                    std::uint32_t resizeFlags, std::uint8_t pushOnPushOff, ConstStringPtr title);
    ~CPPictureButton() override;
};

// Small buttons of a view's header: the 10-point system font, rounded-rectangle bezel.
class CPViewHeaderButton : public CPButton {
public:
    CPViewHeaderButton(CPCommandHandler* owner, CPBroadcaster* broadcaster, std::int32_t command,
                       CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                       std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t resizeFlags,
                       std::uint8_t pushOnPushOff, ConstStringPtr title);
    ~CPViewHeaderButton() override;
};

class CPViewHeaderImageButton : public CPImageButton {
public:
    CPViewHeaderImageButton(ConstStringPtr imageName, ConstStringPtr toolTip, CPCommandHandler* owner,
                            CPBroadcaster* broadcaster, std::int32_t command, CPPaneContainer* window,
                            CPPaneContainer* parent, std::uint32_t id, std::int32_t left, std::int32_t top,
                            std::int32_t width, std::int32_t height, std::uint32_t resizeFlags,
                            std::uint8_t pushOnPushOff, ConstStringPtr title);
    ~CPViewHeaderImageButton() override;
};

class CPPlatformBevelButton {};

// A plain pane that sets the arrow cursor over its bounds.
class CPBevelButton : public CPPlatformBevelButton, public CPPane {
public:
    CPBevelButton() = default;
    explicit CPBevelButton(platform::PlatformView* view) : CPPane(view) {}

    void AdjustCursor(PanePoint point, PaneRect& area) override;
};
