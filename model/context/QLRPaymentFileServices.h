#pragma once
// The bank payment files of the settle action (SEPA credit transfers and direct debits, bills of
// exchange in the fixed-width form) and the payment notices mailed to the third parties. The
// writers come with the payment-file subsystem; until then the checks answer false (no file is
// offered) and nothing is written or sent. Tests install services of their own.

#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

template <typename T>
class CPArray_T;
class QLRCompteModuleLink;
struct ListDataItem;

class QLRPaymentFileServices {
public:
    virtual ~QLRPaymentFileServices() = default;

    // `kind` 1 transfers, 2 direct debits, 3 bills of exchange; `show` tells the first problem.
    virtual bool CheckTeletransmission(QLRCompteModuleLink& list, const CPArray_T<ListDataItem>& rows,
                                       std::int16_t kind, bool show);
    virtual bool CheckPaymentNotices(QLRCompteModuleLink& list, const CPArray_T<ListDataItem>& rows, bool show);
    virtual void WriteSepaCreditTransferFile(QLRCompteModuleLink& list, const CPFileSpec& file,
                                             const CPArray_T<ListDataItem>& rows, StringPtr reference,
                                             CPDate executionDate);
    // The transfer and direct-debit writers may justify `reference` to the form their file carries.
    // `sequence` 1 first, 2 recurrent, 3 final, 4 one-off.
    virtual void WriteSepaDirectDebitFile(QLRCompteModuleLink& list, const CPFileSpec& file,
                                          const CPArray_T<ListDataItem>& rows, StringPtr reference, CPDate date,
                                          std::uint8_t sequence);
    virtual void WriteCfonbFile(QLRCompteModuleLink& list, const CPFileSpec& file, const CPArray_T<ListDataItem>& rows,
                                ConstStringPtr reference, CPDate today, CPDate date);
    virtual void SendPaymentNotices(QLRCompteModuleLink& list, const CPArray_T<ListDataItem>& rows);
};

// The services in use: the installed ones, else those that offer and write nothing.
QLRPaymentFileServices& GetPaymentFileServices();
// Null puts the ones that offer nothing back.
void SetPaymentFileServices(QLRPaymentFileServices* services);
