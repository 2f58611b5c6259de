#pragma once
// The operations behind a figure of the VAT statement: the parts whose rate feeds that line of the
// return and whose VAT date falls in the period, from the group's professional accounts. One class
// per line of the return, each told apart only by the rates it accepts.

#include "app/account/detail/QLRUserDetailFilters.h"
#include "app/business/vat/QLRCalculTVAItem.h"

#include <cstdint>

namespace qlr_tva_basis {
constexpr std::uint8_t kHT = 0;
constexpr std::uint8_t kTVA = 1;
constexpr std::uint8_t kTTC = 2;
}  // namespace qlr_tva_basis

class QLRUserTVADetailFilter : public QLRUserModuleDetailFilter {
public:
    static constexpr std::int16_t kKind = 29;

    // On the group's professional accounts, every status and side, VAT apart; `previsionnel` is
    // the period's forecast flag when the detail was asked.
    QLRUserTVADetailFilter(QLRUserPreferences& group, const QLRCalculTVAItem& item, std::uint8_t basis,
                           bool previsionnel);

    // The period's title.
    void GetDescription(StringPtr text) override;
    // The part's rate feeds the line and its VAT date lies in the period; the same answer for the
    // amount and for its VAT.
    bool AcceptOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation) override;
    bool AcceptOperationVAT(QLRCompte& compte, std::uint32_t id, const Operation& operation) override;
    bool AcceptSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation, std::uint32_t splitId,
                         const SousOperation& split) override;
    bool AcceptSplitLineVAT(QLRCompte& compte, std::uint32_t id, const Operation& operation, std::uint32_t splitId,
                            const SousOperation& split) override;
    // The line's rate test; every rate here.
    virtual bool AcceptTauxTVA(const TauxTVA& rate);

    const QLRCalculTVAItem& GetItem() const { return mItem; }
    bool IsPrevisionnel() const { return mPrevisionnel; }

protected:
    // The rate of that id in the account's set.
    static bool ReadTauxTVA(QLRCompte& compte, std::uint16_t id, TauxTVA& rate);
    // The module's own tests, without the VAT-date rule.
    bool InModule(QLRCompte& compte, std::uint32_t id, const Operation& operation);
    bool InModule(QLRCompte& compte, std::uint32_t id, const Operation& operation, std::uint32_t splitId,
                  const SousOperation& split);

private:
    bool AcceptPart(const Operation& parent, const TauxTVA& rate);
    bool Accept(QLRCompte& compte, std::uint16_t rateId, const Operation& parent);

    QLRCalculTVAItem mItem;
    bool mPrevisionnel;
};

// Which rates a line accepts: affectations as bits (1 << affectation), a kind of rate (0: any),
// and the fixed-asset flag (-1: either).
struct QLRTVARateTest {
    std::uint16_t affectations;
    std::uint8_t typeOfTaux;
    std::int8_t immobilisation;

    bool Accepts(const TauxTVA& rate) const;
};

template <const QLRTVARateTest& Test>
class QLRUserTVALineDetailFilter : public QLRUserTVADetailFilter {
public:
    using QLRUserTVADetailFilter::QLRUserTVADetailFilter;
    bool AcceptTauxTVA(const TauxTVA& rate) override { return Test.Accepts(rate); }
};

namespace qlr_tva_rate_test {
constexpr std::uint16_t Bit(int affectation) { return static_cast<std::uint16_t>(1u << affectation); }
inline constexpr QLRTVARateTest kVentes{Bit(1), 0, -1};
inline constexpr QLRTVARateTest kAcquiCEE{Bit(5), 0, -1};
inline constexpr QLRTVARateTest kAchatPrestaCEE{Bit(8), 0, -1};
inline constexpr QLRTVARateTest kExportHorsCEE{Bit(3), 0, -1};
inline constexpr QLRTVARateTest kLivraisonsCEE{Bit(2), 0, -1};
inline constexpr QLRTVARateTest kAutresOpNonImposables{Bit(9), 0, -1};
inline constexpr QLRTVARateTest kTauxN{Bit(1) | Bit(5), 1, -1};
inline constexpr QLRTVARateTest kTauxR{Bit(1) | Bit(5), 2, -1};
inline constexpr QLRTVARateTest kDOMTauxN{Bit(1) | Bit(5), 3, -1};
inline constexpr QLRTVARateTest kDOMTauxR{Bit(1) | Bit(5), 4, -1};
inline constexpr QLRTVARateTest kTotalTaxes{Bit(1) | Bit(5), 0, -1};
inline constexpr QLRTVARateTest kDed{Bit(4) | Bit(5), 0, 0};
inline constexpr QLRTVARateTest kDedImmo{Bit(4) | Bit(5), 0, 1};
inline constexpr QLRTVARateTest kTotalDed{Bit(4) | Bit(5), 0, -1};
inline constexpr QLRTVARateTest kDue{Bit(1) | Bit(4), 0, -1};
inline constexpr QLRTVARateTest kReversee{Bit(7), 0, -1};
}  // namespace qlr_tva_rate_test

