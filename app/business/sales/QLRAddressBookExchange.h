#pragma once
// The exchange of a third party with an address book: a contact read into the record of a third
// party, a linked third party refreshed from its entries, a third party written as a person entry
// and/or a company entry (linked to each other where the book keeps both), those entries updated,
// and a line of history added to them. Each operation on an open book answers true on success;
// the operations on a link open its book, and release it on every way out.

#include "framework/addressbook/CPAddressBook.h"
#include "framework/foundation/text/CPTypes.h"
#include "app/business/invoices/QLRInvoiceComputations.h"

#include <cstdint>
#include <functional>

struct QLRExternLink;
struct UserTiers;

// Lets the user pick a contact of the open book; true with its entry reference.
using QLRContactPicker = std::function<bool(ConstStringPtr prompt, CPAddressBook& book, std::uint64_t& entry)>;

// ---- On an open book ------------------------------------------------------------------------------

// The contact picked is read into `tiers` (fields not read keep their values); `company` tells the
// entry's kind, and the ids are those of its person and company entries.
bool ReadTiersFromAddressBookEntry(CPAddressBook& book, ConstStringPtr prompt, bool& company, StringPtr personID,
                                   StringPtr companyID, UserTiers& tiers, const QLRContactPicker& pick);
// The linked entry (the person's, else the company's) refreshes the record.
bool ReadContactDetailsFromEntry(CPAddressBook& book, ConstStringPtr personID, ConstStringPtr companyID,
                                 UserTiers& tiers);
// New entries for the third party; their ids come back (empty when not made).
bool WriteTiersToAddressBook(const UserTiers& tiers, CPAddressBook& book, StringPtr personID, StringPtr companyID);
bool WritePersonEntry(const UserTiers& tiers, CPAddressBook& book, StringPtr id);
bool WriteCompanyEntry(const UserTiers& tiers, CPAddressBook& book, StringPtr id);
// The third party's entries rewritten, the missing ones made where the book keeps both kinds.
bool UpdateTiersInAddressBook(const UserTiers& tiers, CPAddressBook& book, StringPtr personID, StringPtr companyID);
bool UpdatePersonEntry(const UserTiers& tiers, CPAddressBook& book, ConstStringPtr id);
bool UpdateCompanyEntry(const UserTiers& tiers, CPAddressBook& book, ConstStringPtr id);
// An event of the book, or, where the book keeps none, a note "date - text" on each entry.
bool AddEventToEntries(CPAddressBook& book, ConstStringPtr personID, ConstStringPtr companyID, CPDate date,
                       ConstStringPtr type, ConstStringPtr note, bool hasAmount, double amount);

// ---- The services --------------------------------------------------------------------------------

// The invoicing services with the address-book side: the computations of invoicing and the
// exchange above over the links' books, the contact picked in the contact chooser.
class QLRSalesServices : public QLRInvoiceComputations {
public:
    explicit QLRSalesServices(QLRContactPicker pick);

    // "Historique de ^1 dans ^2 mis à jour." when added, "L'événement n'a pu être ajouté au tiers
    // dans ^1." when not.
    bool AddAddressBookEvent(const QLRExternLink& link, ConstStringPtr linkName, ConstStringPtr tiersName,
                             ConstStringPtr person, ConstStringPtr company, CPDate date, ConstStringPtr title,
                             ConstStringPtr text, bool hasAmount, double amount) override;
    bool ReadTiersFromAddressBook(QLRUserServices& group, const QLRExternLink& link, ConstStringPtr linkName,
                                  ConstStringPtr prompt, bool& company, StringPtr personID, StringPtr companyID,
                                  UserTiers& tiers) override;
    bool ReadContactDetailsFromAddressBook(const QLRExternLink& link, ConstStringPtr linkName,
                                           ConstStringPtr personID, ConstStringPtr companyID,
                                           UserTiers& tiers) override;
    // "Le tiers n'a pu être ajouté dans ^1." when nothing was written.
    bool WriteTiersEntries(const UserTiers& tiers, const QLRExternLink& link, ConstStringPtr linkName,
                           StringPtr personID, StringPtr companyID) override;
    // "Le tiers n'a pu être modifié dans ^1." when the update failed.
    bool WriteTiersEntriesFull(const UserTiers& tiers, const QLRExternLink& link, ConstStringPtr linkName,
                               StringPtr personID, StringPtr companyID) override;

private:
    QLRContactPicker mPick;
};

// Installs the program's invoicing services, the address-book side included, once for the process.
void InstallSalesServices();
