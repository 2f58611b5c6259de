#pragma once
// The detail filters behind the figures of the group's cross analyses: the group's operations and
// split lines of a range of attribution months in the accounts counted in the balance, with one
// record of each list (a cell), one record of one list and any of the other (a line's total), or
// any of both (the grand total). Records are the group's, matched in each account by their names,
// capitals and accents aside.

#include "app/account/analyses/table/QLRAnalysisTable.h"
#include "app/account/detail/QLRDetailFilterAddOn.h"
#include "app/account/detail/QLRUserDetailFilters.h"
#include "app/group/analyses/QLRUserAnalysisDetailFilters.h"
#include "app/group/analyses/cross/QLRUserCrossLists.h"
#include "framework/foundation/text/CPPString.h"

#include <cstdint>

namespace qlr_cross_detail {
// "Suivi".
constexpr std::int16_t kKind = 26;
// The accounts counted in the balance.
constexpr std::uint8_t kModuleNumber = 24;
}  // namespace qlr_cross_detail

// What a cross figure's detail lists besides its records: without VAT (the VAT apart) or with it
// (basis 2), the statuses, the side (0 expenses, 1 income, 2 both) and the months.
struct QLRUserCrossMonths {
    bool vatApart = true;
    std::uint16_t statusMask = 7;
    std::uint8_t side = 2;
    std::uint8_t basis = 0;
    QLRMonthRange months;
};

// One list of a cross figure in each account: the account's record of an operation or a split
// line on that list, and whether it stands for the figure's record (or for any).
class QLRUserCrossSide {
public:
    // `id` 0 fixes no record (its name stays empty).
    QLRUserCrossSide(QLRUserPreferences& group, QLRUserCrossList list, std::int16_t id);

    std::int16_t OperationResource(QLRCompte& compte, const Operation& operation);
    std::int16_t SplitLineResource(QLRCompte& compte, const Operation& operation, const SousOperation& split);
    // The fixed record: an account's record of its name; no record only when none is fixed.
    bool AcceptsFixed(QLRCompte& compte, std::int16_t resource);
    // Any record: restricted, only those the group has a record of the name of; no record only
    // with `none`.
    bool AcceptsAny(QLRCompte& compte, std::int16_t resource, bool restricted, bool none);
    // The fixed record's name read again (empty once the record is gone).
    void ReadName();

    CPResourceSet& GetSet() const { return mList.GetSet(); }
    std::int16_t GetId() const { return mId; }
    const CPPString& GetName() const { return mName; }

private:
    QLRUserCrossSet mList;
    QLRUserCrossNames mNames;
    std::int16_t mId;
    CPPString mName;
};

// A cell: the row's record (or none) with the column's record (or none).
class QLRUserSuiviCroiseCellFilterAddOn : public QLRDetailFilterAddOn, public CPListener {
public:
    QLRUserSuiviCroiseCellFilterAddOn(QLRUserPreferences& group, QLRUserCrossList rows, std::int16_t row,
                                      QLRUserCrossList columns, std::int16_t column);

    void AppendDescription(CPPString& text) override;
    bool AcceptOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation) override;
    bool AcceptSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation, std::uint32_t splitId,
                         const SousOperation& split) override;
    // A change of either list's records keeps its name current.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    const QLRUserCrossSide& GetRow() const { return mRow; }
    const QLRUserCrossSide& GetColumn() const { return mColumn; }

private:
    QLRUserCrossSide mRow;
    QLRUserCrossSide mColumn;
};

// A row's or a column's total: that line's record with any record of the other list (or also
// none, when the table shows a line for none).
class QLRUserSuiviCroiseLineTotalFilterAddOn : public QLRDetailFilterAddOn, public CPListener {
public:
    QLRUserSuiviCroiseLineTotalFilterAddOn(QLRUserPreferences& group, QLRUserCrossList fixedList,
                                           std::int16_t fixed, QLRUserCrossList otherList, bool otherRestricted,
                                           bool otherNone);

    void AppendDescription(CPPString& text) override;
    bool AcceptOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation) override;
    bool AcceptSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation, std::uint32_t splitId,
                         const SousOperation& split) override;
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    const QLRUserCrossSide& GetFixed() const { return mFixed; }

private:
    QLRUserCrossSide mFixed;
    QLRUserCrossSide mOther;
    bool mOtherRestricted;
    bool mOtherNone;
};

