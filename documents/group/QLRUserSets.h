#pragma once
// The record sets of a company group. The group builds them when its file opens, order set first
// (every user-ordered or tree set reads its order from it while it is built and writes it back
// there as it goes), keeps one of each and deletes them when it closes. Titles and new-record
// names come from the string lists (the framework's "Ressources" and "Sans-nom" where a set has
// none of its own); records pass through their type's converters.
//
// The selection masks ('FLTR', 'SEL ', 'FSEL') are kept as the file holds them until their own
// encoding comes with the selections and invoicing.

#include "documents/group/QLRUserEmptyStorage.h"
#include "documents/group/QLRUserMasks.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/storage/sets/CPSubResourceSet.h"
#include "model/records/AccountRecords.h"
#include "model/records/CompanyRecords.h"
#include "model/records/GroupListRecords.h"
#include "model/records/OperationRecords.h"
#include "model/records/PreferenceRecordSupport.h"
#include "model/records/QLRFacturesSelMask.h"
#include "model/sets/QLRTitledSet.h"

#include <cstdint>
#include <utility>

class QLRUserPreferences;

// Order records of the group's lists in its order set 'HIER'.
namespace qlr_user_order {
constexpr std::int16_t kComptes = 1000;
constexpr std::int16_t kCategories = 1001;
constexpr std::int16_t kModes = 1002;
constexpr std::int16_t kPostes = 1003;
constexpr std::int16_t kTauxTVA = 1004;
constexpr std::int16_t kDevises = 1005;
constexpr std::int16_t kOpSelections = 1012;
constexpr std::int16_t kDico = 1013;
constexpr std::int16_t kFiltersSets = 1015;
constexpr std::int16_t kTiers = 1016;
constexpr std::int16_t kDeclarationsTVA = 1017;
constexpr std::int16_t kAffaires = 1018;
constexpr std::int16_t kArticles = 1019;
constexpr std::int16_t kImmobilisations = 1020;
constexpr std::int16_t kFamilies = 1021;
constexpr std::int16_t kAffectations = 1023;
// Not shared with the operation selections: each set saves its order at closing, and the
// selections' order would be lost at every one.
constexpr std::int16_t kFacturesSelections = 1024;
}  // namespace qlr_user_order

// A set of the group: its group, its title and the name of a new record.
template <typename Base>
class QLRUserSet_T : public QLRTitledSet_T<Base> {
public:
    template <typename... BaseArgs>
    QLRUserSet_T(QLRUserPreferences* groupe, QLRSetText title, QLRSetText newName, BaseArgs&&... baseArgs)
        : QLRTitledSet_T<Base>(title, newName, std::forward<BaseArgs>(baseArgs)...), mGroupe(groupe) {}

    QLRUserPreferences* GetGroupe() const { return mGroupe; }

private:
    QLRUserPreferences* mGroupe;
};

// A set whose order is kept in the order set; it saves that order under its title as it goes.
template <typename Base>
class QLRUserOrderedSet_T : public QLRUserSet_T<Base> {
public:
    using QLRUserSet_T<Base>::QLRUserSet_T;
    ~QLRUserOrderedSet_T() override { this->CloseIndexQuietly(); }
};

// A list of records of type T in the user's order.
template <typename T>
class QLRUserSortableSet_T : public QLRUserOrderedSet_T<CPSortableResourceSet_T<T>> {
public:
    QLRUserSortableSet_T(QLRUserPreferences* groupe, CPResourceStorage* storage, CPResourceSet* orderSet,
                         OSType type, std::int16_t orderID, QLRSetText title, QLRSetText newName)
        : QLRUserOrderedSet_T<CPSortableResourceSet_T<T>>(groupe, title, newName, storage, type, orderSet,
                                                          orderID, QLRRecordConverter<T>()) {}
};

// ---- Order and preference sets -------------------------------------------------------------------

// 'HIER': one record per user-ordered or tree list, the list's index items; names may repeat.
class QLRUserResIndexesSet : public CPResourceSet {
public:
    explicit QLRUserResIndexesSet(CPResourceStorage* storage);
    bool WantsUniqueNames() override { return false; }
};

