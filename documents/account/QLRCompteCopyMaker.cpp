// The account copy maker.

#include "documents/account/QLRCompteCopyMaker.h"

#include "documents/account/QLR3Compte.h"
#include "documents/account/QLRCompteTotaux.h"
#include "documents/group/QLRUserPreferences.h"
#include "model/context/QLRCompteModuleLink.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/storage/sets/CPFileReferenceSet.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// "Problème rencontré lors de la copie du compte !"
constexpr std::int16_t kCopyDocumentErrors = 351;
constexpr std::int16_t kCopyFailed = 31;

// The record of the preferences set copied as it is.
constexpr std::int16_t kCopiedPreferenceID = 10000;
// Copied as raw records by QLRMacCompteCopyMaker, and only into a file.
constexpr OSType kNoteStyleType = FourCC("styl");
// The factor written into the formulas is rounded to this many decimals, while stored amounts are
// converted without passing through text.
constexpr int kFactorDecimals = 5;

using SetGetter = CPResourceSet* (QLRCompte::*)();

// The sets copied whole, in this order.
constexpr SetGetter kCopiedSets[] = {
    &QLRCompte::GetCategoriesSet,    &QLRCompte::GetAffectationsSet, &QLRCompte::GetTargetsSet,
    &QLRCompte::GetModesSet,         &QLRCompte::GetChequiersSet,    &QLRCompte::GetOpAutosSet,
    &QLRCompte::GetOpGeneratesSet,   &QLRCompte::GetAutosSsOpsSet,   &QLRCompte::GetOpPredsSet,
    &QLRCompte::GetPredSsOpsSet,     &QLRCompte::GetSsOpPredsSet,    &QLRCompte::GetLibellesSet,
    &QLRCompte::GetDicoSet,          &QLRCompte::GetTitresSet,       &QLRCompte::GetFiltersSet,
    &QLRCompte::GetFiltersSetsSet,   &QLRCompte::GetSelectionsSet,   &QLRCompte::GetListColumnsSet,
    &QLRCompte::GetEventsSet,        &QLRCompte::GetSimulationsSet,  &QLRCompte::GetPlacementEmpruntSet,
    &QLRCompte::GetNotesTextSet,     &QLRCompte::GetTauxTVASet,      &QLRCompte::GetTiersSet,
    &QLRCompte::GetAffairesSet,      &QLRCompte::GetTablePrefsSet,   &QLRCompte::GetWindowPosSet,
    &QLRCompte::GetPageSetupSet,
};

// The sets whose user order travels with them.
constexpr SetGetter kOrderedSets[] = {
    &QLRCompte::GetCategoriesSet, &QLRCompte::GetAffectationsSet, &QLRCompte::GetTargetsSet,
    &QLRCompte::GetModesSet,      &QLRCompte::GetChequiersSet,    &QLRCompte::GetOpAutosSet,
    &QLRCompte::GetOpGeneratesSet, &QLRCompte::GetAutosSsOpsSet,  &QLRCompte::GetOpPredsSet,
    &QLRCompte::GetPredSsOpsSet,  &QLRCompte::GetSsOpPredsSet,    &QLRCompte::GetLibellesSet,
    &QLRCompte::GetDicoSet,       &QLRCompte::GetTitresSet,       &QLRCompte::GetFiltersSet,
    &QLRCompte::GetFiltersSetsSet, &QLRCompte::GetSelectionsSet,  &QLRCompte::GetSimulationsSet,
    &QLRCompte::GetPlacementEmpruntSet, &QLRCompte::GetTauxTVASet, &QLRCompte::GetTiersSet,
    &QLRCompte::GetAffairesSet,
};

// Every record of the set, by position, through `change`; written back under its id.
template <typename Record, typename Change>
void ForEachRecord(CPResourceSet* set, Change&& change) {
    // `change` answers whether it altered the record; only then is the record written. A callback
    // that answers false each time makes this a plain read, as in Finish.
    if (set == nullptr)
        return;
    const std::int32_t count = set->CountResources();
    for (std::int32_t position = 1; position <= count; ++position) {
        // Positions count from 1 and are not the ids. Writing back under the same id keeps the
        // links from other records, and the count taken before the loop stays right.
        const std::int16_t id = set->GetIDAt(position, false);
        Record record;
        set->Get(id, &record, sizeof record);
        if (change(record))
            set->Set(id, &record, sizeof record);
    }
}

