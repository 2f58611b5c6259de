/*
 * Puts together the filters behind the group's detail windows, each from two bases in one object:
 * an add-on that accepts or refuses operations and split lines, and a detail filter given the
 * accounts, status mask, side, amount basis and, for some, the months. The constructors join the
 * two with SetAddOn, then set the kind. The allocation add-on has its code here: it keeps the name
 * of the group's record, rereads it when the group's set broadcasts a change, and compares it with
 * the name found in the account's own set, since ids are not compared between sets.
 */
#include "app/group/analyses/QLRUserAnalysisDetailFilters.h"

#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/storage/sets/CPResourceSet.h"

namespace {

using namespace qlr_user_detail_kind;

// The group's professional accounts; every account of the group; those counted in the balance.
constexpr std::uint8_t kProComptes = 12;
constexpr std::uint8_t kEveryCompte = 1;
constexpr std::uint8_t kAffectationsComptes = 23;
// Status masks: 1 is the lowest bit alone, while 7 = 1 + 2 + 4 lets in that bit and the two above
// it.
constexpr std::uint16_t kPlannedOnly = 1;
constexpr std::uint16_t kEveryStatus = 7;
constexpr std::uint8_t kBothSides = 2;
constexpr std::uint8_t kWithVAT = 2;
constexpr std::int16_t kCategorieColumn = 8;
constexpr std::int16_t kDateColumn = 2;
constexpr std::int16_t kEncoursTitles = 627;
constexpr std::int16_t kDetailKindTitles = 376;
constexpr std::int16_t kKindTitleOffset = 21;

// The record's name in the set; empty for none.
CPPString NameIn(CPResourceSet* set, std::int16_t id) {
    CPPString name;
    // Id 0 means no record, so it is refused before the set is asked. A null set, id 0 and an id
    // the set lacks all give the same empty string, which a caller must rule out before comparing
    // names.
    if (set != nullptr && id != 0 && set->Exists(id))
        set->GetName(id, name.GetPtr());
    return name;
}

}  // namespace

// ---- Categories ----

QLRUserEncoursDetailFilter::QLRUserEncoursDetailFilter(QLRUserPreferences& group, std::uint8_t accountSetKind,
                                                       std::uint8_t type, std::int16_t titleItem)
    : QLRUserTypeOfCategorieFilterAddOn(group, type),
      QLRUserModuleDetailFilter(group, accountSetKind, false, true, kPlannedOnly, kBothSides, kWithVAT),
      mTitleItem(titleItem) {
    // The add-on is a base of this very object, so it lives exactly as long as the filter does.
    SetAddOn(this);
    SetKind(kEncours);
    SetShownColumn(kCategorieColumn);
    SetSortColumn(kDateColumn);
}

// The ^1 in the list item is replaced in place by the group's file name. Up to 255 characters are
// copied, so `text` must have the room of a full Str255.
void QLRUserEncoursDetailFilter::GetTitle(StringPtr text) {
    CPPString title = CPPString::FromStringList(kEncoursTitles, mTitleItem);
    Str255 name{};
    GetGroup().GetFileName(name);
    ReplaceParam(title.GetPtr(), 1, name);
    CopyPString(text, title.GetPtr(), 255);
}

// The last argument is the title's item in list 627, not a category type: income goes with item 3,
// expenses with 5 and savings with 7.
QLRUserEncoursRecettesDetailFilter::QLRUserEncoursRecettesDetailFilter(QLRUserPreferences& group,
                                                                       std::uint8_t accountSetKind)
    : QLRUserEncoursDetailFilter(group, accountSetKind, Categorie::kIncome, 3) {}

QLRUserEncoursDepensesDetailFilter::QLRUserEncoursDepensesDetailFilter(QLRUserPreferences& group,
                                                                       std::uint8_t accountSetKind)
    : QLRUserEncoursDetailFilter(group, accountSetKind, Categorie::kExpense, 5) {}

QLRUserEncoursEpargneDetailFilter::QLRUserEncoursEpargneDetailFilter(QLRUserPreferences& group,
                                                                     std::uint8_t accountSetKind)
    : QLRUserEncoursDetailFilter(group, accountSetKind, Categorie::kSavings, 7) {}

