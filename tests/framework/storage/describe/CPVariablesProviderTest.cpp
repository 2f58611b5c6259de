/*
 * Checks how a provider of named variables counts, names and answers them, and how text between
 * two marker characters is replaced by those answers. Two small providers form a chain: the front
 * one answers its own name and leaves the rest to its base class, which turns to the next
 * provider. Expansion asks the front of the chain, so a value can come from either link. A fixture
 * with a fixed clock covers the date and question variables, and blocks in handles cover text
 * longer than a Pascal string. The next provider is passed by pointer, so the tests declare it
 * first and it outlives the one in front.
 */
#include "framework/storage/describe/CPVariablesProvider.h"

#include "framework/foundation/core/CPMemory.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_pstring::Bytes;
using testing_pstring::P;

constexpr std::int16_t kVariablesList = 369;

// The account's three variables (list 369, 1 to 3), answering "Banque" only, in front of a provider
// of the group's thirteen (34 to 46) that answers "Ville".
class GroupVariables : public CPVariablesProvider {
public:
    // The null next provider ends the chain. Both bounds are included: 46 - 34 + 1 = 13 variables.
    GroupVariables() : CPVariablesProvider(nullptr, kVariablesList, 34, 46) {}
    bool GetVariable(ConstStringPtr name, bool mayAsk, StringPtr value) override {
        if (VariableNameEqualsRes(name, kVariablesList, 40)) {
            P("Lyon").CopyTo(value);
            return true;
        }
        return CPVariablesProvider::GetVariable(name, mayAsk, value);
    }
};

class CompteVariables : public CPVariablesProvider {
public:
    explicit CompteVariables(CPVariablesProvider* next) : CPVariablesProvider(next, kVariablesList, 1, 3) {}
    bool GetVariable(ConstStringPtr name, bool mayAsk, StringPtr value) override {
        // Noted before the name is tested, so the flag is recorded for answered and unanswered
        // names alike.
        lastMayAsk = mayAsk;
        if (VariableNameEqualsRes(name, kVariablesList, 1)) {
            P("Banque du Nord").CopyTo(value);
            return true;
        }
        // The base class carries the request on to `next`; this is how "Ville" gets its value when
        // the account is asked.
        return CPVariablesProvider::GetVariable(name, mayAsk, value);
    }
    bool lastMayAsk = false;
};

std::string Expand(const std::string& text, CPVariablesProvider* provider) {
    CPPString s = P(text);
    ReplaceVariablesInPString(s, true, provider, '<', '>');
    return Bytes(s);
}

TEST(CPVariablesProviderTest, TheChainCountsAndNamesItsOwnVariablesThenTheNextOnes) {
    GroupVariables group;
    CompteVariables compte(&group);
    // 3 of its own plus the 13 of the next provider; the group alone counts only its own.
    EXPECT_EQ(compte.CountVariables(), 16);
    EXPECT_EQ(group.CountVariables(), 13);

    struct Case {
        std::int16_t n;
        std::string name, description;
    };
    // Numbers run on from one provider to the next: 4 is the group's first (4 - 3 = 1, entry 34),
    // 7 its fourth (entry 37) and 16 its last (entry 46).
    const Case cases[] = {
        {1, "Banque", "Nom de la banque"},
        {3, "NoCompte", "No du compte"},
        {4, "Soci\x8Et\x8E", "Soci\x8Et\x8E"},
        {7, "Adresse1", "Addresse 1"},
        {16, "CodeAPE", "Code APE"},
    };
    for (const Case& c : cases) {
        CPVariableInfo info;
        compte.GetVariableName(c.n, info);
        EXPECT_EQ(Bytes(info.name), c.name) << c.n;
        EXPECT_EQ(Bytes(info.description), c.description) << c.n;
        EXPECT_EQ(info.defined, 1) << c.n;
    }
    for (std::int16_t outside : {0, 17, -1}) {
        CPVariableInfo info;
        // A nonzero start value proves that an out-of-range number writes 0 here instead of
        // leaving the field alone.
        info.defined = 7;
        compte.GetVariableName(outside, info);
        EXPECT_EQ(info.name[0], 0) << outside;
        EXPECT_EQ(info.defined, 0) << outside;
    }
}

