// The group's totals over its accounts: the walks of the open accounts, the conversion of their
// amounts, the group's records of the same names, the securities of the group's entries, and the
// accounts and messages they follow.

#include "documents/group/QLRUserTotaux.h"

#include "documents/account/QLRCompte.h"
#include "documents/account/QLRCompteMessages.h"
#include "documents/group/QLRUserPreferences.h"
#include "documents/group/QLRUserTitresSet.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/context/QLRContainerServices.h"
#include "model/records/OperationRecords.h"
#include "model/records/SecurityRecords.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

// "Traitement en cours...", shown once a walk lasts three seconds.
constexpr std::int16_t kGroupProgressList = 270;
// Entry of that string list whose text the progress window shows.
constexpr std::int16_t kGroupProcessing = 11;
constexpr std::int32_t kGroupProgressDelay = 3;

// Field by field "and", used to narrow the kinds kept to those an account's entry admits. The
// arguments are matched by position only, so their order here must stay that of the TotauxKinds
// constructor.
TotauxKinds Both(const TotauxKinds& a, const TotauxKinds& b) {
    return TotauxKinds(a.categories && b.categories, a.filtres && b.filtres, a.tresor && b.tresor,
                       a.titres && b.titres, a.postes && b.postes, a.tiers && b.tiers, a.affaires && b.affaires,
                       a.groupKind8 && b.groupKind8, a.groupKind9 && b.groupKind9);
}

// Whether any kind asked is one that the accounts' operations feed.
bool FromComptes(const TotauxKinds& kinds) {
    // groupKind8 is left out because the sales are filed from the group's documents alone: asked
    // for by itself, it makes ComputeKinds skip the walk of the accounts.
    return kinds.categories || kinds.filtres || kinds.tresor || kinds.titres || kinds.postes || kinds.tiers ||
           kinds.affaires || kinds.groupKind9;
}

// Only the four money fields are converted, on a copy, so the caller's record keeps the account's
// currency. The converter must already have noted the holding account.
Titre Converted(const QLRMainDeviseConverter& converter, const Titre& titre) {
    Titre copy = titre;
    copy.initialSolde = converter.Convert(copy.initialSolde);
    copy.initialPAMP = converter.Convert(copy.initialPAMP);
    copy.coursAchat = converter.Convert(copy.coursAchat);
    copy.coursVente = converter.Convert(copy.coursVente);
    return copy;
}

// The open, not closed account of each position with its entry, skipping `leaving`; under a
// progress window when asked.
void WalkOpenComptes(QLRUserPreferences& group, QLRCompte* leaving, bool progress,
                     const std::function<void(QLRCompte&, const UserCompte&)>& each) {
    std::unique_ptr<CPDialDialog> dialog;
    if (progress)
        dialog = std::make_unique<CPDialDialog>(kGroupProgressList, kGroupProcessing, 0, kGroupProgressDelay);
    // Counted once for the whole walk. Each position is looked up afresh, and the entry is read
    // only for an account that passed the other tests.
    const std::int32_t count = group.CountComptes();
    for (std::int32_t position = 1; position <= count; ++position) {
        QLRCompte* compte = nullptr;
        UserCompte entry;
        if (group.FindOpenCompte(position, compte, false) && compte != nullptr && compte != leaving &&
            !compte->IsClosed() && group.GetUserCompteAt(position, entry))
            each(*compte, entry);
        // A whole percentage: position 2 of 3 gives 200 / 3 = 66 and the last gives 100. Skipped
        // positions advance it too, and a count of 0 never reaches the division because the loop
        // then has no turn.
        if (dialog != nullptr)
            dialog->SetProgress(position * 100 / count);
    }
}

}  // namespace

// Leaves every set pointer null until Attach. The two functions given to mFacturesData turn its
// rows to and from their stored form.
QLRUserTotaux::QLRUserTotaux(QLRUserPreferences& group)
    : mGroup(group),
      mFacturesData(&FacturesDataItem::ConvertToStorage, &FacturesDataItem::ConvertFromStorage),
      mConverter(group) {}

QLRUserTotaux::~QLRUserTotaux() = default;

// ---- The budget lines ----

