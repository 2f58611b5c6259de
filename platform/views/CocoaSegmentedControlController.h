#pragma once
// The platform side of a segmented control, free of Qt: a row of segments in a button group,
// each with a label or an image and a command number as its tag. Segments are counted from 0
// here. Tracking modes: 0 momentary (nothing stays selected), 1 one segment selected (the
// default), 2 any number of segments selected.
//
// The top-of-view look paints every segment from the application's images with a white bold
// 13-point label.

#include "platform/views/CocoaControlController.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class GraphicsContext;

class CocoaSegmentedControlController : public CocoaControlController {
public:
    // A mode other than 0, 1 or 2 keeps the default; style 1 is the top-of-view look.
    CocoaSegmentedControlController(PaneClient* pane, ControlClient* control, int mode, int style,
                                    const ViewRect& frame);
    ~CocoaSegmentedControlController() override;

    int GetTrackingMode() const { return mMode; }
    bool IsTopOfView() const { return mTopOfView; }

    int GetSegmentCount() const;
    // New segments are empty, with tag 0; extra ones go.
    void SetSegmentCount(int count);
    // A segment outside the control changes nothing.
    void SetLabel(const unsigned char* label, int segment, std::int32_t command);
    void SetImage(const unsigned char* name, int segment, std::int32_t command);
    void SetTag(std::int32_t command, int segment);
    // 0 outside the control.
    std::int32_t GetTag(int segment) const;
    void SetSelected(bool selected, int segment);
    bool IsSelected(int segment) const;
    // The selected segment: the one last selected among those on; -1 when none is.
    int GetSelectedSegment() const;
    // The segment's frame in the control.
    ViewRect GetSegmentFrame(int segment) const;
    // Draws the top-of-view look of every segment in order, in the control's coordinates.
    void DrawSegments(GraphicsContext& context) const;

    // The sizes of the segments' contents: the control's size follows.
    void SizeSegmentsToFit();

private:
    struct Impl;
    void Clicked(int segment);
    void LayOutSegments();

    std::unique_ptr<Impl> mImpl;

    int mMode = 1;
    bool mTopOfView = false;
};

// One segment of the top-of-view look: the background (pushed with its arrow when selected, else
// the plain one between its two edges) over the segment's frame and the control's height, then
// the label in white at its left, one point lower.
void DrawTopOfViewSegment(GraphicsContext& context, const ViewRect& segment, double controlHeight, bool selected,
                          const std::string& labelUtf8);

}  // namespace platform
