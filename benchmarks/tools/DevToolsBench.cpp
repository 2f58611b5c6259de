// The speed test's pass over an account of 30,000 operations, beside its floor: reading the
// account file's bytes.

#include "benchmarks/BenchAccountFile.h"
#include "benchmarks/BenchFloor.h"
#include "benchmarks/BenchFolder.h"
#include "documents/account/QLR3Compte.h"
#include "platform/resources/ResourceFile.h"
#include "tools/devtools/DevRoutines.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace {

// Writes one account file of generated operations into a bench folder, then times two passes over
// it under the same key: a plain read of its bytes as the floor, and SpeedTest on the opened
// account. The account is a function-local static, so both benchmarks share one file. The folder
// member stands before the file because the file's path is built from it.
struct SpeedAccount {
    SpeedAccount() : folder("qlr-bench-speed-"), file(folder.path / "Vitesse.cpt") {
        const std::vector<std::uint8_t> data = bench::AccountDataPart(30000);
        // The temporary stream closes at the end of this statement, so the data is written out
        // before the resource file is made beside it.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        platform::ResourceFile::Create(file.string() + ".rsrc");
    }
    bench::Folder folder;
    std::filesystem::path file;
};

SpeedAccount& Account() {
    static SpeedAccount account;
    return account;
}

void BM_ReadAccountBytes(benchmark::State& state) {
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        std::ifstream in(Account().file, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        benchmark::DoNotOptimize(bytes.data());
        clock.Stop();
    }
    bench::RecordFloor("speed-test", state, clock);
}
BENCHMARK(BM_ReadAccountBytes)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SpeedTestPass(benchmark::State& state) {
    auto compte = std::make_unique<QLR3Compte>(nullptr, nullptr, bench::Spec(Account().file));
    // Opened before the clock starts, as an existing file without a group link. The last false
    // keeps saved totals from serving, so the opening repairs the operations and recomputes all
    // totals, outside the measure.
    compte->Open(false, true, false);
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        // Without a user the alert shows nothing.
        SpeedTest(*compte);
        clock.Stop();
    }
    bench::ReportRatio("speed-test", state, clock, 10);
}
BENCHMARK(BM_SpeedTestPass)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
