/*
 * Sets one list of the group's records against another in a table of amounts, titles its window
 * and makes the detail behind a figure. Three totalizers share the two lists and the VAT basis and
 * differ in the months they count. A change of period or basis goes into the totalizers first,
 * then the title is rebuilt and the table recomputed. PrepareRow turns a line number into a record
 * id and reads the totalizers with it; MakeCellDetail turns line numbers into ids the same way and
 * picks a cell, line total or grand total filter.
 */
#include "app/group/analyses/cross/QLRUserSuiviCroise.h"

#include "app/account/analyses/QLRAnalysisFrame.h"
#include "app/group/analyses/cross/QLRUserSuiviCroiseFilters.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/sets/CPResourceSet.h"

namespace {

// The totalizers count the accounts of the balance.
constexpr std::uint8_t kCrossBalanceAccounts = 5;
// String list whose items 48 and 50 end a follow-up's title, chosen by IsTTC().
constexpr std::int16_t kCrossVATTitles = 375;
constexpr std::int16_t kCrossWithoutVAT = 48;
constexpr std::int16_t kCrossWithVAT = 50;

// The totalizer keeps references to both handlers, so the lists must be built before it and
// outlive it. The member order of QLRUserSuiviCroise, lists before totalizers, ensures both.
std::unique_ptr<QLRUserSuiviCroiseTotaux> NewSuiviCroiseTotaux(QLRUserPreferences& group, QLRUserCrossSet& rows,
                                                               QLRUserCrossSet& columns) {
    return std::make_unique<QLRUserSuiviCroiseTotaux>(group, *rows.handler, *columns.handler);
}

}  // namespace

QLRUserSuiviCroiseTotaux::QLRUserSuiviCroiseTotaux(QLRUserPreferences& group, QLRUserResourceHandler& rows,
                                                   QLRUserResourceHandler& columns)
    : QLRUserModuleOperationTotalizer_T(group, kCrossBalanceAccounts), mRows(rows), mColumns(columns) {
    // Side A is the rows and side B the columns. The four overrides below follow the same pairing;
    // changing one without the other would look up ids in the wrong list.
    SetResourceSets(rows.GetResourceSet(), columns.GetResourceSet());
}

// Answers with the group's id, not the account's own, so that records of the same name in several
// accounts add up on one line.
std::int16_t QLRUserSuiviCroiseTotaux::GetOperationResourceA(QLRCompte& compte, const Operation& operation) {
    return mRows.ForOperation(compte, operation);
}

std::int16_t QLRUserSuiviCroiseTotaux::GetOperationResourceB(QLRCompte& compte, const Operation& operation) {
    return mColumns.ForOperation(compte, operation);
}

// Looks up the split line's own record, so the lines of one operation can fall in different rows.
std::int16_t QLRUserSuiviCroiseTotaux::GetSplitLineResourceA(QLRCompte& compte, const Operation& operation,
                                                             const SousOperation& split) {
    return mRows.ForSplitLine(compte, operation, split);
}

std::int16_t QLRUserSuiviCroiseTotaux::GetSplitLineResourceB(QLRCompte& compte, const Operation& operation,
                                                             const SousOperation& split) {
    return mColumns.ForSplitLine(compte, operation, split);
}

// ---- Module ----

QLRUserSuiviCroise::QLRUserSuiviCroise(QLRUserPreferences& group, const QLRUserSuiviCroiseKind& kind,
                                       bool registered)
    : QLRUserAnalysis_T(group, kModuleNumber, kind.moduleID, {QLRAnalysisLayout::kSecondResource, false, true},
                        registered,
                        {[&group](QLRCompteBilanCroisePrefs& prefs) { group.GetBilanCroisePrefs(prefs); },
                         [&group](const QLRCompteBilanCroisePrefs& prefs) { group.SetBilanCroisePrefs(prefs); },
                         &QLRCompteBilanCroisePrefs::showObjectifs}),
      mKind(kind),
      mRowList(QLRUserCrossSet::Make(group, kind.rows)),
      mColumnList(QLRUserCrossSet::Make(group, kind.columns)),
      mTotaux{NewSuiviCroiseTotaux(group, mRowList, mColumnList), NewSuiviCroiseTotaux(group, mRowList, mColumnList),
              NewSuiviCroiseTotaux(group, mRowList, mColumnList)},
      mColumns(GetTable(), mColumnList.GetSet(), false, kind.columnNone),
      mRows(GetTable(), mRowList.GetSet(), true, kind.rowNone) {
    using namespace qlr_toto_message;
    // The totalizers get the stored VAT basis before the first Recompute below, so the first count
    // agrees with the title.
    for (auto& totaux : mTotaux) {
        GetTable().FollowTotals(totaux.get(), {kRecomputed, kAccountBulk, kTotalizerCell});
        totaux->SetWithVAT(IsTTC());
    }
    using namespace qlr_croise_command;
    // The selected row record when there is one, else the selected column record.
    GetAnalysis().SetRecordCommands({kEdit, kRename, kMerge},
                                    {{kCategoriesPrefs, kSortCategories, &mRowList.GetSet(), true, true},
                                     {kAffectationsPrefs, kSortAffectations, &mColumnList.GetSet(), false, false}});
    GetAnalysis().SetVATFlag(&mPrefs.display_ttc);
    // Any non-zero stored flag becomes 1, the value SetTTC writes.
    mPrefs.display_ttc = IsTTC() ? 1 : 0;
    // Called from a constructor, this runs the class's own Recompute even if a derived class
    // overrides it.
    Recompute();
}