// "(" + formula + ")/" + factor, cut at 255 characters.
void RewriteFormula(unsigned char (&formula)[256], ConstStringPtr factor) {
    // "A+B" with the factor 2 becomes "(A+B)/2"; without the parentheses only B would be divided.
    std::string text = "(";
    text.append(reinterpret_cast<const char*>(formula + 1), formula[0]);
    text += ")/";
    text.append(reinterpret_cast<const char*>(factor + 1), factor[0]);
    // The formula is a Pascal string in a field of 256 bytes: one for the length, 255 for the
    // text. The limit keeps the copy below within it.
    const std::size_t length = std::min<std::size_t>(text.size(), 255);
    formula[0] = static_cast<unsigned char>(length);
    std::memcpy(formula + 1, text.data(), length);
}

void CopyRawRecords(CPResourceStorage* from, CPResourceStorage* to, OSType type) {
    // With one and the same storage on both sides, the records would be copied onto themselves.
    if (from == nullptr || to == nullptr || from == to)
        return;
    CPResourceSet source(from, type, CPResourceSet::kVariableSize);
    CPResourceSet target(to, type, CPResourceSet::kVariableSize);
    source.CopyAllTo(target, false);
}

}  // namespace

// ---- QLRCompteCopyMaker ------------------------------------------------------------------------

QLRCompteCopyMaker::QLRCompteCopyMaker(QLRCompte& source, CPDialDialog* progress)
    : mSource(source), mSourceDevise(source.GetDevise()), mProgress(progress) {
    // An account without a currency of its own counts as being in the group's main currency, so
    // that its amounts can be converted. Without a group the currency stays 0.
    if (mSourceDevise == 0 && source.GetGroupe() != nullptr)
        mSourceDevise = source.GetGroupe()->GetMainDevise();
    mItems.reserve(5);
}

void QLRCompteCopyMaker::Idle() {
    // The progress dialog is optional; a copy without one runs the same way.
    if (mProgress != nullptr)
        mProgress->Spin();
}

void QLRCompteCopyMaker::Run(QLRCompte& target, OSType devise) {
    // Target() gives this account to the steps below, so it has to be set before the first of
    // them.
    mTarget = &target;
    mTargetDevise = devise;
    // The steps are called through member pointers, so an override in a subclass is the one that
    // runs. The progress moves on after the step is finished.
    const auto step = [this](void (QLRCompteCopyMaker::*run)(), std::int32_t progress) {
        (this->*run)();
        if (mProgress != nullptr)
            mProgress->SetProgress(progress);
    };
    // The order matters: settings put the currency in place, the sets bring the records that
    // operations refer to, and Finish corrects what needs the whole copy.
    try {
        step(&QLRCompteCopyMaker::CopySettings, 10);
        step(&QLRCompteCopyMaker::CopyViewPrefs, 30);
        step(&QLRCompteCopyMaker::CopySets, 70);
        step(&QLRCompteCopyMaker::CopyOperations, 100);
        Finish();
    } catch (const CPException& e) {
        // The user is told here, once. Every path then throws kAlreadyReported, which
        // CopyWithProgress and SetHistoryDate recognise and pass over in silence.
        if (e.GetCode() != cp_error::kAlreadyReported)
            ShowErrorAlertRes(e.GetCode(), kCopyDocumentErrors, kCopyFailed);
        throw CPException::FromCode(cp_error::kAlreadyReported);
    } catch (std::int16_t code) {
        // Code below may throw a bare 16-bit number; it is told in the same way and turned into
        // the same exception.
        if (code != cp_error::kAlreadyReported)
            ShowErrorAlertRes(code, kCopyDocumentErrors, kCopyFailed);
        throw CPException::FromCode(cp_error::kAlreadyReported);
    } catch (...) {
        ShowWarningAlertRes(kCopyDocumentErrors, kCopyFailed);
        throw CPException::FromCode(cp_error::kAlreadyReported);
    }
}

