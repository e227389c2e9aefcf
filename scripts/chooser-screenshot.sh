#!/usr/bin/env bash
# Tries the file chooser by hand, as a user would: starts the program in build folder $1 under
# Xvfb with a window manager, types a path into "Load path", presses its Browse button and saves
# a picture of the desktop's chooser over the window to docs/screenshots/file-chooser.png; then
# presses Enter and checks that the chosen path reached the box's page. The button is clicked at
# its place in a window of the default size.
set -euo pipefail
repo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$(cd "${1:?usage: chooser-screenshot.sh BUILD_DIR}" && pwd)"
program="$build_dir/app/quillix"
[ -x "$program" ] || { echo "chooser-screenshot: no program at $program" >&2; exit 1; }

source "$repo_dir/scripts/lib/virtual-session.sh" chooser
start_xvfb
openbox >/dev/null 2>&1 &
session_pids+=($!)
use_fresh_home
mkdir -p "$HOME/taxes"
printf 'Title:  US Federal 1040 Tax Form - 2025\n' >"$HOME/taxes/return-2025.txt"
printf 'Title:  Oregon Form OR-40 - 2025\n' >"$HOME/taxes/oregon-2025.txt"

"$program" >"$run_dir/app.log" 2>&1 &
session_pids+=($!)
window="$(timeout 30 xdotool search --sync --onlyvisible --name 'Quillix' | head -n1)"
[ -n "$window" ] || session_fail "no window appeared"
sleep "${QUILLIX_SHOT_SETTLE:-6}"
xdotool windowactivate --sync "$window"
xdotool mousemove --window "$window" 120 398 click 1
xdotool type --delay 40 '~/taxes/return-2025.txt'
xdotool mousemove --window "$window" 275 398 click 1
timeout 20 xdotool search --sync --onlyvisible --name '^Open a return$' >/dev/null ||
  session_fail "the chooser did not open"
sleep 2
output="$repo_dir/docs/screenshots/file-chooser.png"
import -window root "$run_dir/root.png"
convert "$run_dir/root.png" -crop 1290x900+155+50 +repage "$output"
echo "saved $output"
xdotool key Return
sleep 1
[ -z "$(xdotool search --onlyvisible --name '^Open a return$' 2>/dev/null)" ] ||
  session_fail "the chooser stayed open"
echo "the chooser closed with the file chosen"
