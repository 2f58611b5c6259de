/*
 * Puts the framework's button classes on top of a Cocoa button controller. The CPButton
 * constructor creates the controller, keeps a plain pointer to it in mButton and hands ownership
 * to the control base; title, mark, key and colour calls then go through that pointer. The derived
 * buttons run this constructor first and then adjust type, image, font or bezel on the finished
 * control. A click comes back through ControlAction to Clicked, which sends the command.
 * CPBevelButton stands apart as a pane that does not use mButton.
 */
#include "framework/views/CPButton.h"

#include "framework/graphics/GraphicFunctions.h"
#include "platform/views/CocoaControlController.h"

namespace {

// Button types as handed to the controller's SetButtonType. They match AppKit's own numbering, so
// they must not be renumbered.
constexpr int kMomentary = 0;
constexpr int kPushOnPushOff = 1;
constexpr int kToggle = 2;
constexpr int kRoundedRectBezel = 12;
constexpr std::uint32_t kViewHeaderFontSize = 10;

platform::ViewRect ButtonFrame(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
    return platform::ViewRect{double(left), double(top), double(width), double(height)};
}

}  // namespace

CPButton::CPButton(CPCommandHandler* owner, CPBroadcaster* broadcaster, std::int32_t command, CPPaneContainer* window,
                   CPPaneContainer* parent, std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width,
                   std::int32_t height, std::uint32_t resizeFlags, std::uint8_t pushOnPushOff, ConstStringPtr title)
    : CPControl(owner, broadcaster) {
    // The controller receives this object's pane and control client sides, which can be passed
    // here because the CPControl base is already constructed.
    auto controller = std::make_unique<platform::CocoaButtonController>(&AsPaneClient(), &AsControlClient(),
                                                                        ButtonFrame(left, top, width, height), title);
    // Taken before the move, since the unique_ptr is null afterwards.
    mButton = controller.get();
    TakeControlController(std::move(controller), command);
    // Needs mButton to be set. A virtual call inside a constructor runs CPButton's own version, so
    // a subclass override is not reached from here.
    SetPushOnPushOff(pushOnPushOff);
    // Comes last, so the container receives a button that already has its controller, command and
    // type.
    JoinContainer(window, parent, id, left, top, width, height, resizeFlags);
}

CPButton::~CPButton() {
    DetachControl();
}

ConstStringPtr CPButton::SetTitle(ConstStringPtr title) {
    mButton->SetTitle(title);
    // Gives back the caller's pointer, not text read from the button.
    return title;
}

void CPButton::SetMark(std::uint8_t mark) {
    if (mark > 2)
        return;
    // The mixed state is -1 on the platform, which an unsigned mark cannot hold, so 2 stands for
    // it; 0 and 1 pass unchanged.
    mButton->SetState(mark == 2 ? -1 : mark);
}

// Reverses SetMark: -1 reads as 2, and a state other than 1 or -1 reads as 0.
std::uint8_t CPButton::GetMark() {
    switch (mButton->GetState()) {
    case 1:
        return 1;
    case -1:
        return 2;
    default:
        return 0;
    }
}

// The toggle type cannot be chosen here. A later call with 0 or 1 replaces the type a subclass
// constructor has set.
void CPButton::SetPushOnPushOff(std::uint8_t flag) {
    if (flag == 0)
        mButton->SetButtonType(kMomentary);
    else if (flag == 1)
        mButton->SetButtonType(kPushOnPushOff);
}

void CPButton::SetToolTip(ConstStringPtr text) {
    mButton->SetToolTip(text);
}

void CPButton::Clicked() {
    // The command is read at the moment of the click, not remembered from construction.
    ObeyCommand(GetCommand());
}

// Writes the same key equivalent as SetCancelButton, so of the two methods the last one called
// decides.
void CPButton::SetDefaultButton(bool isDefault) {
    mButton->SetKeyEquivalent(isDefault ? "\r" : "");
}

void CPButton::SetCancelButton(bool isCancel) {
    mButton->SetKeyEquivalent(isCancel ? "\x1b" : "");
}

void CPButton::SetColor(const RGBColor& color) {
    // Channels have 16 bits and the divisor is 65536, so 32768 gives 0.5 and the full 65535 stays
    // just under 1.0.
    mButton->SetColor(color.red / 65536.0, color.green / 65536.0, color.blue / 65536.0);
}

