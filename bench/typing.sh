#!/usr/bin/env bash
# Times keystrokes in the real web view: in a field of our US 1040 template, in a list row and a
# one-value field of the release's US 1040 example, and in a generated 3,000-field template.
# Usage: bench/typing.sh BUILD_DIR (a build with QUILLIX_AUTOMATION on).
set -euo pipefail
repo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${1:?usage: typing.sh BUILD_DIR}"
export QUILLIX_TYPING_BENCH=1
exec "$repo_dir/scripts/e2e.sh" "$build_dir" e2e/typing-speed.test.ts
