/*
 * Runs the rate, account and stock quote script clients against scripts written as string
 * literals, and checks what reaches the callbacks, the message buffers, the cached copy and the
 * trace. In the fixture, Serve puts a script on a local HTTP server, Run describes how to reach
 * it, and the client under test fetches and runs it. Callbacks copy what they are given into a
 * vector passed as the context, which the test reads after the run has returned. SetUp pins the
 * clock and routes folder downloads to the local server through DownloadUrlToHandle; TearDown puts
 * the earlier downloader back. The last test needs no server: it reads its script from a temporary
 * folder.
 */
#include "framework/internet/access/CPScriptClients.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "tests/testing/FileSpecTesting.h"
#include "tests/testing/LocalHttpServer.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/ScriptedPrompts.h"
#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testing_http::LocalHttpServer;
using testing_http::ScopedNetworkPolicy;
using testing_http::ScriptedAnswer;
using testing_pstring::Bytes;
using testing_pstring::P;

// One call of the rate callback, its Pascal strings turned into std::string so that the values can
// be compared after the run is over.
struct Rate {
    std::string code, label;
    CPDate date;
    double rate;
};

// The context has to be a std::vector<Rate>*, as the cast is not checked. It answers true, and a
// run goes on to its next rate with that answer.
bool KeepRate(void* context, ConstStringPtr code, ConstStringPtr label, CPDate date, double rate) {
    static_cast<std::vector<Rate>*>(context)->push_back({Bytes(code), Bytes(label), date, rate});
    return true;
}

// The context has to be a std::vector<CPComptaReleveItem>*. It answers false, yet the account
// tests gather two and three lines from one run, so false does not stop an account script.
bool KeepLine(void* context, const CPComptaReleveItem& line) {
    static_cast<std::vector<CPComptaReleveItem>*>(context)->push_back(line);
    return false;
}

// Read in binary, so that the CR line ends and the Mac Roman bytes compare exactly as they were
// written. A file that can't be opened gives an empty string, not an error.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Scripts served under /scripts/, in fr_FR with the clock pinned on 15 March 2024.
class ScriptClientsTest : public testing_locale::ParisTest {
protected:
    // Seconds since 1970: 11:00 UTC on 15 March 2024, which is 12:00 in Paris, still on winter
    // time that day. The dates expected below depend on it, such as a missing date read as 15
    // March and a December date read as last year's.
    static constexpr std::int64_t kMarch15Noon = 1710500400;

    void SetUp() override {
        testing_locale::ParisTest::SetUp();
        platform::SetClockOverride(kMarch15Noon);
        // The downloader in place is kept for TearDown. The new one nulls the handle before
        // downloading, so the caller never reads an uninitialised one.
        previous = SetFolderRefDownloader([](const std::string& url, Handle& data) {
            data = nullptr;
            return ::DownloadUrlToHandle(CPPString::FromCString(url.c_str()), &data);
        });
    }
    // Undoes SetUp in reverse, the downloader before the base class. Moving from previous is fine
    // here, since GoogleTest builds a new fixture for each test.
    void TearDown() override {
        SetFolderRefDownloader(std::move(previous));
        testing_locale::ParisTest::TearDown();
    }

    // Serving a name a second time replaces its script, which the cache test uses to go from a
    // valid script to an empty one. Requests already counted by Fetches stay counted.
    void Serve(const std::string& name, const std::string& script) {
        server.Answer("/scripts/" + name, ScriptedAnswer{200, {}, script, 0, "", {}});
    }
    // The run holds a pointer into the scriptName member, not a copy of the name, so use each run
    // before calling Run again. The cache spec is also held by pointer and has to outlive the run;
    // null means no cache. The maximum age is one day in seconds: a copy 100 seconds old is still
    // young, one of 90000 seconds is too old.
    CPScriptRun Run(const char* name, const CPFileSpec* cache = nullptr) {
        scriptName = CPPString::FromCString(name);
        CPScriptRun run;
        run.place = CPFolderRef::FromNamePrefix(CPPString::FromCString(server.Url("/scripts/").c_str()));
        run.scriptName = scriptName.GetPtr();
        run.cacheFolder = cache;
        run.maximumAge = 86400;
        return run;
    }
    // Counts from the start of the test, not since the last call, so the expected numbers add up
    // as a test goes on. The target must match exactly.
    int Fetches(const std::string& name) {
        int count = 0;
        for (const auto& request : server.Requests())
            count += request.target == "/scripts/" + name;
        return count;
    }

