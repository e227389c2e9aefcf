#!/usr/bin/env bash
# Makes a real OpenTaxSolver 2025 folder at DEST for the tests that run the release's solvers,
# unless DEST already holds one made from the release as it stands. Without the release beside
# the checkout it makes nothing, and those tests skip.
#   make-real-folder.sh RELEASE_DIR DEST
set -euo pipefail
release="${QUILLIX_OTS_RELEASE:-${1:?usage: make-real-folder.sh RELEASE_DIR DEST}}"
dest="${2:?usage: make-real-folder.sh RELEASE_DIR DEST}"
if [ ! -x "$release/make-ots-folder.sh" ]; then
  echo "no OpenTaxSolver 2025 release at $release: the tests of its returns are skipped"
  rm -rf "$dest"
  exit 0
fi
stamp="$dest/.made"
if [ -f "$stamp" ] && [ -z "$(find "$release" -newer "$stamp" -print -quit)" ]; then
  exit 0
fi
rm -rf "$dest"
bash "$release/make-ots-folder.sh" "$dest"
touch "$stamp"
