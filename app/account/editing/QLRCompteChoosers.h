#pragma once
// The account's small choosers: one of its cheque books, and the account a transfer goes to among
// its known destinations, the group's accounts and the open accounts. A destination chosen that
// the account does not know yet is created, so the answer is always a real destination id.

#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPTypes.h"
#include "framework/foundation/core/CPArray.h"

#include <cstdint>

class QLRCompte;

// One candidate destination: its destination id, 0 while the file is not one yet.
struct QLRVirementItem {
    std::int16_t targetID = 0;
    CPFileSpec file;
};

// The candidates in the chooser's order, never twice one file, never the account's own file.
void GatherVirementDestinations(QLRCompte& compte, CPArray_T<QLRVirementItem>& items);

// `flag` 0: the cancel button reads "Annuler". `position` is where the list opens, kept.
bool ChooseChequier(QLRCompte& compte, std::int16_t flag, std::int16_t& chequierID, Point* position);
bool ChooseVirementDestination(QLRCompte& compte, std::int16_t flag, std::int16_t& targetID, Point* position);
