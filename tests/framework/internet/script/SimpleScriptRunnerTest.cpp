/*
 * Runs small tab-and-comma scripts from memory, from files and from a replaced downloader, then
 * reads back the variables, labels, call-backs, waits and trace they leave. TestRunner stands in
 * for the host program: it keeps what each CALLBACK passes and notes waits without spending them.
 * A script goes through a stream to Run under a script id, and that id decides which labels it
 * sees and what ForgetScript removes. The first run of a new runner has id 1, on which several
 * tests rely. Later tests cover the bounds on commands, variables and nesting, each of which ends
 * in a CPException.
 */
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/storage/store/CPFolderRefReader.h"
#include "framework/internet/script/CPSimpleScriptReader.h"
#include "framework/internet/script/CPSimpleScriptRunner.h"

#include "tests/testing/FileSpecTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/ScriptedPrompts.h"
#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using testing_pstring::Bytes;
using testing_pstring::P;

// A runner whose waits are noted, not spent, and whose callbacks are kept.
class TestRunner : public CPSimpleScriptRunner {
public:
    // The default place is empty, which is enough for scripts held in memory; the file and web
    // tests pass a place against which script names are resolved.
    explicit TestRunner(const CPFolderRef& place = CPFolderRef()) : CPSimpleScriptRunner(nullptr, place) {}

    // An empty list is added before the parameters are read, so a call without parameters still
    // counts as one call. The result decides whether the script stops: true ends it, false lets it
    // go on to its next line.
    bool Callback(const std::vector<CPSimpleScriptCallBackParam>& parameters) override {
        callbacks.push_back({});
        for (const CPSimpleScriptCallBackParam& p : parameters)
            callbacks.back().push_back(Bytes(p.name) + "=" + Bytes(p.value));
        return callbackStops;
    }

    // Runs a script held in memory under a new id.
    void RunText(const std::string& script) {
        // The stream reads the caller's text in place, so the string has to live until Run
        // returns.
        CPPtrStream stream(script.data(), static_cast<std::uint32_t>(script.size()));
        Run(&stream, NewScriptId());
    }

    // Tells an unset variable, nullopt, from one set to an empty text. The buffer holds a length
    // byte and up to 255 characters.
    std::optional<std::string> Get(const std::string& name) {
        unsigned char value[256];
        std::uint64_t id = 0;
        if (!GetVariable(P(name), id, value, 0))
            return std::nullopt;
        return Bytes(value);
    }
    // Sets under script id 0, so ForgetScript(1) leaves these variables in place. The name may
    // itself carry an index: "L;2" with index 0 sets element 2 of L.
    void Set(const std::string& name, const std::string& value, std::int64_t index = 0) {
        SetVariable(0, P(name), P(value), index);
    }

    std::vector<std::vector<std::string>> callbacks;
    // Stopping is the default, so a test that wants the lines after a CALLBACK to run must clear
    // this first.
    bool callbackStops = true;
    std::vector<std::chrono::milliseconds> waits;

protected:
    // Replaces the real wait, so a script's WAIT costs the test no time and its length can be
    // compared.
    void RunEventLoopFor(std::chrono::milliseconds duration) override { waits.push_back(duration); }
};

// Stops the script at its second call-back: a loop run twice.
class TwoRounds : public TestRunner {
public:
    // The base class notes the call first, so the size is already 2 during the second call. Its
    // own result is ignored, otherwise the default callbackStops would end the loop after one
    // round.
    bool Callback(const std::vector<CPSimpleScriptCallBackParam>& parameters) override {
        TestRunner::Callback(parameters);
        return callbacks.size() == 2;
    }
};

