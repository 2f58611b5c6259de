#pragma once
// The record sets of an account, all on the account file's storage. The account builds them when
// it opens, order set first (every user-ordered set reads its order from it while it is built,
// and writes it back there as it goes), keeps one of each, and deletes them when it closes.
//
// Each list set keeps its account; the account owns its sets. Titles and new-record names come
// from the string lists (the framework's "Ressources" and "Sans-nom" where a set has none of its
// own). The lists that the operations name by id refuse to lose a record still used, clear it
// from the account before it goes, and tell the account's views of a new record ('CPTE' 15, 16,
// 17, 22, 23, 24). Their editors are the record editors of the application (QLREditorServices).

#include "framework/storage/sets/CPResourceSet.h"
#include "framework/storage/sets/CPSubResourceSet.h"
#include "model/records/CompanyRecords.h"
#include "model/records/GroupListRecords.h"
#include "model/records/OperationRecords.h"
#include "model/records/SecurityRecords.h"
#include "model/sets/QLRSelectionMaskSet.h"
#include "model/sets/QLRTitledSet.h"

#include <cstdint>
#include <utility>

class QLRCompte;

// Order records of the account's lists in its order set 'HIER'.
namespace qlr_compte_order {
constexpr std::int16_t kCategories = 1001;
constexpr std::int16_t kModes = 1002;
constexpr std::int16_t kTauxTVA = 1004;
constexpr std::int16_t kTitres = 1006;
constexpr std::int16_t kOpAutos = 1007;
constexpr std::int16_t kOpPreds = 1008;
constexpr std::int16_t kSsOpPreds = 1009;
constexpr std::int16_t kLibelles = 1010;
constexpr std::int16_t kChequiers = 1011;
constexpr std::int16_t kSelections = 1012;
constexpr std::int16_t kDico = 1013;
constexpr std::int16_t kTargets = 1014;
constexpr std::int16_t kFiltersSets = 1015;
constexpr std::int16_t kTiers = 1016;
constexpr std::int16_t kAffaires = 1018;
constexpr std::int16_t kSimulations = 1022;
constexpr std::int16_t kAffectations = 1023;
}  // namespace qlr_compte_order

// A set of an account: its account, its title and the name of a new record.
template <typename Base>
class QLRCompteSet_T : public QLRTitledSet_T<Base> {
public:
    template <typename... BaseArgs>
    QLRCompteSet_T(QLRCompte* compte, QLRSetText title, QLRSetText newName, BaseArgs&&... baseArgs)
        : QLRTitledSet_T<Base>(title, newName, std::forward<BaseArgs>(baseArgs)...), mCompte(compte) {}

    QLRCompte* GetCompte() const { return mCompte; }

private:
    QLRCompte* mCompte;
};

// A list in the user's order, of records of type T converted by their own converters.
template <typename T>
class QLRCompteOrderedSet_T : public QLRCompteSet_T<CPSortableResourceSet_T<T>> {
public:
    QLRCompteOrderedSet_T(QLRCompte* compte, CPResourceStorage* storage, CPResourceSet* orderSet, OSType type,
                          std::int16_t orderID, QLRSetText title, QLRSetText newName, bool converted = true);
    // The order is saved while the set can still name its record with its title.
    ~QLRCompteOrderedSet_T() override { this->CloseIndexQuietly(); }
};

// Variable-size records kept as they are, whose names may repeat.
class QLRCompteRawSet : public CPResourceSet {
public:
    QLRCompteRawSet(CPResourceStorage* storage, OSType type, bool uniqueNames);
    bool WantsUniqueNames() override { return mUniqueNames; }

private:
    bool mUniqueNames;
};

// ---- Order, preference, transfer and note sets ----------------------------------------------

// 'HIER': one record per user-ordered or tree list, the list's index items.
class QLRCompteResIndexesSet : public QLRCompteSet_T<QLRCompteRawSet> {
public:
    QLRCompteResIndexesSet(QLRCompte* compte, CPResourceStorage* storage);
};

