#!/usr/bin/env bash
# Sets up, builds and runs every test suite: format, UI unit tests, C++ tests (plain and under
# AddressSanitizer/UndefinedBehaviorSanitizer), a short fuzzing run, the real-window tests under
# Xvfb, the Debian package (built, checked, and installed into a clean Debian 12 root), and the
# Windows program and its installer, cross-built and tested under Wine.
set -euo pipefail
repo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo_dir"

step() { printf '\n=== %s\n' "$*"; }

step "Set-up"
source scripts/prepare.sh

step "Format"
bash scripts/format-check.sh

step "UI: type check, lint, unit tests"
npm run --silent typecheck
npm run --silent lint
npm run --silent test

step "Build (test configuration)"
bash scripts/cmake-build.sh build-test -DQUILLIX_AUTOMATION=ON

step "C++ tests"
ctest --test-dir build-test --output-on-failure --timeout 300 -j "$(nproc)"
bash scripts/lib/skipped-tests.sh build-test "Skipped"

step "C++ tests under AddressSanitizer and UndefinedBehaviorSanitizer"
# Built with Make, CMake's default generator, so that the plain build stays working too.
CMAKE_GENERATOR="Unix Makefiles" bash scripts/cmake-build.sh build-asan -DQUILLIX_SANITIZE=ON \
  -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure --timeout 300 -j "$(nproc)" -LE window
bash scripts/lib/skipped-tests.sh build-asan "Skipped under the sanitizers"

step "Fuzzing the path rules, the UTF-8 decoder, the text file checks and the PDF check for 60 seconds"
bash scripts/fuzz.sh --seconds 60

step "Real-window tests"
bash scripts/e2e.sh build-test

step "Debian package: build, then lintian, desktop-file-validate and appstreamcli"
bash scripts/package.sh

step "Debian package: install, start and purge in a clean Debian 12 root"
bash scripts/package-test.sh

step "Windows program and installer: cross-built with mingw-w64, tests under Wine"
bash scripts/test-windows.sh
