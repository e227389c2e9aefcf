#!/usr/bin/env bash
# Times commands in the real window: a "Compute tax" click on the release's US 1040 example until
# its results are painted, against the solver alone, and a 10 MB read_text_file through the
# bridge, against a plain read plus JSON.parse. Needs the OpenTaxSolver 2025 release beside the
# checkout. Usage: bench/commands.sh BUILD_DIR (a build with QUILLIX_AUTOMATION on).
set -euo pipefail
repo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${1:?usage: commands.sh BUILD_DIR}"
export QUILLIX_COMMAND_BENCH=1
exec "$repo_dir/scripts/e2e.sh" "$build_dir" e2e/command-speed.test.ts
