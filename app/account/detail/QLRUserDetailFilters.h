/*
 * Declares a family of filters that list operations and split lines from several accounts at once.
 * QLRUserDetailFilter ties the filter to its group, QLRUserModuleDetailFilter chooses the accounts
 * and converts their amounts, and the month and range classes add a test on dates. Narrower
 * variants inherit from an add-on as well as from one of these. The add-on comes first in the list
 * of bases, because some constructors question it while building the filter.
 */
#pragma once
// The detail filters of the group: every open account the group's per-module choice admits, each
// account's amounts converted into the group's main currency. They follow the group (accounts
// opened and closed, currencies changed) as well as the accounts. Group modules are not built
// yet: the classes that take one take its group.

#include "app/account/detail/QLRDetailFilter.h"
#include "app/account/detail/QLRDetailFilterAddOn.h"
#include "documents/group/QLRMainDeviseConverter.h"
#include "model/records/AmountRecords.h"

#include <cstdint>
#include <map>

class CPResourceSet;
class QLRUserPreferences;

// Holds the group and the subscriptions, but neither chooses accounts nor converts amounts; that
// begins with QLRUserModuleDetailFilter.
class QLRUserDetailFilter : public QLRDetailFilter {
public:
    // Shows the account column; listens to the container, the group and its currencies.
    QLRUserDetailFilter(QLRUserPreferences& group, bool vatApart, bool splitLines, std::uint16_t mask,
                        std::uint8_t side, std::uint8_t basis);

    QLRUserPreferences& GetGroup() const { return *mGroup; }

private:
    // Not owned. It is set from a reference and not changed afterwards, so GetGroup needs no null
    // test.
    QLRUserPreferences* mGroup;
};

// Works on one account at a time: the converter holds a single noted currency, and the fill mark a
// single account. Code that moves on to another account has to note its currency first.
class QLRUserModuleDetailFilter : public QLRUserDetailFilter {
public:
    QLRUserModuleDetailFilter(QLRUserPreferences& group, std::uint8_t moduleCode, bool vatApart, bool splitLines,
                              std::uint16_t mask, std::uint8_t side, std::uint8_t basis);

    // An override has to pass on what it does not handle, as QLRUserTotalDetailFilter does, or the
    // detail would no longer follow the group and its currencies.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;
    void GetName(StringPtr text) override;
    // Adds to the lines already there; for a rebuild, the list has to be emptied first.
    void Fill() override;
    // Notes the account's currency, fills from it, then listens to it.
    void FillFromAccount(QLRCompte& compte) override;
    OSType GetAccountDevise(QLRCompte* compte) override;
    // Overrides in the month classes end by calling this version, which keeps the test on the
    // account in force.
    bool AcceptOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation) override;
    bool AcceptOperationVAT(QLRCompte& compte, std::uint32_t id, const Operation& operation) override;
    bool AcceptSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation, std::uint32_t splitId,
                         const SousOperation& split) override;
    bool AcceptSplitLineVAT(QLRCompte& compte, std::uint32_t id, const Operation& operation, std::uint32_t splitId,
                            const SousOperation& split) override;
    // Converted copies, then the base operation.
    void AddOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation, bool quiet) override;
    // Both states are given in the account's currency and converted inside; converting them
    // beforehand would apply the rate twice.
    void ChangeOperation(QLRCompte& compte, std::uint32_t id, const Operation& former,
                         const Operation& current) override;
    void RemoveOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation) override;
    void AddSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation, std::uint32_t splitId,
                      const SousOperation& split, bool quiet) override;
    void ChangeSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation, std::uint32_t splitId,
                         const SousOperation& former, const SousOperation& current) override;
    void RemoveSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation, std::uint32_t splitId,
                         const SousOperation& split) override;

    // Stops listening to the account, then empties and refills the detail.
    virtual void RemoveAccount(QLRCompte& compte);
    // Used for messages and for the tests outside a fill. Fill goes by the group's own list and
    // does not ask it, so an override has to agree with that list.
    virtual bool IsCompteInModule(QLRCompte& compte);

    std::uint8_t GetModuleCode() const { return mModuleCode; }

