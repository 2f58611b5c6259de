/*
 * Computes and shows a group's dashboard: income, third parties and sales by month, with a total
 * and an average. The module holds the period, the display mode and the statuses to show, and its
 * changes lead to a recompute. BeginCompute() then fetches the monthly items and period totals
 * from the group's QLRUserTotaux, and ComputeCell() reads them through RowValue(). Mode 1 shows
 * amounts, mode 2 adds a line of counts, and modes 3 and 4 compare the period with one or two
 * years before. GetCellObject() leads from a cell to its detail filter or to the sales documents.
 */
#include "app/group/analyses/QLRUserTdB.h"

#include "app/account/analyses/QLRAnalysisFrame.h"
#include "app/account/detail/QLRUserDetailFilters.h"
#include "app/business/thirdparties/QLRUserTiersDetailFilters.h"
#include "app/group/analyses/QLRUserAnalysisDetailFilters.h"
#include "app/group/analyses/QLRUserEcheancier.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/lists/CPTableView.h"
#include "framework/views/CPControl.h"
#include "framework/views/CPWindow.h"

#include <cmath>

namespace {

namespace trow = qlr_tdb_row;
namespace tdbcmd = qlr_tdb_command;

// The row number itself is the item number in this list, so the order of the titles must follow
// the order of the rows.
constexpr std::int16_t kTdBRowTitles = 631;
// The accounts of the dashboard.
constexpr std::uint8_t kTdBComptes = 21;
constexpr std::int16_t kTdBLineTitles = 350;
constexpr std::int16_t kTdBWindowTitles = 360;
constexpr std::int16_t kTdBWindowTitle = 64;
constexpr std::int16_t kTdBNegative = 1;
constexpr std::int16_t kTdBPositive = 2;
// One colour for each compared period, from the current one to two years back; used only in modes
// 3 and 4.
constexpr std::int16_t kTdBPeriodColors[] = {8, 9, 10};

// What a row reads and where its detail goes.
struct TdBRow {
    // Marks a row shown in bold, both in its title and in its cells.
    bool total;
    std::uint8_t categoryType;  // rows 1 to 5
    std::uint8_t tiersKind;     // rows 6 to 12
    std::int16_t salesKind;     // rows 14 to 18
    std::uint8_t salesFlag;     // 1, 2 or 3: the first, second or third flag
};
// Read with row - 1, so a row inserted in qlr_tdb_row needs its entry here at the same position.
constexpr TdBRow kTdBRows[trow::kCount] = {
    {false, 2, 0, 0, 0}, {false, 1, 0, 0, 0}, {false, 3, 0, 0, 0}, {true, 0, 0, 0, 0},  {true, 0, 0, 0, 0},
    {false, 0, 1, 0, 0}, {false, 0, 2, 0, 0}, {false, 0, 5, 0, 0}, {false, 0, 4, 0, 0}, {true, 0, 0, 0, 0},
    {false, 0, 1, 0, 0}, {false, 0, 2, 0, 0}, {true, 0, 0, 0, 0},  {true, 0, 0, 3, 0},  {false, 0, 0, 1, 0},
    {false, 0, 0, 3, 1}, {false, 0, 0, 3, 2}, {true, 0, 0, 3, 3},
};

// Stands in until a real handler is set. Its ShowDocuments() does nothing, so callers can use
// GetUserSalesDocuments() without a null test.
QLRUserSalesDocuments gDefaultSalesDocuments;
QLRUserSalesDocuments* gSalesDocuments = nullptr;

// The row's percentage: a part of the whole × 100, 0 without a whole.
double TdBPercent(double part, double whole) {
    return whole != 0.0 ? part * 100.0 / whole : 0.0;
}

}  // namespace

// ---- Sales documents ----

void QLRUserSalesDocuments::ShowDocuments(QLRUserPreferences&, std::int16_t, bool, bool, bool, std::uint16_t,
                                          std::uint16_t) {}

QLRUserSalesDocuments& GetUserSalesDocuments() {
    return gSalesDocuments != nullptr ? *gSalesDocuments : gDefaultSalesDocuments;
}

// The pointer is kept but not owned: the caller must keep the object alive until it sets another
// one. Null brings the default back.
void SetUserSalesDocuments(QLRUserSalesDocuments* documents) {
    gSalesDocuments = documents;
}

// ---- Table ----