// 'PREF': the account's fixed records, each converted by its id. An id the account does not
// know is stored and read unconverted, with the alert sound each time.
class QLRComptePreferencesSet : public QLRCompteSet_T<QLRCompteRawSet> {
public:
    QLRComptePreferencesSet(QLRCompte* compte, CPResourceStorage* storage);
    void ConvertToStorage(std::int16_t id, void* data, std::uint32_t size, const CPDataEncoding& encoding) override;
    void ConvertFromStorage(std::int16_t id, void* data, std::uint32_t size,
                            const CPDataEncoding& encoding) override;
};

// 'VRMT': transfer events addressed to the account.
class QLRCompteEventsSet : public QLRCompteRawSet {
public:
    explicit QLRCompteEventsSet(CPResourceStorage* storage);
};

// 'TEXT' and 'styl': the notes' texts and their styles.
class QLRCompteNotesTextSet : public QLRCompteSet_T<QLRCompteRawSet> {
public:
    QLRCompteNotesTextSet(QLRCompte* compte, CPResourceStorage* storage);
};

class QLRCompteNotesStyleSet : public QLRCompteSet_T<QLRCompteRawSet> {
public:
    QLRCompteNotesStyleSet(QLRCompte* compte, CPResourceStorage* storage);
};

// ---- The lists the operations name ------------------------------------------------------------

// 'CATE', order 1001: sorted by kind (income, expense, savings, none; other kinds first), then
// by name.
class QLRCompteCategoriesSet : public QLRCompteOrderedSet_T<Categorie> {
public:
    QLRCompteCategoriesSet(QLRCompte* compte, CPResourceStorage* storage, CPResourceSet* orderSet);

    using CPResourceSet_T<Categorie>::Add;
    using CPResourceSet_T<Categorie>::Edit;
    bool CanRemoveRecord(std::int16_t id) override;
    void RemoveResource(std::int16_t id, std::int32_t position) override;
    bool GetColor(std::int16_t id, RGBColor& color) override;
    void Add(std::int16_t id, StringPtr name, const Categorie& record, std::int32_t* position = nullptr) override;
    bool Edit(StringPtr name, Categorie& record) override;
    int Compare(ConstStringPtr name1, const Categorie& record1, ConstStringPtr name2,
                const Categorie& record2) override;
};

// 'AFFE', order 1023.
class QLRCompteAffectationsSet : public QLRCompteOrderedSet_T<Affectation> {
public:
    QLRCompteAffectationsSet(QLRCompte* compte, CPResourceStorage* storage, CPResourceSet* orderSet);

    using CPResourceSet_T<Affectation>::Add;
    using CPResourceSet_T<Affectation>::Edit;
    bool CanRemoveRecord(std::int16_t id) override;
    void RemoveResource(std::int16_t id, std::int32_t position) override;
    bool GetColor(std::int16_t id, RGBColor& color) override;
    void Add(std::int16_t id, StringPtr name, const Affectation& record, std::int32_t* position = nullptr) override;
    bool Edit(StringPtr name, Affectation& record) override;
};

// 'MODE', order 1002.
class QLRCompteModesSet : public QLRCompteOrderedSet_T<Mode> {
public:
    QLRCompteModesSet(QLRCompte* compte, CPResourceStorage* storage, CPResourceSet* orderSet);

    using CPResourceSet_T<Mode>::Add;
    using CPResourceSet_T<Mode>::Edit;
    bool CanRemoveRecord(std::int16_t id) override;
    void RemoveResource(std::int16_t id, std::int32_t position) override;
    bool GetColor(std::int16_t id, RGBColor& color) override;
    void Add(std::int16_t id, StringPtr name, const Mode& record, std::int32_t* position = nullptr) override;
    bool Edit(StringPtr name, Mode& record) override;
};

// 'CHQS', order 1011.
class QLRCompteChequiersSet : public QLRCompteOrderedSet_T<Chequier> {
public:
    QLRCompteChequiersSet(QLRCompte* compte, CPResourceStorage* storage, CPResourceSet* orderSet);

    using CPResourceSet_T<Chequier>::Edit;
    bool CanRemoveRecord(std::int16_t id) override;
    void RemoveResource(std::int16_t id, std::int32_t position) override;
    bool Edit(StringPtr name, Chequier& record) override;
};

