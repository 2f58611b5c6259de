/*
 * Lists the group's VAT rates and carries each change to a rate into an account's own set. The
 * update, rename and delete methods each handle one account per call and find its rate by name,
 * while the group's id serves only to read the group's record. Opening a row turns its position
 * into a rate id, builds a filter for it and hands that to the cell opener.
 */
#include "app/business/vat/QLRUserTauxTVAListe.h"

#include "app/account/analyses/QLRTableView.h"
#include "app/business/vat/QLRUserTauxTVAFilters.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/storage/sets/CPResourceSet.h"

namespace {

constexpr std::uint16_t kRateEveryStatus = 7;
constexpr std::uint8_t kRateBothSides = 2;
constexpr std::uint8_t kRateWholeAmounts = 2;

const QLRListColumn kTauxTVAColumns[] = {{1, 250, qlr_align::kLeft}, {2}};
// Kind 1: the rates' changes reach the accounts. No window title of its own.
const QLRUserListeSpec kTauxTVAListeSpec{1070, 1082, 10036, true, kTauxTVAColumns, 0};

}  // namespace

// The group is dereferenced for the first base, so it must not be null here, unlike in the list
// view below.
QLRUserTauxTVAListe::QLRUserTauxTVAListe(QLRUserPreferences* group)
    : QLRUserListeParts_T(group->GetTauxTVASet()), QLRUserRecordListe(group, kTauxTVAListeSpec) {}

void QLRUserTauxTVAListe::SetData() {
    BindParts(&mListStructure, &mListProvider, GetUserPreferences()->GetTauxTVASet());
}

void QLRUserTauxTVAListe::UpdateAccountRecord(std::int16_t id, ConstStringPtr oldName, QLRCompte& compte, bool create,
                                              bool overwrite) {
    compte.ImportTauxTVAFromGroup(*GetUserPreferences(), id, oldName, create, overwrite);
}

void QLRUserTauxTVAListe::RenameInAccount(std::int16_t, ConstStringPtr oldName, ConstStringPtr newName,
                                          QLRCompte& compte) {
    // The lambda receives ids of the account, not of the group. If the old name is its rate 3 and
    // rate 7 already bears the new name, what used 3 moves to 7.
    RenameInCompteSet(compte.GetTauxTVASet(), oldName, newName,
                      [&compte](std::int16_t old, std::int16_t bearer) { compte.ReplaceTauxTVA(old, bearer); });
}

void QLRUserTauxTVAListe::DeleteFromAccount(ConstStringPtr name, QLRCompte& compte) {
    DeleteFromCompteSet(compte.GetTauxTVASet(), name);
}

bool QLRUserTauxTVAListe::OpenRecordDetail(std::int32_t index) {
    CPResourceSet* set = GetListedSet();
    // Rows count from 1: with five rates, 1 to 5 open a detail, while 0 and 6 return false before
    // a filter is made.
    if (set == nullptr || index < 1 || index > set->CountResources())
        return false;
    QLRDetailFilter* filter = NewRecordDetail(set->GetIDAt(index, true));
    filter->SetShowBalance(true);
    GetCellDetailOpener().OpenGroupCellDetail(*GetUserPreferences(), filter);
    return true;
}

QLRDetailFilter* QLRUserTauxTVAListe::NewRecordDetail(std::int16_t id) {
    // No month is passed, so the detail covers every date. The filter is newly allocated and
    // handed to the caller.
    return new QLRUserTauxTVADetailFilter(*GetUserPreferences(), false, kRateEveryStatus, kRateBothSides, kRateWholeAmounts, id);
}

QLRUserTauxTVAListView::QLRUserTauxTVAListView(QLRUserPreferences* group, CPDataViewer* viewer,
                                               CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id,
                                               std::int32_t left, std::int32_t top, std::int32_t width,
                                               std::int32_t height, std::uint32_t resizeFlags)
    : CPDataViewerListView(viewer, window, parent, id, left, top, width, height, resizeFlags), mGroup(group) {
    SetShowsFocusRing(false);
    // A null group leaves the rows plain. The preference is read once, when the view is built.
    SetAlternatingRows(group != nullptr && group->GetLinesListing());
}
