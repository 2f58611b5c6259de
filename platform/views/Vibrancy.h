#pragma once
// The translucent background of views. Linux offers no such view: nothing is inserted.

namespace platform {

class PlatformView;

// Whether the system offers the visual-effect view.
bool SupportVibrancy();

// Inserts a visual-effect view below the view's subviews; none when the system has no such view.
PlatformView* InsertVibrancyView(PlatformView* view, int blendingMode);

}  // namespace platform
