/*
 * Computes and labels an account's figures by allocation and month, with one row after the records
 * for what has no allocation, carried as id 0. A row number becomes an allocation id, PrepareRow
 * asks the totalizer for that id's months, and MakeCellDetail turns the same row and a column into
 * a filter listing the operations behind the cell. The VAT setting is shared: mPrefs.display_ttc
 * decides the title and the details, while mTotaux holds its own flag, so both must change
 * together, as SetTTC does.
 */
#include "app/account/analyses/QLRCompteAffectations.h"

#include "app/account/analyses/QLRAnalysisFrame.h"
#include "app/account/analyses/QLRCompteBilan.h"
#include "app/account/detail/QLRCompteListDetailFilters.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/sets/CPResourceSet.h"

namespace {
// The string lists of the window's title and of "Non défini".
enum AffectationsList : std::int16_t { kAffExtraTitles = 375, kAffWindowTitles = 360, kUndefinedTitles = 272 };
}  // namespace

QLRCompteAffectationsTotaux::QLRCompteAffectationsTotaux(QLRCompte& compte) : QLRCompteOperationTotalizer_T(compte) {
    SetResourceSet(compte.GetAffectationsSet());
}

QLRCompteAffectationsRows::QLRCompteAffectationsRows(CPTable& table, CPResourceSet& affectations)
    : CPResourceTableHeader(table, affectations, true) {}

void QLRCompteAffectationsRows::GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style,
                                             RGBColor& color) {
    // The extra entry comes right after the records: with 5 allocations, entry 6 gets the "Non
    // défini" text here and other entries go to the base class. CountExtraEntries returns 1 to
    // match.
    if (entry == GetSet().CountResources() + 1) {
        CopyPString(text, CPPString::FromStringList(kUndefinedTitles, 2).GetPtr(), 255);
        return;
    }
    CPResourceTableHeader::GetEntryName(entry, text, style, color);
}

// ---- Module ----

QLRCompteAffectations::QLRCompteAffectations(QLRCompte& compte, bool registered)
    : QLRCompteAnalysis_T(compte, kModuleID, {QLRAnalysisLayout::kMonthsWithObjectifs, false, false}, registered,
                          {&QLRCompte::GetAffectationsPrefs, &QLRCompte::SetAffectationsPrefs,
                           &QLRCompteAffectationsPrefs::showObjectifs}),
      mAffectations(compte.GetAffectationsSet()),
      mTotaux(compte),
      mRows(GetTable(), *compte.GetAffectationsSet()) {
    using namespace qlr_toto_message;
    // The table is tied to the totalizer's messages here, so new totals reach the cells without
    // this module passing them on.
    GetTable().FollowTotals(&mTotaux, {kRecomputed, kAccountBulk, kTotalizerCell});
    using namespace qlr_bilan_command;
    // "Non défini" is past the records: the commands take the first selected row that is one.
    GetAnalysis().SetRecordCommands({kEditCategorie, kRenameCategorie, kMergeCategories, true},
                                    {{kCategoriesPrefs, kSortCategories, mAffectations, false, true}});
    GetAnalysis().SetVATFlag(&mPrefs.display_ttc);
    // Counted as the settings say from the start: the cells' details follow the same setting.
    mPrefs.display_ttc = mPrefs.display_ttc != 0 ? 1 : 0;
    // Any non-zero stored value means with VAT: a stored 3 has just become 1 and gives true here.
    mTotaux.SetWithVAT(mPrefs.display_ttc != 0);
    if (registered)
        compte.SetModuleSlot(QLRCompte::ModuleSlot::kAffectations, this);
}

// AttachWindow takes the pointer by reference, so a null window can be replaced by the one it
// makes, and Show below then acts on that one. A window supplied by the caller is not shown here.
void QLRCompteAffectations::Open(CPWindow* window) {
    const bool ownWindow = AttachWindow(window, 0);
    // Setting the mode to its own value applies the stored mode now that a window is attached.
    SetDisplayMode(GetDisplayMode());
    mTotaux.SetWithVAT(mPrefs.display_ttc != 0);
    // The title is set before Show, so a window of its own appears already named.
    UpdateTitle();
    if (ownWindow)
        window->Show();
}

void QLRCompteAffectations::UpdateTitle() {
    CPWindow* window = GetWindow();
    // SetTTC may run before Open has attached a window; the title is then left until Open calls
    // this again.
    if (window == nullptr)
        return;
    CPPString title = CPPString::FromStringList(kAffWindowTitles, 9);
    Str255 name{};
    static_cast<QLRCompteServices&>(GetCompte()).GetName(name);
    // The account's name goes into the title's first parameter before the suffix is appended, so
    // only the list's own text is searched for it.
    ReplaceParam(title.GetPtr(), 1, name);
    title.Append(CPPString::FromCString(" - ").GetPtr());
    title.Append(CPPString::FromStringList(kAffExtraTitles, GetTTC() ? 50 : 48).GetPtr());
    window->SetTitle(title.GetPtr());
}

