#!/usr/bin/env bash
# Starts the program in build folder $1 under Xvfb with fresh data folders and saves a picture of
# its first window to docs/screenshots/first-window.png (or to $2).
set -euo pipefail
repo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$(cd "${1:?usage: screenshot.sh BUILD_DIR [OUTPUT_PNG]}" && pwd)"
output="${2:-$repo_dir/docs/screenshots/first-window.png}"
program="$build_dir/app/quillix"
[ -x "$program" ] || { echo "screenshot: no program at $program" >&2; exit 1; }

run_dir="$(mktemp -d "${TMPDIR:-/tmp}/quillix-shot.XXXXXX")"
xvfb_pid=""
app_pid=""
cleanup() {
  local status=$?
  set +e
  for pid in $app_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  rm -rf "$run_dir"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$run_dir/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$run_dir/display" ] && break; sleep 0.1; done
[ -s "$run_dir/display" ] || { echo "screenshot: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$run_dir/display")"
export HOME="$run_dir/home" XDG_DATA_HOME="$run_dir/data" XDG_CACHE_HOME="$run_dir/cache" \
  XDG_CONFIG_HOME="$run_dir/config"
mkdir -p "$HOME"

"$program" >"$run_dir/app.log" 2>&1 &
app_pid=$!
window="$(timeout 20 xdotool search --sync --onlyvisible --name '^Quillix$' | head -n1)"
[ -n "$window" ] || { echo "screenshot: no window appeared" >&2; exit 1; }
sleep "${QUILLIX_SHOT_SETTLE:-4}" # let the page load and draw
mkdir -p "$(dirname "$output")"
import -window "$window" "$output"
echo "saved $output ($(identify -format '%wx%h' "$output"))"
