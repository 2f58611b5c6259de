/*
 * Defines the resource sets behind a group's user lists: colours, accounts, currencies,
 * categories, budget lines, selections, third parties and business lists. The constructors mostly
 * bind a set to its storage, four-character type, order set and title texts, and the base
 * templates do the reading, writing and ordering, with overrides here for special cases. Sets that
 * depend on another set follow it through listener messages or direct calls, so their own records
 * don't outlive or misname the ones they belong to. Shared lists ask the group whether a record is
 * in use and have it drop its references before the record goes. The Edit methods pass the name
 * and record to a prompt or to the editor services and return whether the user confirmed.
 */
#include "documents/group/QLRUserSets.h"

#include "documents/group/QLRUserPreferences.h"
#include "model/context/QLREditorServices.h"

#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "model/records/RecordRegistry.h"

#include <cstddef>
#include <cstring>
#include <typeinfo>
#include <vector>

namespace {

// Titles and new-record names of the group's lists (string list 359), of its business lists (633)
// and the questions of the colour table (353).
constexpr std::int16_t kGroupTitles = 359;
constexpr std::int16_t kBusinessTitles = 633;
constexpr std::int16_t kColorQuestions = 353;
constexpr std::int16_t kColorName = 2;
constexpr std::int16_t kImportColorsByName = 12;
constexpr std::int16_t kDicoPrompt = 59;
constexpr std::int16_t kColumnsPrompt = 44;

// The Option key's bit in the modifier word. It is tested with a mask, so other keys held down at
// the same time make no difference.
constexpr std::uint16_t kOptionKey = 0x0800;
// A colour's name: at most 20 characters in its 22 bytes.
constexpr int kSetColorNameLength = 20;

// Builds just the pair of list number and entry, without reading any text: T359(26) is {359, 26}.
constexpr QLRSetText T359(std::int16_t index) {
    return {kGroupTitles, index};
}
constexpr QLRSetText T633(std::int16_t index) {
    return {kBusinessTitles, index};
}

// The three components swapped when the storage's byte order is the other one.
CPRecordConverter_T<RGBColor> ColorConverter() {
    // One function serves both directions, because swapping the bytes of a component twice gives
    // the first value back.
    auto swap = [](RGBColor& color, const CPDataEncoding& encoding) {
        if (CPDataEncoding::SwapsIntegers(encoding))
            color = Swapped(color);
    };
    return {swap, swap};
}

}  // namespace

// ---- Order and preference sets -------------------------------------------------------------------

QLRUserResIndexesSet::QLRUserResIndexesSet(CPResourceStorage* storage)
    : CPResourceSet(storage, FourCC("HIER"), kVariableSize) {}

// The record's layout depends on its id, so the set is declared with a variable size and converts
// each record in the two methods below instead of through one converter.
QLRUserPreferencesSet::QLRUserPreferencesSet(CPResourceStorage* storage)
    : CPResourceSet(storage, FourCC("PREF"), kVariableSize) {}

void QLRUserPreferencesSet::ConvertToStorage(std::int16_t id, void* data, std::uint32_t size,
                                             const CPDataEncoding& encoding) {
    // The id and size choose the layout to convert. This method returns nothing, so for an unknown
    // record the beep is the only signal.
    if (ConvertFixedRecord(PrefsOwner::kGroup, id, data, size, encoding, RecordDirection::kToStorage) ==
        FixedRecordConversion::kUnknown)
        Beep();
}

void QLRUserPreferencesSet::ConvertFromStorage(std::int16_t id, void* data, std::uint32_t size,
                                               const CPDataEncoding& encoding) {
    if (ConvertFixedRecord(PrefsOwner::kGroup, id, data, size, encoding, RecordDirection::kFromStorage) ==
        FixedRecordConversion::kUnknown)
        Beep();
}

// ---- The colour table --------------------------------------------------------------------------

QLRUserColorsSet::QLRUserColorsSet(QLRUserPreferences* groupe, UserColorItem* colors)
    : CPResourceSet_T<RGBColor>(this, FourCC("COLO"), ColorConverter()), mGroupe(groupe), mColors(colors) {}

// Gives the table slot of a colour, or null when the id is outside 0 to kColorCount - 1. The other
// methods taking an id go through it before they touch mColors.
UserColorItem* QLRUserColorsSet::Entry(std::int16_t id) const {
    // The cast to unsigned lets one comparison reject both ends: id -1 becomes 65535 and fails
    // like an id that is too large.
    if (static_cast<std::uint16_t>(id) >= kColorCount)
        return nullptr;
    return &mColors[id];
}

StringPtr QLRUserColorsSet::GetTypeName(StringPtr name) {
    return ::GetListString(kGroupTitles, 18, name);
}

// The table has a fixed number of slots, so a colour exists as soon as its id is in range,
// whatever its name or value.
bool QLRUserColorsSet::Exists(std::int16_t id) {
    return Entry(id) != nullptr;
}

bool QLRUserColorsSet::ExistsNamed(ConstStringPtr name) {
    return FindNamed(name) >= 0;
}

// An unknown name gives 0, which is also the id of the first colour. A caller that must tell the
// two apart has to ask ExistsNamed first.
std::int16_t QLRUserColorsSet::GetIDByName(ConstStringPtr name) {
    const std::int16_t id = FindNamed(name);
    return id >= 0 ? id : 0;
}

// Walks the table from id 0, so the lowest id wins when two colours share a name. Returns -1 when
// no name matches, since 0 is a valid id.
std::int16_t QLRUserColorsSet::FindNamed(ConstStringPtr name) const {
    for (std::int16_t id = 0; id < kColorCount; ++id) {
        // The stored name is cut to 20 characters before the comparison, as GetName does, so a
        // name obtained from this set can be looked up again.
        if (EqualPStrings(CPPString::FromPStringTruncated(mColors[id].name, kSetColorNameLength), name, false))
            return id;
    }
    return -1;
}

// Positions count from 1 and ids from 0, with no order list between them: position 1 is id 0, and
// IndexOf turns id 4 back into position 5. The range is not checked here; Entry does that when the
// id is used.
std::int16_t QLRUserColorsSet::GetIDAt(std::int32_t position, bool) {
    return static_cast<std::int16_t>(position - 1);
}

std::int32_t QLRUserColorsSet::IndexOf(std::int16_t id) {
    return id + 1;
}

// A position outside the table still gives a name: position 0 becomes id -1, which Entry refuses,
// so GetName answers with the undefined name.
StringPtr QLRUserColorsSet::GetNameAt(std::int32_t position, StringPtr name) {
    return GetName(static_cast<std::int16_t>(position - 1), name);
}

StringPtr QLRUserColorsSet::GetName(std::int16_t id, StringPtr name) {
    const UserColorItem* entry = Entry(id);
    if (entry == nullptr)
        return GetUndefinedName(name);
    CPPString::FromPStringTruncated(entry->name, kSetColorNameLength).CopyTo(name);
    return name;
}

// Counts the colour alone. The name shares its table entry but is read and written through GetName
// and SetName.
std::uint32_t QLRUserColorsSet::GetResourceSize(std::int16_t) {
    return sizeof(RGBColor);
}

// Leaves color as it was when the id is out of range. GetColor reads the same value but also tells
// whether it was found.
void QLRUserColorsSet::Get(std::int16_t id, RGBColor& color) {
    if (const UserColorItem* entry = Entry(id))
        color = entry->color;
}

