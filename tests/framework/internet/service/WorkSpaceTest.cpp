// The web-service client against the local test server: where the key goes, the body, and how
// the update check and the share price read their replies.

#include "framework/internet/service/CPWorkSpace.h"

#include "framework/internet/settings/CPWebServiceSettings.h"
#include "platform/data/JsonBridge.h"
#include "platform/settings/PreferenceStore.h"
#include "platform/system/SystemInfo.h"
#include "platform/time/Timer.h"
#include "tests/testing/LocalHttpServer.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using testing_http::LocalHttpServer;
using testing_http::ScopedNetworkPolicy;
using testing_http::ScriptedAnswer;
using testing_pstring::Bytes;
using testing_pstring::P;

// The path is the two name arguments of a call put after /api/, with a closing slash: "qlr_data"
// and "stock_exchange_value" give this one. The server matches a scripted answer on this path even
// when the request target goes on with ?key=K.
constexpr const char* kPricePath = "/api/qlr_data/stock_exchange_value/";
constexpr const char* kUpdatePath = "/api/qlr_licence/check_update/";

// Member order matters here. The policy is built from the server, so the server is declared first,
// and as members are destroyed in reverse, the policy goes before the server it came from.
class WorkSpaceTest : public testing::Test {
protected:
    // The preferences file is redirected into the temporary folder before the host and keys are
    // set, so that whatever those setters store stays out of the real preferences. The two keys
    // differ so that a request shows which one it took.
    WorkSpaceTest() : policy(server.Policy()) {
        platform::EnsureApplication();
        platform::SetPreferencesFileOverride(temp / "prefs.ini");
        SetMakerHostPreference("127.0.0.1:" + std::to_string(server.Port()));
        SetWebServiceKey(CPWebServiceKey::kUpdateCheck, "U");
        SetWebServiceKey(CPWebServiceKey::kSharePrice, "K");
        platform::SetSystemLogSink([this](const std::string& line) { log.push_back(line); });
    }
    // The log sink holds a pointer to this fixture and writes into its log, so it has to be
    // removed before the members are destroyed. A line logged later would otherwise reach a dead
    // vector.
    ~WorkSpaceTest() override {
        platform::SetSystemLogSink(nullptr);
        platform::SetPreferencesFileOverride("");
    }

    // The maker's host becomes a port nobody listens on any more: the connection is refused.
    void PointAtAClosedPort() {
        // The server lives only until this method returns, and its destruction frees the port.
        // Port and policy are therefore read while it still exists, and the policy is switched
        // along with the host to match the new port.
        LocalHttpServer closed;
        SetMakerHostPreference("127.0.0.1:" + std::to_string(closed.Port()));
        platform::SetNetworkPolicy(closed.Policy());
    }
    // The answer has HTTP status 200 whatever the body says, so failures in the reply tables come
    // from the content and not from the transport. A later call for the same path replaces the
    // earlier answer, which the table tests rely on.
    void Reply(const char* path, const std::string& body) { server.Answer(path, ScriptedAnswer{200, {}, body, 0, "", {}}); }

    testing_files::TempFolder temp;
    LocalHttpServer server;
    ScopedNetworkPolicy policy;
    std::vector<std::string> log;
};

// Mode 0 puts the key in the query string, mode 1 in a header field, and mode 2 sends no key at
// all even though "K" is passed.
TEST_F(WorkSpaceTest, TheKeyGoesWhereItsModeSays) {
    Reply(kPricePath, "{}");
    const platform::PlistValue dictionary = platform::PlistValue::MakeDictionary();
    // Requests are recorded in the order sent, so the index into the recorded list below is also
    // the mode.
    for (int mode : {0, 1, 2}) {
        Str255 message = {0};
        EXPECT_TRUE(CPCallWorkSpaceWithDictionary(WorkSpaceBaseAddress(), "qlr_data", "stock_exchange_value", mode, "K",
                                                  dictionary, nullptr, message))
            << mode;
    }
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].target, "/api/qlr_data/stock_exchange_value/?key=K");
    EXPECT_FALSE(requests[0].HasField("X-Vemdra-Workspace-Api-Key"));
    EXPECT_EQ(requests[1].target, kPricePath);
    EXPECT_EQ(requests[1].Field("X-Vemdra-Workspace-Api-Key"), "K");
    EXPECT_EQ(requests[2].target, kPricePath);
    EXPECT_FALSE(requests[2].HasField("X-Vemdra-Workspace-Api-Key"));
    for (const auto& request : requests) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_FALSE(request.HasField("Content-Type"));
    }
}

