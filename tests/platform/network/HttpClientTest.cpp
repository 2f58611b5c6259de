/*
 * Sends requests through SendHttpRequest to HTTPS servers on the loopback and compares the answer
 * with what the server saw and what was logged or traced. A test starts a server, installs that
 * server's policy for its own scope, scripts answers by path and then sends. Outcomes fall into
 * three kinds: a response of whatever status, a refusal before anything is sent, and a failure on
 * the way. Queries carry marker words such as "secret" so that the tests can check that logs and
 * traces leave the query out. The policy's own rules are tested first, without a server.
 */
#include "platform/network/HttpRequest.h"
#include "platform/network/NetworkPolicy.h"
#include "platform/system/SystemInfo.h"
#include "platform/time/Timer.h"
#include "tests/testing/LocalHttpServer.h"
#include "tests/testing/SystemLogCapture.h"
#include "tests/testing/TraceCapture.h"

#include <gtest/gtest.h>

namespace {

using platform::HttpAnswer;
using platform::HttpRequest;
using platform::NetworkPolicy;
using testing_http::LocalHttpServer;
using testing_http::ScopedNetworkPolicy;
using testing_http::ScriptedAnswer;
using testing_log::SystemLogCapture;

class HttpClientTest : public testing::Test {
protected:
    void SetUp() override { platform::EnsureApplication(); }

    // Sends with everything but the address left at its default and returns once the exchange is
    // over, so the server's records can be read straight afterwards.
    HttpAnswer Get(const std::string& address) {
        HttpRequest request;
        request.address = address;
        return platform::SendHttpRequest(request);
    }
};

TEST(NetworkPolicy, HttpsToTheListedHostsOnly) {
    NetworkPolicy policy;
    EXPECT_FALSE(policy.Allows("https://banque.fr/")) << "the list starts empty";
    // A host listed without a port is allowed on 444 as well as on the default port, while one
    // listed with a port is allowed on that port alone. Names compare without regard to case.
    policy.AllowHost("Banque.FR");
    policy.AllowHost("bücher.example", 8443);
    policy.AllowHost("127.0.0.1", 4000);
    // The whole host has to match, so "banque.fr.autre.fr" gains nothing from its beginning. A
    // name listed with an umlaut matches its "xn--" form, but an address must itself be plain
    // ASCII, so the same name spelled with the umlaut is refused.
    const struct {
        const char* address;
        bool allowed;
    } cases[] = {
        {"https://banque.fr/releve?x=1", true},
        {"https://BANQUE.fr:444/", true},
        {"http://banque.fr/", false},
        {"ftp://banque.fr/", false},
        {"https://autre.fr/", false},
        {"https://banque.fr.autre.fr/", false},
        {"https://xn--bcher-kva.example:8443/", true},
        {"https://bücher.example:8443/", false},
        {"https://xn--bcher-kva.example/", false},
        {"https://127.0.0.1:4000/page", true},
        {"https://127.0.0.1:4001/page", false},
        {"https://banque.fr/a b", false},
        {"", false},
        {"banque.fr/", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(policy.Allows(c.address), c.allowed) << c.address;
}

TEST(NetworkPolicy, TrustsOnlyRealCertificates) {
    NetworkPolicy policy;
    EXPECT_FALSE(policy.TrustCertificate("pas un certificat"));
    EXPECT_TRUE(policy.TrustCertificate(LocalHttpServer::TrustedCertificate()));
    // The refused text left nothing behind: only the real certificate is in the list.
    EXPECT_EQ(policy.GetTrustedCertificates().size(), 1u);
}

TEST_F(HttpClientTest, AResponseWhateverItsStatusWithItsFieldsAndBody) {
    LocalHttpServer server;
    ScopedNetworkPolicy policy(server.Policy());
    // The values of a scripted answer are, in order, status, header fields, body, delay in
    // milliseconds, redirect target and cookies. Paths are scripted without a query, and
    // "/page?a=1" is still answered by "/page".
    server.Answer("/page", ScriptedAnswer{200, {{"X-Essai", "oui"}}, "corps", 0, "", {}});
    server.Answer("/absente", ScriptedAnswer{404, {}, "page d'erreur", 0, "", {}});
    server.Answer("/vide", ScriptedAnswer{200, {}, "", 0, "", {}});
    SystemLogCapture log;

    const HttpAnswer page = Get(server.Url("/page?a=1"));
    ASSERT_TRUE(page.Responded());
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.body, "corps");
    EXPECT_EQ(page.finalAddress, server.Url("/page?a=1"));
    EXPECT_NE(std::find(page.fields.begin(), page.fields.end(), platform::HttpField{"X-Essai", "oui"}),
              page.fields.end());

    const HttpAnswer missing = Get(server.Url("/absente"));
    ASSERT_TRUE(missing.Responded()) << "an HTTP status is no failure";
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.body, "page d'erreur");

    const HttpAnswer empty = Get(server.Url("/vide"));
    ASSERT_TRUE(empty.Responded());
    // An empty body is a valid response, so callers have to ask Responded() and not judge by the
    // body.
    EXPECT_EQ(empty.body, "");
    EXPECT_TRUE(log.Lines().empty()) << "statuses are not logged";
}

TEST_F(HttpClientTest, SendsTheMethodFieldsAndBodyAndKeepsNoCookies) {
    LocalHttpServer server;
    ScopedNetworkPolicy policy(server.Policy());
    server.Answer("/formulaire", ScriptedAnswer{200, {}, "reçu", 0, "", {"session=abc; Path=/"}});
    HttpRequest request;
    request.method = "POST";
    request.address = server.Url("/formulaire");
    // The caller states the length itself: "a=1&b=2" is 7 bytes.
    request.fields = {{"Content-Length", "7"}, {"X-Ordre", "1"}};
    request.body = "a=1&b=2";
    ASSERT_TRUE(platform::SendHttpRequest(request).Responded());
    // The request object is used again, so the body and the fields of the POST have to be cleared
    // or they would go out with the GET.
    request.method = "GET";
    request.body.clear();
    request.fields.clear();
    ASSERT_TRUE(platform::SendHttpRequest(request).Responded());

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].body, "a=1&b=2");
    EXPECT_EQ(requests[0].Field("X-Ordre"), "1");
    EXPECT_FALSE(requests[0].HasField("Content-Type")) << "no content type of our own";
    EXPECT_EQ(requests[1].method, "GET");
    // The first answer set a cookie for the path "/", which covers this second request, so a
    // client that stored cookies would have sent it back here.
    EXPECT_FALSE(requests[1].HasField("Cookie")) << "the manager keeps no cookie of a reply";
}

