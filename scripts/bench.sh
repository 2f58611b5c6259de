#!/usr/bin/env bash
# Builds the benchmarks optimised (Release) in ./build-bench (or $QLR_BENCH_DIR) and runs them one
# by one, each for at most QLR_BENCH_SECONDS (900 by default), then prints one table: each
# benchmark's time, its floor's, their ratio, the ratio it aims at, and "over" where the ratio
# passes its aim. A benchmark states its ratio and aim as the counters "ratio" and "aim"; its floor
# is its "floor_ms" counter, or its time over its ratio. One held to a time of its own instead (an
# action on screen, under so many milliseconds) states it as "aim_ms". A floor (the plain work
# another row is measured against) says so with the counter "is_floor" and shows "floor" as its
# aim. Every other row is listed too: one with no aim shows "no aim", one whose floor did not run
# shows "no floor".
#
# It exits with 1 when a row is over its aim, has no aim or no floor, reported an error, or when a
# program failed or ran out of time; the lines under the table say which.
#
#   scripts/bench.sh                       every benchmark
#   scripts/bench.sh bench_app_shell ...   those programs only
#   QLR_BENCH_FILTER=Scroll scripts/bench.sh bench_app_account_views
#   QLR_BENCH_JOBS=3 scripts/bench.sh      the build on 3 jobs (nproc by default)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${QLR_BENCH_DIR:-$top/build-bench}"
seconds="${QLR_BENCH_SECONDS:-900}"
filter="${QLR_BENCH_FILTER:-}"
jobs="${QLR_BENCH_JOBS:-$(nproc)}"

# The benchmarks use the tests' view helpers: the tests are configured, not built.
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQLR_BUILD_TESTS=ON -DQLR_BUILD_BENCHMARKS=ON > /dev/null
cmake --build "$build" --parallel "$jobs" --target benchmarks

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

# Google Benchmark's JSON writes one field a line; each run is one object of "benchmarks". The
# rows that fail the rule are also written to $results/faults.
table() {
  awk -v faults="$results/faults" '
    function flush(    ms, fl, mark, shown) {
      if (name != "") {
        ms = time * scale[unit]
        fl = floor != "" ? floor : (ratio > 0 ? ms / ratio : "")
        mark = ""
        if (error != "") mark = "error"
        else if (isfloor != "") mark = ""
        else if (aimms != "") mark = ms > aimms + 0 ? "over" : ""
        else if (aim != "" && ratio == "") mark = "no floor"
        else if (aim == "") mark = "no aim"
        else if (ratio + 0 > aim + 0) mark = "over"
        shown = isfloor != "" ? "floor" : aimms != "" ? "<" aimms "ms" : (aim == "" ? "-" : aim)
        printf "%-72s %12.2f %12s %9s %6s %s\n", program ":" name, ms, fl == "" ? "-" : sprintf("%.2f", fl),
               ratio == "" ? "-" : sprintf("%.2f", ratio), shown, mark
        if (mark != "") print program ":" name " " mark >> faults
      }
      name = ""; time = 0; unit = "ns"; ratio = ""; aim = ""; floor = ""; aimms = ""; isfloor = ""; error = ""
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
    key == "is_floor" { isfloor = value }
    key == "error_message" { error = value; name = name " (" value ")" }
    END { flush() }
  ' "$results"/*.json
}

printf "%-72s %12s %12s %9s %6s %s\n" "benchmark" "time (ms)" "floor (ms)" "ratio" "aim" ""
shopt -s nullglob
jsons=("$results"/*.json)
[ ${#jsons[@]} -gt 0 ] && table
status=0
if [ -f "$results/faults" ]; then
  echo
  for mark in over "no aim" "no floor" error; do
    count=$(grep -c " $mark\$" "$results/faults" || true)
    [ "$count" -gt 0 ] && echo "$count row(s) $mark"
  done
  status=1
fi
if [ -f "$results/failed" ]; then
  while read -r program why; do
    printf "%-72s %s\n" "$program" "$why"
  done < "$results/failed"
  status=1
fi
exit "$status"
