/*
 * Builds and draws the VAT justification of a period. Collect walks an account's operations, keeps
 * the reconciled ones whose VAT date is in the period, and passes the operation's own remainder
 * and then its splits to AddPart, which drops parts without a usable rate and appends an item for
 * the others. Compare orders the items, while SameOuter and SameInner tell where a group or a
 * month ends, so the three must rest on the same keys. The drawing methods work from the item or
 * totals they are handed.
 */
#include "app/business/reports/QLRTVAReport.h"

#include "app/business/reports/QLRTotalsReports.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/CompanyRecords.h"
#include "model/records/OperationRecords.h"


namespace {

constexpr std::int16_t kTvaTexts = 655;
// Item numbers within the kTvaTexts list; they have to move with it if its items are renumbered.
constexpr std::int16_t kTvaTitle = 14;
constexpr std::int16_t kTvaFooter = 15;
constexpr std::int16_t kDateOp = 16;
constexpr std::int16_t kDateTva = 17;
constexpr std::int16_t kDE = 18;
constexpr std::int16_t kLibelle = 19;
constexpr std::int16_t kHT = 20;
constexpr std::int16_t kPercent = 21;
constexpr std::int16_t kTaux = 22;
constexpr std::int16_t kTVA = 23;
constexpr std::int16_t kGroupTotal = 25;
constexpr std::int16_t kReceipts = 27;
constexpr std::int16_t kMonthTotal = 28;
constexpr std::int16_t kTvaGrandTotal = 29;
// The VAT payments and refunds are no line of the justification.
constexpr std::uint8_t kPayments = 7;
constexpr std::uint8_t kReconciled = 2;
// The rate's column, from the page's right: wide enough for France's rate names.
constexpr std::int16_t kTvaRateLeft = 235;
// Right edge of the percentage. Between it and kTvaRateLeft there are 235 - 105 = 130 units,
// shared by the rate's name, the gap and the percentage.
constexpr std::int16_t kPercentRight = 105;
constexpr std::int16_t kRateGap = 6;

CPPString TvaText(std::int16_t index) {
    return CPPString::FromStringList(kTvaTexts, index);
}

// Compares rather than subtracts: with unsigned keys 3 - 5 would wrap to a huge positive value and
// reverse the order.
int CompareKey(std::uint64_t a, std::uint64_t b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

// What parts a return's line in groups: the kind of rate the sales, the fixed-asset flag the
// deductible VAT and the acquisitions; the other lines are one group each.
std::uint64_t GroupWithinLine(const QLRTVAReportItem& item) {
    // The result means something only beside the assignment: 1 is a kind of rate for sales but the
    // fixed-asset flag for 4 and 5. Callers therefore compare affectation first.
    switch (item.affectation) {
    case 1: return item.typeOfTaux;
    case 4:
    case 5: return item.immobilisation;
    default: return 0;
    }
}

}  // namespace

CPPString QLRTVAReport::GroupLabel(const QLRTVAReportItem& item) {
    switch (item.affectation) {
    case 1: {
        CPPString label = CPPString::FromCString("Ventes, prestations de service - ");
        // The type holds two choices: 1 and 3 are the normal rate, 1 and 2 are France. Type 2 thus
        // reads as reduced, France, and type 3 as normal, DOM; a value outside 1 to 3 reads as
        // reduced, DOM.
        const bool normal = item.typeOfTaux == 1 || item.typeOfTaux == 3;
        // The literal is split after \x8E because a hex escape takes in every hex digit that
        // follows, and the d of "duit" is one.
        label.Append(CPPString::FromCString(normal ? "TVA taux normal" : "TVA taux r\x8E" "duit"));
        label.Append(CPPString::FromCString(" "));
        label.Append(CPPString::FromCString(item.typeOfTaux == 1 || item.typeOfTaux == 2 ? "France" : "DOM"));
        return label;
    }
    case 2: return CPPString::FromCString("Livraisons CE");
    case 3: return CPPString::FromCString("Exportations hors CE");
    case 4:
        return CPPString::FromCString(item.immobilisation != 0 ? "TVA d\x8E" "ductible / immobilis\x8Es"
                                                               : "TVA d\x8E" "ductible");
    case 5: return CPPString::FromCString("Acquisitions CE");
    case 6: return CPPString::FromCString("Importations hors CE");
    case 8: return CPPString::FromCString("Achats prestations CE");
    case 9: return CPPString::FromCString("Autres op. non imposbales");
    // AddPart has already dropped assignment 7; another value without a label here leaves its
    // heading blank.
    default: return CPPString();
    }
}

// Copies the rate's assignment, kind and fixed-asset flag into the item, so that sorting and
// grouping need not read the rate again. The amount before VAT is derived from the other two: 120
// with 20 of VAT gives 100.
void QLRTVAReport::AddPart(QLRCompte& compte, const Operation& operation, std::uint32_t position,
                           std::uint32_t sousOperation, std::uint16_t tva, double ttc, double montantTva) {
    CPResourceSet* rates = compte.GetTauxTVASet();
    TauxTVA rate;
    // The null test has to come before the lookups. A part that fails one of these tests gets no
    // item, so it is missing from the totals as well as from the lines.
    if (rates == nullptr || tva == 0 || !rates->Exists(static_cast<std::int16_t>(tva)) ||
        !rates->SafeGet(static_cast<std::int16_t>(tva), &rate, sizeof rate))
        return;
    if (rate.affectation == kPayments)
        return;
    QLRTVAReportItem item;
    item.compte = &compte;
    item.operation = position;
    item.sousOperation = sousOperation;
    item.dateTva = operation.GetPointageDate();
    item.dateOperation = operation.date;
    // The setting changes the sorting date alone, not the period test in Collect. With a January
    // period, an operation of 30 December reconciled on 4 January is kept, and falls under
    // December when sortByDateTva is 0.
    item.dateTri = mInfos.sortByDateTva != 0 ? item.dateTva : item.dateOperation;
    item.tauxTva = tva;
    item.affectation = rate.affectation;
    item.typeOfTaux = rate.typeOfTaux;
    // Brought down to 0 or 1 because it serves as a sort and group key: two different non-zero
    // flags would otherwise make two groups.
    item.immobilisation = rate.immobilisation != 0 ? 1 : 0;
    item.montantTTC = ttc;
    item.montantTVA = montantTva;
    item.montantHT = ttc - montantTva;
    Append(item);
}

void QLRTVAReport::Collect(QLRCompte& compte) {
    Operation operation;
    std::uint32_t position = 0;
    for (bool more = compte.FirstOperation(operation, position); more;
         more = compte.NextOperation(operation, position)) {
        const CPDate dateTva = operation.GetPointageDate();
        // Both ends of the period are included. A rejected operation takes its splits with it,
        // since the loop over them comes after this test.
        if (operation.status != kReconciled || dateTva < mInfos.debut || dateTva > mInfos.fin)
            continue;
        // The operation's own part is what remains once the split amounts are taken off: 300 with
        // 100 in splits passes 200, so nothing is counted twice. Position 0 marks this part as not
        // being a split.
        AddPart(compte, operation, position, 0, operation.tva, operation.montant - operation.montantSousOp,
                operation.montantTva - operation.montantTvaSousOp);
        SousOperation split;
        std::uint32_t splitPosition = 0;
        for (bool line = compte.FirstSousOperation(operation, split, splitPosition); line;
             line = compte.NextSousOperation(operation, split, splitPosition))
            AddPart(compte, operation, position, splitPosition, split.tva, split.montant, split.montantTva);
    }
}

// Items compare equal only when all seven keys match. Within a group and date, the account's rank,
// the operation and the split position decide, so an operation's own part, at 0, comes before its
// splits.
int QLRTVAReport::Compare(const QLRTVAReportItem& a, const QLRTVAReportItem& b) {
    // By the VAT group first, as the outer key takes it, so that each group comes once and its
    // months once each.
    const std::uint64_t keysA[] = {a.affectation, GroupWithinLine(a), a.dateTri, a.encaissement};
    // The keys are widened to one type so that a single loop can compare them; their order in the
    // array is their order of importance.
    const std::uint64_t keysB[] = {b.affectation, GroupWithinLine(b), b.dateTri, b.encaissement};
    for (std::size_t i = 0; i < std::size(keysA); ++i)
        if (keysA[i] != keysB[i])
            return CompareKey(keysA[i], keysB[i]);
    if (a.compteRank != b.compteRank)
        return a.compteRank < b.compteRank ? -1 : 1;
    if (a.operation != b.operation)
        return CompareKey(a.operation, b.operation);
    return CompareKey(a.sousOperation, b.sousOperation);
}

bool QLRTVAReport::SameOuter(const QLRTVAReportItem& a, const QLRTVAReportItem& b) {
    // The range test holds back even identical assignments: two neighbours with 12 each open a
    // group of their own.
    return a.affectation == b.affectation && a.affectation >= 1 && a.affectation <= 9 &&
           GroupWithinLine(a) == GroupWithinLine(b);
}

bool QLRTVAReport::SameInner(const QLRTVAReportItem& a, const QLRTVAReportItem& b) {
    // The year is needed too, or March of one year would run into March of the next when they are
    // neighbours in a group.
    return GetCPDateMonth(a.dateTri) == GetCPDateMonth(b.dateTri) &&
           GetCPDateYear(a.dateTri) == GetCPDateYear(b.dateTri);
}

void QLRTVAReport::DrawPageFrame(CPGraphicEnv& env, const Rect& page, std::int16_t number) {
    // The look is filled in the order of its fields: company 10, date 10, footer 11. The title
    // keeps its default size of 9, and the styles their defaults.
    DrawReportPageFrame(env, page, mFont, mGroup, ReportPeriodTitle(TvaText(kTvaTitle), mInfos.debut, mInfos.fin),
                        TvaText(kTvaFooter), number, QLRReportPageLook{10, 10, 11});
}

void QLRTVAReport::DrawOuterHeader(CPGraphicEnv& env, const Rect& page, std::int16_t y,
                                   const QLRTVAReportItem& current) {
    Frame(env, page, y, static_cast<std::int16_t>(y + 16));
    SetFont(env, 9, qlr_report::kBold);
    env.DrawText(static_cast<std::int16_t>(page.left + 5), static_cast<std::int16_t>(y + 12), GroupLabel(current));
}

// These offsets are repeated in DrawLine and DrawTotals, so moving a column means changing its
// title here and its values there.
void QLRTVAReport::DrawInnerHeader(CPGraphicEnv& env, const Rect& page, std::int16_t y, const QLRTVAReportItem&) {
    SetFont(env, 8, qlr_report::kBold);
    const auto baseline = static_cast<std::int16_t>(y + 12);
    env.DrawText(static_cast<std::int16_t>(page.left + 5), baseline, TvaText(kDateOp));
    env.DrawText(static_cast<std::int16_t>(page.left + 55), baseline, TvaText(kDateTva));
    env.DrawTextCentered(static_cast<std::int16_t>(page.left + 105), 105, baseline, TvaText(kDE));
    env.DrawText(static_cast<std::int16_t>(page.left + 125), baseline, TvaText(kLibelle));
    env.DrawText(static_cast<std::int16_t>(page.right - kTvaRateLeft), baseline, TvaText(kTaux));
    env.DrawTextRight(static_cast<std::int16_t>(page.right - kPercentRight), baseline, TvaText(kPercent));
    env.DrawTextRight(static_cast<std::int16_t>(page.right - 50), baseline, TvaText(kHT));
    env.DrawTextRight(static_cast<std::int16_t>(page.right - 5), baseline, TvaText(kTVA));
}

void QLRTVAReport::DrawTotals(CPGraphicEnv& env, const Rect& page, std::int16_t baseline, double ht, double tva) {
    // Guards the division. The percentage comes from the amounts themselves, not from the rate's
    // record: 5.5 of VAT on 100 prints 5.5 at two decimals. The font is the caller's, which lets
    // lines and totals share this method.
    if (ht != 0) {
        Str255 percent;
        DoubleToPString(percent, 2, false, tva * 100 / ht);
        env.DrawTextRight(static_cast<std::int16_t>(page.right - kPercentRight), baseline, percent);
    }
    DrawAmount(env, static_cast<std::int16_t>(page.right - 50), baseline, ht);
    DrawAmount(env, static_cast<std::int16_t>(page.right - 5), baseline, tva);
}

void QLRTVAReport::DrawLine(CPGraphicEnv& env, const Rect& page, std::int16_t y, const QLRTVAReportItem& item) {
    SetFont(env, 8, qlr_report::kPlain);
    const auto baseline = static_cast<std::int16_t>(y + 10);
    env.DrawText(static_cast<std::int16_t>(page.left + 5), baseline, ReportDate(item.dateOperation));
    env.DrawText(static_cast<std::int16_t>(page.left + 55), baseline, ReportDate(item.dateTva));
    env.DrawTextCentered(static_cast<std::int16_t>(page.left + 105), 105, baseline, TvaText(kReceipts));
    Operation operation;
    // The piece number is not kept in the item, so the operation is read again through the
    // account, which must still exist when the page is drawn.
    item.compte->GetOperation(item.operation, operation);
    CPPString label;
    label.Assign(operation.noPiece);
    if (label.Length() > 0)
        label.Append(CPPString::FromCString(" - "));
    label.Append(ReportLineLabel(*item.compte, item.operation, item.sousOperation));
    const auto labelLeft = static_cast<std::int16_t>(page.left + 125);
    const auto rateLeft = static_cast<std::int16_t>(page.right - kTvaRateLeft);
    // The 10 taken off keeps the label clear of the rate. On a page from 0 to 500 the rate starts
    // at 265, which leaves the label 265 - 125 - 10 = 130.
    env.TruncateTextEllipsis(label, static_cast<std::int16_t>(rateLeft - labelLeft - 10), 0, true);
    env.DrawText(labelLeft, baseline, label);
    CPPString rate = ReportRateName(*item.compte, item.tauxTva);
    // The rate's name ends before the percentage on its right.
    Str255 percent{};
    // The same formula as in DrawTotals, formatted here only to be measured. When the amount
    // before VAT is 0 the text stays empty, as it was initialised.
    if (item.montantHT != 0)
        DoubleToPString(percent, 2, false, item.montantTVA * 100 / item.montantHT);
    // 235 - 105 - 6 leaves 124 less the percentage's width: a percentage 30 wide leaves 94 for the
    // name.
    env.TruncateTextEllipsis(rate, static_cast<std::int16_t>(kTvaRateLeft - kPercentRight - env.TextWidth(percent) - kRateGap),
                             0, true);
    env.DrawText(rateLeft, baseline, rate);
    DrawTotals(env, page, baseline, item.montantHT, item.montantTVA);
}

void QLRTVAReport::DrawInnerTotal(CPGraphicEnv& env, const Rect& page, std::int16_t y,
                                  const QLRTVAReportItem& current, const QLRReportTotals& totals) {
    SetFont(env, 8, qlr_report::kBold);
    const auto baseline = static_cast<std::int16_t>(y + 11);
    CPPString label = TvaText(kMonthTotal);
    Str255 month;
    // Month and year come from the sorting date, the one SameInner compares, so the label names
    // the month that was actually totalled.
    GetMonthName(GetCPDateMonth(current.dateTri), month);
    Str255 year;
    NumToPString(GetCPDateYear(current.dateTri), year);
    ReplaceParam(label, 1, month);
    ReplaceParam(label, 2, year);
    env.DrawText(static_cast<std::int16_t>(page.left + 5), baseline, label);
    DrawTotals(env, page, baseline, totals.ht, totals.tva);
}

void QLRTVAReport::DrawOuterTotal(CPGraphicEnv& env, const Rect& page, std::int16_t y,
                                  const QLRTVAReportItem& current, const QLRReportTotals& totals) {
    Frame(env, page, y, static_cast<std::int16_t>(y + 16));
    SetFont(env, 9, qlr_report::kBold);
    const auto baseline = static_cast<std::int16_t>(y + 12);
    CPPString label = TvaText(kGroupTotal);
    // The group's heading text is reused, so a total and its heading carry the same name.
    ReplaceParam(label, 1, GroupLabel(current));
    env.DrawText(static_cast<std::int16_t>(page.left + 5), baseline, label);
    DrawTotals(env, page, baseline, totals.ht, totals.tva);
}

void QLRTVAReport::DrawGrandTotal(CPGraphicEnv& env, const Rect& page, std::int16_t y, const QLRReportTotals& totals) {
    Frame(env, page, y, static_cast<std::int16_t>(y + 16));
    SetFont(env, 9, qlr_report::kBold);
    const auto baseline = static_cast<std::int16_t>(y + 11);
    env.DrawText(static_cast<std::int16_t>(page.left + 5), baseline, TvaText(kTvaGrandTotal));
    DrawTotals(env, page, baseline, totals.ht, totals.tva);
}

// The caller has to own the returned report; the preview maker puts it straight into a unique_ptr.
QLRTVAReport* NewTVAReport(QLRUserPreferences* group, const QLRTVAReportInfos& infos, CPPrintFormat* format) {
    return new QLRTVAReport(group, infos, format);
}
