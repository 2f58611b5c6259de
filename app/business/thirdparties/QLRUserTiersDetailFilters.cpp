/*
 * Selects the operations behind third-party figures by joining two parts in one object: a detail
 * filter that handles accounts, months, statuses and amounts, and an add-on that tests the third
 * party. Each combined class inherits both and hands itself to its detail filter through SetAddOn.
 * The add-on takes the third party's id from an operation or split line, looks up its name in that
 * account's own list and compares it with the group's names. The report classes then replace the
 * kind of detail and set description, sorting and columns, so their calls must follow the base
 * constructors.
 */
#include "app/business/thirdparties/QLRUserTiersDetailFilters.h"

#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/storage/sets/CPResourceSet.h"

namespace {

using namespace qlr_tiers_detail;

constexpr std::int16_t kReportTexts = 628;

// The report's text of list 628: ^1 the group's name, ^2 (when there is one) the third party's.
void ReportDescription(QLRUserPreferences& group, std::int16_t item, const CPPString* tiersName, StringPtr text) {
    // The parameters are replaced inside this local string, then the result is copied out. The
    // caller's buffer needs the room of a Str255. Without a third party's name, ^2 is left
    // untouched.
    CPPString words = CPPString::FromStringList(kReportTexts, item);
    Str255 name{};
    group.GetFileName(name);
    ReplaceParam(words.GetPtr(), 1, name);
    if (tiersName != nullptr)
        ReplaceParam(words.GetPtr(), 2, tiersName->GetPtr());
    CopyPString(text, words.GetPtr(), 255);
}

// Settings shared by the single third party reports. The basis with VAT already includes the VAT
// part, so it is not set apart as well.
QLRTiersDetailOptions ReportOptions(std::uint8_t moduleNumber, std::uint16_t mask, bool splitLines) {
    QLRTiersDetailOptions options;
    options.moduleNumber = moduleNumber;
    options.vatApart = false;
    options.splitLines = splitLines;
    options.mask = mask;
    options.side = kBothSides;
    options.basis = kWithVAT;
    return options;
}

}  // namespace

// ---- One third party ----

QLRUserTiersFilterAddOn::QLRUserTiersFilterAddOn(QLRUserPreferences& group, std::int16_t tiers)
    : mSet(group.GetTiersSet()), mTiers(tiers), mName(RecordName(mSet, tiers)) {
    // The name was read through mSet in the initialiser list, so mSet must stay declared before
    // mName.
    if (mSet != nullptr)
        mSet->AddListener(this);
}

QLRUserTiersFilterAddOn::~QLRUserTiersFilterAddOn() {
    // Done while mName still exists, so that no message from the set can reach a half-destroyed
    // filter.
    StopListening();
}

void QLRUserTiersFilterAddOn::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t, void*) {
    // The message's number is ignored: any resource message from the group's set makes the name be
    // read again, so a rename from "Baker" to "Bakery" is followed. A null mSet never equals the
    // broadcaster's address.
    if (kind == cp_rsrc_message::kKind && mTiers != 0 && &broadcaster == static_cast<CPBroadcaster*>(mSet))
        mName = RecordName(mSet, mTiers);
}

void QLRUserTiersFilterAddOn::AppendDescription(CPPString& text) {
    if (mTiers != 0)
        qlr_detail_text::AppendPart(text, mName.GetPtr());
}

// `tiers` is an id in the account's list and mTiers one in the group's, so the numbers are never
// compared. Account id 4 named "bakery" matches group id 9 named "Bakery". Id 0 is refused before
// the test for any third party; with mTiers at 0, any other id passes without a name look-up.
bool QLRUserTiersFilterAddOn::Matches(QLRCompte& compte, std::uint16_t tiers) const {
    if (tiers == 0)
        return false;
    if (mTiers == 0)
        return true;
    // An account without the entry, or a group record gone, leaves an empty name: no match.
    const CPPString name = RecordName(compte.GetTiersSet(), static_cast<std::int16_t>(tiers));
    // Without the length tests, two missing records would give two empty names, which compare
    // equal.
    return name.Length() > 0 && mName.Length() > 0 && EqualPStrings(name.GetPtr(), mName.GetPtr(), false);
}

