#!/usr/bin/env bash
# Sets up, builds and starts Quillix; run.sh FILE opens FILE in it, run.sh FOLDER the return of
# one tax year in FOLDER.
#   run.sh [FILE | FOLDER]
set -euo pipefail
repo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

source "$repo_dir/scripts/prepare.sh"
# Only the program and what it ships with; the tests are built by test.sh.
cmake -S "$repo_dir" -B "$repo_dir/build" -G Ninja >/dev/null
cmake --build "$repo_dir/build" --target quillix --parallel "$(nproc)"

program="$repo_dir/build/app/quillix"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting Quillix under xvfb-run." >&2
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$program" "$@"
fi
exec "$program" "$@"
