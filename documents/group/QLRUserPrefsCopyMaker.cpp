/*
 * Copies one group of preferences into another in four steps run by Copy: display settings,
 * preference records, record sets, then invoices. The steps are virtual and take their source and
 * target from the object, so Copy stores the destination and the currency before it runs the first
 * one. Invoices are listed first with their date and position, then sorted, then read and added
 * one at a time. The company variant replaces the invoice reading with a walk over the source's
 * whole data block and keeps counts during the adds, from which CopyTo writes the history split at
 * the end.
 */
#include "documents/group/QLRUserPrefsCopyMaker.h"

#include "documents/group/QLR3UserPreferences.h"
#include "documents/group/QLRFactureSlots.h"
#include "documents/group/QLRUserSets.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/graphics/GraphicFunctions.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace {

// The numbers go in pairs, a string list and an entry in it: 351 with 31 for the alert of a failed
// copy, 425 with 39 for the name a currency bears while two of them change places.
constexpr std::int16_t kCopyMessages = 351;
constexpr std::int16_t kCopyFailed = 31;
constexpr std::int16_t kNamesList = 425;
constexpr std::int16_t kTemporaryName = 39;

// The preference records copied as they are, in this order, when the source has them.
constexpr std::pair<std::int16_t, std::int16_t> kPrefsRanges[] = {
    {1046, 1058}, {1087, 1087}, {10000, 10000}, {10006, 10022}, {10040, 10040},
    {10023, 10029}, {10037, 10037}, {10038, 10038}};

using SetGetter = CPResourceSet* (QLRUserPreferences::*)();

// The sets copied, in order; the second column says whether the set's order is kept in 'HIER'.
// The fixed assets, the name dictionary and the notes come last: a backup without them would
// lose them, while documents and budget cells keep their note ids.
struct CopiedSet {
    // Null stands for the budget extras, whose getter does not fit SetGetter; SetOf turns it into
    // GetPostesExtraSet. Take a set from this table through SetOf, since calling a null member
    // pointer is undefined.
    SetGetter set;
    // When true, CopySets saves the source set's order into the destination's order set and then
    // has the destination set load it. A set marked false goes through neither step.
    bool ordered;
};
const CopiedSet kCopiedSets[] = {
    {&QLRUserPreferences::GetColorsSet, true},       {&QLRUserPreferences::GetComptesSet, true},
    {&QLRUserPreferences::GetComptesEventsSet, false}, {&QLRUserPreferences::GetDevisesSet, true},
    {&QLRUserPreferences::GetCategoriesSet, true},   {&QLRUserPreferences::GetAffectationsSet, true},
    {&QLRUserPreferences::GetModesSet, true},        {&QLRUserPreferences::GetPostesSet, true},
    {nullptr, false},  // the budget extras, typed apart
    {&QLRUserPreferences::GetFiltersSet, true},      {&QLRUserPreferences::GetFiltersSetsSet, true},
    {&QLRUserPreferences::GetOpSelectionsSet, true}, {&QLRUserPreferences::GetColumnsSet, true},
    {&QLRUserPreferences::GetListColumnsSet, true},  {&QLRUserPreferences::GetTauxTVASet, true},
    {&QLRUserPreferences::GetDeclarationsTVASet, true}, {&QLRUserPreferences::GetTiersSet, true},
    {&QLRUserPreferences::GetAffairesSet, true},     {&QLRUserPreferences::GetArticlesSet, true},
    {&QLRUserPreferences::GetFamiliesSet, true},     {&QLRUserPreferences::GetExternLinksSet, false},
    {&QLRUserPreferences::GetExternIDSet, false},    {&QLRUserPreferences::GetFacturesSelSet, true},
    {&QLRUserPreferences::GetFacturesColumnsSet, true}, {&QLRUserPreferences::GetTablePrefsSet, false},
    {&QLRUserPreferences::GetWindowPosSet, false},   {&QLRUserPreferences::GetDialogPosSet, false},
    {&QLRUserPreferences::GetPageSetupSet, false},   {&QLRUserPreferences::GetImmobilisationsSet, true},
    {&QLRUserPreferences::GetDicoSet, true},         {&QLRUserPreferences::GetSmallNotesTextSet, false},
    {&QLRUserPreferences::GetSmallNotesStyleSet, false}, {&QLRUserPreferences::GetSmallNotesInfosSet, false},
};