// Writes straight into the group's table. The message goes out after the change, so a listener
// that reads the colour back gets the new value; an id out of range changes nothing and sends
// nothing.
void QLRUserColorsSet::Set(std::int16_t id, const RGBColor& color) {
    UserColorItem* entry = Entry(id);
    if (entry == nullptr)
        return;
    entry->color = color;
    SendID(cp_rsrc_message::kWritten, id);
}

void QLRUserColorsSet::SetName(std::int16_t id, StringPtr name) {
    UserColorItem* entry = Entry(id);
    if (entry == nullptr)
        return;
    // A Pascal string spends its first byte on the length, so 20 characters take 21 of the 22
    // bytes.
    SetRecordText(entry->name, sizeof entry->name, name, kSetColorNameLength);
    SendID(cp_rsrc_message::kRenamed, id);
}

bool QLRUserColorsSet::GetColor(std::int16_t id, RGBColor& color) {
    const UserColorItem* entry = Entry(id);
    if (entry == nullptr)
        return false;
    color = entry->color;
    return true;
}

// A new colour starts with its three components at zero, which is black.
void QLRUserColorsSet::InitRecord(std::int16_t, RGBColor& color) {
    color = RGBColor{};
}

// Slots cannot be taken out of a fixed table, so removal does nothing: the colour keeps its id,
// name and value, and Exists still answers true.
void QLRUserColorsSet::RemoveResource(std::int16_t, std::int32_t) {}

// The question is put the other way round from the method's result: answering yes to importing by
// name returns false here.
bool QLRUserColorsSet::ImportsByPosition() {
    return !AskYesNoRes(kColorQuestions, kImportColorsByName);
}

// With Option held down only the name is asked for and color stays untouched. Otherwise the colour
// dialog edits both.
bool QLRUserColorsSet::Edit(StringPtr name, RGBColor& color) {
    if ((GetCurrentKeyModifiers() & kOptionKey) != 0)
        return AskTextRes(kColorQuestions, kColorName, name);
    return GetEditorServices().EditColorDialog(name, color, mGroupe->GetEnumDialogPosition());
}

// ---- Accounts and their schedules -------------------------------------------------------------

QLRUserComptesSet::QLRUserComptesSet(QLRUserPreferences* groupe, CPResourceStorage* storage, CPResourceSet* orderSet)
    : QLRUserOrderedSet_T(groupe, T359(26), T359(27), storage, FourCC("CPTE"), orderSet, qlr_user_order::kComptes,
                          QLRRecordConverter<UserCompte>()) {}

QLRUserComptesEventsSet::QLRUserComptesEventsSet(CPResourceStorage* storage, CPResourceSet* comptes)
    : CPResourceSetArray_T(storage, FourCC("CEVT"), QLRRecordConverter<QLRUserEcheancierHeader>(),
                           QLRRecordConverter<QLRUserEcheancierItem>()),
      mComptes(comptes) {
    // Without an accounts set no message can arrive, so nothing is purged and the null pointer is
    // not used later.
    if (mComptes != nullptr)
        mComptes->AddListener(this);
}

// Reacts to whatever number comes with a message of this kind, since the purge compares the two
// sets afresh and does not need to know which account changed.
void QLRUserComptesEventsSet::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t, void*) {
    // The cast to CPBroadcaster makes both sides addresses of the same base part, so the
    // comparison really tells whether the sender is the accounts set.
    if (kind == cp_rsrc_message::kKind && &broadcaster == static_cast<CPBroadcaster*>(mComptes))
        PurgeRemovedComptes();
}

// Removes the schedules whose account is gone; a schedule has the same id as its account. It works
// in two passes because removing during the walk would shift the positions: with ids 3, 5 and 7
// and both 5 and 7 gone, removing 5 at position 2 would bring 7 there, and the loop would go on to
// position 3 and miss it.
void QLRUserComptesEventsSet::PurgeRemovedComptes() {
    std::vector<std::int16_t> gone;
    const std::int32_t count = CountResources();
    for (std::int32_t position = 1; position <= count; ++position) {
        const std::int16_t id = GetIDAt(position, true);
        if (!mComptes->Exists(id))
            gone.push_back(id);
    }
    for (const std::int16_t id : gone)
        Remove(id);
}

// ---- Currencies, lists of the operations, budget ----------------------------------------------

QLRUserDevisesSet::QLRUserDevisesSet(QLRUserPreferences* groupe, CPResourceStorage* storage, CPResourceSet* orderSet)
    : QLRUserSortableSet_T(groupe, storage, orderSet, FourCC("DEVI"), qlr_user_order::kDevises, T359(15), T359(17)) {}

// The main currency must stay in the list; the others can be removed without a test of their use
// here.
bool QLRUserDevisesSet::CanRemoveRecord(std::int16_t id) {
    return id != kMainDevise;
}

// Marks the main currency in red and reports no colour for the others. The components run to
// 0xFFFF, so 0xDD6B is about 86% red, with green and blue near 3%.
bool QLRUserDevisesSet::GetColor(std::int16_t id, RGBColor& color) {
    if (id != kMainDevise)
        return false;
    color = RGBColor{0xDD6B, 0x08C2, 0x06A2};
    return true;
}

QLRUserMonnaiesSet::QLRUserMonnaiesSet(CPResourceSet_T<Devise>* devises) : CPSubResourceSet_T<Devise>(devises) {}

// Lets each currency through: this sub-set shows the same records as its parent and differs in the
// name that GetName gives them.
bool QLRUserMonnaiesSet::Filter(ConstStringPtr, const Devise&) {
    return true;
}

// Returns the monnaie text kept inside the record, not the name under which the parent lists it.
StringPtr QLRUserMonnaiesSet::GetName(std::int16_t id, StringPtr name) {
    // Zeroed so that the text starts out empty.
    Devise devise{};
    mParent->Get(id, &devise, sizeof devise);
    // One byte of the field holds the length, hence the limit of its size less one.
    CPPString::FromPStringTruncated(devise.monnaie, sizeof devise.monnaie - 1).CopyTo(name);
    return name;
}

// Returns whether a record has a colour id, and fetches the colour if a group is there to supply
// it. With no group at all it still returns true and color keeps the value the caller gave it.
bool GetUserRecordColor(QLRUserPreferences* groupe, std::uint16_t colorID, RGBColor& color) {
    // The id is stored unsigned but compared as signed, so 0 and the values from 0x8000 up, which
    // turn negative, all mean that the record has no colour.
    if (static_cast<std::int16_t>(colorID) < 1)
        return false;
    // The current group's table comes first; the group that owns the set is used only when there
    // is no current one.
    QLRUserPreferences* current = GetCurrentGroup();
    if (current == nullptr)
        current = groupe;
    if (current != nullptr)
        current->GetColor(static_cast<std::int16_t>(colorID), color, nullptr);
    return true;
}

namespace {

// The colour of the record's colour id; a missing record has none.
template <typename T>
bool GetUserSetRecordColor(CPResourceSet_T<T>& set, QLRUserPreferences* groupe, std::int16_t id, RGBColor& color) {
    // Zeroed so that a record that does not exist keeps colour id 0, which GetUserRecordColor
    // takes as no colour.
    T record{};
    // The qualified call goes to this base's Get and bypasses an override in the set's own class.
    if (set.Exists(id))
        set.CPResourceSet_T<T>::Get(id, record);
    return GetUserRecordColor(groupe, record.colorID, color);
}

}  // namespace

