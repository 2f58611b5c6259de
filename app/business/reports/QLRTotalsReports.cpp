/*
 * Collects, orders and draws two reports with two levels of totals: categories under families, and
 * third parties under their types. One template does the work for both, while a traits class
 * supplies the keys, their order and the labels. Collect finds the group's record by the name of
 * the account's record, so parts from different accounts can meet under one heading, and appends
 * an item for each part whose keys could be set. Compare asks the traits first, then breaks ties.
 * Before-tax amounts, VAT and rates are drawn only when WithTva allows them.
 */
#include "app/business/reports/QLRTotalsReports.h"

#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/CompanyRecords.h"
#include "model/records/GroupListRecords.h"
#include "model/records/OperationRecords.h"


namespace {

// Texts of the two lists, at the same items.
constexpr std::int16_t kTitleByOperation = 14;
// Used when datePointage is set, that is when Collect goes by GetPointageDate instead of the
// operation's own date.
constexpr std::int16_t kTitleByPointage = 15;
constexpr std::int16_t kFooter = 16;
constexpr std::int16_t kColumnHT = 17;
constexpr std::int16_t kColumnTaux = 18;
constexpr std::int16_t kColumnTVA = 19;
constexpr std::int16_t kColumnTTC = 20;
constexpr std::int16_t kGrandTotal = 25;
// Categories.
constexpr std::int16_t kOtherFamily = 21;
// Items 21, 23 and 24 mean different things in the two lists, so these constants and those for
// third parties must be used only with the list of their own traits.
constexpr std::int16_t kCategoryTotal = 22;
constexpr std::int16_t kOtherFamilyTotal = 23;
constexpr std::int16_t kFamilyTotal = 24;
// Third parties.
constexpr std::int16_t kTiersTotal = 21;
constexpr std::int16_t kOtherTiers = 23;
constexpr std::int16_t kNoTiersTotal = 24;

// What DrawLine takes off the page's width to get the label's. The label starts 55 from the left,
// so it ends 340 - 55 = 285 from the right, 10 short of the rate's column at 275.
constexpr double kLabelRoom = 340;
// The rate's column, from the page's right: wide enough for France's rate names.
constexpr std::int16_t kRateLeft = 275;
constexpr std::int16_t kHTRight = 135;
constexpr std::int16_t kColumnGap = 6;

CPPString TotalsText(std::int16_t list, std::int16_t index) {
    return CPPString::FromStringList(list, index);
}

// "number - name", the dash only after a number.
CPPString NumberedName(ConstStringPtr number, ConstStringPtr name) {
    CPPString text;
    text.Assign(number);
    if (text.Length() > 0)
        text.Append(CPPString::FromCString(" - "));
    text.Append(name);
    return text;
}

// The pattern is taken by value, so the replacement is made in a copy.
CPPString WithName(CPPString pattern, ConstStringPtr name) {
    ReplaceParam(pattern, 1, name);
    return pattern;
}

// A null set, id 0 or an id the set does not hold gives an empty name, so labels can be built
// without testing first.
CPPString RecordName(CPResourceSet* set, std::int16_t id) {
    CPPString name;
    if (set != nullptr && id != 0 && set->Exists(id))
        set->GetName(id, name);
    return name;
}

// The id of a record of that name in the group's list; 0 when it has none.
std::uint16_t GroupIdNamed(CPResourceSet* set, ConstStringPtr name) {
    // The name is what joins an account's record to the group's: category 7 of one account and 12
    // of another get the same group id when their names lead to the same record.
    if (set == nullptr || !set->ExistsNamed(name))
        return 0;
    return static_cast<std::uint16_t>(set->GetIDByName(name));
}

// Returns a sign instead of a difference, which could wrap or overflow for some of the types
// compared here.
template <typename T>
int CompareValues(T a, T b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

// By account numbers when both differ exactly, else by the positions given.
int CompareNumbersThenPositions(ConstStringPtr numberA, ConstStringPtr numberB, std::int32_t positionA,
                                std::int32_t positionB, bool bothNeeded) {
    // Byte 0 of a Pascal string is its length, so this asks for two non-empty numbers when
    // bothNeeded is set. An empty number against "601" then goes to the positions; without
    // bothNeeded the two are compared as they are.
    const bool numbered = !bothNeeded || (numberA[0] != 0 && numberB[0] != 0);
    if (numbered && !EqualPStrings(numberA, numberB, true))
        return ComparePStrings(numberA, numberB);
    return CompareValues(positionA, positionB);
}

// A category's place under its family in the group's family tree; 0 outside the tree.
std::int32_t PositionUnderFamily(CPResourceSet* families, std::uint16_t categorie) {
    std::int32_t position = 0;
    return families->GetSubItemIndex(static_cast<std::int16_t>(categorie), &position) ? position : 0;
}

// The third-party types: 1 clients, 2 suppliers, 5 partners, any other "Autres tiers".
CPPString TiersTypeLabel(std::uint16_t type) {
    // Only the low byte selects the label: 257 is 0x0101 and reads as 1, clients. CompareKeys
    // narrows the type in the same way, so order and label depend on the same byte.
    switch (static_cast<std::uint8_t>(type)) {
    case 1: return CPPString::FromCString("Clients");
    case 2: return CPPString::FromCString("Fournisseurs");
    case 5: return CPPString::FromCString("Associ\x8Es");
    default: return CPPString::FromCString("Autres tiers");
    }
}

}  // namespace

// The item holds positions, not text, so the label is read from the account when it is needed. A
// split "Paper" of an operation "Shop" gives "Shop/Paper"; position 0 stands for the operation's
// own part and gives "Shop".
CPPString ReportLineLabel(QLRCompte& compte, std::uint32_t operation, std::uint32_t sousOperation) {
    Operation read;
    compte.GetOperation(operation, read);
    CPPString label;
    label.Assign(read.libelle);
    if (sousOperation != 0) {
        SousOperation split;
        compte.GetSousOperation(sousOperation, split);
        label.Append(CPPString::FromCString("/"));
        label.Append(split.libelle);
    }
    return label;
}

CPPString ReportRateName(QLRCompte& compte, std::uint16_t tauxTva) {
    // Rate 0, or a rate the account does not hold, gives an empty name.
    return RecordName(compte.GetTauxTVASet(), static_cast<std::int16_t>(tauxTva));
}

// ---- Categories ----------------------------------------------------------------------------

bool QLRCategoriesReportTraits::SetKeys(QLRUserPreferences* group, QLRCompte& compte, std::uint16_t categorie,
                                        Item& item) {
    // Two lists are involved: the account's own record decides whether the part belongs in the
    // report, and the group's record of the same name supplies the keys. Returning false keeps the
    // part out of the lines and the totals alike.
    CPResourceSet* own = compte.GetCategoriesSet();
    const auto id = static_cast<std::int16_t>(categorie);
    Categorie record;
    if (categorie == 0 || own == nullptr || !own->Exists(id) || !own->SafeGet(id, &record, sizeof record))
        return false;
    // A category of another type drops the part, whatever its amount.
    if (record.type != Categorie::kExpense && record.type != Categorie::kIncome)
        return false;
    const CPPString name = RecordName(own, id);
    // A name the group does not have gives 0 and the part is still reported; InnerLabel then
    // leaves its heading empty.
    item.categorie = GroupIdNamed(group->GetCategoriesSet(), name);
    std::int16_t famille = 0;
    // Without a family the key is 0, which CompareKeys places after the families and OuterLabel
    // titles from the string list.
    item.famille = group->GetCategorieFamille(name, famille) ? static_cast<std::uint16_t>(famille) : 0;
    return true;
}

int QLRCategoriesReportTraits::CompareKeys(QLRUserPreferences* group, const Item& a, const Item& b) {
    CPResourceSet* families = group->GetFamiliesSet();
    if (a.famille != b.famille) {
        // Parts without a family go last: 3 against 0 gives -1, and 0 against 3 gives 1. Returning
        // here also ensures that both ids are non-zero when the records are read below.
        if (a.famille == 0 || b.famille == 0)
            return a.famille != 0 ? -1 : 1;
        UserCatFamily familyA;
        UserCatFamily familyB;
        families->SafeGet(static_cast<std::int16_t>(a.famille), &familyA, sizeof familyA);
        families->SafeGet(static_cast<std::int16_t>(b.famille), &familyB, sizeof familyB);
        // Account numbers decide here only when both families have one; otherwise their places in
        // the family list do.
        return CompareNumbersThenPositions(familyA.noCompte, familyB.noCompte,
                                           families->IndexOfItem(static_cast<std::int16_t>(a.famille), false),
                                           families->IndexOfItem(static_cast<std::int16_t>(b.famille), false), true);
    }
    if (a.categorie != 0 && b.categorie != 0 && a.categorie != b.categorie) {
        CPResourceSet* categories = group->GetCategoriesSet();
        Categorie categorieA;
        Categorie categorieB;
        categories->SafeGet(static_cast<std::int16_t>(a.categorie), &categorieA, sizeof categorieA);
        categories->SafeGet(static_cast<std::int16_t>(b.categorie), &categorieB, sizeof categorieB);
        // Unlike for families, one number is enough for the numbers to be compared. Two categories
        // without numbers and outside the tree both have position 0, so the result is 0 and the
        // comparison goes on to the group's list.
        if (const int order = CompareNumbersThenPositions(categorieA.noCompte, categorieB.noCompte,
                                                          PositionUnderFamily(families, a.categorie),
                                                          PositionUnderFamily(families, b.categorie), false);
            order != 0)
            return order;
        // Outside the family tree, with no account number: by the group's list, so that each
        // category's lines stay together under one total.
        return CompareValues(categories->IndexOf(static_cast<std::int16_t>(a.categorie)),
                             categories->IndexOf(static_cast<std::int16_t>(b.categorie)));
    }
    return 0;
}

CPPString QLRCategoriesReportTraits::OuterLabel(QLRUserPreferences* group, const Item& item) {
    // Family 0 has no record to read, so its title has to be settled before the lookup.
    if (item.famille == 0)
        return TotalsText(kTexts, kOtherFamily);
    CPResourceSet* families = group->GetFamiliesSet();
    UserCatFamily family;
    families->SafeGet(static_cast<std::int16_t>(item.famille), &family, sizeof family);
    // A family numbered 60 and named "Office" reads "60 - Office"; without a number only the name
    // remains.
    return NumberedName(family.noCompte, RecordName(families, static_cast<std::int16_t>(item.famille)));
}

CPPString QLRCategoriesReportTraits::InnerLabel(QLRUserPreferences* group, const Item& item) {
    // The heading is left blank rather than skipped: DrawInnerHeader still prints the column
    // titles beside it.
    if (item.categorie == 0)
        return CPPString();
    CPResourceSet* categories = group->GetCategoriesSet();
    Categorie categorie;
    categories->SafeGet(static_cast<std::int16_t>(item.categorie), &categorie, sizeof categorie);
    return NumberedName(categorie.noCompte, RecordName(categories, static_cast<std::int16_t>(item.categorie)));
}

CPPString QLRCategoriesReportTraits::InnerTotalLabel(QLRUserPreferences* group, const Item& item) {
    // For category 0, RecordName gives an empty name and the text is printed with nothing in the
    // parameter's place.
    return WithName(TotalsText(kTexts, kCategoryTotal),
                    RecordName(group->GetCategoriesSet(), static_cast<std::int16_t>(item.categorie)));
}

CPPString QLRCategoriesReportTraits::OuterTotalLabel(QLRUserPreferences* group, const Item& item) {
    if (item.famille == 0)
        return TotalsText(kTexts, kOtherFamilyTotal);
    return WithName(TotalsText(kTexts, kFamilyTotal),
                    RecordName(group->GetFamiliesSet(), static_cast<std::int16_t>(item.famille)));
}

// ---- Third parties -------------------------------------------------------------------------

bool QLRTiersReportTraits::SetKeys(QLRUserPreferences* group, QLRCompte& compte, std::uint16_t tiers, Item& item) {
    // Having no third party is a valid key here, whereas the categories report drops a part
    // without a category. An id that is set but cannot be read still drops the part, below.
    if (tiers == 0) {
        item.tiers = 0;
        item.typeTiers = 0;
        return true;
    }
    CPResourceSet* own = compte.GetTiersSet();
    const auto id = static_cast<std::int16_t>(tiers);
    UserTiers record{};
    if (own == nullptr || !own->Exists(id) || !own->SafeGet(id, &record, sizeof record))
        return false;
    item.tiers = GroupIdNamed(group->GetTiersSet(), RecordName(own, id));
    // The type is taken from the account's record, not the group's, so it is known even when the
    // group has no third party of that name.
    item.typeTiers = record.type;
    return true;
}

int QLRTiersReportTraits::CompareKeys(QLRUserPreferences* group, const Item& a, const Item& b) {
    // Presence is compared before the type: a part without a group third party comes after the
    // others even if its type is lower. Types therefore order the parts only within each of these
    // two halves.
    if ((a.tiers != 0) != (b.tiers != 0))
        return a.tiers != 0 ? -1 : 1;
    const auto typeA = static_cast<std::uint8_t>(a.typeTiers);
    const auto typeB = static_cast<std::uint8_t>(b.typeTiers);
    if (typeA != typeB)
        return CompareValues(typeA, typeB);
    // The first test has already separated the case where just one id is 0, so both are non-zero
    // here. Two parts without a third party fall through to 0 and are ordered by Compare.
    if (a.tiers != 0 && a.tiers != b.tiers) {
        CPResourceSet* set = group->GetTiersSet();
        UserTiers tiersA{};
        UserTiers tiersB{};
        set->SafeGet(static_cast<std::int16_t>(a.tiers), &tiersA, sizeof tiersA);
        set->SafeGet(static_cast<std::int16_t>(b.tiers), &tiersB, sizeof tiersB);
        // An empty number takes part in the comparison too. Third parties with equal numbers are
        // told apart by their places in the group's list, which keeps the lines of each together.
        return CompareNumbersThenPositions(tiersA.noCompte, tiersB.noCompte,
                                           set->IndexOf(static_cast<std::int16_t>(a.tiers)),
                                           set->IndexOf(static_cast<std::int16_t>(b.tiers)), false);
    }
    return 0;
}

CPPString QLRTiersReportTraits::OuterLabel(QLRUserPreferences*, const Item& item) {
    return TiersTypeLabel(item.typeTiers);
}

CPPString QLRTiersReportTraits::InnerLabel(QLRUserPreferences* group, const Item& item) {
    // Id 0 covers both parts with no third party and parts whose third party is not in the group's
    // list under that name.
    if (item.tiers == 0)
        return TotalsText(kTexts, kOtherTiers);
    CPResourceSet* set = group->GetTiersSet();
    UserTiers tiers{};
    set->SafeGet(static_cast<std::int16_t>(item.tiers), &tiers, sizeof tiers);
    return NumberedName(tiers.noCompte, RecordName(set, static_cast<std::int16_t>(item.tiers)));
}

CPPString QLRTiersReportTraits::InnerTotalLabel(QLRUserPreferences* group, const Item& item) {
    if (item.tiers == 0)
        return TotalsText(kTexts, kNoTiersTotal);
    return WithName(TotalsText(kTexts, kTiersTotal),
                    RecordName(group->GetTiersSet(), static_cast<std::int16_t>(item.tiers)));
}

CPPString QLRTiersReportTraits::OuterTotalLabel(QLRUserPreferences*, const Item& item) {
    // The total bears the same words as the heading of its type, with no surrounding text from the
    // list.
    return TiersTypeLabel(item.typeTiers);
}

// ---- The shared report ---------------------------------------------------------------------

template <typename Traits>
void QLRTotalsReport_T<Traits>::Collect(QLRCompte& compte) {
    // One date serves both the period test and the item, so a part is sorted and printed with the
    // date that let it in. Members of the base are reached through this-> because the base depends
    // on Traits, and plain names would not be looked up in it.
    const bool byPointage = this->mInfos.datePointage != 0;
    Operation operation;
    std::uint32_t position = 0;
    for (bool more = compte.FirstOperation(operation, position); more;
         more = compte.NextOperation(operation, position)) {
        const CPDate date = byPointage ? operation.GetPointageDate() : operation.date;
        if (date < this->mInfos.debut || date > this->mInfos.fin)
            continue;
        Item own;
        own.compte = &compte;
        own.operation = position;
        own.date = date;
        // A refusal here drops the operation's own part alone; its splits are keyed by themselves
        // and still examined below.
        if (Traits::SetKeys(this->mGroup, compte, Traits::OwnKey(operation), own)) {
            // The own part is what the splits leave. An amount of 500 with 200 in splits, and VAT
            // of 80 with 30 in splits, gives 300 with tax, 50 of VAT and 250 before tax.
            own.montantTTC = operation.montant - operation.montantSousOp;
            own.montantTVA = operation.montantTva - operation.montantTvaSousOp;
            own.montantHT = own.montantTTC - own.montantTVA;
            own.tauxTva = operation.tva;
            this->Append(own);
        }
        SousOperation split;
        std::uint32_t splitPosition = 0;
        for (bool line = compte.FirstSousOperation(operation, split, splitPosition); line;
             line = compte.NextSousOperation(operation, split, splitPosition)) {
            // A new item for each split, so no key or amount carries over from the one before.
            Item part;
            part.compte = &compte;
            part.operation = position;
            part.sousOperation = splitPosition;
            // A split takes the date of its operation, so both fall in the period together.
            part.date = date;
            if (!Traits::SetKeys(this->mGroup, compte, Traits::SplitKey(split), part))
                continue;
            part.montantTTC = split.montant;
            part.montantTVA = split.montantTva;
            part.montantHT = split.montant - split.montantTva;
            part.tauxTva = split.tva;
            this->Append(part);
        }
    }
}

template <typename Traits>
int QLRTotalsReport_T<Traits>::Compare(const Item& a, const Item& b) {
    // The traits' keys must come first so that the lines of a group are neighbours; within them
    // lines run by date. The account's rank, the operation and the split position then settle
    // ties, with an own part, at 0, ahead of its splits.
    if (const int keys = Traits::CompareKeys(this->mGroup, a, b); keys != 0)
        return keys;
    if (a.date != b.date)
        return CompareValues(a.date, b.date);
    if (a.compteRank != b.compteRank)
        return a.compteRank < b.compteRank ? -1 : 1;
    if (a.operation != b.operation)
        return CompareValues(a.operation, b.operation);
    return CompareValues(a.sousOperation, b.sousOperation);
}

template <typename Traits>
bool QLRTotalsReport_T<Traits>::WithTva() {
    // Column titles, lines and totals all ask this same question, so their columns agree. A null
    // group counts as being without VAT and is tested before the call.
    return this->mGroup != nullptr && this->mGroup->IsAuteurTvaRegime1();
}

template <typename Traits>
void QLRTotalsReport_T<Traits>::DrawPageFrame(CPGraphicEnv& env, const Rect& page, std::int16_t number) {
    // The title follows the setting that chose the date in Collect, so it names the kind of date
    // the period was applied to.
    const CPPString title = ReportPeriodTitle(
        Text(this->mInfos.datePointage != 0 ? kTitleByPointage : kTitleByOperation), this->mInfos.debut,
        this->mInfos.fin);
    DrawReportPageFrame(env, page, this->mFont, this->mGroup, title, Text(kFooter), number, QLRReportPageLook{});
}

template <typename Traits>
void QLRTotalsReport_T<Traits>::DrawOuterHeader(CPGraphicEnv& env, const Rect& page, std::int16_t y,
                                                const Item& current) {
    this->Frame(env, page, y, static_cast<std::int16_t>(y + 16));
    this->SetFont(env, 9, qlr_report::kBold);
    env.DrawText(static_cast<std::int16_t>(page.left + 5), static_cast<std::int16_t>(y + 11),
                 Traits::OuterLabel(this->mGroup, current));
}

template <typename Traits>
void QLRTotalsReport_T<Traits>::DrawInnerHeader(CPGraphicEnv& env, const Rect& page, std::int16_t y,
                                                const Item& current) {
    this->SetFont(env, 8, qlr_report::kBold);
    const auto baseline = static_cast<std::int16_t>(y + 12);
    env.DrawText(static_cast<std::int16_t>(page.left + 5), baseline, Traits::InnerLabel(this->mGroup, current));
    // Without VAT the column titles are left out, the one for the amount with tax included,
    // although DrawLine still prints that amount.
    if (!WithTva())
        return;
    env.DrawTextRight(static_cast<std::int16_t>(page.right - 5), baseline, Text(kColumnTTC));
    env.DrawTextRight(static_cast<std::int16_t>(page.right - 70), baseline, Text(kColumnTVA));
    env.DrawTextRight(static_cast<std::int16_t>(page.right - kHTRight), baseline, Text(kColumnHT));
    env.DrawText(static_cast<std::int16_t>(page.right - kRateLeft), baseline, Text(kColumnTaux));
}

template <typename Traits>
void QLRTotalsReport_T<Traits>::DrawLine(CPGraphicEnv& env, const Rect& page, std::int16_t y, const Item& item) {
    this->SetFont(env, 8, qlr_report::kPlain);
    const auto baseline = static_cast<std::int16_t>(y + 10);
    env.DrawText(static_cast<std::int16_t>(page.left + 5), baseline, ReportDate(item.date));
    CPPString label = ReportLineLabel(*item.compte, item.operation, item.sousOperation);
    // A page 540 wide leaves the label 540 - 340 = 200.
    env.TruncateTextEllipsis(label, static_cast<std::int16_t>(page.right - page.left - kLabelRoom), 0, true);
    env.DrawText(static_cast<std::int16_t>(page.left + 55), baseline, label);
    // Drawn before the VAT test because this amount appears with or without the other columns.
    this->DrawAmount(env, static_cast<std::int16_t>(page.right - 5), baseline, item.montantTTC);
    if (!WithTva())
        return;
    this->DrawAmount(env, static_cast<std::int16_t>(page.right - 70), baseline, item.montantTVA);
    // Kept as text instead of going through DrawAmount, since its width is needed below to limit
    // the rate's name.
    const CPPString ht = ReportAmount(this->mGroup, item.montantHT);
    env.DrawTextRight(static_cast<std::int16_t>(page.right - kHTRight), baseline, ht);
    // The rate's id belongs to the item's own account, so it is looked up there and not in the
    // group. A part without a known rate ends with its amounts.
    CPResourceSet* rates = item.compte->GetTauxTVASet();
    if (rates == nullptr || !rates->Exists(static_cast<std::int16_t>(item.tauxTva)))
        return;
    // The rate's name ends before the amount on its right.
    CPPString rate = ReportRateName(*item.compte, item.tauxTva);
    // 275 - 135 - 6 leaves 134 less the amount's width: an amount 50 wide leaves 84 for the name.
    env.TruncateTextEllipsis(rate, static_cast<std::int16_t>(kRateLeft - kHTRight - env.TextWidth(ht) - kColumnGap), 0,
                             true);
    env.DrawText(static_cast<std::int16_t>(page.right - kRateLeft), baseline, rate);
}

template <typename Traits>
void QLRTotalsReport_T<Traits>::DrawTotals(CPGraphicEnv& env, const Rect& page, std::int16_t y,
                                           const QLRReportTotals& totals) {
    // Here y is already the baseline, not the top of the block as in the methods that call this
    // one; they also set the font beforehand.
    this->DrawAmount(env, static_cast<std::int16_t>(page.right - 5), y, totals.ttc);
    if (!WithTva())
        return;
    this->DrawAmount(env, static_cast<std::int16_t>(page.right - 70), y, totals.tva);
    this->DrawAmount(env, static_cast<std::int16_t>(page.right - kHTRight), y, totals.ht);
}

template <typename Traits>
void QLRTotalsReport_T<Traits>::DrawInnerTotal(CPGraphicEnv& env, const Rect& page, std::int16_t y,
                                               const Item& current, const QLRReportTotals& totals) {
    this->SetFont(env, 8, qlr_report::kBold);
    const auto baseline = static_cast<std::int16_t>(y + 11);
    env.DrawText(static_cast<std::int16_t>(page.left + 5), baseline, Traits::InnerTotalLabel(this->mGroup, current));
    DrawTotals(env, page, baseline, totals);
}

template <typename Traits>
void QLRTotalsReport_T<Traits>::DrawOuterTotal(CPGraphicEnv& env, const Rect& page, std::int16_t y,
                                               const Item& current, const QLRReportTotals& totals) {
    this->Frame(env, page, y, static_cast<std::int16_t>(y + 16));
    // The size comes from the traits, as the grand total's baseline does below, so each report can
    // set its own without changing the template.
    this->SetFont(env, Traits::kOuterTotalSize, qlr_report::kBold);
    const auto baseline = static_cast<std::int16_t>(y + 11);
    env.DrawText(static_cast<std::int16_t>(page.left + 5), baseline, Traits::OuterTotalLabel(this->mGroup, current));
    DrawTotals(env, page, baseline, totals);
}

template <typename Traits>
void QLRTotalsReport_T<Traits>::DrawGrandTotal(CPGraphicEnv& env, const Rect& page, std::int16_t y,
                                               const QLRReportTotals& totals) {
    this->Frame(env, page, y, static_cast<std::int16_t>(y + 16));
    this->SetFont(env, 9, qlr_report::kBold);
    // The offset lies within the box of 16 framed above, so a traits value has to stay inside that
    // height.
    const auto baseline = static_cast<std::int16_t>(y + Traits::kGrandTotalBaseline);
    env.DrawText(static_cast<std::int16_t>(page.left + 5), baseline, Text(kGrandTotal));
    DrawTotals(env, page, baseline, totals);
}

// The member definitions are in this source alone, so another traits class used elsewhere needs
// its own instantiation here, or its methods will not link.
template class QLRTotalsReport_T<QLRCategoriesReportTraits>;
template class QLRTotalsReport_T<QLRTiersReportTraits>;

// Allocated with new and handed over: the caller has to take ownership of the report.
QLRCategoriesReport* NewCategoriesReport(QLRUserPreferences* group, const QLRCategoriesReportInfos& infos,
                                         CPPrintFormat* format) {
    return new QLRCategoriesReport(group, infos, format);
}

QLRTiersReport* NewTiersReport(QLRUserPreferences* group, const QLRTiersReportInfos& infos, CPPrintFormat* format) {
    return new QLRTiersReport(group, infos, format);
}
