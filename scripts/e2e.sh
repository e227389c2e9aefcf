#!/usr/bin/env bash
# Runs the real-window tests against the program in build folder $1 (built with QUILLIX_AUTOMATION).
set -euo pipefail
echo "Real-window tests: none yet."
