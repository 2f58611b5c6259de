#!/usr/bin/env bash
# Fuzzes the readers of outside bytes: installs what is missing (clang and its fuzzer), builds the
# fuzz targets instrumented in ./build-fuzz (or $QLR_FUZZ_DIR) and runs each against arbitrary input.
# QLR_FUZZ_SECONDS is the fuzzing's whole budget (180 s by default), shared between the fuzz targets.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
"$top/scripts/install-deps.sh" fuzz
export QT_QPA_PLATFORM=offscreen

# The fuzz build compiles the libraries the fuzz targets link once more, with clang, instrumented.
fuzz="${QLR_FUZZ_DIR:-$top/build-fuzz}"
# A fuzz build folder configured from another source folder is set up afresh.
if [ -f "$fuzz/CMakeCache.txt" ] && ! grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$top" "$fuzz/CMakeCache.txt"; then
  rm -rf "$fuzz/CMakeCache.txt" "$fuzz/CMakeFiles"
fi
cmake -S "$top" -B "$fuzz" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DQLR_FUZZ=ON > /dev/null
cmake --build "$fuzz" --parallel "$jobs" --target fuzz
targets=()
for target in "$fuzz"/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] && targets+=("$target")
done
[ ${#targets[@]} -gt 0 ] || exit 0

# The targets run side by side, one per core, so the budget is the time the fuzzing takes. Each
# target, as it starts, gets its share of what is left before the deadline, so that the time a
# target takes to start and stop beyond its share comes out of the targets after it.
budget="${QLR_FUZZ_SECONDS:-180}"
lanes=$(( jobs < ${#targets[@]} ? jobs : ${#targets[@]} ))
deadline=$(( $(date +%s) + budget ))
echo "Fuzzing ${#targets[@]} targets, $lanes at a time, for $budget s in all"

fuzz_one() {
  local target="$1" seconds="$2" name corpus
  name="$(basename "$target")"
  corpus="$fuzz/corpus/${name#fuzz_}"
  mkdir -p "$corpus"
  cp -n "$top/tests/fuzz/corpus/${name#fuzz_}/"* "$corpus/" 2>/dev/null || true
  if ! (cd "$fuzz" && "$target" -max_total_time="$seconds" -timeout=25 "$corpus" > "$fuzz/$name.log" 2>&1); then
    tail -n 80 "$fuzz/$name.log"
    echo "$name found a failure; the input is in $fuzz"
    return 1
  fi
  # The run's own summary line; a leak checker's report of suppressions may follow it.
  echo "$name ($seconds s): $(grep -E '^Done [0-9]+ runs' "$fuzz/$name.log" | tail -n 1)"
}

failed=0
running=0
left=${#targets[@]}
for target in "${targets[@]}"; do
  rounds=$(( (left + lanes - 1) / lanes ))
  seconds=$(( (deadline - $(date +%s)) / rounds ))
  [ "$seconds" -ge 1 ] || seconds=1
  left=$((left - 1))
  fuzz_one "$target" "$seconds" &
  running=$((running + 1))
  if [ "$running" -ge "$lanes" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit "$failed"