// Asks the group, through the member pointer given to the constructor, whether the record is in
// use. A set built with a null pointer lets its records go without a test.
template <typename T>
bool QLRUserSharedListSet_T<T>::CanRemoveRecord(std::int16_t id) {
    if (mIsUsed == nullptr)
        return true;
    // The group's method needs a buffer for a text about the user of the record. Only its true or
    // false counts here, so the text is dropped.
    Str255 user;
    return !(this->GetGroupe()->*mIsUsed)(id, user);
}

// The group clears its references while the record still exists, and the base then removes it. In
// the other order references would point for a while to an id that is gone.
template <typename T>
void QLRUserSharedListSet_T<T>::RemoveResource(std::int16_t id, std::int32_t position) {
    if (mRemoved != nullptr)
        (this->GetGroupe()->*mRemoved)(id);
    QLRUserSortableSet_T<T>::RemoveResource(id, position);
}

template <typename T>
bool QLRUserSharedListSet_T<T>::GetColor(std::int16_t id, RGBColor& color) {
    // Decided at compile time: for a record type without a colorID member the first branch is
    // discarded, so the template still compiles and reports no colour.
    if constexpr (requires(T record) { record.colorID; })
        return GetUserSetRecordColor<T>(*this, this->GetGroupe(), id, color);
    else
        return false;
}

// The template's members are defined in this source file, so other files can link to them only for
// the record types instantiated here. A shared list of a new record type needs its own line.
template class QLRUserSharedListSet_T<Categorie>;
template class QLRUserSharedListSet_T<Affectation>;
template class QLRUserSharedListSet_T<Mode>;
template class QLRUserSharedListSet_T<TauxTVA>;
template class QLRUserSharedListSet_T<UserAffaire>;
template class QLRUserSharedListSet_T<Immobilisation>;
template class QLRUserSharedListSet_T<Article>;

QLRUserCategoriesSet::QLRUserCategoriesSet(QLRUserPreferences* groupe, CPResourceStorage* storage,
                                           CPResourceSet* orderSet)
    : QLRUserSharedListSet_T(groupe, storage, orderSet, FourCC("CATE"), qlr_user_order::kCategories, T359(2), T359(3),
                             &QLRUserPreferences::IsCategorieUsedInGroup,
                             &QLRUserPreferences::DeleteCategorieInComptes) {}

int QLRUserCategoriesSet::Compare(ConstStringPtr name1, const Categorie& record1, ConstStringPtr name2,
                                  const Categorie& record2) {
    return Categorie::CompareInList(name1, record1, name2, record2);
}

// The linked trees show categories as sub-items, so they check their index once the new category
// is in the set; checking earlier would miss it.
void QLRUserCategoriesSet::AddResource(std::int16_t id, const CPDataEncoding& encoding, StringPtr name,
                                       const void* data, std::uint32_t size, std::int32_t* position) {
    QLRUserSharedListSet_T::AddResource(id, encoding, name, data, size, position);
    CheckLinkedTrees();
}

// Here too the trees check after the change, when the category no longer exists.
void QLRUserCategoriesSet::RemoveResource(std::int16_t id, std::int32_t position) {
    QLRUserSharedListSet_T::RemoveResource(id, position);
    CheckLinkedTrees();
}

void QLRUserCategoriesSet::CheckLinkedTrees() {
    // The group builds the trees after this set: none yet while it opens.
    for (CPResourceSet* tree : {GetGroupe()->GetPostesSet(), GetGroupe()->GetFamiliesSet()})
        if (tree != nullptr)
            tree->CheckIndex();
}

QLRUserTypedCategoriesSet::QLRUserTypedCategoriesSet(CPResourceSet_T<Categorie>* categories, std::uint8_t type,
                                                     QLRSetText title, QLRSetText newName)
    : QLRTitledSet_T(title, newName, categories), mType(type) {}

// Compares the type for equality, so a category whose type is changed leaves one sub-set and shows
// up in the one for its new type.
bool QLRUserTypedCategoriesSet::Filter(ConstStringPtr, const Categorie& record) {
    return record.type == mType;
}

namespace {
constexpr std::int16_t kCategorieTexts = 354;
}  // namespace

// The texts follow the type: type t uses entries 2t + 4 and 2t + 5 of the list, so 6 and 7 for
// type 1, 8 and 9 for type 2, and 10 and 11 for type 3.
QLRUserDepensesCategoriesSet::QLRUserDepensesCategoriesSet(CPResourceSet_T<Categorie>* categories)
    : QLRUserTypedCategoriesSet(categories, 1, {kCategorieTexts, 6}, {kCategorieTexts, 7}) {}

QLRUserRecettesCategoriesSet::QLRUserRecettesCategoriesSet(CPResourceSet_T<Categorie>* categories)
    : QLRUserTypedCategoriesSet(categories, 2, {kCategorieTexts, 8}, {kCategorieTexts, 9}) {}

QLRUserEpargneCategoriesSet::QLRUserEpargneCategoriesSet(CPResourceSet_T<Categorie>* categories)
    : QLRUserTypedCategoriesSet(categories, 3, {kCategorieTexts, 10}, {kCategorieTexts, 11}) {}

QLRUserAffectationsSet::QLRUserAffectationsSet(QLRUserPreferences* groupe, CPResourceStorage* storage,
                                               CPResourceSet* orderSet)
    : QLRUserSharedListSet_T(groupe, storage, orderSet, FourCC("AFFE"), qlr_user_order::kAffectations, T359(60),
                             T359(61), &QLRUserPreferences::IsAffectationUsedInGroup,
                             &QLRUserPreferences::DeleteAffectationInComptes) {}

QLRUserModesSet::QLRUserModesSet(QLRUserPreferences* groupe, CPResourceStorage* storage, CPResourceSet* orderSet)
    : QLRUserSharedListSet_T(groupe, storage, orderSet, FourCC("MODE"), qlr_user_order::kModes, T359(5), T359(6),
                             &QLRUserPreferences::IsModeUsedInGroup, &QLRUserPreferences::DeleteModeInComptes) {}

// Takes two converters because a budget line is a Poste followed by a run of BudgetItem records,
// and each part has its own layout.
QLRUserPostesSet::QLRUserPostesSet(QLRUserPreferences* groupe, CPResourceStorage* storage, CPResourceSet* orderSet,
                                   CPResourceSet* categories)
    : QLRUserOrderedSet_T(groupe, T359(22), T359(23), storage, FourCC("PBDG"), orderSet, qlr_user_order::kPostes,
                          QLRRecordConverter<Poste>(), QLRRecordConverter<BudgetItem>()) {
    // Makes the categories the sub-items of the budget lines, which turns the set into a two-level
    // tree.
    SetSubItemSet(categories);
}

// Id 0 is the built-in line: its name comes from the string list, not from the storage, and
// CanRemoveRecord refuses to remove it.
StringPtr QLRUserPostesSet::GetName(std::int16_t id, StringPtr name) {
    if (id == 0)
        return ::GetListString(kGroupTitles, 4, name);
    return QLRUserOrderedSet_T::GetName(id, name);
}

bool QLRUserPostesSet::CanRemoveRecord(std::int16_t id) {
    return id != 0;
}