void QLRCompteCopyMaker::CopySettings() {
    QLRCompte& target = Target();
    // With no currency asked for, the copy gets the source's, which may be the group's main
    // currency found by the constructor. The lock date is deliberately absent from these settings
    // and is left to Finish.
    target.SetDevise(mTargetDevise != 0 ? mTargetDevise : mSourceDevise);
    target.SetType(mSource.GetType());
    MontantSet report;
    mSource.GetReport(report);
    // The opening balance is converted like the other amounts. QLR3CompteCopyMaker works it out
    // again in BalanceTarget once the operations are in.
    report.Set(ConvertAmount(report.prevu), ConvertAmount(report.engage), ConvertAmount(report.pointe));
    target.SetReport(report);

    QLRUserAddress address;
    mSource.GetAddress(address);
    target.SetAddress(address);
    QLRCompteBanqueInfos banque;
    mSource.GetBanqueInfos(banque);
    target.SetBanqueInfos(banque);
    RemiseInfos remise;
    mSource.GetRemiseInfos(remise);
    target.SetRemiseInfos(remise);
    QLRCompteDefaultValues defaults;
    mSource.GetDefaultValues(defaults);
    target.SetDefaultValues(defaults);
    Str255 password;
    const bool hasPassword = mSource.GetPassword(password);
    target.SetPassword(hasPassword, password);

    target.SetTVA(mSource.GetTVAFlag());
    target.SetTitres(mSource.HasTitres(), false);
    target.SetGenererAuto(mSource.GetGenererAuto());
    QLRComptePointagePrefs pointage;
    // These settings may be missing in the source. The copy then keeps what it has, and the
    // untouched local value is not written.
    if (mSource.GetInternetPrefs(pointage))
        target.SetInternetPrefs(pointage);
    QLRComptePalmPrefs palm;
    if (mSource.GetPalmPrefs(palm))
        target.SetPalmPrefs(palm);
    target.SetNoPiece(mSource.HasNoPiece());
    QLRExportComptableInfos exportInfos;
    if (mSource.GetExportComptableInfos(exportInfos))
        target.SetExportComptableInfos(exportInfos);
    QLRImportComptableInfos importInfos;
    if (mSource.GetImportComptableInfos(importInfos))
        target.SetImportComptableInfos(importInfos);
}

void QLRCompteCopyMaker::CopyViewPrefs() {
    QLRCompte& target = Target();
    QLRCompteListPrefs list;
    mSource.GetListPrefs(list);
    target.SetListPrefs(list);
    // An open balance's settings are the ones the user sees: they go before the stored ones.
    QLRCompteBilanPrefs bilan;
    QLRCompteModuleLink* module = mSource.GetBilanModule(0);
    // The stored settings are read when no balance is open, or when the open one cannot give its
    // own.
    if (module == nullptr || !module->GetBilanPrefs(bilan))
        mSource.GetBilanPrefs(bilan);
    target.SetBilanPrefs(bilan);
    QLRCompteEcheancierPrefs echeancier;
    mSource.GetEcheancierPrefs(echeancier);
    target.SetEcheancierPrefs(echeancier);
    QLRCompteBilanCroisePrefs croise;
    mSource.GetBilanCroisePrefs(croise);
    target.SetBilanCroisePrefs(croise);
    QLRCompteAffectationsPrefs affectations;
    mSource.GetAffectationsPrefs(affectations);
    target.SetAffectationsPrefs(affectations);
    QLRCompteFiltresPrefs filtres;
    mSource.GetFiltresPrefs(filtres);
    target.SetFiltresPrefs(filtres);
    QLRCompteTresorPrefs tresor;
    mSource.GetTresorPrefs(tresor);
    target.SetTresorPrefs(tresor);
    QLRCompteTitresPrefs titres;
    mSource.GetTitresPrefs(titres);
    target.SetTitresPrefs(titres);
    QLRCompteInternetPrefs internet;
    mSource.GetInternetStatementPrefs(internet);
    target.SetInternetStatementPrefs(internet);
    QLRCompteNotesPrefs notes;
    mSource.GetNotesPrefs(notes);
    target.SetNotesPrefs(notes);
    QLRCompteRelevesPrefs releves;
    mSource.GetRelevesPrefs(releves);
    target.SetRelevesPrefs(releves);

    CPResourceSet* from = mSource.GetPreferencesSet();
    CPResourceSet* to = target.GetPreferencesSet();
    // One record of the preferences set is taken over by its id; the set is not copied whole.
    if (from != nullptr && to != nullptr && from->Exists(kCopiedPreferenceID))
        from->CopyRecordTo(kCopiedPreferenceID, *to);
}

void QLRCompteCopyMaker::CopySets() {
    QLRCompte& target = Target();
    // The same getter is called on both accounts, so a set is paired with its counterpart. A set
    // missing on either side is skipped.
    for (const SetGetter get : kCopiedSets) {
        CPResourceSet* from = (mSource.*get)();
        CPResourceSet* to = (target.*get)();
        if (from != nullptr && to != nullptr)
            from->CopyAllTo(*to, false);
        Idle();
    }
    // Every id was kept, so the links between records hold; the orders follow, as they stand in
    // the source's memory, written into the copy's order set only: a copy never writes its source.
    CPResourceSet* fromOrders = mSource.GetResIndexesSet();
    CPResourceSet* toOrders = target.GetResIndexesSet();
    if (fromOrders != nullptr && toOrders != nullptr) {
        // The stored orders go first, then each ordered set saves its current order from memory on
        // top of them. The other way round, the stored state would overwrite the newer one.
        fromOrders->CopyAllTo(*toOrders, false);
        for (const SetGetter get : kOrderedSets)
            if (CPResourceSet* from = (mSource.*get)(); from != nullptr)
                from->SaveIndexTo(*toOrders);
    }
    // The copy's sets read their order only now, when both the records and the order set are
    // complete.
    for (const SetGetter get : kOrderedSets)
        if (CPResourceSet* to = (target.*get)(); to != nullptr)
            to->LoadIndex();
    // Conversion works on the records already in the copy, so the source's own amounts stay as
    // they are.
    if (mTargetDevise != 0)
        ConvertSets();
}

