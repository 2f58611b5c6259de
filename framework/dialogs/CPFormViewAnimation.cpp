/*
 * Turns requests to move, resize, show or hide form items into frame and visibility changes. Each
 * request comes down to an item, an optional end frame and an effect, and goes through Change,
 * which either queues a step or alters the view on the spot. That choice is fixed when the
 * collector is built. Queued steps have no effect until Run hands them over, so a caller must end
 * with Run. The form's own operations build a local collector, feed it and run it before
 * returning.
 */
#include "framework/dialogs/CPFormViewAnimation.h"

#include "framework/dialogs/CPFormView.h"
#include "platform/views/PlatformView.h"

namespace {

using Effect = platform::ViewAnimationStep::Effect;

Effect EffectOf(std::int16_t effect) {
    switch (effect) {
    case form_animation_effect::kAppear:
        return Effect::FadeIn;
    case form_animation_effect::kDisappear:
        return Effect::FadeOut;
    default:
        return Effect::None;
    }
}

// An item without a pane and a pane without a native view both give null, which callers take as
// nothing to change.
platform::PlatformView* ViewOf(CPFormViewItem* item) {
    CPPane* pane = item != nullptr ? item->GetPane() : nullptr;
    return pane != nullptr ? pane->GetNSView() : nullptr;
}

}  // namespace

CPFormViewAnimation::CPFormViewAnimation(void*, bool animate)
    : mAnimate(animate && platform::IsViewAnimationAvailable()) {
    mPending.reserve(10);
}

CPFormViewAnimation::~CPFormViewAnimation() = default;

// A null end frame means the frame stays as it is. The redraw flag counts only when a frame is
// applied at once; a queued step does not carry it.
void CPFormViewAnimation::Change(CPFormViewItem* item, const platform::ViewRect* endFrame, std::int16_t effect,
                                 bool redraw) {
    CPPane* pane = item != nullptr ? item->GetPane() : nullptr;
    platform::PlatformView* view = ViewOf(item);
    // A view can only come from a pane, so past this check pane is non-null too and the visibility
    // calls below can use it.
    if (view == nullptr)
        return;
    if (mAnimate) {
        platform::ViewAnimationStep step;
        step.view = view;
        step.effect = EffectOf(effect);
        // The view does not move while steps are queued, so each step is measured from its present
        // frame: at x 20, two queued MoveBy calls of 5 both end at 25.
        step.startFrame = view->GetFrame();
        step.endFrame = endFrame != nullptr ? *endFrame : view->GetFrame();
        mPending.push_back(step);
        return;
    }
    // The frame goes first, so an appearing item is already in its new place when it becomes
    // visible.
    if (endFrame != nullptr) {
        view->SetFrame(*endFrame);
        if (redraw)
            view->SetNeedsDisplay();
    }
    if (effect == form_animation_effect::kAppear)
        pane->SetVisible(true);
    else if (effect == form_animation_effect::kDisappear)
        pane->SetVisible(false);
}

void CPFormViewAnimation::MoveBy(CPFormViewItem* item, std::int16_t dx, std::int16_t dy, std::int16_t effect) {
    if (platform::PlatformView* view = ViewOf(item)) {
        platform::ViewRect end = view->GetFrame();
        end.x += dx;
        end.y += dy;
        Change(item, &end, effect, true);
    }
}

void CPFormViewAnimation::MoveTo(CPFormViewItem* item, std::int16_t x, std::int16_t y, std::int16_t effect) {
    if (platform::PlatformView* view = ViewOf(item)) {
        platform::ViewRect end = view->GetFrame();
        end.x = x;
        end.y = y;
        Change(item, &end, effect, true);
    }
}

void CPFormViewAnimation::ResizeBy(CPFormViewItem* item, std::int16_t dw, std::int16_t dh, std::int16_t effect) {
    if (platform::PlatformView* view = ViewOf(item)) {
        platform::ViewRect end = view->GetFrame();
        end.width += dw;
        end.height += dh;
        Change(item, &end, effect, true);
    }
}

void CPFormViewAnimation::ResizeTo(CPFormViewItem* item, std::int16_t width, std::int16_t height,
                                   std::int16_t effect) {
    if (platform::PlatformView* view = ViewOf(item)) {
        platform::ViewRect end = view->GetFrame();
        end.width = width;
        end.height = height;
        Change(item, &end, effect, true);
    }
}

// Edges become an origin and a size: left 10, top 20, right 110, bottom 50 gives x 10, y 20, width
// 100, height 30.
void CPFormViewAnimation::SetFrame(CPFormViewItem* item, const Rect& frame, std::int16_t effect) {
    const platform::ViewRect end{double(frame.left), double(frame.top), double(frame.right - frame.left),
                                 double(frame.bottom - frame.top)};
    Change(item, &end, effect, false);
}

void CPFormViewAnimation::Fade(CPFormViewItem* item, std::int16_t effect) {
    // Change queues nothing for an item without a view. Comparing views then keeps the code below
    // from clearing the start of an earlier step: a queued view is never null, so such an item
    // cannot match.
    Change(item, nullptr, effect, false);
    // A fade describes no start: the view fades where it stands.
    if (mAnimate && !mPending.empty() && mPending.back().view == ViewOf(item))
        mPending.back().startFrame.reset();
}

