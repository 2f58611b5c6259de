/*
 * Builds the group's filter analysis: the group totals supply the figures, the current sheet
 * decides which filters become rows, and a cell can be turned into a detail filter. A sheet choice
 * passes through the sheets helper, which settles the id actually shown, then into the settings,
 * the rows and a message to listeners. Row preparation and cell details both start from that
 * current sheet and turn a row number into a filter id. Searches for related records go through
 * the accounts instead, matching by name because each account has its own record sets.
 */
#include "app/group/analyses/QLRUserFiltres.h"

#include "app/account/analyses/QLRAnalysisFrame.h"
#include "app/account/detail/QLRUserDetailFilters.h"
#include "app/group/analyses/QLRUserEcheancier.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "documents/group/QLRUserTotaux.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/sets/CPResourceSet.h"

#include <cstdint>

namespace {

constexpr std::int16_t kUserFiltresTitle = 63;
constexpr std::int16_t kUserFiltresMessages = 358;
// Rounded to the group's decimals of results, the detail by sub-column.
constexpr QLRAnalysisShape kUserFiltresShape{.layout = QLRAnalysisLayout::kMonthsWithAverage,
                                             .rounded = true,
                                             .detailsByLine = true};

}  // namespace

// The two settings functions keep a reference to the group, so it must outlive the module. The
// rows and the sheets helper dereference the filter and sheet sets, which is why those pointers
// are declared before them in the class.
QLRUserFiltres::QLRUserFiltres(QLRUserPreferences& group, bool main)
    : QLRUserAnalysis_T(group, kModuleNumber, kModuleID, kUserFiltresShape, main,
                        {[&group](QLRCompteFiltresPrefs& prefs) { group.GetFiltresPrefs(prefs); },
                         [&group](const QLRCompteFiltresPrefs& prefs) { group.SetFiltresPrefs(prefs); },
                         &QLRCompteFiltresPrefs::showAverage}),
      mFilters(group.GetFiltersSet()),
      mSheets(group.GetFiltersSetsSet()),
      mTotaux(group.GetUserTotaux()),
      mRows(GetTable(), *mSheets, *mFilters, false),
      mSheetsShown(*this, *mSheets, *mFilters) {
    using namespace qlr_toto_message;
    GetTable().FollowTotals(mTotaux, {kRecomputed, kAccountAdded, kFilterChanged});
    // Only the main module takes the group's slot, the one the script code eFil is looked up
    // through; a secondary module is not found there.
    if (main)
        group.SetKindModule(QLRUserPreferences::ModuleKind::kFiltres, this);
}

QLRUserFiltres::~QLRUserFiltres() {
    mSheets->RemoveListener(this);
}

void QLRUserFiltres::OpenModule(CPWindow* window) {
    OpenOn(window, kUserFiltresTitle, kModuleID);
    mSheets->AddListener(this);
    SetDisplayMode(GetDisplayMode());
    mSheetsShown.FillSheetPopup();
    SelectSheet(mPrefs.setID);
}

// Reads the stored setting, whereas GetCurrentSheet reads the sheet actually shown.
std::int16_t QLRUserFiltres::GetSheetID() {
    return mPrefs.setID != 0 && mSheets->Exists(mPrefs.setID) ? mPrefs.setID : 0;
}

void QLRUserFiltres::SelectSheet(std::int16_t id) {
    // The id returned is stored, not the one asked for, so a stored sheet that has since gone is
    // replaced in the settings too.
    const std::int16_t sheet = mSheetsShown.MakeCurrent(id);
    mPrefs.setID = sheet;
    mRows.SetParentID(sheet);
    GetTable().HeaderChanged(&mRows);
    // Sent last, when the settings, rows and header already agree on the sheet. The parameter is
    // the id itself packed in a pointer, so a receiver must convert it back and not dereference
    // it.
    BroadcastMessage(qlr_filt_message::kKind, qlr_filt_message::kSheetChanged,
                     reinterpret_cast<void*>(static_cast<std::intptr_t>(sheet)));
}

void QLRUserFiltres::GetPrintTitles(StringPtr title, StringPtr bracketed) {
    GetUserGroupName(GetUserPreferences(), title);
    CopyPString(bracketed, mSheetsShown.GetSheetTitle().GetPtr(), 255);
}

CPResourceSet* QLRUserFiltres::GetFilterRecordSet(bool affectations) {
    return affectations ? GetUserPreferences().GetAffectationsSet() : GetUserPreferences().GetCategoriesSet();
}

