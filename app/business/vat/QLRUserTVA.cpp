/*
 * Builds a group's VAT statement as a list of periods, sorted by year and period, from the
 * operations of its accounts and the returns stored in the group. CountPart receives each
 * operation or split line and sends it, converted to the main currency, to the computed return of
 * its period. BuildReturn then goes through the whole list to carry credits, add up stored
 * returns, make the forecast and work out what is left to declare. Account messages adjust the
 * sums in place, while changes to stored returns or currencies start a full rebuild. The account
 * being read must first be noted with NoteCompte, since the conversions use its currency.
 */
#include "app/business/vat/QLRUserTVA.h"

#include "app/account/analyses/QLRAnalysisFrame.h"
#include "documents/account/QLRCompte.h"
#include "documents/account/QLRCompteMessages.h"
#include "documents/group/QLRUserModuleCreatorObject.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/lists/CPTableView.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/views/CPControl.h"
#include "framework/views/CPWindow.h"
#include "model/context/QLRWindowServices.h"
#include "model/records/AccountingRecords.h"

#include <algorithm>

namespace {

constexpr std::int16_t kWindowTitles = 360;
constexpr std::int16_t kTitle = 68;
constexpr std::int16_t kTitlePrevisionnel = 69;
// The status with which an operation counts at its own date. Those with another status count in a
// forecast alone, see GetTVADate.
constexpr std::uint8_t kPointe = 2;

QLRTVAReportMaker gNoReport;
// Starts on the maker that does nothing and never becomes null, so callers need no test.
QLRTVAReportMaker* gReportMaker = &gNoReport;

using Field = double DeclarationTVA::*;

// What is carried from one period to the next as not yet declared.
constexpr Field kEncoursFields[] = {
    &DeclarationTVA::ventes,       &DeclarationTVA::acquisitionCEE, &DeclarationTVA::acquisitionPrestationCEE,
    &DeclarationTVA::livraisonCEE, &DeclarationTVA::exportHorsCEE,  &DeclarationTVA::autreOpNonImposable,
    &DeclarationTVA::baseN,        &DeclarationTVA::tvaN,           &DeclarationTVA::baseR,
    &DeclarationTVA::tvaR,         &DeclarationTVA::baseN_dom,      &DeclarationTVA::tvaN_dom,
    &DeclarationTVA::baseR_dom,    &DeclarationTVA::tvaR_dom,       &DeclarationTVA::tvaDedImmo,
    &DeclarationTVA::tvaDed,
};
// What the stored returns of a period add up to.
constexpr Field kDeclareeFields[] = {
    &DeclarationTVA::ventes,       &DeclarationTVA::acquisitionCEE,          &DeclarationTVA::livraisonCEE,
    &DeclarationTVA::exportHorsCEE, &DeclarationTVA::baseN,                  &DeclarationTVA::tvaN,
    &DeclarationTVA::baseR,        &DeclarationTVA::tvaR,                    &DeclarationTVA::tvaDedImmo,
    &DeclarationTVA::tvaDed,       &DeclarationTVA::tvaCredit,               &DeclarationTVA::tvaDemandeRemboursement,
    &DeclarationTVA::baseN_dom,    &DeclarationTVA::tvaN_dom,                &DeclarationTVA::baseR_dom,
    &DeclarationTVA::tvaR_dom,     &DeclarationTVA::acquisitionPrestationCEE, &DeclarationTVA::autreOpNonImposable,
};
// The forecast's amounts taken as they are, then those rounded to the group's decimals.
constexpr Field kForecastFields[] = {
    &DeclarationTVA::ventes,       &DeclarationTVA::acquisitionCEE, &DeclarationTVA::acquisitionPrestationCEE,
    &DeclarationTVA::livraisonCEE, &DeclarationTVA::exportHorsCEE,  &DeclarationTVA::autreOpNonImposable,
};
constexpr Field kRoundedFields[] = {
    &DeclarationTVA::baseN,     &DeclarationTVA::tvaN,     &DeclarationTVA::baseR,     &DeclarationTVA::tvaR,
    &DeclarationTVA::baseN_dom, &DeclarationTVA::tvaN_dom, &DeclarationTVA::baseR_dom, &DeclarationTVA::tvaR_dom,
    &DeclarationTVA::tvaDedImmo, &DeclarationTVA::tvaDed,
};
// One amount here that is not zero, in the computed return of one period, is enough to set
// mHasDOM.
constexpr Field kDomFields[] = {&DeclarationTVA::baseN_dom, &DeclarationTVA::tvaN_dom, &DeclarationTVA::baseR_dom,
                                &DeclarationTVA::tvaR_dom};

// False when the id is 0, the account has no set of rates or the rate can't be read; CountPart
// then counts nothing. The ids belong to the account, so the same id may name another rate in
// another account.
bool ReadRate(QLRCompte& compte, std::uint16_t id, TauxTVA& rate) {
    CPResourceSet* rates = compte.GetTauxTVASet();
    return id != 0 && rates != nullptr && rates->SafeGet(static_cast<std::int16_t>(id), &rate, sizeof rate);
}

// Zero counts as a debit.
bool IsDebit(double montant) {
    return montant <= 0.0;
}

}  // namespace

