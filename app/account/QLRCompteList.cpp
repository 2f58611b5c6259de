/*
 * Keeps the list of an account's operations in step with the account. Changes to operations arrive
 * as calls that update mRows and then the base module, while a new setting passes through
 * SetListPrefs, which rebuilds the rows only if their arrangement differs. Refreshes of the views
 * go through ViewsChanged, which holds them back while the account is in a group of changes and
 * lets one through at the end. Calls written as QLRCompteList::Rebuild deliberately skip the
 * version-3 override, which would first try to restore saved rows.
 */
#include "app/account/QLRCompteList.h"

#include "documents/account/QLRCompteMessages.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/storage/sets/CPResourceSet.h"

#include <unordered_set>
#include <utility>

namespace {

constexpr int kMaxReleveLength = 5;

// The colour modes of list rows.
namespace color_mode {
// These values are compared with the colorMode held in the preferences, so renumbering them would
// change the meaning of existing settings.
constexpr std::uint8_t kPlain = 0;
constexpr std::uint8_t kSide = 1;
constexpr std::uint8_t kStatus = 2;
constexpr std::uint8_t kCategorie = 3;
constexpr std::uint8_t kMode = 4;
constexpr std::uint8_t kAffaire = 7;
constexpr std::uint8_t kAffectation = 8;
}  // namespace color_mode

// The group's colours: expense, income, then planned, committed, reconciled.
constexpr std::int16_t kExpenseColor = 1;
constexpr std::int16_t kIncomeColor = 2;
constexpr std::int16_t kPrevuColor = 3;

// The record's own colour in one of the account's sets.
bool RecordColor(CPResourceSet* set, std::uint16_t id, RGBColor& color) {
    // Id 0 stands for no record. The tests run left to right, so the set is consulted only when it
    // is there and holds the id.
    return set != nullptr && id != 0 && set->Exists(static_cast<std::int16_t>(id)) &&
           set->GetColor(static_cast<std::int16_t>(id), color);
}

}  // namespace

QLRCompteList::QLRCompteList(QLRCompte& compte)
    : QLRCompteModule(compte, kModuleID), mRows(*this, mPrefs, *this), mCommands(*this), mHost(*this) {
    // Only the preferences are loaded here; Open builds the rows once the currency and mode are
    // set.
    compte.GetListPrefs(mPrefs);
    compte.SetModuleSlot(QLRCompte::ModuleSlot::kList, this);
}

QLRCompteList::~QLRCompteList() = default;

// ---- Rows --------------------------------------------------------------------------------------

void QLRCompteList::ClearListed() {
    SetTotals(ExtMontantSet(), TvaMontant(), 0);
}

// The rebuilt message goes out before the refresh, and is sent at once even when ViewsChanged
// holds the refresh back.
void QLRCompteList::RowsReplaced() {
    BroadcastMessage(qlr_cmod_message::kKind, qlr_cmod_message::kRebuilt, nullptr);
    ViewsChanged();
}

void QLRCompteList::Rebuild() {
    mRows.Rebuild();
    RowsReplaced();
}

void QLRCompteList::RebuildRows() {
    // Always sorts afresh, in a version-3 list too, where a plain call to Rebuild could bring back
    // the saved rows.
    QLRCompteList::Rebuild();
}

bool QLRCompteList::RestoreRows() {
    // False sends no message and leaves it to the caller to build the rows.
    if (!mRows.Restore())
        return false;
    RowsReplaced();
    return true;
}

void QLRCompteList::Reset() {
    mRows.Clear();
    QLRCompteModule::Reset();
    ViewsChanged();
}

void QLRCompteList::ToggleRow(std::uint32_t row) {
    if (IsExpanded(row))
        CollapseRow(row);
    else
        ExpandRow(row);
}

void QLRCompteList::HideOperation(std::uint32_t position) {
    std::uint32_t row = 0;
    if (!FindRow(position, &row))
        return;
    Operation operation;
    // Read before the row goes. If the operation can't be read, the row is still removed but
    // nothing is counted off.
    const bool live = ReadLive(position, operation);
    mRows.Remove(row, position);
    if (live)
        CountOperation(operation, -1);
    ViewsChanged();
}

void QLRCompteList::ShowOperation(std::uint32_t position) {
    Operation operation;
    // The FindRow test prevents a second row, and a second count, for an operation already listed.
    if (FindRow(position) || !ReadLive(position, operation) || !mRows.IsShown(operation))
        return;
    mRows.Insert(position, operation);
    CountOperation(operation, 1);
    ViewsChanged();
}

