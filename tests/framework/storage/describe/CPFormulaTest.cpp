/*
 * Feeds texts to the formula evaluator and compares either the value or the error code together
 * with the place it selects. The texts run from arithmetic over function calls and conversions to
 * nesting limits, 255-character formulas and random input; the number parser, the function call,
 * the message list and the date fields are then called directly. One level of a formula holds at
 * most nine values, and parentheses and arguments open levels of their own. Names go to a provider
 * chain, which may be null. Tests that override the locale or time zone reset the matching text
 * cache right after it.
 */
#include "framework/storage/describe/CPFormula.h"

#include "framework/foundation/text/StringLists.h"
#include "platform/text/TextServices.h"
#include "tests/framework/storage/describe/FormulaTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

using formula_testing::AccountFunctions;
using formula_testing::DayNumber;
using formula_testing::Evaluate;
using formula_testing::Outcome;
using testing_pstring::P;

namespace {

struct ValueCase {
    const char* formula;
    double expected;
};

// Positions count from 1 in the whole formula. A fault at the end of the text is placed one past
// the last character: "(1+2" has four characters and gives code 5 at position 5.
struct ErrorCase {
    const char* formula;
    std::int16_t code;
    std::int16_t position;
    std::int16_t length;
};

class FormulaTest : public formula_testing::ParisFixture {
protected:
    // Takes a pointer, unlike a reference, so that a formula can also be run with no provider at
    // all.
    void ExpectValues(std::initializer_list<ValueCase> cases, CPFunctionsProvider* functions) {
        for (const ValueCase& c : cases) {
            const Outcome o = Evaluate(c.formula, functions);
            EXPECT_TRUE(o.done) << c.formula << " error " << o.code;
            EXPECT_EQ(o.code, 0) << c.formula;
            EXPECT_DOUBLE_EQ(o.value, c.expected) << c.formula;
        }
    }
    void ExpectErrors(std::initializer_list<ErrorCase> cases, CPFunctionsProvider* functions) {
        for (const ErrorCase& c : cases) {
            const Outcome o = Evaluate(c.formula, functions);
            EXPECT_FALSE(o.done) << c.formula;
            EXPECT_EQ(o.value, -999) << c.formula << ": a failure writes no value";
            EXPECT_EQ(o.code, c.code) << c.formula;
            EXPECT_EQ(o.position, c.position) << c.formula;
            EXPECT_EQ(o.length, c.length) << c.formula;
        }
    }

