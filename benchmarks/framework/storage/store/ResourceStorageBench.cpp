// The cost of writing records through to a document's resource part, beside an SQLite autocommit
// insert of the same bytes (the floor): both wait until the change is on disk.

#include "benchmarks/BenchFloor.h"
#include "framework/foundation/io/CMacFileStream.h"
#include "framework/storage/store/MacResourceStorage.h"
#include "benchmarks/BenchFolder.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

// Times opening a resource part and adding or rewriting records in it. MakeDocument builds the
// file that each resource benchmark starts from, in a Folder of that benchmark's own, and hands
// back its path with no stream left open on it. The SQLite benchmark stores its time under
// "durable-insert", and both write-through benchmarks name that key for their ratio, so it has to
// be registered ahead of them. An IterationClock brackets only the steps to be compared, apart
// from the library's own timing.
constexpr OSType kOPER = FourCC("OPER");
// Record ids run from 128 to 128 + 4999 = 5127, well inside the signed 16-bit id.
constexpr int kResources = 5000;
const std::vector<std::uint8_t> kRecord(180, 0x5A);  // about an operation's size

using bench::Folder;
using bench::Spec;

// A document whose resource part holds kResources records.
std::filesystem::path MakeDocument(const Folder& folder) {
    // The data file and its ".rsrc" companion both go first, so Create never meets records left
    // from an earlier build at this path.
    const auto path = folder.path / "Bench.cpt";
    std::filesystem::remove(path);
    std::filesystem::remove(path.string() + ".rsrc");
    CMacFileStream stream(Spec(path));
    stream.Create(FourCC("QlrG"), FourCC("CPT3"), false, true);
    stream.OpenResourcePart(CPFileStream::kReadWrite);
    MacResourceStorage storage(stream.GetResourceRefNum());
    const TypeRef type = storage.RegisterType(kOPER);
    for (int i = 0; i < kResources; ++i)
        storage.AddResource(type, static_cast<std::int16_t>(128 + i), CPDataEncoding::BigEndian(), nullptr,
                            kRecord.data(), static_cast<std::uint32_t>(kRecord.size()), nullptr);
    return path;
}

void BM_OpenResourcePart(benchmark::State& state) {
    Folder folder;
    const auto path = MakeDocument(folder);
    for (auto _ : state) {
        // The stream lives for one iteration, so its construction and destruction are timed along
        // with the open.
        CMacFileStream stream(Spec(path));
        benchmark::DoNotOptimize(stream.OpenResourcePart(CPFileStream::kReadWrite));
    }
    // Opening a document is part of an action on screen.
    bench::ReportActionAim(state);
}
BENCHMARK(BM_OpenResourcePart)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_SqliteAutocommitInsert(benchmark::State& state) {
    Folder folder;
    sqlite3* db = nullptr;
    sqlite3_open((folder.path / "bench.sqlite").c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE records (type INTEGER, id INTEGER, data BLOB, PRIMARY KEY (type, id))", nullptr,
                 nullptr, nullptr);
    // Set before the first timed insert. With no BEGIN anywhere, each sqlite3_step is its own
    // transaction, and FULL makes its commit wait for the sync.
    sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO records VALUES (?, ?, ?)", -1, &insert, nullptr);
    int id = 0;
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        sqlite3_bind_int(insert, 1, static_cast<int>(kOPER));
        // Ids count 1, 2, 3 and so on because (type, id) is the primary key: a repeated pair would
        // be refused and the step would time a failure instead of an insert.
        sqlite3_bind_int(insert, 2, ++id);
        // SQLITE_STATIC makes SQLite use the bytes in place without a copy, which holds because
        // kRecord outlives the statement.
        sqlite3_bind_blob(insert, 3, kRecord.data(), static_cast<int>(kRecord.size()), SQLITE_STATIC);
        sqlite3_step(insert);
        // A statement that has been stepped must be reset before it can be bound again in the next
        // iteration.
        sqlite3_reset(insert);
        clock.Stop();
    }
    // The statement goes before the connection: sqlite3_close refuses to close while a prepared
    // statement remains.
    sqlite3_finalize(insert);
    sqlite3_close(db);
    bench::RecordFloor("durable-insert", state, clock);
}
BENCHMARK(BM_SqliteAutocommitInsert)->Unit(benchmark::kMicrosecond)->Iterations(1000);

void BM_WriteThroughAdd(benchmark::State& state) {
    Folder folder;
    const auto path = MakeDocument(folder);
    CMacFileStream stream(Spec(path));
    stream.OpenResourcePart(CPFileStream::kReadWrite);
    MacResourceStorage storage(stream.GetResourceRefNum());
    const TypeRef type = storage.RegisterType(kOPER);
    // The classic map holds about 5,400 references: each added record leaves again, untimed, so
    // that every add meets a part of 5,000.
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        // The search for a free id is timed as part of the add.
        const std::int16_t id = storage.GetUniqueID(type);
        storage.AddResource(type, id, CPDataEncoding::BigEndian(), nullptr, kRecord.data(),
                            static_cast<std::uint32_t>(kRecord.size()), nullptr);
        clock.Stop();
        // The clock has already stopped; this pause keeps the removal out of the library's own
        // figure too.
        state.PauseTiming();
        storage.RemoveResource(type, id);
        state.ResumeTiming();
    }
    bench::ReportRatio("durable-insert", state, clock);
    bench::ReportAim(state, 3);
}
BENCHMARK(BM_WriteThroughAdd)->Unit(benchmark::kMicrosecond)->Iterations(1000);

void BM_WriteThroughRewrite(benchmark::State& state) {
    Folder folder;
    const auto path = MakeDocument(folder);
    CMacFileStream stream(Spec(path));
    stream.OpenResourcePart(CPFileStream::kReadWrite);
    MacResourceStorage storage(stream.GetResourceRefNum());
    const TypeRef type = storage.RegisterType(kOPER);
    int i = 0;
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        // The ids go round the document: i = 0 writes 128, i = 4999 writes 5127 and i = 5000
        // writes 128 again, so 10,000 iterations rewrite each record twice. The new bytes have the
        // stored length and no record is added, so nothing has to be undone between iterations.
        storage.WriteResource(type, static_cast<std::int16_t>(128 + i % kResources), CPDataEncoding::BigEndian(),
                              kRecord.data(), static_cast<std::uint32_t>(kRecord.size()));
        ++i;
        clock.Stop();
    }
    bench::ReportRatio("durable-insert", state, clock);
    bench::ReportAim(state, 3);
}
BENCHMARK(BM_WriteThroughRewrite)->Unit(benchmark::kMicrosecond)->Iterations(10000);


}  // namespace
