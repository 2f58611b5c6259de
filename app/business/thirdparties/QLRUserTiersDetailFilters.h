#pragma once
// The operations behind a third party's figures, across the group's accounts. Third parties are
// matched by name: each account keeps its own list, so a criterion reads, in the operation's own
// account, the name of the operation's (or split line's) third party and compares it with the
// group's record, case and accents aside. The combined filters are those of the balances by month,
// of the lists of third parties and of the group's reports (a partner's current account, a
// client's or supplier's account, the outstanding amounts of the clients or suppliers).

#include "app/account/detail/QLRDetailFilterAddOn.h"
#include "app/account/detail/QLRUserDetailFilters.h"
#include "app/business/thirdparties/QLRTiersKinds.h"
#include "framework/foundation/text/CPPString.h"

#include <cstdint>
#include <memory>

class CPResourceSet;
class QLRUserPreferences;

namespace qlr_tiers_detail {
// Kinds of detail (their titles in list 376, item kind + 21).
constexpr std::int16_t kTiers = 30;
constexpr std::int16_t kCompteCourant = 31;
constexpr std::int16_t kEncoursClients = 32;
constexpr std::int16_t kCompteClient = 33;
constexpr std::int16_t kEncoursFournisseurs = 34;
constexpr std::int16_t kCompteFournisseur = 35;
// The accounts taking part: the balances by third party and the main window's displays of third
// parties; the group's reports and the lists of third parties.
constexpr std::uint8_t kTiersModule = 16;
constexpr std::uint8_t kReportsModule = 12;
// The detail list's columns: the operation date (sort) and the third party.
constexpr std::int16_t kDateColumn = 2;
constexpr std::int16_t kTiersColumn = 24;
constexpr std::uint16_t kAllStatuses = 7;
constexpr std::uint16_t kPlanned = 1;
constexpr std::uint8_t kBothSides = 2;
constexpr std::uint8_t kWithVAT = 2;
}  // namespace qlr_tiers_detail

// What a filter by third party is told: which accounts, whether the VAT part counts apart,
// whether split lines are tested one by one, the statuses (1 planned, 2 committed, 4 reconciled),
// the side (0 expenses, 1 income, 2 both) and the amount basis (0 without VAT, 1 VAT, 2 with VAT).
struct QLRTiersDetailOptions {
    std::uint8_t moduleNumber = qlr_tiers_detail::kTiersModule;
    bool vatApart = false;
    bool splitLines = true;
    std::uint16_t mask = qlr_tiers_detail::kAllStatuses;
    std::uint8_t side = qlr_tiers_detail::kBothSides;
    std::uint8_t basis = qlr_tiers_detail::kWithVAT;
};

// One third party of the group (0: any third party); an operation without third party never
// passes. The name follows the group's record while the filter lives, and empties when it goes.
class QLRUserTiersFilterAddOn : public QLRDetailFilterAddOn, public CPListener {
public:
    QLRUserTiersFilterAddOn(QLRUserPreferences& group, std::int16_t tiers);
    ~QLRUserTiersFilterAddOn() override;
    QLRUserTiersFilterAddOn(const QLRUserTiersFilterAddOn&) = delete;
    QLRUserTiersFilterAddOn& operator=(const QLRUserTiersFilterAddOn&) = delete;

    // ", " and the third party's name; nothing for any third party.
    void AppendDescription(CPPString& text) override;
    bool AcceptOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation) override;
    bool AcceptSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation, std::uint32_t splitId,
                         const SousOperation& split) override;
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    std::int16_t GetTiers() const { return mTiers; }
    const CPPString& GetTiersName() const { return mName; }

private:
    bool Matches(QLRCompte& compte, std::uint16_t tiers) const;

    CPResourceSet* mSet;
    std::int16_t mTiers;
    CPPString mName;
};

// The group's third parties of one kind (0: every kind): an operation passes when the name its
// account gives its third party is that of one of them.
class QLRUserTypeOfTiersFilterAddOn : public QLRDetailFilterAddOn {
public:
    QLRUserTypeOfTiersFilterAddOn(QLRUserPreferences& group, std::uint8_t kind);

    // The kind's plural name in front of the text; nothing for every kind.
    void AppendDescription(CPPString& text) override;
    bool AcceptOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation) override;
    bool AcceptSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation, std::uint32_t splitId,
                         const SousOperation& split) override;

    std::uint8_t GetTiersKind() const { return mKind; }

private:
    bool Matches(QLRCompte& compte, std::uint16_t tiers);

    std::uint8_t mKind;
    // The kind's live set; none for every kind, whose names are the group's own set.
    std::unique_ptr<QLRUserSubTiersResourceSet> mSubSet;
    CPResourceSet* mNames;
};

// ---- Months without criterion ----

class QLRUserTiersMonthDetailFilter : public QLRUserMonthDetailFilter {
public:
    QLRUserTiersMonthDetailFilter(QLRUserPreferences& group, const QLRTiersDetailOptions& options,
                                  std::uint16_t month, std::uint16_t year);
};

class QLRUserTiersMonthsDetailFilter : public QLRUserMonthsDetailFilter {
public:
    QLRUserTiersMonthsDetailFilter(QLRUserPreferences& group, const QLRTiersDetailOptions& options,
                                   std::uint16_t firstMonth, std::uint16_t firstYear, std::uint16_t lastMonth,
                                   std::uint16_t lastYear);
};

// ---- One third party ----

