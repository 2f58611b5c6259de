/*
 * Gives the lists of an account document their behaviour: which resource type holds the records,
 * in what order they are kept, how they are titled, edited, compared, copied and removed. An edit
 * goes from the set to the editor services' dialog, and the result comes back in the name and
 * record passed by reference. Removing an entry first asks the account whether it is in use, in
 * the lists that check, and then drops what depends on it. Templates, securities, destinations and
 * simulations carry more: split-line lists, loans, transfer mirrors, an opening balance or a file
 * reference, which have to move with the record. Reading a record before its removal is therefore
 * a recurring order of steps. The sets at the end open some of the same record types from a
 * storage alone, without an account.
 */
#include "documents/account/QLRCompteSets.h"

#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "model/context/QLREditorServices.h"
#include "model/records/RecordRegistry.h"

namespace {

// The colour chooser opens where the group keeps its choosers' position.
Point* ColorChooserPosition(QLRCompte* compte) {
    // Either link may be missing, the account or its group; the result is then a null position
    // instead of a crash on the way to it.
    QLRUserPreferences* groupe = compte != nullptr ? compte->GetGroupe() : nullptr;
    return groupe != nullptr ? groupe->GetEnumDialogPosition() : nullptr;
}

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
// The one file type offered when a transfer destination is chosen.
constexpr OSType kCompteFileType = FourCC("CPT3");

// Picks the converter of a record type at compile time. A type without ConvertToStorage, or a list
// built with `converted` false, gets an empty converter.
template <typename T>
CPRecordConverter_T<T> Converter(bool converted) {
    // The discarded branch of `if constexpr` is not instantiated, so QLRRecordConverter is never
    // built for a type that lacks the conversion functions. A plain `if` would fail to compile for
    // those types.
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
    // False means that the record is missing, unreadable or has no colour. Only a colour id of 1
    // or more gets as far as the group.
    T record;
    if (!set.Exists(id) || !set.SafeGet(id, record))
        return false;
    const auto colorID = static_cast<std::int16_t>(record.colorID);
    if (colorID < 1)
        return false;
    if (compte != nullptr && compte->GetGroupe() != nullptr)
        compte->GetGroupe()->GetColor(colorID, color, nullptr);
    // True says that the record has a colour id, not that `color` was written: without an account
    // or a group it is also true. Callers should fill `color` with a default beforehand.
    return true;
}

// Called by the Add methods after the base list has stored the record, so that whoever receives
// the message can already find the entry. A set without an account stays silent.
void Notify(QLRCompte* compte, std::int32_t number, ConstStringPtr name) {
    if (compte != nullptr)
        compte->NotifyListItemAdded(number, name);
}

Point* EnumPosition(QLRCompte* compte) {
    return compte != nullptr && compte->GetGroupe() != nullptr ? compte->GetGroupe()->GetEnumDialogPosition()
                                                               : nullptr;
}

// The account's own copy of a third party keeps no link to an outside directory entry. Set,
// KeptForm and both forms of Add go through here, so a new link field has to be zeroed in this one
// place.
void ClearDirectoryLinks(UserTiers& record) {
    record.externLinkID = 0;
    record.personExternID = 0;
    record.companyExternID = 0;
}

}  // namespace

// The base for lists with a user-defined order: `orderSet` holds the order under `orderID`, apart
// from the records. The definition stands in this source file, so a new list class needs its
// constructor here too, or an explicit instantiation.
template <typename T>
QLRCompteOrderedSet_T<T>::QLRCompteOrderedSet_T(QLRCompte* compte, CPResourceStorage* storage,
                                                CPResourceSet* orderSet, OSType type, std::int16_t orderID,
                                                QLRSetText title, QLRSetText newName, bool converted)
    : QLRCompteSet_T<CPSortableResourceSet_T<T>>(compte, title, newName, storage, type, orderSet, orderID,
                                                 Converter<T>(converted)) {}

// For records without a fixed length. Whether names must be unique is settled once, at
// construction.
QLRCompteRawSet::QLRCompteRawSet(CPResourceStorage* storage, OSType type, bool uniqueNames)
    : CPResourceSet(storage, type, kVariableSize), mUniqueNames(uniqueNames) {}

// ---- Order, preference, transfer and note sets ----------------------------------------------

QLRCompteResIndexesSet::QLRCompteResIndexesSet(QLRCompte* compte, CPResourceStorage* storage)
    : QLRCompteSet_T(compte, {}, {}, storage, FourCC("HIER"), false) {}

// No title or new-record name is given, since the texts are left empty. Conversion is done by the
// two overrides below, because the layout depends on the id and not on one record type.
QLRComptePreferencesSet::QLRComptePreferencesSet(QLRCompte* compte, CPResourceStorage* storage)
    : QLRCompteSet_T(compte, {}, {}, storage, FourCC("PREF"), false) {}

// The id selects the layout to convert, among those known for an account. An unknown id only
// causes a beep: nothing is returned, so the caller can't tell that the block was not converted.
void QLRComptePreferencesSet::ConvertToStorage(std::int16_t id, void* data, std::uint32_t size,
                                               const CPDataEncoding& encoding) {
    if (ConvertFixedRecord(PrefsOwner::kAccount, id, data, size, encoding, RecordDirection::kToStorage) ==
        FixedRecordConversion::kUnknown)
        Beep();
}