void QLRTVAReportMaker::MakeTVAReport(QLRUserPreferences&, const QLRTVAReportInfos&) {}

QLRTVAReportMaker& GetTVAReportMaker() {
    return *gReportMaker;
}

// Null brings back the maker that does nothing. The pointer is kept but not owned: the maker must
// stay alive until it is replaced here.
void SetTVAReportMaker(QLRTVAReportMaker* maker) {
    gReportMaker = maker != nullptr ? maker : &gNoReport;
}

// ---- Life ----

QLRUserTVA::QLRUserTVA(QLRUserPreferences& group) : QLRUserModule(group, kModuleNumber, kModuleID) {
    // The table comes first because the corner, the columns and the rows are each built on a
    // reference to it.
    mTable = std::make_unique<QLRUserTVATable>(group, *this);
    mTopLeft = std::make_unique<QLRUserTVATopLeft>(*mTable);
    mColumns = std::make_unique<QLRUserTVAColumns>(*mTable, *this);
    mRows = std::make_unique<QLRUserTVARows>(*mTable, *this);
    group.SetKindModule(QLRUserPreferences::ModuleKind::kTva, this);
    group.GetCalculTVAPrefs(mPrefs);
}

QLRUserTVA::~QLRUserTVA() {
    QLRUserPreferences& group = GetUserPreferences();
    // The choices the user makes while looking; the currency and the rates shown stay the module's.
    QLRUserCalculTVAPrefs stored;
    // Read again from the group, so that the fields not copied below keep what the group holds
    // now, not what this module read when it was built.
    group.GetCalculTVAPrefs(stored);
    stored.showDeclarations = mPrefs.showDeclarations;
    stored.showEncours = mPrefs.showEncours;
    stored.previsionnel = mPrefs.previsionnel;
    stored.dom = mPrefs.dom;
    group.SetCalculTVAPrefs(stored);
    // Another module may have taken the place since; its registration must then stay.
    if (group.GetKindModule(QLRUserPreferences::ModuleKind::kTva) == this)
        group.SetKindModule(QLRUserPreferences::ModuleKind::kTva, nullptr);
    // The reverse of the order of construction: the parts that refer to the table go before the
    // table.
    mRows.reset();
    mColumns.reset();
    mTopLeft.reset();
    mTable.reset();
}

void QLRUserTVA::OpenTable(CPWindow* window) {
    Open(window);
    // The title is set only for a window the module opened itself; a window given by the caller
    // keeps its own.
    if (window == nullptr) {
        if (CPWindow* own = GetWindow()) {
            CPPString title =
                CPPString::FromStringList(kWindowTitles, mPrefs.previsionnel != 0 ? kTitlePrevisionnel : kTitle);
            Str255 name{};
            GetUserPreferences().GetFileName(name);
            ReplaceParam(title.GetPtr(), 1, name);
            own->SetTitle(title.GetPtr());
            own->Show();
        }
    }
    // Stored returns can add periods to the list, so the build comes before the table is counted
    // and shown.
    BuildReturn();
    if (CPResourceSet* declarations = GetUserPreferences().GetDeclarationsTVASet())
        declarations->AddListener(this, true);
    Refresh();
}