// 'PREF': the group's fixed records, each converted by its id; names may repeat. An id the group
// does not know is stored and read as it is, with the alert sound each time.
class QLRUserPreferencesSet : public CPResourceSet {
public:
    explicit QLRUserPreferencesSet(CPResourceStorage* storage);
    bool WantsUniqueNames() override { return false; }
    void ConvertToStorage(std::int16_t id, void* data, std::uint32_t size, const CPDataEncoding& encoding) override;
    void ConvertFromStorage(std::int16_t id, void* data, std::uint32_t size,
                            const CPDataEncoding& encoding) override;
};

// ---- The colour table --------------------------------------------------------------------------

// 'COLO': the 32 named colours of the group file's header, shown as a set of 32 records whose ids
// are the entries 0 to 31. It is its own storage, which stores nothing: the table is the header's,
// written with it. No record can be added or removed.
class QLRUserColorsSet : public QLRUserEmptyStorage, public CPResourceSet_T<RGBColor> {
public:
    static constexpr std::int32_t kColorCount = 32;

    // Over the header's table of 32 entries of the group, which must outlive the set.
    QLRUserColorsSet(QLRUserPreferences* groupe, UserColorItem* colors);

    // The set, over the table.
    using CPResourceSet_T<RGBColor>::Get;
    using CPResourceSet_T<RGBColor>::Set;
    using CPResourceSet_T<RGBColor>::InitRecord;
    using CPResourceSet_T<RGBColor>::Edit;
    StringPtr GetTypeName(StringPtr name) override;
    std::int32_t CountResources() override { return kColorCount; }
    // Ids 0 to 31; -1 is none.
    bool Exists(std::int16_t id) override;
    // Capitals and accents do not count.
    bool ExistsNamed(ConstStringPtr name) override;
    // The first entry of that name; 0 when none has it.
    std::int16_t GetIDByName(ConstStringPtr name) override;
    std::int16_t GetIDAt(std::int32_t position, bool useIndex) override;
    std::int32_t IndexOf(std::int16_t id) override;
    StringPtr GetNameAt(std::int32_t position, StringPtr name) override;
    StringPtr GetName(std::int16_t id, StringPtr name) override;
    std::uint32_t GetResourceSize(std::int16_t id) override;
    void Get(std::int16_t id, RGBColor& color) override;
    // 'RSRC' 5 with the id.
    void Set(std::int16_t id, const RGBColor& color) override;
    // Cut to 20 characters; 'RSRC' 6 with the id.
    void SetName(std::int16_t id, StringPtr name) override;
    bool GetColor(std::int16_t id, RGBColor& color) override;
    // Black.
    void InitRecord(std::int16_t id, RGBColor& color) override;
    bool CanAdd() override { return false; }
    bool CanRemove() override { return false; }
    void RemoveResource(std::int16_t id, std::int32_t position) override;
    // Asks whether to import the colours by their names: "Non" imports them by position.
    bool ImportsByPosition() override;
    // With the Option key, only the name is asked ("Nom de la couleur ?"); else the colour dialog.
    bool Edit(StringPtr name, RGBColor& color) override;

private:
    // The entry of a valid id; null for any other.
    UserColorItem* Entry(std::int16_t id) const;
    // The first entry of that name; -1 when none has it.
    std::int16_t FindNamed(ConstStringPtr name) const;

    QLRUserPreferences* mGroupe;
    UserColorItem* mColors;
};

// ---- Accounts and their schedules -------------------------------------------------------------

// 'CPTE': the group's accounts, a tree kept in record 1000; record ids are the accounts' ids.
class QLRUserComptesSet : public QLRUserOrderedSet_T<CPHierResourceSet_T<UserCompte>> {
public:
    QLRUserComptesSet(QLRUserPreferences* groupe, CPResourceStorage* storage, CPResourceSet* orderSet);

    using CPResourceSet_T<UserCompte>::Edit;
    // The group's account-entry dialog, with the group file.
    bool Edit(StringPtr name, UserCompte& record) override;
};

