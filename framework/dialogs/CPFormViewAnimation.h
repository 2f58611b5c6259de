#pragma once
// Moves, resizes, shows and hides form items together: the changes are collected and played as
// one platform view animation, or applied at once (redrawn) when animation is off or the
// platform has none.
//
// Effects: 0 none, 1 appear (fade in), 2 disappear (fade out). Without animation the item is
// shown (1) or hidden (2) after its move.

#include "framework/foundation/core/CPDrawingTypes.h"
#include "platform/views/ViewAnimation.h"

#include <cstdint>
#include <vector>

class CPFormViewItem;

namespace form_animation_effect {
constexpr std::int16_t kNone = 0;
constexpr std::int16_t kAppear = 1;
constexpr std::int16_t kDisappear = 2;
}  // namespace form_animation_effect

class CPFormViewAnimation {
public:
    // The first pointer is not kept. Animates only when asked and the platform animates.
    CPFormViewAnimation(void* unused, bool animate);
    virtual ~CPFormViewAnimation();
    CPFormViewAnimation(const CPFormViewAnimation&) = delete;
    CPFormViewAnimation& operator=(const CPFormViewAnimation&) = delete;

    virtual void MoveBy(CPFormViewItem* item, std::int16_t dx, std::int16_t dy, std::int16_t effect);
    virtual void MoveTo(CPFormViewItem* item, std::int16_t x, std::int16_t y, std::int16_t effect);
    virtual void ResizeBy(CPFormViewItem* item, std::int16_t dw, std::int16_t dh, std::int16_t effect);
    virtual void ResizeTo(CPFormViewItem* item, std::int16_t width, std::int16_t height, std::int16_t effect);
    // Without animation the frame is set without redrawing.
    virtual void SetFrame(CPFormViewItem* item, const Rect& frame, std::int16_t effect);
    // Fades in place.
    virtual void Fade(CPFormViewItem* item, std::int16_t effect);
    // The first fades out, the second in, each where it stands.
    virtual void Swap(CPFormViewItem* hide, CPFormViewItem* show);
    // Plays every change collected so far (again on a later run); nothing without animation.
    virtual void Run();

    bool Animates() const { return mAnimate; }
    std::size_t CountPending() const { return mPending.size(); }

private:
    // Collects the change from the view's frame now to the end frame, or applies it at once.
    void Change(CPFormViewItem* item, const platform::ViewRect* endFrame, std::int16_t effect, bool redraw);

    bool mAnimate;
    std::vector<platform::ViewAnimationStep> mPending;
};