TEST(SimpleScriptRunnerTest, RunsTheLanguagesEdgeCases) {
    // With b200 this makes 400 characters, more than a value can hold. L;END keeps the end of the
    // join: the last 55 characters of a200, from position 145, and all 200 of b200 make 255.
    const std::string a200(200, 'a');
    const std::string b200(200, 'b');
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> before;  // variables set first
        // Lines end with a carriage return, a tab follows the command and commas part the
        // parameters.
        std::string script;
        std::string name;
        // nullopt means the variable must not exist afterwards, which is how the jump cases show
        // that a SET line was skipped.
        std::optional<std::string> expected;
    };
    // Some rows hide arithmetic. Setting L;2;3 reaches element 2+3-1=4, but reading it gives
    // element 2+3=5. OFFSETL=3 starts PQRSTUVW at its third letter and OFFSETR=2 ends it at the
    // second from the right, leaving RSTUV; OFFSET=6 with OFFSETR=4 would run from 6 to 5, hence
    // empty. INF compares numbers: as text 10 comes before 9 and would jump. In the loop row a
    // never equals b, so each round skips the s and adds one p; N reaches 3 after three rounds,
    // giving ppp.
    const Case cases[] = {
        {"an unset reference expands to nothing", {}, "SET\tNAME=A,VALUE=x<B>y\r", "A", "xy"},
        {"a set reference expands", {{"B", "1"}}, "SET\tNAME=A,VALUE=x<B>y\r", "A", "x1y"},
        {"a quoted comma stays", {}, "SET\tNAME=A,VALUE=\"1,5\"\r", "A", "1,5"},
        {"spaces leave the name", {}, "SET\tNA ME=A,VALUE=1\r", "A", "1"},
        {"L;2 is element 2", {}, "SET\tNAME=L;2,VALUE=z\rSET\tNAME=R,VALUE=<L;LAST>\r", "R", "z"},
        {"L;LAST;-1 is the one before", {{"L;1", "y"}}, "SET\tNAME=L;2,VALUE=z\rSET\tNAME=R,VALUE=<L;LAST;-1>\r", "R",
         "y"},
        {"L;I reads through I", {{"I", "2"}, {"L;2", "deux"}}, "SET\tNAME=R,VALUE=<L;I>\r", "R", "deux"},
        {"L;2;3 sets element 4", {}, "SET\tNAME=L;2;3,VALUE=v\r", "L;4", "v"},
        {"L;2;3 reads element 5", {{"L;5", "cinq"}, {"L;4", "quatre"}}, "SET\tNAME=R,VALUE=<L;2;3>\r", "R", "cinq"},
        {"L;END joins the last two", {{"L;1", a200}, {"L;2", b200}}, "", "L;END", a200.substr(145) + b200},
        {"only elements: the plain name reads empty", {{"L;1", "x"}}, "", "L", ""},
        {"a name nobody set fails", {}, "", "Z", std::nullopt},
        {"OFFSETL and OFFSETR", {}, "SET\tNAME=A,VALUE=PQRSTUVW,OFFSETL=3,OFFSETR=2\r", "A", "RSTUV"},
        {"OFFSETR alone", {}, "SET\tNAME=A,VALUE=PQRSTUVW,OFFSETR=2\r", "A", "PQRSTUV"},
        {"an empty offset range", {}, "SET\tNAME=A,VALUE=PQRSTUVW,OFFSET=6,OFFSETR=4\r", "A", ""},
        {"LENGTH 0", {}, "SET\tNAME=A,VALUE=abc,LENGTH=0\r", "A", ""},
        {"LENGTH 2", {}, "SET\tNAME=A,VALUE=abc,LENGTH=2\r", "A", "ab"},
        {"SHORTEN beyond", {}, "SET\tNAME=A,VALUE=abc,SHORTEN=3\r", "A", ""},
        {"SHORTEN negative", {}, "SET\tNAME=A,VALUE=abc,SHORTEN=-1\r", "A", "abc"},
        {"FROM and TO", {}, "SET\tNAME=A,VALUE=<b>gras</b> et,FROM=gr,TO=as\r", "A", "gras"},
        {"AS=number in any case", {}, "SET\tNAME=A,VALUE=\" 1 234,50 EUR\",as=number\r", "A", "1234,50"},
        {"AS=date", {}, "SET\tNAME=A,VALUE=le 14/12/2026.,AS=DATE\r", "A", "14/12/2026"},
        {"INCREMENT with DECREMENT", {}, "SET\tNAME=N,VALUE=12,INCREMENT=5,DECREMENT=2\r", "N", "15"},
        {"GOTO CONTAINS jumps", {},
         "GOTO\tLABEL=OUI,TEST=CONTAINS,VALUE1=Bonjour,VALUE2=JOUR\rSET\tNAME=R,VALUE=non\rLABEL\tNAME=OUI\r", "R",
         std::nullopt},
        {"GOTO INF does not", {},
         "GOTO\tLABEL=OUI,TEST=INF,VALUE1=10,VALUE2=9\rSET\tNAME=R,VALUE=non\rLABEL\tNAME=OUI\r", "R", "non"},
        {"GOTO FALSE jumps when the test fails", {},
         "GOTO\tTRUE=A,FALSE=B,TEST=SUP,VALUE1=2,VALUE2=3\rLABEL\tNAME=A\rSET\tNAME=R,VALUE=a\rLABEL\tNAME=B\r", "R",
         std::nullopt},
        {"an unknown TEST is EQUAL", {},
         "GOTO\tLABEL=OUI,TEST=PAREIL,VALUE1=\x83t\x8E,VALUE2=ete\rSET\tNAME=R,VALUE=non\rLABEL\tNAME=OUI\r", "R",
         std::nullopt},
        {"an unknown label goes on", {}, "GOTO\tLABEL=NULLEPART\rSET\tNAME=R,VALUE=suite\r", "R", "suite"},
        {"a forward label is found", {},
         "GOTO\tLABEL=fin\rSET\tNAME=R,VALUE=saute\rLABEL\tNAME=FIN\rSET\tNAME=S,VALUE=1\r", "R", std::nullopt},
        {"a loop's GOTO lines jump alike each round, one testing a reference anew", {},
         "SET\tNAME=N,VALUE=0\rLABEL\tNAME=tour\rSET\tNAME=N,VALUE=<N>,INCREMENT=1\r"
         "GOTO\tLABEL=saut,TEST=EQUAL,VALUE1=a,VALUE2=b,FALSE=passe\rLABEL\tNAME=saut\rSET\tNAME=P,VALUE=<P>s\r"
         "LABEL\tNAME=passe\rSET\tNAME=P,VALUE=<P>p\rGOTO\tLABEL=tour,TEST=INF,VALUE1=<N>,VALUE2=3\r",
         "P", "ppp"},
        {"the last line needs no line end", {}, "SET\tNAME=A,VALUE=1\rSET\tNAME=B,VALUE=2", "B", "2"},
        {"CR LF works", {}, "SET\tNAME=A,VALUE=1\r\nSET\tNAME=B,VALUE=2\r\n", "B", "2"},
        {"VERS=2.0 stops", {}, "SCRIPT\tVERS=2.0\rSET\tNAME=A,VALUE=1\r", "A", std::nullopt},
        {"VERS=1.0 goes on", {}, "SCRIPT\tVERS=1.0\rSET\tNAME=A,VALUE=1\r", "A", "1"},
        {"CALLBACK stops", {}, "CALLBACK\tX=1\rSET\tNAME=A,VALUE=1\r", "A", std::nullopt},
        {"lower-case set is unknown", {}, "set\tNAME=A,VALUE=1\r", "A", std::nullopt},
        {"NAME is spelt exactly", {}, "SET\tname=A,VALUE=1\r", "A", std::nullopt},
        {"REM drops its line", {}, "REM\tSET=1,NAME=A\rSET\tNAME=B,VALUE=2\r", "A", std::nullopt},
    };
    for (const Case& c : cases) {
        // Each case gets a new runner, so no variable or label is carried over from the row
        // before.
        TestRunner runner;
        for (const auto& [name, value] : c.before)
            runner.Set(name, value);
        runner.RunText(c.script);
        EXPECT_EQ(runner.Get(c.name), c.expected) << c.what;
    }
}