TEST(CPVariablesProviderTest, ASubclassWithoutAListGivesClearedInfoForItsOwnVariables) {
    // With a count but no list, the variables are counted although there is no entry to read a
    // name from.
    CPVariablesProvider bare(nullptr, 2);
    EXPECT_EQ(bare.CountVariables(), 2);
    CPVariableInfo info;
    info.defined = 1;
    bare.GetVariableName(1, info);
    EXPECT_EQ(info.defined, 0);
    Str255 value = {0};
    EXPECT_FALSE(bare.GetVariable(P("X"), false, value));
}

TEST(CPVariablesProviderTest, EntriesSplitIntoNameAndDescriptionCutTo31Characters) {
    struct Case {
        std::string entry, name, description;
    };
    const std::string long40(40, 'a');
    // The name ends at the first bar and the description at the second, so a third part is
    // dropped. Without a bar the whole entry serves as both; with a bar and nothing after it the
    // description is empty. Each part is cut separately, so 40 letters become 31 in either place.
    const Case cases[] = {
        {"Date|Date courante", "Date", "Date courante"},
        {"Soci\x8Et\x8E|Soci\x8Et\x8E|true", "Soci\x8Et\x8E", "Soci\x8Et\x8E"},
        {"Seul", "Seul", "Seul"},
        {"Nom|", "Nom", ""},
        {long40, std::string(31, 'a'), std::string(31, 'a')},
        {"N|" + long40 + "|x", "N", std::string(31, 'a')},
    };
    for (const Case& c : cases) {
        CPVariableInfo info;
        CPVariablesProvider::ParseVariableEntry(P(c.entry), info);
        EXPECT_EQ(Bytes(info.name), c.name) << c.entry;
        EXPECT_EQ(Bytes(info.description), c.description) << c.entry;
        EXPECT_EQ(info.defined, 1);
    }
}

TEST(CPVariablesProviderTest, VariableNamesMatchTheEntryIgnoringCaseButNotAccents) {
    EXPECT_TRUE(CPVariablesProvider::VariableNameEqualsRes(P("ville"), kVariablesList, 40));
    // The name asked for is also compared only up to its bar, so "VILLE|autre" still matches.
    EXPECT_TRUE(CPVariablesProvider::VariableNameEqualsRes(P("VILLE|autre"), kVariablesList, 40));
    EXPECT_TRUE(CPVariablesProvider::VariableNameEqualsRes(P("soci\x8Et\x8E"), kVariablesList, 34));
    EXPECT_FALSE(CPVariablesProvider::VariableNameEqualsRes(P("societe"), kVariablesList, 34));
    // A mere beginning of the entry's name is not a match.
    EXPECT_FALSE(CPVariablesProvider::VariableNameEqualsRes(P("Vil"), kVariablesList, 40));
}

