/*
 * Decides which operations and split lines stand behind a figure of the VAT statement. Each test
 * asks the base module filter first, then reads the part's rate from the account, then checks a
 * date against the period and the rate against the line. Ordinary lines share AcceptPart, which
 * picks the VAT date; payments replace that step with a test on attribution month and date. A
 * split line brings its own rate but takes its dates and status from the parent operation.
 */
#include "app/business/vat/QLRUserTVADetailFilters.h"

#include "documents/account/QLRCompte.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/sets/CPResourceSet.h"

namespace {

constexpr std::uint8_t kModule = 13;
constexpr std::uint16_t kEveryStatus = 7;
constexpr std::uint8_t kBothSides = 2;
constexpr std::uint8_t kReconciled = 2;

}  // namespace

bool QLRTVARateTest::Accepts(const TauxTVA& rate) const {
    // The range test comes first because the mask has 16 bits and a larger affectation has none.
    // With kDed the mask is 16 + 32 = 48: affectation 5 gives 32 and passes, affectation 1 gives 2
    // and is refused.
    if (rate.affectation > 15 || (affectations & (1u << rate.affectation)) == 0)
        return false;
    if (typeOfTaux != 0 && rate.typeOfTaux != typeOfTaux)
        return false;
    // Both flags are reduced to zero or non-zero, so a rate flag of any non-zero value matches 1.
    return immobilisation < 0 || (rate.immobilisation != 0) == (immobilisation != 0);
}

// The period is held by value, so the filter keeps the item as it was when the detail was opened.
QLRUserTVADetailFilter::QLRUserTVADetailFilter(QLRUserPreferences& group, const QLRCalculTVAItem& item,
                                               std::uint8_t basis, bool previsionnel)
    : QLRUserModuleDetailFilter(group, kModule, true, true, kEveryStatus, kBothSides, basis),
      mItem(item),
      mPrevisionnel(previsionnel) {
    SetKind(kKind);
}

void QLRUserTVADetailFilter::GetDescription(StringPtr text) {
    mItem.GetTitle(text);
}

bool QLRUserTVADetailFilter::AcceptTauxTVA(const TauxTVA&) {
    return true;
}

bool QLRUserTVADetailFilter::ReadTauxTVA(QLRCompte& compte, std::uint16_t id, TauxTVA& rate) {
    CPResourceSet* rates = compte.GetTauxTVASet();
    // The rate may be read only after a true result; callers chain on it with && for that reason.
    return id != 0 && rates != nullptr && rates->SafeGet(static_cast<std::int16_t>(id), &rate, sizeof rate);
}

bool QLRUserTVADetailFilter::InModule(QLRCompte& compte, std::uint32_t id, const Operation& operation) {
    // The call must stay qualified: a plain AcceptOperation would dispatch to the override, which
    // calls InModule again without end.
    return QLRUserModuleDetailFilter::AcceptOperation(compte, id, operation);
}

bool QLRUserTVADetailFilter::InModule(QLRCompte& compte, std::uint32_t id, const Operation& operation,
                                      std::uint32_t splitId, const SousOperation& split) {
    return QLRUserModuleDetailFilter::AcceptSplitLine(compte, id, operation, splitId, split);
}

// Picks the VAT date. A kVersements rate uses the operation's own date whatever the status; other
// rates use the pointage date and need a reconciled operation, unless forecasts are included.
bool QLRUserTVADetailFilter::AcceptPart(const Operation& parent, const TauxTVA& rate) {
    CPDate date = parent.date;
    if (rate.affectation != qlr_tva_affectation::kVersements) {
        date = parent.GetPointageDate();
        if (parent.status != kReconciled) {
            if (!mPrevisionnel)
                return false;
            const CPDate today = GetCurrentCPDate();
            // An unreconciled part cannot count in the past: with today at 20 March, a pointage
            // date of 5 March becomes 20 March, while 2 April stays.
            date = date > today ? date : today;
        }
    }
    return date != 0 && mItem.ContainsDate(date) && AcceptTauxTVA(rate);
}

bool QLRUserTVADetailFilter::Accept(QLRCompte& compte, std::uint16_t rateId, const Operation& parent) {
    TauxTVA rate;
    return ReadTauxTVA(compte, rateId, rate) && AcceptPart(parent, rate);
}

bool QLRUserTVADetailFilter::AcceptOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation) {
    return InModule(compte, id, operation) && Accept(compte, operation.tva, operation);
}

bool QLRUserTVADetailFilter::AcceptOperationVAT(QLRCompte& compte, std::uint32_t id, const Operation& operation) {
    // Goes through the virtual AcceptOperation, so a subclass that overrides only that one changes
    // the answer for the VAT too.
    return AcceptOperation(compte, id, operation);
}

bool QLRUserTVADetailFilter::AcceptSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation,
                                             std::uint32_t splitId, const SousOperation& split) {
    // Lines of one operation can differ: one whose rate feeds the line is listed while its
    // neighbour is not.
    return InModule(compte, id, operation, splitId, split) && Accept(compte, split.tva, operation);
}

bool QLRUserTVADetailFilter::AcceptSplitLineVAT(QLRCompte& compte, std::uint32_t id, const Operation& operation,
                                                std::uint32_t splitId, const SousOperation& split) {
    return AcceptSplitLine(compte, id, operation, splitId, split);
}

// ---- Payments ----

bool QLRUserTVAReverseeDetailFilter::AcceptPayment(QLRCompte& compte, std::uint16_t rateId, std::uint16_t mois,
                                                   CPDate date) {
    TauxTVA rate;
    // Neither status nor pointage date is looked at here. The period test precedes the rate
    // lookup, so payments of other periods never reach the account's set.
    return rateId != 0 && GetItem().ContainsPayment(mois, date) && ReadTauxTVA(compte, rateId, rate) &&
           AcceptTauxTVA(rate);
}

bool QLRUserTVAReverseeDetailFilter::AcceptOperation(QLRCompte& compte, std::uint32_t id,
                                                     const Operation& operation) {
    return InModule(compte, id, operation) && AcceptPayment(compte, operation.tva, operation.mois, operation.date);
}

bool QLRUserTVAReverseeDetailFilter::AcceptSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation,
                                                     std::uint32_t splitId, const SousOperation& split) {
    // The rate is the split's own, but a split is paid with its parent, so month and date are the
    // operation's.
    return InModule(compte, id, operation, splitId, split) &&
           AcceptPayment(compte, split.tva, operation.mois, operation.date);
}
