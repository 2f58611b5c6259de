/*
 * Shows a group's sales month by month, with one row per article or per client, as amounts,
 * quantities or both, beside earlier years if wanted. The two tables share one class, and a kind
 * record supplies what differs: preferences, title, menu command and the query on the totals.
 * Settings go from the preferences into the analysis when a module is made, and the main module
 * writes them back when it is destroyed. In between, the analysis asks for rows, which are filled
 * from the group's totals, and opening a cell turns its place into a filter for the invoice list.
 */
#include "app/business/sales/QLRUserVentes.h"

#include "app/business/invoices/QLRUserFactures.h"
#include "app/group/analyses/QLRUserGroupSlot.h"
#include "documents/group/QLRUserPreferences.h"
#include "documents/group/QLRUserTotaux.h"
#include "framework/dialogs/CPNumberPrompt.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/sets/CPResourceSet.h"

#include <algorithm>

namespace {

using Content = QLRLineContent;
constexpr std::int16_t kVentesBySign = QLRAnalysisLine::kBySign;
// The sub-columns' titles (string list 640: "Montants", "Quantites", then by year).
constexpr std::int16_t kVentesTitles = 640;
// A cell of the table holds six amounts: a sales cell keeps its amount as a reconciled income and
// its quantity as a reconciled expense, so that the lines read them as income and expenses.
constexpr Content kAmounts = Content::kIncome;
constexpr Content kQuantities = Content::kExpense;
// "Afficher combien de mois ?": ten years at most.
constexpr std::int32_t kVentesMaxMonths = 120;

// Modes 1 to 7: amounts, quantities, both; amounts and quantities beside one year earlier; then
// beside one and two years earlier. The commands switch modes by the rules of ModeAfter.
const QLRAnalysisModes& VentesModes() {
    // Built at the first call, then shared by every sales module. A mode's number is its position
    // here, from 1, and that number is saved in the preferences and written out in ModeAfter and
    // ValidateCommand, so inserting or reordering entries would change what the saved modes show.
    static const QLRAnalysisModes modes(
        {
            {0, 1, {{kAmounts, 0, 1, ' ', 0, kVentesBySign}, {}, {}}},
            {0, 1, {{kQuantities, 0, 2, ' ', 0, kVentesBySign}, {}, {}}},
            {0, 2, {{kAmounts, 0, 1, 'M', 0, kVentesBySign}, {kQuantities, 0, 2, 'Q', 0, kVentesBySign}, {}}},
            {0, 2, {{kAmounts, 0, 3, 'N', 8, 8}, {kAmounts, 1, 5, '1', 9, 9}, {}}},
            {0, 2, {{kQuantities, 0, 4, 'N', 8, 8}, {kQuantities, 1, 6, '1', 9, 9}, {}}},
            {0, 3, {{kAmounts, 0, 3, 'N', 8, 8}, {kAmounts, 1, 5, '1', 9, 9}, {kAmounts, 2, 7, '2', 10, 10}}},
            {0,
             3,
             {{kQuantities, 0, 4, 'N', 8, 8}, {kQuantities, 1, 6, '1', 9, 9}, {kQuantities, 2, 8, '2', 10, 10}}},
        },
        kVentesTitles);
    return modes;
}

// The month columns, "Total", then "Moyenne" while averages are shown; the detail of a line looks
// as many years back as the line.
constexpr QLRAnalysisShape kVentesShape{.layout = QLRAnalysisLayout::kMonthsWithAverage,
                                        .detailsByLine = true,
                                        .fewerMonthsIsOne = false};

// What the analysis reads and writes of a sales record: its own fields, every status shown.
struct QLRVentesAnalysisSettings {
    OSType devise = 0;
    std::uint8_t showPrevu = 1;
    std::uint8_t showEngage = 1;
    std::uint8_t showPointe = 1;
    std::uint8_t showMoyenne = 0;
    std::uint16_t displayMode = 1;
    PeriodRec period;
};

// Copies only what the analysis handles. The three status flags keep their default of 1, and
// showCumul is left behind, which is why GetSettings starts from mSettings.
QLRVentesAnalysisSettings ForAnalysis(const QLRVentesSettings& settings) {
    QLRVentesAnalysisSettings shown;
    shown.devise = settings.devise;
    shown.showMoyenne = settings.showMoyenne;
    shown.displayMode = settings.displayMode;
    shown.period = settings.period;
    return shown;
}

// One bucket as a cell of the table.
struct QLRVentesCell {
    ExtMontantSet montant;
};

// Serves both preference records, which name these fields alike. A field added here must be added
// to WriteVentes too, or it would be read but not saved.
template <typename Prefs>
void ReadVentes(const Prefs& prefs, QLRVentesSettings& settings) {
    settings.period = prefs.period;
    settings.displayMode = prefs.displayMode;
    settings.showCumul = prefs.showCumul;
    settings.showMoyenne = prefs.showMoyenne;
    settings.devise = prefs.devise;
}

template <typename Prefs>
Prefs WriteVentes(const QLRVentesSettings& settings) {
    // Starts from a new record and not from the stored one, so a field that is not copied below
    // does not keep its stored value.
    Prefs prefs;
    prefs.period = settings.period;
    prefs.displayMode = settings.displayMode;
    prefs.showCumul = settings.showCumul;
    prefs.showMoyenne = settings.showMoyenne;
    prefs.devise = settings.devise;
    return prefs;
}

// The false is the byClient flag, which makes GetCellSelection put the row's ID in the filter's
// article. The last entry is a pointer to a member function, so PrepareRow can query the totals
// without knowing which table it fills. The ^1 in the title is replaced by the group's file name
// in Activate.
const QLRVentesKind kArticlesKind{
    QLRUserVentesParArticles::kModuleID,
    FourCC("eVpA"),
    qlr_ventes_command::kVentesParArticles,
    "^1 (Ventes par articles)",
    false,
    [](QLRUserPreferences& group, QLRVentesSettings& settings) {
        QLRUserVentesParArticlesPrefs prefs;
        group.GetVentesParArticlesPrefs(prefs);
        ReadVentes(prefs, settings);
    },
    [](QLRUserPreferences& group, const QLRVentesSettings& settings) {
        group.SetVentesParArticlesPrefs(WriteVentes<QLRUserVentesParArticlesPrefs>(settings));
    },
    &QLRUserTotaux::GetVentesParArticleRange};

// Same layout as the articles' record, with byClient true: the row's ID goes to the filter's
// client.
const QLRVentesKind kClientsKind{
    QLRUserVentesParClients::kModuleID,
    FourCC("eVpC"),
    qlr_ventes_command::kVentesParClients,
    "^1 (Ventes par clients)",
    true,
    [](QLRUserPreferences& group, QLRVentesSettings& settings) {
        QLRUserVentesParClientsPrefs prefs;
        group.GetVentesParClientsPrefs(prefs);
        ReadVentes(prefs, settings);
    },
    [](QLRUserPreferences& group, const QLRVentesSettings& settings) {
        group.SetVentesParClientsPrefs(WriteVentes<QLRUserVentesParClientsPrefs>(settings));
    },
    &QLRUserTotaux::GetVentesParClientRange};

}  // namespace

