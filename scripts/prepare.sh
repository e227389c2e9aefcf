#!/usr/bin/env bash
# Installs what is missing (Debian packages, npm packages). Sourced by run.sh and test.sh.
set -euo pipefail
repo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

bash "$repo_dir/scripts/setup-system.sh"
if [ ! -d "$repo_dir/node_modules" ] || [ "$repo_dir/package-lock.json" -nt "$repo_dir/node_modules/.package-lock.json" ]; then
  (cd "$repo_dir" && npm ci --no-audit --no-fund --loglevel=error)
fi
