#pragma once
// What the group asks of the invoicing subsystem: an invoice's totals with the artist-author
// contributions it withholds, its totals per VAT rate, and events in the client's linked address
// book. Until that subsystem installs its services nothing is computed or added, so that no
// payment is recorded from totals nobody made. Tests install services of their own.

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

class Facture;
class QLRUserServices;
struct FactureTVATotal;
struct QLRExternLink;
struct QLRUserAuteurBaremePrefs;
struct UserTiers;

// A document's totals and the social contributions withheld from what the client pays.
struct QLRInvoiceTotals {
    double totalHT = 0.0;
    double totalTVA = 0.0;
    double totalTTC = 0.0;
    // Whether contributions are withheld, and each of them by the category that takes it.
    bool precompte = false;
    double cotisationsSociales = 0.0;  // 619100
    double csgDeductible = 0.0;        // 629000
    double csgNonDeductible = 0.0;     // 108CSG
    double crds = 0.0;                 // 108CRD
    double formationContinue = 0.0;    // 628200
    double assuranceVieillesse = 0.0;  // 619000
    double totalPrecompte = 0.0;
};

// The sums over a document's VAT rates, with the VAT charged on re-invoiced fees.
struct QLRInvoiceTVASums {
    double totalHT = 0.0;
    double totalTVA = 0.0;
    double tvaSurFrais = 0.0;
};

class QLRInvoicingServices {
public:
    virtual ~QLRInvoicingServices() = default;

    // False when nothing was computed.
    virtual bool ComputeInvoiceTotals(const Facture& facture, QLRUserServices& group,
                                      const QLRUserAuteurBaremePrefs& baremes, QLRInvoiceTotals& totals,
                                      std::int16_t decimales);
    virtual bool ComputeFactureTVATotals(const Facture& facture, QLRUserServices& group,
                                         CPArray_T<FactureTVATotal>& totals, QLRInvoiceTVASums& sums,
                                         std::int16_t decimales);
    // Adds a dated event to the address-book entries of the person and company (their ids in the
    // linked book, either may be empty); `amount` only when `hasAmount`. The link's and the third
    // party's names are those the user is told about. False when nothing was added.
    virtual bool AddAddressBookEvent(const QLRExternLink& link, ConstStringPtr linkName, ConstStringPtr tiersName,
                                     ConstStringPtr person, ConstStringPtr company, CPDate date,
                                     ConstStringPtr title, ConstStringPtr text, bool hasAmount, double amount);
    // The balance of the group's invoice (its data id) worked out again from the operations that
    // settle it, once one of them is no longer planned. False when nothing was recomputed.
    virtual bool UpdateFactureSolde(std::uint32_t facture);

    // The address-book side of a third party; each shows its own messages and answers false when
    // nothing was read or written. The identifier texts name the person and company entries.
    // Lets the user pick an entry of the link's book and fills `tiers` from it; `company` tells
    // whether the entry is a company.
    virtual bool ReadTiersFromAddressBook(QLRUserServices& group, const QLRExternLink& link, ConstStringPtr linkName,
                                          ConstStringPtr prompt, bool& company, StringPtr personID,
                                          StringPtr companyID, UserTiers& tiers);
    // Refreshes the address, phones, e-mail, web and company identifiers from the linked entries.
    virtual bool ReadContactDetailsFromAddressBook(const QLRExternLink& link, ConstStringPtr linkName,
                                                   ConstStringPtr personID, ConstStringPtr companyID,
                                                   UserTiers& tiers);
    // Creates the third party's entries in the book, then updates entries that exist already.
    virtual bool WriteTiersEntries(const UserTiers& tiers, const QLRExternLink& link, ConstStringPtr linkName,
                                   StringPtr personID, StringPtr companyID);
    virtual bool WriteTiersEntriesFull(const UserTiers& tiers, const QLRExternLink& link, ConstStringPtr linkName,
                                       StringPtr personID, StringPtr companyID);
};

// The services in use: the installed ones, else those that compute and add nothing.
QLRInvoicingServices& GetInvoicingServices();
// Null puts the ones that do nothing back.
void SetInvoicingServices(QLRInvoicingServices* services);
