// The lookup of a built-in text is meant to be a pure, allocation-free selection: each beside the
// same texts taken from a plain array built beforehand (its floor), with the same two parameters
// put in by plain string replacement.

#include "benchmarks/BenchFloor.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/StringLists.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// Compares built-in text lookup with plain C++ in two pairs, keyed "texts" and "parameters". The
// first pair steps through text 3 of lists 257 to 665, once from an array and once through
// GetListString. The second takes one text, list 367 item 3, and puts in the values 2 and 5, with
// std::string for the floor and CPPString with ReplaceParam for the measured side.
constexpr std::int32_t kFirstList = 257;
constexpr std::int32_t kLastList = 665;
// Lookups and replacements are a few dozen nanoseconds: each timed measure holds many of them.
constexpr int kPerMeasure = 1000;

// A bare array cannot be the element type of a vector, so the Pascal string is wrapped in a
// struct.
struct PascalText {
    Str255 bytes;
};

const std::vector<PascalText>& PlainTexts() {
    static const std::vector<PascalText> texts = [] {
        // 665 - 257 + 1 gives 409 entries; list 257 sits at index 0 and list 665 at index 408.
        std::vector<PascalText> all(kLastList - kFirstList + 1);
        for (std::int32_t list = kFirstList; list <= kLastList; ++list)
            GetListString(list, 3, all[static_cast<std::size_t>(list - kFirstList)].bytes);
        return all;
    }();
    return texts;
}

void BM_PlainArrayOfTheSameTexts(benchmark::State& state) {
    // Fetched before the loop, so that filling the array on the first call stays out of the
    // timing.
    const std::vector<PascalText>& texts = PlainTexts();
    Str255 text;
    std::int32_t list = kFirstList;
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        for (int n = 0; n < kPerMeasure; ++n) {
            const unsigned char* found = texts[static_cast<std::size_t>(list - kFirstList)].bytes;
            // Copies the length byte as well as the characters: a text of 4 characters takes 5
            // bytes, and the longest possible, 255, fills the 256 bytes of a Str255 exactly.
            std::memcpy(text, found, found[0] + 1u);
            benchmark::DoNotOptimize(text);
            // The position carries over from one measure to the next. 1,000 lookups make two
            // passes over the 409 lists and 182 more, so the first measure ends on list 438 and
            // the second starts at 439.
            list = list == kLastList ? kFirstList : list + 1;
        }
        clock.Stop();
    }
    bench::RecordFloor("texts", state, clock);
}
BENCHMARK(BM_PlainArrayOfTheSameTexts);

void BM_GetListString(benchmark::State& state) {
    Str255 text;
    std::int32_t list = kFirstList;
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        for (int n = 0; n < kPerMeasure; ++n) {
            GetListString(list, 3, text);
            benchmark::DoNotOptimize(text);
            list = list == kLastList ? kFirstList : list + 1;
        }
        clock.Stop();
    }
    bench::ReportRatio("texts", state, clock, 10);
}
BENCHMARK(BM_GetListString);

void BM_PlainStringWithTwoParameters(benchmark::State& state) {
    Str255 stored;
    GetListString(367, 3, stored);
    const std::string source(reinterpret_cast<const char*>(stored + 1), stored[0]);
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        for (int n = 0; n < kPerMeasure; ++n) {
            // Replacing changes the string, so each round starts from a copy that still has its
            // markers.
            std::string page = source;
            for (const auto& [param, value] : {std::pair{"^1", "2"}, std::pair{"^2", "5"}}) {
                const std::size_t at = page.find(param);
                // A text without the marker is left as it is; replace() at npos would throw. The 2
                // is the length of a marker such as "^1".
                if (at != std::string::npos)
                    page.replace(at, 2, value);
            }
            benchmark::DoNotOptimize(page);
        }
        clock.Stop();
    }
    bench::RecordFloor("parameters", state, clock);
}
BENCHMARK(BM_PlainStringWithTwoParameters);

void BM_FromStringListAndReplaceParam(benchmark::State& state) {
    // The values are built ahead of the loop, so the timing covers the lookup and the replacements
    // but not the making of the parameters.
    const CPPString two = CPPString::FromCString("2");
    const CPPString five = CPPString::FromCString("5");
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        for (int n = 0; n < kPerMeasure; ++n) {
            CPPString page = CPPString::FromStringList(367, 3);
            ReplaceParam(page, 1, two);
            ReplaceParam(page, 2, five);
            benchmark::DoNotOptimize(page);
        }
        clock.Stop();
    }
    bench::ReportRatio("parameters", state, clock, 10);
}
BENCHMARK(BM_FromStringListAndReplaceParam);

}  // namespace