void QLRUserTVA::OpenTVAReport(const QLRTVAReportInfos& infos) {
    GetTVAReportMaker().MakeTVAReport(GetUserPreferences(), infos);
}

void QLRUserTVA::ShowDeclarationsPrefs() {
    GetUserPreferences().SetPreferencesPage(static_cast<std::uint16_t>(kPrefsPage));
    GetWindowServices().OpenGroupPrefsDialog(&GetUserPreferences(), kPrefsPage);
}

// The index starts at 1: 0 and CountItems() + 1 both throw. The reference points into mItems and
// is lost at the next insertion or clearing; GetItem hands out a copy instead.
const QLRCalculTVAItem& QLRUserTVA::Item(std::int16_t index) const {
    if (index < 1 || index > CountItems())
        throw CPException::FromCode(7);
    return mItems[static_cast<std::size_t>(index - 1)];
}

void QLRUserTVA::GetItem(std::int16_t index, QLRCalculTVAItem& item) const {
    item = Item(index);
}

void QLRUserTVA::SetTableView(CPTableView* view) {
    mTableView = view;
    if (view != nullptr) {
        view->AddListener(this);
        view->SetLineCount(CountSubColumns());
    }
    // Forgetting the last count makes FitRowTitles measure the titles for the new view even if the
    // number of rows is the same.
    mFittedRows = 0;
    FitRowTitles();
}

// ---- Currency ----

OSType QLRUserTVA::GetDevise() {
    // 0 means that no currency was chosen. The choice doesn't change the amounts in mItems, which
    // are kept in the main currency.
    return mPrefs.devise != 0 ? mPrefs.devise : GetUserPreferences().GetMainDevise();
}

void QLRUserTVA::SetDevise(OSType code) {
    mPrefs.devise = code;
    QLRModule::SetDevise(code);
    UpdateDeviseMenu();
}

// The reverse of UpdateDeviseMenu: the menu holds the position of a currency in the group, turned
// back here into its code. Without a menu the result is 0, which GetDevise reads as no choice.
OSType QLRUserTVA::GetChosenDevise() {
    CPControl* control = GetDeviseMenuControl();
    return control != nullptr ? GetUserPreferences().GetDeviseCodeAt(control->GetValue()) : 0;
}

void QLRUserTVA::UpdateDeviseMenu() {
    CPControl* control = GetDeviseMenuControl();
    if (control == nullptr)
        return;
    const OSType code = GetDevise();
    control->SetValue(GetUserPreferences().GetDeviseIndex(code));
    Str255 name{};
    GetUserPreferences().GetDeviseName(code, name);
    control->SetTitle(name);
}

void QLRUserTVA::SelectionChanged() {
    // Nothing: the commands read the selection when they are given.
}

// ---- Records ----

QLRCalculTVAItem* QLRUserTVA::Find(std::uint16_t annee, std::uint16_t periode) {
    // The constructor expects a month, so the period is set afterwards. Passed as a month, quarter
    // 3 would become (3 - 1) / 3 + 1 = 1.
    QLRCalculTVAItem key(mPrefs.frequence, annee, 1);
    key.periode = periode;
    // The binary search relies on mItems being sorted by CompareCalculTVAItems and on every item
    // sharing the frequency of the preferences. The pointer returned is good until the next
    // insertion.
    const auto at = std::lower_bound(mItems.begin(), mItems.end(), key, [](const auto& a, const auto& b) {
        return CompareCalculTVAItems(a, b) < 0;
    });
    return at != mItems.end() && CompareCalculTVAItems(*at, key) == 0 ? &*at : nullptr;
}

