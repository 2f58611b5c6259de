#pragma once
// The question a document's opening asks when it finds its data damaged but repairable, the
// account's and the group's alike.

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPPrompts.h"

#include <cstdint>

// Asks the question of string list `list`, entry `entry`, with "OK" and "Annuler", before the
// opening has written anything: "OK" lets it repair; "Annuler" stops it quietly (the bare code 0,
// the person having answered) and the files stay as they were.
inline void AskToRepairOrStop(std::int16_t list, std::int16_t entry) {
    if (!AskOkCancelRes(list, entry))
        ThrowBareCode(cp_error::kAlreadyReported);
}
