#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: among them each fuzz target reads its corpus
# and variants of it (scripts/fuzz.sh fuzzes them for a while, instrumented).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${QLR_BUILD_DIR:-$top/build}"
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
# Twice as many tests as cores at once: most of a test's time is spent waiting (on the disk's
# flushes, which overlap, and on the end-to-end roads' program), not computing.
ctest --test-dir "$build" --output-on-failure --parallel "$(( $(nproc) * 2 ))"
