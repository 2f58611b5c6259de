/*
 * Runs small scripts through CPWebAccess against a local HTTP server and checks the variables,
 * pages, sessions, requests and traces they leave. TestAccess feeds a script from memory and reads
 * variables back as optional strings, so that an unset one differs from an empty one. The fixture
 * serves four fixed pages before any script runs. State in an access lasts from one RunText to the
 * next, and several tests rely on it, while the loop test makes a new access for each pass.
 */
#include "framework/internet/access/CPWebAccess.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "platform/files/DesktopServices.h"
#include "tests/testing/LocalHttpServer.h"
#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using testing_http::LocalHttpServer;
using testing_http::ScopedNetworkPolicy;
using testing_http::ScriptedAnswer;
using testing_pstring::Bytes;
using testing_pstring::P;

// The order matters, as FINDNEXT walks the page forwards: the link with a target comes second, the
// one with onclick follows it, and two data cells come last. There is no form, so a search for one
// fails, which the ONERROR test counts on.
const char kListe[] =
    "<html><body>"
    "<a href=\"accueil.html\">Accueil</a>"
    "<a href=\"RELEVE.csv\" target=\"_blank\">Relev\xC3\xA9</a>"
    "<a href=\"aide.html\" onclick=\"aide()\">Aide</a>"
    "<table><tr><td>Solde</td><td>1 234,56</td></tr></table>"
    "</body></html>";

// Four links, enough for two full rounds of a loop that takes two at a time, so that the third
// round fails. This page has no form either.
const char kAutre[] =
    "<html><body>"
    "<a href=\"un.html\">Un</a><a href=\"deux.html\">Deux</a><a href=\"trois.html\">Trois</a><a href=\"quatre.html\">Quatre</a>"
    "</body></html>";

// One input of each kind that a POST treats differently: the hidden one is sent with its value,
// the text and password ones are filled by scripts, and the unchecked checkbox and the submit
// button stay out of the body.
const char kConnexion[] =
    "<html><body><form action=\"/entrer\" method=\"post\">"
    "<input type=\"hidden\" name=\"jeton\" value=\"a1\">"
    "<input type=\"text\" name=\"identifiant\" value=\"\">"
    "<input type=\"password\" name=\"motdepasse\" value=\"\">"
    "<input type=\"checkbox\" name=\"souvenir\" value=\"oui\">"
    "<input type=\"submit\" name=\"ok\" value=\"Entrer\">"
    "</form></body></html>";

// A web access whose runs are scripts in memory.
class TestAccess : public CPWebAccess {
public:
    TestAccess() : CPWebAccess(nullptr, CPFolderRef()) {}

    // Each run gets a new id, under which its pages and sessions are kept, so that RETURN can
    // forget one script's without touching another's. An exception from the run passes through to
    // the caller.
    std::uint64_t RunText(const std::string& script) {
        CPPtrStream stream(script.data(), static_cast<std::uint32_t>(script.size()));
        const std::uint64_t id = NewScriptId();
        Run(&stream, id);
        return id;
    }
    // Index 0 asks for the plain variable. The buffer has room for a length byte and 255
    // characters. A name that isn't set gives nullopt, and the tests use this to prove that a line
    // was skipped.
    std::optional<std::string> Get(const std::string& name) {
        unsigned char value[256];
        std::uint64_t id = 0;
        if (!GetVariable(P(name), id, value, 0))
            return std::nullopt;
        return Bytes(value);
    }
    // Reads one element of an array, counted from 1: index 0 is the plain variable that Get reads.
    std::optional<std::string> Element(const std::string& name, std::int64_t index) {
        unsigned char value[256];
        std::uint64_t id = 0;
        if (!GetVariable(P(name), id, value, index))
            return std::nullopt;
        return Bytes(value);
    }
};

