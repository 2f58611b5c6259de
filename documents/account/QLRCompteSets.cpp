#include "documents/account/QLRCompteSets.h"

#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "model/context/QLREditorServices.h"
#include "model/records/RecordRegistry.h"

namespace {

// Titles and new-record names (string lists 359 and 633).
constexpr std::int16_t kSetNames = 359;
constexpr std::int16_t kGroupSetNames = 633;
constexpr std::int16_t kDicoPrompt = 59;

// "Choisissez une destination :" and "Vous ne pouvez établir de virement d'un compte sur
// lui-même !"
constexpr std::int16_t kAccountMessages = 353;
constexpr std::int16_t kChooseTargetPrompt = 29;
constexpr std::int16_t kAccountErrors = 351;
constexpr std::int16_t kTransferToItself = 23;
constexpr OSType kCompteFileType = FourCC("CPT3");

template <typename T>
CPRecordConverter_T<T> Converter(bool converted) {
    if constexpr (requires { &T::ConvertToStorage; }) {
        if (converted)
            return QLRRecordConverter<T>();
    }
    return {};
}

constexpr QLRSetText Names(std::int16_t index) {
    return {kSetNames, index};
}

constexpr QLRSetText GroupNames(std::int16_t index) {
    return {kGroupSetNames, index};
}

// The colour of a record whose colour id is 1 or more: asked of the group, and found even when
// the group has no such colour (the caller's colour is then left as it was).
template <typename T>
bool RecordColor(CPResourceSet_T<T>& set, QLRCompte* compte, std::int16_t id, RGBColor& color) {
    T record;
    if (!set.Exists(id) || !set.SafeGet(id, record))
        return false;
    const auto colorID = static_cast<std::int16_t>(record.colorID);
    if (colorID < 1)
        return false;
    if (compte != nullptr && compte->GetGroupe() != nullptr)
        compte->GetGroupe()->GetColor(colorID, color, nullptr);
    return true;
}

void Notify(QLRCompte* compte, std::int32_t number) {
    if (compte != nullptr)
        compte->NotifyListItemAdded(number);
}

Point* EnumPosition(QLRCompte* compte) {
    return compte != nullptr && compte->GetGroupe() != nullptr ? compte->GetGroupe()->GetEnumDialogPosition()
                                                               : nullptr;
}

// The kind rank of a category: income, expense, savings, none; any other kind first.
int CategorieRank(std::int8_t type) {
    switch (type) {
    case 2:
        return 1;
    case 1:
        return 2;
    case 3:
        return 3;
    case 0:
        return 4;
    default:
        return 0;
    }
}

// The kind rank of a third party: employees, clients, suppliers, associates, others, none.
int TiersRank(std::uint8_t type) {
    switch (type) {
    case 1:
        return 1;
    case 2:
        return 2;
    case 4:
        return 4;
    case 5:
        return 3;
    case 0:
        return 5;
    default:
        return 0;
    }
}

void ClearDirectoryLinks(UserTiers& record) {
    record.externLinkID = 0;
    record.personExternID = 0;
    record.companyExternID = 0;
}

}  // namespace

template <typename T>
QLRCompteOrderedSet_T<T>::QLRCompteOrderedSet_T(QLRCompte* compte, CPResourceStorage* storage,
                                                CPResourceSet* orderSet, OSType type, std::int16_t orderID,
                                                QLRSetText title, QLRSetText newName, bool converted)
    : QLRCompteSet_T<CPSortableResourceSet_T<T>>(compte, title, newName, storage, type, orderSet, orderID,
                                                 Converter<T>(converted)) {}

QLRCompteRawSet::QLRCompteRawSet(CPResourceStorage* storage, OSType type, bool uniqueNames)
    : CPResourceSet(storage, type, kVariableSize), mUniqueNames(uniqueNames) {}

// ---- Order, preference, transfer and note sets ----------------------------------------------

QLRCompteResIndexesSet::QLRCompteResIndexesSet(QLRCompte* compte, CPResourceStorage* storage)
    : QLRCompteSet_T(compte, {}, {}, storage, FourCC("HIER"), false) {}

QLRComptePreferencesSet::QLRComptePreferencesSet(QLRCompte* compte, CPResourceStorage* storage)
    : QLRCompteSet_T(compte, {}, {}, storage, FourCC("PREF"), false) {}

