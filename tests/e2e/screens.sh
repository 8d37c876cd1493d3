# Every screen's picture, byte for byte, against the checksums kept beside this script: the
# headless renderer is deterministic, so a change that should look the same must draw the same.
# SCRUB_UPDATE_SCREENS=1 writes the checksums anew (look at the pictures first).
game --seed 7 --now "2024-03-03 14:05:09" --script "$(script screens.script)" 2> err.txt || { cat err.txt; exit 1; }
rm -rf "$data"; mkdir -p "$data"
game --seed 7 --now "2024-03-03 14:05:09" --script "$(script play_through.script)" 2> err.txt || { cat err.txt; exit 1; }
sums="$here/screens.sha256"
sha256sum -- *.png > now.sha256
if [ "${SCRUB_UPDATE_SCREENS:-}" = 1 ]; then
  cp now.sha256 "$sums"
  mkdir -p "${SCRUB_SCREENS_OUT:-$here/../../build-screens}"
  cp -- *.png "${SCRUB_SCREENS_OUT:-$here/../../build-screens}/"
  exit 0
fi
if ! diff -u "$sums" now.sha256; then
  out="${TMPDIR:-/tmp}/scrub-screens-$$"
  mkdir -p "$out" && cp -- *.png "$out/"
  echo "screens differ from tests/e2e/screens.sha256; the pictures drawn now are in $out" >&2
  exit 1
fi