// The grand total: any record of both lists, each also none when the table shows a line for it.
class QLRUserSuiviCroiseTotalFilterAddOn : public QLRDetailFilterAddOn {
public:
    QLRUserSuiviCroiseTotalFilterAddOn(QLRUserPreferences& group, QLRUserCrossList rows, bool rowRestricted,
                                       bool rowNone, QLRUserCrossList columns, bool columnRestricted,
                                       bool columnNone);

    void AppendDescription(CPPString&) override {}
    bool AcceptOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation) override;
    bool AcceptSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation, std::uint32_t splitId,
                         const SousOperation& split) override;

private:
    QLRUserCrossSide mRow;
    QLRUserCrossSide mColumn;
    bool mRowRestricted;
    bool mRowNone;
    bool mColumnRestricted;
    bool mColumnNone;
};

// A criterion joined to the months of a cross figure: detail kind "Suivi", split lines apart.
template <typename AddOn>
class QLRUserCrossDetailFilter_T : public AddOn, public QLRUserMonthsDetailFilter {
public:
    template <typename... Args>
    QLRUserCrossDetailFilter_T(QLRUserPreferences& group, const QLRUserCrossMonths& months, Args&&... args)
        : AddOn(group, std::forward<Args>(args)...),
          QLRUserMonthsDetailFilter(group, qlr_cross_detail::kModuleNumber, months.vatApart, true, months.statusMask,
                                    months.side, months.months.firstMonth, months.months.firstYear,
                                    months.months.lastMonth, months.months.lastYear, months.basis) {
        SetAddOn(this);
        SetKind(qlr_cross_detail::kKind);
    }
};

class QLRUserSuiviCroiseCellDetailFilter : public QLRUserCrossDetailFilter_T<QLRUserSuiviCroiseCellFilterAddOn> {
public:
    using QLRUserCrossDetailFilter_T::QLRUserCrossDetailFilter_T;
};

class QLRUserSuiviCroiseLineTotalDetailFilter
    : public QLRUserCrossDetailFilter_T<QLRUserSuiviCroiseLineTotalFilterAddOn> {
public:
    using QLRUserCrossDetailFilter_T::QLRUserCrossDetailFilter_T;
};

class QLRUserSuiviCroiseTotalDetailFilter : public QLRUserCrossDetailFilter_T<QLRUserSuiviCroiseTotalFilterAddOn> {
public:
    using QLRUserCrossDetailFilter_T::QLRUserCrossDetailFilter_T;
};

// ---- The cross balance of categories against allocations ----

// A group category (or none) with a group allocation (or none).
class QLRUserBilanCroiseFilterAddOn : public QLRUserSuiviCroiseCellFilterAddOn {
public:
    QLRUserBilanCroiseFilterAddOn(QLRUserPreferences& group, std::int16_t categorie, std::int16_t affectation)
        : QLRUserSuiviCroiseCellFilterAddOn(group, QLRUserCrossList::kCategories, categorie,
                                            QLRUserCrossList::kAffectations, affectation) {}
    explicit QLRUserBilanCroiseFilterAddOn(QLRUserPreferences& group) : QLRUserBilanCroiseFilterAddOn(group, 0, 0) {}
};

class QLRUserBilanCroiseDetailFilter : public QLRUserCrossDetailFilter_T<QLRUserBilanCroiseFilterAddOn> {
public:
    using QLRUserCrossDetailFilter_T::QLRUserCrossDetailFilter_T;
};

// One category with any allocation (or none).
class QLRUserBilanCroiseCategorieDetailFilter : public QLRUserCrossDetailFilter_T<QLRUserCategorieFilterAddOn> {
public:
    using QLRUserCrossDetailFilter_T::QLRUserCrossDetailFilter_T;
};

// One allocation with any category (or none).
class QLRUserBilanCroiseAffectationDetailFilter
    : public QLRUserCrossDetailFilter_T<QLRUserAffectationFilterAddOn> {
public:
    QLRUserBilanCroiseAffectationDetailFilter(QLRUserPreferences& group, const QLRUserCrossMonths& months,
                                              std::int16_t affectation)
        : QLRUserCrossDetailFilter_T(group, months, affectation) {}
};

// Everything of the months.
class QLRUserBilanCroiseTotalDetailFilter : public QLRUserMonthsDetailFilter {
public:
    QLRUserBilanCroiseTotalDetailFilter(QLRUserPreferences& group, const QLRUserCrossMonths& months);
};