void QLRUserBudgetLines::SetPostes(CPResourceSet* postes) {
    // Two views of one set. When it is not of the typed form, mTyped is null: the parent lookups
    // still work through mPostes, but months are neither read nor written.
    mPostes = postes;
    mTyped = dynamic_cast<CPHierResourceSetArray_T<Poste, BudgetItem>*>(postes);
}

// A result of 0 covers several cases alike: no set, category 0, a category the tree does not find,
// and one lying at the root.
std::int16_t QLRUserBudgetLines::GetCategoryPoste(std::int16_t categorie) {
    std::int16_t poste = 0;
    if (mPostes == nullptr || categorie == 0 || !mPostes->GetSubItemParent(categorie, &poste))
        return 0;
    return poste;
}

bool QLRUserBudgetLines::PosteExists(std::int16_t poste) {
    return mPostes != nullptr && poste != 0 && mPostes->Exists(poste);
}

bool QLRUserBudgetLines::ReadBudgetItems(std::int16_t poste, CPArray_T<BudgetItem>& items) {
    return PosteExists(poste) && mTyped != nullptr && mTyped->GetArray(poste, items);
}

void QLRUserBudgetLines::WriteBudgetItems(std::int16_t poste, const CPArray_T<BudgetItem>& items) {
    if (!PosteExists(poste) || mTyped == nullptr)
        return;
    // PutArray takes the name along with the items, so the line's present name is read back first
    // and stored again unchanged.
    Str255 name{};
    mPostes->GetName(poste, name);
    mTyped->PutArray(poste, name, items);
}

void QLRUserTotaux::Attach() {
    // The pointers are taken before anything else here, since Titres() reads mTitres and the
    // budget lines are handed mPostes. The group keeps the sets; they are only borrowed.
    mComptes = mGroup.GetComptesSet();
    mDevises = mGroup.GetDevisesSet();
    mCategories = mGroup.GetCategoriesSet();
    mAffectations = mGroup.GetAffectationsSet();
    mModes = mGroup.GetModesSet();
    mFilters = mGroup.GetFiltersSet();
    mFilterSheets = mGroup.GetFiltersSetsSet();
    mTitres = mGroup.GetTitresSet();
    mPostes = mGroup.GetPostesSet();
    mBudgetLines.SetPostes(mPostes);
    mTiers = mGroup.GetTiersSet();
    mAffaires = mGroup.GetAffairesSet();
    mArticles = mGroup.GetArticlesSet();
    mTauxTVA = mGroup.GetTauxTVASet();
    if (QLRUserTitresSet* titres = Titres())
        titres->Rebuild();
    // Comes after the rebuild above, so that nothing the rebuild may announce is handled here
    // while the totals are still being attached.
    mGroup.AddListener(this, true);
    if (QLRContainerServices* application = mGroup.GetApplication())
        application->GetContainerBroadcaster().AddListener(this, true);
    // The modes, filter sheets, VAT rates and accounts sets are held but not listened to. A group
    // may lack some of the sets, hence the null test.
    for (CPResourceSet* set : {mDevises, mCategories, mAffectations, mPostes, mTitres, mFilters, mTiers, mAffaires,
                               mArticles})
        if (set != nullptr)
            set->AddListener(this, true);
}

// Null when the group has no securities set or one of another type, so each caller tests the
// result before using it.
QLRUserTitresSet* QLRUserTotaux::Titres() const {
    return dynamic_cast<QLRUserTitresSet*>(mTitres);
}

// Read by ComputeKinds and ComputeNewFilters before they walk the accounts, as figures computed at
// that stage would be thrown away.
bool QLRUserTotaux::Spared() const {
    const QLRContainerServices* application = mGroup.GetApplication();
    return mGroupClosing != 0 || (application != nullptr && application->IsQuitting());
}

// One flag, pro, opens three kinds: an entry with only that flag set gives third parties, business
// cases and the dashboard (groupKind9). groupKind8 is false whatever the entry holds.
TotauxKinds QLRUserTotaux::EntryKinds(const UserCompte& entry) {
    return TotauxKinds(entry.bilan != 0, entry.filters != 0, entry.tresor != 0, entry.titres != 0, entry.budget != 0,
                       entry.pro != 0, entry.pro != 0, false, entry.pro != 0);
}