QLRUserTdBTable::QLRUserTdBTable(QLRUserPreferences& group, QLRUserTdB& module) : mGroup(group), mModule(module) {
    SetBuffer(&mBuffer);
    group.AddListener(this);
    module.AddListener(this);
    // The group may have no totals object. The table subscribes only to one that exists when the
    // table is built.
    if (QLRUserTotaux* totaux = module.GetTotaux())
        totaux->AddListener(this);
}

QLRUserTdBTable::~QLRUserTdBTable() = default;

void QLRUserTdBTable::GetDefaultFormat(std::int16_t& decimals, bool& grouping) {
    decimals = mGroup.GetResultDecimals();
    grouping = mGroup.GetMilliers();
}

// Loads all that the cells will read, so ComputeCell() makes no request of its own. Slot 0 is the
// current period, slots 1 and 2 the same months one and two years back.
void QLRUserTdBTable::BeginCompute() {
    CPTable::BeginCompute();
    QLRUserTotaux* totaux = mModule.GetTotaux();
    if (totaux == nullptr)
        return;
    std::uint16_t m1 = 0;
    std::uint16_t y1 = 0;
    std::uint16_t m2 = 0;
    std::uint16_t y2 = 0;
    mModule.GetPeriod().GetStartMonth(m1, y1);
    mModule.GetPeriod().GetEndMonth(m2, y2);
    // Modes 3 and 4 both load three years, although mode 3 displays only two lines.
    const int years = mModule.GetDisplayMode() >= 3 ? 3 : 1;
    for (int back = 0; back < 3; ++back) {
        // All three slots are emptied, even those not reloaded, so that no figures from an earlier
        // mode remain.
        mItems[back].RemoveAll();
        mTotals[back] = TdBTotalItem();
        // Both ends move by the same number of years, so the period keeps its months: with y1 at
        // 2020, slot 2 starts in 2018. The subtraction is done in int, hence the casts.
        if (back < years)
            totaux->GetTdBTotals(m1, static_cast<std::uint16_t>(y1 - back), m2, static_cast<std::uint16_t>(y2 - back),
                                 mItems[back], mTotals[back]);
    }
}

// In modes 3 and 4 the line selects the year. In the other modes every line reads slot 0, so the
// count line of mode 2 uses the same items as the amount line.
const CPArray_T<TdBTotalItem>& QLRUserTdBTable::LineItems(std::int16_t line) const {
    return mModule.GetDisplayMode() >= 3 && line >= 1 && line <= 3 ? mItems[line - 1] : mItems[0];
}

const TdBTotalItem& QLRUserTdBTable::LineTotal(std::int16_t line) const {
    return mModule.GetDisplayMode() >= 3 && line >= 1 && line <= 3 ? mTotals[line - 1] : mTotals[0];
}

// Serves a single month and the whole period alike, since both are TdBTotalItem. The count flag
// changes only the sales rows; the others return amounts whatever it says.
double QLRUserTdBTable::RowValue(std::int16_t row, const TdBTotalItem& item, bool count) {
    const bool prevu = mModule.GetShowPrevu();
    const bool engage = mModule.GetShowEngage();
    const bool pointe = mModule.GetShowPointe();
    const auto byStatus = [&](const ExtMontantSet& cell) {
        return (prevu ? cell.TotalPrevu() : 0.0) + (engage ? cell.TotalEngage() : 0.0) +
               (pointe ? cell.TotalPointe() : 0.0);
    };
    // Outstanding amounts leave out pointe even when that status is shown. With only pointe shown,
    // these rows are therefore 0.
    const auto outstanding = [&](const ExtMontantSet& cell) {
        return (prevu ? cell.TotalPrevu() : 0.0) + (engage ? cell.TotalEngage() : 0.0);
    };
    switch (row) {
    case trow::kRecettes:
        return byStatus(item.recettes);
    case trow::kDepenses:
        return byStatus(item.depenses);
    case trow::kEpargne:
        return byStatus(item.epargne);
    case trow::kSuivi:
        return item.categories.GetTotal();
    case trow::kClients:
        return byStatus(item.clients);
    case trow::kFournisseurs:
        return byStatus(item.fournisseurs);
    case trow::kAssocies:
        return byStatus(item.associes);
    case trow::kAutresTiers:
        return byStatus(item.autresTiers);
    case trow::kTousTiers:
        return byStatus(item.tiers);
    case trow::kEncoursClients:
        return outstanding(item.clients);
    case trow::kEncoursFournisseurs:
        return outstanding(item.fournisseurs);
    case trow::kDifferenceEncours:
        // Clients less suppliers: 500 outstanding against 300 gives 200, and a negative result
        // means more is owed to suppliers.
        return outstanding(item.clients) - outstanding(item.fournisseurs);
    case trow::kChiffreAffaires:
        return count ? static_cast<double>(item.factures) : item.facturesHT;
    case trow::kDevis:
        return count ? static_cast<double>(item.devis) : item.devisHT;
    case trow::kDevisConclus:
        // A percentage on both lines, not a count: the first compares numbers and drops the
        // decimals, the second compares amounts and keeps them. With 3 concluded out of 8, the
        // count line gives 37 and not 37.5.
        return count ? std::trunc(TdBPercent(static_cast<double>(item.devisConclus), static_cast<double>(item.devis)))
                     : TdBPercent(item.devisConclusHT, item.devisHT);
    case trow::kEncoursFactures:
        return count ? static_cast<double>(item.impayees) : item.impayeesSolde;
    case trow::kFacturesEchues:
        return count ? static_cast<double>(item.enRetard) : item.enRetardSolde;
    default:
        return 0.0;
    }
}

