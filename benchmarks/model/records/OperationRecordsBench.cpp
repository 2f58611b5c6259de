// Converting operations to and from the stored form is on the road of every list that is read.

#include "benchmarks/BenchFloor.h"
#include "model/records/OperationRecords.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kRecords = 100000;

std::vector<Operation> FilledOperations() {
    std::vector<Operation> operations(kRecords);
    for (int i = 0; i < kRecords; ++i) {
        Operation& op = operations[static_cast<std::size_t>(i)];
        op.montant = -12.5 * i;
        const char label[] = "Loyer \x8E" "t\x8E";
        op.libelle[0] = static_cast<unsigned char>(sizeof label - 1);
        std::memcpy(op.libelle + 1, label, sizeof label - 1);
    }
    return operations;
}

void ConvertAll(benchmark::State& state, const CPDataEncoding& encoding) {
    std::vector<Operation> operations = FilledOperations();
    for (auto _ : state) {
        for (Operation& op : operations)
            Operation::ConvertToStorage(op, encoding);
        for (Operation& op : operations)
            Operation::ConvertFromStorage(op, encoding);
        benchmark::DoNotOptimize(operations.data());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    // Every list read goes through it: it keeps within a display's time.
    bench::ReportDisplayAim(state);
}

void BM_OperationsThroughResourceFiles(benchmark::State& state) {
    ConvertAll(state, CPDataEncoding::BigEndian());
}
BENCHMARK(BM_OperationsThroughResourceFiles)->Unit(benchmark::kMillisecond);

void BM_OperationsThroughWindowsForm(benchmark::State& state) {
    ConvertAll(state, CPDataEncoding::Windows());
}
BENCHMARK(BM_OperationsThroughWindowsForm)->Unit(benchmark::kMillisecond);

}  // namespace
