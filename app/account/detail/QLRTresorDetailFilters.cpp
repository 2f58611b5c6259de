/*
 * Lists the operations of a date range, for one account or for a group, and adds the accounts'
 * report amounts as balance lines when the range has no first date. A first date of 0 means an
 * open start, and both the filling and the message handling test it, so that balance lines are
 * replaced only where they were listed. Operations are left to the sum filters these classes
 * derive from, as are messages other than the report changes handled here. The group's filter also
 * converts the report amounts from the account.
 */
#include "app/account/detail/QLRTresorDetailFilters.h"

#include "documents/account/QLRCompte.h"
#include "documents/account/QLRCompteMessages.h"

namespace {

constexpr std::int16_t kKindTresor = 7;

// Shared by the account's and the group's filter: the balance name for the mask comes first, then
// the wording of the dates.
void DescribeTresor(QLRDatesFilterAddOn& dates, std::uint16_t mask, StringPtr text) {
    CPPString words = qlr_detail_text::BalanceName(mask);
    dates.AppendDescription(words);
    CopyPString(text, words.GetPtr(), 255);
}

}  // namespace

// With singleDay the range runs from date to date; without it the first date is 0, which also
// brings in the balance lines.
QLRCompteTresorDetailFilter::QLRCompteTresorDetailFilter(QLRCompte& compte, bool vatApart, bool splitLines,
                                                         std::uint16_t mask, std::uint8_t side, CPDate date,
                                                         bool singleDay)
    : QLRDatesFilterAddOn(singleDay ? date : 0, date),
      QLRCompteSumDetailFilter(compte, vatApart, splitLines, mask, side) {
    SetKind(kKindTresor);
    // The dates base and the sum filter are two parts of one object, so the filter is its own
    // add-on and there is no separate one to free.
    SetAddOn(this);
}

// The unnamed int is never read: it sets this overload apart from the one ending in a bool, so
// that a last date can't be taken for the singleDay flag.
QLRCompteTresorDetailFilter::QLRCompteTresorDetailFilter(QLRCompte& compte, bool vatApart, bool splitLines,
                                                         std::uint16_t mask, std::uint8_t side, CPDate first,
                                                         CPDate last, int)
    : QLRDatesFilterAddOn(first, last), QLRCompteSumDetailFilter(compte, vatApart, splitLines, mask, side) {
    SetKind(kKindTresor);
    SetAddOn(this);
}

void QLRCompteTresorDetailFilter::GetDescription(StringPtr text) {
    DescribeTresor(*this, GetStatusMask(), text);
}

void QLRCompteTresorDetailFilter::FillFromAccount(QLRCompte& compte) {
    CPStackArrayLoad batch(GetItems());
    // Reports belong before the first operation; in a range with a first date they would add
    // amounts from outside it to the total.
    if (GetFirstDate() == 0) {
        MontantSet reports{};
        compte.GetReport(reports);
        AddBalanceLines(compte, qlr_detail_line::kReportPointe, reports);
    }
    QLRCompteSumDetailFilter::FillFromAccount(compte);
}

void QLRCompteTresorDetailFilter::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number,
                                                  void* parameter) {
    // Another account's report change fails this test and goes to the base, while one from the
    // filter's own account stops here even when no balance line is listed.
    if (kind == qlr_compte_message::kKind && number == qlr_compte_message::kReportsChanged &&
        IsOwnCompte(broadcaster)) {
        // A detail from a first date lists no opening balance: a change gives it none either.
        if (GetFirstDate() == 0) {
            const auto* record = static_cast<const QLRReportsMessage*>(parameter);
            ReplaceBalanceLines(GetCompte(), qlr_detail_line::kReportPointe, record->former, *record->current);
        }
        return;
    }
    QLRCompteSumDetailFilter::ListenToMessage(broadcaster, kind, number, parameter);
}

// Same date rule as the account's filter: a date of D gives D to D for a single day, else 0 to D.
QLRUserTresorDetailFilter::QLRUserTresorDetailFilter(QLRUserPreferences& group, bool vatApart, std::uint16_t mask,
                                                     std::uint8_t side, CPDate date, bool singleDay)
    : QLRDatesFilterAddOn(singleDay ? date : 0, date), QLRUserSumDetailFilter(group, vatApart, mask, side) {
    SetKind(kKindTresor);
    SetAddOn(this);
}

QLRUserTresorDetailFilter::QLRUserTresorDetailFilter(QLRUserPreferences& group, bool vatApart, std::uint16_t mask,
                                                     std::uint8_t side, CPDate first, CPDate last, int)
    : QLRDatesFilterAddOn(first, last), QLRUserSumDetailFilter(group, vatApart, mask, side) {
    SetKind(kKindTresor);
    SetAddOn(this);
}

void QLRUserTresorDetailFilter::GetDescription(StringPtr text) {
    DescribeTresor(*this, GetStatusMask(), text);
}

void QLRUserTresorDetailFilter::FillFromAccount(QLRCompte& compte) {
    CPStackArrayLoad batch(GetItems());
    QLRUserSumDetailFilter::FillFromAccount(compte);
    if (GetFirstDate() == 0) {
        // ConvertFromAccount gets this filter as its context; NoteDevise runs ahead of it both
        // here and in ListenToMessage, an order to keep.
        NoteDevise(compte);
        MontantSet reports{};
        compte.GetReport(reports);
        AddBalanceLines(compte, qlr_detail_line::kReportPointe, reports, ConvertFromAccount, this);
    }
}

void QLRUserTresorDetailFilter::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number,
                                                void* parameter) {
    if (kind == qlr_compte_message::kKind && number == qlr_compte_message::kReportsChanged) {
        // The broadcaster may not be an account, in which case the cast gives null and the message
        // is dropped.
        auto* compte = dynamic_cast<QLRCompte*>(&broadcaster);
        if (compte != nullptr && !compte->IsClosed() && IsCompteInModule(*compte) && GetFirstDate() == 0) {
            NoteDevise(*compte);
            const auto* record = static_cast<const QLRReportsMessage*>(parameter);
            ReplaceBalanceLines(*compte, qlr_detail_line::kReportPointe, record->former, *record->current,
                                ConvertFromAccount, this);
        }
        // Unlike the account's filter, this one consumes every report change, including those from
        // closed accounts or from accounts outside the module.
        return;
    }
    QLRUserSumDetailFilter::ListenToMessage(broadcaster, kind, number, parameter);
}
