// The downloaded-operations module of an account of 30,000 operations over a store of 30,000
// lines: opened (candidates rebuilt, store loaded, lines shown, first match found) against its
// floor, the store's bytes merely read; and the walk of the "next match" command over 500 lines.

#include "benchmarks/BenchFloor.h"
#include "benchmarks/BenchTelAccount.h"
#include "framework/foundation/io/CPFileStream.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::uint16_t kOperations = 30000;
constexpr int kStoreLines = 30000;
constexpr int kWalkedLines = 500;

using bench::BenchTel;

// Lines dated in 2024 whose amounts are those of the account's operations.
std::string StoreText(int lines) {
    std::string text;
    char record[128];
    for (int n = 1; n <= lines; ++n) {
        std::snprintf(record, sizeof record, "OPER\t%02d/%02d/24\tPRLV %d\t%d.00\t\t\r", 1 + n % 28, 1 + n % 12, n,
                      -1 - n % 97);
        text += record;
    }
    return text;
}

class BenchAccount : public bench::TelAccount {
public:
    BenchAccount() : TelAccount("qlr-bench-tel-", kOperations) {}
    void WriteStore(int lines) {
        const std::string text = StoreText(lines);
        std::ofstream(FileSpecToPath(Store()), std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    }
};


// The floor: the store's bytes read into memory.
void BM_ReadStoreBytes(benchmark::State& state) {
    BenchAccount account;
    account.WriteStore(kStoreLines);
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        CPFileStream stream = CPFileStream::FromFileSpec(account.Store());
        stream.Open(CPFileStream::kRead);
        std::vector<std::uint8_t> bytes(stream.GetSize());
        stream.ReadData(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        benchmark::DoNotOptimize(bytes.data());
        clock.Stop();
    }
    bench::RecordFloor("store bytes read", state, clock);
}
BENCHMARK(BM_ReadStoreBytes)->Unit(benchmark::kMillisecond);

void BM_OpenModule(benchmark::State& state) {
    BenchAccount account;
    account.WriteStore(kStoreLines);
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        BenchTel module(account.Compte());
        module.Rebuild();
        module.LoadInternetFile(account.Store());
        module.RebuildDisplayedLines();
        std::uint32_t row = 0;
        std::vector<std::uint32_t> selection;
        benchmark::DoNotOptimize(module.FindFirstMatch(1, true, row, selection));
        clock.Stop();
    }
    bench::ReportRatio("store bytes read", state, clock);
    bench::ReportDisplayAim(state);
}
BENCHMARK(BM_OpenModule)->Unit(benchmark::kMillisecond);

// Each step from a line alone goes on to the next line with a match.
void BM_WalkNextMatch(benchmark::State& state) {
    BenchAccount account;
    account.WriteStore(kWalkedLines);
    BenchTel module(account.Compte());
    module.Rebuild();
    module.LoadInternetFile(account.Store());
    module.RebuildDisplayedLines();
    for (auto _ : state) {
        module.SelectLines({});
        for (int step = 0; step < kWalkedLines; ++step) {
            const std::vector<std::uint32_t> lines = module.GetSelectedLines();
            module.SelectLines(lines);
            module.SelectNextMatch(false);
        }
    }
    state.counters["aim_ms"] = 100;
}
BENCHMARK(BM_WalkNextMatch)->Unit(benchmark::kMillisecond);

}  // namespace
