#pragma once
// A benchmark measured against its floor in the same run: the floor (the least the same work can
// cost: a plain sort of the same keys, a plain Qt table over the same rows) records its mean time
// per iteration; the benchmark measured after it reports its own mean divided by the floor's as
// the counter "ratio", and the ratio it aims at as "aim". Register the floor first: benchmarks run
// in their registration order.

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>

namespace bench {

// The time of the measured part of each iteration, summed.
class IterationClock {
public:
    void Start() { mStart = std::chrono::steady_clock::now(); }
    void Stop() { mTotal += std::chrono::steady_clock::now() - mStart; }
    double MeanSeconds(const benchmark::State& state) const {
        return state.iterations() > 0 ? std::chrono::duration<double>(mTotal).count() / state.iterations() : 0.0;
    }

private:
    std::chrono::steady_clock::time_point mStart;
    std::chrono::steady_clock::duration mTotal{};
};

inline std::map<std::string, double>& Floors() {
    static std::map<std::string, double> floors;
    return floors;
}

// A floor's own row says it is one ("is_floor"): scripts/bench.sh shows it as the floor, not as a
// row without an aim.
inline void MarkFloor(benchmark::State& state) {
    state.counters["is_floor"] = 1;
}

inline void RecordFloor(const std::string& name, benchmark::State& state, const IterationClock& clock) {
    Floors()[name] = clock.MeanSeconds(state);
    MarkFloor(state);
}

// Nothing when the floor has not run. The floor's time goes beside the ratio ("floor_ms").
inline void ReportRatio(const std::string& name, benchmark::State& state, const IterationClock& clock) {
    const auto floor = Floors().find(name);
    if (floor != Floors().end() && floor->second > 0) {
        state.counters["ratio"] = clock.MeanSeconds(state) / floor->second;
        state.counters["floor_ms"] = floor->second * 1000.0;
    }
}

// The ratio the measured side should keep to at most, stated beside its ratio ("aim");
// scripts/bench.sh marks a ratio above it.
inline void ReportAim(benchmark::State& state, double aim) {
    state.counters["aim"] = aim;
}

// A display a person opens shows within 300 ms at the benchmark's size ("aim_ms"), whatever its
// floor.
inline void ReportDisplayAim(benchmark::State& state) {
    state.counters["aim_ms"] = 300;
}

// An action on screen (a click, a key, a change reaching the list) answers within 100 ms at the
// benchmark's size ("aim_ms"), whatever its floor.
inline void ReportActionAim(benchmark::State& state) {
    state.counters["aim_ms"] = 100;
}

inline void ReportRatio(const std::string& name, benchmark::State& state, const IterationClock& clock, double aim) {
    ReportRatio(name, state, clock);
    ReportAim(state, aim);
}

// The floor's side records its time, the measured side reports its ratio to it.
inline void RecordOrReport(bool isFloor, const std::string& name, benchmark::State& state,
                           const IterationClock& clock) {
    if (isFloor)
        RecordFloor(name, state, clock);
    else
        ReportRatio(name, state, clock);
}

inline void RecordOrReport(bool isFloor, const std::string& name, benchmark::State& state,
                           const IterationClock& clock, double aim) {
    if (isFloor)
        RecordFloor(name, state, clock);
    else
        ReportRatio(name, state, clock, aim);
}

}  // namespace bench
