// The documents reach the network through the installed services: the group's scale update and
// an account's share price against the local test server, the network gate following the maker's
// host, and nothing sent without one.

#include "app/shell/internet/QLRFrameworkInternetServices.h"

#include "framework/internet/settings/CPWebServiceSettings.h"
#include "platform/network/Reachability.h"
#include "platform/settings/PreferenceStore.h"
#include "platform/time/Timer.h"
#include "tests/app/shell/ShellTesting.h"
#include "tests/documents/account/AccountTesting.h"
#include "tests/testing/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_account::AccountTest;
using testing_http::LocalHttpServer;
using testing_http::ScriptedAnswer;
using testing_pstring::Bytes;
using testing_pstring::P;

// Runs group and account documents against a local https server through the installed internet
// services, then checks what the documents stored and which addresses they asked for. A test names
// the server with SetMakerHost, which also opens the network gate to it, scripts the answers and
// starts the update. The base fixture supplies the group, the temporary folder and new accounts.
// Host, policy and services are shared by the whole process, so each test names its host anew and
// the destructor resets the rest.
class InstalledInternetTest : public AccountTest {
protected:
    InstalledInternetTest() {
        platform::EnsureApplication();
        platform::SetPreferencesFileOverride(temp / "prefs.ini");
        environment.Set("XDG_CACHE_HOME", temp / "cache");
        // Fixed so that the result does not depend on the network of the machine running the
        // tests.
        platform::SetReachabilitySource([] { return platform::Reachability::kOnline; });
        // The gate trusts the test server's certificate; its host comes from the maker's host.
        platform::NetworkPolicy trusting;
        trusting.TrustCertificate(LocalHttpServer::TrustedCertificate());
        platform::SetNetworkPolicy(trusting);
        InstallFrameworkInternetServices();
        // The value comes back as key=K in the address the share price test expects.
        SetWebServiceKey(CPWebServiceKey::kSharePrice, "K");
    }
    ~InstalledInternetTest() override {
        // The observer goes before the policy is replaced, so a later change of host no longer
        // reaches the gate through it.
        SetMakerHostObserver(nullptr);
        SetInternetServices(nullptr);
        platform::SetNetworkPolicy(platform::NetworkPolicy{});
        platform::SetReachabilitySource(nullptr);
        platform::SetPreferencesFileOverride("");
    }

    std::string ServerHost() const { return "127.0.0.1:" + std::to_string(server.Port()); }
    std::vector<std::string> Targets() const {
        std::vector<std::string> targets;
        // The query is cut off so tests can compare paths alone; without a question mark, find
        // gives npos and substr keeps the whole target.
        for (const auto& request : server.Requests())
            targets.push_back(request.target.substr(0, request.target.find('?')));
        return targets;
    }

    // A security with an ISIN code in a new account.
    std::int16_t AddSecurity(QLR3Compte& compte) {
        Titre titre;
        P("FR0000120271").CopyTo(titre.codeISIN);
        // The starting price, which the tests of a failed fetch expect to find unchanged.
        titre.coursVente = 1.0;
        CPPString name = P("Action A");
        const std::int16_t id = compte.GetTitresSet()->GetUniqueID();
        compte.GetTitresSet()->Add(id, name, &titre, sizeof titre);
        return id;
    }
    double PriceOf(QLR3Compte& compte, std::int16_t id) {
        Titre titre;
        // Reads the record from the account's set each time, so the result is what was stored and
        // not a local copy.
        compte.GetTitresSet()->Get(id, &titre, sizeof titre);
        return titre.coursVente;
    }

    testing_shell::ScopedEnvironment environment;
    LocalHttpServer server;
};

TEST_F(InstalledInternetTest, TheGroupsScaleUpdateReadsTheMakersAnswer) {
    SetMakerHost(ServerHost());
    QLRUserAuteurBaremePrefs baremes;
    // The preferences are read, changed and written back whole, which keeps the fields this test
    // does not set.
    group.GetAuteurBaremePrefs(baremes);
    baremes.autoUpdate = 1;
    // Earlier than the date in the scale file below, 2024-05-20, so that file is the newer one.
    baremes.lastUpdate = MakeCPDate(1, 5, 2024);
    group.SetAuteurBaremePrefs(baremes);
    // The first answer is a tab-separated line whose address leads back to this same server, so
    // the second request also passes the gate.
    server.Answer("/index.php", ScriptedAnswer{200, {}, "URL\t" + server.Url("/bareme.plist") + "\r", 0, "", {}});
    server.Answer("/bareme.plist",
                  ScriptedAnswer{200, {}, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                                          "<key>version</key><integer>1</integer>"
                                          "<key>date</key><date>2024-05-20T10:00:00Z</date>"
                                          "<key>bareme</key><dict><key>Agessa_CSG</key><real>9.2</real></dict>"
                                          "</dict></plist>\n", 0, "", {}});

    group.UpdateAuteurBaremes(true);

    // The order matters: the scale file's address is known only from the first answer.
    EXPECT_EQ(Targets(), (std::vector<std::string>{"/index.php", "/bareme.plist"}));
    // Read again because the local copy still holds the values from before the update.
    group.GetAuteurBaremePrefs(baremes);
    EXPECT_DOUBLE_EQ(baremes.agessaCSG, 9.2) << "the scale file the answer named was applied";
}