// Takes a month where Find takes a period: with quarters, May 2024 finds or creates period 2 of
// 2024. A new item goes in at its sorted place, which both searches depend on, and the insertion
// makes earlier references to items unusable.
QLRCalculTVAItem& QLRUserTVA::FindOrInsert(std::uint16_t year, std::uint16_t month) {
    const QLRCalculTVAItem key(mPrefs.frequence, year, month);
    const auto at = std::lower_bound(mItems.begin(), mItems.end(), key, [](const auto& a, const auto& b) {
        return CompareCalculTVAItems(a, b) < 0;
    });
    if (at != mItems.end() && CompareCalculTVAItems(*at, key) == 0)
        return *at;
    return *mItems.insert(at, key);
}

void QLRUserTVA::Refresh() {
    mTable->RecomputeAndBroadcast();
    mTable->HeaderChanged(mColumns.get());
    FitRowTitles();
}

void QLRUserTVA::FitRowTitles() {
    // The titles are long and the rows change only with the options and the overseas amounts:
    // measured again only then, so that every title shows whole.
    if (mTableView == nullptr || mFittedRows == CountRows())
        return;
    mFittedRows = CountRows();
    mTableView->FitSizes(true, false, false, false);
}

// AddAmounts and AddVersement convert from the currency kept here, so this must run before the
// first operation of an account is counted, and again when another account takes its turn.
void QLRUserTVA::NoteCompte(QLRCompte& compte) {
    mCompteDevise = compte.GetDevise();
    mCompteDeviseId = GetUserPreferences().GetDeviseId(mCompteDevise);
}

// ---- Computation ----

void QLRUserTVA::BeginRebuild() {
    mItems.clear();
    QLRUserModule::BeginRebuild();
    Refresh();
}

void QLRUserTVA::Rebuild() {
    QLRUserModule::Rebuild();
    // Reading the operations fills only the computed amounts of each period. Credits, declared
    // sums and differences depend on the whole list, so they are worked out once it is complete.
    BuildReturn();
    mTable->RecomputeAndBroadcast();
    mTable->HeaderChanged(mRows.get());
    mTable->HeaderChanged(mColumns.get());
}

void QLRUserTVA::AttachCompte(QLRCompte& compte) {
    // Set only while CompteClosing rebuilds the list: the account about to close must neither be
    // counted nor listened to again.
    if (&compte == mClosing)
        return;
    NoteCompte(compte);
    Operation operation;
    std::uint32_t position = 0;
    for (bool more = compte.FirstOperation(operation, position); more;
         more = compte.NextOperation(operation, position)) {
        // The operation counts for what its split lines leave, and each line then counts with its
        // own rate. The `true` asks for no refresh after each amount.
        AddOperation(compte, operation, true);
        if (operation.sousOpsNbr == 0)
            continue;
        SousOperation split;
        std::uint32_t splitPosition = 0;
        for (bool line = compte.FirstSousOperation(operation, split, splitPosition); line;
             line = compte.NextSousOperation(operation, split, splitPosition))
            AddSplitLine(compte, operation, split, true);
    }
    compte.AddListener(this, true);
    if (CPResourceSet* rates = compte.GetTauxTVASet())
        rates->AddListener(this, true);
}

void QLRUserTVA::CompteOpened(QLRCompte& compte) {
    AttachCompte(compte);
    // Its additions were made in bulk: the statement is shown once, complete.
    BuildReturn();
    Refresh();
}

void QLRUserTVA::CompteClosing(QLRCompte& compte) {
    compte.RemoveListener(this);
    if (CPResourceSet* rates = compte.GetTauxTVASet())
        rates->RemoveListener(this);
    // The closing account is still open while it is told: the rebuild leaves it out.
    mClosing = &compte;
    BeginRebuild();
    Rebuild();
    // Without this, an account opened later at the same address would be skipped by AttachCompte.
    mClosing = nullptr;
}

// Gives the date that places an operation in a period, or 0 when it doesn't count. In a forecast,
// an operation not yet at status kPointe can't fall in the past: one dated 10 March and seen on 25
// March counts on 25 March, while one dated 2 April keeps its date.
CPDate QLRUserTVA::GetTVADate(const Operation& operation) const {
    const CPDate date = operation.GetPointageDate();
    if (operation.status == kPointe)
        return date;
    if (mPrefs.previsionnel == 0)
        return 0;
    const CPDate today = GetCurrentCPDate();
    return date > today ? date : today;
}