bool QLRUserPostesSet::GetColor(std::int16_t id, RGBColor& color) {
    return GetUserSetRecordColor<Poste>(*this, GetGroupe(), id, color);
}

QLRUserPostesExtraSet::QLRUserPostesExtraSet(CPResourceStorage* storage, CPResourceSet* postes)
    : CPResourceSetArray_T(storage, FourCC("PBDX"), QLRRecordConverter<PosteExtra>(),
                           QLRRecordConverter<PosteExtraItem>()),
      mPostes(postes) {
    // Listening keeps the names and ids here in step with the budget lines. The destructor undoes
    // it.
    if (mPostes != nullptr)
        mPostes->AddListener(this);
}

// Stops listening so that the budget lines do not send to a destroyed object. They must therefore
// still exist at this point, and be destroyed after this set.
QLRUserPostesExtraSet::~QLRUserPostesExtraSet() {
    if (mPostes != nullptr)
        mPostes->RemoveListener(this);
}

// A rename copies one name. A removal or a change of the whole set compares everything, and other
// messages, such as a written record, need nothing because only ids and names are mirrored here.
void QLRUserPostesExtraSet::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number,
                                            void* parameter) {
    if (kind != cp_rsrc_message::kKind || &broadcaster != static_cast<CPBroadcaster*>(mPostes))
        return;
    if (number == cp_rsrc_message::kRenamed) {
        // For a rename the parameter points to the id of the line. Without it there is no telling
        // which name to copy.
        if (parameter == nullptr)
            return;
        const std::int16_t id = *static_cast<const std::int16_t*>(parameter);
        // A budget line need not have an extra record, and a rename must not create one.
        if (!Exists(id))
            return;
        Str255 name;
        mPostes->GetName(id, name);
        SetName(id, name);
    } else if (number == cp_rsrc_message::kAllChanged || number == cp_rsrc_message::kRemoved) {
        SyncWithPostes();
    }
}

// Brings the set back in line with the budget lines: records whose line is gone are removed, and
// the others take the line's name if theirs differs.
void QLRUserPostesExtraSet::SyncWithPostes() {
    // The ids are copied first because Remove shifts the positions that the first loop walks.
    std::vector<std::int16_t> ids;
    const std::int32_t count = CountResources();
    for (std::int32_t position = 1; position <= count; ++position)
        ids.push_back(GetIDAt(position, true));
    for (const std::int16_t id : ids) {
        if (!mPostes->Exists(id)) {
            Remove(id);
            continue;
        }
        Str255 line;
        Str255 own;
        mPostes->GetName(id, line);
        GetName(id, own);
        // Writes the name only when it differs, so a pass over records already in step changes
        // nothing.
        if (!EqualPStrings(line, own, true))
            SetName(id, line);
    }
}

// ---- Filters, selections, dictionary, presentations ---------------------------------------------

QLRUserFiltersSet::QLRUserFiltersSet(QLRUserPreferences* groupe, CPResourceStorage* storage)
    : QLRUserSet_T(groupe, T359(38), T359(39), groupe, storage, FourCC("FLTR")) {}

QLRUserFiltersSetsSet::QLRUserFiltersSetsSet(QLRUserPreferences* groupe, CPResourceStorage* storage,
                                             CPResourceSet* orderSet, CPResourceSet* filters)
    : QLRUserOrderedSet_T(groupe, T359(48), T359(49), storage, FourCC("FLTS"), orderSet,
                          qlr_user_order::kFiltersSets, kVariableSize) {
    // The filters are the sub-items of these sets, so each set groups filters under it.
    SetSubItemSet(filters);
}

StringPtr QLRUserFiltersSetsSet::GetUndefinedName(StringPtr name) {
    return ::GetListString(kGroupTitles, 50, name);
}

// Id 0 stands for the filters that are in no set. It borrows the undefined name, and
// CanRemoveRecord keeps it from being removed.
StringPtr QLRUserFiltersSetsSet::GetName(std::int16_t id, StringPtr name) {
    if (id == 0)
        return GetUndefinedName(name);
    return QLRUserOrderedSet_T::GetName(id, name);
}

bool QLRUserFiltersSetsSet::CanRemoveRecord(std::int16_t id) {
    return id != 0;
}

// Only the name can be edited here, under the set's type name as the prompt. The record's data is
// left as it is.
bool QLRUserFiltersSetsSet::Edit(StringPtr name, void*, std::uint32_t) {
    Str255 title;
    GetTypeName(title);
    return AskText(title, name);
}

QLRUserDicoSet::QLRUserDicoSet(QLRUserPreferences* groupe, CPResourceStorage* storage, CPResourceSet* orderSet)
    : QLRUserOrderedSet_T(groupe, T359(57), T359(58), storage, FourCC("TIER"), orderSet, qlr_user_order::kDico) {}

QLRUserOpSelectionsSet::QLRUserOpSelectionsSet(QLRUserPreferences* groupe, CPResourceStorage* storage,
                                               CPResourceSet* orderSet)
    : QLRUserOrderedSet_T(groupe, T359(36), T359(37), groupe, storage, FourCC("SEL "), orderSet,
                          qlr_user_order::kOpSelections) {}

QLRUserFacturesSelSet::QLRUserFacturesSelSet(QLRUserPreferences* groupe, CPResourceStorage* storage,
                                             CPResourceSet* orderSet)
    : QLRUserOrderedSet_T(groupe, T359(36), T359(37), storage, FourCC("FSEL"), orderSet,
                          qlr_user_order::kFacturesSelections, kVariableSize) {}

// Reads a stored selection into mask and replaces what mask held only once the whole selection is
// decoded. On a false return the caller's mask is intact.
bool QLRUserFacturesSelSet::GetMask(std::int16_t id, QLRFacturesSelMask& mask) {
    if (id == 0 || !Exists(id) || GetGroupe() == nullptr)
        return false;
    // Filled by ReadStored, so that the bytes are decoded with the encoding they were stored in.
    CPDataEncoding encoding;
    CPStackHandle stored = qlr_mask_set::ReadStored(*this, id, encoding);
    QLRFacturesSelMask read;
    if (!QLRFacturesSelMask::FromSelection(read, stored.GetHandle(), encoding, *GetGroupe())) {
        // A decoding that fails part of the way may already have built lists in read, so these are
        // freed.
        QLRFacturesSelMask::Dispose(read);
        return false;
    }
    // The lists that mask held are freed before it is overwritten. The assignment then hands over
    // those of read, which is why read is not disposed of on this path: both would point to the
    // same lists.
    QLRFacturesSelMask::Dispose(mask);
    mask = read;
    return true;
}

// Stores the mask as a selection. With id 0 a new id is drawn and handed back through id; an id
// that is set but not in the set is added under that same id; an existing one is overwritten and
// renamed.
bool QLRUserFacturesSelSet::PutMask(std::int16_t& id, ConstStringPtr name, const QLRFacturesSelMask& mask) {
    if (GetGroupe() == nullptr)
        return false;
    CPDataEncoding encoding;
    GetEncoding(encoding);
    Handle built = nullptr;
    const bool made = QLRFacturesSelMask::BuildSelection(mask, built, encoding, *GetGroupe());
    // Takes charge of the handle before made is tested, so that it is freed on the failing path as
    // well.
    CPStackHandle selection = CPStackHandle::FromHandle(built);
    if (!made)
        return false;
    // Points into the handle's memory, so selection has to live until the bytes are written.
    const std::uint8_t* bytes = platform::HandleData(selection.GetHandle());
    const std::uint32_t size = platform::GetHandleSize(selection.GetHandle());
    if (id == 0 || !Exists(id)) {
        if (id == 0)
            id = GetUniqueID();
        // AddResource takes a writable string while name is constant, so it gets a copy.
        Str255 stored;
        CopyPString(stored, name, 255);
        AddResource(id, encoding, stored, bytes, size, nullptr);
    } else {
        WriteResource(id, encoding, bytes, size);
        Str255 renamed;
        CopyPString(renamed, name, 255);
        SetName(id, renamed);
    }
    return true;
}

