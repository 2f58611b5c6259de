/*
 * Shows the group's categories month by month, as one of four balance kinds chosen by a number
 * from 0 to 3 that selects the window title, window id, module code and type of detail. The rows
 * come from the category set, the amounts from the group's totals, and a change announced by
 * either of these is followed through the analysis table. PrepareRow fills a row with its months
 * and objective, and MakeCellDetail turns a cell into the filter that lists its operations. The
 * display preferences go through the group's balance record at index 0, whichever the kind.
 */
#include "app/group/analyses/QLRUserBilan.h"

#include "app/account/analyses/QLRAnalysisFrame.h"
#include "app/account/analyses/table/QLRRecordCellDetails.h"
#include "app/account/detail/QLRUserDetailFilters.h"
#include "documents/group/QLRUserPreferences.h"
#include "documents/group/QLRUserTotaux.h"
#include "framework/storage/sets/CPResourceSet.h"

namespace {
// The VAT part is taken apart and the amounts counted without it.
constexpr bool kBilanVatApart = true;
constexpr std::uint8_t kBilanBasis = 0;
// Kinds 0 to 3: the window titles of string list 360 and the ids their positions are kept under.
constexpr std::int16_t kBilanTitles[] = {18, 19, 20, 21};
constexpr std::int16_t kBilanWindowIds[] = {2010, 2011, 2012, 2014};
// In a window of its own: the "Suivi" and "Édition" of the balances by month.
constexpr std::int32_t kBilanSuiviMenu = 5100;
constexpr std::int32_t kBilanEditMenu = 5101;
// Rounded to the group's decimals of results; a detail lists its line's amounts.
constexpr QLRAnalysisShape kBilanShape{.layout = QLRAnalysisLayout::kMonthsWithObjectifs,
                                       .rounded = true,
                                       .detailsByLine = true,
                                       .fewerMonthsIsOne = true};
}  // namespace

// The two lambdas capture the group by reference, so the group has to outlive this module. The
// category set is kept as a plain pointer and must stay alive as well.
QLRUserBilan::QLRUserBilan(QLRUserPreferences& group, std::uint8_t kind, CPResourceSet& categories, bool registered)
    : QLRUserAnalysis_T(group, kModuleNumber, kModuleID, kBilanShape,
                        registered,
                        {[&group](QLRCompteBilanPrefs& prefs) { group.GetBilanPrefs(prefs, 0); },
                         [&group](const QLRCompteBilanPrefs& prefs) { group.SetBilanPrefs(prefs, 0); },
                         &QLRCompteBilanPrefs::showObjectifs}),
      mKind(kind),
      mCategories(&categories),
      mTotaux(group.GetUserTotaux()),
      mRows(GetTable(), categories) {
    using namespace qlr_toto_message;
    GetTable().FollowTotals(mTotaux, {kRecomputed, kAccountAdded, kCategoryChanged});
    using namespace qlr_bilan_command;
    GetAnalysis().SetRecordCommands({kEditCategorie, kRenameCategorie, kMergeCategories},
                                    {{kCategoriesPrefs, kSortCategories, mCategories, true, true}});
    // The kind is added to kBilan, so the four balance values of ModuleKind must stay consecutive
    // and in kind order: kind 2 registers under kBilan + 2. A kind above 3 is left unregistered,
    // as the sum would fall on another module's entry.
    if (registered && mKind <= 3)
        group.SetKindModule(
            static_cast<QLRUserPreferences::ModuleKind>(static_cast<int>(QLRUserPreferences::ModuleKind::kBilan) + mKind),
            this);
}

void QLRUserBilan::OpenWindow(CPWindow* window) {
    // A kind above 3 borrows the title and window id of kind 0, which keeps both table lookups in
    // range. Kind 3 opens with title 21 and id 2014; the ids skip 2013, so they can't be computed
    // from the kind.
    const std::uint8_t kind = mKind <= 3 ? mKind : 0;
    if (window == nullptr)
        SetOwnWindowMenus(kBilanSuiviMenu, kBilanEditMenu);
    OpenOn(window, kBilanTitles[kind], kBilanWindowIds[kind]);
    ClassifyUntypedCategories();
    // Setting the mode to its own value applies it to the window just opened, once the categories
    // have their types.
    SetDisplayMode(GetDisplayMode());
}

