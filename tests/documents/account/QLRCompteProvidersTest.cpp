// The variables and formula functions the account offers for the operations it makes, chained
// provider after provider down to the account's own and the group's.

#include "tests/documents/account/AccountTesting.h"

#include "documents/account/QLRCompteProviders.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/describe/CPFormula.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace testing_account;
using testing_pstring::P;

// Holds one operation, one of its split lines and one automatic operation, which the tests alter
// freely. Expand and Evaluate build their chain of providers anew at each call, so a change made
// between two calls shows in the second. The operation is never added to the account, which is why
// functions about the account's contents do not count it.
class ProvidersTest : public AccountTest {
protected:
    void SetUp() override {
        compte = New("Courant.cpt");
        QLRCompteBanqueInfos banque;
        compte->GetBanqueInfos(banque);
        P("Banque du Nord").CopyTo(banque.banque);
        P("0012345").CopyTo(banque.numeroCompte);
        compte->SetBanqueInfos(banque);

        operation = MakeOperation("Courses", -40.0, 1, MakeCPDate(3, 2, 2000));
        // December on purpose, while the date is in February: the month variables follow this
        // field and the year variables follow the date.
        operation.mois = 12;
        // Set by hand, with no split lines behind them: the total and the number of lines are read
        // from the operation's own fields.
        operation.montantSousOp = -25.0;
        operation.sousOpsNbr = 2;
        split = MakeSplit("Ligne", 15.0);
        split.mois = 7;
        automatic.next = MakeCPDate(15, 5, 2000);
        // Two occurrences already made, so the one being made is the third.
        automatic.number = 2;
    }

    // Through the whole chain an automatic operation's split line is made with.
    std::string Expand(const std::string& text) {
        // The chain is built from its end: each provider is given the next one to ask, down to the
        // account. The automatic operation's variables are looked at first. The objects point to
        // one another and must all live until the replacement is done.
        QLROperationVariables operationVariables(compte.get(), *compte, operation);
        QLRSsOperationVariables splitVariables(&operationVariables, operation, split);
        QLROpAutoVariables variables(&splitVariables, automatic);
        CPPString expanded = P(text);
        ReplaceVariablesInPString(expanded, false, &variables, 0xC7, 0xC8);
        return testing_pstring::Bytes(expanded.GetPtr());
    }

    // Puts the name between the two marks that ReplaceVariablesInPString is told to look for. A
    // name that nobody knows comes back with its marks.
    std::string Variable(const std::string& name) { return Expand("\xC7" + name + "\xC8"); }

    // Here the split line is asked first, then the operation, the automatic operation and the
    // account, the reverse of the order used for variables. A formula that cannot be evaluated
    // fails the test and does not stop it.
    double Evaluate(const std::string& formula, double splitAmount = 0.0) {
        QLROpAutoFunctions autoFunctions(compte.get(), automatic);
        QLROperationFunctions operationFunctions(&autoFunctions, operation);
        QLRSsOperationFunctions functions(&operationFunctions, operation, split, splitAmount);
        double value = 0.0;
        std::int16_t error = 0;
        std::int16_t at = 0;
        std::int16_t length = 0;
        EXPECT_TRUE(EvaluateFormula(P(formula), &functions, value, error, at, length)) << formula;
        return value;
    }

    std::unique_ptr<QLR3Compte> compte;
    Operation operation;
    SousOperation split;
    OperationAuto automatic;
};

