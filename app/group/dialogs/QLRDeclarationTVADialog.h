#pragma once
// The VAT return dialog (1501): the return box by box, the rate each VAT amount implies, and, as
// the user types, the VAT to pay or the credit to carry forward. On OK the amounts are stored in
// whole units and the return is named after its year and period ("2024 - 03"). The window opens
// at the group's remembered position and stores it back however it ends.

#include "framework/foundation/text/CPTypes.h"

class QLRUserPreferences;
struct DeclarationTVA;

bool EditDeclarationTVADialog(QLRUserPreferences& groupe, DeclarationTVA& record, StringPtr name);