// clang-format off
class QLRUserTVAVentesDetailFilter : public QLRUserTVALineDetailFilter<qlr_tva_rate_test::kVentes> { using QLRUserTVALineDetailFilter::QLRUserTVALineDetailFilter; };
class QLRUserTVABaseAcquiCEEDetailFilter : public QLRUserTVALineDetailFilter<qlr_tva_rate_test::kAcquiCEE> { using QLRUserTVALineDetailFilter::QLRUserTVALineDetailFilter; };
class QLRUserTVATaxeAcquiCEEDetailFilter : public QLRUserTVALineDetailFilter<qlr_tva_rate_test::kAcquiCEE> { using QLRUserTVALineDetailFilter::QLRUserTVALineDetailFilter; };
class QLRUserTVABaseAchatPrestaCEEDetailFilter : public QLRUserTVALineDetailFilter<qlr_tva_rate_test::kAchatPrestaCEE> { using QLRUserTVALineDetailFilter::QLRUserTVALineDetailFilter; };
class QLRUserTVATaxeAchatPrestaCEEDetailFilter : public QLRUserTVALineDetailFilter<qlr_tva_rate_test::kAchatPrestaCEE> { using QLRUserTVALineDetailFilter::QLRUserTVALineDetailFilter; };
class QLRUserTVAExportHorsCEEDetailFilter : public QLRUserTVALineDetailFilter<qlr_tva_rate_test::kExportHorsCEE> { using QLRUserTVALineDetailFilter::QLRUserTVALineDetailFilter; };
class QLRUserTVALivraisonsCEEDetailFilter : public QLRUserTVALineDetailFilter<qlr_tva_rate_test::kLivraisonsCEE> { using QLRUserTVALineDetailFilter::QLRUserTVALineDetailFilter; };
class QLRUserTVAAutresOpNonImposablesDetailFilter : public QLRUserTVALineDetailFilter<qlr_tva_rate_test::kAutresOpNonImposables> { using QLRUserTVALineDetailFilter::QLRUserTVALineDetailFilter; };
class QLRUserTVABaseNDetailFilter : public QLRUserTVALineDetailFilter<qlr_tva_rate_test::kTauxN> { using QLRUserTVALineDetailFilter::QLRUserTVALineDetailFilter; };
class QLRUserTVATaxeNDetailFilter : public QLRUserTVALineDetailFilter<qlr_tva_rate_test::kTauxN> { using QLRUserTVALineDetailFilter::QLRUserTVALineDetailFilter; };
class QLRUserTVABaseRDetailFilter : public QLRUserTVALineDetailFilter<qlr_tva_rate_test::kTauxR> { using QLRUserTVALineDetailFilter::QLRUserTVALineDetailFilter; };
class QLRUserTVATaxeRDetailFilter : public QLRUserTVALineDetailFilter<qlr_tva_rate_test::kTauxR> { using QLRUserTVALineDetailFilter::QLRUserTVALineDetailFilter; };
class QLRUserTVADOMBaseNDetailFilter : public QLRUserTVALineDetailFilter<qlr_tva_rate_test::kDOMTauxN> { using QLRUserTVALineDetailFilter::QLRUserTVALineDetailFilter; };
class QLRUserTVADOMTaxeNDetailFilter : public QLRUserTVALineDetailFilter<qlr_tva_rate_test::kDOMTauxN> { using QLRUserTVALineDetailFilter::QLRUserTVALineDetailFilter; };
class QLRUserTVADOMBaseRDetailFilter : public QLRUserTVALineDetailFilter<qlr_tva_rate_test::kDOMTauxR> { using QLRUserTVALineDetailFilter::QLRUserTVALineDetailFilter; };
class QLRUserTVADOMTaxeRDetailFilter : public QLRUserTVALineDetailFilter<qlr_tva_rate_test::kDOMTauxR> { using QLRUserTVALineDetailFilter::QLRUserTVALineDetailFilter; };
class QLRUserTVATotalTaxesDetailFilter : public QLRUserTVALineDetailFilter<qlr_tva_rate_test::kTotalTaxes> { using QLRUserTVALineDetailFilter::QLRUserTVALineDetailFilter; };
class QLRUserTVADedDetailFilter : public QLRUserTVALineDetailFilter<qlr_tva_rate_test::kDed> { using QLRUserTVALineDetailFilter::QLRUserTVALineDetailFilter; };
class QLRUserTVADedImmoDetailFilter : public QLRUserTVALineDetailFilter<qlr_tva_rate_test::kDedImmo> { using QLRUserTVALineDetailFilter::QLRUserTVALineDetailFilter; };
class QLRUserTVATotalDedDetailFilter : public QLRUserTVALineDetailFilter<qlr_tva_rate_test::kTotalDed> { using QLRUserTVALineDetailFilter::QLRUserTVALineDetailFilter; };
class QLRUserTVADueDetailFilter : public QLRUserTVALineDetailFilter<qlr_tva_rate_test::kDue> { using QLRUserTVALineDetailFilter::QLRUserTVALineDetailFilter; };
// clang-format on

// The payments of the period by their attribution month, whatever their status, each with its
// whole amount: their VAT parts are never listed.
class QLRUserTVAReverseeDetailFilter : public QLRUserTVALineDetailFilter<qlr_tva_rate_test::kReversee> {
public:
    using QLRUserTVALineDetailFilter::QLRUserTVALineDetailFilter;
    bool AcceptOperation(QLRCompte& compte, std::uint32_t id, const Operation& operation) override;
    bool AcceptOperationVAT(QLRCompte&, std::uint32_t, const Operation&) override { return false; }
    bool AcceptSplitLine(QLRCompte& compte, std::uint32_t id, const Operation& operation, std::uint32_t splitId,
                         const SousOperation& split) override;
    bool AcceptSplitLineVAT(QLRCompte&, std::uint32_t, const Operation&, std::uint32_t,
                            const SousOperation&) override {
        return false;
    }

private:
    bool AcceptPayment(QLRCompte& compte, std::uint16_t rateId, std::uint16_t mois, CPDate date);
};