// OpenOn comes first because UpdateTitle, reached through SetTTC, does nothing without a window.
// Mode and basis are set to their current values to apply the stored settings to the opened view.
void QLRUserSuiviCroise::OpenModule(CPWindow* window) {
    OpenOn(window, mKind.titleItem, mKind.moduleID);
    SetDisplayMode(GetDisplayMode());
    SetTTC(IsTTC());
}

// For January to June 2024, `back` 0, 1 and 2 give those months of 2024, 2023 and 2022. The three
// periods are set before the table recomputes, so that its lines compare matching months.
void QLRUserSuiviCroise::Recompute() {
    for (std::uint16_t back = 0; back < 3; ++back) {
        const QLRMonthRange months = QLRMonthRange::Of(GetPeriod(), back);
        mTotaux[back]->SetPeriod(months.firstMonth, months.firstYear, months.lastMonth, months.lastYear);
    }
    UpdateTitle();
    GetTable().RecomputeAndBroadcast();
}

// The preference is written first, because the title reads the basis back through IsTTC(). The
// totalizers must all change together, or a cell would compare amounts with VAT to amounts
// without.
void QLRUserSuiviCroise::SetTTC(bool withVAT) {
    mPrefs.display_ttc = withVAT ? 1 : 0;
    for (auto& totaux : mTotaux)
        totaux->SetWithVAT(withVAT);
    UpdateTitle();
    GetTable().RecomputeAndBroadcast();
}

void QLRUserSuiviCroise::GetTitle(StringPtr title) {
    CPPString text = CPPString::FromStringList(360, mKind.titleItem);
    Str255 name{};
    GetUserPreferences().GetFileName(name);
    ReplaceParam(text.GetPtr(), 1, name);
    text.Append(CPPString::FromCString(" - ").GetPtr());
    Str255 period{};
    qlr_analysis::PeriodText(GetPeriod(), period);
    text.Append(period);
    // Other kinds end their title at the period.
    if (mKind.followUp) {
        text.Append(CPPString::FromCString(" - ").GetPtr());
        text.Append(CPPString::FromStringList(kCrossVATTitles, IsTTC() ? kCrossWithVAT : kCrossWithoutVAT).GetPtr());
    }
    // A Pascal string has one length byte, so the title is held to 255 characters.
    CopyPString(title, text.GetPtr(), 255);
}

// Without a window there is nothing to title; Recompute can run before the module is opened.
void QLRUserSuiviCroise::UpdateTitle() {
    if (CPWindow* window = GetWindow(); window != nullptr) {
        Str255 title{};
        GetTitle(title);
        window->SetTitle(title);
    }
}

bool QLRUserSuiviCroise::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    using namespace qlr_croise_command;
    // The range test and the parity test below rely on the order of the command ids: the row
    // list's commands come before kAffectationsPrefs, and a preferences command sits at an even
    // offset from kCategoriesPrefs, a sort command at an odd one.
    if (mKind.followUp && command >= kCategoriesPrefs && command <= kSortAffectations) {
        QLRUserSharedListHandler& handler = command < kAffectationsPrefs ? *mRowList.handler : *mColumnList.handler;
        Str255 text{};
        if ((command - kCategoriesPrefs) % 2 == 0)
            handler.GetListTitle(text);
        else
            handler.GetSortCommandText(text);
        SetCommandText(command, text);
    }
    // Only the text is set here; the base class still decides whether the command is enabled or
    // marked.
    return QLRUserAnalysisModule::ValidateCommand(command, enabled, marked);
}

