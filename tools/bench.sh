#!/usr/bin/env bash
# Builds the benchmarks optimised and runs them all. The window benches need a display: without
# one they run on a virtual X server (Xvfb, Mesa's software GL), as the window tests do.
#   --peer   also measures Godot 3 on the same display with the projects in $PEERS (default
#            /work/shared/peers), when godot3 is installed; it is never installed from here.
set -euo pipefail
cd "$(dirname "$0")/.."
peer=0
[ "${1:-}" = --peer ] && peer=1
tools/install-deps.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DSCRUB_TESTS=OFF -DSCRUB_BENCH=ON >/dev/null
cmake --build build-bench -j"$(nproc)"
display() {
  if [ -n "${DISPLAY:-}" ]; then "$@"; else SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" "$@"; fi
}
for b in build-bench/bench/bench_*; do
  [ -x "$b" ] || continue
  case "$b" in
    *bench_window) display "$b" --benchmark_min_time=1 ;;
    *) "$b" --benchmark_min_time=0.2 ;;
  esac
done
# The whole program in the window: start to first frame shown; memory and CPU on the tidying screen.
display python3 tools/peer_frames.py --first-frame build-bench/scrubtopia
display python3 bench/window_cost.py build-bench/scrubtopia
if [ "$peer" = 1 ] && command -v godot3 >/dev/null; then
  peers=${PEERS:-/work/shared/peers}
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cp -r "$peers"/. "$work"/
  for n in 2000 10000; do
    display python3 tools/peer_frames.py "godot3 synthetic $n" godot3 --path "$work/godot3-nodes-frames" \
      --audio-driver Dummy -- --nodes=$n --areas=$((n / 10)) '--frames={frames}'
  done
  display python3 tools/peer_frames.py "godot3 empty project" godot3 --path "$work/godot3-empty-frames" \
    --audio-driver Dummy -- '--frames={frames}'
fi