// ---- The account's changes ---------------------------------------------------------------------

void QLRCompteList::OperationAdded(std::uint32_t position, const Operation& operation) {
    // Operations that are filtered out are ignored altogether, so they never reach the base
    // module.
    if (FindRow(position) || !mRows.IsShown(operation))
        return;
    mRows.Insert(position, operation);
    QLRCompteModule::OperationAdded(position, operation);
    // In addition mode a new operation also joins the running total, converted from the account's
    // currency.
    if (GetClickItem() == kClickAddition)
        mReglementTotal.Add(ConvertFromAccount(GetCompte(), operation.montant));
    ViewsChanged();
}

// A listed operation is taken out with its former values and put in with its current ones, because
// the change may alter its place in the order or hide it.
void QLRCompteList::OperationChanged(std::uint32_t position, const Operation& former, const Operation& current) {
    std::uint32_t row = 0;
    if (!FindRow(position, &row)) {
        // Back in view when its status is shown again.
        if (!mRows.IsShown(former) && mRows.IsShown(current))
            OperationAdded(position, current);
        return;
    }
    // Must be read before Remove, after which this row number no longer names the operation.
    const bool expanded = IsExpanded(row);
    mRows.Remove(row, position);
    QLRCompteModule::OperationDeleted(position, former);
    if (mRows.IsShown(current)) {
        mRows.Insert(position, current);
        // The base method is called by name, since this class's own OperationAdded would also add
        // the amount to mReglementTotal.
        QLRCompteModule::OperationAdded(position, current);
        // The operation may have landed on another row, so it is looked up again before being
        // expanded.
        if (expanded && FindRow(position, &row))
            ExpandRow(row);
    }
    ViewsChanged();
}

void QLRCompteList::OperationDeleted(std::uint32_t position, const Operation& operation) {
    std::uint32_t row = 0;
    // An operation that isn't listed was not passed to the base module either, so there is nothing
    // to take back.
    if (!FindRow(position, &row))
        return;
    mRows.Remove(row, position);
    QLRCompteModule::OperationDeleted(position, operation);
    ViewsChanged();
}

// The three split line events work alike: the operation's position is enough to refresh its lines,
// and the other arguments are unused.
void QLRCompteList::SousOperationAdded(std::uint32_t operationPosition, const Operation&, std::uint32_t,
                                       const SousOperation&) {
    mRows.RefreshSplitLines(operationPosition);
}

void QLRCompteList::SousOperationChanged(std::uint32_t operationPosition, const Operation&, std::uint32_t,
                                         const SousOperation&, const SousOperation&) {
    mRows.RefreshSplitLines(operationPosition);
}

void QLRCompteList::SousOperationDeleted(std::uint32_t operationPosition, const Operation&, std::uint32_t,
                                         const SousOperation&) {
    mRows.RefreshSplitLines(operationPosition);
}

// ---- Colours and amounts -----------------------------------------------------------------------

std::uint8_t QLRCompteList::GetColorMode() const {
    // Values past the last mode fall back to kSide: 8 stays 8, 9 becomes 1.
    return mPrefs.colorMode > color_mode::kAffectation ? color_mode::kSide : mPrefs.colorMode;
}

// False means the operation has no colour of its own in this mode; there is no fallback to another
// mode.
bool QLRCompteList::GetOperationColor(const Operation& operation, RGBColor& color) {
    auto groupColor = [&](std::int16_t index) { return GetGroupColor(index, color); };
    QLRCompte& compte = GetCompte();
    switch (GetColorMode()) {
    case color_mode::kPlain:
        return false;
    case color_mode::kStatus:
        // Status 0, 1 or 2 gives colour 3, 4 or 5; a higher status gives none.
        return operation.status <= 2 && groupColor(static_cast<std::int16_t>(kPrevuColor + operation.status));
    case color_mode::kCategorie:
        return RecordColor(compte.GetCategories(), operation.categorie, color);
    case color_mode::kMode:
        return RecordColor(compte.GetModes(), operation.mode, color);
    case color_mode::kAffaire:
        return RecordColor(compte.GetAffaires(), operation.affaire, color);
    case color_mode::kAffectation:
        return RecordColor(compte.GetAffectations(), operation.affectation, color);
    default:
        // By expense and income; the invoice list's modes 5 and 6 show as this one.
        return groupColor(operation.IsCredit() ? kIncomeColor : kExpenseColor);
    }
}

