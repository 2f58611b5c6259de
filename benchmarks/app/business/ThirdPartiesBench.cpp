// The third parties over large groups: the clients' balances table (300 clients, 24 months, the
// same months one and two years back) over three accounts of 100,000 operations in all, and the
// account statement of one client whose account holds 30,000 operations; each beside a plain read
// of the same operations.

#include "app/business/thirdparties/QLRCompteTiersReport.h"
#include "app/business/thirdparties/QLRUserTiers.h"
#include "app/shell/QLRContainer.h"
#include "benchmarks/BenchAccountFile.h"
#include "benchmarks/BenchFloor.h"
#include "benchmarks/BenchFolder.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "platform/resources/ResourceFile.h"
#include "platform/settings/PreferenceStore.h"
#include "platform/time/Timer.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kTableFloor = "group operations read";
constexpr const char* kStatementFloor = "statement operations read";
constexpr std::uint16_t kClients = 300;
constexpr std::uint16_t kPerCompte[] = {34000, 33000, 33000};
constexpr std::uint16_t kStatementOperations = 30000;

// A group of accounts whose operations name the clients 1 to `clients` in turn, each account and
// the group holding those clients.
class TiersGroup {
public:
    TiersGroup(const char* prefix, const std::vector<std::uint16_t>& operations, std::uint16_t clients)
        : mFolder(prefix) {
        platform::SetPreferencesFileOverride((mFolder.path / "prefs.ini").string());
        std::vector<std::filesystem::path> files;
        for (std::size_t n = 0; n < operations.size(); ++n) {
            const std::vector<std::uint8_t> data = bench::AccountDataPart(operations[n], 1, 0, 0, 0, clients);
            const std::filesystem::path file = mFolder.path / ("Compte " + std::to_string(n + 1) + ".cpt");
            bench::WriteAccountFile(file, data);
            files.push_back(file);
        }
        app.Init();
        app.OpenGroup(bench::Spec(mFolder.path / "Societe.soc"), true);
        group = app.GetUserPreferences()->GetGroupDocument();
        for (const std::filesystem::path& file : files)
            group->AddCompte(bench::Spec(file), 0);
        UserTiers client;
        client.type = 1;
        // The group's clients before any account opens; then each account's own list holds the
        // same clients under the ids its operations name, and nothing else.
        KeepClients(group->GetTiersSet(), 0);
        AddClients(group->GetTiersSet(), client, clients);
        for (std::int32_t position = 1; position <= group->CountComptes(); ++position) {
            group->SetCompteInModule(position, QLRUserTiers::kModuleNumber, true);
            group->SetCompteInModule(position, 12, true);
            if (QLRCompte* compte = group->OpenCompte(position, false)) {
                KeepClients(compte->GetTiersSet(), 0);
                AddClients(compte->GetTiersSet(), client, clients);
                comptes.push_back(compte);
            }
        }
    }
    ~TiersGroup() {
        app.CloseGroup();
        platform::SetPreferencesFileOverride("");
    }
    TiersGroup(const TiersGroup&) = delete;
    TiersGroup& operator=(const TiersGroup&) = delete;

    // "Client 1" to "Client n", clients, under the ids 1 to n (a record already there takes them).
    static void AddClients(CPResourceSet* set, const UserTiers& record, std::uint16_t clients) {
        for (std::uint16_t id = 1; set != nullptr && id <= clients; ++id) {
            CPPString name = CPPString::FromCString(("Client " + std::to_string(id)).c_str());
            const auto at = static_cast<std::int16_t>(id);
            if (!set->Exists(at)) {
                set->Add(at, name.GetPtr(), &record, sizeof record);
                continue;
            }
            set->SetName(at, name.GetPtr());
            set->Set(at, &record, sizeof record);
        }
    }

    // The records of ids outside 1 to `clients` go.
    static void KeepClients(CPResourceSet* set, std::uint16_t clients) {
        std::vector<std::int16_t> others;
        for (std::int32_t n = 1; set != nullptr && n <= set->CountResources(); ++n)
            if (const std::int16_t id = set->GetIDAt(n, false); id < 1 || id > clients)
                others.push_back(id);
        for (const std::int16_t id : others)
            set->RemoveResource(id, set->IndexOf(id));
    }

    // Every operation of the accounts read, its amount summed under its third party.
    double ReadAll() const {
        std::vector<double> sums(kClients + 1, 0.0);
        for (QLRCompte* compte : comptes) {
            Operation operation;
            std::uint32_t position = 0;
            for (bool more = compte->FirstOperation(operation, position); more;
                 more = compte->NextOperation(operation, position))
                sums[operation.tiers % (kClients + 1)] += operation.montant;
        }
        return sums[1];
    }

    QLRCocoaApplication app;
    QLRUserPreferences* group = nullptr;
    std::vector<QLRCompte*> comptes;

private:
    bench::Folder mFolder;
};

TiersGroup& ClientsGroup() {
    static TiersGroup group("qlr-bench-tiers-", {kPerCompte[0], kPerCompte[1], kPerCompte[2]}, kClients);
    return group;
}

void BM_ReadingTheGroupsOperations(benchmark::State& state) {
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        benchmark::DoNotOptimize(ClientsGroup().ReadAll());
        clock.Stop();
    }
    bench::RecordFloor(kTableFloor, state, clock);
}
BENCHMARK(BM_ReadingTheGroupsOperations)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TheClientsTableInModeFive(benchmark::State& state) {
    QLRUserTiersPrefs prefs;
    ClientsGroup().group->GetTiersPrefs(prefs);
    prefs.displayMode = 5;
    prefs.period.begin = bench::kFirstDate;
    prefs.period.end = bench::kFirstDate + 729 * bench::kDay;
    ClientsGroup().group->SetTiersPrefs(prefs);
    QLRUserClients clients(*ClientsGroup().group, false);
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        clients.GetTable().RecomputeAndBroadcast();
        clock.Stop();
    }
    bench::ReportRatio(kTableFloor, state, clock);
    bench::ReportAim(state, 2.0);
}
BENCHMARK(BM_TheClientsTableInModeFive)->Unit(benchmark::kMillisecond)->Iterations(5);

TiersGroup& StatementGroup() {
    static TiersGroup group("qlr-bench-extrait-", {kStatementOperations}, 1);
    return group;
}

void BM_ReadingTheStatementsOperations(benchmark::State& state) {
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        benchmark::DoNotOptimize(StatementGroup().ReadAll());
        clock.Stop();
    }
    bench::RecordFloor(kStatementFloor, state, clock);
}
BENCHMARK(BM_ReadingTheStatementsOperations)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TheStatementOfOneClient(benchmark::State& state) {
    // The statement's font is looked up among the application's.
    platform::EnsureApplication();
    QLRCompteClientReport report(*StatementGroup().group, 1, nullptr);
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        std::uint16_t across = 0;
        std::uint16_t down = 0;
        bool acrossFirst = false;
        report.GetPageRange(Rect{0, 0, 800, 560}, across, down, acrossFirst);
        benchmark::DoNotOptimize(down);
        clock.Stop();
        state.counters["lines"] = static_cast<double>(report.GetLines().GetCount());
    }
    bench::ReportRatio(kStatementFloor, state, clock);
    bench::ReportAim(state, 10.0);
}
BENCHMARK(BM_TheStatementOfOneClient)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
