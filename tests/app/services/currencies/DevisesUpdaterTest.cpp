// The rates the script reports stored in the group's currencies, and whole updates: the script
// served by the local server on the maker's host, kept a day in the cache, its failure told.

#include "app/services/currencies/QLRUserDevisesUpdater.h"
#include "app/shell/internet/QLRFrameworkInternetServices.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/internet/settings/CPWebServiceSettings.h"
#include "framework/storage/store/CPFolderRefReader.h"
#include "model/context/QLRInternetServices.h"
#include "model/records/GroupListRecords.h"
#include "platform/network/NetworkPolicy.h"
#include "platform/network/Reachability.h"
#include "tests/documents/group/GroupComptesTesting.h"
#include "tests/testing/LocalHttpServer.h"
#include "tests/testing/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using testing_pstring::Bytes;
using testing_pstring::P;

// Keeps what the result assistant would show.
class RecordingUpdater : public QLRUserDevisesUpdater {
public:
    using QLRUserDevisesUpdater::QLRUserDevisesUpdater;
    // Stands in for the base's display, so each finished update, failed or not, leaves one entry
    // to inspect.
    void ShowResult(const QLRUserDevisesUpdateParams& params) override { results.push_back(params); }
    std::vector<QLRUserDevisesUpdateParams> results;
};

// Gives each test a group that holds one known currency besides its own: USD at rate 2.0 and base
// 1.0. A test sees whether an update got through by reading that rate again.
class DevisesUpdaterTest : public testing_group_comptes::GroupComptesTest<> {
protected:
    // group is bound before updater takes its address, which relies on their order of declaration.
    // The name and symbol are filled in so that a test can check that a new rate leaves them
    // alone.
    DevisesUpdaterTest() : group(NewGroup()), updater(&group, nullptr, false) {
        Devise dollar;
        dollar.taux = 2.0;
        dollar.base = 1.0;
        P("Dollar US").CopyTo(dollar.monnaie);
        P("$").CopyTo(dollar.symbol);
        // The resource's name is the currency's code, and it is by this name that Read finds the
        // record.
        Devises()->Add(Devises()->GetUniqueID(), P("USD").GetPtr(), &dollar, sizeof dollar);
    }
    CPResourceSet* Devises() { return group.GetDevisesSet(); }
    // Returns false and leaves devise as it was when no currency has this code. Callers assert the
    // result first, or they would go on to check an older record.
    bool Read(const std::string& code, Devise& devise) {
        if (!Devises()->ExistsNamed(P(code).GetPtr()))
            return false;
        Devises()->Get(Devises()->GetIDByName(P(code).GetPtr()), &devise, sizeof devise);
        return true;
    }
    // The main currency is the one stored under id 1.
    std::string MainCode() {
        Str255 name;
        Devises()->GetName(1, name);
        return Bytes(name);
    }

    QLRUserPreferences& group;
    RecordingUpdater updater;
};

// Three reports in turn: a known currency, the main one, and an unknown one, the last sent with
// and without importerToutes.
TEST_F(DevisesUpdaterTest, ReportedRatesUpdateKnownCurrenciesAndAddOthersOnlyWhenAsked) {
    const std::int32_t count = Devises()->CountResources();
    // The code comes in lower case and must still find USD. Only the rate changes, from 2.0 to
    // 1.25; the reported name "Dollar" must not replace "Dollar US".
    StoreDevisesRate(&updater, P("usd").GetPtr(), P("Dollar").GetPtr(), 0, 1.25);
    Devise devise;
    ASSERT_TRUE(Read("USD", devise));
    EXPECT_EQ(devise.taux, 1.25);
    EXPECT_EQ(devise.base, 1.0);
    EXPECT_EQ(Bytes(devise.monnaie), "Dollar US");
    EXPECT_EQ(Bytes(devise.symbol), "$");

    // The main currency is stored like any other.
    StoreDevisesRate(&updater, P(MainCode()).GetPtr(), P("").GetPtr(), 0, 3.5);
    ASSERT_TRUE(Read(MainCode(), devise));
    EXPECT_EQ(devise.taux, 3.5);

    // Longer than the name field can hold: of the 40 letters, 31 are expected back.
    const std::string longName(40, 'L');
    StoreDevisesRate(&updater, P("GBP").GetPtr(), P(longName).GetPtr(), 0, 0.8);
    // Without importerToutes the unknown code is dropped. The count was taken before the first
    // report, so this also shows that the two updates added no second record.
    EXPECT_FALSE(Read("GBP", devise));
    EXPECT_EQ(Devises()->CountResources(), count);
    // GetParams gives access to the updater's own parameters, so the flag applies from the next
    // report on.
    updater.GetParams().importerToutes = 1;
    StoreDevisesRate(&updater, P("GBP").GetPtr(), P(longName).GetPtr(), 0, 0.8);
    ASSERT_TRUE(Read("GBP", devise));
    EXPECT_EQ(devise.taux, 0.8);
    // The report carries neither base nor symbol, so a new currency starts with base 1.0 and no
    // symbol.
    EXPECT_EQ(devise.base, 1.0);
    EXPECT_EQ(Bytes(devise.monnaie), std::string(31, 'L'));
    EXPECT_EQ(Bytes(devise.symbol), "");
}