void CPFormViewAnimation::Swap(CPFormViewItem* hide, CPFormViewItem* show) {
    Fade(hide, form_animation_effect::kDisappear);
    Fade(show, form_animation_effect::kAppear);
}

void CPFormViewAnimation::Run() {
    if (mAnimate && !mPending.empty())
        platform::RunViewAnimation(mPending);
}

// The form's one-shot operations: one collector each, run at once.

void CPFormView::FadeItem(CPFormViewItem* item, bool show, bool animate) {
    CPFormViewAnimation animation(this, animate);
    animation.Fade(item, show ? form_animation_effect::kAppear : form_animation_effect::kDisappear);
    animation.Run();
}

void CPFormView::MoveItemBy(CPFormViewItem* item, std::int16_t dx, std::int16_t dy, bool animate) {
    CPFormViewAnimation animation(this, animate);
    animation.MoveBy(item, dx, dy, form_animation_effect::kNone);
    animation.Run();
}

void CPFormView::ResizeItemBy(CPFormViewItem* item, std::int16_t dw, std::int16_t dh, bool animate) {
    CPFormViewAnimation animation(this, animate);
    animation.ResizeBy(item, dw, dh, form_animation_effect::kNone);
    animation.Run();
}

void CPFormView::ResizeAndMoveItems(CPFormViewItem* const* resized, std::int16_t dw, std::int16_t dh,
                                    CPFormViewItem* const* moved, std::int16_t dx, std::int16_t dy, bool animate) {
    CPFormViewAnimation animation(this, animate);
    // Each list ends at its first null pointer, and a null list counts as empty.
    for (; resized != nullptr && *resized != nullptr; ++resized)
        animation.ResizeBy(*resized, dw, dh, form_animation_effect::kNone);
    for (; moved != nullptr && *moved != nullptr; ++moved)
        animation.MoveBy(*moved, dx, dy, form_animation_effect::kNone);
    animation.Run();
}

void CPFormView::MoveItemsBy(std::int16_t dx, std::int16_t dy, bool animate, CPFormViewItem* i1, CPFormViewItem* i2,
                             CPFormViewItem* i3, CPFormViewItem* i4, CPFormViewItem* i5, CPFormViewItem* i6,
                             CPFormViewItem* i7, CPFormViewItem* i8, CPFormViewItem* i9) {
    // The closing null stops the walk when all nine are given. Items after a gap are ignored: i1,
    // null, i3 moves just i1.
    CPFormViewItem* const items[] = {i1, i2, i3, i4, i5, i6, i7, i8, i9, nullptr};
    ResizeAndMoveItems(nullptr, 0, 0, items, dx, dy, animate);
}

void CPFormView::ResizeItemsBy(std::int16_t dw, std::int16_t dh, bool animate, CPFormViewItem* i1,
                               CPFormViewItem* i2, CPFormViewItem* i3, CPFormViewItem* i4, CPFormViewItem* i5,
                               CPFormViewItem* i6, CPFormViewItem* i7, CPFormViewItem* i8, CPFormViewItem* i9) {
    CPFormViewItem* const items[] = {i1, i2, i3, i4, i5, i6, i7, i8, i9, nullptr};
    ResizeAndMoveItems(items, dw, dh, nullptr, 0, 0, animate);
}

void CPFormView::GrowItemAndMoveItems(CPFormViewItem* item, std::int16_t dx, std::int16_t dy, bool animate,
                                      CPFormViewItem* i1, CPFormViewItem* i2, CPFormViewItem* i3, CPFormViewItem* i4,
                                      CPFormViewItem* i5, CPFormViewItem* i6, CPFormViewItem* i7, CPFormViewItem* i8,
                                      CPFormViewItem* i9) {
    CPFormViewItem* const grown[] = {item, nullptr};
    CPFormViewItem* const moved[] = {i1, i2, i3, i4, i5, i6, i7, i8, i9, nullptr};
    // One pair of amounts serves both lists: with dx 0 and dy 20 the item grows 20 in height and
    // the others shift by 20 in y.
    ResizeAndMoveItems(grown, dx, dy, moved, dx, dy, animate);
}

void CPFormView::SwapItems(CPFormViewItem* const* hidden, CPFormViewItem* const* shown, bool animate) {
    CPFormViewAnimation animation(this, animate);
    for (; hidden != nullptr && *hidden != nullptr; ++hidden)
        animation.Fade(*hidden, form_animation_effect::kDisappear);
    for (; shown != nullptr && *shown != nullptr; ++shown)
        animation.Fade(*shown, form_animation_effect::kAppear);
    animation.Run();
}

void CPFormView::SwapItem(CPFormViewItem* hide, CPFormViewItem* show, bool animate) {
    // A null hide or show makes an empty list, so one half of the swap can be left out.
    CPFormViewItem* const hidden[] = {hide, nullptr};
    CPFormViewItem* const shown[] = {show, nullptr};
    SwapItems(hidden, shown, animate);
}