// 'TVA ', order 1004.
class QLRCompteTauxTVASet : public QLRCompteOrderedSet_T<TauxTVA> {
public:
    QLRCompteTauxTVASet(QLRCompte* compte, CPResourceStorage* storage, CPResourceSet* orderSet);

    using CPResourceSet_T<TauxTVA>::Add;
    using CPResourceSet_T<TauxTVA>::Edit;
    bool CanRemoveRecord(std::int16_t id) override;
    void RemoveResource(std::int16_t id, std::int32_t position) override;
    void Add(std::int16_t id, StringPtr name, const TauxTVA& record, std::int32_t* position = nullptr) override;
    bool Edit(StringPtr name, TauxTVA& record) override;
};

// 'CLFO', order 1016: copies of the group's third parties, never with the group's directory
// links.
class QLRCompteTiersSet : public QLRCompteOrderedSet_T<UserTiers> {
public:
    QLRCompteTiersSet(QLRCompte* compte, CPResourceStorage* storage, CPResourceSet* orderSet);

    using CPResourceSet_T<UserTiers>::Add;
    using CPResourceSet_T<UserTiers>::Edit;
    using CPResourceSet_T<UserTiers>::Set;
    bool CanRemoveRecord(std::int16_t id) override;
    void RemoveResource(std::int16_t id, std::int32_t position) override;
    bool GetColor(std::int16_t id, RGBColor& color) override;
    void Set(std::int16_t id, const UserTiers& record) override;
    void KeptForm(void* data, std::uint32_t size) override;
    void Add(std::int16_t id, StringPtr name, const UserTiers& record, std::int32_t* position = nullptr) override;
    void Add(std::int16_t id, StringPtr name, const void* data, std::uint32_t size, std::int32_t* position) override;
    bool Edit(StringPtr name, UserTiers& record) override;
    // By kind (employees, clients, suppliers, associates, others, none), then by name.
    int Compare(ConstStringPtr name1, const UserTiers& record1, ConstStringPtr name2,
                const UserTiers& record2) override;
    // The same order, sorted on each record's kind and name rather than on its whole copy.
    std::optional<int> SortRank(const UserTiers& record) override { return UserTiers::KindRank(record.type); }
    // Get leaves the kind as stored, and the set's names are the stored ones.
    std::optional<int> ReadSortRank(std::int16_t id, const UserTiers& blank, StringPtr name) override {
        return UserTiers::StoredKindRank(*this, id, blank.type, name);
    }

private:
    // Added without the group's directory links, and told to the account.
    void AddUnlinked(std::int16_t id, StringPtr name, UserTiers& record, std::int32_t* position);
};

// 'AFFA', order 1018.
class QLRCompteAffairesSet : public QLRCompteOrderedSet_T<UserAffaire> {
public:
    QLRCompteAffairesSet(QLRCompte* compte, CPResourceStorage* storage, CPResourceSet* orderSet);

    using CPResourceSet_T<UserAffaire>::Add;
    using CPResourceSet_T<UserAffaire>::Edit;
    bool CanRemoveRecord(std::int16_t id) override;
    void RemoveResource(std::int16_t id, std::int32_t position) override;
    bool GetColor(std::int16_t id, RGBColor& color) override;
    void Add(std::int16_t id, StringPtr name, const UserAffaire& record, std::int32_t* position = nullptr) override;
    bool Edit(StringPtr name, UserAffaire& record) override;
};

// ---- Templates, securities, destinations -------------------------------------------------------

// 'AUSO' and 'PDSO': the split-line lists of automatic and predefined operations, under their
// operation's id and name.
class QLRCompteAutosSsOpsSet : public QLRCompteSet_T<QLRCompteRawSet> {
public:
    QLRCompteAutosSsOpsSet(QLRCompte* compte, CPResourceStorage* storage);
};

class QLRComptePredSsOpsSet : public QLRCompteSet_T<QLRCompteRawSet> {
public:
    QLRComptePredSsOpsSet(QLRCompte* compte, CPResourceStorage* storage);
};

