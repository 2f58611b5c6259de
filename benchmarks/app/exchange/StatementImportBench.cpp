// Statements of 30,000 lines imported into an account whose store is empty, each against its floor,
// the same file merely read field by field: a QIF file through the tab stream, and a semicolon
// statement with the balance on every line through the semicolon stream.

#include "app/exchange/bankimport/QLRBankImport.h"
#include "app/exchange/bankimport/formats/StatementLayouts.h"
#include "benchmarks/BenchFloor.h"
#include "benchmarks/BenchTelAccount.h"
#include "framework/foundation/io/CPFileOperations.h"
#include "framework/foundation/io/CPFileStream.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kStatementLines = 30000;

// Four lines a transaction.
std::string QifText(int lines) {
    std::string text = "!Type:Bank\r\n";
    char record[128];
    for (int n = 1; 4 * n < lines; ++n) {
        std::snprintf(record, sizeof record, "D%02d/%02d/2024\r\nT-%d.50\r\nPPRLV %d\r\n^\r\n", 1 + n % 28,
                      1 + n % 12, 1 + n % 97, n);
        text += record;
    }
    return text;
}

// The title row, then one line a row with the account's balance after it.
std::string RunningBalanceText(int lines) {
    std::string text = "Num\xe9ro de compte;Nom rubrique;Nom;Devise;Num\xe9ro extrait;Date;Description;Date valeur;"
                       "Montant;Solde;\r\n";
    char record[160];
    for (int n = 1; n < lines; ++n) {
        std::snprintf(record, sizeof record, "BE12;Courant;DUPONT;EUR;%d;%02d/%02d/2024;PRLV %d;%02d/%02d/2024;-%d,50;%d,00;\r\n",
                      n / 30, 1 + n % 28, 1 + n % 12, n, 1 + n % 28, 1 + n % 12, 1 + n % 97, 100000 - n);
        text += record;
    }
    return text;
}

class StatementBenchAccount : public bench::TelAccount {
public:
    StatementBenchAccount() : TelAccount("qlr-bench-statement-", 0) { InstallStatementLayouts(); }
    CPFileSpec WriteStatement(const std::string& name, const std::string& text) {
        const std::filesystem::path path = FolderPath() / name;
        std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
        return bench::Spec(path);
    }
    // An empty store and no import before.
    void Reset() {
        DeleteFileSpec(Store());
        QLRCompteInternetPrefs prefs;
        Compte().GetInternetStatementPrefs(prefs);
        prefs.importDate = 0;
        Compte().SetInternetStatementPrefs(prefs);
    }
};

// Against the same file's fields read (the floor, run first); `aim` is the ratio it keeps under.
void ImportStatement(benchmark::State& state, const std::string& name, const std::string& text, double aim) {
    StatementBenchAccount account;
    const CPFileSpec statement = account.WriteStatement(name, text);
    bench::IterationClock clock;
    for (auto _ : state) {
        state.PauseTiming();
        account.Reset();
        state.ResumeTiming();
        clock.Start();
        bench::BenchTel module(account.Compte());
        benchmark::DoNotOptimize(ImportBankFile(module, account.Store(), statement, false, false));
        clock.Stop();
        // The lines the store holds after the import.
        state.counters["lines"] = static_cast<double>(module.GetHeldLines().GetCount());
    }
    bench::ReportRatio(name, state, clock);
    state.counters["aim"] = aim;
}

void ReadStatementFields(benchmark::State& state, const std::string& name, const std::string& text, bool tab) {
    StatementBenchAccount account;
    const CPFileSpec statement = account.WriteStatement(name, text);
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        CPFileStream input = CPFileStream::FromFileSpec(statement);
        input.Open(CPFileStream::kRead);
        CPTabCrStream tabs(input, true);
        CPCSVStream separated(input, ';', true);
        CPFormattedStream& fields = tab ? static_cast<CPFormattedStream&>(tabs) : separated;
        Str255 field;
        bool endOfRecord = false;
        std::uint32_t count = 0;
        while (!fields.ReadField(field, endOfRecord))
            ++count;
        benchmark::DoNotOptimize(count);
        clock.Stop();
    }
    bench::RecordFloor(name, state, clock);
}

void BM_ImportQifStatement(benchmark::State& state) {
    ImportStatement(state, "Releve.qif", QifText(kStatementLines), 3);
}
void BM_ReadQifFields(benchmark::State& state) {
    ReadStatementFields(state, "Releve.qif", QifText(kStatementLines), true);
}
void BM_ImportRunningBalanceCsv(benchmark::State& state) {
    ImportStatement(state, "Releve.csv", RunningBalanceText(kStatementLines), 3);
}
void BM_ReadRunningBalanceFields(benchmark::State& state) {
    ReadStatementFields(state, "Releve.csv", RunningBalanceText(kStatementLines), false);
}

}  // namespace

// Each floor before what it measures.
BENCHMARK(BM_ReadQifFields)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportQifStatement)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRunningBalanceFields)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportRunningBalanceCsv)->Unit(benchmark::kMillisecond);
