// The cost of the tagged-text interchange for a set of 3,000 records of 48 fields: writing its
// block, reading it into an empty set (every record added) and into the set it came from (every
// record updated in place).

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

constexpr OSType kType = FourCC("WIDE");
constexpr int kRecords = 3000;

struct WideSet {
    CocoaResourceStorage storage{false};
    CPResourceSet_T<WideRecord> set{&storage, kType};
    WideStructure structure{&set};
};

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

void Import(WideSet& wide, CPHandleStream& stream) {
    stream.SetPosition(0, CPStream::kFromStart);
    Str255 tag, value;
    bool tagOnly = false, closing = false, atEnd = false;
    ReadXmdLine(stream, kXmdMac, tag, tagOnly, closing, value, atEnd);
    if (!ReadXmdResourceSet(stream, wide.structure, kXmdMac, atEnd))
        std::abort();
}

void BM_ExportSet(benchmark::State& state) {
    WideSet wide;
    Fill(wide);
    for (auto _ : state) {
        CPHandleStream stream(true, true);
        Export(wide, stream);
        benchmark::DoNotOptimize(stream.GetSize());
    }
}
BENCHMARK(BM_ExportSet)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportIntoEmptySet(benchmark::State& state) {
    WideSet source;
    Fill(source);
    CPHandleStream stream(true, true);
    Export(source, stream);
    for (auto _ : state) {
        WideSet copy;
        Import(copy, stream);
        benchmark::DoNotOptimize(copy.set.CountResources());
    }
}
BENCHMARK(BM_ImportIntoEmptySet)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportOverTheSameSet(benchmark::State& state) {
    WideSet wide;
    Fill(wide);
    CPHandleStream stream(true, true);
    Export(wide, stream);
    for (auto _ : state) {
        Import(wide, stream);
        benchmark::DoNotOptimize(wide.set.CountResources());
    }
}
BENCHMARK(BM_ImportOverTheSameSet)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