// The row set is kept by address, so it must outlive the module. The totals may be null, in which
// case PrepareRow leaves its rows as they are.
QLRUserVentes::QLRUserVentes(QLRUserPreferences& group, const QLRVentesKind& kind, CPResourceSet& rows, bool main)
    : QLRUserAnalysisModule(group, kModuleNumber, kind.moduleID, kVentesShape, VentesModes()),
      mKind(kind),
      mMain(main),
      mRowSet(&rows),
      mTotaux(group.GetUserTotaux()),
      mRows(GetTable(), rows) {
    using namespace qlr_toto_message;
    // Names the two messages of the totals that the table follows: a full recomputation and a
    // change in the sales.
    GetTable().FollowTotals(mTotaux, {kRecomputed, kVentesChanged});
    mKind.read(group, mSettings);
    // mSettings stays as read from the preferences, while the analysis works from this reduced
    // copy and holds the current values from then on.
    const QLRVentesAnalysisSettings shown = ForAnalysis(mSettings);
    GetAnalysis().ReadSettings(shown, &QLRVentesAnalysisSettings::showMoyenne);
}

QLRUserVentes::~QLRUserVentes() {
    // Only the main module saves, so closing a secondary one does not overwrite the group's
    // preferences. The analysis belongs to the base class and is still alive here, so GetSettings
    // can read from it.
    if (mMain)
        mKind.write(GetUserPreferences(), GetSettings());
}