namespace {

// A mask's lists freed when the scope ends.
class FacturesMaskOwner {
public:
    FacturesMaskOwner() = default;
    // Two owners of one mask would both free the same lists, so copying is ruled out.
    FacturesMaskOwner(const FacturesMaskOwner&) = delete;
    FacturesMaskOwner& operator=(const FacturesMaskOwner&) = delete;
    ~FacturesMaskOwner() { QLRFacturesSelMask::Dispose(mask); }
    QLRFacturesSelMask mask;
};

}  // namespace

bool QLRUserFacturesSelSet::Edit(StringPtr name, QLRFacturesSelMask& mask) {
    return GetEditorServices().EditFacturesSelectionMask(GetGroupe(), name, mask, 1);
}

// Common end of New, EditRecord and Duplicate: edit, check, store, then report. The tests run from
// left to right, so nothing is stored after a cancel, and storedID and position are written only
// on success. An id of 0 asks for a new record.
bool QLRUserFacturesSelSet::StoreEdited(std::int16_t id, StringPtr name, QLRFacturesSelMask& mask,
                                        std::int16_t* storedID, std::int32_t* position) {
    // A stored mask deleted from its own editor ("Supprimer…") is not brought back by confirming.
    if (!Edit(name, mask) || (id != 0 && !Exists(id)) || !PutMask(id, name, mask))
        return false;
    // PutMask has replaced an id of 0 with the one it drew, so this is the id really used.
    if (storedID != nullptr)
        *storedID = id;
    if (position != nullptr)
        *position = IndexOf(id);
    return true;
}

// Starts from an empty mask and stores it under id 0, which makes PutMask add a record. Cancelling
// the dialog leaves the set as it was.
bool QLRUserFacturesSelSet::New(std::int16_t* id, StringPtr name, std::int32_t* position) {
    FacturesMaskOwner fresh;
    // The name is made unique before the dialog opens, so the user sees the proposed name and can
    // still change it.
    if (WantsUniqueNames())
        MakeUniqueName(name);
    return StoreEdited(0, name, fresh.mask, id, position);
}

// GetMask refuses id 0, a missing id and a selection it cannot decode, and in these cases no
// dialog opens.
bool QLRUserFacturesSelSet::EditRecord(std::int16_t id, StringPtr name, std::int32_t* position) {
    FacturesMaskOwner stored;
    if (!GetMask(id, stored.mask))
        return false;
    GetName(id, name);
    return StoreEdited(id, name, stored.mask, nullptr, position);
}

bool QLRUserFacturesSelSet::Duplicate(std::int16_t id, StringPtr name, bool editFirst, std::int16_t* newID,
                                      std::int32_t* position) {
    // A copy kept as it is needs no reading: the stored selection is copied.
    if (!editFirst)
        return QLRUserOrderedSet_T::Duplicate(id, name, false, newID, position);
    FacturesMaskOwner copy;
    if (!GetMask(id, copy.mask))
        return false;
    if (WantsUniqueNames())
        MakeUniqueName(name);
    // Passing 0 and not the id of the source makes this an addition: the edited mask goes into a
    // new record and the source stays as it was.
    return StoreEdited(0, name, copy.mask, newID, position);
}

QLRUserColumnsSet::QLRUserColumnsSet(QLRUserPreferences* groupe, CPResourceStorage* storage)
    : QLRUserSet_T(groupe, T359(40), {}, storage, FourCC("UCOL"), kVariableSize) {}

QLRUserListColumnsSet::QLRUserListColumnsSet(QLRUserPreferences* groupe, CPResourceStorage* storage)
    : QLRUserSet_T(groupe, T359(41), {}, storage, FourCC("LCOL"), kVariableSize) {}

QLRUserFacturesColumnsSet::QLRUserFacturesColumnsSet(QLRUserPreferences* groupe, CPResourceStorage* storage)
    : QLRUserSet_T(groupe, T359(40), {}, storage, FourCC("FCOL"), kVariableSize) {}

// ---- The business lists -------------------------------------------------------------------------

QLRUserTauxTVASet::QLRUserTauxTVASet(QLRUserPreferences* groupe, CPResourceStorage* storage, CPResourceSet* orderSet)
    : QLRUserSharedListSet_T(groupe, storage, orderSet, FourCC("TVA "), qlr_user_order::kTauxTVA, T633(9), T633(10),
                             &QLRUserPreferences::IsTauxTVAUsedInGroup, &QLRUserPreferences::DeleteTauxTVAInComptes) {}

QLRUserDeclarationsTVASet::QLRUserDeclarationsTVASet(QLRUserPreferences* groupe, CPResourceStorage* storage,
                                                     CPResourceSet* orderSet)
    : QLRUserSortableSet_T(groupe, storage, orderSet, FourCC("DTVA"), qlr_user_order::kDeclarationsTVA, T633(11),
                           T633(12)) {}

QLRUserAffairesSet::QLRUserAffairesSet(QLRUserPreferences* groupe, CPResourceStorage* storage,
                                       CPResourceSet* orderSet)
    : QLRUserSharedListSet_T(groupe, storage, orderSet, FourCC("AFFA"), qlr_user_order::kAffaires, T633(13),
                             T633(14), &QLRUserPreferences::IsAffaireUsedInGroup,
                             &QLRUserPreferences::DeleteAffaireInComptes) {}

// Title and new name are the other way round in the list.
QLRUserImmobilisationsSet::QLRUserImmobilisationsSet(QLRUserPreferences* groupe, CPResourceStorage* storage,
                                                     CPResourceSet* orderSet)
    : QLRUserSharedListSet_T(groupe, storage, orderSet, FourCC("IMMO"), qlr_user_order::kImmobilisations, T633(18),
                             T633(17), nullptr, nullptr) {}

// No method for the use test is passed, because CanRemoveRecord is overridden below and the
// pointer would not be consulted.
QLRUserArticlesSet::QLRUserArticlesSet(QLRUserPreferences* groupe, CPResourceStorage* storage,
                                       CPResourceSet* orderSet)
    : QLRUserSharedListSet_T(groupe, storage, orderSet, FourCC("ARTI"), qlr_user_order::kArticles, T633(15),
                             T633(16), nullptr, &QLRUserPreferences::ClearArticle) {}

// Asks about invoices directly. IsArticleUsedInFactures takes no text buffer, so it does not have
// the form that the shared list's pointer calls.
bool QLRUserArticlesSet::CanRemoveRecord(std::int16_t id) {
    return !GetGroupe()->IsArticleUsedInFactures(id);
}