// Columns 1 to the number of months are the months, the next is the total and the one after it the
// average. The count line, the cumulative row, the months and the last two columns are handled in
// that order.
double QLRUserTdBTable::ComputeCell(std::int16_t row, std::int16_t column, std::int16_t line, RGBColor&,
                                    std::uint8_t&, std::uint8_t&) {
    const std::uint16_t mode = mModule.GetDisplayMode();
    const bool countLine = mode == 2 && line == 2;
    // Only the sales rows have counts. The test relies on kChiffreAffaires being the first of
    // them.
    if (countLine && row < trow::kChiffreAffaires)
        return 0.0;
    const CPArray_T<TdBTotalItem>& items = LineItems(line);
    const std::int32_t months = mModule.GetPeriod().CountMonths();
    if (row == trow::kSuiviCumule) {
        // From the period's first month to this one; nothing past the months.
        if (column > months)
            return 0.0;
        // Rebuilt from the first month for each cell, so it does not depend on the order in which
        // cells are computed. Monthly values of 10, -4 and 7 give 10, 6 and 13.
        double sum = 0.0;
        TdBTotalItem item;
        // Items are numbered from 1. The second limit stops the sum at the last loaded item when
        // fewer items than months are present.
        for (std::int32_t c = 1; c <= column && c <= static_cast<std::int32_t>(items.GetCount()); ++c) {
            items.GetItem(static_cast<std::uint32_t>(c), item);
            sum += RowValue(trow::kSuivi, item, false);
        }
        return sum;
    }
    if (column <= months) {
        // With no totals object the arrays can be shorter than the period, and the missing months
        // read as 0.
        if (column < 1 || column > static_cast<std::int32_t>(items.GetCount()))
            return 0.0;
        TdBTotalItem item;
        items.GetItem(static_cast<std::uint32_t>(column), item);
        return RowValue(row, item, countLine);
    }
    // Taken from the period's own totals and not by adding the months, which matters for
    // percentages. Months with 1 of 2 and 1 of 8 give 50 and 12.5, but the period is 2 of 10, or
    // 20.
    const double total = RowValue(row, LineTotal(line), countLine);
    // "Moyenne": the total over the months.
    return column == months + 1 ? total : total / std::max<std::int32_t>(months, 1);
}

// When years are compared, the colour tells the years apart and the sign is not shown by it.
// Otherwise the sign decides, with zero as positive.
void QLRUserTdBTable::LineColor(std::int16_t line, double value, RGBColor& color) {
    if (mModule.GetDisplayMode() >= 3) {
        if (line >= 1 && line <= 3)
            mGroup.GetColor(kTdBPeriodColors[line - 1], color, nullptr);
        return;
    }
    mGroup.GetColor(value >= 0.0 ? kTdBPositive : kTdBNegative, color, nullptr);
}