// Works for either group, so the same table row gives both the source set and its counterpart in
// the destination.
CPResourceSet* SetOf(QLRUserPreferences& group, const CopiedSet& copied) {
    return copied.set == nullptr ? group.GetPostesExtraSet() : (group.*copied.set)();
}

// A set's whole content into its counterpart; a transfer cut short fails the copy.
void CopyWholeSet(CPResourceSet* from, CPResourceSet* to) {
    // A set missing on either side is passed over without an error; the copy goes on with the next
    // one.
    if (from == nullptr || to == nullptr)
        return;
    if (!from->CopyAllTo(*to, false))
        throw CPException::FromCodeAndStringList(-1, cp_error_text::kList, cp_error_text::kGeneral);
}

// The colour table is the header's: its 32 entries are rewritten in place, none added.
void CopyColors(CPResourceSet* from, CPResourceSet* to) {
    if (from == nullptr || to == nullptr)
        return;
    // Positions run from 1 to the count, while records are read and written by id. The id is kept,
    // so an entry lands on the entry of the same id in the destination.
    const std::int32_t count = from->CountResources();
    for (std::int32_t position = 1; position <= count; ++position) {
        const std::int16_t id = from->GetIDAt(position, false);
        std::vector<std::uint8_t> record;
        const std::uint32_t size = from->ReadRecord(id, record);
        Str255 name;
        from->GetName(id, name);
        // The size comes from ReadRecord, not from a fixed structure, so the bytes go over at the
        // length they were read. A refused write stops the whole copy.
        if (!to->Put(id, name, record.data(), size))
            throw CPException::FromCodeAndStringList(-1, cp_error_text::kList, cp_error_text::kGeneral);
    }
}

// Each record of the set, changed by `change`, written back.
template <typename T, typename Change>
void ChangeRecords(CPResourceSet* set, Change change) {
    // T has to match the stored record's layout, since the record is read and written back as
    // sizeof T raw bytes. The id does not change, only the content, so the count taken before the
    // loop holds for the whole walk. A null set is left alone.
    if (set == nullptr)
        return;
    const std::int32_t count = set->CountResources();
    for (std::int32_t position = 1; position <= count; ++position) {
        const std::int16_t id = set->GetIDAt(position, false);
        T record;
        set->Get(id, &record, sizeof record);
        change(record);
        set->Set(id, &record, sizeof record);
    }
}

}  // namespace

// Rethrows the stored exception so that the catch clauses can sort it by type: CPException by its
// code, a bare 16-bit integer taken as a code too, and the rest as a warning without a code. The
// pointer must hold an exception, as std::rethrow_exception requires one. A code of 0 shows
// nothing, which lets a failure pass through several callers with a single alert.
void ShowFailureAlert(std::exception_ptr failure, std::int16_t list, std::int16_t index) {
    try {
        std::rethrow_exception(failure);
    } catch (const CPException& e) {
        if (e.GetCode() != 0)
            ShowErrorAlertRes(e.GetCode(), list, index);
    } catch (std::int16_t code) {
        if (code != 0)
            ShowErrorAlertRes(code, list, index);
    } catch (...) {
        ShowWarningAlertRes(list, index);
    }
}

QLRUserPrefsCopyMaker::QLRUserPrefsCopyMaker(QLRUserPreferences& source, CPDialDialog* progress)
    : mSource(source), mProgress(progress) {
    mItems.reserve(5);
}

QLRUserPrefsCopyMaker::~QLRUserPrefsCopyMaker() = default;

void QLRUserPrefsCopyMaker::Spin() {
    if (mProgress != nullptr)
        mProgress->Spin();
}

// Use one maker for one copy: the list of invoices grows during the walk and is not emptied here.
// On a failure the steps already done are not undone, so the destination keeps what was written
// before it.
void QLRUserPrefsCopyMaker::Copy(QLRUserPreferences& destination, OSType devise) {
    // Set before the first step, because Destination() dereferences this pointer and CopySets
    // reads the currency to decide on the conversion.
    mDestination = &destination;
    mDevise = devise;
    const auto progress = [this](std::int32_t value) {
        if (mProgress != nullptr)
            mProgress->SetProgress(value);
    };
    try {
        CopyDisplayPrefs();
        progress(10);
        CopyPrefsRecords();
        progress(30);
        CopySets();
        progress(70);
        CopyFactures();
        progress(100);
    } catch (...) {
        ShowFailureAlert(std::current_exception(), kCopyMessages, kCopyFailed);
        // The alert has been shown just above, so the exception that leaves carries the code that
        // ShowFailureAlert keeps silent for. Callers still learn that the copy failed.
        throw CPException::FromCode(cp_error::kAlreadyReported);
    }
}