    CPStandardFunctions standard;
};

std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// --- Arithmetic ---

TEST_F(FormulaTest, EmptyAndBlankFormulasGiveZero) {
    // A text with nothing to compute is worth 0 and is not an error, even when it holds a lone
    // sign or blank parentheses.
    ExpectValues({{"", 0}, {"   ", 0}, {"+", 0}, {"( )", 0}}, &standard);
}

TEST_F(FormulaTest, PrecedenceGroupsSameLevelChainsFromTheRight) {
    // The first row fills a level with its nine values. Operators of the same level group from the
    // right: 8/4/2 is 8/(4/2) = 4, and 2^3^2 is 2^9 = 512. Between levels the stronger one goes
    // first, so 2+3*4^2 is 2+3*16 = 50.
    ExpectValues({{"1+2+3+4+5+6+7+8+9", 45},
                  {"8/4/2", 4},
                  {"2^3^2", 512},
                  {"2*3/4", 1.5},
                  {"10-4/2", 8},
                  {"2+3*4^2", 50},
                  {"(1+2)*3", 9},
                  {"2*(3+(4-1))", 12}},
                 &standard);
}

TEST_F(FormulaTest, PlusAndMinusOnlySignTheNextTerm) {
    // A sign starts a new term even after an operator. In 2*-3 the product has no right side and
    // stays 2, then -3 is added, which gives -1; 2^-1 is likewise 2-1 = 1. Two signs in a row do
    // not cancel, so --4 is -4.
    ExpectValues({{"10-2*3", 4}, {"-5+3", -2}, {"2*-3", -1}, {"2^-1", 1}, {"--4", -4}, {"6-(1-3)", 8}}, &standard);
}

TEST_F(FormulaTest, OperatorsWithoutValueOnOneSideAreIgnored) {
    ExpectValues({{"*5", 5}, {"5*", 5}, {"5/", 5}, {"/^5", 5}}, &standard);
}

TEST_F(FormulaTest, NumbersTakeBothDecimalMarksAndSkipBlanks) {
    // Blanks inside a number are skipped, so 1 000,5 is a single number. The sum 0,1+0,2 is not
    // exactly 0.3 in binary, which the few units of tolerance in EXPECT_DOUBLE_EQ absorb.
    ExpectValues({{"1,5", 1.5}, {"1.5", 1.5}, {"1 000,5", 1000.5}, {",25", 0.25}, {"12 + 3 ", 15}, {"0,1+0,2", 0.3}},
                 &standard);
}

TEST_F(FormulaTest, CommaGroupsThousandsWhereItIsTheGroupingSeparator) {
    platform::SetLocaleOverride("en_US");
    // The reset comes after the override, so that separators kept from the earlier locale are not
    // used.
    ResetNumberTextCache();
    ExpectValues({{"1,000.5", 1000.5}, {"1.5", 1.5}}, &standard);
}

TEST_F(FormulaTest, DivisionByZeroIsNotAnError) {
    // The evaluation still counts as done, so callers have to expect an infinite value.
    const Outcome o = Evaluate("1/0", &standard);
    EXPECT_TRUE(o.done);
    EXPECT_TRUE(std::isinf(o.value));
}

// --- Functions ---

TEST_F(FormulaTest, FunctionNamesIgnoreCaseAndTakeArgumentsSeparatedBySemicolons) {
    // A blank argument counts as 0, which is why MAX(-1; ) gives 0. The nested row comes down to
    // MAX(4;MIN(2;6)) = 4. Eight arguments are the most a call can hold.
    ExpectValues({{"abs(-3)", 3},
                  {"ABS(-3)", 3},
                  {"Abs(-3)", 3},
                  {"MAX(1;;3)", 3},
                  {"MAX(1;2;3;4;5;6;7;8)", 8},
                  {"MAX(-1; )", 0},
                  {"MAX(ABS(-4);MIN(2;(1+1)*3))", 4},
                  {"2*ENT(7/2)+1", 7}},
                 &standard);
}

TEST_F(FormulaTest, CapitalsAfterANumberCallAConversion) {
    AccountFunctions account(&standard);
    // The number before the name is what gets converted: EUR doubles it in this provider, so 1
    // 000,5EUR+1 is 2001+1 = 2002.
    ExpectValues({{"100EUR", 200}, {"100 \xDB", 300}, {"1 000,5EUR+1", 2002}, {"SoldeEnBanque()/2", 617.25}},
                 &account);
    Evaluate("5\xDB", &account);
    EXPECT_EQ(account.lastName, "\xDB");
}

TEST_F(FormulaTest, EachFaultGivesItsCodeAndSelectsItsPlace) {
    // Nine values fit a level, so the tenth, at character 19, gives code 2. The ninth argument of
    // MAX gives code 8 even when the closing parenthesis is missing too. A name runs up to its
    // parenthesis and takes in blanks and signs on the way: "ABS " is four long, and "X+ABS" is
    // one unknown name of five. A name with no parenthesis gives 7 when it stands alone, but 6
    // after a number, where it is taken as a conversion.
    ExpectErrors({{"1+2+3+4+5+6+7+8+9+10", 2, 19, 2},
                  {"3#", 3, 2, 1},
                  {"1;2", 3, 2, 1},
                  {"\x8E", 3, 1, 1},
                  {"(1+2", 5, 5, 1},
                  {"1+2)", 5, 4, 1},
                  {"ABS(1", 5, 6, 1},
                  {"ABS (-3)", 6, 1, 4},
                  {"2*X+ABS(1)", 6, 3, 5},
                  {"100EUR", 6, 4, 3},
                  {"X", 7, 1, 1},
                  {"1+SOLDE", 7, 3, 5},
                  {"MAX(1;2;3;4;5;6;7;8;9)", 8, 21, 1},
                  {"MAX(1;2;3;4;5;6;7;8;9", 8, 21, 1},
                  {"ABS(1;2)", 10, 1, 3},
                  {"MIN()", 10, 1, 3}},
                 &standard);
}

TEST_F(FormulaTest, FaultsInsideParenthesesAndArgumentsPointIntoTheWholeFormula) {
    // Positions count from the start of the whole text, not of the inner part, so the MIN inside
    // MAX and ABS is at 11. The limit of nine values holds inside parentheses as well: the tenth
    // is at 20.
    ExpectErrors({{"1+(2*(3+#))", 3, 9, 1},
                  {"ABS(2#)", 3, 6, 1},
                  {"MAX(1;ABS(MIN()))", 10, 11, 3},
                  {"(1+2+3+4+5+6+7+8+9+1)", 2, 20, 1},
                  {"ABS(Y)", 7, 5, 1}},
                 &standard);
}

TEST_F(FormulaTest, WithoutProviderEveryNameIsUnknown) {
    ExpectErrors({{"ABS(1)", 6, 1, 3}}, nullptr);
    ExpectValues({{"2*3", 6}}, nullptr);
}

TEST_F(FormulaTest, ARefusedCallAndAnUnknownNameAreToldApart) {
    CPFormulaArguments one;
    one.count = 1;
    one.values[0] = -2;
    double result = 7;
    // The returned code tells the outcomes apart: 0 for a result, 10 for a known name that refused
    // the arguments, 6 for a name nobody knows, which includes having no provider.
    EXPECT_EQ(CallFormulaFunction(P("abs"), one, &standard, result), 0);
    EXPECT_EQ(result, 2);
    CPFormulaArguments none;
    // Set back to 7 once, so that the last check covers all the failing calls that follow.
    result = 7;
    EXPECT_EQ(CallFormulaFunction(P("ABS"), none, &standard, result), 10);
    EXPECT_EQ(CallFormulaFunction(P("SIN"), one, &standard, result), 6);
    EXPECT_EQ(CallFormulaFunction(P("ABS"), one, nullptr, result), 6);
    EXPECT_EQ(result, 7) << "a failed call writes no result";
}

// --- Limits of user-typed text ---

TEST_F(FormulaTest, NestingIsBoundedWithTheStackError) {
    const int deepest = kMaxFormulaNesting;
    // The temporary strings live until the end of this statement, so their c_str pointers stay
    // valid during the call.
    ExpectValues({{(Repeat("(", deepest) + "1" + Repeat(")", deepest)).c_str(), 1},
                  {(Repeat("ABS(", deepest) + "-1" + Repeat(")", deepest)).c_str(), 1}},
                 &standard);

    // The first level too many is the one selected: parenthesis deepest + 1, or the name that
    // follows deepest calls of four characters each, hence 4 * deepest + 1. In the argument case
    // MAX uses up one level, so the last of the deepest parentheses after its six characters is
    // already too much.
    const std::string parentheses = Repeat("(", deepest + 1) + "1" + Repeat(")", deepest + 1);
    const std::string calls = Repeat("ABS(", deepest + 1) + "1" + Repeat(")", deepest + 1);
    const std::string inArgument = "MAX(1;" + Repeat("(", deepest) + "2" + Repeat(")", deepest) + ")";
    // 127 + 1 + 127 makes 255 characters, the longest text a Pascal string holds.
    const std::string fullLength = Repeat("(", 127) + "1" + Repeat(")", 127);
    ExpectErrors({{parentheses.c_str(), 2, static_cast<std::int16_t>(deepest + 1), 1},
                  {calls.c_str(), 2, static_cast<std::int16_t>(4 * deepest + 1), 3},
                  {inArgument.c_str(), 2, static_cast<std::int16_t>(6 + deepest), 1},
                  {fullLength.c_str(), 2, static_cast<std::int16_t>(deepest + 1), 1}},
                 &standard);
}

TEST_F(FormulaTest, FullLengthFormulasStayWithinTheText) {
    const std::string opened = Repeat("(", 255);
    const std::string digits = Repeat("9", 255);
    const std::string name = Repeat("A", 255);
    const std::string call = "ABS(" + Repeat(";", 250) + ")";
    // Parentheses that are never closed give code 5 just past the text, not the nesting error. The
    // 250 semicolons separate blank arguments, and that call ends in code 10 on the name rather
    // than in code 8.
    ExpectErrors({{opened.c_str(), 5, 256, 1}, {name.c_str(), 7, 1, 255}, {call.c_str(), 10, 1, 3}}, &standard);
    const Outcome o = Evaluate(digits, &standard);
    EXPECT_TRUE(o.done);
    EXPECT_GT(o.value, 1e250);
}

// Random texts, most of them made of what formulas hold, must each end in a value or in one of
// the evaluator's codes with a place inside the text (or just past it).
TEST_F(FormulaTest, AnyTextEndsInAValueOrAPlacedError) {
    AccountFunctions account(&standard);
    CPStdDateFxDateFunctions dates;
    CPFunctionsProvider* chains[] = {&account, &dates, nullptr};
    const std::string alphabet = "0123456789,.;+-*/^()  ABSMINXEURDatejourFinM\xDB$#";
    // The fixed seed gives the same texts on every run, so a failing round can be repeated.
    std::mt19937 random(20240515);
    for (int round = 0; round < 20000; ++round) {
        const int length = static_cast<int>(random() % 256);
        std::string text(static_cast<std::size_t>(length), ' ');
        // One round in ten uses bytes of any value. As 10 and 3 share no factor, such rounds reach
        // all three chains.
        const bool anyByte = round % 10 == 0;
        for (char& c : text)
            c = anyByte ? static_cast<char>(random() % 256) : alphabet[random() % alphabet.size()];
        const Outcome o = Evaluate(text, chains[round % 3]);
        if (o.done) {
            EXPECT_EQ(o.code, 0);
            continue;
        }
        // Codes 1, 4 and 9 have messages but are not accepted as outcomes here.
        EXPECT_TRUE(o.code == 2 || o.code == 3 || (o.code >= 5 && o.code <= 8) || o.code == 10) << o.code;
        EXPECT_GE(o.position, 1) << text;
        EXPECT_GE(o.length, 1) << text;
        // The selection may end one character past the text, where a missing parenthesis is
        // reported.
        EXPECT_LE(o.position + o.length - 1, length + 1) << text;
    }
}

// --- Parts ---

TEST_F(FormulaTest, DecimalDigitsCountTheDecimalsAfterTheLastPoint) {
    // Points are left out of the digits, and those after the last one set the scale: "1.2.3" is
    // 123 with one decimal, or 12.3.
    const struct {
        const char* digits;
        double expected;
    } cases[] = {{"", 0}, {"123", 123}, {"1.5", 1.5}, {".25", 0.25}, {"12.", 12}, {"1.2.3", 12.3}, {"007", 7}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ParseDecimalDigits(P(c.digits)), c.expected) << c.digits;
}

TEST_F(FormulaTest, EveryErrorCodeHasItsMessage) {
    const char* const messages[] = {
        "Pas assez de mémoire !",
        "Pile saturée !",
        "Caractère incorrect\u00A0!",
        "Erreur de calcul\u00A0!",
        "Erreur de parenthèses\u00A0!",
        "Fonction inconnue\u00A0!",
        "Erreur d'appel de fonction\u00A0!",
        "Trop de paramètres\u00A0!",
        "Erreur de paramètres\u00A0!",
        "Mauvais paramètres\u00A0!",
    };
    for (std::int16_t code = 1; code <= 10; ++code) {
        Str255 text;
        // List entries count from 1 like the codes, while the array starts at 0.
        GetListString(kFormulaErrorStringList, static_cast<std::uint32_t>(code), text);
        EXPECT_EQ(platform::PStringToUtf8(text), messages[code - 1]) << code;
    }
}

// --- Date fields ---

TEST_F(FormulaTest, DateFieldsReadPlainDatesAndComputeTheRest) {
    CPDate typed = 1;
    ASSERT_TRUE(TextToCPDate(P("12/03/2024"), typed, false));
    // The same text is also a valid division, 12/(3/2024), or about day 8096, so equality with the
    // typed date shows that a plain date is tried as such.
    EXPECT_EQ(EvaluateDateFormula(P("12/03/2024")), typed);
    EXPECT_EQ(EvaluateDateFormula(P("")), 0u);
    EXPECT_EQ(EvaluateDateFormula(P("  ")), 0u);

    EXPECT_EQ(EvaluateDateFormula(P("Date()")), MakeCPDate(15, 5, 2024));
    EXPECT_EQ(EvaluateDateFormula(P("Date()+30")), MakeCPDate(14, 6, 2024));
    EXPECT_EQ(EvaluateDateFormula(P("FinM(2;2024)")), MakeCPDate(29, 2, 2024));
    EXPECT_EQ(EvaluateDateFormula(P("DebA()-1")), MakeCPDate(31, 12, 2023));
}

TEST_F(FormulaTest, DateFieldsKeepTodayForAFailedFormulaAndClampTheRest) {
    // A formula that fails gives today. One that computes a number outside the range of dates is
    // clamped instead: day 0, negative days and not-a-number give 0, and 99999 gives the highest
    // CPDate.
    const CPDate now = GetCurrentCPDate();
    EXPECT_EQ(EvaluateDateFormula(P("ABS(1)")), now) << "the date functions alone know no ABS";
    EXPECT_EQ(EvaluateDateFormula(P("Jour(1;2)")), now);
    EXPECT_EQ(EvaluateDateFormula(P("(1")), now);
    EXPECT_EQ(EvaluateDateFormula(P("1-1")), 0u) << "day 0 is no date";
    EXPECT_EQ(EvaluateDateFormula(P("-5*1")), 0u);
    EXPECT_EQ(EvaluateDateFormula(P("0/0+0")), 0u);
    EXPECT_EQ(EvaluateDateFormula(P("99999*1")), 0xFFFFFFFFu);
}

// Day numbers stand for calendar days: west of Greenwich, Date() is still today.
TEST_F(FormulaTest, DateFieldsKeepTheCalendarDayWestOfGreenwich) {
    // Martinique is four hours behind UTC, so a day number turned into midnight UTC would fall on
    // the evening of the 14th there. Date(), DebM() and Jour must all keep the local calendar day.
    platform::SetTimeZoneOverride("America/Martinique");
    ResetDateTextCache();
    const CPDate today = EvaluateDateFormula(P("Date()"));
    EXPECT_EQ(today, MakeCPDate(15, 5, 2024));
    EXPECT_EQ(GetCPDateDay(today), 15);
    EXPECT_EQ(GetCPDateDay(EvaluateDateFormula(P("DebM()"))), 1);
    CPStdDateFxDateFunctions dates;
    const Outcome day = Evaluate("Jour(Date())", &dates);
    EXPECT_EQ(day.value, 15);
    EXPECT_EQ(Evaluate("Date()", &dates).value, DayNumber(15, 5, 2024));
}

}  // namespace