void QLRUserSuiviCroise::EditRecordsList(bool rows) {
    (rows ? mRowList : mColumnList).handler->OpenPreferences();
}

void QLRUserSuiviCroise::ActOnRecords(QLRRecordAction action, CPResourceSet& set, bool rows,
                                      const CPArray_T<std::int16_t>& ids) {
    ActThrough(*(rows ? mRowList : mColumnList).handler, action, set, ids);
}

// ---- Row source ----

std::int16_t QLRUserSuiviCroise::RecordAt(CPResourceSet& set, std::int16_t position) {
    // Positions count from 1. With 4 records, positions 5 and 6 both give 0, so a caller that must
    // tell the line for none from the total has to compare the position itself.
    return position >= 1 && position <= set.CountResources() ? set.GetIDAt(position, true) : std::int16_t{0};
}

void QLRUserSuiviCroise::PrepareRow(std::int16_t row, bool earlierYears, QLRAnalysisRow& prepared) {
    const std::int16_t id = RecordAt(GetRowSet(), row);
    CPResourceSet& columns = GetColumnSet();
    // Every column record, then what has none: the row's sum counts it, shown or not.
    CPArray_T<std::int16_t> ids{5};
    // Ids are taken with the same arguments as in RecordAt, so item order and column position
    // agree.
    for (std::int32_t position = 1; position <= columns.CountResources(); ++position)
        ids.AddItem(columns.GetIDAt(position, true));
    // Columns 12, 7 and 9 make the list 12, 7, 9, 0.
    ids.AddItem(std::int16_t{0});
    prepared.Gather<QLR2ResTotalItem>(GetPeriod(), earlierYears,
                                      [&](std::uint16_t back, const QLRMonthRange&,
                                          CPArray_T<QLR2ResTotalItem>& items, ExtMontantSet& sum) {
                                          // `back` picks the totalizer that Recompute set to the
                                          // months that many years earlier.
                                          mTotaux[back]->Get2ResRowTotals(id, ids, items, sum);
                                      });
}

QLRUserCrossMonths QLRUserSuiviCroise::DetailMonths(const QLRAnalysisCellPlace& place) const {
    QLRUserCrossMonths months;
    // Both fields come from the one flag and must change together.
    months.vatApart = !IsTTC();
    months.basis = IsTTC() ? 2 : 0;
    months.statusMask = place.statusMask;
    months.side = place.side;
    months.months = place.period;
    return months;
}

QLRDetailFilter* QLRUserSuiviCroise::MakeCellDetail(const QLRAnalysisCellPlace& place, bool) {
    QLRUserPreferences& group = GetUserPreferences();
    const QLRUserCrossMonths months = DetailMonths(place);
    const std::int32_t rowCount = GetRowSet().CountResources();
    const std::int32_t columnCount = GetColumnSet().CountResources();
    const bool totalRow = place.row > rowCount + (mKind.rowNone ? 1 : 0);
    const bool totalColumn = place.column > columnCount + (mKind.columnNone ? 1 : 0);
    const std::int16_t row = RecordAt(GetRowSet(), place.row);
    const std::int16_t column = RecordAt(GetColumnSet(), place.column);
    // The corner is tested first, since it also meets each single test below. A list with a line
    // for none is unrestricted, because that line also counts records whose name the group lacks;
    // otherwise only records matched by name pass. The filters build their own lists from the
    // kinds, so they don't depend on this module's.
    if (totalRow && totalColumn)
        return new QLRUserSuiviCroiseTotalDetailFilter(group, months, mKind.rows, !mKind.rowNone, mKind.rowNone,
                                                       mKind.columns, !mKind.columnNone, mKind.columnNone);
    if (totalRow)
        return new QLRUserSuiviCroiseLineTotalDetailFilter(group, months, mKind.columns, column, mKind.rows,
                                                           !mKind.rowNone, mKind.rowNone);
    if (totalColumn)
        return new QLRUserSuiviCroiseLineTotalDetailFilter(group, months, mKind.rows, row, mKind.columns,
                                                           !mKind.columnNone, mKind.columnNone);
    // Here an id of 0 means the line for none, not a total.
    return new QLRUserSuiviCroiseCellDetailFilter(group, months, mKind.rows, row, mKind.columns, column);
}
