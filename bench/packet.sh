#!/usr/bin/env bash
# Times "Make the packet" in the real window on the household's computed return of seven forms
# (the release's Schedule C, Schedule SE, Form 8889, Form 8995, Form 8812, US 1040 and Oregon 40
# examples), against "Fill out all forms" on the same return. Needs a ready OpenTaxSolver 2025
# folder in QUILLIX_OTS_FOLDER.
# Usage: bench/packet.sh BUILD_DIR (a build with QUILLIX_AUTOMATION on).
set -euo pipefail
repo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${1:?usage: packet.sh BUILD_DIR}"
export QUILLIX_PACKET_BENCH=1
exec "$repo_dir/scripts/e2e.sh" "$build_dir" e2e/packet-speed.test.ts