    LocalHttpServer server;
    // Built from the server's policy, so it must stay declared after server: members are
    // initialised in the order of their declaration.
    ScopedNetworkPolicy policy{server.Policy()};
    CPFolderRefDownloader previous;
    CPPString scriptName;
    testing_files::TempFolder folder;
};

// The cached copy and the served script name different currencies, GBP and USD, so the code that
// reaches the callback tells which of the two ran.
TEST_F(ScriptClientsTest, TheCachedScriptServesWhileYoungAndIsRenewedWhenOld) {
    const std::filesystem::path cacheFolder = folder.Path() / "cache";
    std::filesystem::create_directories(cacheFolder);
    const CPFileSpec cache = testing_files::Spec(cacheFolder.string());
    const std::filesystem::path cached = cacheFolder / "devises.txt";
    Serve("devises.txt", "CALLBACK\tACTION=DEVISE,CODE=USD,COURS=2\r");
    // Puts back the GBP copy with a chosen age. The age is counted from the platform's clock,
    // which the fixture has pinned; the real time that a plain write leaves on the file would have
    // no relation to it. A failed ASSERT leaves this lambda only, not the test.
    auto writtenSecondsAgo = [&](std::int64_t seconds) {
        // The stream is a temporary, closed at the end of this statement. Were it still open, its
        // later flush would overwrite the modification time set below.
        std::ofstream(cached, std::ios::binary) << "CALLBACK\tACTION=DEVISE,CODE=GBP,COURS=1\r";
        const std::time_t when = static_cast<std::time_t>(platform::CurrentSecondsSince1970() - seconds);
        const struct timespec times[2] = {{when, 0}, {when, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, cached.c_str(), times, 0), 0);
    };
    std::vector<Rate> rates;

    writtenSecondsAgo(100);
    EXPECT_TRUE(RunDevisesScript(Run("devises.txt", &cache), P("EUR"), KeepRate, &rates, nullptr, nullptr));
    EXPECT_EQ(Fetches("devises.txt"), 0);
    ASSERT_EQ(rates.size(), 1u);
    EXPECT_EQ(rates[0].code, "GBP") << "the cached copy ran";

    // 90000 seconds are 25 hours, past the 86400 that Run allows, so the script is fetched and the
    // copy rewritten.
    writtenSecondsAgo(90000);
    rates.clear();
    EXPECT_TRUE(RunDevisesScript(Run("devises.txt", &cache), P("EUR"), KeepRate, &rates, nullptr, nullptr));
    EXPECT_EQ(Fetches("devises.txt"), 1);
    EXPECT_EQ(ReadText(cached), "CALLBACK\tACTION=DEVISE,CODE=USD,COURS=2\r") << "renewed";
    ASSERT_EQ(rates.size(), 1u);
    EXPECT_EQ(rates[0].code, "USD");

    // No cache folder: the place at every run.
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(RunDevisesScript(Run("devises.txt"), P("EUR"), KeepRate, &rates, nullptr, nullptr));
    // One fetch from the renewal above and two from the runs without a cache.
    EXPECT_EQ(Fetches("devises.txt"), 3);

    // A fetch that fails (the gate refuses it, no answer) leaves the cached copy; the run fails
    // with the general error.
    writtenSecondsAgo(90000);
    // The call returns the downloader that SetUp installed. It goes back in place after the
    // failing run, because the rest of the test needs the server again; the fixture's previous is
    // not touched.
    CPFolderRefDownloader working = SetFolderRefDownloader([](const std::string&, Handle& data) {
        data = nullptr;
        return false;
    });
    Str255 message = {0};
    EXPECT_FALSE(RunDevisesScript(Run("devises.txt", &cache), P("EUR"), KeepRate, &rates, message, nullptr));
    SetFolderRefDownloader(std::move(working));
    // The message is in Mac Roman, where the byte before the exclamation mark is a no-break space.
    EXPECT_EQ(Bytes(message), "Une erreur est intervenue\xCA!");
    EXPECT_EQ(ReadText(cached), "CALLBACK\tACTION=DEVISE,CODE=GBP,COURS=1\r");

    // An empty script never replaces the cached one.
    Serve("devises.txt", "");
    // The cached copy was last written as 90000 seconds old, so this run has a reason to fetch.
    // Unlike a failed fetch, an empty script counts as a successful run.
    EXPECT_TRUE(RunDevisesScript(Run("devises.txt", &cache), P("EUR"), KeepRate, &rates, nullptr, nullptr));
    EXPECT_EQ(ReadText(cached), "CALLBACK\tACTION=DEVISE,CODE=GBP,COURS=1\r");

    // Nor does an error page, which never runs either, cached or not.
    for (const int status : {404, 500}) {
        SCOPED_TRACE(status);
        // The body is a valid script, so if an error page were run, XXX would show up in rates.
        server.Answer("/scripts/devises.txt",
                      ScriptedAnswer{status, {}, "CALLBACK\tACTION=DEVISE,CODE=XXX,COURS=9\r", 0, "", {}});
        writtenSecondsAgo(90000);
        rates.clear();
        // Emptied so that the text checked below has to come from this run and not from the round
        // before.
        message[0] = 0;
        EXPECT_FALSE(RunDevisesScript(Run("devises.txt", &cache), P("EUR"), KeepRate, &rates, message, nullptr));
        EXPECT_EQ(Bytes(message), "Une erreur est intervenue\xCA!");
        EXPECT_EQ(ReadText(cached), "CALLBACK\tACTION=DEVISE,CODE=GBP,COURS=1\r");
        EXPECT_FALSE(RunDevisesScript(Run("devises.txt"), P("EUR"), KeepRate, &rates, nullptr, nullptr));
        // rates was cleared before the cached run and not since, so this covers the run without a
        // cache too.
        EXPECT_TRUE(rates.empty()) << "the error page ran";
    }
}

