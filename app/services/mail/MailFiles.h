#pragma once
// Whole files read for the mail: templates and attached files.

#include "framework/foundation/io/CPFileSpec.h"

#include <string>

// False, `bytes` untouched, when the file cannot be read whole; never throws.
bool ReadMailFileBytes(const CPFileSpec& file, std::string& bytes);
