#pragma once
// The detail filters of one account: they fill from the account, follow its changes and close
// their detail when it closes. Each class narrows the account's operations to one figure: totals
// and balances, months, a search, an entry of the account's lists, a statement, the operation
// list, a security, the balance analysis.

#include "app/account/detail/QLRDetailFilter.h"
#include "app/account/detail/QLRDetailFilterAddOn.h"
#include "model/records/AmountRecords.h"
#include "model/records/GroupListRecords.h"

#include <cstdint>

class CPResourceSet;
class QLRCompteModule;

class QLRCompteDetailFilter : public QLRDetailFilter {
public:
    // Listens to the account and to its container.
    QLRCompteDetailFilter(QLRCompte& compte, bool vatApart, bool splitLines, std::uint16_t mask, std::uint8_t side,
                          std::uint8_t basis);
    ~QLRCompteDetailFilter() override;

    // 'CONT' 7 for its account closes the detail; 'CPTE' 6 to 11 of its account change lines.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;
    void GetName(StringPtr text) override;
    void Fill() override;
    OSType GetAccountDevise(QLRCompte*) override { return 0; }
    bool AcceptOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation) override;
    bool AcceptOperationVAT(QLRCompte& compte, std::uint32_t id, const Operation& operation) override;
    bool AcceptSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation, std::uint32_t splitId,
                         const SousOperation& split) override;
    bool AcceptSplitLineVAT(QLRCompte& compte, std::uint32_t id, const Operation& operation, std::uint32_t splitId,
                            const SousOperation& split) override;
    virtual CPResourceSet* GetColumnsSet();

    QLRCompte& GetCompte() const { return *mCompte; }

protected:
    // Whether a message came from the filter's account, and a 'CONT' 7 for it (the detail is gone).
    bool IsOwnCompte(CPBroadcaster& broadcaster) const;
    // 'CONT' 7 for the account: the detail, and the filter with it, are gone; true then.
    bool HandleCompteClosed(OSType kind, std::int32_t number, void* parameter);

private:
    QLRCompte* mCompte;
};

class QLRCompteSumDetailFilter : public QLRCompteDetailFilter {
public:
    QLRCompteSumDetailFilter(QLRCompte& compte, bool vatApart, bool splitLines, std::uint16_t mask, std::uint8_t side);
};

// Also the opening balances and the latent gains of the statuses shown, before the operations.
class QLRCompteTotalDetailFilter : public QLRCompteSumDetailFilter {
public:
    QLRCompteTotalDetailFilter(QLRCompte& compte, bool vatApart, bool splitLines, std::uint16_t mask,
                               std::uint8_t side);

    void FillFromAccount(QLRCompte& compte) override;
    // 'CPTE' 12 and 14 replace the balance lines.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

private:
    // The gains listed: the account's message gives only the new ones.
    MontantSet mGains{};
};

// A balance: described by its name alone.
class QLRCompteSoldeDetailFilter : public QLRCompteTotalDetailFilter {
public:
    QLRCompteSoldeDetailFilter(QLRCompte& compte, bool vatApart, bool splitLines, std::uint16_t mask,
                               std::uint8_t side);
    void GetDescription(StringPtr text) override;
};

// The parts attributed to one month.
class QLRCompteMonthDetailFilter : public QLRCompteDetailFilter {
public:
    QLRCompteMonthDetailFilter(QLRCompte& compte, bool vatApart, bool splitLines, std::uint16_t mask,
                               std::uint8_t side, std::uint8_t basis, std::uint16_t month, std::uint16_t year);
    void GetDescription(StringPtr text) override;
    bool AcceptOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation) override;
    bool AcceptSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation, std::uint32_t splitId,
                         const SousOperation& split) override;
    std::uint16_t GetMonth() const { return mMonth; }
    std::uint16_t GetYear() const { return mYear; }

private:
    bool InMonth(std::uint16_t mois, CPDate date) const;

    std::uint16_t mMonth;
    std::uint16_t mYear;
};

