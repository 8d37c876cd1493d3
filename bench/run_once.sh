#!/usr/bin/env bash
# Runs one benchmark program once, as briefly as it allows, so a bench that no longer loads or
# runs fails the tests. The window bench gets a virtual X server when there is no display.
set -euo pipefail
bin="$1"
run=(env)
if [ "$(basename "$bin")" = bench_window ]; then
  # As in the window tests: Mesa's driver kept mapped, so leak detection can name its allocations.
  asan_rt="$(ldd "$bin" | awk '/libasan/ {print $3}')"
  driver="$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -1 || true)"
  if [ -n "$asan_rt" ] && [ -n "$driver" ]; then run=(env LD_PRELOAD="$asan_rt $driver"); fi
  [ -n "${DISPLAY:-}" ] || run=(xvfb-run -a -s "-screen 0 1280x720x24" "${run[@]}")
fi
# Google Benchmark 1.7 (Debian 12) takes the minimum time as a plain number of seconds.
exec "${run[@]}" "$bin" --benchmark_min_time=0.001