// Automatic and predefined operations: each record's split-line list is the record of that set
// under the record's own id, which the record names and always reads back.
template <typename T>
class QLRCompteTemplateSet_T : public QLRCompteOrderedSet_T<T> {
public:
    QLRCompteTemplateSet_T(QLRCompte* compte, CPResourceStorage* storage, CPResourceSet* orderSet, OSType type,
                           std::int16_t orderID, QLRSetText title, QLRSetText newName, CPResourceSet* splitLists)
        : QLRCompteOrderedSet_T<T>(compte, storage, orderSet, type, orderID, title, newName),
          mSplitLists(splitLists) {}
    CPResourceSet* GetSplitListsSet() const { return mSplitLists; }

    using QLRCompteOrderedSet_T<T>::AddAt;
    using QLRCompteOrderedSet_T<T>::Edit;
    using QLRCompteOrderedSet_T<T>::Get;
    using QLRCompteOrderedSet_T<T>::InitRecord;
    void InitRecord(std::int16_t id, T& record) override { record = T(static_cast<std::uint16_t>(id)); }
    void Get(std::int16_t id, T& record) override {
        QLRCompteOrderedSet_T<T>::Get(id, record);
        record.sousOpsID = static_cast<std::uint16_t>(id);
    }

private:
    CPResourceSet* mSplitLists;
};

// 'AUTO', order 1007. Each record keeps in step its split-line list ('AUSO', under the record's
// own id), its loan ('PLEM') and its transfer mirror in the destination account: renamed,
// copied, edited and removed with it.
class QLRCompteOpAutosSet : public QLRCompteTemplateSet_T<OperationAuto> {
public:
    QLRCompteOpAutosSet(QLRCompte* compte, CPResourceStorage* storage, CPResourceSet* orderSet,
                        CPResourceSet* splitLists);

    using QLRCompteTemplateSet_T<OperationAuto>::AddAt;
    using QLRCompteTemplateSet_T<OperationAuto>::Edit;
    void SetName(std::int16_t id, StringPtr name) override;
    // The copy gets lists and loan of its own, under the new id.
    void AddAt(std::int16_t referenceID, std::int16_t id, StringPtr name, const OperationAuto& record,
               std::int32_t* position) override;
    // The copy never shares the source's mirror: it makes its own.
    bool Duplicate(std::int16_t id, StringPtr name, bool editFirst, std::int16_t* newID,
                   std::int32_t* position) override;
    // A cancel writes nothing; a changed destination removes the former mirror before the new
    // one is made.
    bool Edit(StringPtr name, OperationAuto& record) override;
    // Its list and loan go; the operations it made forget it; its mirror goes.
    void RemoveResource(std::int16_t id, std::int32_t position) override;

private:
    // The dialog over the record, its split lines and its loan.
    bool EditWithCompanions(StringPtr name, OperationAuto& record, CPArray_T<std::int16_t>& splits, bool& hasLoan,
                            PlacementEmprunt& loan);
};

// 'GNRT': the generated operations waiting, by name.
class QLRCompteOpGeneratesSet : public QLRCompteSet_T<CPSortedResourceSet_T<GenerateAuto>> {
public:
    QLRCompteOpGeneratesSet(QLRCompte* compte, CPResourceStorage* storage);
};

// 'PDEF', order 1008, each record with its split-line list ('PDSO', under the record's own id),
// renamed, copied, edited and removed with it. The predefined split lines the lists name stay.
class QLRCompteOpPredsSet : public QLRCompteTemplateSet_T<OpPredefinie> {
public:
    QLRCompteOpPredsSet(QLRCompte* compte, CPResourceStorage* storage, CPResourceSet* orderSet,
                        CPResourceSet* splitLists);

    using QLRCompteTemplateSet_T<OpPredefinie>::AddAt;
    using QLRCompteTemplateSet_T<OpPredefinie>::Edit;
    void SetName(std::int16_t id, StringPtr name) override;
    void AddAt(std::int16_t referenceID, std::int16_t id, StringPtr name, const OpPredefinie& record,
               std::int32_t* position) override;
    bool Duplicate(std::int16_t id, StringPtr name, bool editFirst, std::int16_t* newID,
                   std::int32_t* position) override;
    bool Edit(StringPtr name, OpPredefinie& record) override;
    void RemoveResource(std::int16_t id, std::int32_t position) override;
};