void QLRComptePreferencesSet::ConvertToStorage(std::int16_t id, void* data, std::uint32_t size,
                                               const CPDataEncoding& encoding) {
    if (ConvertFixedRecord(PrefsOwner::kAccount, id, data, size, encoding, RecordDirection::kToStorage) ==
        FixedRecordConversion::kUnknown)
        Beep();
}

void QLRComptePreferencesSet::ConvertFromStorage(std::int16_t id, void* data, std::uint32_t size,
                                                 const CPDataEncoding& encoding) {
    if (ConvertFixedRecord(PrefsOwner::kAccount, id, data, size, encoding, RecordDirection::kFromStorage) ==
        FixedRecordConversion::kUnknown)
        Beep();
}

QLRCompteEventsSet::QLRCompteEventsSet(CPResourceStorage* storage) : QLRCompteRawSet(storage, FourCC("VRMT"), false) {}

QLRCompteNotesTextSet::QLRCompteNotesTextSet(QLRCompte* compte, CPResourceStorage* storage)
    : QLRCompteSet_T(compte, {}, {}, storage, FourCC("TEXT"), true) {}

QLRCompteNotesStyleSet::QLRCompteNotesStyleSet(QLRCompte* compte, CPResourceStorage* storage)
    : QLRCompteSet_T(compte, {}, {}, storage, FourCC("styl"), true) {}

// ---- Categories ---------------------------------------------------------------------------------

QLRCompteCategoriesSet::QLRCompteCategoriesSet(QLRCompte* compte, CPResourceStorage* storage,
                                               CPResourceSet* orderSet)
    : QLRCompteOrderedSet_T(compte, storage, orderSet, FourCC("CATE"), qlr_compte_order::kCategories, Names(2),
                            Names(3)) {}

bool QLRCompteCategoriesSet::CanRemoveRecord(std::int16_t id) {
    return !GetCompte()->IsCategorieUsed(id, nullptr);
}

void QLRCompteCategoriesSet::RemoveResource(std::int16_t id, std::int32_t position) {
    GetCompte()->ClearCategorie(id);
    QLRCompteOrderedSet_T::RemoveResource(id, position);
}

bool QLRCompteCategoriesSet::GetColor(std::int16_t id, RGBColor& color) {
    return RecordColor(*this, GetCompte(), id, color);
}

void QLRCompteCategoriesSet::Add(std::int16_t id, StringPtr name, const Categorie& record, std::int32_t* position) {
    QLRCompteOrderedSet_T::Add(id, name, record, position);
    Notify(GetCompte(), qlr_compte_message::kCategorieAdded);
}

bool QLRCompteCategoriesSet::Edit(StringPtr name, Categorie& record) {
    return GetEditorServices().EditCategorieDialog(name, record, GetCompte()->GetNumberFormat());
}

int QLRCompteCategoriesSet::Compare(ConstStringPtr name1, const Categorie& record1, ConstStringPtr name2,
                                    const Categorie& record2) {
    const int rank1 = CategorieRank(static_cast<std::int8_t>(record1.type));
    const int rank2 = CategorieRank(static_cast<std::int8_t>(record2.type));
    if (rank1 != rank2)
        return rank1 - rank2;
    return CPResourceSet::CompareNames(name1, &record1, sizeof record1, name2, &record2, sizeof record2);
}

// ---- Allocations --------------------------------------------------------------------------------

QLRCompteAffectationsSet::QLRCompteAffectationsSet(QLRCompte* compte, CPResourceStorage* storage,
                                                   CPResourceSet* orderSet)
    : QLRCompteOrderedSet_T(compte, storage, orderSet, FourCC("AFFE"), qlr_compte_order::kAffectations, Names(60),
                            Names(61)) {}

bool QLRCompteAffectationsSet::CanRemoveRecord(std::int16_t id) {
    return !GetCompte()->IsAffectationUsed(id, nullptr);
}

void QLRCompteAffectationsSet::RemoveResource(std::int16_t id, std::int32_t position) {
    GetCompte()->ClearAffectation(id);
    QLRCompteOrderedSet_T::RemoveResource(id, position);
}

bool QLRCompteAffectationsSet::GetColor(std::int16_t id, RGBColor& color) {
    return RecordColor(*this, GetCompte(), id, color);
}