// The mirror of ConvertToStorage. A preference id has to be known in both directions, or its
// record would be converted on one trip and not on the other.
void QLRComptePreferencesSet::ConvertFromStorage(std::int16_t id, void* data, std::uint32_t size,
                                                 const CPDataEncoding& encoding) {
    if (ConvertFixedRecord(PrefsOwner::kAccount, id, data, size, encoding, RecordDirection::kFromStorage) ==
        FixedRecordConversion::kUnknown)
        Beep();
}

QLRCompteEventsSet::QLRCompteEventsSet(CPResourceStorage* storage) : QLRCompteRawSet(storage, FourCC("VRMT"), false) {}

// TEXT and styl are the classic Mac OS types for plain text and its style runs. Here they are two
// separate sets, so a note's text can be read without its styles.
QLRCompteNotesTextSet::QLRCompteNotesTextSet(QLRCompte* compte, CPResourceStorage* storage)
    : QLRCompteSet_T(compte, {}, {}, storage, FourCC("TEXT"), true) {}

QLRCompteNotesStyleSet::QLRCompteNotesStyleSet(QLRCompte* compte, CPResourceStorage* storage)
    : QLRCompteSet_T(compte, {}, {}, storage, FourCC("styl"), true) {}

// ---- Categories ---------------------------------------------------------------------------------

QLRCompteCategoriesSet::QLRCompteCategoriesSet(QLRCompte* compte, CPResourceStorage* storage,
                                               CPResourceSet* orderSet)
    : QLRCompteOrderedSet_T(compte, storage, orderSet, FourCC("CATE"), qlr_compte_order::kCategories, Names(2),
                            Names(3)) {}

// Refuses as long as the account reports the category in use. The null second argument is the
// place for a detail this test doesn't need.
bool QLRCompteCategoriesSet::CanRemoveRecord(std::int16_t id) {
    return !GetCompte()->IsCategorieUsed(id, nullptr);
}

// The account clears its uses of the category before the record goes, so during ClearCategorie the
// id can still be looked up in this list. The same order is kept for the other lists that have a
// Clear call.
void QLRCompteCategoriesSet::RemoveResource(std::int16_t id, std::int32_t position) {
    GetCompte()->ClearCategorie(id);
    QLRCompteOrderedSet_T::RemoveResource(id, position);
}

bool QLRCompteCategoriesSet::GetColor(std::int16_t id, RGBColor& color) {
    return RecordColor(*this, GetCompte(), id, color);
}

// The message comes last: sent before the base Add, it would announce a category the list doesn't
// hold yet.
void QLRCompteCategoriesSet::Add(std::int16_t id, StringPtr name, const Categorie& record, std::int32_t* position) {
    QLRCompteOrderedSet_T::Add(id, name, record, position);
    Notify(GetCompte(), qlr_compte_message::kCategorieAdded, name);
}

bool QLRCompteCategoriesSet::Edit(StringPtr name, Categorie& record) {
    // A local that is dropped on return: whatever the dialog leaves in it is not kept with the
    // account's category.
    std::int16_t noFamily = 0;
    return GetEditorServices().EditCategorieDialog(name, record, false, noFamily, false, GetCompte()->GetNumberFormat(),
                                                   ColorChooserPosition(GetCompte()));
}

// Sorts by type first and by name only within one type. With ranks 1 and 3 the result is 1 - 3 =
// -2, so the first record comes earlier whatever the names are; with equal ranks the names decide.
int QLRCompteCategoriesSet::Compare(ConstStringPtr name1, const Categorie& record1, ConstStringPtr name2,
                                    const Categorie& record2) {
    const int rank1 = Categorie::TypeRank(record1.type);
    const int rank2 = Categorie::TypeRank(record2.type);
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
    Notify(GetCompte(), qlr_compte_message::kAffectationAdded, name);
}

bool QLRCompteAffectationsSet::Edit(StringPtr name, Affectation& record) {
    return GetEditorServices().EditAffectationDialog(name, record, GetCompte()->GetNumberFormat(),
                                                     ColorChooserPosition(GetCompte()));
}

// ---- Payment modes ------------------------------------------------------------------------------

QLRCompteModesSet::QLRCompteModesSet(QLRCompte* compte, CPResourceStorage* storage, CPResourceSet* orderSet)
    : QLRCompteOrderedSet_T(compte, storage, orderSet, FourCC("MODE"), qlr_compte_order::kModes, Names(5),
                            Names(6)) {}

// The null second argument asks for a plain yes or no, as in the other lists.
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
    Notify(GetCompte(), qlr_compte_message::kModeAdded, name);
}

bool QLRCompteModesSet::Edit(StringPtr name, Mode& record) {
    return GetEditorServices().EditModeDialog(GetCompte(), name, record, GetCompte()->GetNumberFormat(),
                                              ColorChooserPosition(GetCompte()));
}

// ---- Cheque books -------------------------------------------------------------------------------

