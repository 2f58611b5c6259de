// The phone companion's sending through the program's client of the maker's web service, against
// the local https server standing for the maker's host: nothing asked without a host, the upload
// address kept and used only on the maker's host, the POST's one header and body, the answered
// key, and a refused connection logged once without the key.

#include "app/services/mail/QLRPhoneUploadClient.h"
#include "app/shell/internet/QLRFrameworkInternetServices.h"
#include "framework/foundation/io/Base64.h"
#include "framework/internet/settings/CPWebServiceSettings.h"
#include "model/context/QLRInternetServices.h"
#include "platform/network/NetworkPolicy.h"
#include "platform/network/Reachability.h"
#include "tests/app/services/mail/SendSoldesTesting.h"
#include "tests/testing/LocalHttpServer.h"

namespace {

using testing_pstring::Bytes;
using testing_pstring::P;

class PhoneUploadClientTest : public testing_soldes::SendSoldesTest {
protected:
    PhoneUploadClientTest() {
        platform::SetReachabilitySource([] { return platform::Reachability::kOnline; });
        platform::NetworkPolicy trusting;
        trusting.TrustCertificate(testing_http::LocalHttpServer::TrustedCertificate());
        platform::SetNetworkPolicy(trusting);
        InstallFrameworkInternetServices();
        SetPhoneUploadServices(&client);
        prefs = Prefs(send_method::kPhoneCompanion);
    }
    ~PhoneUploadClientTest() override {
        SetMakerHost("");
        SetMakerHostObserver(nullptr);
        SetInternetServices(nullptr);
        platform::SetNetworkPolicy(platform::NetworkPolicy{});
        platform::SetReachabilitySource(nullptr);
    }
    void ServeIndex(const std::string& uploadUrl) {
        server->Answer("/index.php", testing_http::ScriptedAnswer{
                                         200, {}, "URL\t" + uploadUrl + "\nPOST\tkey=^1&data=^2\nACK\t777\nKEY\t4242\n",
                                         0, "", {}});
        server->Answer("/upload", testing_http::ScriptedAnswer{200, {}, "OK", 0, "", {}});
    }

    std::unique_ptr<testing_http::LocalHttpServer> server = std::make_unique<testing_http::LocalHttpServer>();
    QLRPhoneUploadClient client;
    QLRUserSendSoldesPrefs prefs;
};

TEST_F(PhoneUploadClientTest, TheUploadGoesToTheMakersHostWithItsLengthOnlyAndTakesTheAnsweredKey) {
    ServeIndex(server->Url("/upload"));
    EXPECT_FALSE(SendSoldes(group, prefs)) << "no host";
    EXPECT_TRUE(server->Requests().empty());

    SetMakerHost("127.0.0.1:" + std::to_string(server->Port()));
    ServeIndex("https://ailleurs.test/upload");
    EXPECT_FALSE(SendSoldes(group, prefs)) << "an address off the maker's host";
    ASSERT_EQ(server->Requests().size(), 1u);

    ServeIndex(server->Url("/upload"));
    ASSERT_TRUE(SendSoldes(group, prefs));
    const std::vector<testing_http::RecordedRequest> requests = server->Requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[1].target.rfind("/index.php?query=iPhoneSoldesHTTP&product=QLR&", 0), 0u);
    EXPECT_NE(requests[1].target.find("&key=1234"), std::string::npos);
    EXPECT_EQ(requests[2].method, "POST");
    EXPECT_EQ(requests[2].target, "/upload");
    EXPECT_EQ(requests[2].Field("Content-Length"), std::to_string(requests[2].body.size()));
    EXPECT_FALSE(requests[2].HasField("Content-Type"));
    const std::string prefix = "key=1234&data=";
    ASSERT_EQ(requests[2].body.substr(0, prefix.size()), prefix);
    const ByteVector decoded = DataWithBase64EncodedString(requests[2].body.substr(prefix.size()).c_str());
    QLRSoldesTexts texts;
    BuildSoldesTexts(group, true, texts);
    EXPECT_EQ(std::string(decoded.begin(), decoded.end()), texts.propertyList);
    EXPECT_EQ(requests[3].target.rfind("/index.php?query=iPhoneSoldesKEY&", 0), 0u);
    EXPECT_EQ(Bytes(prefs.iPhoneKey), "777");

    Str255 key = {0};
    ASSERT_TRUE(GetPhoneUploadServices().RequestPhoneKey(key));
    EXPECT_EQ(Bytes(key), "4242");
    ASSERT_TRUE(SendSoldes(group, prefs));
    EXPECT_EQ(server->Requests().size(), 7u) << "the upload's address is kept: POST and confirmation only";
    EXPECT_TRUE(logged.empty());
}

TEST_F(PhoneUploadClientTest, ARefusedConnectionIsLoggedOnceWithoutTheKey) {
    SetMakerHost("127.0.0.1:" + std::to_string(server->Port()));
    ServeIndex(server->Url("/upload"));
    ASSERT_TRUE(SendSoldes(group, prefs));
    logged.clear();
    server.reset();
    P("90817263").CopyTo(prefs.iPhoneKey);
    EXPECT_FALSE(SendSoldes(group, prefs));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].find("90817263"), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find("/upload"), std::string::npos) << logged[0];
    EXPECT_EQ(Bytes(prefs.iPhoneKey), "90817263");
}

}  // namespace