// Takes the period, mode, averages flag and currency from the analysis as they now stand.
// showCumul, which the analysis does not carry, passes through from mSettings unchanged.
QLRVentesSettings QLRUserVentes::GetSettings() const {
    QLRVentesAnalysisSettings shown = ForAnalysis(mSettings);
    GetAnalysis().WriteSettings(shown, true, &QLRVentesAnalysisSettings::showMoyenne);
    QLRVentesSettings settings = mSettings;
    settings.period = shown.period;
    settings.displayMode = shown.displayMode;
    settings.showMoyenne = shown.showMoyenne;
    settings.devise = shown.devise;
    return settings;
}

void QLRUserVentes::Activate(CPWindow* window) {
    // With no window given, the module opens its own and titles it with the group's file name. A
    // window passed in by the caller keeps its title.
    const bool own = window == nullptr;
    OpenOn(window, 0, mKind.moduleID);
    if (CPWindow* shown = GetWindow(); own && shown != nullptr) {
        CPPString title = CPPString::FromCString(mKind.title);
        Str255 name{};
        GetUserPreferences().GetFileName(name);
        ReplaceParam(title.GetPtr(), 1, name);
        shown->SetTitle(title.GetPtr());
    }
    // Applies the current mode again now that the module has been opened on its window.
    SetDisplayMode(GetDisplayMode());
}

// Gives the mode a command leads to, or 0 when the command does not concern modes; ProcessCommand
// relies on that 0 to pass other commands on.
std::uint16_t QLRUserVentes::ModeAfter(std::int32_t command, std::uint16_t mode) {
    using namespace qlr_ventes_command;
    switch (command) {
    case kMontants:
    case kQuantites:
        // Outside mode 3, both commands swap amounts and quantities over the same years, whichever
        // of the two was chosen: mode 4 goes to 5 and mode 5 back to 4. From mode 3, which shows
        // both, the command itself decides between 1 and 2.
        switch (mode) {
        case 1:
            return 2;
        case 2:
            return 1;
        case 3:
            return command == kMontants ? 1 : 2;
        case 4:
            return 5;
        case 5:
            return 4;
        case 6:
            return 7;
        case 7:
            return 6;
        default:
            return 1;
        }
    case kMontantsQuantites:
        return 3;
    case kPeriodeN:
        return mode == 5 || mode == 7 ? 2 : 1;
    case kPeriodesN1:
        // The kind of figure is kept when the number of years changes: quantities in mode 2 or 7
        // lead to 5, while amounts in mode 1 or 6 lead to 4. Mode 3 shows both and goes to
        // amounts.
        return mode == 2 || mode == 7 ? 5 : 4;
    case kPeriodesN2:
        return mode == 2 || mode == 5 ? 7 : 6;
    default:
        return 0;
    }
}

// Returns true when the command is answered here, with its enabled and marked states filled in;
// the rest goes to the base class. Marks group the modes by what they show, so mode 4 marks both
// the amounts and the one-year comparison.
bool QLRUserVentes::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    using namespace qlr_ventes_command;
    const std::uint16_t mode = GetDisplayMode();
    const auto answer = [&](bool isEnabled, bool isMarked) {
        enabled = isEnabled;
        marked = isMarked;
        return true;
    };
    switch (command) {
    case kMontants:
        return answer(true, mode == 1 || mode == 4 || mode == 6);
    case kQuantites:
        return answer(true, mode == 2 || mode == 5 || mode == 7);
    case kMontantsQuantites:
        // Both figures together exist for a single year only, so the command is open from modes 1
        // and 2. In mode 3 it is marked but disabled.
        return answer(mode == 1 || mode == 2, mode == 3);
    case kPeriodeN:
        return answer(true, mode >= 1 && mode <= 3);
    case kPeriodesN1:
        return answer(true, mode == 4 || mode == 5);
    case kPeriodesN2:
        return answer(true, mode == 6 || mode == 7);
    default:
        break;
    }
    if (command == mKind.menuCommand)
        return answer(true, false);
    return QLRUserAnalysisModule::ValidateCommand(command, enabled, marked);
}