void QLRUserPrefsCopyMaker::CopyStandardPrefs() {
    QLRUserPreferences& to = Destination();
    to.SetDecimales(mSource.GetDecimales());
    to.SetTitresQtyDecimals(mSource.GetTitresQtyDecimals());
    to.SetResultDecimals(mSource.GetResultDecimals());
    to.SetMilliers(mSource.GetMilliers());
    to.SetColumnsSep(mSource.GetColumnsSep());
    to.SetLinesSep(mSource.GetLinesSep());
    to.SetLinesListing(mSource.GetLinesListing());
}

void QLRUserPrefsCopyMaker::CopyDisplayPrefs() {
    CopyStandardPrefs();
    QLRUserAddress address;
    mSource.GetUserAddress(address);
    Destination().SetUserAddress(address);
    // Starts as an empty Pascal string. The first byte is the length, so the test on it below
    // tells SetPassword whether there is a password at all.
    Str255 password = {0};
    mSource.GetPassword(password);
    Destination().SetPassword(password[0] != 0, password);
}

void QLRUserPrefsCopyMaker::CopyPrefsRecords() {
    CopyStandardPrefs();
    QLRUserPreferences& from = mSource;
    QLRUserPreferences& to = Destination();
    // Each record read with the source's getter and written with the destination's setter.
    const auto pass = [&](auto record, auto get, auto set) {
        (from.*get)(record);
        (to.*set)(record);
    };
    pass(QLREuroConverterPrefs{}, &QLRUserPreferences::GetEuroConverterPrefs, &QLRUserPreferences::SetEuroConverterPrefs);
    pass(QLRUserSendSoldesPrefs{}, &QLRUserPreferences::GetSendSoldesPrefs, &QLRUserPreferences::SetSendSoldesPrefs);
    pass(QLRUserBackupPrefs{}, &QLRUserPreferences::GetBackupPrefs, &QLRUserPreferences::SetBackupPrefs);
    pass(QLRGraphViewPrefs{}, &QLRUserPreferences::GetGraphViewPrefs, &QLRUserPreferences::SetGraphViewPrefs);
    pass(QLRUserComptesPrefs{}, &QLRUserPreferences::GetComptesPrefs, &QLRUserPreferences::SetComptesPrefs);
    pass(QLRUserSoldesPrefs{}, &QLRUserPreferences::GetSoldesPrefs, &QLRUserPreferences::SetSoldesPrefs);
    // These settings exist once per index, 0 to 3, and their accessors take the index as a second
    // argument, so they cannot go through the helper above.
    for (std::int16_t index = 0; index < 4; ++index) {
        QLRCompteBilanPrefs bilan;
        from.GetBilanPrefs(bilan, index);
        to.SetBilanPrefs(bilan, index);
    }
    pass(QLRCompteBilanCroisePrefs{}, &QLRUserPreferences::GetBilanCroisePrefs, &QLRUserPreferences::SetBilanCroisePrefs);
    pass(QLRCompteAffectationsPrefs{}, &QLRUserPreferences::GetAffectationsPrefs,
         &QLRUserPreferences::SetAffectationsPrefs);
    pass(QLRCompteFiltresPrefs{}, &QLRUserPreferences::GetFiltresPrefs, &QLRUserPreferences::SetFiltresPrefs);
    pass(QLRCompteTresorPrefs{}, &QLRUserPreferences::GetTresorPrefs, &QLRUserPreferences::SetTresorPrefs);
    pass(QLRCompteTitresPrefs{}, &QLRUserPreferences::GetTitresPrefs, &QLRUserPreferences::SetTitresPrefs);
    pass(QLRUserBudgetPrefs{}, &QLRUserPreferences::GetBudgetPrefs, &QLRUserPreferences::SetBudgetPrefs);
    pass(QLRUserEcheancierPrefs{}, &QLRUserPreferences::GetEcheancierPrefs, &QLRUserPreferences::SetEcheancierPrefs);
    pass(QLRUserTiersPrefs{}, &QLRUserPreferences::GetTiersPrefs, &QLRUserPreferences::SetTiersPrefs);
    pass(QLRUserAffairesPrefs{}, &QLRUserPreferences::GetAffairesPrefs, &QLRUserPreferences::SetAffairesPrefs);
    pass(QLRUserCalculTVAPrefs{}, &QLRUserPreferences::GetCalculTVAPrefs, &QLRUserPreferences::SetCalculTVAPrefs);
    pass(QLRUserTdBPrefs{}, &QLRUserPreferences::GetTdBPrefs, &QLRUserPreferences::SetTdBPrefs);
    pass(QLRUserAchatsPrefs{}, &QLRUserPreferences::GetAchatsPrefs, &QLRUserPreferences::SetAchatsPrefs);
    pass(QLRUserFacturesPrefs{}, &QLRUserPreferences::GetFacturesPrefs, &QLRUserPreferences::SetFacturesPrefs);
    pass(QLRUserVentesParArticlesPrefs{}, &QLRUserPreferences::GetVentesParArticlesPrefs,
         &QLRUserPreferences::SetVentesParArticlesPrefs);
    pass(QLRUserVentesParClientsPrefs{}, &QLRUserPreferences::GetVentesParClientsPrefs,
         &QLRUserPreferences::SetVentesParClientsPrefs);

    CPResourceSet* fromSet = from.GetPreferencesSet();
    CPResourceSet* toSet = to.GetPreferencesSet();
    if (fromSet == nullptr || toSet == nullptr)
        return;
    for (const auto& [first, last] : kPrefsRanges)
        for (std::int32_t id = first; id <= last; ++id)
            fromSet->CopyRecordTo(static_cast<std::int16_t>(id), *toSet);
}