TEST_F(ScriptClientsTest, RatesReachTheCallbackWhenCodeRateAndDateRead) {
    // Seven lines give three rates. USD passes, its rate quoted because a bare comma separates
    // parameters. US has a code of two letters and GBP has no rate, so both are skipped. CHF takes
    // its label from DEVISE_REF, and JPY passes with its keywords in lower case. The line without
    // ACTION ends the script, so CAD is never reached.
    Serve("devises.txt",
          "CALLBACK\tACTION=DEVISE,CODE=USD,DEVISE=Dollar US,COURS=\"1,0850\",DATE=14/03/2024\r"
          "CALLBACK\tACTION=DEVISE,CODE=US,COURS=2\r"
          "CALLBACK\tACTION=DEVISE,CODE=GBP,COURS=\r"
          "CALLBACK\tACTION=DEVISE,CODE=CHF,DEVISE=<DEVISE_REF>,COURS=0.95\r"
          "CALLBACK\taction=DEVISE,code=JPY,cours=\"1 085,50 \xDB\"\r"
          "CALLBACK\tCODE=XXX,COURS=1\r"
          "CALLBACK\tACTION=DEVISE,CODE=CAD,COURS=1\r");
    std::vector<Rate> rates;
    EXPECT_TRUE(RunDevisesScript(Run("devises.txt"), P("EUR"), KeepRate, &rates, nullptr, nullptr));
    ASSERT_EQ(rates.size(), 3u) << "US, an empty rate skipped; no ACTION ends the script";
    EXPECT_EQ(rates[0].code, "USD");
    EXPECT_EQ(rates[0].label, "Dollar US");
    EXPECT_EQ(rates[0].date, MakeCPDate(14, 3, 2024));
    EXPECT_DOUBLE_EQ(rates[0].rate, 1.085);
    EXPECT_EQ(rates[1].label, "EUR") << "the reference currency preset";
    // CHF has no DATE, so it gets the pinned day. MakeCPDate gives noon, hence the twelve hours
    // taken off to reach midnight.
    EXPECT_EQ(rates[1].date, MakeCPDate(15, 3, 2024) - 12 * 3600) << "today at midnight";
    EXPECT_DOUBLE_EQ(rates[2].rate, 1085.5) << "the euro sign dropped wherever it stands";

    Str255 cleaned;
    // The outer blanks and the euro sign go, while the space between the thousands stays in the
    // text.
    CleanCallbackText(P("  1 085,50 \xDB "), cleaned);
    EXPECT_EQ(Bytes(cleaned), "1 085,50");
}