void QLRCompteCopyMaker::ConvertSets() {
    QLRCompte& target = Target();
    // Changes the amount in place and answers whether it differs, so that records with a zero
    // amount, for instance, are not written again.
    const auto convert = [this](double& amount) {
        const double converted = ConvertAmount(amount);
        const bool changed = converted != amount;
        amount = converted;
        return changed;
    };
    ForEachRecord<Categorie>(target.GetCategoriesSet(), [&](Categorie& r) { return convert(r.objectif); });
    ForEachRecord<Affectation>(target.GetAffectationsSet(), [&](Affectation& r) { return convert(r.objectif); });
    ForEachRecord<UserTiers>(target.GetTiersSet(), [&](UserTiers& r) { return convert(r.objectif); });
    ForEachRecord<UserAffaire>(target.GetAffairesSet(), [&](UserAffaire& r) { return convert(r.objectif); });
    ForEachRecord<Titre>(target.GetTitresSet(), [&](Titre& r) {
        // Four separate results on purpose: joined directly with ||, the first amount that changed
        // would stop the evaluation and leave the others unconverted.
        const bool solde = convert(r.initialSolde);
        const bool pamp = convert(r.initialPAMP);
        const bool achat = convert(r.coursAchat);
        const bool vente = convert(r.coursVente);
        return solde || pamp || achat || vente;
    });

    // The formulas are divided by the rates' ratio, even when it is 1.
    QLRUserPreferences* group = mSource.GetGroupe();
    // Formulas are text and cannot go through ConvertAmount, so they get a division by the target
    // rate over the source rate. Source rate 0.5 and target rate 1 give 2: a formula worth 100
    // comes to 50.
    double factor = 1.0;
    if (group != nullptr) {
        // A missing group or a source rate of 0 leaves the factor at 1, which avoids a division by
        // zero.
        const double sourceRate = group->GetDeviseRate(mSourceDevise);
        if (sourceRate != 0.0)
            factor = group->GetDeviseRate(mTargetDevise) / sourceRate;
    }
    Str255 factorText;
    DoubleToPString(factorText, kFactorDecimals, false, factor);
    // The formulas read a point whatever the locale.
    for (int i = 1; i <= factorText[0]; ++i)
        if (factorText[i] == GetDecimalSeparator())
            factorText[i] = '.';
    // Answers true for each record, because the text of the formula changes even when the factor
    // is 1.
    ForEachRecord<OperationAuto>(target.GetOpAutosSet(), [&](OperationAuto& r) {
        RewriteFormula(r.montant, factorText);
        return true;
    });
    ForEachRecord<OpPredefinie>(target.GetOpPredsSet(), [&](OpPredefinie& r) {
        // The amount is asked for when such an operation is used, so its formula is left alone and
        // the record is not written.
        if (r.askForMontant != 0)
            return false;
        RewriteFormula(r.montant, factorText);
        return true;
    });
    ForEachRecord<SousOpPredefinie>(target.GetSsOpPredsSet(), [&](SousOpPredefinie& r) {
        // The same exception for the predefined splits.
        if (r.askForMontant != 0)
            return false;
        RewriteFormula(r.montant, factorText);
        return true;
    });
    ForEachRecord<Simulation>(target.GetSimulationsSet(), [&](Simulation& r) {
        RewriteFormula(r.montant, factorText);
        return true;
    });
}

void QLRCompteCopyMaker::CopyOperations() {
    // Two passes: the first notes dates and keys, the second sorts them and reads the full records
    // again one by one. The copy is thus written in date order whatever the order in the source.
    CollectOperations();
    CopyCollectedItems();
}