// Goes over the table three times: contents first, then the orders into the destination's order
// set, then the loading of those orders by the destination's sets. The conversion comes last,
// because it works on the copied currencies and amounts.
void QLRUserPrefsCopyMaker::CopySets() {
    QLRUserPreferences& to = Destination();
    for (const CopiedSet& copied : kCopiedSets) {
        if (copied.set == &QLRUserPreferences::GetColorsSet)
            CopyColors(SetOf(mSource, copied), SetOf(to, copied));
        else
            CopyWholeSet(SetOf(mSource, copied), SetOf(to, copied));
        Spin();
    }
    // The orders as they stand in the source's memory, written into the copy's order set only: a
    // copy never writes its source.
    CopyWholeSet(mSource.GetResIndexesSet(), to.GetResIndexesSet());
    if (CPResourceSet* toOrders = to.GetResIndexesSet(); toOrders != nullptr)
        for (const CopiedSet& copied : kCopiedSets)
            if (copied.ordered && SetOf(mSource, copied) != nullptr)
                SetOf(mSource, copied)->SaveIndexTo(*toOrders);
    Spin();
    // Has to follow the saving of the orders above, since that is what fills the order set for the
    // copy.
    for (const CopiedSet& copied : kCopiedSets)
        if (copied.ordered && SetOf(to, copied) != nullptr)
            SetOf(to, copied)->LoadIndex();
    if (mDevise != 0)
        ConvertDevises();
}