TEST_F(HttpClientTest, TheGateSendsNothingToWhatItRefuses) {
    LocalHttpServer server;
    // A second loopback address serves as a host that the first server's policy does not list.
    LocalHttpServer elsewhere("127.0.0.2");
    ScopedNetworkPolicy policy(server.Policy());
    server.Answer("/ailleurs", ScriptedAnswer{302, {}, "", 0, elsewhere.Url("/piege?jeton=secret"), {}});
    server.Answer("/http", ScriptedAnswer{302, {}, "", 0, "http://127.0.0.1:" + std::to_string(server.Port()) + "/x", {}});
    elsewhere.Answer("/piege", ScriptedAnswer{200, {}, "pris", 0, "", {}});
    testing_trace::TraceCapture traces;

    EXPECT_EQ(Get(elsewhere.Url("/piege")).outcome, HttpAnswer::Outcome::kRefused) << "a host off the list";
    EXPECT_EQ(Get("http://127.0.0.1:" + std::to_string(server.Port()) + "/page").outcome,
              HttpAnswer::Outcome::kRefused)
        << "plain http";
    EXPECT_FALSE(Get(server.Url("/ailleurs")).Responded()) << "a redirect off the list";
    EXPECT_FALSE(Get(server.Url("/http")).Responded()) << "https never falls back to http";

    // Counts connections rather than requests: the refused host must not even be contacted,
    // neither directly nor through the redirect.
    EXPECT_EQ(elsewhere.Connections(), 0);
    EXPECT_EQ(server.Requests().size(), 2u) << "only the two redirecting requests";
    const std::string text = traces.Text();
    EXPECT_NE(text.find(elsewhere.Url("/piege") + "\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("secret"), std::string::npos) << "no query in the traces";
}

TEST_F(HttpClientTest, ARedirectOnTheListIsFollowed) {
    LocalHttpServer server;
    ScopedNetworkPolicy policy(server.Policy());
    server.Answer("/ancienne", ScriptedAnswer{302, {}, "", 0, server.Url("/nouvelle?n=2"), {}});
    server.Answer("/nouvelle", ScriptedAnswer{200, {}, "ici", 0, "", {}});
    const HttpAnswer answer = Get(server.Url("/ancienne"));
    ASSERT_TRUE(answer.Responded());
    EXPECT_EQ(answer.body, "ici");
    EXPECT_EQ(answer.finalAddress, server.Url("/nouvelle?n=2"));
}

TEST_F(HttpClientTest, ARedirectLoopIsAFailureNotAnEmptyPage) {
    LocalHttpServer server;
    ScopedNetworkPolicy policy(server.Policy());
    // The path redirects to itself, and the added query does not change which answer is chosen, so
    // the chain ends only at the client's own limit.
    server.Answer("/boucle", ScriptedAnswer{302, {}, "", 0, server.Url("/boucle?jeton=secret"), {}});
    SystemLogCapture log;
    const HttpAnswer answer = Get(server.Url("/boucle"));
    EXPECT_EQ(answer.outcome, HttpAnswer::Outcome::kFailed);
    EXPECT_EQ(answer.errorDescription, "trop de redirections");
    EXPECT_TRUE(answer.body.empty());
    // With a limit of 5, for example, the server would see 6 requests: the original and five
    // redirects. The redirect after those is the one not followed.
    EXPECT_EQ(server.Requests().size(), static_cast<std::size_t>(platform::kMostHttpRedirects + 1))
        << "the first request and the redirects allowed";
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("trop de redirections"), std::string::npos) << log.Lines()[0];
    EXPECT_EQ(log.Lines()[0].find("secret"), std::string::npos);
}

// Each redirect is a request of its own: its fields are the caller's for the new address, and
// the method follows the status.
TEST_F(HttpClientTest, RedirectsTakeTheirFieldsAgainAndTheirMethodFromTheStatus) {
    LocalHttpServer server;
    ScopedNetworkPolicy policy(server.Policy());
    // Writes the Location field directly, so that a relative target reaches the client exactly as
    // given.
    const auto to = [&](int status, const std::string& target) {
        return ScriptedAnswer{status, {{"Location", target}}, "", 0, "", {}};
    };
    server.Answer("/303", to(303, "/fin"));  // relative to the answer's address
    server.Answer("/302", to(302, server.Url("/fin")));
    server.Answer("/307", to(307, server.Url("/fin")));
    // Relative without a slash: "fin" is resolved against the directory of "/308" and so leads to
    // "/fin" as well.
    server.Answer("/308", to(308, "fin"));
    server.Answer("/fin", ScriptedAnswer{200, {}, "fin", 0, "", {}});
    // After 302 and 303 a POST goes on as a GET without its body; 307 and 308 repeat both method
    // and body.
    const struct {
        const char* path;
        const char* method;  // at the end of the way
        bool body;
    } cases[] = {{"/303", "GET", false}, {"/302", "GET", false}, {"/307", "POST", true}, {"/308", "POST", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The server is shared by the cases and its record keeps growing, so each case finds its
        // own two requests from this index: 0 and 1 in the first case, 2 and 3 in the second.
        const std::size_t before = server.Requests().size();
        HttpRequest request;
        request.method = "POST";
        request.address = server.Url(c.path);
        request.body = "a=1";
        request.fields = {{"Content-Length", "3"}, {"X-Adresse", "premiere"}};
        std::vector<std::string> asked;
        // Called with the absolute address of the next request, even where Location was relative.
        // It returns a Content-Length of 3 in every case, including those where the body is
        // dropped.
        request.fieldsForRedirect = [&](const std::string& address) {
            asked.push_back(address);
            return std::vector<platform::HttpField>{{"Content-Length", "3"}, {"X-Adresse", "suivante"}};
        };
        const HttpAnswer answer = platform::SendHttpRequest(request);
        ASSERT_TRUE(answer.Responded());
        EXPECT_EQ(answer.body, "fin");
        EXPECT_EQ(asked, std::vector<std::string>{server.Url("/fin")});
        const auto requests = server.Requests();
        ASSERT_EQ(requests.size(), before + 2);
        const auto& last = requests.back();
        EXPECT_EQ(requests[before].Field("X-Adresse"), "premiere");
        EXPECT_EQ(last.Field("X-Adresse"), "suivante");
        EXPECT_EQ(last.method, c.method);
        EXPECT_EQ(last.body, c.body ? "a=1" : "");
        // When the redirect became a GET, the length given by the callback must not go out with
        // it: the field has to be absent or "0". A length of 3 without a body would leave the
        // server waiting for bytes that never come.
        EXPECT_EQ(last.HasField("Content-Length") && last.Field("Content-Length") != "0", c.body);
    }
}

TEST_F(HttpClientTest, ABodyAboveTheBoundIsNotTaken) {
    LocalHttpServer server;
    ScopedNetworkPolicy policy(server.Policy());
    // The bound is inclusive: a body of exactly kLargestHttpBody bytes is taken whole, and one
    // byte more makes the request fail with no partial body.
    server.Answer("/juste", ScriptedAnswer{200, {}, std::string(platform::kLargestHttpBody, 'a'), 0, "", {}});
    server.Answer("/trop", ScriptedAnswer{200, {}, std::string(platform::kLargestHttpBody + 1, 'a'), 0, "", {}});
    testing_trace::TraceCapture traces;
    const HttpAnswer fits = Get(server.Url("/juste"));
    ASSERT_TRUE(fits.Responded());
    EXPECT_EQ(fits.body.size(), platform::kLargestHttpBody);
    const HttpAnswer tooLarge = Get(server.Url("/trop?cle=1"));
    EXPECT_FALSE(tooLarge.Responded());
    EXPECT_TRUE(tooLarge.body.empty());
    // A single line for the two requests: the one that fits leaves no trace, and the one too large
    // is named without its query.
    ASSERT_EQ(traces.Lines().size(), 1u);
    EXPECT_NE(traces.Lines()[0].find(server.Url("/trop")), std::string::npos);
    EXPECT_EQ(traces.Lines()[0].find("cle=1"), std::string::npos);
}

TEST_F(HttpClientTest, AnUntrustedCertificateIsAFailureTracedOnce) {
    // The policy still lists this host, so the address passes the gate and the refusal comes from
    // the certificate check. That is why the outcome is kFailed and not kRefused.
    LocalHttpServer server("127.0.0.1", false);
    ScopedNetworkPolicy policy(server.Policy());
    server.Answer("/page", ScriptedAnswer{200, {}, "corps", 0, "", {}});
    testing_trace::TraceCapture traces;
    SystemLogCapture log;
    const HttpAnswer answer = Get(server.Url("/page?mdp=secret"));
    EXPECT_EQ(answer.outcome, HttpAnswer::Outcome::kFailed);
    EXPECT_TRUE(server.Requests().empty()) << "nothing went over the refused connection";
    ASSERT_EQ(traces.Lines().size(), 1u) << traces.Text();
    EXPECT_NE(traces.Lines()[0].find(server.Url("/page")), std::string::npos);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].find("secret"), std::string::npos) << log.Lines()[0];
}