// Record ids differ between the group and each account, so names link them in both directions. For
// example, the group's record 12 may be 5 in an account; if that account finds 0 and 8, and its 8
// has the name of the group's 3, then 0 and 3 are added. The list is not emptied first, so ids
// already in it stay and count as seen.
void QLRUserFiltres::FindRecordsWith(bool fromAffectation, std::int16_t chosen, std::vector<std::int16_t>& found) {
    QLRUserPreferences& group = GetUserPreferences();
    CPResourceSet* chosenSet = GetFilterRecordSet(fromAffectation);
    CPResourceSet* foundSet = GetFilterRecordSet(!fromAffectation);
    for (std::int16_t n = 1; n <= CountComptes(); ++n) {
        std::int32_t position = 0;
        if (!GetCompteIndex(n, position))
            continue;
        QLRCompte* compte = group.OpenCompte(position, false);
        if (compte == nullptr)
            continue;
        CPResourceSet* compteChosen = fromAffectation ? compte->GetAffectationsSet() : compte->GetCategoriesSet();
        CPResourceSet* compteFound = fromAffectation ? compte->GetCategoriesSet() : compte->GetAffectationsSet();
        // The account's record of the chosen one's name, and the group's of each record found.
        const std::int16_t own = GroupRecordNamedAs(compteChosen, chosenSet, chosen);
        if (own == 0)
            continue;
        std::vector<std::int16_t> inCompte;
        FindCompteRecordsWith(*compte, fromAffectation, own, inCompte);
        for (std::int16_t id : inCompte) {
            // An id of 0 found in the account is kept as 0, while 0 from the name lookup means the
            // group has no such record; hence the test on both values below.
            const std::int16_t mine = id == 0 ? 0 : GroupRecordNamedAs(foundSet, compteFound, id);
            if (id != 0 && mine == 0)
                continue;
            bool known = false;
            for (std::int16_t seen : found)
                known = known || seen == mine;
            if (!known)
                found.push_back(mine);
        }
    }
}

bool QLRUserFiltres::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    return mSheetsShown.ValidateCommand(command, enabled, marked) ||
           QLRUserAnalysisModule::ValidateCommand(command, enabled, marked);
}

bool QLRUserFiltres::ProcessCommand(std::int32_t command) {
    return mSheetsShown.ProcessCommand(command) || QLRUserAnalysisModule::ProcessCommand(command);
}

void QLRUserFiltres::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) {
    // Both sides are compared as CPBroadcaster pointers, so the same base object is meant.
    // Messages from the filter set do not match and go on to the base.
    if (kind == cp_rsrc_message::kKind && &broadcaster == static_cast<CPBroadcaster*>(mSheets)) {
        mSheetsShown.FillSheetPopup();
        return;
    }
    QLRUserAnalysisModule::ListenToMessage(broadcaster, kind, number, parameter);
}

// ---- Row source ----

void QLRUserFiltres::PrepareRow(std::int16_t row, bool earlierYears, QLRAnalysisRow& prepared) {
    const std::int16_t sheet = GetCurrentSheet();
    // A row outside the sheet gets filter 0 rather than a lookup: with three filters, rows 1 to 3
    // are looked up, 0 and 4 are not.
    const std::int16_t filtre =
        row >= 1 && row <= mSheets->CountSubItems(sheet) ? mSheets->GetSubItemAt(sheet, row) : std::int16_t{0};
    prepared.GatherMonths(GetPeriod(), earlierYears, static_cast<QLRTotaux*>(mTotaux), &QLRTotaux::GetFilterTotals,
                          filtre);
}

QLRDetailFilter* QLRUserFiltres::MakeCellDetail(const QLRAnalysisCellPlace& place, bool) {
    using Place = QLRAnalysisCellPlace;
    if (place.rowKind != Place::Row::kRecord) {
        ShowInfo(CPPString::FromStringList(kUserFiltresMessages, 10).GetPtr());
        return nullptr;
    }
    QLRUserPreferences& group = GetUserPreferences();
    const std::int16_t filtre = mSheets->GetSubItemAt(GetCurrentSheet(), place.row);
    const QLRMonthRange& period = place.period;
    if (place.columnKind == Place::Column::kData)
        return new QLRUserFiltresFiltreMonthDetailFilter(group, true, place.statusMask, place.side, filtre,
                                                         place.month, place.year, 0);
    // The average opens the same operations as the total, those of the whole period: for January
    // to June, both cover the six months.
    if (place.columnKind != Place::Column::kTotal && place.columnKind != Place::Column::kMoyenne)
        return nullptr;
    return new QLRUserFiltresFiltreMonthsDetailFilter(group, true, place.statusMask, place.side, filtre,
                                                      period.firstMonth, period.firstYear, period.lastMonth,
                                                      period.lastYear, 0);
}
