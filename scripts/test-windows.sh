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
wineserver -p 2>/dev/null || true  # one may run already for this prefix
trap 'wineserver -k 2>/dev/null || true' EXIT
# The first start makes the prefix; it must not happen in two test processes at once.
wine cmd /c exit >/dev/null 2>&1

# Without debug information the build takes half the time; nothing here runs a debugger.
jobs=2
cmake -S "$repo_dir" -B "$build_dir" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$repo_dir/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DQUILLIX_WINDOW=OFF -DQUILLIX_BUILD_UI=OFF >/dev/null
cmake --build "$build_dir" --parallel "$jobs"

status=0
ctest --test-dir "$build_dir" --output-on-failure --timeout 300 -j "$jobs" || status=$?

printf '\nquillix-dispatch.exe under Wine, one request each (answers cut at 300 characters):\n'
# The file is saved in the build's own Wine prefix.
saved='C:\\users\\Public\\quillix-saved.txt'
for request in \
  '{"command":"read_template","args":{"otsRoot":"__bundled__","templatePath":"tax_form_files/US_1040/US_1040_template.txt"}}' \
  '{"command":"read_template","args":{"otsRoot":"__bundled__","templatePath":"..\\tax_form_files"}}' \
  '{"command":"write_text_file","args":{"path":"'"$saved"'","content":"L1a 100 ;\n"}}' \
  '{"command":"read_text_file","args":{"path":"'"$saved"'"}}' \
  '{"command":"run_solver","args":{"otsRoot":"__bundled__","solverName":"taxsolve_US_1040_2025","inputFileName":"US_1040_2025.txt","content":"Title: US 1040\nL1a 100 ;\n"}}'; do
  printf '> %s\n' "$request"
  (cd "$build_dir/app" && printf '%s' "$request" | wine quillix-dispatch.exe | cut -c1-300)
done

printf '\nSkipped on Windows, with the reason:\n'
# GoogleTest prints the reason on the line after "<file>:<line>: Skipped".
awk '/^[0-9]+\/[0-9]+ Test: / { test = $3 }
     reason_next { print "  " test ": " $0; reason_next = 0 }
     /: Skipped$/ { reason_next = 1 }' "$build_dir/Testing/Temporary/LastTest.log"
exit "$status"
