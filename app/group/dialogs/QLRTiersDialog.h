#pragma once
// The third party dialog (1502): identity, contact, billing and delivery addresses, bank identity
// and mandate on five tabs, the fields a kind of third party uses, the delivery address kept aside
// while it is switched off, the bank identity shown by groups of four and checked on OK, and, in
// the group's own list, the links to the group's address books.

#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/foundation/text/CPTypes.h"
#include "model/context/QLREditorServices.h"

class QLRUserPreferences;
struct UserTiers;

// `addressBook` offers the address-book actions, which work on the texts of the linked person
// and company entries (in/out, changed only on OK). `focusCompte` selects the account number
// rather than the name. `position` is where the colour chooser opens.
bool EditTiersDialog(QLRUserPreferences& groupe, StringPtr name, UserTiers& record, bool addressBook,
                     StringPtr personID, StringPtr companyID, bool focusCompte, const QLRNumberFormat& format,
                     Point* position);

// The bank code, branch, account number and key joined and grouped by four for reading.
void FormatBankIdentity(ConstStringPtr bank, ConstStringPtr branch, ConstStringPtr account, ConstStringPtr key,
                        StringPtr text);
