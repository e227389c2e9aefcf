#!/usr/bin/env bash
# Times keystrokes in a field of the US 1040 template and of a generated 3,000-field template in
# the real web view. Usage: bench/typing.sh BUILD_DIR (a build with QUILLIX_AUTOMATION on).
set -euo pipefail
repo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${1:?usage: typing.sh BUILD_DIR}"
export QUILLIX_TYPING_BENCH=1
exec "$repo_dir/scripts/e2e.sh" "$build_dir" e2e/workspace.test.ts -t "typing speed"