// An error reported by the script still counts as a completed run and returns true, unlike a fetch
// that fails. Where its text goes depends on the message argument: null raises an alert, a buffer
// receives it.
TEST_F(ScriptClientsTest, AReportedErrorGoesToTheBufferOrAnAlertAndEndsTheScript) {
    Serve("erreur.txt",
          "CALLBACK\tACTION=ERREUR,ERREUR=12,MESSAGE=Service indisponible\r"
          "CALLBACK\tACTION=DEVISE,CODE=USD,COURS=1\r");
    std::vector<Rate> rates;
    {
        // Lives in its own block, so the scripted prompts are gone before the run that has a
        // buffer and expects no alert.
        testing_prompts::ScriptedPrompts prompts;
        prompts.ExpectAlert("Erreur : 12, Service indisponible");
        EXPECT_TRUE(RunDevisesScript(Run("erreur.txt"), P("EUR"), KeepRate, &rates, nullptr, nullptr));
    }
    EXPECT_TRUE(rates.empty());
    Serve("accent.txt", "CALLBACK\tACTION=ERREUR,ERREUR=3,MESSAGE=March\x8E ferm\x8E\r");
    Str255 message = {0};
    EXPECT_TRUE(RunDevisesScript(Run("accent.txt"), P("EUR"), KeepRate, &rates, message, nullptr));
    EXPECT_EQ(Bytes(message), "March ferm") << "a rate script's message keeps plain letters only";
}

TEST_F(ScriptClientsTest, AccountLinesAreBuiltFromTheirParameters) {
    // The first two lines are kept. 20/12/2024 lies after the pinned 15 March 2024, so it becomes
    // 20/12/2023; EURO becomes EUR; and the 18 digits of NOPIECE are cut to 14. The third line is
    // an operation with an empty label, which ends the script before the last one.
    Serve("compte.txt",
          "CALLBACK\tACTION=SOLD,DATE=14/03/2024,MONTANT=\"1 234,56\",LIBELLE=\r"
          "CALLBACK\tACTION=OPER,DATE=20/12/2024,LIBELLE=\"  CB CARREFOUR \",MONTANT=-12.50,EURO=-12.50,DEVISE=EURO,"
          "NOPIECE=123456789012345678\r"
          "CALLBACK\tACTION=OPER,DATE=01/03/2024,LIBELLE=,MONTANT=3\r"
          "CALLBACK\tACTION=SOLD,LIBELLE=jamais\r");
    std::vector<CPComptaReleveItem> lines;
    EXPECT_TRUE(RunAccountScript(Run("compte.txt"), {}, KeepLine, &lines, nullptr));
    ASSERT_EQ(lines.size(), 2u) << "an operation without label ends the script";
    EXPECT_EQ(lines[0].type, CPComptaReleveItem::kBalance) << "a balance needs no label";
    EXPECT_DOUBLE_EQ(lines[0].montant, 1234.56);
    EXPECT_EQ(lines[1].type, CPComptaReleveItem::kOperation);
    EXPECT_EQ(lines[1].date, MakeCPDate(20, 12, 2023)) << "a day to come is last year's";
    EXPECT_EQ(Bytes(lines[1].libelle), "CB CARREFOUR") << "a value is trimmed of its blanks";
    EXPECT_EQ(Bytes(lines[1].devise), "EUR");
    EXPECT_EQ(Bytes(lines[1].numero), "12345678901234");
    EXPECT_DOUBLE_EQ(lines[1].solde, -12.5);

    Serve("refus.txt", "CALLBACK\tACTION=ERREUR,ERREUR=x,MESSAGE=Acc\x8As refus\x8E\r");
    // Zero in the first byte makes it an empty Pascal string. The same kind of error in a rate
    // script would lose its accented letters.
    Str255 message = {0};
    EXPECT_TRUE(RunAccountScript(Run("refus.txt"), {}, KeepLine, &lines, message));
    EXPECT_EQ(Bytes(message), "Acc\x8As refus\x8E") << "an account's message as given";
}