double QLRUserTdBTable::GetCellValue(std::int16_t row, std::int16_t column, std::int16_t line, RGBColor& color,
                                     std::uint8_t& style, std::uint8_t& justification) {
    const double value = CPTable::GetCellValue(row, column, line, color, style, justification);
    // Bold covers the total and average columns as well as the rows marked as totals. The range
    // test comes before the lookup because the row is used as an index.
    if (column > mModule.GetPeriod().CountMonths() || (row >= 1 && row <= trow::kCount && kTdBRows[row - 1].total))
        style = cp_table_style::kBold;
    LineColor(line, value, color);
    return value;
}

void QLRUserTdBTable::GetValueTitle(std::int16_t line, StringPtr text, RGBColor& color) {
    // Indexed by mode - 1 and line - 1; 0 means the line has no title. Modes 3 and 4 share their
    // first two titles.
    static constexpr std::int16_t kTitles[4][3] = {{1, 0, 0}, {1, 72, 0}, {56, 58, 0}, {56, 58, 60}};
    const std::uint16_t mode = mModule.GetDisplayMode();
    const std::int16_t item = mode >= 1 && mode <= 4 && line >= 1 && line <= 3 ? kTitles[mode - 1][line - 1] : 0;
    // A zero length byte empties the Pascal string, so a line without a title does not keep the
    // caller's old text.
    text[0] = 0;
    if (item != 0)
        CPPString::FromStringList(kTdBLineTitles, item).CopyTo(text);
    color = RGBColor{0, 0, 0};
    if (mode >= 3 && line >= 1 && line <= 3)
        mGroup.GetColor(kTdBPeriodColors[line - 1], color, nullptr);
}

unsigned char QLRUserTdBTable::GetCellFlag(std::int16_t line, RGBColor& color) {
    // Same layout as the titles: the amount and count lines of mode 2, then the current year and
    // the years back in modes 3 and 4.
    static constexpr unsigned char kMarks[4][3] = {{' ', ' ', ' '}, {'M', 'Q', ' '}, {'N', '1', ' '}, {'N', '1', '2'}};
    const std::uint16_t mode = mModule.GetDisplayMode();
    color = RGBColor{0, 0, 0};
    if (mode < 1 || mode > 4 || line < 1 || line > 3)
        return ' ';
    if (mode >= 3)
        mGroup.GetColor(kTdBPeriodColors[line - 1], color, nullptr);
    return kMarks[mode - 1][line - 1];
}

// Prevu is 1, engage 2 and pointe 4, so showing prevu and pointe gives 5. The detail filters then
// list the same statuses that the cells add up.
std::uint16_t QLRUserTdBTable::StatusMask() {
    return static_cast<std::uint16_t>((mModule.GetShowPrevu() ? 1 : 0) | (mModule.GetShowEngage() ? 2 : 0) |
                                      (mModule.GetShowPointe() ? 4 : 0));
}