class WebAccessTest : public ::testing::Test {
protected:
    // The policy comes from the server and so needs it built first, which the order of the members
    // below ensures.
    WebAccessTest() : policy(server.Policy()) {
        server.Answer("/liste.html", ScriptedAnswer{200, {}, kListe, 0, "", {}});
        server.Answer("/autre.html", ScriptedAnswer{200, {}, kAutre, 0, "", {}});
        server.Answer("/connexion.html", ScriptedAnswer{200, {}, kConnexion, 0, "", {}});
        server.Answer("/entrer", ScriptedAnswer{200, {}, "<html><body>Bienvenue</body></html>", 0, "", {}});
    }

    std::string Url(const std::string& path) { return server.Url(path); }
    // A cookie of the test server's host in the access's jar.
    void KeepCookie(const std::string& name, const std::string& value) {
        // The fields are Pascal strings, so each copy takes the length byte as well: 9 + 1 = 10
        // for the origin. Name and value must be short enough for their fields. The origin is the
        // host of the server's addresses, so the cookie goes out with requests to it.
        CPHtmlCookie cookie = MakeHtmlCookie();
        std::memcpy(cookie.name, P(name), name.size() + 1);
        std::memcpy(cookie.value, P(value), value.size() + 1);
        std::memcpy(cookie.origin, P("127.0.0.1"), 10);
        access.GetCookieJar().AddItem(cookie);
    }
    std::vector<std::string> Targets() {
        std::vector<std::string> targets;
        for (const auto& request : server.Requests())
            targets.push_back(request.method + " " + request.target);
        return targets;
    }

    LocalHttpServer server;
    ScopedNetworkPolicy policy;
    TestAccess access;
};

TEST_F(WebAccessTest, FindsLinksByValueAndReadsTheirValues) {
    // The search for releve stops on the second link, whose target is added to the href after a #.
    // The next search has no VALUE and takes the link that follows, and GET=ONCLICK reads its
    // handler instead of its href. The two cells come after it, and reading one gives its text
    // with or without GET=TEXT.
    access.RunText("DOWNLOAD\tURL=" + Url("/liste.html") +
                   ",PAGE=p\r"
                   "SETMARKER\tPAGE=p,ACTION=FINDNEXT,TARGET=LINK,VALUE=releve,TEST=CONTAINS,VAR=U\r"
                   "SETMARKER\tPAGE=p,ACTION=FINDNEXT,TARGET=LINK,VAR=C,GET=ONCLICK\r"
                   "SETMARKER\tPAGE=p,ACTION=FINDNEXT,TARGET=TABLEDATA,VAR=T\r"
                   "SETMARKER\tPAGE=p,ACTION=FINDNEXT,TARGET=TABLEDATA,VAR=S,GET=TEXT\r");
    EXPECT_EQ(access.Get("U"), "RELEVE.csv#_blank") << "the href with its target";
    EXPECT_EQ(access.Get("C"), "aide()") << "FINDNEXT alone: the next link";
    EXPECT_EQ(access.Get("T"), "Solde");
    EXPECT_EQ(access.Get("S"), "1 234,56");
}

TEST_F(WebAccessTest, AFailedSearchJumpsToItsLabelOrIsSilent) {
    // No link has index 0, so the first search fails and jumps to rate, past the line that sets
    // APRES. The search for a form fails too, but its label doesn't exist, so the run carries on
    // with the next line.
    access.RunText("DOWNLOAD\tURL=" + Url("/liste.html") +
                   ",PAGE=p\r"
                   "SETMARKER\tPAGE=p,ACTION=FINDNEXT,TARGET=LINK,INDEX=0,ONERROR=rate\r"
                   "SET\tNAME=APRES,VALUE=1\r"
                   "LABEL\tNAME=rate\r"
                   "SET\tNAME=ICI,VALUE=1\r"
                   "SETMARKER\tPAGE=p,ACTION=FINDNEXT,TARGET=FORM,ONERROR=inconnu\r"
                   "SET\tNAME=SUITE,VALUE=1\r");
    EXPECT_FALSE(access.Get("APRES")) << "INDEX=0 fails and jumps";
    EXPECT_EQ(access.Get("ICI"), "1");
    EXPECT_EQ(access.Get("SUITE"), "1") << "an unknown label: the run goes on";
}

