# The camera's gallery picture: named by the clock, the window's size, the logos and no buttons.
game --now "2024-03-03 14:05:09" --script "$(script finale_camera.script)"
pic="$data/Pictures/Scrubtopia2/Scrubtopia2 2024-03-03_14-05-09.png"
[ -f "$pic" ] || { echo "no gallery picture"; find "$data" -name '*.png'; exit 1; }
[ "$(python3 "$here/png_probe.py" "$pic" size)" = "1280 720" ] || { echo "the gallery picture is not the screen's size"; exit 1; }
at() { python3 "$here/png_probe.py" "$1" at "$2" "$3"; }
# Home and share buttons as the scene shows them, and gone from the picture; the logo's pill in it.
[ "$(at camera_before.png 75 40)" = "124 196 245" ] && [ "$(at camera_before.png 925 610)" = "95 214 160" ] ||
  { echo "the scene does not show its buttons where this check looks"; exit 1; }
[ "$(at "$pic" 75 40)" != "124 196 245" ] || { echo "the home button is in the gallery picture"; exit 1; }
[ "$(at "$pic" 925 610)" != "95 214 160" ] || { echo "the share button is in the gallery picture"; exit 1; }
[ "$(at "$pic" 640 660)" = "255 216 74" ] || { echo "the logos are not in the gallery picture"; exit 1; }
grep -q '"kind":"gallery"' "$data/outbox.jsonl" || { echo "the gallery save is not in the outbox"; exit 1; }
# The kept copy in its corner: a white frame about the picture itself, the logos' pill in its place.
[ "$(at camera_kept.png 24 622)" = "255 255 255" ] || { echo "no frame of the kept copy in the corner"; exit 1; }
python3 - "$(at camera_kept.png 135 672)" <<'PY' || { echo "the kept copy does not show the picture's logos"; exit 1; }
import sys
r, g, b = map(int, sys.argv[1].split())
sys.exit(0 if abs(r - 255) < 40 and abs(g - 216) < 40 and abs(b - 74) < 60 else 1)
PY

# Two taps in one second (the clock stands still): the first keeps the clock's name, the second
# is kept beside it.
game --now "2024-03-03 16:30:00" --script "$(script finale_camera_twice.script)"
for name in "Scrubtopia2 2024-03-03_16-30-00" "Scrubtopia2 2024-03-03_16-30-00 (2)"; do
  [ "$(python3 "$here/png_probe.py" "$data/Pictures/Scrubtopia2/$name.png" size)" = "1280 720" ] ||
    { echo "no gallery picture $name"; ls "$data/Pictures/Scrubtopia2"; exit 1; }
done
[ "$(at "$data/Pictures/Scrubtopia2/Scrubtopia2 2024-03-03_16-30-00 (2).png" 24 622)" != "255 255 255" ] ||
  { echo "the first picture's copy is in the second picture"; exit 1; }
[ "$(ls "$data/Pictures/Scrubtopia2" | wc -l)" = 3 ] || { echo "unexpected gallery files"; ls -a "$data/Pictures/Scrubtopia2"; exit 1; }
# The outbox names the file each tap wrote.
for name in "Scrubtopia2 2024-03-03_16-30-00.png" "Scrubtopia2 2024-03-03_16-30-00 (2).png"; do
  [ "$(grep -cF "\"file\":\"$name\"" "$data/outbox.jsonl")" = 1 ] || { echo "the outbox does not name $name once"; grep gallery "$data/outbox.jsonl"; exit 1; }
done
