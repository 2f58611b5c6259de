// The currency-table fetchers against a local server with fixture pages: the form posted, the
// table written, and what a cancelled panel, a refused form or a page without rows leaves.

#include "tools/devtools/CurrencyFetchers.h"

#include "framework/foundation/core/CPException.h"
#include "platform/time/Timer.h"
#include "tests/testing/LocalHttpServer.h"
#include "tests/testing/ScriptedPrompts.h"
#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using testing_http::LocalHttpServer;
using testing_http::ScopedNetworkPolicy;
using testing_http::ScriptedAnswer;
using testing_prompts::ScriptedPrompts;

ScriptedAnswer Page(const std::string& html) {
    return ScriptedAnswer{200, {{"Content-Type", "text/html"}}, html, 0, "", {}};
}

// The first form is a decoy that must not be sent. The second has fields named value, date and
// Currency, names that the fetcher's own table uses too, so the posted body shows that both sets
// are sent.
const char kQuotesForms[] =
    "<html><body>"
    "<form action=\"/recherche\" method=\"get\"><input type=\"text\" name=\"q\"></form>"
    "<form action=\"/converter/result\" method=\"post\">"
    "<input type=\"hidden\" name=\"value\" value=\"0\">"
    "<input type=\"text\" name=\"date\" value=\"\">"
    "<input type=\"hidden\" name=\"Currency\" value=\"EUR\">"
    "</form></body></html>";

// The rates are in the second table, below a heading row. A row is written from its second and
// third cells, so the code in the first cell is dropped.
const char kQuotesResult[] =
    "<html><body>"
    "<table><tr><td>Cours du jour</td></tr></table>"
    "<table>"
    "<tr><td>Code</td><td>Devise</td><td>Taux</td></tr>"
    "<tr><td>FRF</td><td>Franc</td><td>6,55957</td></tr>"
    "<tr><td>DEM</td><td>Mark</td><td>1,95583</td></tr>"
    "<tr><td>USD</td><td>Dollar</td><td>1,07</td></tr>"
    "</table></body></html>";

const char kConverterForm[] =
    "<html><body><form action=\"/ict/result\" method=\"post\">"
    "<input type=\"hidden\" name=\"currency\" value=\"USD\">"
    "<input type=\"text\" name=\"year\" value=\"1999\">"
    "</form></body></html>";

// Three rows come before the data here, not one, and two cells contain line breaks. The literal is
// split after \xA7 because the a of "ais" would otherwise be read as another hex digit.
const char kConverterResult[] =
    "<html><body>"
    "<table><tr><td>En-t\xC3\xAAte</td></tr></table>"
    "<table>"
    "<tr><td>1</td></tr><tr><td>2</td></tr><tr><td>Devise</td><td>-</td><td>Taux</td></tr>"
    "<tr><td>Franc\r\nfran\xC3\xA7" "ais</td><td>x</td><td>6,55\n957</td></tr>"
    "<tr><td>Mark</td><td>y</td><td>1,95583</td></tr>"
    "</table></body></html>";

class CurrencyFetchersTest : public ::testing::Test {
protected:
    // The policy is built from the server, so the server must be declared first: members are
    // initialised in the order of their declarations.
    CurrencyFetchersTest() : policy(server.Policy()) { platform::EnsureApplication(); }

    std::string Site(const std::string& path) const { return server.Url(path); }
    std::string Currencies() const { return folder / "Devises"; }

    // Gives the requests in the order they arrived, as method and target; the target keeps its
    // query string.
    std::vector<std::string> Methods() const {
        std::vector<std::string> methods;
        for (const auto& request : server.Requests())
            methods.push_back(request.method + " " + request.target);
        return methods;
    }

    LocalHttpServer server;
    ScopedNetworkPolicy policy;
    testing_files::TempFolder folder;
};

TEST_F(CurrencyFetchersTest, TheQuotesSiteGetsItsSecondFormAndGivesTheTablesRows) {
    // Answers are registered by path alone, while the recorded target also has ?lang=fr. The
    // form's action starts with a slash, so it is resolved from the host's root and loses /site.
    server.Answer("/site/converter/cc_quotes", Page(kQuotesForms));
    server.Answer("/converter/result", Page(kQuotesResult));
    // An existing currency file is replaced, not written over.
    testing_files::WriteFileText(Currencies(), std::string(500, 'x'));
    ScriptedPrompts prompts;
    // The two panels come in this order: the analysis file, then the currency file.
    prompts.ExpectSaveFile(folder / "HTML").ExpectSaveFile(Currencies());
    FetchCurrencyQuotesTable(Site("/site/"));

    EXPECT_EQ(Methods(), (std::vector<std::string>{"GET /site/converter/cc_quotes?lang=fr", "POST /converter/result"}));
    // Stops the test here if the form was not posted, since the next check reads the second
    // request.
    ASSERT_EQ(server.Requests().size(), 2u);
    // The form's own fields, then the table's, their names held with their quotes.
    EXPECT_EQ(server.Requests()[1].body,
              "value=0&date=&Currency=EUR&\"value\"=1&\"date\"=25%2F10%2F99&\"date_fmt\"=normal&\"result\"=1&"
              "\"lang\"=fr&\"exch\"=XEU&\"exch2\"=&\"Currency\"=FRF&\"Currency\"=DEM&\"Currency\"=USD&\"expr2\"=&"
              "\"format\"=HTML&\"dest\"=Obtenir la table\"");
    // The exact comparison also shows that nothing is left of the 500 filler bytes, which were
    // longer than the new table.
    EXPECT_EQ(testing_files::ReadFileText(Currencies()),
              "Nom\tTaux\tBase\rFranc\t6,55957\t1\rMark\t1,95583\t1\rDollar\t1,07\t1\r");
    EXPECT_FALSE(std::filesystem::exists(folder / "HTML")) << "the analysis panel's file is not written";
}