TEST_F(HttpClientTest, ATimeOutIsLoggedWithoutTheQuery) {
    LocalHttpServer server;
    ScopedNetworkPolicy policy(server.Policy());
    server.Answer("/lente", ScriptedAnswer{200, {}, "tard", 60000, "", {}});
    // The answer is held back for 60 seconds, so with 200 ms allowed the time-out comes first and
    // the test stays short.
    platform::SetHttpTimeoutOverride(200);
    SystemLogCapture log;
    const HttpAnswer answer = Get(server.Url("/lente?jeton=secret"));
    // Put back before the assertions, because a fatal one returns from the test and would leave
    // the short limit to those that follow.
    platform::SetHttpTimeoutOverride(0);
    EXPECT_EQ(answer.outcome, HttpAnswer::Outcome::kFailed);
    ASSERT_EQ(log.Lines().size(), 1u);
    // Domain, code, description, address.
    const std::string expectedStart = answer.errorDomain + " " + std::to_string(answer.errorCode) + " ";
    // rfind with position 0 looks for the text at the start of the line only, and 0 is the index
    // it returns when found there.
    EXPECT_EQ(log.Lines()[0].rfind(expectedStart, 0), 0u) << log.Lines()[0];
    EXPECT_TRUE(log.Lines()[0].ends_with(" " + server.Url("/lente"))) << log.Lines()[0];
    EXPECT_EQ(log.Lines()[0].find("secret"), std::string::npos);
}

TEST_F(HttpClientTest, AnAddressTheParserRefusesSendsNothing) {
    LocalHttpServer server;
    ScopedNetworkPolicy policy(server.Policy());
    // A space or a raw UTF-8 byte makes the address invalid. It is refused rather than
    // percent-encoded on the caller's behalf, so callers have to encode such characters first.
    EXPECT_EQ(Get(server.Url("/a b")).outcome, HttpAnswer::Outcome::kRefused);
    EXPECT_EQ(Get(server.Url("/caf\xC3\xA9")).outcome, HttpAnswer::Outcome::kRefused);
    EXPECT_EQ(server.Connections(), 0);
}

}  // namespace