TEST_F(InstalledInternetTest, AnAccountStoresThePriceOfTheReply) {
    SetMakerHost(ServerHost());
    server.Answer("/api/qlr_data/stock_exchange_value/",
                  ScriptedAnswer{200, {}, R"({"status":"success","data":{"price":12.5,"url":"https://p"}})", 0, "", {}});
    auto compte = New("Titres.cpt");
    const std::int16_t id = AddSecurity(*compte);
    std::string error;

    ASSERT_TRUE(compte->FetchTitreCours(id, error)) << error;

    EXPECT_DOUBLE_EQ(PriceOf(*compte, id), 12.5);
    ASSERT_EQ(server.Requests().size(), 1u);
    // The whole target is compared here, not Targets(), because the key is in the query.
    EXPECT_EQ(server.Requests()[0].target, "/api/qlr_data/stock_exchange_value/?key=K");
}

TEST_F(InstalledInternetTest, TheServicesErrorReachesTheAccount) {
    SetMakerHost(ServerHost());
    // The HTTP status is 200 here as well, so the failure and its text can only come from the
    // reply's body.
    server.Answer("/api/qlr_data/stock_exchange_value/",
                  ScriptedAnswer{200, {}, R"({"result":"error","error":"Titre inconnu"})", 0, "", {}});
    auto compte = New("Titres.cpt");
    const std::int16_t id = AddSecurity(*compte);
    std::string error;
    EXPECT_FALSE(compte->FetchTitreCours(id, error));
    EXPECT_EQ(error, "Titre inconnu");
    EXPECT_DOUBLE_EQ(PriceOf(*compte, id), 1.0);
}

TEST_F(InstalledInternetTest, WithoutAMakerHostNothingIsSent) {
    SetMakerHost(ServerHost());
    // Setting a host and then clearing it checks that the earlier one is forgotten, not merely
    // that none was given.
    SetMakerHost("");
    server.Answer("/index.php", ScriptedAnswer{200, {}, "URL\thttps://x/\r", 0, "", {}});
    auto compte = New("Titres.cpt");
    const std::int16_t id = AddSecurity(*compte);
    std::string error;
    EXPECT_FALSE(compte->FetchTitreCours(id, error));
    group.UpdateAuteurBaremes(true);
    // Covers both attempts, the account's and the group's; the group's update gives no result to
    // test, so the request list is its evidence.
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_DOUBLE_EQ(PriceOf(*compte, id), 1.0);
}

TEST_F(InstalledInternetTest, TheGateFollowsTheMakersHost) {
    SetMakerHost(ServerHost());
    const std::string address = server.Url("/x");
    EXPECT_TRUE(platform::GetNetworkPolicy().Allows(address));
    SetMakerHost("autre.example.org");
    EXPECT_FALSE(platform::GetNetworkPolicy().Allows(address)) << "the old host is taken off";
    // An https address without a port means 443, which is why the same host on 8443 is refused
    // below.
    EXPECT_TRUE(platform::GetNetworkPolicy().Allows("https://autre.example.org/api/"));
    EXPECT_FALSE(platform::GetNetworkPolicy().Allows("https://autre.example.org:8443/api/")) << "its https port only";
    EXPECT_FALSE(platform::GetNetworkPolicy().GetTrustedCertificates().empty()) << "the rest of the policy stays";
}

TEST_F(InstalledInternetTest, AddressesAndHostsCrossTheSeam) {
    SetMakerHost(ServerHost());
    QLRInternetServices& services = GetInternetServices();
    server.Answer("/page", ScriptedAnswer{200, {}, "contenu", 0, "", {}});
    Handle handle = nullptr;
    ASSERT_TRUE(services.DownloadUrlToHandle(server.Url("/page"), handle));
    // The length comes from the handle's size, as the downloaded bytes need no terminating null.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(platform::HandleData(handle)), platform::GetHandleSize(handle)),
              "contenu");
    // On success the caller owns the handle and disposes of it. The variable still holds the old
    // value afterwards, so the null found below was set by the refused call.
    platform::DisposeHandle(handle);
    // The 300 letters alone exceed the 255 characters a Pascal string can hold.
    EXPECT_FALSE(services.DownloadUrlToHandle(server.Url("/page?" + std::string(300, 'a')), handle))
        << "too long for a Pascal string: refused, not cut";
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(server.Requests().size(), 1u);

    // This lookup knows a single name and answers false for the server's address, so the success
    // on the next line cannot have come from it.
    platform::SetHostLookup([](const std::string& host) { return host == "maj.example.org"; });
    EXPECT_TRUE(services.IsHostReachable(ServerHost())) << "an address needs no lookup";
    EXPECT_TRUE(services.IsHostReachable("maj.example.org:8443")) << "the port is not part of the name";
    EXPECT_FALSE(services.IsHostReachable("inconnu.example.org"));
    // Answered from the reachability source the fixture fixed as online.
    EXPECT_TRUE(services.IsInternetReachable());
    // Taken off here because the fixture's destructor does not reset the lookup.
    platform::SetHostLookup(nullptr);
}

}  // namespace
