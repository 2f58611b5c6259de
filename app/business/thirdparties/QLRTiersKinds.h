#pragma once
// The kinds of third parties (the first byte of a group record: 1 client, 2 supplier, 3 employee,
// 4 other third party, 5 partner), their names, the live set of one kind over the group's third
// parties, and the rows the chart of accounts makes of categories, third parties and VAT rates.

#include "documents/group/QLRUserSets.h"
#include "framework/foundation/text/CPPString.h"
#include "model/records/CompanyRecords.h"
#include "model/records/GroupListRecords.h"

#include <cstdint>

class QLRUserPreferences;

namespace qlr_tiers_kind {
constexpr std::uint8_t kAll = 0;
constexpr std::uint8_t kClient = 1;
constexpr std::uint8_t kFournisseur = 2;
constexpr std::uint8_t kEmploye = 3;
constexpr std::uint8_t kAutre = 4;
constexpr std::uint8_t kAssocie = 5;

// Whether the code names one of the five kinds.
constexpr bool IsKind(std::uint8_t kind) { return kind >= kClient && kind <= kAssocie; }
}  // namespace qlr_tiers_kind

// The kind's name from string list 600 ("Client", "clients"...); empty for a code outside 1-5.
CPPString TiersKindName(std::uint8_t kind, bool plural, bool capitalised = true);

// The group's third parties of one kind, in the group's order. Every change of the group's set
// passes through to the set's own listeners, so a record whose kind changes moves from one kind's
// set to another's on the next look.
class QLRUserSubTiersResourceSet : public QLRUserKindTiersSet {
public:
    QLRUserSubTiersResourceSet(QLRUserPreferences& group, std::uint8_t kind);
    QLRUserSubTiersResourceSet(QLRUserPreferences* group, std::uint8_t kind)
        : QLRUserSubTiersResourceSet(*group, kind) {}

    std::uint8_t GetKind() const { return mKind; }
    QLRUserPreferences& GetGroup() const { return *mGroup; }

private:
    QLRUserPreferences* mGroup;
    std::uint8_t mKind;
};

// One row of the chart of accounts: a section title, or a category, third party or VAT rate of the
// group with its account number.
struct QLRPlanItem {
    // Row kinds: 1 bank, 2 clients, 3 suppliers, 4 employees, 5 partners, 6 other third parties,
    // 7 VAT, 8 expense, 9 income and 10 savings categories; 0 for a record of no known kind.
    std::uint8_t kind = 0;
    std::uint8_t isSection = 0;
    Str255 label = {0};
    unsigned char number[16] = {0};
    std::uint16_t recordId = 0;
    std::uint8_t categorieType = 0;
    std::uint8_t tiersType = 0;
    std::uint8_t dontExportTiers = 0;
    std::uint8_t dontExportAchatVente = 0;
    TauxTVA tauxTVA;

    QLRPlanItem() = default;
    // A section title.
    QLRPlanItem(std::uint8_t rowKind, ConstStringPtr title);
    QLRPlanItem(std::int16_t id, ConstStringPtr name, const Categorie& categorie);
    QLRPlanItem(std::int16_t id, ConstStringPtr name, const UserTiers& tiers);
    QLRPlanItem(std::int16_t id, ConstStringPtr name, const TauxTVA& taux);

    // The chart's row kind of a third party's kind (0 outside 1-5).
    static std::uint8_t RowKindOfTiers(std::uint8_t tiersKind);
};