// A loop's SETMARKER lines: one of plain values is read once and runs alike each round, its failure
// jumping too; one with a reference reads it anew; traced, each run shows its parameters.
TEST_F(WebAccessTest, ALoopsMarkerLinesRunAlikeAndReadTheirReferencesAnew) {
    // Round one stores un.html in A and deux.html in L, then turns V into B. Round two stores
    // trois.html in B and quatre.html in L. In round three no link is left: the first search fails
    // silently and leaves B as it was, and the second jumps to fin before N grows again. N starts
    // unset, which reads as empty, so it ends as xx.
    const std::string script = "DOWNLOAD\tURL=" + Url("/autre.html") +
                               ",PAGE=p\r"
                               "SET\tNAME=V,VALUE=A\r"
                               "LABEL\tNAME=tour\r"
                               "SETMARKER\tPAGE=p,ACTION=FINDNEXT,TARGET=LINK,VAR=<V>\r"
                               "SETMARKER\tPAGE=p,ACTION=FINDNEXT,TARGET=LINK,VAR=L,ONERROR=fin\r"
                               "SET\tNAME=V,VALUE=B\r"
                               "SET\tNAME=N,VALUE=<N>x\r"
                               "GOTO\tLABEL=tour\r"
                               "LABEL\tNAME=fin\r"
                               "SET\tNAME=FIN,VALUE=1";
    for (const bool tracing : {false, true}) {
        SCOPED_TRACE(tracing ? "traced" : "untraced");
        // A new access for each pass, since the variables of the first would otherwise carry over
        // and N would grow past xx.
        TestAccess walker;
        CPHandleStream trace(true, true);
        if (tracing)
            walker.SetTrace(&trace);
        walker.RunText(script);
        EXPECT_EQ(walker.Get("A"), "un.html");
        EXPECT_EQ(walker.Get("B"), "trois.html") << "the reference's second value";
        EXPECT_EQ(walker.Get("L"), "quatre.html");
        EXPECT_EQ(walker.Get("N"), "xx") << "two rounds, the third ending at fin";
        EXPECT_EQ(walker.Get("FIN"), "1");
        const std::string text(reinterpret_cast<const char*>(platform::HandleData(trace.GetHandle())), trace.GetSize());
        std::size_t shown = 0;
        for (std::size_t at = text.find(", VAR=L [L]"); at != std::string::npos; at = text.find(", VAR=L [L]", at + 1))
            ++shown;
        // The line with VAR=L runs three times, in two full rounds and in the third where it
        // fails, and the trace shows its parameters each time. Without a trace the text is empty.
        EXPECT_EQ(shown, tracing ? 3u : 0u);
    }
}

TEST_F(WebAccessTest, ReturnForgetsOnlyThatScriptsPagesAndEndsIt) {
    // Two runs, so two script ids. The second one's RETURN drops its page and its session and ends
    // it before APRES is set, while the page and session of the first stay.
    access.RunText("DOWNLOAD\tURL=" + Url("/liste.html") + ",PAGE=gardee,SESSION=s1\r");
    access.RunText("DOWNLOAD\tURL=" + Url("/autre.html") +
                   ",PAGE=perdue,SESSION=s2\r"
                   "SETMARKER\tPAGE=perdue,ACTION=FINDNEXT,TARGET=FORM,ONERROR=RETURN\r"
                   "SET\tNAME=APRES,VALUE=1\r");
    EXPECT_FALSE(access.Get("APRES"));
    // The literal is cut in two because E is a hex digit and would be taken into the escape. The
    // byte is a capital E with an acute accent in Mac Roman.
    EXPECT_TRUE(access.FindPage(P("GARD\x83" "E")) != nullptr) << "names compare in any case and accent";
    EXPECT_TRUE(access.FindSession(P("s1")) != nullptr);
    EXPECT_EQ(access.FindPage(P("perdue")), nullptr);
    EXPECT_EQ(access.FindSession(P("s2")), nullptr);
}

