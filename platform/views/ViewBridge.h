#pragma once
// What views ask of the desktop, free of Qt: whether it is dark.

namespace platform {

// Dark when the application's window colour is dark; computed once and kept until the palette
// changes or UpdateDarkMode is called.
bool IsDarkMode();
void UpdateDarkMode();

}  // namespace platform
