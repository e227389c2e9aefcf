# Sourced by the scripts that run the real program: a private run folder, Xvfb on a free display,
# fresh home and data folders, and WebKitWebDriver on a free loopback port. Everything started
# here is stopped, and the run folder removed, when the calling script exits.
# Usage: source scripts/lib/virtual-session.sh NAME   (NAME prefixes messages and the run folder)

session_name="$1"
run_dir="$(mktemp -d "${TMPDIR:-/tmp}/quillix-$session_name.XXXXXX")"
session_pids=()

session_cleanup() {
  local status=$?
  set +e
  local i
  # Last started, first stopped: the program and the driver go before the display.
  for ((i = ${#session_pids[@]} - 1; i >= 0; i--)); do
    kill "${session_pids[i]}" 2>/dev/null
    wait "${session_pids[i]}" 2>/dev/null
  done
  rm -rf "$run_dir"
  exit "$status"
}
trap session_cleanup EXIT
trap 'exit 130' INT TERM

session_fail() {
  echo "$session_name: $*" >&2
  exit 1
}

# Waits up to $2 tenths of a second for command $1 to succeed.
wait_for() {
  local tries=0
  until eval "$1" >/dev/null 2>&1; do
    tries=$((tries + 1))
    [ "$tries" -lt "$2" ] || return 1
    sleep 0.1
  done
}

# Xvfb picks a free display number itself and writes it to the file. $1: the screen's size
# (default 1600x1000).
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "${1:-1600x1000}x24" -nolisten tcp 3>"$run_dir/display" >"$run_dir/xvfb.log" 2>&1 &
  session_pids+=($!)
  wait_for "[ -s '$run_dir/display' ]" 100 || { cat "$run_dir/xvfb.log" >&2; session_fail "Xvfb did not start"; }
  export DISPLAY=":$(head -n1 "$run_dir/display")"
}

# A fresh home, data, cache, config and runtime folder: runs never touch the user's data, and two
# runs on one machine never share the work folder in which solvers run.
use_fresh_home() {
  export HOME="$run_dir/home" XDG_DATA_HOME="$run_dir/data" XDG_CACHE_HOME="$run_dir/cache" \
    XDG_CONFIG_HOME="$run_dir/config" XDG_RUNTIME_DIR="$run_dir/runtime"
  mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_CONFIG_HOME"
  mkdir -m 0700 -p "$XDG_RUNTIME_DIR"
}

# Starts WebKitWebDriver on a free loopback port; sets driver_url and driver_pid.
start_webdriver() {
  local port
  port="$(node -e 'const s = require("net").createServer(); s.listen(0, "127.0.0.1", () => { console.log(s.address().port); s.close(); });')"
  WebKitWebDriver --host=127.0.0.1 --port="$port" >"$run_dir/driver.log" 2>&1 &
  driver_pid=$!
  session_pids+=("$driver_pid")
  wait_for "node -e 'require(\"net\").connect($port, \"127.0.0.1\").on(\"connect\", () => process.exit(0)).on(\"error\", () => process.exit(1))'" 100 ||
    { cat "$run_dir/driver.log" >&2; session_fail "WebKitWebDriver did not start"; }
  driver_url="http://127.0.0.1:$port"
}
