#pragma once
// The payment files of an account's operation list, and the payment notices by e-mail: their
// checks and writers behind the model's payment-file services.

#include "model/context/QLRPaymentFileServices.h"

class QLRPaymentFiles : public QLRPaymentFileServices {
public:
    bool CheckTeletransmission(QLRCompteModuleLink& list, const CPArray_T<ListDataItem>& rows, std::int16_t kind,
                               bool show) override;
    void WriteSepaCreditTransferFile(QLRCompteModuleLink& list, const CPFileSpec& file,
                                     const CPArray_T<ListDataItem>& rows, StringPtr reference,
                                     CPDate executionDate) override;
    void WriteSepaDirectDebitFile(QLRCompteModuleLink& list, const CPFileSpec& file,
                                  const CPArray_T<ListDataItem>& rows, StringPtr reference, CPDate date,
                                  std::uint8_t sequence) override;
    // `today` is the presentation date, `date` the bills' due date.
    void WriteCfonbFile(QLRCompteModuleLink& list, const CPFileSpec& file, const CPArray_T<ListDataItem>& rows,
                        ConstStringPtr reference, CPDate today, CPDate date) override;
    bool CheckPaymentNotices(QLRCompteModuleLink& list, const CPArray_T<ListDataItem>& rows, bool show) override;
    // Only an operation list keeps the selection the notices' dialog pairs its recipients with.
    void SendPaymentNotices(QLRCompteModuleLink& list, const CPArray_T<ListDataItem>& rows) override;
};

// Installs one for the whole process.
void InstallPaymentFileServices();
