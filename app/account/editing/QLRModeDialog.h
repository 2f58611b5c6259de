#pragma once
// The payment-mode editor (dialog 1211): the mode's type with the groups of items it allows, the
// debit and credit rules, the chequebook and the transfer account it goes with, the card's details
// and its colour.

#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

class QLRCompte;
struct Mode;

// Which groups of items a mode type allows; a type past the table (a damaged record) is "Autres".
struct QLRModeGroups {
    bool debit;
    bool credit;
    bool chequier;
    bool virement;
};
QLRModeGroups ModeGroupsOf(std::uint8_t type);

// True on OK; the account's chequebooks and transfer targets fill its combo boxes. `colorPosition`
// is where the colour chooser opens, kept between two openings.
bool EditModeDialog(QLRCompte& compte, StringPtr name, Mode& record, Point* colorPosition);
