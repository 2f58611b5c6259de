/*
 * Lists the securities of a whole group in one table, prints it, and fetches prices for or edits a
 * security in the account that holds it. A table row is a position in the group's set;
 * GetUserTitreAt turns it into an account and that account's own id, and edits and fetches go
 * through that pair. Figures come from the group totals, which the table listens to from
 * OpenModule until the destructor. A command is tried here first, then by the period helper, the
 * table view and the base module.
 */
#include "app/group/analyses/QLRUserTitres.h"

#include "app/account/analyses/QLRAnalysisFrame.h"
#include "app/account/detail/QLRCompteDetailFilters.h"
#include "app/account/editing/QLRTitreDialog.h"
#include "app/account/modules/QLRModuleTables.h"
#include "app/group/analyses/QLRUserEcheancier.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "documents/group/QLRUserTitresSet.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/lists/CPTableView.h"
#include "framework/views/CPControl.h"
#include "framework/views/CPWindow.h"
#include "platform/text/TextServices.h"

#include <string>

namespace {

namespace ucmd = qlr_titres_command;

constexpr std::int16_t kUserTitresTitles = 360;
constexpr std::int16_t kUserTitresTitle = 67;
constexpr std::int16_t kUserPricesList = 439;
constexpr std::int16_t kUserFetching = 15;
constexpr std::int16_t kUserOneErrorWithText = 16;
constexpr std::int16_t kUserOneError = 17;
constexpr std::int16_t kUserErrorsWithText = 18;
constexpr std::int16_t kUserErrors = 19;
// Bits 1, 2 and 4 together: a detail is not narrowed by the module's three status flags.
constexpr std::uint16_t kUserEveryStatus = 7;

// A zero first byte means an empty code. Both codes must be empty for a security to count as
// having none, and then a failed price fetch is not reported.
bool UserTitreHasCode(const Titre& titre) {
    return titre.codeISIN[0] != 0 || titre.codeSICOVAM[0] != 0;
}

// "Une erreur est intervenue (^1)" and its three other forms.
void ShowUserTitresErrors(std::int32_t failures, const std::string& lastError) {
    if (failures == 0)
        return;
    // The entry depends on the number of failures and on whether there is a text: one failure
    // without text gives 17, three failures with a text give 18.
    std::int16_t entry = failures == 1 ? kUserOneError : kUserErrors;
    if (!lastError.empty())
        entry = failures == 1 ? kUserOneErrorWithText : kUserErrorsWithText;
    CPPString message = CPPString::FromStringList(kUserPricesList, entry);
    if (!lastError.empty()) {
        Str255 text{};
        // The error arrives as UTF-8, while the message parameter is a Pascal string, hence the
        // conversion before ^1 is replaced.
        platform::Utf8ToPString(lastError.data(), lastError.size(), text);
        ReplaceParam(message, 1, CPPString::FromPString(text));
    }
    ShowWarningAlert(message.GetPtr());
}

}  // namespace

// ---- Table ----

QLRUserTitresTable::QLRUserTitresTable(QLRUserPreferences& group, QLRUserTitres& module)
    : QLRTitresTable(module, &group, group.GetTitresSet()), mGroup(group), mModule(module), mTitres(group.GetTitresSet()) {}

std::int16_t QLRUserTitresTable::CountTitreRows() {
    return mTitres != nullptr ? static_cast<std::int16_t>(mTitres->CountResources()) : 0;
}

// The row serves directly as the id in the group's set; false means there is no set or no record
// at that row.
bool QLRUserTitresTable::ReadTitreRow(std::int16_t row, Titre& record) {
    return mTitres != nullptr && mTitres->SafeGet(row, &record, sizeof record);
}

