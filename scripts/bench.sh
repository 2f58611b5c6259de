#!/usr/bin/env bash
# Builds the benchmarks optimised (Release) in ./build-bench (or $QLR_BENCH_DIR) and runs them one
# by one, each for at most QLR_BENCH_SECONDS (900 by default), then prints one table: each measured
# benchmark's time, its floor's, their ratio, the ratio it aims at, and "over" where the ratio
# passes its aim. A benchmark states its ratio and aim as the counters "ratio" and "aim"; its floor
# is its "floor_ms" counter, or its time over its ratio. One held to a time of its own instead (an
# action on screen, under so many milliseconds) states it as "aim_ms".
#
#   scripts/bench.sh                       every benchmark
#   scripts/bench.sh bench_app_shell ...   those programs only
#   QLR_BENCH_FILTER=Scroll scripts/bench.sh bench_app_account_views
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${QLR_BENCH_DIR:-$top/build-bench}"
seconds="${QLR_BENCH_SECONDS:-900}"
filter="${QLR_BENCH_FILTER:-}"

# The benchmarks use the tests' view helpers: the tests are configured, not built.
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQLR_BUILD_TESTS=ON -DQLR_BUILD_BENCHMARKS=ON > /dev/null
cmake --build "$build" --parallel "$(nproc)" --target benchmarks

programs=("$@")
if [ ${#programs[@]} -eq 0 ]; then
  while IFS= read -r program; do
    programs+=("$(basename "$program")")
  done < <(find "$build/benchmarks" -maxdepth 1 -type f -name 'bench_*' -perm -u+x | sort)
fi

export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
results="$build/bench-results"
rm -rf "$results"
mkdir -p "$results"
for program in "${programs[@]}"; do
  echo "== $program" >&2
  args=(--benchmark_out="$results/$program.json" --benchmark_out_format=json)
  [ -n "$filter" ] && args+=(--benchmark_filter="$filter")
  status=0
  timeout "$seconds" "$build/benchmarks/$program" "${args[@]}" > "$results/$program.log" 2>&1 || status=$?
  if [ "$status" -eq 124 ]; then
    echo "$program did not end in $seconds s" >&2
    echo "$program timeout" >> "$results/failed"
  elif [ "$status" -ne 0 ]; then
    tail -n 20 "$results/$program.log" >&2
    echo "$program failed($status)" >> "$results/failed"
  fi
done

# Google Benchmark's JSON writes one field a line; each run is one object of "benchmarks".
table() {
  awk '
    function flush() {
      if (name != "" && (ratio != "" || aim != "" || aimms != "")) {
        ms = time * scale[unit]
        fl = floor != "" ? floor : (ratio > 0 ? ms / ratio : "")
        over = (ratio != "" && aim != "" && ratio + 0 > aim + 0) || (aimms != "" && ms > aimms + 0) ? "over" : ""
        shown = aimms != "" ? "<" aimms "ms" : (aim == "" ? "-" : aim)
        printf "%-72s %12.2f %12s %9s %6s %s\n", program ":" name, ms, fl == "" ? "-" : sprintf("%.2f", fl),
               ratio == "" ? "-" : sprintf("%.2f", ratio), shown, over
      }
      name = ""; time = 0; unit = "ns"; ratio = ""; aim = ""; floor = ""; aimms = ""
    }
    BEGIN { scale["ns"] = 1e-6; scale["us"] = 1e-3; scale["ms"] = 1; scale["s"] = 1000 }
    FNR == 1 { flush(); program = FILENAME; sub(/.*\//, "", program); sub(/\.json$/, "", program) }
    /^    \{/ { flush() }
    {
      line = $0
      gsub(/^ +|,$/, "", line)
      split(line, kv, /": /)
      key = kv[1]; gsub(/"/, "", key)
      value = kv[2]; gsub(/"/, "", value)
    }
    key == "name" && /^      "name"/ { name = value }
    key == "real_time" { time = value }
    key == "time_unit" { unit = value }
    key == "ratio" { ratio = value }
    key == "aim" { aim = value + 0 }
    key == "aim_ms" { aimms = value + 0 }
    key == "floor_ms" { floor = value }
    key == "error_message" { name = name " (" value ")" }
    END { flush() }
  ' "$results"/*.json
}

printf "%-72s %12s %12s %9s %6s %s\n" "benchmark" "time (ms)" "floor (ms)" "ratio" "aim" ""
shopt -s nullglob
jsons=("$results"/*.json)
[ ${#jsons[@]} -gt 0 ] && table
if [ -f "$results/failed" ]; then
  while read -r program why; do
    printf "%-72s %s\n" "$program" "$why"
  done < "$results/failed"
  exit 1
fi
