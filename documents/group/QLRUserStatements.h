#pragma once
// What a downloaded or PDF statement belongs to: an account file, and for a card with a
// statement of its own, the name of the card's payment mode.

#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

struct QLRReleveInternetCompte {
    CPFileSpec compteFile;
    // 0: the account's main statements; 1: the separate statement of the card named below.
    std::uint8_t carte = 0;
    Str255 carteName = {0};
};
