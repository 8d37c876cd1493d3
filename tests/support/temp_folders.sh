#!/usr/bin/env bash
# The unit tests' temporary files: each test process keeps them in a folder of its own under
# $TMPDIR and leaves nothing behind; a name taken by someone else does not matter; a temporary
# folder that cannot be used stops the run with the reason.
#   temp_folders.sh TEST_PROGRAM...
set -euo pipefail
work=$(mktemp -d "${TMPDIR:-/tmp}/scrub-temp-folders.XXXXXX")
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
failures=0
bad() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
run() {  # TMPDIR PROGRAM
  set +e
  TMPDIR=$1 "$2" --gtest_brief=1 >"$work/out" 2>&1
  status=$?
  set -e
}

for program in "$@"; do
  name=$(basename "$program")
  tmp=$work/tmp-$name
  mkdir -p "$tmp"
  run "$tmp" "$program"
  [ "$status" -eq 0 ] || bad "$name failed: $(tail -20 "$work/out")"
  left=$(ls -A "$tmp")
  [ -z "$left" ] || bad "$name left in the temporary folder: $left"

  # Another user's folder under the old fixed name, which this user cannot write into.
  taken=$work/taken-$name
  mkdir -p "$taken"
  echo "not a folder" > "$taken/scrub-tests"
  run "$taken" "$program"
  [ "$status" -eq 0 ] || bad "$name failed beside another user's scrub-tests: $(tail -20 "$work/out")"
done

echo "a file" > "$work/not-a-folder"
run "$work/not-a-folder" "$1"
[ "$status" -ne 0 ] || bad "a temporary folder that is a file: the tests ran and passed"
grep -q "^tests: " "$work/out" || bad "a temporary folder that is a file: no reason given: $(tail -5 "$work/out")"

[ "$failures" -eq 0 ] || exit 1
echo "temporary folders: passed"