TEST(SimpleScriptRunnerTest, ReadsParametersRawAndExpanded) {
    TestRunner runner;
    // A reference may hold a separator; one ending with a backslash makes what follows plain.
    const std::string line = "A B=\"x,<V>\"<V>,C\tD=1\rF=a<V>b<W,X>c,G=<V\\><V>\rE = 2";
    // Over a caller's block, whose position the reader sets in place, and over a handle.
    CPPtrStream block(line.data(), static_cast<std::uint32_t>(line.size()));
    // The same text is read through both kinds of stream, since the reader handles a caller's
    // block and a handle differently but must give equal names, values and positions.
    CPHandleStream handle(true, true);
    handle.WriteData(line.data(), static_cast<std::uint32_t>(line.size()));
    for (CPStream* held : {static_cast<CPStream*>(&block), static_cast<CPStream*>(&handle)}) {
        SCOPED_TRACE(held == &block ? "block" : "handle");
        CPStream& stream = *held;
        runner.Set("V", "vu");
        CPSimpleScriptReader reader(&runner, &stream);
        // Each parameter as "name|raw|expanded|more|end", the line read from its start.
        const auto readAll = [&] {
            // Going back to the start lets one reader read the same lines twice, which is what a
            // script loop does.
            EXPECT_TRUE(reader.Seek(0));
            std::vector<std::string> read;
            unsigned char name[256], raw[256], expanded[256];
            // The two flags part two kinds of ending: more turns false at the last parameter of a
            // line, end turns true at the end of the script. Only the second one leaves the loop.
            for (bool more = true, end = false; more && !end;) {
                end = reader.ReadParameter(name, raw, expanded, more);
                // The stream position is noted only before the end; it is the offset where the
                // next parameter starts.
                read.push_back(Bytes(name) + "|" + Bytes(raw) + "|" + Bytes(expanded) + "|" + (more ? "more" : "last") +
                               "|" + (end ? "end" : std::to_string(stream.GetPosition())));
                if (!more && !end)
                    more = true;  // on to the next line
            }
            return read;
        };
        // Names lose their spaces, so A B becomes AB, while the value after "E =" keeps its own.
        // The raw text keeps its quotes. Expansion drops them, leaves the quoted reference as it
        // is and replaces the one after them. The first comma outside quotes and references is at
        // offset 14, so the next parameter starts at 15. The reference ending with a backslash
        // gives nothing itself and makes the next <V> plain text.
        EXPECT_EQ(readAll(), (std::vector<std::string>{"AB|\"x,<V>\"<V>|x,<V>vu|more|15", "C|||more|17",
                                                       "D|1|1|last|21", "F|a<V>b<W,X>c|avubc|more|35",
                                                       "G|<V\\><V>|<V>|last|45", "E| 2| 2|last|end"}));
        // A script's loop reads its lines again: what a reference gives is read anew each time.
        runner.Set("V", "neuf");
        // Only the expanded texts differ from the first reading; the raw texts and offsets must
        // come out the same.
        EXPECT_EQ(readAll(), (std::vector<std::string>{"AB|\"x,<V>\"<V>|x,<V>neuf|more|15", "C|||more|17",
                                                       "D|1|1|last|21", "F|a<V>b<W,X>c|aneufbc|more|35",
                                                       "G|<V\\><V>|<V>|last|45", "E| 2| 2|last|end"}));
    }
}

// A line that a loop runs again is cut once, but what its references give is read at each run:
// one changed since, one that did not exist the first time.
TEST(SimpleScriptRunnerTest, ALoopsLineSeesItsReferencesAnewEachRun) {
    TwoRounds runner;
    runner.RunText("SET\tNAME=N,VALUE=a\r"
                   "LABEL\tNAME=tour\r"
                   "CALLBACK\tN=<N>,W=x<W>y<N>,S=tel quel\r"
                   "SET\tNAME=W,VALUE=<N><N>\r"
                   "SET\tNAME=N,VALUE=b\r"
                   "GOTO\tLABEL=tour\r");
    // W is unset in the first round, so x<W>y<N> gives xya. W then takes <N><N>, which is aa,
    // before N becomes b; the second round therefore gives xaayb.
    EXPECT_EQ(runner.callbacks, (std::vector<std::vector<std::string>>{{"N=a", "W=xya", "S=tel quel"},
                                                                       {"N=b", "W=xaayb", "S=tel quel"}}));
}

