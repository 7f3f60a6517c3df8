#!/usr/bin/env bash
# Times the rebuild of the whole history (3,347 weeks) in the shown window against a plain
# libcurl loop over the same results server, and prints both with their ratio (figures, not a
# test). Needs the dev build (scripts/test.sh makes it); shows the window on $DISPLAY when
# there is one, else on Qt's offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-5}"
cmake --build build --target varo_rebuild_timing >/dev/null
if [ -z "${DISPLAY:-}" ]; then export QT_QPA_PLATFORM=offscreen; fi
./build/bench/varo_rebuild_timing "$runs"
