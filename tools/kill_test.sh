#!/usr/bin/env bash
# Kills a process that saves preferences with SIGKILL at random moments, KILLS times (default 300),
# and checks prefs.json after each kill: it always parses and holds one state that was saved.
# Not part of every CI run: it takes a minute or so.
set -euo pipefail
cd "$(dirname "$0")/.."
kills="${1:-300}"
tools/install-deps.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DSCRUB_TESTS=OFF -DSCRUB_BENCH=ON >/dev/null
cmake --build build-bench -j"$(nproc)" --target kill_prefs >/dev/null
build-bench/bench/kill_prefs "$kills"