QLRCompteChequiersSet::QLRCompteChequiersSet(QLRCompte* compte, CPResourceStorage* storage,
                                             CPResourceSet* orderSet)
    : QLRCompteOrderedSet_T(compte, storage, orderSet, FourCC("CHQS"), qlr_compte_order::kChequiers, Names(7),
                            Names(8)) {}

// Cheque books follow the same pattern of check, clear and remove, but have no colour and send no
// message when one is added.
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
    Notify(GetCompte(), qlr_compte_message::kTauxTVAAdded, name);
}

bool QLRCompteTauxTVASet::Edit(StringPtr name, TauxTVA& record) {
    // An account can be without a group; the dialog then gets a null position.
    QLRUserPreferences* groupe = GetCompte()->GetGroupe();
    return GetEditorServices().EditTauxTVADialog(name, record, false, GetCompte()->GetNumberFormat(),
                                                 groupe ? groupe->GetEnumDialogPosition() : nullptr);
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

// The caller's record is const and may come from a list that does use directory links, so the
// links are cleared in a copy and the caller's record keeps its own.
void QLRCompteTiersSet::Set(std::int16_t id, const UserTiers& record) {
    UserTiers copy = record;
    ClearDirectoryLinks(copy);
    QLRCompteOrderedSet_T::Set(id, copy);
}

// Brings a raw block to the form this set keeps, so that writing bytes can't bring directory links
// back in. A block of another size than a whole UserTiers is left as it is.
void QLRCompteTiersSet::KeptForm(void* data, std::uint32_t size) {
    if (size != sizeof(UserTiers))
        return;
    // In place where the block is one: a transfer file sets each of thousands of records field by
    // field.
    if (UserTiers* whole = cp_set_detail::WholeRecordIn<UserTiers>(data, size)) {
        ClearDirectoryLinks(*whole);
        return;
    }
    // The block can't be used as a record where it lies, so the record is copied out, cleared and
    // written back. The result is the same as in the direct case, at the price of two copies.
    UserTiers record = cp_set_detail::RecordFrom<UserTiers>(data, size);
    ClearDirectoryLinks(record);
    cp_set_detail::RecordTo(data, record, size);
}

void QLRCompteTiersSet::Add(std::int16_t id, StringPtr name, const UserTiers& record, std::int32_t* position) {
    // AddUnlinked changes the record it is given, hence the copy of the const one.
    UserTiers copy = record;
    AddUnlinked(id, name, copy, position);
}

// Thousands of the group's records come as bytes when an account opens: each is copied once.
void QLRCompteTiersSet::Add(std::int16_t id, StringPtr name, const void* data, std::uint32_t, std::int32_t* position) {
    // The size argument is unnamed and plays no part: the block has to hold a full UserTiers. The
    // local record is already a private copy, so it goes straight to AddUnlinked without a second
    // one.
    UserTiers record = cp_set_detail::RecordFrom<UserTiers>(data, sizeof(UserTiers));
    AddUnlinked(id, name, record, position);
}

// Both forms of Add meet here: clear the links, store, then tell the account. The record is
// changed in place, so a caller must pass a copy of its own.
void QLRCompteTiersSet::AddUnlinked(std::int16_t id, StringPtr name, UserTiers& record, std::int32_t* position) {
    ClearDirectoryLinks(record);
    QLRCompteOrderedSet_T::Add(id, name, record, position);
    Notify(GetCompte(), qlr_compte_message::kTiersAdded, name);
}

bool QLRCompteTiersSet::Edit(StringPtr name, UserTiers& record) {
    // The dialog expects names for a linked person and company. The account's records have no such
    // links, so both start empty and are dropped on return.
    Str255 person{};
    Str255 company{};
    return GetEditorServices().EditTiersDialog(GetCompte()->GetGroupe(), name, record, false, person, company, false,
                                               GetCompte()->GetNumberFormat(), EnumPosition(GetCompte()));
}

int QLRCompteTiersSet::Compare(ConstStringPtr name1, const UserTiers& record1, ConstStringPtr name2,
                               const UserTiers& record2) {
    // The order is the one defined by UserTiers itself, not by CPResourceSet::CompareNames as for
    // categories, so a change of sorting belongs there.
    return UserTiers::CompareInList(name1, record1, name2, record2);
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
    Notify(GetCompte(), qlr_compte_message::kAffaireAdded, name);
}

bool QLRCompteAffairesSet::Edit(StringPtr name, UserAffaire& record) {
    return GetEditorServices().EditAffaireDialog(name, record, GetCompte()->GetNumberFormat(), EnumPosition(GetCompte()));
}

// ---- Templates, securities, destinations -------------------------------------------------------

QLRCompteAutosSsOpsSet::QLRCompteAutosSsOpsSet(QLRCompte* compte, CPResourceStorage* storage)
    : QLRCompteSet_T(compte, {}, {}, storage, FourCC("AUSO"), false) {}

QLRComptePredSsOpsSet::QLRComptePredSsOpsSet(QLRCompte* compte, CPResourceStorage* storage)
    : QLRCompteSet_T(compte, {}, {}, storage, FourCC("PDSO"), false) {}

// A template can own two companion records, a split-line list named by sousOpsID and a loan named
// by placementEmpruntID, and can have a mirror of its transfer in another account. No two
// templates may share a companion, since removing a template removes its companions. The overrides
// below keep these in step when a template is renamed, copied, edited or removed.
QLRCompteOpAutosSet::QLRCompteOpAutosSet(QLRCompte* compte, CPResourceStorage* storage, CPResourceSet* orderSet,
                                         CPResourceSet* splitLists)
    : QLRCompteTemplateSet_T(compte, storage, orderSet, FourCC("AUTO"), qlr_compte_order::kOpAutos, Names(9),
                             Names(10), splitLists) {}

namespace {

// A template's split-line list or loan: the companion record of `id` in its set, when there.
bool HasCompanion(CPResourceSet* set, std::uint16_t id) {
    // An id of 0 means no companion. Records hold the id unsigned while sets take it signed; the
    // cast gives back the same 16 bits, so 65534 is looked up as -2.
    return set != nullptr && id != 0 && set->Exists(static_cast<std::int16_t>(id));
}

// A companion bears the name of its template. SetName takes a writable string, so it gets a copy
// and the template's own name stays out of its reach. 255 is the longest text a Pascal string can
// hold.
void RenameCompanion(CPResourceSet* set, std::uint16_t id, StringPtr name) {
    if (HasCompanion(set, id)) {
        Str255 copy;
        CopyPString(copy, name, 255);
        set->SetName(static_cast<std::int16_t>(id), copy);
    }
}

// Does nothing when the companion is absent, so a stale id is harmless here. RemoveResource wants
// the position as well as the id, and IndexOf supplies it.
void RemoveCompanion(CPResourceSet* set, std::uint16_t id) {
    if (HasCompanion(set, id))
        set->RemoveResource(static_cast<std::int16_t>(id), set->IndexOf(static_cast<std::int16_t>(id)));
}

// The list `from` copied under `to`: `to`, or 0 when there is no list to copy.
std::uint16_t CopySplitList(CPResourceSet* lists, std::uint16_t from, std::int16_t to, ConstStringPtr name) {
    // The copy takes the id of the template it is made for. With `from` 12 and `to` 40, list 12
    // stays as it is, its ids are written as list 40 and the result is 40. If list 12 doesn't
    // exist, nothing is written and the result is 0.
    if (!HasCompanion(lists, from))
        return 0;
    QLRSplitIDList ids;
    lists->GetArray(static_cast<std::int16_t>(from), ids);
    Str255 copy;
    CopyPString(copy, name, 255);
    lists->PutArray(to, copy, ids);
    return static_cast<std::uint16_t>(to);
}

}  // namespace

// The template is renamed first, then its record is read to find the companions. If it can't be
// read, the new name stands and the companions keep the old one.
void QLRCompteOpAutosSet::SetName(std::int16_t id, StringPtr name) {
    QLRCompteOrderedSet_T::SetName(id, name);
    OperationAuto record;
    if (!SafeGet(id, record))
        return;
    RenameCompanion(GetSplitListsSet(), record.sousOpsID, name);
    RenameCompanion(GetCompte()->GetPlacementEmpruntSet(), record.placementEmpruntID, name);
}

// Stores a copy of a template with companions of its own. The base call first stores the record as
// given, still naming the source's companions; then these are copied and Set writes the new ids
// over them. A record with list 12 and loan 7 added as 40 ends up with list 40 and a loan under
// the id that Duplicate returns.
void QLRCompteOpAutosSet::AddAt(std::int16_t referenceID, std::int16_t id, StringPtr name,
                                const OperationAuto& record, std::int32_t* position) {
    QLRCompteOrderedSet_T::AddAt(referenceID, id, name, record, position);
    OperationAuto stored = record;
    stored.sousOpsID = CopySplitList(GetSplitListsSet(), record.sousOpsID, id, name);
    CPResourceSet* loans = GetCompte()->GetPlacementEmpruntSet();
    // Stays 0, meaning no loan, when the source has none or its loan record is gone.
    std::int16_t loanID = 0;
    if (HasCompanion(loans, record.placementEmpruntID)) {
        // Duplicate takes a writable name and may alter it to make it unique, as this class's own
        // version does. The copy protects the template's name.
        Str255 loanName;
        CopyPString(loanName, name, 255);
        loans->Duplicate(static_cast<std::int16_t>(record.placementEmpruntID), loanName, false, &loanID, nullptr);
    }
    stored.placementEmpruntID = static_cast<std::uint16_t>(loanID);
    // The second write is what separates the new template from its source. Without it both would
    // name the same companions, and removing one would take them from the other.
    Set(id, stored);
}

// Loads the split lines and the loan, then shows the dialog. It stores nothing itself: the caller
// writes the record and companions only when the result is true. `hasLoan` goes in as found and
// comes back as the dialog left it.
bool QLRCompteOpAutosSet::EditWithCompanions(StringPtr name, OperationAuto& record, CPArray_T<std::int16_t>& splits,
                                             bool& hasLoan, PlacementEmprunt& loan) {
    QLRCompte* compte = GetCompte();
    compte->GetAutoSplits(static_cast<std::int16_t>(record.sousOpsID), splits);
    CPResourceSet* loans = compte->GetPlacementEmpruntSet();
    hasLoan = HasCompanion(loans, record.placementEmpruntID) &&
              loans->SafeGet(static_cast<std::int16_t>(record.placementEmpruntID), &loan, sizeof loan);
    // The dialog gets a default loan when there is none, so values of an earlier or failed read
    // can't show up in it.
    if (!hasLoan)
        loan = PlacementEmprunt();
    return GetEditorServices().EditOperationAutoDialog(compte, name, record, splits, hasLoan, loan);
}

bool QLRCompteOpAutosSet::Edit(StringPtr name, OperationAuto& record) {
    QLRCompte* compte = GetCompte();
    // The dialog overwrites `record`, and the transfer steps at the end still need the old
    // destination and mirror ids.
    const OperationAuto former = record;
    CPArray_T<std::int16_t> splits;
    bool hasLoan = false;
    PlacementEmprunt loan;
    // Cancelling leaves before anything is written, so companions and mirrors stay as they were.
    if (!EditWithCompanions(name, record, splits, hasLoan, loan))
        return false;
    compte->PutAutoSplits(static_cast<std::int16_t>(record.sousOpsID), name, splits);
    CPResourceSet* loans = compte->GetPlacementEmpruntSet();
    if (hasLoan && loans != nullptr) {
        // A loan entered for the first time has no id yet. It gets a free one, which is also put
        // in the record, since the caller stores that afterwards.
        if (record.placementEmpruntID == 0)
            record.placementEmpruntID = static_cast<std::uint16_t>(loans->GetUniqueID());
        loans->Put(static_cast<std::int16_t>(record.placementEmpruntID), name, &loan, sizeof loan);
    }
    // The mirror's id has meaning only within its own destination. If the transfer is dropped or
    // goes elsewhere, the id is reset, so that it isn't taken for a record of the new destination.
    if (record.virement == 0 || record.virement != former.virement)
        record.virementDestID = 0;
    // Uses the former ids because those in `record` may just have been cleared. When virement goes
    // from 3 to 5, the mirror is removed from 3 here and the one in 5 is set up by the next step.
    if (former.virement != 0 && former.virement != record.virement)
        compte->RemoveTransferMirror(name, static_cast<std::int16_t>(former.virement),
                                     static_cast<std::int16_t>(former.virementDestID), true, true);
    // Also runs when the destination is unchanged, so that changes to the name or to other fields
    // reach the existing mirror.
    if (record.virement != 0)
        compte->UpdateTransferMirror(name, &former, record, true, true);
    return true;
}

// Copies a template together with its companions, after an optional edit. The source's splits and
// loan are held in memory and written under new ids only once the dialog is accepted, so
// cancelling stores no record.
bool QLRCompteOpAutosSet::Duplicate(std::int16_t id, StringPtr name, bool editFirst, std::int16_t* newID,
                                    std::int32_t* position) {
    if (!Exists(id))
        return false;
    QLRCompte* compte = GetCompte();
    OperationAuto copy;
    Get(id, copy);
    // Done before the dialog, which then shows the name to be used. The name is changed in place,
    // so the caller may find it altered even when the result is false.
    if (WantsUniqueNames())
        MakeUniqueName(name);
    CPArray_T<std::int16_t> splits;
    compte->GetAutoSplits(static_cast<std::int16_t>(copy.sousOpsID), splits);
    CPResourceSet* loans = compte->GetPlacementEmpruntSet();
    PlacementEmprunt loan;
    bool hasLoan = HasCompanion(loans, copy.placementEmpruntID) &&
                   loans->SafeGet(static_cast<std::int16_t>(copy.placementEmpruntID), &loan, sizeof loan);
    // The mirror belongs to the source. If the copy kept this id, changing or removing the copy
    // would act on the source's mirror.
    copy.virementDestID = 0;
    if (editFirst && !EditWithCompanions(name, copy, splits, hasLoan, loan))
        return false;
    // The split-line list shares the id of the new template, as in CopySplitList. The loan can't
    // do the same, because its set also serves other owners such as simulations, so it asks that
    // set for a free id.
    const std::int16_t copyID = GetUniqueID();
    copy.sousOpsID = static_cast<std::uint16_t>(copyID);
    compte->PutAutoSplits(copyID, name, splits);
    copy.placementEmpruntID = 0;
    if (hasLoan && loans != nullptr) {
        copy.placementEmpruntID = static_cast<std::uint16_t>(loans->GetUniqueID());
        loans->Put(static_cast<std::int16_t>(copy.placementEmpruntID), name, &loan, sizeof loan);
    }
    // The copy is stored only after this, so anything UpdateTransferMirror writes into it is
    // stored too. The source is read again because `copy` may have been changed in the dialog.
    if (copy.virement != 0) {
        OperationAuto source;
        Get(id, source);
        compte->UpdateTransferMirror(name, &source, copy, true, true);
    }
    // Its companions are its own already: stored as they are.
    QLRCompteOrderedSet_T::AddAt(id, copyID, name, copy, position);
    // The caller may pass null when it has no use for the new id.
    if (newID != nullptr)
        *newID = copyID;
    return true;
}

// The record and name are read before the removal, since the companions and the mirror can be
// found only through them and both are gone afterwards.
void QLRCompteOpAutosSet::RemoveResource(std::int16_t id, std::int32_t position) {
    QLRCompte* compte = GetCompte();
    OperationAuto record;
    const bool read = SafeGet(id, record);
    Str255 name;
    GetName(id, name);
    QLRCompteOrderedSet_T::RemoveResource(id, position);
    if (!read)
        return;
    RemoveCompanion(GetSplitListsSet(), record.sousOpsID);
    RemoveCompanion(compte->GetPlacementEmpruntSet(), record.placementEmpruntID);
    Operation operation;
    std::uint32_t at = 0;
    // Operations made from this template hold its id in `automatique`. They stay in the account,
    // but the link is set to 0 so that they don't point to a missing template, or to a later one
    // given the same id. `at` is both the cursor of the walk and the place where the changed
    // operation is written back.
    for (bool more = compte->FirstOperation(operation, at); more; more = compte->NextOperation(operation, at)) {
        if (operation.automatique != static_cast<std::uint16_t>(id))
            continue;
        operation.automatique = 0;
        compte->ChangeOperation(at, operation);
    }
    // A mirror exists to be removed only when both the destination and the mirror's id are known.
    if (record.virement != 0 && record.virementDestID != 0)
        compte->RemoveTransferMirror(name, static_cast<std::int16_t>(record.virement),
                                     static_cast<std::int16_t>(record.virementDestID), true, true);
}

// Names its two conversion functions directly instead of going through Converter, as it derives
// from the plain set and has no order list.
QLRCompteOpGeneratesSet::QLRCompteOpGeneratesSet(QLRCompte* compte, CPResourceStorage* storage)
    : QLRCompteSet_T(compte, Names(28), Names(29), storage, FourCC("GNRT"),
                     CPRecordConverter_T<GenerateAuto>{&GenerateAuto::ConvertToStorage,
                                                       &GenerateAuto::ConvertFromStorage}) {}

// The simpler kind of template: its one companion is the split-line list, with no loan and no
// transfer mirror to look after.
QLRCompteOpPredsSet::QLRCompteOpPredsSet(QLRCompte* compte, CPResourceStorage* storage, CPResourceSet* orderSet,
                                         CPResourceSet* splitLists)
    : QLRCompteTemplateSet_T(compte, storage, orderSet, FourCC("PDEF"), qlr_compte_order::kOpPreds, Names(11),
                             Names(12), splitLists) {}

void QLRCompteOpPredsSet::SetName(std::int16_t id, StringPtr name) {
    QLRCompteOrderedSet_T::SetName(id, name);
    OpPredefinie record;
    if (SafeGet(id, record))
        RenameCompanion(GetSplitListsSet(), record.sousOpsID, name);
}

// As for the automatic operations, the record is stored first and then written again with the id
// of its own list. A source without a list gives 0.
void QLRCompteOpPredsSet::AddAt(std::int16_t referenceID, std::int16_t id, StringPtr name,
                                const OpPredefinie& record, std::int32_t* position) {
    QLRCompteOrderedSet_T::AddAt(referenceID, id, name, record, position);
    OpPredefinie stored = record;
    stored.sousOpsID = CopySplitList(GetSplitListsSet(), record.sousOpsID, id, name);
    Set(id, stored);
}

bool QLRCompteOpPredsSet::Edit(StringPtr name, OpPredefinie& record) {
    QLRCompte* compte = GetCompte();
    CPArray_T<std::int16_t> splits;
    // Works on a copy of the split lines, put back only after the dialog is accepted.
    compte->GetPredSplits(static_cast<std::int16_t>(record.sousOpsID), splits);
    if (!GetEditorServices().EditOpPredefinieDialog(compte, name, record, splits))
        return false;
    compte->PutPredSplits(static_cast<std::int16_t>(record.sousOpsID), name, splits);
    return true;
}

bool QLRCompteOpPredsSet::Duplicate(std::int16_t id, StringPtr name, bool editFirst, std::int16_t* newID,
                                    std::int32_t* position) {
    if (!Exists(id))
        return false;
    QLRCompte* compte = GetCompte();
    OpPredefinie copy;
    Get(id, copy);
    if (WantsUniqueNames())
        MakeUniqueName(name);
    CPArray_T<std::int16_t> splits;
    compte->GetPredSplits(static_cast<std::int16_t>(copy.sousOpsID), splits);
    if (editFirst && !GetEditorServices().EditOpPredefinieDialog(compte, name, copy, splits))
        return false;
    // From here on the copy is certain to be stored. Its list is written under the same id as the
    // template, and the base AddAt is called directly because this class's AddAt would copy the
    // list once more.
    const std::int16_t copyID = GetUniqueID();
    copy.sousOpsID = static_cast<std::uint16_t>(copyID);
    compte->PutPredSplits(copyID, name, splits);
    QLRCompteOrderedSet_T::AddAt(id, copyID, name, copy, position);
    if (newID != nullptr)
        *newID = copyID;
    return true;
}

// The list id is read first, as it goes with the record. If the read fails, the template is still
// removed and no list is touched.
void QLRCompteOpPredsSet::RemoveResource(std::int16_t id, std::int32_t position) {
    OpPredefinie record;
    const bool read = SafeGet(id, record);
    QLRCompteOrderedSet_T::RemoveResource(id, position);
    if (read)
        RemoveCompanion(GetSplitListsSet(), record.sousOpsID);
}

QLRCompteSsOpPredsSet::QLRCompteSsOpPredsSet(QLRCompte* compte, CPResourceStorage* storage,
                                             CPResourceSet* orderSet)
    : QLRCompteOrderedSet_T(compte, storage, orderSet, FourCC("SPDF"), qlr_compte_order::kSsOpPreds, Names(13),
                            Names(14)) {}

bool QLRCompteSsOpPredsSet::Edit(StringPtr name, SousOpPredefinie& record) {
    return GetEditorServices().EditSousOpPredefinieDialog(GetCompte(), name, record);
}

// An entry is a name without data, so the last argument turns conversion off. Its type is TIER,
// whereas the records of third parties are in CLFO: the two are easily confused.
QLRCompteDicoSet::QLRCompteDicoSet(QLRCompte* compte, CPResourceStorage* storage, CPResourceSet* orderSet)
    : QLRCompteOrderedSet_T(compte, storage, orderSet, FourCC("TIER"), qlr_compte_order::kDico, Names(57),
                            Names(58), false) {}

// The name is the whole entry, so a text prompt takes the place of a dialog and the record
// argument is unused.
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

// The account's report includes the opening balance of its securities. Removing one that opened
// with 1500 therefore moves the report by -1500; the amount has to be read while the record is
// still there.
void QLRCompteTitresSet::RemoveResource(std::int16_t id, std::int32_t position) {
    Titre stored;
    const bool read = SafeGet(id, stored);
    GetCompte()->ClearTitre(id);
    QLRCompteOrderedSet_T::RemoveResource(id, position);
    if (read && stored.initialSolde != 0.0)
        MoveInitialBalance(-stored.initialSolde);
}

// Only the difference goes to the report: changing the opening balance from 1000 to 1250 moves it
// by 250. The stored value must be read before the base Set replaces it. A record that can't be
// read counts as 0.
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

// The reference record plays no part in the placing: the entry goes through the base list's Add.
void QLRCompteTitresSet::AddAt(std::int16_t, std::int16_t id, StringPtr name, const Titre& record,
                               std::int32_t* position) {
    QLRCompteOrderedSet_T::Add(id, name, record, position);
}

bool QLRCompteTitresSet::Edit(StringPtr name, Titre& record) {
    return GetEditorServices().EditTitreDialog(GetCompte(), name, record, false);
}

// Reads the whole report, changes its `pointe` amount and writes it back, so the other amounts
// survive. `amount` is a movement and not a new balance; it is negative when a security goes.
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
    // The account holds a file reference for the destination, and its id is found only in the
    // record, hence the read before the removal. 0 stands for no reference, also when the read
    // fails.
    const auto reference = SafeGet(id, target) ? static_cast<std::int16_t>(target.aliasID) : std::int16_t{0};
    if (reference != 0 && compte->FileReferenceExists(reference))
        compte->RemoveFileReference(reference);
    compte->ClearTarget(id);
    QLRCompteOrderedSet_T::RemoveResource(id, position);
}

