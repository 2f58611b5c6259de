/*
 * Runs formulas and direct calls through the standard, date and account function providers, and
 * checks the values, refusals and listings that come back. A formula goes to Evaluate with one
 * provider, and a name which that provider does not know passes to the next one in its chain, so
 * the same text can give different results under different chains. Code 10 means that a known
 * function refused its argument count, code 6 that nobody in the chain knew the name. The expected
 * dates take 15 May 2024 as today. The last tests take entry texts and day number conversions on
 * their own.
 */
#include "framework/storage/describe/CPFormulaProviders.h"

#include "platform/text/TextServices.h"
#include "tests/framework/storage/describe/FormulaTesting.h"

#include <gtest/gtest.h>

#include <string>

using formula_testing::AccountFunctions;
using formula_testing::DayNumber;
using formula_testing::Evaluate;
using formula_testing::Outcome;
using testing_pstring::P;

namespace {

// A row that expects a value leaves out the error, which then defaults to 0. A row that expects a
// refusal gives 0 as a filler value, as in {"MIN()", 0, 10}.
struct Case {
    const char* formula;
    double expected;  // ignored when an error is expected
    std::int16_t error = 0;
};

class ProvidersTest : public formula_testing::ParisFixture {
protected:
    static void Expect(std::initializer_list<Case> cases, CPFunctionsProvider& functions) {
        for (const Case& c : cases) {
            const Outcome o = Evaluate(c.formula, &functions);
            EXPECT_EQ(o.code, c.error) << c.formula;
            if (c.error == 0) {
                EXPECT_DOUBLE_EQ(o.value, c.expected) << c.formula;
            }
        }
    }

    struct Info {
        std::string name, parameters, description;
        bool operator==(const Info&) const = default;
    };
    // Reads entry n, counted from 1 through the whole chain, and converts the Pascal strings to
    // UTF-8 so that they compare with the accented literals. An index outside the chain must give
    // an Info equal to Info{}.
    static Info InfoOf(CPFunctionsProvider& functions, std::int16_t n) {
        CPFunctionInfo info;
        // Byte 0 of a Pascal string is its length, so 5 makes the name look filled before the
        // call.
        info.name[0] = 5;  // must be cleared when there is no such function
        functions.GetFunctionName(n, info);
        return {platform::PStringToUtf8(info.name), platform::PStringToUtf8(info.parameters),
                platform::PStringToUtf8(info.description)};
    }