// The result is the number that Compute and TotauxKinds::OfKind take: 1 cash flow, 2 categories, 3
// filters, 4 securities, 5 budget lines, 6 third parties, 7 business cases. This is not the order
// of the constructor's arguments, which begin with categories, filters and cash flow.
std::int16_t QLRUserTotaux::KindOfModule(std::int16_t number) {
    switch (number) {
    case 4:
        return 1;
    case 5:
        return 2;
    case 6:
        return 3;
    case 7:
        return 4;
    case 8:
        return 5;
    case 16:
        return 6;
    case 17:
        return 7;
    case 20:
        return 8;
    case 21:
        return 9;
    default:
        return 0;
    }
}

// The first seven kinds depend on the account totals' own state, the last two on the group's
// enabling flags. A kind neither asked nor kept comes out false, so nothing is filed for it.
TotauxKinds QLRUserTotaux::Kept(const TotauxKinds& kinds) const {
    return TotauxKinds(kinds.categories && IsKeptCurrent(kCategories), kinds.filtres && IsKeptCurrent(kFiltres),
                       kinds.tresor && IsKeptCurrent(kTresor), kinds.titres && IsKeptCurrent(kTitres),
                       kinds.postes && IsKeptCurrent(kPostes), kinds.tiers && IsKeptCurrent(kTiers),
                       kinds.affaires && IsKeptCurrent(kAffaires), kinds.groupKind8 && mSalesEnabled != 0,
                       kinds.groupKind9 && mDashboardEnabled != 0);
}

// False when the account is not among the group's, in which case the entry must not be used.
bool QLRUserTotaux::FindCompteEntry(QLRCompte& compte, UserCompte& entry) {
    std::int32_t position = 0;
    return mGroup.GetCompteIndexOf(&compte, position) && mGroup.GetUserCompteAt(position, entry);
}

void QLRUserTotaux::Follow(QLRCompte& compte) {
    compte.AddListener(this, true);
}

void QLRUserTotaux::Leave(QLRCompte& compte) {
    compte.RemoveListener(this);
}

// The filing adds to what is stored, so the kinds have to be emptied first or each amount would be
// counted twice.
void QLRUserTotaux::Recompute(const TotauxKinds& kinds) {
    ResetKinds(kinds);
    ComputeKinds(kinds);
}

// ---- Walks ----------------------------------------------------------------------------------------

void QLRUserTotaux::ComputeTresorStartBalances() {
    MontantSet balances;
    // Made again from nothing rather than adjusted, so one account's change needs no record of its
    // former amounts. The account named by mLeaving is skipped, which is how a closing account's
    // balances drop out.
    WalkOpenComptes(mGroup, mLeaving, false, [this, &balances](QLRCompte& compte, const UserCompte& entry) {
        if (entry.tresor == 0)
            return;
        MontantSet report;
        compte.GetReport(report);
        // A converter for this account alone: mConverter keeps the currency it noted, which
        // matters if an account is being filed with it.
        QLRMainDeviseConverter converter(mGroup);
        converter.NoteCompte(compte);
        balances.prevu += converter.Convert(report.prevu);
        balances.engage += converter.Convert(report.engage);
        balances.pointe += converter.Convert(report.pointe);
    });
    SetTresorStartBalances(balances);
}

// The group's own two kinds live in arrays the account totals do not know; the sales take two of
// them, by article and by client. The other kinds are left to the base.
void QLRUserTotaux::ResetKinds(const TotauxKinds& kinds) {
    if (kinds.groupKind8) {
        mVentesArticles.RemoveAll();
        mVentesClients.RemoveAll();
    }
    if (kinds.groupKind9)
        mTdB.RemoveAll();
    QLRTotaux::ResetKinds(kinds);
}