// 'SPDF', order 1009: the predefined split lines the lists name.
class QLRCompteSsOpPredsSet : public QLRCompteOrderedSet_T<SousOpPredefinie> {
public:
    QLRCompteSsOpPredsSet(QLRCompte* compte, CPResourceStorage* storage, CPResourceSet* orderSet);

    using CPResourceSet_T<SousOpPredefinie>::Edit;
    bool Edit(StringPtr name, SousOpPredefinie& record) override;
};

// 'TIER', order 1013: words, names only.
class QLRCompteDicoSet : public QLRCompteOrderedSet_T<CPNullStruct> {
public:
    QLRCompteDicoSet(QLRCompte* compte, CPResourceStorage* storage, CPResourceSet* orderSet);

    using CPResourceSet_T<CPNullStruct>::Edit;
    // Asks for the word.
    bool Edit(StringPtr name, CPNullStruct& record) override;
};

// 'TITR', order 1006: the securities, whose initial values make the reconciled part of the
// account's initial balance. Adding, changing and removing a security moves it; a duplicate
// does not.
class QLRCompteTitresSet : public QLRCompteOrderedSet_T<Titre> {
public:
    QLRCompteTitresSet(QLRCompte* compte, CPResourceStorage* storage, CPResourceSet* orderSet);

    using CPResourceSet_T<Titre>::Add;
    using CPResourceSet_T<Titre>::AddAt;
    using CPResourceSet_T<Titre>::Edit;
    using CPResourceSet_T<Titre>::Set;
    // Refused while a securities operation names it.
    bool CanRemoveRecord(std::int16_t id) override;
    void RemoveResource(std::int16_t id, std::int32_t position) override;
    void Set(std::int16_t id, const Titre& record) override;
    void Add(std::int16_t id, StringPtr name, const Titre& record, std::int32_t* position = nullptr) override;
    void AddAt(std::int16_t referenceID, std::int16_t id, StringPtr name, const Titre& record,
               std::int32_t* position = nullptr) override;
    bool Edit(StringPtr name, Titre& record) override;

private:
    void MoveInitialBalance(double amount);
};

// 'DEST', order 1014: other account files, by their file references, named with the file's
// name. Refused while a mode, a template or an operation names it; its reference goes with it.
class QLRCompteTargetsSet : public QLRCompteOrderedSet_T<CompteTarget> {
public:
    QLRCompteTargetsSet(QLRCompte* compte, CPResourceStorage* storage, CPResourceSet* orderSet);

    using CPResourceSet_T<CompteTarget>::Edit;
    bool CanRemoveRecord(std::int16_t id) override;
    void RemoveResource(std::int16_t id, std::int32_t position) override;
    // The account file chosen in the open panel, never the account's own (told, and asked
    // again); false when the user cancels.
    bool Edit(StringPtr name, CompteTarget& record) override;
};

// 'LIBM', order 1010: the rules that classify the bank's labels.
class QLRCompteLibellesSet : public QLRCompteOrderedSet_T<LibelleTelematique> {
public:
    QLRCompteLibellesSet(QLRCompte* compte, CPResourceStorage* storage, CPResourceSet* orderSet);

    using CPResourceSet_T<LibelleTelematique>::Edit;
    bool Edit(StringPtr name, LibelleTelematique& record) override;
};

// 'SIMU', order 1022: a simulation takes its loan record with it when it goes.
class QLRCompteSimulationsSet : public QLRCompteOrderedSet_T<Simulation> {
public:
    QLRCompteSimulationsSet(QLRCompte* compte, CPResourceStorage* storage, CPResourceSet* orderSet);

    using CPResourceSet_T<Simulation>::Edit;
    void RemoveResource(std::int16_t id, std::int32_t position) override;
    bool Edit(StringPtr name, Simulation& record) override;
};

