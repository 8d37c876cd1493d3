# The window drawn as the browser draws it (SCRUB_WINDOW_RENDERER=direct: GL straight into the
# window, no frame texture) under a virtual X server: what is read back from it (the script's
# screenshot, the camera's gallery picture) is the picture shown, though nothing keeps a copy of
# the frames that are only shown.
window() { SCRUB_WINDOW_RENDERER=direct in_window "$bin" "$@"; }
# Within a few steps of each colour: GL filters a little differently from the software renderer.
near() {
  local got; got=$(python3 "$here/png_probe.py" "$1" at "$2" "$3")
  python3 -c 'import sys; g, w = sys.argv[1].split(), sys.argv[2].split(); sys.exit(any(abs(int(a) - int(b)) > 6 for a, b in zip(g, w)))' "$got" "$4" ||
    { echo "$1 at $2,$3: $got, not near $4"; exit 1; }
}

cp "$(script demo.script)" ./demo.script
window --seed 3 --data-dir "$data" --scene demo --script ./demo.script --screenshot "$work/direct_demo.png"
for shot in direct_demo.png demo.png; do
  [ "$(python3 "$here/png_probe.py" "$work/$shot" size)" = "1280 720" ] || { echo "$shot: no whole picture"; exit 1; }
done
game --seed 3 --scene demo --script ./demo.script --screenshot "$work/headless_demo.png"
for at in "640 360" "100 100" "1180 620" "400 500"; do
  near "$work/direct_demo.png" $at "$(python3 "$here/png_probe.py" "$work/headless_demo.png" at $at)"
done

rm -rf "$data"/*
grep -v '^expect sound' "$(script finale_camera.script)" > camera_window.script
window --data-dir "$data" --pictures-dir "$work/pics" --now "2024-03-03 14:05:09" --script camera_window.script
pic="$work/pics/Scrubtopia2/Scrubtopia2 2024-03-03_14-05-09.png"
[ -f "$pic" ] || { echo "no gallery picture from the window"; find "$work" -name '*.png'; exit 1; }
[ "$(python3 "$here/png_probe.py" "$pic" size)" = "1280 720" ] || { echo "gallery picture: $(python3 "$here/png_probe.py" "$pic" size)"; exit 1; }
near "$pic" 640 660 "255 216 74"