bool QLRCompteList::GetGroupColor(std::int16_t index, RGBColor& color) {
    QLRUserPreferences* group = GetGroup();
    return group != nullptr && group->GetColor(index, color, nullptr);
}

void QLRCompteList::FormatAmount(double amount, StringPtr text) {
    GroupAmountText(GetGroup(), amount, text);
}

// ---- Preferences -------------------------------------------------------------------------------

void QLRCompteList::SetListPrefs(const QLRCompteListPrefs& prefs) {
    // Must be compared before mPrefs is overwritten, or the two would always match.
    const bool same = QLRCompteListRows::SameArrangement(mPrefs, prefs);
    mPrefs = prefs;
    GetCompte().SetListPrefs(prefs);
    if (same) {
        ViewsChanged();
        return;
    }
    // The operations selected stay selected in their new places.
    const std::unordered_set<std::uint32_t> selected = mRows.OperationsAt(GetSelectedRows());
    // The selection was saved as operation positions because row numbers do not survive this call;
    // LinesOf turns them back into rows afterwards.
    QLRCompteList::Rebuild();
    if (GetListView() == nullptr || selected.empty())
        return;
    mHost.SelectLines(mRows.LinesOf(selected));
}

// Changes mPrefs only. The account receives these values with the next SetListPrefs whose argument
// was copied from mPrefs, as SetClickItem and the toggles do.
void QLRCompteList::SetPointageInfos(bool removeOp, bool keepDate, CPDate date, ConstStringPtr releve) {
    mPrefs.pointageRemoveOp = removeOp ? 1 : 0;
    mPrefs.pointageKeepDate = keepDate ? 1 : 0;
    mPrefs.pointageDate = date;
    CopyPString(mPrefs.pointageReleve, releve, kMaxReleveLength);
    BroadcastMessage(qlr_list_message::kKind, qlr_list_message::kPointageInfosChanged, &mPrefs);
}

void QLRCompteList::SetPointageDate(bool keepDate, CPDate date) {
    mPrefs.pointageKeepDate = keepDate ? 1 : 0;
    mPrefs.pointageDate = date;
    BroadcastMessage(qlr_list_message::kKind, qlr_list_message::kPointageInfosChanged, &mPrefs);
}

std::int16_t QLRCompteList::GetSoldesPanel() const {
    for (std::int16_t panel = 1; panel <= 5; ++panel) {
        // Panels count from 1 and the array from 0. A mode that matches no panel gives panel 1.
        if (kSoldesPanelItems[panel - 1] == mPrefs.soldesMode)
            return panel;
    }
    return 1;
}

std::int16_t QLRCompteList::GetTotauxItem() const {
    if (mPrefs.showTotaux == 0)
        return 0;
    // A nonzero value other than 2 counts as 1, so 3 gives 1.
    return mPrefs.showTotaux == 2 ? 2 : 1;
}

QLRCompteList::ClickItem QLRCompteList::GetClickItem() const {
    // Checked before the cast, so a stored number outside the enumeration never becomes a
    // ClickItem.
    if (mPrefs.clickMode < kClickEdition || mPrefs.clickMode > kClickComptage)
        return kClickEdition;
    return static_cast<ClickItem>(mPrefs.clickMode);
}

void QLRCompteList::ResetReglementTotal() {
    mReglementTotal.Clear();
    ViewsChanged();
}

void QLRCompteList::SetClickItem(ClickItem item) {
    switch (item) {
    case kClickReglement:
        mMode = Mode::kReglement;
        break;
    case kClickPointage:
        mMode = Mode::kPointage;
        break;
    // The other click items, addition among them, work in edition mode.
    default:
        mMode = Mode::kEdition;
        break;
    }
    // A copy is altered rather than mPrefs itself, because SetListPrefs has to compare the old
    // settings with the new.
    QLRCompteListPrefs prefs = mPrefs;
    prefs.clickMode = item;
    SetListPrefs(prefs);
}

// ---- Opening and the views ----------------------------------------------------------------------

void QLRCompteList::SetDevise(OSType code) {
    QLRCompteModule::SetDevise(code);
    // Balances worked out in the former currency no longer hold.
    mRows.InvalidateBalances(0);
    ViewsChanged();
}