    CPStandardFunctions standard;
    CPStdDateFxDateFunctions dates;
};

// --- Standard functions ---

TEST_F(ProvidersTest, StandardFunctionsComputeTheirValues) {
    // HT takes the rate out of an amount that includes it: 120 / 1.2 = 100, and TVA is the
    // remaining 20. ENT cuts toward zero, so -2,7 gives -2 and not -3. JOUR ignores its argument
    // here, so JOUR(5) is still today's 15. The accented name is written as two literals because a
    // following "e" would be read as part of the hex escape.
    Expect({{"MIN(3;1;2)", 1},
            {"MAX(3;7;2)", 7},
            {"ABS(-2,5)", 2.5},
            {"ENT(-2,7)", -2},
            {"ENT(2,7)", 2},
            {"TVA(120;20)", 20},
            {"HT(120;20)", 100},
            {"HT(0;5,5)", 0},
            {"ANNEE()", 2024},
            {"Ann\x8E" "e(1;2;3)", 2024},
            {"MOIS()", 5},
            {"JOUR(5)", 15},
            {"jour()", 15}},
           standard);
}

TEST_F(ProvidersTest, StandardFunctionsRefuseOtherArgumentCounts) {
    // SIN and FinM end in 6 rather than 10: the name is looked up before the argument count
    // matters.
    Expect({{"MIN()", 0, 10}, {"MAX()", 0, 10}, {"ABS(1;2)", 0, 10}, {"ENT()", 0, 10}, {"TVA(120)", 0, 10},
            {"HT(1;2;3)", 0, 10}, {"SIN(1)", 0, 6}, {"FinM(1)", 0, 6}},
           standard);
}

TEST_F(ProvidersTest, ARefusedCallLeavesTheResultAndTellsWhetherItWasTaken) {
    CPFormulaArguments none;
    // The result starts at 7 and the flag at true, so a refusal has to change the flag and leave
    // the number alone.
    double result = 7;
    bool accepted = true;
    EXPECT_TRUE(standard.CallFunction(P("ABS"), none, result, accepted)) << "the name is known";
    EXPECT_FALSE(accepted);
    EXPECT_EQ(result, 7);

    // FinA takes no argument or a year, so a count of three is refused although the name is known.
    CPFormulaArguments three;
    three.count = 3;
    accepted = false;
    EXPECT_TRUE(dates.CallFunction(P("FinA"), three, result, accepted));
    EXPECT_FALSE(accepted);
    EXPECT_EQ(result, 7);

    EXPECT_FALSE(dates.CallFunction(P("ABS"), none, result, accepted)) << "nobody after the date functions";
}

// --- Date functions ---

TEST_F(ProvidersTest, DateFunctionsGiveDayNumbers) {
    // Missing arguments come from today, so Date(3) is 3 May 2024. Months outside 1 to 12 carry
    // into the year: 0 is the December before, -11 is January 2023 and 25 is January 2026. Days
    // carry too, so 32 January is 1 February. Fractions are cut, and short years are completed: 21
    // gives 2021, 99 gives 1999. FinM()-DebM()+1 counts the days of May with both ends included.
    Expect({{"Date()", DayNumber(15, 5, 2024)},
            {"Date(3)", DayNumber(3, 5, 2024)},
            {"Date(3;2)", DayNumber(3, 2, 2024)},
            {"Date(3;2;21)", DayNumber(3, 2, 2021)},
            {"Date(1;13;2024)", DayNumber(1, 1, 2025)},
            {"Date(31;0;2024)", DayNumber(31, 12, 2023)},
            {"Date(1;-11;2024)", DayNumber(1, 1, 2023)},
            {"Date(1;-12;2024)", DayNumber(1, 12, 2022)},
            {"Date(1;25;2024)", DayNumber(1, 1, 2026)},
            {"Date(32;1;2024)", DayNumber(1, 2, 2024)},
            {"Date(1,9;5,7;2024,2)", DayNumber(1, 5, 2024)},
            {"DebM()", DayNumber(1, 5, 2024)},
            {"DebM(0)", DayNumber(1, 12, 2023)},
            {"DebM(3;23)", DayNumber(1, 3, 2023)},
            {"FinM()", DayNumber(31, 5, 2024)},
            {"FinM(2;2024)", DayNumber(29, 2, 2024)},
            {"FinM(2;2023)", DayNumber(28, 2, 2023)},
            {"FinM(12;2024)", DayNumber(31, 12, 2024)},
            {"DebA()", DayNumber(1, 1, 2024)},
            {"DebA(24)", DayNumber(1, 1, 2024)},
            {"FinA()", DayNumber(31, 12, 2024)},
            {"FinA(99)", DayNumber(31, 12, 1999)},
            {"Date()+30", DayNumber(14, 6, 2024)},
            {"FinM()-DebM()+1", 31}},
           dates);
}

TEST_F(ProvidersTest, DatePartsComeFromTodayOrFromADayNumber) {
    // Day 0 is 1 January 1904, so day 5 is 6 January. Two-digit years change century between 49
    // and 50: 49 gives 2049, while 50 gives 1950, whose month 0 is December 1949.
    Expect({{"Jour()", 15},
            {"Mois()", 5},
            {"An()", 2024},
            {"JOUR()", 15},
            {"Jour(Date(3;2;21))", 3},
            {"Mois(Date(3;2;21))", 2},
            {"An(Date(3;2;21))", 2021},
            {"Jour(FinM(2;2024))", 29},
            {"An(FinM(12;49))", 2049},
            {"An(Date(1;0;50))", 1949},
            {"Jour(0)", 1},
            {"An(0)", 1904},
            {"Jour(5)", 6}},
           dates);
}

TEST_F(ProvidersTest, DateFunctionsRefuseCountsTheyDoNotList) {
    Expect({{"Jour(1;2)", 0, 10},
            {"Mois(1;2)", 0, 10},
            {"An(1;2)", 0, 10},
            {"Date(1;2;3;4)", 0, 10},
            {"DebM(1;2;3)", 0, 10},
            {"FinM(1;2;3)", 0, 10},
            {"DebA(1;2)", 0, 10},
            {"FinA(1;2)", 0, 10},
            {"MIN(1)", 0, 6}},
           dates);
}

TEST_F(ProvidersTest, OutlandishDateArgumentsStayCalm) {
    // Huge, infinite and not-a-number arguments must still end without an error code; which value
    // they give is left open.
    for (const char* formula : {"Date(1;1;-5)", "Date(1;1;999999999999)", "FinM(-99999999999;1)",
                                "Jour(-1000000000000)", "An(1/0)", "Date(0/0+0;1;2024)"}) {
        const Outcome o = Evaluate(formula, &dates);
        EXPECT_EQ(o.code, 0) << formula;
    }
    // Days before day 0 count backwards, so -1 is 31 December 1903.
    EXPECT_EQ(Evaluate("An(-1)", &dates).value, 1903);
}

// --- Chains ---

TEST_F(ProvidersTest, AChainListsItsOwnFunctionsFirst) {
    // Four functions of its own come before the nine of the standard provider, which makes 13. The
    // standard indexes therefore shift by 4, and ABS becomes number 5.
    AccountFunctions account(&standard);
    EXPECT_EQ(account.GetFunctionCount(), 13);
    EXPECT_EQ(standard.GetFunctionCount(), 9);
    EXPECT_EQ(dates.GetFunctionCount(), 8);

    EXPECT_EQ(InfoOf(account, 1), (Info{"NombreOp", "", "Nombre total d'opérations"}));
    EXPECT_EQ(InfoOf(account, 4), (Info{"SoldeFinal", "", "Solde final"}));
    EXPECT_EQ(InfoOf(account, 5), (Info{"ABS", "val", "Valeur absolue"}));
    EXPECT_EQ(InfoOf(account, 12), (Info{"TVA", "ttc;taux%", "Partie TVA de ttc"}));
    EXPECT_EQ(InfoOf(account, 13), (Info{"HT", "ttc;taux%", "Partie HT de ttc"}));
    EXPECT_EQ(InfoOf(account, 14), Info{});
    EXPECT_EQ(InfoOf(account, 0), Info{});
    // The 31 characters include the bar between the two parts: 11 for the parameters, 1 for the
    // bar and 19 for the description, which therefore stops at "d".
    EXPECT_EQ(InfoOf(dates, 4), (Info{"Date", "[j;[m;[a]]]", "Date (courante) : d"}))
        << "parameters and description share 31 characters";
}

TEST_F(ProvidersTest, ANameGoesToTheFirstProviderThatKnowsIt) {
    AccountFunctions withStandard(&standard);
    AccountFunctions withDates(&dates);
    // The provider behind the account functions decides what Jour(5) means: today's day, 15, with
    // the standard functions, but the day of day number 5, 6 January 1904, with the date
    // functions.
    Expect({{"SoldeEnBanque()", 1234.5}, {"ABS(-SoldeEnBanque())", 1234.5}, {"Jour(5)", 15}}, withStandard);
    Expect({{"Jour(5)", 6}, {"SOLDEENBANQUE()+DebA(24)", 1234.5 + DayNumber(1, 1, 2024)}, {"ABS(1)", 0, 6}},
           withDates);
    // A refusal is final and gives 10. NombreOp is listed as entry 1 of the chain, yet calling it
    // gives 6: being listed does not make a name callable.
    Expect({{"SoldeEnBanque(1)", 0, 10}, {"NombreOp()", 0, 6}}, withStandard);
}

TEST_F(ProvidersTest, ProvidersWithoutListOrNextAnswerNothing) {
    // Without a string list the given count of 3 still holds, but the entries have no text.
    CPFunctionsProvider bare(nullptr, 3);
    EXPECT_EQ(bare.GetFunctionCount(), 3);
    EXPECT_EQ(InfoOf(bare, 2), Info{});
    double result = 0;
    bool accepted = false;
    EXPECT_FALSE(bare.CallFunction(P("ABS"), CPFormulaArguments{}, result, accepted));
    // Entries 10 and 11 of list 264 make two functions and the three of bare follow, hence 5.
    // Index 2 is entry 11, and index 3 already falls to bare.
    CPFunctionsProvider front(&bare, 264, 10, 11);
    EXPECT_EQ(front.GetFunctionCount(), 5);
    EXPECT_EQ(InfoOf(front, 2).name, "Mois");
    EXPECT_EQ(InfoOf(front, 3), Info{});
}

// --- Names and entries ---

TEST_F(ProvidersTest, NamesMatchTheEntryBeforeItsBar) {
    // Before a bar, case and accents are ignored; an entry without a bar must match exactly, so
    // "ABS" refuses "abs". A partial name or a trailing blank never matches.
    const struct {
        const char* entry;
        const char* name;
        bool matches;
    } cases[] = {
        {"ABS|val|x", "abs", true},      {"ANNEE||x", "Ann\x8E" "e", true}, {"ABS|val|x", "AB", false},
        {"ABS|val|x", "ABS ", false},    {"ABS", "ABS", true},             {"ABS", "abs", false},
        {"", "ABS", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CPFunctionsProvider::FunctionNameMatches(P(c.entry), P(c.name)), c.matches)
            << c.entry << " / " << c.name;
    EXPECT_TRUE(CPFunctionsProvider::FunctionNameEqualsRes(P("finm"), 264, 15));
    EXPECT_FALSE(CPFunctionsProvider::FunctionNameEqualsRes(P("FinM"), 264, 99)) << "a missing entry matches nothing";
}

TEST_F(ProvidersTest, EntriesSplitIntoNameParametersAndDescription) {
    // Forty characters overrun the 31 that a name keeps. The first bar ends the name, the second
    // the parameters, and later bars stay in the description. Parameters that fill the 31 shared
    // characters leave no description.
    const std::string longName(40, 'N');
    const struct {
        std::string entry;
        Info info;
    } cases[] = {
        {"ABS|val|Valeur absolue", {"ABS", "val", "Valeur absolue"}},
        {"NOM", {"NOM", "", ""}},
        {"NOM|p", {"NOM", "p", ""}},
        {"NOM||", {"NOM", "", ""}},
        {"NOM|a|b|c", {"NOM", "a", "b|c"}},
        {longName + "|p|d", {std::string(31, 'N'), "p", "d"}},
        {"N|" + std::string(40, 'p') + "|d", {"N", std::string(31, 'p'), ""}},
    };
    for (const auto& c : cases) {
        CPFunctionInfo info;
        CPFunctionsProvider::SplitFunctionEntry(P(c.entry), info);
        const Info got{platform::PStringToUtf8(info.name), platform::PStringToUtf8(info.parameters),
                       platform::PStringToUtf8(info.description)};
        EXPECT_EQ(got, c.info) << c.entry;
    }
}

// --- Day numbers ---

TEST_F(ProvidersTest, DayNumbersAndDatesMeetAtNoonOfTheDay) {
    EXPECT_EQ(CPDateToDayNumber(MakeCPDate(15, 5, 2024)), DayNumber(15, 5, 2024));
    EXPECT_EQ(CPDateToDayNumber(GetCurrentCPDate()), DayNumber(15, 5, 2024));
    EXPECT_EQ(DayNumberToCPDate(DayNumber(29, 2, 2024)), MakeCPDate(29, 2, 2024));
    EXPECT_EQ(DayNumberToCPDate(DayNumber(29, 2, 2024) + 0.9), MakeCPDate(29, 2, 2024));
    EXPECT_EQ(DayNumberToCPDate(1), MakeCPDate(2, 1, 1904));
    // A CPDate of 0 means no date, so anything below day 1 gives 0, and a number too large stops
    // at the highest value instead of wrapping round.
    EXPECT_EQ(DayNumberToCPDate(0.5), 0u);
    EXPECT_EQ(DayNumberToCPDate(-3), 0u);
    EXPECT_EQ(DayNumberToCPDate(1e300), 0xFFFFFFFFu);
}

}  // namespace
