#pragma once
// The fixed-width interbank files of 160-character records ended by CR LF: transfers (operation
// code "02"), direct debits ("08") and bills of exchange ("60").

#include "app/exchange/payment/PaymentFileData.h"

#include <string>

namespace qlr_payment {

// Capitals, without accents; "*", "(", ")", ".", ",", "/", "+", "-" and ":" removed after the cut
// to n, then blanks up to n.
std::string CleanedField(ConstStringPtr text, std::size_t n);
// The absolute amount in cents, zeros on the left up to n digits (the last n when longer).
std::string CentsField(double amount, std::size_t n);

// Writes the transfer or direct-debit records of the collected operations; the remittance number
// is left in its 7-character form.
void WriteCfonbTransferFile(QLRCompte& compte, const CPFileSpec& file, const CollectedOperations& collected,
                            const char* operationCode, StringPtr reference, CPDate date);

// The bills of exchange, drawn on the selection's third parties; written today.
void WriteCfonbBillsFile(QLRCompte& compte, const CPFileSpec& file, const CPArray_T<ListDataItem>& rows,
                         ConstStringPtr reference, CPDate presentation, CPDate due);

}  // namespace qlr_payment
