/*
 * Provides payment-file services that offer and write nothing, and the pointer through which an
 * installed object takes their place. The two checks return false, while the writers and the
 * notice sender return no result at all.
 */
#include "model/context/QLRPaymentFileServices.h"

namespace {
QLRPaymentFileServices gNoPaymentFileServices;
QLRPaymentFileServices* gPaymentFileServices = nullptr;
}  // namespace

bool QLRPaymentFileServices::CheckTeletransmission(QLRCompteModuleLink&, const CPArray_T<ListDataItem>&,
                                                   std::int16_t, bool) {
    // Returns false even when the caller asks for the first problem to be shown; no message
    // appears from here.
    return false;
}

bool QLRPaymentFileServices::CheckPaymentNotices(QLRCompteModuleLink&, const CPArray_T<ListDataItem>&, bool) {
    return false;
}

// Creates no file and leaves the reference unchanged, and the caller gets no sign of it, so the
// check has to come first.
void QLRPaymentFileServices::WriteSepaCreditTransferFile(QLRCompteModuleLink&, const CPFileSpec&,
                                                         const CPArray_T<ListDataItem>&, StringPtr, CPDate) {}

void QLRPaymentFileServices::WriteSepaDirectDebitFile(QLRCompteModuleLink&, const CPFileSpec&,
                                                      const CPArray_T<ListDataItem>&, StringPtr, CPDate,
                                                      std::uint8_t) {}

void QLRPaymentFileServices::WriteCfonbFile(QLRCompteModuleLink&, const CPFileSpec&, const CPArray_T<ListDataItem>&,
                                            ConstStringPtr, CPDate, CPDate) {}

void QLRPaymentFileServices::SendPaymentNotices(QLRCompteModuleLink&, const CPArray_T<ListDataItem>&) {}

QLRPaymentFileServices& GetPaymentFileServices() {
    return gPaymentFileServices != nullptr ? *gPaymentFileServices : gNoPaymentFileServices;
}

void SetPaymentFileServices(QLRPaymentFileServices* services) {
    gPaymentFileServices = services;
}
