#!/usr/bin/env bash
# Takes the consent popup and the grown-up gate in a few languages into docs/languages/ and writes
# docs/languages.md, their table. Usage: tools/language_shots.sh [GAME]   (build-test's by default)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build-test/scrubtopia}
work=$(mktemp -d "${TMPDIR:-/tmp}/scrub-language-shots.XXXXXX")
trap 'rm -rf "$work"' EXIT
out="$root/docs/languages"
languages="de fr ru"
rm -rf "$out" && mkdir -p "$out"
cat > "$work/shots.script" <<'SCRIPT'
wait 1
screenshot consent.png
tap PanelContainer/Agree
wait 1
screenshot gate.png
SCRIPT
for code in $languages; do
  rm -rf "$work/data" && mkdir -p "$work/data"
  (cd "$work" && SDL_AUDIODRIVER=dummy SCRUB_NO_OPENER=1 "$bin" --headless --data-dir "$work/data" --size 960x540 \
    --seed 7 --set language="$code" --script "$work/shots.script" > "$work/log.txt" 2>&1) ||
    { cat "$work/log.txt" >&2; exit 1; }
  mv "$work/consent.png" "$out/consent-$code.png"
  mv "$work/gate.png" "$out/gate-$code.png"
done
{
  echo "# The grown-ups' texts in other languages"
  echo
  echo "Made by \`tools/language_shots.sh\` (960×540, \`--set language=CODE\`). The catalogues are"
  echo "\`assets/locale/<code>.po\`; a label whose translation is too long for its box is drawn smaller."
  echo
  echo "| language | consent | grown-up gate |"
  echo "|---|---|---|"
  for code in $languages; do
    echo "| $code | ![consent in $code](languages/consent-$code.png) | ![gate in $code](languages/gate-$code.png) |"
  done
} > "$root/docs/languages.md"
echo "docs/languages: $(ls "$out"/*.png | wc -l) pictures"
