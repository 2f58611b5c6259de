/*
 * Checks the filters that pick the operations behind a line of the VAT statement. The first test
 * asks the filter of each line in its table about the same fifteen rates; the other two put
 * operations in the account and compare the amounts a filter lists, according to period, basis and
 * forecast. Payments have a test of their own because they follow their attribution month and not
 * the day they were reconciled.
 */
#include "tests/app/business/vat/VatTesting.h"

#include "app/business/vat/QLRUserTVADetailFilters.h"

namespace {

using namespace testing_vat;

using Maker = QLRUserTVADetailFilter* (*)(QLRUserPreferences&, const QLRCalculTVAItem&);

// A constructor has no address, so this gives the filter classes functions of one type that a
// table can hold. The basis and the forecast flag are fixed, as its user asks only about rates and
// the kind. The caller owns the result.
template <typename Filter>
QLRUserTVADetailFilter* Make(QLRUserPreferences& group, const QLRCalculTVAItem& item) {
    return new Filter(group, item, qlr_tva_basis::kHT, false);
}

// The percentage is not set: acceptance rests on the affectation, the type and the fixed asset
// mark.
TauxTVA Probe(std::uint8_t affectation, std::uint8_t typeOfTaux, bool immobilisation) {
    TauxTVA rate;
    rate.affectation = affectation;
    rate.typeOfTaux = typeOfTaux;
    rate.immobilisation = immobilisation ? 1 : 0;
    return rate;
}

class UserTVADetailFiltersTest : public VatTest {};

TEST_F(UserTVADetailFiltersTest, EachLinesFilterAcceptsTheRatesThatFeedItsLine) {
    // Sales of the four kinds, deliveries, exports, purchases (plain, fixed asset), acquisitions
    // (normal, reduced, fixed asset), imports, payments, services, other non-taxable operations.
    const TauxTVA probes[] = {
        Probe(1, 1, false), Probe(1, 2, false), Probe(1, 3, false), Probe(1, 4, false), Probe(2, 1, false),
        Probe(3, 1, false), Probe(4, 1, false), Probe(4, 1, true),  Probe(5, 1, false), Probe(5, 2, false),
        Probe(5, 1, true),  Probe(6, 1, false), Probe(7, 0, false), Probe(8, 1, false), Probe(9, 1, false),
    };
    struct Case {
        const char* name;
        Maker make;
        // One character per probe, in the order of the array above, 1 when the rate is accepted.
        const char* accepted;
    };
    // BaseN, for example, has its 1s at places 1, 9 and 11: normal sales, normal acquisitions and
    // fixed asset acquisitions at the normal rate. Due takes sales and purchases but no
    // acquisitions, whose VAT stands in both TotalTaxes and TotalDed and so cancels out.
    const Case cases[] = {
        {"Ventes", Make<QLRUserTVAVentesDetailFilter>, "111100000000000"},
        {"BaseAcquiCEE", Make<QLRUserTVABaseAcquiCEEDetailFilter>, "000000001110000"},
        {"TaxeAcquiCEE", Make<QLRUserTVATaxeAcquiCEEDetailFilter>, "000000001110000"},
        {"BaseAchatPrestaCEE", Make<QLRUserTVABaseAchatPrestaCEEDetailFilter>, "000000000000010"},
        {"TaxeAchatPrestaCEE", Make<QLRUserTVATaxeAchatPrestaCEEDetailFilter>, "000000000000010"},
        {"ExportHorsCEE", Make<QLRUserTVAExportHorsCEEDetailFilter>, "000001000000000"},
        {"LivraisonsCEE", Make<QLRUserTVALivraisonsCEEDetailFilter>, "000010000000000"},
        {"AutresOpNonImposables", Make<QLRUserTVAAutresOpNonImposablesDetailFilter>, "000000000000001"},
        {"BaseN", Make<QLRUserTVABaseNDetailFilter>, "100000001010000"},
        {"TaxeN", Make<QLRUserTVATaxeNDetailFilter>, "100000001010000"},
        {"BaseR", Make<QLRUserTVABaseRDetailFilter>, "010000000100000"},
        {"TaxeR", Make<QLRUserTVATaxeRDetailFilter>, "010000000100000"},
        {"DOMBaseN", Make<QLRUserTVADOMBaseNDetailFilter>, "001000000000000"},
        {"DOMTaxeN", Make<QLRUserTVADOMTaxeNDetailFilter>, "001000000000000"},
        {"DOMBaseR", Make<QLRUserTVADOMBaseRDetailFilter>, "000100000000000"},
        {"DOMTaxeR", Make<QLRUserTVADOMTaxeRDetailFilter>, "000100000000000"},
        {"TotalTaxes", Make<QLRUserTVATotalTaxesDetailFilter>, "111100001110000"},
        {"Ded", Make<QLRUserTVADedDetailFilter>, "000000101100000"},
        {"DedImmo", Make<QLRUserTVADedImmoDetailFilter>, "000000010010000"},
        {"TotalDed", Make<QLRUserTVATotalDedDetailFilter>, "000000111110000"},
        {"Due", Make<QLRUserTVADueDetailFilter>, "111100110000000"},
        {"Reversee", Make<QLRUserTVAReverseeDetailFilter>, "000000000000100"},
    };
    const QLRCalculTVAItem march(qlr_tva_frequence::kMois, 2024, 3);
    for (const Case& c : cases) {
        std::unique_ptr<QLRUserTVADetailFilter> filter(c.make(*group, march));
        std::string accepted;
        for (const TauxTVA& probe : probes)
            accepted += filter->AcceptTauxTVA(probe) ? '1' : '0';
        EXPECT_EQ(accepted, c.accepted) << c.name;
        EXPECT_EQ(filter->GetKind(), QLRUserTVADetailFilter::kKind) << c.name;
    }
}

TEST_F(UserTVADetailFiltersTest, APartCountsInThePeriodOfItsVATDateAndOnlyInAForecastWhenNotReconciled) {
    const CPDate march = MakeCPDate(5, 3, 2024);
    AddOp(1200.0, 200.0, ventes, march, MakeCPDate(2, 4, 2024));
    AddOp(600.0, 100.0, ventes, march, MakeCPDate(20, 3, 2024));
    AddOp(2400.0, 400.0, ventes, march);
    AddOp(0.0, 0.0, 0, march, march);
    const QLRCalculTVAItem marchItem(qlr_tva_frequence::kMois, 2024, 3);
    const QLRCalculTVAItem juneItem(qlr_tva_frequence::kMois, 2024, 6);
    struct Case {
        const QLRCalculTVAItem& item;
        std::uint8_t basis;
        bool previsionnel;
        const char* listed;
    };
    // The first sale was reconciled on 2 April, so March keeps the second alone: 600 - 100 = 500
    // before tax. With kTTC its tax and its base are listed as two amounts, 100 and 500. The
    // third, never reconciled, gives 2400 - 400 = 2000. The operation without a rate is not
    // listed.
    const Case cases[] = {
        {marchItem, qlr_tva_basis::kHT, false, "500.00"},
        {marchItem, qlr_tva_basis::kTVA, false, "100.00"},
        {marchItem, qlr_tva_basis::kTTC, false, "100.00 500.00"},
        // The committed sale falls on today: June, in a forecast only.
        {juneItem, qlr_tva_basis::kHT, false, ""},
        {juneItem, qlr_tva_basis::kHT, true, "2000.00"},
    };
    for (const Case& c : cases) {
        QLRUserTVAVentesDetailFilter filter(*group, c.item, c.basis, c.previsionnel);
        EXPECT_EQ(testing_user_analyses::Listed(filter), c.listed)
            << c.item.periode << " basis " << int(c.basis) << " forecast " << c.previsionnel;
    }
}

TEST_F(UserTVADetailFiltersTest, PaymentsAreListedWholeByTheirAttributionMonthWhateverTheirStatus) {
    // Dated January 2025 but attributed to month 12, so it belongs to December 2024, and it is
    // listed though only planned and outside a forecast. The next one is dated in December but
    // goes to November.
    AddPayment(-300.0, MakeCPDate(15, 1, 2025), 12, 0);
    AddPayment(-50.0, MakeCPDate(15, 12, 2024), 11);
    AddPayment(-70.0, MakeCPDate(20, 12, 2024), 0);
    const QLRCalculTVAItem december(qlr_tva_frequence::kMois, 2024, 12);
    QLRUserTVAReverseeDetailFilter filter(*group, december, qlr_tva_basis::kTTC, false);
    EXPECT_EQ(testing_user_analyses::Listed(filter), "-300.00 -70.00") << "a damaged month: the date's period";
}

}  // namespace