void QLRCompteAffectationsSet::Add(std::int16_t id, StringPtr name, const Affectation& record,
                                   std::int32_t* position) {
    QLRCompteOrderedSet_T::Add(id, name, record, position);
    Notify(GetCompte(), qlr_compte_message::kAffectationAdded);
}

bool QLRCompteAffectationsSet::Edit(StringPtr name, Affectation& record) {
    return GetEditorServices().EditAffectationDialog(name, record, GetCompte()->GetNumberFormat());
}

// ---- Payment modes ------------------------------------------------------------------------------

QLRCompteModesSet::QLRCompteModesSet(QLRCompte* compte, CPResourceStorage* storage, CPResourceSet* orderSet)
    : QLRCompteOrderedSet_T(compte, storage, orderSet, FourCC("MODE"), qlr_compte_order::kModes, Names(5),
                            Names(6)) {}

bool QLRCompteModesSet::CanRemoveRecord(std::int16_t id) {
    return !GetCompte()->IsModeUsed(id, nullptr);
}

void QLRCompteModesSet::RemoveResource(std::int16_t id, std::int32_t position) {
    GetCompte()->ClearMode(id);
    QLRCompteOrderedSet_T::RemoveResource(id, position);
}

bool QLRCompteModesSet::GetColor(std::int16_t id, RGBColor& color) {
    return RecordColor(*this, GetCompte(), id, color);
}

void QLRCompteModesSet::Add(std::int16_t id, StringPtr name, const Mode& record, std::int32_t* position) {
    QLRCompteOrderedSet_T::Add(id, name, record, position);
    Notify(GetCompte(), qlr_compte_message::kModeAdded);
}

bool QLRCompteModesSet::Edit(StringPtr name, Mode& record) {
    return GetEditorServices().EditModeDialog(GetCompte(), name, record, GetCompte()->GetNumberFormat());
}

// ---- Cheque books -------------------------------------------------------------------------------

QLRCompteChequiersSet::QLRCompteChequiersSet(QLRCompte* compte, CPResourceStorage* storage,
                                             CPResourceSet* orderSet)
    : QLRCompteOrderedSet_T(compte, storage, orderSet, FourCC("CHQS"), qlr_compte_order::kChequiers, Names(7),
                            Names(8)) {}

bool QLRCompteChequiersSet::CanRemoveRecord(std::int16_t id) {
    return !GetCompte()->IsChequierUsed(id, nullptr);
}

void QLRCompteChequiersSet::RemoveResource(std::int16_t id, std::int32_t position) {
    GetCompte()->ClearChequier(id);
    QLRCompteOrderedSet_T::RemoveResource(id, position);
}

bool QLRCompteChequiersSet::Edit(StringPtr name, Chequier& record) {
    return GetEditorServices().EditChequierDialog(name, record);
}

// ---- VAT rates ----------------------------------------------------------------------------------

QLRCompteTauxTVASet::QLRCompteTauxTVASet(QLRCompte* compte, CPResourceStorage* storage, CPResourceSet* orderSet)
    : QLRCompteOrderedSet_T(compte, storage, orderSet, FourCC("TVA "), qlr_compte_order::kTauxTVA,
                            GroupNames(9), GroupNames(10)) {}

bool QLRCompteTauxTVASet::CanRemoveRecord(std::int16_t id) {
    return !GetCompte()->IsTauxTVAUsed(id, nullptr);
}

void QLRCompteTauxTVASet::RemoveResource(std::int16_t id, std::int32_t position) {
    GetCompte()->ClearTauxTVA(id);
    QLRCompteOrderedSet_T::RemoveResource(id, position);
}

void QLRCompteTauxTVASet::Add(std::int16_t id, StringPtr name, const TauxTVA& record, std::int32_t* position) {
    QLRCompteOrderedSet_T::Add(id, name, record, position);
    Notify(GetCompte(), qlr_compte_message::kTauxTVAAdded);
}

bool QLRCompteTauxTVASet::Edit(StringPtr name, TauxTVA& record) {
    return GetEditorServices().EditTauxTVADialog(name, record, GetCompte()->GetNumberFormat());
}

// ---- Third parties ------------------------------------------------------------------------------

