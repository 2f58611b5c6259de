/*
 * Builds a group's allocation table by month and the detail lists behind its cells. The totalizer
 * files operations and split lines under group allocations matched by name, PrepareRow asks it for
 * the figures of one row, and MakeCellDetail creates a filter meant to list the operations behind
 * a cell. The VAT setting in mPrefs is shared by all of these: the totalizer, the window title and
 * the filters must agree on it, so it is changed through SetTTC. Group settings are read and
 * written through the callbacks given to the base class.
 */
#include "app/group/analyses/QLRUserAffectations.h"

#include "app/account/analyses/QLRCompteBilan.h"
#include "app/account/analyses/table/QLRRecordCellDetails.h"
#include "app/group/analyses/QLRUserAnalysisDetailFilters.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/sets/CPResourceSet.h"

namespace {
constexpr std::int16_t kAffectationsTitle = 22;
// The totalizer counts the accounts of the balance.
constexpr std::uint8_t kBalanceAccounts = 5;
// Figures as counted; a detail lists its line's amounts.
constexpr QLRAnalysisShape kAffectationsShape{.layout = QLRAnalysisLayout::kMonthsWithObjectifs,
                                              .detailsByLine = true,
                                              .fewerMonthsIsOne = true};
constexpr std::int16_t kVATTitles = 375;
constexpr std::int16_t kWithoutVATItem = 48;
constexpr std::int16_t kWithVATItem = 50;
}  // namespace

QLRUserAffectationsTotaux::QLRUserAffectationsTotaux(QLRUserPreferences& group)
    : QLRUserModuleOperationTotalizer_T(group, kBalanceAccounts) {
    // Both resource methods below search the set given here, so it has to be in place before
    // operations are counted.
    SetResourceSet(group.GetAffectationsSet());
}

std::int16_t QLRUserAffectationsTotaux::GetOperationResource(QLRCompte& compte, const Operation& operation) {
    return GroupRecordNamedAs(GetResourceSet(), compte.GetAffectationsSet(),
                              static_cast<std::int16_t>(operation.affectation));
}

// The split line's own allocation decides, not that of the operation it belongs to, so one
// operation can be spread over several rows.
std::int16_t QLRUserAffectationsTotaux::GetSplitLineResource(QLRCompte& compte, const Operation&,
                                                             const SousOperation& split) {
    return GroupRecordNamedAs(GetResourceSet(), compte.GetAffectationsSet(),
                              static_cast<std::int16_t>(split.affectation));
}

QLRUserAffectationsRows::QLRUserAffectationsRows(CPTable& table, QLRUserPreferences& group,
                                                 CPResourceSet& affectations)
    : CPResourceTableHeader(table, affectations, true), mGroup(group) {}

void QLRUserAffectationsRows::GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style,
                                           RGBColor& color) {
    // The base sets the text, style and default colour first; the record's colour then overrides
    // it. In the reverse order the base could undo it.
    CPResourceTableHeader::GetEntryName(entry, text, style, color);
    const std::int16_t id = GetEntryID(entry);
    Affectation record;
    // An entry with id 0 has no record behind it, and a failed read leaves record unfilled; in
    // both cases the base's colour stays.
    if (id != 0 && GetSet().SafeGet(id, &record, sizeof record))
        mGroup.GetColor(static_cast<std::int16_t>(record.colorID), color, nullptr);
}

// ---- Module ----

QLRUserAffectations::QLRUserAffectations(QLRUserPreferences& group, bool registered)
    : QLRUserAnalysis_T(group, kModuleNumber, kModuleID, kAffectationsShape,
                        registered,
                        {[&group](QLRCompteAffectationsPrefs& prefs) { group.GetAffectationsPrefs(prefs); },
                         [&group](const QLRCompteAffectationsPrefs& prefs) { group.SetAffectationsPrefs(prefs); },
                         &QLRCompteAffectationsPrefs::showObjectifs}),
      mAffectations(group.GetAffectationsSet()),
      mTotaux(group),
      mRows(GetTable(), group, *group.GetAffectationsSet()) {
    using namespace qlr_toto_message;
    GetTable().FollowTotals(&mTotaux, {kRecomputed, kAccountBulk, kTotalizerCell});
    using namespace qlr_bilan_command;
    // These commands bear category names but are tied here to the allocation set, so editing,
    // renaming, merging and sorting act on allocations.
    GetAnalysis().SetRecordCommands({kEditCategorie, kRenameCategorie, kMergeCategories},
                                    {{kCategoriesPrefs, kSortCategories, mAffectations, false, true}});
    GetAnalysis().SetVATFlag(&mPrefs.display_ttc);
    // Counted as the settings say from the start: the cells' details follow the same setting.
    mPrefs.display_ttc = mPrefs.display_ttc != 0 ? 1 : 0;
    // The field was just reduced to 0 or 1, so a stored value such as 255 reads as 1 wherever the
    // flag is used.
    mTotaux.SetWithVAT(mPrefs.display_ttc != 0);
    // An unregistered analysis leaves the group's module of this kind as it was, so it can exist
    // beside a registered one.
    if (registered)
        group.SetKindModule(QLRUserPreferences::ModuleKind::kAffectations, this);
}