protected:
    // Only stores the code. Lines already in the list stay until the detail is filled again.
    void SetModuleCode(std::uint8_t code) { mModuleCode = code; }
    // An amount of the noted currency in the main currency.
    double Convert(double amount);
    // To be called before Convert, ConvertFromAccount or any of the operation and split line
    // overrides, which all rely on the currency it notes.
    void NoteDevise(QLRCompte& compte);
    static double ConvertFromAccount(void* context, double amount);

private:
    // Takes the account being filled without further question and asks IsCompteInModule about any
    // other.
    bool TakesPart(QLRCompte& compte);

    std::uint8_t mModuleCode;
    // Shared by all accounts of the filter; it keeps the currency noted last.
    QLRMainDeviseConverter mConverter;
    // The account whose fill is under way, null otherwise. Not owned, and used only for comparing
    // addresses.
    QLRCompte* mFillingCompte = nullptr;
};

// Leaves no choice of module, split lines or basis to the caller; the total and balance filters
// inherit these settings.
class QLRUserSumDetailFilter : public QLRUserModuleDetailFilter {
public:
    QLRUserSumDetailFilter(QLRUserPreferences& group, bool vatApart, std::uint16_t mask, std::uint8_t side);
};

// Also each account's opening balances and latent gains, converted.
class QLRUserTotalDetailFilter : public QLRUserSumDetailFilter {
public:
    QLRUserTotalDetailFilter(QLRUserPreferences& group, bool vatApart, std::uint16_t mask, std::uint8_t side);

    void FillFromAccount(QLRCompte& compte) override;
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

private:
    // The gains last shown for each account, in the account's own currency, since conversion
    // happens when the lines are made. They serve as the former values when new gains are
    // reported.
    std::map<QLRCompte*, MontantSet> mGains;
};

// Same lines as the total filter; only the kind and the description differ.
class QLRUserSoldeDetailFilter : public QLRUserTotalDetailFilter {
public:
    QLRUserSoldeDetailFilter(QLRUserPreferences& group, bool vatApart, std::uint16_t mask, std::uint8_t side);
    void GetDescription(StringPtr text) override;
};

// Limits the module's operations and split lines to one month of attribution, which need not be
// the month of the operation's date.
class QLRUserMonthDetailFilter : public QLRUserModuleDetailFilter {
public:
    QLRUserMonthDetailFilter(QLRUserPreferences& group, std::uint8_t moduleCode, bool vatApart, bool splitLines,
                             std::uint16_t mask, std::uint8_t side, std::uint16_t month, std::uint16_t year,
                             std::uint8_t basis);
    void GetDescription(StringPtr text) override;
    bool AcceptOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation) override;
    bool AcceptSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation, std::uint32_t splitId,
                         const SousOperation& split) override;

private:
    // Compared with the attribution month, and with the year worked out from that month and the
    // operation's date.
    std::uint16_t mMonth;
    std::uint16_t mYear;
};

// The counterpart of QLRUserMonthDetailFilter for a range that may run across years, so each end
// has its own year.
class QLRUserMonthsDetailFilter : public QLRUserModuleDetailFilter {
public:
    QLRUserMonthsDetailFilter(QLRUserPreferences& group, std::uint8_t moduleCode, bool vatApart, bool splitLines,
                              std::uint16_t mask, std::uint8_t side, std::uint16_t firstMonth, std::uint16_t firstYear,
                              std::uint16_t lastMonth, std::uint16_t lastYear, std::uint8_t basis);
    void GetDescription(StringPtr text) override;
    bool AcceptOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation) override;
    bool AcceptSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation, std::uint32_t splitId,
                         const SousOperation& split) override;

private:
    // Takes the month apart from the date because a split line has its own month but uses its
    // operation's date.
    bool InMonths(std::uint16_t mois, CPDate date) const;

    std::uint16_t mFirstMonth;
    std::uint16_t mFirstYear;
    std::uint16_t mLastMonth;
    std::uint16_t mLastYear;
};