// The single way in for additions and removals, whole operations and split lines alike. `sign`
// only chooses between adding and removing; the amounts arrive as they stand in the account. A
// split line takes its date and status from its parent operation.
void QLRUserTVA::CountPart(QLRCompte& compte, std::uint16_t rateId, const Operation& parent, std::uint16_t mois,
                           double montant, double tva, double sign, bool bulk) {
    TauxTVA rate;
    if (!ReadRate(compte, rateId, rate))
        return;
    // Payments of VAT follow other rules: they count whatever the operation's status, and their
    // period comes from `mois` and the operation's date, not from GetTVADate.
    if (rate.affectation == qlr_tva_affectation::kVersements) {
        if (sign > 0)
            AddVersement(rate, parent.date, mois, IsDebit(montant), bulk, montant);
        else
            RemoveVersement(rate, parent.date, mois, IsDebit(montant), montant);
        return;
    }
    const CPDate date = GetTVADate(parent);
    if (date == 0)
        return;
    if (sign > 0)
        AddAmounts(rate, date, bulk, montant, tva);
    else
        RemoveAmounts(rate, date, montant, tva);
}

// Only the part not covered by split lines counts under the operation's own rate. With -120 in all
// and -50 in split lines, -70 counts here and -50 through AddSplitLine, so nothing is counted
// twice.
void QLRUserTVA::AddOperation(QLRCompte& compte, const Operation& operation, bool bulk) {
    CountPart(compte, operation.tva, operation, operation.mois, operation.montant - operation.montantSousOp,
              operation.montantTva - operation.montantTvaSousOp, 1.0, bulk);
}

void QLRUserTVA::RemoveOperation(QLRCompte& compte, const Operation& operation) {
    CountPart(compte, operation.tva, operation, operation.mois, operation.montant - operation.montantSousOp,
              operation.montantTva - operation.montantTvaSousOp, -1.0, false);
}

// The former state is removed with its own rate, date and amounts before the new one is added, so
// a change of any of these moves the amount from the old period and box to the new ones.
void QLRUserTVA::ChangeOperation(QLRCompte& compte, const Operation& former, const Operation& current) {
    RemoveOperation(compte, former);
    AddOperation(compte, current, false);
}

void QLRUserTVA::AddSplitLine(QLRCompte& compte, const Operation& operation, const SousOperation& split, bool bulk) {
    CountPart(compte, split.tva, operation, split.mois, split.montant, split.montantTva, 1.0, bulk);
}

void QLRUserTVA::RemoveSplitLine(QLRCompte& compte, const Operation& operation, const SousOperation& split) {
    CountPart(compte, split.tva, operation, split.mois, split.montant, split.montantTva, -1.0, false);
}

void QLRUserTVA::ChangeSplitLine(QLRCompte& compte, const Operation& operation, const SousOperation& former,
                                 const SousOperation& current) {
    RemoveSplitLine(compte, operation, former);
    AddSplitLine(compte, operation, current, false);
}

void QLRUserTVA::AddAmounts(const TauxTVA& rate, CPDate date, bool bulk, double amount, double tva) {
    QLRUserPreferences& group = GetUserPreferences();
    const double montant = group.ConvertToMainDevise(mCompteDevise, amount);
    const double taxe = group.ConvertToMainDevise(mCompteDevise, tva);
    // The account's amount includes the tax: -120 with a tax of -20 gives -100 excluding VAT. The
    // period is created if this is its first amount.
    FindOrInsert(GetCPDateYear(date), GetCPDateMonth(date)).AddAmounts(rate, montant - taxe, taxe);
    if (!bulk)
        Refresh();
}

// Adding the opposite amounts undoes the addition in whichever boxes the rate feeds. The period
// stays in the list even when its sums come back to 0.
void QLRUserTVA::RemoveAmounts(const TauxTVA& rate, CPDate date, double amount, double tva) {
    AddAmounts(rate, date, false, -amount, -tva);
}

