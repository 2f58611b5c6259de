/*
 * Shows an account's category totals as a table, one row per category, and opens the operations
 * behind a cell. The constructor ties the table to the account and its totals. Open then attaches
 * the window, gives untyped categories a type and shows the stored mode. PrepareRow fills a row's
 * months and objective, and MakeCellDetail picks the filter for a cell. Both turn a row number
 * into a category through the same lookup in mCategories, so that they speak of the same record.
 */
#include "app/account/analyses/QLRCompteBilan.h"

#include "app/account/analyses/QLRAnalysisFrame.h"
#include "app/account/detail/QLRCompteDetailFilters.h"
#include "app/shell/QLRWindow.h"
#include "documents/account/QLRCompteTotaux.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/sets/CPResourceSet.h"

namespace {
// Amounts without VAT.
constexpr std::uint8_t kAmountBasis = 0;
}  // namespace

QLRCompteBilanRows::QLRCompteBilanRows(CPTable& table, CPResourceSet& categories)
    : CPResourceTableHeader(table, categories, true) {}

QLRCompteBilan::QLRCompteBilan(QLRCompte& compte, std::uint8_t kind, CPResourceSet& categories, bool registered)
    : QLRCompteAnalysis_T(compte, kModuleID, {QLRAnalysisLayout::kMonthsWithObjectifs, true, false}, registered,
                          {&QLRCompte::GetBilanPrefs, &QLRCompte::SetBilanPrefs, &QLRCompteBilanPrefs::showObjectifs}),
      mKind(kind),
      mCategories(&categories),
      mTotaux(compte.GetTotaux()),
      mRows(GetTable(), categories) {
    GetTable().Follow(&compte);
    // The totals belong to the account and not to this module, so the table only listens to them,
    // here for category changes alone.
    GetTable().FollowTotals(mTotaux, {qlr_toto_message::kCategoryChanged});
    using namespace qlr_bilan_command;
    GetAnalysis().SetRecordCommands({kEditCategorie, kRenameCategorie, kMergeCategories},
                                    {{kCategoriesPrefs, kSortCategories, mCategories, true, true}});
    // Kinds 0 to 3 take consecutive slots from kBilan, so kind 2 gets kBilan + 2; the slots must
    // stay in the order of the kinds. A higher kind or an unregistered module takes none.
    if (registered && mKind <= 3)
        compte.SetModuleSlot(static_cast<QLRCompte::ModuleSlot>(static_cast<int>(QLRCompte::ModuleSlot::kBilan) + mKind),
                             this);
}

void QLRCompteBilan::Open(CPWindow* window) {
    // AttachWindow takes the pointer by reference and replaces a null one, which is why the lines
    // below can use the window unchecked.
    const bool ownWindow = AttachWindow(window, 0);
    SetWindowTitle(*window, static_cast<std::int16_t>(5 + mKind));
    // The ids skip 2003, so they come from a table and not from adding the kind; the test on mKind
    // below keeps the index inside it.
    static constexpr std::int16_t kCurrentIds[] = {2000, 2001, 2002, 2004};
    if (auto* own = dynamic_cast<QLRWindow*>(window); own != nullptr && mKind <= 3)
        own->SetCurrentId(kCurrentIds[mKind]);
    if (ownWindow)
        window->Show();
    AssignCategoryTypes();
    SetDisplayMode(GetDisplayMode());
}

void QLRCompteBilan::AssignCategoryTypes() {
    // Without totals the categories keep the types they have.
    if (QLRTotaux* totaux = GetCompte().GetTotaux())
        qlr_analysis::ClassifyUntypedCategories(*mCategories, *totaux);
}

OSType QLRCompteBilan::GetModuleKind() {
    static constexpr OSType kKinds[] = {FourCC("eBil"), FourCC("eBiD"), FourCC("eBiR"), FourCC("eBiE")};
    return mKind <= 3 ? kKinds[mKind] : kKinds[0];
}

