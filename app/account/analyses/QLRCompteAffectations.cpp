#include "app/account/analyses/QLRCompteAffectations.h"

#include "app/account/analyses/QLRAnalysisFrame.h"
#include "app/account/analyses/QLRCompteBilan.h"
#include "app/account/detail/QLRCompteListDetailFilters.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/sets/CPResourceSet.h"

namespace {

constexpr std::int16_t kAffExtraTitles = 375;
constexpr std::int16_t kAffWindowTitles = 360;
constexpr std::int16_t kUndefinedTitles = 272;
// Without VAT the VAT part is set apart and not counted; with it, it counts with the amount.
constexpr std::uint8_t kBasisHT = 0;
constexpr std::uint8_t kBasisTTC = 2;

}  // namespace

QLRCompteAffectationsTotaux::QLRCompteAffectationsTotaux(QLRCompte& compte) : QLRCompteOperationTotalizer_T(compte) {
    SetResourceSet(compte.GetAffectationsSet());
}

QLRCompteAffectationsRows::QLRCompteAffectationsRows(CPTable& table, CPResourceSet& affectations)
    : CPResourceTableHeader(table, affectations, true) {}

void QLRCompteAffectationsRows::GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style,
                                             RGBColor& color) {
    if (entry == GetSet().CountResources() + 1) {
        CopyPString(text, CPPString::FromStringList(kUndefinedTitles, 2).GetPtr(), 255);
        return;
    }
    CPResourceTableHeader::GetEntryName(entry, text, style, color);
}

// ---- Module ----

QLRCompteAffectations::QLRCompteAffectations(QLRCompte& compte, bool registered)
    : QLRCompteAnalysisModule(compte, kModuleID, QLRAnalysisLayout::kMonthsWithObjectifs),
      mRegistered(registered),
      mAffectations(compte.GetAffectationsSet()),
      mTotaux(compte),
      mRows(GetTable(), *compte.GetAffectationsSet()) {
    GetTable().Follow(&mTotaux);
    using namespace qlr_bilan_command;
    SetRecordCommands({kEditCategorie, kRenameCategorie, kMergeCategories},
                      {{kCategoriesPrefs, kSortCategories, mAffectations, false}});
    compte.GetAffectationsPrefs(mPrefs);
    GetAnalysis().ReadSettings(mPrefs);
    // Counted as the settings say from the start: the cells' details follow the same setting.
    mPrefs.display_ttc = mPrefs.display_ttc != 0 ? 1 : 0;
    mTotaux.SetWithVAT(mPrefs.display_ttc != 0);
    PeriodChanged();
    if (mRegistered)
        compte.SetModuleSlot(QLRCompte::ModuleSlot::kAffectations, this);
}

QLRCompteAffectations::~QLRCompteAffectations() {
    if (mRegistered) {
        QLRCompteAffectationsPrefs prefs = mPrefs;
        GetAnalysis().WriteSettings(prefs, true);
        GetCompte().SetAffectationsPrefs(prefs);
    }
}

void QLRCompteAffectations::GetPrefs(QLRCompteAffectationsPrefs& prefs) const {
    prefs = mPrefs;
    GetAnalysis().WriteSettings(prefs, false);
}

void QLRCompteAffectations::Open(CPWindow* window) {
    const bool ownWindow = AttachWindow(window, 0);
    SetDisplayMode(GetDisplayMode());
    mTotaux.SetWithVAT(mPrefs.display_ttc != 0);
    UpdateTitle();
    if (ownWindow)
        window->Show();
}

void QLRCompteAffectations::UpdateTitle() {
    CPWindow* window = GetWindow();
    if (window == nullptr)
        return;
    CPPString title = CPPString::FromStringList(kAffWindowTitles, 9);
    Str255 name{};
    static_cast<QLRCompteServices&>(GetCompte()).GetName(name);
    ReplaceParam(title.GetPtr(), 1, name);
    title.Append(CPPString::FromCString(" - ").GetPtr());
    title.Append(CPPString::FromStringList(kAffExtraTitles, GetTTC() ? 50 : 48).GetPtr());
    window->SetTitle(title.GetPtr());
}