// A value that is one whole reference is the variable's value as it is at each run: none while the
// variable is missing, a shorter one after a longer; a parameter without a name is no call-back's.
TEST(SimpleScriptRunnerTest, AWholeReferenceGivesTheValueAsItIsNow) {
    TwoRounds runner;
    runner.RunText("SET\tNAME=A,VALUE=une longue valeur\r"
                   "LABEL\tNAME=tour\r"
                   "CALLBACK\tA=<A>,B=<B>,=<A>\r"
                   "SET\tNAME=A,VALUE=c\r"
                   "SET\tNAME=B,VALUE=<A>d\r"
                   "GOTO\tLABEL=tour\r");
    // B is set after A has become c, so it holds cd in the second round. The single c also shows
    // that nothing of the longer first value remains.
    EXPECT_EQ(runner.callbacks,
              (std::vector<std::vector<std::string>>{{"A=une longue valeur", "B="}, {"A=c", "B=cd"}}));
}

// A loop's CALLBACK of plain values and whole references is read once: its names and plain values
// stay, each reference is looked up at each run; traced, each run shows its parameters again.
TEST(SimpleScriptRunnerTest, ALoopsCallbackKeepsItsNamesAndLooksItsReferencesUpAtEachRun) {
    // The spaces around B and the missing last line end are deliberate: the name must come out as
    // B, and the final GOTO must still run and find its label.
    const std::string script = "LABEL\tNAME=tour\r"
                               "CALLBACK\tT=tel quel,A=<A>, B =<B>,=<A>\r"
                               "SET\tNAME=A,VALUE=<A>a\r"
                               "SET\tNAME=B,VALUE=b\r"
                               "GOTO\tLABEL=tour";
    // A and B are unset in the first round and so read as empty. A=<A>a then appends to nothing,
    // which makes it a for the second round.
    const std::vector<std::vector<std::string>> expected{{"T=tel quel", "A=", "B="}, {"T=tel quel", "A=a", "B=b"}};
    TwoRounds runner;
    runner.RunText(script);
    EXPECT_EQ(runner.callbacks, expected);

    // Tracing has to show the raw and expanded text of each parameter, so the loop is run again
    // with a trace to prove that the call-backs stay the same.
    TwoRounds traced;
    CPHandleStream trace(true, true);
    traced.SetTrace(&trace);
    traced.RunText(script);
    EXPECT_EQ(traced.callbacks, expected);
    // The handle's bytes have no closing zero, so the length is taken from the stream. Only the
    // tail is compared, which is the second round: each parameter is shown raw, then expanded in
    // brackets.
    const std::string text(reinterpret_cast<const char*>(platform::HandleData(trace.GetHandle())), trace.GetSize());
    // A parameter without a name is left out of the trace.
    EXPECT_TRUE(text.ends_with("\r\rSCRIPT: GOTO, LABEL=tour [tour]\r\rSCRIPT: LABEL, NAME=tour [tour]"
                               "\r\rSCRIPT: CALLBACK, T=tel quel [tel quel], A=<A> [a], B=<B> [b]"))
        << text;
}

// SetVariable answers true when it replaces an existing variable and false when it adds one. The
// index comes before the name in the order, so both plain variables precede L1 and L2. B and b are
// two variables, as names are told apart by case here.
TEST(SimpleScriptRunnerTest, KeepsVariablesSortedByIndexThenName) {
    TestRunner runner;
    EXPECT_FALSE(runner.SetVariable(0, P("b"), P("1"), 0));
    EXPECT_FALSE(runner.SetVariable(0, P("L"), P("2"), 2));
    EXPECT_FALSE(runner.SetVariable(0, P("B"), P("3"), 0));
    EXPECT_FALSE(runner.SetVariable(0, P("L"), P("4"), 1));
    // The call passes script id 7, yet the replaced variable keeps id 0, as the #0 in the expected
    // order shows. The first setter therefore decides which ForgetScript removes it.
    EXPECT_TRUE(runner.SetVariable(7, P("b"), P("5"), 0)) << "replaced";
    std::vector<std::string> order;
    for (const CPSimpleScriptVar& v : runner.GetVariables())
        order.push_back(Bytes(v.name) + std::to_string(v.index) + "=" + Bytes(v.value) + "#" +
                        std::to_string(v.scriptId));
    EXPECT_EQ(order, (std::vector<std::string>{"B0=3#0", "b0=5#0", "L1=4#0", "L2=2#0"}));
    std::int64_t size = 0;
    EXPECT_TRUE(runner.GetArraySize(P("L"), size));
    EXPECT_EQ(size, 2);
    std::vector<std::uint64_t> indexes;
    EXPECT_TRUE(runner.GetArrayIndexes(P("L"), indexes));
    EXPECT_EQ(indexes, (std::vector<std::uint64_t>{1, 2}));
    // An array without elements is answered with false, not with an empty list and true.
    EXPECT_FALSE(runner.GetArrayIndexes(P("M"), indexes));
}