// Gives a new filter for the rows built from operations. Sales rows give none: they open documents
// directly, and only when asked to open.
void* QLRUserTdBTable::GetCellObject(std::int16_t row, std::int16_t column, std::int16_t line, bool open) {
    if (row < 1 || row > trow::kCount)
        return nullptr;
    // This row subtracts one row from another, so no single filter matches it.
    if (row == trow::kDifferenceEncours) {
        Beep();
        return nullptr;
    }
    // The period of the line: one or two years back in modes 3 and 4.
    CPMonthPeriod period = mModule.GetPeriod();
    if (mModule.GetDisplayMode() >= 3 && line >= 2 && line <= 3) {
        const std::int32_t back = -12 * (line - 1);
        period = CPMonthPeriod(AddPeriodToDate(period.GetStartDate(), back, period_unit::kMonths),
                               AddPeriodToDate(period.GetEndDate(), back, period_unit::kMonths));
    }
    std::uint16_t m1 = 0;
    std::uint16_t y1 = 0;
    std::uint16_t m2 = 0;
    std::uint16_t y2 = 0;
    period.GetStartMonth(m1, y1);
    period.GetEndMonth(m2, y2);
    // The total and average columns are not months; where they have a detail, it covers the whole
    // period.
    const bool monthColumn = column >= 1 && column <= period.CountMonths();
    std::uint16_t month = 0;
    std::uint16_t year = 0;
    if (monthColumn)
        qlr_analysis::ColumnMonth(period, column, month, year);
    const TdBRow& kind = kTdBRows[row - 1];
    std::uint16_t mask = StatusMask();
    QLRDetailFilter* filter = nullptr;
    // The row comparisons in this chain rely on the order of qlr_tdb_row: categories, the
    // cumulative row, third parties, then sales.
    if (row <= trow::kSuivi) {
        if (monthColumn)
            filter = new QLRUserBilanCatsMonthDetailFilter(mGroup, true, mask, 2, kind.categoryType, month, year, 0);
        else
            filter = new QLRUserBilanCatsMonthsDetailFilter(mGroup, true, mask, 2, m1, y1, m2, y2, kind.categoryType, 0);
    } else if (row == trow::kSuiviCumule) {
        // The detail runs from the period's first month to the clicked one, as the cell's sum
        // does. The columns after the months hold 0 in this row, so they get no filter.
        if (monthColumn)
            filter = new QLRUserBilanCatsMonthsDetailFilter(mGroup, true, mask, 2, m1, y1, month, year, 0, 0);
    } else if (row <= trow::kEncoursFournisseurs) {
        // Clears the pointe bit so that the list agrees with the outstanding amount in the cell: 7
        // becomes 3, and 4 becomes 0.
        if (row >= trow::kEncoursClients)
            mask &= 3;
        // The dashboard's accounts, the VAT part apart, amounts with VAT.
        QLRTiersDetailOptions options;
        options.moduleNumber = kTdBComptes;
        options.vatApart = true;
        options.mask = mask;
        if (monthColumn)
            filter = new QLRUserTiersAllTiersMonthDetailFilter(mGroup, options, kind.tiersKind, month, year);
        else
            filter = new QLRUserTiersAllTiersMonthsDetailFilter(mGroup, options, kind.tiersKind, m1, y1, m2, y2);
    } else if (open && monthColumn) {
        // The flag from the row's table entry is spread over three booleans, of which at most one
        // is true. The month is that of the line's period, already shifted for earlier years.
        mModule.OpenSalesDocuments(kind.salesKind, kind.salesFlag == 1, kind.salesFlag == 2, kind.salesFlag == 3,
                                   month, year);
    }
    // Null when the row or column has no filter. The variable already has the type
    // QLRDetailFilter, so the void pointer holds the address of that base.
    return filter;
}

// A reset of the totals only invalidates the table, while messages announcing new totals recompute
// it. The sender is checked for the module's messages but not for those of the totals.
void QLRUserTdBTable::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void*) {
    if (kind == qlr_toto_message::kKind) {
        if (number == qlr_toto_message::kReset)
            InvalidateAndBroadcast();
        else if (number == qlr_toto_message::kRecomputed || number == qlr_toto_message::kAccountAdded ||
                 number == qlr_toto_message::kTdBChanged)
            RecomputeAndBroadcast();
    } else if (kind == qlr_module_message::kKind && &broadcaster == static_cast<CPBroadcaster*>(&mModule) &&
               (number == qlr_module_message::kDeviseChanged || number == qlr_module_message::kShowStatusChanged)) {
        RecomputeAndBroadcast();
    }
}

// ---- Headers ----

QLRUserTdBRows::QLRUserTdBRows(CPTable& table, QLRUserTdB& module) : CPTableHeader(table, true), mModule(module) {}

void QLRUserTdBRows::GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor& color) {
    if (entry < 1 || entry > trow::kCount) {
        CPTableHeader::GetEntryName(entry, text, style, color);
        return;
    }
    CPPString::FromStringList(kTdBRowTitles, entry).CopyTo(text);
    style = kTdBRows[entry - 1].total ? cp_table_style::kBold : 0;
}

// The entry named is the last one of its group, so 5 marks the division before row 6.
bool QLRUserTdBRows::IsDividerEntry(std::int16_t entry) {
    // A group starts at rows 6, 11, 14 and 17.
    return entry == 5 || entry == 10 || entry == 13 || entry == 16;
}

QLRUserTdBColumns::QLRUserTdBColumns(CPTable& table, QLRUserTdB& module)
    : QLRMonthColumns(table, false), mModule(module) {}

std::int32_t QLRUserTdBColumns::CountMonths() {
    return mModule.GetPeriod().CountMonths();
}

std::int32_t QLRUserTdBColumns::CountShownExtras() {
    return mModule.GetShowMoyenne() ? 1 : 0;
}

