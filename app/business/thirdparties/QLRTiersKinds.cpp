#include "app/business/thirdparties/QLRTiersKinds.h"

#include "documents/group/QLRUserPreferences.h"

namespace {

constexpr std::int16_t kKindNames = 600;
// The capitalised singular of kinds 1 to 5 in list 600; the plural follows two items further and
// each lower-case form one item after its capitalised one.
constexpr std::int16_t kSingularItems[] = {19, 23, 31, 35, 27};
// The set's title and the name of a new record, from list 633 (the kinds of the group's sets).
constexpr QLRSetText kSubTiersTitles[][2] = {
    {{633, 3}, {633, 5}}, {{633, 6}, {633, 8}}, {{633, 1}, {633, 2}}, {{633, 1}, {633, 2}}, {{633, 1}, {633, 2}}};

// Copies a Pascal string into a field of `size` bytes, cut to the room it has.
void CopyField(unsigned char* field, std::size_t size, const unsigned char* text) {
    CopyPString(field, text, static_cast<std::int16_t>(size - 1));
}

}  // namespace

CPPString TiersKindName(std::uint8_t kind, bool plural, bool capitalised) {
    if (!qlr_tiers_kind::IsKind(kind))
        return CPPString();
    const auto item =
        static_cast<std::int16_t>(kSingularItems[kind - 1] + (plural ? 2 : 0) + (capitalised ? 0 : 1));
    return CPPString::FromStringList(kKindNames, item);
}

QLRUserSubTiersResourceSet::QLRUserSubTiersResourceSet(QLRUserPreferences& group, std::uint8_t kind)
    : QLRUserKindTiersSet(group.GetTiersSet(), kind,
                          kSubTiersTitles[qlr_tiers_kind::IsKind(kind) ? kind - 1 : 0][0],
                          kSubTiersTitles[qlr_tiers_kind::IsKind(kind) ? kind - 1 : 0][1]),
      mGroup(&group),
      mKind(kind) {}

// ---- Chart rows ----

std::uint8_t QLRPlanItem::RowKindOfTiers(std::uint8_t tiersKind) {
    static constexpr std::uint8_t kRowKinds[] = {2, 3, 4, 6, 5};
    return qlr_tiers_kind::IsKind(tiersKind) ? kRowKinds[tiersKind - 1] : 0;
}

QLRPlanItem::QLRPlanItem(std::uint8_t rowKind, ConstStringPtr title) : kind(rowKind), isSection(1) {
    CopyField(label, sizeof label, title);
}

QLRPlanItem::QLRPlanItem(std::int16_t id, ConstStringPtr name, const Categorie& categorie)
    : kind(categorie.type >= 1 && categorie.type <= 3 ? static_cast<std::uint8_t>(categorie.type + 7) : 0),
      recordId(static_cast<std::uint16_t>(id)),
      categorieType(categorie.type),
      dontExportTiers(categorie.dontExportTiers != 0 ? 1 : 0),
      dontExportAchatVente(categorie.dontExportAchatVente != 0 ? 1 : 0) {
    CopyField(label, sizeof label, name);
    CopyField(number, sizeof number, categorie.noCompte);
}

QLRPlanItem::QLRPlanItem(std::int16_t id, ConstStringPtr name, const UserTiers& tiers)
    : kind(RowKindOfTiers(tiers.type)), recordId(static_cast<std::uint16_t>(id)), tiersType(tiers.type) {
    CopyField(label, sizeof label, name);
    CopyField(number, sizeof number, tiers.noCompte);
}

QLRPlanItem::QLRPlanItem(std::int16_t id, ConstStringPtr name, const TauxTVA& taux)
    : kind(7), recordId(static_cast<std::uint16_t>(id)), tauxTVA(taux) {
    CopyField(label, sizeof label, name);
    CopyField(number, sizeof number, taux.noCompte);
}
