#pragma once
// A row of the chart of accounts: a section title, or a record of the group (a third party, a VAT
// rate, a category) with the account number the group gives it and what an account's record of
// the same name is compared with.

#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/CPTypes.h"
#include "model/records/CompanyRecords.h"
#include "model/records/GroupListRecords.h"

#include <cstdint>

namespace qlr_plan_kind {
constexpr std::uint8_t kNone = 0;
constexpr std::uint8_t kBanque = 1;
constexpr std::uint8_t kClients = 2;
constexpr std::uint8_t kFournisseurs = 3;
constexpr std::uint8_t kEmployes = 4;
constexpr std::uint8_t kAssocies = 5;
constexpr std::uint8_t kAutresTiers = 6;
constexpr std::uint8_t kTVA = 7;
constexpr std::uint8_t kCharges = 8;
constexpr std::uint8_t kProduits = 9;
constexpr std::uint8_t kEpargne = 10;
constexpr std::uint8_t kCount = 10;
inline bool IsTiers(std::uint8_t kind) { return kind >= kClients && kind <= kAutresTiers; }
inline bool IsCategorie(std::uint8_t kind) { return kind >= kCharges && kind <= kEpargne; }
// The kind of a third party's type (1 clients, 2 suppliers, 3 employees, 4 others, 5 partners),
// of a category's (1 expenses, 2 income, 3 savings); 0 for another type.
std::uint8_t OfTiersType(std::uint8_t type);
std::uint8_t OfCategorieType(std::uint8_t type);
}  // namespace qlr_plan_kind

struct QLRPlanItem {
    std::uint8_t kind = 0;
    std::uint8_t isSection = 0;
    Str255 label{};
    unsigned char number[16]{};
    std::uint16_t recordId = 0;
    std::uint8_t categorieType = 0;
    std::uint8_t tiersType = 0;
    std::uint8_t dontExportTiers = 0;
    std::uint8_t dontExportAchatVente = 0;
    TauxTVA tauxTVA;

    // A data row: a record of the group behind it.
    bool IsRecord() const { return isSection == 0 && recordId != 0; }
};

// The section title of a kind (string list 632).
QLRPlanItem MakePlanSectionRow(std::uint8_t kind);
void FillPlanCategorieRow(QLRPlanItem& item, std::int16_t id, ConstStringPtr name, const Categorie& record);
void FillPlanTiersRow(QLRPlanItem& item, std::int16_t id, ConstStringPtr name, const UserTiers& record);
void FillPlanTauxTVARow(QLRPlanItem& item, std::int16_t id, ConstStringPtr name, const TauxTVA& record);

// Kind; the section first; then label and number as texts sort.
int ComparePlanItems(const QLRPlanItem& a, const QLRPlanItem& b);

// A row's place in ComparePlanItems' order, worked out once: a rebuild sorts thousands of rows.
// Kind and section are one number, the label's start two more; only rows that these leave equal,
// or with a label other than plain ASCII, compare their texts in full.
class QLRPlanItemKey {
public:
    explicit QLRPlanItemKey(const QLRPlanItem& item);
    // As ComparePlanItems of the two rows.
    int Compare(const QLRPlanItemKey& other) const {
        if (mPlace != other.mPlace)
            return mPlace < other.mPlace ? -1 : 1;
        if (const int heads = mLabel.Compare(other.mLabel); heads != 0)
            return heads;
        return ComparePlanItems(*mItem, *other.mItem);
    }
    const QLRPlanItem& Item() const { return *mItem; }

private:
    const QLRPlanItem* mItem;
    CPPStringSortHead mLabel;
    std::uint16_t mPlace;
};
