#!/usr/bin/env bash
# Prints every test of the last CTest run in build folder $1 that skipped, with the reason it gave,
# under the heading $2; prints nothing when none skipped.
#   skipped-tests.sh BUILD_DIR HEADING
set -euo pipefail
log="$1/Testing/Temporary/LastTest.log"
[ -f "$log" ] || exit 0
# GoogleTest prints the reason on the line after "<file>:<line>: Skipped".
skipped="$(awk '/^[0-9]+\/[0-9]+ Test: / { test = $3 }
  reason_next { print "  " test ": " $0; reason_next = 0 }
  /: Skipped$/ { reason_next = 1 }' "$log")"
[ -z "$skipped" ] || printf '\n%s, with the reason:\n%s\n' "$2" "$skipped"
