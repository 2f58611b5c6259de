/*
 * Checks the item of one VAT period from four sides: the boxes its amounts go to, the days and
 * title it has, the payments that fall in it and the order of two periods. The first two tests are
 * tables whose rows build an item of their own, so that nothing carries over from one row to the
 * next. Amounts are compared as the text made by Boxes, so a box filled by mistake fails a row
 * just as a missing one does.
 */
#include "app/business/vat/QLRCalculTVAItem.h"

#include "framework/foundation/text/DateText.h"
#include "tests/documents/group/GroupTesting.h"
#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using testing_pstring::Bytes;

// The return's amounts that are not zero, in the record's order, "name value" each.
std::string Boxes(const DeclarationTVA& d) {
    struct Named {
        const char* name;
        double value;
    };
    // Expected texts must name their boxes in this order, and a box left out of the list would go
    // unchecked.
    const Named fields[] = {
        {"ventes", d.ventes},
        {"acquisitionCEE", d.acquisitionCEE},
        {"livraisonCEE", d.livraisonCEE},
        {"exportHorsCEE", d.exportHorsCEE},
        {"baseN", d.baseN},
        {"tvaN", d.tvaN},
        {"baseR", d.baseR},
        {"tvaR", d.tvaR},
        {"tvaAcquisitionCEE", d.tvaAcquisitionCEE},
        {"tvaDedImmo", d.tvaDedImmo},
        {"tvaDed", d.tvaDed},
        {"tvaReversee", d.tvaReversee},
        {"baseN_dom", d.baseN_dom},
        {"tvaN_dom", d.tvaN_dom},
        {"baseR_dom", d.baseR_dom},
        {"tvaR_dom", d.tvaR_dom},
        {"acquisitionPrestationCEE", d.acquisitionPrestationCEE},
        {"tvaAchatPrestationCEE", d.tvaAchatPrestationCEE},
        {"autreOpNonImposable", d.autreOpNonImposable},
    };
    std::string text;
    for (const Named& field : fields) {
        // The comparison is exact: a stray 0.001 would still be listed, as "0.00", and fail the
        // row.
        if (field.value == 0.0)
            continue;
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%s%s %.2f", text.empty() ? "" : ", ", field.name, field.value);
        text += buffer;
    }
    return text;
}

// taux is a percentage: 5.5 on a base of 1000 gives 55 of VAT.
TauxTVA Rate(std::uint8_t affectation, std::uint8_t typeOfTaux, double taux, bool immobilisation = false) {
    TauxTVA rate;
    rate.affectation = affectation;
    rate.typeOfTaux = typeOfTaux;
    rate.taux = taux;
    rate.immobilisation = immobilisation ? 1 : 0;
    return rate;
}

class CalculTVAItemTest : public ::testing::Test {
protected:
    testing_group::ParisPin pin;
};

TEST_F(CalculTVAItemTest, EachAffectationFeedsItsBoxesWithThePurchasesMadePositive) {
    struct Case {
        TauxTVA rate;
        double ht, tva;
        const char* boxes;
        std::uint8_t acquisitions, prestations;
    };
    // Sales (1) keep the VAT they are given, while 5 and 8 are given none and compute it from the
    // rate: 1000 at 5.5 makes 55, entered once as due and once as deductible, so that the two
    // cancel out. Purchases change sign, -100 becoming 100, but 9 keeps its -300. Affectations 6
    // and 7 fill no box, nor do 0 and 10, which lie outside the range 1 to 9.
    const Case cases[] = {
        {Rate(1, 1, 20), 1000, 200, "ventes 1000.00, baseN 1000.00, tvaN 200.00", 0, 0},
        {Rate(1, 2, 5.5), 1000, 55, "ventes 1000.00, baseR 1000.00, tvaR 55.00", 0, 0},
        {Rate(1, 3, 8.5), 1000, 85, "ventes 1000.00, baseN_dom 1000.00, tvaN_dom 85.00", 0, 0},
        {Rate(1, 4, 2.1), 1000, 21, "ventes 1000.00, baseR_dom 1000.00, tvaR_dom 21.00", 0, 0},
        {Rate(1, 0, 20), 1000, 200, "ventes 1000.00", 0, 0},
        {Rate(2, 1, 0), 700, 0, "livraisonCEE 700.00", 0, 0},
        {Rate(3, 1, 0), 800, 0, "exportHorsCEE 800.00", 0, 0},
        {Rate(4, 1, 20), -500, -100, "tvaDed 100.00", 0, 0},
        {Rate(4, 1, 20, true), -500, -100, "tvaDedImmo 100.00", 0, 0},
        {Rate(5, 1, 20), -1000, 0,
         "acquisitionCEE 1000.00, baseN 1000.00, tvaN 200.00, tvaAcquisitionCEE 200.00, tvaDed 200.00", 1, 0},
        {Rate(5, 2, 5.5, true), -1000, 0,
         "acquisitionCEE 1000.00, baseR 1000.00, tvaR 55.00, tvaAcquisitionCEE 55.00, tvaDedImmo 55.00", 1, 0},
        // Only the reduced kind leaves the normal boxes.
        {Rate(5, 4, 2.1), -1000, 0,
         "acquisitionCEE 1000.00, baseN 1000.00, tvaN 21.00, tvaAcquisitionCEE 21.00, tvaDed 21.00", 1, 0},
        {Rate(6, 1, 20), -1000, -200, "", 0, 0},
        {Rate(7, 0, 0), -300, 0, "", 0, 0},
        {Rate(8, 1, 20), -1000, 0,
         "baseN 1000.00, tvaN 200.00, tvaDed 200.00, acquisitionPrestationCEE 1000.00, tvaAchatPrestationCEE 200.00",
         0, 1},
        {Rate(9, 1, 0), -300, 0, "autreOpNonImposable -300.00", 0, 0},
        {Rate(0, 1, 20), 1000, 200, "", 0, 0},
        {Rate(10, 1, 20), 1000, 200, "", 0, 0},
    };
    for (const Case& c : cases) {
        QLRCalculTVAItem item(qlr_tva_frequence::kMois, 2024, 3);
        item.AddAmounts(c.rate, c.ht, c.tva);
        const std::string where = "affectation " + std::to_string(c.rate.affectation) + " type " +
                                  std::to_string(c.rate.typeOfTaux) + " immo " + std::to_string(c.rate.immobilisation);
        EXPECT_EQ(Boxes(item.tvaConstatee), c.boxes) << where;
        EXPECT_EQ(item.hasAcquisitionsCE, c.acquisitions) << where;
        EXPECT_EQ(item.hasPrestationsCE, c.prestations) << where;
    }
}