// Leaves out the module and split line parameters of its base, since both are fixed for this
// table.
class QLRUserBilanMonthDetailFilter : public QLRUserMonthDetailFilter {
public:
    QLRUserBilanMonthDetailFilter(QLRUserPreferences& group, bool vatApart, std::uint16_t mask, std::uint8_t side,
                                  std::uint16_t month, std::uint16_t year, std::uint8_t basis);
};

// The category test lives in the add-on and the period test in the filter base; this class only
// joins the two.
class QLRUserBilanCatMonthDetailFilter : public QLRUserCategorieFilterAddOn, public QLRUserBilanMonthDetailFilter {
public:
    QLRUserBilanCatMonthDetailFilter(QLRUserPreferences& group, bool vatApart, std::uint16_t mask, std::uint8_t side,
                                     std::int16_t categorie, std::uint16_t month, std::uint16_t year,
                                     std::uint8_t basis);
};

// Differs from the single-category version only in its add-on, which takes a type of category
// instead of one category.
class QLRUserBilanCatsMonthDetailFilter : public QLRUserTypeOfCategorieFilterAddOn,
                                          public QLRUserBilanMonthDetailFilter {
public:
    QLRUserBilanCatsMonthDetailFilter(QLRUserPreferences& group, bool vatApart, std::uint16_t mask,
                                      std::uint8_t side, std::uint8_t type, std::uint16_t month, std::uint16_t year,
                                      std::uint8_t basis);
};

// Has the same kind as the single-month version, unlike its direct base.
class QLRUserBilanMonthsDetailFilter : public QLRUserMonthsDetailFilter {
public:
    QLRUserBilanMonthsDetailFilter(QLRUserPreferences& group, bool vatApart, std::uint16_t mask, std::uint8_t side,
                                   std::uint16_t firstMonth, std::uint16_t firstYear, std::uint16_t lastMonth,
                                   std::uint16_t lastYear, std::uint8_t basis);
};

class QLRUserBilanCatMonthsDetailFilter : public QLRUserCategorieFilterAddOn, public QLRUserBilanMonthsDetailFilter {
public:
    QLRUserBilanCatMonthsDetailFilter(QLRUserPreferences& group, bool vatApart, std::uint16_t mask,
                                      std::uint8_t side, std::int16_t categorie, std::uint16_t firstMonth,
                                      std::uint16_t firstYear, std::uint16_t lastMonth, std::uint16_t lastYear,
                                      std::uint8_t basis);
};

class QLRUserBilanCatsMonthsDetailFilter : public QLRUserTypeOfCategorieFilterAddOn,
                                           public QLRUserBilanMonthsDetailFilter {
public:
    // Takes the type after the months, unlike the single-month version, so arguments cannot be
    // copied from one call to the other in the same order.
    QLRUserBilanCatsMonthsDetailFilter(QLRUserPreferences& group, bool vatApart, std::uint16_t mask,
                                       std::uint8_t side, std::uint16_t firstMonth, std::uint16_t firstYear,
                                       std::uint16_t lastMonth, std::uint16_t lastYear, std::uint8_t type,
                                       std::uint8_t basis);
};

// The group's filters table: a month or a range of months, alone or with one filter of the group,
// whose split-line search then decides whether split lines are listed. The first number after
// the group is not used.
class QLRUserFiltresMonthDetailFilter : public QLRUserMonthDetailFilter {
public:
    QLRUserFiltresMonthDetailFilter(QLRUserPreferences& group, std::uint8_t ignored, bool vatApart, bool splitLines,
                                    std::uint16_t mask, std::uint8_t side, std::uint16_t month, std::uint16_t year,
                                    std::uint8_t basis);
};