// Without group totals only the currency is filled in, and the other figures stay as the caller
// left them.
void QLRUserTitresTable::ReadTitreFigures(std::int16_t row, const CPPeriod& period, Titre& shown,
                                          TitreFigures& figures) {
    figures.devise = mGroup.GetMainDevise();
    QLRUserTotaux* totaux = mModule.GetTotaux();
    if (totaux == nullptr)
        return;
    totaux->GetTitreTotalValues(row, period, figures.values);
    totaux->GetTitreGains(row, period, figures.gainFiscal, figures.pctGain, figures.pampInitial, figures.pampFinal,
                          mModule.GetShowPrevu(), mModule.GetShowEngage(), mModule.GetShowPointe());
    const OSType devise = totaux->GetTitreDevise(row);
    // Prices are kept in the security's own currency, so they are converted for display. A
    // currency of 0 means none is known and leaves them unchanged. The conversion overwrites the
    // caller's record, which therefore must not be stored afterwards.
    if (devise != 0 && devise != mGroup.GetMainDevise()) {
        shown.coursVente = mGroup.ConvertToMainDevise(devise, shown.coursVente);
        shown.coursAchat = mGroup.ConvertToMainDevise(devise, shown.coursAchat);
    }
}

CPPeriod QLRUserTitresTable::GetTitresPeriod() {
    return mModule.GetPeriod();
}

// The new filter belongs to the caller. It is built on the owning account with that account's id,
// not with the group row; a row that leads to no account gives null.
QLRDetailFilter* QLRUserTitresTable::NewTitreDetail(std::int16_t row, std::uint8_t side) {
    QLRCompte* compte = nullptr;
    std::int16_t id = 0;
    if (mTitres == nullptr || !mTitres->GetUserTitreAt(row, compte, id) || compte == nullptr)
        return nullptr;
    return new QLRCompteTitresDetailFilter(*compte, false, false, kUserEveryStatus, side, id);
}

// ---- Module ----

QLRUserTitres::QLRUserTitres(QLRUserPreferences& group, bool main)
    : QLRUserModule(group, kModuleNumber, kModuleID), mTitres(group.GetTitresSet()), mMain(main) {
    group.GetTitresPrefs(mPrefs);
    mPeriod = CPMonthPeriod(mPrefs.period.begin, mPrefs.period.end);
    // A stored period that covers no month is replaced by one of twelve months.
    if (mPeriod.CountMonths() < 1)
        mPeriod.SetMonthCount(12);
    // The table comes first because the corner, columns and rows are each built on a reference to
    // it.
    mTable = std::make_unique<QLRUserTitresTable>(group, *this);
    mTopLeft = std::make_unique<CPTableTopLeft>(*mTable);
    mColumns = std::make_unique<QLRTitresColumns>(*mTable);
    mRows = std::make_unique<QLRCompteTitresRows>(*mTable, *mTitres);
    if (main)
        group.SetKindModule(QLRUserPreferences::ModuleKind::kTitres, this);
}

QLRUserTitres::~QLRUserTitres() {
    QLRUserPreferences& group = GetUserPreferences();
    // The totals must drop the table before it is destroyed, or their next broadcast would reach a
    // dead listener.
    if (QLRUserTotaux* totaux = GetTotaux())
        totaux->RemoveListener(mTable.get());
    if (mMain) {
        mPrefs.period.begin = mPeriod.GetStartDate();
        mPrefs.period.end = mPeriod.GetEndDate();
        group.SetTitresPrefs(mPrefs);
        // The group's entry is cleared only if it still points here, so another module registered
        // since then keeps its place.
        if (group.GetKindModule(QLRUserPreferences::ModuleKind::kTitres) == this)
            group.SetKindModule(QLRUserPreferences::ModuleKind::kTitres, nullptr);
    }
    // Released in the reverse order of construction: the headers refer to the table, so it goes
    // last.
    mRows.reset();
    mColumns.reset();
    mTopLeft.reset();
    mTable.reset();
}

QLRUserTotaux* QLRUserTitres::GetTotaux() const {
    return GetUserPreferences().GetUserTotaux();
}