QLRUserFamiliesSet::QLRUserFamiliesSet(QLRUserPreferences* groupe, CPResourceStorage* storage,
                                       CPResourceSet* orderSet, CPResourceSet* categories)
    : QLRUserOrderedSet_T(groupe, T633(19), T633(20), storage, FourCC("FCAT"), orderSet, qlr_user_order::kFamilies,
                          QLRRecordConverter<UserCatFamily>()) {
    // Makes the categories the sub-items of the families, and it is through this link that the
    // category editor finds and moves a category's family.
    SetSubItemSet(categories);
}

// Id 0 is the built-in family, named from string list 633 and protected from removal by
// CanRemoveRecord.
StringPtr QLRUserFamiliesSet::GetName(std::int16_t id, StringPtr name) {
    if (id == 0)
        return ::GetListString(kBusinessTitles, 21, name);
    return QLRUserOrderedSet_T::GetName(id, name);
}

bool QLRUserFamiliesSet::CanRemoveRecord(std::int16_t id) {
    return id != 0;
}

bool QLRUserFamiliesSet::GetColor(std::int16_t id, RGBColor& color) {
    return GetUserSetRecordColor<UserCatFamily>(*this, GetGroupe(), id, color);
}

QLRUserExternLinksSet::QLRUserExternLinksSet(QLRUserPreferences* groupe, CPResourceStorage* storage)
    : QLRUserSet_T(groupe, T633(22), T633(23), storage, FourCC("EXTL"), QLRRecordConverter<QLRExternLink>()) {}

void QLRUserExternLinksSet::RemoveResource(std::int16_t id, std::int32_t position) {
    // The references in the group are cleared first, so that none is left pointing to a link that
    // no longer exists.
    GetGroupe()->ClearExternLink(id);
    QLRUserSet_T::RemoveResource(id, position);
}

QLRExternIDResourceSet::QLRExternIDResourceSet(CPResourceStorage* storage)
    : CPResourceSet_T(storage, FourCC("EXID"), QLRRecordConverter<QLRExternID>()) {}

// The set of linked address-book entries may be null. The methods that use mExternIDs test for it
// and then work on the third party alone.
QLRUserTiersSet::QLRUserTiersSet(QLRUserPreferences* groupe, CPResourceStorage* storage, CPResourceSet* orderSet,
                                 QLRExternIDResourceSet* externIDs)
    : QLRUserSortableSet_T(groupe, storage, orderSet, FourCC("CLFO"), qlr_user_order::kTiers, T633(1), T633(2)),
      mExternIDs(externIDs) {}

// ---- The editors --------------------------------------------------------------------------------

bool QLRUserComptesSet::Edit(StringPtr name, UserCompte& record) {
    CPFileSpec groupFile;
    GetGroupe()->GetFileSpec(groupFile);
    return GetEditorServices().EditCompteEntryDialog(GetGroupe(), name, groupFile, record);
}

bool QLRUserDevisesSet::Edit(StringPtr name, Devise& record) {
    return GetEditorServices().EditDeviseDialog(name, record, GetGroupe()->GetMilliers());
}

bool QLRUserCategoriesSet::Edit(StringPtr name, Categorie& record) {
    // Only a category already in the set has a family to show and move; its budget line is not
    // the dialog's to change.
    const std::int16_t id = ExistsNamed(name) ? GetIDByName(name) : 0;
    CPResourceSet* families = GetGroupe()->GetFamiliesSet();
    const bool exists = id != 0;
    std::int16_t family = 0;
    // A category without a parent is shown as belonging to family 0.
    if (exists && families != nullptr && !families->GetSubItemParent(id, &family))
        family = 0;
    const std::int16_t before = family;
    if (!GetEditorServices().EditCategorieDialog(name, record, exists, family, false, GetGroupe()->GetNumberFormat(),
                                                 GetGroupe()->GetEnumDialogPosition()))
        return false;
    // Moves the category only after the dialog is confirmed and only if the family changed, so
    // plain edits do not disturb the tree.
    if (exists && families != nullptr && family != before)
        families->MoveSubItem(id, family);
    return true;
}

bool QLRUserAffectationsSet::Edit(StringPtr name, Affectation& record) {
    return GetEditorServices().EditAffectationDialog(name, record, GetGroupe()->GetNumberFormat(),
                                                     GetGroupe()->GetEnumDialogPosition());
}

// A payment mode can only be renamed here. The record is unnamed in the signature because nothing
// in it is edited.
bool QLRUserModesSet::Edit(StringPtr name, Mode&) {
    Str255 title;
    return AskText(GetTypeName(title), name);
}

bool QLRUserPostesSet::Edit(StringPtr name, Poste& record) {
    return GetEditorServices().EditPosteDialog(GetGroupe(), name, record, GetGroupe()->GetEnumDialogPosition());
}

bool QLRUserDicoSet::Edit(StringPtr name, CPNullStruct&) {
    return AskTextRes(kGroupTitles, kDicoPrompt, name);
}

bool QLRUserColumnsSet::Edit(StringPtr name, void*, std::uint32_t) {
    return AskTextRes(kGroupTitles, kColumnsPrompt, name);
}

bool QLRUserListColumnsSet::Edit(StringPtr name, void*, std::uint32_t) {
    return AskTextRes(kGroupTitles, kColumnsPrompt, name);
}

bool QLRUserFacturesColumnsSet::Edit(StringPtr name, void*, std::uint32_t) {
    return AskTextRes(kGroupTitles, kColumnsPrompt, name);
}

bool QLRUserTauxTVASet::Edit(StringPtr name, TauxTVA& record) {
    return GetEditorServices().EditTauxTVADialog(name, record, false, GetGroupe()->GetNumberFormat(),
                                                 GetGroupe()->GetEnumDialogPosition());
}

bool QLRUserDeclarationsTVASet::Edit(StringPtr name, DeclarationTVA& record) {
    return GetEditorServices().EditDeclarationTVADialog(GetGroupe(), name, record);
}

bool QLRUserAffairesSet::Edit(StringPtr name, UserAffaire& record) {
    return GetEditorServices().EditAffaireDialog(name, record, GetGroupe()->GetNumberFormat(),
                                                 GetGroupe()->GetEnumDialogPosition());
}

bool QLRUserImmobilisationsSet::Edit(StringPtr name, Immobilisation& record) {
    return GetEditorServices().EditImmobilisationDialog(GetGroupe(), name, record, GetGroupe()->GetNumberFormat(),
                                                        GetGroupe()->GetEnumDialogPosition());
}

bool QLRUserArticlesSet::Edit(StringPtr name, Article& record) {
    // Works on a copy: the number of decimals for articles goes to this dialog only and the
    // group's own format stays as it is.
    QLRNumberFormat format = GetGroupe()->GetNumberFormat();
    format.decimales = GetGroupe()->GetArticleDecimals();
    return GetEditorServices().EditArticleDialog(GetGroupe(), name, record, format,
                                                 GetGroupe()->GetEnumDialogPosition());
}

bool QLRUserFamiliesSet::Edit(StringPtr name, UserCatFamily& record) {
    return GetEditorServices().EditCatFamilyDialog(name, record, false, GetGroupe()->GetEnumDialogPosition());
}

bool QLRUserExternLinksSet::Edit(StringPtr name, QLRExternLink& record) {
    return GetEditorServices().EditExternLinkDialog(name, record);
}