void QLRUserTotaux::ComputeKinds(const TotauxKinds& kinds) {
    if (Spared())
        return;
    // The preparation and the end receive the kinds as asked, while the filing between them is
    // limited to those kept.
    PrepareKinds(kinds);
    const TotauxKinds kept = Kept(kinds);
    if (FromComptes(kept)) {
        // Each account is filed only for the kinds both kept and admitted by its entry. It is
        // filed quietly, without a message per amount, then followed so that later changes can be
        // applied one at a time.
        WalkOpenComptes(mGroup, mLeaving, true, [this, &kept](QLRCompte& compte, const UserCompte& entry) {
            AddAccountKinds(compte, Both(kept, EntryKinds(entry)), true, false);
            Follow(compte);
        });
    }
    if (kept.groupKind8 || kept.groupKind9) {
        // The document and its position together are the cursor: each NextFacture call goes on
        // from what the previous call left in them.
        Facture facture;
        std::int32_t position = 0;
        for (bool found = mGroup.FirstFacture(facture, position); found;
             found = mGroup.NextFacture(facture, position)) {
            if (kept.groupKind8)
                FileSales(facture, 1.0, true);
            if (kept.groupKind9)
                FileTdBFacture(facture, 1.0, true);
        }
    }
    FinishRecompute(kinds);
}

// AddOperation and AddSplitLine convert with mConverter and do not say which account they serve,
// so the currency has to be noted before any line is added.
void QLRUserTotaux::AddAccountKinds(QLRCompte& compte, const TotauxKinds& kinds, bool quiet, bool onlyNewFilters) {
    mConverter.NoteCompte(compte);
    QLRTotaux::AddAccountKinds(compte, kinds, quiet, onlyNewFilters);
}

void QLRUserTotaux::AddAccountLines(QLRCompte& compte, const TotauxKinds& kinds, bool quiet, bool onlyNewFilters) {
    // Nothing renames, adds or removes a record while the lines are added.
    const QLRGroupRecordNamesHeld names;
    // Lives for one account's walk only. Types are remembered by id, so the memory is dropped on
    // the normal path and on an exception alike; left behind, it would hide a later change of a
    // record's type.
    mHeldTypes = std::make_unique<HeldTypes>();
    try {
        QLRTotaux::AddAccountLines(compte, kinds, quiet, onlyNewFilters);
    } catch (...) {
        mHeldTypes.reset();
        throw;
    }
    mHeldTypes.reset();
}

// As in the overrides below, the base acts first, then Compute is given the number of the kind: 2
// here for the categories, 5 for the budget lines, and so on as KindOfModule numbers them.
void QLRUserTotaux::ComputeCategoryTotals() {
    QLRTotaux::ComputeCategoryTotals();
    Compute(2);
}

void QLRUserTotaux::ComputeBudgetTotals() {
    QLRTotaux::ComputeBudgetTotals();
    Compute(5);
}

void QLRUserTotaux::ComputeFilterTotals() {
    QLRTotaux::ComputeFilterTotals();
    Compute(3);
}

void QLRUserTotaux::ComputeTresorCumuls() {
    QLRTotaux::ComputeTresorCumuls();
    Compute(1);
}

void QLRUserTotaux::ComputeTiersTotals() {
    QLRTotaux::ComputeTiersTotals();
    Compute(6);
}

void QLRUserTotaux::ComputeAffaireTotals() {
    QLRTotaux::ComputeAffaireTotals();
    Compute(7);
}

void QLRUserTotaux::SetTitrePeriod(const CPPeriod& period) {
    QLRTotaux::SetTitrePeriod(period);
    Compute(4);
}

void QLRUserTotaux::ComputeNewFilters() {
    // Existing filter totals are not emptied: the last argument of AddAccountKinds limits the
    // filing to the new filters. When this walk is skipped, the base call below still takes place.
    if (IsKeptCurrent(kFiltres) && !Spared()) {
        const TotauxKinds filters = TotauxKinds::OfKind(3);
        WalkOpenComptes(mGroup, mLeaving, true, [this, &filters](QLRCompte& compte, const UserCompte& entry) {
            if (entry.filters != 0)
                AddAccountKinds(compte, filters, true, true);
        });
    }
    // Cleared, not marked again: the next walk would count every operation twice.
    QLRTotaux::ComputeNewFilters();
}

// ---- One operation or split line of an account --------------------------------------------------

