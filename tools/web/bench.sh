#!/usr/bin/env bash
# The browser figures (tools/web/bench.cjs): builds build-web/, then plays it in headless Chromium.
# SCRUB_BENCH_MONKEY=STEPS sets the length of the run through every screen that finds the peak
# heap (default 600; 0 leaves it out).
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/install-deps.sh --test
tools/web/build.sh build-web >/dev/null
chromium=${CHROMIUM:-$(command -v chromium || command -v chromium-browser)}
SCRUB_WEB_NODE_MODULES=$(tools/web/test-deps.sh) CHROMIUM=$chromium node tools/web/bench.cjs build-web