TEST(SimpleScriptRunnerTest, CutsABlockIntoElements) {
    struct Case {
        std::string block;
        std::int32_t chunk;
        std::vector<std::string> elements;
    };
    // An empty block still makes one element, an empty one. A chunk of 0 or of more than 255 is
    // cut at 255, the longest value, so 300 bytes become 255 and 45.
    const Case cases[] = {
        {"abcdefg", 3, {"abc", "def", "g"}},
        {"", 3, {""}},
        {std::string(300, 'x'), 0, {std::string(255, 'x'), std::string(45, 'x')}},
        {std::string(300, 'y'), 1000, {std::string(255, 'y'), std::string(45, 'y')}},
    };
    for (const Case& c : cases) {
        TestRunner runner;
        std::int16_t error = 0;
        Handle block = platform::NewHandleClear(static_cast<std::uint32_t>(c.block.size()), error);
        if (!c.block.empty())  // an empty handle has no data to copy into
            std::memcpy(platform::HandleData(block), c.block.data(), c.block.size());
        EXPECT_TRUE(runner.SetArrayFromHandle(1, P("T"), block, c.chunk));
        // The block is freed before the elements are read back, so they must not point into it.
        platform::DisposeHandle(block);
        std::vector<std::string> elements;
        // The variables are sorted by index, so the elements come in the order of the block.
        for (const CPSimpleScriptVar& v : runner.GetVariables())
            elements.push_back(Bytes(v.value));
        EXPECT_EQ(elements, c.elements) << c.block.size() << " bytes by " << c.chunk;
    }
    TestRunner runner;
    EXPECT_FALSE(runner.SetArrayFromHandle(1, P("T"), nullptr, 3));
}

TEST(SimpleScriptRunnerTest, ExpandsTextsAndReadsBooleans) {
    TestRunner runner;
    runner.Set("X", "oui");
    runner.Set("Z", "0");
    struct Case {
        std::string text;
        std::string expanded;
    };
    // ExpandText treats an unset reference differently from a script line: <Y> stays as written,
    // where a SET would put nothing in its place. Quotes protect what they enclose and are
    // dropped, and an unclosed reference stays.
    const Case expansions[] = {{"a<X>b", "aouib"}, {"\"<X>\"", "<X>"}, {"<Y>", "<Y>"}, {"<X", "<X"}};
    for (const Case& c : expansions) {
        unsigned char result[256];
        runner.ExpandText(P(c.text), result);
        EXPECT_EQ(Bytes(result), c.expanded) << c.text;
    }
    struct Truth {
        std::string text;
        bool value;
    };
    // References are expanded before the word is judged: <X> becomes oui and is true, <Z> becomes
    // 0 and is false. Case does not matter, and an empty text is false.
    const Truth truths[] = {{"non", false}, {"Oui", true}, {"yes", true}, {"NO", false}, {"<X>", true},
                            {"<Z>", false}, {"1", true},   {"", false},   {"true", true}, {"faux", false}};
    for (const Truth& t : truths)
        EXPECT_EQ(runner.ParseBoolean(P(t.text)), t.value) << t.text;

    unsigned char text[256];
    // The text has 17 characters, and the length byte before them makes 18. It is copied because
    // ExpandDelimited writes its result into the same buffer.
    std::memcpy(text, P("[X] et [Y] [Z [X]"), 18);
    runner.ExpandDelimited(text, '[', ']');
    // Y is unset, so its brackets stay. The opening bracket before Z has no partner ahead of the
    // next one, so it stays as plain text and [X] after it still expands.
    EXPECT_EQ(Bytes(text), "oui et [Y] [Z oui");
}

TEST(SimpleScriptRunnerTest, LabelsAndVariablesAreForgottenByScript) {
    TestRunner runner;
    runner.RunText("LABEL\tNAME=D\x8E" "but\rSET\tNAME=A,VALUE=1\r");
    runner.Set("P", "programme");
    // Starts at a value other than 0, so the check below shows that FindLabel wrote the position
    // of a label on the script's first line.
    std::uint64_t position = 9;
    EXPECT_TRUE(runner.FindLabel(P("DEBUT"), 1, position)) << "any case, no accents";
    EXPECT_EQ(position, 0u);
    EXPECT_FALSE(runner.FindLabel(P("D\x8E" "but"), 2, position)) << "another script's";
    // The name matches the existing label once case and accents are ignored, so its position moves
    // from 0 to 40.
    EXPECT_TRUE(runner.AddLabel(1, P("debut"), 40));
    EXPECT_TRUE(runner.FindLabel(P("D\x8E" "but"), 1, position));
    EXPECT_EQ(position, 40u);
    // Drops the labels of script 1 and the variable A that it set. P was set by the program under
    // id 0 and stays until ForgetAll.
    runner.ForgetScript(1);
    EXPECT_FALSE(runner.FindLabel(P("D\x8E" "but"), 1, position));
    EXPECT_FALSE(runner.Get("A"));
    EXPECT_EQ(runner.Get("P"), "programme");
    runner.ForgetAll();
    EXPECT_FALSE(runner.Get("P"));
}

