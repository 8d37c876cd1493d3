# Every screen's picture at 4:3 (1024x768) and 21:9 (2520x1080), byte for byte, against the
# checksums kept beside this script (screens.sh keeps those at 16:9). The same scripts play at each
# shape, since their points are the design area's. SCRUB_UPDATE_SCREENS=1 writes the checksums anew
# (look at the pictures first: SCRUB_SCREENS_OUT keeps them, in a folder per shape).
for shape in 4x3:1024x768 21x9:2520x1080; do
  name=${shape%%:*} size=${shape#*:}
  mkdir -p "$name"
  for play in screens play_through; do
    rm -rf "$data"; mkdir -p "$data"
    (cd "$name" && game --size "$size" --seed 7 --now "2024-03-03 14:05:09" --script "$(script $play.script)") 2> err.txt ||
      { cat err.txt; exit 1; }
  done
  # The picture is the output's size (the PNG header's width and height).
  [ "$(od -An -tx1 -j16 -N8 "$name/menu.png" | tr -d ' \n')" = "$(printf '%08x%08x' "${size%x*}" "${size#*x}")" ] ||
    { echo "$name/menu.png is not $size pixels"; exit 1; }
done
sums="$here/screens_shapes.sha256"
sha256sum -- */*.png > now.sha256
if [ "${SCRUB_UPDATE_SCREENS:-}" = 1 ]; then
  cp now.sha256 "$sums"
  out="${SCRUB_SCREENS_OUT:-$here/../../build-screens}"
  for d in 4x3 21x9; do mkdir -p "$out/$d" && cp -- "$d"/*.png "$out/$d/"; done
  exit 0
fi
if ! diff -u "$sums" now.sha256; then
  out="${TMPDIR:-/tmp}/scrub-screens-shapes-$$"
  for d in 4x3 21x9; do mkdir -p "$out/$d" && cp -- "$d"/*.png "$out/$d/"; done
  echo "screens differ from tests/e2e/screens_shapes.sha256; the pictures drawn now are in $out" >&2
  exit 1
fi
