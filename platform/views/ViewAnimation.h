#pragma once
// View animations: frames moving and views fading, run to their end before anything else.

#include "platform/views/PlatformView.h"

#include <optional>
#include <vector>

namespace platform {

struct ViewAnimationStep {
    enum class Effect { None, FadeIn, FadeOut };
    PlatformView* view = nullptr;
    Effect effect = Effect::None;
    // Where the view's frame ends; none leaves it.
    std::optional<ViewRect> endFrame;
    // Where it starts; none starts from its frame now.
    std::optional<ViewRect> startFrame;
};

// How the animation's progress follows time.
enum class ViewAnimationCurve { Linear, EaseInOut };

// The platform's default length of a view animation, in seconds.
constexpr double kDefaultViewAnimationSeconds = 0.5;

// Runs the steps together and returns at their end (a faded-out view ends hidden, a faded-in
// one shown). Without animations the end states are set at once.
void RunViewAnimation(const std::vector<ViewAnimationStep>& steps, double seconds = kDefaultViewAnimationSeconds,
                      ViewAnimationCurve curve = ViewAnimationCurve::Linear);
// Ends the innermost running animation where it stands: its views keep the frames they have
// (faded views lose the fade); RunViewAnimation then returns.
void StopViewAnimation();

// Whether animations are available (tests switch them off), and a factor on their length.
bool IsViewAnimationAvailable();
void SetViewAnimationAvailable(bool available);
void SetViewAnimationDurationScale(double scale);

}  // namespace platform