CPImageButton::CPImageButton(ConstStringPtr imageName, ConstStringPtr toolTip, CPCommandHandler* owner,
                             CPBroadcaster* broadcaster, std::int32_t command, CPPaneContainer* window,
                             CPPaneContainer* parent, std::uint32_t id, std::int32_t left, std::int32_t top,
                             std::int32_t width, std::int32_t height, std::uint32_t resizeFlags,
                             std::uint8_t pushOnPushOff, ConstStringPtr title)
    : CPButton(owner, broadcaster, command, window, parent, id, left, top, width, height, resizeFlags, pushOnPushOff,
               title) {
    // The base constructor has already joined the button to its container; image and tool tip are
    // added afterwards.
    mButton->SetImageName(imageName);
    mButton->SetToolTip(toolTip);
}

CPImageButton::~CPImageButton() = default;

// The CPImageButton constructor does not call this, so the controller's own border setting holds
// until a caller changes it.
void CPImageButton::SetBordered(bool bordered) {
    mButton->SetIsBordered(bordered);
}

CPPushOnPushOffImageButton::CPPushOnPushOffImageButton(ConstStringPtr imageName, ConstStringPtr toolTip,
                                                       CPCommandHandler* owner, CPBroadcaster* broadcaster,
                                                       std::int32_t command, CPPaneContainer* window,
                                                       CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                                                       std::int32_t top, std::int32_t width, std::int32_t height,
                                                       std::uint32_t resizeFlags, std::uint8_t pushOnPushOff,
                                                       ConstStringPtr title)
    : CPImageButton(imageName, toolTip, owner, broadcaster, command, window, parent, id, left, top, width, height,
                    resizeFlags, pushOnPushOff, title) {
    // Replaces the type chosen by the pushOnPushOff argument, so passing 0 still gives a
    // push-on/push-off button.
    mButton->SetButtonType(kPushOnPushOff);
    // Left to the end, when image, type and container are all in place.
    UpdateEnabled();
}

CPPushOnPushOffImageButton::~CPPushOnPushOffImageButton() = default;

CPPictureButton::CPPictureButton(ConstStringPtr imageName, ConstStringPtr toolTip, CPCommandHandler* owner,
                                 CPBroadcaster* broadcaster, std::int32_t command, CPPaneContainer* window,
                                 CPPaneContainer* parent, std::uint32_t id, std::int32_t left, std::int32_t top,
                                 std::int32_t width, std::int32_t height, std::uint32_t resizeFlags,
                                 std::uint8_t pushOnPushOff, ConstStringPtr title)
    : CPButton(owner, broadcaster, command, window, parent, id, left, top, width, height, resizeFlags, pushOnPushOff,
               title) {
    mButton->SetImageName(imageName);
    mButton->SetToolTip(toolTip);
    // Overrides the type that the pushOnPushOff argument gave in the base constructor.
    mButton->SetButtonType(kToggle);
    mButton->SetIsBordered(false);
}

CPPictureButton::~CPPictureButton() = default;

CPViewHeaderButton::CPViewHeaderButton(CPCommandHandler* owner, CPBroadcaster* broadcaster, std::int32_t command,
                                       CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id,
                                       std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                                       std::uint32_t resizeFlags, std::uint8_t pushOnPushOff, ConstStringPtr title)
    : CPButton(owner, broadcaster, command, window, parent, id, left, top, width, height, resizeFlags, pushOnPushOff,
               title) {
    SetFont(0, kViewHeaderFontSize, false);
    mButton->SetBezelStyle(kRoundedRectBezel);
}

CPViewHeaderButton::~CPViewHeaderButton() = default;

CPViewHeaderImageButton::CPViewHeaderImageButton(ConstStringPtr imageName, ConstStringPtr toolTip,
                                                 CPCommandHandler* owner, CPBroadcaster* broadcaster,
                                                 std::int32_t command, CPPaneContainer* window,
                                                 CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                                                 std::int32_t top, std::int32_t width, std::int32_t height,
                                                 std::uint32_t resizeFlags, std::uint8_t pushOnPushOff,
                                                 ConstStringPtr title)
    : CPImageButton(imageName, toolTip, owner, broadcaster, command, window, parent, id, left, top, width, height,
                    resizeFlags, pushOnPushOff, title) {
    // Repeats the CPViewHeaderButton settings because this class derives from CPImageButton
    // instead; change both together to keep the header buttons alike.
    SetFont(0, kViewHeaderFontSize, false);
    mButton->SetBezelStyle(kRoundedRectBezel);
}

CPViewHeaderImageButton::~CPViewHeaderImageButton() = default;

// The whole pane is one cursor area, so the point is ignored and the bounds are returned as the
// area.
void CPBevelButton::AdjustCursor(PanePoint, PaneRect& area) {
    GetBounds(area);
    SetCursorKind(1);
}