void QLRUserBilan::ClassifyUntypedCategories() {
    if (mTotaux != nullptr)
        qlr_analysis::ClassifyUntypedCategories(*mCategories, *mTotaux);
}

OSType QLRUserBilan::GetModuleKind() {
    static constexpr OSType kKinds[] = {FourCC("eBil"), FourCC("eBiD"), FourCC("eBiR"), FourCC("eBiE")};
    // Unlike OpenWindow, a kind outside the table answers 0 here and doesn't pass for kind 0.
    return mKind <= 3 ? kKinds[mKind] : 0;
}

bool QLRUserBilan::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    using namespace qlr_user_bilan_command;
    if (command == kSuiviResultat || (command >= kSuiviDepenses && command <= kSuiviDepenses + 2)) {
        // Kind 0 owns 2012 and kinds 1 to 3 own 2017 to 2019: kind 2 gives 2017 + 2 - 1 = 2018. A
        // kind above 3 matches none of the four, so all of them are disabled.
        const std::int32_t own = mKind == 0 ? kSuiviResultat : kSuiviDepenses + mKind - 1;
        enabled = command == own;
        return false;
    }
    return QLRUserAnalysisModule::ValidateCommand(command, enabled, marked);
}

void QLRUserBilan::EditObjectif(std::int16_t categorie) {
    Categorie record(Categorie::kExpense);
    EditRecordObjectif(*mCategories, categorie, &record, sizeof record, record.objectif);
}

// ---- Row source ----

void QLRUserBilan::PrepareRow(std::int16_t row, bool earlierYears, QLRAnalysisRow& prepared) {
    // Rows count from 1. A row outside the set becomes category 0, which still gathers its months
    // below but gets no objective.
    const std::int16_t categorie =
        row >= 1 && row <= mCategories->CountResources() ? mCategories->GetIDAt(row, true) : std::int16_t{0};
    prepared.GatherMonths(GetPeriod(), earlierYears, static_cast<QLRTotaux*>(mTotaux), &QLRTotaux::GetCategoryTotals,
                          categorie);
    // The record is only a buffer for SafeGet; when the read fails, the prepared row keeps the
    // objective it came with.
    Categorie record(Categorie::kExpense);
    if (categorie != 0 && mCategories->SafeGet(categorie, &record, sizeof record))
        prepared.objectif = record.objectif;
}

QLRDetailFilter* QLRUserBilan::MakeCellDetail(const QLRAnalysisCellPlace& place, bool open) {
    QLRUserPreferences& group = GetUserPreferences();
    const std::uint16_t mask = place.statusMask;
    const std::uint8_t side = place.side;
    // The kind's type; every type for kind 0.
    const std::uint8_t type = mKind <= 3 ? mKind : 0;
    // The factories capture the locals above by reference, so they may be used only during this
    // call. Mind the argument order: the one-month filter for the categories takes the type before
    // the month, the period filter takes it after the last year.
    return MakeRecordCellDetail(
        place, *mCategories, open,
        {[&](std::int16_t id, std::uint16_t month, std::uint16_t year) -> QLRDetailFilter* {
             return new QLRUserBilanCatMonthDetailFilter(group, kBilanVatApart, mask, side, id, month, year,
                                                         kBilanBasis);
         },
         [&](std::int16_t id, const QLRMonthRange& months) -> QLRDetailFilter* {
             return new QLRUserBilanCatMonthsDetailFilter(group, kBilanVatApart, mask, side, id, months.firstMonth,
                                                          months.firstYear, months.lastMonth, months.lastYear,
                                                          kBilanBasis);
         },
         [&](std::uint16_t month, std::uint16_t year) -> QLRDetailFilter* {
             return new QLRUserBilanCatsMonthDetailFilter(group, kBilanVatApart, mask, side, type, month, year,
                                                          kBilanBasis);
         },
         [&](const QLRMonthRange& months) -> QLRDetailFilter* {
             return new QLRUserBilanCatsMonthsDetailFilter(group, kBilanVatApart, mask, side, months.firstMonth,
                                                           months.firstYear, months.lastMonth, months.lastYear, type,
                                                           kBilanBasis);
         },
         [this](std::int16_t id) { EditObjectif(id); }});
}
