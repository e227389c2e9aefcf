#!/usr/bin/env bash
# Fails when any C++ or TypeScript source is not formatted.
set -euo pipefail
repo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo_dir"

git ls-files -co --exclude-standard -- '*.cpp' '*.hpp' '*.c' '*.h' |
  xargs -r clang-format --dry-run --Werror
npx prettier --check --log-level warn .