// 'CEVT': under each account's id, that account's schedule (a header and its items). A record
// whose account has left the accounts set goes at the next change of that set.
class QLRUserComptesEventsSet : public CPResourceSetArray_T<QLRUserEcheancierHeader, QLRUserEcheancierItem>,
                                public CPListener {
public:
    // Listens to the accounts set, which must outlive it.
    QLRUserComptesEventsSet(CPResourceStorage* storage, CPResourceSet* comptes);

    // Any 'RSRC' message of the accounts set purges.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;
    // Removes, in set order, the records whose account is gone.
    void PurgeRemovedComptes();

private:
    CPResourceSet* mComptes;
};

// ---- Currencies, lists of the operations, budget ----------------------------------------------

// 'DEVI', order 1005: named by the currencies' codes; record 1 is the main currency.
class QLRUserDevisesSet : public QLRUserSortableSet_T<Devise> {
public:
    static constexpr std::int16_t kMainDevise = 1;

    QLRUserDevisesSet(QLRUserPreferences* groupe, CPResourceStorage* storage, CPResourceSet* orderSet);

    using CPResourceSet_T<Devise>::Edit;
    bool Edit(StringPtr name, Devise& record) override;
    // The main currency stays, and it alone shows in red.
    bool CanRemoveRecord(std::int16_t id) override;
    bool GetColor(std::int16_t id, RGBColor& color) override;
};

// The currencies named by their long names, for the lists that offer them so; stores nothing.
class QLRUserMonnaiesSet : public CPSubResourceSet_T<Devise> {
public:
    explicit QLRUserMonnaiesSet(CPResourceSet_T<Devise>* devises);

    bool Filter(ConstStringPtr name, const Devise& record) override;
    StringPtr GetName(std::int16_t id, StringPtr name) override;
};

// Whether the colour id names a colour of the current group's table (1 or more), written to
// `color` then; the sets' records show in it.
bool GetUserRecordColor(QLRUserPreferences* groupe, std::uint16_t colorID, RGBColor& color);

// A list whose records the group's other records or its accounts (by name) may name: a record in
// use stays, the group tidies what names it before it goes, and a record with a colour id shows
// that colour. A null use test lets every record go; a null hook tidies nothing.
template <typename T>
class QLRUserSharedListSet_T : public QLRUserSortableSet_T<T> {
public:
    using IsUsed = bool (QLRUserPreferences::*)(std::int16_t, StringPtr);
    using Removed = void (QLRUserPreferences::*)(std::int16_t);

    QLRUserSharedListSet_T(QLRUserPreferences* groupe, CPResourceStorage* storage, CPResourceSet* orderSet,
                           OSType type, std::int16_t orderID, QLRSetText title, QLRSetText newName, IsUsed isUsed,
                           Removed removed)
        : QLRUserSortableSet_T<T>(groupe, storage, orderSet, type, orderID, title, newName),
          mIsUsed(isUsed),
          mRemoved(removed) {}

    bool CanRemoveRecord(std::int16_t id) override;
    void RemoveResource(std::int16_t id, std::int32_t position) override;
    bool GetColor(std::int16_t id, RGBColor& color) override;

private:
    IsUsed mIsUsed;
    Removed mRemoved;
};

// 'CATE', order 1001.
class QLRUserCategoriesSet : public QLRUserSharedListSet_T<Categorie> {
public:
    QLRUserCategoriesSet(QLRUserPreferences* groupe, CPResourceStorage* storage, CPResourceSet* orderSet);

    using CPResourceSet_T<Categorie>::Edit;
    bool Edit(StringPtr name, Categorie& record) override;
    // Income, expenses, savings, untyped (any other type first), then by name.
    int Compare(ConstStringPtr name1, const Categorie& record1, ConstStringPtr name2,
                const Categorie& record2) override;
    // The budget lines' and the families' trees hold the categories: they follow at once.
    void AddResource(std::int16_t id, const CPDataEncoding& encoding, StringPtr name, const void* data,
                     std::uint32_t size, std::int32_t* position = nullptr) override;
    void RemoveResource(std::int16_t id, std::int32_t position) override;

private:
    void CheckLinkedTrees();
};

// The categories of one type (1 expenses, 2 income, 3 savings), for the balance lists.
class QLRUserTypedCategoriesSet : public QLRTitledSet_T<CPSubResourceSet_T<Categorie>> {
public:
    QLRUserTypedCategoriesSet(CPResourceSet_T<Categorie>* categories, std::uint8_t type, QLRSetText title,
                              QLRSetText newName);