TEST(SimpleScriptRunnerTest, CallbackGivesItsNamedParametersAndMayGoOn) {
    TestRunner runner;
    runner.callbackStops = false;
    runner.Set("V", "7");
    runner.RunText("CALLBACK\tA=1,=2,B=<V>\rSET\tNAME=S,VALUE=suite\r");
    // The parameter without a name is left out of the call, while the reference in B arrives
    // already expanded.
    EXPECT_EQ(runner.callbacks, (std::vector<std::vector<std::string>>{{"A=1", "B=7"}}));
    EXPECT_EQ(runner.Get("S"), "suite");
}

TEST(SimpleScriptRunnerTest, QuestionsGoThroughThePromptsAndJump) {
    testing_prompts::ScriptedPrompts prompts;
    // The answers follow the order in which the script asks. Button 2 cancels and button 1
    // accepts; a text of nullopt is a cancelled question. The second ALERT has an empty message
    // and no expectation here, because it must show nothing.
    prompts.ExpectAlert("Attention")
        .ExpectAlert("Continuer ?", 2)
        .ExpectAlert("Encore ?", 1)
        .ExpectText("Votre nom ?", "Dupont")
        .ExpectText("Autre ?", std::nullopt);
    TestRunner runner;
    // Each question is followed by a SET that the expected jump passes over, so an unset R1 to R4
    // proves that the jump was taken. A question's OK and CANCEL parameters name the labels to go
    // to; one that is not given means going on with the next line.
    runner.RunText("ALERT\tMESSAGE=Attention\r"
                   "ALERT\tMESSAGE=\r"
                   "CONFIRM\tMESSAGE=Continuer ?,OK=A,CANCEL=B\r"
                   "LABEL\tNAME=A\rSET\tNAME=R1,VALUE=ok\r"
                   "LABEL\tNAME=B\r"
                   "YESORNOT\tMESSAGE=Encore ?,OK=C,CANCEL=D\r"
                   "LABEL\tNAME=D\rSET\tNAME=R2,VALUE=non\r"
                   "LABEL\tNAME=C\r"
                   "ASK\tMESSAGE=Votre nom ?,VAR=NOM,DEFAULT=x,OK=E\r"
                   "SET\tNAME=R3,VALUE=saute\r"
                   "LABEL\tNAME=E\r"
                   "ASK\tMESSAGE=Autre ?,VAR=AUTRE,CANCEL=F\r"
                   "SET\tNAME=R4,VALUE=saute\r"
                   "LABEL\tNAME=F\r");
    EXPECT_FALSE(runner.Get("R1")) << "cancelled: jumps to B";
    EXPECT_FALSE(runner.Get("R2")) << "yes: jumps to C";
    EXPECT_EQ(runner.Get("NOM"), "Dupont");
    EXPECT_FALSE(runner.Get("R3"));
    EXPECT_FALSE(runner.Get("AUTRE")) << "a cancelled question stores nothing";
    EXPECT_FALSE(runner.Get("R4"));
}

TEST(SimpleScriptRunnerTest, WaitRunsTheEventLoopForItsSeconds) {
    TestRunner runner;
    runner.RunText("WAIT\tTIME=3\rWAIT\rWAIT\tTIME=0\r");
    // Three seconds become 3000 milliseconds. A WAIT without TIME, or with 0, must not enter the
    // event loop at all, hence the single entry.
    EXPECT_EQ(runner.waits, (std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(3000)}));
}

TEST(SimpleScriptRunnerTest, TracesCommandsParametersAndVariables) {
    TestRunner runner;
    CPHandleStream trace(true, true);
    runner.SetTrace(&trace);
    runner.RunText("LABEL\tNAME=X\rSET\tNAME=A,VALUE=\"b\"\r");
    const std::string text(reinterpret_cast<const char*>(platform::HandleData(trace.GetHandle())), trace.GetSize());
    // A blank line comes before each command, and the raw value is followed by the expanded one in
    // brackets, so "b" with quotes is shown next to b without. The VAR line follows the SET that
    // caused it.
    EXPECT_EQ(text, "\r\rSCRIPT: LABEL, NAME=X [X]\r\rSCRIPT: SET, NAME=A [A], VALUE=\"b\" [b]\rVAR: Name=A, Value=b");
}

// The general error of the framework's list: what a runaway or unfetched script ends with.
void ExpectGeneralError(const std::function<void()>& run, const char* what) {
    try {
        run();
        // Reached only when run returns normally. An exception of another type is not caught here
        // and fails the calling test.
        ADD_FAILURE() << what << ": no error";
    } catch (const CPException& error) {
        EXPECT_EQ(error.GetCode(), 1) << what;
        EXPECT_EQ(testing_pstring::Bytes(error.GetMessage()), "Une erreur est intervenue\xCA!") << what;
    }
}

TEST(SimpleScriptRunnerTest, AnEndlessLoopEndsWithAnErrorPastTheCommandBudget) {
    TestRunner runner;
    // A small bound makes the loop end quickly. A round takes several commands, so N stays well
    // below 100; the check further down is loose on purpose and does not depend on how each line
    // is counted.
    runner.SetCommandBudget(100);
    ExpectGeneralError([&] { runner.RunText("LABEL\tNAME=A\rSET\tNAME=N,VALUE=<N>,INCREMENT=1\rGOTO\tLABEL=A\r"); },
                       "budget of 100");
    // An ASSERT, because the next line dereferences the optional and would have nothing to read if
    // N were missing.
    ASSERT_TRUE(runner.Get("N"));
    EXPECT_LE(std::stoi(*runner.Get("N")), 100);

    // The budget is one top-level run's: the next run starts afresh.
    runner.RunText("SET\tNAME=M,VALUE=1\r");
    EXPECT_EQ(runner.Get("M"), "1");

    // The default bound ends a bare loop too.
    TestRunner plain;
    // No budget is set on this runner, so the test ends only if the built-in bound stops the loop.
    ExpectGeneralError([&] { plain.RunText("LABEL\tNAME=a\rGOTO\tLABEL=a\r"); }, "default budget");
}