TEST_F(ScriptClientsTest, AScriptWalkingAStatementPageReadsEachRowsCells) {
    // Header cells, a comment, a link and a form between the rows, bold text and capitals: the
    // walk stops on data cells only and reads their text without tags.
    server.Answer("/releve.html",
                  ScriptedAnswer{200, {},
                                 "<html><body><form name=f action=\"/filtre\"><select name=mois>"
                                 "<option value=2>Fevrier</option></select></form><table>\n"
                                 "<tr><th>Date</th><th>Libelle</th><th>Montant</th></tr>\n"
                                 "<tr><td>02/03/2024</td><td>Paiement <b>carte</b> 12</td><td>-12,50</td></tr>\n"
                                 "<!-- <tr><td>09/09/2024</td></tr> -->\n"
                                 "<tr><td class=\"d\">02/03/2024</td><td>Virement</td><td>1 500,00</td></tr>\n"
                                 "<a href=\"suite.html\">suite</a>\n"
                                 "<TR><TD>15/02/2024</TD><TD>Retrait</TD><TD>-40</TD></TR>\n"
                                 "</table></body></html>",
                                 0, "", {}});
    // Each round reads three data cells, for the date, the label and the amount, then reports
    // them. Only the first search has ONERROR=RETURN, as the cells run out at the start of a
    // round: nine cells make three rounds, and the fourth returns. A cell read by mistake, such as
    // the one in the HTML comment, would shift the columns that follow. The comma in -12,50 comes
    // in through <M> and does not split the parameters.
    Serve("releve.txt", "DOWNLOAD\tURL=" + server.Url("/releve.html") +
                            ",PAGE=p\r"
                            "LABEL\tNAME=ligne\r"
                            "SETMARKER\tPAGE=p,ACTION=FINDNEXT,TARGET=TABLEDATA,VAR=D,ONERROR=RETURN\r"
                            "SETMARKER\tPAGE=p,ACTION=FINDNEXT,TARGET=TABLEDATA,VAR=L\r"
                            "SETMARKER\tPAGE=p,ACTION=FINDNEXT,TARGET=TABLEDATA,VAR=M\r"
                            "CALLBACK\tACTION=OPER,DATE=<D>,Libelle=<L>,MONTANT=<M>\r"
                            "GOTO\tLABEL=ligne\r");
    std::vector<CPComptaReleveItem> lines;
    EXPECT_TRUE(RunAccountScript(Run("releve.txt"), {}, KeepLine, &lines, nullptr));
    const struct {
        CPDate date;
        const char* label;
        double amount;
    } expected[] = {
        {MakeCPDate(2, 3, 2024), "Paiement carte 12", -12.5},
        {MakeCPDate(2, 3, 2024), "Virement", 1500},
        {MakeCPDate(15, 2, 2024), "Retrait", -40},
    };
    // Asserted, as the loop below indexes expected by the size of lines.
    ASSERT_EQ(lines.size(), std::size(expected));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].type, CPComptaReleveItem::kOperation) << i;
        EXPECT_EQ(lines[i].date, expected[i].date) << i;
        EXPECT_EQ(Bytes(lines[i].libelle), expected[i].label) << i;
        EXPECT_DOUBLE_EQ(lines[i].montant, expected[i].amount) << i;
    }
}

TEST_F(ScriptClientsTest, APresetPasswordNeverReachesTheTrace) {
    server.Answer("/connexion.html",
                  ScriptedAnswer{200, {}, "<form action=\"/entrer\" method=\"post\"><input type=\"password\" name=\"mdp\"></form>", 0, "", {}});
    server.Answer("/entrer", ScriptedAnswer{200, {}, "ok", 0, "", {}});
    Serve("banque.txt", "DOWNLOAD\tURL=" + server.Url("/connexion.html") +
                            ",PAGE=p\r"
                            "SETMARKER\tPAGE=p,ACTION=FINDNEXT,TARGET=FORM\r"
                            "NEWSESSION\tNAME=s,PAGE=p\r"
                            "SETINPUT\tSESSION=s,NAME=mdp,VALUE=<MDP>\r"
                            "DOWNLOAD\tMETHOD=POST,SESSION=s\r");
    // Str255 is an array and can't be assigned, so the pairs are made first and then filled with
    // memcpy. The sizes count the length byte: 3 + 1 for MDP and 12 + 1 for the password.
    std::vector<std::pair<Str255, Str255>> presets(1);
    std::memcpy(presets[0].first, P("MDP"), 4);
    std::memcpy(presets[0].second, P("m0t de/passe"), 13);
    CPHandleStream trace(true, true);
    CPScriptRun run = Run("banque.txt");
    run.trace = &trace;
    std::vector<CPComptaReleveItem> lines;
    EXPECT_TRUE(RunAccountScript(run, presets, KeepLine, &lines, nullptr));
    const std::vector<testing_http::RecordedRequest> requests = server.Requests();
    ASSERT_FALSE(requests.empty());
    // The last request is the form's POST. The password arrives form-encoded, the space as + and
    // the slash as %2F.
    EXPECT_EQ(requests.back().body, "mdp=m0t+de%2Fpasse") << "the bank gets it";
    const std::string text(reinterpret_cast<const char*>(platform::HandleData(trace.GetHandle())), trace.GetSize());
    // These first three characters are the same in the plain and the encoded password, so one
    // search covers both forms.
    EXPECT_EQ(text.find("m0t"), std::string::npos) << text;
    // Shows that the password's place was traced and masked, since an empty trace would also pass
    // the check above.
    EXPECT_NE(text.find("********"), std::string::npos);
}