void QLRUserTdBColumns::GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor& color) {
    const std::int32_t months = mModule.GetPeriod().CountMonths();
    if (entry >= 1 && entry <= months) {
        qlr_analysis::MonthColumnTitle(mModule.GetPeriod(), entry, text);
        return;
    }
    // Counted from the end of the months: 1 is the total and 2 the average. If the helper has no
    // title for the entry, the base class supplies it.
    if (!qlr_analysis::ObjectifColumnTitle(entry - months, true, text, style))
        CPTableHeader::GetEntryName(entry, text, style, color);
}

// ---- Module ----

QLRUserTdB::QLRUserTdB(QLRUserPreferences& group, bool main)
    : QLRUserModule(group, kModuleNumber, kModuleID), mMain(main), mPrefs([&] {
          // The preferences are read inside the initialiser because mPeriod is built from them.
          // Members are initialised in the order of their declaration, so mPrefs must stay
          // declared before mPeriod.
          QLRUserTdBPrefs prefs;
          group.GetTdBPrefs(prefs);
          // A stored mode outside 1 to 4 becomes 1, since the mode later selects a row in the
          // tables of titles and marks.
          if (prefs.displayMode < 1 || prefs.displayMode > 4)
              prefs.displayMode = 1;
          return prefs;
      }()),
      mPeriod(mPrefs.period.begin, mPrefs.period.end) {
    // The table comes before its headers, which refer to it. Its constructor already calls
    // GetTotaux() on this module, which needs only the base part that holds the group.
    mTable = std::make_unique<QLRUserTdBTable>(group, *this);
    mTopLeft = std::make_unique<QLRUserTdBTopLeft>(*mTable);
    mColumns = std::make_unique<QLRUserTdBColumns>(*mTable, *this);
    mRows = std::make_unique<QLRUserTdBRows>(*mTable, *this);
    if (main)
        group.SetKindModule(QLRUserPreferences::ModuleKind::kTdB, this);
}

QLRUserTdB::~QLRUserTdB() {
    QLRUserPreferences& group = GetUserPreferences();
    if (mMain) {
        // The period commands act on mPeriod and not on the preferences, so its dates are copied
        // back before the preferences are saved.
        mPrefs.period.begin = mPeriod.GetStartDate();
        mPrefs.period.end = mPeriod.GetEndDate();
        group.SetTdBPrefs(mPrefs);
        // Another module may have taken the slot since; it is cleared only when it still points
        // here.
        if (group.GetKindModule(QLRUserPreferences::ModuleKind::kTdB) == this)
            group.SetKindModule(QLRUserPreferences::ModuleKind::kTdB, nullptr);
    }
    // The headers go before the table they refer to.
    mRows.reset();
    mColumns.reset();
    mTopLeft.reset();
    mTable.reset();
}

// Asked from the group at each call and not kept here. The result can be null, so callers test it.
QLRUserTotaux* QLRUserTdB::GetTotaux() const {
    return GetUserPreferences().GetUserTotaux();
}

void QLRUserTdB::OpenModule(CPWindow* window) {
    Open(window);
    if (window == nullptr) {
        if (CPWindow* own = GetWindow()) {
            CPPString title = CPPString::FromStringList(kTdBWindowTitles, kTdBWindowTitle);
            Str255 name;
            GetUserGroupName(GetUserPreferences(), name);
            ReplaceParam(title.GetPtr(), 1, name);
            own->SetTitle(title.GetPtr());
            own->Show();
        }
    }
    // Applies the mode read from the preferences, which gives the view its line count and starts a
    // recompute.
    SetDisplayMode(mPrefs.displayMode);
}

// Modes 1, 2, 3 and 4 need 1, 2, 2 and 3 lines, and any other value falls back to mode 1.
// DisplayModeChanged() comes last, when the view and the table already follow the new mode.
void QLRUserTdB::SetDisplayMode(std::uint16_t mode) {
    mPrefs.displayMode = mode >= 1 && mode <= 4 ? mode : 1;
    if (mTableView != nullptr)
        mTableView->SetLineCount(mPrefs.displayMode == 1 ? 1 : (mPrefs.displayMode == 4 ? 3 : 2));
    mTable->RecomputeAndBroadcast();
    DisplayModeChanged();
}

void QLRUserTdB::SetShowMoyenne(bool on) {
    mPrefs.showMoyenne = on ? 1 : 0;
    // The average is a column of its own, so the table must learn that its header changed before
    // the cells are recomputed.
    mTable->HeaderChanged(mColumns.get());
    mTable->RecomputeAndBroadcast();
}