void QLRUserTitres::OpenModule(CPWindow* window) {
    Open(window);
    // With no window given, the module has one of its own to title with the group's name and show;
    // a host's window is left alone.
    if (window == nullptr) {
        if (CPWindow* own = GetWindow()) {
            CPPString title = CPPString::FromStringList(kUserTitresTitles, kUserTitresTitle);
            Str255 name;
            GetUserGroupName(GetUserPreferences(), name);
            ReplaceParam(title.GetPtr(), 1, name);
            own->SetTitle(title.GetPtr());
            own->Show();
        }
    }
    if (QLRUserTotaux* totaux = GetTotaux())
        totaux->AddListener(mTable.get());
    // Fills the table once at opening; later changes in the totals reach it as a listener.
    mTable->RecomputeAndBroadcast();
}

void QLRUserTitres::SetTableView(CPTableView* view) {
    mTableView = view;
}

OSType QLRUserTitres::GetMenuDevise() {
    return ReadDeviseControl(GetDeviseControl());
}

void QLRUserTitres::SetMenuDevise(OSType code) {
    ShowDeviseInControl(GetDeviseControl(), code);
}

void QLRUserTitres::SetShowStatus(bool prevu, bool engage, bool pointe) {
    // The flags are stored before the base call, so anything that call sets off already finds the
    // new values in the preferences.
    mPrefs.showPrevu = prevu ? 1 : 0;
    mPrefs.showEngage = engage ? 1 : 0;
    mPrefs.showPointe = pointe ? 1 : 0;
    QLRModule::SetShowStatus(prevu, engage, pointe);
}

void QLRUserTitres::SetDevise(OSType code) {
    mPrefs.devise = code;
    QLRModule::SetDevise(code);
    SetMenuDevise(code);
}

// True only for a row that leads to an open account. With five securities, a selected row 6 is
// refused. The position may already be set when the result is false, so callers must test the
// result before using any of the three outputs.
bool QLRUserTitres::GetSelectedTitre(std::int32_t& position, QLRCompte*& compte, std::int16_t& id) {
    std::int16_t row = 0;
    if (mTitres == nullptr || !qlr_module_table::SelectedTableRow(mTableView, row) || row > mTitres->CountResources())
        return false;
    position = row;
    return mTitres->GetUserTitreAt(row, compte, id) && compte != nullptr && !compte->IsClosed();
}

void QLRUserTitres::UpdateAllCours() {
    if (mTitres == nullptr)
        return;
    std::int32_t failures = 0;
    std::string lastError;
    {
        // The inner block closes the progress dialog before the warning is shown.
        CPDialDialog progress(kUserPricesList, kUserFetching, 0, 0);
        const std::int32_t count = mTitres->CountResources();
        for (std::int32_t position = 1; position <= count; ++position) {
            QLRCompte* compte = nullptr;
            std::int16_t id = 0;
            Titre record;
            if (mTitres->GetUserTitreAt(position, compte, id) && compte != nullptr &&
                compte->GetTitresSet() != nullptr && compte->GetTitresSet()->SafeGet(id, &record, sizeof record)) {
                std::string error;
                // The fetch is tried even without a code, but its failure counts only when there
                // is one. Each failure replaces the last text, so the alert quotes the latest one.
                if (!compte->FetchTitreCours(id, error) && UserTitreHasCode(record)) {
                    ++failures;
                    lastError = error;
                }
            }
            // Whole percents, rounded down: position 3 of 8 gives 37. The count is at least 1
            // inside the loop, so the division never meets zero.
            progress.SetProgress(position * 100 / count);
        }
    }
    ShowUserTitresErrors(failures, lastError);
}

void QLRUserTitres::UpdateSelectedCours() {
    std::int32_t position = 0;
    QLRCompte* compte = nullptr;
    std::int16_t id = 0;
    Titre record;
    // The record is read only to know whether the security has a code, which decides if a failure
    // is shown.
    if (!GetSelectedTitre(position, compte, id) || compte->GetTitresSet() == nullptr ||
        !compte->GetTitresSet()->SafeGet(id, &record, sizeof record))
        return;
    std::string error;
    if (!compte->FetchTitreCours(id, error) && UserTitreHasCode(record))
        ShowUserTitresErrors(1, error);
}

