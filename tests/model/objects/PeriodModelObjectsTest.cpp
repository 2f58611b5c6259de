// Amounts, years and months as model objects: which codes they answer, and the totals a year
// asks for each month it hands out.

#include "model/objects/PeriodModelObjects.h"

#include "tests/model/objects/ObjectTesting.h"
#include "tests/testing/LocaleTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace testing_objects;

namespace {

using Codes = std::vector<OSType>;

// Amount objects are run through one list of codes and compared on those they accept, so one code
// too many fails as surely as one too few. Years are built from a number, a record id and a totals
// source, and ask that source for amounts whenever they hand out a month. The totals double
// encodes source, id, month and year in the amounts, so comparing them shows exactly what was
// asked. Budget months also keep the totals, through which they read and clear their budgeted
// amount.
const Codes kEveryAmountCode = {
    FourCC("pepP"), FourCC("pepE"), FourCC("pepT"), FourCC("pep\xB7"), FourCC("drDe"), FourCC("drRe"),
    FourCC("drTo"), FourCC("drpT"), FourCC("drpD"), FourCC("drpR"), FourCC("Date"), FourCC("Anne"),
    FourCC("Mois"), FourCC("Bdgt"), FourCC("pnam"), FourCC("ID  "), FourCC("pidx"),
};

// The codes of the list that the object answers.
Codes Answered(CPModelObject& object) {
    // The result follows the order of the list, so expected codes have to be written in that
    // order. Asking is not free of effects: on a budget month the code "Bdgt" reads the amount
    // from the totals.
    Codes codes;
    for (OSType code : kEveryAmountCode)
        if (object.HasProperty(code))
            codes.push_back(code);
    return codes;
}

MontantSet Triple(double prevu, double engage, double pointe) {
    MontantSet set;
    set.prevu = prevu;
    set.engage = engage;
    set.pointe = pointe;
    return set;
}

TEST(AmountModelObjects, AnswerTheirAmountCodesAndNothingElse) {
    ExtMontant pair;
    pair.recette = 3;
    QLRMontantPrevEngPointe triple(nullptr, Triple(1, 2, 3));
    QLRMontantDepRec depRec(nullptr, pair);
    QLRMontantDepRecPrevEngPointe six(nullptr, ExtMontantSet{});
    // This date is above 2147483647, the largest signed 32-bit number, to show that it survives
    // the signed index used further down.
    QLRTresorDateModelObject day(nullptr, Triple(1, 2, 3), 3800000000u);

    EXPECT_EQ(Answered(triple), (Codes{FourCC("pepP"), FourCC("pepE"), FourCC("pepT"), FourCC("pep\xB7")}));
    EXPECT_EQ(Answered(depRec), (Codes{FourCC("drDe"), FourCC("drRe"), FourCC("drTo")}));
    // The two sides of the six amounts are absent here because they are not plain properties. They
    // are handed out as objects by GetPropertyObject, which in turn refuses "drpT".
    EXPECT_EQ(Answered(six), (Codes{FourCC("drpT")}));
    EXPECT_EQ(Answered(day),
              (Codes{FourCC("pepP"), FourCC("pepE"), FourCC("pepT"), FourCC("pep\xB7"), FourCC("Date")}));
    // The mask keeps the low byte of the code, which is its fourth character.
    EXPECT_EQ(FourCC("pep\xB7") & 0xFF, 0xB7u) << "the summation sign of Mac Roman";
}

TEST(AmountModelObjects, KeepTheirAmountsAndClassCodes) {
    QLRMontantPrevEngPointe triple(nullptr, Triple(1.5, -2, 3));
    EXPECT_EQ(triple.prevu, 1.5);
    EXPECT_EQ(triple.engage, -2);
    EXPECT_EQ(triple.pointe, 3);

    QLRTresorDateModelObject day(nullptr, Triple(1, 2, 3), 3800000000u);
    std::int32_t index = 0;
    EXPECT_TRUE(day.GetIndex(index));
    // The index is signed, so 3800000000 arrives as -494967296. Converting it back to the unsigned
    // date type restores the value.
    EXPECT_EQ(static_cast<CPDate>(index), 3800000000u);
    EXPECT_EQ(day.GetDate(), 3800000000u);
    EXPECT_EQ(QLRTresorDateModelObject::kClass, FourCC("DatT"));
    EXPECT_EQ(QLRMontantPrevEngPointe::kClass, FourCC("mPEP"));
    EXPECT_EQ(QLRMontantDepRec::kClass, FourCC("mDR "));
    EXPECT_EQ(QLRMontantDepRecPrevEngPointe::kClass, FourCC("mDRP"));
}

TEST(AmountModelObjects, TheSixAmountsGiveTheirTwoSidesAsObjects) {
    ExtMontantSet amounts;
    amounts.depense = Triple(1, 2, 3);
    amounts.recette = Triple(4, 5, 6);
    QLRMontantDepRecPrevEngPointe six(nullptr, amounts);

    CPModelObject* object = nullptr;
    ASSERT_TRUE(six.GetPropertyObject(FourCC("drpD"), object));
    auto depense = Take(object);
    auto* triple = dynamic_cast<QLRMontantPrevEngPointe*>(depense.get());
    ASSERT_NE(triple, nullptr);
    EXPECT_EQ(triple->pointe, 3);
    // The same pointer can be used again, as the first object already belongs to its own smart
    // pointer.
    ASSERT_TRUE(six.GetPropertyObject(FourCC("drpR"), object));
    auto recette = Take(object);
    EXPECT_EQ(dynamic_cast<QLRMontantPrevEngPointe&>(*recette).prevu, 4);

    // Without this reset the pointer would still show the previous object, and the null check
    // below could not tell whether the refusal left it alone.
    object = nullptr;
    EXPECT_FALSE(six.GetPropertyObject(FourCC("drpT"), object));
    EXPECT_EQ(object, nullptr);
}

// ---- Years and months --------------------------------------------------------------------------

class YearTest : public testing_locale::ParisTest {
protected:
    TotauxDouble totaux;
};

TEST_F(YearTest, EveryKindOfYearCountsTwelveMonthsOfItsOwnKind) {
    QLRBilanYearModelObject bilan(nullptr, 2024, 5, &totaux);
    QLRFiltresYearModelObject filtres(nullptr, 2024, 5, &totaux);
    QLRBudgetYearModelObject budget(nullptr, 2024, 5, &totaux);
    struct Case {
        QLRYearModelObject* year;
        OSType months;
    };
    // Each year is asked for all three kinds of month, which makes nine cases: three answer 12,
    // and the other six must refuse and leave the count at -1.
    const OSType kinds[] = {FourCC("MoiB"), FourCC("MoiF"), FourCC("MoiD")};
    for (const Case& c : {Case{&bilan, FourCC("MoiB")}, Case{&filtres, FourCC("MoiF")},
                          Case{&budget, FourCC("MoiD")}}) {
        for (OSType kind : kinds) {
            std::int32_t count = -1;
            EXPECT_EQ(c.year->CountElements(kind, count), kind == c.months);
            EXPECT_EQ(count, kind == c.months ? 12 : -1);
        }
    }
}

TEST_F(YearTest, AYearIsNamedAndIndexedByItsNumber) {
    QLRBilanYearModelObject year(nullptr, 2024, 5, &totaux);
    Str255 name;
    EXPECT_EQ(Bytes(year.GetName(name)), "2024");
    std::int32_t index = 0;
    EXPECT_TRUE(year.GetIndex(index));
    // Years are not numbered from 1 within a record: the index is the calendar number, the same
    // one the name spells out.
    EXPECT_EQ(index, 2024);
    EXPECT_TRUE(year.HasProperty(FourCC("Anne")));
    EXPECT_TRUE(year.HasProperty(FourCC("pnam")));
    EXPECT_FALSE(year.HasProperty(FourCC("Mois")));
    EXPECT_EQ(QLRBilanYearModelObject::kClass, FourCC("AnnB"));
    EXPECT_EQ(QLRFiltresYearModelObject::kClass, FourCC("AnnF"));
    EXPECT_EQ(QLRBudgetYearModelObject::kClass, FourCC("AnnD"));
}

TEST_F(YearTest, EachMonthHoldsTheRecordsTotalsOfThatMonthAskedAnew) {
    // Year and id differ between the three objects, so amounts fetched for the wrong one cannot
    // match by chance.
    QLRBilanYearModelObject bilan(nullptr, 2023, 5, &totaux);
    QLRFiltresYearModelObject filtres(nullptr, 2024, 6, &totaux);
    QLRBudgetYearModelObject budget(nullptr, 2025, 7, &totaux);
    struct Case {
        QLRYearModelObject* year;
        OSType months;
        // The source number as the totals double encodes it: 1 for categories, 2 for budget lines,
        // 3 for filters.
        int source;
    };
    for (const Case& c : {Case{&bilan, FourCC("MoiB"), 1}, Case{&filtres, FourCC("MoiF"), 3},
                          Case{&budget, FourCC("MoiD"), 2}}) {
        for (std::int32_t month : {1, 7, 12}) {
            CPModelObject* object = nullptr;
            ASSERT_TRUE(c.year->GetElement(c.months, month, object)) << month;
            auto element = Take(object);
            auto& made = dynamic_cast<QLRMonthModelObject&>(*element);
            const ExtMontantSet expected =
                TotauxDouble::AmountsFor(c.source, c.year->GetRecordID(), static_cast<std::uint16_t>(month),
                                         c.year->GetYear());
            // The cast takes the amounts part of the month object, which need not start at the
            // object's own address. Comparing bytes is fair here because both sides come from the
            // same function with the same arguments.
            EXPECT_EQ(std::memcmp(static_cast<ExtMontantSet*>(&made), &expected, sizeof expected), 0) << month;
            EXPECT_EQ(made.GetYear(), c.year->GetYear());
            EXPECT_EQ(made.GetMonth(), month);
        }
    }
    // Three years with three months each make nine requests: one per month handed out and none for
    // building the years.
    EXPECT_EQ(totaux.monthCalls, 9);
    CPModelObject* object = nullptr;
    EXPECT_TRUE(bilan.GetElement(FourCC("MoiB"), 3, object));
    delete object;
    EXPECT_EQ(totaux.monthCalls, 10) << "nothing is cached";

    // The pointer was just deleted, so it is set to null before the refusals that must leave it
    // untouched.
    object = nullptr;
    for (std::int32_t month : {0, 13, -1})
        EXPECT_FALSE(bilan.GetElement(FourCC("MoiB"), month, object)) << month;
    EXPECT_FALSE(bilan.GetElement(FourCC("MoiF"), 3, object));
    EXPECT_EQ(object, nullptr);
}

TEST_F(YearTest, MonthsAreFoundByTheirNameIgnoringCaseAndAccents) {
    QLRBilanYearModelObject bilan(nullptr, 2024, 5, &totaux);
    QLRBudgetYearModelObject budget(nullptr, 2024, 5, &totaux);
    struct Case {
        QLRYearModelObject* year;
        OSType kind;
        std::string name;
        std::int32_t month;  // 0: none
    };
    // The whole name must match: a trailing blank or a longer word such as "Marsupial" finds
    // nothing. Case and accents are ignored, so "fevrier" gives 2. A right name with another
    // year's kind of month is refused as well. "D\x8E" is a separate literal because the c after
    // it is a hexadecimal digit and would be read into the escape.
    const Case cases[] = {
        {&bilan, FourCC("MoiB"), "mars", 3},
        {&bilan, FourCC("MoiB"), "MARS", 3},
        {&bilan, FourCC("MoiB"), "Mars ", 0},
        {&bilan, FourCC("MoiB"), "fevrier", 2},
        {&bilan, FourCC("MoiB"), "D\x8E" "cembre", 12},
        {&bilan, FourCC("MoiB"), "Marsupial", 0},
        {&bilan, FourCC("MoiD"), "Mars", 0},
        {&budget, FourCC("MoiD"), "ao\x9Et", 8},
        {&budget, FourCC("AnnB"), "Mars", 0},
    };
    for (const Case& c : cases) {
        CPModelObject* object = nullptr;
        EXPECT_EQ(c.year->GetElementNamed(c.kind, P(c.name), object), c.month != 0) << c.name;
        // After a refusal the pointer is null and the smart pointer simply holds nothing.
        auto element = Take(object);
        if (c.month == 0)
            continue;
        std::int32_t index = 0;
        ASSERT_NE(element, nullptr);
        EXPECT_TRUE(element->GetIndex(index));
        EXPECT_EQ(index, c.month) << c.name;
    }
}

TEST_F(YearTest, AMonthIsNamedAfterItselfAndAnswersItsCodes) {
    QLRFiltresMonthModelObject month(nullptr, ExtMontantSet{}, 2024, 3);
    Str255 name;
    // The name is made from the month number 3 in the French locale that the fixture sets up, with
    // a capital.
    EXPECT_EQ(Bytes(month.GetName(name)), "Mars");
    std::int32_t index = 0;
    EXPECT_TRUE(month.GetIndex(index));
    EXPECT_EQ(index, 3);
    EXPECT_EQ(Answered(month), (Codes{FourCC("drpT"), FourCC("Anne"), FourCC("Mois")}));
    std::int32_t count = -1;
    // Months are the last level: they refuse even their own kind as elements.
    EXPECT_FALSE(month.CountElements(FourCC("MoiF"), count));
    CPModelObject* object = nullptr;
    ASSERT_TRUE(month.GetPropertyObject(FourCC("drpD"), object));
    delete object;
}

TEST_F(YearTest, ABudgetMonthReadsAndClearsTheBudgetedAmountThroughTheTotals) {
    totaux.budgets[{7, 3, 2024}] = 250;
    // A second month of the same budget line and year, so that clearing the wrong month would
    // show.
    totaux.budgets[{7, 4, 2024}] = 300;
    QLRBudgetMonthModelObject month(nullptr, ExtMontantSet{}, 2024, 3, 7, &totaux);
    EXPECT_EQ(Answered(month), (Codes{FourCC("drpT"), FourCC("Anne"), FourCC("Mois"), FourCC("Bdgt")}));
    EXPECT_TRUE(month.HasProperty(FourCC("Bdgt")));
    // The list of codes asked above included "Bdgt", which made the first read. The direct
    // question just before this line made the second.
    EXPECT_EQ(totaux.budgetReads, 2) << "read each time it is asked";

    EXPECT_TRUE(month.ClearProperty(FourCC("Bdgt")));
    // Clearing writes 0.0 for this month and leaves April at 300. The extra parentheses keep the
    // commas between the template arguments from being taken as separators by the macro.
    EXPECT_EQ(totaux.budgets[(std::tuple<std::int16_t, std::uint16_t, std::uint16_t>{7, 3, 2024})], 0.0);
    EXPECT_EQ(totaux.budgets[(std::tuple<std::int16_t, std::uint16_t, std::uint16_t>{7, 4, 2024})], 300.0);
    EXPECT_FALSE(month.ClearProperty(FourCC("Mois")));

    QLRBudgetYearModelObject year(nullptr, 2024, 7, &totaux);
    CPModelObject* object = nullptr;
    ASSERT_TRUE(year.GetElement(FourCC("MoiD"), 4, object));
    auto made = Take(object);
    EXPECT_EQ(dynamic_cast<QLRBudgetMonthModelObject&>(*made).GetPosteID(), 7);
    EXPECT_TRUE(made->ClearProperty(FourCC("Bdgt")));
    EXPECT_EQ(totaux.budgets[(std::tuple<std::int16_t, std::uint16_t, std::uint16_t>{7, 4, 2024})], 0.0);
}

}  // namespace
