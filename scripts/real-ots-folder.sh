#!/usr/bin/env bash
# Makes the real OpenTaxSolver 2025 folder that the C++ and UI tests compute the release's returns
# in, unless it is already there, made from the release as it stands. Tests copy what they write
# into, so one folder serves every run. Without the release beside the checkout it makes nothing,
# and those tests skip.
#   real-ots-folder.sh [DEST]    (default: .cache/real-ots-2025 in the checkout)
set -euo pipefail
repo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
release="${QUILLIX_OTS_RELEASE:-$repo_dir/../shared/opentaxsolver-2025}"
dest="${1:-$repo_dir/.cache/real-ots-2025}"
if [ ! -x "$release/make-ots-folder.sh" ]; then
  echo "no OpenTaxSolver 2025 release at $release: the tests of its returns are skipped"
  exit 0
fi
mkdir -p "$(dirname "$dest")"
# One maker at a time: the UI and C++ tests may ask at once.
exec 9>"$dest.lock"
flock 9
stamp="$dest/.made"
if [ -f "$stamp" ] && [ -z "$(find "$release" -newer "$stamp" -print -quit)" ]; then
  exit 0
fi
rm -rf "$dest"
bash "$release/make-ots-folder.sh" "$dest" >/dev/null
touch "$stamp"