void QLRCompteAffectations::SetTTC(bool flag) {
    // The setting must be stored before UpdateTitle, which reads it back through GetTTC to choose
    // the suffix.
    mPrefs.display_ttc = flag ? 1 : 0;
    mTotaux.SetWithVAT(flag);
    UpdateTitle();
}

void QLRCompteAffectations::EditObjectif(std::int16_t affectation) {
    Affectation record;
    // The objective is passed as a reference into the same local record whose address and size are
    // given, so a change to it is a change to the whole record.
    EditRecordObjectif(*mAffectations, affectation, &record, sizeof record, record.objectif, false);
}

bool QLRCompteAffectations::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    if (command == qlr_affectations_command::kSuiviAffectations) {
        // Only enabled is set; marked stays as the caller passed it.
        enabled = true;
        return true;
    }
    return QLRCompteAnalysisModule::ValidateCommand(command, enabled, marked);
}

bool QLRCompteAffectations::ProcessCommand(std::int32_t command) {
    // The command is reported as handled without doing anything, so it never reaches the base
    // class.
    return command == qlr_affectations_command::kSuiviAffectations || QLRCompteAnalysisModule::ProcessCommand(command);
}

// ---- Row source ----

void QLRCompteAffectations::PrepareRow(std::int16_t row, bool earlierYears, QLRAnalysisRow& prepared) {
    // Rows count from 1, and a row outside the records gives id 0: with 3 allocations, rows 1 to 3
    // give their ids and row 4 gives 0, "Non défini".
    const std::int16_t affectation =
        row >= 1 && row <= mAffectations->CountResources() ? mAffectations->GetIDAt(row, true) : std::int16_t{0};
    // Gather chooses the month ranges and calls back for each one it needs; the callback only adds
    // the allocation to the request.
    prepared.Gather<QLRResTimeTotalItem>(
        GetPeriod(), earlierYears,
        [&](std::uint16_t, const QLRMonthRange& months, CPArray_T<QLRResTimeTotalItem>& items, ExtMontantSet& sum) {
            mTotaux.GetResTimeTotals(affectation, months.firstMonth, months.firstYear, months.lastMonth,
                                     months.lastYear, items, sum);
        });
    Affectation record;
    // Id 0 has no record, so prepared.objectif is left untouched for it, as it is when the record
    // cannot be read.
    if (affectation != 0 && mAffectations->SafeGet(affectation, &record, sizeof record))
        prepared.objectif = record.objectif;
}

// Returns a new filter for the caller to own, or null when the cell has no detail.
QLRDetailFilter* QLRCompteAffectations::MakeCellDetail(const QLRAnalysisCellPlace& place, bool open) {
    using Place = QLRAnalysisCellPlace;
    const QLRMonthRange& period = place.period;
    const bool ttc = GetTTC();
    // Without VAT the VAT part is set apart and not counted; with it, it counts with the amount.
    const bool vatApart = !ttc;
    // Goes with vatApart: with VAT the pair is false and 2, without it true and 0.
    const std::uint8_t basis = ttc ? 2 : 0;
    const std::uint16_t mask = place.statusMask;
    QLRCompte& compte = GetCompte();
    const bool month = place.columnKind == Place::Column::kData;
    // The average column opens the same list as the total, the whole period.
    const bool wholePeriod = place.columnKind == Place::Column::kTotal || place.columnKind == Place::Column::kMoyenne;
    // The allocations and "Non défini" (id 0).
    if (place.rowKind == Place::Row::kRecord) {
        const std::int16_t id =
            place.row <= mAffectations->CountResources() ? mAffectations->GetIDAt(place.row, true) : std::int16_t{0};
        if (month)
            return new QLRCompteAffectationsAffectationMonthDetailFilter(compte, vatApart, mask, place.side, basis, id,
                                                                         place.month, place.year);
        if (wholePeriod)
            return new QLRCompteAffectationsAffectationMonthsDetailFilter(compte, vatApart, mask, place.side, basis, id,
                                                                          period.firstMonth, period.firstYear,
                                                                          period.lastMonth, period.lastYear);
        // Editing is a side effect of opening the cell, and null is still returned because there
        // are no operations to list. "Non défini" is excluded, having no record to keep an
        // objective in.
        if (place.columnKind == Place::Column::kObjectif && id != 0 && open)
            EditObjectif(id);
        return nullptr;
    }
    if (place.rowKind == Place::Row::kTotal && month)
        return new QLRCompteAffectationsMonthDetailFilter(compte, vatApart, mask, place.side, basis, place.month,
                                                          place.year);
    // The whole period keeps the VAT apart: with VAT it then lists as lines of its own.
    if (place.rowKind == Place::Row::kTotal && wholePeriod)
        return new QLRCompteAffectationsMonthsDetailFilter(compte, true, mask, place.side, basis, period.firstMonth,
                                                           period.firstYear, period.lastMonth, period.lastYear);
    // The range runs from the period's start to the cell's month: for January to December, the
    // April cell lists January to April.
    if (place.rowKind == Place::Row::kCumul && month)
        return new QLRCompteAffectationsMonthsDetailFilter(compte, vatApart, mask, place.side, basis, period.firstMonth,
                                                           period.firstYear, place.month, place.year);
    return nullptr;
}