TEST_F(CurrencyFetchersTest, TheConverterSiteWritesItsFirstAndThirdCellsOnOneLine) {
    server.Answer("/ict", Page(kConverterForm));
    server.Answer("/ict/result", Page(kConverterResult));
    ScriptedPrompts prompts;
    prompts.ExpectSaveFile(Currencies());
    FetchCurrencyConverterTable(Site("/"));
    ASSERT_EQ(server.Requests().size(), 2u);
    // The form's year=1999 and the table's quoted "year"=2000 both go out: an added field does not
    // replace one of the form's.
    EXPECT_EQ(server.Requests()[1].body,
              "currency=USD&year=1999&\"currency\"=EUR+Euro&\"historical\"=false&\"month\"=01&\"day\"=01&"
              "\"year\"=2000&\"template\"=");
    // The cells' bytes as the page gives them, line breaks taken out.
    EXPECT_EQ(testing_files::ReadFileText(Currencies()),
              "Nom\tTaux\tBase\rFrancfran\xC3\xA7" "ais\t6,55957\t1\rMark\t1,95583\t1\r");
}

TEST_F(CurrencyFetchersTest, APageWithoutRowsGivesTheHeaderAlone) {
    server.Answer("/ict", Page(kConverterForm));
    // The two pages lack rows in different ways: this one has a single table where the fetcher
    // reads the second, and the other has no table at all.
    server.Answer("/ict/result", Page("<html><body><table><tr><td>Rien</td></tr></table></body></html>"));
    server.Answer("/converter/cc_quotes", Page(kQuotesForms));
    server.Answer("/converter/result", Page("<html><body><p>Aucun cours</p></body></html>"));
    ScriptedPrompts prompts;
    prompts.ExpectSaveFile(Currencies());
    FetchCurrencyConverterTable(Site("/"));
    EXPECT_EQ(testing_files::ReadFileText(Currencies()), "Nom\tTaux\tBase\r");
    // Both fetchers leave the same header, so the first result must go, or it could pass for the
    // second.
    std::filesystem::remove(Currencies());
    prompts.ExpectSaveFile(folder / "HTML").ExpectSaveFile(Currencies());
    FetchCurrencyQuotesTable(Site("/"));
    EXPECT_EQ(testing_files::ReadFileText(Currencies()), "Nom\tTaux\tBase\r");
}

// Forms whose action leaves the allowed hosts: their submission fails.
const char kRefusedForms[] =
    "<html><body><form action=\"https://ailleurs.example/a\"></form>"
    "<form action=\"https://ailleurs.example/b\" method=\"post\"><input name=\"value\"></form></body></html>";

TEST_F(CurrencyFetchersTest, CancelledPanelsAndRefusedFormsWriteNothing) {
    server.Answer("/converter/cc_quotes", Page(kQuotesForms));
    server.Answer("/ict", Page(kConverterForm));
    server.Answer("/refus/converter/cc_quotes", Page(kRefusedForms));
    server.Answer("/refus/ict", Page(kRefusedForms));
    ScriptedPrompts prompts;
    // The first page is fetched even though the panel is cancelled; only the post is held back.
    prompts.ExpectSaveFile(std::nullopt);
    FetchCurrencyQuotesTable(Site("/"));
    EXPECT_EQ(Methods(), (std::vector<std::string>{"GET /converter/cc_quotes?lang=fr"})) << "no form posted";
    // The submissions fail and end the routines quietly.
    prompts.ExpectSaveFile(folder / "HTML");
    // The analysis panel is answered, but the form's submission fails before the currency file is
    // asked for, so no second answer is scripted.
    FetchCurrencyQuotesTable(Site("/refus/"));
    // No panel is scripted here, because the converter asks for its file only after a successful
    // submission.
    FetchCurrencyConverterTable(Site("/refus"));
    // Now the submission gets its page, so the routine reaches its save panel, which is then
    // cancelled.
    server.Answer("/ict/result", Page(kConverterResult));
    prompts.ExpectSaveFile(std::nullopt);
    FetchCurrencyConverterTable(Site("/"));
    EXPECT_FALSE(std::filesystem::exists(Currencies()));
    // A first page that cannot be fetched is the routine's error.
    EXPECT_THROW(FetchCurrencyConverterTable("https://ailleurs.example/"), CPException);
}

}  // namespace
