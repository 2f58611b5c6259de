#!/usr/bin/env bash
# Builds the program and the tests with the address and undefined-behaviour sanitizers in
# ./build-sanitize (or $QLR_SANITIZE_DIR, -DQLR_SANITIZE=ON) and runs every test with them: the
# end-to-end roads and, beside them, the walk through every display of both sample groups
# (test_e2e_walk), each under Xvfb. A report stops the process it comes from, which fails its test;
# every report, of the tests or of the programs they start, is printed at the end, and the script
# then exits non-zero. Leaks of the system's libraries are left out as sanitize-leaks.supp says.
#
#   scripts/sanitize.sh                    build, then every test
#   scripts/sanitize.sh -R test_app_shell  build, then the tests ctest's arguments choose
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${QLR_SANITIZE_DIR:-$top/build-sanitize}"
jobs="$(nproc)"
"$top/scripts/install-deps.sh"

# The address sanitizer (with its leak checker) writes each process's report to a file of its own
# there (the name ends with its pid), so that the reports of the programs the tests start are kept
# too; the undefined-behaviour sanitizer writes to standard error, which ctest shows for the test
# that failed, and the end-to-end test for the program. A report ends the process: exit code 1.
reports="$build/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
# Qt's web engine deletes some objects of its own with a size other than the one they were made
# with: that check is left out, for every library.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:new_delete_type_mismatch=0:log_path=$reports/asan"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$top/scripts/sanitize-leaks.supp:print_suppressions=0"

start=$(date +%s)
status=0
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQLR_SANITIZE=ON -DQLR_BUILD_BENCHMARKS=OFF > /dev/null
# The build runs the developer program (the sample groups): sanitized too.
cmake --build "$build" --parallel "$jobs" || status=$?
built=$(date +%s)
if [ "$status" -eq 0 ]; then
  export QT_QPA_PLATFORM=offscreen
  rm -f "$build/sanitize-tests.log"
  ctest --test-dir "$build" --output-on-failure --output-log "$build/sanitize-tests.log" --parallel "$jobs" "$@" ||
    status=$?
fi
if grep -q "runtime error:" "$build/sanitize-tests.log" 2>/dev/null; then
  echo "Undefined behaviour (the reports are in the tests' output above):"
  grep "runtime error:" "$build/sanitize-tests.log" | sort | uniq -c
  status=1
fi
if [ -n "$(ls -A "$reports")" ]; then
  for report in "$reports"/*; do
    echo "== $(basename "$report")"
    cat "$report"
  done
  echo "The sanitizers' reports are above (and in $reports)."
  status=1
fi
end=$(date +%s)
echo "Build $((built - start)) s, tests $((end - built)) s: $([ "$status" -eq 0 ] && echo "no report, every test passed" || echo "failed")."
exit "$status"