void QLRCompteCopyMaker::CollectOperations() {
    Operation operation;
    std::uint32_t key = 0;
    for (bool more = FirstOperation(operation, key); more; more = NextOperation(operation, key)) {
        // The operation goes in before its splits; the final order is nevertheless made by the
        // sort in CopyCollectedItems.
        AddOperationItem(operation.date, key);
        // The operation's own count of splits saves a search for the operations that have none.
        if (operation.sousOpsNbr >= 1) {
            SousOperation split;
            std::uint32_t splitKey = 0;
            for (bool found = FirstSousOperationOf(operation, split, splitKey); found;
                 found = NextSousOperationOf(operation, split, splitKey))
                AddSousOperationItem(operation.date, key, splitKey);
        }
        Idle();
    }
}

bool QLRCompteCopyMaker::FirstOperation(Operation& operation, std::uint32_t& key) {
    // The general version walks the open account. QLR3CompteCopyMaker overrides this and the
    // reading methods after it to work from data loaded in one go.
    return mSource.FirstOperation(operation, key);
}

bool QLRCompteCopyMaker::NextOperation(Operation& operation, std::uint32_t& key) {
    return mSource.NextOperation(operation, key);
}

bool QLRCompteCopyMaker::FirstSousOperation(std::uint32_t operationID, SousOperation& split, std::uint32_t& key) {
    return mSource.FirstSousOperationOf(operationID, split, key);
}

bool QLRCompteCopyMaker::NextSousOperation(std::uint32_t operationID, SousOperation& split, std::uint32_t& key) {
    return mSource.NextSousOperationOf(operationID, split, key);
}

bool QLRCompteCopyMaker::FirstSousOperationOf(const Operation& operation, SousOperation& split,
                                              std::uint32_t& key) {
    // Splits are found through the operation's own data id, not through the key that the walk
    // returns.
    return FirstSousOperation(operation.header.dataID, split, key);
}

bool QLRCompteCopyMaker::NextSousOperationOf(const Operation& operation, SousOperation& split, std::uint32_t& key) {
    return NextSousOperation(operation.header.dataID, split, key);
}

void QLRCompteCopyMaker::GetOperation(std::uint32_t key, Operation& operation) {
    mSource.GetOperation(key, operation);
}

void QLRCompteCopyMaker::GetSousOperation(std::uint32_t key, SousOperation& split) {
    mSource.GetSousOperation(key, split);
}

void QLRCompteCopyMaker::AddOperationItem(CPDate date, std::uint32_t key) {
    // A split key of 0 marks the item as the operation itself. CopyItemsInOrder tests for it, and
    // it sorts ahead of the operation's splits.
    mItems.push_back({date, key, 0});
}

void QLRCompteCopyMaker::AddSousOperationItem(CPDate date, std::uint32_t operationKey, std::uint32_t splitKey) {
    // A split is filed under its operation's date, so the two cannot be separated by the sort on
    // days.
    mItems.push_back({date, operationKey, splitKey});
}

// Must be called before the line's amounts are converted, because it takes the amount as it stands
// in the source currency.
template <typename Line>
void QLRCompteCopyMaker::SetOriginCurrency(Line& line) {
    if (line.deviseOrigine != 0) {
        line.deviseOrigine = 0;
        line.montantOrigine = 0.0;
    } else if (mSourceDevise != 0 && mTargetDevise != 0 && mSourceDevise != mTargetDevise) {
        // A line of 100 in the source currency keeps that currency and 100 as its origin, while
        // its own amount is converted afterwards. With no currency asked for, or the same one, no
        // origin is noted.
        line.deviseOrigine = mSourceDevise;
        line.montantOrigine = line.montant;
    }
}

