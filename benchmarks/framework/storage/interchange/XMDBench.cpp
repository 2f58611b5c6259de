// The cost of the tagged-text interchange for a set of 3,000 records of 48 fields: writing its
// block, reading it into an empty set (every record added) and into the set it came from (every
// record updated in place), each within 20 times the same lines written, or read back with their
// tags and values found, plainly.

#include "benchmarks/BenchFloor.h"
#include "benchmarks/BenchXmdLines.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/storage/interchange/CPXMDFile.h"
#include "framework/storage/store/CocoaResourceStorage.h"
#include "tests/framework/storage/describe/DataStructureTesting.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

using testing_describe::FilledWideRecord;
using testing_describe::WideRecord;
using testing_describe::WideStructure;

// Sends one set of wide records out to a memory stream and back, timing each direction against a
// plain pass over the same bytes. Fill makes the records, Export writes them as a block, and
// Import rewinds the stream and reads that block into whichever set it is given. The two floors
// share the bytes of one export and record their times under the two names below, where the later
// benchmarks look them up.
constexpr OSType kType = FourCC("WIDE");
constexpr const char* kWrittenFloor = "lines written";
constexpr const char* kReadFloor = "lines read";
constexpr int kRecords = 3000;

// Declared in order of dependence: the set takes the storage's address and the structure takes the
// set's, and destruction runs the other way.
struct WideSet {
    CocoaResourceStorage storage{false};
    CPResourceSet_T<WideRecord> set{&storage, kType};
    WideStructure structure{&set};
};

// Ids run from 128 to 3127, well within 16 bits, and each record's content follows from its index,
// so every filled set is alike.
void Fill(WideSet& wide) {
    for (int i = 0; i < kRecords; ++i) {
        CPPString name = CPPString::FromCString(("Fiche " + std::to_string(i)).c_str());
        wide.set.Add(static_cast<std::int16_t>(128 + i), name, FilledWideRecord(i));
    }
}

void Export(WideSet& wide, CPHandleStream& stream) {
    std::int16_t level = 1;
    WriteXmdResourceSet(stream, level, kType, wide.structure, kXmdMac, false);
}

// Rewinds first, as the stream is left further on by the export or the previous import. One line
// is read here, before ReadXmdResourceSet takes over from the line after it. A failed read aborts
// the run, so that no time is reported for a partial import.
void Import(WideSet& wide, CPHandleStream& stream) {
    stream.SetPosition(0, CPStream::kFromStart);
    Str255 tag, value;
    bool tagOnly = false, closing = false, atEnd = false;
    ReadXmdLine(stream, kXmdMac, tag, tagOnly, closing, value, atEnd);
    if (!ReadXmdResourceSet(stream, wide.structure, kXmdMac, atEnd))
        std::abort();
}

// The floors: the exported lines written, and read back, plainly.
std::string& ExportedBytes() {
    // Built once, on first use, then shared by both floors.
    static std::string bytes = [] {
        WideSet wide;
        Fill(wide);
        CPHandleStream stream(true, true);
        Export(wide, stream);
        return bench::BytesOf(stream);
    }();
    return bytes;
}

void BM_PlainWritesOfTheSameLines(benchmark::State& state) {
    bench::MeasurePlainWrites(state, ExportedBytes(), kWrittenFloor);
}
BENCHMARK(BM_PlainWritesOfTheSameLines)->Unit(benchmark::kMillisecond);

void BM_PlainReadingOfTheSameLines(benchmark::State& state) {
    bench::MeasurePlainReading(state, ExportedBytes(), kReadFloor);
}
BENCHMARK(BM_PlainReadingOfTheSameLines)->Unit(benchmark::kMillisecond);

void BM_ExportSet(benchmark::State& state) {
    WideSet wide;
    Fill(wide);
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        CPHandleStream stream(true, true);
        Export(wide, stream);
        benchmark::DoNotOptimize(stream.GetSize());
        clock.Stop();
    }
    bench::ReportRatio(kWrittenFloor, state, clock, 20);
}
BENCHMARK(BM_ExportSet)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportIntoEmptySet(benchmark::State& state) {
    WideSet source;
    Fill(source);
    CPHandleStream stream(true, true);
    Export(source, stream);
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        // Made inside the timed span but destroyed after clock.Stop(), at the end of the loop's
        // body, so freeing 3,000 records is not counted.
        WideSet copy;
        Import(copy, stream);
        benchmark::DoNotOptimize(copy.set.CountResources());
        clock.Stop();
    }
    bench::ReportRatio(kReadFloor, state, clock, 20);
}
BENCHMARK(BM_ImportIntoEmptySet)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportOverTheSameSet(benchmark::State& state) {
    WideSet wide;
    Fill(wide);
    CPHandleStream stream(true, true);
    Export(wide, stream);
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        // The block came from this very set, so its records match those already there and every
        // iteration does the same work.
        Import(wide, stream);
        benchmark::DoNotOptimize(wide.set.CountResources());
        clock.Stop();
    }
    bench::ReportRatio(kReadFloor, state, clock, 20);
}
BENCHMARK(BM_ImportOverTheSameSet)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