QLRCompteTiersSet::QLRCompteTiersSet(QLRCompte* compte, CPResourceStorage* storage, CPResourceSet* orderSet)
    : QLRCompteOrderedSet_T(compte, storage, orderSet, FourCC("CLFO"), qlr_compte_order::kTiers, GroupNames(1),
                            GroupNames(2)) {}

bool QLRCompteTiersSet::CanRemoveRecord(std::int16_t id) {
    return !GetCompte()->IsTiersUsed(id, nullptr);
}

void QLRCompteTiersSet::RemoveResource(std::int16_t id, std::int32_t position) {
    GetCompte()->ClearTiers(id);
    QLRCompteOrderedSet_T::RemoveResource(id, position);
}

bool QLRCompteTiersSet::GetColor(std::int16_t id, RGBColor& color) {
    return RecordColor(*this, GetCompte(), id, color);
}

void QLRCompteTiersSet::Set(std::int16_t id, const UserTiers& record) {
    UserTiers copy = record;
    ClearDirectoryLinks(copy);
    QLRCompteOrderedSet_T::Set(id, copy);
}

void QLRCompteTiersSet::Add(std::int16_t id, StringPtr name, const UserTiers& record, std::int32_t* position) {
    UserTiers copy = record;
    ClearDirectoryLinks(copy);
    QLRCompteOrderedSet_T::Add(id, name, copy, position);
    Notify(GetCompte(), qlr_compte_message::kTiersAdded);
}

bool QLRCompteTiersSet::Edit(StringPtr name, UserTiers& record) {
    return GetEditorServices().EditTiersDialog(name, record, false, GetCompte()->GetNumberFormat(),
                                               EnumPosition(GetCompte()));
}

int QLRCompteTiersSet::Compare(ConstStringPtr name1, const UserTiers& record1, ConstStringPtr name2,
                               const UserTiers& record2) {
    const int rank1 = TiersRank(record1.type);
    const int rank2 = TiersRank(record2.type);
    if (rank1 != rank2)
        return rank1 - rank2;
    return ComparePStrings(name1, name2);
}

// ---- Business cases -----------------------------------------------------------------------------

QLRCompteAffairesSet::QLRCompteAffairesSet(QLRCompte* compte, CPResourceStorage* storage, CPResourceSet* orderSet)
    : QLRCompteOrderedSet_T(compte, storage, orderSet, FourCC("AFFA"), qlr_compte_order::kAffaires, GroupNames(13),
                            GroupNames(14)) {}

bool QLRCompteAffairesSet::CanRemoveRecord(std::int16_t id) {
    return !GetCompte()->IsAffaireUsed(id, nullptr);
}

void QLRCompteAffairesSet::RemoveResource(std::int16_t id, std::int32_t position) {
    GetCompte()->ClearAffaire(id);
    QLRCompteOrderedSet_T::RemoveResource(id, position);
}

bool QLRCompteAffairesSet::GetColor(std::int16_t id, RGBColor& color) {
    return RecordColor(*this, GetCompte(), id, color);
}

void QLRCompteAffairesSet::Add(std::int16_t id, StringPtr name, const UserAffaire& record,
                               std::int32_t* position) {
    QLRCompteOrderedSet_T::Add(id, name, record, position);
    Notify(GetCompte(), qlr_compte_message::kAffaireAdded);
}

bool QLRCompteAffairesSet::Edit(StringPtr name, UserAffaire& record) {
    return GetEditorServices().EditAffaireDialog(name, record, GetCompte()->GetNumberFormat(), EnumPosition(GetCompte()));
}

// ---- Templates, securities, destinations -------------------------------------------------------

QLRCompteAutosSsOpsSet::QLRCompteAutosSsOpsSet(QLRCompte* compte, CPResourceStorage* storage)
    : QLRCompteSet_T(compte, {}, {}, storage, FourCC("AUSO"), false) {}

QLRComptePredSsOpsSet::QLRComptePredSsOpsSet(QLRCompte* compte, CPResourceStorage* storage)
    : QLRCompteSet_T(compte, {}, {}, storage, FourCC("PDSO"), false) {}

QLRCompteOpAutosSet::QLRCompteOpAutosSet(QLRCompte* compte, CPResourceStorage* storage, CPResourceSet* orderSet,
                                         CPResourceSet* splitLists)
    : QLRCompteOrderedSet_T(compte, storage, orderSet, FourCC("AUTO"), qlr_compte_order::kOpAutos, Names(9),
                            Names(10)),
      mSplitLists(splitLists) {}

