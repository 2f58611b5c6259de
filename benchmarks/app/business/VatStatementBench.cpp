// The group's VAT statement computed over four professional accounts holding 100,000 reconciled
// VAT-coded operations in all, beside a plain sum of the same operations' amounts into twelve
// monthly buckets.

#include "app/business/vat/QLRUserTVA.h"
#include "app/shell/QLRContainer.h"
#include "benchmarks/BenchAccountFile.h"
#include "benchmarks/BenchFloor.h"
#include "benchmarks/BenchFolder.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "platform/resources/ResourceFile.h"
#include "platform/settings/PreferenceStore.h"

#include <benchmark/benchmark.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Times the rebuilding of a VAT statement against a plain loop over the same accounts. The shared
// group writes four identical account files, adds them to a new group, files each in the VAT
// module and gives each the rate its operations refer to. The floor walks the open accounts one by
// one, while the statement module is handed the whole group. Both report under this name, the
// floor first.
constexpr const char* kVatFloor = "operations summed by month";
constexpr int kComptes = 4;
constexpr std::uint16_t kOperationsPerCompte = 25000;
// The sales rate's id in every account.
constexpr std::uint16_t kVentes = 1;

// Lets the module run without a window: it inherits the constructors and answers that there is no
// currency menu control.
class StatementModule : public QLRUserTVA {
public:
    using QLRUserTVA::QLRUserTVA;
    CPControl* GetDeviseMenuControl() override { return nullptr; }
};

class VatGroup {
public:
    VatGroup() : mFolder("qlr-bench-vat-") {
        platform::SetPreferencesFileOverride((mFolder.path / "prefs.ini").string());
        // The last argument is the rate id given to the operations; the same id is used below when
        // the rate is added to each account. The bytes are generated once and written to all four
        // files.
        const std::vector<std::uint8_t> data = bench::AccountDataPart(kOperationsPerCompte, 0, 0, 0, kVentes);
        std::vector<std::filesystem::path> files;
        for (int n = 1; n <= kComptes; ++n) {
            const std::filesystem::path file = mFolder.path / ("Pro " + std::to_string(n) + ".cpt");
            bench::WriteAccountFile(file, data);
            files.push_back(file);
        }
        app.Init();
        app.OpenGroup(bench::Spec(mFolder.path / "Societe.soc"), true);
        group = app.GetUserPreferences()->GetGroupDocument();
        for (const std::filesystem::path& file : files)
            group->AddCompte(bench::Spec(file), 0);
        TauxTVA rate;
        rate.affectation = 1;
        rate.typeOfTaux = 1;
        rate.taux = 20.0;
        // A Pascal string of 10 characters, the closing space included; the first byte has to
        // match that count.
        Str255 name = {10, 'V', 'e', 'n', 't', 'e', 's', ' ', '2', '0', ' '};
        // Account positions start at 1. Each account is put in the module before it is opened, and
        // one that does not open is left out of the list the floor reads.
        for (std::int32_t position = 1; position <= group->CountComptes(); ++position) {
            group->SetCompteInModule(position, QLRUserTVA::kModuleNumber, true);
            QLRCompte* compte = group->OpenCompte(position, false);
            if (compte == nullptr)
                continue;
            // An account may have no set of rates, and a rate already stored under this id is
            // kept.
            if (CPResourceSet* rates = compte->GetTauxTVASet(); rates != nullptr && !rates->Exists(kVentes))
                rates->Add(kVentes, name, &rate, sizeof rate);
            comptes.push_back(compte);
        }
    }
    ~VatGroup() {
        app.CloseGroup();
        platform::SetPreferencesFileOverride("");
    }
    VatGroup(const VatGroup&) = delete;
    VatGroup& operator=(const VatGroup&) = delete;

    QLRCocoaApplication app;
    QLRUserPreferences* group = nullptr;
    // Pointers obtained from the group and not deleted here. Null ones are never added, so the
    // floor can use them unchecked.
    std::vector<QLRCompte*> comptes;

private:
    bench::Folder mFolder;
};

VatGroup& Group() {
    static VatGroup group;
    return group;
}

void BM_SummingTheOperationsByMonth(benchmark::State& state) {
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        // Fresh sums for each pass, filled from all the accounts together. The index is the month
        // less one: March gives (3 + 11) % 12 = 2, and the modulo keeps it between 0 and 11.
        std::array<double, 12> months{};
        for (QLRCompte* compte : Group().comptes) {
            Operation operation;
            std::uint32_t position = 0;
            for (bool more = compte->FirstOperation(operation, position); more;
                 more = compte->NextOperation(operation, position))
                months[(GetCPDateMonth(operation.date) + 11) % 12] += operation.montant;
        }
        benchmark::DoNotOptimize(months);
        clock.Stop();
    }
    bench::RecordFloor(kVatFloor, state, clock);
}
BENCHMARK(BM_SummingTheOperationsByMonth)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ComputingTheVATStatement(benchmark::State& state) {
    // One module serves all the passes; each pass begins a new rebuild before running it, so the
    // count of items belongs to that rebuild.
    StatementModule module(*Group().group);
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        module.BeginRebuild();
        module.Rebuild();
        benchmark::DoNotOptimize(module.CountItems());
        clock.Stop();
    }
    bench::ReportRatio(kVatFloor, state, clock, 10);
}
BENCHMARK(BM_ComputingTheVATStatement)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