// Runs whole updates against a local server. The updater asks the maker's host at /index.php for
// the script's address, fetches the script there, keeps it in the cache and runs it. The settings
// this needs are global, so the constructor installs them and the destructor takes them back.
class DevisesUpdateServerTest : public DevisesUpdaterTest {
protected:
    DevisesUpdateServerTest() {
        // Moves the cache into the test's folder, so a run neither finds nor leaves a script in
        // the user's own cache.
        environment.Set("XDG_CACHE_HOME", temp / "cache");
        platform::SetReachabilitySource([] { return platform::Reachability::kOnline; });
        // The policy is completed first and installed afterwards. It carries the local server's
        // certificate, which connections to that server have to accept.
        platform::NetworkPolicy trusting;
        trusting.TrustCertificate(testing_http::LocalHttpServer::TrustedCertificate());
        platform::SetNetworkPolicy(trusting);
        InstallFrameworkInternetServices();
        // The services are looked up at each download rather than captured, so they must be
        // installed before the first one. The former downloader is kept for the destructor.
        previous = SetFolderRefDownloader([](const std::string& address, Handle& data) {
            return GetInternetServices().DownloadUrlToHandle(address, data);
        });
    }
    // This body runs while the server and the environment still exist, since members are destroyed
    // after it. The downloader goes back before the services are cleared, because the one
    // installed here calls them.
    ~DevisesUpdateServerTest() override {
        SetFolderRefDownloader(std::move(previous));
        SetMakerHostObserver(nullptr);
        SetInternetServices(nullptr);
        platform::SetNetworkPolicy(platform::NetworkPolicy{});
        platform::SetReachabilitySource(nullptr);
    }
    void UseServerAsHost() { SetMakerHost("127.0.0.1:" + std::to_string(server.Port())); }
    // The service names the script's address; the script is served beside it.
    void Serve(int status, const std::string& script) {
        // The service's answer is one line: the key URL, a tab and the address. It is sent with
        // 200 whatever status is passed, so Serve(500, "") fails at the script and not at the
        // service.
        server.Answer("/index.php",
                      testing_http::ScriptedAnswer{200, {}, "URL\t" + server.Url("/scripts/devises.txt") + "\n", 0, "", {}});
        server.Answer("/scripts/devises.txt", testing_http::ScriptedAnswer{status, {}, script, 0, "", {}});
    }
    // Counts the requests for the script alone. Those to /index.php don't count, so the number
    // tells whether the cached script was used.
    int Fetches() {
        int count = 0;
        for (const auto& request : server.Requests())
            count += request.target == "/scripts/devises.txt" ? 1 : 0;
        return count;
    }

    CPFolderRefDownloader previous;
    testing_environment::ScopedEnvironment environment;
    testing_http::LocalHttpServer server;
};

