/*
 * Connects the model's payment-file services to the routines that do the work. Each call first
 * finds the account or operation list behind the general link it is given, then passes its
 * arguments on unchanged. When the link is of another kind, checks answer false and the writing
 * and sending calls do nothing.
 */
#include "app/exchange/payment/QLRPaymentFiles.h"

#include "app/account/QLRCompteList.h"
#include "app/account/QLRCompteModule.h"
#include "app/exchange/payment/CfonbFileWriter.h"
#include "app/exchange/payment/PaymentFileData.h"
#include "app/exchange/payment/PaymentNotices.h"
#include "app/exchange/payment/SepaFileWriter.h"

namespace {

// Only an account's modules reach these services; anything else names no account.
QLRCompte* PaymentCompte(QLRCompteModuleLink& list) {
    // A failed pointer cast gives null instead of throwing, which lets every caller treat a
    // foreign link as a plain case.
    auto* module = dynamic_cast<QLRCompteModule*>(&list);
    return module != nullptr ? &module->GetCompte() : nullptr;
}

}  // namespace

bool QLRPaymentFiles::CheckTeletransmission(QLRCompteModuleLink& list, const CPArray_T<ListDataItem>& rows,
                                            std::int16_t kind, bool show) {
    QLRCompte* compte = PaymentCompte(list);
    // The namespace must be spelled out: inside the class the bare name would find this member
    // function and not the free one.
    return compte != nullptr && qlr_payment::CheckTeletransmission(*compte, rows, kind, show);
}

// Returns nothing, so a caller is not told when the link names no account and no file is made.
void QLRPaymentFiles::WriteSepaCreditTransferFile(QLRCompteModuleLink& list, const CPFileSpec& file,
                                                  const CPArray_T<ListDataItem>& rows, StringPtr reference,
                                                  CPDate executionDate) {
    if (QLRCompte* compte = PaymentCompte(list))
        qlr_payment::WriteSepaCreditTransferFile(*compte, file, rows, reference, executionDate);
}

void QLRPaymentFiles::WriteSepaDirectDebitFile(QLRCompteModuleLink& list, const CPFileSpec& file,
                                               const CPArray_T<ListDataItem>& rows, StringPtr reference, CPDate date,
                                               std::uint8_t sequence) {
    if (QLRCompte* compte = PaymentCompte(list))
        qlr_payment::WriteSepaDirectDebitFile(*compte, file, rows, reference, date, sequence);
}

// Despite the general name this one writes bills only; CFONB transfers and debits are chosen
// inside the two SEPA calls, by the length of the issuer number.
void QLRPaymentFiles::WriteCfonbFile(QLRCompteModuleLink& list, const CPFileSpec& file,
                                     const CPArray_T<ListDataItem>& rows, ConstStringPtr reference, CPDate today,
                                     CPDate date) {
    if (QLRCompte* compte = PaymentCompte(list))
        qlr_payment::WriteCfonbBillsFile(*compte, file, rows, reference, today, date);
}

bool QLRPaymentFiles::CheckPaymentNotices(QLRCompteModuleLink& list, const CPArray_T<ListDataItem>& rows,
                                          bool show) {
    QLRCompte* compte = PaymentCompte(list);
    return compte != nullptr && qlr_payment::CheckPaymentNotices(*compte, rows, show);
}

// Needs the list itself and not just its account, because the selection is stored there for the
// dialog. The result is dropped, so a selection refused at this point goes unreported.
void QLRPaymentFiles::SendPaymentNotices(QLRCompteModuleLink& list, const CPArray_T<ListDataItem>& rows) {
    if (auto* compteList = dynamic_cast<QLRCompteList*>(&list))
        qlr_payment::SendPaymentNotices(*compteList, rows);
}

void InstallPaymentFileServices() {
    // Static, so the pointer handed over stays valid after the return; calling again installs the
    // same object.
    static QLRPaymentFiles services;
    SetPaymentFileServices(&services);
}
