#pragma once
// The operations behind a point or a stretch of the cash-flow curve: tested on their
// reconciliation date (or their date), with the opening balances when the range starts at the
// beginning, so that the detail's total is the curve's balance on the last day.

#include "app/account/detail/QLRCompteDetailFilters.h"
#include "app/account/detail/QLRUserDetailFilters.h"

class QLRCompteTresorDetailFilter : public QLRDatesFilterAddOn, public QLRCompteSumDetailFilter {
public:
    // One day alone, or everything up to that day.
    QLRCompteTresorDetailFilter(QLRCompte& compte, bool vatApart, bool splitLines, std::uint16_t mask,
                                std::uint8_t side, CPDate date, bool singleDay);
    QLRCompteTresorDetailFilter(QLRCompte& compte, bool vatApart, bool splitLines, std::uint16_t mask,
                                std::uint8_t side, CPDate first, CPDate last, int);

    void GetDescription(StringPtr text) override;
    void FillFromAccount(QLRCompte& compte) override;
    // 'CPTE' 12 replaces the opening lines of a detail that lists them.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;
};

class QLRUserTresorDetailFilter : public QLRDatesFilterAddOn, public QLRUserSumDetailFilter {
public:
    QLRUserTresorDetailFilter(QLRUserPreferences& group, bool vatApart, std::uint16_t mask, std::uint8_t side,
                              CPDate date, bool singleDay);
    QLRUserTresorDetailFilter(QLRUserPreferences& group, bool vatApart, std::uint16_t mask, std::uint8_t side,
                              CPDate first, CPDate last, int);

    void GetDescription(StringPtr text) override;
    void FillFromAccount(QLRCompte& compte) override;
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;
};