void QLRUserTitres::EditSelectedTitre() {
    std::int32_t position = 0;
    QLRCompte* compte = nullptr;
    std::int16_t id = 0;
    if (!GetSelectedTitre(position, compte, id))
        return;
    CPResourceSet* titres = compte->GetTitresSet();
    Titre record;
    if (titres == nullptr || !titres->SafeGet(id, &record, sizeof record))
        return;
    Str255 name{};
    titres->GetName(id, name);
    // The dialog works on local copies of the name and record, so cancelling leaves the account
    // untouched.
    if (!EditTitreDialog(name, record, false))
        return;
    titres->Set(id, &record, sizeof record);
    titres->SetName(id, name);
}

// The columns are told of the change before the cells are recomputed, so both follow the same
// period; the hook comes last and finds the table up to date.
void QLRUserTitres::PeriodDone() {
    mTable->HeaderChanged(mColumns.get());
    mTable->RecomputeAndBroadcast();
    PeriodChanged();
}

void QLRUserTitres::GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down,
                                 bool& acrossFirst) {
    qlr_analysis::CountPrintPages(mTableView, pageRect, across, down, acrossFirst);
}

void QLRUserTitres::PrintPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) {
    Str255 name;
    GetUserGroupName(GetUserPreferences(), name);
    qlr_analysis::PrintTablePage(*this, mTableView, document, page, env, pageRect, name);
}

// The result says whether the command was recognised, not whether it is available: a disabled
// command still returns true, which stops the search down the chain.
bool QLRUserTitres::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    std::int32_t position = 0;
    QLRCompte* compte = nullptr;
    std::int16_t id = 0;
    switch (command) {
    case ucmd::kUpdateByFile:
        enabled = false;
        return true;
    case ucmd::kUpdateAllByInternet:
        enabled = mMain;
        return true;
    case ucmd::kCotation:
    case ucmd::kUpdateByInternet:
    case ucmd::kEditTitre:
        // The same test guards the action itself, so these commands are disabled without a
        // selected security or when its account is closed.
        enabled = GetSelectedTitre(position, compte, id);
        return true;
    case ucmd::kDevise:
        enabled = true;
        return true;
    default:
        break;
    }
    if (qlr_analysis::ValidatePeriodCommand(mPeriod, command, enabled, marked))
        return true;
    if (mTableView != nullptr && mTableView->ValidateCommand(command, enabled, marked))
        return true;
    return QLRUserModule::ValidateCommand(command, enabled, marked);
}

bool QLRUserTitres::ProcessCommand(std::int32_t command) {
    std::int32_t position = 0;
    QLRCompte* compte = nullptr;
    std::int16_t id = 0;
    switch (command) {
    case ucmd::kUpdateByFile:
        return true;
    case ucmd::kUpdateAllByInternet:
        if (mMain)
            UpdateAllCours();
        return true;
    case ucmd::kCotation:
        if (GetSelectedTitre(position, compte, id))
            ShowTitreCotation(*compte, id);
        return true;
    case ucmd::kUpdateByInternet:
        UpdateSelectedCours();
        return true;
    case ucmd::kEditTitre:
        EditSelectedTitre();
        return true;
    case ucmd::kDevise:
        // The pop-up already shows the chosen currency; SetDevise stores it and sets the control
        // again.
        SetDevise(GetMenuDevise());
        return true;
    default:
        break;
    }
    // Same order as in ValidateCommand, so that the handler that enabled a command is also the one
    // that runs it.
    if (qlr_analysis::ProcessPeriodCommand(mPeriod, command, [this](bool) { PeriodDone(); }))
        return true;
    if (mTableView != nullptr && mTableView->ProcessCommand(command))
        return true;
    return QLRUserModule::ProcessCommand(command);
}