// Without the script's address nothing is fetched: the update fails, saying why, and no rate
// changes.
TEST_F(DevisesUpdateServerTest, WithoutTheScriptsAddressNothingIsFetchedAndTheFailureSaysWhy) {
    // The cases share one server and depend on their order. The first three need /index.php to
    // answer 404, and the last one gives it an answer that stays, so a case without an answer
    // can't follow it.
    const struct {
        const char* what;
        bool host;
        bool online;
        const char* service;  // the service's answer; none: it answers 404
        const char* reason;
    } cases[] = {
        {"no host set", false, true, nullptr, "aucun site de mise \x88 jour des cours n'est indiqu\x8E."},
        {"no network", true, false, nullptr, "pas de connexion \x88 Internet."},
        {"the service does not answer", true, true, nullptr,
         "le site de mise \x88 jour des cours n'a pas r\x8Epondu."},
        {"the service names no script", true, true, "VERSION\t3\n",
         "la r\x8Eponse du site de mise \x88 jour des cours est incompl\x8Fte."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetMakerHost(c.host ? "127.0.0.1:" + std::to_string(server.Port()) : "");
        const platform::Reachability reachable = c.online ? platform::Reachability::kOnline : platform::Reachability::kDisconnected;
        // The value is copied into the lambda, because the source stays installed after this
        // turn's variable is gone.
        platform::SetReachabilitySource([reachable] { return reachable; });
        if (c.service != nullptr)
            server.Answer("/index.php", testing_http::ScriptedAnswer{200, {}, c.service, 0, "", {}});
        updater.results.clear();
        QLRUserDevisesUpdateParams params;
        RunDevisesUpdate(updater, params);
        EXPECT_EQ(Fetches(), 0);
        EXPECT_EQ(params.echec, 1);
        ASSERT_EQ(updater.results.size(), 1u);
        EXPECT_EQ(updater.results[0].echec, 1);
        // The message is a fixed beginning followed by the case's reason. The literal is cut after
        // \x8E because the next letter, "c", is a hex digit and would be read into the escape.
        EXPECT_EQ(Bytes(updater.results[0].message),
                  std::string("Aucun cours n'a \x8Et\x8E r\x8E" "cup\x8Er\x8E : ") + c.reason);
        Devise devise;
        // The rate is still the 2.0 set by the fixture.
        ASSERT_TRUE(Read("USD", devise));
        EXPECT_EQ(devise.taux, 2.0);
    }
}

TEST_F(DevisesUpdateServerTest, TheScriptRunsFromTheCacheWithinADayAndWritesItsTrace) {
    UseServerAsHost();
    // One command line ended by CR: a keyword, a tab, then key=value pairs separated by commas.
    // The code is in lower case, as a report may send it.
    Serve(200, "CALLBACK\tACTION=DEVISE,CODE=usd,DEVISE=Dollar,COURS=1.5\r");
    QLRUserDevisesUpdateParams params;
    params.genererJournal = 1;
    params.fichierJournal = Spec("Devises.log");
    RunDevisesUpdate(updater, params);
    EXPECT_EQ(params.echec, 0) << Bytes(params.message);
    EXPECT_EQ(Fetches(), 1);
    // rfind with position 0 can only match at the very start, so this tests a prefix. The service
    // is the first to be asked, before the script itself.
    EXPECT_EQ(server.Requests()[0].target.rfind("/index.php?query=devisesUpdateScript&", 0), 0u);
    Devise devise;
    ASSERT_TRUE(Read("USD", devise));
    EXPECT_EQ(devise.taux, 1.5);
    EXPECT_TRUE(std::filesystem::exists(temp / "Devises.log"));

    // The served script now reports 9, so a second fetch would show twice: in the count and in the
    // rate. The cached script reports 1.5 again.
    Serve(200, "CALLBACK\tACTION=DEVISE,CODE=USD,COURS=9\r");
    QLRUserDevisesUpdateParams again;
    RunDevisesUpdate(updater, again);
    EXPECT_EQ(Fetches(), 1) << "the cached script ran";
    ASSERT_TRUE(Read("USD", devise));
    EXPECT_EQ(devise.taux, 1.5);
    // The cached run shows its result as well, so there is one entry for each run.
    EXPECT_EQ(updater.results.size(), 2u);
}

TEST_F(DevisesUpdateServerTest, AFailedRunIsToldWithTheRunnersMessage) {
    UseServerAsHost();
    // The service still names the script; it is the script's own address that answers 500. This
    // failure comes after the address is known, unlike the cases with a reason above.
    Serve(500, "");
    QLRUserDevisesUpdateParams params;
    RunDevisesUpdate(updater, params);
    EXPECT_EQ(params.echec, 1);
    ASSERT_EQ(updater.results.size(), 1u);
    EXPECT_EQ(updater.results[0].echec, 1);
    // In Mac Roman, CA is the no-break space that French sets before an exclamation mark.
    EXPECT_EQ(Bytes(updater.results[0].message), "Une erreur est intervenue\xCA!");
}

}  // namespace
