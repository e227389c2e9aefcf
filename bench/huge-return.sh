#!/usr/bin/env bash
# Opens generated returns of 3,000 and 100,000 keys in the real web view: milliseconds from the
# click on "Load file" to the Fields view painted with its first cards, timed in the page (and,
# beside it, through the driver, round trip included), and the web process's PSS once it has
# settled. Usage: bench/huge-return.sh BUILD_DIR (a build with QUILLIX_AUTOMATION on);
# WEBKIT_DISABLE_DMABUF_RENDERER=1 before it measures without the DMABUF renderer.
set -euo pipefail
repo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${1:?usage: huge-return.sh BUILD_DIR}"
export QUILLIX_HUGE_RETURN_BENCH=1
exec "$repo_dir/scripts/e2e.sh" "$build_dir" e2e/huge-return-speed.test.ts