// The parts attributed to a range of months, both ends included.
class QLRCompteMonthsDetailFilter : public QLRCompteDetailFilter {
public:
    QLRCompteMonthsDetailFilter(QLRCompte& compte, bool vatApart, bool splitLines, std::uint16_t mask,
                                std::uint8_t side, std::uint8_t basis, std::uint16_t firstMonth,
                                std::uint16_t firstYear, std::uint16_t lastMonth, std::uint16_t lastYear);
    void GetDescription(StringPtr text) override;
    bool AcceptOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation) override;
    bool AcceptSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation, std::uint32_t splitId,
                         const SousOperation& split) override;

    // First month and year, then last, as month * 10000 + year: one number for a test's table.
    std::uint32_t GetFirstMonthKey() const { return mFirstMonth * 10000u + mFirstYear; }
    std::uint32_t GetLastMonthKey() const { return mLastMonth * 10000u + mLastYear; }

private:
    bool InMonths(std::uint16_t mois, CPDate date) const;

    std::uint16_t mFirstMonth;
    std::uint16_t mFirstYear;
    std::uint16_t mLastMonth;
    std::uint16_t mLastYear;
};

// A search of the account: the selection (owned) decides, and its split-line search lists split lines.
class QLRCompteSelectionDetailFilter : public QLRSelectionFilterAddOn, public QLRCompteDetailFilter {
public:
    QLRCompteSelectionDetailFilter(QLRCompte& compte, bool vatApart, std::uint16_t mask, std::uint8_t side,
                                   Handle selection, const CPDataEncoding& encoding, ConstStringPtr name);
};

class QLRCompteSelectionMonthDetailFilter : public QLRSelectionFilterAddOn, public QLRCompteMonthDetailFilter {
public:
    QLRCompteSelectionMonthDetailFilter(QLRCompte& compte, bool vatApart, std::uint16_t mask, std::uint8_t side,
                                        Handle selection, const CPDataEncoding& encoding, ConstStringPtr name,
                                        std::uint16_t month, std::uint16_t year);
};

class QLRCompteSelectionMonthsDetailFilter : public QLRSelectionFilterAddOn, public QLRCompteMonthsDetailFilter {
public:
    QLRCompteSelectionMonthsDetailFilter(QLRCompte& compte, bool vatApart, std::uint16_t mask, std::uint8_t side,
                                         Handle selection, const CPDataEncoding& encoding, ConstStringPtr name,
                                         std::uint16_t firstMonth, std::uint16_t firstYear, std::uint16_t lastMonth,
                                         std::uint16_t lastYear);
};

// An entry of one of the account's lists: the operations that name it (a payment mode, an
// automatic operation, a transfer destination), described by the entry's name.
class QLRCompteRecordDetailFilter : public QLRCompteDetailFilter {
public:
    enum class Field { kMode, kAutomatique, kDestination };
    QLRCompteRecordDetailFilter(QLRCompte& compte, Field field, std::int16_t id);

    void GetDescription(StringPtr text) override;
    bool AcceptOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation) override;

private:
    Field mField;
    std::int16_t mId;
};

class QLRCompteModeDetailFilter : public QLRCompteRecordDetailFilter {
public:
    QLRCompteModeDetailFilter(QLRCompte& compte, std::int16_t mode)
        : QLRCompteRecordDetailFilter(compte, Field::kMode, mode) {}
};

class QLRCompteAutomatiqueDetailFilter : public QLRCompteRecordDetailFilter {
public:
    QLRCompteAutomatiqueDetailFilter(QLRCompte& compte, std::int16_t automatique)
        : QLRCompteRecordDetailFilter(compte, Field::kAutomatique, automatique) {}
};

class QLRCompteDestinationDetailFilter : public QLRCompteRecordDetailFilter {
public:
    QLRCompteDestinationDetailFilter(QLRCompte& compte, std::int16_t destination)
        : QLRCompteRecordDetailFilter(compte, Field::kDestination, destination) {}
};

