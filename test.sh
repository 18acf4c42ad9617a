#!/usr/bin/env bash
# Installs what is missing, builds the tests with AddressSanitizer and UBSan,
# starts a private MariaDB server and a NATS server with two grid workers on
# loopback, and runs every test.
# Extra arguments go to ctest (for example: ./test.sh -L unit, ./test.sh -R Sgf).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
source scripts/test-mariadb.sh
source scripts/test-nats.sh
ensure_packages mariadb-server mariadb-client python3 locales
# The locale tests run under a locale with a decimal comma.
if ! locale -a 2>/dev/null | grep -qx 'de_DE.utf8'; then
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" localedef -i de_DE -c -f UTF-8 de_DE.UTF-8
fi

build=build/test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Sanitize \
  -DCMAKE_CXX_FLAGS_SANITIZE="-O1 -g" -DCMAKE_C_FLAGS_SANITIZE="-O1 -g" \
  -DEDITOR_SANITIZE=ON -DEDITOR_WERROR=ON -DEDITOR_EXCLUDE=
cmake --build "$build"

trap 'stop_test_nats; stop_test_mariadb' EXIT
start_test_mariadb "$PWD/$build/mariadb"
start_test_nats "$PWD/$build/nats" "$PWD/$build/tools/jl-worker/jl-worker" "$PWD/$build/tools/go-engine/jl-go-engine"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" "$@"