TEST_F(WebAccessTest, ADownloadIntoANamedPageReplacesItsSourceAndKeepsItsMarker) {
    // M keeps the place of the third link of the first page. The second download changes what page
    // p holds but not its marker, so the next search starts from that place in the new page. That
    // search moves the marker, and ACTION=SET then brings it back to M.
    access.RunText("DOWNLOAD\tURL=" + Url("/liste.html") +
                   ",PAGE=p\r"
                   "SETMARKER\tPAGE=p,ACTION=FINDNEXT,TARGET=LINK,INDEX=3\r"
                   "GETMARKER\tPAGE=p,MARKER=M\r"
                   "DOWNLOAD\tURL=" +
                   Url("/autre.html") +
                   ",PAGE=p\r"
                   "GETMARKER\tPAGE=p,MARKER=M2\r"
                   "SETMARKER\tPAGE=p,ACTION=FINDNEXT,TARGET=LINK,VAR=U\r"
                   "SETMARKER\tPAGE=p,ACTION=SET,MARKER=M\r"
                   "GETMARKER\tPAGE=p,MARKER=M3\r");
    // Asserted first, as two unset variables would also compare equal below.
    ASSERT_TRUE(access.Get("M"));
    EXPECT_EQ(access.Get("M2"), access.Get("M")) << "the marker stays across loads";
    // The third link of the first page is item 5 (page, body... ): the new page's next link after
    // that index is its fourth or later, never its first.
    EXPECT_NE(access.Get("U"), "un.html");
    EXPECT_TRUE(access.Get("U")) << "a link of the new page";
    EXPECT_EQ(access.Get("M3"), access.Get("M")) << "SET restores a stored marker";
}

TEST_F(WebAccessTest, SessionsShareTheJarAndMethodsAreMatchedInAnyCase) {
    KeepCookie("id", "42");
    // The first two downloads use different sessions and still send the same cookie, because the
    // jar belongs to the access. The method is written in lower case in the third and is unknown
    // in the fourth.
    access.RunText("DOWNLOAD\tURL=" + Url("/liste.html") + ",SESSION=un\rDOWNLOAD\tURL=" + Url("/autre.html") +
                   ",SESSION=deux\r"
                   "DOWNLOAD\tURL=" +
                   Url("/entrer") +
                   ",METHOD=post\r"
                   "DOWNLOAD\tURL=" +
                   Url("/liste.html") +
                   ",METHOD=foo,PAGE=vide\r"
                   "GETMARKER\tPAGE=vide,MARKER=M\r");
    const std::vector<testing_http::RecordedRequest> requests = server.Requests();
    // Asserted, as the checks below index the requests. The three are the two pages and the POST.
    ASSERT_EQ(requests.size(), 3u) << "METHOD=foo fetches nothing";
    const std::string sent = "$Version=\"1\";id=\"42\";$Path=/";
    EXPECT_EQ(requests[0].Field("Cookie"), sent);
    EXPECT_EQ(requests[1].Field("Cookie"), sent);
    EXPECT_EQ(requests[2].method, "POST");
    EXPECT_EQ(access.Get("M"), "1") << "the page unfetched is still registered";
}

