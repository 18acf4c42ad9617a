#!/usr/bin/env bash
# Installs what is missing, makes a release build and starts the program.
# Usage: ./run.sh [FILE.sgf]
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
ensure_packages

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DEDITOR_BUILD_TESTS=OFF -DEDITOR_EXCLUDE= >/dev/null
cmake --build "$build"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found. Start ./run.sh from a desktop session, or paint the window into a picture:" >&2
  echo "  QT_QPA_PLATFORM=offscreen $build/src/app/editor --grab editor.png ${1:-FILE.sgf}" >&2
  exit 1
fi
exec "$build/src/app/editor" "$@"
