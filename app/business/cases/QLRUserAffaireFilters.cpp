/*
 * Decides which operations and split lines lie behind a business case's figure. The add-on holds
 * the test: it looks up the name that an operation's own account gives to its case number and
 * compares it with the name read from the group's set. Each combined filter inherits both this
 * add-on and a group filter by module, month or range of months, and hands itself to the latter as
 * its add-on. The add-on comes first among the bases, so it is fully built before the group
 * filter's constructor runs.
 */
#include "app/business/cases/QLRUserAffaireFilters.h"

#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/storage/sets/CPResourceSet.h"

using namespace qlr_affaire_detail;

// The type of the second argument picks the constructor: a std::int16_t means one case, a bool
// means any case, so callers must keep these types exact. RecordName reads mSet, which works
// because mSet is declared before mName and so is initialised first.
QLRUserAffaireFilterAddOn::QLRUserAffaireFilterAddOn(QLRUserPreferences& group, std::int16_t affaire)
    : mSet(group.GetAffairesSet()), mAny(false), mIncludeNone(false), mAffaire(affaire),
      mName(RecordName(mSet, affaire)) {
    if (mSet != nullptr)
        mSet->AddListener(this);
}

// The name stays empty here, since Matches returns before any name is compared when mAny is set.
QLRUserAffaireFilterAddOn::QLRUserAffaireFilterAddOn(QLRUserPreferences& group, bool includeNone)
    : mSet(group.GetAffairesSet()), mAny(true), mIncludeNone(includeNone), mAffaire(0) {
    if (mSet != nullptr)
        mSet->AddListener(this);
}

QLRUserAffaireFilterAddOn::~QLRUserAffaireFilterAddOn() {
    // Ends the listening begun in the constructor, so that the set is not left with a listener
    // that no longer exists.
    StopListening();
}

// The number of the changed record is not looked at: any resource message from the group's set
// makes the single name be read again.
void QLRUserAffaireFilterAddOn::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t, void*) {
    // A rename or a removal of the case in the group: its name is read again (empty once gone).
    if (kind == cp_rsrc_message::kKind && !mAny && mAffaire != 0 &&
        &broadcaster == static_cast<CPBroadcaster*>(mSet))
        mName = RecordName(mSet, mAffaire);
}

void QLRUserAffaireFilterAddOn::AppendDescription(CPPString& text) {
    // Id 0 adds no text either, as there is no record to name.
    if (!mAny && mAffaire != 0)
        qlr_detail_text::AppendPart(text, mName.GetPtr());
}

// The number received belongs to the account, while mAffaire belongs to the group, so the two are
// never compared directly. If the group's case 3 is "Salon" and the account keeps "Salon" as 8, an
// operation carrying 8 matches; one carrying 3 is judged by the name of the account's own record
// 3.
bool QLRUserAffaireFilterAddOn::Matches(QLRCompte& compte, std::uint16_t affaire) const {
    if (mAny)
        return mIncludeNone || affaire != 0;
    // Zero means no case in both numberings, so it needs no name: only a filter made for id 0
    // takes it.
    if (affaire == 0)
        return mAffaire == 0;
    const CPPString name = RecordName(compte.GetAffairesSet(), static_cast<std::int16_t>(affaire));
    // The length test matters once the group's record is gone: without it, an empty mName would
    // equal the empty name of an account number that has no record.
    return mAffaire != 0 && mName.Length() > 0 && EqualPStrings(name.GetPtr(), mName.GetPtr(), false);
}

bool QLRUserAffaireFilterAddOn::AcceptOperation(QLRCompte& compte, std::uint32_t, const Operation& operation) {
    return Matches(compte, operation.affaire);
}

bool QLRUserAffaireFilterAddOn::AcceptSplitLine(QLRCompte& compte, std::uint32_t, const Operation&, std::uint32_t,
                                                const SousOperation& split) {
    // The split line's own case counts, not that of the operation holding it, so lines of one
    // operation can be accepted and refused separately.
    return Matches(compte, split.affaire);
}

// ---- Combined filters: the add-on first, then the group filter over the business cases' accounts ----

QLRUserAffaireDetailFilter::QLRUserAffaireDetailFilter(QLRUserPreferences& group,
                                                       const QLRAffaireDetailOptions& options, std::int16_t affaire)
    : QLRUserAffaireFilterAddOn(group, affaire),
      QLRUserModuleDetailFilter(group, kAffairesModule, options.vatApart, true, options.mask, options.side,
                                options.basis) {
    // The object is its own add-on: the group filter calls back into the AcceptOperation and
    // AcceptSplitLine it inherits from the other base.
    SetAddOn(this);
    SetKind(kAffairesKind);
}

QLRUserAffairesMonthDetailFilter::QLRUserAffairesMonthDetailFilter(QLRUserPreferences& group,
                                                                   const QLRAffaireDetailOptions& options,
                                                                   bool includeNone, std::uint16_t month,
                                                                   std::uint16_t year)
    : QLRUserAffaireFilterAddOn(group, includeNone),
      QLRUserMonthDetailFilter(group, kAffairesModule, options.vatApart, true, options.mask, options.side, month,
                               year, options.basis) {
    SetAddOn(this);
    SetKind(kAffairesKind);
}

QLRUserAffairesMonthsDetailFilter::QLRUserAffairesMonthsDetailFilter(
    QLRUserPreferences& group, const QLRAffaireDetailOptions& options, bool includeNone, std::uint16_t firstMonth,
    std::uint16_t firstYear, std::uint16_t lastMonth, std::uint16_t lastYear)
    : QLRUserAffaireFilterAddOn(group, includeNone),
      QLRUserMonthsDetailFilter(group, kAffairesModule, options.vatApart, true, options.mask, options.side, firstMonth,
                                firstYear, lastMonth, lastYear, options.basis) {
    SetAddOn(this);
    SetKind(kAffairesKind);
}

QLRUserAffairesAffaireMonthDetailFilter::QLRUserAffairesAffaireMonthDetailFilter(
    QLRUserPreferences& group, const QLRAffaireDetailOptions& options, std::int16_t affaire, std::uint16_t month,
    std::uint16_t year)
    : QLRUserAffaireFilterAddOn(group, affaire),
      QLRUserMonthDetailFilter(group, kAffairesModule, options.vatApart, true, options.mask, options.side, month,
                               year, options.basis) {
    SetAddOn(this);
    SetKind(kAffairesKind);
}

QLRUserAffairesAffaireMonthsDetailFilter::QLRUserAffairesAffaireMonthsDetailFilter(
    QLRUserPreferences& group, const QLRAffaireDetailOptions& options, std::int16_t affaire, std::uint16_t firstMonth,
    std::uint16_t firstYear, std::uint16_t lastMonth, std::uint16_t lastYear)
    : QLRUserAffaireFilterAddOn(group, affaire),
      QLRUserMonthsDetailFilter(group, kAffairesModule, options.vatApart, true, options.mask, options.side, firstMonth,
                                firstYear, lastMonth, lastYear, options.basis) {
    SetAddOn(this);
    SetKind(kAffairesKind);
}

QLRDetailFilter* NewUserAffaireDetail(QLRUserPreferences& group, std::int16_t affaire) {
    // The default options apply: mask 7 is 1 + 2 + 4, hence the three statuses together. The
    // filter is allocated here and passes to the caller.
    auto* filter = new QLRUserAffaireDetailFilter(group, QLRAffaireDetailOptions{}, affaire);
    filter->SetShowBalance(true);
    return filter;
}