bool QLRUserVentes::ProcessCommand(std::int32_t command) {
    // The table's own menu command is shown as enabled by ValidateCommand but not carried out
    // here: false leaves it to the caller.
    if (command == mKind.menuCommand)
        return false;
    // A mode command counts as handled even when it is disabled. In mode 4, kMontantsQuantites
    // gives 3 here, ValidateCommand then reports it disabled, and the mode stays 4.
    if (const std::uint16_t mode = ModeAfter(command, GetDisplayMode()); mode != 0) {
        bool enabled = false;
        bool marked = false;
        if (ValidateCommand(command, enabled, marked) && enabled)
            SetDisplayMode(mode);
        return true;
    }
    if (command == qlr_period_command::kMonthCount) {
        // A local copy: cancelling leaves the analysis as it was, since the new length only takes
        // effect through SetPeriod. The prompt starts from the current number of months, and an
        // answer of 150 is cut to 120.
        CPMonthPeriod period = GetPeriod();
        std::int32_t count = period.CountMonths();
        // Fewer than one month is refused; more than ten years is ten years.
        if (!AskLongNumberRes(353, 57, count) || count < 1)
            return true;
        period.SetMonthCount(std::min(count, kVentesMaxMonths));
        GetAnalysis().SetPeriod(period);
        return true;
    }
    return QLRUserAnalysisModule::ProcessCommand(command);
}

void ShowGroupFactures(QLRUserPreferences& group, const QLRFacturesQuickFilter& filter) {
    // The cast gives null when the group has no invoice list module, and the request is then
    // dropped without a message. The article list comes through here as well.
    auto* factures =
        dynamic_cast<QLRUserFactures*>(group.GetKindModule(QLRUserPreferences::ModuleKind::kFactures));
    if (factures != nullptr)
        factures->SetQuickFilter(filter);
}

void QLRUserVentes::ShowFactures(const QLRFacturesQuickFilter& filter) {
    ShowGroupFactures(GetUserPreferences(), filter);
}

// ---- Row source ----

void QLRUserVentes::PrepareRow(std::int16_t row, bool earlierYears, QLRAnalysisRow& prepared) {
    // Rows count from 1. A row out of range gets ID 0, and the prepared row is then left
    // untouched.
    const std::int16_t id = row >= 1 && row <= mRowSet->CountResources() ? mRowSet->GetIDAt(row, true) : 0;
    if (id == 0 || mTotaux == nullptr)
        return;
    // Sized for the period's months, as the row's own cells are (emptied for each year).
    CPArray_T<VentesTotalItem> buckets(static_cast<std::uint32_t>(std::max<std::int32_t>(5, GetPeriod().CountMonths())));
    prepared.Gather<QLRVentesCell>(
        GetPeriod(), earlierYears,
        [&](std::uint16_t, const QLRMonthRange& months, CPArray_T<QLRVentesCell>& cells, ExtMontantSet& sum) {
            // The array is reused from one call to the next, so without this the months of the
            // previous year would be added again.
            buckets.RemoveAll();
            double amount = 0.0;
            double quantity = 0.0;
            (mTotaux->*mKind.range)(static_cast<std::uint32_t>(id), months.firstMonth, months.firstYear,
                                    months.lastMonth, months.lastYear, buckets, amount, quantity);
            for (std::uint32_t n = 1; n <= buckets.GetCount(); ++n) {
                VentesTotalItem bucket;
                buckets.GetItem(n, bucket);
                QLRVentesCell cell;
                // A month with 3 pieces sold for 150.00 becomes an income of 150.00 and an expense
                // of 3, which the amount and quantity sub-columns then read separately.
                cell.montant.recette.pointe = bucket.amount;
                cell.montant.depense.pointe = bucket.quantity;
                cells.AddItem(cell);
            }
            // The row's sum uses the totals returned by the same query and is not added up from
            // the cells.
            sum.recette.pointe = amount;
            sum.depense.pointe = quantity;
        });
}

