/*
 * Connects an account's filter analysis to its table, supplying the row titles, the monthly
 * figures and the detail that a cell opens. A change of sheet goes through SelectSheet, which lets
 * the sheet helper settle on an existing sheet and then passes the result to the preferences, the
 * row header and the listeners, in that order. PrepareRow and MakeCellDetail turn a table row into
 * a filter through the order of the current sheet. Commands go to the sheet helper first and to
 * the base module after it.
 */
#include "app/account/analyses/QLRCompteFiltres.h"

#include "app/account/analyses/QLRAnalysisFrame.h"
#include "app/account/detail/QLRCompteAnalysisDetailFilters.h"
#include "app/shell/QLRWindow.h"
#include "documents/account/QLRCompteTotaux.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/lists/CPTableSelection.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/storage/sets/CPResourceSetChoice.h"
#include "framework/views/CPPopUpButton.h"
#include "model/records/MenuTexts.h"
#include "model/records/SelectionMask.h"
#include "model/sets/QLRSelectionMaskSet.h"
#include "platform/views/CocoaPopUpButtonController.h"

#include <cstring>
#include <vector>

namespace {

// The string lists of the filter analysis's texts.
enum FiltresList : std::int16_t {
    kFiltresMessages = 358,
    kFiltresWindowTitles = 360,
};

CPPString FiltresText(std::int16_t list, std::int16_t item) {
    return CPPString::FromStringList(list, item);
}

}  // namespace

void FiltreRowTitle(ConstStringPtr name, StringPtr title) {
    // The whole name is copied first, so each early exit leaves a full title. With "[12] Loyer"
    // (length 10) the bracket closes at 4, the space moves first to 6, and the new length is 10 -
    // 6 + 1 = 5, "Loyer". A name that is only "[12]" gives an empty title.
    CopyPString(title, name, 255);
    if (name[0] == 0 || name[1] != '[')
        return;
    for (int i = 2; i <= name[0]; ++i) {
        if (name[i] == ']') {
            // The spaces that part the bracket from the name go with it.
            int first = i + 1;
            while (first <= name[0] && name[first] == ' ')
                ++first;
            title[0] = static_cast<unsigned char>(name[0] - first + 1);
            std::memmove(title + 1, name + first, title[0]);
            return;
        }
    }
}

// ---- Headers ----

void QLRCompteFiltresRows::GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor& color) {
    CPSubResourceTableHeader::GetEntryName(entry, text, style, color);
    // An entry whose id is 0 keeps the text the base class gave it, even if that begins with a
    // bracket.
    if (GetEntryID(entry) != 0) {
        Str255 title{};
        FiltreRowTitle(text, title);
        CopyPString(text, title, 255);
    }
}

// ---- Module ----

QLRCompteFiltres::QLRCompteFiltres(QLRCompte& compte, bool registered)
    : QLRCompteAnalysis_T(compte, kModuleID, {QLRAnalysisLayout::kMonthsWithAverage, true, true}, registered,
                          {&QLRCompte::GetFiltresPrefs, &QLRCompte::SetFiltresPrefs,
                           &QLRCompteFiltresPrefs::showAverage}),
      mFilters(compte.GetFiltersSet()),
      mSheets(compte.GetFiltersSetsSet()),
      mTotaux(compte.GetTotaux()),
      mRows(GetTable(), *mSheets, *mFilters),
      mSheetsShown(*this, *mSheets, *mFilters) {
    // The initialisers above dereference both set pointers, so mFilters and mSheets must stay
    // declared before mRows and mSheetsShown.
    GetTable().Follow(&compte);
    GetTable().FollowTotals(mTotaux, {qlr_toto_message::kAccountAdded, qlr_toto_message::kFilterChanged});
    if (registered)
        compte.SetModuleSlot(QLRCompte::ModuleSlot::kFiltres, this);
}

QLRCompteFiltres::~QLRCompteFiltres() {
    // Undoes the AddListener of Open. The set is not owned here, so it must not be left holding a
    // pointer to a destroyed module.
    mSheets->RemoveListener(this);
}

void QLRCompteFiltres::Open(CPWindow* window) {
    const bool ownWindow = AttachWindow(window, kModuleID);
    mSheets->AddListener(this);
    // Only a window made for this module gets a title and is shown here; the account's name
    // replaces parameter 1 of the title text.
    if (ownWindow) {
        CPPString title = FiltresText(kFiltresWindowTitles, 11);
        Str255 name{};
        static_cast<QLRCompteServices&>(GetCompte()).GetName(name);
        ReplaceParam(title.GetPtr(), 1, name);
        window->SetTitle(title.GetPtr());
        window->Show();
    }
    SetDisplayMode(GetDisplayMode());
    // The pop-up is filled before the stored sheet is selected, because selecting sets the pop-up
    // to an item that must already be there.
    mSheetsShown.FillSheetPopup();
    SelectSheet(mPrefs.setID);
}

std::int16_t QLRCompteFiltres::GetSetID() {
    // The stored id is checked at each call but not corrected: the preference may go on naming a
    // deleted sheet while this returns 0.
    return mPrefs.setID != 0 && mSheets->Exists(mPrefs.setID) ? mPrefs.setID : 0;
}

