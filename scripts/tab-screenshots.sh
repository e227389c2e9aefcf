#!/usr/bin/env bash
# Saves pictures of every tab to docs/screenshots/, at 1280 by 860 and at 960 by 680.
# Usage: scripts/tab-screenshots.sh BUILD_DIR [vitest arguments...] (a build with QUILLIX_AUTOMATION
# on); with QUILLIX_OTS_FOLDER, take the release's pictures a group at a time (-t "saves the lists").
set -euo pipefail
repo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${1:?usage: tab-screenshots.sh BUILD_DIR}"
export QUILLIX_SCREENSHOT_DIR="$repo_dir/docs/screenshots"
shift
exec "$repo_dir/scripts/e2e.sh" "$build_dir" e2e/screenshots.test.ts "$@"
