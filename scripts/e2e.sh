#!/usr/bin/env bash
# Runs the real-window tests against the program in build folder $1 (built with QUILLIX_AUTOMATION):
# starts Xvfb and WebKitWebDriver on loopback, gives every run fresh home and data folders, and
# always stops both again.
set -euo pipefail
repo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$(cd "${1:?usage: e2e.sh BUILD_DIR [vitest arguments...]}" && pwd)"
shift
program="$build_dir/app/quillix"
[ -x "$program" ] || { echo "e2e: no program at $program" >&2; exit 1; }

run_dir="$(mktemp -d "${TMPDIR:-/tmp}/quillix-e2e.XXXXXX")"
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

# Waits up to $2 tenths of a second for command $1 to succeed.
wait_for() {
  local tries=0
  until eval "$1" >/dev/null 2>&1; do
    tries=$((tries + 1))
    if [ "$tries" -ge "$2" ]; then return 1; fi
    sleep 0.1
  done
}

# Xvfb picks a free display number itself and writes it to the file.
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$run_dir/display" >"$run_dir/xvfb.log" 2>&1 &
xvfb_pid=$!
wait_for "[ -s '$run_dir/display' ]" 100 || { echo "e2e: Xvfb did not start" >&2; cat "$run_dir/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$run_dir/display")"

# A fresh home, data, cache and config folder per run: tests never touch the user's data.
export HOME="$run_dir/home"
export XDG_DATA_HOME="$run_dir/data"
export XDG_CACHE_HOME="$run_dir/cache"
export XDG_CONFIG_HOME="$run_dir/config"
export QUILLIX_E2E_SCRATCH="$run_dir/scratch"
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_CONFIG_HOME" "$QUILLIX_E2E_SCRATCH"

port="$(node -e 'const s = require("net").createServer(); s.listen(0, "127.0.0.1", () => { console.log(s.address().port); s.close(); });')"
WebKitWebDriver --host=127.0.0.1 --port="$port" >"$run_dir/driver.log" 2>&1 &
driver_pid=$!
wait_for "node -e 'require(\"net\").connect($port, \"127.0.0.1\").on(\"connect\", () => process.exit(0)).on(\"error\", () => process.exit(1))'" 100 ||
  { echo "e2e: WebKitWebDriver did not start" >&2; cat "$run_dir/driver.log" >&2; exit 1; }

export QUILLIX_E2E_PROGRAM="$program"
export QUILLIX_E2E_DRIVER_URL="http://127.0.0.1:$port"
cd "$repo_dir"
timeout 900 npx vitest run --config e2e/vitest.config.ts "$@"