bool QLRUserTiersFilterAddOn::AcceptOperation(QLRCompte& compte, std::uint32_t, const Operation& operation) {
    return Matches(compte, operation.tiers);
}

// The split line's own third party is tested, not the operation's, so lines of one operation can
// pass or fail separately.
bool QLRUserTiersFilterAddOn::AcceptSplitLine(QLRCompte& compte, std::uint32_t, const Operation&, std::uint32_t,
                                              const SousOperation& split) {
    return Matches(compte, split.tiers);
}

// ---- A kind of third parties ----

QLRUserTypeOfTiersFilterAddOn::QLRUserTypeOfTiersFilterAddOn(QLRUserPreferences& group, std::uint8_t kind)
    : mKind(kind),
      mSubSet(kind == qlr_tiers_kind::kAll ? nullptr : std::make_unique<QLRUserSubTiersResourceSet>(group, kind)),
      mNames(mSubSet != nullptr ? static_cast<CPResourceSet*>(mSubSet.get()) : group.GetTiersSet()) {}

// Despite the name, the kind goes in front: "March" becomes "Clients, March" if the kind's name is
// "Clients", and an empty text becomes "Clients" alone.
void QLRUserTypeOfTiersFilterAddOn::AppendDescription(CPPString& text) {
    CPPString words = TiersKindName(mKind, true);
    if (words.Length() == 0)
        return;
    if (text.Length() > 0) {
        words.Append(CPPString::FromCString(", ").GetPtr());
        words.Append(text.GetPtr());
    }
    text = words;
}

// mNames points to the kind's own sub-set, owned by mSubSet, or to the group's whole set for kAll;
// it can be null in the latter case, and then nothing passes. An id without a name in the account
// is refused too, even for kAll, unlike the single third party filter with id 0.
bool QLRUserTypeOfTiersFilterAddOn::Matches(QLRCompte& compte, std::uint16_t tiers) {
    if (tiers == 0 || mNames == nullptr)
        return false;
    const CPPString name = RecordName(compte.GetTiersSet(), static_cast<std::int16_t>(tiers));
    return name.Length() > 0 && mNames->ExistsNamed(name.GetPtr());
}

bool QLRUserTypeOfTiersFilterAddOn::AcceptOperation(QLRCompte& compte, std::uint32_t, const Operation& operation) {
    return Matches(compte, operation.tiers);
}

// As with a single third party, the split line's third party decides, whatever the operation
// itself carries.
bool QLRUserTypeOfTiersFilterAddOn::AcceptSplitLine(QLRCompte& compte, std::uint32_t, const Operation&,
                                                    std::uint32_t, const SousOperation& split) {
    return Matches(compte, split.tiers);
}

// ---- Months ----

QLRUserTiersMonthDetailFilter::QLRUserTiersMonthDetailFilter(QLRUserPreferences& group,
                                                             const QLRTiersDetailOptions& options,
                                                             std::uint16_t month, std::uint16_t year)
    : QLRUserMonthDetailFilter(group, options.moduleNumber, options.vatApart, options.splitLines, options.mask,
                               options.side, month, year, options.basis) {
    // Set after the month filter's constructor so that this kind is the one that stays. The
    // combined month filters derived from this class rely on it and set no kind themselves.
    SetKind(kTiers);
}

QLRUserTiersMonthsDetailFilter::QLRUserTiersMonthsDetailFilter(QLRUserPreferences& group,
                                                               const QLRTiersDetailOptions& options,
                                                               std::uint16_t firstMonth, std::uint16_t firstYear,
                                                               std::uint16_t lastMonth, std::uint16_t lastYear)
    : QLRUserMonthsDetailFilter(group, options.moduleNumber, options.vatApart, options.splitLines, options.mask,
                                options.side, firstMonth, firstYear, lastMonth, lastYear, options.basis) {
    // Same rule as for a single month. Each end of the range carries its own year, so it can run
    // from November of one year to February of the next.
    SetKind(kTiers);
}

