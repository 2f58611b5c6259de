#pragma once
// The user's and the application's standard folders, as the XDG folders of the desktop.

#include <string>

namespace platform {

enum class StandardFolder {
    Home,
    Documents,
    Desktop,
    // The user's data folder (XDG data home), and our application's folder in it.
    ApplicationSupport,
    ApplicationData,
    // The user's configuration folder, where preferences live.
    Preferences,
    // The user's cache folder (XDG cache home).
    Caches,
    Temporary,
    // The folder of the running program.
    Bundle,
};

// The folder's UTF-8 path without trailing "/"; empty when the system gives none.
std::string StandardFolderPath(StandardFolder folder);

}  // namespace platform