void QLRCompteAffectations::SetTTC(bool flag) {
    mPrefs.display_ttc = flag ? 1 : 0;
    mTotaux.SetWithVAT(flag);
    UpdateTitle();
}

bool QLRCompteAffectations::GetSelectedAffectation(std::int16_t& id) {
    CPArray_T<std::int16_t> ids{5};
    GetSelectedAffectations(ids);
    if (ids.GetCount() == 0)
        return false;
    ids.GetItem(1, id);
    return true;
}

void QLRCompteAffectations::GetSelectedAffectations(CPArray_T<std::int16_t>& ids) {
    // "Non défini" is past the set's rows.
    qlr_analysis::SelectedRecords(GetTableView(), true, mAffectations, ids);
}

bool QLRCompteAffectations::GetCommandRecord(RecordChoice& choice) {
    choice.set = mAffectations;
    choice.categories = false;
    return GetSelectedAffectation(choice.id);
}

bool QLRCompteAffectations::GetMergedRecords(RecordChoice& choice, CPArray_T<std::int16_t>& ids) {
    choice.set = mAffectations;
    choice.categories = false;
    GetSelectedAffectations(ids);
    return true;
}

void QLRCompteAffectations::EditObjectif(std::int16_t affectation) {
    Affectation record;
    EditRecordObjectif(*mAffectations, affectation, &record, sizeof record, record.objectif, false);
}

bool QLRCompteAffectations::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    using namespace qlr_affectations_command;
    switch (command) {
    case kHT:
    case kTTC:
        enabled = true;
        marked = GetTTC() == (command == kTTC);
        return true;
    case kSuiviAffectations:
        // Marked by the window's owner.
        enabled = true;
        return true;
    default:
        return QLRCompteAnalysisModule::ValidateCommand(command, enabled, marked);
    }
}

bool QLRCompteAffectations::ProcessCommand(std::int32_t command) {
    using namespace qlr_affectations_command;
    switch (command) {
    case kHT:
    case kTTC:
        SetTTC(command == kTTC);
        return true;
    case kSuiviAffectations:
        return true;
    default:
        return QLRCompteAnalysisModule::ProcessCommand(command);
    }
}

// ---- Row source ----

void QLRCompteAffectations::PrepareRow(std::int16_t row, bool earlierYears) {
    mRowAffectation = row >= 1 && row <= mAffectations->CountResources() ? mAffectations->GetIDAt(row, true) : 0;
    mRowCells.Gather(GetPeriod(), earlierYears,
                     [this](std::uint16_t, const QLRMonthRange& months, CPArray_T<QLRResTimeTotalItem>& cells,
                            ExtMontantSet& sum) {
                         mTotaux.GetResTimeTotals(mRowAffectation, months.firstMonth, months.firstYear,
                                                  months.lastMonth, months.lastYear, cells, sum);
                     });
    mRowObjectif = 0.0;
    Affectation record;
    if (mRowAffectation != 0 && mAffectations->SafeGet(mRowAffectation, &record, sizeof record))
        mRowObjectif = record.objectif;
}

QLRDetailFilter* QLRCompteAffectations::MakeCellDetail(const QLRAnalysisCellPlace& place, bool open) {
    using Place = QLRAnalysisCellPlace;
    const QLRMonthRange& period = place.period;
    const bool ttc = GetTTC();
    const bool vatApart = !ttc;
    const std::uint8_t basis = ttc ? kBasisTTC : kBasisHT;
    const std::uint16_t mask = place.statusMask;
    QLRCompte& compte = GetCompte();
    const bool month = place.columnKind == Place::Column::kData;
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
    if (place.rowKind == Place::Row::kCumul && month)
        return new QLRCompteAffectationsMonthsDetailFilter(compte, vatApart, mask, place.side, basis, period.firstMonth,
                                                           period.firstYear, place.month, place.year);
    return nullptr;
}

QLRAnalysisChange QLRCompteAffectations::GetTableChange(CPBroadcaster& broadcaster, OSType kind,
                                                        std::int32_t number) {
    using namespace qlr_toto_message;
    if (&broadcaster != static_cast<CPBroadcaster*>(&mTotaux))
        return QLRAnalysisChange::kNone;
    return QLRAnalysisTotalsChange(kind, number, {kRecomputed, kAccountBulk, kTotalizerCell});
}