// Works in two passes on the destination: first the rates are expressed against the target, then
// the target and the currency of id 1 exchange ids. The source's own rates are not touched.
// ConvertAmounts runs last, as it needs the finished table.
void QLRUserPrefsCopyMaker::ConvertDevises() {
    QLRUserPreferences& to = Destination();
    CPResourceSet* devises = to.GetDevisesSet();
    const OSType formerMain = mSource.GetDeviseCode(1);
    // The id is looked up in the source but used in the destination's set, which relies on the
    // currencies having been copied under the same ids.
    const std::int16_t targetID = mSource.GetDeviseId(mDevise);
    Devise target;
    devises->Get(targetID, &target, sizeof target);
    Str255 targetName;
    devises->GetName(targetID, targetName);

    // A currency's value is the ratio taux / base, and each branch below multiplies that ratio by
    // b / t. The branches differ only in where the base ends up. With a target of taux 2, base 1,
    // a currency of taux 300, base 100 becomes 150 for 100: the ratio goes from 3 to 1.5.
    const double t = target.taux;
    const double b = target.base;
    const std::int32_t count = devises->CountResources();
    for (std::int32_t position = 1; position <= count; ++position) {
        const std::int16_t id = devises->GetIDAt(position, false);
        Devise devise;
        devises->Get(id, &devise, sizeof devise);
        if (id == targetID) {
            devise.taux = 1.0;
            devise.base = 1.0;
        } else if (devise.base == b) {
            devise.taux = devise.taux / t;
            devise.base = 1.0;
        } else if (devise.base > b) {
            devise.taux = devise.taux / t;
            devise.base = devise.base / b;
        } else {
            // A base smaller than the target's would fall below 1 if divided, so the factor goes
            // into the rate instead. With a target of taux 50, base 100, a currency of taux 2,
            // base 1 becomes 100 * (2 / 50) = 4 for 1, which is the ratio 2 divided by 0.5.
            devise.taux = (b / devise.base) * (devise.taux / t);
            devise.base = 1.0;
        }
        devises->Set(id, &devise, sizeof devise);
    }

    // The target takes id 1; the former main currency takes the target's id.
    Devise main;
    // Both records are read after the loop, so they carry the new rates: the target arrives at id
    // 1 with taux 1 and base 1, and the former main currency keeps its rate against it. If the
    // target already has id 1, the exchange puts back the same record and name.
    devises->Get(1, &main, sizeof main);
    Str255 mainName;
    devises->GetName(1, mainName);
    devises->Get(targetID, &target, sizeof target);
    CPPString temporary = CPPString::FromStringList(kNamesList, kTemporaryName);
    // The target's id gives up its name first, so that id 1 can take it without two currencies
    // bearing the same name in between.
    devises->SetName(targetID, temporary);
    devises->Set(1, &target, sizeof target);
    devises->SetName(1, targetName);
    devises->Set(targetID, &main, sizeof main);
    devises->SetName(targetID, mainName);

    ConvertAmounts(formerMain);
}

// Converts the amounts held in the lists from the former main currency, with the destination's own
// table. That table must already be re-based and its ids exchanged, because ConvertToMainDevise is
// asked for the new main currency. Nothing is done when the target was already the main one.
void QLRUserPrefsCopyMaker::ConvertAmounts(OSType formerMain) {
    QLRUserPreferences& to = Destination();
    if (mDevise == 0 || mDevise == formerMain)
        return;
    const auto convert = [&](double& amount) { amount = to.ConvertToMainDevise(formerMain, amount); };
    ChangeRecords<Categorie>(to.GetCategoriesSet(), [&](Categorie& r) { convert(r.objectif); });
    ChangeRecords<Affectation>(to.GetAffectationsSet(), [&](Affectation& r) { convert(r.objectif); });
    // A budget record holds a variable number of items, which the fixed-size ChangeRecords cannot
    // handle, so it goes through the typed Get and Set of this class. The cast gives null for a
    // missing set or one of another type, and the budget is then skipped.
    if (auto* postes = dynamic_cast<QLRUserPostesSet*>(to.GetPostesSet())) {
        const std::int32_t count = postes->CountResources();
        for (std::int32_t position = 1; position <= count; ++position) {
            const std::int16_t id = postes->GetIDAt(position, false);
            Poste poste;
            CPArray_T<BudgetItem> items;
            postes->Get(id, poste, items);
            // Items are numbered from 1. GetItem fills a local copy, so the converted amount has
            // to be put back with SetItem before the record is written.
            for (std::uint32_t n = 1; n <= items.GetCount(); ++n) {
                BudgetItem item;
                items.GetItem(n, item);
                convert(item.montant);
                items.SetItem(n, item);
            }
            postes->Set(id, poste, items);
        }
    }
    ChangeRecords<UserTiers>(to.GetTiersSet(), [&](UserTiers& r) { convert(r.objectif); });
    ChangeRecords<UserAffaire>(to.GetAffairesSet(), [&](UserAffaire& r) { convert(r.objectif); });
    ChangeRecords<DeclarationTVA>(to.GetDeclarationsTVASet(), [&](DeclarationTVA& r) {
        // The list holds pointers into the one record, so the 20 amounts are converted in place
        // before ChangeRecords writes it back. An amount left out of this list would stay in the
        // former currency.
        for (double* amount : {&r.ventes, &r.livraisonCEE, &r.exportHorsCEE, &r.autreOpNonImposable, &r.baseN,
                               &r.tvaN, &r.baseR, &r.tvaR, &r.acquisitionCEE, &r.tvaAcquisitionCEE,
                               &r.acquisitionPrestationCEE, &r.tvaAchatPrestationCEE, &r.tvaDedImmo, &r.tvaDed,
                               &r.tvaCredit, &r.tvaDue, &r.tvaAReverser, &r.tvaDemandeRemboursement,
                               &r.tvaReversee, &r.tvaRemboursee})
            convert(*amount);
    });
    ChangeRecords<Article>(to.GetArticlesSet(), [&](Article& r) { convert(r.pu); });
    ChangeRecords<Immobilisation>(to.GetImmobilisationsSet(), [&](Immobilisation& r) {
        convert(r.montantAchat);
        convert(r.montantCession);
    });
}

