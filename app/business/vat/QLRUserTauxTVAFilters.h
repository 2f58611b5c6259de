#pragma once
// The operations of one VAT rate of the group (or of any rate) in its professional accounts. Every
// account keeps its own rates with its own ids: a rate is the group's when the names agree,
// capitals and accents aside, and the name follows the group's set while the detail is open.

#include "app/account/detail/QLRDetailFilterAddOn.h"
#include "app/account/detail/QLRUserDetailFilters.h"
#include "framework/foundation/text/CPPString.h"

#include <cstdint>

class CPResourceSet;
class QLRUserPreferences;

class QLRUserTauxTVAFilterAddOn : public QLRDetailFilterAddOn, public CPListener {
public:
    // Any rate; with `includeNone` also what carries none.
    QLRUserTauxTVAFilterAddOn(QLRUserPreferences& group, bool includeNone);
    // The group's rate `id`; 0 is what carries no rate.
    QLRUserTauxTVAFilterAddOn(QLRUserPreferences& group, std::int16_t id);
    ~QLRUserTauxTVAFilterAddOn() override;

    void AppendDescription(CPPString& text) override;
    bool AcceptOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation) override;
    bool AcceptSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation, std::uint32_t splitId,
                         const SousOperation& split) override;
    // The group's rate renamed or removed: its name read again.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    const CPPString& GetTauxTVAName() const { return mName; }

private:
    bool Matches(QLRCompte& compte, std::uint16_t rate);
    void ReadName();

    CPResourceSet* mSet;
    bool mAll;
    bool mIncludeNone;
    std::int16_t mId;
    CPPString mName;
};

namespace qlr_taux_tva_detail {
// The group's accounts with the professional option.
constexpr std::uint8_t kProComptes = 25;
constexpr std::int16_t kKind = 43;
}  // namespace qlr_taux_tva_detail

// The add-on before the group filter, split lines one by one, of the rates' detail kind.
template <typename GroupFilter>
class QLRUserTauxTVAFilter_T : public QLRUserTauxTVAFilterAddOn, public GroupFilter {
public:
    template <typename Criterion, typename... Dates>
    QLRUserTauxTVAFilter_T(QLRUserPreferences& group, bool vatApart, std::uint16_t mask, std::uint8_t side,
                           std::uint8_t basis, Criterion criterion, Dates... dates)
        : QLRUserTauxTVAFilterAddOn(group, criterion),
          GroupFilter(group, qlr_taux_tva_detail::kProComptes, vatApart, true, mask, side, dates..., basis) {
        this->SetAddOn(this);
        this->SetKind(qlr_taux_tva_detail::kKind);
    }
};

// One rate, at any date.
class QLRUserTauxTVADetailFilter : public QLRUserTauxTVAFilter_T<QLRUserModuleDetailFilter> {
public:
    QLRUserTauxTVADetailFilter(QLRUserPreferences& group, bool vatApart, std::uint16_t mask, std::uint8_t side,
                               std::uint8_t basis, std::int16_t id);
};

// Any rate in one attribution month, or in a range of them.
class QLRUserTauxTVAMonthDetailFilter : public QLRUserTauxTVAFilter_T<QLRUserMonthDetailFilter> {
public:
    QLRUserTauxTVAMonthDetailFilter(QLRUserPreferences& group, bool vatApart, std::uint16_t mask, std::uint8_t side,
                                    std::uint8_t basis, bool includeNone, std::uint16_t month, std::uint16_t year);
};

class QLRUserTauxTVAMonthsDetailFilter : public QLRUserTauxTVAFilter_T<QLRUserMonthsDetailFilter> {
public:
    QLRUserTauxTVAMonthsDetailFilter(QLRUserPreferences& group, bool vatApart, std::uint16_t mask, std::uint8_t side,
                                     std::uint8_t basis, bool includeNone, std::uint16_t firstMonth,
                                     std::uint16_t firstYear, std::uint16_t lastMonth, std::uint16_t lastYear);
};

// One rate in one attribution month, or in a range of them.
class QLRUserTauxTVATauxTVAMonthDetailFilter : public QLRUserTauxTVAFilter_T<QLRUserMonthDetailFilter> {
public:
    QLRUserTauxTVATauxTVAMonthDetailFilter(QLRUserPreferences& group, bool vatApart, std::uint16_t mask,
                                           std::uint8_t side, std::uint8_t basis, std::int16_t id, std::uint16_t month,
                                           std::uint16_t year);
};

class QLRUserTauxTVATauxTVAMonthsDetailFilter : public QLRUserTauxTVAFilter_T<QLRUserMonthsDetailFilter> {
public:
    QLRUserTauxTVATauxTVAMonthsDetailFilter(QLRUserPreferences& group, bool vatApart, std::uint16_t mask,
                                            std::uint8_t side, std::uint8_t basis, std::int16_t id,
                                            std::uint16_t firstMonth, std::uint16_t firstYear,
                                            std::uint16_t lastMonth, std::uint16_t lastYear);
};
