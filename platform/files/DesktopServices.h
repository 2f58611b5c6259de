#pragma once
// Opening files and folders in the desktop environment, each with the application it prefers.

#include <functional>
#include <string>

namespace platform {

// Opens the item at the UTF-8 path; false when nothing could open it or there is no GUI
// application.
bool OpenInDesktop(const std::string& path);

// Replaces the desktop as what OpenInDesktop calls (tests); null restores it.
void SetDesktopOpener(std::function<bool(const std::string& path)> opener);

}  // namespace platform