// Asks for the destination's file until another account than this one is chosen or the panel is
// cancelled. The reference is kept in the account and `record` holds only its id; the name is
// taken from the chosen file.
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
        // ResolveTarget may have touched `start` before failing, so the fallback is set again.
        if (linked && !compte->ResolveTarget(record, name, start, true))
            start = own;
        CPFileSpec folder;
        GetParentFolderSpec(start, folder);
        CPFileSpec chosen;
        if (!ChooseFileToOpen(prompt, &folder, types, 1, chosen))
            return false;
        // An existing reference is redirected under the same id, so whatever holds that id stays
        // valid. Only a destination without one gets a new reference.
        if (linked) {
            compte->UpdateFileReference(&own, chosen, reference);
        } else {
            std::int16_t added = 0;
            if (!compte->AddFileReference(&own, chosen, added))
                return false;
            // Set before the test below, so if the user has picked this very account, the next
            // round finds the reference and redirects it instead of adding a second one.
            record.aliasID = static_cast<std::uint16_t>(added);
        }
        // An account can't transfer to itself. The loop ends with a true result only for a
        // different file; otherwise the warning is shown and the panel opens again.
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

// A simulation owns its loan, so the loan goes with it. Its id is read before the removal.
void QLRCompteSimulationsSet::RemoveResource(std::int16_t id, std::int32_t position) {
    Simulation simulation;
    const bool read = SafeGet(id, simulation);
    QLRCompteOrderedSet_T::RemoveResource(id, position);
    CPResourceSet* loans = GetCompte()->GetPlacementEmpruntSet();
    // Worked out even when the read failed, but used only after `read` has been tested.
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
    // The values are matched by position: categories, modes, third parties, VAT rates. A change to
    // the order of the fields in QLRMaskListSets has to be made here as well.
    return {compte->GetCategoriesSet(), compte->GetModesSet(), compte->GetTiersSet(), compte->GetTauxTVASet()};
}

