#pragma once
// The contact chooser's pieces (dialog 1509): one contact found in an address book, the list
// of the contacts found in three columns, the searched field in bold, and the chosen contact shown
// in full under the list (or the message of the last search while none is chosen).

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
    // The entry's reference in its book.
    std::uint64_t entry;
    FactureAddress address;
    unsigned char siren[10];
    std::uint8_t reserved2[12];

    // No entry, an empty address and SIREN.
    QLRContactInfos();
};
#pragma pack(pop)

static_assert(sizeof(QLRContactInfos) == 352);
static_assert(offsetof(QLRContactInfos, entry) == 8);
static_assert(offsetof(QLRContactInfos, address) == 16);
static_assert(offsetof(QLRContactInfos, siren) == 330);

// The searches the chooser offers, as its pop-up numbers them (the sixth, the SIREN, has no entry).
enum class QLRContactCriterion : std::int16_t { kCompany = 1, kLastName, kFirstName, kPostcode, kTown, kSiren };

class QLRFindAddressListItem : public CPDialogListItem {
public:
    // The contacts must outlive the item; they are listed at once.
    QLRFindAddressListItem(CPDialog* owner, std::int16_t index, const std::vector<QLRContactInfos>& contacts);

    // One row per contact again.
    void RefreshContacts();
    void SetCriterion(std::int16_t criterion);
    std::int16_t GetCriterion() const { return mCriterion; }
    // Three columns cut with an ellipsis; the field of the last search in bold.
    void DrawRow(CPGraphicEnv& env, std::int32_t row, const Rect& rect, bool highlighted) override;

private:
    const std::vector<QLRContactInfos>& mContacts;
    std::int16_t mCriterion = 1;
};

class QLRFindAddressDisplayItem : public CPDialogCustomItem {
public:
    // `shown` and `chosen` are the dialog's and outlive the item.
    QLRFindAddressDisplayItem(CPDialog* owner, std::int16_t index, const QLRContactInfos* shown, const bool* chosen);

    void SetMessage(ConstStringPtr text);
    void SetCriterion(std::int16_t criterion);
    void Draw(CPGraphicEnv* env, const Rect& area) override;

private:
    const QLRContactInfos* mShown;
    const bool* mChosen;
    Str255 mMessage{};
    std::int16_t mCriterion = 1;
};
