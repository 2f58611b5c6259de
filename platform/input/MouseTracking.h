#pragma once
// The mouse while its button is held: one source for the position and for whether the button is
// still down. By default it waits for the next movement or release of the left button (taking
// that event out of the queue); tests script it as positions ending in a release.

#include <cstdint>
#include <vector>

namespace platform {

// Global coordinates, top-down.
struct ScreenPoint {
    double x = 0;
    double y = 0;
};

ScreenPoint GetMouseLocation();

// Waits, with no time limit, for the next movement with the left button down or its release;
// true unless it was the release.
bool StillDown();
// The same, waiting at most that long: true also when nothing came meanwhile, the button being
// held still (its release always comes as an event). Scripted, it takes the next step as StillDown.
bool StillDownWithin(int milliseconds);

// From now on the application's left-button presses and releases are followed, whoever handles
// them, so that a wait knows the button is up when a release went elsewhere (a modal loop's).
// The application's start-up calls it; once is enough.
void FollowLeftButton();

// A scripted step: where the mouse is, whether this step releases the button, and where the
// pinned tick count stands once it is taken (left as it is when negative), so that a held
// button can last.
struct MouseStep {
    double x = 0;
    double y = 0;
    bool released = false;
    std::int64_t ticks = -1;
};
// Each StillDown takes the next step; once they are used up the button counts as released.
// The position stays that of the last step taken until the script is stopped; before the first
// step it is the mouse's own.
void ScriptMouseTracking(std::vector<MouseStep> steps);
void StopMouseTrackingScript();

}  // namespace platform