// The name goes in as UTF-8 and must read back from the posted JSON as the same bytes. The length
// field is compared with the body's size in bytes, which can exceed its count of characters when
// accents are sent unescaped.
TEST_F(WorkSpaceTest, TheShareRequestPostsItsJsonWithItsLength) {
    Reply(kPricePath, R"({"status":"success","data":{"price":1}})");
    double price = 0;
    Str255 name = {0}, page = {0}, error = {0};
    ASSERT_TRUE(RequestStockExchangeValue("Soci\xC3\xA9t\xC3\xA9 A", "FR0000120271", &price, name, page, error));
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    platform::PlistValue sent;
    std::string jsonError;
    ASSERT_TRUE(platform::ReadJsonObject(requests[0].body, sent, jsonError)) << requests[0].body;
    ASSERT_NE(sent.Find("name"), nullptr);
    EXPECT_EQ(*sent.Find("name")->AsText(), "Soci\xC3\xA9t\xC3\xA9 A");
    EXPECT_EQ(*sent.Find("isin")->AsText(), "FR0000120271");
    EXPECT_EQ(requests[0].Field("Content-Length"), std::to_string(requests[0].body.size()));
    EXPECT_EQ(requests[0].target, "/api/qlr_data/stock_exchange_value/?key=K");
}

// Unlike the share price, whose key travels in the query, the update check uses the header field,
// so its target must be the bare path.
TEST_F(WorkSpaceTest, TheUpdateCheckSendsTheMachineAndTheKeyInItsField) {
    Reply(kUpdatePath, R"({"status":"success"})");
    bool hasUpdate = false;
    Str255 message = {0}, link = {0}, error = {0};
    ASSERT_TRUE(RequestUpdateCheck("Quillora", &hasUpdate, message, link, error));
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, kUpdatePath);
    EXPECT_EQ(requests[0].Field("X-Vemdra-Workspace-Api-Key"), "U");
    platform::PlistValue sent;
    std::string jsonError;
    ASSERT_TRUE(platform::ReadJsonObject(requests[0].body, sent, jsonError));
    const std::string version = platform::ApplicationVersionText();
    // The device_uid entry carries the application version, the same value as "version", and the
    // manufacturer is sent as an empty text rather than left out. The "Linux" entry ties this
    // expectation to a Linux build.
    const std::pair<const char*, std::string> expected[] = {
        {"software", "Quillora"},       {"version", version},        {"device_type", "desktop"},
        {"device_os", "Linux"},         {"device_manufacturer", ""}, {"device_name", platform::ComputerName()},
        {"device_uid", version},
    };
    for (const auto& [key, value] : expected) {
        ASSERT_NE(sent.Find(key), nullptr) << key;
        EXPECT_EQ(*sent.Find(key)->AsText(), value) << key;
    }
    // This line must come first, ahead of anything the call itself logs.
    EXPECT_EQ(log.front(), "Check Updates.");
}

