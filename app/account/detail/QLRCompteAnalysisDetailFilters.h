#pragma once
// The detail filters behind the figures of the cross table, the filter analysis and the lists of
// business cases, third parties and VAT rates: one record of a list, a category with an
// allocation, a filter of the account.

#include "app/account/detail/QLRCompteDetailFilters.h"
#include "framework/foundation/core/CPBroadcaster.h"

#include <cstdint>

class QLRCompteModule;

// The operations and split lines whose field of one of the account's lists holds the id (0: those
// without); the description carries the record's name, which follows the set until the record goes.
class QLRCompteRecordFilterAddOn : public QLRDetailFilterAddOn, public CPListener {
public:
    enum class Field { kAffaire, kTiers, kTva, kAffectation };
    QLRCompteRecordFilterAddOn(QLRCompte& compte, CPResourceSet* set, Field field, std::int16_t id);
    ~QLRCompteRecordFilterAddOn() override;
    QLRCompteRecordFilterAddOn(const QLRCompteRecordFilterAddOn&) = delete;
    QLRCompteRecordFilterAddOn& operator=(const QLRCompteRecordFilterAddOn&) = delete;

    void AppendDescription(CPPString& text) override;
    bool AcceptOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation) override;
    bool AcceptSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation, std::uint32_t splitId,
                         const SousOperation& split) override;
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    std::int16_t GetRecordID() const { return mId; }
    const CPPString& GetRecordName() const { return mName; }

private:
    void ReadName();

    CPResourceSet* mSet;
    Field mField;
    std::int16_t mId;
    CPPString mName;
};

class QLRCompteAffaireFilterAddOn : public QLRCompteRecordFilterAddOn {
public:
    QLRCompteAffaireFilterAddOn(QLRCompte& compte, std::int16_t affaire);
};

class QLRCompteTiersFilterAddOn : public QLRCompteRecordFilterAddOn {
public:
    QLRCompteTiersFilterAddOn(QLRCompte& compte, std::int16_t tiers);
};

class QLRCompteTauxTVAFilterAddOn : public QLRCompteRecordFilterAddOn {
public:
    QLRCompteTauxTVAFilterAddOn(QLRCompte& compte, std::int16_t taux);
};

// A list row's detail over the whole account: every status, both sides, amounts with VAT, by date
// with the running balance column available.
class QLRCompteAffaireDetailFilter : public QLRCompteAffaireFilterAddOn, public QLRCompteDetailFilter {
public:
    QLRCompteAffaireDetailFilter(QLRCompte& compte, std::int16_t affaire);
};

class QLRCompteTiersDetailFilter : public QLRCompteTiersFilterAddOn, public QLRCompteDetailFilter {
public:
    QLRCompteTiersDetailFilter(QLRCompte& compte, std::int16_t tiers);
};

class QLRCompteTauxTVADetailFilter : public QLRCompteTauxTVAFilterAddOn, public QLRCompteDetailFilter {
public:
    QLRCompteTauxTVADetailFilter(QLRCompte& compte, std::int16_t taux);
};

// One category with one allocation; id 0 keeps only what has none.
class QLRCompteBilanCroiseFilterAddOn : public QLRDetailFilterAddOn, public CPListener {
public:
    QLRCompteBilanCroiseFilterAddOn(QLRCompte& compte, std::int16_t categorie, std::int16_t affectation);
    ~QLRCompteBilanCroiseFilterAddOn() override;
    QLRCompteBilanCroiseFilterAddOn(const QLRCompteBilanCroiseFilterAddOn&) = delete;
    QLRCompteBilanCroiseFilterAddOn& operator=(const QLRCompteBilanCroiseFilterAddOn&) = delete;

    void AppendDescription(CPPString& text) override;
    bool AcceptOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation) override;
    bool AcceptSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation, std::uint32_t splitId,
                         const SousOperation& split) override;
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    std::int16_t GetCategorie() const { return mCategorie; }
    std::int16_t GetAffectation() const { return mAffectation; }

private:
    void ReadNames();

    CPResourceSet* mCategories;
    CPResourceSet* mAffectations;
    std::int16_t mCategorie;
    std::int16_t mAffectation;
    CPPString mCategorieName;
    CPPString mAffectationName;
};

// The cross table's cells: a range of months, with a category and an allocation, one of them or
// neither.
class QLRCompteBilanCroiseDetailFilter : public QLRCompteBilanCroiseFilterAddOn, public QLRCompteMonthsDetailFilter {
public:
    QLRCompteBilanCroiseDetailFilter(QLRCompte& compte, bool vatApart, std::uint16_t mask, std::uint8_t side,
                                     std::uint8_t basis, std::uint16_t firstMonth, std::uint16_t firstYear,
                                     std::uint16_t lastMonth, std::uint16_t lastYear, std::int16_t categorie,
                                     std::int16_t affectation);
};

class QLRCompteBilanCroiseCategorieDetailFilter : public QLRCompteCategorieFilterAddOn,
                                                  public QLRCompteMonthsDetailFilter {
public:
    QLRCompteBilanCroiseCategorieDetailFilter(QLRCompte& compte, bool vatApart, std::uint16_t mask, std::uint8_t side,
                                              std::uint8_t basis, std::uint16_t firstMonth, std::uint16_t firstYear,
                                              std::uint16_t lastMonth, std::uint16_t lastYear,
                                              std::int16_t categorie);
};

class QLRCompteBilanCroiseAffectationDetailFilter : public QLRCompteRecordFilterAddOn,
                                                    public QLRCompteMonthsDetailFilter {
public:
    QLRCompteBilanCroiseAffectationDetailFilter(QLRCompte& compte, bool vatApart, std::uint16_t mask,
                                                std::uint8_t side, std::uint8_t basis, std::uint16_t firstMonth,
                                                std::uint16_t firstYear, std::uint16_t lastMonth,
                                                std::uint16_t lastYear, std::int16_t affectation);
    std::int16_t GetAffectation() const { return GetRecordID(); }
};

class QLRCompteBilanCroiseTotalDetailFilter : public QLRCompteMonthsDetailFilter {
public:
    QLRCompteBilanCroiseTotalDetailFilter(QLRCompte& compte, bool vatApart, std::uint16_t mask, std::uint8_t side,
                                          std::uint8_t basis, std::uint16_t firstMonth, std::uint16_t firstYear,
                                          std::uint16_t lastMonth, std::uint16_t lastYear);
};

