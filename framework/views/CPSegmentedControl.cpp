/*
 * Adapts segments numbered from 1 to a platform controller that indexes them from 0, taking 1 off
 * on the way in and adding it on the way out. A segment's command is kept by the controller as a
 * tag, so this class holds only a pointer to that controller. A click reaches Clicked, which reads
 * the tag back and hands it to ObeyCommand. Adding a segment grows the count first and then fills
 * the new last place.
 */
#include "framework/views/CPSegmentedControl.h"

#include "platform/views/CocoaSegmentedControlController.h"

CPSegmentedControl::CPSegmentedControl(CPCommandHandler* owner, CPBroadcaster* broadcaster, CPPaneContainer* window,
                                       CPPaneContainer* parent, std::uint32_t id, std::int32_t left, std::int32_t top,
                                       std::int32_t width, std::int32_t height, std::uint32_t resizeFlags,
                                       std::uint8_t selectionMode, std::uint8_t style)
    : CPControl(owner, broadcaster) {
    auto controller = std::make_unique<platform::CocoaSegmentedControlController>(
        &AsPaneClient(), &AsControlClient(), selectionMode, style,
        platform::ViewRect{double(left), double(top), double(width), double(height)});
    // The plain pointer has to be read before the move, which leaves controller empty.
    mSegments = controller.get();
    TakeControlController(std::move(controller), 0);
    JoinContainer(window, parent, id, left, top, width, height, resizeFlags);
}

CPSegmentedControl::~CPSegmentedControl() {
    DetachControl();
}

void CPSegmentedControl::SetSegmentCommand(std::int16_t segment, std::int32_t command) {
    mSegments->SetTag(command, segment - 1);
}

std::int32_t CPSegmentedControl::GetSegmentCommand(std::int16_t segment) {
    return mSegments->GetTag(segment - 1);
}

void CPSegmentedControl::Clicked(std::int16_t segment) {
    ObeyCommand(GetSegmentCommand(segment));
}

void CPSegmentedControl::AddLabelSegment(ConstStringPtr label, std::int32_t command, bool sizeToFit) {
    // With three segments count becomes 4, and the new segment is filled at index 3.
    const auto count = static_cast<std::int16_t>(mSegments->GetSegmentCount() + 1);
    mSegments->SetSegmentCount(count);
    mSegments->SetLabel(label, count - 1, command);
    if (sizeToFit)
        mSegments->SizeSegmentsToFit();
}

void CPSegmentedControl::AddImageSegment(ConstStringPtr imageName, std::int32_t command, bool sizeToFit) {
    const auto count = static_cast<std::int16_t>(mSegments->GetSegmentCount() + 1);
    mSegments->SetSegmentCount(count);
    mSegments->SetImage(imageName, count - 1, command);
    if (sizeToFit)
        mSegments->SizeSegmentsToFit();
}

void CPSegmentedControl::SelectSegment(std::int16_t segment) {
    // With three segments, 0 and 4 are both turned away here, before they could become index -1 or
    // 3.
    if (segment < 1 || segment > CountSegments())
        return;
    mSegments->SetSelected(true, segment - 1);
}

std::int16_t CPSegmentedControl::GetSelectedSegment() {
    // The platform's -1 for no selection becomes 0.
    return static_cast<std::int16_t>(mSegments->GetSelectedSegment() + 1);
}

std::int16_t CPSegmentedControl::CountSegments() {
    return static_cast<std::int16_t>(mSegments->GetSegmentCount());
}