TEST_F(WorkSpaceTest, UpdateReplies) {
    // The answer column tells whether the reply could be read as a JSON object, not whether the
    // service was content: status "error" still returns true and hands its message over as the
    // error. "[1,2]" is valid JSON but no object, so it fails. Data counts only under "success",
    // and a has_update of "yes" is no update although its message is still copied. A null error
    // means that the exact wording is left open.
    const struct {
        const char* reply;
        bool answer;
        bool hasUpdate;
        const char* message;
        const char* link;
        const char* error;
    } cases[] = {
        {R"({"status":"success"})", true, false, "m0", "l0", "e0"},
        {R"({"status":"success","data":{"has_update":1,"message":"m","link":"https://l"}})", true, true, "m", "https://l",
         "e0"},
        {R"({"status":"success","data":{"has_update":true}})", true, true, "m0", "l0", "e0"},
        {R"({"status":"success","data":{"has_update":"yes","message":"m"}})", true, false, "m", "l0", "e0"},
        {R"({"status":"error","message":"x"})", true, false, "m0", "l0", "x"},
        {R"({"status":"autre","data":{"has_update":1}})", true, false, "m0", "l0", "e0"},
        {"pas du json", false, false, "m0", "l0", nullptr},
        {"[1,2]", false, false, "m0", "l0", nullptr},
    };
    for (const auto& c : cases) {
        Reply(kUpdatePath, c.reply);
        bool hasUpdate = false;
        // The outputs start with marker texts, so a value that still reads "m0", "l0" or "e0"
        // afterwards proves that the call left it untouched.
        CPPString message = P("m0"), link = P("l0"), error = P("e0");
        EXPECT_EQ(RequestUpdateCheck("Quillora", &hasUpdate, message.GetPtr(), link.GetPtr(), error.GetPtr()), c.answer)
            << c.reply;
        EXPECT_EQ(hasUpdate, c.hasUpdate) << c.reply;
        EXPECT_EQ(Bytes(message.GetPtr()), c.message) << c.reply;
        EXPECT_EQ(Bytes(link.GetPtr()), c.link) << c.reply;
        if (c.error != nullptr)
            EXPECT_EQ(Bytes(error.GetPtr()), c.error) << c.reply;
        else
            EXPECT_NE(Bytes(error.GetPtr()), "e0") << c.reply << ": a malformed reply says why";
    }
}

TEST_F(WorkSpaceTest, ARefusedConnectionGivesTheTransportsDescription) {
    PointAtAClosedPort();
    bool hasUpdate = false;
    CPPString message = P("m0"), link = P("l0"), error = P("e0");
    EXPECT_FALSE(RequestUpdateCheck("Quillora", &hasUpdate, message.GetPtr(), link.GetPtr(), error.GetPtr()));
    EXPECT_NE(Bytes(error.GetPtr()), "e0");
    EXPECT_NE(Bytes(error.GetPtr()), "");
    bool logged = false;
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // The rest of the line is the transport's own text and is not fixed here.
    for (const std::string& line : log)
        logged = logged || line.rfind("CPCallWorkSpaceWithNSData error : ", 0) == 0;
    EXPECT_TRUE(logged);
}

TEST_F(WorkSpaceTest, SharePriceReplies) {
    const struct {
        const char* reply;
        bool answer;
        double price;
        const char* name;
        const char* page;
        const char* error;
    } cases[] = {
        {R"({"status":"success","data":{"price":12.5,"name":"N","url":"https://p"}})", true, 12.5, "N", "https://p", "e0"},
        {R"({"status":"success","data":{"price":"7.25"}})", true, 7.25, "n0", "p0", "e0"},
        {R"({"status":"success"})", true, 0.0, "n0", "p0", "e0"},
        {R"({"result":"error","error":"e"})", false, -1.0, "n0", "p0", "e"},
        {"{}", false, -1.0, "n0", "p0", "Mauvaise r\x8Eponse du serveur de licences."},
        {R"({"status":"success","data":{"name":"Soci\u00e9t\u00e9"}})", true, 0.0, "Soci\x8Et\x8E", "p0", "e0"},
    };
    for (const auto& c : cases) {
        Reply(kPricePath, c.reply);
        double price = -1.0;
        CPPString name = P("n0"), page = P("p0"), error = P("e0");
        EXPECT_EQ(RequestStockExchangeValue("A", "FR1", &price, name.GetPtr(), page.GetPtr(), error.GetPtr()), c.answer)
            << c.reply;
        // Exact comparison works because 12.5, 7.25, 0 and -1 all have exact binary forms.
        EXPECT_EQ(price, c.price) << c.reply;
        EXPECT_EQ(Bytes(name.GetPtr()), c.name) << c.reply;
        EXPECT_EQ(Bytes(page.GetPtr()), c.page) << c.reply;
        EXPECT_EQ(Bytes(error.GetPtr()), c.error) << c.reply;
    }
}

// The share price key is part of the request address, so an error text quoting that address would
// carry the key into the log or to the caller. A refused connection exercises that path.
TEST_F(WorkSpaceTest, TheKeyIsNeverLogged) {
    SetWebServiceKey(CPWebServiceKey::kSharePrice, "SECRETKEY");
    PointAtAClosedPort();
    double price = 0;
    Str255 name = {0}, page = {0}, error = {0};
    EXPECT_FALSE(RequestStockExchangeValue("A", "FR1", &price, name, page, error));
    // Without this check the loop below would pass on an empty log and prove nothing.
    ASSERT_FALSE(log.empty());
    for (const std::string& line : log) {
        EXPECT_EQ(line.find("key="), std::string::npos) << line;
        EXPECT_EQ(line.find("SECRETKEY"), std::string::npos) << line;
    }
    EXPECT_EQ(Bytes(error).find("SECRETKEY"), std::string::npos);
}

TEST_F(WorkSpaceTest, TheLoggedReplyIsBounded) {
    // The body is 5013 bytes long: 11 before the run of x, 5000 of them, and 2 after. The log line
    // keeps the first 1000 behind its 11-character prefix, 1011 in all. The call's result is
    // ignored because only the log matters here.
    Reply(kPricePath, "{\"status\":\"" + std::string(5000, 'x') + "\"}");
    double price = 0;
    Str255 name = {0}, page = {0}, error = {0};
    RequestStockExchangeValue("A", "FR1", &price, name, page, error);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front().size(), std::string("Response : ").size() + 1000);
}