class QLRUserFiltresMonthsDetailFilter : public QLRUserMonthsDetailFilter {
public:
    QLRUserFiltresMonthsDetailFilter(QLRUserPreferences& group, std::uint8_t ignored, bool vatApart,
                                     bool splitLines, std::uint16_t mask, std::uint8_t side,
                                     std::uint16_t firstMonth, std::uint16_t firstYear, std::uint16_t lastMonth,
                                     std::uint16_t lastYear, std::uint8_t basis);
};

// The order of the bases matters: the add-on must be built first, because it is asked about split
// lines to construct the second base.
class QLRUserFiltresFiltreMonthDetailFilter : public QLRUserFiltresFilterAddOn,
                                              public QLRUserFiltresMonthDetailFilter {
public:
    QLRUserFiltresFiltreMonthDetailFilter(QLRUserPreferences& group, bool vatApart, std::uint16_t mask,
                                          std::uint8_t side, std::int16_t filtre, std::uint16_t month,
                                          std::uint16_t year, std::uint8_t basis);
};

// The same order of bases is needed here. There is no split line parameter, because the filter
// itself gives the answer.
class QLRUserFiltresFiltreMonthsDetailFilter : public QLRUserFiltresFilterAddOn,
                                               public QLRUserFiltresMonthsDetailFilter {
public:
    QLRUserFiltresFiltreMonthsDetailFilter(QLRUserPreferences& group, bool vatApart, std::uint16_t mask,
                                           std::uint8_t side, std::int16_t filtre, std::uint16_t firstMonth,
                                           std::uint16_t firstYear, std::uint16_t lastMonth, std::uint16_t lastYear,
                                           std::uint8_t basis);
};

// The budget: one budget line over the whole time, or a month or a range of months, alone, with
// one budget line or with any budget line. The first number after the group is not used.
class QLRUserPosteDetailFilter : public QLRUserPosteAddOn, public QLRUserModuleDetailFilter {
public:
    QLRUserPosteDetailFilter(QLRUserPreferences& group, bool vatApart, std::uint16_t mask, std::uint8_t side,
                             std::uint8_t basis, std::int16_t poste);
};

// Has no add-on, so it tests only the account and the month, plus what the base class tests. The
// two classes that add a budget line build on it.
class QLRUserBudgetMonthDetailFilter : public QLRUserMonthDetailFilter {
public:
    QLRUserBudgetMonthDetailFilter(QLRUserPreferences& group, std::uint8_t ignored, bool vatApart,
                                   std::uint16_t mask, std::uint8_t side, std::uint16_t month, std::uint16_t year,
                                   std::uint8_t basis);
};

class QLRUserBudgetMonthsDetailFilter : public QLRUserMonthsDetailFilter {
public:
    QLRUserBudgetMonthsDetailFilter(QLRUserPreferences& group, std::uint8_t ignored, bool vatApart,
                                    std::uint16_t mask, std::uint8_t side, std::uint16_t firstMonth,
                                    std::uint16_t firstYear, std::uint16_t lastMonth, std::uint16_t lastYear,
                                    std::uint8_t basis);
};

// Adds one budget line to the monthly budget. A poste of 0 would turn it into the any-line filter
// below.
class QLRUserBudgetPosteMonthDetailFilter : public QLRUserPosteAddOn, public QLRUserBudgetMonthDetailFilter {
public:
    QLRUserBudgetPosteMonthDetailFilter(QLRUserPreferences& group, bool vatApart, std::uint16_t mask,
                                        std::uint8_t side, std::int16_t poste, std::uint16_t month,
                                        std::uint16_t year, std::uint8_t basis);
};

class QLRUserBudgetPosteMonthsDetailFilter : public QLRUserPosteAddOn, public QLRUserBudgetMonthsDetailFilter {
public:
    QLRUserBudgetPosteMonthsDetailFilter(QLRUserPreferences& group, bool vatApart, std::uint16_t mask,
                                         std::uint8_t side, std::int16_t poste, std::uint16_t firstMonth,
                                         std::uint16_t firstYear, std::uint16_t lastMonth, std::uint16_t lastYear,
                                         std::uint8_t basis);
};

