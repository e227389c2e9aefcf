#!/usr/bin/env bash
# Builds the libFuzzer target for the path rules, the UTF-8 decoder, the text file checks and the
# PDF check with Clang (in build-fuzz) and runs it from the seed corpus in backend/fuzz/corpus:
#   fuzz.sh --seconds N    for N seconds (the test command runs 60)
#   fuzz.sh --runs N       for N inputs
# Prints how many inputs were tried. Inputs that reach new code go to a scratch folder, not into
# the seed corpus; a failing input is kept in build-fuzz/artifacts.
set -euo pipefail
repo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
case "${1:-}" in
--seconds) limit="-max_total_time=${2:?}" ;;
--runs) limit="-runs=${2:?}" ;;
*)
  echo "usage: fuzz.sh --seconds N | --runs N" >&2
  exit 2
  ;;
esac

build_dir="$repo_dir/build-fuzz"
CC=clang CXX=clang++ cmake -S "$repo_dir" -B "$build_dir" -G Ninja -DQUILLIX_FUZZ=ON \
  -DQUILLIX_WINDOW=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" --target path_rules_fuzz

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$build_dir/artifacts"
log="$scratch/fuzz.log"
if ! "$build_dir/backend/path_rules_fuzz" "$limit" -print_final_stats=1 \
  -artifact_prefix="$build_dir/artifacts/" "$scratch" "$repo_dir/backend/fuzz/corpus" >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "fuzz: a property failed; the input is in $build_dir/artifacts" >&2
  exit 1
fi
grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log"
