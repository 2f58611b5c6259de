#!/usr/bin/env bash
# Installs what is missing, builds, and starts Quillora; the first time, with the household sample
# group open (scripts/first-group.sh), unless files are named. Without a display (no DISPLAY or
# WAYLAND_DISPLAY) the program takes a picture of its window with a sample group open instead,
# in build/screens/quillora.png, and ends.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${QLR_BUILD_DIR:-$top/build}"
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"
# The build's data folder first, so that the program run from the build finds its own data.
share="$(sed -n 's/^QLR_BUILD_DATA_DIR:INTERNAL=//p' "$build/CMakeCache.txt")"
export XDG_DATA_DIRS="${share:-$build/share}:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  if [ "$#" -eq 0 ]; then
    first="$("$top/scripts/first-group.sh" "${share:-$build/share}")"
    [ -z "$first" ] || set -- "$first"
  fi
  exec "$build/bin/quillora" "$@"
fi
"$build/bin/quillora" --grab "$build/screens/quillora.png"
echo "Pas d'écran : l'image de la fenêtre de Quillora est dans $build/screens/quillora.png"
