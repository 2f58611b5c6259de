/*
 * Checks what a web session works out by itself, namely addresses, queries and cookie fields, and
 * then what it really sends and takes back over HTTP. The first tests need no network and compare
 * texts. The others talk to a server on this machine that answers from a script and records each
 * request, so that targets, bodies and header fields can be read afterwards. A network policy that
 * admits only the test servers has to be in force while they run. The last tests fill a session
 * from an item of a parsed page.
 */
#include "framework/internet/html/CPHtmlWebSession.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/internet/html/CPHtmlWebPage.h"
#include "platform/time/Timer.h"
#include "tests/testing/FileSpecTesting.h"
#include "tests/testing/LocalHttpServer.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

using testing_http::LocalHttpServer;
using testing_http::ScopedNetworkPolicy;
using testing_http::ScriptedAnswer;
using testing_pstring::Bytes;
using testing_pstring::P;

// Takes the server as an argument for the test that runs two of them. In the tests of
// HtmlWebSessionServer the member of the same name hides it.
CPPString Url(const LocalHttpServer& server, const std::string& target) {
    return P(server.Url(target));
}

// Takes the length from the handle, so an empty reply gives an empty string. The handle stays the
// caller's to dispose of.
std::string HandleText(Handle handle) {
    return std::string(reinterpret_cast<const char*>(platform::HandleData(handle)), platform::GetHandleSize(handle));
}

// Fields not given here keep what MakeHtmlCookie puts in them, among them the marker for no
// max-age that JarOf tests for. Each copy is one byte longer than the text, for the length byte.
CPHtmlCookie Cookie(const std::string& name, const std::string& value, const std::string& path = "/") {
    CPHtmlCookie cookie = MakeHtmlCookie();
    std::memcpy(cookie.name, P(name), name.size() + 1);
    std::memcpy(cookie.value, P(value), value.size() + 1);
    std::memcpy(cookie.path, P(path), path.size() + 1);
    return cookie;
}

// Lists the jar in its own order, one text per cookie. Secure and max-age appear only when set, so
// the usual cookie reads "id=5 path /".
std::vector<std::string> JarOf(const CPHtmlWebSession& session) {
    std::vector<std::string> cookies;
    // No jar and an empty jar both give an empty list; tests that must tell them apart look at
    // GetCookieJar().
    if (session.GetCookieJar() == nullptr)
        return cookies;
    CPHtmlCookie cookie;
    for (std::uint32_t i = 1; i <= session.GetCookieJar()->GetCount(); ++i) {
        session.GetCookieJar()->GetItem(i, cookie);
        cookies.push_back(Bytes(cookie.name) + "=" + Bytes(cookie.value) + " path " + Bytes(cookie.path) +
                          (cookie.secure ? " secure" : "") + (cookie.maxAge != kHtmlCookieNoMaxAge
                                                                  ? " max-age " + std::to_string(cookie.maxAge)
                                                                  : ""));
    }
    return cookies;
}

TEST(HtmlWebSession, ResolvingAgainstTheBase) {
    const struct {
        const char* url;
        const char* resolved;
    } cases[] = {
        {"c", "https://h/a/c"},
        {"/c", "https://h/c"},
        {"../c", "https://h/c"},
        {"./c", "https://h/a/c"},
        {"https://x/y", "https://x/y"},
        {"HTTPS://x/y", "HTTPS://x/y"},
        {"", "https://h/a/"},
        {"../../../c", "https://h/c"},
        {"..", "https://h/"},
    };
    // A new session for each case, so that no address is left over from the one before.
    for (const auto& c : cases) {
        CPHtmlWebSession session;
        session.SetBaseURL(P("https://h/a/"));
        session.SetCurrentURL(P(c.url));
        Str255 resolved;
        session.ResolveURL(resolved);
        EXPECT_EQ(Bytes(resolved), c.resolved) << c.url;
    }
    // Here one session is used for several addresses: ResolveURL works from the base and the
    // current address as they are when it is called.
    CPHtmlWebSession deeper;
    deeper.SetBaseURL(P("https://h/a/b/"));
    deeper.SetCurrentURL(P("../c"));
    Str255 resolved;
    deeper.ResolveURL(resolved);
    EXPECT_EQ(Bytes(resolved), "https://h/a/c");
    // A base without a final slash is still taken as a folder: b is kept and c goes below it.
    // General URL rules would replace b, so whoever sets a base from a page's address must cut the
    // page's name off first, as GetBaseURL does.
    deeper.SetBaseURL(P("https://h/a/b"));
    deeper.SetCurrentURL(P("c"));
    deeper.ResolveURL(resolved);
    EXPECT_EQ(Bytes(resolved), "https://h/a/b/c");
}

