#pragma once
// The details of the account's category and allocation lists, and of the allocation analysis's
// cells: every status, both sides and amounts with VAT for a list's row; the analysis's own
// statuses and VAT setting for a cell.

#include "app/account/detail/QLRCompteDetailFilters.h"

#include <cstdint>

// The operations and split lines of one category of the account, by date, with the balance.
class QLRCompteCategorieDetailFilter : public QLRCompteCategorieFilterAddOn, public QLRCompteDetailFilter {
public:
    QLRCompteCategorieDetailFilter(QLRCompte& compte, std::int16_t categorie);
};

// One allocation of the account (0: what has none), or every allocation. The name follows the
// allocation set: renamed, it changes; deleted, it empties.
class QLRCompteAffectationFilterAddOn : public QLRDetailFilterAddOn, public CPListener {
public:
    // Every allocation, and what has none.
    explicit QLRCompteAffectationFilterAddOn(QLRCompte& compte);
    QLRCompteAffectationFilterAddOn(QLRCompte& compte, std::int16_t affectation);

    // The name, when the id is not 0.
    void AppendDescription(CPPString& text) override;
    bool AcceptOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation) override;
    bool AcceptSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation, std::uint32_t splitId,
                         const SousOperation& split) override;
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    bool IsEveryAffectation() const { return mToutes; }
    std::int16_t GetAffectation() const { return mAffectation; }
    const CPPString& GetAffectationName() const { return mNom; }

private:
    bool Accepts(std::uint16_t affectation) const;
    void ReadName();

    CPResourceSet* mAffectations;  // not owned
    bool mToutes;
    bool mAvecNonDefini;
    std::int16_t mAffectation;
    CPPString mNom;
};

// The allocation list's row: by date, with the balance.
class QLRCompteAffectationDetailFilter : public QLRCompteAffectationFilterAddOn, public QLRCompteDetailFilter {
public:
    QLRCompteAffectationDetailFilter(QLRCompte& compte, bool vatApart, std::uint16_t mask, std::uint8_t side,
                                     std::uint8_t basis, std::int16_t affectation);
};

// The allocation analysis's cells: a month or a range of months, with or without an allocation.
class QLRCompteAffectationsMonthDetailFilter : public QLRCompteAffectationFilterAddOn,
                                               public QLRCompteMonthDetailFilter {
public:
    QLRCompteAffectationsMonthDetailFilter(QLRCompte& compte, bool vatApart, std::uint16_t mask, std::uint8_t side,
                                           std::uint8_t basis, std::uint16_t month, std::uint16_t year);
};

class QLRCompteAffectationsMonthsDetailFilter : public QLRCompteAffectationFilterAddOn,
                                                public QLRCompteMonthsDetailFilter {
public:
    QLRCompteAffectationsMonthsDetailFilter(QLRCompte& compte, bool vatApart, std::uint16_t mask, std::uint8_t side,
                                            std::uint8_t basis, std::uint16_t firstMonth, std::uint16_t firstYear,
                                            std::uint16_t lastMonth, std::uint16_t lastYear);
};

class QLRCompteAffectationsAffectationMonthDetailFilter : public QLRCompteAffectationFilterAddOn,
                                                          public QLRCompteMonthDetailFilter {
public:
    QLRCompteAffectationsAffectationMonthDetailFilter(QLRCompte& compte, bool vatApart, std::uint16_t mask,
                                                      std::uint8_t side, std::uint8_t basis,
                                                      std::int16_t affectation, std::uint16_t month,
                                                      std::uint16_t year);
};

class QLRCompteAffectationsAffectationMonthsDetailFilter : public QLRCompteAffectationFilterAddOn,
                                                           public QLRCompteMonthsDetailFilter {
public:
    QLRCompteAffectationsAffectationMonthsDetailFilter(QLRCompte& compte, bool vatApart, std::uint16_t mask,
                                                       std::uint8_t side, std::uint8_t basis,
                                                       std::int16_t affectation, std::uint16_t firstMonth,
                                                       std::uint16_t firstYear, std::uint16_t lastMonth,
                                                       std::uint16_t lastYear);
};