// The cheques of one cheque book: prefix, then a number from the book's range.
class QLRCompteChequierDetailFilter : public QLRCompteDetailFilter {
public:
    QLRCompteChequierDetailFilter(QLRCompte& compte, std::int16_t chequier);

    void GetDescription(StringPtr text) override;
    bool AcceptOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation) override;

private:
    std::int16_t mId;
    Chequier mChequier;
};

// The reconciled, real operations of one statement.
class QLRCompteReleveDetailFilter : public QLRCompteDetailFilter {
public:
    QLRCompteReleveDetailFilter(QLRCompte& compte, ConstStringPtr releve);

    void GetDescription(StringPtr text) override;
    bool AcceptOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation) override;

protected:
    QLRCompteReleveDetailFilter(QLRCompte& compte, std::uint8_t side, ConstStringPtr releve);
    CPPString mReleve;
};

// And reconciled between two dates, by a payment mode (0: any).
class QLRCompteReleveDateDetailFilter : public QLRCompteReleveDetailFilter {
public:
    QLRCompteReleveDateDetailFilter(QLRCompte& compte, std::uint8_t side, ConstStringPtr releve, CPDate first,
                                    CPDate last, std::int16_t mode);

    void GetDescription(StringPtr text) override;
    bool AcceptOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation) override;

private:
    CPDate mFirst;
    CPDate mLast;
    std::int16_t mMode;
};

// Follows an account module rather than its account: the module's 'CMOD' messages.
class QLRCompteModuleDetailFilter : public QLRCompteDetailFilter {
public:
    QLRCompteModuleDetailFilter(QLRCompteModule& module, bool vatApart, bool splitLines, std::uint16_t mask,
                                std::uint8_t side, std::uint8_t basis);
    ~QLRCompteModuleDetailFilter() override;

    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    QLRCompteModule& GetModule() const { return *mModule; }

private:
    QLRCompteModule* mModule;
};

// What the operation list shows, in its order.
class QLRCompteListDetailFilter : public QLRCompteModuleDetailFilter {
public:
    QLRCompteListDetailFilter(QLRCompteModule& list, bool vatApart, bool ignored, std::uint16_t mask,
                              std::uint8_t side, std::uint8_t basis);

    void Fill() override;
    bool AcceptOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation) override;
    bool AcceptOperationVAT(QLRCompte& compte, std::uint32_t id, const Operation& operation) override;
    bool AcceptSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation, std::uint32_t splitId,
                         const SousOperation& split) override;
    bool AcceptSplitLineVAT(QLRCompte& compte, std::uint32_t id, const Operation& operation, std::uint32_t splitId,
                            const SousOperation& split) override;

private:
    bool Accepts(QLRCompte& compte, const Operation& operation, bool vat);
};

// The operations on one security (0: any); zero amounts are listed.
class QLRCompteTitresDetailFilter : public QLRCompteDetailFilter {
public:
    QLRCompteTitresDetailFilter(QLRCompte& compte, bool vatApart, bool ignored, std::uint16_t mask, std::uint8_t side,
                                std::int16_t titre);

    void GetDescription(StringPtr text) override;
    bool AcceptOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation) override;
    bool AcceptOperationVAT(QLRCompte& compte, std::uint32_t id, const Operation& operation) override;
    bool AcceptSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation, std::uint32_t splitId,
                         const SousOperation& split) override;
    bool AcceptSplitLineVAT(QLRCompte& compte, std::uint32_t id, const Operation& operation, std::uint32_t splitId,
                            const SousOperation& split) override;
    bool AcceptSide(double amount) override;
    bool IsNonZero(double) override { return true; }

private:
    bool Accepts(QLRCompte& compte, std::uint32_t id, const Operation& operation);

    std::int16_t mTitre;
};

// The balance analysis: one month, a range of months, each alone or with one category.
class QLRCompteBilanMonthDetailFilter : public QLRCompteMonthDetailFilter {
public:
    QLRCompteBilanMonthDetailFilter(QLRCompteModule& module, bool vatApart, std::uint16_t mask, std::uint8_t side,
                                    std::uint16_t month, std::uint16_t year, std::uint8_t basis);
};