TEST(HtmlWebSession, FieldsAsTheQueryEncodesThem) {
    CPHtmlWebSession session;
    // Without fields there is no handle at all, while the text form gives an empty string.
    EXPECT_EQ(session.BuildQuery(), nullptr);
    EXPECT_EQ(Bytes(session.GetQueryText()), "");
    // A blank becomes '+' and a slash %2F, so "a b/c" goes out as a+b%2Fc. A value between double
    // quotes passes unchanged, quotes included, and an empty one keeps its '='.
    session.AddInput(P("a"), P("a b/c"));
    session.AddInput(P("q"), P("\"x y/z\""));
    session.AddInput(P("e"), P(""));
    session.AddInput(P("raw"), P("%&=\x8E"));
    EXPECT_EQ(Bytes(session.GetQueryText()), "a=a+b%2Fc&q=\"x y/z\"&e=&raw=%&=\x8E");

    // The result tells whether a field of that name, compared without case, was already there.
    // False is no failure: the field "new" is added and can be read back on the next lines.
    EXPECT_TRUE(session.SetInput(P("A"), P("1")));
    EXPECT_FALSE(session.SetInput(P("new"), P("2")));
    Str255 value;
    ASSERT_TRUE(session.GetInput(P("new"), value));
    EXPECT_EQ(Bytes(value), "2");
    EXPECT_FALSE(session.GetInput(P("none"), value));

    CPHtmlWebSession image;
    // Built by hand and put straight into the list, because AddInput takes only a name and a value
    // and this field needs its input type.
    CPHtmlInputItem button{};
    button.kind = kHtmlInputTag;
    button.inputType = kHtmlInputImage;
    std::memcpy(button.name, P("ok"), 3);
    image.GetInputs().AddItem(button);
    // For an image button the place of the click is sent as x and y. Its own name "ok" does not
    // appear in the query.
    image.SetClickPosition(12, 7);
    EXPECT_EQ(Bytes(image.GetQueryText()), "x=12&y=7");
}

TEST(HtmlWebSession, TheCookieHeaderOfTheJar) {
    CPHtmlWebSession session;
    EXPECT_EQ(session.BuildCookieHeader(false), nullptr);
    CPHtmlCookieJar jar;
    // The session works on this very jar, so cookies put into it later are seen without setting it
    // again.
    session.SetCookieJar(&jar);
    EXPECT_EQ(session.BuildCookieHeader(false), nullptr) << "an empty jar";
    jar.AddItem(Cookie("id", "42"));
    EXPECT_EQ(Bytes(session.GetCookieText()), "$Version=\"1\";id=\"42\";$Path=/");
    // The header treats values in three ways: 42 is put between double quotes, a value already in
    // single quotes goes out as it is, and an empty one leaves just "e=". The path is emptied here
    // to show that $Path is then left out, while $Domain follows once a domain is set.
    CPHtmlCookie quoted = Cookie("q", "'v'", "");
    std::memcpy(quoted.domain, P(".banque.fr"), 11);
    jar.AddItem(quoted);
    jar.AddItem(Cookie("e", ""));
    // This form is the complete header line, with "Cookie:" in front; GetCookieText gives the
    // value alone.
    const CPStackHandle line = CPStackHandle::FromHandle(session.GetCookieHeader());
    EXPECT_EQ(HandleText(line.GetHandle()),
              "Cookie:$Version=\"1\";id=\"42\";$Path=/;q='v';$Domain=.banque.fr;e=;$Path=/");
}