TEST(SimpleScriptRunnerTest, VariablesAreBoundedAndOneMoreIsAMemoryError) {
    TestRunner runner;
    // With a chunk of 1 each byte becomes one element, so this block asks for exactly one variable
    // too many.
    const std::size_t size = CPSimpleScriptRunner::kMostVariables + 1;
    std::int16_t error = 0;
    Handle page = platform::NewHandleClear(static_cast<std::uint32_t>(size), error);
    ASSERT_NE(page, nullptr);
    std::memset(platform::HandleData(page), 'x', size);
    try {
        runner.SetArrayFromHandle(1, P("CELLS"), page, 1);
        ADD_FAILURE() << "no error";
    } catch (const CPException& thrown) {
        EXPECT_EQ(testing_pstring::Bytes(thrown.GetMessage()), "Une erreur de m\x8Emoire est intervenue\xCA!");
    }
    // The caller still owns the block after the exception, so it is freed on both paths.
    platform::DisposeHandle(page);
    // Elements added before the bound was reached are kept; the failed call does not undo them.
    EXPECT_EQ(runner.GetVariables().size(), CPSimpleScriptRunner::kMostVariables);
    // The runner goes on with what it has.
    runner.Set("CELLS", "replaced", 1);
    // Element 1 already exists, so setting it replaces a value and adds none. That works even when
    // the runner is full.
    EXPECT_EQ(runner.GetVariables().size(), CPSimpleScriptRunner::kMostVariables);
}

TEST(SimpleScriptRunnerTest, KeptOutTextsNeverReachTheTrace) {
    TestRunner runner;
    CPHandleStream trace(true, true);
    runner.SetTrace(&trace);
    // Must come before the run, since the trace is written while the script's lines are carried
    // out.
    runner.KeepOutOfTrace(P("s3cr3t!"));
    runner.Set("MOTDEPASSE", "s3cr3t!");
    // The kept-out text reaches the trace by two ways, through a reference in A and written out in
    // B, so raw values, expanded values and VAR lines all have to be masked.
    runner.RunText("SET\tNAME=A,VALUE=<MOTDEPASSE>\rSET\tNAME=B,VALUE=s3cr3t!\r");
    const std::string text(reinterpret_cast<const char*>(platform::HandleData(trace.GetHandle())), trace.GetSize());
    // Searches for the text without its last character, so that a mask covering only part of it
    // would also be noticed.
    EXPECT_EQ(text.find("s3cr3t"), std::string::npos) << text;
    EXPECT_NE(text.find("VAR: Name=A, Value=********"), std::string::npos) << text;
    EXPECT_NE(text.find("VALUE=********"), std::string::npos) << "the raw value is masked too";
    EXPECT_EQ(runner.Get("A"), "s3cr3t!") << "only the trace is masked";
}

class ScriptFilesTest : public ::testing::Test {
protected:
    void Write(const std::string& name, const std::string& text) {
        // Makes the parent folders first, so that a name such as lib/commun.txt can be written
        // into an empty temporary folder.
        std::filesystem::create_directories(std::filesystem::path(folder / name).parent_path());
        // Binary mode keeps the bare carriage returns as they are. The unnamed stream closes at
        // the end of the statement, so the file is complete before a script is run.
        std::ofstream(folder / name, std::ios::binary) << text;
    }
    CPFolderRef Base() { return CPFolderRef::FromFileSpec(testing_files::Spec(folder.Path().string())); }

    testing_files::TempFolder folder;
};

TEST_F(ScriptFilesTest, IncludeSharesLabelsAndDoGetsItsOwn) {
    Write("lib/commun.txt", "LABEL\tNAME=INCLUS\rSET\tNAME=I,VALUE=inclus\r");
    Write("lib/autre.txt", "LABEL\tNAME=FAIT\rSET\tNAME=D,VALUE=fait\r");
    // INCLUDE runs the file under the id of main.txt, which is 1, while DO takes a new one, 2. The
    // last line names no file and must do nothing, where a missing file would throw.
    Write("main.txt", "INCLUDE\tFOLDER=lib,FILE=commun.txt\rDO\tFOLDER=lib,SCRIPT=autre.txt\rINCLUDE\tFILE=\r");
    TestRunner runner(Base());
    runner.RunNamedScript(P("main.txt"));
    EXPECT_EQ(runner.Get("I"), "inclus");
    EXPECT_EQ(runner.Get("D"), "fait");
    std::uint64_t position = 0;
    EXPECT_TRUE(runner.FindLabel(P("INCLUS"), 1, position)) << "the including script's id";
    EXPECT_FALSE(runner.FindLabel(P("FAIT"), 1, position));
    EXPECT_TRUE(runner.FindLabel(P("FAIT"), 2, position)) << "its own id";
}