TEST_F(WebAccessTest, ALoginWalkPostsTheFormWithItsInputs) {
    // The input's name is longer than the 32 characters kept of it, so the body below has the
    // first 32: identifiant and 21 of the 29 x.
    const std::string longName = "identifiant" + std::string(29, 'x');  // 40 characters
    // NEWSESSION takes the form on which the marker stands, so the search for the form has to come
    // first. The last DOWNLOAD has no URL and goes to the form's own action, /entrer. The long
    // name is not in the form, and setting it adds an input. Some parameter names are in lower
    // case on purpose, as they match in any case.
    access.RunText("DOWNLOAD\tURL=" + Url("/connexion.html") +
                   ",PAGE=login,SESSION=nav\r"
                   "SETMARKER\tPAGE=login,ACTION=FINDNEXT,TARGET=FORM\r"
                   "NEWSESSION\tNAME=s,PAGE=login\r"
                   "SETINPUT\tSESSION=s,NAME=identifiant,VALUE=lea martin\r"
                   "SETINPUT\tSESSION=s,NAME=motdepasse,value=s3cr/t\r"
                   "GETINPUT\tSESSION=s,NAME=jeton,var=J\r"
                   "SETINPUT\tSESSION=s,NAME=" +
                   longName +
                   ",VALUE=x\r"
                   "DOWNLOAD\tMETHOD=POST,SESSION=s\r");
    EXPECT_EQ(access.Get("J"), "a1");
    const std::vector<testing_http::RecordedRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(requests[1].target, "/entrer");
    // The checkbox left unchecked and the submit button not clicked are not sent.
    EXPECT_EQ(requests[1].body, "jeton=a1&identifiant=lea+martin&motdepasse=s3cr%2Ft&" + longName.substr(0, 32) + "=x");
}

TEST_F(WebAccessTest, ArraysCutACellIntoElements) {
    const std::string cell(600, 'z');
    server.Answer("/long.html",
                  ScriptedAnswer{200, {}, "<html><body><table><tr><td>" + cell + "</td></tr></table></body></html>", 0, "", {}});
    // The cell of 600 characters is cut into pieces of at most 255, which gives 255, 255 and 90.
    // The last line names a marker that was never stored, and the run is expected to end without
    // an exception.
    access.RunText("DOWNLOAD\tURL=" + Url("/long.html") +
                   ",PAGE=p\r"
                   "SETMARKER\tPAGE=p,ACTION=FINDNEXT,TARGET=TABLEDATA,ARRAY=A,ARRAYSIZE=255\r"
                   "SETMARKER\tPAGE=p,ACTION=SET,MARKER=nothing\r");
    ASSERT_TRUE(access.Element("A", 3));
    EXPECT_EQ(access.Element("A", 1)->size(), 255u);
    EXPECT_EQ(access.Element("A", 2)->size(), 255u);
    EXPECT_EQ(access.Element("A", 3)->size(), 90u);
    std::int64_t size = 0;
    access.GetArraySize(P("A"), size);
    EXPECT_EQ(size, 3);

    // One-character elements past the runner's bound: the memory error, and the program goes on.
    const std::string huge(CPSimpleScriptRunner::kMostVariables + 10, 'y');
    server.Answer("/enorme.html",
                  ScriptedAnswer{200, {}, "<html><body><table><tr><td>" + huge + "</td></tr></table></body></html>", 0, "", {}});
    // With ARRAYSIZE=1 each character takes one element, so the cell needs ten more than
    // kMostVariables. The exception leaves Run, but the page downloaded before it stays
    // registered, as the next check shows.
    EXPECT_THROW(access.RunText("DOWNLOAD\tURL=" + Url("/enorme.html") +
                                ",PAGE=q\r"
                                "SETMARKER\tPAGE=q,ACTION=FINDNEXT,TARGET=TABLEDATA,ARRAY=B,ARRAYSIZE=1\r"),
                 CPException);
    EXPECT_TRUE(access.FindPage(P("q")) != nullptr);
    access.ForgetScript(0);
    EXPECT_EQ(access.FindPage(P("q")), nullptr) << "id 0 forgets every page";
    // After the exception and the clearing, a new script must still run in the same access.
    access.ForgetAll();
    access.RunText("SET\tNAME=ENCORE,VALUE=1\r");
    EXPECT_EQ(access.Get("ENCORE"), "1");
}