    bool Filter(ConstStringPtr name, const Categorie& record) override;

private:
    std::uint8_t mType;
};

class QLRUserDepensesCategoriesSet : public QLRUserTypedCategoriesSet {
public:
    explicit QLRUserDepensesCategoriesSet(CPResourceSet_T<Categorie>* categories);
};

class QLRUserRecettesCategoriesSet : public QLRUserTypedCategoriesSet {
public:
    explicit QLRUserRecettesCategoriesSet(CPResourceSet_T<Categorie>* categories);
};

class QLRUserEpargneCategoriesSet : public QLRUserTypedCategoriesSet {
public:
    explicit QLRUserEpargneCategoriesSet(CPResourceSet_T<Categorie>* categories);
};

// 'AFFE', order 1023.
class QLRUserAffectationsSet : public QLRUserSharedListSet_T<Affectation> {
public:
    QLRUserAffectationsSet(QLRUserPreferences* groupe, CPResourceStorage* storage, CPResourceSet* orderSet);

    using CPResourceSet_T<Affectation>::Edit;
    bool Edit(StringPtr name, Affectation& record) override;
};

// 'MODE', order 1002.
class QLRUserModesSet : public QLRUserSharedListSet_T<Mode> {
public:
    QLRUserModesSet(QLRUserPreferences* groupe, CPResourceStorage* storage, CPResourceSet* orderSet);

    using CPResourceSet_T<Mode>::Edit;
    // Only the name is asked, with the set's title as the question.
    bool Edit(StringPtr name, Mode& record) override;
};

// 'PBDG': the budget lines with their months, a tree kept in record 1003 whose second level holds
// the categories.
class QLRUserPostesSet : public QLRUserOrderedSet_T<CPHierResourceSetArray_T<Poste, BudgetItem>> {
public:
    QLRUserPostesSet(QLRUserPreferences* groupe, CPResourceStorage* storage, CPResourceSet* orderSet,
                     CPResourceSet* categories);

    using CPResourceSet_T<Poste>::Edit;
    bool Edit(StringPtr name, Poste& record) override;
    // The root, id 0, gathers the categories of no budget line: "Catégories non affectées", kept.
    StringPtr GetName(std::int16_t id, StringPtr name) override;
    bool CanRemoveRecord(std::int16_t id) override;
    bool GetColor(std::int16_t id, RGBColor& color) override;
};

// 'PBDX': the budget lines' extras, month by month, under their lines' ids and names: they follow
// the budget lines' renames and removals.
class QLRUserPostesExtraSet : public CPResourceSetArray_T<PosteExtra, PosteExtraItem>, public CPListener {
public:
    // Listens to the budget lines, which must outlive it.
    QLRUserPostesExtraSet(CPResourceStorage* storage, CPResourceSet* postes);
    ~QLRUserPostesExtraSet() override;

    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;
    // Each record takes its line's exact name; a record whose line is gone goes.
    void SyncWithPostes();

private:
    CPResourceSet* mPostes;
};

// ---- Filters, selections, dictionary, presentations ---------------------------------------------

// 'FLTR': the filters, by name, kept as stored.
class QLRUserFiltersSet : public QLRUserSet_T<QLRUserFilterMaskSet> {
public:
    QLRUserFiltersSet(QLRUserPreferences* groupe, CPResourceStorage* storage);
};

// 'FLTS': the filter sheets, a tree kept in record 1015 whose second level holds the filters; a
// missing one is named "Feuille de base".
class QLRUserFiltersSetsSet : public QLRUserOrderedSet_T<CPHierarchicResourceSet> {
public:
    QLRUserFiltersSetsSet(QLRUserPreferences* groupe, CPResourceStorage* storage, CPResourceSet* orderSet,
                          CPResourceSet* filters);
    StringPtr GetUndefinedName(StringPtr name) override;
    // Sheet 0, the root, is "Feuille de base" and stays.
    StringPtr GetName(std::int16_t id, StringPtr name) override;
    bool CanRemoveRecord(std::int16_t id) override;
    // The sheet's name, asked with the set's title ("Feuilles de filtres").
    bool Edit(StringPtr name, void* data, std::uint32_t size) override;
};