TEST(HtmlWebSession, ReadingSetCookieValues) {
    CPHtmlWebSession noJar;
    // Unlike AddCookie, reading a Set-Cookie text does not make a jar for a session that has none.
    noJar.ParseSetCookie("id=5", 4);
    EXPECT_EQ(noJar.GetCookieJar(), nullptr) << "no jar, nothing stored";

    // One text may hold several cookies, and an attribute belongs to the cookie before it:
    // Max-Age=10 goes to b and not to a. A semicolon between double quotes does not split. Version
    // and Comment are not taken for cookies, a name without '=' gets an empty value, and the path
    // is "/" when none is given.
    const struct {
        const char* text;
        std::vector<std::string> jar;
    } cases[] = {
        {"id=5; Secure; Path=/x", {"id=5 path /x secure"}},
        {"a=1; b = \"x; y\" ; Max-Age=10", {"a=1 path /", "b=\"x; y\" path / max-age 10"}},
        {"$Version=1; Comment=c; id=5; version=2", {"id=5 path /"}},
        {"id=5;", {"id=5 path /"}},
        {"q=\"v\"; Path=/p; Max-Age=5", {"q=\"v\" path /p max-age 5"}},
        {"  lone", {"lone= path /"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        CPHtmlCookieJar jar;
        CPHtmlWebSession session;
        session.SetCookieJar(&jar);
        // The length is passed along, so the parser need not rely on a closing zero; the last case
        // gives it a length of 0.
        session.ParseSetCookie(c.text, static_cast<std::uint32_t>(std::strlen(c.text)));
        EXPECT_EQ(JarOf(session), c.jar) << c.text;
    }
}

TEST(HtmlWebSession, AddingReplacingAndRemovingCookies) {
    CPHtmlWebSession session;
    session.AddCookie(Cookie("id", "1"));
    ASSERT_NE(session.GetCookieJar(), nullptr) << "a jar of the session's own";
    // A cookie is known by its name, compared without case, together with its path. "ID" on "/"
    // therefore replaces the first cookie in its place, while "id" on "/x" is added as another.
    session.AddCookie(Cookie("ID", "2"));
    session.AddCookie(Cookie("id", "3", "/x"));
    EXPECT_EQ(JarOf(session), (std::vector<std::string>{"ID=2 path /", "id=3 path /x"}));
    // A Max-Age of 0 removes the cookie with the same name and path. The one on "/" shares the
    // name but stays.
    const char removal[] = "id=0; Max-Age=0; Path=/x";
    // The array's size includes the closing zero, which is not part of the text.
    session.ParseSetCookie(removal, sizeof removal - 1);
    EXPECT_EQ(JarOf(session), (std::vector<std::string>{"ID=2 path /"}));
    const char unknown[] = "neuf=1; Max-Age=0";
    session.ParseSetCookie(unknown, sizeof unknown - 1);
    EXPECT_EQ(JarOf(session), (std::vector<std::string>{"ID=2 path /"})) << "a removal is never stored";
}

// Runs one scripted server for each test and allows the session to reach it alone.
class HtmlWebSessionServer : public testing::Test {
protected:
    HtmlWebSessionServer() : policy(server.Policy()) { platform::EnsureApplication(); }

    CPPString Url(const std::string& target) const { return P(server.Url(target)); }

    // Targets are in the order the server got them, with their queries, so a test can check a
    // series of requests at once.
    std::vector<std::string> Targets() const {
        std::vector<std::string> targets;
        for (const auto& request : server.Requests())
            targets.push_back(request.target);
        return targets;
    }

    // The order of these two matters: the policy is built from the server, which must exist first,
    // and members are destroyed in reverse, so the policy goes before the server it speaks of.
    LocalHttpServer server;
    ScopedNetworkPolicy policy;
};

TEST_F(HtmlWebSessionServer, TheQueryJoinsTheAddress) {
    // An answer is registered by its path alone; requests for the same path with a query get it
    // too.
    server.Answer("/page.php", ScriptedAnswer{200, {}, "ok", 0, "", {}});
    CPHtmlWebSession bare;
    Handle reply = nullptr;
    ASSERT_TRUE(bare.Get(Url("/page.php"), &reply));
    CPHtmlWebSession session;
    session.AddInput(P("a"), P("1"));
    session.AddInput(P("b"), P("2"));
    // The '?' is added only where the address does not already end with one, so the first two
    // targets come out alike.
    for (const char* target : {"/page.php", "/page.php?", "/page.php?x=0"})
        ASSERT_TRUE(session.Get(Url(target), &reply)) << target;
    // Four calls have used one handle, made by the first of them, so it is disposed of once.
    EXPECT_EQ(HandleText(reply), "ok") << "the handle given is refilled";
    DisposeHandleAndClear(reply);
    EXPECT_EQ(Targets(), (std::vector<std::string>{"/page.php", "/page.php?a=1&b=2", "/page.php?a=1&b=2",
                                                   "/page.php?x=0?a=1&b=2"}));
    // A session without a jar sends no Cookie field.
    EXPECT_FALSE(server.Requests()[0].HasField("Cookie"));
}

TEST_F(HtmlWebSessionServer, RepliesAndTheirFinalAddresses) {
    server.Answer("/vide", ScriptedAnswer{200, {}, "", 0, "", {}});
    // A slash and 280 letters are 281 characters, too long for a 255-character address even before
    // the host is added.
    const std::string longPath = "/" + std::string(280, 'p');
    server.Answer(longPath, ScriptedAnswer{200, {}, "loin", 0, "", {}});
    // The fifth value of an answer is the address it sends the client on to.
    server.Answer("/detour", ScriptedAnswer{302, {}, "", 0, server.Url(longPath + "?jeton=1"), {}});
    server.Answer("/court", ScriptedAnswer{302, {}, "", 0, server.Url("/vide?n=1"), {}});

    CPHtmlWebSession session;
    Handle reply = nullptr;
    ASSERT_TRUE(session.Get(Url("/vide"), &reply));
    // An answer with an empty body is a success with a handle of size 0, not a null handle.
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(platform::GetHandleSize(reply), 0u);
    DisposeHandleAndClear(reply);

    Str255 current;
    ASSERT_TRUE(session.Get(Url("/court"), &reply));
    session.GetCurrentURL(current);
    EXPECT_EQ(Bytes(current), server.Url("/vide?n=1")) << "a short final address keeps its query";
    DisposeHandleAndClear(reply);
    ASSERT_TRUE(session.Get(Url("/detour"), &reply));
    session.GetCurrentURL(current);
    // The query is dropped first and the rest is then cut at 255 characters, so what remains is
    // the beginning of the path.
    EXPECT_EQ(Bytes(current), server.Url(longPath).substr(0, 255)) << "a long one is cut before its query";
    DisposeHandleAndClear(reply);
}

// An error page is no download: a script address answering 404 must not run or be cached.
TEST_F(HtmlWebSessionServer, ErrorStatusesAreFailuresThoughThePageShowsThem) {
    const struct {
        const char* path;
        int status;
    } cases[] = {{"/absente", 404}, {"/interdite", 403}, {"/panne", 500}, {"/indisponible", 503}};
    testing_files::TempFolder folder;
    for (const auto& c : cases) {
        // Puts the path into every failure message of this turn, as the checks below are the same
        // for all four statuses.
        SCOPED_TRACE(c.path);
        const std::string page = "<h1>erreur " + std::to_string(c.status) + "</h1>";
        server.Answer(c.path, ScriptedAnswer{c.status, {}, page, 0, "", {}});
        CPHtmlWebSession session;
        // Starts with known bytes, so that a failing call which emptied, refilled or replaced the
        // contents would be noticed.
        Handle reply = NewHandleFromData("avant", 5);
        EXPECT_FALSE(session.Get(Url(c.path), &reply));
        EXPECT_EQ(HandleText(reply), "avant") << "the caller's handle is left alone";
        EXPECT_FALSE(session.Post(Url(c.path), nullptr, &reply));
        EXPECT_EQ(HandleText(reply), "avant");
        // Set back to null, so that the next two functions can be seen to leave no handle behind
        // when they fail.
        DisposeHandleAndClear(reply);
        EXPECT_FALSE(DownloadUrlToHandle(Url(c.path), &reply));
        EXPECT_EQ(reply, nullptr);
        EXPECT_FALSE(PostTextToUrl(Url(c.path), P("x=1"), &reply));
        EXPECT_EQ(reply, nullptr);
        EXPECT_FALSE(DownloadUrlToFile(Url(c.path), testing_files::Spec(folder / "script.txt"), 0, 0));
        EXPECT_FALSE(std::filesystem::exists(folder / "script.txt")) << "no file of an error page";

        // A page asked for shows what came, yet the call reports the failure.
        CPHtmlWebPage shown;
        EXPECT_FALSE(session.GetPage(Url(c.path), shown));
        Str255 text;
        shown.GetSourceText(text);
        EXPECT_EQ(Bytes(text), page);
        // PostCurrentPage takes its address from the session, so a second session is used with the
        // address set by hand.
        CPHtmlWebSession form;
        form.SetCurrentURL(Url(c.path));
        CPHtmlWebPage posted;
        EXPECT_FALSE(form.PostCurrentPage(posted));
        posted.GetSourceText(text);
        EXPECT_EQ(Bytes(text), page);
        form.GetCurrentURL(text);
        EXPECT_EQ(Bytes(text), server.Url(c.path)) << "the answer still came from there";
    }
}

// Two hosts of one machine: a cookie kept for 127.0.0.1 must never reach localhost on a redirect,
// nor the other way round.
TEST(HtmlWebSessionRedirects, ARedirectCarriesTheCookiesOfItsNewAddressAndNoOthers) {
    LocalHttpServer bank("127.0.0.1");
    LocalHttpServer other("localhost");
    // The first server's policy covers only that server, so the second host is added with its own
    // port before the policy takes effect.
    platform::NetworkPolicy both = bank.Policy();
    both.AllowHost("localhost", other.Port());
    ScopedNetworkPolicy policy(both);
    bank.Answer("/vers-ailleurs", ScriptedAnswer{200, {}, "", 0, other.Url("/arrivee"), {}});
    bank.Answer("/fin", ScriptedAnswer{200, {}, "fin", 0, "", {}});
    other.Answer("/arrivee", ScriptedAnswer{200, {}, "ici", 0, "", {}});
    other.Answer("/retour", ScriptedAnswer{200, {}, "", 0, bank.Url("/fin"), {}});

    CPHtmlCookieJar jar;
    CPHtmlCookie banking = Cookie("banque", "s3cr3t");
    // The origin ties the cookie to its host and is never sent: the expected field below has no
    // $Domain. Nine characters and the length byte make the 10.
    std::memcpy(banking.origin, P("127.0.0.1"), 10);
    jar.AddItem(banking);
    CPHtmlCookie local = Cookie("local", "7");
    // This cookie is tied by its domain instead, which does go out, as $Domain=localhost.
    std::memcpy(local.domain, P("localhost"), 10);
    jar.AddItem(local);
    CPHtmlWebSession session;
    session.SetCookieJar(&jar);
    Handle reply = nullptr;
    ASSERT_TRUE(session.Get(Url(bank, "/vers-ailleurs"), &reply));
    EXPECT_EQ(HandleText(reply), "ici");
    ASSERT_TRUE(session.Get(Url(other, "/retour"), &reply));
    EXPECT_EQ(HandleText(reply), "fin");
    DisposeHandleAndClear(reply);

    const auto atBank = bank.Requests();
    const auto atOther = other.Requests();
    // Each Get makes two requests, one per server: the first goes from bank to other and the
    // second comes back. Stopping here on a wrong count keeps the indexes below within range.
    ASSERT_EQ(atBank.size(), 2u);
    ASSERT_EQ(atOther.size(), 2u);
    const std::string bankCookie = "$Version=\"1\";banque=\"s3cr3t\";$Path=/";
    const std::string otherCookie = "$Version=\"1\";local=\"7\";$Path=/;$Domain=localhost";
    EXPECT_EQ(atBank[0].Field("Cookie"), bankCookie);
    EXPECT_EQ(atOther[0].Field("Cookie"), otherCookie) << "computed again for the new address";
    EXPECT_EQ(atOther[1].Field("Cookie"), otherCookie);
    EXPECT_EQ(atBank[1].Field("Cookie"), bankCookie);
    Str255 current;
    session.GetCurrentURL(current);
    // After redirects the current address is that of the last answer, not the one asked for.
    EXPECT_EQ(Bytes(current), bank.Url("/fin"));
}

TEST_F(HtmlWebSessionServer, RefusedAddressesSendNothingAndTouchNothing) {
    CPHtmlWebSession session;
    // Any text will do as a sign: a refused call must leave the current address as it was.
    session.SetCurrentURL(P("avant"));
    Handle reply = nullptr;
    // Three reasons to refuse: a blank in the address, a byte above ASCII, and a host the policy
    // does not admit. The connection count of 0 below shows that each is turned down before
    // anything is opened.
    EXPECT_FALSE(session.Get(Url("/a b"), &reply));
    EXPECT_FALSE(session.Get(Url("/caf\x8E"), &reply)) << "a Mac Roman letter is no URL character";
    EXPECT_FALSE(session.Get(P("https://ailleurs.example/"), &reply));
    EXPECT_EQ(reply, nullptr);
    Str255 current;
    session.GetCurrentURL(current);
    EXPECT_EQ(Bytes(current), "avant");
    EXPECT_EQ(server.Connections(), 0);

    // The page starts with a source of its own, so that a refused GetPage which cleared it would
    // be noticed.
    CPHtmlWebPage page(NewHandleFromData("<td>", 4));
    EXPECT_FALSE(session.GetPage(P("https://ailleurs.example/"), page));
    Str255 text;
    page.GetSourceText(text);
    EXPECT_EQ(Bytes(text), "<td>") << "the page keeps what it held";
}

TEST_F(HtmlWebSessionServer, PostSendsTheBodyWithItsLength) {
    server.Answer("/envoi", ScriptedAnswer{200, {}, "merci", 0, "", {}});
    CPHtmlWebSession session;
    session.AddInput(P("nom"), P("\"a b\""));
    session.AddInput(P("chemin"), P("a/b c"));
    CPHtmlWebPage page;
    ASSERT_TRUE(session.PostPage(Url("/envoi"), page));
    Handle reply = nullptr;
    // The result is false for want of a handle, yet the request is sent, as the second recorded
    // body and the new current address show.
    EXPECT_FALSE(session.PostText(Url("/envoi?t=1"), P("texte"), nullptr)) << "no place for the reply";
    Str255 current;
    session.GetCurrentURL(current);
    EXPECT_EQ(Bytes(current), server.Url("/envoi?t=1")) << "the response still came";
    // An empty text is still a body: the request states a length of 0 rather than leaving the
    // field out.
    ASSERT_TRUE(session.PostText(Url("/envoi"), P(""), &reply));
    EXPECT_EQ(HandleText(reply), "merci");
    DisposeHandleAndClear(reply);

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/envoi") << "no query added to a POST";
    EXPECT_EQ(requests[0].body, "nom=\"a b\"&chemin=a%2Fb+c");
    // nom="a b" is 9 characters, '&' makes 10 and chemin=a%2Fb+c adds 14, which gives 24: the
    // length is that of the encoded body.
    EXPECT_EQ(requests[0].Field("Content-Length"), "24");
    // The session still holds its two fields, but PostText sends only the text it is given.
    EXPECT_EQ(requests[1].body, "texte");
    EXPECT_EQ(requests[2].Field("Content-Length"), "0");

    CPArray_T<CPHtmlPageProp> headers;
    session.CopyHeaders(headers);
    // Only the headers of the last request are kept, so the value is the 0 of the empty post and
    // not the 24 of the first.
    ASSERT_EQ(headers.GetCount(), 1u);
    CPHtmlPageProp header;
    headers.GetItem(1, header);
    EXPECT_EQ(Bytes(header.name), "Content-Length");
    EXPECT_EQ(Bytes(header.value), "0");
    Str255 text;
    page.GetSourceText(text);
    EXPECT_EQ(Bytes(text), "merci");
}

TEST_F(HtmlWebSessionServer, TheCookieFieldByteForByte) {
    server.Answer("/page", ScriptedAnswer{200, {}, "<td>1", 0, "", {"ignore=1"}});
    CPHtmlCookieJar jar;
    CPHtmlWebSession session;
    session.SetCookieJar(&jar);
    // Comes before AddCookie because a cookie added without a domain belongs to the host of the
    // base address at that moment. With no matching base it would not be sent to this server.
    session.SetBaseURL(Url("/"));
    session.AddCookie(Cookie("id", "42"));
    CPHtmlWebPage page;
    ASSERT_TRUE(session.GetPage(Url("/page?x=1"), page));
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].Field("Cookie"), "$Version=\"1\";id=\"42\";$Path=/");
    EXPECT_EQ(jar.GetCount(), 1u) << "the reply's Set-Cookie is never read";

    Str255 url;
    page.GetURL(url);
    EXPECT_EQ(Bytes(url), server.Url("/page?x=1"));
    CPHandleStream properties(true, true);
    page.WriteProperties(properties);
    // The properties of a page list the header fields its request was sent with, one per line
    // ending in a return. The literal is split after \xA5 because C is a hex digit and would join
    // the escape.
    EXPECT_EQ(HandleText(properties.GetHandle()), "\xA5" "Cookie\t$Version=\"1\";id=\"42\";$Path=/\r");
}

