#pragma once
// The user's locale, behind a header free of Qt; the C or POSIX locale (no language chosen) is
// taken as fr_FR. Tests pin one with SetLocaleOverride.

#include <cstdint>
#include <string>

namespace platform {

// Pins the locale by name ("fr_FR"); an empty name goes back to the user's locale.
void SetLocaleOverride(const std::string& name);
// Moves on whenever the locale is pinned or let go: texts kept from it hold while it stands.
std::uint64_t LocaleGeneration();
// The name of the locale in use ("fr_FR").
std::string CurrentLocaleName();

// The locale's separators as UTF-8 text.
std::string LocaleDecimalSeparator();
std::string LocaleGroupSeparator();

}  // namespace platform
