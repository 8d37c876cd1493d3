#!/usr/bin/env bash
# Takes every screen the screen tests visit (tests/e2e/screens.script, play_through.script) at 4:3,
# 16:9 and 21:9, drawn 640 pixels wide, into docs/shapes/<shape>/, and writes docs/shapes.md, the
# table of them. Usage: tools/shape_shots.sh [GAME]   (GAME: the game binary, build-test's by default)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build-test/scrubtopia}
work=$(mktemp -d "${TMPDIR:-/tmp}/scrub-shape-shots.XXXXXX")
trap 'rm -rf "$work"' EXIT
shapes="4x3:640x480 16x9:640x360 21x9:644x276"
for shape in $shapes; do
  name=${shape%%:*} size=${shape#*:}
  out="$root/docs/shapes/$name"
  rm -rf "$out" && mkdir -p "$out"
  for play in screens play_through; do
    rm -rf "$work/data" && mkdir -p "$work/data"
    (cd "$out" && SDL_AUDIODRIVER=dummy SCRUB_NO_OPENER=1 "$bin" --headless --data-dir "$work/data" --size "$size" \
      --seed 7 --now "2024-03-03 14:05:09" --script "$root/tests/e2e/$play.script" > "$work/log.txt" 2>&1) ||
      { cat "$work/log.txt" >&2; exit 1; }
  done
done
{
  echo "# Every screen at 4:3, 16:9 and 21:9"
  echo
  echo "Made by \`tools/shape_shots.sh\` from the screen tests' scripts, each drawn 640 pixels wide"
  echo "(640×480, 640×360, 644×276). The 1280×720 design area is whole and centred in each; the screen"
  echo "shows more of the scene on its long side, and what belongs to an edge keeps to it."
  echo
  echo "| screen | 4:3 | 16:9 | 21:9 |"
  echo "|---|---|---|---|"
  for s in consent gate menu store rate privacy withdrawal gate-shut watchvideo trylater selection dailybonus cleaning \
           cleaning-settings basin-start basin-midway basin-done bathtub-start bathtub-midway bathtub-done \
           toilet-start toilet-midway toilet-done final-scene; do
    [ -f "$root/docs/shapes/16x9/$s.png" ] || { echo "no picture $s" >&2; exit 1; }
    echo "| $s | ![$s at 4:3](shapes/4x3/$s.png) | ![$s at 16:9](shapes/16x9/$s.png) | ![$s at 21:9](shapes/21x9/$s.png) |"
  done
} > "$root/docs/shapes.md"
echo "docs/shapes: $(ls "$root"/docs/shapes/*/*.png | wc -l) pictures"
