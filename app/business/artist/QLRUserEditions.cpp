/*
 * Turns account operations into three printed reports: rights received, income, and expenses, the
 * last two sharing one template. For each report a traits struct gives QLREdition_T its own steps:
 * operations become detail rows keyed to the group's lists, rows are ordered and grouped by the
 * sort type, amounts are summed with rounding, and the bands are drawn. The sort type must mean
 * the same in ordering, grouping and drawing, since header titles and totals are taken from a row
 * of the group. The instantiations at the end depend on the member bodies above them.
 */
#include "app/business/artist/QLRUserEditions.h"

#include "documents/account/QLRCompte.h"
#include "framework/foundation/text/DateText.h"

#include <initializer_list>
#include <span>

namespace {

namespace ed = qlr_edition;

// Texts of the rights received (list 662).
constexpr std::int16_t kDroitsDate = 15;
constexpr std::int16_t kDroitsPiece = 16;
constexpr std::int16_t kDroitsDiffuseur = 17;
constexpr std::int16_t kDroitsDivers = 18;
constexpr std::int16_t kDroitsNature = 19;
constexpr std::int16_t kDroitsDroits = 20;
constexpr std::int16_t kDroitsBrut = 21;
constexpr std::int16_t kDroitsNet = 22;
constexpr std::int16_t kDroitsPrecompte = 27;
// A pattern and not a finished text: TotalTitle puts the group's title in its parameter 1.
constexpr std::int16_t kDroitsTotal = 28;
constexpr std::int16_t kDroitsAutres = 29;
constexpr std::int16_t kDroitsGrandTotal = 31;

// The columns of the amounts, from the right edge.
constexpr std::int16_t kBrutColumn = 115;
// The offsets are subtracted from page.right: with a right edge at 500, the gross is placed at
// 385, the withholding at 440 and the net at 495.
constexpr std::int16_t kPrecompteColumn = 60;
constexpr std::int16_t kNetColumn = 5;

// The sum is computed as int, then brought back to the 16-bit coordinates used for drawing;
// FromRight and Below do the same.
std::int16_t FromLeft(const Rect& page, std::int16_t offset) {
    return static_cast<std::int16_t>(page.left + offset);
}

std::int16_t FromRight(const Rect& page, std::int16_t offset) {
    return static_cast<std::int16_t>(page.right - offset);
}

std::int16_t Below(std::int16_t y, std::int16_t offset) {
    return static_cast<std::int16_t>(y + offset);
}

// Compares without subtracting, so neither overflow nor unsigned wrap-around can turn the sign.
template <typename T>
int CompareEditionValues(T a, T b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

int CompareEditionDates(const QLREditionRow& a, const QLREditionRow& b) {
    const std::int32_t difference = CompareCPDates(a.date, b.date, false);
    return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}

int CompareMonths(const QLREditionRow& a, const QLREditionRow& b) {
    // The year decides before the month: December 2023 comes before January 2024, though 12 is
    // greater than 1.
    const int years = CompareEditionValues(a.annee, b.annee);
    return years != 0 ? years : CompareEditionValues(a.mois, b.mois);
}

int CompareNames(const CPPString& a, const CPPString& b) {
    const int order = ComparePStrings(a, b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// True exactly when CompareMonths gives 0, so rows sorted by month form unbroken groups.
bool SameMonth(const QLREditionRow& a, const QLREditionRow& b) {
    return a.annee == b.annee && a.mois == b.mois;
}

// A detail row of the entry, its keys mapped to the group's lists; its index among the rows.
template <typename Edition, typename Item>
std::uint32_t AppendEntry(Edition& edition, QLRCompte& compte, std::uint32_t position, std::uint32_t split,
                          CPDate date, std::uint16_t tiers, std::uint16_t categorie, Item row) {
    // The row comes by value with its amount already set by the caller; what the reports have in
    // common is filled in here. A split of 0 marks the operation's own part.
    row.typeLigne = ed::kDetail;
    row.compte = &compte;
    row.operation = position;
    row.sousOperation = split;
    row.date = date;
    // Month and year are kept apart from the date because sorting, grouping and titles by month
    // read them directly.
    row.mois = GetCPDateMonth(date);
    row.annee = GetCPDateYear(date);
    // Keys are numbered per account, so they are mapped to the group's lists; otherwise rows from
    // different accounts could not be compared by key.
    row.tiers = edition.Lists().GroupTiers(compte, tiers);
    row.categorie = edition.Lists().GroupCategorie(compte, categorie);
    return edition.Append(row);
}

// Every split line of the operation whose category the account has, with that category.
template <typename Visit>
void ForEachCategorizedSplit(QLREditionLists& lists, QLRCompte& compte, const Operation& operation, Visit&& visit) {
    // These variables are filled again at each step. A visitor gets references into them and must
    // copy what it wants to keep.
    SousOperation split;
    std::uint32_t position = 0;
    Categorie categorie;
    for (bool more = compte.FirstSousOperation(operation, split, position); more;
         more = compte.NextSousOperation(operation, split, position))
        if (lists.ReadCategorie(compte, split.categorie, categorie))
            visit(split, position, categorie);
}

// The operation's own part: what its split lines leave, VAT excluded.
double OwnPart(const Operation& operation) {
    // With an amount of 120 including 20 of VAT, and split lines of 60 including 10, this gives
    // 100 - 50 = 50. An operation split completely leaves 0.
    return (operation.montant - operation.montantTva) - (operation.montantSousOp - operation.montantTvaSousOp);
}

void DrawBoldTitle(QLREditionBase& edition, CPGraphicEnv& env, const Rect& page, std::int16_t baseline,
                   ConstStringPtr title) {
    // The title font is still set on return, so a caller must choose its own font before it draws
    // more.
    edition.SetFont(env, ed::kTitleSize, qlr_report::kBold);
    env.DrawText(FromLeft(page, 5), baseline, title);
}

CPPString TotalTitle(QLREditionBase& edition, std::int16_t pattern, ConstStringPtr name) {
    CPPString title = edition.Text(pattern);
    ReplaceParam(title, 1, name);
    return title;
}

void FrameBand(CPGraphicEnv& env, const Rect& page, std::int16_t y, std::int16_t height) {
    // The corners go in the order top, left, bottom, right: y 100 and height 15 frame 100 to 115
    // over the page's full width.
    env.FrameRect(Rect{y, page.left, Below(y, height), page.right});
}

// A column title of a group header: its text, its offset from the left edge, or from the right
// edge for an amount.
struct EditionColumn {
    std::int16_t text;
    std::int16_t offset;
    bool fromRight;
};

const EditionColumn kDroitsColumns[] = {
    {kDroitsDate, 5, false}, {kDroitsPiece, 45, false}, {kDroitsDiffuseur, 95, false}, {kDroitsNature, 205, false}};
// The payer is the group's title under this sort, so its column goes and the nature moves from 205
// to 95.
const EditionColumn kDroitsByPayerColumns[] = {
    {kDroitsDate, 5, false}, {kDroitsPiece, 45, false}, {kDroitsNature, 95, false}};
// The net keeps the same place with or without withholding; the gross and the withholding are
// added to its left.
const EditionColumn kDroitsWithholdingColumns[] = {
    {kDroitsBrut, kBrutColumn, true}, {kDroitsPrecompte, kPrecompteColumn, true}, {kDroitsNet, kNetColumn, true}};
const EditionColumn kDroitsNetColumn[] = {{kDroitsDroits, kNetColumn, true}};

// A group header's title, then its column titles.
void DrawHeaderTexts(QLREditionBase& edition, CPGraphicEnv& env, const Rect& page, std::int16_t y,
                     ConstStringPtr title, std::initializer_list<std::span<const EditionColumn>> columns) {
    DrawBoldTitle(edition, env, page, Below(y, 11), title);
    // Must follow the title, which leaves the larger title setting in the environment. The column
    // titles share a baseline 26 below the top, under the 16-high frame of the header.
    edition.SetFont(env, ed::kFontSize, qlr_report::kBold);
    const std::int16_t baseline = Below(y, 26);
    for (std::span<const EditionColumn> set : columns) {
        for (const EditionColumn& column : set) {
            if (column.fromRight)
                env.DrawTextRight(FromRight(page, column.offset), baseline, edition.Text(column.text));
            else
                env.DrawText(FromLeft(page, column.offset), baseline, edition.Text(column.text));
        }
    }
}

// A total's band: its frame, then, under a sort, its bold title, the gross and the withholding
// (plain) when asked, and the bold amount at the right edge.
void DrawTotalBand(QLREditionBase& edition, CPGraphicEnv& env, const Rect& page, std::int16_t y, bool sorted,
                   ConstStringPtr title, double amount, bool withholding = false, double brut = 0,
                   double precompte = 0) {
    FrameBand(env, page, y, 15);
    if (!sorted)
        return;
    const std::int16_t baseline = Below(y, 10);
    DrawBoldTitle(edition, env, page, baseline, title);
    // brut and precompte are read in this branch alone, so a report without withholding can leave
    // them at their defaults.
    if (withholding) {
        edition.SetFont(env, ed::kTitleSize, qlr_report::kPlain);
        env.DrawTextRight(FromRight(page, kBrutColumn), baseline, edition.Amount(brut));
        env.DrawTextRight(FromRight(page, kPrecompteColumn), baseline, edition.Amount(precompte));
    }
    // Set again in both cases: after the plain columns it restores bold for the net.
    edition.SetFont(env, ed::kTitleSize, qlr_report::kBold);
    env.DrawTextRight(FromRight(page, kNetColumn), baseline, edition.Amount(amount));
}

// Another type counts as unsorted: the bands keep their frames, but titles, details and amounts
// are not drawn.
bool DroitsSorted(std::uint8_t type) {
    return type == QLRDroitsEditionTraits::kByActivite || type == QLRDroitsEditionTraits::kByMois ||
           type == QLRDroitsEditionTraits::kByDiffuseur;
}

// The title of a group of the rights received: the category, the payer ("Autres diffuseurs"
// without one) or the month and year.
CPPString DroitsGroupTitle(QLREditionBase& edition, std::uint8_t type, const QLREditionRow& row) {
    // The default also serves an unsorted type: DrawTotal builds its title before DrawTotalBand
    // tests the sort and drops it.
    switch (type) {
    case QLRDroitsEditionTraits::kByActivite: return edition.Lists().CategorieName(row.categorie);
    case QLRDroitsEditionTraits::kByDiffuseur:
        return row.tiers == 0 ? edition.Text(kDroitsAutres) : edition.Lists().TiersName(row.tiers);
    default: return QLREditionBase::MonthTitle(row.mois, row.annee);
    }
}

}  // namespace

// ---- Rights received ----

void QLRDroitsEditionTraits::Gather(Edition& edition, QLRCompte& compte, const Operation& operation,
                                    std::uint32_t position, CPDate date) {
    QLREditionLists& lists = edition.Lists();
    // Index of the row that stands for this operation; 0 means there is none yet. Split lines read
    // it to tell whether they open a row or add to one.
    std::uint32_t royalty = 0;
    Categorie own;
    // If the operation's own category is artist income, its row is made before the split lines are
    // read, so withholdings among them find it. With an amount of 841, splits totalling -159 and
    // no VAT, the gross is 841 + 159 = 1000.
    if (lists.ReadCategorie(compte, operation.categorie, own) && own.IsArtistIncome()) {
        Item row;
        row.brut = OwnPart(operation);
        royalty = AppendEntry(edition, compte, position, 0, date, operation.tiers, operation.categorie, row);
    }
    ForEachCategorizedSplit(lists, compte, operation, [&](const SousOperation& split, std::uint32_t at,
                                                          const Categorie& categorie) {
        const double amount = split.montant - split.montantTva;
        // The first royalty among the splits opens the row with its own payer and category. Later
        // ones add to that row's gross, so an operation gives at most one row.
        if (categorie.IsArtistIncome() && royalty == 0) {
            Item row;
            row.brut = amount;
            royalty = AppendEntry(edition, compte, position, at, date, split.tiers, split.categorie, row);
            return;
        }
        // A withholding counts only after a royalty of its operation.
        double Item::*column = nullptr;
        // The chosen member pointer says which field receives the amount. The tests run in order,
        // so a category that meets two of them goes to the first.
        if (categorie.IsArtistIncome())
            column = &Item::brut;
        else if (categorie.Is619100())
            column = &Item::cs;
        else if (categorie.Is629000Or108CSG())
            column = &Item::csg;
        else if (categorie.Is108CRD())
            column = &Item::crds;
        else if (categorie.Is628200())
            column = &Item::formation;
        if (column == nullptr || royalty == 0)
            return;
        Item row;
        // The stored row is read into a local one, changed and written back under the same index;
        // without SetItem the addition would be lost.
        edition.Items().GetItem(royalty, row);
        row.*column += amount;
        // Withholdings go both to their own field and to the common sum. Splits of -100 and -59
        // make precompte -159, and beside a gross of 1000 the net is drawn as 841.
        if (column != &Item::brut)
            row.precompte += amount;
        edition.Items().SetItem(royalty, row);
    });
}

int QLRDroitsEditionTraits::Compare(Edition& edition, std::uint8_t type, const Item& a, const Item& b) {
    QLREditionLists& lists = edition.Lists();
    int order = 0;
    switch (type) {
    case kByActivite:
        order = CompareNames(lists.CategorieName(a.categorie), lists.CategorieName(b.categorie));
        return order != 0 ? order : CompareEditionDates(a, b);
    // Within a month rows follow the payer's name; the two other sorts use the date to order rows
    // of the same name.
    case kByMois:
        order = CompareMonths(a, b);
        return order != 0 ? order : CompareNames(lists.TiersName(a.tiers), lists.TiersName(b.tiers));
    case kByDiffuseur:
        order = CompareNames(lists.TiersName(a.tiers), lists.TiersName(b.tiers));
        return order != 0 ? order : CompareEditionDates(a, b);
    default: return 0;
    }
}

// Compares the group's keys set by AppendEntry. An unsorted type puts the rows in a single group.
bool QLRDroitsEditionTraits::SameKey(std::uint8_t type, const Item& a, const Item& b) {
    switch (type) {
    case kByActivite: return a.categorie == b.categorie;
    case kByMois: return SameMonth(a, b);
    case kByDiffuseur: return a.tiers == b.tiers;
    default: return true;
    }
}

bool QLRDroitsEditionTraits::HasWithholding(const Item& row) {
    return qlr_report::Counts(row.precompte);
}

// The row is recast as totals so that rows and subtotals go through the same rounding in
// AddTotals. A new amount field must be added in both methods, or it would be missing from the
// sums.
void QLRDroitsEditionTraits::AddRow(Edition& edition, Totals& totals, const Item& row) {
    Totals added;
    added.brut = row.brut;
    added.precompte = row.precompte;
    added.cs = row.cs;
    added.csg = row.csg;
    added.crds = row.crds;
    added.formation = row.formation;
    AddTotals(edition, totals, added);
}

void QLRDroitsEditionTraits::AddTotals(Edition& edition, Totals& into, const Totals& from) {
    // Rounding after each addition keeps tiny binary remainders from building up over a long list.
    into.brut = edition.Round(into.brut + from.brut);
    into.precompte = edition.Round(into.precompte + from.precompte);
    into.cs = edition.Round(into.cs + from.cs);
    into.csg = edition.Round(into.csg + from.csg);
    into.crds = edition.Round(into.crds + from.crds);
    into.formation = edition.Round(into.formation + from.formation);
}

void QLRDroitsEditionTraits::DrawDetail(Edition& edition, CPGraphicEnv& env, const Rect& page, std::int16_t y,
                                        std::uint8_t type, const Item& row) {
    if (!DroitsSorted(type))
        return;
    // The flag goes with the header's columns: under a sort by payer there is no payer column to
    // fill.
    DrawEditionRowTexts(edition, env, page, y, row, type != kByDiffuseur, edition.Text(kDroitsDivers));
    const std::int16_t baseline = Below(y, 8);
    // Decided by the row itself, while header and totals follow avecPrecompte. A row without
    // withholding can therefore stand under the three titles with just its net, which then equals
    // its gross.
    if (HasWithholding(row)) {
        env.DrawTextRight(FromRight(page, kBrutColumn), baseline, edition.Amount(row.brut));
        env.DrawTextRight(FromRight(page, kPrecompteColumn), baseline, edition.Amount(row.precompte));
    }
    env.DrawTextRight(FromRight(page, kNetColumn), baseline, edition.Amount(row.brut + row.precompte));
}

void QLRDroitsEditionTraits::DrawHeader(Edition& edition, CPGraphicEnv& env, const Rect& page, std::int16_t y,
                                        std::uint8_t type, const Item& row) {
    // The frame comes before the sort test, so an unsorted report still gets its band.
    FrameBand(env, page, y, 16);
    if (!DroitsSorted(type))
        return;
    // The left set depends on the sort and the right set on avecPrecompte, independently of each
    // other. The totals read the same flag, so their amounts fall under these titles.
    DrawHeaderTexts(edition, env, page, y, DroitsGroupTitle(edition, type, row),
                    {type == kByDiffuseur ? std::span<const EditionColumn>(kDroitsByPayerColumns)
                                          : std::span<const EditionColumn>(kDroitsColumns),
                     row.avecPrecompte != 0 ? std::span<const EditionColumn>(kDroitsWithholdingColumns)
                                            : std::span<const EditionColumn>(kDroitsNetColumn)});
}

void QLRDroitsEditionTraits::DrawTotal(Edition& edition, CPGraphicEnv& env, const Rect& page, std::int16_t y,
                                       std::uint8_t type, const Item& row, const Totals& totals) {
    // The group without a payer takes the "others" text as its whole total title, not placed in
    // the pattern.
    const bool others = type == kByDiffuseur && row.tiers == 0;
    DrawTotalBand(edition, env, page, y, DroitsSorted(type),
                  others ? edition.Text(kDroitsAutres)
                         : TotalTitle(edition, kDroitsTotal, DroitsGroupTitle(edition, type, row)),
                  totals.brut + totals.precompte, row.avecPrecompte != 0, totals.brut, totals.precompte);
}

void QLRDroitsEditionTraits::DrawGrandTotal(Edition& edition, CPGraphicEnv& env, const Rect& page, std::int16_t y,
                                            std::uint8_t type, const Item& row, const Totals& totals) {
    // The row serves here for its avecPrecompte flag alone; the amounts come from the totals.
    DrawTotalBand(edition, env, page, y, DroitsSorted(type), edition.Text(kDroitsGrandTotal),
                  totals.brut + totals.precompte, row.avecPrecompte != 0, totals.brut, totals.precompte);
}

// ---- Income and expenses ----

namespace {

const EditionColumn kRevenusColumns[] = {{14, 5, false}, {15, 45, false}, {16, 95, false}, {17, 205, false},
                                         {18, 5, true}};
// No title over the piece number.
const EditionColumn kChargesColumns[] = {{14, 5, false}, {15, 95, false}, {16, 205, false}, {17, 5, true}};

template <bool kIncome>
struct MontantTexts {
    // Expenses have four column titles where income has five, so their later texts are numbered
    // one lower: total 18 against 19, grand total 20 against 21.
    static constexpr std::int16_t kTotal = kIncome ? 19 : 18;
    static constexpr std::int16_t kGrandTotal = kIncome ? 21 : 20;
};

// Both reports are tested against the income traits' constants, so their sort numbers must stay
// the same.
bool MontantSorted(std::uint8_t type) {
    return type == QLRRevenusEditionTraits::kByActivite || type == QLRRevenusEditionTraits::kByMois;
}

// A type other than by activity gets the month title, even an unsorted one, for which the band
// then leaves it out.
CPPString MontantGroupTitle(QLREditionBase& edition, std::uint8_t type, const QLREditionRow& row) {
    return type == QLRRevenusEditionTraits::kByActivite ? edition.Lists().CategorieName(row.categorie)
                                                         : QLREditionBase::MonthTitle(row.mois, row.annee);
}

}  // namespace

// The two branches treat Is108CSG in opposite ways, so such a category goes to income and is kept
// out of expenses instead of counting in both.
template <bool kIncome>
bool QLRMontantEditionTraits<kIncome>::Qualifies(const Categorie& categorie) {
    if constexpr (kIncome)
        return categorie.IsIncomeAccount() || categorie.Is108CSG();
    else
        return categorie.IsExpense() && !categorie.Is108CSG();
}

template <bool kIncome>
void QLRMontantEditionTraits<kIncome>::Gather(Edition& edition, QLRCompte& compte, const Operation& operation,
                                              std::uint32_t position, CPDate date) {
    QLREditionLists& lists = edition.Lists();
    // Shared by the operation's own part, with split 0, and its split lines. The sign is turned
    // before the row is made: a CSG payment held as -30 becomes an income row of 30.
    const auto add = [&](std::uint32_t split, std::uint16_t tiers, std::uint16_t categorie, double amount,
                         const Categorie& record) {
        // The non-deductible CSG paid comes back as income.
        if (kIncome && record.Is108CSG())
            amount = -amount;
        // An operation split completely leaves an own part of 0, and this test is meant to spare
        // the report an empty row for it.
        if (!qlr_report::Counts(amount))
            return;
        Item row;
        row.montant = amount;
        AppendEntry(edition, compte, position, split, date, tiers, categorie, row);
    };
    Categorie own;
    if (lists.ReadCategorie(compte, operation.categorie, own) && Qualifies(own))
        add(0, operation.tiers, operation.categorie, OwnPart(operation), own);
    // Unlike the rights received, qualifying splits are not merged: each gets a row with its own
    // payer and category, VAT excluded.
    ForEachCategorizedSplit(lists, compte, operation, [&](const SousOperation& split, std::uint32_t at,
                                                          const Categorie& categorie) {
        if (Qualifies(categorie))
            add(at, split.tiers, split.categorie, split.montant - split.montantTva, categorie);
    });
}

template <bool kIncome>
int QLRMontantEditionTraits<kIncome>::Compare(Edition& edition, std::uint8_t type, const Item& a, const Item& b) {
    // With no sort the order stays 0 and the date decides, as it does between rows of the same
    // month or category name.
    int order = 0;
    if (type == kByMois)
        order = CompareMonths(a, b);
    else if (type == kByActivite)
        order = CompareNames(edition.Lists().CategorieName(a.categorie), edition.Lists().CategorieName(b.categorie));
    return order != 0 ? order : CompareEditionDates(a, b);
}

template <bool kIncome>
bool QLRMontantEditionTraits<kIncome>::SameKey(std::uint8_t type, const Item& a, const Item& b) {
    if (type == kByActivite)
        return a.categorie == b.categorie;
    if (type == kByMois)
        return SameMonth(a, b);
    // Without a sort the rows form one group.
    return true;
}

template <bool kIncome>
void QLRMontantEditionTraits<kIncome>::AddRow(Edition& edition, Totals& totals, const Item& row) {
    totals.montant = edition.Round(totals.montant + row.montant);
}

template <bool kIncome>
void QLRMontantEditionTraits<kIncome>::AddTotals(Edition& edition, Totals& into, const Totals& from) {
    into.montant = edition.Round(into.montant + from.montant);
}

template <bool kIncome>
void QLRMontantEditionTraits<kIncome>::DrawDetail(Edition& edition, CPGraphicEnv& env, const Rect& page,
                                                  std::int16_t y, std::uint8_t type, const Item& row) {
    if (!MontantSorted(type))
        return;
    // The payer is passed as wanted under both sorts, since neither uses it as the group's title
    // and the header keeps its column.
    DrawEditionRowTexts(edition, env, page, y, row, true, CPPString());
    env.DrawTextRight(FromRight(page, kNetColumn), Below(y, 8), edition.Amount(row.montant));
}

template <bool kIncome>
void QLRMontantEditionTraits<kIncome>::DrawHeader(Edition& edition, CPGraphicEnv& env, const Rect& page,
                                                  std::int16_t y, std::uint8_t type, const Item& row) {
    FrameBand(env, page, y, 16);
    if (!MontantSorted(type))
        return;
    DrawHeaderTexts(edition, env, page, y, MontantGroupTitle(edition, type, row),
                    {kIncome ? std::span<const EditionColumn>(kRevenusColumns)
                             : std::span<const EditionColumn>(kChargesColumns)});
}

template <bool kIncome>
void QLRMontantEditionTraits<kIncome>::DrawTotal(Edition& edition, CPGraphicEnv& env, const Rect& page,
                                                 std::int16_t y, std::uint8_t type, const Item& row,
                                                 const Totals& totals) {
    // The withholding arguments are left at their defaults, so the band shows the title and a
    // single amount.
    DrawTotalBand(edition, env, page, y, MontantSorted(type),
                  TotalTitle(edition, MontantTexts<kIncome>::kTotal, MontantGroupTitle(edition, type, row)),
                  totals.montant);
}

template <bool kIncome>
void QLRMontantEditionTraits<kIncome>::DrawGrandTotal(Edition& edition, CPGraphicEnv& env, const Rect& page,
                                                      std::int16_t y, std::uint8_t type, const Item&,
                                                      const Totals& totals) {
    DrawTotalBand(edition, env, page, y, MontantSorted(type), edition.Text(MontantTexts<kIncome>::kGrandTotal),
                  totals.montant);
}

// The member bodies are in this source file, out of reach of other files, so the versions they
// link to must be produced here. Another edition would need its own line.
template struct QLRMontantEditionTraits<true>;
template struct QLRMontantEditionTraits<false>;
template class QLREdition_T<QLRDroitsEditionTraits>;
template class QLREdition_T<QLRRevenusEditionTraits>;
template class QLREdition_T<QLRChargesEditionTraits>;