QLRUserTiersTiersDetailFilter::QLRUserTiersTiersDetailFilter(QLRUserPreferences& group,
                                                             const QLRTiersDetailOptions& options, std::int16_t tiers)
    : QLRUserTiersFilterAddOn(group, tiers),
      QLRUserModuleDetailFilter(group, options.moduleNumber, options.vatApart, options.splitLines, options.mask,
                                options.side, options.basis) {
    // The object is its own add-on, so the add-on must not be deleted separately. The add-on is
    // the first base: it is complete before the detail filter is built and is destroyed after it.
    SetAddOn(this);
    SetKind(kTiers);
}

QLRUserTiersTiersMonthDetailFilter::QLRUserTiersTiersMonthDetailFilter(QLRUserPreferences& group,
                                                                       const QLRTiersDetailOptions& options,
                                                                       std::int16_t tiers, std::uint16_t month,
                                                                       std::uint16_t year)
    : QLRUserTiersFilterAddOn(group, tiers), QLRUserTiersMonthDetailFilter(group, options, month, year) {
    // Just the criterion is left to attach; the month base has already set the kind of detail.
    SetAddOn(this);
}

QLRUserTiersTiersMonthsDetailFilter::QLRUserTiersTiersMonthsDetailFilter(
    QLRUserPreferences& group, const QLRTiersDetailOptions& options, std::int16_t tiers, std::uint16_t firstMonth,
    std::uint16_t firstYear, std::uint16_t lastMonth, std::uint16_t lastYear)
    : QLRUserTiersFilterAddOn(group, tiers),
      QLRUserTiersMonthsDetailFilter(group, options, firstMonth, firstYear, lastMonth, lastYear) {
    SetAddOn(this);
}

QLRUserTiersAllTiersMonthDetailFilter::QLRUserTiersAllTiersMonthDetailFilter(QLRUserPreferences& group,
                                                                             const QLRTiersDetailOptions& options,
                                                                             std::uint8_t kind, std::uint16_t month,
                                                                             std::uint16_t year)
    : QLRUserTypeOfTiersFilterAddOn(group, kind), QLRUserTiersMonthDetailFilter(group, options, month, year) {
    // Here the criterion is the kind's set of names, so one filter covers all its third parties
    // for the month without listing their ids.
    SetAddOn(this);
}

QLRUserTiersAllTiersMonthsDetailFilter::QLRUserTiersAllTiersMonthsDetailFilter(
    QLRUserPreferences& group, const QLRTiersDetailOptions& options, std::uint8_t kind, std::uint16_t firstMonth,
    std::uint16_t firstYear, std::uint16_t lastMonth, std::uint16_t lastYear)
    : QLRUserTypeOfTiersFilterAddOn(group, kind),
      QLRUserTiersMonthsDetailFilter(group, options, firstMonth, firstYear, lastMonth, lastYear) {
    // The range version serves a period's figure for the whole kind, with the same attachment of
    // the object to itself.
    SetAddOn(this);
}

// ---- Reports ----

QLRUserTiersReportDetailFilter::QLRUserTiersReportDetailFilter(QLRUserPreferences& group, std::uint8_t moduleNumber,
                                                               std::int16_t tiers, bool splitLines, std::int16_t kind,
                                                               std::int16_t descriptionItem)
    : QLRUserTiersTiersDetailFilter(group, ReportOptions(moduleNumber, kAllStatuses, splitLines), tiers),
      mDescriptionItem(descriptionItem) {
    // Replaces kTiers, which the base constructor has just set, so it has to stay in the body.
    SetKind(kind);
    SetSortColumn(kDateColumn);
}

// The name is taken at each call from the add-on, which follows the group's record; a renamed
// third party therefore shows its new name, and a deleted one an empty name.
void QLRUserTiersReportDetailFilter::GetDescription(StringPtr text) {
    ReportDescription(GetGroup(), mDescriptionItem, &GetTiersName(), text);
}

// Split lines are fixed to true here, while the client and supplier accounts leave that choice to
// the caller. The third party column is not hidden either.
QLRUserCompteCourantDetailFilter::QLRUserCompteCourantDetailFilter(QLRUserPreferences& group,
                                                                   std::uint8_t moduleNumber, std::int16_t tiers)
    : QLRUserTiersReportDetailFilter(group, moduleNumber, tiers, true, kCompteCourant, 2) {}

