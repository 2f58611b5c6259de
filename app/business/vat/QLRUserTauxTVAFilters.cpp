/*
 * Decides which operations and split lines belong to a VAT rate of the group, for the details
 * opened on that rate. The add-on puts each rate it is given through Matches, which knows three
 * cases: any rate, no rate, or one rate by name. That name is a copy in mName, taken at
 * construction and renewed when the group's set announces a change. The detail filters at the end
 * only forward their arguments to the template, which joins the add-on to a group filter that
 * takes the dates.
 */
#include "app/business/vat/QLRUserTauxTVAFilters.h"

#include "app/account/detail/QLRDetailFilter.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/storage/sets/CPResourceSet.h"

QLRUserTauxTVAFilterAddOn::QLRUserTauxTVAFilterAddOn(QLRUserPreferences& group, bool includeNone)
    : mSet(group.GetTauxTVASet()), mAll(true), mIncludeNone(includeNone), mId(0) {
    if (mSet != nullptr)
        mSet->AddListener(this);
}

QLRUserTauxTVAFilterAddOn::QLRUserTauxTVAFilterAddOn(QLRUserPreferences& group, std::int16_t id)
    : mSet(group.GetTauxTVASet()), mAll(false), mIncludeNone(false), mId(id) {
    // Read before any operation can be tested, since Matches compares with this copy and does not
    // look the group's rate up again.
    ReadName();
    if (mSet != nullptr)
        mSet->AddListener(this);
}

QLRUserTauxTVAFilterAddOn::~QLRUserTauxTVAFilterAddOn() = default;

void QLRUserTauxTVAFilterAddOn::ReadName() {
    mName = mId != 0 ? RecordName(mSet, mId) : CPPString();
}

void QLRUserTauxTVAFilterAddOn::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t, void*) {
    // Only the group's own set counts as the sender. With mId 0 there is no name to follow, so the
    // any-rate and no-rate filters ignore the message.
    if (kind == FourCC("RSRC") && mId != 0 && &broadcaster == static_cast<CPBroadcaster*>(mSet))
        ReadName();
}

void QLRUserTauxTVAFilterAddOn::AppendDescription(CPPString& text) {
    // Any rate and no rate both have mId 0 and add nothing to the text.
    if (mId != 0)
        qlr_detail_text::AppendPart(text, mName.GetPtr());
}

bool QLRUserTauxTVAFilterAddOn::Matches(QLRCompte& compte, std::uint16_t rate) {
    // No name is looked up here: rate 3 passes whatever it is called, rate 0 only with
    // includeNone.
    if (mAll)
        return mIncludeNone || rate != 0;
    if (rate == 0)
        return mId == 0;
    // By name: the account's ids are its own. A rate the account lacks reads as an empty name.
    const CPPString name = RecordName(compte.GetTauxTVASet(), static_cast<std::int16_t>(rate));
    // With mId 0 the group's name is empty too, so an operation whose rate 5 is missing from the
    // account passes as having no rate.
    return EqualPStrings(name.GetPtr(), mName.GetPtr(), false);
}

bool QLRUserTauxTVAFilterAddOn::AcceptOperation(QLRCompte& compte, std::uint32_t, const Operation& operation) {
    return Matches(compte, operation.tva);
}

bool QLRUserTauxTVAFilterAddOn::AcceptSplitLine(QLRCompte& compte, std::uint32_t, const Operation&, std::uint32_t,
                                                const SousOperation& split) {
    // The split line's own rate decides and the operation's is not consulted, so lines of one
    // operation can fall under different rates.
    return Matches(compte, split.tva);
}

// The type of the last argument picks the add-on's constructor: std::int16_t for one rate, bool
// for any rate. A plain int would convert to either and be ambiguous.
QLRUserTauxTVADetailFilter::QLRUserTauxTVADetailFilter(QLRUserPreferences& group, bool vatApart, std::uint16_t mask,
                                                       std::uint8_t side, std::uint8_t basis, std::int16_t id)
    : QLRUserTauxTVAFilter_T(group, vatApart, mask, side, basis, id) {}

QLRUserTauxTVAMonthDetailFilter::QLRUserTauxTVAMonthDetailFilter(QLRUserPreferences& group, bool vatApart,
                                                                 std::uint16_t mask, std::uint8_t side,
                                                                 std::uint8_t basis, bool includeNone,
                                                                 std::uint16_t month, std::uint16_t year)
    : QLRUserTauxTVAFilter_T(group, vatApart, mask, side, basis, includeNone, month, year) {}

// The template places the dates between side and basis, in the order given, such as 11, 2023, 2,
// 2024. All four are std::uint16_t, so swapped ones would still compile.
QLRUserTauxTVAMonthsDetailFilter::QLRUserTauxTVAMonthsDetailFilter(QLRUserPreferences& group, bool vatApart,
                                                                   std::uint16_t mask, std::uint8_t side,
                                                                   std::uint8_t basis, bool includeNone,
                                                                   std::uint16_t firstMonth, std::uint16_t firstYear,
                                                                   std::uint16_t lastMonth, std::uint16_t lastYear)
    : QLRUserTauxTVAFilter_T(group, vatApart, mask, side, basis, includeNone, firstMonth, firstYear, lastMonth,
                             lastYear) {}

QLRUserTauxTVATauxTVAMonthDetailFilter::QLRUserTauxTVATauxTVAMonthDetailFilter(
    QLRUserPreferences& group, bool vatApart, std::uint16_t mask, std::uint8_t side, std::uint8_t basis,
    std::int16_t id, std::uint16_t month, std::uint16_t year)
    : QLRUserTauxTVAFilter_T(group, vatApart, mask, side, basis, id, month, year) {}

QLRUserTauxTVATauxTVAMonthsDetailFilter::QLRUserTauxTVATauxTVAMonthsDetailFilter(
    QLRUserPreferences& group, bool vatApart, std::uint16_t mask, std::uint8_t side, std::uint8_t basis,
    std::int16_t id, std::uint16_t firstMonth, std::uint16_t firstYear, std::uint16_t lastMonth,
    std::uint16_t lastYear)
    : QLRUserTauxTVAFilter_T(group, vatApart, mask, side, basis, id, firstMonth, firstYear, lastMonth, lastYear) {}
