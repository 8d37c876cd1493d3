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
# `wait_for FILE TEXT PID` waits until the running process PID (or one of its children) has
# written TEXT to FILE; it fails if the process ends first, or after 5 minutes. The file must be
# fresh before the process starts: a background run opens its output only once it is scheduled,
# so a file left by an earlier run would be read as this run's.
wait_for() {
  local file="$1" text="$2" pid="$3" i
  for ((i = 0; i < 6000; i++)); do
    grep -qF -- "$text" "$file" 2>/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || { grep -qF -- "$text" "$file" 2>/dev/null; return; }
    sleep 0.05
  done
  return 1
}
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