void QLRUserTotaux::AddOperation(QLRCompte& compte, const Operation& operation, const TotauxKinds& kinds, bool quiet,
                                 bool onlyNewFilters) {
    // One converted copy serves both the account totals' kinds and the dashboard, so the two
    // cannot differ by a conversion.
    const Operation converted = mConverter.Converted(operation);
    QLRTotaux::AddOperation(compte, converted, kinds, quiet, onlyNewFilters);
    if (FilesTdB(kinds))
        FileTdBOperation(compte, converted, 1.0, quiet);
}

void QLRUserTotaux::ChangeOperation(QLRCompte& compte, const Operation& former, const Operation& current,
                                    const TotauxKinds& kinds) {
    const Operation before = mConverter.Converted(former);
    const Operation after = mConverter.Converted(current);
    // The split lines are read once, from the operation as it now stands, and converted in place.
    // The same lines are then used to take the former state off and to put the new one on.
    std::vector<SousOperation> splits = ReadSplitLines(compte, current);
    for (SousOperation& split : splits)
        split = mConverter.Converted(split);
    ChangeOperationWith(compte, before, after, splits, kinds);
    if (!FilesTdB(kinds))
        return;
    // A split line moves a share out of its operation's blocks, so it is undone against the former
    // operation and redone against the new one. If the category changed, undoing it against the
    // new operation would take the share from blocks it was never moved out of.
    for (const SousOperation& split : splits)
        FileTdBSplit(compte, before, split, -1.0, false);
    FileTdBOperation(compte, before, -1.0, false);
    FileTdBOperation(compte, after, 1.0, false);
    for (const SousOperation& split : splits)
        FileTdBSplit(compte, after, split, 1.0, false);
}

void QLRUserTotaux::RemoveOperation(QLRCompte& compte, const Operation& operation, const TotauxKinds& kinds) {
    // Converted just as when it was added, since what is taken off must be in the same currency as
    // what was filed.
    const Operation converted = mConverter.Converted(operation);
    QLRTotaux::RemoveOperation(compte, converted, kinds);
    if (FilesTdB(kinds))
        FileTdBOperation(compte, converted, -1.0, false);
}

void QLRUserTotaux::AddSplitLine(QLRCompte& compte, const Operation& operation, const SousOperation& split,
                                 const TotauxKinds& kinds, bool quiet, bool onlyNewFilters) {
    // Both are converted because the dashboard moves the split's share from its parent's blocks to
    // its own, and the two sides must be in one currency.
    const Operation parent = mConverter.Converted(operation);
    const SousOperation converted = mConverter.Converted(split);
    QLRTotaux::AddSplitLine(compte, parent, converted, kinds, quiet, onlyNewFilters);
    if (FilesTdB(kinds))
        FileTdBSplit(compte, parent, converted, 1.0, quiet);
}

void QLRUserTotaux::ChangeSplitLine(QLRCompte& compte, const Operation& operation, const SousOperation& former,
                                    const SousOperation& current, const TotauxKinds& kinds) {
    const Operation parent = mConverter.Converted(operation);
    const SousOperation before = mConverter.Converted(former);
    const SousOperation after = mConverter.Converted(current);
    QLRTotaux::ChangeSplitLine(compte, parent, before, after, kinds);
    if (!FilesTdB(kinds))
        return;
    // Same parent on both sides: only the split line changed, so its former share goes back before
    // the new one is moved.
    FileTdBSplit(compte, parent, before, -1.0, false);
    FileTdBSplit(compte, parent, after, 1.0, false);
}

void QLRUserTotaux::RemoveSplitLine(QLRCompte& compte, const Operation& operation, const SousOperation& split,
                                    const TotauxKinds& kinds) {
    const Operation parent = mConverter.Converted(operation);
    const SousOperation converted = mConverter.Converted(split);
    QLRTotaux::RemoveSplitLine(compte, parent, converted, kinds);
    if (FilesTdB(kinds))
        FileTdBSplit(compte, parent, converted, -1.0, false);
}

// ---- Amounts under the group's records ----------------------------------------------------------

void QLRUserTotaux::AddCategoryAmount(double amount, QLRCompte& compte, std::int16_t status, std::int16_t categorie,
                                      CPDate date, std::uint16_t month, bool isIncome, bool quiet) {
    // A zero amount changes no total, so the lookup by name is saved. Unlike the three methods
    // below, category 0 is let through and its amount is filed.
    if (amount == 0.0)
        return;
    QLRTotaux::AddCategoryAmount(amount, compte, status,
                                 GroupRecordNamedAs(mCategories, compte.GetCategoriesSet(), categorie), date, month,
                                 isIncome, quiet);
}