TEST_F(ScriptClientsTest, QuotesPresetTheSecurityAndReadTheRate) {
    // The quote comes from the RATE variable once the script is over, and "12,34 EUR" reads as
    // 12.34. The CALLBACK line in between does not stop the run.
    Serve("cours.txt",
          "SET\tNAME=VU,VALUE=<SICOVAM-NLZ>/<CODE>/<CODE-NLZ>/<START>\r"
          "CALLBACK\tACTION=X\r"
          "SET\tNAME=RATE,VALUE=\"12,34 EUR\"\r");
    double rate = 0;
    Str255 message = {0};
    EXPECT_TRUE(GetStockQuote(Run("cours.txt"), true, P("0012345"), P(""), rate, message));
    EXPECT_DOUBLE_EQ(rate, 12.34);
    Serve("erreur.txt", "SET\tNAME=ERROR,VALUE=Valeur inconnue\r");
    // A text left in ERROR makes the call fail and becomes its message, here and in
    // RunStockQuoteScript.
    EXPECT_FALSE(GetStockQuote(Run("erreur.txt"), false, P("0012345"), P("FR0000120271"), rate, message));
    EXPECT_EQ(Bytes(message), "Valeur inconnue");
    EXPECT_FALSE(RunStockQuoteScript(Run("erreur.txt"), P("1"), P(""), nullptr, message));
    EXPECT_EQ(Bytes(message), "Valeur inconnue");
    Serve("vu.txt", "SET\tNAME=ERROR2,VALUE=<SICOVAM-NLZ>|<CODE>|<CODE-NLZ>|<ISIN>\r");
    // ERROR2 is not ERROR, so this run succeeds. The buffer still holds the message of the run
    // before, which is what makes the check for an empty one meaningful.
    EXPECT_TRUE(RunStockQuoteScript(Run("vu.txt"), P("0012345"), P(""), nullptr, message));
    EXPECT_EQ(Bytes(message), "") << "cleared at the start";
}

TEST(SecurityPresets, NoLeadingZerosAndTheIsinFirst) {
    struct Case {
        const char* code;
        const char* isin;
        const char* expected;
    };
    // The expected text lists SICOVAM-NLZ, CODE, CODE-NLZ and ISIN in that order. Without an ISIN,
    // CODE is the code as given; with one, both CODE values become the ISIN while SICOVAM-NLZ
    // stays 12345. A code of zeros alone loses them all, so 000 leaves both NLZ values empty.
    for (const Case& c : {Case{"0012345", "", "12345|0012345|12345|"},
                          Case{"0012345", "FR0000120271", "12345|FR0000120271|FR0000120271|FR0000120271"},
                          Case{"000", "", "|000||"}}) {
        struct Seen {
            std::string text;
        } seen;
        // A quote script that reports what it was given through its error.
        testing_files::TempFolder folder;
        std::ofstream(folder.Path() / "vu.txt", std::ios::binary)
            << "SET\tNAME=ERROR,VALUE=<SICOVAM-NLZ>|<CODE>|<CODE-NLZ>|<ISIN>\r";
        CPScriptRun run;
        run.place = CPFolderRef::FromFileSpec(testing_files::Spec(folder.Path().string()));
        // Kept in a local because the run points into it, so it has to live until the run is over.
        const CPPString name = CPPString::FromCString("vu.txt");
        run.scriptName = name.GetPtr();
        Str255 message = {0};
        // False is the expected answer: the script puts its presets in ERROR, and the message
        // brings them back.
        EXPECT_FALSE(RunStockQuoteScript(run, P(c.code), P(c.isin), nullptr, message));
        seen.text = Bytes(message);
        EXPECT_EQ(seen.text, c.expected) << c.code << " " << c.isin;
    }
}

}  // namespace
