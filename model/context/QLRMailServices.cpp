/*
 * Provides the mail services used while none are installed, and the pointer that SetMailServices
 * swaps and GetMailServices reads on each call.
 */
#include "model/context/QLRMailServices.h"

namespace {
QLRMailServices gNoMailServices;
QLRMailServices* gMailServices = nullptr;
}  // namespace

void QLRMailServices::RunSendMailDialog(ConstStringPtr, const QLRSendMailContents&, CPVariablesProvider*,
                                        std::uint32_t, const CPFileSpec&, void*, QLRSendMailCallback) {}

std::int32_t QLRMailServices::SendMail(ConstStringPtr, ConstStringPtr, ConstStringPtr, Handle, ConstStringPtr, bool,
                                       ConstStringPtr, ConstStringPtr, std::uint32_t, const std::vector<CPFileSpec>*,
                                       std::uint16_t) {
    // Zero means the message was not accepted, so a caller must not count it as sent.
    return 0;
}

QLRMailServices& GetMailServices() {
    return gMailServices != nullptr ? *gMailServices : gNoMailServices;
}

void SetMailServices(QLRMailServices* services) {
    gMailServices = services;
}