// ---- Invoices ----------------------------------------------------------------------------------

void QLRUserPrefsCopyMaker::CopyFactures() {
    CollectFactures();
    CopySortedFactures();
}

void QLRUserPrefsCopyMaker::CollectFactures() {
    // The walk gives each invoice's header, which holds its date: the invoice is read whole once,
    // when it is copied.
    FactureHeader header;
    std::uint32_t position = 0;
    // The position serves both ways: it tells NextFacture which invoice was just seen and comes
    // back as that of the following one. It is the only handle kept for reading the invoice later.
    for (bool more = FirstFacture(header, position); more; more = NextFacture(header, position)) {
        AddItem(header.GetDocumentDate(), position);
        Spin();
    }
}

bool QLRUserPrefsCopyMaker::FirstFacture(FactureHeader& header, std::uint32_t& position) {
    return mSource.FirstFacture(header, position);
}

bool QLRUserPrefsCopyMaker::NextFacture(FactureHeader& header, std::uint32_t& position) {
    return mSource.NextFacture(header, position);
}

void QLRUserPrefsCopyMaker::AddItem(CPDate date, std::uint32_t position) {
    mItems.push_back({date, position});
}

// The order of the adds matters beyond display: the company copy records only where the first
// invoice on or after the history date went and how many follow, which describes them only if they
// sit together at the end.
void QLRUserPrefsCopyMaker::CopySortedFactures() {
    // Each invoice's day worked out once, not at each comparison of the sort.
    std::vector<std::pair<std::int64_t, UserCopyDataItem>> keyed;
    keyed.reserve(mItems.size());
    for (const UserCopyDataItem& item : mItems)
        keyed.emplace_back(CPDateSortKey(item.date, false), item);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        // Invoices of the same day keep their source order through the position: of two at 512 and
        // 256, the one at 256 is copied first.
        return a.first != b.first ? a.first < b.first : a.second.position < b.second.position;
    });
    // The sorted order goes back into mItems, so Items() gives the order of the copy from here on.
    for (std::size_t n = 0; n < keyed.size(); ++n)
        mItems[n] = keyed[n].second;
    for (const UserCopyDataItem& item : mItems) {
        Facture facture;
        ReadFacture(item.position, facture);
        std::uint32_t position = 0;
        AddFacture(facture, position);
        Spin();
    }
}

void QLRUserPrefsCopyMaker::ReadFacture(std::uint32_t position, Facture& facture) {
    mSource.ReadFacture(position, facture);
}

void QLRUserPrefsCopyMaker::AddFacture(Facture& facture, std::uint32_t& position) {
    Destination().AddFacture(facture, position, true);
}

// ---- The company group -------------------------------------------------------------------------

QLR3UserPrefsCopyMaker::QLR3UserPrefsCopyMaker(QLR3UserPreferences& source, CPDialDialog* progress)
    : QLRUserPrefsCopyMaker(source, progress), mSource3(source) {}

// The entry point for a company group: it sets mDestination3, which the overrides use without a
// test, and resets the counts before Copy runs them. If Copy throws, neither the history nor the
// reload mark is written.
void QLR3UserPrefsCopyMaker::CopyTo(QLR3UserPreferences& destination, OSType devise, CPDate historiqueDate) {
    mDestination3 = &destination;
    mHistoriqueDate = historiqueDate;
    mAfterCount = 0;
    mFirstAfter = 0;
    mCopied = 0;
    mEnd = 0;
    Copy(destination, devise);
    if (historiqueDate != 0) {
        // With no invoice copied, mEnd is still 0 and gives no usable offset, so the history is
        // written with date 0. Otherwise the offsets are counted from the end of the file header,
        // hence the subtraction. For invoices of March, June and September and a history date of 1
        // June, the count is 2 and the offset is that of the June invoice, with March left in the
        // archive.
        if (mCopied == 0)
            destination.SetHistorique(0, 0, destination.CountFactures());
        else if (mAfterCount > 0)
            destination.SetHistorique(historiqueDate, mFirstAfter - QLR3UserPreferences::kHeaderSize, mAfterCount);
        else
            destination.SetHistorique(historiqueDate, mEnd - QLR3UserPreferences::kHeaderSize, 0);
    }
    destination.MarkReload();
}