void QLRUserTdB::SetTableView(CPTableView* view) {
    mTableView = view;
}

void QLRUserTdB::OpenSalesDocuments(std::int16_t kind, bool first, bool second, bool third, std::uint16_t month,
                                    std::uint16_t year) {
    GetUserSalesDocuments().ShowDocuments(GetUserPreferences(), kind, first, second, third, month, year);
}

OSType QLRUserTdB::GetMenuDevise() {
    return ReadDeviseControl(GetDeviseControl());
}

void QLRUserTdB::SetMenuDevise(OSType code) {
    ShowDeviseInControl(GetDeviseControl(), code);
}

void QLRUserTdB::SetShowStatus(bool prevu, bool engage, bool pointe) {
    // Stored before the base call, because the message it sends makes the table read these choices
    // again.
    mPrefs.showPrevu = prevu ? 1 : 0;
    mPrefs.showEngage = engage ? 1 : 0;
    mPrefs.showPointe = pointe ? 1 : 0;
    // The table hears the module's 'MODU' 2 and recomputes.
    QLRModule::SetShowStatus(prevu, engage, pointe);
}

void QLRUserTdB::SetDevise(OSType code) {
    // The preference is set first, so that anything set off by the base call finds the new
    // currency there; the pop-up follows last.
    mPrefs.devise = code;
    QLRModule::SetDevise(code);
    SetMenuDevise(code);
}

void QLRUserTdB::GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) {
    qlr_analysis::CountPrintPages(mTableView, pageRect, across, down, acrossFirst);
}

void QLRUserTdB::PrintPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) {
    Str255 name;
    // The printed title is the group's name, so printing does not depend on the module having a
    // window.
    GetUserGroupName(GetUserPreferences(), name);
    qlr_analysis::PrintTablePage(*this, mTableView, document, page, env, pageRect, name);
}

// The module's own commands are tried first, then the period's, the table view's and finally the
// base class's. ProcessCommand() uses the same order, so a command is carried out by the level
// that validated it.
bool QLRUserTdB::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    static constexpr std::int32_t kModes[] = {tdbcmd::kModeAmount, tdbcmd::kModeCount, tdbcmd::kModeOneYear,
                                              tdbcmd::kModeTwoYears};
    // The position in the array gives the mode: the first command is mode 1 and the fourth is mode
    // 4.
    for (std::uint16_t mode = 1; mode <= 4; ++mode) {
        if (command == kModes[mode - 1]) {
            enabled = true;
            marked = GetDisplayMode() == mode;
            return true;
        }
    }
    if (command == tdbcmd::kShowMoyenne) {
        enabled = true;
        marked = GetShowMoyenne();
        return true;
    }
    if (command == tdbcmd::kDevise) {
        enabled = true;
        return true;
    }
    if (qlr_analysis::ValidatePeriodCommand(mPeriod, command, enabled, marked))
        return true;
    if (mTableView != nullptr && mTableView->ValidateCommand(command, enabled, marked))
        return true;
    return QLRUserModule::ValidateCommand(command, enabled, marked);
}

bool QLRUserTdB::ProcessCommand(std::int32_t command) {
    static constexpr std::int32_t kModes[] = {tdbcmd::kModeAmount, tdbcmd::kModeCount, tdbcmd::kModeOneYear,
                                              tdbcmd::kModeTwoYears};
    for (std::uint16_t mode = 1; mode <= 4; ++mode) {
        if (command == kModes[mode - 1]) {
            SetDisplayMode(mode);
            return true;
        }
    }
    if (command == tdbcmd::kShowMoyenne) {
        SetShowMoyenne(!GetShowMoyenne());
        return true;
    }
    if (command == tdbcmd::kDevise) {
        // The choice is already in the pop-up when the command arrives, so it is read back from
        // the control.
        SetDevise(GetMenuDevise());
        return true;
    }
    // A new period changes the month columns, so the callback announces the header first, then
    // recomputes, and calls PeriodChanged() once the table is up to date.
    if (qlr_analysis::ProcessPeriodCommand(mPeriod, command, [this](bool) {
            mTable->HeaderChanged(mColumns.get());
            mTable->RecomputeAndBroadcast();
            PeriodChanged();
        }))
        return true;
    if (mTableView != nullptr && mTableView->ProcessCommand(command))
        return true;
    return QLRUserModule::ProcessCommand(command);
}
