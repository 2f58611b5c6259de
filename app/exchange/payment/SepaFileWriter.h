#pragma once
// The SEPA credit transfer (pain.001.001.03) and direct debit (pain.008.001.02) files of an
// account's selected operations. An issuer number of other than 13 characters writes the
// fixed-width interbank file of the same operations instead, and then justifies the caller's
// remittance number to the 7 characters that file carries.

#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

template <typename T>
class CPArray_T;
class QLRCompte;
struct ListDataItem;

namespace qlr_payment {

void WriteSepaCreditTransferFile(QLRCompte& compte, const CPFileSpec& file, const CPArray_T<ListDataItem>& rows,
                                 StringPtr reference, CPDate date);
// `sequence` 1 first, 2 recurrent, 3 final, any other one-off.
void WriteSepaDirectDebitFile(QLRCompte& compte, const CPFileSpec& file, const CPArray_T<ListDataItem>& rows,
                              StringPtr reference, CPDate date, std::uint8_t sequence);

}  // namespace qlr_payment