QLRCompteOpGeneratesSet::QLRCompteOpGeneratesSet(QLRCompte* compte, CPResourceStorage* storage)
    : QLRCompteSet_T(compte, Names(28), Names(29), storage, FourCC("GNRT"),
                     CPRecordConverter_T<GenerateAuto>{&GenerateAuto::ConvertToStorage,
                                                       &GenerateAuto::ConvertFromStorage}) {}

QLRCompteOpPredsSet::QLRCompteOpPredsSet(QLRCompte* compte, CPResourceStorage* storage, CPResourceSet* orderSet,
                                         CPResourceSet* splitLists)
    : QLRCompteOrderedSet_T(compte, storage, orderSet, FourCC("PDEF"), qlr_compte_order::kOpPreds, Names(11),
                            Names(12)),
      mSplitLists(splitLists) {}

QLRCompteSsOpPredsSet::QLRCompteSsOpPredsSet(QLRCompte* compte, CPResourceStorage* storage,
                                             CPResourceSet* orderSet)
    : QLRCompteOrderedSet_T(compte, storage, orderSet, FourCC("SPDF"), qlr_compte_order::kSsOpPreds, Names(13),
                            Names(14)) {}

bool QLRCompteSsOpPredsSet::Edit(StringPtr name, SousOpPredefinie& record) {
    return GetEditorServices().EditSousOpPredefinieDialog(GetCompte(), name, record);
}

QLRCompteDicoSet::QLRCompteDicoSet(QLRCompte* compte, CPResourceStorage* storage, CPResourceSet* orderSet)
    : QLRCompteOrderedSet_T(compte, storage, orderSet, FourCC("TIER"), qlr_compte_order::kDico, Names(57),
                            Names(58), false) {}

bool QLRCompteDicoSet::Edit(StringPtr name, CPNullStruct&) {
    return AskTextRes(kSetNames, kDicoPrompt, name);
}

// ---- Securities --------------------------------------------------------------------------------

QLRCompteTitresSet::QLRCompteTitresSet(QLRCompte* compte, CPResourceStorage* storage, CPResourceSet* orderSet)
    : QLRCompteOrderedSet_T(compte, storage, orderSet, FourCC("TITR"), qlr_compte_order::kTitres, Names(20),
                            Names(21)) {}

bool QLRCompteTitresSet::CanRemoveRecord(std::int16_t id) {
    return !GetCompte()->IsTitreUsed(id, nullptr);
}

void QLRCompteTitresSet::RemoveResource(std::int16_t id, std::int32_t position) {
    Titre stored;
    const bool read = SafeGet(id, stored);
    GetCompte()->ClearTitre(id);
    QLRCompteOrderedSet_T::RemoveResource(id, position);
    if (read && stored.initialSolde != 0.0)
        MoveInitialBalance(-stored.initialSolde);
}

void QLRCompteTitresSet::Set(std::int16_t id, const Titre& record) {
    Titre stored;
    const double former = SafeGet(id, stored) ? stored.initialSolde : 0.0;
    QLRCompteOrderedSet_T::Set(id, record);
    if (record.initialSolde != former)
        MoveInitialBalance(record.initialSolde - former);
}

void QLRCompteTitresSet::Add(std::int16_t id, StringPtr name, const Titre& record, std::int32_t* position) {
    QLRCompteOrderedSet_T::Add(id, name, record, position);
    if (record.initialSolde != 0.0)
        MoveInitialBalance(record.initialSolde);
}

void QLRCompteTitresSet::AddAt(std::int16_t, std::int16_t id, StringPtr name, const Titre& record,
                               std::int32_t* position) {
    QLRCompteOrderedSet_T::Add(id, name, record, position);
}

bool QLRCompteTitresSet::Edit(StringPtr name, Titre& record) {
    return GetEditorServices().EditTitreDialog(GetCompte(), name, record);
}

void QLRCompteTitresSet::MoveInitialBalance(double amount) {
    MontantSet report;
    GetCompte()->GetReport(report);
    report.pointe += amount;
    GetCompte()->SetReport(report);
}