TEST(CPVariablesProviderTest, ExpandingReplacesKnownNamesThroughTheChainAndKeepsTheOthers) {
    GroupVariables group;
    CompteVariables compte(&group);
    struct Case {
        std::string text, expanded;
    };
    // A name left open at the end of the text is still looked up: "<Ville" becomes "Lyon", while
    // the unknown "<Pays" is put back with a closing mark it did not have. A lone closing mark and
    // an empty pair stay as they are.
    const Case cases[] = {
        {"Virement <Banque>", "Virement Banque du Nord"},
        {"<ville>, le", "Lyon, le"},
        {"<Inconnu> reste", "<Inconnu> reste"},
        {"fin <Ville", "fin Lyon"},
        {"fin <Pays", "fin <Pays>"},
        {"a > b", "a > b"},
        {"<>", "<>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Expand(c.text, &compte), c.expanded) << c.text;
    EXPECT_TRUE(compte.lastMayAsk);
    // Without a provider no name is known, so the text comes back unchanged.
    EXPECT_EQ(Expand("<Banque> et <Ville>", nullptr), "<Banque> et <Ville>");
}

TEST(CPVariablesProviderTest, ExpandingCutsTheResultAt255Characters) {
    GroupVariables group;
    CompteVariables compte(&group);
    // The limit applies to the result: 248 + 4 = 252 characters fit. In the next case 245 leaves
    // room for 10, so the value is cut to "Banque du ". In the last, 252 + 3 already fills the
    // 255, so no closing mark is added.
    EXPECT_EQ(Expand(std::string(248, 'x') + "<Ville>", &compte), std::string(248, 'x') + "Lyon");
    EXPECT_EQ(Expand(std::string(245, 'x') + "<Banque>", &compte), std::string(245, 'x') + "Banque du ");
    EXPECT_EQ(Expand(std::string(252, 'x') + "<Zz", &compte), std::string(252, 'x') + "<Zz");
}

// 13 December 2026 at noon in Paris.
constexpr std::int64_t kDecember13Noon = 1797159600;

class StandardVariablesTest : public testing_locale::ParisTest {
protected:
    void SetUp() override {
        ParisTest::SetUp();
        // Fixes today's date for each test of the fixture, so the expected texts do not depend on
        // the day of the run.
        platform::SetClockOverride(kDecember13Noon);
    }

    // Guillemets, as labels and titles write variables.
    std::string Label(const std::string& text, bool mayAsk = true) {
        CPPString s = P(text);
        ReplaceVariablesInPString(s, mayAsk, &standard, 0xC7, 0xC8);
        return Bytes(s);
    }

    CPStandardVariables standard;
};

TEST_F(StandardVariablesTest, DateMonthAndYearAreTodaysAndNamesCompareExactly) {
    struct Case {
        std::string text, replaced;
    };
    // The literals are split after some escapes because a hex escape takes in every hex digit that
    // follows, such as the "Da" of "Date". Unlike the list-based names above, "date" and the
    // unaccented "Annee" find nothing and stay in the text.
    const Case cases[] = {
        {"Paiement \xC7" "Date\xC8", "Paiement 13/12/26"},
        {"\xC7Mois\xC8 \xC7" "Ann\x8E" "e\xC8", "D\x8E" "cembre 2026"},
        {"Paiement \xC7" "date\xC8", "Paiement \xC7" "date\xC8"},
        {"\xC7" "Annee\xC8", "\xC7" "Annee\xC8"},
        {"fin \xC7" "Date", "fin 13/12/26"},
        {"fin \xC7Inconnu", "fin \xC7Inconnu\xC8"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Label(c.text), c.replaced) << c.text;
}

TEST_F(StandardVariablesTest, AQuestionVariableAsksItsPromptWhenAskingIsAllowed) {
    testing_prompts::ScriptedPrompts prompts;
    // Two prompts are scripted in order: the first gives a text, the second gives no answer. The
    // first text replaces the variable; without an answer only the \xC0 character remains in its
    // place.
    prompts.ExpectText("Montant", "120,50").ExpectText("Montant", std::nullopt);
    EXPECT_EQ(Label("Acompte \xC7\xC0Montant\xC8 \x80"), "Acompte 120,50 \x80");
    EXPECT_EQ(Label("Acompte \xC7\xC0Montant\xC8"), "Acompte \xC0");
    // Stops the test here if the count differs, so that the index below stays within the list.
    ASSERT_EQ(prompts.Shown().size(), 2u);
    EXPECT_EQ(prompts.Shown()[0].text, "");  // the field starts empty
    // Not allowed to ask: nothing is shown and the variable stays; "¿" alone is no question.
    EXPECT_EQ(Label("Acompte \xC7\xC0Montant\xC8", false), "Acompte \xC7\xC0Montant\xC8");
    EXPECT_EQ(Label("\xC7\xC0\xC8"), "\xC7\xC0\xC8");
    // Still two: neither of the last calls showed a prompt.
    EXPECT_EQ(prompts.Shown().size(), 2u);
}

TEST_F(StandardVariablesTest, OwnVariablesOverTheStandardOnesCountAndNameThemAfterTheirOwn) {
    CPVariablesProvider own(&standard, 5);
    EXPECT_EQ(standard.CountVariables(), 4);
    EXPECT_EQ(own.CountVariables(), 9);
    struct Case {
        std::int16_t n;
        std::string name, description;
    };
    // Five own variables come first, so 6, 7 and 9 are the standard ones' first, second and
    // fourth.
    const Case cases[] = {
        {6, "Date", "Date courante"},
        {7, "Mois", "Mois courant"},
        {9, "\xC0Question?", "Question ?"},
    };
    for (const Case& c : cases) {
        CPVariableInfo info;
        own.GetVariableName(c.n, info);
        EXPECT_EQ(Bytes(info.name), c.name) << c.n;
        EXPECT_EQ(Bytes(info.description), c.description) << c.n;
    }
    Str255 value = {0};
    // The outer provider has no answer of its own for "Mois", so the value comes from the standard
    // provider behind it.
    EXPECT_TRUE(own.GetVariable(P("Mois"), false, value));
    EXPECT_EQ(Bytes(value), "D\x8E" "cembre");
}

std::string Block(Handle block) {
    // The length comes from the handle's size, since the block has no length byte or terminator.
    return std::string(reinterpret_cast<const char*>(platform::HandleData(block)), CPGetHandleSize(block));
}

TEST_F(StandardVariablesTest, ABlockIsReplacedWithoutLimitAndDropsAVariableLeftOpen) {
    GroupVariables group;
    CompteVariables compte(&group);
    struct Case {
        std::string text, replaced;
    };
    const std::string longText(400, 'x');
    // A block differs from a string in two ways: 400 + 4 + 400 characters pass uncut, and a
    // variable still open at the end is removed even when its name is known, so "fin <Ville"
    // leaves "fin ".
    const Case cases[] = {
        {"Cher client,\r<Banque> <Ville>", "Cher client,\rBanque du Nord Lyon"},
        {longText + "<Ville>" + longText, longText + "Lyon" + longText},
        {"<Inconnu> reste", "<Inconnu> reste"},
        {"a <b<c> d", "a <b<c> d"},
        {"fin <Ville", "fin "},
        {"", ""},
    };
    for (const Case& c : cases) {
        Handle text = NewHandleFromData(c.text.data(), static_cast<std::uint32_t>(c.text.size()));
        Handle replaced = ReplaceVariablesInHandle(text, true, &compte, '<', '>');
        EXPECT_EQ(Block(replaced), c.replaced) << c.text.substr(0, 40);
        // The result is a new block and the source stays valid, so both have to be disposed of.
        EXPECT_NE(replaced, text);
        DisposeHandleAndClear(replaced);
        DisposeHandleAndClear(text);
    }
    // A name keeps its first 255 characters.
    const std::string name(300, 'n');
    // 302 is the 300 letters plus both marks. The temporary string lasts until the end of this
    // statement, long enough for its bytes to be copied.
    Handle text = NewHandleFromData(("<" + name + ">").data(), 302);
    Handle replaced = ReplaceVariablesInHandle(text, true, nullptr, '<', '>');
    // The unknown variable is written back from the shortened name, so the last 45 letters are
    // lost but both marks remain.
    EXPECT_EQ(Block(replaced), "<" + std::string(255, 'n') + ">");
    DisposeHandleAndClear(replaced);
    DisposeHandleAndClear(text);
}

}  // namespace
