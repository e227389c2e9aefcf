#!/usr/bin/env bash
# Saves pictures of every tab to docs/screenshots/, at 1280 by 860 and at 960 by 680.
# Usage: scripts/tab-screenshots.sh BUILD_DIR (a build with QUILLIX_AUTOMATION on).
set -euo pipefail
repo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${1:?usage: tab-screenshots.sh BUILD_DIR}"
export QUILLIX_SCREENSHOT_DIR="$repo_dir/docs/screenshots"
exec "$repo_dir/scripts/e2e.sh" "$build_dir" e2e/screenshots.test.ts
