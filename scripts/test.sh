#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${QLR_BUILD_DIR:-$top/build}"
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"

# The readers of outside bytes against arbitrary input, for a bounded time.
fuzz="${QLR_FUZZ_DIR:-$top/build-fuzz}"
cmake -S "$top/tests/fuzz" -B "$fuzz" -G Ninja -DCMAKE_CXX_COMPILER=clang++ > /dev/null
cmake --build "$fuzz" --parallel "$(nproc)"
for target in "$fuzz"/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  name="$(basename "$target")"
  corpus="$fuzz/corpus/${name#fuzz_}"
  mkdir -p "$corpus"
  cp -n "$top/tests/fuzz/corpus/${name#fuzz_}/"* "$corpus/" 2>/dev/null || true
  echo "Fuzzing $name for ${QLR_FUZZ_SECONDS:-30} s"
  if ! (cd "$fuzz" && "$target" -max_total_time="${QLR_FUZZ_SECONDS:-30}" -timeout=25 "$corpus" > "$fuzz/$name.log" 2>&1); then
    tail -n 80 "$fuzz/$name.log"
    echo "$name found a failure; the input is in $fuzz"
    exit 1
  fi
  tail -n 1 "$fuzz/$name.log"
done