TEST_F(HtmlWebSessionServer, CookiesGoOnlyWhereTheyBelong) {
    server.Answer("/x/page", ScriptedAnswer{200, {}, "ok", 0, "", {}});
    server.Answer("/xy", ScriptedAnswer{200, {}, "ok", 0, "", {}});
    CPHtmlCookieJar jar;
    CPHtmlWebSession session;
    session.SetCookieJar(&jar);
    session.SetBaseURL(Url("/"));
    // A path covers whole parts of an address: "/x" holds for /x/page but not for /xy, which
    // merely begins with the same letters.
    session.AddCookie(Cookie("ici", "1", "/x"));
    CPHtmlCookie elsewhere = Cookie("domaine", "2");
    std::memcpy(elsewhere.domain, P("banque.example"), 15);
    session.AddCookie(elsewhere);
    // The base is changed between two additions on purpose: "autre" then belongs to autre.example,
    // while "ici" keeps the server's host.
    session.SetBaseURL(P("https://autre.example/"));
    session.AddCookie(Cookie("autre", "3"));
    CPHtmlCookie accented = Cookie("nom", "\x8E");
    // Put straight into the jar later on, this cookie does not get its host from the session's
    // base, so the origin is filled in by hand.
    std::memcpy(accented.origin, P("127.0.0.1"), 10);
    ASSERT_EQ(jar.GetCount(), 3u);

    Handle reply = nullptr;
    ASSERT_TRUE(session.Get(Url("/x/page"), &reply));
    ASSERT_TRUE(session.Get(Url("/xy"), &reply));
    // Added only now, so that the first request shows what /x/page gets without it. One value with
    // such a byte drops the whole field, and "ici" is not sent either.
    jar.AddItem(accented);
    ASSERT_TRUE(session.Get(Url("/x/page"), &reply));
    DisposeHandleAndClear(reply);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].Field("Cookie"), "$Version=\"1\";ici=\"1\";$Path=/x");
    EXPECT_FALSE(requests[1].HasField("Cookie")) << "/xy is not under /x";
    EXPECT_FALSE(requests[2].HasField("Cookie")) << "a byte above ASCII sends no field";
    // GetCookieText makes no choice by host or path, so it is no measure of what a request
    // carries.
    EXPECT_NE(Bytes(session.GetCookieText()).find(";autre=\"3\""), std::string::npos)
        << "the trace form holds the whole jar";
}

