#!/usr/bin/env bash
# Cross-builds the command layer, quillix-dispatch.exe, the stand-in solvers and the C++ tests for
# 64-bit Windows with mingw-w64, runs the tests under Wine and prints their summary, with the
# reason of every test that Windows skips.
#   scripts/test-windows.sh [BUILD_DIR]      (default: build-windows)
set -euo pipefail
repo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$(realpath -m "${1:-$repo_dir/build-windows}")"

bash "$repo_dir/scripts/setup-system.sh" g++-mingw-w64-x86-64-posix wine wine64 googletest

# A Wine prefix of this build's own. Without a UTF-8 locale Wine cannot open non-ASCII names.
export WINEPREFIX="$build_dir/wine-prefix"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=C.UTF-8
mkdir -p "$WINEPREFIX"
# One server for all the Wine processes of this run, ended with it.
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
# The first start makes the prefix; it must not happen in two test processes at once.
wine cmd /c exit >/dev/null 2>&1

jobs=2
cmake -S "$repo_dir" -B "$build_dir" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$repo_dir/cmake/mingw-w64-x86_64.cmake" \
  -DQUILLIX_WINDOW=OFF -DQUILLIX_BUILD_UI=OFF >/dev/null
cmake --build "$build_dir" --parallel "$jobs"

status=0
ctest --test-dir "$build_dir" --output-on-failure --timeout 300 -j "$jobs" || status=$?

printf '\nSkipped on Windows, with the reason:\n'
# GoogleTest prints the reason on the line after "<file>:<line>: Skipped".
awk '/^[0-9]+\/[0-9]+ Test: / { test = $3 }
     reason_next { print "  " test ": " $0; reason_next = 0 }
     /: Skipped$/ { reason_next = 1 }' "$build_dir/Testing/Temporary/LastTest.log"
exit "$status"
