#!/usr/bin/env bash
# Start-up time and memory of the program in build folder $1 (built with QUILLIX_AUTOMATION), next
# to a bare WebKitGTK window showing a static page: median over five runs of the time from exec to
# the page's first script, and the total PSS of the program and its WebKit processes once the
# page has loaded. Both programs are started through WebKitWebDriver under Xvfb.
set -euo pipefail
repo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$(cd "${1:?usage: startup.sh BUILD_DIR}" && pwd)"
program="$build_dir/app/quillix"
[ -x "$program" ] || { echo "startup: no program at $program" >&2; exit 1; }

source "$repo_dir/scripts/lib/virtual-session.sh" bench

bare="$run_dir/bare_webkit_window"
# shellcheck disable=SC2046 # pkg-config prints several flags
cc -O2 -o "$bare" "$repo_dir/bench/bare_webkit_window.c" $(pkg-config --cflags --libs gtk+-3.0 webkit2gtk-4.1)

start_xvfb
use_fresh_home
start_webdriver

echo "program size: $(stat -c %s "$program") bytes; stripped: $(strip -o "$run_dir/stripped" "$program" && stat -c %s "$run_dir/stripped") bytes"
cd "$repo_dir"
BENCH_DRIVER_URL="$driver_url" BENCH_DRIVER_PID="$driver_pid" \
  timeout 600 node bench/startup-measure.mjs "Quillix=$program" "Bare=$bare"