TEST_F(HtmlWebSessionServer, DownloadingToAFile) {
    server.Answer("/releve.txt", ScriptedAnswer{200, {}, "ligne 1\r", 0, "", {}});
    testing_files::TempFolder folder;
    testing_files::WriteFileText(folder / "releve.txt", "ancien");
    // A file of this name already exists, so a failed download must not have emptied it before the
    // bytes came.
    EXPECT_FALSE(DownloadUrlToFile(P("https://ailleurs.example/r.txt"), testing_files::Spec(folder / "releve.txt"),
                                   FourCC("ttxt"), FourCC("TEXT")));
    EXPECT_EQ(testing_files::ReadFileText(folder / "releve.txt"), "ancien") << "left alone when the download fails";
    EXPECT_TRUE(DownloadUrlToFile(Url("/releve.txt"), testing_files::Spec(folder / "releve.txt"), FourCC("ttxt"),
                                  FourCC("TEXT")));
    EXPECT_EQ(testing_files::ReadFileText(folder / "releve.txt"), "ligne 1\r");
    EXPECT_FALSE(DownloadUrlToFile(Url("/releve.txt"), testing_files::Spec(folder / "absent/r.txt"), 0, 0))
        << "a file that cannot be made is false, not an exception";

    // The session-free functions make the handle themselves, and the caller disposes of it.
    Handle reply = nullptr;
    EXPECT_TRUE(DownloadUrlToHandle(Url("/releve.txt"), &reply));
    EXPECT_EQ(HandleText(reply), "ligne 1\r");
    DisposeHandleAndClear(reply);
    EXPECT_TRUE(PostTextToUrl(Url("/releve.txt"), P("x=1"), &reply));
    DisposeHandleAndClear(reply);
}