TEST_F(ProvidersTest, EveryVariableByItsProvider) {
    // The expected dates come from the same routines the variables rely on, so the test does not
    // fix a date format.
    Str255 shortDate;
    DateToShortPString(automatic.next, shortDate);
    Str255 mediumDate;
    DateToMediumPString(automatic.next, mediumDate);
    // Case matters in the names: MoisOp gives the month's name and moisOp its number. Some
    // literals are cut in two because a hexadecimal escape takes in each hexadecimal digit that
    // follows it, so "\x8E" directly before "cembre" would swallow the c and the e.
    const struct {
        std::string name;
        std::string value;
    } cases[] = {
        {"Banque", "Banque du Nord"},
        {"Compte", "Courant"},
        {"NoCompte", "0012345"},
        {"TypeOp", "D\x8Epense"},
        {"MoisOp", "D\x8E" "cembre"},
        {"MoisOp+", "Janvier"},
        {"MoisOp-", "Novembre"},
        {"moisOp", "12"},
        {"moisOp+", "1"},
        {"moisOp-", "11"},
        {"trimestreOp", "4"},
        {"ann\x8E" "eOp", "0"},
        {"Ann\x8E" "eOp", "2000"},
        {"LibSousOp", "Courses"},
        {"TypeSousOp", "Recette"},
        {"MoisSousOp", "Juillet"},
        {"dateAuto", testing_pstring::Bytes(shortDate)},
        {"DateAuto", testing_pstring::Bytes(mediumDate)},
        {"ann\x8E" "eAuto", "00"},
        {"Ann\x8E" "eAuto", "2000"},
        {"TrimAuto", "2\x8Fme"},
        {"moisAuto", "5"},
        {"moisAuto-", "4"},
        {"moisAuto+", "6"},
        {"MoisAuto", "Mai"},
        {"MoisAuto-", "Avril"},
        {"MoisAuto+", "Juin"},
        {"jourAuto", "15"},
        {"JourAuto", "Lundi"},
        {"Ni\x8FmeAuto", "3\x8Fme"},
        {"MOISOP", "D\x8E" "cembre"},  // no exact match: the first ignoring case
        {"Inconnue", "\xC7Inconnue\xC8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Variable(c.name), c.value);
    }
    // Several variables in one text, with plain text between them that must stay as it is.
    EXPECT_EQ(Expand("Loyer \xC7MoisOp\xC8 \xC7moisOp\xC8/\xC7" "Ann\x8E" "eOp\xC8"), "Loyer D\x8E" "cembre 12/2000");
}

TEST_F(ProvidersTest, TheEdgesOfMonthsQuartersAndCounts) {
    // January, so the month before wraps round to 12 instead of giving 0.
    operation.mois = 1;
    EXPECT_EQ(Variable("moisOp-"), "12");
    EXPECT_EQ(Variable("MoisOp-"), "D\x8E" "cembre");
    automatic.number = 0;
    // The count of occurrences made plus one: 0 gives the first, which takes another ending than
    // the rest.
    EXPECT_EQ(Variable("Ni\x8FmeAuto"), "1er");
    automatic.next = MakeCPDate(20, 2, 2005);
    EXPECT_EQ(Variable("TrimAuto"), "1er");
    // Two digits for the automatic operation's year, 05, where the operation's own year below
    // gives 5.
    EXPECT_EQ(Variable("ann\x8E" "eAuto"), "05");
    automatic.next = MakeCPDate(20, 1, 2024);
    EXPECT_EQ(Variable("moisAuto-"), "12");
    EXPECT_EQ(Variable("MoisAuto-"), "D\x8E" "cembre");
    operation.date = MakeCPDate(1, 1, 2005);
    EXPECT_EQ(Variable("ann\x8E" "eOp"), "5");
}

TEST_F(ProvidersTest, SecuritiesVariablesOnlyForASecuritiesOperation) {
    EXPECT_EQ(Variable("Titre"), "\xC7Titre\xC8") << "unresolved";
    EXPECT_EQ(Variable("TypeTitre"), "\xC7TypeTitre\xC8");
    EXPECT_EQ(Variable("Qt\x8ETitre"), "\xC7Qt\x8ETitre\xC8");

    Titre titre;
    CPPString name = P("Acme");
    // Stored under id 4, the number the operation refers to just below.
    compte->GetTitresSet()->Add(4, name, &titre, sizeof titre);
    operation.isATitre = 1;
    operation.titre = 4;
    operation.quantity = 12.5;
    EXPECT_EQ(Variable("Titre"), "Acme");
    EXPECT_EQ(Variable("TypeTitre"), "Vente");
    EXPECT_EQ(Variable("Qt\x8ETitre"), "12,50");
    // No security has id 5. The variable is left as written instead of becoming an empty text.
    operation.titre = 5;
    EXPECT_EQ(Variable("Titre"), "\xC7Titre\xC8") << "a security the account lacks";
}

TEST_F(ProvidersTest, FunctionsOfTheOperationTheSplitLineAndTheAutomaticOperation) {
    // The two that ask the account, NombreOp and SoldeFinal, give 0 because the account itself has
    // no operations and no initial balances.
    const struct {
        std::string formula;
        double value;
    } cases[] = {
        {"MontantOp()", -40.0}, {"TotalSousOp()", -25.0}, {"NbSousOp()", 2.0},
        {"Ni\x8Fme()", 2.0},    {"NombreOp()", 0.0},      {"SoldeFinal()", 0.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Evaluate(c.formula), c.value) << c.formula;
    // What the split lines leave of the operation is -40 + 25 = -15. The line being edited is
    // already part of the -25, so its 6 is added back, which gives -9.
    EXPECT_DOUBLE_EQ(Evaluate("Compl\x8Ement()", 6.0), -40.0 + 25.0 + 6.0) << "the line's own amount added back";

    // Without the split line's provider in front, the operation's own function of the same name
    // answers, and no line's amount is added.
    QLROperationFunctions operationFunctions(compte.get(), operation);
    double value = 0.0;
    std::int16_t error = 0;
    std::int16_t at = 0;
    std::int16_t length = 0;
    ASSERT_TRUE(EvaluateFormula(P("Compl\x8Ement()"), &operationFunctions, value, error, at, length));
    EXPECT_DOUBLE_EQ(value, -15.0) << "what the operation's split lines leave";
}

// The balances build on one another: 30 + 100 = 130 in the bank, 130 + 20 = 150 with the committed
// amounts, and 150 + 10 - 5 = 155 with the planned ones.
TEST_F(ProvidersTest, TheAccountsBalancesAndCurrencies) {
    MontantSet report;
    report.Set(10.0, 20.0, 30.0);
    compte->SetReport(report);
    Operation planned = MakeOperation("A", -5.0, 0);
    Operation reconciled = MakeOperation("B", 100.0, 2);
    std::uint32_t position = 0;
    compte->AddOperation(planned, position, false);
    compte->AddOperation(reconciled, position, false);
    // At a rate of 0.9, 100 dollars give 90 in the account's currency.
    group.AddDevise(2, "USD", 0.9, 1.0, "Dollar", "$");

    const struct {
        std::string formula;
        double value;
    } cases[] = {
        {"NombreOp()", 2.0},      {"SoldeEnBanque()", 130.0}, {"SoldeReel()", 150.0}, {"SoldeFinal()", 155.0},
        {"USD(100)", 90.0},       {"EUR(100)", 100.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Evaluate(c.formula), c.value) << c.formula;

    double result = 0.0;
    // Calls the account directly, to tell apart two answers: the return value says whether the
    // name was recognised, and accepted whether the arguments suited it. Both results are reset
    // first, so nothing is left over from the call before.
    const auto call = [&](const std::string& name, std::int16_t count, bool& accepted) {
        CPFormulaArguments arguments;
        arguments.count = count;
        arguments.values[0] = 100.0;
        arguments.values[1] = 1.0;
        result = 0.0;
        accepted = false;
        return compte->CallFunction(P(name), arguments, result, accepted);
    };
    bool accepted = false;
    EXPECT_TRUE(call("$", 1, accepted)) << "a symbol with one argument";
    EXPECT_TRUE(accepted);
    EXPECT_DOUBLE_EQ(result, 90.0);
    EXPECT_TRUE(call("USD", 2, accepted)) << "a currency's code with two arguments is handled";
    EXPECT_FALSE(accepted) << "and refused";
    EXPECT_FALSE(call("$", 2, accepted)) << "a symbol only with one argument";
    EXPECT_FALSE(call("Inconnue", 1, accepted));
}

// The dictionary's words are offered in the same list as the variables, ahead of them, and marked
// as not defined so that they can be told apart.
TEST_F(ProvidersTest, TheDictionaryWordsComeFirstCut) {
    CPResourceSet* dico = compte->GetDicoSet();
    CPPString first = P("Abonnement");
    CPPString second = P(std::string(40, 'x'));
    // The word is the record's name, so the record needs no data.
    dico->Add(1, first, nullptr, 0);
    dico->Add(2, second, nullptr, 0);
    // No provider follows this one, so the count below covers its own variables and nothing from
    // the account.
    QLROperationVariables next(nullptr, *compte, operation);
    QLRDicoVariables words(&next, *compte);
    EXPECT_EQ(words.CountVariables(), 2 + next.CountVariables());
    CPVariableInfo info;
    words.GetVariableName(1, info);
    EXPECT_EQ(testing_pstring::Bytes(info.name), "Abonnement");
    EXPECT_EQ(info.defined, 0) << "a word, not a variable";
    words.GetVariableName(2, info);
    // The stored word has 40 characters and its name in the list keeps 31.
    EXPECT_EQ(testing_pstring::Bytes(info.name), std::string(31, 'x'));
    // Past the two words the index goes on into the next provider: 3 - 2 = 1, its first variable.
    words.GetVariableName(3, info);
    EXPECT_EQ(testing_pstring::Bytes(info.name), "TypeOp") << "then the next provider's";
}

TEST_F(ProvidersTest, ClearingAnInitialBalanceWritesTheThree) {
    MontantSet report;
    report.Set(10.0, 20.0, 30.0);
    compte->SetReport(report);
    QLRCompteReportsModelObject reports(compte->GetModelObject(), *compte);
    // One amount is cleared but all three are written together, so the other two must come through
    // with their values, 10 and 30.
    EXPECT_TRUE(reports.ClearProperty(QLRMontantPrevEngPointe::kEngage));
    compte->GetReport(report);
    EXPECT_DOUBLE_EQ(report.prevu, 10.0);
    EXPECT_DOUBLE_EQ(report.engage, 0.0);
    EXPECT_DOUBLE_EQ(report.pointe, 30.0);
    // A property that is not one of the amounts is refused.
    EXPECT_FALSE(reports.ClearProperty(FourCC("pnam")));
}

}  // namespace
