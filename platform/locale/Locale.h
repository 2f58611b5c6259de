#pragma once
// The program's locale, behind a header free of Qt: fr_FR, as its texts are French, whatever the
// machine's own; a pinned C or POSIX locale (no language chosen) is taken as fr_FR too. Tests pin
// another with SetLocaleOverride.

#include <cstdint>
#include <string>

namespace platform {

// Pins the locale by name ("en_US"); an empty name goes back to fr_FR.
void SetLocaleOverride(const std::string& name);
// Moves on whenever the locale is pinned or let go: texts kept from it hold while it stands.
std::uint64_t LocaleGeneration();
// The name of the locale in use ("fr_FR").
std::string CurrentLocaleName();

// The locale's separators as UTF-8 text.
std::string LocaleDecimalSeparator();
std::string LocaleGroupSeparator();

}  // namespace platform