class QLRCompteBilanMonthsDetailFilter : public QLRCompteMonthsDetailFilter {
public:
    QLRCompteBilanMonthsDetailFilter(QLRCompteModule& module, bool vatApart, std::uint16_t mask, std::uint8_t side,
                                     std::uint16_t firstMonth, std::uint16_t firstYear, std::uint16_t lastMonth,
                                     std::uint16_t lastYear, std::uint8_t basis);
};

class QLRCompteBilanCatMonthDetailFilter : public QLRCompteCategorieFilterAddOn,
                                           public QLRCompteBilanMonthDetailFilter {
public:
    QLRCompteBilanCatMonthDetailFilter(QLRCompteModule& module, bool vatApart, std::uint16_t mask, std::uint8_t side,
                                       std::int16_t categorie, std::uint16_t month, std::uint16_t year,
                                       std::uint8_t basis);
};

class QLRCompteBilanCatMonthsDetailFilter : public QLRCompteCategorieFilterAddOn,
                                            public QLRCompteBilanMonthsDetailFilter {
public:
    QLRCompteBilanCatMonthsDetailFilter(QLRCompteModule& module, bool vatApart, std::uint16_t mask,
                                        std::uint8_t side, std::uint16_t firstMonth, std::uint16_t firstYear,
                                        std::uint16_t lastMonth, std::uint16_t lastYear, std::int16_t categorie,
                                        std::uint8_t basis);
};

// The categories of one type (0: any category), one month or a range of months.
class QLRCompteBilanCatsMonthDetailFilter : public QLRCompteTypeOfCategorieFilterAddOn,
                                            public QLRCompteBilanMonthDetailFilter {
public:
    QLRCompteBilanCatsMonthDetailFilter(QLRCompteModule& module, bool vatApart, std::uint16_t mask,
                                        std::uint8_t side, std::uint8_t type, std::uint16_t month,
                                        std::uint16_t year, std::uint8_t basis);
};

class QLRCompteBilanCatsMonthsDetailFilter : public QLRCompteTypeOfCategorieFilterAddOn,
                                             public QLRCompteBilanMonthsDetailFilter {
public:
    QLRCompteBilanCatsMonthsDetailFilter(QLRCompteModule& module, bool vatApart, std::uint16_t mask,
                                         std::uint8_t side, std::uint16_t firstMonth, std::uint16_t firstYear,
                                         std::uint16_t lastMonth, std::uint16_t lastYear, std::uint8_t type,
                                         std::uint8_t basis);
};

// One filter of the account's filter sheets, alone, in one month or a range of months; its split
// lines are listed when the filter searches them.
class QLRCompteFiltresFiltreDetailFilter : public QLRCompteFiltreFilterAddOn, public QLRCompteDetailFilter {
public:
    QLRCompteFiltresFiltreDetailFilter(QLRCompteModule& module, bool vatApart, std::uint16_t mask,
                                       std::uint8_t side, std::int16_t filtre, std::uint8_t basis);
};

class QLRCompteFiltresFiltreMonthDetailFilter : public QLRCompteFiltreFilterAddOn,
                                                public QLRCompteMonthDetailFilter {
public:
    QLRCompteFiltresFiltreMonthDetailFilter(QLRCompteModule& module, bool vatApart, std::uint16_t mask,
                                            std::uint8_t side, std::int16_t filtre, std::uint16_t month,
                                            std::uint16_t year, std::uint8_t basis);
};

class QLRCompteFiltresFiltreMonthsDetailFilter : public QLRCompteFiltreFilterAddOn,
                                                 public QLRCompteMonthsDetailFilter {
public:
    QLRCompteFiltresFiltreMonthsDetailFilter(QLRCompteModule& module, bool vatApart, std::uint16_t mask,
                                             std::uint8_t side, std::int16_t filtre, std::uint16_t firstMonth,
                                             std::uint16_t firstYear, std::uint16_t lastMonth,
                                             std::uint16_t lastYear, std::uint8_t basis);
};
