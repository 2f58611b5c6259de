// Writing 100,000 accounting lines in formats 18, 2 and 13 and reading format 2 back, beside the
// same bytes written and read with plain stream calls: what the layouts cost over the stream.

#include "app/exchange/accounting/ComptaEcrituresReader.h"
#include "app/exchange/accounting/ComptaEcrituresWriter.h"
#include "benchmarks/BenchFloor.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "model/records/AccountingRecords.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Compares the accounting writers and reader with bare stream calls, all on streams held in
// memory. One function makes the lines and another turns them into the bytes of a chosen format;
// the benchmarks combine the two. The floor moves the bytes of format 2 in fixed pieces, and it is
// registered first because the three writing runs and the reading run are all reported as ratios
// to it.
constexpr int kLines = 100000;
constexpr const char* kPlainStreamFloor = "plain stream of the PC export";

std::vector<CPComptaEcriture> BenchLines() {
    std::vector<CPComptaEcriture> lines(kLines);
    for (int i = 0; i < kLines; ++i) {
        CPComptaEcriture& line = lines[static_cast<std::size_t>(i)];
        line.mouvement = static_cast<std::uint32_t>(2 * i);
        line.date = MakeCPDate(1 + i % 28, 1 + i % 12, 2024);
        CPPString::FromCString("AC").CopyTo(line.journal);
        line.compte = CPComptaCompte(CPPString::FromCString("601000"), CPPString::FromCString("Achats"));
        CPPString::FromCString("Fournitures de bureau").CopyTo(line.libelle);
        CPPString::FromCString("F12").CopyTo(line.piece);
        CPPString::FromCString("EUR").CopyTo(line.devise);
        (i % 2 == 0 ? line.debit : line.credit) = 10 + i % 1000;
    }
    return lines;
}

std::string WriteLines(std::uint8_t format, const std::vector<CPComptaEcriture>& lines) {
    QLRExportComptableInfos settings;
    settings.formatEcritures = format;
    CPHandleStream stream(true, true);
    WriteEcrituresHeader(settings, stream, nullptr);
    for (const CPComptaEcriture& line : lines)
        WriteEcriture(line, settings, stream, nullptr);
    std::string bytes(stream.GetSize(), '\0');
    // Writing leaves the position at the end, so the stream is taken back to its start before its
    // bytes are copied into the string.
    stream.SetPosition(0, CPStream::kFromStart);
    stream.ReadData(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    return bytes;
}


// The same bytes through plain writes and reads of whole records.
void BM_PlainStreamSameBytes(benchmark::State& state) {
    const std::string bytes = WriteLines(2, BenchLines());
    // The writes below take 140 bytes each, the last one too, so the length of the export has to
    // be a multiple of 140.
    constexpr std::uint32_t kRecord = 140;
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        CPHandleStream stream(true, true);
        for (std::size_t at = 0; at < bytes.size(); at += kRecord)
            stream.WriteData(bytes.data() + at, kRecord);
        stream.SetPosition(0, CPStream::kFromStart);
        char record[kRecord];
        int count = 0;
        // A read that returns fewer than 140 bytes marks the end of the stream and is not counted.
        while (stream.ReadData(record, kRecord) == kRecord)
            ++count;
        benchmark::DoNotOptimize(count);
        clock.Stop();
    }
    bench::RecordFloor(kPlainStreamFloor, state, clock);
}
BENCHMARK(BM_PlainStreamSameBytes)->Unit(benchmark::kMillisecond);

void BM_WriteFormat(benchmark::State& state) {
    const std::vector<CPComptaEcriture> lines = BenchLines();
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        // The format is the benchmark's argument. The time covers the header, the lines and the
        // copying of the finished bytes into a string, but not the making of the lines.
        benchmark::DoNotOptimize(WriteLines(static_cast<std::uint8_t>(state.range(0)), lines));
        clock.Stop();
    }
    bench::ReportRatio(kPlainStreamFloor, state, clock, 20);
}
// The library runs the function once for each argument: formats 18, 2 and 13, in that order.
BENCHMARK(BM_WriteFormat)->Arg(18)->Arg(2)->Arg(13)->Unit(benchmark::kMillisecond);

void BM_ReadPCExport(benchmark::State& state) {
    const std::string bytes = WriteLines(2, BenchLines());
    QLRImportComptableInfos settings;
    settings.formatEcritures = 2;
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        CPHandleStream stream(true, true);
        // Filling the stream is timed as well, as it is in the floor, though here in a single
        // write.
        stream.WriteData(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        stream.SetPosition(0, CPStream::kFromStart);
        int count = 0;
        CPComptaEcriture line;
        // The same line object is filled again by each call, and the loop ends when the reader has
        // no further entry to return.
        while (ReadEcriture(settings, stream, line))
            ++count;
        benchmark::DoNotOptimize(count);
        clock.Stop();
    }
    bench::ReportRatio(kPlainStreamFloor, state, clock);
    state.counters["aim"] = 20;
}
BENCHMARK(BM_ReadPCExport)->Unit(benchmark::kMillisecond);

}  // namespace
