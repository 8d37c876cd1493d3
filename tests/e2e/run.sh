#!/usr/bin/env bash
# Runs one end-to-end scenario (tests/e2e/<name>.sh) with a fresh data folder.
# Scenarios call `game ARGS...` (the headless game) and `expect_status N ARGS...`.
set -euo pipefail
name="$1"
bin="$2"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/scrub-e2e-$name.XXXXXX")"
trap 'rm -rf "$work"' EXIT
export SCRUB_NO_OPENER=1
data="$work/data"
mkdir -p "$data"
game() { "$bin" --headless --data-dir "$data" "$@"; }
expect_status() {
  local want="$1"; shift
  set +e
  "$bin" --headless --data-dir "$data" "$@"
  local got=$?
  set -e
  if [ "$got" -ne "$want" ]; then
    echo "expected exit status $want, got $got: $*" >&2
    exit 1
  fi
}
script() { echo "$here/$1"; }
# `in_window COMMAND...` runs the command under a virtual X server. Leak detection is on. Mesa
# unloads its GL driver before the leak check runs, so the driver's own allocations would show up
# as leaks of an unknown module that no suppression can name. Preloading the driver (after the
# sanitizer runtime, which must come first) keeps it mapped and nameable.
in_window() {
  command -v xvfb-run >/dev/null || { echo "xvfb-run is missing: ./test installs it"; exit 1; }
  local asan_rt driver keep=(env)
  asan_rt="$(ldd "$bin" | awk '/libasan/ {print $3}')"
  driver="$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -1 || true)"
  if [ -n "$asan_rt" ] && [ -n "$driver" ]; then keep=(env LD_PRELOAD="$asan_rt $driver"); fi
  SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" "${keep[@]}" "$@"
}
cd "$work"
source "$here/$name.sh"
echo "e2e $name: passed"
