#!/usr/bin/env bash
# ./test with stand-ins for cmake, ctest and its set-up steps: a failed build or test in the
# sanitized stage still lets the Release stage build and run its unit tests, and the status is 1
# when either stage failed, naming what failed.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/scrub-test-stages.XXXXXX")
trap 'rm -rf "$work"' EXIT
tree=$work/tree
mkdir -p "$tree/tools/web" "$tree/build-test" "$tree/build-release" "$work/bin"
cp "$root/test" "$tree/test"
stub() {
  printf '#!%s\n%s\n' "$(command -v bash)" "$2" > "$1"
  chmod +x "$1"
}
for s in tools/install-deps.sh tools/web/libs.sh tools/web/test-deps.sh tools/fuzz.sh; do stub "$tree/$s" 'exit 0'; done
for tool in bash env grep cat dirname nproc; do ln -s "$(command -v "$tool")" "$work/bin/$tool"; done
# Each call is logged as "cmake build DIR" or "ctest DIR"; STUB_FAIL names the calls that fail.
stub "$work/bin/cmake" '[ "$1" = --build ] || exit 0; c="cmake build $2"; echo "$c" >> "$STUB_LOG"; [[ "$STUB_FAIL" != *"$c"* ]]'
stub "$work/bin/ctest" 'd=${PWD##*/}; [ "$1" != --test-dir ] || d=$2; c="ctest $d"; echo "$c" >> "$STUB_LOG"; [[ "$STUB_FAIL" != *"$c"* ]]'

failures=0
bad() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
all="cmake build build-test;ctest build-test;cmake build build-release;ctest build-release"
# case | calls that fail | status | in the output | the calls, in order
cases=(
  "all pass||0||$all"
  "a sanitized test fails|ctest build-test|1|./test: failed: the tests of build-test|$all"
  "the sanitized build fails|cmake build build-test|1|./test: failed: the build of build-test|cmake build build-test;cmake build build-release;ctest build-release"
  "a Release unit test fails|ctest build-release|1|./test: failed: the Release unit tests|$all"
  "both stages fail|ctest build-test,ctest build-release|1|./test: failed: the Release unit tests|$all"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name fail want_status want_text want_calls <<<"$c"
  : > "$work/log"
  set +e
  PATH=$work/bin STUB_FAIL=$fail STUB_LOG=$work/log "$BASH" "$tree/test" >"$work/out" 2>&1
  status=$?
  set -e
  calls=$(paste -sd';' "$work/log")
  [ "$status" -eq "$want_status" ] || bad "$name: status $status, not $want_status: $(cat "$work/out")"
  [ -z "$want_text" ] || grep -qF -- "$want_text" "$work/out" || bad "$name: no '$want_text' in: $(cat "$work/out")"
  [ "$calls" = "$want_calls" ] || bad "$name: called '$calls', not '$want_calls'"
done
grep -qF "./test: failed: the tests of build-test" "$work/out" || bad "both stages fail: the first failure is not named"
[ "$failures" -eq 0 ] || exit 1
echo "test stages: passed"
