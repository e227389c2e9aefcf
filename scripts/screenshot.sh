#!/usr/bin/env bash
# Starts the program in build folder $1 under Xvfb with fresh data folders and saves a picture of
# its first window to docs/screenshots/first-window.png (or to $2).
set -euo pipefail
repo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$(cd "${1:?usage: screenshot.sh BUILD_DIR [OUTPUT_PNG]}" && pwd)"
output="${2:-$repo_dir/docs/screenshots/first-window.png}"
program="$build_dir/app/quillix"
[ -x "$program" ] || { echo "screenshot: no program at $program" >&2; exit 1; }

source "$repo_dir/scripts/lib/virtual-session.sh" screenshot
start_xvfb
use_fresh_home

"$program" >"$run_dir/app.log" 2>&1 &
session_pids+=($!)
window="$(timeout 20 xdotool search --sync --onlyvisible --name '^Quillix$' | head -n1)"
[ -n "$window" ] || { echo "screenshot: no window appeared" >&2; exit 1; }
sleep "${QUILLIX_SHOT_SETTLE:-4}" # let the page load and draw
mkdir -p "$(dirname "$output")"
import -window "$window" "$output"
echo "saved $output ($(identify -format '%wx%h' "$output"))"