TEST_F(CalculTVAItemTest, PeriodsOfEachFrequencyHaveTheirDaysAndTitles) {
    struct Case {
        std::uint8_t frequence;
        std::uint16_t month;
        std::uint16_t periode;
        CPDate first, next, last;
        const char* title;
    };
    // May falls in quarter 2, which runs from 1 April to 30 June, the next one starting on 1 July;
    // the periods that end in December have their next start in 2025. Frequency 7 is unknown and
    // gives period 0, zero days and an empty title. Titles are Mac Roman, and "D\x8E" is cut from
    // "cembre" because c and e would be read as more hexadecimal digits.
    const Case cases[] = {
        {qlr_tva_frequence::kMois, 3, 3, MakeCPDate(1, 3, 2024), MakeCPDate(1, 4, 2024), MakeCPDate(31, 3, 2024),
         "Mars 2024"},
        {qlr_tva_frequence::kMois, 12, 12, MakeCPDate(1, 12, 2024), MakeCPDate(1, 1, 2025), MakeCPDate(31, 12, 2024),
         "D\x8E" "cembre 2024"},
        {qlr_tva_frequence::kTrimestre, 5, 2, MakeCPDate(1, 4, 2024), MakeCPDate(1, 7, 2024), MakeCPDate(30, 6, 2024),
         "2\x8Fme trim. 2024"},
        {qlr_tva_frequence::kTrimestre, 10, 4, MakeCPDate(1, 10, 2024), MakeCPDate(1, 1, 2025),
         MakeCPDate(31, 12, 2024), "4\x8Fme trim. 2024"},
        {qlr_tva_frequence::kAnnee, 8, 1, MakeCPDate(1, 1, 2024), MakeCPDate(1, 1, 2025), MakeCPDate(31, 12, 2024),
         "2024"},
        {7, 8, 0, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        const QLRCalculTVAItem item(c.frequence, 2024, c.month);
        const std::string where = "frequence " + std::to_string(c.frequence) + " month " + std::to_string(c.month);
        EXPECT_EQ(item.periode, c.periode) << where;
        EXPECT_EQ(item.GetFirstDay(), c.first) << where;
        EXPECT_EQ(item.GetNextPeriodStart(), c.next) << where;
        EXPECT_EQ(item.GetLastDay(), c.last) << where;
        Str255 title{};
        item.GetTitle(title);
        EXPECT_EQ(Bytes(title), c.title) << where;
        // The unknown frequency has no days to try. For the others both end days are inside, and
        // the next period's start is already outside.
        if (c.first != 0) {
            EXPECT_TRUE(item.ContainsDate(c.first)) << where;
            EXPECT_TRUE(item.ContainsDate(c.last)) << where;
            EXPECT_FALSE(item.ContainsDate(c.next)) << where;
        }
    }
}

// A payment of 15 January 2024 with month 12 goes to December 2023: the year is worked out from
// the date, as the operation holds only a month. With 0, 13 or 255, which are no months, the date
// alone decides and January gets it.
TEST_F(CalculTVAItemTest, APaymentBelongsToItsAttributionMonthOrItsDateWhenTheMonthIsDamaged) {
    const QLRCalculTVAItem december(qlr_tva_frequence::kMois, 2023, 12);
    const QLRCalculTVAItem january(qlr_tva_frequence::kMois, 2024, 1);
    const CPDate paid = MakeCPDate(15, 1, 2024);
    EXPECT_TRUE(december.ContainsPayment(12, paid));
    EXPECT_FALSE(january.ContainsPayment(12, paid));
    for (const std::uint16_t damaged : {0, 13, 255}) {
        EXPECT_TRUE(january.ContainsPayment(damaged, paid)) << damaged;
        EXPECT_FALSE(december.ContainsPayment(damaged, paid)) << damaged;
    }
}

TEST_F(CalculTVAItemTest, PeriodsSortByYearThenBySignedPeriod) {
    QLRCalculTVAItem a(qlr_tva_frequence::kMois, 2024, 1);
    QLRCalculTVAItem b(qlr_tva_frequence::kTrimestre, 2024, 1);
    EXPECT_EQ(CompareCalculTVAItems(a, b), 0) << "the frequency takes no part";
    // 0xFFFF is 65535 unsigned but -1 as a signed 16-bit number, so period 1 of the same year
    // sorts after it.
    b.periode = 0xFFFF;
    EXPECT_GT(CompareCalculTVAItems(a, b), 0) << "a period read as -1 comes first";
    const QLRCalculTVAItem later(qlr_tva_frequence::kMois, 2025, 1);
    EXPECT_LT(CompareCalculTVAItems(a, later), 0);
    EXPECT_GT(CompareCalculTVAItems(later, b), 0);
}

}  // namespace