// ---- Filters, selections, presentations ----------------------------------------------------

// 'FLTR', by name: the filters, selection masks kept as stored selections that name the
// account's records by name.
class QLRCompteFiltersSet : public QLRCompteSet_T<QLRSortedMaskSet> {
public:
    QLRCompteFiltersSet(QLRCompte* compte, CPResourceStorage* storage);

    QLRMaskListSets GetMaskListSets() override;
    using QLRSortedMaskSet::Edit;
    // The account's mask editor, for a filter.
    bool Edit(StringPtr name, QLRSelectionMask& mask) override;
};

// 'FLTS', tree 1015: the filter sheets, holding the filters. The base sheet, id 0, is no record:
// it has its name and cannot go.
class QLRCompteFiltersSetsSet : public QLRCompteSet_T<CPHierarchicResourceSet> {
public:
    QLRCompteFiltersSetsSet(QLRCompte* compte, CPResourceStorage* storage, CPResourceSet* orderSet,
                            CPResourceSet* filters);
    ~QLRCompteFiltersSetsSet() override { CloseIndexQuietly(); }
    StringPtr GetUndefinedName(StringPtr name) override;
    StringPtr GetName(std::int16_t id, StringPtr name) override;
    bool CanRemoveRecord(std::int16_t id) override;
    using CPHierarchicResourceSet::Edit;
    // Asks for the sheet's name, the set's title as the question.
    bool Edit(StringPtr name, void* data, std::uint32_t size) override;
};

// 'SEL ', order 1012: the saved selections, masks as the filters are.
class QLRCompteSelectionsSet : public QLRCompteSet_T<QLRSortableMaskSet> {
public:
    QLRCompteSelectionsSet(QLRCompte* compte, CPResourceStorage* storage, CPResourceSet* orderSet);
    ~QLRCompteSelectionsSet() override { CloseIndexQuietly(); }

    QLRMaskListSets GetMaskListSets() override;
    using QLRSortableMaskSet::Edit;
    // The account's mask editor, for a saved selection.
    bool Edit(StringPtr name, QLRSelectionMask& mask) override;
};

// 'LCOL', by name: the saved layouts of the account's lists.
class QLRCompteListColumnsSet : public QLRCompteSet_T<CPSortedResourceSet> {
public:
    QLRCompteListColumnsSet(QLRCompte* compte, CPResourceStorage* storage);
    using CPSortedResourceSet::Edit;
    // Asks for the presentation's name.
    bool Edit(StringPtr name, void* data, std::uint32_t size) override;
};

// ---- Readers of an account file that is not open ----------------------------------------------

// Records in the file's order, converted, without index or account.
template <typename T>
class QLRCompteReaderSet_T : public CPResourceSet_T<T> {
public:
    QLRCompteReaderSet_T(CPResourceStorage* storage, OSType type)
        : CPResourceSet_T<T>(storage, type, {&T::ConvertToStorage, &T::ConvertFromStorage}) {}
};

class QLRCompteReaderCategoriesSet : public QLRCompteReaderSet_T<Categorie> {
public:
    explicit QLRCompteReaderCategoriesSet(CPResourceStorage* storage);
};

class QLRCompteReaderAffectationsSet : public QLRCompteReaderSet_T<Affectation> {
public:
    explicit QLRCompteReaderAffectationsSet(CPResourceStorage* storage);
};

class QLRCompteReaderModesSet : public QLRCompteReaderSet_T<Mode> {
public:
    explicit QLRCompteReaderModesSet(CPResourceStorage* storage);
};

class QLRCompteReaderTitresSet : public QLRCompteReaderSet_T<Titre> {
public:
    explicit QLRCompteReaderTitresSet(CPResourceStorage* storage);
};

class QLRCompteReaderAffairesSet : public QLRCompteReaderSet_T<UserAffaire> {
public:
    explicit QLRCompteReaderAffairesSet(CPResourceStorage* storage);
};

class QLRCompteReaderTiersSet : public QLRCompteReaderSet_T<UserTiers> {
public:
    explicit QLRCompteReaderTiersSet(CPResourceStorage* storage);
};
