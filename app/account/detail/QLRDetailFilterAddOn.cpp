/*
 * Decides whether an operation or a split line meets one further criterion: a date range, a
 * selection, a category, a category type, a stored filter or a node of a category tree. The
 * classes answer for operations and split lines through separate methods, and most can append
 * their criterion to the description of the figure. Account categories are compared by id within
 * their own account, but across the group by name: the account's id gives a name, and the name
 * gives the group's ids. Names and ids kept between calls are refreshed by the 'RSRC' messages of
 * the group's category set.
 */
#include "app/account/detail/QLRDetailFilterAddOn.h"

#include "app/account/detail/QLRDetailFilter.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/GroupListRecords.h"
#include "model/records/MaskSelections.h"
#include "model/records/SelectionMask.h"
#include "model/sets/QLRSelectionMaskSet.h"
#include "documents/group/QLRUserMasks.h"
#include "framework/foundation/core/CPException.h"

// Gives an empty string for a null set, id 0 or an id the set does not hold, so callers can pass
// the result on without testing first. Comparisons by name must therefore deal with the empty name
// themselves.
CPPString RecordName(CPResourceSet* set, std::int16_t id) {
    CPPString name;
    if (set != nullptr && id != 0 && set->Exists(id))
        set->GetName(id, name.GetPtr());
    return name;
}

// ---- Dates ----

void QLRDatesFilterAddOn::AppendDescription(CPPString& text) {
    Str255 date;
    CPPString range;
    // A first date of 0 means no start to print: the text is then the last date alone, otherwise
    // "first->last".
    if (mFirst != 0) {
        DateToShortPString(mFirst, date);
        range.Append(date);
        range.Append(CPPString::FromCString("->").GetPtr());
    }
    DateToShortPString(mLast, date);
    range.Append(date);
    qlr_detail_text::AppendPart(text, range.GetPtr());
}

// Tests the pointage date of the operation, both ends included.
bool QLRDatesFilterAddOn::InRange(const Operation& operation) const {
    const CPDate date = operation.GetPointageDate();
    return CompareCPDates(date, mFirst, false) >= 0 && CompareCPDates(date, mLast, false) <= 0;
}

bool QLRDatesFilterAddOn::AcceptOperation(QLRCompte&, std::uint32_t, const Operation& operation) {
    return InRange(operation);
}

// The operation's date decides for its split lines, so they pass or fail together under this
// criterion.
bool QLRDatesFilterAddOn::AcceptSplitLine(QLRCompte&, std::uint32_t, const Operation& operation, std::uint32_t,
                                          const SousOperation&) {
    return InRange(operation);
}

// ---- Selection ----

QLRSelectionFilterAddOn::QLRSelectionFilterAddOn(ConstStringPtr name, Handle selection, const CPDataEncoding& encoding)
    : mName(CPPString::FromPString(name)),
      mSelection(selection),
      mEncoding(encoding),
      mSplitLineCriterion(selection != nullptr && SelectionHasSplitLineCriterion(selection, encoding)) {}

// The add-on owns the handle given to its constructor; the caller must not dispose of it as well.
QLRSelectionFilterAddOn::~QLRSelectionFilterAddOn() {
    DisposeHandle(mSelection);
}

void QLRSelectionFilterAddOn::AppendDescription(CPPString& text) {
    qlr_detail_text::AppendPart(text, mName.GetPtr());
}

bool QLRSelectionFilterAddOn::AcceptOperation(QLRCompte& compte, std::uint32_t, const Operation& operation) {
    return EvaluateSelection(compte, operation, mSelection, mEncoding);
}

bool QLRSelectionFilterAddOn::AcceptSplitLine(QLRCompte& compte, std::uint32_t, const Operation& operation,
                                              std::uint32_t, const SousOperation& split) {
    // The split line is evaluated together with its operation, so the selection has both records
    // at hand.
    return EvaluateSelectionOnSplitLine(compte, operation, split, mSelection, mEncoding);
}

// ---- An account's category ----

QLRCompteCategorieFilterAddOn::QLRCompteCategorieFilterAddOn(QLRCompte& compte, std::int16_t categorie)
    : mCategories(compte.GetCategoriesSet()), mCategorie(categorie) {}

// The name is read from the account's set at each call, so none is kept here that a rename could
// make stale.
void QLRCompteCategorieFilterAddOn::AppendDescription(CPPString& text) {
    qlr_detail_text::AppendPart(text, RecordName(mCategories, mCategorie).GetPtr());
}