TEST_F(ScriptFilesTest, AMissingScriptOrAFailedFetchThrows) {
    Write("main.txt", "INCLUDE\tFILE=absent.txt\r");
    TestRunner runner(Base());
    // The same error must come out whether the missing file is included by a script that exists or
    // named directly.
    EXPECT_THROW(runner.RunNamedScript(P("main.txt")), CPException);
    EXPECT_THROW(runner.RunNamedScript(P("absent.txt")), CPException);

    // A web place: a failed fetch is the general error, whether named or included; an empty
    // script that did arrive runs nothing.
    std::map<std::string, std::string> served = {{"vide.txt", ""},
                                                 {"inclut.txt", "SET\tNAME=AVANT,VALUE=1\rINCLUDE\tFILE=absent.txt\r"
                                                                "SET\tNAME=APRES,VALUE=1\r"}};
    // The setter hands back the downloader it replaces, which is put back below; the lambda refers
    // to served, so it must not stay in place after the test.
    CPFolderRefDownloader previous = SetFolderRefDownloader([&](const std::string& url, Handle& data) {
        const auto found = served.find(url.substr(url.rfind('/') + 1));
        if (found == served.end())
            return false;
        std::int16_t error = 0;
        data = platform::NewHandleClear(static_cast<std::uint32_t>(found->second.size()), error);
        // An empty script still counts as fetched: the handle has size 0, there is nothing to
        // copy, and the result is true.
        if (!found->second.empty())
            std::memcpy(platform::HandleData(data), found->second.data(), found->second.size());
        return true;
    });
    TestRunner web(CPFolderRef::FromNamePrefix(P("https://example.invalid/scripts/")));
    ExpectGeneralError([&] { web.RunNamedScript(P("cours.txt")); }, "named");
    ExpectGeneralError([&] { web.RunNamedScript(P("inclut.txt")); }, "included");
    // What the script set before the failed INCLUDE stays; the error ends the run but does not
    // take its variables back.
    EXPECT_EQ(web.Get("AVANT"), "1");
    EXPECT_FALSE(web.Get("APRES")) << "the run ended at the failed INCLUDE";
    EXPECT_TRUE(web.RunNamedScript(P("vide.txt")));
    SetFolderRefDownloader(std::move(previous));
    ExpectGeneralError([&] { web.RunNamedScript(P("cours.txt")); }, "no downloader");
}

TEST_F(ScriptFilesTest, AScriptIncludingItselfEndsWithAnError) {
    // N is raised before the file includes itself, so it counts the levels that really ran.
    Write("boucle.txt", "SET\tNAME=N,VALUE=<N>,INCREMENT=1\rINCLUDE\tFILE=boucle.txt\r");
    Write("appel.txt", "DO\tSCRIPT=appel.txt\r");
    TestRunner runner(Base());
    ExpectGeneralError([&] { runner.RunNamedScript(P("boucle.txt")); }, "INCLUDE");
    // The outer run and kMostNesting includes within it each add 1; the next INCLUDE is refused
    // before its file can count.
    EXPECT_EQ(runner.Get("N"), std::to_string(CPSimpleScriptRunner::kMostNesting + 1));
    ExpectGeneralError([&] { runner.RunNamedScript(P("appel.txt")); }, "DO");
    // The runner is whole afterwards.
    Write("simple.txt", "SET\tNAME=S,VALUE=ok\r");
    // The exceptions passed through many nested runs. This works only if each level was taken off
    // the count on the way out.
    EXPECT_TRUE(runner.RunNamedScript(P("simple.txt")));
    EXPECT_EQ(runner.Get("S"), "ok");
}

TEST_F(ScriptFilesTest, AFetchedScriptRunsFromMemory) {
    std::string asked;
    CPFolderRefDownloader previous = SetFolderRefDownloader([&](const std::string& url, Handle& data) {
        asked = url;
        // There is no line end after the only line, so this also covers a fetched script that
        // stops right after its last value.
        const std::string text = "SET\tNAME=W,VALUE=web";
        std::int16_t error = 0;
        data = platform::NewHandleClear(static_cast<std::uint32_t>(text.size()), error);
        std::memcpy(platform::HandleData(data), text.data(), text.size());
        return true;
    });
    TestRunner web(CPFolderRef::FromNamePrefix(P("https://example.invalid/scripts/")));
    web.RunNamedScript(P("cours.txt"));
    SetFolderRefDownloader(std::move(previous));
    // The script's name is put straight after the prefix, which is why the place above ends with a
    // slash.
    EXPECT_EQ(asked, "https://example.invalid/scripts/cours.txt");
    EXPECT_EQ(web.Get("W"), "web");
}

TEST(ScriptFoldersTest, KnowsTheFolderKeywordsSpeltExactly) {
    TestRunner runner;
    CPFileSpec folder;
    // These keywords must be written in capitals: the lower-case user below is refused, just like
    // the unknown HOME.
    for (const char* keyword : {"APPFOLDER", "USER", "DOCUMENTS", "DOCUMENT"})
        EXPECT_TRUE(runner.GetFolder(P(keyword), folder)) << keyword;
    EXPECT_FALSE(runner.GetFolder(P("user"), folder));
    EXPECT_FALSE(runner.GetFolder(P("HOME"), folder));
}

}  // namespace