TEST_F(WebAccessTest, TheBrowserOpensWebAddressesOnlyAndCallbackGoesOn) {
    std::vector<std::string> opened;
    // Stands in for the real browser and answers that the address was opened. It holds a reference
    // to the local vector, so it has to be removed before the test ends.
    platform::SetAddressOpener([&opened](const std::string& address) {
        opened.push_back(address);
        return true;
    });
    // Of the four addresses, the empty one, the file and the javascript one are dropped without
    // stopping the script. The https one is opened, and the lines after CALLBACK still run.
    access.RunText("BROWSER\tURL=\r"
                   "BROWSER\tURL=file:///etc/passwd\r"
                   "BROWSER\tURL=javascript:alert(1)\r"
                   "BROWSER\tURL=https://banque.example/releves\r"
                   "CALLBACK\tACTION=X\r"
                   "SET\tNAME=APRES,VALUE=1\r");
    platform::SetAddressOpener(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://banque.example/releves"}));
    EXPECT_EQ(access.Get("APRES"), "1");
}

TEST_F(WebAccessTest, TheTraceFollowsEachDownloadAndMasksKeptOutTexts) {
    CPHandleStream trace(true, true);
    access.SetTrace(&trace);
    // Given before the run, so that the text is already known when SETINPUT and the POST are
    // traced.
    access.KeepOutOfTrace(P("s3cr3t"));
    access.RunText("DOWNLOAD\tURL=" + Url("/connexion.html") +
                   ",PAGE=login\r"
                   "SETMARKER\tPAGE=login,ACTION=FINDNEXT,TARGET=FORM\r"
                   "NEWSESSION\tNAME=s,PAGE=login\r"
                   "SETINPUT\tSESSION=s,NAME=motdepasse,VALUE=s3cr3t\r"
                   "DOWNLOAD\tMETHOD=POST,SESSION=s\r");
    const std::string text(reinterpret_cast<const char*>(platform::HandleData(trace.GetHandle())), trace.GetSize());
    EXPECT_EQ(text.find("s3cr3t"), std::string::npos);
    EXPECT_NE(text.find("motdepasse=********"), std::string::npos);
    // Each search starts where the one before it ended. A missing or misplaced mark gives npos,
    // and a search from npos gives npos again, so checking the last position checks the whole
    // order.
    const std::size_t url = text.find("\rURL: ");
    const std::size_t header = text.find("\rHEADER: ", url);
    const std::size_t body = text.find("\rBODY: ", header);
    const std::size_t properties = text.find("\rPROPERTIES:\r", body);
    const std::size_t content = text.find("\rCONTENT:\r", properties);
    const std::size_t items = text.find("\rITEMS:\r", content);
    EXPECT_NE(items, std::string::npos) << "the lines in their order";
}

TEST_F(WebAccessTest, TheTraceShowsCookieNamesAndHostsNeverTheirValues) {
    KeepCookie("SID", "jeton-de-session");
    CPHandleStream trace(true, true);
    access.SetTrace(&trace);
    access.RunText("DOWNLOAD\tURL=" + Url("/liste.html") + ",PAGE=p\r");
    const std::string text(reinterpret_cast<const char*>(platform::HandleData(trace.GetHandle())), trace.GetSize());
    ASSERT_EQ(server.Requests().size(), 1u);
    // Proves that the value went over the wire; otherwise its absence from the trace would say
    // nothing.
    EXPECT_NE(server.Requests()[0].Field("Cookie").find("jeton-de-session"), std::string::npos) << "it was sent";
    EXPECT_EQ(text.find("jeton-de-session"), std::string::npos) << text;
    EXPECT_NE(text.find("\rHEADER: SID 127.0.0.1\r"), std::string::npos) << text;
    // The literal is split because the C of Cookie is a hex digit and would be read as part of the
    // escape before it.
    EXPECT_NE(text.find("\xA5" "Cookie\tSID 127.0.0.1\r"), std::string::npos) << "the page's properties too";
}

}  // namespace