// Its operations in any month.
class QLRUserTiersTiersDetailFilter : public QLRUserTiersFilterAddOn, public QLRUserModuleDetailFilter {
public:
    QLRUserTiersTiersDetailFilter(QLRUserPreferences& group, const QLRTiersDetailOptions& options,
                                  std::int16_t tiers);
};

class QLRUserTiersTiersMonthDetailFilter : public QLRUserTiersFilterAddOn, public QLRUserTiersMonthDetailFilter {
public:
    QLRUserTiersTiersMonthDetailFilter(QLRUserPreferences& group, const QLRTiersDetailOptions& options,
                                       std::int16_t tiers, std::uint16_t month, std::uint16_t year);
};

class QLRUserTiersTiersMonthsDetailFilter : public QLRUserTiersFilterAddOn, public QLRUserTiersMonthsDetailFilter {
public:
    QLRUserTiersTiersMonthsDetailFilter(QLRUserPreferences& group, const QLRTiersDetailOptions& options,
                                        std::int16_t tiers, std::uint16_t firstMonth, std::uint16_t firstYear,
                                        std::uint16_t lastMonth, std::uint16_t lastYear);
};

// ---- Every third party of a kind ----

class QLRUserTiersAllTiersMonthDetailFilter : public QLRUserTypeOfTiersFilterAddOn,
                                              public QLRUserTiersMonthDetailFilter {
public:
    QLRUserTiersAllTiersMonthDetailFilter(QLRUserPreferences& group, const QLRTiersDetailOptions& options,
                                          std::uint8_t kind, std::uint16_t month, std::uint16_t year);
};

class QLRUserTiersAllTiersMonthsDetailFilter : public QLRUserTypeOfTiersFilterAddOn,
                                               public QLRUserTiersMonthsDetailFilter {
public:
    QLRUserTiersAllTiersMonthsDetailFilter(QLRUserPreferences& group, const QLRTiersDetailOptions& options,
                                           std::uint8_t kind, std::uint16_t firstMonth, std::uint16_t firstYear,
                                           std::uint16_t lastMonth, std::uint16_t lastYear);
};

// ---- The group's reports ----

// One third party's account, every status, with VAT, by date; described by its item of list 628
// ("^1 (Compte client ^2)": the group's name, then the third party's).
class QLRUserTiersReportDetailFilter : public QLRUserTiersTiersDetailFilter {
public:
    void GetDescription(StringPtr text) override;

protected:
    QLRUserTiersReportDetailFilter(QLRUserPreferences& group, std::uint8_t moduleNumber, std::int16_t tiers,
                                   bool splitLines, std::int16_t kind, std::int16_t descriptionItem);

private:
    std::int16_t mDescriptionItem;
};

// A partner's current account: split lines tested.
class QLRUserCompteCourantDetailFilter : public QLRUserTiersReportDetailFilter {
public:
    QLRUserCompteCourantDetailFilter(QLRUserPreferences& group, std::uint8_t moduleNumber, std::int16_t tiers);
};

// A client's or a supplier's account, without the third party column.
class QLRUserCompteClientDetailFilter : public QLRUserTiersReportDetailFilter {
public:
    QLRUserCompteClientDetailFilter(QLRUserPreferences& group, std::uint8_t moduleNumber, std::int16_t tiers,
                                    bool splitLines);
};

class QLRUserCompteFournisseurDetailFilter : public QLRUserTiersReportDetailFilter {
public:
    QLRUserCompteFournisseurDetailFilter(QLRUserPreferences& group, std::uint8_t moduleNumber, std::int16_t tiers,
                                         bool splitLines);
};

// What the clients (or suppliers) still owe or are owed, with the third party column, by date: the
// planned operations alone; at closing, every status with split lines tested.
class QLRUserEncoursTiersDetailFilter : public QLRUserTypeOfTiersFilterAddOn, public QLRUserModuleDetailFilter {
public:
    // "^1 (Encours clients)" with the group's name.
    void GetDescription(StringPtr text) override;

protected:
    QLRUserEncoursTiersDetailFilter(QLRUserPreferences& group, std::uint8_t moduleNumber, std::uint8_t tiersKind,
                                    bool closing);

private:
    std::int16_t mDescriptionItem;
};

class QLRUserEncoursClientsDetailFilter : public QLRUserEncoursTiersDetailFilter {
public:
    QLRUserEncoursClientsDetailFilter(QLRUserPreferences& group, std::uint8_t moduleNumber);
};

class QLRUserEncoursClientsClotureDetailFilter : public QLRUserEncoursTiersDetailFilter {
public:
    QLRUserEncoursClientsClotureDetailFilter(QLRUserPreferences& group, std::uint8_t moduleNumber);
};

class QLRUserEncoursFournisseursDetailFilter : public QLRUserEncoursTiersDetailFilter {
public:
    QLRUserEncoursFournisseursDetailFilter(QLRUserPreferences& group, std::uint8_t moduleNumber);
};

class QLRUserEncoursFournisseursClotureDetailFilter : public QLRUserEncoursTiersDetailFilter {
public:
    QLRUserEncoursFournisseursClotureDetailFilter(QLRUserPreferences& group, std::uint8_t moduleNumber);
};

// A row of a list of third parties: every status, both sides, with VAT, split lines tested, the
// running balance shown, over the group's reports' accounts.
QLRDetailFilter* NewUserTiersDetail(QLRUserPreferences& group, std::int16_t tiers);