// 'TIER': the dictionary's words, records that are only their names, in order 1013.
class QLRUserDicoSet : public QLRUserOrderedSet_T<CPSortableResourceSet_T<CPNullStruct>> {
public:
    QLRUserDicoSet(QLRUserPreferences* groupe, CPResourceStorage* storage, CPResourceSet* orderSet);

    using CPResourceSet_T<CPNullStruct>::Edit;
    // The word, asked for ("Élément du dictionnaire :").
    bool Edit(StringPtr name, CPNullStruct& record) override;
};

// 'SEL ': the saved operation selections, kept as stored, in order 1012.
class QLRUserOpSelectionsSet : public QLRUserOrderedSet_T<QLRUserSelectionMaskSet> {
public:
    QLRUserOpSelectionsSet(QLRUserPreferences* groupe, CPResourceStorage* storage, CPResourceSet* orderSet);
};

// 'FSEL': the saved invoice selections, kept as stored, in an order of their own (1024).
class QLRUserFacturesSelSet : public QLRUserOrderedSet_T<CPSortableResourceSet> {
public:
    QLRUserFacturesSelSet(QLRUserPreferences* groupe, CPResourceStorage* storage, CPResourceSet* orderSet);

    // A mask is kept as the selection it builds, named by the group's record names. Read back,
    // it comes with lists of its own, which the reader disposes; false, the mask unchanged, for a
    // missing record or a selection that cannot be read.
    bool GetMask(std::int16_t id, QLRFacturesSelMask& mask);
    // Adds the mask under the name (id 0: a new id, given back) or writes it over the record of
    // the id; false, nothing stored, when its selection cannot be built.
    bool PutMask(std::int16_t& id, ConstStringPtr name, const QLRFacturesSelMask& mask);

    using QLRUserOrderedSet_T::Edit;
    // The invoices' mask editor on a mask of the set, which is named: it offers "Renommer".
    bool Edit(StringPtr name, QLRFacturesSelMask& mask);
    // A new mask, a stored one or a copy edited in the mask editor and stored under the name it
    // leaves; a mask that cannot be read or stored changes nothing.
    bool New(std::int16_t* id, StringPtr name, std::int32_t* position) override;
    bool EditRecord(std::int16_t id, StringPtr name, std::int32_t* position) override;
    bool Duplicate(std::int16_t id, StringPtr name, bool editFirst, std::int16_t* newID,
                   std::int32_t* position) override;

private:
    bool StoreEdited(std::int16_t id, StringPtr name, QLRFacturesSelMask& mask, std::int16_t* storedID,
                     std::int32_t* position);
};

// Column layouts of the lists ("présentations"), by name, of any size: 'UCOL', 'LCOL' and 'FCOL'.
class QLRUserColumnsSet : public QLRUserSet_T<CPSortedResourceSet> {
public:
    QLRUserColumnsSet(QLRUserPreferences* groupe, CPResourceStorage* storage);

    // The name, asked for ("Nom de la présentation :").
    bool Edit(StringPtr name, void* data, std::uint32_t size) override;
};

class QLRUserListColumnsSet : public QLRUserSet_T<CPSortedResourceSet> {
public:
    QLRUserListColumnsSet(QLRUserPreferences* groupe, CPResourceStorage* storage);

    bool Edit(StringPtr name, void* data, std::uint32_t size) override;
};

class QLRUserFacturesColumnsSet : public QLRUserSet_T<CPSortedResourceSet> {
public:
    QLRUserFacturesColumnsSet(QLRUserPreferences* groupe, CPResourceStorage* storage);

    bool Edit(StringPtr name, void* data, std::uint32_t size) override;
};

// ---- The business lists -------------------------------------------------------------------------

// 'TVA ', order 1004: a rate an invoice line, an article or an account names stays; no colour.
class QLRUserTauxTVASet : public QLRUserSharedListSet_T<TauxTVA> {
public:
    QLRUserTauxTVASet(QLRUserPreferences* groupe, CPResourceStorage* storage, CPResourceSet* orderSet);