void QLRUserAffectations::OpenAnalysis(CPWindow* window) {
    OpenOn(window, kAffectationsTitle, 0);
    // Setting the mode to its own current value looks idle, but it applies the stored mode to the
    // window just opened.
    SetDisplayMode(GetDisplayMode());
    mTotaux.SetWithVAT(mPrefs.display_ttc != 0);
    UpdateTitle();
}

void QLRUserAffectations::UpdateTitle() {
    CPPString suffix = CPPString::FromCString(" - ");
    // With display_ttc at 1 the suffix is " - " followed by item 50 of the list; at 0 it is item
    // 48.
    suffix.Append(CPPString::FromStringList(kVATTitles, IsTTC() ? kWithVATItem : kWithoutVATItem).GetPtr());
    SetWindowTitle(kAffectationsTitle, suffix.GetPtr());
}

void QLRUserAffectations::SetTTC(bool flag) {
    // Stored before the title is updated, because UpdateTitle reads the flag back through IsTTC,
    // as does any cell detail made later.
    mPrefs.display_ttc = flag ? 1 : 0;
    mTotaux.SetWithVAT(flag);
    UpdateTitle();
}

void QLRUserAffectations::EditObjectif(std::int16_t affectation) {
    Affectation record;
    // The record goes in unfilled, along with a reference to a field inside it. The helper
    // therefore has to load the record before it uses the objective.
    EditRecordObjectif(*mAffectations, affectation, &record, sizeof record, record.objectif);
}

bool QLRUserAffectations::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    if (command == qlr_user_affectations_command::kSuiviAffectations) {
        enabled = true;
        marked = false;
        // Returning here keeps the base from changing the two flags just set.
        return false;
    }
    return QLRUserAnalysisModule::ValidateCommand(command, enabled, marked);
}

// ---- Row source ----

void QLRUserAffectations::PrepareRow(std::int16_t row, bool earlierYears, QLRAnalysisRow& prepared) {
    // Rows count from 1, and the rows after the last record get 0. With 12 allocations, row 12 is
    // the last one looked up, while rows 13 and 14, the total and the cumulated total, have no id.
    const std::int16_t affectation =
        row >= 1 && row <= mAffectations->CountResources() ? mAffectations->GetIDAt(row, true) : std::int16_t{0};
    // Beyond the records, the row has no allocation: nothing is read (the totalizer's 0 is what
    // the group has no record for).
    if (affectation != 0)
        prepared.Gather<QLRResTimeTotalItem>(
            GetPeriod(), earlierYears,
            [&](std::uint16_t, const QLRMonthRange& months, CPArray_T<QLRResTimeTotalItem>& items,
                ExtMontantSet& sum) {
                // Asks for the totals of one allocation over the range of months handed in; the
                // results go straight into the caller's items and sum.
                mTotaux.GetResTimeTotals(affectation, months.firstMonth, months.firstYear, months.lastMonth,
                                         months.lastYear, items, sum);
            });
    // Read separately from the amounts: if the record can't be read, prepared keeps the objective
    // it came with, and the figures gathered above still stand.
    Affectation record;
    if (affectation != 0 && mAffectations->SafeGet(affectation, &record, sizeof record))
        prepared.objectif = record.objectif;
}

// Four makers cover the cells: one allocation or all of them, over a single month or a range. A
// last callback edits the objective. The filter is allocated with new and handed to the caller as
// a bare pointer.
QLRDetailFilter* QLRUserAffectations::MakeCellDetail(const QLRAnalysisCellPlace& place, bool open) {
    const bool ttc = IsTTC();
    // Without VAT the VAT part is set apart and not counted; with it, it counts with the amount.
    const bool vatApart = !ttc;
    // Basis and vatApart move together: without VAT they are 0 and true, with VAT 2 and false.
    // Changing one alone would make a detail disagree with the figure in its cell.
    const std::uint8_t basis = ttc ? 2 : 0;
    const std::uint16_t mask = place.statusMask;
    const std::uint8_t side = place.side;
    QLRUserPreferences& group = GetUserPreferences();
    // The makers capture local variables by reference, so they are valid only while this call runs
    // and must not be kept for later.
    return MakeRecordCellDetail(
        place, *mAffectations, open,
        {[&](std::int16_t id, std::uint16_t month, std::uint16_t year) -> QLRDetailFilter* {
             return new QLRUserAffectationsAffectationMonthDetailFilter(group, vatApart, mask, side, basis, id, month,
                                                                        year);
         },
         [&](std::int16_t id, const QLRMonthRange& months) -> QLRDetailFilter* {
             return new QLRUserAffectationsAffectationMonthsDetailFilter(group, vatApart, mask, side, basis, id,
                                                                         months.firstMonth, months.firstYear,
                                                                         months.lastMonth, months.lastYear);
         },
         [&](std::uint16_t month, std::uint16_t year) -> QLRDetailFilter* {
             // No allocation id is passed here, which is what sets the total rows apart from the
             // filters for a single record above.
             return new QLRUserAffectationsMonthDetailFilter(group, vatApart, mask, side, basis, false, month, year);
         },
         [&](const QLRMonthRange& months) -> QLRDetailFilter* {
             return new QLRUserAffectationsMonthsDetailFilter(group, vatApart, mask, side, basis, false,
                                                              months.firstMonth, months.firstYear, months.lastMonth,
                                                              months.lastYear);
         },
         [this](std::int16_t id) { EditObjectif(id); }});
}