// Turns a cell into the invoices behind it. False means the cell has no selection; the filter may
// already have been reset by then, so it is only to be used when the result is true.
bool QLRUserVentes::GetCellSelection(const QLRAnalysisCellPlace& place, QLRFacturesQuickFilter& filter) {
    using Place = QLRAnalysisCellPlace;
    const std::int16_t records = mRowSet->CountResources();
    // Rows that are not records, such as the cumulative one, need at least one record in the set
    // to select anything.
    if (place.row < 1 || (place.rowKind != Place::Row::kRecord && records < 1) || place.column < 1)
        return false;
    filter = QLRFacturesQuickFilter{};
    filter.kind = kInvoices;
    filter.byAccountingMonth = 1;
    const std::int16_t id = place.rowKind == Place::Row::kRecord ? mRowSet->GetIDAt(place.row, true) : 0;
    (mKind.byClient ? filter.client : filter.article) = id;
    const bool monthColumn = place.columnKind == Place::Column::kData;
    const bool periodColumn = place.columnKind == Place::Column::kTotal || place.columnKind == Place::Column::kMoyenne;
    if (monthColumn && place.rowKind != Place::Row::kCumul) {
        // One month: the end left at 0.
        filter.monthFrom = place.month;
        filter.yearFrom = place.year;
    } else if (monthColumn && place.rowKind == Place::Row::kCumul) {
        // A cumulative cell covers everything from the start of the period to its own month: with
        // a period starting in January 2024, the April 2024 column selects January to April.
        filter.monthFrom = place.period.firstMonth;
        filter.yearFrom = place.period.firstYear;
        filter.monthTo = place.month;
        filter.yearTo = place.year;
    } else if (periodColumn && place.rowKind == Place::Row::kRecord) {
        // The total and average columns of a record both select the whole period.
        filter.monthFrom = place.period.firstMonth;
        filter.yearFrom = place.period.firstYear;
        filter.monthTo = place.period.lastMonth;
        filter.yearTo = place.period.lastYear;
    } else {
        // Reached by the total and average columns of rows that are not records.
        return false;
    }
    return true;
}

// Sales have no operation detail, so the result is null in every case. Opening a cell shows its
// invoices in the invoice list as a side effect, and nothing happens when `open` is false.
QLRDetailFilter* QLRUserVentes::MakeCellDetail(const QLRAnalysisCellPlace& place, bool open) {
    QLRFacturesQuickFilter filter;
    if (open && GetCellSelection(place, filter))
        ShowFactures(filter);
    return nullptr;
}

// ---- The twins ----

QLRUserVentesParArticles::QLRUserVentesParArticles(QLRUserPreferences& group, bool main)
    : QLRUserVentes(group, kArticlesKind, *group.GetArticlesSet(), main) {
    // Only the main module takes the slot, so a secondary one does not replace it for
    // GetGroupModule.
    if (main)
        qlr_group_slot::GroupSlot<QLRUserVentesParArticles>(group) = this;
}

// The slot is left first; the base destructor then runs and saves the settings.
QLRUserVentesParArticles::~QLRUserVentesParArticles() {
    if (IsMain())
        qlr_group_slot::LeaveGroupSlot(GetUserPreferences(), this);
}

QLRUserVentesParArticles* QLRUserVentesParArticles::GetGroupModule(QLRUserPreferences& group) {
    return qlr_group_slot::GroupSlot<QLRUserVentesParArticles>(group);
}

// The client rows come from a set built over the group's third parties. It sits in a base class
// because QLRUserVentes keeps its address: a member would be built after that base and destroyed
// before it.
QLRVentesClientsPart::QLRVentesClientsPart(QLRUserPreferences& group) : mVentesClients(group.GetTiersSet()) {}

QLRUserVentesParClients::QLRUserVentesParClients(QLRUserPreferences& group, bool main)
    : QLRVentesClientsPart(group), QLRUserVentes(group, kClientsKind, mVentesClients, main) {
    if (main)
        qlr_group_slot::GroupSlot<QLRUserVentesParClients>(group) = this;
}

QLRUserVentesParClients::~QLRUserVentesParClients() {
    // Mirrors the constructor: a module that did not take the slot does not leave it.
    if (IsMain())
        qlr_group_slot::LeaveGroupSlot(GetUserPreferences(), this);
}

QLRUserVentesParClients* QLRUserVentesParClients::GetGroupModule(QLRUserPreferences& group) {
    return qlr_group_slot::GroupSlot<QLRUserVentesParClients>(group);
}

// The printed title is the group's file name alone. Setting the length byte to 0 makes the
// bracketed part an empty Pascal string.
void QLRUserVentes::GetPrintTitles(StringPtr title, StringPtr bracketed) {
    GetUserPreferences().GetFileName(title);
    bracketed[0] = 0;
}