void QLRUserTVA::AddVersement(const TauxTVA&, CPDate date, std::uint16_t mois, bool isDebit, bool bulk,
                              double amount) {
    const double montant = GetUserPreferences().ConvertToMainDevise(mCompteDevise, amount);
    std::uint16_t year = 0;
    std::uint16_t month = 0;
    QLRCalculTVAItem::GetPaymentMonth(mois, date, year, month);
    QLRCalculTVAItem& item = FindOrInsert(year, month);
    // Both boxes hold positive figures: a payment of -300 adds 300 to tvaReversee, and a refund of
    // 150 adds 150 to tvaRemboursee.
    if (isDebit)
        item.tvaConstatee.tvaReversee -= montant;
    else
        item.tvaConstatee.tvaRemboursee += montant;
    if (!bulk)
        Refresh();
}

// `isDebit` describes the amount before its sign is turned. Removing a payment of -300 passes true
// with +300, so tvaReversee loses the 300 it had gained; a test on the turned amount would pick
// the other box.
void QLRUserTVA::RemoveVersement(const TauxTVA& rate, CPDate date, std::uint16_t mois, bool isDebit, double amount) {
    AddVersement(rate, date, mois, isDebit, false, -amount);
}

// ---- The returns ----

void QLRUserTVA::BuildReturn() {
    // May run any number of times over the same items: it leaves the amounts drawn from operations
    // alone and works out the rest again. The passes depend on each other, the last one needing
    // both the computed credits and the declared sums.
    QLRUserPreferences& group = GetUserPreferences();
    CPResourceSet* declarations = group.GetDeclarationsTVASet();
    const std::int32_t stored = declarations != nullptr ? declarations->CountResources() : 0;
    // Gives the id of the return at that position, counted from 1, or 0 if it can't be read.
    const auto readStored = [&](std::int32_t position, DeclarationTVA& declaration) {
        const std::int16_t id = declarations->GetIDAt(position, true);
        return declarations->SafeGet(id, &declaration, sizeof declaration) ? id : std::int16_t{0};
    };

    // The stored returns tag their periods.
    for (std::int32_t n = 1; n <= stored; ++n) {
        // If several returns are stored for one period, the last one read gives its id.
        DeclarationTVA declaration;
        if (const std::int16_t id = readStored(n, declaration))
            if (QLRCalculTVAItem* item = Find(declaration.annee, declaration.periode))
                item->declarationId = id;
    }

    // The credit carried through the computed returns.
    mHasDOM = false;
    // The opening credit comes from the preferences. The list is in order of time, so each
    // period's remaining credit becomes the next one's starting credit.
    double credit = mPrefs.encours;
    const std::uint16_t year = GetCurrentYear();
    const std::uint16_t month = GetCurrentMonth();
    for (QLRCalculTVAItem& item : mItems) {
        item.tvaConstatee.tvaCredit = credit;
        item.tvaConstatee.Compute(false);
        credit = item.tvaConstatee.tvaCreditAReporter;
        // Both records start afresh; otherwise each new call would add the stored returns on top
        // of the sums of the call before.
        item.tvaDeclaree = DeclarationTVA();
        item.tvaEncours = DeclarationTVA();
        const std::uint16_t current = QLRCalculTVAItem::PeriodOfMonth(item.frequence, month);
        // The current period is already part of the forecast: with quarters, in May 2024, period 2
        // of 2024 and those after it are marked, and period 1 is not.
        item.isPrevisionnel =
            mPrefs.previsionnel != 0 && (item.annee > year || (item.annee == year && item.periode >= current)) ? 1
                                                                                                              : 0;
        for (const Field field : kDomFields)
            mHasDOM = mHasDOM || !qlr_tva::IsZero(item.tvaConstatee.*field);
    }

    // The stored returns added up, period by period.
    for (std::int32_t n = 1; n <= stored; ++n) {
        DeclarationTVA declaration;
        if (readStored(n, declaration) == 0)
            continue;
        QLRCalculTVAItem* item = Find(declaration.annee, declaration.periode);
        // A period can have a stored return without any operation. It gets its item here, at its
        // sorted place, with the period set after construction as in Find.
        if (item == nullptr) {
            QLRCalculTVAItem started(mPrefs.frequence, declaration.annee, 1);
            started.periode = declaration.periode;
            const auto at = std::lower_bound(mItems.begin(), mItems.end(), started, [](const auto& a, const auto& b) {
                return CompareCalculTVAItems(a, b) < 0;
            });
            // The insertion can move the whole list, so the pointer is taken from the iterator it
            // returns.
            item = &*mItems.insert(at, started);
        }
        DeclarationTVA& sum = item->tvaDeclaree;
        for (const Field field : kDeclareeFields)
            sum.*field += declaration.*field;
        // A flag can't be added up: the last return read for the period decides.
        sum.doNotReportEcart = declaration.doNotReportEcart;
        sum.tvaAcquisitionCEE = 0;
        sum.tvaAchatPrestationCEE = 0;
        // Computed after each return added, so the totals match the sum reached so far.
        sum.Compute(true);
    }

    // The forecast, and what is left to declare.
    const int decimals = group.GetDecimales();
    DeclarationTVA carried;
    ClearRecord(carried);
    // The credit starts again from the preferences, but this time follows the declared returns,
    // not the computed ones.
    credit = mPrefs.encours;
    bool reset = false;
    for (QLRCalculTVAItem& item : mItems) {
        const DeclarationTVA& constatee = item.tvaConstatee;
        // The forecast replaces the sums of stored returns in the fields listed, for the current
        // and later periods only.
        if (mPrefs.previsionnel != 0 && item.isPrevisionnel != 0) {
            DeclarationTVA& forecast = item.tvaDeclaree;
            for (const Field field : kForecastFields)
                forecast.*field = constatee.*field + carried.*field;
            // What rounding takes off is not lost: with 0 decimals, 10.4 is declared as 10 and the
            // 0.4 goes on to the next period through tvaEncours.
            for (const Field field : kRoundedFields)
                forecast.*field = RoundDouble(decimals, constatee.*field + carried.*field);
            forecast.tvaAcquisitionCEE = 0;
            forecast.tvaAchatPrestationCEE = 0;
            forecast.tvaCredit = credit;
            // A negative amount is held back and carried on. If baseN is -40, the forecast
            // declares 0 and -40 goes on; with 100 in the next period it declares 60, and nothing
            // is left over.
            for (const Field field : kForecastFields)
                if (field != &DeclarationTVA::autreOpNonImposable)
                    forecast.*field = std::max(0.0, forecast.*field);
            for (const Field field : kRoundedFields)
                forecast.*field = std::max(0.0, forecast.*field);
            forecast.Compute(true);
        }
        // The flag comes from the period before: its differences stop there and don't enter this
        // period's.
        if (reset)
            ClearRecord(carried);
        DeclarationTVA& encours = item.tvaEncours;
        // With 50 carried in, 200 computed and 180 declared, 70 is left to declare and goes on to
        // the next period.
        for (const Field field : kEncoursFields)
            encours.*field = carried.*field + constatee.*field - item.tvaDeclaree.*field;
        // Compares the credit left by the previous return with the one this return starts from; a
        // gap between them is carried like the other amounts.
        encours.tvaCredit = carried.tvaCredit + credit - item.tvaDeclaree.tvaCredit;
        for (const Field field : kEncoursFields)
            carried.*field = encours.*field;
        carried.tvaCredit = encours.tvaCredit;
        carried.tvaAcquisitionCEE = 0;
        carried.tvaAchatPrestationCEE = 0;
        credit = item.tvaDeclaree.tvaCreditAReporter;
        // Noted now but applied in the next turn, so that this period still shows its own
        // difference.
        reset = item.tvaDeclaree.doNotReportEcart != 0;
    }
}