void QLRCompteCopyMaker::CopyCollectedItems() {
    // Stays in force until the method ends, so it covers the writing of all items and also the way
    // out by an exception.
    QLRCompte::ChangesGuard changes(Target());
    // Each item's local day worked out once, not at every comparison; many share a date.
    std::unordered_map<CPDate, std::uint32_t> dayOfDate;
    // Pairs of a day number and an index into mItems: sorting these is lighter than moving the
    // items, and the day is at hand for the comparison.
    std::vector<std::pair<std::uint32_t, std::size_t>> order;
    order.reserve(mItems.size());
    for (std::size_t n = 0; n < mItems.size(); ++n) {
        const CPDate date = mItems[n].date;
        // try_emplace adds an entry for a date not met before, and otherwise gives back the day
        // already worked out.
        auto [found, added] = dayOfDate.try_emplace(date, 0);
        if (added)
            found->second = GetCPDateYear(date) * 10000u + GetCPDateMonth(date) * 100u + GetCPDateDay(date);
        order.emplace_back(found->second, n);
    }
    // By day, then operation key, then split key. The day is written as a number, 5 March 2024
    // being 20240305, so plain comparison follows the calendar and the time of day does not count.
    // Within an operation the split key 0 comes first, which puts the operation ahead of its
    // splits.
    std::sort(order.begin(), order.end(), [this](const auto& x, const auto& y) {
        if (x.first != y.first)
            return x.first < y.first;
        const CompteCopyDataItem& a = mItems[x.second];
        const CompteCopyDataItem& b = mItems[y.second];
        if (a.operationKey != b.operationKey)
            return a.operationKey < b.operationKey;
        return a.splitKey < b.splitKey;
    });
    // The items are put in the sorted order once and replace the collected list.
    std::vector<CompteCopyDataItem> sorted;
    sorted.reserve(mItems.size());
    for (const auto& [day, n] : order)
        sorted.push_back(mItems[n]);
    mItems = std::move(sorted);
    // Counts operations and splits together, and is announced before the first record is added.
    Target().ExpectNewRecords(mItems.size());
    // The copy's totals take each line once, when all are in.
    QLRCompteTotaux* totaux = Target().GetTotaux();
    if (totaux != nullptr)
        totaux->HoldFollowing();
    // Following must start again on both ways out, and a failure goes on to Run, which tells the
    // user.
    try {
        CopyItemsInOrder();
    } catch (...) {
        // What was copied stays, and counts.
        if (totaux != nullptr)
            totaux->FollowAgain();
        throw;
    }
    if (totaux != nullptr)
        totaux->FollowAgain();
}

void QLRCompteCopyMaker::CopyItemsInOrder() {
    // The new id of the operation written last. Splits are attached to it, which is right only
    // because the sort puts each operation directly before its own splits.
    std::uint32_t operationID = 0;
    for (const CompteCopyDataItem& item : mItems) {
        if (item.splitKey == 0) {
            Operation operation;
            GetOperation(item.operationKey, operation);
            // The origin is noted while the amount is still in the source currency; after the
            // lines below it would record the converted value.
            SetOriginCurrency(operation);
            operation.montant = ConvertAmount(operation.montant);
            operation.montantTva = ConvertAmount(operation.montantTva);
            operation.montantSousOp = ConvertAmount(operation.montantSousOp);
            operation.montantTvaSousOp = ConvertAmount(operation.montantTvaSousOp);
            // Also changes operationID, so the splits that follow belong to this operation.
            AddOperation(operation, operationID);
        } else {
            SousOperation split;
            GetSousOperation(item.splitKey, split);
            SetOriginCurrency(split);
            split.montant = ConvertAmount(split.montant);
            split.montantTva = ConvertAmount(split.montantTva);
            // The new id of a split is needed by nobody here.
            std::uint32_t splitID = 0;
            AddSousOperation(operationID, split, splitID);
        }
        Idle();
    }
}

void QLRCompteCopyMaker::AddOperation(Operation& operation, std::uint32_t& newID) {
    // Subclasses add to this step: one copies the operation's note, the next keeps the counts for
    // the history.
    Target().AddOperation(operation, newID, false);
}

void QLRCompteCopyMaker::AddSousOperation(std::uint32_t operationID, SousOperation& split, std::uint32_t& newID) {
    Target().AddSousOperation(operationID, split, newID);
}

double QLRCompteCopyMaker::ConvertAmount(double amount) {
    QLRUserPreferences* group = mSource.GetGroupe();
    // Without a target currency, with the same one on both sides or without a group to supply
    // rates, the amount comes back unchanged. Callers can therefore pass every amount through here
    // without a test of their own.
    if (mTargetDevise == 0 || mTargetDevise == mSourceDevise || group == nullptr)
        return amount;
    // Rates are held against the group's main currency, so an amount goes from the source currency
    // to the main one and from there to the target.
    return group->ConvertFromMainDevise(mTargetDevise, group->ConvertToMainDevise(mSourceDevise, amount));
}

void QLRCompteCopyMaker::Finish() {
    QLRCompte& target = Target();
    MontantSet report;
    target.GetReport(report);
    // Reads the securities without writing them, since the callback answers false. Their initial
    // balances come off the checked opening balance: 1000 with securities of 200 and 300 leaves
    // 500. They are read from the copy, where ConvertSets has already put them in the target
    // currency.
    ForEachRecord<Titre>(target.GetTitresSet(), [&](Titre& titre) {
        report.pointe -= titre.initialSolde;
        return false;
    });
    target.SetReport(report);
    // Only now: the lock date would have refused the older operations.
    target.SetDateVerrouillage(mSource.GetDateVerrouillage());
}

// ---- QLRMacCompteCopyMaker ---------------------------------------------------------------------