// The account set is fixed here, where the outstanding filters take theirs from the caller, and
// the mask is 7 rather than 1, so planned operations are only part of what is listed.
QLRUserCategorieDetailFilter::QLRUserCategorieDetailFilter(QLRUserPreferences& group, std::int16_t categorie)
    : QLRUserCategorieFilterAddOn(group, categorie),
      QLRUserModuleDetailFilter(group, kProComptes, false, true, kEveryStatus, kBothSides, kWithVAT) {
    SetAddOn(this);
    SetKind(kCategorie);
    SetSortColumn(kDateColumn);
}

QLRUserFamilleDetailFilter::QLRUserFamilleDetailFilter(QLRUserPreferences& group, bool vatApart,
                                                       std::uint16_t mask, std::uint8_t side, std::uint8_t basis,
                                                       std::int16_t famille)
    : QLRUserFamilleAddOn(group, famille),
      QLRUserModuleDetailFilter(group, kEveryCompte, vatApart, true, mask, side, basis) {
    SetAddOn(this);
    SetKind(kFamille);
}

// A kind's title is item kind + 21 of list 376. This one asks for 38 + 21 = 59, the category's
// title, although the filter's own kind is 44, which would give 65.
void QLRUserFamilleDetailFilter::GetKindTitle(StringPtr text) {
    // The kind titles stop before the families' kind: a family reads as categories.
    CopyPString(text, CPPString::FromStringList(kDetailKindTitles, kCategorie + kKindTitleOffset).GetPtr(), 255);
}

// ---- Allocation criterion ----

QLRUserAffectationFilterAddOn::QLRUserAffectationFilterAddOn(QLRUserPreferences& group, std::int16_t affectation)
    : mAffectations(group.GetAffectationsSet()), mAny(false), mIncludeUnallocated(false), mAffectation(affectation) {
    // Matching goes by name, so the name must be there from the start: the listener only rereads
    // it on later changes.
    ReadName();
    if (mAffectations != nullptr)
        mAffectations->AddListener(this);
}

// Only the argument's type tells this constructor from the other: a std::int16_t is one
// allocation's id, a bool asks for any allocation. mAffectation stays 0, which keeps both the
// listener and the description from using a name.
QLRUserAffectationFilterAddOn::QLRUserAffectationFilterAddOn(QLRUserPreferences& group, bool includeUnallocated)
    : mAffectations(group.GetAffectationsSet()), mAny(true), mIncludeUnallocated(includeUnallocated), mAffectation(0) {
    if (mAffectations != nullptr)
        mAffectations->AddListener(this);
}

void QLRUserAffectationFilterAddOn::ReadName() {
    mName = NameIn(mAffectations, mAffectation);
}

// The record number is not looked at: a change to any record of the set rereads the name,
// harmlessly when it is another's. After a removal NameIn finds nothing and mName becomes empty.
void QLRUserAffectationFilterAddOn::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t, void*) {
    if (kind == FourCC("RSRC") && mAffectation != 0 && &broadcaster == static_cast<CPBroadcaster*>(mAffectations))
        ReadName();
}

void QLRUserAffectationFilterAddOn::AppendDescription(CPPString& text) {
    if (mAffectation != 0)
        qlr_detail_text::AppendPart(text, mName.GetPtr());
}

bool QLRUserAffectationFilterAddOn::Matches(QLRCompte& compte, std::uint16_t affectation) {
    // No name is needed for any allocation: a nonzero id is enough, and id 0 passes only when
    // unallocated operations were asked for.
    if (mAny)
        return mIncludeUnallocated || affectation != 0;
    // A filter built on id 0 lists what has no allocation; one built on a real id refuses it.
    if (affectation == 0)
        return mAffectation == 0;
    // A group record removed leaves an empty name, which no account record bears.
    const CPPString name = NameIn(compte.GetAffectationsSet(), static_cast<std::int16_t>(affectation));
    // The id belongs to the account's set, so group allocation 4 named "École" matches account
    // allocation 9 named "ecole". Without the length test, a removed group record would match an
    // account id whose record is missing, both names being empty.
    return mName.Length() > 0 && EqualPStrings(name.GetPtr(), mName.GetPtr(), false);
}