// ---- Destinations ------------------------------------------------------------------------------

QLRCompteTargetsSet::QLRCompteTargetsSet(QLRCompte* compte, CPResourceStorage* storage, CPResourceSet* orderSet)
    : QLRCompteOrderedSet_T(compte, storage, orderSet, FourCC("DEST"), qlr_compte_order::kTargets, Names(46),
                            Names(47)) {}

bool QLRCompteTargetsSet::CanRemoveRecord(std::int16_t id) {
    return !GetCompte()->IsTargetUsed(id, nullptr);
}

void QLRCompteTargetsSet::RemoveResource(std::int16_t id, std::int32_t position) {
    QLRCompte* compte = GetCompte();
    CompteTarget target;
    const auto reference = SafeGet(id, target) ? static_cast<std::int16_t>(target.aliasID) : std::int16_t{0};
    if (reference != 0 && compte->FileReferenceExists(reference))
        compte->RemoveFileReference(reference);
    compte->ClearTarget(id);
    QLRCompteOrderedSet_T::RemoveResource(id, position);
}

bool QLRCompteTargetsSet::Edit(StringPtr name, CompteTarget& record) {
    QLRCompte* compte = GetCompte();
    CPFileSpec own;
    compte->GetFileSpec(own);
    const CPPString prompt = CPPString::FromStringList(kAccountMessages, kChooseTargetPrompt);
    const OSType types[] = {kCompteFileType};
    for (;;) {
        const auto reference = static_cast<std::int16_t>(record.aliasID);
        const bool linked = reference != 0 && compte->FileReferenceExists(reference);
        // The panel opens where the destination's file is, else beside the account.
        CPFileSpec start = own;
        if (linked && !compte->ResolveTarget(record, name, start, true))
            start = own;
        CPFileSpec folder;
        GetParentFolderSpec(start, folder);
        CPFileSpec chosen;
        if (!ChooseFileToOpen(prompt, &folder, types, 1, chosen))
            return false;
        if (linked) {
            compte->UpdateFileReference(&own, chosen, reference);
        } else {
            std::int16_t added = 0;
            if (!compte->AddFileReference(&own, chosen, added))
                return false;
            record.aliasID = static_cast<std::uint16_t>(added);
        }
        if (!EqualFileSpecs(chosen, own)) {
            GetFileSpecName(chosen, true).CopyTo(name);
            return true;
        }
        ShowWarningAlertRes(kAccountErrors, kTransferToItself);
    }
}

QLRCompteLibellesSet::QLRCompteLibellesSet(QLRCompte* compte, CPResourceStorage* storage, CPResourceSet* orderSet)
    : QLRCompteOrderedSet_T(compte, storage, orderSet, FourCC("LIBM"), qlr_compte_order::kLibelles, Names(24),
                            Names(25)) {}

bool QLRCompteLibellesSet::Edit(StringPtr name, LibelleTelematique& record) {
    return GetEditorServices().EditLibelleTelematiqueDialog(GetCompte(), name, record);
}

QLRCompteSimulationsSet::QLRCompteSimulationsSet(QLRCompte* compte, CPResourceStorage* storage,
                                                 CPResourceSet* orderSet)
    : QLRCompteOrderedSet_T(compte, storage, orderSet, FourCC("SIMU"), qlr_compte_order::kSimulations, Names(53),
                            Names(54)) {}

void QLRCompteSimulationsSet::RemoveResource(std::int16_t id, std::int32_t position) {
    Simulation simulation;
    const bool read = SafeGet(id, simulation);
    QLRCompteOrderedSet_T::RemoveResource(id, position);
    CPResourceSet* loans = GetCompte()->GetPlacementEmpruntSet();
    const auto loan = static_cast<std::int16_t>(simulation.placementEmpruntID);
    if (read && loan != 0 && loans != nullptr && loans->Exists(loan))
        loans->Remove(loan);
}

bool QLRCompteSimulationsSet::Edit(StringPtr name, Simulation& record) {
    return GetEditorServices().EditSimulationDialog(GetCompte(), name, record);
}

// ---- Filters, selections, presentations ----------------------------------------------------

