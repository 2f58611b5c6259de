#pragma once
// What the bank payment files share: the account's selection turned into operations and third
// parties, the amount and date texts, the check run before a file is offered, and the file itself,
// created afresh and closed whatever happens while it is written.

#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/text/CPPString.h"
#include "model/records/CompanyRecords.h"
#include "model/records/OperationRecords.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

template <typename T>
class CPArray_T;
class QLRCompte;
struct ListDataItem;

namespace qlr_payment {

// File kinds: transfers, direct debits, bills of exchange.
constexpr std::int16_t kTransfer = 1;
constexpr std::int16_t kDirectDebit = 2;
constexpr std::int16_t kBills = 3;

// A SEPA creditor identifier has 13 characters; the national issuer number has 6.
constexpr unsigned char kSepaIssuerLength = 13;

// A third party as the files write it: its record name in the account's set and its record.
struct PaymentTiers {
    CPPString name;
    UserTiers record;
};

// The operations taken into a file, in selection order, and their signed sum.
struct CollectedOperations {
    std::vector<Operation> operations;
    double total = 0.0;
};

// The operation of a row of kind 1 that names one with a third party of the account's set.
bool RowOperationWithTiers(QLRCompte& compte, const ListDataItem& row, Operation& operation);

// Rows of kind 1 whose operation has a third party the account's set holds; others are skipped.
CollectedOperations CollectOperations(QLRCompte& compte, const CPArray_T<ListDataItem>& rows);

// Bank code, branch, account number and key, blanks trimmed at both ends, are not empty.
bool HasBankDetails(const UserTiers& tiers);

// The third party of the account's set; when its bank details are blank, the group's third party
// of the same name stands in for it.
PaymentTiers ReadPaymentTiers(QLRCompte& compte, std::int16_t id);

// To the cent with a full stop, whatever the locale.
std::string AmountText(double value);
// "YYYY-MM-DD".
std::string IsoDate(CPDate date);
// An IBAN text with every blank removed.
std::string CompactIban(ConstStringPtr iban);

// False; with `report`, first shows the message (UTF-8) with ^1 replaced by `param` when given.
bool Refuse(bool report, const char* message, ConstStringPtr param = nullptr);

// Whether the operation has a third party the account's set holds; the problem is shown only
// when `report` is set.
bool CheckOperationTiers(QLRCompte& compte, const Operation& operation, bool report);

// Whether the account and every selected operation can go into a file of that kind; the first
// problem is shown only when `report` is set.
bool CheckTeletransmission(QLRCompte& compte, const CPArray_T<ListDataItem>& rows, std::int16_t kind, bool report);

// Creates the file (an existing one is replaced), opens it and hands it to `write`; the stream is
// closed even when an exception passes, and what was written stays.
void WritePaymentFile(const CPFileSpec& file, OSType type, const std::function<void(CPFileStream&)>& write);

}  // namespace qlr_payment
