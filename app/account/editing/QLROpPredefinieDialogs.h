#pragma once
// The editors of an account's templates: the predefined operation (dialog 1206), with the
// predefined split lines that belong to it, and the predefined split line (dialog 1207), whose
// category, assignment, VAT code, third party and business case are its own or the operation's.
// Nothing is written until OK.

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

class QLRCompte;
struct OpPredefinie;
struct SousOpPredefinie;

// True on OK with the name, the record and the split-line ids (those ticked, in the list's
// order) written back.
bool EditOpPredefinieDialog(QLRCompte& compte, StringPtr name, OpPredefinie& record,
                            CPArray_T<std::int16_t>& splits);
bool EditSousOpPredefinieDialog(QLRCompte& compte, StringPtr name, SousOpPredefinie& record);