void QLRCompteFiltres::SetSetID(std::int16_t id) {
    // Unlike SelectSheet, this leaves the current sheet, the rows' parent and the pop-up as they
    // are, and sends no 'FILT' message itself.
    mPrefs.setID = id;
    GetTable().HeaderChanged(&mRows);
    GetTable().RecomputeAndBroadcast();
}

void QLRCompteFiltres::SelectSheet(std::int16_t id) {
    // MakeCurrent may answer with another id than the one asked for. If sheet 7 has been deleted,
    // SelectSheet(7) stores and announces 0.
    const std::int16_t sheet = mSheetsShown.MakeCurrent(id);
    mPrefs.setID = sheet;
    mRows.SetParentID(sheet);
    // The table's rows follow before anyone hears of the new sheet.
    GetTable().HeaderChanged(&mRows);
    // The id travels in the pointer value itself, so a listener casts it back through intptr_t and
    // must not dereference it.
    BroadcastMessage(qlr_filt_message::kKind, qlr_filt_message::kSheetChanged,
                     reinterpret_cast<void*>(static_cast<std::intptr_t>(sheet)));
}

void QLRCompteFiltres::GetPrintTitles(StringPtr title, StringPtr bracketed) {
    static_cast<QLRCompteServices&>(GetCompte()).GetName(title);
    CopyPString(bracketed, mSheetsShown.GetSheetTitle().GetPtr(), 255);
}

CPResourceSet* QLRCompteFiltres::GetFilterRecordSet(bool affectations) {
    return affectations ? GetCompte().GetAffectationsSet() : GetCompte().GetCategoriesSet();
}

void QLRCompteFiltres::FindRecordsWith(bool fromAffectation, std::int16_t chosen, std::vector<std::int16_t>& found) {
    FindCompteRecordsWith(GetCompte(), fromAffectation, chosen, found);
}

// ---- Commands ----

bool QLRCompteFiltres::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    if (command == qlr_filtres_command::kFiltres) {
        // Claimed for its menu state only: ProcessCommand returns false for the same command,
        // which leaves the action to its caller.
        enabled = true;
        marked = false;
        return true;
    }
    return mSheetsShown.ValidateCommand(command, enabled, marked) ||
           QLRCompteAnalysisModule::ValidateCommand(command, enabled, marked);
}

bool QLRCompteFiltres::ProcessCommand(std::int32_t command) {
    if (command == qlr_filtres_command::kFiltres)
        return false;
    return mSheetsShown.ProcessCommand(command) || QLRCompteAnalysisModule::ProcessCommand(command);
}

void QLRCompteFiltres::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number,
                                       void* parameter) {
    // The message kind does not tell which set sent it, so the sender's address is compared too,
    // as the same base type on both sides.
    if (kind == cp_rsrc_message::kKind && &broadcaster == static_cast<CPBroadcaster*>(mSheets)) {
        // The refill also falls back to the base sheet when the current one no longer exists.
        mSheetsShown.FillSheetPopup();
        return;
    }
    QLRCompteAnalysisModule::ListenToMessage(broadcaster, kind, number, parameter);
}

// ---- Row source ----

void QLRCompteFiltres::PrepareRow(std::int16_t row, bool earlierYears, QLRAnalysisRow& prepared) {
    // The sheet the rows show.
    const std::int16_t filtre =
        row >= 1 && row <= mSheets->CountSubItems(GetCurrentSheet()) ? mSheets->GetSubItemAt(GetCurrentSheet(), row) : std::int16_t{0};
    // A row outside the sheet's filters passes filter 0. With three filters, row 3 gives the third
    // one's id and row 4 gives 0.
    prepared.GatherMonths(GetPeriod(), earlierYears, mTotaux, &QLRTotaux::GetFilterTotals, filtre);
}

QLRDetailFilter* QLRCompteFiltres::MakeCellDetail(const QLRAnalysisCellPlace& place, bool) {
    using Place = QLRAnalysisCellPlace;
    if (place.rowKind != Place::Row::kRecord) {
        ShowInfo(FiltresText(kFiltresMessages, 10).GetPtr());
        return nullptr;
    }
    // Relies on the check above: the number of a record row is the filter's position in the
    // current sheet.
    const std::int16_t filtre = mSheets->GetSubItemAt(GetCurrentSheet(), place.row);
    const QLRMonthRange& period = place.period;
    if (place.columnKind == Place::Column::kData)
        return new QLRCompteFiltresFiltreMonthDetailFilter(*this, true, place.statusMask, place.side, filtre,
                                                           place.month, place.year, 0);
    if (place.columnKind != Place::Column::kTotal && place.columnKind != Place::Column::kMoyenne)
        return nullptr;
    // The average column opens the same detail as the total, since both stand for the whole
    // period; a data cell opens one month.
    return new QLRCompteFiltresFiltreMonthsDetailFilter(*this, true, place.statusMask, place.side, filtre,
                                                        period.firstMonth, period.firstYear, period.lastMonth,
                                                        period.lastYear, 0);
}
