#pragma once
// The texts of an operation in the columns every operation list shows alike, by the ids of the
// account's list (the downloaded-operations list gives these columns the same ids), so that a
// field reads the same in each list. Each list answers its other columns itself.

#include "framework/foundation/text/CPTypes.h"
#include "model/records/OperationRecords.h"

#include <cstdint>
#include <functional>

class QLRCompte;
class CPResourceSet;

// How a list writes an amount of the account's currency: its own conversion and decimals.
using QLROperationAmountFormat = std::function<void(double amount, StringPtr text)>;

// The name of a linked record (category, payee, mode...); empty for none or one gone.
void GetLinkedRecordName(CPResourceSet* set, std::uint16_t id, StringPtr text);

// "Montant" the amount, "Dépense" and "Recette" its size on their own side and nothing on the
// other; false, `text` empty, for another column.
bool GetSignedAmountColumnText(std::int16_t columnId, double amount, const QLROperationAmountFormat& format,
                               StringPtr text);

// The operation's dates, month, note and attachment marks, texts, linked records' names, VAT
// rate, amounts and percentage (`format` gets the account's amounts); false, `text` empty, for another column (the
// amount columns go by the amount each list shows).
bool GetOperationColumnText(QLRCompte& compte, const Operation& op, std::int16_t columnId,
                            const QLROperationAmountFormat& format, StringPtr text);
