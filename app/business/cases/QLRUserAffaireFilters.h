#pragma once
// The operations behind a business case's figures, across the group's accounts. Each account keeps
// its own list of business cases, so a case is matched by its name in the operation's own account,
// capitals and accents aside. The combined filters are those of the business cases by month, of
// the business-case list and of the group's displays; all test split lines one by one and are
// titled "Affaires".

#include "app/account/detail/QLRDetailFilterAddOn.h"
#include "app/account/detail/QLRUserDetailFilters.h"
#include "framework/foundation/text/CPPString.h"

#include <cstdint>

class CPResourceSet;
class QLRUserPreferences;

namespace qlr_affaire_detail {
// The accounts taking part, and the detail's kind (its title "Affaires" in list 376).
constexpr std::uint8_t kAffairesModule = 17;
constexpr std::int16_t kAffairesKind = 36;
constexpr std::uint16_t kEveryStatus = 7;
constexpr std::uint8_t kBothSides = 2;
constexpr std::uint8_t kWithVAT = 2;
}  // namespace qlr_affaire_detail

// What a business-case filter is told besides its place: whether the VAT part is set apart, the
// statuses (1 planned, 2 committed, 4 reconciled), the side (0 expenses, 1 income, 2 both) and the
// amount basis (0 without VAT, 1 VAT, 2 with VAT).
struct QLRAffaireDetailOptions {
    bool vatApart = false;
    std::uint16_t mask = qlr_affaire_detail::kEveryStatus;
    std::uint8_t side = qlr_affaire_detail::kBothSides;
    std::uint8_t basis = qlr_affaire_detail::kWithVAT;
};

// One business case of the group (id 0: what carries none), or any business case (and, when
// asked, what carries none too). The one case's name follows the group's record while the filter
// lives; once the record is gone the name is empty and nothing matches.
class QLRUserAffaireFilterAddOn : public QLRDetailFilterAddOn, public CPListener {
public:
    QLRUserAffaireFilterAddOn(QLRUserPreferences& group, std::int16_t affaire);
    // Any business case.
    QLRUserAffaireFilterAddOn(QLRUserPreferences& group, bool includeNone);
    ~QLRUserAffaireFilterAddOn() override;
    QLRUserAffaireFilterAddOn(const QLRUserAffaireFilterAddOn&) = delete;
    QLRUserAffaireFilterAddOn& operator=(const QLRUserAffaireFilterAddOn&) = delete;

    // ", " and the case's name for one case; nothing for any.
    void AppendDescription(CPPString& text) override;
    bool AcceptOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation) override;
    bool AcceptSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation, std::uint32_t splitId,
                         const SousOperation& split) override;
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    bool IsAnyAffaire() const { return mAny; }
    std::int16_t GetAffaire() const { return mAffaire; }
    const CPPString& GetAffaireName() const { return mName; }

private:
    bool Matches(QLRCompte& compte, std::uint16_t affaire) const;

    CPResourceSet* mSet;
    bool mAny;
    bool mIncludeNone;
    std::int16_t mAffaire;
    CPPString mName;
};

// One business case over all time.
class QLRUserAffaireDetailFilter : public QLRUserAffaireFilterAddOn, public QLRUserModuleDetailFilter {
public:
    QLRUserAffaireDetailFilter(QLRUserPreferences& group, const QLRAffaireDetailOptions& options,
                               std::int16_t affaire);
};

// Every business case in one month, or a range of months.
class QLRUserAffairesMonthDetailFilter : public QLRUserAffaireFilterAddOn, public QLRUserMonthDetailFilter {
public:
    QLRUserAffairesMonthDetailFilter(QLRUserPreferences& group, const QLRAffaireDetailOptions& options,
                                     bool includeNone, std::uint16_t month, std::uint16_t year);
};

class QLRUserAffairesMonthsDetailFilter : public QLRUserAffaireFilterAddOn, public QLRUserMonthsDetailFilter {
public:
    QLRUserAffairesMonthsDetailFilter(QLRUserPreferences& group, const QLRAffaireDetailOptions& options,
                                      bool includeNone, std::uint16_t firstMonth, std::uint16_t firstYear,
                                      std::uint16_t lastMonth, std::uint16_t lastYear);
};

// One business case in one month, or a range of months.
class QLRUserAffairesAffaireMonthDetailFilter : public QLRUserAffaireFilterAddOn, public QLRUserMonthDetailFilter {
public:
    QLRUserAffairesAffaireMonthDetailFilter(QLRUserPreferences& group, const QLRAffaireDetailOptions& options,
                                            std::int16_t affaire, std::uint16_t month, std::uint16_t year);
};

class QLRUserAffairesAffaireMonthsDetailFilter : public QLRUserAffaireFilterAddOn,
                                                 public QLRUserMonthsDetailFilter {
public:
    QLRUserAffairesAffaireMonthsDetailFilter(QLRUserPreferences& group, const QLRAffaireDetailOptions& options,
                                             std::int16_t affaire, std::uint16_t firstMonth, std::uint16_t firstYear,
                                             std::uint16_t lastMonth, std::uint16_t lastYear);
};

// A row of the business-case list: every status, both sides, whole amounts, the running balance
// shown.
QLRDetailFilter* NewUserAffaireDetail(QLRUserPreferences& group, std::int16_t affaire);
