#pragma once
// The floors of the tagged-text interchange over the bytes a writer made: the same lines written
// one by one into memory, and read back one by one with each line's tag and value found and kept
// in a record's text fields, as the least any reader of the file must do.

#include "benchmarks/BenchFloor.h"
#include "framework/foundation/io/CPMemoryStream.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace bench {

inline std::string BytesOf(CPHandleStream& stream) {
    std::string bytes(stream.GetSize(), '\0');
    stream.SetPosition(0, CPStream::kFromStart);
    std::uint32_t length = static_cast<std::uint32_t>(bytes.size());
    stream.Read(bytes.data(), length);
    return bytes;
}

template <typename Line>
void EachLine(std::string_view bytes, Line line) {
    // Lines end in a return, a line feed or both, as the file's platform writes them.
    while (!bytes.empty()) {
        const std::size_t end = std::min(bytes.find_first_of("\r\n"), bytes.size());
        line(bytes.substr(0, end));
        bytes.remove_prefix(end);
        bytes.remove_prefix(std::min(bytes.find_first_not_of("\r\n"), bytes.size()));
    }
}

inline std::size_t WriteLinesPlainly(std::string_view bytes) {
    std::string out;
    EachLine(bytes, [&](std::string_view line) {
        out.append(line);
        out.push_back('\n');
    });
    return out.size();
}

inline std::size_t ReadLinesPlainly(std::string_view bytes) {
    unsigned char tag[256];
    unsigned char value[256];
    std::size_t values = 0;
    EachLine(bytes, [&](std::string_view line) {
        line.remove_prefix(std::min(line.find_first_not_of('\t'), line.size()));
        const std::size_t gt = line.find('>');
        if (line.empty() || line[0] != '<' || gt == std::string_view::npos)
            return;
        const std::string_view name = line.substr(1, std::min<std::size_t>(gt - 1, 255));
        tag[0] = static_cast<unsigned char>(name.size());
        std::memcpy(tag + 1, name.data(), name.size());
        std::string_view rest = line.substr(gt + 1);
        rest = rest.substr(0, std::min({rest.rfind("</"), rest.size(), std::size_t{255}}));
        value[0] = static_cast<unsigned char>(rest.size());
        std::memcpy(value + 1, rest.data(), rest.size());
        benchmark::DoNotOptimize(tag);
        benchmark::DoNotOptimize(value);
        values += !rest.empty();
    });
    return values;
}

// The floors' measures, each recorded under its floor's name.
inline void MeasurePlainWrites(benchmark::State& state, std::string_view bytes, const std::string& floor) {
    IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        benchmark::DoNotOptimize(WriteLinesPlainly(bytes));
        clock.Stop();
    }
    RecordFloor(floor, state, clock);
}

inline void MeasurePlainReading(benchmark::State& state, std::string_view bytes, const std::string& floor) {
    IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        benchmark::DoNotOptimize(ReadLinesPlainly(bytes));
        clock.Stop();
    }
    RecordFloor(floor, state, clock);
}

}  // namespace bench