// The dialog works on the texts of the linked address-book entries, kept here by id.
bool QLRUserTiersSet::Edit(StringPtr name, UserTiers& record) {
    // Empty to begin with, so the dialog shows no linked entries when the group has no set for
    // them.
    Str255 person{};
    Str255 company{};
    CPResourceSet* externIDs = GetGroupe()->GetExternIDSet();
    if (externIDs != nullptr) {
        record.GetPersonExternID(*externIDs, person);
        record.GetCompanyExternID(*externIDs, company);
    }
    if (!GetEditorServices().EditTiersDialog(GetGroupe(), name, record, true, person, company, false,
                                             GetGroupe()->GetNumberFormat(), GetGroupe()->GetEnumDialogPosition()))
        return false;
    // The texts go back to the set only after the dialog is confirmed; a cancel has returned
    // before this point.
    if (externIDs != nullptr) {
        record.SetPersonExternID(*externIDs, person);
        record.SetCompanyExternID(*externIDs, company);
    }
    return true;
}

namespace {

// Takes the room from the array's own size, so a field cannot be overrun if its length changes.
// The first byte is the length: a field of 32 bytes takes at most 31 characters.
template <std::size_t N>
void CopyTiersText(unsigned char (&destination)[N], const unsigned char* source) {
    CopyPString(destination, source, static_cast<int>(N - 1));
}

// A third party named only in its billing address takes those names as its own; with no billing
// company nor names left, the billing names are its own again.
void ApplyTiersNameRule(UserTiers& tiers) {
    FactureAddress& billing = tiers.facturation;
    // The record's own names count as contact texts, so once this holds the copy below cannot
    // overwrite a name.
    const bool noContact = tiers.genre[0] == 0 && tiers.nom[0] == 0 && tiers.prenom[0] == 0 && tiers.code[0] == 0 &&
                           tiers.conditions[0] == 0 && tiers.telephone[0] == 0 && tiers.portable[0] == 0 &&
                           tiers.fax[0] == 0 && tiers.email[0] == 0 && tiers.web[0] == 0;
    // Moves the names and does not copy them. With a billing company and the billing name "X", the
    // third party becomes "X" and the billing address keeps the company alone.
    if (noContact && (billing.nom[0] != 0 || billing.prenom[0] != 0)) {
        CopyTiersText(tiers.prenom, billing.prenom);
        CopyTiersText(tiers.nom, billing.nom);
        billing.prenom[0] = 0;
        billing.nom[0] = 0;
    }
    // Runs on the result of the first step. Without a billing company, the "X" just moved into the
    // record is copied back here, and both places end up with it.
    if (billing.societe[0] == 0 && billing.prenom[0] == 0 && billing.nom[0] == 0) {
        CopyTiersText(billing.prenom, tiers.prenom);
        CopyTiersText(billing.nom, tiers.nom);
    }
}

}  // namespace

// Applies the rule to the record in memory, on reading. What is in the storage does not change
// until someone writes the record.
void QLRUserTiersSet::Get(std::int16_t id, UserTiers& record) {
    QLRUserSortableSet_T::Get(id, record);
    ApplyTiersNameRule(record);
}

bool QLRUserTiersSet::SafeGetWithName(std::int16_t id, UserTiers& record, StringPtr name) {
    // The shortcut below does not go through Get, so a subclass with a Get of its own would be
    // passed over. Subclasses therefore take the base's way.
    if (!ReadsAsItsOwnClass())
        return QLRUserSortableSet_T::SafeGetWithName(id, record, name);
    // A chart or a list reads every third party: one look-up each, not four.
    if (!SafeGetStoredWithName(id, record, name))
        return false;
    ApplyTiersNameRule(record);
    return true;
}

// Compares the exact dynamic type. A dynamic_cast would also accept subclasses, which is what the
// callers have to exclude.
bool QLRUserTiersSet::ReadsAsItsOwnClass() const {
    return typeid(*this) == typeid(QLRUserTiersSet);
}

bool QLRUserTiersSet::MayKeepStoredBytes() {
    return ReadsAsItsOwnClass();
}

// Tells whether the stored bytes are already what Get would return, so that they can be used
// without conversion or name rule. It repeats the conditions of ApplyTiersNameRule on raw bytes: a
// field added to that rule must be added here too.
bool QLRUserTiersSet::KeepsStoredBytes(const void* stored, std::uint32_t size, const CPDataEncoding& encoding) {
    if (!MayKeepStoredBytes() || size != sizeof(UserTiers) || encoding.charset != 1 || encoding.dateOrigin != 1)
        return false;
    // The name rule reads and writes texts only, which these encodings store as they are. Each of
    // its moves leaves a text that was empty filled: the billing names into a record with no
    // contact text, the record's names into a billing address with neither company nor names.
    const auto* bytes = static_cast<const std::uint8_t*>(stored);
    // A text is empty when its length byte, the first one at its offset, is zero.
    const auto empty = [bytes](std::size_t at) { return bytes[at] == 0; };
    constexpr std::size_t kBilling = offsetof(UserTiers, facturation);
    const bool billingNamed =
        !empty(kBilling + offsetof(FactureAddress, nom)) || !empty(kBilling + offsetof(FactureAddress, prenom));
    const bool named = !empty(offsetof(UserTiers, nom)) || !empty(offsetof(UserTiers, prenom));
    // With a billing name the second step of the rule cannot run, and the first runs only if all
    // ten contact texts are empty. One that is filled is enough to keep the bytes; a record
    // holding nothing but a billing name returns false.
    if (billingNamed)
        return named || !empty(offsetof(UserTiers, genre)) || !empty(offsetof(UserTiers, code)) ||
               !empty(offsetof(UserTiers, conditions)) || !empty(offsetof(UserTiers, telephone)) ||
               !empty(offsetof(UserTiers, portable)) || !empty(offsetof(UserTiers, fax)) ||
               !empty(offsetof(UserTiers, email)) || !empty(offsetof(UserTiers, web));
    // Without a billing name the first step cannot run. The second would copy the record's names,
    // which changes nothing if there are none and does not happen if a billing company is given.
    return !named || !empty(kBilling + offsetof(FactureAddress, societe));
}

int QLRUserTiersSet::Compare(ConstStringPtr name1, const UserTiers& record1, ConstStringPtr name2,
                             const UserTiers& record2) {
    return UserTiers::CompareInList(name1, record1, name2, record2);
}

bool QLRUserTiersSet::CanRemoveRecord(std::int16_t id) {
    Str255 user;
    return !GetGroupe()->IsTiersUsedInGroup(id, user);
}

// Clears the references in the group, then removes the linked address-book entries, then the
// record. The record comes last because it holds the ids of those entries.
void QLRUserTiersSet::RemoveResource(std::int16_t id, std::int32_t position) {
    GetGroupe()->DeleteTiersInComptes(id);
    UserTiers tiers;
    if (Exists(id)) {
        QLRUserSortableSet_T::Get(id, &tiers, sizeof tiers);
        for (const std::uint16_t externID : {tiers.personExternID, tiers.companyExternID}) {
            // The record keeps these ids unsigned while the sets use signed ones; 0 means no link.
            const auto linked = static_cast<std::int16_t>(externID);
            // The existence test also covers two fields holding the same id: the first pass
            // removes the entry and the second finds nothing to do.
            if (linked != 0 && mExternIDs != nullptr && mExternIDs->Exists(linked))
                mExternIDs->Remove(linked);
        }
    }
    QLRUserSortableSet_T::RemoveResource(id, position);
}

