#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: among them each fuzz target reads its corpus
# and variants of it (scripts/fuzz.sh fuzzes them for a while, instrumented).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${QLR_BUILD_DIR:-$top/build}"
jobs="$(nproc)"
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure --parallel "$jobs"