// A page whose form, link and frame a session follows.
const char kFormPage[] =
    "<form name=f action=envoi.php method=post>"
    "<input type=text name=nom value=Martin>"
    "<input type=checkbox name=non value=1>"
    "<input type=checkbox name=oui value=2 checked>"
    "<input type=radio name=r value=a>"
    "<input type=submit name=go value=Envoyer>"
    "<input type=image name=img src=ok.gif>"
    "<table><tr><td><input type=hidden name=cache value=\"a b\"></td></tr></table>"
    "<select name=s><option value=1>Un</option><option selected>Deux</option><option value=3 selected>Trois</option>"
    "</select>"
    "</form>"
    "<input name=dehors>"
    "<a href=\"suite.php?page=2&x&y=a%20b\">Suite</a>"
    "<frame name=cadre src=cadre.html>";

TEST(HtmlWebSessionOfAPage, AFormsFieldsUpToItsEnd) {
    CPHtmlWebPage page(NewHandleFromData(kFormPage, sizeof kFormPage - 1));
    page.SetSource(nullptr, P("https://h/a/page.html"), page.GetSource());
    ASSERT_TRUE(page.Parse());
    CPHtmlWebSession session(page, 1);
    Str255 url;
    session.ResolveURL(url);
    EXPECT_EQ(Bytes(url), "https://h/a/envoi.php");
    // Each entry reads kind/input type, name=value.
    std::vector<std::string> fields;
    CPHtmlInputItem field;
    for (std::uint32_t i = 1; i <= session.GetInputs().GetCount(); ++i) {
        session.GetInputs().GetItem(i, field);
        fields.push_back(std::to_string(field.kind) + "/" + std::to_string(field.inputType) + " " + Bytes(field.name) +
                         "=" + Bytes(field.value));
    }
    // Left out are the unchecked box "non", the unchecked radio "r" and the submit button "go".
    // The hidden field counts although it lies inside a table, and loses its quotes. The list "s"
    // gives its first selected option, Deux, which has no value of its own and so sends its text;
    // Trois, selected too, is passed over.
    EXPECT_EQ(fields, (std::vector<std::string>{"1/1 nom=Martin", "1/4 oui=2", "1/5 img=", "1/7 cache=a b",
                                                "2/0 s=Deux", "1/1 dehors="}))
        << "items at the form's level after its end still count";
}

