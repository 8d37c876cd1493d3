#!/usr/bin/env bash
# Builds the benchmarks optimised and runs them all.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DSCRUB_TESTS=OFF -DSCRUB_BENCH=ON >/dev/null
cmake --build build-bench -j"$(nproc)"
for b in build-bench/bench/bench_*; do
  [ -x "$b" ] && "$b" --benchmark_min_time=0.2
done
