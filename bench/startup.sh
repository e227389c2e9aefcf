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

run_dir="$(mktemp -d "${TMPDIR:-/tmp}/quillix-bench.XXXXXX")"
xvfb_pid=""
driver_pid=""
cleanup() {
  local status=$?
  set +e
  for pid in $driver_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  rm -rf "$run_dir"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

bare="$run_dir/bare_webkit_window"
# shellcheck disable=SC2046 # pkg-config prints several flags
cc -O2 -o "$bare" "$repo_dir/bench/bare_webkit_window.c" $(pkg-config --cflags --libs gtk+-3.0 webkit2gtk-4.1)

Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$run_dir/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$run_dir/display" ] && break; sleep 0.1; done
[ -s "$run_dir/display" ] || { echo "startup: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$run_dir/display")"
export HOME="$run_dir/home" XDG_DATA_HOME="$run_dir/data" XDG_CACHE_HOME="$run_dir/cache" \
  XDG_CONFIG_HOME="$run_dir/config"
mkdir -p "$HOME"

port="$(node -e 'const s = require("net").createServer(); s.listen(0, "127.0.0.1", () => { console.log(s.address().port); s.close(); });')"
WebKitWebDriver --host=127.0.0.1 --port="$port" >"$run_dir/driver.log" 2>&1 &
driver_pid=$!
for _ in $(seq 100); do
  node -e "require('net').connect($port, '127.0.0.1').on('connect', () => process.exit(0)).on('error', () => process.exit(1))" 2>/dev/null && break
  sleep 0.1
done

echo "program size: $(stat -c %s "$program") bytes; stripped: $(strip -o "$run_dir/stripped" "$program" && stat -c %s "$run_dir/stripped") bytes"
cd "$repo_dir"
BENCH_DRIVER_URL="http://127.0.0.1:$port" BENCH_DRIVER_PID="$driver_pid" \
  timeout 600 node bench/startup-measure.mjs "Quillix=$program" "Bare=$bare"