TEST_F(WorkSpaceTest, NothingIsSentWithoutAHostOrAKey) {
    Reply(kPricePath, R"({"status":"success"})");
    double price = 0;
    CPPString name = P("n0"), page = P("p0"), error = P("e0");
    SetWebServiceKey(CPWebServiceKey::kSharePrice, "");
    EXPECT_FALSE(RequestStockExchangeValue("A", "FR1", &price, name.GetPtr(), page.GetPtr(), error.GetPtr()));
    // The key is put back before the host is cleared, so the second refusal can only come from the
    // host.
    SetWebServiceKey(CPWebServiceKey::kSharePrice, "K");
    SetMakerHostPreference("");
    EXPECT_FALSE(RequestStockExchangeValue("A", "FR1", &price, name.GetPtr(), page.GetPtr(), error.GetPtr()));
    // Both refusals are silent: the call returns false without writing an error, so a caller
    // cannot count on a text being there.
    EXPECT_EQ(Bytes(error.GetPtr()), "e0");
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(WorkSpaceBaseAddress(), "");
}

TEST_F(WorkSpaceTest, AHandleAndNoBodyAreSentAsGiven) {
    Reply(kPricePath, "{}");
    std::int16_t memError = 0;
    // The three bytes have no terminator, so the length sent has to come from the handle's size.
    // The caller keeps ownership and disposes of the handle after the call.
    Handle body = platform::NewHandleClear(3, memError);
    std::memcpy(platform::HandleData(body), "abc", 3);
    Str255 message = {0};
    EXPECT_TRUE(CPCallWorkSpaceWithHandle(WorkSpaceBaseAddress(), "qlr_data", "stock_exchange_value", 2, "K", body,
                                          nullptr, message));
    platform::DisposeHandle(body);
    // Null data is not an error: the request still goes out, with an empty body.
    EXPECT_TRUE(CPCallWorkSpaceWithNSData(WorkSpaceBaseAddress(), "qlr_data", "stock_exchange_value", 2, "K", nullptr,
                                          nullptr, message));
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].body, "abc");
    EXPECT_EQ(requests[0].Field("Content-Length"), "3");
    EXPECT_EQ(requests[1].body, "");
}

TEST_F(WorkSpaceTest, ADictionaryWithoutJsonFormFailsBeforeSending) {
    platform::PlistValue dictionary = platform::PlistValue::MakeDictionary();
    // JSON has no date type, so the conversion fails before any connection is made. Unlike a
    // missing host or key, this failure does write a message.
    dictionary.Set("quand", platform::PlistValue::Date(0));
    CPPString message = P("m0");
    EXPECT_FALSE(CPCallWorkSpaceWithDictionary(WorkSpaceBaseAddress(), "qlr_data", "stock_exchange_value", 0, "K",
                                               dictionary, nullptr, message.GetPtr()));
    EXPECT_NE(Bytes(message.GetPtr()), "m0");
    EXPECT_TRUE(server.Requests().empty());
}

}  // namespace