    using CPResourceSet_T<TauxTVA>::Edit;
    bool Edit(StringPtr name, TauxTVA& record) override;
};

// 'DTVA', order 1017.
class QLRUserDeclarationsTVASet : public QLRUserSortableSet_T<DeclarationTVA> {
public:
    QLRUserDeclarationsTVASet(QLRUserPreferences* groupe, CPResourceStorage* storage, CPResourceSet* orderSet);

    using CPResourceSet_T<DeclarationTVA>::Edit;
    bool Edit(StringPtr name, DeclarationTVA& record) override;
};

// 'AFFA', order 1018: a business case an invoice or an account names stays.
class QLRUserAffairesSet : public QLRUserSharedListSet_T<UserAffaire> {
public:
    QLRUserAffairesSet(QLRUserPreferences* groupe, CPResourceStorage* storage, CPResourceSet* orderSet);

    using CPResourceSet_T<UserAffaire>::Edit;
    bool Edit(StringPtr name, UserAffaire& record) override;
};

// 'IMMO', order 1020: nothing names a fixed asset, so every one can go.
class QLRUserImmobilisationsSet : public QLRUserSharedListSet_T<Immobilisation> {
public:
    QLRUserImmobilisationsSet(QLRUserPreferences* groupe, CPResourceStorage* storage, CPResourceSet* orderSet);

    using CPResourceSet_T<Immobilisation>::Edit;
    bool Edit(StringPtr name, Immobilisation& record) override;
};

// 'ARTI', order 1019; in "Articles.rsrc" when the group's folder has that file. An article an
// invoice line names stays.
class QLRUserArticlesSet : public QLRUserSharedListSet_T<Article> {
public:
    QLRUserArticlesSet(QLRUserPreferences* groupe, CPResourceStorage* storage, CPResourceSet* orderSet);

    using CPResourceSet_T<Article>::Edit;
    bool Edit(StringPtr name, Article& record) override;
    bool CanRemoveRecord(std::int16_t id) override;
};

// 'FCAT': the category families, a tree kept in record 1021 whose second level holds the
// categories; family 0 gathers the categories without one.
class QLRUserFamiliesSet : public QLRUserOrderedSet_T<CPHierResourceSet_T<UserCatFamily>> {
public:
    QLRUserFamiliesSet(QLRUserPreferences* groupe, CPResourceStorage* storage, CPResourceSet* orderSet,
                       CPResourceSet* categories);

    using CPResourceSet_T<UserCatFamily>::Edit;
    bool Edit(StringPtr name, UserCatFamily& record) override;
    // Family 0 is "Catégories non affectées" and stays.
    StringPtr GetName(std::int16_t id, StringPtr name) override;
    bool CanRemoveRecord(std::int16_t id) override;
    bool GetColor(std::int16_t id, RGBColor& color) override;
};

// 'EXTL': the directories third parties can be linked to, in storage order.
class QLRUserExternLinksSet : public QLRUserSet_T<CPResourceSet_T<QLRExternLink>> {
public:
    QLRUserExternLinksSet(QLRUserPreferences* groupe, CPResourceStorage* storage);

    using CPResourceSet_T<QLRExternLink>::Edit;
    bool Edit(StringPtr name, QLRExternLink& record) override;
    // The third parties linked to it lose the link and their ids there first.
    void RemoveResource(std::int16_t id, std::int32_t position) override;
};

// 'EXID': the ids of third parties' persons and companies in those directories, in storage order.
class QLRExternIDResourceSet : public CPResourceSet_T<QLRExternID> {
public:
    explicit QLRExternIDResourceSet(CPResourceStorage* storage);
};

// 'CLFO', order 1016 of the group file's order set; in "Tiers.rsrc" beside the external ids when
// the group's folder has that file.
class QLRUserTiersSet : public QLRUserSortableSet_T<UserTiers> {
public:
    QLRUserTiersSet(QLRUserPreferences* groupe, CPResourceStorage* storage, CPResourceSet* orderSet,
                    QLRExternIDResourceSet* externIDs);

