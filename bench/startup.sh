#!/usr/bin/env bash
# Start-up time and memory of the program in build folder $1 (built with QUILLIX_AUTOMATION), next
# to a bare WebKitGTK window showing a static page, in alternating runs (BENCH_RUNS, five by
# default): the median time from exec to our first template on screen (the page's "quillix:ready"
# mark) against the bare window's exec to first script, and the total PSS of each program and its
# WebKit processes once ready. Both run once with WebKit's DMABUF renderer and once without it
# (WEBKIT_DISABLE_DMABUF_RENDERER=1), each through WebKitWebDriver under Xvfb. Further NAME=PROGRAM
# arguments add programs to the same alternating runs, to compare two builds side by side.
#   bench/startup.sh BUILD_DIR [NAME=PROGRAM...]
set -euo pipefail
repo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$(cd "${1:?usage: startup.sh BUILD_DIR [NAME=PROGRAM...]}" && pwd)"
shift
others=("$@")
program="$build_dir/app/quillix"
[ -x "$program" ] || { echo "startup: no program at $program" >&2; exit 1; }

source "$repo_dir/scripts/lib/virtual-session.sh" bench

bare="$run_dir/bare_webkit_window"
# shellcheck disable=SC2046 # pkg-config prints several flags
cc -O2 -o "$bare" "$repo_dir/bench/bare_webkit_window.c" $(pkg-config --cflags --libs gtk+-3.0 webkit2gtk-4.1)

start_xvfb
use_fresh_home

echo "program size: $(stat -c %s "$program") bytes; stripped: $(strip -o "$run_dir/stripped" "$program" && stat -c %s "$run_dir/stripped") bytes"
cd "$repo_dir"
# The driver hands its environment to the programs it starts: one driver per renderer setting.
for renderer in dmabuf no-dmabuf; do
  if [ "$renderer" = no-dmabuf ]; then export WEBKIT_DISABLE_DMABUF_RENDERER=1; fi
  echo
  echo "== renderer: $renderer"
  start_webdriver
  BENCH_DRIVER_URL="$driver_url" BENCH_DRIVER_PID="$driver_pid" \
    timeout 900 node bench/startup-measure.mjs "Quillix=$program" "${others[@]}" "Bare=$bare"
  kill "$driver_pid"
  wait "$driver_pid" 2>/dev/null || true
done