QLRUserCompteClientDetailFilter::QLRUserCompteClientDetailFilter(QLRUserPreferences& group,
                                                                 std::uint8_t moduleNumber, std::int16_t tiers,
                                                                 bool splitLines)
    : QLRUserTiersReportDetailFilter(group, moduleNumber, tiers, splitLines, kCompteClient, 4) {
    // The account covers a single third party, so the column would repeat the same name on each
    // row.
    SetHiddenColumn(kTiersColumn);
}

QLRUserCompteFournisseurDetailFilter::QLRUserCompteFournisseurDetailFilter(QLRUserPreferences& group,
                                                                           std::uint8_t moduleNumber,
                                                                           std::int16_t tiers, bool splitLines)
    : QLRUserTiersReportDetailFilter(group, moduleNumber, tiers, splitLines, kCompteFournisseur, 7) {
    // Differs from the client's account in its kind of detail and its text, item 7 instead of 4.
    SetHiddenColumn(kTiersColumn);
}

// `closing` decides two settings at once. False gives mask 1 and whole operations, so a committed
// one (status 2) is left out; true gives mask 7, which is 1 + 2 + 4, and tests split lines. The
// side and the basis stay the same in both cases. Any kind other than kClient gets the suppliers'
// text and kind of detail.
QLRUserEncoursTiersDetailFilter::QLRUserEncoursTiersDetailFilter(QLRUserPreferences& group,
                                                                 std::uint8_t moduleNumber, std::uint8_t tiersKind,
                                                                 bool closing)
    : QLRUserTypeOfTiersFilterAddOn(group, tiersKind),
      QLRUserModuleDetailFilter(group, moduleNumber, false, closing, closing ? kAllStatuses : kPlanned, kBothSides,
                                kWithVAT),
      mDescriptionItem(tiersKind == qlr_tiers_kind::kClient ? 5 : 8) {
    SetAddOn(this);
    SetKind(tiersKind == qlr_tiers_kind::kClient ? kEncoursClients : kEncoursFournisseurs);
    SetShownColumn(kTiersColumn);
    SetSortColumn(kDateColumn);
}

void QLRUserEncoursTiersDetailFilter::GetDescription(StringPtr text) {
    // A whole kind has no single name to insert, hence the null; the group's name is the one
    // parameter filled in.
    ReportDescription(GetGroup(), mDescriptionItem, nullptr, text);
}

QLRUserEncoursClientsDetailFilter::QLRUserEncoursClientsDetailFilter(QLRUserPreferences& group,
                                                                     std::uint8_t moduleNumber)
    : QLRUserEncoursTiersDetailFilter(group, moduleNumber, qlr_tiers_kind::kClient, false) {}

// Shares its kind of detail and text item 5 with the filter above, so the two look alike by title
// and differ in the operations they take.
QLRUserEncoursClientsClotureDetailFilter::QLRUserEncoursClientsClotureDetailFilter(QLRUserPreferences& group,
                                                                                   std::uint8_t moduleNumber)
    : QLRUserEncoursTiersDetailFilter(group, moduleNumber, qlr_tiers_kind::kClient, true) {}

QLRUserEncoursFournisseursDetailFilter::QLRUserEncoursFournisseursDetailFilter(QLRUserPreferences& group,
                                                                               std::uint8_t moduleNumber)
    : QLRUserEncoursTiersDetailFilter(group, moduleNumber, qlr_tiers_kind::kFournisseur, false) {}

// The suppliers' pair works the same way, both with text item 8.
QLRUserEncoursFournisseursClotureDetailFilter::QLRUserEncoursFournisseursClotureDetailFilter(
    QLRUserPreferences& group, std::uint8_t moduleNumber)
    : QLRUserEncoursTiersDetailFilter(group, moduleNumber, qlr_tiers_kind::kFournisseur, true) {}

// There is no month limit, and an id of 0 would take every operation that has a third party. The
// filter is made with new and not kept here, so it is up to the caller to dispose of it.
QLRDetailFilter* NewUserTiersDetail(QLRUserPreferences& group, std::int16_t tiers) {
    QLRTiersDetailOptions options = ReportOptions(kReportsModule, kAllStatuses, true);
    auto* filter = new QLRUserTiersTiersDetailFilter(group, options, tiers);
    // The constructors above do not ask for the running balance, so it is turned on for this list
    // alone.
    filter->SetShowBalance(true);
    return filter;
}
