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
cd "$work"
source "$here/$name.sh"
echo "e2e $name: passed"