constexpr std::int16_t kPresentationPrompt = 44;

}  // namespace

QLRCompteFiltersSet::QLRCompteFiltersSet(QLRCompte* compte, CPResourceStorage* storage)
    : QLRCompteSet_T(compte, Names(38), Names(39), storage, FourCC("FLTR")) {}

QLRMaskListSets QLRCompteFiltersSet::GetMaskListSets() {
    return CompteMaskLists(GetCompte());
}

bool QLRCompteFiltersSet::Edit(StringPtr name, QLRSelectionMask& mask) {
    return GetEditorServices().EditCompteSelectionMask(GetCompte(), name, mask, GetRenameMode(), false, true, false);
}

// Records vary in length, and the `filters` set is registered as the source of their sub-items.
QLRCompteFiltersSetsSet::QLRCompteFiltersSetsSet(QLRCompte* compte, CPResourceStorage* storage,
                                                 CPResourceSet* orderSet, CPResourceSet* filters)
    : QLRCompteSet_T(compte, Names(48), Names(49), storage, FourCC("FLTS"), orderSet, qlr_compte_order::kFiltersSets,
                     kVariableSize) {
    SetSubItemSet(filters);
}

StringPtr QLRCompteFiltersSetsSet::GetUndefinedName(StringPtr name) {
    return ::GetListString(kSetNames, 50, name);
}

