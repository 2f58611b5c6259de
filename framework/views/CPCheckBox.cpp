/*
 * Builds the two kinds of two-state button over a platform controller. Each constructor makes the
 * controller with the pane and control client interfaces of the object, gives it to the CPControl
 * base, and only then joins the container. A typed raw pointer stays behind for title changes. A
 * click comes in as ControlAction, which calls Clicked, and that sends the current command to the
 * owner through ObeyCommand.
 */
#include "framework/views/CPCheckBox.h"

#include "platform/views/CocoaControlController.h"

namespace {

platform::ViewRect CheckBoxFrame(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
    return platform::ViewRect{double(left), double(top), double(width), double(height)};
}

}  // namespace

CPCheckBox::CPCheckBox(CPCommandHandler* owner, CPBroadcaster* broadcaster, std::int32_t command,
                       CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                       std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t resizeFlags,
                       ConstStringPtr title, std::uint8_t value)
    : CPControl(owner, broadcaster) {
    auto controller = std::make_unique<platform::CocoaCheckBoxController>(
        &AsPaneClient(), &AsControlClient(), CheckBoxFrame(left, top, width, height), title, value);
    // Taken before the move below, which leaves the unique_ptr empty; the pointer does not own the
    // controller.
    mCheckBox = controller.get();
    TakeControlController(std::move(controller), command);
    JoinContainer(window, parent, id, left, top, width, height, resizeFlags);
}

CPCheckBox::~CPCheckBox() {
    // The CPControl destructor calls DetachControl again, so it has to stand being run twice.
    DetachControl();
}

ConstStringPtr CPCheckBox::SetTitle(ConstStringPtr title) {
    mCheckBox->SetTitle(title);
    return title;
}

void CPCheckBox::Clicked() {
    // The command is read at click time, so a later SetCommand takes effect; without an owner the
    // click has no result.
    ObeyCommand(GetCommand());
}

CPRadioButton::CPRadioButton(CPCommandHandler* owner, CPBroadcaster* broadcaster, std::int32_t command,
                             CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                             std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t resizeFlags,
                             std::int32_t group, ConstStringPtr title, std::uint8_t value)
    : CPControl(owner, broadcaster) {
    auto controller = std::make_unique<platform::CocoaRadioButtonController>(
        &AsPaneClient(), &AsControlClient(), CheckBoxFrame(left, top, width, height), group, title, value);
    mRadioButton = controller.get();
    TakeControlController(std::move(controller), command);
    JoinContainer(window, parent, id, left, top, width, height, resizeFlags);
}

CPRadioButton::~CPRadioButton() {
    DetachControl();
}

ConstStringPtr CPRadioButton::SetTitle(ConstStringPtr title) {
    mRadioButton->SetStringValue(title);
    // Fitting comes after the new text is set, since the size depends on it.
    mRadioButton->SizeToFit();
    return title;
}

void CPRadioButton::Clicked() {
    ObeyCommand(GetCommand());
}
