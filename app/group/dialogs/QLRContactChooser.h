#pragma once
// The contact chooser's pieces (dialog 1509): one contact found in an address book, and the list
// item that shows the contacts found, one row each.

#include "framework/dialogs/CPDialogListItem.h"
#include "model/records/CompanyRecords.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#pragma pack(push, 2)
struct QLRContactInfos {
    // Person or company.
    std::int16_t kind;
    std::uint8_t reserved1[6];
    std::uint64_t entry;
    FactureAddress address;
    unsigned char personID[10];
    unsigned char companyID[12];

    // No entry, an empty address and empty identifiers.
    QLRContactInfos();
};
#pragma pack(pop)

static_assert(sizeof(QLRContactInfos) == 352);
static_assert(offsetof(QLRContactInfos, entry) == 8);
static_assert(offsetof(QLRContactInfos, address) == 16);
static_assert(offsetof(QLRContactInfos, personID) == 330);
static_assert(offsetof(QLRContactInfos, companyID) == 340);

class QLRFindAddressListItem : public CPDialogTextListItem {
public:
    // The contacts must outlive the item; they are listed at once.
    QLRFindAddressListItem(CPDialog* owner, std::int16_t index, const std::vector<QLRContactInfos>& contacts);

    // Lists the contacts again, one row each: company, names and town.
    void RefreshContacts();
    std::int16_t GetDisplayMode() const { return mDisplayMode; }

private:
    CPDialog* mOwner;  // the chooser
    const std::vector<QLRContactInfos>& mContacts;
    std::int16_t mDisplayMode = 1;
};
