/*
 * Builds the rows of the chart of accounts and sorts them. The three record fillers pass through
 * one helper for the common fields, then add what belongs to their own record type. Order goes by
 * kind, section title, label and number. QLRPlanItemKey packs the first two into one number and
 * keeps a pointer to its row, so the row must stay in place while the key is in use.
 */
#include "app/business/accounting/QLRPlanItem.h"

#include "framework/foundation/text/CPPString.h"

namespace {

constexpr std::int16_t kSectionTitles = 632;

// The size is that of the whole Pascal field with its length byte, hence one less for the
// characters. Fields other than these five keep what the caller's item held.
void Fill(QLRPlanItem& item, std::uint8_t kind, std::int16_t id, ConstStringPtr name, const unsigned char* number,
          std::size_t size) {
    item.kind = kind;
    item.isSection = 0;
    CopyPString(item.label, name, 255);
    CopyPString(item.number, number, static_cast<std::int16_t>(size - 1));
    item.recordId = static_cast<std::uint16_t>(id);
}

// Kind, then the section before its rows.
int ComparePlaces(const QLRPlanItem& a, const QLRPlanItem& b) {
    if (a.kind != b.kind)
        return a.kind < b.kind ? -1 : 1;
    if (a.isSection != b.isSection)
        return a.isSection > b.isSection ? -1 : 1;
    return 0;
}

}  // namespace

// A table, because types and kinds part at the end: type 4 gives kAutresTiers (6) and type 5
// kAssocies (5). Type 0, or 6 and above, gives kNone.
std::uint8_t qlr_plan_kind::OfTiersType(std::uint8_t type) {
    static constexpr std::uint8_t kKinds[] = {kNone, kClients, kFournisseurs, kEmployes, kAutresTiers, kAssocies};
    return type < sizeof kKinds ? kKinds[type] : kNone;
}

// The category kinds follow one another, so type 3 gives 8 + 3 - 1 = 10, kEpargne.
std::uint8_t qlr_plan_kind::OfCategorieType(std::uint8_t type) {
    return type >= 1 && type <= 3 ? static_cast<std::uint8_t>(kCharges + type - 1) : kNone;
}

// The record id stays 0, so IsRecord is false for a title.
QLRPlanItem MakePlanSectionRow(std::uint8_t kind) {
    QLRPlanItem item;
    item.kind = kind;
    item.isSection = 1;
    CPPString::FromStringList(kSectionTitles, kind).CopyTo(item.label);
    return item;
}

void FillPlanCategorieRow(QLRPlanItem& item, std::int16_t id, ConstStringPtr name, const Categorie& record) {
    Fill(item, qlr_plan_kind::OfCategorieType(record.type), id, name, record.noCompte, sizeof record.noCompte);
    item.categorieType = record.type;
    item.dontExportTiers = record.dontExportTiers;
    item.dontExportAchatVente = record.dontExportAchatVente;
}

void FillPlanTiersRow(QLRPlanItem& item, std::int16_t id, ConstStringPtr name, const UserTiers& record) {
    Fill(item, qlr_plan_kind::OfTiersType(record.type), id, name, record.noCompte, sizeof record.noCompte);
    item.tiersType = record.type;
}

void FillPlanTauxTVARow(QLRPlanItem& item, std::int16_t id, ConstStringPtr name, const TauxTVA& record) {
    Fill(item, qlr_plan_kind::kTVA, id, name, record.noCompte, sizeof record.noCompte);
    item.tauxTVA = record;
}

int ComparePlanItems(const QLRPlanItem& a, const QLRPlanItem& b) {
    if (const int places = ComparePlaces(a, b); places != 0)
        return places;
    if (const int labels = ComparePStrings(a.label, b.label); labels != 0)
        return labels;
    return ComparePStrings(a.number, b.number);
}

// Kind first, then the section (isSection the greater) before its rows.
QLRPlanItemKey::QLRPlanItemKey(const QLRPlanItem& item)
    : mItem(&item), mLabel(item.label), mPlace(static_cast<std::uint16_t>(item.kind << 8 | (0xFF - item.isSection))) {}