// Opens a set per raw type on each storage, as these types have no getter in the table of copied
// sets. They are copied whole, after the sets of the base class and any currency conversion.
void QLR3UserPrefsCopyMaker::CopySets() {
    static constexpr OSType kRawTypes[] = {FourCC("styl"), FourCC("alis"), FourCC("FILR")};
    CPResourceStorage* toStorage = mDestination3->GetStorage();
    CPResourceStorage* fromStorage = mSource3.GetStorage();
    std::vector<std::unique_ptr<CPResourceSet>> to;
    for (const OSType type : kRawTypes)
        to.push_back(std::make_unique<CPResourceSet>(toStorage, type, CPResourceSet::kVariableSize));
    QLRUserPrefsCopyMaker::CopySets();
    for (std::size_t n = 0; n < to.size(); ++n) {
        CPResourceSet from(fromStorage, kRawTypes[n], CPResourceSet::kVariableSize);
        CopyWholeSet(&from, to[n].get());
    }
    // The lists are the bulk of the resource file: the disk takes them while the invoices are
    // copied.
    mDestination3->WriteHeldAhead();
}

bool QLR3UserPrefsCopyMaker::FirstFacture(FactureHeader& header, std::uint32_t& position) {
    // The span may point into mBlock or into the source's own memory, so both have to stay
    // unchanged until the last invoice is read. NextFacture and ReadFacture build their slot views
    // on it and depend on this call coming first.
    mWhole = mSource3.WholeData(mBlock);
    QLRFactureSlots slots(mWhole.data(), static_cast<std::uint32_t>(mWhole.size()), QLR3UserPreferences::kHeaderSize,
                          CPDataEncoding::BigEndian());
    // The parts are indexed once for the whole copy, by the invoice's dataID, so that ReadFacture
    // finds them without searching the block for each invoice.
    mParts = slots.IndexParts();
    return slots.WalkFrom(0, header, position);
}

bool QLR3UserPrefsCopyMaker::NextFacture(FactureHeader& header, std::uint32_t& position) {
    QLRFactureSlots slots(mWhole.data(), static_cast<std::uint32_t>(mWhole.size()), QLR3UserPreferences::kHeaderSize,
                          CPDataEncoding::BigEndian());
    return slots.WalkFrom(slots.NextOffset(position), header, position);
}

void QLR3UserPrefsCopyMaker::ReadFacture(std::uint32_t position, Facture& facture) {
    QLRFactureSlots slots(mWhole.data(), static_cast<std::uint32_t>(mWhole.size()), QLR3UserPreferences::kHeaderSize,
                          CPDataEncoding::BigEndian());
    facture.RemoveAllLignes();
    // Positions from the walk include the base of the slots, while HeaderAt wants an offset from
    // that base.
    facture.header = slots.HeaderAt(position - slots.Base());
    // The flag stored in the header is dropped before the parts are read, so from here only
    // ReadParts can set it again.
    facture.header.hasLivraison = 0;
    const auto found = mParts.find(facture.header.header.dataID);
    if (found != mParts.end())
        slots.ReadParts(found->second, facture);
}

void QLR3UserPrefsCopyMaker::AddFacture(Facture& facture, std::uint32_t& position) {
    // The copy takes no more slots than the source holds: its memory grows once.
    if (mCopied == 0)
        mDestination3->ExpectNewSlots(mWhole.size() / QLR3UserPreferences::kSlotSize);
    QLRUserPrefsCopyMaker::AddFacture(facture, position);
    // An invoice dated on the history date itself counts as after it and so stays out of the
    // archive. Without a history date the count remains 0.
    if (mHistoriqueDate != 0 && CompareCPDates(facture.header.GetDocumentDate(), mHistoriqueDate, false) >= 0) {
        // Tested before the count rises, so only the first such invoice leaves its position, the
        // one the base AddFacture has just returned.
        if (mAfterCount == 0)
            mFirstAfter = position;
        ++mAfterCount;
    }
    // The end of the data, past the invoice's parts: the archive of an invoice store in which
    // every invoice is older than the history date ends there.
    mEnd = mDestination3->DataEnd();
    ++mCopied;
}
