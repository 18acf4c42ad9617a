#!/usr/bin/env bash
# Installs what is missing, makes a release build and starts the program.
# Usage: ./run.sh [FILE.sgf]
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
ensure_packages

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DEDITOR_BUILD_TESTS=OFF >/dev/null
cmake --build "$build"
exec "$build/src/app/editor-cli" info "$@"