// Ids are compared directly because both belong to the same account. The cast matches the record's
// unsigned field: without it a negative id would be promoted to a negative int and could not equal
// the stored value, as -1 against 65535.
bool QLRCompteCategorieFilterAddOn::AcceptOperation(QLRCompte&, std::uint32_t, const Operation& operation) {
    return operation.categorie == static_cast<std::uint16_t>(mCategorie);
}

// The split line's own category counts, not that of its operation.
bool QLRCompteCategorieFilterAddOn::AcceptSplitLine(QLRCompte&, std::uint32_t, const Operation&, std::uint32_t,
                                                    const SousOperation& split) {
    return split.categorie == static_cast<std::uint16_t>(mCategorie);
}

// ---- A group's category ----

QLRUserCategorieFilterAddOn::QLRUserCategorieFilterAddOn(QLRUserPreferences& group, std::int16_t categorie)
    : mCategories(group.GetCategoriesSet()), mCategorie(categorie) {
    // The name is kept because Matches needs it for each operation or split line tested; listening
    // to the set lets it follow a rename.
    ReadName();
    if (mCategories != nullptr)
        mCategories->AddListener(this);
}

void QLRUserCategorieFilterAddOn::ReadName() {
    mName = RecordName(mCategories, mCategorie);
}

void QLRUserCategorieFilterAddOn::ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t, void*) {
    // Category 0 has no record and keeps its empty name, so there is nothing to read again.
    if (kind == FourCC("RSRC") && mCategorie != 0)
        ReadName();
}

void QLRUserCategorieFilterAddOn::AppendDescription(CPPString& text) {
    qlr_detail_text::AppendPart(text, mName.GetPtr());
}

// Compares by name, since an account and the group number their categories separately: id 12 in
// the account matches id 3 of the group when both bear the same name.
bool QLRUserCategorieFilterAddOn::Matches(QLRCompte& compte, std::uint16_t categorie) {
    // No category is a criterion of its own: 0 matches only 0, and is settled before any name is
    // looked up.
    if (categorie == 0)
        return mCategorie == 0;
    const CPPString name = RecordName(compte.GetCategoriesSet(), static_cast<std::int16_t>(categorie));
    // The test on mCategorie is needed because criterion 0 has an empty name, and so has an
    // account category missing from its set; without it the two would compare equal.
    return mCategorie != 0 && EqualPStrings(name.GetPtr(), mName.GetPtr(), false);
}

bool QLRUserCategorieFilterAddOn::AcceptOperation(QLRCompte& compte, std::uint32_t, const Operation& operation) {
    return Matches(compte, operation.categorie);
}

bool QLRUserCategorieFilterAddOn::AcceptSplitLine(QLRCompte& compte, std::uint32_t, const Operation&, std::uint32_t,
                                                  const SousOperation& split) {
    return Matches(compte, split.categorie);
}

// ---- The group's category of a name ----

QLRGroupCategoryNames::QLRGroupCategoryNames(CPResourceSet* categories) : mCategories(categories) {
    if (mCategories != nullptr)
        mCategories->AddListener(this);
}

// Returns the group's ids bearing this name. The reference points into mFound, which the next
// 'RSRC' message empties, so use it at once and do not keep it.
const std::vector<std::int16_t>& QLRGroupCategoryNames::Find(ConstStringPtr name) {
    static const std::vector<std::int16_t> kNone;
    // An empty name finds nothing, so an account category that has no readable name matches no
    // group category.
    if (mCategories == nullptr || name[0] == 0)
        return kNone;
    // A Pascal string holds its length in byte 0 and its text from byte 1. The key is the exact
    // bytes, so spellings that EqualPStrings takes as equal still get an entry each, with the same
    // ids.
    const std::string key(reinterpret_cast<const char*>(name + 1), name[0]);
    if (const auto known = mFound.find(key); known != mFound.end())
        return known->second;
    std::vector<std::int16_t> found;
    // Positions start at 1. The scan goes on after a match because several categories may share a
    // name, and callers want to try each of them.
    for (std::int32_t position = 1; position <= mCategories->CountResources(); ++position) {
        const std::int16_t id = mCategories->GetIDAt(position, true);
        Str255 other;
        mCategories->GetName(id, other);
        if (EqualPStrings(other, name, false))
            found.push_back(id);
    }
    // An empty result is stored too, so a name unknown to the group costs one scan and not one per
    // operation.
    return mFound.emplace(key, std::move(found)).first->second;
}

void QLRGroupCategoryNames::ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t, void*) {
    // The whole cache goes, since one added, renamed or removed category can change the ids of
    // more than one name, including names that had found nothing.
    if (kind == FourCC("RSRC"))
        mFound.clear();
}

// ---- A type of the group's categories ----

