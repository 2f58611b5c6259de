/*
 * Supplies invoicing services that refuse each request, and the switch between them and an
 * installed object. GetInvoicingServices looks at the pointer on each call, so a change made by
 * SetInvoicingServices shows at the next call, while a reference obtained earlier still names the
 * old object. A derived class that overrides only some methods inherits the refusals for the rest.
 */
#include "model/context/QLRInvoicingServices.h"

namespace {
QLRInvoicingServices gNoInvoicingServices;
QLRInvoicingServices* gInvoicingServices = nullptr;
}  // namespace

bool QLRInvoicingServices::ComputeInvoiceTotals(const Facture&, QLRUserServices&, const QLRUserAuteurBaremePrefs&,
                                                QLRInvoiceTotals&, std::int16_t) {
    // The totals are left as passed in, so test the result before reading them: false does not
    // mean an invoice of zero.
    return false;
}

bool QLRInvoicingServices::ComputeFactureTVATotals(const Facture&, QLRUserServices&, CPArray_T<FactureTVATotal>&,
                                                   QLRInvoiceTVASums&, std::int16_t) {
    return false;
}

bool QLRInvoicingServices::AddAddressBookEvent(const QLRExternLink&, ConstStringPtr, ConstStringPtr, ConstStringPtr,
                                               ConstStringPtr, CPDate, ConstStringPtr, ConstStringPtr, bool, double) {
    return false;
}

bool QLRInvoicingServices::UpdateFactureSolde(std::uint32_t) {
    return false;
}

bool QLRInvoicingServices::ReadTiersFromAddressBook(QLRUserServices&, const QLRExternLink&, ConstStringPtr,
                                                    ConstStringPtr, bool&, StringPtr, StringPtr, UserTiers&) {
    return false;
}

bool QLRInvoicingServices::ReadContactDetailsFromAddressBook(const QLRExternLink&, ConstStringPtr, ConstStringPtr,
                                                             ConstStringPtr, UserTiers&) {
    return false;
}

bool QLRInvoicingServices::WriteTiersEntries(const UserTiers&, const QLRExternLink&, ConstStringPtr, StringPtr,
                                             StringPtr) {
    return false;
}

bool QLRInvoicingServices::WriteTiersEntriesFull(const UserTiers&, const QLRExternLink&, ConstStringPtr, StringPtr,
                                                 StringPtr) {
    return false;
}

QLRInvoicingServices& GetInvoicingServices() {
    return gInvoicingServices != nullptr ? *gInvoicingServices : gNoInvoicingServices;
}

void SetInvoicingServices(QLRInvoicingServices* services) {
    // Only the pointer is kept: a replaced object is not deleted, and the installed one must live
    // until it is replaced.
    gInvoicingServices = services;
}