// ---- Messages ----

void QLRUserTVA::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) {
    namespace msg = qlr_compte_message;
    QLRUserPreferences& group = GetUserPreferences();
    if (kind == msg::kKind && number >= msg::kOperationAdded && number <= msg::kSousOperationDeleted) {
        auto* compte = dynamic_cast<QLRCompte*>(&broadcaster);
        // A message counts only if its sender is an open account that belongs to this module.
        if (compte == nullptr || compte->IsClosed() || !group.IsCompteObjInModule(compte, kModuleNumber))
            return;
        // The message may come from another account than the last one read, so its currency is
        // noted before any conversion.
        NoteCompte(*compte);
        switch (number) {
        case msg::kOperationAdded:
            AddOperation(*compte, *static_cast<const QLROperationMessage*>(parameter)->operation, false);
            break;
        case msg::kOperationChanged: {
            const auto* change = static_cast<const QLROperationChangeMessage*>(parameter);
            ChangeOperation(*compte, *change->former, *change->current);
            break;
        }
        case msg::kOperationDeleted:
            RemoveOperation(*compte, *static_cast<const QLROperationMessage*>(parameter)->operation);
            break;
        case msg::kSousOperationAdded: {
            const auto* line = static_cast<const QLRSousOperationMessage*>(parameter);
            AddSplitLine(*compte, *line->operation, *line->sousOperation, false);
            break;
        }
        case msg::kSousOperationChanged: {
            const auto* line = static_cast<const QLRSousOperationChangeMessage*>(parameter);
            ChangeSplitLine(*compte, *line->operation, *line->former, *line->current);
            break;
        }
        // Takes every number of the range without a case above and reads its parameter as a
        // QLRSousOperationMessage. A number added inside the range needs its own case.
        default: {
            const auto* line = static_cast<const QLRSousOperationMessage*>(parameter);
            RemoveSplitLine(*compte, *line->operation, *line->sousOperation);
            break;
        }
        }
        // One changed amount can alter the credit and the differences of all later periods, so the
        // whole list is worked out again, not just the period touched.
        BuildReturn();
        mTable->RecomputeAndBroadcast();
        return;
    }
    if (kind == cp_table_view_message::kKind && number == cp_table_view_message::kSelectionChanged &&
        mTableView != nullptr && &broadcaster == static_cast<CPBroadcaster*>(mTableView)) {
        SelectionChanged();
        return;
    }
    // Amounts are converted when they are added, so a changed currency means reading the accounts
    // again. A currency merely added starts no rebuild, while a return added does. In either case
    // the message then goes on to the base class.
    if (kind == cp_rsrc_message::kKind) {
        const bool declarations = &broadcaster == static_cast<CPBroadcaster*>(group.GetDeclarationsTVASet()) &&
                                  (number == cp_rsrc_message::kAdded || number == cp_rsrc_message::kWritten ||
                                   number == cp_rsrc_message::kRenamed || number == cp_rsrc_message::kRemoved);
        const bool devises = &broadcaster == static_cast<CPBroadcaster*>(group.GetDevisesSet()) &&
                             (number == cp_rsrc_message::kWritten || number == cp_rsrc_message::kRenamed ||
                              number == cp_rsrc_message::kRemoved);
        if (declarations || devises) {
            BeginRebuild();
            Rebuild();
        }
    }
    QLRUserModule::ListenToMessage(broadcaster, kind, number, parameter);
}

// ---- Printing ----

void QLRUserTVA::GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) {
    // Counts from the same table view that PrintPage prints, so that the two agree on the pages.
    qlr_analysis::CountPrintPages(mTableView, pageRect, across, down, acrossFirst);
}

void QLRUserTVA::PrintPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) {
    Str255 title{};
    GetUserPreferences().GetFileName(title);
    qlr_analysis::PrintTablePage(*this, mTableView, document, page, env, pageRect, title);
}

// ---- Scripts ----

void RegisterTVAModuleKind() {
    QLRUserModuleCreatorObject::RegisterKind(
        FourCC("eTva"), {0, 0, [](QLRUserPreferences& group) -> QLRUserModuleLink* {
                             // The statement needs every professional account: the group asks first.
                             group.OpenProComptesForTVA();
                             // The module registers itself with the group in its constructor, so
                             // it is fetched from there, not built here.
                             return group.GetKindModule(QLRUserPreferences::ModuleKind::kTva);
                         }});
}