bool QLRUserAffectationFilterAddOn::AcceptOperation(QLRCompte& compte, std::uint32_t, const Operation& operation) {
    return Matches(compte, operation.affectation);
}

// A split line is judged by its own allocation; that of the operation it belongs to is not
// consulted.
bool QLRUserAffectationFilterAddOn::AcceptSplitLine(QLRCompte& compte, std::uint32_t, const Operation&,
                                                    std::uint32_t, const SousOperation& split) {
    return Matches(compte, split.affectation);
}

// ---- Allocation filters ----

QLRUserAffectationDetailFilter::QLRUserAffectationDetailFilter(QLRUserPreferences& group, bool vatApart,
                                                               std::uint16_t mask, std::uint8_t side,
                                                               std::uint8_t basis, std::int16_t affectation)
    : QLRUserAffectationFilterAddOn(group, affectation),
      QLRUserModuleDetailFilter(group, kAffectationsComptes, vatApart, true, mask, side, basis) {
    SetAddOn(this);
    SetKind(kAffectations);
}

// Any allocation in one month. The base takes `basis` last, after the month and year, while this
// constructor takes it before them; these integers convert silently, so a swapped order would
// still compile.
QLRUserAffectationsMonthDetailFilter::QLRUserAffectationsMonthDetailFilter(
    QLRUserPreferences& group, bool vatApart, std::uint16_t mask, std::uint8_t side, std::uint8_t basis,
    bool includeUnallocated, std::uint16_t month, std::uint16_t year)
    : QLRUserAffectationFilterAddOn(group, includeUnallocated),
      QLRUserMonthDetailFilter(group, kAffectationsComptes, vatApart, true, mask, side, month, year, basis) {
    SetAddOn(this);
    SetKind(kAffectations);
}

QLRUserAffectationsMonthsDetailFilter::QLRUserAffectationsMonthsDetailFilter(
    QLRUserPreferences& group, bool vatApart, std::uint16_t mask, std::uint8_t side, std::uint8_t basis,
    bool includeUnallocated, std::uint16_t firstMonth, std::uint16_t firstYear, std::uint16_t lastMonth,
    std::uint16_t lastYear)
    : QLRUserAffectationFilterAddOn(group, includeUnallocated),
      QLRUserMonthsDetailFilter(group, kAffectationsComptes, vatApart, true, mask, side, firstMonth, firstYear,
                                lastMonth, lastYear, basis) {
    SetAddOn(this);
    SetKind(kAffectations);
}

// Passing the std::int16_t id on to the add-on selects matching by name; the two filters above
// pass a bool and so take any allocation.
QLRUserAffectationsAffectationMonthDetailFilter::QLRUserAffectationsAffectationMonthDetailFilter(
    QLRUserPreferences& group, bool vatApart, std::uint16_t mask, std::uint8_t side, std::uint8_t basis,
    std::int16_t affectation, std::uint16_t month, std::uint16_t year)
    : QLRUserAffectationFilterAddOn(group, affectation),
      QLRUserMonthDetailFilter(group, kAffectationsComptes, vatApart, true, mask, side, month, year, basis) {
    SetAddOn(this);
    SetKind(kAffectations);
}

QLRUserAffectationsAffectationMonthsDetailFilter::QLRUserAffectationsAffectationMonthsDetailFilter(
    QLRUserPreferences& group, bool vatApart, std::uint16_t mask, std::uint8_t side, std::uint8_t basis,
    std::int16_t affectation, std::uint16_t firstMonth, std::uint16_t firstYear, std::uint16_t lastMonth,
    std::uint16_t lastYear)
    : QLRUserAffectationFilterAddOn(group, affectation),
      QLRUserMonthsDetailFilter(group, kAffectationsComptes, vatApart, true, mask, side, firstMonth, firstYear,
                                lastMonth, lastYear, basis) {
    SetAddOn(this);
    SetKind(kAffectations);
}

// Id 0 is a valid request and lists the unallocated operations. The filter is created with new and
// the caller must pass it on or delete it.
QLRDetailFilter* NewUserAffectationDetail(QLRUserPreferences& group, std::int16_t affectation) {
    auto* filter = new QLRUserAffectationDetailFilter(group, false, kEveryStatus, kBothSides, kWithVAT, affectation);
    filter->SetShowBalance(true);
    return filter;
}
