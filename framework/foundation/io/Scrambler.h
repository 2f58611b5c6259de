#pragma once
// The reversible scrambler of passwords kept in the system's own files. Each stored password
// carries its mode: 0 stored plain, 1 stored scrambled.

#include "framework/foundation/text/CPTypes.h"

// Mode 0 copies, mode 1 scrambles, any other mode gives an empty destination.
void ScrambleString(ConstStringPtr plain, int mode, StringPtr destination);
// Mode 0 copies, mode 1 gives back the plain text, any other mode gives an empty destination.
void UnscrambleString(ConstStringPtr stored, int mode, StringPtr destination);