void QLRUserTotaux::AddBudgetAmount(double amount, QLRCompte& compte, std::int16_t status, std::int16_t categorie,
                                    CPDate date, std::uint16_t month, bool isIncome, bool quiet) {
    // The test bears on the account's id. An account category that the group lacks becomes 0 only
    // afterwards, in the lookup, and is still passed on. The category is translated here, not the
    // budget line, because the group's own tree gives the line for a group category.
    if (amount == 0.0 || categorie == 0)
        return;
    QLRTotaux::AddBudgetAmount(amount, compte, status,
                               GroupRecordNamedAs(mCategories, compte.GetCategoriesSet(), categorie), date, month,
                               isIncome, quiet);
}

void QLRUserTotaux::AddTiersAmount(double amount, QLRCompte& compte, std::int16_t status, std::int16_t tiers,
                                   CPDate date, std::uint16_t month, bool isIncome, bool quiet) {
    if (amount == 0.0 || tiers == 0)
        return;
    QLRTotaux::AddTiersAmount(amount, compte, status, GroupRecordNamedAs(mTiers, compte.GetTiersSet(), tiers), date,
                              month, isIncome, quiet);
}

void QLRUserTotaux::AddAffaireAmount(double amount, QLRCompte& compte, std::int16_t status, std::int16_t affaire,
                                     CPDate date, std::uint16_t month, bool isIncome, bool quiet) {
    if (amount == 0.0 || affaire == 0)
        return;
    QLRTotaux::AddAffaireAmount(amount, compte, status,
                                GroupRecordNamedAs(mAffaires, compte.GetAffairesSet(), affaire), date, month,
                                isIncome, quiet);
}

// ---- Securities -----------------------------------------------------------------------------------

bool QLRUserTotaux::InitTitreTotal(std::int16_t titreID, const Titre& titre, TitreTotalItem& item) {
    // titreID is here a position among the group's entries, not an id in an account, which is why
    // GetCompteAt accepts it. Without a holder no currency is known and no total is begun.
    QLRUserTitresSet* titres = Titres();
    QLRCompte* holder = titres != nullptr ? titres->GetCompteAt(titreID) : nullptr;
    if (holder == nullptr)
        return false;
    QLRMainDeviseConverter converter(mGroup);
    converter.NoteCompte(*holder);
    return QLRTotaux::InitTitreTotal(titreID, Converted(converter, titre), item);
}

void QLRUserTotaux::AddTitreOperation(double quantity, double amount, QLRCompte& compte, std::int16_t titreID,
                                      CPDate day, std::int16_t status, bool isIncome, bool quiet) {
    // The reverse translation: the id received is the account's own and the total is filed under
    // the entry's position. If the account's security 7 is the group's third entry, its operation
    // goes under 3. A security without an entry is ignored.
    QLRUserTitresSet* titres = Titres();
    std::int32_t position = 0;
    if (titres == nullptr || !titres->FindUserTitre(&compte, titreID, position))
        return;
    QLRTotaux::AddTitreOperation(quantity, amount, compte, static_cast<std::int16_t>(position), day, status,
                                 isIncome, quiet);
}

void QLRUserTotaux::AddTitreMovement(QLRCompte& compte, std::int16_t titreID, const Titre& titre, CPDate day,
                                     std::int16_t status, bool isIncome, bool quiet, double quantity, double amount) {
    // Only the security's own balances and prices are converted here; quantity and amount are
    // passed on as received. The id also stays the account's, AddTitreOperation being the one to
    // turn it into a position.
    QLRMainDeviseConverter converter(mGroup);
    converter.NoteCompte(compte);
    QLRTotaux::AddTitreMovement(compte, titreID, Converted(converter, titre), day, status, isIncome, quiet, quantity,
                                amount);
}

// The holder comes from the entry, but the totals are read under the position, the key they were
// filed under.
bool QLRUserTotaux::GetTitreTotalValues(std::int32_t position, const CPPeriod& period, TitreTotalValues& values) {
    QLRUserTitresSet* titres = Titres();
    QLRCompte* holder = titres != nullptr ? titres->GetCompteAt(position) : nullptr;
    return holder != nullptr && GetTitreValues(*holder, period, static_cast<std::int16_t>(position), values);
}