QLRUserTypeOfCategorieFilterAddOn::QLRUserTypeOfCategorieFilterAddOn(QLRUserPreferences& group, std::uint8_t type)
    : mCategories(group.GetCategoriesSet()), mType(type) {}

// The words for the type go in front of the text already there, not after it. Types outside the
// three cases leave the text as it was.
void QLRUserTypeOfCategorieFilterAddOn::AppendDescription(CPPString& text) {
    std::int16_t item = 0;
    switch (mType) {
    case Categorie::kExpense:
        item = 4;
        break;
    case Categorie::kIncome:
        item = 7;
        break;
    case Categorie::kSavings:
        item = 70;
        break;
    default:
        return;
    }
    CPPString words = CPPString::FromStringList(350, item);
    // With "A" already in the text, the result is the type's words, then ", A"; with no text it is
    // the words alone.
    if (text.Length() > 0) {
        words.Append(CPPString::FromCString(", ").GetPtr());
        words.Append(text.GetPtr());
    }
    text = words;
}

// Goes from the account's id to its name, then to the group's ids of that name, and accepts as
// soon as one of them has the type. The type comes from the group's record, not the account's.
bool QLRUserTypeOfCategorieFilterAddOn::Matches(QLRCompte& compte, std::uint16_t categorie) {
    if (categorie == 0)
        return false;
    const CPPString name = RecordName(compte.GetCategoriesSet(), static_cast<std::int16_t>(categorie));
    for (const std::int16_t id : mCategories.Find(name.GetPtr())) {
        Categorie record(Categorie::kExpense);
        // Type 0 takes any category whose name the group knows, without reading its record.
        // Otherwise SafeGet must succeed before the type is compared, so the kExpense that record
        // starts with cannot pass for a match.
        if (mType == 0 || (mCategories.GetCategories()->SafeGet(id, &record, sizeof record) && record.type == mType))
            return true;
    }
    return false;
}

bool QLRUserTypeOfCategorieFilterAddOn::AcceptOperation(QLRCompte& compte, std::uint32_t, const Operation& operation) {
    return Matches(compte, operation.categorie);
}

bool QLRUserTypeOfCategorieFilterAddOn::AcceptSplitLine(QLRCompte& compte, std::uint32_t, const Operation&,
                                                        std::uint32_t, const SousOperation& split) {
    return Matches(compte, split.categorie);
}

// ---- The account's categories of one type ----

QLRCompteTypeOfCategorieFilterAddOn::QLRCompteTypeOfCategorieFilterAddOn(QLRCompte& compte, std::uint8_t type)
    : mCategories(compte.GetCategoriesSet()), mType(type) {}

// Works on the account's own set, so the id is looked up directly and no names are compared.
bool QLRCompteTypeOfCategorieFilterAddOn::AcceptsCategorie(std::uint16_t categorie) {
    if (categorie == 0)
        return false;
    // Type 0 takes every category, also one the account no longer lists.
    if (mType == 0)
        return true;
    const auto id = static_cast<std::int16_t>(categorie);
    // From here a type is asked for, so a category without a record in the account is refused.
    if (mCategories == nullptr || !mCategories->Exists(id))
        return false;
    Categorie record(Categorie::kExpense);
    return mCategories->SafeGet(id, &record, sizeof record) && record.type == mType;
}

bool QLRCompteTypeOfCategorieFilterAddOn::AcceptOperation(QLRCompte&, std::uint32_t, const Operation& operation) {
    return AcceptsCategorie(operation.categorie);
}

bool QLRCompteTypeOfCategorieFilterAddOn::AcceptSplitLine(QLRCompte&, std::uint32_t, const Operation&, std::uint32_t,
                                                          const SousOperation& split) {
    return AcceptsCategorie(split.categorie);
}

// ---- A stored filter ----

QLRFiltreSelectionAddOn::QLRFiltreSelectionAddOn(CPResourceSet* filters, std::int16_t filtre, SelectionBuilder build,
                                                 void* owner)
    : mFilters(filters), mFiltre(filtre) {
    // The cast gives null for a null set as well as for one of another kind. Each early return in
    // this constructor skips the assignment of mSelection, which the accept methods test before
    // evaluating.
    auto* masks = dynamic_cast<CPResourceSet_T<QLRSelectionMask>*>(filters);
    if (masks == nullptr || filtre == 0 || !masks->Exists(filtre))
        return;
    QLRSelectionMask mask;
    qlr_mask_set::Owner keeper(mask);
    try {
        masks->Get(filtre, mask);
    } catch (const CPException&) {
        // A stored mask that does not read back: no selection, nothing passes.
        return;
    }
    // Built in a local and handed to the member only on success; when build fails, whatever it had
    // allocated is disposed of here.
    Handle selection = nullptr;
    if (!build(owner, mask, selection, mEncoding)) {
        DisposeHandleAndClear(selection);
        return;
    }
    mSelection = selection;
    // Worked out once from the finished selection. The selection itself is also built only here,
    // whereas the description reads the filter's name afresh at each call.
    mSplitLineCriterion = SelectionHasSplitLineCriterion(mSelection, mEncoding);
}

