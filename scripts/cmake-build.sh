#!/usr/bin/env bash
# Configures and builds one build folder: cmake-build.sh DIR [cmake options...]
set -euo pipefail
repo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$1"
shift
# Ninja unless CMAKE_GENERATOR names another; a folder made with another generator starts afresh.
generator="${CMAKE_GENERATOR:-Ninja}"
if [ -f "$build_dir/CMakeCache.txt" ] &&
  ! grep -qxF "CMAKE_GENERATOR:INTERNAL=$generator" "$build_dir/CMakeCache.txt"; then
  rm -rf "$build_dir/CMakeCache.txt" "$build_dir/CMakeFiles"
fi
cmake -S "$repo_dir" -B "$build_dir" -G "$generator" "$@" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)"
