#pragma once
// The detail filters behind the group's category and allocation figures, over every open account
// of the group that the filter's account set admits: the outstanding income, expenses and savings,
// one category, one family, and the allocations (one, or any, over all time, a month or a range of
// months). An allocation is the same across the group and its accounts when the names agree,
// capitals and accents aside.

#include "app/account/detail/QLRDetailFilterAddOn.h"
#include "app/account/detail/QLRUserDetailFilters.h"
#include "framework/foundation/text/CPPString.h"

#include <cstdint>

class CPResourceSet;
class QLRUserPreferences;

namespace qlr_user_detail_kind {
constexpr std::int16_t kEncours = 32;
constexpr std::int16_t kAffectations = 37;
constexpr std::int16_t kCategorie = 38;
constexpr std::int16_t kFamille = 44;
}  // namespace qlr_user_detail_kind

// ---- Categories ----

// The planned operations and split lines of the group's categories of one type (2 income, 1
// expenses, 3 savings), the "Catégorie" column shown, by date; titled after the group file.
class QLRUserEncoursDetailFilter : public QLRUserTypeOfCategorieFilterAddOn, public QLRUserModuleDetailFilter {
public:
    // "^1 (Encours …)": its item of string list 627.
    void GetTitle(StringPtr text) override;

protected:
    QLRUserEncoursDetailFilter(QLRUserPreferences& group, std::uint8_t accountSetKind, std::uint8_t type,
                               std::int16_t titleItem);

private:
    std::int16_t mTitleItem;
};

class QLRUserEncoursRecettesDetailFilter : public QLRUserEncoursDetailFilter {
public:
    QLRUserEncoursRecettesDetailFilter(QLRUserPreferences& group, std::uint8_t accountSetKind);
};

class QLRUserEncoursDepensesDetailFilter : public QLRUserEncoursDetailFilter {
public:
    QLRUserEncoursDepensesDetailFilter(QLRUserPreferences& group, std::uint8_t accountSetKind);
};

class QLRUserEncoursEpargneDetailFilter : public QLRUserEncoursDetailFilter {
public:
    QLRUserEncoursEpargneDetailFilter(QLRUserPreferences& group, std::uint8_t accountSetKind);
};

// Every status of one group category in the professional accounts, amounts with VAT, by date.
class QLRUserCategorieDetailFilter : public QLRUserCategorieFilterAddOn, public QLRUserModuleDetailFilter {
public:
    QLRUserCategorieDetailFilter(QLRUserPreferences& group, std::int16_t categorie);
};

// The categories of one family in every account of the group. Titled as a category detail, its
// description naming the family.
class QLRUserFamilleDetailFilter : public QLRUserFamilleAddOn, public QLRUserModuleDetailFilter {
public:
    QLRUserFamilleDetailFilter(QLRUserPreferences& group, bool vatApart, std::uint16_t mask, std::uint8_t side,
                               std::uint8_t basis, std::int16_t famille);
    void GetKindTitle(StringPtr text) override;
};

// ---- Allocations ----

// One allocation of the group, matched in each account by its name; or any allocation (and, when
// asked, what has none). Its name follows the group's set; once the record is gone, nothing
// matches.
class QLRUserAffectationFilterAddOn : public QLRDetailFilterAddOn, public CPListener {
public:
    QLRUserAffectationFilterAddOn(QLRUserPreferences& group, std::int16_t affectation);
    // Any allocation.
    QLRUserAffectationFilterAddOn(QLRUserPreferences& group, bool includeUnallocated);

    void AppendDescription(CPPString& text) override;
    bool AcceptOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation) override;
    bool AcceptSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation, std::uint32_t splitId,
                         const SousOperation& split) override;
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    bool IsAnyAffectation() const { return mAny; }
    std::int16_t GetAffectation() const { return mAffectation; }
    const CPPString& GetAffectationName() const { return mName; }

private:
    bool Matches(QLRCompte& compte, std::uint16_t affectation);
    void ReadName();

    CPResourceSet* mAffectations;
    bool mAny;
    bool mIncludeUnallocated;
    std::int16_t mAffectation;
    CPPString mName;
};

// The allocation analysis's accounts (those counted in the balance), split lines apart.
class QLRUserAffectationDetailFilter : public QLRUserAffectationFilterAddOn, public QLRUserModuleDetailFilter {
public:
    QLRUserAffectationDetailFilter(QLRUserPreferences& group, bool vatApart, std::uint16_t mask, std::uint8_t side,
                                   std::uint8_t basis, std::int16_t affectation);
};

class QLRUserAffectationsMonthDetailFilter : public QLRUserAffectationFilterAddOn, public QLRUserMonthDetailFilter {
public:
    QLRUserAffectationsMonthDetailFilter(QLRUserPreferences& group, bool vatApart, std::uint16_t mask,
                                         std::uint8_t side, std::uint8_t basis, bool includeUnallocated,
                                         std::uint16_t month, std::uint16_t year);
};

class QLRUserAffectationsMonthsDetailFilter : public QLRUserAffectationFilterAddOn,
                                              public QLRUserMonthsDetailFilter {
public:
    QLRUserAffectationsMonthsDetailFilter(QLRUserPreferences& group, bool vatApart, std::uint16_t mask,
                                          std::uint8_t side, std::uint8_t basis, bool includeUnallocated,
                                          std::uint16_t firstMonth, std::uint16_t firstYear, std::uint16_t lastMonth,
                                          std::uint16_t lastYear);
};

class QLRUserAffectationsAffectationMonthDetailFilter : public QLRUserAffectationFilterAddOn,
                                                        public QLRUserMonthDetailFilter {
public:
    QLRUserAffectationsAffectationMonthDetailFilter(QLRUserPreferences& group, bool vatApart, std::uint16_t mask,
                                                    std::uint8_t side, std::uint8_t basis, std::int16_t affectation,
                                                    std::uint16_t month, std::uint16_t year);
};

class QLRUserAffectationsAffectationMonthsDetailFilter : public QLRUserAffectationFilterAddOn,
                                                         public QLRUserMonthsDetailFilter {
public:
    QLRUserAffectationsAffectationMonthsDetailFilter(QLRUserPreferences& group, bool vatApart, std::uint16_t mask,
                                                     std::uint8_t side, std::uint8_t basis, std::int16_t affectation,
                                                     std::uint16_t firstMonth, std::uint16_t firstYear,
                                                     std::uint16_t lastMonth, std::uint16_t lastYear);
};

// A row of the allocation list: every status, both sides, with VAT, the running balance shown.
QLRDetailFilter* NewUserAffectationDetail(QLRUserPreferences& group, std::int16_t affectation);