void QLRMacCompteCopyMaker::RunIntoResourceFile(QLRCompte& target, OSType devise) {
    // Has to be set before Run, since CopySets reads it in the middle of the copy.
    mIntoFile = true;
    Run(target, devise);
}

void QLRMacCompteCopyMaker::RunIntoMemory(QLRCompte& target, OSType devise) {
    // A copy in memory gets the sets but not the raw records of styles and file references.
    mIntoFile = false;
    Run(target, devise);
}

void QLRMacCompteCopyMaker::CopySets() {
    // The general sets come first; what follows is added for a copy into a file.
    QLRCompteCopyMaker::CopySets();
    if (!mIntoFile)
        return;
    CopyRawRecords(Source().GetStorage(), Target().GetStorage(), kNoteStyleType);
    // The file references live in a storage of their own and are stored under two record types, so
    // both are taken over.
    CopyRawRecords(Source().GetAliasStorage(), Target().GetAliasStorage(), file_reference::kAliasType);
    CopyRawRecords(Source().GetAliasStorage(), Target().GetAliasStorage(), file_reference::kAliasResourceType);
}

void QLRMacCompteCopyMaker::CopyNote(std::uint16_t noteID) {
    // Note 0 means that the line has no note.
    if (noteID == 0)
        return;
    // Record ids are signed 16-bit numbers while the line stores the note unsigned: note 40000 is
    // looked up as -25536. The note keeps its id in the copy, so the number in the copied line
    // stays valid.
    const auto id = static_cast<std::int16_t>(noteID);
    const auto copy = [id](CPResourceSet* from, CPResourceSet* to) {
        if (from != nullptr && to != nullptr)
            from->CopyRecordTo(id, *to);
    };
    // A note consists of three records under one id: text, style and details. Each is copied if
    // both accounts have the set for it.
    copy(Source().GetSmallNotesTextSet(), Target().GetSmallNotesTextSet());
    copy(Source().GetSmallNotesStyleSet(), Target().GetSmallNotesStyleSet());
    copy(Source().GetSmallNotesInfosSet(), Target().GetSmallNotesInfosSet());
}

void QLRMacCompteCopyMaker::AddOperation(Operation& operation, std::uint32_t& newID) {
    // The line goes in first; if that throws, no note is left in the copy without its line.
    QLRCompteCopyMaker::AddOperation(operation, newID);
    CopyNote(operation.note);
}

void QLRMacCompteCopyMaker::AddSousOperation(std::uint32_t operationID, SousOperation& split,
                                             std::uint32_t& newID) {
    QLRCompteCopyMaker::AddSousOperation(operationID, split, newID);
    CopyNote(split.note);
}

// ---- QLR3CompteCopyMaker -----------------------------------------------------------------------

QLR3CompteCopyMaker::QLR3CompteCopyMaker(QLR3Compte& source, CPDialDialog* progress)
    : QLRMacCompteCopyMaker(source, progress), mSource3(source) {}

bool QLR3CompteCopyMaker::FirstOperation(Operation& operation, std::uint32_t& key) {
    // Loads the account's data into mData once, at the start of the walk. Every other reading
    // method of this class depends on it, so this one must be called first.
    if (!mSource3.LoadAllData(mData))
        return false;
    // The first operation is simply the one after the starting key, so NextOperation serves for
    // both.
    key = QLR3CompteData::kFirstKey;
    return mData.NextOperation(operation, key);
}

bool QLR3CompteCopyMaker::NextOperation(Operation& operation, std::uint32_t& key) {
    return mData.NextOperation(operation, key);
}

bool QLR3CompteCopyMaker::FirstSousOperation(std::uint32_t operationID, SousOperation& split, std::uint32_t& key) {
    // Each operation's splits are searched from the starting key again, with the operation's id as
    // the filter.
    key = QLR3CompteData::kFirstKey;
    return mData.NextSousOperation(operationID, split, key);
}

bool QLR3CompteCopyMaker::NextSousOperation(std::uint32_t operationID, SousOperation& split, std::uint32_t& key) {
    return mData.NextSousOperation(operationID, split, key);
}

void QLR3CompteCopyMaker::GetOperation(std::uint32_t key, Operation& operation) {
    // The keys noted while collecting belong to mData, so it must stay loaded and unchanged until
    // the last item is copied.
    mData.GetOperation(key, operation);
}

void QLR3CompteCopyMaker::GetSousOperation(std::uint32_t key, SousOperation& split) {
    mData.GetSousOperation(key, split);
}