// Id 0 stands for no filter set and is not looked up in the storage. Its name comes from the
// string list, so a menu or title can show it like the others.
StringPtr QLRCompteFiltersSetsSet::GetName(std::int16_t id, StringPtr name) {
    return id == 0 ? GetUndefinedName(name) : QLRCompteSet_T::GetName(id, name);
}

// Id 0 is a fixed choice without a record, so there is nothing to remove. The other ids can go
// without a check for use.
bool QLRCompteFiltersSetsSet::CanRemoveRecord(std::int16_t id) {
    return id != 0;
}

// Only the name can be changed here, under the list's own type name as prompt; the data and its
// size are ignored.
bool QLRCompteFiltersSetsSet::Edit(StringPtr name, void*, std::uint32_t) {
    Str255 title;
    return AskText(GetTypeName(title), name);
}

// An OSType has exactly four characters, so the space at the end of the type is part of it.
QLRCompteSelectionsSet::QLRCompteSelectionsSet(QLRCompte* compte, CPResourceStorage* storage,
                                               CPResourceSet* orderSet)
    : QLRCompteSet_T(compte, Names(36), Names(37), storage, FourCC("SEL "), orderSet,
                     qlr_compte_order::kSelections) {}

QLRMaskListSets QLRCompteSelectionsSet::GetMaskListSets() {
    return CompteMaskLists(GetCompte());
}

