// The lookup of a built-in text is meant to be a pure, allocation-free selection.

#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/StringLists.h"

#include <benchmark/benchmark.h>

namespace {

void BM_GetListString(benchmark::State& state) {
    Str255 text;
    std::int32_t list = 257;
    for (auto _ : state) {
        GetListString(list, 3, text);
        benchmark::DoNotOptimize(text);
        list = list == 665 ? 257 : list + 1;
    }
}
BENCHMARK(BM_GetListString);

void BM_FromStringListAndReplaceParam(benchmark::State& state) {
    const CPPString two = CPPString::FromCString("2");
    const CPPString five = CPPString::FromCString("5");
    for (auto _ : state) {
        CPPString page = CPPString::FromStringList(367, 3);
        ReplaceParam(page, 1, two);
        ReplaceParam(page, 2, five);
        benchmark::DoNotOptimize(page);
    }
}
BENCHMARK(BM_FromStringListAndReplaceParam);

}  // namespace
