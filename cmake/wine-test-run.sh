#!/usr/bin/env bash
# Starts a cross-built program under Wine, for test discovery and CTest.
#   wine-test-run.sh PROGRAM.exe [ARGUMENTS...]
# On a loaded machine Wine now and then gives up on a start: it ends at once, failed and silent,
# before the program runs. Every test program speaks before it does anything else (GoogleTest
# prints its filter or the list of tests), so a start that ends failed without a word is tried
# again, twice at most, and says so. Any other outcome, output and status, passes through as is.
set -u
out="$(mktemp)"
err="$(mktemp)"
trap 'rm -f "$out" "$err"' EXIT
for attempt in 1 2 3; do
  status=0
  wine "$@" >"$out" 2>"$err" || status=$?
  if [[ $status -eq 0 || -s $out || -s $err ]]; then
    break
  fi
  printf 'wine-test-run.sh: Wine ended start %d of %s with status %d and no output\n' \
    "$attempt" "$1" "$status" >&2
done
cat "$out"
cat "$err" >&2
exit "$status"