TEST(HtmlWebSessionOfAPage, ALinkOrAFrameAndTheirQueries) {
    CPHtmlWebPage page(NewHandleFromData(kFormPage, sizeof kFormPage - 1));
    page.SetSource(nullptr, P("https://h/a/page.html"), page.GetSource());
    ASSERT_TRUE(page.Parse());
    // The link and the frame are the last two items of the page, so they are reached from the end,
    // and the next line but two makes sure of the link.
    const std::int16_t count = page.CountItems();
    CPHtmlParserItem item;
    page.GetItem(static_cast<std::int16_t>(count - 1), item);
    ASSERT_EQ(item.kind, kHtmlItemLink);
    CPHtmlWebSession link(page, static_cast<std::int16_t>(count - 1));
    Str255 url;
    link.ResolveURL(url);
    EXPECT_EQ(Bytes(url), "https://h/a/suite.php");
    // The link's query is cut off its address and split into fields, then joined again. That is
    // why "x" comes back with an '=' and why a%20b, left encoded, is the same in both.
    EXPECT_EQ(Bytes(link.GetQueryText()), "page=2&x=&y=a%20b") << "nothing decoded";

    CPHtmlWebSession frame(page, count);
    frame.ResolveURL(url);
    EXPECT_EQ(Bytes(url), "https://h/a/cadre.html");
    EXPECT_EQ(frame.GetInputs().GetCount(), 0u);

    // Item 2 is the text input "nom", which has no address to follow.
    CPHtmlWebSession other(page, 2);
    other.ResolveURL(url);
    EXPECT_EQ(Bytes(url), "https://h/a/") << "any other item: the base alone";
    // Items count from 1 to the page's count, and one past it is refused by the constructor, so no
    // session is left half made.
    EXPECT_THROW({ CPHtmlWebSession outside(page, static_cast<std::int16_t>(count + 1)); }, CPException);
}

}  // namespace