bool QLRUserTotaux::GetTitreGains(std::int32_t position, const CPPeriod& period, double& gain, float& percent,
                                  double& startPrice, double& endPrice, bool prevu, bool engage, bool pointe) {
    // Unlike the stored totals, this gain is computed from the account itself, so the entry's
    // account and its own security id are both needed. On false, none of the outputs has been
    // written.
    QLRUserTitresSet* titres = Titres();
    QLRCompte* holder = nullptr;
    std::int16_t id = 0;
    if (titres == nullptr || !titres->GetUserTitreAt(position, holder, id) || holder == nullptr)
        return false;
    const bool statuses[3] = {prevu, engage, pointe};
    ComputeTitreTaxGain(*holder, period, id, statuses, gain, percent, startPrice, endPrice);
    QLRMainDeviseConverter converter(mGroup);
    converter.NoteCompte(*holder);
    // The gain and the two prices come in the holder's currency and are converted; the percentage
    // is a ratio and is left as it is.
    gain = converter.Convert(gain);
    startPrice = converter.Convert(startPrice);
    endPrice = converter.Convert(endPrice);
    return true;
}

OSType QLRUserTotaux::GetTitreDevise(std::int32_t position) {
    QLRUserTitresSet* titres = Titres();
    QLRCompte* holder = titres != nullptr ? titres->GetCompteAt(position) : nullptr;
    return holder != nullptr ? holder->GetDevise() : 0;
}

// ---- Accounts coming and going --------------------------------------------------------------------

void QLRUserTotaux::CompteOpened(QLRCompte& compte) {
    // Done even if the account turns out to have no entry, and before any filing, because
    // AddTitreOperation finds a security only through the set's entries.
    if (QLRUserTitresSet* titres = Titres())
        titres->Rebuild();
    UserCompte entry;
    if (!FindCompteEntry(compte, entry))
        return;
    TotauxKinds kinds = Both(Kept(TotauxKinds()), EntryKinds(entry));
    // Such an account is not followed by this call. If a kind is kept later, its computation walks
    // the open accounts and follows them then.
    if (!FromComptes(kinds))
        return;
    // The securities follow the entries the set just rebuilt; the running balances of the cash
    // flow are made again whole, with the new starting balances.
    const bool tresor = kinds.tresor;
    kinds.titres = false;
    kinds.tresor = false;
    // Tested again because two kinds were just cleared: for an entry that admits only the cash
    // flow, nothing is left to add and only the recomputation below runs.
    if (FromComptes(kinds))
        AddAccountKinds(compte, kinds, true, false);
    if (tresor)
        Recompute(TotauxKinds::OfKind(1));
    Follow(compte);
}

void QLRUserTotaux::CompteClosing(QLRCompte& compte) {
    UserCompte entry;
    // The entry is read first, but following stops whether or not it was found, so a closing
    // account sends nothing more here.
    const bool known = FindCompteEntry(compte, entry);
    Leave(compte);
    if (!known)
        return;
    TotauxKinds kinds = Both(Kept(TotauxKinds()), EntryKinds(entry));
    // The securities follow the set, which forgets the account's entries.
    kinds.titres = false;
    if (!FromComptes(kinds))
        return;
    // The account can still be found open at this point, so a plain walk would count it again.
    // Naming it in mLeaving makes the walks skip it. The former value, rather than null, is put
    // back on both paths, so a call made inside another does not undo the outer one.
    QLRCompte* const former = mLeaving;
    mLeaving = &compte;
    try {
        Recompute(kinds);
    } catch (...) {
        mLeaving = former;
        throw;
    }
    mLeaving = former;
}