void QLRCompteList::Open(CPWindow* window) {
    Attach(window);
    // No currency of its own: the account's.
    SetDevise(mPrefs.devise != 0 ? mPrefs.devise : GetCompte().GetDevise());
    // The stored item is not written back here.
    const ClickItem item = GetClickItem();
    mMode = item == kClickReglement ? Mode::kReglement : item == kClickPointage ? Mode::kPointage : Mode::kEdition;
    // Called without a class name, so a version-3 list can restore its saved rows here. It must
    // come before the host opens, which is given the rows.
    Rebuild();
    mHost.Open(GetRows(), mPrefs.showSoldes != 0, GetTotauxItem() != 0);
    ViewsChanged();
}

void QLRCompteList::ToggleSoldes() {
    const bool shown = mPrefs.showSoldes == 0;
    mHost.PlaceSoldes(shown);
    QLRCompteListPrefs prefs = mPrefs;
    prefs.showSoldes = shown ? 1 : 0;
    SetListPrefs(prefs);
}

void QLRCompteList::ToggleTotaux() {
    const bool shown = GetTotauxItem() == 0;
    mHost.PlaceTotaux(shown);
    QLRCompteListPrefs prefs = mPrefs;
    // Showing the totals again always picks 1: a setting of 2 switched off and on goes 2, 0, 1.
    prefs.showTotaux = shown ? 1 : 0;
    SetListPrefs(prefs);
}

void QLRCompteList::SetShowStatus(bool prevu, bool engage, bool pointe) {
    QLRCompteModule::SetShowStatus(prevu, engage, pointe);
    // The statuses decide which operations are listed, so the rows are sorted afresh instead of
    // being restored.
    QLRCompteList::Rebuild();
}

void QLRCompteList::ViewsChanged() {
    // Within a group of changes the refresh is only noted as owed, however often it is asked for.
    if (mChangesDepth > 0) {
        mViewsOwed = true;
        return;
    }
    mHost.ViewsChanged();
}

void QLRCompteList::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) {
    // The sender is compared as well as the kind, so messages from another account are ignored
    // here.
    const bool fromCompte =
        kind == qlr_compte_message::kKind && &broadcaster == static_cast<CPBroadcaster*>(&GetCompte());
    if (fromCompte && number == qlr_compte_message::kReportsChanged) {
        mRows.InvalidateBalances(0);
        ViewsChanged();
    }
    if (fromCompte && number == qlr_compte_message::kBeginChanges)
        ++mChangesDepth;
    // Groups can nest: after begin, begin, end, end, only the second end refreshes, and only if a
    // refresh is owed. The test for a depth above 0 keeps a lone end from taking the count below
    // zero.
    if (fromCompte && number == qlr_compte_message::kEndChanges && mChangesDepth > 0 && --mChangesDepth == 0 &&
        std::exchange(mViewsOwed, false))
        mHost.ViewsChanged();
    QLRCompteModule::ListenToMessage(broadcaster, kind, number, parameter);
}

// ---- Commands ----------------------------------------------------------------------------------

bool QLRCompteList::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    // The list's own commands come first; the base module sees only those they decline.
    return mCommands.Validate(command, enabled, marked) || QLRCompteModule::ValidateCommand(command, enabled, marked);
}

bool QLRCompteList::ProcessCommand(std::int32_t command) {
    return mCommands.Process(command) || QLRCompteModule::ProcessCommand(command);
}

// ---- Selection ---------------------------------------------------------------------------------

void QLRCompteList::SelectOperation(std::uint32_t position, std::int32_t) {
    std::uint32_t row = 0;
    // If the operation isn't listed, the present selection stays as it was.
    if (!FindRow(position, &row))
        return;
    mSelection.RemoveAll();
    QLRCompteListSelection selection;
    selection.operationID = position;
    mSelection.AddItem(selection);
    mHost.SelectRow(row);
}

// ---- The version-3 list ------------------------------------------------------------------------

QLR3CompteList::~QLR3CompteList() {
    // An exception leaving a destructor would end the program, so a failed save stops here.
    try {
        SaveRows();
    } catch (...) {
        // Going away: the rows are only lost, the next opening sorts the operations again.
    }
}

void QLR3CompteList::Rebuild() {
    // RestoreRows has already announced the new rows when it succeeds, so nothing more is needed
    // in that case.
    if (!RestoreRows())
        QLRCompteList::Rebuild();
}
