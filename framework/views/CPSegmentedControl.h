#pragma once
// A row of segments, each carrying its own command: a click on a segment sends that segment's
// command to the owner. Segments are counted from 1. Selection modes: 0 momentary, 1 one segment
// selected, 2 any number; another value keeps the platform's default (one). Style 1 is the
// top-of-view look.

#include "framework/views/CPControl.h"

namespace platform {
class CocoaSegmentedControlController;
}  // namespace platform

class CPSegmentedControl : public CPControl {
public:
    CPSegmentedControl(CPCommandHandler* owner, CPBroadcaster* broadcaster, CPPaneContainer* window,
                       CPPaneContainer* parent, std::uint32_t id, std::int32_t left, std::int32_t top,
                       std::int32_t width, std::int32_t height, std::uint32_t resizeFlags, std::uint8_t selectionMode,
                       std::uint8_t style);
    ~CPSegmentedControl() override;

    virtual void SetSegmentCommand(std::int16_t segment, std::int32_t command);
    virtual std::int32_t GetSegmentCommand(std::int16_t segment);
    // Sends the segment's command.
    virtual void Clicked(std::int16_t segment);

    void AddLabelSegment(ConstStringPtr label, std::int32_t command, bool sizeToFit);
    void AddImageSegment(ConstStringPtr imageName, std::int32_t command, bool sizeToFit);
    // An index outside the segments changes nothing.
    void SelectSegment(std::int16_t segment);
    // 0 when none is selected.
    std::int16_t GetSelectedSegment();
    std::int16_t CountSegments();

    platform::PlatformView* GetNSSegmentedControl() const { return GetNSControl(); }
    platform::CocoaSegmentedControlController* GetSegmentedController() const { return mSegments; }

private:
    void ControlSegmentClicked(std::int16_t segment) override { Clicked(segment); }

    platform::CocoaSegmentedControlController* mSegments;
};
