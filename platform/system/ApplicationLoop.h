#pragma once
// The program's application object and its event loop, behind a header free of Qt.

#include <functional>
#include <string>

namespace platform {

// Whether a display server is named for the program (DISPLAY or WAYLAND_DISPLAY set).
bool HasDisplayServer();
// Before StartApplication: windows are drawn off screen (the offscreen platform). There, as in the
// tests, the one screen is 1280 by 800.
void UseOffscreenPlatform();
// Makes the program's application object from its arguments, once; a later call, or one after
// EnsureApplication, does nothing. Closing the last window does not end the loop: the program
// quits by its own command.
void StartApplication(int& argc, char** argv);
// Runs the event loop until QuitApplication; the loop's exit code.
int RunApplication();
// Ends the running event loop once control is back in it; nothing without an application.
void QuitApplication(int code = 0);
// Calls the function once the event loop runs; at once without an application.
void CallWhenLoopStarts(std::function<void()> function);

// Writes the picture of the window that holds the view to a PNG file (folders made as needed);
// false when nothing could be written.
class PlatformView;
bool GrabWindowToPng(const PlatformView* view, const std::string& path);

}  // namespace platform