bool QLRCompteSelectionsSet::Edit(StringPtr name, QLRSelectionMask& mask) {
    return GetEditorServices().EditCompteSelectionMask(GetCompte(), name, mask, GetRenameMode(), false, true, false);
}

// The empty second text means that this list offers no name for a new record. Records vary in
// length.
QLRCompteListColumnsSet::QLRCompteListColumnsSet(QLRCompte* compte, CPResourceStorage* storage)
    : QLRCompteSet_T(compte, Names(42), {}, storage, FourCC("LCOL"), kVariableSize) {}

bool QLRCompteListColumnsSet::Edit(StringPtr name, void*, std::uint32_t) {
    return AskTextRes(kSetNames, kPresentationPrompt, name);
}

// ---- Readers ----------------------------------------------------------------------------------

QLRCompteReaderCategoriesSet::QLRCompteReaderCategoriesSet(CPResourceStorage* storage)
    : QLRCompteReaderSet_T(storage, FourCC("CATE")) {}

// The readers take a storage and nothing else: no account, order list or titles. Their types have
// to match those of the editable sets above, AFFE in this case, or a reader would find no records.
QLRCompteReaderAffectationsSet::QLRCompteReaderAffectationsSet(CPResourceStorage* storage)
    : QLRCompteReaderSet_T(storage, FourCC("AFFE")) {}

QLRCompteReaderModesSet::QLRCompteReaderModesSet(CPResourceStorage* storage)
    : QLRCompteReaderSet_T(storage, FourCC("MODE")) {}

QLRCompteReaderTitresSet::QLRCompteReaderTitresSet(CPResourceStorage* storage)
    : QLRCompteReaderSet_T(storage, FourCC("TITR")) {}

QLRCompteReaderAffairesSet::QLRCompteReaderAffairesSet(CPResourceStorage* storage)
    : QLRCompteReaderSet_T(storage, FourCC("AFFA")) {}

// CLFO, as in QLRCompteTiersSet; TIER would open the name list of QLRCompteDicoSet instead.
QLRCompteReaderTiersSet::QLRCompteReaderTiersSet(CPResourceStorage* storage)
    : QLRCompteReaderSet_T(storage, FourCC("CLFO")) {}