namespace {

// The account's lists that its masks name.
QLRMaskListSets CompteMaskLists(QLRCompte* compte) {
    return {compte->GetCategoriesSet(), compte->GetModesSet(), compte->GetTiersSet(), compte->GetTauxTVASet()};
}

constexpr std::int16_t kFilterMask = 0;
constexpr std::int16_t kSelectionMask = 1;
constexpr std::int16_t kPresentationPrompt = 44;

}  // namespace

QLRCompteFiltersSet::QLRCompteFiltersSet(QLRCompte* compte, CPResourceStorage* storage)
    : QLRCompteSet_T(compte, Names(38), Names(39), storage, FourCC("FLTR")) {}

QLRMaskListSets QLRCompteFiltersSet::GetMaskListSets() {
    return CompteMaskLists(GetCompte());
}

bool QLRCompteFiltersSet::Edit(StringPtr name, QLRSelectionMask& mask) {
    return GetEditorServices().EditCompteSelectionMask(GetCompte(), name, mask, kFilterMask);
}

QLRCompteFiltersSetsSet::QLRCompteFiltersSetsSet(QLRCompte* compte, CPResourceStorage* storage,
                                                 CPResourceSet* orderSet, CPResourceSet* filters)
    : QLRCompteSet_T(compte, Names(48), Names(49), storage, FourCC("FLTS"), orderSet, qlr_compte_order::kFiltersSets,
                     kVariableSize) {
    SetSubItemSet(filters);
}

StringPtr QLRCompteFiltersSetsSet::GetUndefinedName(StringPtr name) {
    return ::GetListString(kSetNames, 50, name);
}

StringPtr QLRCompteFiltersSetsSet::GetName(std::int16_t id, StringPtr name) {
    return id == 0 ? GetUndefinedName(name) : QLRCompteSet_T::GetName(id, name);
}

bool QLRCompteFiltersSetsSet::CanRemoveRecord(std::int16_t id) {
    return id != 0;
}

bool QLRCompteFiltersSetsSet::Edit(StringPtr name, void*, std::uint32_t) {
    Str255 title;
    return AskText(GetTypeName(title), name);
}

QLRCompteSelectionsSet::QLRCompteSelectionsSet(QLRCompte* compte, CPResourceStorage* storage,
                                               CPResourceSet* orderSet)
    : QLRCompteSet_T(compte, Names(36), Names(37), storage, FourCC("SEL "), orderSet,
                     qlr_compte_order::kSelections) {}

QLRMaskListSets QLRCompteSelectionsSet::GetMaskListSets() {
    return CompteMaskLists(GetCompte());
}

bool QLRCompteSelectionsSet::Edit(StringPtr name, QLRSelectionMask& mask) {
    return GetEditorServices().EditCompteSelectionMask(GetCompte(), name, mask, kSelectionMask);
}

QLRCompteListColumnsSet::QLRCompteListColumnsSet(QLRCompte* compte, CPResourceStorage* storage)
    : QLRCompteSet_T(compte, Names(42), {}, storage, FourCC("LCOL"), kVariableSize) {}

bool QLRCompteListColumnsSet::Edit(StringPtr name, void*, std::uint32_t) {
    return AskTextRes(kSetNames, kPresentationPrompt, name);
}

// ---- Readers ----------------------------------------------------------------------------------

QLRCompteReaderCategoriesSet::QLRCompteReaderCategoriesSet(CPResourceStorage* storage)
    : QLRCompteReaderSet_T(storage, FourCC("CATE")) {}

QLRCompteReaderAffectationsSet::QLRCompteReaderAffectationsSet(CPResourceStorage* storage)
    : QLRCompteReaderSet_T(storage, FourCC("AFFE")) {}

QLRCompteReaderModesSet::QLRCompteReaderModesSet(CPResourceStorage* storage)
    : QLRCompteReaderSet_T(storage, FourCC("MODE")) {}

QLRCompteReaderTitresSet::QLRCompteReaderTitresSet(CPResourceStorage* storage)
    : QLRCompteReaderSet_T(storage, FourCC("TITR")) {}

QLRCompteReaderAffairesSet::QLRCompteReaderAffairesSet(CPResourceStorage* storage)
    : QLRCompteReaderSet_T(storage, FourCC("AFFA")) {}

QLRCompteReaderTiersSet::QLRCompteReaderTiersSet(CPResourceStorage* storage)
    : QLRCompteReaderSet_T(storage, FourCC("CLFO")) {}