// Takes no budget line from the caller and gives its add-on 0 instead.
class QLRUserBudgetPostesMonthDetailFilter : public QLRUserPosteAddOn, public QLRUserBudgetMonthDetailFilter {
public:
    QLRUserBudgetPostesMonthDetailFilter(QLRUserPreferences& group, bool vatApart, std::uint16_t mask,
                                         std::uint8_t side, std::uint16_t month, std::uint16_t year,
                                         std::uint8_t basis);
};

class QLRUserBudgetPostesMonthsDetailFilter : public QLRUserPosteAddOn, public QLRUserBudgetMonthsDetailFilter {
public:
    QLRUserBudgetPostesMonthsDetailFilter(QLRUserPreferences& group, bool vatApart, std::uint16_t mask,
                                          std::uint8_t side, std::uint16_t firstMonth, std::uint16_t firstYear,
                                          std::uint16_t lastMonth, std::uint16_t lastYear, std::uint8_t basis);
};

// Searches of the group: a selection (owned) over the accounts of a module.
class QLRUserSelectionDetailFilter : public QLRSelectionFilterAddOn, public QLRUserModuleDetailFilter {
public:
    // Takes no split line parameter: the selection tells whether it searches split lines, and the
    // filter lists them accordingly.
    QLRUserSelectionDetailFilter(QLRUserPreferences& group, std::uint8_t moduleCode, bool vatApart,
                                 std::uint16_t mask, std::uint8_t side, Handle selection,
                                 const CPDataEncoding& encoding, ConstStringPtr name);

protected:
    // For derived classes that settle the listing of split lines themselves. It leaves out VAT,
    // mask and side, which get fixed values.
    QLRUserSelectionDetailFilter(QLRUserPreferences& group, std::uint8_t moduleCode, bool splitLines,
                                 Handle selection, const CPDataEncoding& encoding, ConstStringPtr name);
};

// The global detail lists split lines as lines of their own; the global search only operations.
class QLRUserDetailDetailFilter : public QLRUserSelectionDetailFilter {
public:
    QLRUserDetailDetailFilter(QLRUserPreferences& group, std::uint8_t moduleCode, Handle selection,
                              const CPDataEncoding& encoding, ConstStringPtr name)
        : QLRUserSelectionDetailFilter(group, moduleCode, true, selection, encoding, name) {}
};

// Differs from QLRUserDetailDetailFilter only in the flag passed for split lines.
class QLRUserFindDetailFilter : public QLRUserSelectionDetailFilter {
public:
    QLRUserFindDetailFilter(QLRUserPreferences& group, std::uint8_t moduleCode, Handle selection,
                            const CPDataEncoding& encoding, ConstStringPtr name)
        : QLRUserSelectionDetailFilter(group, moduleCode, false, selection, encoding, name) {}
};

// A search of the group in one month or a range of months.
class QLRUserSelectionMonthDetailFilter : public QLRSelectionFilterAddOn, public QLRUserMonthDetailFilter {
public:
    // Takes no basis: 2 is passed on, as in the searches without a month.
    QLRUserSelectionMonthDetailFilter(QLRUserPreferences& group, std::uint8_t moduleCode, bool vatApart,
                                      std::uint16_t mask, std::uint8_t side, Handle selection,
                                      const CPDataEncoding& encoding, ConstStringPtr name, std::uint16_t month,
                                      std::uint16_t year);
};

// The selection add-on has to stay the first base here too, as its answer on split lines goes into
// building the range filter.
class QLRUserSelectionMonthsDetailFilter : public QLRSelectionFilterAddOn, public QLRUserMonthsDetailFilter {
public:
    QLRUserSelectionMonthsDetailFilter(QLRUserPreferences& group, std::uint8_t moduleCode, bool vatApart,
                                       std::uint16_t mask, std::uint8_t side, Handle selection,
                                       const CPDataEncoding& encoding, ConstStringPtr name,
                                       std::uint16_t firstMonth, std::uint16_t firstYear, std::uint16_t lastMonth,
                                       std::uint16_t lastYear);
};
