#pragma once
// The books export of another bookkeeping program imported into the open group: its categories
// (under their families), third parties, VAT rates and fixed assets join the group's lists, and
// each of its accounts becomes a new account file beside the group file, with its balance, bank
// details, own lists, recurring operations and operations. Nothing is matched with what the group
// holds already, and nothing made is undone when a later step fails.

#include "framework/foundation/io/CPFileSpec.h"

#include <cstdint>

class QLRUserPreferences;

// The open group's import. The remittance question is asked once the file is open; a file that
// does not open throws to the caller, any later failure ends the import quietly. Returns 0.
std::int16_t ImportZDVFile(const CPFileSpec& file);
std::int16_t ImportZDVFile(QLRUserPreferences& group, const CPFileSpec& file);