QLRFiltreSelectionAddOn::~QLRFiltreSelectionAddOn() {
    DisposeHandle(mSelection);
}

void QLRFiltreSelectionAddOn::AppendDescription(CPPString& text) {
    qlr_detail_text::AppendPart(text, RecordName(mFilters, mFiltre).GetPtr());
}

bool QLRFiltreSelectionAddOn::AcceptOperation(QLRCompte& compte, std::uint32_t, const Operation& operation) {
    // The null test comes first, so a filter that gave no selection refuses the operation instead
    // of evaluating nothing.
    return mSelection != nullptr && EvaluateSelection(compte, operation, mSelection, mEncoding);
}

bool QLRFiltreSelectionAddOn::AcceptSplitLine(QLRCompte& compte, std::uint32_t, const Operation& operation,
                                              std::uint32_t, const SousOperation& split) {
    return mSelection != nullptr && EvaluateSelectionOnSplitLine(compte, operation, split, mSelection, mEncoding);
}

QLRCompteFiltreFilterAddOn::QLRCompteFiltreFilterAddOn(QLRCompte& compte, std::int16_t filtre)
    : QLRFiltreSelectionAddOn(
          compte.GetFiltersSet(), filtre,
          [](void* owner, const QLRSelectionMask& mask, Handle& selection, const CPDataEncoding& encoding) {
              // The owner is the account passed as the last constructor argument below; the cast
              // holds only while those two agree. The mask is turned into a selection against this
              // account.
              return BuildSelectionFromCompteMask(mask, selection, encoding, *static_cast<QLRCompte*>(owner));
          },
          &compte) {}

QLRUserFiltresFilterAddOn::QLRUserFiltresFilterAddOn(QLRUserPreferences& group, std::int16_t filtre)
    : QLRFiltreSelectionAddOn(
          group.GetFiltersSet(), filtre,
          [](void* owner, const QLRSelectionMask& mask, Handle& selection, const CPDataEncoding& encoding) {
              // The same arrangement with the group as owner: the cast relies on the group being
              // passed as the last argument.
              return BuildSelectionFromMask(mask, selection, encoding, *static_cast<QLRUserPreferences*>(owner));
          },
          &group) {}

// ---- Budget lines and families ----

void QLRUserCategoryTreeAddOn::AppendDescription(CPPString& text) {
    qlr_detail_text::AppendPart(text, RecordName(mTree, mNode).GetPtr());
}

// Takes the account's category by name to the group's ids, then asks the tree for the parent of
// each. For node 5, a name with ids 3 and 8 under nodes 2 and 5 is accepted at the second id.
bool QLRUserCategoryTreeAddOn::Matches(QLRCompte& compte, std::uint16_t categorie) {
    if (categorie == 0 || mTree == nullptr)
        return false;
    const CPPString name = RecordName(compte.GetCategoriesSet(), static_cast<std::int16_t>(categorie));
    for (const std::int16_t id : mCategories.Find(name.GetPtr())) {
        std::int16_t node = 0;
        // Node 0 accepts any category that has a parent in the tree; one placed nowhere is refused
        // even then. The parent is compared only after the lookup has succeeded.
        if (mTree->GetSubItemParent(id, &node) && (mNode == 0 || node == mNode))
            return true;
    }
    return false;
}

bool QLRUserCategoryTreeAddOn::AcceptOperation(QLRCompte& compte, std::uint32_t, const Operation& operation) {
    return Matches(compte, operation.categorie);
}

bool QLRUserCategoryTreeAddOn::AcceptSplitLine(QLRCompte& compte, std::uint32_t, const Operation&, std::uint32_t,
                                               const SousOperation& split) {
    return Matches(compte, split.categorie);
}

// Budget lines and families share the matching above and differ only in the tree searched; the
// names are looked up in the group's categories for both.
QLRUserPosteAddOn::QLRUserPosteAddOn(QLRUserPreferences& group, std::int16_t poste)
    : QLRUserCategoryTreeAddOn(group.GetPostesSet(), group.GetCategoriesSet(), poste) {}

QLRUserFamilleAddOn::QLRUserFamilleAddOn(QLRUserPreferences& group, std::int16_t famille)
    : QLRUserCategoryTreeAddOn(group.GetFamiliesSet(), group.GetCategoriesSet(), famille) {}
