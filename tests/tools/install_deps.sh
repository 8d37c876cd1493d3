#!/usr/bin/env bash
# tools/install-deps.sh with stand-ins for id, dpkg-query, apt-get and sudo: as root it installs
# what is missing, with sudo it goes through sudo, and without root and a working sudo it names
# the packages and the command to run as root, and fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/scrub-install-deps.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/sudo"
for tool in bash env grep cat; do ln -s "$(command -v "$tool")" "$work/bin/$tool"; done
stub() {
  printf '#!%s\n%s\n' "$(command -v bash)" "$2" > "$1"
  chmod +x "$1"
}
stub "$work/bin/id" 'echo "$STUB_UID"'
# Everything counts as installed but the packages named in STUB_MISSING.
stub "$work/bin/dpkg-query" 'p=${!#}; case " $STUB_MISSING " in *" $p "*) exit 1 ;; esac; echo "install ok installed"'
stub "$work/bin/apt-get" 'echo "apt-get $*" >> "$STUB_LOG"'
stub "$work/sudo/sudo" 'echo "sudo $*" >> "$STUB_LOG"; [ "$STUB_SUDO" = ok ] && exec "$@"; echo "sudo: a password is required" >&2; exit 1'

failures=0
bad() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
# case | uid | sudo (none, ok, refuses) | missing | status | in the output | the calls, in order | options
cases=(
  "root installs|0|none|cmake make|0|Installing: cmake make|apt-get update -qq;apt-get install -y -qq --no-install-recommends cmake make"
  "nothing missing|1000|none||0||"
  "user with sudo|1000|ok|cmake|0|Installing: cmake|sudo apt-get update -qq;apt-get update -qq;sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends cmake;apt-get install -y -qq --no-install-recommends cmake"
  "user without sudo|1000|none|cmake make|1|  apt-get update && apt-get install --no-install-recommends cmake make|"
  "sudo refuses|1000|refuses|cmake|1|Installing them with sudo failed|sudo apt-get update -qq"
  "a package of two sets once|0|none|dpkg-dev|0|Installing: dpkg-dev|apt-get update -qq;apt-get install -y -qq --no-install-recommends dpkg-dev|--test"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name uid sudo missing want_status want_text want_calls options <<<"$c"
  path=$work/bin
  [ "$sudo" = none ] || path=$work/sudo:$path
  : > "$work/log"
  set +e
  PATH=$path STUB_UID=$uid STUB_SUDO=$sudo STUB_MISSING=$missing STUB_LOG=$work/log \
    "$BASH" "$root/tools/install-deps.sh" $options >"$work/out" 2>&1
  status=$?
  set -e
  calls=$(paste -sd';' "$work/log")
  [ "$status" -eq "$want_status" ] || bad "$name: status $status, not $want_status"
  [ -z "$want_text" ] || grep -qF -- "$want_text" "$work/out" || bad "$name: no '$want_text' in: $(cat "$work/out")"
  [ "$calls" = "$want_calls" ] || bad "$name: called '$calls', not '$want_calls'"
  if [ "$want_status" -ne 0 ]; then
    grep -qF "Missing Debian packages: $missing" "$work/out" || bad "$name: the missing packages are not named"
  fi
done
[ "$failures" -eq 0 ] || exit 1
echo "install-deps: passed"
