#!/usr/bin/env bash
# The pictures and sounds made by the generators in tools/ are kept in assets/: each generator is
# run into a folder of its own and what it writes must equal, byte for byte, the file kept, so a
# change to a generator that is not run again (or an asset edited by hand) fails here. Run twice,
# so a generator whose output changes from run to run fails too.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/scrub-generated.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
check() {  # generator, the assets folder it writes to
  local gen="$1" kept="$root/assets/$2" run
  for run in 1 2; do
    local out="$work/$gen.$run"
    mkdir -p "$out"
    python3 "$root/tools/$gen.py" "$out" > /dev/null
    [ -n "$(ls -A "$out")" ] || { echo "$gen wrote nothing"; failed=1; }
    for f in "$out"/*; do
      local name="${f##*/}"
      if [ ! -f "$kept/$name" ]; then
        echo "$gen writes $2/$name, which is not kept in assets/"; failed=1
      elif ! cmp -s "$f" "$kept/$name"; then
        echo "$2/$name differs from what tools/$gen.py writes (run $run): run it again, or change it and not the file"; failed=1
      fi
    done
  done
}
check gen_audio audio
check gen_music audio
check gen_washing_art art
check gen_reward_art art
check gen_retention_art art
check gen_finale_art art
check gen_gate_art art
[ "$failed" = 0 ] || exit 1
echo "generated assets: all equal to their generators' output"