void QLR3CompteCopyMaker::AddOperation(Operation& operation, std::uint32_t& newID) {
    QLRMacCompteCopyMaker::AddOperation(operation, newID);
    // Operations on the history date itself count as current. For 1 January 2024, operations of 30
    // December, 1 January and 4 January give a count of 2. Without a history date nothing counts
    // as current.
    if (mHistoryDate != 0 && CompareCPDates(operation.date, mHistoryDate, false) >= 0) {
        // Operations arrive in date order, so the first one that qualifies marks the start of the
        // current part and those after it belong there too.
        if (mCurrentCount == 0)
            mFirstCurrent = newID;
        mCurrentTotal.AddByStatus(operation.status, operation.montant);
        ++mCurrentCount;
    }
    // Ids grow with the position in the data: one slot past the newest operation is the end so
    // far. It is used when all operations are older than the history date.
    mEndPosition = newID + QLR3CompteData::kSlotSize;
    mTotal.AddByStatus(operation.status, operation.montant);
    ++mCount;
}

void QLR3CompteCopyMaker::BalanceTarget(const MontantSet& sourceSoldes) {
    QLRCompte& target = Target();
    // Chooses the opening balance so that the copy ends on the source's converted balance. A
    // balance of 100 with operations adding up to 60 gives 40. Differences from converting line by
    // line are absorbed here, so it must run after the operations are in.
    MontantSet report;
    MontantSet total;
    target.GetTotal(total);
    // C + (A - B) with B = C + total.
    report.Set(ConvertAmount(sourceSoldes.prevu) - total.prevu, ConvertAmount(sourceSoldes.engage) - total.engage,
               ConvertAmount(sourceSoldes.pointe) - total.pointe);
    target.SetReport(report);
}

namespace {

// Switches an account's broadcasts off for the life of the object. The former state is restored,
// not simply switched on, so an account that was silent before stays silent. The account must
// outlive it.
class BroadcastsHeld {
public:
    explicit BroadcastsHeld(QLRCompte& compte) : mCompte(compte), mFormer(compte.SetBroadcasting(false)) {}
    ~BroadcastsHeld() { mCompte.SetBroadcasting(mFormer); }
    BroadcastsHeld(const BroadcastsHeld&) = delete;
    BroadcastsHeld& operator=(const BroadcastsHeld&) = delete;

private:
    QLRCompte& mCompte;
    bool mFormer;
};

// The balances as the user knows them: opening balance plus operations.
MontantSet SoldesOf(QLRCompte& compte) {
    MontantSet soldes;
    compte.GetReportPlusTotal(soldes);
    return soldes;
}

}  // namespace

void QLR3CompteCopyMaker::CopyTo(QLRCompte& target, OSType devise, CPDate) {
    // Taken from the source before the copy starts, as the figure the copy has to reach.
    const MontantSet soldes = SoldesOf(Source());
    // Keeps AddOperation from counting operations as current; this kind of copy sets no history.
    mHistoryDate = 0;
    RunIntoMemory(target, devise);
    BalanceTarget(soldes);
    // A currency of 0 means a plain copy, after which the source does not count as converted.
    if (devise != 0)
        Source().SetConvertedFlag();
}

void QLR3CompteCopyMaker::CopyWithHistoryDate(QLRCompte& target, OSType devise, CPDate historyDate) {
    {
        // Held back for the whole copy, and let go also when it fails.
        const BroadcastsHeld held(target);
        const MontantSet soldes = SoldesOf(Source());
        // The counts and totals are reset together before the run, because AddOperation adds to
        // them; leftovers from an earlier run would shift the history.
        mHistoryDate = historyDate;
        mCurrentCount = 0;
        mFirstCurrent = 0;
        mCurrentTotal.Clear();
        mCount = 0;
        mEndPosition = 0;
        mTotal.Clear();
        RunIntoResourceFile(target, devise);

        // Three cases: an account without operations gets no history date at all; with current
        // operations the history points to the first of them; with older ones only, it points past
        // the last, with a count of 0. Without a history date the copy's history is left alone.
        if (historyDate != 0) {
            if (mCount == 0)
                target.SetHistorique(0, 0, 0, MontantSet());
            else if (mCurrentCount != 0)
                target.SetHistorique(historyDate, mFirstCurrent - QLR3CompteData::kStart, mCurrentCount,
                                     mCurrentTotal);
            else
                target.SetHistorique(historyDate, mEndPosition - QLR3CompteData::kStart, 0, MontantSet());
        }
        // Comes after the history is set and while broadcasts are still held, so nobody is told of
        // a balance in between.
        BalanceTarget(soldes);
    }
    // Outside the block, so broadcasts are back in their former state when the flag is written.
    target.SetReloadFlag();
    if (devise != 0)
        Source().SetConvertedFlag();
}
