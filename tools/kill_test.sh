#!/usr/bin/env bash
# Kills a process that saves preferences with SIGKILL at random moments, KILLS times (default 300),
# and checks prefs.json after each kill: it always parses and holds one state that was saved.
# Then kills the game 0.15-1 s after a consent withdrawal, WITHDRAWALS times (default 20), and
# checks that the withdrawal held and the next start sends no analytics.
# Not part of every CI run: it takes a minute or so.
set -euo pipefail
cd "$(dirname "$0")/.."
kills="${1:-300}"
withdrawals="${2:-20}"
tools/install-deps.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DSCRUB_TESTS=OFF -DSCRUB_BENCH=ON >/dev/null
cmake --build build-bench -j"$(nproc)" --target kill_prefs scrubtopia >/dev/null
build-bench/bench/kill_prefs "$kills"
for i in $(seq 1 "$withdrawals"); do
  delay=$(awk -v s="$RANDOM" 'BEGIN { srand(s); printf "%.2f", 0.15 + rand() * 0.85 }')
  SDL_AUDIODRIVER=dummy SCRUB_KILL_DELAY="$delay" bash tests/e2e/run.sh withdrawal_kill "$PWD/build-bench/scrubtopia" >/dev/null 2>&1 ||
    { echo "withdrawal $i, killed $delay s after it: the withdrawal did not hold"; exit 1; }
done
echo "$withdrawals withdrawals killed 0.15-1 s after: every one held"