bool QLRCompteBilan::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    using qlr_bilan_command::kSuiviGeneral;
    if (command == kSuiviGeneral || (command >= kSuiviGeneral + 12 && command <= kSuiviGeneral + 14)) {
        // Kind 0 owns 1104 itself; the others start at 1116, so kind 2 gives 1104 + 11 + 2 = 1117.
        const std::int32_t own = mKind == 0 ? kSuiviGeneral : kSuiviGeneral + 11 + mKind;
        enabled = command == own;
        // Not handled: the display marks it.
        return false;
    }
    return QLRCompteAnalysisModule::ValidateCommand(command, enabled, marked);
}

void QLRCompteBilan::EditObjectif(std::int16_t categorie) {
    Categorie record(Categorie::kExpense);
    // The last reference points inside the record passed before it, so the new objective lands in
    // the full record that is written back.
    EditRecordObjectif(*mCategories, categorie, &record, sizeof record, record.objectif, true);
}

// ---- Row source ----

void QLRCompteBilan::PrepareRow(std::int16_t row, bool earlierYears, QLRAnalysisRow& prepared) {
    // A row outside the set has no record: with 12 categories, row 13 gives id 0, and no objective
    // is read for it below.
    const std::int16_t categorie =
        row >= 1 && row <= mCategories->CountResources() ? mCategories->GetIDAt(row, true) : std::int16_t{0};
    prepared.GatherMonths(GetPeriod(), earlierYears, mTotaux, &QLRTotaux::GetCategoryTotals, categorie);
    Categorie record(Categorie::kExpense);
    if (categorie != 0 && mCategories->SafeGet(categorie, &record, sizeof record))
        prepared.objectif = record.objectif;
}

QLRDetailFilter* QLRCompteBilan::MakeCellDetail(const QLRAnalysisCellPlace& place, bool open) {
    using Place = QLRAnalysisCellPlace;
    const QLRMonthRange& period = place.period;
    const bool month = place.columnKind == Place::Column::kData;
    // The average is made from the same operations as the total, so both columns open the same
    // filter.
    const bool wholePeriod = place.columnKind == Place::Column::kTotal || place.columnKind == Place::Column::kMoyenne;
    if (place.rowKind == Place::Row::kRecord) {
        const std::int16_t categorie = mCategories->GetIDAt(place.row, true);
        if (month)
            return new QLRCompteBilanCatMonthDetailFilter(*this, true, place.statusMask, place.side, categorie,
                                                          place.month, place.year, kAmountBasis);
        if (wholePeriod)
            return new QLRCompteBilanCatMonthsDetailFilter(*this, true, place.statusMask, place.side, period.firstMonth,
                                                           period.firstYear, period.lastMonth, period.lastYear,
                                                           categorie, kAmountBasis);
        // An objective has no operations behind it. Opening the cell edits the figure, merely
        // selecting it does nothing, and both return null.
        if (place.columnKind == Place::Column::kObjectif && open)
            EditObjectif(categorie);
        return nullptr;
    }
    if (place.rowKind == Place::Row::kTotal && month)
        return new QLRCompteBilanCatsMonthDetailFilter(*this, true, place.statusMask, place.side, mKind, place.month,
                                                       place.year, kAmountBasis);
    // The whole period on the Total row, the months up to the column's on the Cumul row.
    const bool toColumn = place.rowKind == Place::Row::kCumul && month;
    // The column's year goes with its month, so a period may cross a new year: from November 2024
    // to February 2025, the Cumul cell of January 2025 opens November 2024 to January 2025.
    if ((place.rowKind == Place::Row::kTotal && wholePeriod) || toColumn)
        return new QLRCompteBilanCatsMonthsDetailFilter(
            *this, true, place.statusMask, place.side, period.firstMonth, period.firstYear,
            toColumn ? place.month : period.lastMonth, toColumn ? place.year : period.lastYear, mKind, kAmountBasis);
    // The remaining cells, such as an objective on the Total row or the period columns of the
    // Cumul row, have no detail.
    return nullptr;
}
