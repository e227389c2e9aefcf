#!/usr/bin/env bash
# Cross-builds the Windows program for 64-bit Windows with mingw-w64: the command layer,
# quillix-dispatch.exe, the stand-in solvers, quillix.exe (a WebView2 window) and the C++ tests.
# Runs the tests under Wine on a virtual display, checks quillix.exe and the harness, builds the
# MSI and checks that it installs, runs and uninstalls leaving nothing. Prints the reason of every
# test that Windows skips. Where the WebView2 SDK cannot be brought in (no dotnet), it says that
# the Windows program is not built and why, and succeeds; on CI (CI=true) that fails instead.
#   scripts/test-windows.sh [BUILD_DIR]      (default: build-windows)
set -euo pipefail
repo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$(realpath -m "${1:-$repo_dir/build-windows}")"

# CI has dotnet: there a missing one is a fault of the machine, not a reason to skip.
if ! cannot="$(bash "$repo_dir/scripts/fetch-windows-deps.sh" --check)"; then
  if [[ ${CI:-} == true ]]; then
    echo "test-windows.sh: $cannot" >&2
    exit 1
  fi
  echo "The Windows program is not built, nor tested under Wine: $cannot."
  exit 0
fi
bash "$repo_dir/scripts/setup-system.sh" g++-mingw-w64-x86-64-posix wine wine64 googletest wixl
# The WebView2 SDK and Brotli's source, pinned by checksum, into .cache/.
bash "$repo_dir/scripts/fetch-windows-deps.sh"
# The page the program embeds.
if [[ ! -f $repo_dir/dist/index.html ]]; then
  (cd "$repo_dir" && npm run --silent build)
fi

# The window tests draw on a display of their own, large enough for the window at 150 %;
# stopped, with the run folder, at exit.
source "$repo_dir/scripts/lib/virtual-session.sh" windows
start_xvfb 3000x2000

# A Wine prefix of this build's own. Without a UTF-8 locale Wine cannot open non-ASCII names.
export WINEPREFIX="$build_dir/wine-prefix"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=C.UTF-8
mkdir -p "$WINEPREFIX"
# One server for all the Wine processes of this run, ended with it.
wineserver -p 2>/dev/null || true # one may run already for this prefix
trap 'status=$?; wineserver -k 2>/dev/null; (exit "$status"); session_cleanup' EXIT
# The first start makes the prefix; it must not happen in two test processes at once.
wine cmd /c exit >/dev/null 2>&1

# Without debug information the build takes half the time; nothing here runs a debugger.
jobs=2
cmake -S "$repo_dir" -B "$build_dir" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$repo_dir/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DQUILLIX_WINDOW=OFF -DQUILLIX_BUILD_UI=OFF -DQUILLIX_WEBVIEW2=ON >/dev/null
cmake --build "$build_dir" --parallel "$jobs"

status=0
ctest --test-dir "$build_dir" --output-on-failure --timeout 300 -j "$jobs" || status=$?

printf '\nThe window at 144 DPI (150 %%):\n'
# Wine takes the DPI from the registry when a program starts.
desktop='HKCU\Control Panel\Desktop'
wine reg add "$desktop" /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
QUILLIX_EXPECTED_DPI=144 "$repo_dir/cmake/wine-test-run.sh" \
  "$build_dir/backend/quillix_webview2_window_tests.exe" --gtest_filter='MainWindow.*' \
  --gtest_brief=1 || status=$?
wine reg delete "$desktop" /v LogPixels /f >/dev/null 2>&1

bash "$repo_dir/scripts/lib/skipped-tests.sh" "$build_dir" "Skipped on Windows"

printf '\nThe Windows program and its installer:\n'
bash "$repo_dir/scripts/package-windows.sh" "$build_dir" >/dev/null
bash "$repo_dir/scripts/lib/windows-install-check.sh" "$repo_dir/packages/quillix-$(sed -n 's/^project(quillix VERSION \([0-9.]*\).*/\1/p' \
    "$repo_dir/CMakeLists.txt")-x64.msi" || status=$?
exit "$status"
