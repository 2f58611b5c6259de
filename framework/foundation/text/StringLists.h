#pragma once
// Every French text of the system, addressed by list number and 1-based index.

#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

// Writes the entry's length byte and characters into `destination` and returns it; an absent
// list or entry gives the empty text. Lists outside 350 to 665 go to the framework half.
StringPtr GetListString(std::int32_t list, std::uint32_t index, StringPtr destination);

// The same for the framework's own lists, 257 to 285.
StringPtr GetFrameworkListString(std::int32_t list, std::uint32_t index, StringPtr destination);
