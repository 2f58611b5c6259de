#!/usr/bin/env bash
# Installs what is missing, builds, and runs the program's main job: until the application
# exists, the developer program writes the record-layout dictionary.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${QLR_BUILD_DIR:-$top/build}"
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"
"$build/tools/qlrdev/qlrdev" struct-definitions "$build/StructDefinitions.txt"