void QLRUserTotaux::CompteFlagChanged(std::int32_t position, std::int16_t number, bool value) {
    const std::int16_t kind = KindOfModule(number);
    QLRCompte* compte = nullptr;
    if (kind == 0 || !mGroup.FindOpenCompte(position, compte, false) || compte == nullptr || compte->IsClosed())
        return;
    // When the flag is cleared the account stays followed; its later messages are limited by
    // EntryKinds, which reads the entry as it then stands.
    if (value)
        Follow(*compte);
    // Computed again whole: the flag of a number need not be the one its kind reads.
    const TotauxKinds kinds = Kept(TotauxKinds::OfKind(kind));
    // Number 20 gives kind 8, the sales, which no account feeds, so it ends here. Number 5 gives
    // kind 2, and the categories are computed again over all open accounts if they are kept.
    if (FromComptes(kinds))
        Recompute(kinds);
}

// ---- Messages -------------------------------------------------------------------------------------

void QLRUserTotaux::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) {
    if (kind == qlr_compte_message::kKind) {
        auto* compte = dynamic_cast<QLRCompte*>(&broadcaster);
        UserCompte entry;
        if (compte == nullptr || !FindCompteEntry(*compte, entry))
            return;
        // Every amount filed from the account was converted from its former currency, so no single
        // correction would do.
        if (number == qlr_compte_message::kDeviseSet) {
            RecomputeAll();
        } else if (number == qlr_compte_message::kReportsChanged) {
            if (IsKeptCurrent(kTresor))
                ComputeTresorStartBalances();
        } else {
            // The operation handlers reached from here convert with mConverter, which may still
            // hold the account of an earlier message or walk.
            mConverter.NoteCompte(*compte);
            FollowCompteChange(*compte, number, parameter, EntryKinds(entry));
        }
        return;
    }
    if (kind == qlr_cont_message::kKind) {
        // Its accounts close one by one next: nothing is worth computing again.
        if (number == qlr_cont_message::kGroupClosing && parameter == static_cast<void*>(&mGroup))
            mGroupClosing = 1;
        return;
    }
    if (kind == qlr_user_message::kKind) {
        // Messages of this kind from any other sender are dropped, without going to the base.
        if (&broadcaster != static_cast<CPBroadcaster*>(&mGroup))
            return;
        // The number alone tells what the parameter points to, and the casts are unchecked: a
        // sender must pair each number with the type read here.
        switch (number) {
        case qlr_user_message::kCompteAttached:
            CompteOpened(*static_cast<QLRCompte*>(parameter));
            break;
        case qlr_user_message::kCompteDetached:
            CompteClosing(*static_cast<QLRCompte*>(parameter));
            break;
        case qlr_user_message::kModuleFlagChanged: {
            const auto& message = *static_cast<const QLRUserModuleFlagMessage*>(parameter);
            CompteFlagChanged(message.position, message.kind, message.value != 0);
            break;
        }
        case qlr_user_message::kDocumentAdded:
            AddFacture(*static_cast<const QLRFactureMessage*>(parameter)->facture);
            break;
        case qlr_user_message::kDocumentStored: {
            const auto& message = *static_cast<const QLRFactureChangeMessage*>(parameter);
            ChangeFacture(*message.former, *message.current);
            break;
        }
        case qlr_user_message::kDocumentDeleting:
            RemoveFacture(*static_cast<const QLRFactureMessage*>(parameter)->facture);
            break;
        default:
            break;
        }
        return;
    }
    if (kind == cp_rsrc_message::kKind) {
        // Messages from the currencies stop here, whatever their number; the base does not receive
        // them.
        if (mDevises != nullptr && &broadcaster == static_cast<CPBroadcaster*>(mDevises)) {
            // A rate or a currency may have changed.
            if (number == cp_rsrc_message::kWritten || number == cp_rsrc_message::kRenamed ||
                number == cp_rsrc_message::kRemoved)
                RecomputeAll();
            return;
        }
        // The sales items are keyed by article or client id, so a removal can leave items without
        // a record. The message still goes on to the base afterwards, the third parties having
        // totals there as well.
        const bool fromArticles = mArticles != nullptr && &broadcaster == static_cast<CPBroadcaster*>(mArticles);
        const bool fromTiers = mTiers != nullptr && &broadcaster == static_cast<CPBroadcaster*>(mTiers);
        if ((fromArticles || fromTiers) && number == cp_rsrc_message::kRemoved)
            PurgeSales();
    }
    QLRTotaux::ListenToMessage(broadcaster, kind, number, parameter);
}