    using CPResourceSet_T<UserTiers>::Edit;
    // The third party's dialog, its external ids shown.
    bool Edit(StringPtr name, UserTiers& record) override;
    // A record named only in its billing address reads with its own names filled; the stored
    // bytes stay as they are.
    using CPResourceSet_T<UserTiers>::Get;
    void Get(std::int16_t id, UserTiers& record) override;
    // The same rule over the record and its name found once in the storage.
    using CPResourceSet_T<UserTiers>::SafeGetWithName;
    bool SafeGetWithName(std::int16_t id, UserTiers& record, StringPtr name) override;
    // Employees, clients, suppliers, associates, other third parties, none; then by name.
    int Compare(ConstStringPtr name1, const UserTiers& record1, ConstStringPtr name2,
                const UserTiers& record2) override;
    std::optional<int> SortRank(const UserTiers& record) override { return UserTiers::KindRank(record.type); }
    // Get leaves the kind as stored, and the set's names are the stored ones.
    std::optional<int> ReadSortRank(std::int16_t id, const UserTiers& blank, StringPtr name) override {
        return UserTiers::StoredKindRank(*this, id, blank.type, name);
    }
    // One an invoice or an account uses stays.
    bool CanRemoveRecord(std::int16_t id) override;
    // The group forgets it first; its person and company records go with it.
    void RemoveResource(std::int16_t id, std::int32_t position) override;
    // Its person and company records take the name too.
    void SetName(std::int16_t id, StringPtr name) override;
    // A copy gets its own person and company records, never the first's.
    void AddAt(std::int16_t referenceID, std::int16_t id, StringPtr name, const void* data, std::uint32_t size,
               std::int32_t* position = nullptr) override;
    bool Duplicate(std::int16_t id, StringPtr name, bool editFirst, std::int16_t* newID,
                   std::int32_t* position) override;
    bool GetColor(std::int16_t id, RGBColor& color) override;

    QLRExternIDResourceSet* GetExternIDs() const { return mExternIDs; }

protected:
    // With Mac Roman texts and 1904 dates, storing swaps a third party's numbers and nothing
    // else, both ways: its bytes come back as stored unless the name rule of Get changes them.
    bool KeepsStoredBytes(const void* stored, std::uint32_t size, const CPDataEncoding& encoding) override;
    bool MayKeepStoredBytes() override;

private:
    // Whether the set is of this very class: a class of its own may read otherwise.
    bool ReadsAsItsOwnClass() const;
    // A copy of the external-id record under a new id and that name; 0 when there is none.
    std::uint16_t CopyExternID(std::uint16_t id, StringPtr name);

    QLRExternIDResourceSet* mExternIDs;
};

// The third parties of one kind (1 clients, 2 suppliers, 3 employees, 5 associates), passing
// every change to the group's set. A record made or changed through it that is no member
// afterwards reports position 0.
class QLRUserKindTiersSet : public QLRTitledSet_T<CPSubResourceSet_T<UserTiers>> {
public:
    QLRUserKindTiersSet(CPResourceSet* tiers, std::uint8_t kind, QLRSetText title, QLRSetText newName);

    bool Filter(ConstStringPtr name, const UserTiers& record) override;
    bool New(std::int16_t* id, StringPtr name, std::int32_t* position) override;
    bool EditRecord(std::int16_t id, StringPtr name, std::int32_t* position) override;
    bool Duplicate(std::int16_t id, StringPtr name, bool editFirst, std::int16_t* newID,
                   std::int32_t* position) override;

private:
    // The record's place here, 0 when it is no member.
    std::int32_t MemberPosition(std::int16_t id);

    std::uint8_t mKind;
};

class QLRUserClientsSet : public QLRUserKindTiersSet {
public:
    explicit QLRUserClientsSet(CPResourceSet* tiers);
};

class QLRUserFournisseursSet : public QLRUserKindTiersSet {
public:
    explicit QLRUserFournisseursSet(CPResourceSet* tiers);
};

class QLRUserEmployesSet : public QLRUserKindTiersSet {
public:
    explicit QLRUserEmployesSet(CPResourceSet* tiers);
};

class QLRUserAssociesSet : public QLRUserKindTiersSet {
public:
    explicit QLRUserAssociesSet(CPResourceSet* tiers);
};
