#!/usr/bin/env bash
# Runs the real-window tests against the program in build folder $1 (built with QUILLIX_AUTOMATION):
# starts Xvfb and WebKitWebDriver on loopback, gives every run fresh home and data folders, and
# always stops both again. Further arguments go to Vitest (e.g. one test file).
set -euo pipefail
repo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$(cd "${1:?usage: e2e.sh BUILD_DIR [vitest arguments...]}" && pwd)"
shift
program="$build_dir/app/quillix"
[ -x "$program" ] || { echo "e2e: no program at $program" >&2; exit 1; }

source "$repo_dir/scripts/lib/virtual-session.sh" e2e
start_xvfb
use_fresh_home
export QUILLIX_E2E_SCRATCH="$run_dir/scratch"
mkdir -p "$QUILLIX_E2E_SCRATCH"
# The program's file chooser answers from this file in test builds (a driver cannot reach the
# desktop's dialog); the driver passes the variable on to the program it starts.
export QUILLIX_CHOOSER_SCRIPT="$run_dir/chooser-answer"
: >"$QUILLIX_CHOOSER_SCRIPT"
# Test builds preselect GTK's "Print to File" printer with this output in the print dialog.
export QUILLIX_PRINT_TO_FILE="$run_dir/printed.pdf"

# Real returns run in a copy of the ready OpenTaxSolver 2025 folder that QUILLIX_OTS_FOLDER names;
# without one those tests are skipped, and the script says so.
bash "$repo_dir/scripts/real-ots-folder.sh" "$run_dir/ots"
if [ -d "$run_dir/ots" ]; then
  export QUILLIX_E2E_OTS="$run_dir/ots"
fi
start_webdriver

export QUILLIX_E2E_PROGRAM="$program"
export QUILLIX_E2E_DRIVER_URL="$driver_url"
export QUILLIX_E2E_DRIVER_LOG="$run_dir/driver.log"
cd "$repo_dir"
timeout 900 npx vitest run --config e2e/vitest.config.ts "$@"
