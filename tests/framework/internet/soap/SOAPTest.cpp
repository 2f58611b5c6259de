// SOAP calls against the local test server: the envelope posted, the result's parameters and a
// fault read back, and nothing taken from a reply that holds no envelope.

#include "framework/internet/soap/CPSOAP.h"

#include "framework/foundation/core/CPMemory.h"
#include "platform/time/Timer.h"
#include "tests/testing/LocalHttpServer.h"
#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_http::LocalHttpServer;
using testing_http::ScopedNetworkPolicy;
using testing_http::ScriptedAnswer;
using testing_pstring::Bytes;
using testing_pstring::P;

// The length comes from the handle's own size, so the bytes need no terminating zero and one
// inside them would be kept. The handle stays the caller's to dispose of.
std::string ResultText(Handle handle) {
    return std::string(reinterpret_cast<const char*>(platform::HandleData(handle)), platform::GetHandleSize(handle));
}

ScriptedAnswer Reply(int status, const std::string& body) {
    ScriptedAnswer answer;
    answer.status = status;
    answer.fields = {{"Content-Type", "text/xml; charset=utf-8"}};
    answer.body = body;
    return answer;
}

// The body goes in as it stands, without escaping. A caller that wants markup as text must write
// it escaped, and an unclosed element in the body makes the whole envelope malformed, which one
// test relies on.
std::string Envelope(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>" +
           body + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

TEST(SOAPServer, PortNameFollowsTheServiceName) {
    const CPSOAPServer server(P("https://s/soap"), P("https://s/wsdl"), P("S"));
    EXPECT_EQ(Bytes(server.GetPortName()), "SPort");
    EXPECT_EQ(Bytes(server.GetSOAPAddress()), "https://s/soap");
    EXPECT_EQ(Bytes(server.GetWSDLAddress()), "https://s/wsdl");
    EXPECT_EQ(Bytes(server.GetServiceName()), "S");
    const CPSOAPServer named(P("a"), P("w"), P("S"), P("Autre"));
    EXPECT_EQ(Bytes(named.GetPortName()), "Autre");
    // 253 letters and "Port" would make 257 characters. A Pascal string holds 255 at most, so two
    // letters of the suffix are left.
    const std::string longName(253, 'n');
    const CPSOAPServer cut(P("a"), P("w"), P(longName));
    EXPECT_EQ(Bytes(cut.GetPortName()), longName + "Po") << "cut at 255 characters";
}

class SOAPCall : public ::testing::Test {
protected:
    SOAPCall() { platform::EnsureApplication(); }

    // The server must stay declared before the policy, which is built from it; on the way out the
    // policy then goes first, while the server still stands.
    LocalHttpServer server;
    ScopedNetworkPolicy policy{server.Policy()};
};

TEST_F(SOAPCall, TheMethodTravelsInAnEnvelopeAndItsResultComesBack) {
    // The result carries escaped markup and accents written as UTF-8 bytes, so reading it back
    // tests both the unescaping and the encoding. In the literal, the letter t is no hexadecimal
    // digit and so ends the escape before it.
    server.Answer("/soap", Reply(200,
                            Envelope("<ns1:getContactsResponse xmlns:ns1=\"urn:carnet\">"
                                     "<Result>&lt;x a=\"1\"/&gt; \xC3\xA9t\xC3\xA9</Result><autre>2</autre>"
                                     "</ns1:getContactsResponse>")));
    CPSOAPServer soap(P(server.Url("/soap")), P(server.Url("/wsdl")), P("S"));
    CPSOAPMethod method(P("getContacts"), P("urn:carnet"));
    // 12 is the length of the text without its terminating zero: 3 for the opening tag, 5 for the
    // content, 4 for the closing tag.
    const CPStackHandle query = CPStackHandle::FromBlock("<q>a & b</q>", 12);
    EXPECT_TRUE(method.AddParameter(P("query"), query.GetHandle()));
    // A null handle is refused, and the body compared below shows that no empty element is left in
    // its place.
    EXPECT_FALSE(method.AddParameter(P("vide"), nullptr));
    CPSOAPAnswer answer;
    ASSERT_TRUE(soap.Call(method, answer));

    // 5 is a marker: when there is no fault, IsFault must leave the caller's variable alone.
    std::int32_t code = 5;
    EXPECT_FALSE(answer.IsFault(&code));
    EXPECT_EQ(code, 5);
    Handle result = nullptr;
    ASSERT_TRUE(answer.GetParameter(P("result"), result)) << "names ignore case";
    EXPECT_EQ(ResultText(result), "<x a=\"1\"/> \xC3\xA9t\xC3\xA9");
    DisposeHandleAndClear(result);
    EXPECT_FALSE(answer.GetParameter(P("absent"), result));

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/soap");
    EXPECT_EQ(requests[0].Field("Content-Type"), "text/xml; charset=utf-8");
    // The header is the namespace, a # and the method's name, the whole within double quotes.
    EXPECT_EQ(requests[0].Field("SOAPAction"), "\"urn:carnet#getContacts\"");
    // The body is compared byte for byte, indentation and last line break included, so any change
    // in how the envelope is laid out must be made here too.
    EXPECT_EQ(requests[0].body, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">\n"
                                "    <soap:Body>\n"
                                "        <m:getContacts xmlns:m=\"urn:carnet\">\n"
                                "            <query>&lt;q&gt;a &amp; b&lt;/q&gt;</query>\n"
                                "        </m:getContacts>\n"
                                "    </soap:Body>\n"
                                "</soap:Envelope>\n");
}

TEST_F(SOAPCall, AFaultGivesItsCodeAndText) {
    // A code that is no number reads as 0 but is still a fault. An empty fault string counts as
    // none.
    const struct {
        std::string code;
        std::int32_t number;
        std::string text;
        bool hasText;
    } cases[] = {
        {"12", 12, "Utilisateur inconnu", true},
        {"SOAP-ENV:Server", 0, "Panne", true},
        {"SOAP-ENV:Client", 0, "", false},
    };
    for (const auto& c : cases) {
        // The reply is set anew at each turn, before the call that reads it. Status 500 does not
        // make the call fail, since the envelope in it can be read.
        server.Answer("/soap", Reply(500, Envelope("<SOAP-ENV:Fault><faultcode>" + c.code + "</faultcode><faultstring>" +
                                                   c.text + "</faultstring></SOAP-ENV:Fault>")));
        CPSOAPServer soap(P(server.Url("/soap")), P(server.Url("/wsdl")), P("S"));
        CPSOAPMethod method(P("m"), P("urn:x"));
        CPSOAPAnswer answer;
        ASSERT_TRUE(soap.Call(method, answer)) << c.code;
        // No case expects -1, so a 0 found afterwards was really written by IsFault.
        std::int32_t code = -1;
        EXPECT_TRUE(answer.IsFault(&code));
        EXPECT_EQ(code, c.number);
        CPPString text = P("avant");
        EXPECT_EQ(answer.GetFaultString(text), c.hasText);
        EXPECT_EQ(Bytes(text), c.hasText ? c.text : "avant");
    }
}

TEST_F(SOAPCall, AReplyWithoutEnvelopeIsNoAnswer) {
    // In turn: a page that is no envelope, text that is no XML, an envelope without a Body, and
    // one whose r element is never closed. The last holds a readable answer element before the
    // error, and even that must not be kept.
    const struct {
        int status;
        std::string body;
    } cases[] = {
        {404, "<html><body>Introuvable</body></html>"},
        {200, "pas du XML"},
        {200, "<Envelope><Corps/></Envelope>"},
        {200, Envelope("<r><answer>x</answer>")},
    };
    for (const auto& c : cases) {
        server.Answer("/soap", Reply(c.status, c.body));
        CPSOAPServer soap(P(server.Url("/soap")), P(server.Url("/wsdl")), P("S"));
        CPSOAPMethod method(P("m"), P("urn:x"));
        CPSOAPAnswer answer;
        EXPECT_FALSE(soap.Call(method, answer)) << c.body;
        Handle result = nullptr;
        EXPECT_FALSE(answer.GetParameter(P("answer"), result));
        EXPECT_FALSE(answer.IsFault(nullptr));
    }
}

TEST_F(SOAPCall, AnAddressThePolicyRefusesSendsNothing) {
    // This is the test server's own port over plain http, so a request let through would arrive
    // there and be counted.
    const std::string plain = "http://127.0.0.1:" + std::to_string(server.Port()) + "/soap";
    for (const std::string& address : {plain, std::string("https://ailleurs.example/soap")}) {
        CPSOAPServer soap(P(address), P(address), P("S"));
        CPSOAPMethod method(P("m"), P("urn:x"));
        CPSOAPAnswer answer;
        EXPECT_FALSE(soap.Call(method, answer)) << address;
    }
    // The empty list speaks for the first address; the second names another host, so its refusal
    // shows in the result of Call alone.
    EXPECT_TRUE(server.Requests().empty());
}

}  // namespace