// The linked entries carry the name of their third party, so a rename is passed on to them once
// the record itself is renamed.
void QLRUserTiersSet::SetName(std::int16_t id, StringPtr name) {
    QLRUserSortableSet_T::SetName(id, name);
    if (mExternIDs == nullptr || !Exists(id))
        return;
    UserTiers tiers;
    QLRUserSortableSet_T::Get(id, &tiers, sizeof tiers);
    for (const std::uint16_t externID : {tiers.personExternID, tiers.companyExternID}) {
        const auto linked = static_cast<std::int16_t>(externID);
        if (linked != 0 && mExternIDs->Exists(linked)) {
            // SetName takes a writable string, so each linked entry gets a fresh copy and name
            // stays as the caller gave it.
            Str255 copy;
            CopyPString(copy, name, 255);
            mExternIDs->SetName(linked, copy);
        }
    }
}

// Duplicates a linked entry under the given name and returns the new id. It returns 0, meaning no
// link, when there was no link, when the entry or the set is missing, or when the duplication
// fails.
std::uint16_t QLRUserTiersSet::CopyExternID(std::uint16_t id, StringPtr name) {
    const auto linked = static_cast<std::int16_t>(id);
    if (linked == 0 || mExternIDs == nullptr || !mExternIDs->Exists(linked))
        return 0;
    std::int16_t copy = 0;
    Str255 copyName;
    CopyPString(copyName, name, 255);
    if (!mExternIDs->Duplicate(linked, copyName, false, &copy, nullptr))
        return 0;
    return static_cast<std::uint16_t>(copy);
}

// The data may come from another third party and still carry the ids of its linked entries. Once
// the record is added, those entries are copied and the record is written again with the new ids.
// If they were shared, removing one third party would delete the entries of the other.
void QLRUserTiersSet::AddAt(std::int16_t referenceID, std::int16_t id, StringPtr name, const void* data,
                            std::uint32_t size, std::int32_t* position) {
    QLRUserSortableSet_T::AddAt(referenceID, id, name, data, size, position);
    UserTiers tiers;
    QLRUserSortableSet_T::Get(id, &tiers, sizeof tiers);
    // Without links there is nothing to copy, and the second write is avoided.
    if (tiers.personExternID == 0 && tiers.companyExternID == 0)
        return;
    tiers.personExternID = CopyExternID(tiers.personExternID, name);
    tiers.companyExternID = CopyExternID(tiers.companyExternID, name);
    // The new ids replace the old ones even where CopyExternID gave 0, so a link that could not be
    // copied is dropped.
    CPResourceSet_T<UserTiers>::Set(id, tiers);
}

bool QLRUserTiersSet::Duplicate(std::int16_t id, StringPtr name, bool editFirst, std::int16_t* newID,
                                std::int32_t* position) {
    if (!Exists(id))
        return false;
    UserTiers tiers;
    Get(id, &tiers, sizeof tiers);
    // Done before the editor opens, so that the name proposed there is already unique.
    if (WantsUniqueNames())
        MakeUniqueName(name);
    Str255 person{};
    Str255 company{};
    // The texts are read while tiers still holds the ids of the source, since those are set to 0
    // further down.
    if (mExternIDs != nullptr) {
        tiers.GetPersonExternID(*mExternIDs, person);
        tiers.GetCompanyExternID(*mExternIDs, company);
    }
    if (editFirst && !Edit(name, tiers))
        return false;
    // The id is drawn and reported only past the editor, so a cancel leaves newID unwritten.
    const std::int16_t copyID = GetUniqueID();
    if (newID != nullptr)
        *newID = copyID;
    // The copy never shares the records of the third party it was made from.
    tiers.personExternID = 0;
    tiers.companyExternID = 0;
    if (mExternIDs != nullptr) {
        // An empty text makes no entry, and the copy's link then stays 0.
        if (person[0] != 0)
            tiers.SetPersonExternID(*mExternIDs, person);
        if (company[0] != 0)
            tiers.SetCompanyExternID(*mExternIDs, company);
    }
    QLRUserSortableSet_T::Add(copyID, name, &tiers, sizeof tiers, position);
    return true;
}

bool QLRUserTiersSet::GetColor(std::int16_t id, RGBColor& color) {
    UserTiers tiers;
    if (!Exists(id))
        return false;
    QLRUserSortableSet_T::Get(id, &tiers, sizeof tiers);
    return GetUserRecordColor(GetGroupe(), tiers.colorID, color);
}

QLRUserKindTiersSet::QLRUserKindTiersSet(CPResourceSet* tiers, std::uint8_t kind, QLRSetText title,
                                         QLRSetText newName)
    : QLRTitledSet_T(title, newName, tiers), mKind(kind) {}

// Membership depends on the record's type alone, so editing the type can take a third party out of
// this sub-set or bring it in.
bool QLRUserKindTiersSet::Filter(ConstStringPtr, const UserTiers& record) {
    return record.type == mKind;
}

// Returns 0 for a record that is not in this sub-set, where IndexOf throws. It happens when the
// editor changes the type: a third party opened from the clients, type 1, and confirmed as type 2
// now belongs to the suppliers.
std::int32_t QLRUserKindTiersSet::MemberPosition(std::int16_t id) {
    try {
        return IndexOf(id);
    } catch (...) {
        return 0;
    }
}

// The base is given a null position and a local id. The position is then worked out in this
// sub-set, and the id is known even if the caller passed null for it.
bool QLRUserKindTiersSet::New(std::int16_t* id, StringPtr name, std::int32_t* position) {
    std::int16_t made = 0;
    if (!QLRTitledSet_T::New(&made, name, nullptr))
        return false;
    if (id != nullptr)
        *id = made;
    if (position != nullptr)
        *position = MemberPosition(made);
    return true;
}

// The parent does the editing, but its positions count all third parties. Null is passed there and
// the position is looked up here, after the edit has settled the type.
bool QLRUserKindTiersSet::EditRecord(std::int16_t id, StringPtr name, std::int32_t* position) {
    if (!mParent->EditRecord(id, name, nullptr))
        return false;
    if (position != nullptr)
        *position = MemberPosition(id);
    return true;
}

// The copy is made in the parent and may have changed type in the editor, so position can come
// back as 0 although the call succeeded.
bool QLRUserKindTiersSet::Duplicate(std::int16_t id, StringPtr name, bool editFirst, std::int16_t* newID,
                                    std::int32_t* position) {
    std::int16_t made = 0;
    if (!mParent->Duplicate(id, name, editFirst, &made, nullptr))
        return false;
    if (newID != nullptr)
        *newID = made;
    if (position != nullptr)
        *position = MemberPosition(made);
    return true;
}

QLRUserClientsSet::QLRUserClientsSet(CPResourceSet* tiers) : QLRUserKindTiersSet(tiers, 1, T633(3), T633(5)) {}

QLRUserFournisseursSet::QLRUserFournisseursSet(CPResourceSet* tiers)
    : QLRUserKindTiersSet(tiers, 2, T633(6), T633(8)) {}

// Shares its title and new name, entries 1 and 2, with the full list of third parties and with the
// type 5 sub-set below.
QLRUserEmployesSet::QLRUserEmployesSet(CPResourceSet* tiers) : QLRUserKindTiersSet(tiers, 3, T633(1), T633(2)) {}

QLRUserAssociesSet::QLRUserAssociesSet(CPResourceSet* tiers) : QLRUserKindTiersSet(tiers, 5, T633(1), T633(2)) {}
